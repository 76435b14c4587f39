// The bundle icons and the default window icon show the maker's mark: every image in every
// icon file, and the window icon's pixels, equal the application icon (the mark of the page's
// breltoZIRFO.svg on its plate) rendered afresh at that size; that render shows the mark's two
// bars, black on a white plate, legible on a dark shell as on a light one; and the symbolic
// icon is the mark's silhouette in one colour.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/glib_ptr.hpp"
#include "config/window_icon.hpp"
#include "scratch_directory.hpp"

namespace zirfo::test {
namespace {

namespace fs = std::filesystem;

struct Image {
  int size = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, straight alpha
};

// Runs a tool to its end; false (with its error output added to the failure) unless it succeeded.
::testing::AssertionResult run(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  GUniquePtr<char> error_output;
  gint status = 0;
  GUniquePtr<GError> error;
  const bool ran = g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr, nullptr,
                                out_ptr(error_output), &status, out_ptr(error));
  if (!ran) return ::testing::AssertionFailure() << arguments[0] << ": " << error->message;
  if (!g_spawn_check_wait_status(status, nullptr)) {
    return ::testing::AssertionFailure() << arguments[0] << " failed: " << error_output.get();
  }
  return ::testing::AssertionSuccess();
}

// A square PNG with alpha as plain pixels; an empty image when it is anything else.
Image load_png(const fs::path& file) {
  auto pixbuf = GRefPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_file(file.c_str(), nullptr));  // transfer full
  if (!pixbuf || !gdk_pixbuf_get_has_alpha(pixbuf.get()) || gdk_pixbuf_get_n_channels(pixbuf.get()) != 4 ||
      gdk_pixbuf_get_width(pixbuf.get()) != gdk_pixbuf_get_height(pixbuf.get())) {
    return {};
  }
  Image image{gdk_pixbuf_get_width(pixbuf.get()), {}};
  const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf.get());
  for (int row = 0; row < image.size; ++row) {
    image.rgba.insert(image.rgba.end(), pixels + row * stride, pixels + row * stride + image.size * 4);
  }
  return image;
}

// WCAG 2 relative luminance of an sRGB colour.
double relative_luminance(const std::uint8_t* rgb) {
  double luminance = 0;
  for (const auto& [channel, weight] : {std::pair{0, 0.2126}, {1, 0.7152}, {2, 0.0722}}) {
    const double value = rgb[channel] / 255.0;
    luminance += weight * (value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4));
  }
  return luminance;
}

double contrast_ratio(double luminance_a, double luminance_b) {
  return (std::max(luminance_a, luminance_b) + 0.05) / (std::min(luminance_a, luminance_b) + 0.05);
}

class BundleIcons : public ::testing::Test {
 protected:
  // `svg` rendered at `size` pixels, as the build renders it.
  Image render(const std::string& svg, int size) {
    const fs::path file = scratch_.path() / ("render-" + std::to_string(renders_.size()) + ".png");
    EXPECT_TRUE(run({RSVG_CONVERT, "--width=" + std::to_string(size), "--height=" + std::to_string(size),
                     "--output=" + file.string(), svg}));
    return load_png(file);
  }

  // The application icon rendered at `size` pixels, once per size.
  const Image& mark(int size) {
    auto found = renders_.find(size);
    if (found == renders_.end()) found = renders_.emplace(size, render(ZIRFO_APP_ICON_SVG, size)).first;
    return found->second;
  }

  // Each image of `icon_file` after `extract` wrote them as PNGs into a folder, by size.
  std::map<int, Image> images_in(const std::string& icon_file, std::vector<std::string> extract) {
    const fs::path folder = scratch_.path() / icon_file;
    fs::create_directory(folder);
    extract.insert(extract.end(), {"-o", folder.string(), std::string(ZIRFO_ICON_DIR) + "/" + icon_file});
    EXPECT_TRUE(run(extract));
    std::map<int, Image> images;
    for (const auto& entry : fs::directory_iterator(folder)) {
      Image image = load_png(entry.path());
      EXPECT_NE(image.size, 0) << entry.path() << " is not a square image with alpha";
      EXPECT_TRUE(images.emplace(image.size, std::move(image)).second) << icon_file << " holds two images of a size";
    }
    return images;
  }

