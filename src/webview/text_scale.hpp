#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace zirfo::webview {

// Sizes the window for a page of `width` x `height` CSS pixels at the desktop's text scale,
// which the engine applies as a zoom, and again whenever that scale changes. A window that
// cannot be resized takes exactly that size.
void fit_window_to_text_scale(GtkWindow* window, WebKitWebView* view, double width, double height, bool resizable);

}  // namespace zirfo::webview
