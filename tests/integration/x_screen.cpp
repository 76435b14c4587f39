#include "x_screen.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <thread>

namespace zirfo::test {

std::optional<unsigned long> pixel_at(unsigned long window, int x, int y) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
  std::optional<unsigned long> pixel;
  if (XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap)) {
    pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return pixel;
}

bool wait_for_pixel(unsigned long window, int x, int y, unsigned long expected, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (pixel_at(window, x, y) == expected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

void click_in(unsigned long window, int x, int y, unsigned int button) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  int root_x = 0, root_y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &root_x, &root_y, &child);
  XTestFakeMotionEvent(display, DefaultScreen(display), root_x, root_y, CurrentTime);
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XFlush(display);
  XCloseDisplay(display);
}

}  // namespace zirfo::test
