#pragma once

#include <webkit2/webkit2.h>

namespace zirfo::webview {

// Answers the calls that the bridge posts through the script-message channel once the
// command scheme failed, by running the page's handler with the outcome. The view must
// carry its bridge attachment.
void listen_to_message_channel(WebKitWebView* view);

}  // namespace zirfo::webview
