#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <ostream>
#include <string>

#include "common/glib_ptr.hpp"

namespace zirfo::webview {

// The program as the desktop knows it: with an application ID, that ID names the X11 windows
// (WM_CLASS, _GTK_APPLICATION_ID) and the Wayland ones (app_id), as the desktop entry's
// StartupWMClass does, and is the program's name on the session bus.
struct DesktopInstance {
  // Runs the event loop; its windows join it. With an ID it holds that ID on the bus.
  GRefPtr<GtkApplication> application;
  // Another process holds the ID: this start only hands over to it.
  bool another_runs = false;
};

// Once GTK has started (its start names the window class after the program): registers the
// application ID on the session bus. Without a session bus this process is the only one there
// is; a failure to register is written to `err` and leaves it running alone, as it does without
// an ID.
DesktopInstance register_on_desktop(const std::optional<std::string>& application_id, std::ostream& err);

// Runs the event loop until the last window that joined the application is gone, after
// `activate` (on the first process, at the start and at every later start elsewhere) or, in a
// start that another process runs for, asks that one to raise its window; gives the run's exit
// status. The loop leaves the bus again at its end.
int run_desktop_instance(const DesktopInstance& instance);

}  // namespace zirfo::webview
