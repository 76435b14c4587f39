#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace zirfo::webview {

// Shows the window once its page is parsed and mounted, with every layer under the page in the
// page's own background colour, so that no frame before the page's first shows anything else
// (the X server's black, the toolkit's grey, the engine's white, or the theme the page is not
// in). A page that never reports still gets its window after a bounded wait. `focus` presents
// the window and gives the view the keyboard.
void reveal_when_page_is_ready(GtkWindow* window, WebKitWebView* view, bool focus);

}  // namespace zirfo::webview
