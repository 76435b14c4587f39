#include "webview/main_window.hpp"

#include <string>

#include "assets/asset_handler.hpp"
#include "common/glib_ptr.hpp"
#include "config/data_directory.hpp"
#include "webview/announcer.hpp"
#include "webview/desktop_contrast_watch.hpp"
#include "webview/network_block.hpp"
#include "webview/text_scale.hpp"
#include "webview/user_scripts.hpp"
#include "webview/web_process_recovery.hpp"
#include "webview/web_view.hpp"
#include "webview/window_keys.hpp"
#include "webview/window_reveal.hpp"

namespace zirfo::webview {
namespace {

std::string page_address(const config::WindowEntry& entry) {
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

void apply_window_settings(GtkWindow* window, ZirfoWebView* view, const config::WindowEntry& entry,
                           const config::WindowIcon& icon) {
  gtk_window_set_title(window, entry.title.c_str());
  fit_window_to_text_scale(view, {entry.width, entry.height, entry.resizable});
  gtk_window_set_resizable(window, entry.resizable);
  gtk_window_set_decorated(window, entry.decorations);
  gtk_window_set_deletable(window, entry.closable);
  answer_window_keys(window, view, entry.closable);
  gtk_window_set_focus_on_map(window, entry.focus);
  if (entry.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_icon(window, pixbuf_of(icon).get());
}

}  // namespace

Result<HostWindow> create_window(const app::Application& application, const config::WindowEntry& entry,
                                 WebKitWebContext* web_context, app::HostStart start) {
  ZirfoWebView* view = new_web_view(web_context, page_address(entry), entry.drag_drop_enabled);
  if (!view) return Error{"could not create the web view"};
  apply_view_settings(WEBKIT_WEB_VIEW(view), entry);

  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // In the window before its settings, which size the window from the view's place in it.
  add_view_with_announcer(window, GTK_WIDGET(view));
  apply_window_settings(window, view, entry, application.context().default_window_icon);
  if (auto bridge = install_bridge(view, application, entry.label); !bridge) {
    gtk_widget_destroy(GTK_WIDGET(window));
    return bridge.error();
  }
  follow_desktop_contrast(view);

  if (entry.visible) reveal_when_page_is_ready(view, entry.focus);

  const std::string user_cache = config::user_base_directory(g_getenv("XDG_CACHE_HOME"), g_get_home_dir(), ".cache");
  keep_to_own_schemes(view, user_cache + "/" + application.context().config.identifier + "/content-filters");
  if (start == app::HostStart::page) {
    load_page_within_own_schemes(view);
  } else {
    show_recovery_message(view);
  }
  gtk_widget_show(GTK_WIDGET(view));
  return HostWindow{window, WEBKIT_WEB_VIEW(view)};
}

}  // namespace zirfo::webview
