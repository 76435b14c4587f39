/*
 * The window keeps its page's unscaled size as object data, and the same calculation turns it into
 * a window size at setup and on each change of the screen's resolution.
 */
#include "webview/text_scale.hpp"

#include "app/window_policy.hpp"

namespace zirfo::webview {
namespace {

constexpr const char* kPageSizeKey = "zirfo-page-size";

struct PageSize {
  WebKitWebView* view;
  double width;
  double height;
  bool resizable;
};

void apply_text_scale(GtkWindow* window) {
  const auto* page = static_cast<const PageSize*>(g_object_get_data(G_OBJECT(window), kPageSizeKey));
  // GDK reports -1 when no resolution is set, and that value goes to the scale calculation
  // unchanged.
  const double resolution = gdk_screen_get_resolution(gtk_window_get_screen(window));
  // Starting from the stored page size each time keeps repeated scale changes from compounding.
  const auto size = app::window_size_at_text_scale(page->width, page->height, app::text_scale_factor(resolution));
  gtk_window_set_default_size(window, size.width, size.height);
  // A window that cannot be resized takes its content's size request, not its default size.
  if (!page->resizable) gtk_widget_set_size_request(GTK_WIDGET(page->view), size.width, size.height);
}

void on_text_scale_changed(GdkScreen*, GParamSpec*, gpointer window) { apply_text_scale(GTK_WINDOW(window)); }

}  // namespace

void fit_window_to_text_scale(GtkWindow* window, WebKitWebView* view, double width, double height, bool resizable) {
  // The window owns this record, which must be attached before the first sizing reads it.
  g_object_set_data_full(G_OBJECT(window), kPageSizeKey, new PageSize{view, width, height, resizable},
                         [](gpointer size) { delete static_cast<PageSize*>(size); });
  apply_text_scale(window);
  g_signal_connect_object(gtk_window_get_screen(window), "notify::resolution", G_CALLBACK(on_text_scale_changed),
                          window, GConnectFlags(0));
}

}  // namespace zirfo::webview
