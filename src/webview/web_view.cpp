#include "webview/web_view.hpp"

#include <memory>

#include "assets/asset_handler.hpp"
#include "webview/bridge_attachment.hpp"
#include "webview/shortcuts_window.hpp"
#include "webview/text_scale.hpp"
#include "webview/view_confinement.hpp"
#include "webview/web_process_recovery.hpp"
#include "webview/window_reveal.hpp"

namespace zirfo::webview {

// Everything the view holds, each part described where its accessor is declared.
struct ViewState {
  std::string page_url;
  std::string application_origin;
  bool host_takes_drops = false;
  std::optional<BridgeAttachment> bridge;
  Reveal reveal;
  PageSize page_size;
  Recovery recovery;
  ShortcutSheets shortcut_sheets;
};

}  // namespace zirfo::webview

struct _ZirfoWebView {
  WebKitWebView parent_instance;
  zirfo::webview::ViewState state;
};

G_DEFINE_FINAL_TYPE(ZirfoWebView, zirfo_web_view, WEBKIT_TYPE_WEB_VIEW)

// GObject hands over the instance zero-filled: its state is made here and ended in finalize.
static void zirfo_web_view_init(ZirfoWebView* self) { std::construct_at(&self->state); }

// Runs when the window goes (and may run again): from here on nothing waits to show the
// window or watches the page's process, and the view has no bridge left for answers that
// arrive later; its sheet of keys goes with it.
static void zirfo_web_view_dispose(GObject* object) {
  zirfo::webview::ViewState& state = ZIRFO_WEB_VIEW(object)->state;
  zirfo::webview::destroy_shortcut_sheets(state.shortcut_sheets);
  zirfo::webview::stop_revealing(state.reveal);
  zirfo::webview::stop_recovering(state.recovery);
  state.bridge.reset();
  G_OBJECT_CLASS(zirfo_web_view_parent_class)->dispose(object);
}

static void zirfo_web_view_finalize(GObject* object) {
  std::destroy_at(&ZIRFO_WEB_VIEW(object)->state);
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
  view->state.application_origin = assets::window_origin(page_url);
  view->state.page_url = std::move(page_url);
  view->state.host_takes_drops = host_takes_drops;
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

const std::string& page_url(const ZirfoWebView* view) { return view->state.page_url; }
const std::string& application_origin(const ZirfoWebView* view) { return view->state.application_origin; }
bool host_takes_drops(const ZirfoWebView* view) { return view->state.host_takes_drops; }
std::optional<BridgeAttachment>& bridge_of(ZirfoWebView* view) { return view->state.bridge; }
Reveal& reveal_of(ZirfoWebView* view) { return view->state.reveal; }
PageSize& page_size_of(ZirfoWebView* view) { return view->state.page_size; }
Recovery& recovery_of(ZirfoWebView* view) { return view->state.recovery; }
ShortcutSheets& shortcut_sheets_of(ZirfoWebView* view) { return view->state.shortcut_sheets; }

}  // namespace zirfo::webview
