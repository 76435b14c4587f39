#pragma once

#include "app/application_context.hpp"

namespace zirfo::webview {

// Starts GTK, opens the configured windows once the event loop runs, and runs the loop
// until the last window is gone. Returns the process's exit status.
int run_application(app::ApplicationContext context);

}  // namespace zirfo::webview
