// The look the page takes when the desktop asks for high contrast, read from what the engine
// draws: contrast ratios in both themes, a Result field marked unlike a focus ring, and the
// default look back pixel for pixel once the desktop no longer asks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "calculator_page.hpp"
#include "harness.hpp"
#include "page_motion.hpp"
#include "view_snapshot.hpp"

namespace zirfo::test {
namespace {

using Colour = std::uint32_t;  // 0xRRGGBB

// Takes the eight bits at `shift`, scales them to 0..1 and undoes the sRGB transfer curve, whose
// lowest part is linear. 0x80 becomes 0.502 and then about 0.216.
double channel(Colour colour, int shift) {
  const double value = ((colour >> shift) & 0xff) / 255.0;
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1.
double luminance(Colour colour) {
  return 0.2126 * channel(colour, 16) + 0.7152 * channel(colour, 8) + 0.0722 * channel(colour, 0);
}

// The WCAG contrast ratio. The order of the arguments does not matter: equal colours give 1, black
// and white give 1.05 / 0.05 = 21.
double contrast(Colour a, Colour b) {
  const double lighter = std::max(luminance(a), luminance(b));
  const double darker = std::min(luminance(a), luminance(b));
  return (lighter + 0.05) / (darker + 0.05);
}

struct Rect {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// A snapshot of the view, read in the page's CSS pixels.
class Drawn {
 public:
  // A fatal assertion cannot be used in a constructor, so a missing snapshot is recorded as a
  // failure and leaves an object whose pixels all read as 0.
  explicit Drawn(HostSession& host) : surface_(snapshot_view(host.view())) {
    EXPECT_TRUE(surface_) << "the engine gave no snapshot";
    if (!surface_) return;
    cairo_surface_flush(surface_.get());
    // Device pixels per CSS pixel: an image 1600 wide for a window 800 wide gives 2.
    scale_ = cairo_image_surface_get_width(surface_.get()) / std::stod(host.eval("window.innerWidth"));
  }

  Colour at(double x, double y) const {
    if (!surface_) return 0;
    const int width = cairo_image_surface_get_width(surface_.get());
    const int height = cairo_image_surface_get_height(surface_.get());
    // Points outside the image read as its nearest edge pixel, so a box partly out of view still
    // gives colours.
    const int px = std::clamp(int(x * scale_), 0, width - 1);
    const int py = std::clamp(int(y * scale_), 0, height - 1);
    // Rows are found in bytes through the stride, which may be longer than the visible pixels. The
    // mask then drops the top byte, leaving 0xRRGGBB.
    const unsigned char* row =
        cairo_image_surface_get_data(surface_.get()) + py * cairo_image_surface_get_stride(surface_.get());
    return reinterpret_cast<const std::uint32_t*>(row)[px] & 0xffffff;
  }

  // The colour most pixels of the box have, and the one that stands out most against it.
  std::pair<Colour, Colour> ground_and_figure(Rect box) const {
    std::map<Colour, int> counts;
    // Steps by one device pixel, which is 0.5 CSS pixels at scale 2. The box must have a positive
    // width and height, because the ground is read from a map that needs at least one entry.
    for (double y = box.top; y < box.bottom; y += 1 / scale_) {
      for (double x = box.left; x < box.right; x += 1 / scale_) ++counts[at(x, y)];
    }
    const Colour ground =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    // Starting from the ground, whose contrast with itself is 1, means a box of one colour returns
    // that colour twice and fails any higher threshold. The blended pixels at the edges of letters
    // lose to the full colour of the strokes.
    Colour figure = ground;
    for (const auto& [colour, count] : counts) {
      if (contrast(colour, ground) > contrast(figure, ground)) figure = colour;
    }
    return {ground, figure};
  }

  // The pixels of one row from `left` to `right`.
  std::vector<Colour> row(double y, double left, double right) const {
    std::vector<Colour> pixels;
    for (double x = left; x < right; x += 1 / scale_) pixels.push_back(at(x, y));
    return pixels;
  }

  bool same_as(const Drawn& other) const {
    if (!surface_ || !other.surface_) return false;
    const auto size = [](cairo_surface_t* s) {
      return std::size_t(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s);
    };
    // Sizes are compared first so that the byte comparison cannot run past the other image.
    return size(surface_.get()) == size(other.surface_.get()) &&
           std::equal(cairo_image_surface_get_data(surface_.get()),
                      cairo_image_surface_get_data(surface_.get()) + size(surface_.get()),
                      cairo_image_surface_get_data(other.surface_.get()));
  }

 private:
  GUniquePtr<cairo_surface_t> surface_;
  double scale_ = 1;
};

class HighContrast : public ::testing::Test {
 protected:
  HostSession host;

  // The GTK setting is shared by the whole process, so it is put back even when an assertion ends
  // the test early.
  void TearDown() override { set_theme_name(default_theme_); }

  void set_theme_name(const std::string& name) {
    g_object_set(gtk_settings_get_default(), "gtk-theme-name", name.c_str(), nullptr);
  }

  // A fatal failure here returns from this helper only; the calling test goes on.
  void expect_mark(bool high_contrast) {
    ASSERT_TRUE(host.wait_for(std::string(high_contrast ? "" : "!") +
                              "document.documentElement.hasAttribute('data-high-contrast')"));
  }

  Rect rect_of(const std::string& selector) {
    // The backticks let the selector hold either kind of quote, but not a backtick. The result is
    // a JSON string, which is why the format below expects quotes around the four numbers.
    const std::string json = host.eval("(r => [r.left, r.top, r.right, r.bottom].join(' '))(document.querySelector(`" +
                                       selector + "`).getBoundingClientRect())");
    Rect rect;
    std::sscanf(json.c_str(), "\"%lf %lf %lf %lf\"", &rect.left, &rect.top, &rect.right, &rect.bottom);
    return rect;
  }

  // The page at rest, with no control under the pointer and none focused unless asked.
  Drawn drawn_at_rest() {
    // The pointer moves away first, since leaving a control may itself start a transition that the
    // wait must cover.
    host.move_pointer(1, 1);
    EXPECT_TRUE(page_motion::wait_until_still(host));
    host.settle();
    return Drawn(host);
  }

  // Toggles only when the page shows the other theme, so asking twice for the same one changes
  // nothing.
  void show_dark(bool dark) {
    if ((host.eval("document.querySelector('#root .dark') !== null") == "true") != dark) {
      calculator_page::toggle_theme(host);
    }
  }

  // Needs the high contrast mark on the page and D as the Result field. It leaves box A focused,
  // so a caller that compares whole snapshots afterwards must blur it first.
  void expect_high_contrast_look(const char* theme) {
    SCOPED_TRACE(theme);
    host.run("document.activeElement.blur()");
    const Drawn page = drawn_at_rest();
    // Text: the heading, a label, the footer's smallest line and the 0 of an empty box.
    const Rect a = rect_of(calculator_page::box('a'));
    const std::vector<std::pair<std::string, Rect>> texts = {
        {"heading", rect_of("#root h1")},
        {"label", rect_of(calculator_page::field('a') + " label")},
        {"version line", rect_of("#root [role=contentinfo] p")},
        {"empty box", {a.left + 6, a.top + 6, a.right - 6, a.bottom - 6}},
    };
    for (const auto& [name, box] : texts) {
      const auto [ground, figure] = page.ground_and_figure(box);
      // 7:1 is the WCAG enhanced level for text; the 3:1 used below is its level for parts that
      // are not text.
      EXPECT_GE(contrast(ground, figure), 7) << name;
      std::printf("%s: %s %.2f:1\n", theme, name.c_str(), contrast(ground, figure));
    }
    const double middle = (a.top + a.bottom) / 2;
    // With the box's left edge at 100, the card is read at 98, just outside, and the border at
    // 101, just inside.
    const Colour card = page.at(a.left - 2, middle);
    const Colour border = page.at(a.left + 1, middle);
    EXPECT_GE(contrast(border, card), 3) << "field border";
    std::printf("%s: field border %.2f:1\n", theme, contrast(border, card));

    // The Result field (D from the start) is marked by a broken line along its edge.
    const Rect d = rect_of(calculator_page::box('d'));
    // The 12 pixels left out at both ends keep the rounding of the corners out of the samples.
    const std::vector<Colour> result_edge = page.row(d.top + 2, d.left + 12, d.right - 12);
    const Colour marking = page.ground_and_figure({d.left + 12, d.top + 1, d.right - 12, d.top + 3}).second;
    EXPECT_GE(contrast(marking, card), 3) << "Result field marking";
    std::printf("%s: Result field marking %.2f:1\n", theme, contrast(marking, card));
    // Gaps show the card's colour, so a solid line would have no such pixel.
    EXPECT_TRUE(std::count(result_edge.begin(), result_edge.end(), card) > 0) << "the marking should be broken";

    // The focus ring is a solid line of its own colour outside the box.
    calculator_page::focus(host, 'a');
    const Drawn focused = drawn_at_rest();
    // Outwards from the box come a gap and then the ring: with the edge at 100, the gap is read at
    // 98.5 and the ring at 95.5.
    const Colour ring = focused.at(a.left - 4.5, middle);
    EXPECT_GE(contrast(ring, card), 3) << "focus ring";
    EXPECT_GE(contrast(ring, focused.at(a.left - 1.5, middle)), 3) << "focus ring against the gap";
    std::printf("%s: focus ring %.2f:1\n", theme, contrast(ring, card));
    const std::vector<Colour> ring_edge = focused.row(a.top - 4.5, a.left + 12, a.right - 12);
    EXPECT_TRUE(std::all_of(ring_edge.begin(), ring_edge.end(), [&](Colour c) { return c == ring; }))
        << "the focus ring should be one unbroken line";
    EXPECT_NE(ring, marking) << "the focus ring and the Result field's marking should differ in colour too";
  }

  const std::string default_theme_ = [] {
    char* name = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-theme-name", &name, nullptr);
    // `g_object_get` hands over a newly allocated string, which this owner frees after the copy is
    // made.
    const GUniquePtr<char> owned(name);
    return std::string(name ? name : "");
  }();
};

TEST_F(HighContrast, FollowsTheDesktopThemeInBothThemesAndLeavesTheDefaultLookAsItWas) {
  expect_mark(false);
  // D is the Result field, marked in both looks.
  host.click(calculator_page::marker('d'));
  // Dark is drawn first so that the page is left light for the first high contrast pass. That pass
  // ends in dark, and the default look is then checked dark before light.
  show_dark(true);
  const Drawn default_dark = drawn_at_rest();
  show_dark(false);
  const Drawn default_light = drawn_at_rest();

  set_theme_name("HighContrast");
  expect_mark(true);
  // Both snapshots are in the light theme, so a difference cannot come from the theme toggle.
  EXPECT_FALSE(drawn_at_rest().same_as(default_light)) << "the look should have changed";
  expect_high_contrast_look("light");
  show_dark(true);
  expect_high_contrast_look("dark");

  set_theme_name(default_theme_);
  expect_mark(false);
  // The last look check left box A focused, and its ring would spoil the pixel comparison.
  host.run("document.activeElement.blur()");
  EXPECT_TRUE(drawn_at_rest().same_as(default_dark)) << "the default dark look should be back pixel for pixel";
  show_dark(false);
  EXPECT_TRUE(drawn_at_rest().same_as(default_light)) << "the default light look should be back pixel for pixel";
}

}  // namespace
}  // namespace zirfo::test
