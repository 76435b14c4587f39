#include "webview/main_window.hpp"

#include <string>

#include "assets/asset_handler.hpp"
#include "common/glib_ptr.hpp"
#include "webview/scheme_response.hpp"

namespace zirfo::webview {
namespace {

void serve_asset(WebKitURISchemeRequest* request, gpointer data) {
  const auto* context = static_cast<const app::ApplicationContext*>(data);
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const char* view_uri = view ? webkit_web_view_get_uri(view) : nullptr;
  const std::string origin = assets::window_origin(view_uri ? view_uri : assets::kAppRootUrl);
  finish_with_response(request,
                       assets::handle_request(context->assets, webkit_uri_scheme_request_get_uri(request), origin));
}

// The one web context of the app: website data (the page's localStorage) and cache live in
// $XDG_DATA_HOME/<identifier>, cookies in a text file there.
GObjectPtr<WebKitWebContext> create_web_context(const app::ApplicationContext& context) {
  GCharPtr data_dir(g_build_filename(g_get_user_data_dir(), context.config.identifier.c_str(), nullptr));
  auto data_manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
      "base-data-directory", data_dir.get(), "base-cache-directory", data_dir.get(), nullptr));
  auto web_context = GObjectPtr<WebKitWebContext>::adopt(
      webkit_web_context_new_with_website_data_manager(data_manager.get()));
  // One page, loaded once from memory and never navigated away from: no page cache and the
  // smallest memory cache will do.
  webkit_web_context_set_cache_model(web_context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  GCharPtr cookie_file(g_build_filename(data_dir.get(), "cookies", nullptr));
  webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(data_manager.get()),
                                               cookie_file.get(), WEBKIT_COOKIE_PERSISTENT_STORAGE_TEXT);

  const std::string scheme(assets::kAppScheme);
  webkit_web_context_register_uri_scheme(web_context.get(), scheme.c_str(), serve_asset,
                                         const_cast<app::ApplicationContext*>(&context), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context.get());
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  return web_context;
}

std::string page_url(const config::WindowEntry& entry) {
  const std::string root(assets::kAppRootUrl);
  return entry.url == "index.html" ? root : root + "/" + entry.url;
}

}  // namespace

Result<HostWindow> create_window(const app::ApplicationContext& context, const config::WindowEntry& entry) {
  auto web_context = create_web_context(context);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context.get(), nullptr));
  if (!view) return Error{"could not create the web view"};

  // The page is a small form that software drawing paints as GL compositing does: screen
  // captures differ only in the antialiasing of glyph and corner edges (under 1% of the
  // window's pixels, mostly by 1 or 2 of 255 levels). Compositing would cost the web process
  // about 65 MiB and, on a cold shader cache, seconds of shader compilation before the first
  // frame reaches the screen (bench/README.md).
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, entry.title.c_str());
  gtk_window_set_default_size(window, entry.width, entry.height);
  // A window that cannot be resized takes its content's size request, not its default size.
  gtk_widget_set_size_request(GTK_WIDGET(view), entry.width, entry.height);
  gtk_window_set_resizable(window, entry.resizable);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));  // the window owns the view

  webkit_web_view_load_uri(view, page_url(entry).c_str());
  gtk_widget_show_all(GTK_WIDGET(window));
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return HostWindow{window, view};
}

}  // namespace zirfo::webview
