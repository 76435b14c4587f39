#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

// The host's web view: a WebKitWebView that holds what its window needs for the whole of its
// life, and whose handlers keep it to the application's page. Each concern's handlers live in
// the concern's own file and reach their own part of the view's state here; only web_view.cpp
// sees the whole.
G_BEGIN_DECLS
#define ZIRFO_TYPE_WEB_VIEW (zirfo_web_view_get_type())
G_DECLARE_FINAL_TYPE(ZirfoWebView, zirfo_web_view, ZIRFO, WEB_VIEW, WebKitWebView)
G_END_DECLS

namespace zirfo::webview {

struct BridgeAttachment;
struct PageSize;
struct Recovery;
struct Reveal;
struct ShortcutSheets;

// A new view in `web_context` (floating, as GTK widgets are) for the page at `page_url`, whose
// origin alone its asset answers allow. It loads nothing yet.
ZirfoWebView* new_web_view(WebKitWebContext* web_context, std::string page_url, bool host_takes_drops);

// The host's view behind a view the engine hands over, or null for a view the host did not
// make (or none at all).
ZirfoWebView* host_view(WebKitWebView* view);

// The window the view sits in, or null when it sits in none.
GtkWindow* window_of(WebKitWebView* view);

// The page's address, which the view loads first and again whenever the page's process ended.
const std::string& page_url(const ZirfoWebView* view);
// The origin its asset answers allow: its page's, fixed when it is made, so that no address it
// is sent to later widens it.
const std::string& application_origin(const ZirfoWebView* view);
// Whether dragged files and links are the host's rather than the page's.
bool host_takes_drops(const ZirfoWebView* view);
// What the page's commands run with; none before the bridge is installed and once the view is
// disposed, so that an answer arriving after its window is gone finds no view.
std::optional<BridgeAttachment>& bridge_of(ZirfoWebView* view);
// The window waiting to show until its page is mounted, in the page's own colour.
Reveal& reveal_of(ZirfoWebView* view);
// The page's size, which the window keeps whole at every text scale.
PageSize& page_size_of(ZirfoWebView* view);
// What brings the page back once its process has ended.
Recovery& recovery_of(ZirfoWebView* view);
// The sheets of keys its window has shown.
ShortcutSheets& shortcut_sheets_of(ZirfoWebView* view);

}  // namespace zirfo::webview
