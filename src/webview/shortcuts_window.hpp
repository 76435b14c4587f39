#pragma once

#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

#include "common/glib_ptr.hpp"

typedef struct _ZirfoWebView ZirfoWebView;

namespace zirfo::webview {

// The sheets of keys a view's window has shown, one per language, hidden while closed: GTK 3
// (3.24.38 to .49 at least) leaves handlers of a destroyed shortcuts window behind, which then
// complain at every theme change, so a sheet lasts as long as its window.
struct ShortcutSheets {
  std::vector<std::pair<std::string, GRefPtr<GtkWindow>>> by_language;
};

// Opens the desktop's shortcuts window over the view's window, listing every key in the page's
// interface language. Escape closes it; it leaves the page as it is.
void show_shortcuts_window(ZirfoWebView* view);

// Closes the sheet on the screen, if one is, so that its window can close too (a modal sheet
// keeps the window's close request from it).
void close_shortcut_sheets(ShortcutSheets& sheets);

// Destroys the sheets, as their window goes.
void destroy_shortcut_sheets(ShortcutSheets& sheets);

}  // namespace zirfo::webview
