#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "app/application.hpp"
#include "common/result.hpp"

typedef struct _ZirfoWebView ZirfoWebView;

namespace zirfo::webview {

// Makes a web view a host view: attaches the application and labels, installs the message
// channel and the bridge scripts in the main frame at document start of every document, and
// answers the message channel.
Status install_bridge(ZirfoWebView* view, const app::Application& application, const std::string& window_label);

}  // namespace zirfo::webview
