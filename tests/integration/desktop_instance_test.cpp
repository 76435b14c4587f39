// The program as the desktop sees it: its window names the desktop ID on X11 (WM_CLASS and
// GTK's application ID) and the same ID is its name on the session bus, so the shell ties the
// window to its launcher, icon and name; a second start while it runs raises the one window
// and ends with 0.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "common/glib_ptr.hpp"
#include "host_process.hpp"
#include "main_loop.hpp"

// After GoogleTest, whose names Xlib's macros (None) would rewrite.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zirfo::test {
namespace {

constexpr const char* kApplicationId = "ch.brelto.zirfo";

struct XConnection {
  Display* display = XOpenDisplay(nullptr);
  ~XConnection() {
    if (display) XCloseDisplay(display);
  }
};

// A UTF-8 text property of the window, or nothing.
std::optional<std::string> text_property(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                         XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &remaining,
                         &data) != Success ||
      !data) {
    return std::nullopt;
  }
  std::string text(reinterpret_cast<char*>(data), items);
  XFree(data);
  return text;
}

// The unique name of the connection that owns a name on the session bus, or "".
std::string owner_on_session_bus(const char* name) {
  auto bus = GRefPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!bus) return "";
  // A GVariant is no GObject: it has an owner of its own kind.
  const GUniquePtr<GVariant> reply(g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
      g_variant_new("(s)", name), G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
  if (!reply) return "";
  const char* owner = nullptr;
  g_variant_get(reply.get(), "(&s)", &owner);
  return owner;
}

// The top-level window that holds the keyboard focus (the focus may sit in a child of it).
Window focused_toplevel(Display* display) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  for (Window window = focus; window != None && window != PointerRoot;) {
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return None;
    if (children) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
  return None;
}

TEST(DesktopInstance, TheWindowAndTheBusNameCarryTheDesktopId) {
  HostProcess host;
  const unsigned long window = host.wait_for_window("breltoZIRFO");
  ASSERT_NE(window, 0u) << host.standard_error();
  XConnection x;
  ASSERT_NE(x.display, nullptr);
  XClassHint hint{};
  ASSERT_TRUE(XGetClassHint(x.display, window, &hint));
  EXPECT_STREQ(hint.res_name, kApplicationId);
  EXPECT_STREQ(hint.res_class, kApplicationId);
  XFree(hint.res_name);
  XFree(hint.res_class);
  EXPECT_EQ(text_property(x.display, window, "_GTK_APPLICATION_ID"), kApplicationId);
  // The window's connection is the one that holds the ID on the bus.
  const std::optional<std::string> connection = text_property(x.display, window, "_GTK_UNIQUE_BUS_NAME");
  ASSERT_TRUE(connection);
  EXPECT_EQ(owner_on_session_bus(kApplicationId), *connection);
  host.request_close(window);
  EXPECT_EQ(host.wait(), 0);
  EXPECT_EQ(host.standard_error(), "");
}

TEST(DesktopInstance, ASecondStartRaisesTheOneWindowAndEndsWithZero) {
  HostProcess first;
  const unsigned long window = first.wait_for_window("breltoZIRFO");
  ASSERT_NE(window, 0u) << first.standard_error();
  XConnection x;
  ASSERT_NE(x.display, nullptr);
  // The user has gone to another window meanwhile.
  const Window elsewhere = XCreateSimpleWindow(x.display, DefaultRootWindow(x.display), 0, 0, 100, 100, 0, 0, 0);
  XMapRaised(x.display, elsewhere);
  XSync(x.display, False);
  ASSERT_TRUE(pump_until(
      [&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(x.display, elsewhere, &attributes) && attributes.map_state == IsViewable;
      },
      10s));
  XSetInputFocus(x.display, elsewhere, RevertToParent, CurrentTime);
  XSync(x.display, False);
  ASSERT_EQ(focused_toplevel(x.display), elsewhere);

  // Arguments change nothing here either.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--new-window", "index.html"}}) {
    HostProcess second(arguments);
    EXPECT_EQ(second.wait(), 0);
    EXPECT_EQ(second.standard_error(), "");
    EXPECT_TRUE(pump_until([&] { return focused_toplevel(x.display) == window; }, 20s))
        << "the first window did not come to the front with the keyboard";
    XSetInputFocus(x.display, elsewhere, RevertToParent, CurrentTime);
    XSync(x.display, False);
  }
  EXPECT_EQ(windows_titled("breltoZIRFO"), std::vector<unsigned long>{window});
  EXPECT_EQ(engine_processes_under(first.pid()).size(), 1u);

  first.request_close(window);
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(first.standard_error(), "");
}

}  // namespace
}  // namespace zirfo::test