  ScratchDirectory scratch_;
  std::map<int, Image> renders_;
};

TEST_F(BundleIcons, EachPngIsTheMarkAtTheSizeItIsNamedFor) {
  for (const auto& [file, size] :
       {std::pair{"32x32.png", 32}, {"48x48.png", 48}, {"128x128.png", 128}, {"128x128@2x.png", 256}}) {
    const Image icon = load_png(fs::path(ZIRFO_ICON_DIR) / file);
    EXPECT_EQ(icon.size, size) << file;
    EXPECT_TRUE(icon.rgba == mark(size).rgba) << file << " is not the mark at " << size << " pixels";
  }
}

TEST_F(BundleIcons, EachIconFileHoldsTheMarkAtEachOfItsSizes) {
  struct Case {
    std::string file;
    std::vector<std::string> extract;
    std::vector<int> sizes;
  };
  for (const Case& c : {Case{"icon.ico", {ICOTOOL, "-x"}, {16, 24, 32, 48, 64, 256}},
                        Case{"icon.icns", {ICNS2PNG, "-x"}, {16, 32, 48, 128, 256, 512, 1024}}}) {
    const std::map<int, Image> images = images_in(c.file, c.extract);
    std::vector<int> sizes;
    for (const auto& [size, image] : images) {
      sizes.push_back(size);
      EXPECT_TRUE(image.rgba == mark(size).rgba) << c.file << ": the image at " << size << " pixels is not the mark";
    }
    EXPECT_EQ(sizes, c.sizes) << c.file;
  }
}

TEST_F(BundleIcons, TheWindowIconIsTheMarkAt32Pixels) {
  const config::WindowIcon icon = config::default_window_icon();
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  EXPECT_TRUE(std::equal(icon.rgba.begin(), icon.rgba.end(), mark(32).rgba.begin(), mark(32).rgba.end()));
}

