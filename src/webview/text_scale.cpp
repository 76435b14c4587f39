#include "webview/text_scale.hpp"

#include "app/window_policy.hpp"
#include "webview/web_view.hpp"

namespace zirfo::webview {
namespace {

void apply_text_scale(ZirfoWebView* view) {
  GtkWindow* window = window_of(WEBKIT_WEB_VIEW(view));
  if (!window) return;
  const PageSize& page = view->page_size;
  const double resolution = gdk_screen_get_resolution(gtk_window_get_screen(window));
  const auto size = app::window_size_at_text_scale(page.width, page.height, app::text_scale_factor(resolution));
  gtk_window_set_default_size(window, size.width, size.height);
  // A window that cannot be resized takes its content's size request, not its default size.
  if (!page.resizable) gtk_widget_set_size_request(GTK_WIDGET(view), size.width, size.height);
}

void on_text_scale_changed(GdkScreen*, GParamSpec*, gpointer view) { apply_text_scale(ZIRFO_WEB_VIEW(view)); }

}  // namespace

void fit_window_to_text_scale(ZirfoWebView* view, PageSize page) {
  view->page_size = page;
  apply_text_scale(view);
  // Disconnected when the view goes.
  g_signal_connect_object(gtk_widget_get_screen(GTK_WIDGET(view)), "notify::resolution",
                          G_CALLBACK(on_text_scale_changed), view, GConnectFlags(0));
}

}  // namespace zirfo::webview
