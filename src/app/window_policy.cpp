#include "app/window_policy.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/asset_handler.hpp"

namespace zirfo::app {

bool is_application_origin(std::string_view uri) { return assets::window_origin(uri) == assets::kAppRootUrl; }

bool drag_is_hosts(const std::vector<std::string>& targets) {
  // The uri list carries files and links from file managers and browsers; the others are
  // the links browsers offer beside it.
  static constexpr std::array<std::string_view, 4> kUriTargets = {"text/uri-list", "_NETSCAPE_URL", "text/x-moz-url",
                                                                  "application/x-kde4-urilist"};
  return std::any_of(targets.begin(), targets.end(), [](const std::string& target) {
    return std::find(kUriTargets.begin(), kUriTargets.end(), target) != kUriTargets.end();
  });
}

std::vector<bool> kept_menu_items(const std::vector<MenuItemKind>& items) {
  std::vector<bool> kept(items.size(), false);
  bool group_kept = false;             // an editing item kept since the last separator placed
  std::size_t pending = items.size();  // a separator waiting for a kept item after it
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == MenuItemKind::separator) {
      if (group_kept && pending == items.size()) pending = i;
    } else if (items[i] == MenuItemKind::editing) {
      if (pending != items.size()) {
        kept[pending] = true;
        pending = items.size();
      }
      kept[i] = true;
      group_kept = true;
    }
  }
  return kept;
}

double text_scale_factor(double font_resolution) { return font_resolution > 0 ? font_resolution / 96 : 1.0; }

PageFit fit_page(double width, double height, double factor, WindowPixels work_area, WindowPixels frame) {
  const double full_width = width * factor;
  const double full_height = height * factor;
  const bool limited = work_area.width > 0 && work_area.height > 0;
  // A frame as large as the work area still leaves the view a pixel.
  const int room_width = limited ? std::max(work_area.width - frame.width, 1) : 0;
  const int room_height = limited ? std::max(work_area.height - frame.height, 1) : 0;
  const double zoom = limited ? std::min({1.0, room_width / full_width, room_height / full_height}) : 1.0;
  // Up, so the page never loses its last row or column of CSS pixels to rounding; never past
  // the room, which the zoom already keeps it within but for that last hair.
  auto pixels = [limited](double length, int room) {
    const int whole = static_cast<int>(std::ceil(length - 1e-9));
    return limited ? std::min(whole, room) : whole;
  };
  return {{pixels(full_width * zoom, room_width), pixels(full_height * zoom, room_height)}, zoom};
}

int window_scale_for(double width, double height, double factor, WindowPixels work_area, WindowPixels frame,
                     int desktop_scale) {
  // Where the text scale alone takes the smallest text to the engine's floor, any zoom below 1
  // shrinks the layout under text that no longer shrinks with it.
  const double lowest_zoom = std::min(1.0, kLowestTrueZoom / factor);
  // In logical pixels at `scale`: the area as GDK divides it, a frame of whole pixels.
  auto logical = [](WindowPixels device, int scale) {
    return WindowPixels{device.width / scale, device.height / scale};
  };
  auto logical_frame = [](WindowPixels device, int scale) {
    return WindowPixels{(device.width + scale - 1) / scale, (device.height + scale - 1) / scale};
  };
  for (int scale = desktop_scale; scale > 1; --scale) {
    const PageFit fit = fit_page(width, height, factor, logical(work_area, scale), logical_frame(frame, scale));
    if (fit.zoom >= lowest_zoom - 1e-9) return scale;
  }
  return 1;
}

}  // namespace zirfo::app
