#pragma once

#include <gtk/gtk.h>

typedef struct _ZirfoWebView ZirfoWebView;

namespace zirfo::webview {

// A page of `width` x `height` CSS pixels; a window that is not `resizable` is given exactly
// the size that shows it whole.
struct PageSize {
  double width = 0;
  double height = 0;
  bool resizable = false;
};

// Sizes the view's window for its page at the desktop's text scale, which the engine applies
// as a zoom, and again whenever that scale changes. The view must sit in its window.
void fit_window_to_text_scale(ZirfoWebView* view, PageSize page);

}  // namespace zirfo::webview
