// Logout (SIGHUP), Ctrl+C in the starting terminal (SIGINT) and SIGTERM close the real
// executable's window as the window manager's close does: the process ends with status 0 and
// the preference changed right before is stored.

#include <gtest/gtest.h>
#include <signal.h>

#include <nlohmann/json.hpp>

#include "calculator_page.hpp"
#include "child_process.hpp"
#include "harness.hpp"
#include "host_process.hpp"
#include "x_screen.hpp"

// Last: Xlib's macros would rewrite names in the headers above.
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

// The page background's colour in the window's corner, as a pixel of Xvfb's 24-bit screen.
constexpr int kCorner = 4;
constexpr unsigned long kLightBackground = 0xffffff;

// Where the theme toggle's centre is in the window, read from the same page in this process.
std::pair<int, int> theme_toggle_centre() {
  HostSession host;
  const auto centre = nlohmann::json::parse(host.eval(
      "(() => { const r = document.querySelector('" + calculator_page::kThemeToggle +
      "').getBoundingClientRect(); return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; })()"));
  return {centre[0].get<int>(), centre[1].get<int>()};
}

// The next run, on the folders the parent names.
TEST(ChildProcess, ReportStoredTheme) {
  HostSession host(Storage::kUserDataFolder);
  report_to_parent(host.eval("localStorage.getItem('zirfo-theme')"));
}

TEST(TerminationSignal, ClosesTheWindowStoresThePreferenceAndEndsWithZero) {
  const auto [toggle_x, toggle_y] = theme_toggle_centre();
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    // Each signal on folders of its own, so each run starts dark.
    const std::string home = scratch_home() + "/signal-" + std::to_string(signal);
    const std::string data_home = home + "/XDG_DATA_HOME";
    g_mkdir_with_parents(data_home.c_str(), 0700);
    HostProcess host({}, {{"XDG_DATA_HOME", data_home}});
    const unsigned long window = host.wait_for_window("breltoZIRFO");
    ASSERT_NE(window, 0u) << host.standard_error();
    click_in(window, toggle_x, toggle_y);
    ASSERT_TRUE(wait_for_pixel(window, kCorner, kCorner, kLightBackground, 20s)) << "the click did not switch themes";
    kill(host.pid(), signal);  // at once, as a logout right after the change
    EXPECT_EQ(host.wait(), 0) << host.standard_error();
    EXPECT_EQ(host.standard_error(), "");

    const ChildOutcome next = run_child_test("ReportStoredTheme", {}, home);
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.report, "\"light\"");
  }
}

}  // namespace
}  // namespace zirfo::test
