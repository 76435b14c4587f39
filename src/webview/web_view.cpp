#include "webview/web_view.hpp"

#include <memory>

#include "assets/asset_handler.hpp"
#include "webview/view_confinement.hpp"

G_DEFINE_FINAL_TYPE(ZirfoWebView, zirfo_web_view, WEBKIT_TYPE_WEB_VIEW)

// GObject hands over the instance zero-filled: its C++ members are made here and ended in
// finalize.
static void zirfo_web_view_init(ZirfoWebView* self) {
  std::construct_at(&self->page_url);
  std::construct_at(&self->application_origin);
  std::construct_at(&self->bridge);
  std::construct_at(&self->reveal);
  std::construct_at(&self->page_size);
  std::construct_at(&self->recovery);
  std::construct_at(&self->shortcut_sheets);
}

// Runs when the window goes (and may run again): from here on nothing waits to show the
// window or watches the page's process, and the view has no bridge left for answers that
// arrive later; its sheet of keys goes with it.
static void zirfo_web_view_dispose(GObject* object) {
  ZirfoWebView* self = ZIRFO_WEB_VIEW(object);
  zirfo::webview::destroy_shortcut_sheets(self->shortcut_sheets);
  zirfo::webview::stop_revealing(self->reveal);
  zirfo::webview::stop_recovering(self->recovery);
  self->bridge.reset();
  G_OBJECT_CLASS(zirfo_web_view_parent_class)->dispose(object);
}

static void zirfo_web_view_finalize(GObject* object) {
  ZirfoWebView* self = ZIRFO_WEB_VIEW(object);
  std::destroy_at(&self->shortcut_sheets);
  std::destroy_at(&self->recovery);
  std::destroy_at(&self->page_size);
  std::destroy_at(&self->reveal);
  std::destroy_at(&self->bridge);
  std::destroy_at(&self->application_origin);
  std::destroy_at(&self->page_url);
  G_OBJECT_CLASS(zirfo_web_view_parent_class)->finalize(object);
}

static void zirfo_web_view_class_init(ZirfoWebViewClass* view_class) {
  G_OBJECT_CLASS(view_class)->dispose = zirfo_web_view_dispose;
  G_OBJECT_CLASS(view_class)->finalize = zirfo_web_view_finalize;
  zirfo::webview::confine_view_class(WEBKIT_WEB_VIEW_CLASS(view_class));
  zirfo::webview::recover_view_class(WEBKIT_WEB_VIEW_CLASS(view_class));
}

namespace {

// The web view's construction, alone: WebKit's constructor leaves a reference cycle of four
// small blocks that no later destruction breaks (a bare view made and destroyed in C shows it
// too), so the sanitizer build's leak suppressions name this frame.
[[gnu::noinline]] ZirfoWebView* construct_web_view(WebKitWebContext* web_context) {
  return ZIRFO_WEB_VIEW(g_object_new(ZIRFO_TYPE_WEB_VIEW, "web-context", web_context, nullptr));
}

}  // namespace

namespace zirfo::webview {

ZirfoWebView* new_web_view(WebKitWebContext* web_context, std::string page_url, bool host_takes_drops) {
  ZirfoWebView* view = construct_web_view(web_context);
  view->application_origin = assets::window_origin(page_url);
  view->page_url = std::move(page_url);
  view->host_takes_drops = host_takes_drops;
  cancel_downloads(view);
  watch_responsiveness(view);
  // The view's own accessible has no name and holds only the page's document: a screen reader
  // passes over a redundant object instead of speaking it as a stop of its own ("grayed").
  atk_object_set_role(gtk_widget_get_accessible(GTK_WIDGET(view)), ATK_ROLE_REDUNDANT_OBJECT);
  return view;
}

ZirfoWebView* host_view(WebKitWebView* view) { return ZIRFO_IS_WEB_VIEW(view) ? ZIRFO_WEB_VIEW(view) : nullptr; }

GtkWindow* window_of(WebKitWebView* view) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  return gtk_widget_is_toplevel(toplevel) && GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
}

}  // namespace zirfo::webview
