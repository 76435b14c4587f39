// The two preferences survive the window being closed right after a change: the real
// executable is started again and again on one data folder; each run shows the theme the
// previous one left, the theme toggle is clicked with real pointer input, and the window is
// closed the moment the page shows the new theme.

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "harness.hpp"
#include "host_process.hpp"
#include "x_screen.hpp"

// Last: Xlib's macros ("Status", "None", "Bool") would rewrite names in the headers above.
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

// Where to click and where to look, in the coordinates of the host's top-level window, and
// the colour found there in either theme.
struct ThemeProbe {
  int toggle_x = 0, toggle_y = 0;
  int sample_x = 0, sample_y = 0;
  unsigned long dark = 0, light = 0;
};

// Reads the page's layout and both looks from a window of this process: the host's page at
// the host's size, so the spawned executable shows the same.
ThemeProbe probe_page() {
  HostSession host;
  ThemeProbe probe;
  int view_x = 0, view_y = 0;
  gtk_widget_translate_coordinates(GTK_WIDGET(host.view()), GTK_WIDGET(host.window()), 0, 0, &view_x, &view_y);
  const auto toggle = nlohmann::json::parse(
      host.eval("(() => { const r = document.querySelector('button[title^=\"Switch to\"]').getBoundingClientRect();"
                " return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; })()"));
  probe.toggle_x = view_x + toggle[0].get<int>();
  probe.toggle_y = view_y + toggle[1].get<int>();
  const unsigned long xid = gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(host.window())));

  // The first of a few points, away from text, whose colour differs between the two looks and
  // from the body's #121212, which the window shows before the page mounts in either look.
  constexpr unsigned long kBodyBeforeMount = 0x121212;  // as a pixel of Xvfb's 24-bit screen
  const std::vector<std::pair<int, int>> candidates = {{400, 110}, {150, 240}, {250, 470}, {8, 8}};
  const auto colours = [&] {
    pump_for(700ms);  // the page draws, then the window system has the frame
    std::vector<unsigned long> seen;
    for (const auto& [x, y] : candidates) seen.push_back(pixel_at(xid, view_x + x, view_y + y).value_or(0));
    return seen;
  };
  const bool starts_dark = host.eval("document.getElementById('root').firstElementChild.className") == "\"dark\"";
  const auto first = colours();
  host.click("button[title^=\"Switch to\"]");
  const auto second = colours();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (first[i] == second[i] || first[i] == kBodyBeforeMount || second[i] == kBodyBeforeMount) continue;
    probe.sample_x = view_x + candidates[i].first;
    probe.sample_y = view_y + candidates[i].second;
    probe.dark = starts_dark ? first[i] : second[i];
    probe.light = starts_dark ? second[i] : first[i];
    return probe;
  }
  ADD_FAILURE() << "no sample point changes colour with the theme";
  return probe;
}

TEST(AbruptClose, ThemeChangedRightBeforeClosingIsNeverLost) {
  const ThemeProbe probe = probe_page();
  ASSERT_NE(probe.dark, probe.light);
  const std::string data_home = scratch_home() + "/abrupt-close-data";
  g_mkdir_with_parents(data_home.c_str(), 0700);
  const std::map<std::string, std::optional<std::string>> environment{{"XDG_DATA_HOME", data_home}};

  constexpr int kRuns = 20;
  int persisted = 0;
  bool dark = true;  // a first start is dark
  for (int run = 0; run <= kRuns; ++run) {
    HostProcess host({}, environment);
    const unsigned long window = host.wait_for_window("breltoZIRFO");
    ASSERT_NE(window, 0u) << host.standard_error();
    // The theme the previous run left, read from what the page shows.
    const bool shows_expected =
        wait_for_pixel(window, probe.sample_x, probe.sample_y, dark ? probe.dark : probe.light, 20s);
    if (run > 0) {
      EXPECT_TRUE(shows_expected) << "run " << run << " lost the change of run " << run - 1;
      persisted += shows_expected;
    } else {
      ASSERT_TRUE(shows_expected) << "the first start is not dark";
    }
    if (run == kRuns) {
      host.request_close(window);
      EXPECT_EQ(host.wait(), 0);
      break;
    }
    if (!shows_expected) dark = !dark;  // go on from what this run started with
    // The card rises into place during its first half second, carrying the toggle with it:
    // click once it rests, as a user does.
    std::this_thread::sleep_for(800ms);
    click_in(window, probe.toggle_x, probe.toggle_y);
    dark = !dark;
    ASSERT_TRUE(wait_for_pixel(window, probe.sample_x, probe.sample_y, dark ? probe.dark : probe.light, 10s))
        << "run " << run << ": the click did not change the theme";
    host.request_close(window);  // at once, as a user closing right after the change
    EXPECT_EQ(host.wait(), 0) << host.standard_error();
  }
  std::cout << "abrupt close: " << persisted << " of " << kRuns << " theme changes persisted" << std::endl;
  RecordProperty("persisted", std::to_string(persisted));
  EXPECT_EQ(persisted, kRuns);
}

}  // namespace
}  // namespace zirfo::test
