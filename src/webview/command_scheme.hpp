#pragma once

#include <webkit2/webkit2.h>

#include "app/application.hpp"

namespace zirfo::webview {

// Registers the command scheme on a web context, marked secure and CORS-enabled so pages of
// the application scheme can POST to it. The application must outlive the context.
void register_command_scheme(WebKitWebContext* context, const app::Application& application);

}  // namespace zirfo::webview
