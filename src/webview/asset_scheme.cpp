#include "webview/asset_scheme.hpp"

#include <optional>
#include <string_view>

#include "assets/asset_handler.hpp"
#include "webview/scheme_response.hpp"

namespace zirfo::webview {
namespace {

// Where a view keeps the allowed origin of its asset answers. Kept on the view, not on the
// web context, which serves more than one view.
constexpr const char* kWindowOriginKey = "zirfo-window-origin";

void serve_asset(WebKitURISchemeRequest* request, gpointer data) {
  const auto* context = static_cast<const app::ApplicationContext*>(data);
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const char* fixed_origin =
      view ? static_cast<const char*>(g_object_get_data(G_OBJECT(view), kWindowOriginKey)) : nullptr;
  // A view made elsewhere, or one already gone, gets the application's own origin.
  const std::string origin = fixed_origin ? fixed_origin : assets::window_origin(assets::kAppRootUrl);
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

void fix_window_origin(WebKitWebView* view, const std::string& first_url) {
  // The view owns the copy: g_free runs when the view is finalized.
  g_object_set_data_full(G_OBJECT(view), kWindowOriginKey, g_strdup(assets::window_origin(first_url).c_str()), g_free);
}

}  // namespace zirfo::webview
