#pragma once

#include <gtk/gtk.h>

namespace zirfo::webview {

// Ctrl+Q and Ctrl+W, the desktop's keys for closing a program of one window, close the window
// as the window manager's close does (through delete-event), whatever in it has the focus.
void close_on_desktop_keys(GtkWindow* window);

}  // namespace zirfo::webview
