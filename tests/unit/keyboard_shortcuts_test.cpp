#include "app/keyboard_shortcuts.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "interface_languages.hpp"

namespace zirfo::app {
namespace {

std::vector<std::string> accelerators_of(const ShortcutSheet& sheet) {
  std::vector<std::string> accelerators;
  for (const ShortcutGroup& group : sheet.groups) {
    for (const ShortcutRow& row : group.rows) accelerators.push_back(row.accelerator);
  }
  return accelerators;
}

// Every language lists the same keys, each with a text of its own: no row left in English.
TEST(KeyboardShortcuts, EveryLanguageListsEveryKeyInItsOwnWords) {
  const ShortcutSheet english = shortcut_sheet("en");
  const std::vector<std::string> keys = {"<Alt>a",
                                         "<Alt>b",
                                         "<Alt>c",
                                         "<Alt>d",
                                         "<Alt>t",
                                         "<Alt>l",
                                         "<Alt>r",
                                         "<Alt>k",
                                         "<Control>question",
                                         "<Control>q <Control>w"};
  EXPECT_EQ(accelerators_of(english), keys);
  for (const std::string& language : test::translated_languages()) {
    SCOPED_TRACE(language);
    const ShortcutSheet sheet = shortcut_sheet(language);
    EXPECT_EQ(accelerators_of(sheet), keys);
    EXPECT_NE(sheet.window_title, english.window_title);
    ASSERT_EQ(sheet.groups.size(), english.groups.size());
    for (std::size_t g = 0; g < sheet.groups.size(); ++g) {
      EXPECT_NE(sheet.groups[g].title, english.groups[g].title);
      for (std::size_t r = 0; r < sheet.groups[g].rows.size(); ++r) {
        EXPECT_NE(sheet.groups[g].rows[r].title, english.groups[g].rows[r].title) << sheet.groups[g].rows[r].title;
      }
    }
  }
  // A language the page does not speak gets the English sheet.
  EXPECT_EQ(shortcut_sheet("es").window_title, english.window_title);
  EXPECT_EQ(shortcut_sheet("").window_title, english.window_title);
}

TEST(KeyboardShortcuts, TheWindowTakesItsOwnKeysAndLeavesEveryOtherToThePage) {
  struct Case {
    KeyPress key;
    WindowKey expected;
  };
  const Case cases[] = {
      {{'q', true}, WindowKey::kClose},
      {{'w', true}, WindowKey::kClose},
      {{'?', true, true}, WindowKey::kShowShortcuts},  // Shift gives the question mark
      {{'?', true}, WindowKey::kShowShortcuts},        // a layout with it on a key of its own
      {{'q'}, WindowKey::kNone},                       // typed into a field
      {{'q', true, true}, WindowKey::kNone},
      {{'w', true, false, true}, WindowKey::kNone},
      {{'q', true, false, false, true}, WindowKey::kNone},
      {{'?'}, WindowKey::kNone},
      {{'?', true, true, true}, WindowKey::kNone},
      {{'a', false, false, true}, WindowKey::kNone},  // Alt+A is the page's
      {{'a', true}, WindowKey::kNone},                // Ctrl+A selects a field's text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window_key(c.key), c.expected) << c.key.keysym << " control " << c.key.control << " shift " << c.key.shift
                                             << " alt " << c.key.alt << " super " << c.key.super;
  }
}

}  // namespace
}  // namespace zirfo::app
