#pragma once

#include <gtk/gtk.h>

#include "app/window_policy.hpp"

typedef struct _ZirfoWebView ZirfoWebView;

namespace zirfo::webview {

// A page of `width` x `height` CSS pixels; a window that is not `resizable` is given exactly
// the size that shows it whole.
struct PageSize {
  double width = 0;
  double height = 0;
  bool resizable = false;
  app::PageFit applied{};  // the view's size and zoom as last set
};

// Sizes the view's window for its page at the desktop's text scale, which the engine applies
// as a zoom, within the work area of the monitor the window is on: where the window would not
// fit, the page is zoomed down until it does. Done again whenever the text scale, the monitors,
// the window's monitor or its frame change. The view must sit in its window.
void fit_window_to_text_scale(ZirfoWebView* view, PageSize page);

}  // namespace zirfo::webview
