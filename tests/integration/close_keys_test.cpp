// Ctrl+Q and Ctrl+W, the desktop's keys for closing a program of one window, close the window
// as the window manager's close does: through delete-event, whatever has the focus, so the
// process ends with status 0 and the preference changed right before is stored.

#include <gtest/gtest.h>

#include "calculator_page.hpp"
#include "closing_run.hpp"
#include "harness.hpp"
#include "host_process.hpp"
#include "x_screen.hpp"

// Last: Xlib's macros would rewrite names in the headers above.
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

constexpr unsigned long kCloseKeys[] = {XK_q, XK_w};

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
  const auto [x, y] = closing_run::centre_of(host, calculator_page::box('a'));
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
    toggle = closing_run::centre_of(layout, calculator_page::kThemeToggle);
    field = closing_run::centre_of(layout, calculator_page::box('a'));
  }
  for (const unsigned long key : kCloseKeys) {
    SCOPED_TRACE(XKeysymToString(key));
    closing_run::expect_theme_switch_kept(std::string("key-") + XKeysymToString(key), toggle,
                                          [&](HostProcess&, unsigned long window) {
                                            click_in(window, field.first, field.second);
                                            press_key_in_focus(key, {XK_Control_L});
                                          });
  }
}

}  // namespace
}  // namespace zirfo::test
