#pragma once

#include <webkit2/webkit2.h>

#include "app/application.hpp"

namespace zirfo::webview {

// Serves the page's assets on the application scheme of a web context. The application
// context must outlive the web context.
void register_asset_scheme(WebKitWebContext* web_context, const app::ApplicationContext& context);

}  // namespace zirfo::webview
