// From the moment the window is mapped until the page rests, every frame on the screen shows
// the page in its stored theme: never the engine's white, the toolkit's grey or the other
// theme. The window's pixels are read from the X server after every turn of the event loop,
// which is where every frame is drawn.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/glib_ptr.hpp"
#include "harness.hpp"

// Last: Xlib's macros would rewrite names in the headers above.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

// The page's background in each theme, as pixels of Xvfb's 24-bit screen.
constexpr unsigned long kDarkBackground = 0x121212;
constexpr unsigned long kLightBackground = 0xffffff;

// Points near the window's corners, where the page shows only its background.
const std::vector<std::pair<int, int>> kCorners = {{3, 3}, {496, 3}, {3, 476}, {496, 476}};

// Asks the page again and again, without blocking the loop, whether it has come to rest.
class RestWatch {
 public:
  explicit RestWatch(WebKitWebView* view) : view_(view) {}
  bool at_rest() {
    if (!*pending_) ask();
    return *rested_;
  }

 private:
  void ask() {
    *pending_ = true;
    struct Answer {
      std::shared_ptr<bool> pending, rested;
    };
    webkit_web_view_evaluate_javascript(
        view_, "Boolean(document.getElementById('root')?.firstElementChild) && document.getAnimations().length === 0",
        -1, nullptr, nullptr, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
          std::unique_ptr<Answer> answer(static_cast<Answer*>(data));
          const auto value = GRefPtr<JSCValue>::adopt(
              webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr));
          if (value) *answer->rested = jsc_value_to_boolean(value.get());
          *answer->pending = false;
        },
        new Answer{pending_, rested_});
  }
  WebKitWebView* view_;
  std::shared_ptr<bool> pending_ = std::make_shared<bool>(false);
  std::shared_ptr<bool> rested_ = std::make_shared<bool>(false);
};

// Opens the host's window as the executable does (it shows itself) and collects every colour
// seen at the corners from its mapping until the page rests.
std::set<unsigned long> corner_colours_until_rest(bool javascript_disabled = false) {
  const SelfShownWindow window([&](config::WindowEntry& entry) { entry.javascript_disabled = javascript_disabled; });
  bool mapped = false;
  g_signal_connect(window.window(), "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer flag) -> gboolean {
                     *static_cast<bool*>(flag) = true;
                     return FALSE;
                   }),
                   &mapped);
  Display* display = XOpenDisplay(nullptr);
  std::set<unsigned long> seen;
  RestWatch rest(window.view());
  const bool rested = pump_until(
      [&] {
        if (!mapped) return false;
        const Window xid = GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(window.window())));
        for (const auto& [x, y] : kCorners) {
          if (XImage* image = XGetImage(display, xid, x, y, 1, 1, AllPlanes, ZPixmap)) {
            seen.insert(XGetPixel(image, 0, 0));
            XDestroyImage(image);
          }
        }
        return javascript_disabled || rest.at_rest();
      },
      30s);
  EXPECT_TRUE(rested) << (mapped ? "the page did not come to rest" : "the window was never shown");
  XCloseDisplay(display);
  return seen;
}

// The colours that are not the background: the card's soft glow reaches the corners with a
// tint of a level or two, which is the page too.
std::set<unsigned long> not_background(const std::set<unsigned long>& colours, unsigned long background) {
  std::set<unsigned long> others;
  for (unsigned long colour : colours) {
    for (int shift : {0, 8, 16}) {
      const int level = (colour >> shift) & 0xff, expected = (background >> shift) & 0xff;
      if (std::abs(level - expected) > 3) others.insert(colour);
    }
  }
  return others;
}

TEST(FirstFrames, ShowOnlyThePageInItsStoredTheme) {
  EXPECT_EQ(not_background(corner_colours_until_rest(), kDarkBackground), std::set<unsigned long>{});
  {
    HostSession host(Storage::kUserDataFolder);
    host.run("localStorage.setItem('zirfo-theme', 'light')");
  }
  EXPECT_EQ(not_background(corner_colours_until_rest(), kLightBackground), std::set<unsigned long>{});
}

// A page that never reports (here: no script runs at all) still gets its window.
TEST(FirstFrames, ABrokenPageStillGetsItsWindow) { corner_colours_until_rest(true); }

}  // namespace
}  // namespace zirfo::test
