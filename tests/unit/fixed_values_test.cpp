// The values the product is known by, written out once. Every other test reads them from where
// they live (the project version, the compiled-in main window, and the languages as the build
// compiled them in from po/LINGUAS), so a deliberate change of one of them changes this test and
// no other. A language added after the six leaves it as it is.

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
  const std::vector<std::string> languages = test::interface_languages();
  ASSERT_GE(languages.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(languages.begin(), languages.begin() + 6),
            (std::vector<std::string>{"en", "de", "fr", "it", "rm", "ro"}));
}

}  // namespace
}  // namespace zirfo
