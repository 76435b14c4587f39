/*
 * Builds the table of permissions that capability references are resolved against. Each plugin's
 * command lists become an allow and a deny permission per command plus a default set, while the
 * top-level core manifest holds only a set that points at the other core ones. The finished list
 * is created on first use and then shared, and lookups return pointers into the manifest they are
 * called on. One pair of helpers spells the identifiers for both the permissions and the default
 * sets.
 */
#include "acl/manifests.hpp"

#include <algorithm>
#include <initializer_list>

namespace zirfo::acl {
namespace {

using Names = std::initializer_list<std::string_view>;

// Only underscores change, so "set_title" becomes "set-title". Two commands of one plugin that
// differ just in "_" and "-" would share an identifier, and lookup would find only the first.
std::string hyphenated(std::string_view command) {
  std::string text(command);
  std::replace(text.begin(), text.end(), '_', '-');
  return text;
}

// A plugin manifest: an allow and a deny permission per command, and a default set that
// allows the commands in `defaults`.
Manifest plugin_manifest(std::string key, Names defaults, Names others) {
  Manifest manifest{std::move(key), {}, {}};
  PermissionSet default_set{std::string(kDefaultSet), {}};
  // Both groups get permissions, so a command outside the default set can still be named on its
  // own: "shell" has one default and four others, giving ten permissions but a default set with
  // one member.
  for (Names names : {defaults, others}) {
    for (std::string_view command : names) {
      // The identifier is hyphenated but the command keeps its underscores, because resolve builds
      // the command name it files grants under from this list, not from the identifier.
      manifest.permissions.push_back({allow_identifier(command), {std::string(command)}, {}});
      manifest.permissions.push_back({deny_identifier(command), {}, {std::string(command)}});
    }
  }
  // Members are written without a key, so expansion looks them up in this same manifest; using
  // allow_identifier again makes them match the permissions added above.
  for (std::string_view command : defaults) default_set.members.push_back(allow_identifier(command));
  // Added even when `defaults` is empty, in which case a reference to the set expands to nothing
  // and succeeds.
  manifest.sets.push_back(std::move(default_set));
  return manifest;
}

std::vector<Manifest> build_manifests() {
  std::vector<Manifest> manifests;
  // No commands of its own, only references with full keys. "core:default" expands to this set,
  // then "core:path:default" to the set of core:path, then "allow-join" to the permission for
  // "join". A new core plugin is covered by "core:default" only if it is listed here, and each
  // name listed needs a manifest below or the whole expansion fails.
  manifests.push_back(
      {"core",
       {},
       {{std::string(kDefaultSet),
         {"core:path:default", "core:event:default", "core:window:default", "core:webview:default", "core:app:default",
          "core:image:default", "core:resources:default", "core:menu:default", "core:tray:default"}}}});
  manifests.push_back(plugin_manifest(
      "core:app",
      {"version", "name", "identifier", "bundle_type", "register_listener", "remove_listener", "platform_version"},
      {"app_hide", "app_show", "default_window_icon", "fetch_data_store_identifiers", "remove_data_store",
       "set_app_theme", "set_dock_visibility"}));
  // With the second list empty, the default set covers every command of the plugin.
  manifests.push_back(plugin_manifest("core:event", {"listen", "unlisten", "emit", "emit_to"}, {}));
  manifests.push_back(plugin_manifest("core:image", {"new", "from_bytes", "from_path", "rgba", "size"}, {}));
  manifests.push_back(plugin_manifest("core:menu",
                                      {"new",
                                       "append",
                                       "prepend",
                                       "insert",
                                       "remove",
                                       "remove_at",
                                       "items",
                                       "get",
                                       "popup",
                                       "create_default",
                                       "set_as_app_menu",
                                       "set_as_window_menu",
                                       "text",
                                       "set_text",
                                       "is_enabled",
                                       "set_enabled",
                                       "set_accelerator",
                                       "set_as_windows_menu_for_nsapp",
                                       "set_as_help_menu_for_nsapp",
                                       "is_checked",
                                       "set_checked",
                                       "set_icon"},
                                      {}));
  manifests.push_back(plugin_manifest(
      "core:path",
      {"resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename", "is_absolute"}, {}));
  manifests.push_back(plugin_manifest("core:resources", {"close"}, {}));
  manifests.push_back(
      plugin_manifest("core:tray",
                      {"new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_title",
                       "set_visible", "set_temp_dir_path", "set_icon_as_template", "set_show_menu_on_left_click"},
                      {}));
  // Of the 18 commands, the default set holds the four in the first list. Moving a command between
  // the lists changes what a holder of "core:default" is granted, without any edit to its
  // capability.
  manifests.push_back(plugin_manifest(
      "core:webview", {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools"},
      {"clear_all_browsing_data", "create_webview", "create_webview_window", "print", "reparent",
       "set_webview_auto_resize", "set_webview_background_color", "set_webview_focus", "set_webview_position",
       "set_webview_size", "set_webview_zoom", "webview_close", "webview_hide", "webview_show"}));
  // The first list is mostly queries: "is_enabled" is there, "set_enabled" is not. The window
  // script's capability names three commands from the second list, "set_theme",
  // "set_background_color" and "show", one by one; renaming or dropping one here makes resolving
  // that capability fail with an unknown permission.
  manifests.push_back(plugin_manifest("core:window",
                                      {"get_all_windows",
                                       "scale_factor",
                                       "inner_position",
                                       "outer_position",
                                       "inner_size",
                                       "outer_size",
                                       "is_fullscreen",
                                       "is_minimized",
                                       "is_maximized",
                                       "is_focused",
                                       "is_decorated",
                                       "is_resizable",
                                       "is_maximizable",
                                       "is_minimizable",
                                       "is_closable",
                                       "is_visible",
                                       "is_enabled",
                                       "title",
                                       "current_monitor",
                                       "primary_monitor",
                                       "monitor_from_point",
                                       "available_monitors",
                                       "cursor_position",
                                       "theme",
                                       "is_always_on_top",
                                       "internal_toggle_maximize",
                                       "announce"},
                                      {"center",
                                       "close",
                                       "create",
                                       "destroy",
                                       "hide",
                                       "maximize",
                                       "minimize",
                                       "request_user_attention",
                                       "set_always_on_bottom",
                                       "set_always_on_top",
                                       "set_background_color",
                                       "set_badge_count",
                                       "set_badge_label",
                                       "set_closable",
                                       "set_content_protected",
                                       "set_cursor_grab",
                                       "set_cursor_icon",
                                       "set_cursor_position",
                                       "set_cursor_visible",
                                       "set_decorations",
                                       "set_effects",
                                       "set_enabled",
                                       "set_focus",
                                       "set_focusable",
                                       "set_fullscreen",
                                       "set_icon",
                                       "set_ignore_cursor_events",
                                       "set_max_size",
                                       "set_maximizable",
                                       "set_min_size",
                                       "set_minimizable",
                                       "set_overlay_icon",
                                       "set_position",
                                       "set_progress_bar",
                                       "set_resizable",
                                       "set_shadow",
                                       "set_simple_fullscreen",
                                       "set_size",
                                       "set_size_constraints",
                                       "set_skip_taskbar",
                                       "set_theme",
                                       "set_title",
                                       "set_title_bar_style",
                                       "set_visible_on_all_workspaces",
                                       "show",
                                       "start_dragging",
                                       "start_resize_dragging",
                                       "toggle_maximize",
                                       "unmaximize",
                                       "unminimize"}));
  // This key and "shell" are not members of the core set, so a capability has to name them itself.
  manifests.push_back(plugin_manifest("log", {"log"}, {}));
  manifests.push_back(plugin_manifest("shell", {"open"}, {"execute", "kill", "spawn", "stdin_write"}));
  return manifests;
}

}  // namespace

std::string Manifest::plugin() const {
  // The trailing colon matters: "core" itself and plain keys such as "shell" don't match and come
  // back whole. The result becomes the plugin half of the command name in the grant tables.
  constexpr std::string_view kCorePrefix = "core:";
  return key.starts_with(kCorePrefix) ? key.substr(kCorePrefix.size()) : key;
}

const Permission* Manifest::permission(std::string_view identifier) const {
  // The match is exact and case-sensitive, the first hit wins, and null means unknown. The pointer
  // leads into this manifest's own vector, so it is valid only while that vector is left alone.
  auto found = std::find_if(permissions.begin(), permissions.end(),
                            [&](const Permission& p) { return p.identifier == identifier; });
  return found == permissions.end() ? nullptr : &*found;
}

const PermissionSet* Manifest::set(std::string_view identifier) const {
  auto found =
      std::find_if(sets.begin(), sets.end(), [&](const PermissionSet& s) { return s.identifier == identifier; });
  return found == sets.end() ? nullptr : &*found;
}

const std::vector<Manifest>& permission_manifests() {
  // Built on the first call and kept until the program ends; C++ runs the initializer once even if
  // several threads race to that call. Returning a reference keeps pointers into the manifests
  // usable across calls.
  static const std::vector<Manifest> manifests = build_manifests();
  return manifests;
}

// References written by hand must use the hyphenated form: "set_dock_visibility" is
// "allow-set-dock-visibility", and the underscored spelling is not found.
std::string allow_identifier(std::string_view command) { return "allow-" + hyphenated(command); }
std::string deny_identifier(std::string_view command) { return "deny-" + hyphenated(command); }

}  // namespace zirfo::acl
