// The main window as the configuration describes it, read back from GTK, WebKitGTK, the page
// and the X server (what a window manager sees).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/configuration.hpp"
#include "harness.hpp"

// Last: Xlib's macros (Status, None, ...) would rewrite names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

// The window the configuration describes, and the page's viewport in it at scale one.
const config::WindowEntry kMainWindow = config::main_window_entry();
const int kWidth = static_cast<int>(kMainWindow.width);
const int kHeight = static_cast<int>(kMainWindow.height);
const std::string kViewportAtScaleOne = "[" + std::to_string(kWidth) + "," + std::to_string(kHeight) + ",1]";

Window x_window_of(GtkWindow* window) { return GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(window))); }
Display* x_display() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// The window's _NET_WM_ICON: width, height, then one ARGB value per pixel, for each icon.
std::vector<unsigned long> net_wm_icon(GtkWindow* window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(x_display(), x_window_of(window), XInternAtom(x_display(), "_NET_WM_ICON", False), 0, 1 << 20,
                     False, XA_CARDINAL, &type, &format, &count, &remaining, &data);
  std::vector<unsigned long> values;
  if (data && format == 32) {
    // Xlib hands 32-bit items over as longs, sign-extended: keep the low 32 bits.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) values.push_back(longs[i] & 0xffffffffUL);
  }
  if (data) XFree(data);
  return values;
}

TEST(MainWindow, HasItsTitleAndInnerSizeAtScaleOne) {
  HostSession host;
  EXPECT_STREQ(gtk_window_get_title(host.window()), "breltoZIRFO");
  EXPECT_EQ(gtk_widget_get_scale_factor(GTK_WIDGET(host.window())), 1);
  int width = 0, height = 0;
  gtk_window_get_size(host.window(), &width, &height);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  EXPECT_EQ(gtk_widget_get_allocated_width(GTK_WIDGET(host.view())), kWidth);
  EXPECT_EQ(gtk_widget_get_allocated_height(GTK_WIDGET(host.view())), kHeight);
  // The page sees the same viewport.
  EXPECT_EQ(host.eval("[innerWidth, innerHeight, devicePixelRatio]"), kViewportAtScaleOne);
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(x_display(), x_window_of(host.window()), &attributes));
  EXPECT_EQ(attributes.width, kWidth);
  EXPECT_EQ(attributes.height, kHeight);
}

// The window manager learns from the size hints that the window has one size only.
TEST(MainWindow, CannotBeResizedByTheUser) {
  HostSession host;
  EXPECT_FALSE(gtk_window_get_resizable(host.window()));
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(x_display(), x_window_of(host.window()), &hints, &supplied));
  ASSERT_TRUE(hints.flags & PMinSize);
  ASSERT_TRUE(hints.flags & PMaxSize);
  EXPECT_EQ(hints.min_width, kWidth);
  EXPECT_EQ(hints.min_height, kHeight);
  EXPECT_EQ(hints.max_width, kWidth);
  EXPECT_EQ(hints.max_height, kHeight);
}

TEST(MainWindow, ShowsTheMarkAsIts32By32Icon) {
  HostSession host;
  const config::WindowIcon mark = host.context().default_window_icon;
  GdkPixbuf* icon = gtk_window_get_icon(host.window());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(icon), 32);
  EXPECT_EQ(gdk_pixbuf_get_height(icon), 32);

  // What the window manager reads: one 32 x 32 icon with the mark's pixels.
  const auto property = net_wm_icon(host.window());
  ASSERT_EQ(property.size(), 2u + 32 * 32);
  EXPECT_EQ(property[0], 32u);
  EXPECT_EQ(property[1], 32u);
  int differing = 0;
  for (std::size_t pixel = 0; pixel < 32 * 32; ++pixel) {
    const std::uint8_t* rgba = &mark.rgba[pixel * 4];
    const unsigned long argb = static_cast<unsigned long>(rgba[3]) << 24 | rgba[0] << 16 | rgba[1] << 8 | rgba[2];
    differing += property[2 + pixel] != argb;
  }
  EXPECT_EQ(differing, 0);
}

TEST(MainWindow, IsShownFocusedDecoratedAndClosable) {
  HostSession host;
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(host.window())));
  EXPECT_TRUE(gtk_widget_get_mapped(GTK_WIDGET(host.window())));
  EXPECT_TRUE(gtk_window_get_decorated(host.window()));
  EXPECT_TRUE(gtk_window_get_deletable(host.window()));
  EXPECT_TRUE(gtk_window_get_focus_on_map(host.window()));
  EXPECT_TRUE(gtk_widget_is_focus(GTK_WIDGET(host.view())));
}

TEST(MainWindow, RunsScriptsKeepsDataAndOffersNoInspectorOrZoomKeys) {
  HostSession host;
  WebKitSettings* settings = webkit_web_view_get_settings(host.view());
  EXPECT_TRUE(webkit_settings_get_enable_javascript(settings));
  EXPECT_FALSE(webkit_settings_get_enable_developer_extras(settings));
  EXPECT_FALSE(webkit_web_view_is_ephemeral(host.view()));

  // The keys other programs zoom with change nothing here.
  for (guint key : {GDK_KEY_plus, GDK_KEY_equal, GDK_KEY_minus, GDK_KEY_0}) {
    host.press_key(key, GDK_CONTROL_MASK);
  }
  // The host sees each key the page leaves unhandled before the page's answer to a later
  // script, and the page its new viewport before the answer to a later one still.
  host.settle();
  EXPECT_EQ(webkit_web_view_get_zoom_level(host.view()), 1.0);
  EXPECT_EQ(host.eval("[innerWidth, innerHeight, devicePixelRatio]"), kViewportAtScaleOne);
}

}  // namespace
}  // namespace zirfo::test
