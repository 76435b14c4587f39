/*
 * Reads window pixels from the X server and sends it pointer and key input. Each read or input
 * call opens its own connection to the default display and closes it before returning, so no
 * connection is shared between calls. The pixel checks all go through read_pixels, while the input
 * calls queue XTest events and flush them. Without a connection, reads give nothing and input
 * calls return silently, so a test sees only that the effect is absent.
 */
#include "x_screen.hpp"

#include <thread>

// Last: Xlib's macros ("Status", "None", "Bool") would rewrite names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace zirfo::test {

std::optional<Pixels> read_pixels(unsigned long window, PixelBox box) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
  std::optional<Pixels> pixels;
  if (XImage* image = XGetImage(display, window, box.x, box.y, box.width, box.height, AllPlanes, ZPixmap)) {
    pixels.emplace();
    // The pixel at (x, y) ends up at index y * width + x: in a box 3 wide, (1, 2) is element 7.
    for (int y = 0; y < box.height; ++y) {
      for (int x = 0; x < box.width; ++x) pixels->push_back(XGetPixel(image, x, y));
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return pixels;
}

std::optional<unsigned long> pixel_at(unsigned long window, int x, int y) {
  // Width and height keep their default of 1, so a successful read holds exactly one pixel and
  // front() is valid.
  const auto pixels = read_pixels(window, {x, y});
  if (!pixels) return std::nullopt;
  return pixels->front();
}

bool wait_for_pixels(unsigned long window, PixelBox box, const std::function<bool(const Pixels&)>& shows,
                     std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The deadline is checked before each read, so a zero timeout returns false without looking at
  // the window.
  while (std::chrono::steady_clock::now() < deadline) {
    // A failed read counts as "not yet" and is tried again.
    if (const auto pixels = read_pixels(window, box); pixels && shows(*pixels)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool wait_for_pixel(unsigned long window, int x, int y, unsigned long expected, std::chrono::milliseconds timeout) {
  return wait_for_pixels(window, {x, y}, [&](const Pixels& pixels) { return pixels.front() == expected; }, timeout);
}

namespace {

// XTest takes screen coordinates, hence the translation: with the window's origin at (100, 50),
// point (10, 20) becomes (110, 70).
void move_pointer_into(Display* display, unsigned long window, int x, int y) {
  int root_x = 0, root_y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &root_x, &root_y, &child);
  XTestFakeMotionEvent(display, DefaultScreen(display), root_x, root_y, CurrentTime);
}

void press_key(Display* display, unsigned long keysym, const std::vector<unsigned long>& modifiers) {
  for (const unsigned long modifier : modifiers) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, modifier), True, CurrentTime);
  }
  const KeyCode key = XKeysymToKeycode(display, keysym);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  // Modifiers go up in reverse order, after the key, so all of them are held for the whole stroke.
  for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, *modifier), False, CurrentTime);
  }
}

}  // namespace

void click_in(unsigned long window, int x, int y, unsigned int button) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  // The button event carries no position and lands wherever the pointer is, so the move must come
  // first.
  move_pointer_into(display, window, x, y);
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XFlush(display);
  XCloseDisplay(display);
}

void press_key_in_focus(unsigned long keysym, const std::vector<unsigned long>& modifiers) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  press_key(display, keysym, modifiers);
  XFlush(display);
  XCloseDisplay(display);
}

void press_key_in(unsigned long window, int x, int y, unsigned long keysym) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  move_pointer_into(display, window, x, y);
  press_key(display, keysym, {});
  XFlush(display);
  XCloseDisplay(display);
}

void park_pointer() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  const int screen = DefaultScreen(display);
  XTestFakeMotionEvent(display, screen, DisplayWidth(display, screen) - 1, DisplayHeight(display, screen) - 1,
                       CurrentTime);
  XFlush(display);
  XCloseDisplay(display);
}

}  // namespace zirfo::test
