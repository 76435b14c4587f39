#pragma once

// What the engine has drawn of a web view, as the window shows it.

#include <webkit2/webkit2.h>

#include "common/glib_ptr.hpp"
#include "webview/webkit_ptr.hpp"

namespace zirfo::test {

// The view's visible part, drawn now; none when the engine gave no snapshot.
GUniquePtr<cairo_surface_t> snapshot_view(WebKitWebView* view);

}  // namespace zirfo::test
