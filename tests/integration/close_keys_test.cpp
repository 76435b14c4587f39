// Ctrl+Q and Ctrl+W, the desktop's keys for closing a program of one window, close the window
// as the window manager's close does: through delete-event, whatever has the focus, so the
// process ends with status 0 and the preference changed right before is stored.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "calculator_page.hpp"
#include "child_process.hpp"
#include "harness.hpp"
#include "host_process.hpp"
#include "x_screen.hpp"

// Last: Xlib's macros would rewrite names in the headers above.
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

constexpr unsigned long kCloseKeys[] = {XK_q, XK_w};

// The centre of the first element matching `selector`, in the window's pixels.
std::pair<int, int> centre_of(HostSession& host, const std::string& selector) {
  const auto centre = nlohmann::json::parse(
      host.eval("(() => { const r = document.querySelector('" + selector +
                "').getBoundingClientRect(); return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / "
                "2)]; })()"));
  return {centre[0].get<int>(), centre[1].get<int>()};
}

TEST(CloseKeys, AskTheWindowToCloseAsTheWindowManagerDoesWhileAFieldHasTheFocus) {
  HostSession host;
  ASSERT_TRUE(host.wait_until_on_screen());
  int asked = 0;
  // Kept open, to count each request.
  g_signal_connect(host.window(), "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer count) -> gboolean {
                     ++*static_cast<int*>(count);
                     return TRUE;
                   }),
                   &asked);
  const unsigned long window = GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(host.window())));
  const auto [x, y] = centre_of(host, calculator_page::box('a'));
  click_in(window, x, y);
  ASSERT_TRUE(host.wait_for("document.activeElement === document.querySelector(`" + calculator_page::box('a') + "`)"));
  for (const unsigned long key : kCloseKeys) press_key_in_focus(key, {XK_Control_L});
  EXPECT_TRUE(pump_until([&] { return asked == 2; })) << asked;
  // Typed into the field, the letter alone is a letter (and the field takes no letters).
  press_key_in_focus(XK_q);
  press_key_in_focus(XK_1);
  EXPECT_TRUE(host.wait_for("document.querySelector(`" + calculator_page::box('a') + "`).value === '1'"));
  EXPECT_EQ(asked, 2);
}

TEST(CloseKeys, CloseTheExecutableWithZeroAndKeepThePreferenceChangedJustBefore) {
  std::pair<int, int> toggle, field;
  {
    HostSession layout;
    toggle = centre_of(layout, calculator_page::kThemeToggle);
    field = centre_of(layout, calculator_page::box('a'));
  }
  for (const unsigned long key : kCloseKeys) {
    SCOPED_TRACE(XKeysymToString(key));
    // Each key on folders of its own, so each run starts dark.
    const std::string home = scratch_home() + "/key-" + XKeysymToString(key);
    const std::string data_home = home + "/XDG_DATA_HOME";
    g_mkdir_with_parents(data_home.c_str(), 0700);
    HostProcess host({}, {{"XDG_DATA_HOME", data_home}});
    const unsigned long window = host.wait_for_window("breltoZIRFO");
    ASSERT_NE(window, 0u) << host.standard_error();
    click_in(window, toggle.first, toggle.second);
    ASSERT_TRUE(wait_for_pixel(window, 4, 4, 0xffffff, 20s)) << "the click did not switch themes";
    click_in(window, field.first, field.second);
    press_key_in_focus(key, {XK_Control_L});  // at once, as a user closing right after the change
    EXPECT_EQ(host.wait(), 0) << host.standard_error();
    EXPECT_EQ(host.standard_error(), "");

    const ChildOutcome next = run_child_test("ReportStoredTheme", {}, home);
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.report, "\"light\"");
  }
}

}  // namespace
}  // namespace zirfo::test
