#include "webview/main_window.hpp"

#include <iostream>
#include <string>

#include "assets/asset_handler.hpp"
#include "common/glib_ptr.hpp"
#include "config/data_directory.hpp"
#include "webview/asset_scheme.hpp"
#include "webview/command_scheme.hpp"
#include "webview/text_scale.hpp"
#include "webview/user_scripts.hpp"
#include "webview/view_confinement.hpp"
#include "webview/window_reveal.hpp"

namespace zirfo::webview {
namespace {

// The one web context of the app: website data (the page's localStorage) and cache live in
// the entry's data directory, cookies in a text file there; an incognito window keeps nothing.
GRefPtr<WebKitWebContext> create_web_context(const app::Application& application, const config::WindowEntry& entry) {
  const app::ApplicationContext& context = application.context();
  auto paths = config::website_data_paths(entry, context.config.identifier, g_get_user_data_dir());
  // A folder the engine cannot use would silently lose the preferences: say so, keep them in
  // memory for this run.
  if (const Status prepared = paths ? config::prepare_data_directory(paths->directory) : success(); !prepared) {
    std::cerr << config::unusable_data_directory_message(paths->directory, prepared.error().message) << std::endl;
    paths.reset();
  }
  auto data_manager = GRefPtr<WebKitWebsiteDataManager>::adopt(
      paths ? webkit_website_data_manager_new("base-data-directory", paths->directory.c_str(), "base-cache-directory",
                                              paths->directory.c_str(), nullptr)
            : webkit_website_data_manager_new_ephemeral());
  auto web_context =
      GRefPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(data_manager.get()));
  // One page, loaded once from memory and never navigated away from: no page cache and the
  // smallest memory cache will do.
  webkit_web_context_set_cache_model(web_context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  if (paths) {
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(data_manager.get()),
                                                 paths->cookie_file.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_TEXT);
  }

  register_asset_scheme(web_context.get(), context);
  register_command_scheme(web_context.get(), application);
  return web_context;
}

std::string page_url(const config::WindowEntry& entry) {
  const std::string root(assets::kAppRootUrl);
  return entry.url == "index.html" ? root : root + "/" + entry.url;
}

// The pixels stay in the executable; the pixbuf only points at them.
GRefPtr<GdkPixbuf> pixbuf_of(const config::WindowIcon& icon) {
  GUniquePtr<GBytes> pixels(g_bytes_new_static(icon.rgba.data(), icon.rgba.size()));
  return GRefPtr<GdkPixbuf>::adopt(
      gdk_pixbuf_new_from_bytes(pixels.get(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4));
}

void apply_view_settings(WebKitWebView* view, const config::WindowEntry& entry) {
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_javascript(settings, !entry.javascript_disabled);
  // The web inspector exists only where the entry asks for it.
  webkit_settings_set_enable_developer_extras(settings, entry.devtools.value_or(false));
  if (entry.user_agent) webkit_settings_set_user_agent(settings, entry.user_agent->c_str());
  // The page is a small form that software drawing paints as GL compositing does: screen
  // captures differ only in the antialiasing of glyph and corner edges (under 1% of the
  // window's pixels, mostly by 1 or 2 of 255 levels). Compositing would cost the web process
  // about 65 MiB and, on a cold shader cache, seconds of shader compilation before the first
  // frame reaches the screen (bench/README.md).
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

void apply_window_settings(GtkWindow* window, WebKitWebView* view, const config::WindowEntry& entry,
                           const config::WindowIcon& icon) {
  gtk_window_set_title(window, entry.title.c_str());
  fit_window_to_text_scale(window, view, entry.width, entry.height, entry.resizable);
  gtk_window_set_resizable(window, entry.resizable);
  gtk_window_set_decorated(window, entry.decorations);
  gtk_window_set_deletable(window, entry.closable);
  gtk_window_set_focus_on_map(window, entry.focus);
  if (entry.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_icon(window, pixbuf_of(icon).get());
}

// The web view's construction, alone: WebKit's constructor leaves a reference cycle of four
// small blocks that no later destruction breaks (a bare view made and destroyed in C shows it
// too), so the sanitizer build's leak suppressions name this frame.
[[gnu::noinline]] WebKitWebView* construct_web_view(WebKitWebContext* web_context) {
  return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, nullptr));
}

}  // namespace

Result<HostWindow> create_window(const app::Application& application, const config::WindowEntry& entry) {
  auto web_context = create_web_context(application, entry);
  WebKitWebView* view = construct_web_view(web_context.get());
  if (!view) return Error{"could not create the web view"};
  fix_window_origin(view, page_url(entry));
  apply_view_settings(view, entry);

  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  apply_window_settings(window, view, entry, application.context().default_window_icon);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));  // the window owns the view
  if (auto bridge = install_bridge(view, application, entry.label); !bridge) {
    gtk_widget_destroy(GTK_WIDGET(window));
    return bridge.error();
  }

  confine_view(view, entry.drag_drop_enabled);
  if (entry.visible) reveal_when_page_is_ready(window, view, entry.focus);

  webkit_web_view_load_uri(view, page_url(entry).c_str());
  gtk_widget_show(GTK_WIDGET(view));
  return HostWindow{window, view};
}

}  // namespace zirfo::webview
