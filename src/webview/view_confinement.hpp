#pragma once

#include <webkit2/webkit2.h>

namespace zirfo::webview {

// Takes a web view's browser habits away, so that it only ever shows the application's page:
// navigations out of the application origin and new-window requests are refused, downloads
// are cancelled before they start, the context menu keeps only a text field's editing items
// and, when `host_takes_drops`, dropped files and URIs go to the host instead of the page.
void confine_view(WebKitWebView* view, bool host_takes_drops);

}  // namespace zirfo::webview
