#pragma once

#include <webkit2/webkit2.h>

typedef struct _ZirfoWebView ZirfoWebView;

namespace zirfo::webview {

// Takes a web view's browser habits away, so that it only ever shows the application's page:
// the host view class's handlers refuse navigations out of the application origin and new-window
// requests, keep only a text field's editing items in the context menu and, for a view whose
// host takes drops, give dropped files and URIs to the host instead of the page.
void confine_view_class(WebKitWebViewClass* view_class);

// Cancels the view's downloads before they start.
void cancel_downloads(ZirfoWebView* view);

}  // namespace zirfo::webview
