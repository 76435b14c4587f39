#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the host's window lets through of a web view's browser habits. The window shows the
// calculator and nothing else: these are the decisions, the webview layer only applies them.
namespace zirfo::app {

// Whether a URI lies in the application's origin (same scheme, host and port as the page).
bool is_application_origin(std::string_view uri);

// Whether a drag offering these targets (MIME types or X selection target names) is the
// host's to handle: anything carrying files or URIs. Such a drag is never handed to the page,
// whose document the engine would otherwise replace with the dropped one; text alone is left
// to the page, which takes it into a number field.
bool drag_is_hosts(const std::vector<std::string>& targets);

// One item of a context menu as the host sorts it.
enum class MenuItemKind { editing, separator, other };

// Which items of a context menu stay: the editing items, and a separator only between two
// kept groups. An empty result means no menu at all.
std::vector<bool> kept_menu_items(const std::vector<MenuItemKind>& items);

// The factor by which the desktop's text setting (a text scale, Xft.dpi, GDK_DPI_SCALE)
// enlarges the page: the screen's font resolution in dots per inch against CSS's 96; 1 when
// the resolution is unset (0 or less).
double text_scale_factor(double font_resolution);

struct WindowPixels {
  int width = 0;
  int height = 0;
  bool operator==(const WindowPixels&) const = default;
};

// How the window shows its page: the view's size in the toolkit's logical pixels, and the zoom
// the host sets on the page on top of the engine's own enlargement by the text scale.
struct PageFit {
  WindowPixels view;
  double zoom = 1;
  bool operator==(const PageFit&) const = default;
};

// The fit of a page of `width` x `height` CSS pixels that the engine enlarges by the text scale
// `factor`, in a window whose frame (title bar, borders) adds `frame` around the view, on a
// monitor whose usable area is `work_area` (empty when unknown: no limit). The page keeps its
// CSS-pixel layout: the view is the page at the text scale, rounded up so no row or column is
// cut; where the framed window would not fit the work area, the zoom goes down just enough that
// it does, in both directions alike.
PageFit fit_page(double width, double height, double factor, WindowPixels work_area, WindowPixels frame);

// The lowest zoom, text scale included, at which the engine draws the page as it is laid out.
// The engine never draws text below 9 CSS pixels after zoom (its minimum logical font size, which
// it does not let a host change); below 9 / 12 the page's smallest text, 12 px, would be drawn
// larger than the layout holds, and the footer's controls would be pushed out of the window.
inline constexpr double kLowestTrueZoom = 9.0 / 12;

// The window scale (device pixels per logical pixel) to draw the window at, for the page as
// fit_page() fits it on a monitor whose usable area is `work_area` and with a frame of `frame`,
// both in device pixels. The desktop's `desktop_scale` wherever the page fits there without the
// host's zoom going below what kLowestTrueZoom allows at this text scale; otherwise the highest
// lower scale where it does, and 1, where the page has the most room, when none does.
int window_scale_for(double width, double height, double factor, WindowPixels work_area, WindowPixels frame,
                     int desktop_scale);

}  // namespace zirfo::app
