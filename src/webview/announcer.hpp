#pragma once

// The window's voice for screen readers: a notification in the window's accessibility tree.
// The web engine passes on no change of the page that a screen reader speaks while the user
// stays in a field (no live-region, name or description change reaches the reader), but the
// reader speaks a notification of the window as soon as it shows.

#include <gtk/gtk.h>

#include <string>

namespace zirfo::webview {

// Puts `view` into `window` together with the window's notification, which is never drawn and
// never takes a pointer event.
void add_view_with_announcer(GtkWindow* window, GtkWidget* view);

// Has the screen reader speak `text`: the notification shows anew with it as its name. Does
// nothing for a window that has no notification.
void announce(GtkWindow* window, const std::string& text);

}  // namespace zirfo::webview
