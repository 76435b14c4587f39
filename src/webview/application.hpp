#pragma once

#include "app/application.hpp"
#include "app/host_supervisor.hpp"

namespace zirfo::webview {

// Starts GTK, builds the application (plugins registered and set up), opens the configured
// windows once the event loop runs (with their pages, or with the message that offers to load
// them, as `start` says), then runs the setup hook, and runs the loop until the last window is
// gone. Returns the process's exit status.
int run_application(app::Builder builder, app::ApplicationContext context, app::HostStart start = app::HostStart::page);

}  // namespace zirfo::webview
