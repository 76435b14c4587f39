// The two preferences survive the window being closed right after a change: the real
// executable is started again and again on one data folder; each run shows the theme the
// previous one left, the theme toggle is clicked with real pointer input, and the window is
// closed the moment the page shows the new theme.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "harness.hpp"
#include "host_process.hpp"
#include "page_motion.hpp"
#include "x_screen.hpp"

// Last: Xlib's macros ("Status", "None", "Bool") would rewrite names in the headers above.
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

// Where to click and where to look, in the coordinates of the host's top-level window, and
// what is found there in either theme once the page is at rest.
struct ThemeProbe {
  int toggle_x = 0, toggle_y = 0;
  int sample_x = 0, sample_y = 0;
  unsigned long dark = 0, light = 0;
  // The theme toggle's box and its pixels at rest (without the pointer over it) in either theme.
  PixelBox toggle_box;
  Pixels toggle_dark, toggle_light;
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
                " return [Math.floor(r.left), Math.floor(r.top), Math.ceil(r.right), Math.ceil(r.bottom)]; })()"));
  probe.toggle_box = {view_x + toggle[0].get<int>(), view_y + toggle[1].get<int>(),
                      toggle[2].get<int>() - toggle[0].get<int>(), toggle[3].get<int>() - toggle[1].get<int>()};
  probe.toggle_x = probe.toggle_box.x + probe.toggle_box.width / 2;
  probe.toggle_y = probe.toggle_box.y + probe.toggle_box.height / 2;
  const unsigned long xid = gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(host.window())));

  // The first of a few points, away from text, whose colour differs between the two looks and
  // from the body's #121212, which the window shows before the page mounts in either look.
  constexpr unsigned long kBodyBeforeMount = 0x121212;  // as a pixel of Xvfb's 24-bit screen
  const std::vector<std::pair<int, int>> candidates = {{400, 110}, {150, 240}, {250, 470}, {8, 8}};
  struct Look {
    std::vector<unsigned long> samples;
    Pixels toggle;
  };
  const auto look = [&] {
    EXPECT_TRUE(page_motion::wait_until_still(host));
    EXPECT_TRUE(host.wait_until_on_screen());
    Look seen;
    for (const auto& [x, y] : candidates) {
      seen.samples.push_back(read_pixels(xid, {view_x + x, view_y + y}).value_or(Pixels{0}).front());
    }
    seen.toggle = read_pixels(xid, probe.toggle_box).value_or(Pixels{});
    return seen;
  };
  const bool starts_dark = host.eval("document.getElementById('root').firstElementChild.className") == "\"dark\"";
  const Look first = look();
  host.click("button[title^=\"Switch to\"]");
  host.move_pointer(1, 1);  // off the toggle, which shows at rest without the pointer over it
  const Look second = look();
  probe.toggle_dark = starts_dark ? first.toggle : second.toggle;
  probe.toggle_light = starts_dark ? second.toggle : first.toggle;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const unsigned long before = first.samples[i], after = second.samples[i];
    if (before == after || before == kBodyBeforeMount || after == kBodyBeforeMount) continue;
    probe.sample_x = view_x + candidates[i].first;
    probe.sample_y = view_y + candidates[i].second;
    probe.dark = starts_dark ? before : after;
    probe.light = starts_dark ? after : before;
    return probe;
  }
  ADD_FAILURE() << "no sample point changes colour with the theme";
  return probe;
}

// Whether the toggle shows as it does at rest: its icon in place, in the look of its theme.
// The engine antialiases the toggle's rounded border and shadow a little differently from one
// window to the next (seen up to 7 levels of 255 apart in its outer 3 pixels, between two windows
// at rest), so the comparison leaves that rim out and allows a few levels inside it; an icon
// turned, faded or moved by the swap, or the other theme, differs by far more.
bool shows_at_rest(const Pixels& shown, const Pixels& at_rest, int width) {
  constexpr int kRim = 4;
  constexpr int kShadeTolerance = 8;
  if (shown.size() != at_rest.size() || width <= 2 * kRim) return false;
  const int height = static_cast<int>(shown.size()) / width;
  for (int y = kRim; y < height - kRim; ++y) {
    for (int x = kRim; x < width - kRim; ++x) {
      const unsigned long a = shown[y * width + x], b = at_rest[y * width + x];
      for (const int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > kShadeTolerance) {
          return false;
        }
      }
    }
  }
  return true;
}

// Where `shown` differs from `at_rest` (at most the first 20 places), for a failure's message.
std::string differences(const Pixels& shown, const Pixels& at_rest, int width) {
  if (shown.size() != at_rest.size()) return "a box of another size\n";
  std::string found;
  for (std::size_t i = 0, listed = 0; i < shown.size() && listed < 20; ++i) {
    if (shown[i] == at_rest[i]) continue;
    char line[128];  // room for the widest coordinates and pixel values
    std::snprintf(line, sizeof line, "  (%zu, %zu): %06lx, at rest %06lx\n", i % width, i / width, shown[i],
                  at_rest[i]);
    found += line;
    ++listed;
  }
  return found;
}

TEST(AbruptClose, ThemeChangedRightBeforeClosingIsNeverLost) {
  park_pointer();  // where no window will appear, so that none starts with a control under it
  const ThemeProbe probe = probe_page();
  ASSERT_NE(probe.dark, probe.light);
  ASSERT_FALSE(probe.toggle_dark.empty());
  ASSERT_FALSE(shows_at_rest(probe.toggle_dark, probe.toggle_light, probe.toggle_box.width))
      << "the two looks of the toggle are not told apart";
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
    // click once the toggle shows at rest, as a user does.
    const Pixels& toggle_at_rest = dark ? probe.toggle_dark : probe.toggle_light;
    ASSERT_TRUE(wait_for_pixels(
        window, probe.toggle_box,
        [&](const Pixels& pixels) { return shows_at_rest(pixels, toggle_at_rest, probe.toggle_box.width); }, 20s))
        << "run " << run << ": the theme toggle never came to rest; it shows\n"
        << differences(read_pixels(window, probe.toggle_box).value_or(Pixels{}), toggle_at_rest,
                       probe.toggle_box.width);
    click_in(window, probe.toggle_x, probe.toggle_y);
    park_pointer();  // off the window again, so that the next run's toggle does not start out under it
    dark = !dark;
    // As long as a start may take: a sanitized build on a loaded machine draws the change late.
    ASSERT_TRUE(wait_for_pixel(window, probe.sample_x, probe.sample_y, dark ? probe.dark : probe.light, 60s))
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
