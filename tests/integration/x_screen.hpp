#pragma once

// The X server as a user's hands and eyes meet it: real pointer input through XTest, and the
// pixels a window shows on the screen.

#include <chrono>
#include <optional>

namespace zirfo::test {

// The pixel of an X window (as a 24-bit 0xRRGGBB value) at window coordinates, or nothing when
// the window cannot be read.
std::optional<unsigned long> pixel_at(unsigned long window, int x, int y);

// Watches the pixel until it has the expected value; false if it has not within the timeout.
bool wait_for_pixel(unsigned long window, int x, int y, unsigned long expected, std::chrono::milliseconds timeout);

// Moves the pointer to the point of an X window and presses and releases a button there.
void click_in(unsigned long window, int x, int y, unsigned int button = 1);

}  // namespace zirfo::test
