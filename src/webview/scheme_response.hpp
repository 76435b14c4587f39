#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "common/response.hpp"

namespace zirfo::webview {

// Registers one of the host's schemes on a web context, marked secure and CORS-enabled so
// pages of the application scheme can fetch from it. `data` must outlive the context.
void register_secure_scheme(WebKitWebContext* web_context, std::string_view scheme,
                            WebKitURISchemeRequestCallback handler, gpointer data);

// Finishes a scheme request with a plain Response: status, every header in its order
// (Content-Type included, so script can read it) and the body as one memory stream.
// Must run on the main context.
void finish_with_response(WebKitURISchemeRequest* request, Response response);

// Fails a scheme request with an error of the web view layer (a network-level failure for
// the page). Must run on the main context.
void finish_with_failure(WebKitURISchemeRequest* request, const std::string& message);

}  // namespace zirfo::webview
