#pragma once

// The X server as a user's hands and eyes meet it: real pointer input through XTest, and the
// pixels a window shows on the screen (for tests of the real executable, whose page a test
// cannot ask).

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace zirfo::test {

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

// The one pixel at window coordinates; nothing when the window cannot be read.
std::optional<unsigned long> pixel_at(unsigned long window, int x, int y);

// Reads the box again and again until `shows` holds for its pixels; false when it does not
// within the timeout.
bool wait_for_pixels(unsigned long window, PixelBox box, const std::function<bool(const Pixels&)>& shows,
                     std::chrono::milliseconds timeout);

// Watches one pixel until it has the expected value; false if it has not within the timeout.
bool wait_for_pixel(unsigned long window, int x, int y, unsigned long expected, std::chrono::milliseconds timeout);

// Moves the pointer to the point of an X window and presses and releases a button there.
void click_in(unsigned long window, int x, int y, unsigned int button = 1);

// Presses and releases a key through XTest, as a keyboard would, with the modifier keys (X
// key symbols such as XK_Alt_L) held down around it; the X server sends it to the window
// that has the keyboard focus.
void press_key_in_focus(unsigned long keysym, const std::vector<unsigned long>& modifiers = {});

// Moves the pointer to the point of an X window and presses and releases the key of a keysym
// there (the window takes the keyboard where the pointer is).
void press_key_in(unsigned long window, int x, int y, unsigned long keysym);

// Moves the X pointer to where no window of a test lies (the screen's far corner), so that no
// control of a window that appears later starts out under it.
void park_pointer();

}  // namespace zirfo::test
