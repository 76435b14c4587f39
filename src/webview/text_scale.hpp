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
  // The window scale the desktop asked for, once the host has set one of its own in its place
  // (0 before): GDK then no longer follows the desktop's.
  int desktop_scale = 0;
};

// Sizes the view's window for its page at the desktop's text scale, which the engine applies
// as a zoom, within the work area of the monitor the window is on: where the window would not
// fit, the page is zoomed down until it does. Where that zoom would be too low for the engine
// to draw the page true, a window on X11 is drawn at a lower window scale, where the page fits
// at a higher zoom. Done again whenever the text scale, the monitors, the window's monitor or
// its frame change. The view must sit in its window.
void fit_window_to_text_scale(ZirfoWebView* view, PageSize page);

}  // namespace zirfo::webview
