#pragma once

#include <cstdint>
#include <span>

namespace zirfo::config {

// An image as plain pixels: rows top to bottom, four bytes per pixel (red, green, blue and
// alpha, not premultiplied).
struct WindowIcon {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> rgba;
};

// The application icon, 32 x 32: the maker's black mark on a white plate, the icon of every
// window that has none of its own. Rendered at build time from the mark's SVG
// (cmake/icons.cmake) and stored uncompressed.
WindowIcon default_window_icon();

}  // namespace zirfo::config
