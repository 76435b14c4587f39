#include "webview/asset_scheme.hpp"

#include <optional>
#include <string_view>

#include "assets/asset_handler.hpp"
#include "webview/scheme_response.hpp"
#include "webview/web_view.hpp"

namespace zirfo::webview {
namespace {

void serve_asset(WebKitURISchemeRequest* request, gpointer data) {
  const auto* context = static_cast<const app::ApplicationContext*>(data);
  // The origin is the view's, not the web context's, which serves more than one view. A view
  // made elsewhere, or one already gone, gets the application's own origin.
  const ZirfoWebView* view = host_view(webkit_uri_scheme_request_get_web_view(request));
  const std::string origin = view ? application_origin(view) : assets::window_origin(assets::kAppRootUrl);
  const char* url = webkit_uri_scheme_request_get_uri(request);
  auto answer =
      assets::answer_request(context->assets, url ? std::optional<std::string_view>(url) : std::nullopt, origin);
  if (answer) {
    finish_with_response(request, std::move(answer).value());
  } else {
    finish_with_failure(request, answer.error().message);
  }
}

}  // namespace

void register_asset_scheme(WebKitWebContext* web_context, const app::ApplicationContext& context) {
  register_secure_scheme(web_context, assets::kAppScheme, serve_asset, const_cast<app::ApplicationContext*>(&context));
}

}  // namespace zirfo::webview
