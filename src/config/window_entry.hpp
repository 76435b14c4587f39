#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zirfo::config {

// The value types of the window settings that are more than a flag, number or text.

enum class Theme { light, dark };
enum class ScrollBarStyle { standard, fluent_overlay };
enum class TitleBarStyle { visible, transparent, overlay };
enum class BackgroundThrottling { disabled, suspend, throttle };
enum class EffectState { follows_window_active_state, active, inactive };

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;
  bool operator==(const Color&) const = default;
};

struct LogicalPosition {
  double x = 0;
  double y = 0;
  bool operator==(const LogicalPosition&) const = default;
};

// Keeps the window inside the work area, optionally with a margin.
struct PreventOverflow {
  double margin_width = 0;
  double margin_height = 0;
  bool operator==(const PreventOverflow&) const = default;
};

struct WindowEffects {
  std::vector<std::string> effects;
  std::optional<EffectState> state;
  std::optional<double> radius;
  std::optional<Color> color;
  bool operator==(const WindowEffects&) const = default;
};

// One window the host can open. Every member starts at the value an absent key has in a
// window description (window_description.cpp maps each key to its member); sizes and
// positions are in logical pixels.
struct WindowEntry {
  std::string label = "main";
  std::string url = "index.html";
  std::string title;
  double width = 800;
  double height = 600;
  bool resizable = true;
  bool create = true;
  bool visible = true;
  bool focus = true;
  bool decorations = true;
  bool closable = true;
  bool center = false;
  std::optional<std::string> user_agent;
  std::optional<bool> devtools;
  bool javascript_disabled = false;
  bool zoom_hotkeys_enabled = false;
  bool incognito = false;
  std::optional<std::string> data_directory;
  bool drag_drop_enabled = true;

  bool focusable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool shadow = true;
  bool fullscreen = false;
  bool maximized = false;
  bool transparent = false;
  bool always_on_top = false;
  bool always_on_bottom = false;
  bool visible_on_all_workspaces = false;
  bool skip_taskbar = false;
  bool content_protected = false;
  bool use_https_scheme = false;
  bool browser_extensions_enabled = false;
  std::optional<double> x;
  std::optional<double> y;
  std::optional<double> min_width;
  std::optional<double> min_height;
  std::optional<double> max_width;
  std::optional<double> max_height;
  std::optional<PreventOverflow> prevent_overflow;
  std::optional<Theme> theme;
  std::optional<Color> background_color;
  std::optional<std::string> proxy_url;
  std::optional<std::string> parent;
  std::optional<std::string> window_classname;
  std::optional<WindowEffects> window_effects;
  std::optional<BackgroundThrottling> background_throttling;
  std::optional<std::string> additional_browser_args;
  ScrollBarStyle scroll_bar_style = ScrollBarStyle::standard;
  TitleBarStyle title_bar_style = TitleBarStyle::visible;
  std::optional<LogicalPosition> traffic_light_position;
  bool hidden_title = false;
  bool accept_first_mouse = false;
  std::optional<std::string> tabbing_identifier;
  bool allow_link_preview = true;
  bool disable_input_accessory_view = false;
  std::optional<std::array<std::uint8_t, 16>> data_store_identifier;

  bool operator==(const WindowEntry&) const = default;
};

}  // namespace zirfo::config
