#include "webview/text_scale.hpp"

#include "webview/web_view.hpp"

// After the host's headers: Xlib defines Status, the name of a type of theirs, as a macro.
#include <gdk/gdkx.h>

namespace zirfo::webview {
namespace {

// The monitor the window is on; before it is placed, the one it will most likely open on.
GdkMonitor* monitor_of(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  if (gtk_widget_get_mapped(GTK_WIDGET(window))) {
    return gdk_display_get_monitor_at_window(display, gtk_widget_get_window(GTK_WIDGET(window)));
  }
  if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) return primary;
  return gdk_display_get_monitor(display, 0);
}

app::WindowPixels work_area_of(GdkMonitor* monitor) {
  if (!monitor) return {};
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return {area.width, area.height};
}

void add_title_bar_height(GtkWidget* child, gpointer frame) {
  if (!GTK_IS_HEADER_BAR(child) || !gtk_widget_get_visible(child)) return;
  int natural = 0;
  gtk_widget_get_preferred_height(child, nullptr, &natural);
  static_cast<app::WindowPixels*>(frame)->height += natural;
}

// What the window adds around the view on the screen: the title bar that GTK draws itself (on
// Wayland), the header bar among the window's internal children, and the window manager's
// frame (on X11, known once the window is mapped).
app::WindowPixels frame_of(GtkWindow* window) {
  app::WindowPixels frame{};
  gtk_container_forall(GTK_CONTAINER(window), add_title_bar_height, &frame);
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  if (gdk_window && GDK_IS_X11_WINDOW(gdk_window) && gtk_widget_get_mapped(GTK_WIDGET(window))) {
    GdkRectangle outer{};
    gdk_window_get_frame_extents(gdk_window, &outer);
    frame.width += outer.width - gdk_window_get_width(gdk_window);
    frame.height += outer.height - gdk_window_get_height(gdk_window);
  }
  return frame;
}

app::WindowPixels in_device_pixels(app::WindowPixels logical, int scale) {
  return {logical.width * scale, logical.height * scale};
}

// Sets the window scale the page needs where GDK lets a program choose it (X11, for all the
// display's windows: this program has one). GDK applies it to the windows and the monitors at
// once, so the fit after it reads them in the new logical pixels.
void choose_window_scale(PageSize& page, GtkWindow* window, double factor) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkMonitor* monitor = monitor_of(window);
  if (!GDK_IS_X11_DISPLAY(display) || !monitor) return;
  const int scale = gdk_monitor_get_scale_factor(monitor);
  const int desktop_scale = page.desktop_scale ? page.desktop_scale : scale;
  const int wanted =
      app::window_scale_for(page.width, page.height, factor, in_device_pixels(work_area_of(monitor), scale),
                            in_device_pixels(frame_of(window), scale), desktop_scale);
  if (wanted == scale) return;
  page.desktop_scale = desktop_scale;
  gdk_x11_display_set_window_scale(display, wanted);
}

void fit(ZirfoWebView* view) {
  GtkWindow* window = window_of(WEBKIT_WEB_VIEW(view));
  if (!window) return;
  PageSize& page = page_size_of(view);
  const double factor = app::text_scale_factor(gdk_screen_get_resolution(gtk_window_get_screen(window)));
  choose_window_scale(page, window, factor);
  const app::PageFit fit =
      app::fit_page(page.width, page.height, factor, work_area_of(monitor_of(window)), frame_of(window));
  // Settled: a resize the fit made comes back here as a configure event.
  if (fit == page.applied) return;
  page.applied = fit;
  webkit_web_view_set_zoom_level(WEBKIT_WEB_VIEW(view), fit.zoom);
  gtk_window_set_default_size(window, fit.view.width, fit.view.height);
  // A window that cannot be resized takes its content's size request, not its default size.
  if (!page.resizable) gtk_widget_set_size_request(GTK_WIDGET(view), fit.view.width, fit.view.height);
}

void on_screen_changed(GdkScreen*, gpointer view) { fit(ZIRFO_WEB_VIEW(view)); }
void on_text_scale_changed(GdkScreen*, GParamSpec*, gpointer view) { fit(ZIRFO_WEB_VIEW(view)); }
void on_window_placed(GtkWidget*, gpointer view) { fit(ZIRFO_WEB_VIEW(view)); }
gboolean on_window_configured(GtkWidget*, GdkEvent*, gpointer view) {
  fit(ZIRFO_WEB_VIEW(view));
  return FALSE;
}

}  // namespace

void fit_window_to_text_scale(ZirfoWebView* view, PageSize page) {
  page_size_of(view) = page;
  fit(view);
  // Each disconnected when the view goes.
  GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(view));
  g_signal_connect_object(screen, "notify::resolution", G_CALLBACK(on_text_scale_changed), view, GConnectFlags(0));
  g_signal_connect_object(screen, "monitors-changed", G_CALLBACK(on_screen_changed), view, GConnectFlags(0));
  // The title bar exists once the window is realized; its monitor and frame once it is mapped;
  // a move to another monitor comes as a configure event.
  GtkWindow* window = window_of(WEBKIT_WEB_VIEW(view));
  g_signal_connect_object(window, "realize", G_CALLBACK(on_window_placed), view, G_CONNECT_AFTER);
  g_signal_connect_object(window, "map", G_CALLBACK(on_window_placed), view, G_CONNECT_AFTER);
  g_signal_connect_object(window, "configure-event", G_CALLBACK(on_window_configured), view, GConnectFlags(0));
}

}  // namespace zirfo::webview
