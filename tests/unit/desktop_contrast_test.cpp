#include "app/desktop_contrast.hpp"

#include <gtest/gtest.h>

namespace zirfo::app {
namespace {

TEST(DesktopContrast, AskedByTheAccessibilitySettingOrAHighContrastTheme) {
  const struct {
    const char* theme;
    bool desktop_setting;
    bool asked;
  } cases[] = {
      {"Adwaita", false, false},
      {"HighContrast", false, true},
      {"HighContrastInverse", false, true},
      {"Adwaita", true, true},
      {"HighContrast", true, true},
      // Theme names are matched as GTK matches them, whole and with their case.
      {"highcontrast", false, false},
      {"HighContrast-Custom", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(high_contrast_asked(c.theme, c.desktop_setting), c.asked) << c.theme << " " << c.desktop_setting;
  }
}

}  // namespace
}  // namespace zirfo::app
