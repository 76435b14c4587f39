#pragma once

#include <gtk/gtk.h>

typedef struct _ZirfoWebView ZirfoWebView;

namespace zirfo::webview {

// The window's own keys act before the view, whatever in it has the focus: Ctrl+Q and Ctrl+W,
// the desktop's keys for closing a program of one window, close it as the window manager's
// close does (through delete-event); Ctrl+? opens the sheet of keys over it. `closable` leaves
// the closing keys out.
void answer_window_keys(GtkWindow* window, ZirfoWebView* view, bool closable);

}  // namespace zirfo::webview
