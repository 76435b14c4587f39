#include "closing_run.hpp"

#include <glib.h>

#include <nlohmann/json.hpp>

#include "x_screen.hpp"

namespace zirfo::test::closing_run {
namespace {

// The page background's colour in the window's corner in the light theme, as a pixel of
// Xvfb's 24-bit screen.
constexpr int kCorner = 4;
constexpr unsigned long kLightBackground = 0xffffff;

}  // namespace

std::pair<int, int> centre_of(HostSession& host, const std::string& selector) {
  const auto centre = nlohmann::json::parse(
      host.eval("(() => { const r = document.querySelector('" + selector +
                "').getBoundingClientRect(); return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / "
                "2)]; })()"));
  return {centre[0].get<int>(), centre[1].get<int>()};
}

void expect_theme_switch_kept(const std::string& name, std::pair<int, int> toggle,
                              const std::function<void(HostProcess& host, unsigned long window)>& close) {
  const std::string home = scratch_home() + "/" + name;
  const std::string data_home = home + "/XDG_DATA_HOME";
  g_mkdir_with_parents(data_home.c_str(), 0700);
  HostProcess host({}, {{"XDG_DATA_HOME", data_home}});
  const unsigned long window = host.wait_for_window("breltoZIRFO");
  ASSERT_NE(window, 0u) << host.standard_error();
  click_in(window, toggle.first, toggle.second);
  ASSERT_TRUE(wait_for_pixel(window, kCorner, kCorner, kLightBackground, std::chrono::seconds(20)))
      << "the click did not switch themes";
  close(host, window);  // at once, as a user closing right after the change
  EXPECT_EQ(host.wait(), 0) << host.standard_error();
  EXPECT_EQ(host.standard_error(), "");

  // Defined with the signal tests: the next run, on the folders the parent names.
  const ChildOutcome next = run_child_test("ReportStoredTheme", {}, home);
  EXPECT_EQ(next.status, 0);
  EXPECT_EQ(next.report, "\"light\"");
}

}  // namespace zirfo::test::closing_run
