#pragma once

// Reads what an X11 window shows on the screen, as a user would see it: for tests of the real
// executable, whose page a test cannot ask.

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace zirfo::testing {

// A rectangle in a window's own coordinates.
struct PixelBox {
  int x = 0;
  int y = 0;
  int width = 1;
  int height = 1;
};

// Colours as 0xRRGGBB, row by row.
using Pixels = std::vector<unsigned long>;

// The box's pixels as the window shows them now; nothing when the window cannot be read.
std::optional<Pixels> read_pixels(unsigned long window, PixelBox box);

// Reads the box again and again until `shows` holds for its pixels; false when it does not
// within the timeout.
bool wait_for_pixels(unsigned long window, PixelBox box, const std::function<bool(const Pixels&)>& shows,
                     std::chrono::milliseconds timeout);

// Moves the X pointer to where no window of a test lies (the screen's far corner), so that no
// control of a window that appears later starts out under it.
void park_pointer();

}  // namespace zirfo::testing
