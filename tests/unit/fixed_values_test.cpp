// The values the product is known by, written out once. Every other test reads them from where
// they live (the project version, the compiled-in main window, po/LINGUAS and the page's label
// table), so a deliberate change of one of them changes this test and no other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/configuration.hpp"
#include "interface_languages.hpp"

namespace zirfo {
namespace {

TEST(FixedValues, VersionWindowSizeAndLanguages) {
  EXPECT_STREQ(config::kVersion, "1.5.3");
  const config::WindowEntry main = config::main_window_entry();
  EXPECT_EQ(main.width, 500);
  EXPECT_EQ(main.height, 480);
  EXPECT_EQ(test::interface_languages(), (std::vector<std::string>{"en", "de", "fr", "it", "rm", "ro"}));
}

}  // namespace
}  // namespace zirfo
