#include "app/window_policy.hpp"

#include <gtest/gtest.h>

namespace zirfo::app {
namespace {

TEST(WindowPolicy, OnlyTheApplicationOriginIsTheApplications) {
  const struct {
    const char* uri;
    bool application;
  } cases[] = {
      {"zirfo://localhost", true},          {"zirfo://localhost/", true},
      {"zirfo://localhost#", true},         {"zirfo://localhost/assets/index-D1oxfW9g.js?v=1", true},
      {"zirfo://localhost:8080/", false},   {"zirfo://other/", false},
      {"zirfo-ipc://localhost/", false},    {"https://brelto.ch/breltozirfo", false},
      {"file:///home/u/notes.html", false}, {"about:blank", false},
      {"data:text/html,<p>hi", false},      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_application_origin(c.uri), c.application) << c.uri;
}

TEST(WindowPolicy, DragsCarryingFilesOrLinksAreTheHosts) {
  const struct {
    std::vector<std::string> targets;
    bool hosts;
  } cases[] = {
      {{"text/uri-list"}, true},                                             // files from a file manager
      {{"_NETSCAPE_URL", "text/plain;charset=utf-8", "UTF8_STRING"}, true},  // a link from a browser
      {{"text/x-moz-url", "text/html"}, true},
      {{"UTF8_STRING", "text/plain;charset=utf-8", "TEXT", "STRING", "text/plain"}, false},  // text
      {{"text/html", "UTF8_STRING"}, false},
      {{}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(drag_is_hosts(c.targets), c.hosts) << ::testing::PrintToString(c.targets);
}

TEST(WindowPolicy, ContextMenusKeepEditingItemsAndSeparatorsBetweenThem) {
  using enum MenuItemKind;
  const struct {
    std::vector<MenuItemKind> items;
    std::vector<bool> kept;
  } cases[] = {
      // A text field's menu: editing items, then input methods and emoji.
      {{editing, editing, editing, editing, separator, editing, separator, other, other},
       {true, true, true, true, true, true, false, false, false}},
      // The page background: back, forward, stop, reload.
      {{other, other, other, other}, {false, false, false, false}},
      // Separators at the ends, and two in a row, go.
      {{separator, editing, separator, other, separator, editing, separator},
       {false, true, true, false, false, true, false}},
      {{other, separator, editing}, {false, false, true}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(kept_menu_items(c.items), c.kept) << ::testing::PrintToString(c.items);
}

TEST(WindowPolicy, TheViewIsThePageAtTheTextScaleZoomedDownOnlyWhereTheFramedWindowWouldNotFit) {
  constexpr WindowPixels kUnknown{};
  constexpr WindowPixels kNoFrame{};
  constexpr WindowPixels kLargeScreen{1920, 1080};
  const struct {
    double resolution;
    WindowPixels work_area;
    WindowPixels frame;
    PageFit fit;
  } cases[] = {
      // Room enough: the page at the text scale, rounded up, never cut.
      {-1, kLargeScreen, kNoFrame, {{500, 480}, 1}},     // resolution unset
      {96, kLargeScreen, kNoFrame, {{500, 480}, 1}},     // 1.0
      {120, kLargeScreen, kNoFrame, {{625, 600}, 1}},    // 1.25
      {144, kLargeScreen, kNoFrame, {{750, 720}, 1}},    // 1.5
      {192, kLargeScreen, kNoFrame, {{1000, 960}, 1}},   // 2.0
      {105.6, kLargeScreen, kNoFrame, {{550, 528}, 1}},  // 1.1, whose product lies a hair below the whole pixel
      {100, kLargeScreen, kNoFrame, {{521, 500}, 1}},
      {144, kUnknown, kNoFrame, {{750, 720}, 1}},    // no monitor to go by
      {144, {750, 720}, kNoFrame, {{750, 720}, 1}},  // exactly the work area
      {144, {750, 757}, {0, 37}, {{750, 720}, 1}},   // exactly, with a title bar
      // Too large: zoomed down by the tighter direction, the page's proportions kept.
      {144, {640, 480}, kNoFrame, {{500, 480}, 480.0 / 720}},   // 144 dpi on 640 x 480
      {96, {320, 240}, kNoFrame, {{250, 240}, 0.5}},            // GDK_SCALE=2 on 640 x 480
      {144, {800, 700}, {0, 37}, {{691, 663}, 663.0 / 720}},    // a title bar on an 800 x 700 output
      {144, {600, 1080}, kNoFrame, {{600, 576}, 600.0 / 750}},  // a narrow screen
      {192, {1000, 959}, kNoFrame, {{999, 959}, 959.0 / 960}},  // one pixel short
      {96, {300, 100}, {400, 200}, {{1, 1}, 1.0 / 500}},        // a frame larger than the screen
  };
  for (const auto& c : cases) {
    const PageFit fit = fit_page(500, 480, text_scale_factor(c.resolution), c.work_area, c.frame);
    EXPECT_EQ(fit.view, c.fit.view) << c.resolution << " on " << c.work_area.width << "x" << c.work_area.height;
    EXPECT_DOUBLE_EQ(fit.zoom, c.fit.zoom) << c.resolution << " on " << c.work_area.width << "x" << c.work_area.height;
    // However small, the view holds the page's whole CSS layout.
    EXPECT_GE(fit.view.width / (text_scale_factor(c.resolution) * fit.zoom), 500 - 1e-9);
    EXPECT_GE(fit.view.height / (text_scale_factor(c.resolution) * fit.zoom), 480 - 1e-9);
  }
}

TEST(WindowPolicy, TheWindowIsDrawnAtALowerScaleOnlyWhereTheDesktopsWouldZoomThePageBelowTrue) {
  constexpr WindowPixels kUnknown{};
  constexpr WindowPixels kNoFrame{};
  const struct {
    double resolution;
    WindowPixels work_area;  // in device pixels, as is the frame
    WindowPixels frame;
    int desktop_scale;
    int scale;
  } cases[] = {
      {96, {1280, 1024}, kNoFrame, 2, 2},  // the page whole at zoom 1
      {96, {1280, 800}, kNoFrame, 2, 2},   // zoom 400 / 480
      {96, {1000, 720}, kNoFrame, 2, 2},   // zoom 0.75, the lowest drawn true
      {96, {1000, 718}, kNoFrame, 2, 1},   // a pixel row less
      {96, {1000, 794}, {0, 74}, 2, 2},    // zoom 0.75 under a title bar
      {96, {1000, 792}, {0, 74}, 2, 1},
      {96, {640, 480}, kNoFrame, 2, 1},     // GDK_SCALE=2 on 640 x 480: zoom 0.5 at 2, 1 at 1
      {96, {1920, 1080}, kNoFrame, 3, 3},   // zoom 0.75 at 3
      {96, {1440, 900}, kNoFrame, 3, 2},    // zoom 0.625 at 3, 0.9375 at 2
      {96, {320, 240}, kNoFrame, 2, 1},     // too small at every scale: the most room
      {144, {1280, 1024}, kNoFrame, 2, 2},  // zoom 512 / 720, text 1.5 times that
      {144, {640, 480}, kNoFrame, 1, 1},    // nothing below 1
      {57.6, {640, 480}, kNoFrame, 2, 1},   // text at the floor already: any zoom below 1 is too low
      {57.6, {1280, 1024}, kNoFrame, 2, 2},
      {96, kUnknown, kNoFrame, 2, 2},  // no monitor to go by
  };
  for (const auto& c : cases) {
    EXPECT_EQ(window_scale_for(500, 480, text_scale_factor(c.resolution), c.work_area, c.frame, c.desktop_scale),
              c.scale)
        << c.resolution << " on " << c.work_area.width << "x" << c.work_area.height << " at " << c.desktop_scale;
  }
}

}  // namespace
}  // namespace zirfo::app
