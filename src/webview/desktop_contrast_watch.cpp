/*
 * Keeps one user script on the view that marks each new top-frame document with the current
 * contrast answer. The state hangs on the view as object data, where the change handlers find it
 * again, and is freed with the view. A change of the theme or of the desktop setting asks both
 * sources afresh; only a different answer replaces the script and marks the open document too.
 */
#include "webview/desktop_contrast_watch.hpp"

#include <memory>
#include <string>

#include "app/desktop_contrast.hpp"
#include "webview/web_view.hpp"
#include "webview/webkit_ptr.hpp"

namespace zirfo::webview {
namespace {

constexpr const char* kDesktopSchema = "org.gnome.desktop.a11y.interface";
constexpr const char* kDesktopKey = "high-contrast";
constexpr const char* kWatchKey = "zirfo-desktop-contrast";

struct ContrastWatch {
  // The desktop's accessibility settings; none where their schema is not installed, as
  // GSettings aborts the program on a schema it cannot find.
  GRefPtr<GSettings> desktop;
  // The script that marks each new document; replaced when the answer changes.
  GUniquePtr<WebKitUserScript> mark;
  bool high_contrast = false;
};

GRefPtr<GSettings> desktop_settings() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return {};
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, kDesktopSchema, TRUE);
  if (!schema) return {};
  // Reading a key the schema lacks would abort as well, so a schema without it counts as no
  // setting.
  const bool has_key = g_settings_schema_has_key(schema, kDesktopKey);
  g_settings_schema_unref(schema);
  if (!has_key) return {};
  return GRefPtr<GSettings>::adopt(g_settings_new(kDesktopSchema));
}

bool asked(const ContrastWatch& watch) {
  char* name = nullptr;
  // Hands over a copy, freed by the holder below; it may be null, which is judged as an empty
  // name.
  g_object_get(gtk_settings_get_default(), "gtk-theme-name", &name, nullptr);
  const GUniquePtr<char> theme(name);
  const bool desktop = watch.desktop && g_settings_get_boolean(watch.desktop.get(), kDesktopKey);
  return app::high_contrast_asked(theme ? theme.get() : "", desktop);
}

void mark_documents(WebKitWebView* view, ContrastWatch& watch, bool high_contrast) {
  const std::string script = app::contrast_mark_script(high_contrast);
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  // Removed while the watch still holds it, before the reset drops that reference. Left in place,
  // the former mark would also run in every new document.
  if (watch.mark) webkit_user_content_manager_remove_script(manager, watch.mark.get());
  watch.mark.reset(webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  webkit_user_content_manager_add_script(manager, watch.mark.get());
  watch.high_contrast = high_contrast;
}

void follow(WebKitWebView* view) {
  auto* watch = static_cast<ContrastWatch*>(g_object_get_data(G_OBJECT(view), kWatchKey));
  const bool high_contrast = asked(*watch);
  // A new theme name need not change the answer; then script and page stay as they are.
  if (high_contrast == watch->high_contrast) return;
  mark_documents(view, *watch, high_contrast);
  // The document shown now started with the former mark.
  const std::string script = app::contrast_mark_script(high_contrast);
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void on_theme_changed(GtkSettings*, GParamSpec*, gpointer view) { follow(WEBKIT_WEB_VIEW(view)); }
void on_desktop_changed(GSettings*, gchar*, gpointer view) { follow(WEBKIT_WEB_VIEW(view)); }

}  // namespace

void follow_desktop_contrast(ZirfoWebView* view) {
  auto* watch = new ContrastWatch;
  watch->desktop = desktop_settings();
  // Attached before any signal is connected, because the handlers use the watch without a null
  // check.
  g_object_set_data_full(G_OBJECT(view), kWatchKey, watch,
                         [](gpointer data) { delete static_cast<ContrastWatch*>(data); });
  // Called directly rather than through follow(): the stored answer starts as false, so a first
  // answer of false would look unchanged and leave the view without a script.
  mark_documents(WEBKIT_WEB_VIEW(view), *watch, asked(*watch));
  // Each disconnected when the view goes.
  g_signal_connect_object(gtk_settings_get_default(), "notify::gtk-theme-name", G_CALLBACK(on_theme_changed), view,
                          GConnectFlags(0));
  if (watch->desktop) {
    g_signal_connect_object(watch->desktop.get(), "changed::high-contrast", G_CALLBACK(on_desktop_changed), view,
                            GConnectFlags(0));
  }
}

}  // namespace zirfo::webview
