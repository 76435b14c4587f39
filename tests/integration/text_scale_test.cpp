// The desktop's text scale (here GDK_DPI_SCALE) makes the engine zoom the page; the window
// grows with it so that the page keeps its CSS-pixel layout and every control stays in view
// and reachable, and it still has one size only. GDK_SCALE=2 (device pixels) works as before.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "child_process.hpp"
#include "config/configuration.hpp"
#include "harness.hpp"

// Last: Xlib's macros would rewrite names in the headers above.
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

constexpr const char* kExpectedSize = "ZIRFO_EXPECTED_WINDOW_SIZE";
const config::WindowEntry kMainWindow = config::main_window_entry();

// The main window's width and height times `factor`, rounded up: the window never cuts the page.
std::string main_window_size_times(double factor, const char* separator) {
  return std::to_string(static_cast<int>(std::ceil(kMainWindow.width * factor))) + separator +
         std::to_string(static_cast<int>(std::ceil(kMainWindow.height * factor)));
}

// Controls whose box lies outside the viewport or whose centre another element covers.
constexpr const char* kControlsOutOfReach = R"((() => {
  const out = [];
  for (const control of document.querySelectorAll('#root input, #root button, #root select, #root a')) {
    const r = control.getBoundingClientRect();
    const centre = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    if (r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight || !control.contains(centre)) {
      out.push(control.outerHTML.slice(0, 60));
    }
  }
  return out;
})())";

TEST(ChildProcess, KeepsThePageWholeAtThisScale) {
  HostSession host;
  EXPECT_EQ(host.eval("[innerWidth, innerHeight]"), "[" + main_window_size_times(1, ",") + "]");
  EXPECT_EQ(host.eval(kControlsOutOfReach), "[]");

  int width = 0, height = 0;
  gtk_window_get_size(host.window(), &width, &height);
  EXPECT_EQ(std::to_string(width) + "x" + std::to_string(height), g_getenv(kExpectedSize));
  // One size only, as the window manager reads it (in device pixels).
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(host.window()));
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()),
                                GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(host.window()))), &hints, &supplied));
  EXPECT_EQ(hints.min_width, hints.max_width);
  EXPECT_EQ(hints.min_height, hints.max_height);
  EXPECT_EQ(hints.max_width, width * scale);
  EXPECT_EQ(hints.max_height, height * scale);
}

TEST(TextScale, TheWindowGrowsWithTheTextScaleAndEveryControlStaysInReach) {
  const struct {
    const char* variable;
    const char* value;
    double window_grows_by;  // the window in GTK's logical pixels, over the configured size
  } cases[] = {
      {"GDK_DPI_SCALE", "1.25", 1.25},
      {"GDK_DPI_SCALE", "2.0", 2.0},
      {"GDK_SCALE", "2", 1.0},
  };
  for (const auto& c : cases) {
    const ChildOutcome outcome =
        run_child_test("KeepsThePageWholeAtThisScale",
                       {{c.variable, c.value}, {kExpectedSize, main_window_size_times(c.window_grows_by, "x")}});
    EXPECT_EQ(outcome.status, 0) << c.variable << "=" << c.value;
  }
}

}  // namespace
}  // namespace zirfo::test
