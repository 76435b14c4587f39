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

TEST(WindowPolicy, TheWindowGrowsWithTheTextScaleSoThePageKeepsItsSize) {
  const struct {
    double resolution;
    WindowPixels size;
  } cases[] = {
      {-1, {500, 480}},     // unset
      {96, {500, 480}},     // 1.0
      {120, {625, 600}},    // 1.25
      {144, {750, 720}},    // 1.5
      {192, {1000, 960}},   // 2.0
      {105.6, {550, 528}},  // 1.1, whose product lies a hair below the whole pixel
      {100, {521, 500}},    // rounded up, never cut
  };
  for (const auto& c : cases) {
    EXPECT_EQ(window_size_at_text_scale(500, 480, text_scale_factor(c.resolution)), c.size) << c.resolution;
  }
}

}  // namespace
}  // namespace zirfo::app
