// Logout (SIGHUP), Ctrl+C in the starting terminal (SIGINT) and SIGTERM close the real
// executable's window as the window manager's close does: the process ends with status 0 and
// the preference changed right before is stored.

#include <gtest/gtest.h>
#include <signal.h>

#include "calculator_page.hpp"
#include "child_process.hpp"
#include "closing_run.hpp"
#include "harness.hpp"
#include "host_process.hpp"
#include "x_screen.hpp"

// Last: Xlib's macros would rewrite names in the headers above.
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

// The next run, on the folders the parent names.
TEST(ChildProcess, ReportStoredTheme) {
  HostSession host(Storage::kUserDataFolder);
  report_to_parent(host.eval("localStorage.getItem('zirfo-theme')"));
}

TEST(TerminationSignal, ClosesTheWindowStoresThePreferenceAndEndsWithZero) {
  std::pair<int, int> toggle;
  {
    HostSession layout;
    toggle = closing_run::centre_of(layout, calculator_page::kThemeToggle);
  }
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    closing_run::expect_theme_switch_kept("signal-" + std::to_string(signal), toggle,
                                          [&](HostProcess& host, unsigned long) { kill(host.pid(), signal); });
  }
}

}  // namespace
}  // namespace zirfo::test
