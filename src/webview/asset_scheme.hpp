#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "app/application.hpp"

namespace zirfo::webview {

// Serves the page's assets on the application scheme of a web context. The application
// context must outlive the web context.
void register_asset_scheme(WebKitWebContext* web_context, const app::ApplicationContext& context);

// Fixes the origin the view's asset answers allow to the origin of its first address, so
// that no address the view is sent to later widens it.
void fix_window_origin(WebKitWebView* view, const std::string& first_url);

}  // namespace zirfo::webview
