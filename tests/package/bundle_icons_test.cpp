// The bundle icons and the default window icon show the maker's mark: every image in every
// icon file, and the window icon's pixels, equal the one drawing (the page's breltoZIRFO.svg)
// rendered afresh at that size, and that render shows the mark's two bars, black on a
// transparent ground.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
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

class BundleIcons : public ::testing::Test {
 protected:
  // The drawing rendered at `size` pixels, as the build renders it, once per size.
  const Image& mark(int size) {
    auto found = renders_.find(size);
    if (found == renders_.end()) {
      const fs::path file = scratch_.path() / ("mark-" + std::to_string(size) + ".png");
      EXPECT_TRUE(run({RSVG_CONVERT, "--width=" + std::to_string(size), "--height=" + std::to_string(size),
                       "--output=" + file.string(), ZIRFO_MARK_SVG}));
      found = renders_.emplace(size, load_png(file)).first;
    }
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
  for (const auto& [file, size] : {std::pair{"32x32.png", 32}, {"128x128.png", 128}, {"128x128@2x.png", 256}}) {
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

// The render itself is the mark: black wherever it covers anything, both bars solid, and
// nothing in the gap between them, between their tops or in the corners.
TEST_F(BundleIcons, TheRenderShowsTwoBlackBarsOnATransparentGround) {
  constexpr int kSize = 250;  // half the drawing's 500 x 500 units
  const Image& render = mark(kSize);
  ASSERT_EQ(render.size, kSize);
  const auto alpha_at = [&](double x, double y) {
    return render.rgba[(static_cast<std::size_t>(y / 2) * kSize + static_cast<std::size_t>(x / 2)) * 4 + 3];
  };
  for (std::size_t at = 0; at < render.rgba.size(); at += 4) {
    if (render.rgba[at + 3] != 0) {
      ASSERT_EQ(render.rgba[at] | render.rgba[at + 1] | render.rgba[at + 2], 0) << "pixel " << at / 4;
    }
  }
  struct Point {
    double x, y;  // in the drawing's units
    int alpha;
    const char* where;
  };
  for (const Point& p :
       {Point{340, 283, 255, "middle of the right bar"}, Point{155, 200, 255, "middle of the left bar"},
        Point{245, 380, 0, "gap between the bars"}, Point{250, 50, 0, "between the bars' tops"},
        Point{2, 2, 0, "top left corner"}, Point{497, 497, 0, "bottom right corner"}}) {
    EXPECT_EQ(alpha_at(p.x, p.y), p.alpha) << p.where;
  }
}

}  // namespace
}  // namespace zirfo::test
