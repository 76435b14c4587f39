// The desktop's text scale (GDK_DPI_SCALE, or a font resolution served over XSETTINGS) makes
// the engine zoom the page; the window grows with it so that the page keeps its CSS-pixel
// layout, and it still has one size only. Where the grown window would not fit the screen, the
// page is zoomed down until it does: every control stays inside the window and the screen.
// GDK_SCALE=2 (device pixels) counts as the screen's pixels halved, unless the page would then
// have to be zoomed too low to be drawn true: the window is then drawn at window scale 1.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>

#include "app/window_policy.hpp"
#include "child_process.hpp"
#include "config/configuration.hpp"
#include "harness.hpp"
#include "private_screen.hpp"

// Last: Xlib's macros would rewrite names in the headers above.
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

constexpr const char* kExpectedSize = "ZIRFO_EXPECTED_WINDOW_SIZE";

// The page's own size in CSS pixels: the main window's, as the configuration gives it.
const long kPageWidth = std::lround(config::main_window_entry().width);
const long kPageHeight = std::lround(config::main_window_entry().height);

std::string size_text(double width, double height) {
  return std::to_string(std::lround(width)) + "x" + std::to_string(std::lround(height));
}

// Every control's box in CSS pixels, and whether another element covers its centre.
constexpr const char* kControls = R"((() => {
  return [...document.querySelectorAll('#root input, #root button, #root select, #root a')].map((control) => {
    const r = control.getBoundingClientRect();
    const centre = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return { control: control.outerHTML.slice(0, 60), left: r.left, top: r.top, right: r.right, bottom: r.bottom,
             covered: !control.contains(centre) };
  });
})())";

// The page's smallest text in CSS pixels: the text of elements and of the fields themselves.
constexpr const char* kSmallestText = R"(Math.min(...[...document.querySelectorAll('#root *')]
  .filter((element) => element.matches('input, select') ||
          [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim()))
  .map((element) => parseFloat(getComputedStyle(element).fontSize))))";

// Each control within the viewport and uncovered, and, where the window's place is known (X11),
// on the screen: the window's origin plus its box in the window's logical pixels.
void expect_every_control_in_reach(HostSession& host, bool place_known) {
  GdkWindow* view_window = gtk_widget_get_window(GTK_WIDGET(host.view()));
  int origin_x = 0, origin_y = 0;
  gdk_window_get_origin(view_window, &origin_x, &origin_y);
  GdkRectangle screen{};
  gdk_monitor_get_geometry(gdk_display_get_monitor_at_window(gdk_display_get_default(), view_window), &screen);
  const double to_logical = gtk_widget_get_allocated_width(GTK_WIDGET(host.view())) / double(kPageWidth);
  for (const auto& control : nlohmann::json::parse(host.eval(kControls))) {
    SCOPED_TRACE(control["control"].get<std::string>());
    EXPECT_FALSE(control["covered"].get<bool>());
    EXPECT_GE(control["left"].get<double>(), 0);
    EXPECT_GE(control["top"].get<double>(), 0);
    EXPECT_LE(control["right"].get<double>(), kPageWidth);
    EXPECT_LE(control["bottom"].get<double>(), kPageHeight);
    if (!place_known) continue;
    EXPECT_GE(origin_x + control["left"].get<double>() * to_logical, screen.x);
    EXPECT_GE(origin_y + control["top"].get<double>() * to_logical, screen.y);
    EXPECT_LE(origin_x + control["right"].get<double>() * to_logical, screen.x + screen.width);
    EXPECT_LE(origin_y + control["bottom"].get<double>() * to_logical, screen.y + screen.height);
  }
}

// The window's size in GTK's logical pixels, as "WIDTHxHEIGHT", its window scale and the page's
// zoom.
std::string size_and_zoom(HostSession& host) {
  int width = 0, height = 0;
  gtk_window_get_size(host.window(), &width, &height);
  return std::to_string(width) + "x" + std::to_string(height) + " at scale " +
         std::to_string(gtk_widget_get_scale_factor(GTK_WIDGET(host.window()))) + ", zoom " +
         std::to_string(webkit_web_view_get_zoom_level(host.view()));
}

TEST(ChildProcess, KeepsThePageWholeAtThisScale) {
  HostSession host;
  ASSERT_TRUE(host.wait_until_on_screen());
  // The page's own layout, whatever the zoom.
  EXPECT_EQ(host.eval("[innerWidth, innerHeight]"),
            "[" + std::to_string(kPageWidth) + "," + std::to_string(kPageHeight) + "]");
  int width = 0, height = 0;
  gtk_window_get_size(host.window(), &width, &height);
  EXPECT_EQ(size_text(width, height), g_getenv(kExpectedSize));
  report_to_parent(size_and_zoom(host));
  expect_every_control_in_reach(host, true);
  // What the host's lowest zoom is reckoned from: smaller text would reach the engine's floor
  // for text at a higher zoom than the host lets the page go down to.
  EXPECT_GE(std::stod(host.eval(kSmallestText)), 9 / app::kLowestTrueZoom - 1e-9);

  // One size only, as the window manager reads it (in device pixels), and the page drawn at the
  // window's scale: devicePixelRatio is that scale, or, where the engine counts the page's zoom
  // in it too (WebKitGTK 2.54 does, 2.50 does not), the window's device pixels per CSS pixel.
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(host.window()));
  const double pixel_ratio = std::stod(host.eval("devicePixelRatio"));
  const double device_pixels_per_css_pixel =
      scale * gtk_widget_get_allocated_width(GTK_WIDGET(host.view())) / double(kPageWidth);
  EXPECT_TRUE(pixel_ratio == scale || std::abs(pixel_ratio - device_pixels_per_css_pixel) < 1e-3)
      << "devicePixelRatio " << pixel_ratio << " at window scale " << scale << " and " << device_pixels_per_css_pixel
      << " device pixels per CSS pixel";
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()),
                                GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(host.window()))), &hints, &supplied));
  EXPECT_EQ(hints.min_width, hints.max_width);
  EXPECT_EQ(hints.min_height, hints.max_height);
  EXPECT_EQ(hints.max_width, width * scale);
  EXPECT_EQ(hints.max_height, height * scale);
}