// The render itself is the mark on its plate: black wherever the mark covers it, both bars
// solid, white plate in the gap between them, between their tops and around them, and nothing
// beyond the plate's rounded corners.
TEST_F(BundleIcons, TheRenderShowsTwoBlackBarsOnAWhitePlate) {
  constexpr int kSize = 250;  // half the icon's 500 x 500 units
  const Image& render = mark(kSize);
  ASSERT_EQ(render.size, kSize);
  const auto pixel_at = [&](double x, double y) {
    const std::uint8_t* p =
        &render.rgba[(static_cast<std::size_t>(y / 2) * kSize + static_cast<std::size_t>(x / 2)) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  const std::vector<int> black{0, 0, 0, 255}, white{255, 255, 255, 255}, none{0, 0, 0, 0};
  struct Point {
    double x, y;  // in the icon's units; the mark spans 107-393 across and 89-411 down
    std::vector<int> rgba;
    const char* where;
  };
  for (const Point& p :
       {Point{313, 273, black, "middle of the right bar"}, Point{184, 215, black, "middle of the left bar"},
        Point{247, 341, white, "gap between the bars"}, Point{250, 110, white, "between the bars' tops"},
        Point{60, 250, white, "plate left of the mark"}, Point{250, 440, white, "plate below the mark"},
        Point{2, 2, none, "top left corner"}, Point{497, 497, none, "bottom right corner"}}) {
    EXPECT_EQ(pixel_at(p.x, p.y), p.rgba) << p.where;
  }
}

// On a dark and on a light shell, every pixel of the icon's ground next to the mark (within
// a tenth of the icon's size, past the mark's smoothed edge) stands out from the mark by at
// least 3:1, measured on the icon composited over each shell's background.
TEST_F(BundleIcons, TheMarkStandsOutOnDarkAndLightShells) {
  for (const int size : {32, 48, 128}) {
    const Image& icon = mark(size);
    ASSERT_EQ(icon.size, size);
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(y * size + x) * 4; };
    std::vector<bool> in_mark(static_cast<std::size_t>(size) * size, false);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const std::uint8_t* p = &icon.rgba[at(x, y)];
        // The mark is black (its drawing's colour): any coverage of it darkens the plate.
        in_mark[y * size + x] = p[3] != 0 && (p[0] < 250 || p[1] < 250 || p[2] < 250);
      }
    }
    const int reach = size / 10, edge = 1;
    for (const auto& [shell, background] :
         {std::pair{"dark", std::array<std::uint8_t, 3>{0x24, 0x24, 0x24}}, {"light", {0xfa, 0xfa, 0xfa}}}) {
      const auto composited = [&](int x, int y) {
        std::array<std::uint8_t, 3> rgb{};
        const std::uint8_t* p = &icon.rgba[at(x, y)];
        for (int c = 0; c < 3; ++c)
          rgb[c] = static_cast<std::uint8_t>(std::lround((p[c] * p[3] + background[c] * (255 - p[3])) / 255.0));
        return relative_luminance(rgb.data());
      };
      double darkest_ground = 1, lightest_mark_core = 0;
      int mark_core_pixels = 0;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          // Distance (in pixels, the larger of the two axes) to the nearest pixel of the mark.
          int nearest = reach + 1;
          bool core = in_mark[y * size + x];
          for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
              const int nx = x + dx, ny = y + dy;
              const bool inside = nx >= 0 && ny >= 0 && nx < size && ny < size;
              if (inside && in_mark[ny * size + nx]) nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
              if (std::max(std::abs(dx), std::abs(dy)) <= edge && (!inside || !in_mark[ny * size + nx])) core = false;
            }
          }
          if (core) {
            ++mark_core_pixels;
            lightest_mark_core = std::max(lightest_mark_core, composited(x, y));
          } else if (nearest > edge && nearest <= reach) {
            darkest_ground = std::min(darkest_ground, composited(x, y));
          }
        }
      }
      // The mark's bars cover about a tenth of the icon; a mark that vanished would measure nothing.
      EXPECT_GT(mark_core_pixels, size * size / 40) << shell << " shell, " << size << " pixels";
      const double contrast = contrast_ratio(darkest_ground, lightest_mark_core);
      EXPECT_GE(contrast, 3.0) << shell << " shell, " << size << " pixels";
      std::printf("%s shell, %d pixels: contrast %.2f:1\n", shell, size, contrast);
    }
  }
}

// The symbolic icon follows the convention for such icons: a 16 x 16 grid, no plate, one
// colour, and its shape is the mark's own silhouette.
TEST_F(BundleIcons, TheSymbolicIconIsTheMarksSilhouetteInOneColour) {
  GUniquePtr<char> text;
  ASSERT_TRUE(g_file_get_contents(ZIRFO_SYMBOLIC_ICON_SVG, out_ptr(text), nullptr, nullptr));
  EXPECT_NE(std::string(text.get()).find(R"(viewBox="0 0 16 16")"), std::string::npos);
  for (const int size : {16, 32}) {
    const Image symbolic = render(ZIRFO_SYMBOLIC_ICON_SVG, size);
    const Image drawing = render(ZIRFO_MARK_SVG, size);
    ASSERT_EQ(symbolic.size, size);
    ASSERT_EQ(drawing.size, size);
    std::vector<std::uint8_t> colour;
    for (std::size_t p = 0; p < symbolic.rgba.size(); p += 4) {
      EXPECT_LE(std::abs(symbolic.rgba[p + 3] - drawing.rgba[p + 3]), 1) << size << " pixels, pixel " << p / 4;
      if (symbolic.rgba[p + 3] != 255) continue;
      const std::vector<std::uint8_t> rgb(&symbolic.rgba[p], &symbolic.rgba[p + 3]);
      if (colour.empty()) colour = rgb;
      EXPECT_EQ(rgb, colour) << size << " pixels, pixel " << p / 4;
    }
    EXPECT_FALSE(colour.empty()) << "nothing opaque at " << size << " pixels";
  }
}

}  // namespace
}  // namespace zirfo::test
