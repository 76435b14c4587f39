#pragma once

#include <gtk/gtk.h>

#include <string>

#include "common/glib_ptr.hpp"
#include "plugins/plugin.hpp"

typedef struct _ZirfoWebView ZirfoWebView;

namespace zirfo::webview {

// A window that waits to show until its page is ready.
struct Reveal {
  bool pending = false;            // not shown yet, and the view still there
  bool focus = false;              // present the window and give the view the keyboard once shown
  GRefPtr<GtkCssProvider> fill{};  // the page's colour for the window and the view under it
};

// Shows the view's window once its page is parsed and mounted, with every layer under the page
// in the page's own background colour, so that no frame before the page's first shows anything
// else (the X server's black, the toolkit's grey, the engine's white, or the theme the page is
// not in). A script of the window's own, out of the page's reach, watches the page and reports
// through the command transport, as the window commands below, checked against that script's
// grants (the page has none of them); a page that never reports still gets its window once its
// load has ended. `focus` presents the window and gives the view the keyboard. From before the
// window shows, the title bar and borders that GTK draws follow the page's colour scheme,
// through every theme switch. The view must sit in its window and carry its bridge.
void reveal_when_page_is_ready(ZirfoWebView* view, bool focus);

// The title bar and borders that GTK draws in the page's scheme.
void follow_theme(ZirfoWebView* view, plugins::Theme theme);

// Every layer under the page in `css_colour`; false, with nothing changed, for a text that names
// no colour.
bool fill_with(ZirfoWebView* view, const std::string& css_colour);

// Shows the view's window now: its page has been drawn, or will not report (its process keeps
// ending, and a message stands in its place).
void show_window(ZirfoWebView* view);

// Brings the view's window to the front with the keyboard in it: now when it is shown, else
// as soon as its page is ready.
void present_when_shown(ZirfoWebView* view);

// Ends the wait: the window is shown, or about to go.
void stop_revealing(Reveal& reveal);

}  // namespace zirfo::webview
