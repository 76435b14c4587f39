#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "webview/bridge_attachment.hpp"
#include "webview/shortcuts_window.hpp"
#include "webview/text_scale.hpp"
#include "webview/web_process_recovery.hpp"
#include "webview/window_reveal.hpp"

// The host's web view: a WebKitWebView that holds what its window needs for the whole of its
// life, and whose handlers keep it to the application's page. Each concern's handlers live in
// the concern's own file and find their state here.
G_BEGIN_DECLS
#define ZIRFO_TYPE_WEB_VIEW (zirfo_web_view_get_type())
G_DECLARE_FINAL_TYPE(ZirfoWebView, zirfo_web_view, ZIRFO, WEB_VIEW, WebKitWebView)
G_END_DECLS

struct _ZirfoWebView {
  WebKitWebView parent_instance;

  // The page's address, which it loads first and again whenever the page's process ended.
  std::string page_url;
  // The origin its asset answers allow: its page's, fixed when it is made, so that no address
  // it is sent to later widens it.
  std::string application_origin;
  // Whether dragged files and links are the host's rather than the page's.
  bool host_takes_drops;
  // What the page's commands run with; none before the bridge is installed and once the view
  // is disposed, so that an answer arriving after its window is gone finds no view.
  std::optional<zirfo::webview::BridgeAttachment> bridge;
  // The window waiting to show until its page is mounted, in the page's own colour.
  zirfo::webview::Reveal reveal;
  // The page's size, which the window keeps whole at every text scale.
  zirfo::webview::PageSize page_size;
  // What brings the page back once its process has ended.
  zirfo::webview::Recovery recovery;
  // The sheets of keys its window has shown.
  zirfo::webview::ShortcutSheets shortcut_sheets;
};

namespace zirfo::webview {

// A new view in `web_context` (floating, as GTK widgets are) for the page at `page_url`, whose
// origin alone its asset answers allow. It loads nothing yet.
ZirfoWebView* new_web_view(WebKitWebContext* web_context, std::string page_url, bool host_takes_drops);

// The host's view behind a view the engine hands over, or null for a view the host did not
// make (or none at all).
ZirfoWebView* host_view(WebKitWebView* view);

// The window the view sits in, or null when it sits in none.
GtkWindow* window_of(WebKitWebView* view);

}  // namespace zirfo::webview