TEST(TextScale, TheWindowFollowsTheTextScaleWithinTheScreenAndEveryControlStaysInReach) {
  // The test display's own screen, 1280 x 1024, or a small one just as high as the page and a
  // little wider (640 x 480 for a page of 500 x 480).
  const int small_width = static_cast<int>(std::lround(kPageWidth * 1.28));
  const int small_height = static_cast<int>(kPageHeight);
  const struct {
    bool small_screen;
    std::optional<int> font_dpi;  // served over XSETTINGS
    std::map<std::string, std::optional<std::string>> environment;
    double growth;  // the window in GTK's logical pixels over the page's size
  } cases[] = {
      {false, {}, {}, 1},
      {false, {}, {{"GDK_DPI_SCALE", "1.25"}}, 1.25},
      {false, {}, {{"GDK_DPI_SCALE", "2.0"}}, 2},
      {false, {}, {{"GDK_SCALE", "2"}}, 1},
      {false, 144, {}, 1.5},
      // 1.5 times the page would not fit: zoomed by 2/3, the page at its plain size.
      {true, 144, {}, 1},
      // Half the small screen's pixels would hold the page only at zoom 0.5, too low to draw it
      // true: drawn at window scale 1 instead, the page at its plain size.
      {true, {}, {{"GDK_SCALE", "2"}}, 1},
  };
  for (const auto& c : cases) {
    std::optional<PrivateScreen> screen;
    auto environment = c.environment;
    const int screen_width = c.small_screen ? small_width : 1280;
    const int screen_height = c.small_screen ? small_height : 1024;
    if (c.small_screen || c.font_dpi) {
      screen.emplace(screen_width, screen_height, c.font_dpi);
      environment["DISPLAY"] = screen->display();
    }
    const std::string window = size_text(kPageWidth * c.growth, kPageHeight * c.growth);
    environment[kExpectedSize] = window;
    const ChildOutcome outcome = run_child_test("KeepsThePageWholeAtThisScale", environment);
    EXPECT_EQ(outcome.status, 0) << window << " " << screen_width << "x" << screen_height;
    std::string settings;
    for (const auto& [name, value] : c.environment) settings += " " + name + "=" + value.value_or("");
    std::cout << "screen " << screen_width << "x" << screen_height << " dpi " << c.font_dpi.value_or(96) << settings
              << ": " << outcome.report << std::endl;
  }
}

void add_header_bar_height(GtkWidget* child, gpointer height) {
  if (GTK_IS_HEADER_BAR(child)) *static_cast<int*>(height) += gtk_widget_get_allocated_height(child);
}

TEST(ChildProcess, KeepsThePageWholeWithItsTitleBarOnTheOutput) {
  HostSession host;
  ASSERT_TRUE(host.wait_until_on_screen());
  int title_bar = 0;
  gtk_container_forall(GTK_CONTAINER(host.window()), add_header_bar_height, &title_bar);
  ASSERT_GT(title_bar, 0) << "GTK draws no title bar";
  GdkRectangle output{};
  gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &output);
  const int view_width = gtk_widget_get_allocated_width(GTK_WIDGET(host.view()));
  const int view_height = gtk_widget_get_allocated_height(GTK_WIDGET(host.view()));
  EXPECT_LE(view_width, output.width);
  EXPECT_LE(view_height + title_bar, output.height);
  // Zoomed down so that the page, of its own size in CSS pixels, fills the view.
  EXPECT_EQ(host.eval("[innerWidth >= " + std::to_string(kPageWidth) + ", innerHeight >= " +
                      std::to_string(kPageHeight) + ", innerHeight <= " + std::to_string(kPageHeight + 1) + "]"),
            "[true,true,true]");
  expect_every_control_in_reach(host, false);
  report_to_parent(size_and_zoom(host) + " with a title bar of " + std::to_string(title_bar));
}

TEST(TextScale, OnWaylandTheWindowWithTheTitleBarGtkDrawsFitsTheOutput) {
  PrivateWaylandScreen output(800, 700);
  auto environment = output.environment();
  environment["GDK_DPI_SCALE"] = "1.5";
  const ChildOutcome outcome = run_child_test("KeepsThePageWholeWithItsTitleBarOnTheOutput", environment);
  EXPECT_EQ(outcome.status, 0);
  std::cout << "Wayland, 800x700 at GDK_DPI_SCALE 1.5: " << outcome.report << std::endl;
}

}  // namespace
}  // namespace zirfo::test
