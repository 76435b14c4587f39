#include "config/window_icon.hpp"

#include <gtest/gtest.h>

namespace zirfo::config {
namespace {

std::uint8_t alpha(const WindowIcon& icon, int row, int column) {
  return icon.rgba[(row * icon.width + column) * 4 + 3];
}

TEST(WindowIcon, IsTheMarkInBlackOnTransparent32By32) {
  const WindowIcon icon = default_window_icon();
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  ASSERT_EQ(icon.rgba.size(), 4096u);
  for (std::size_t i = 0; i < icon.rgba.size(); i += 4) {
    ASSERT_EQ(icon.rgba[i] | icon.rgba[i + 1] | icon.rgba[i + 2], 0) << "pixel " << i / 4 << " is not black";
  }
  // The corners and the gap between the bars are clear; both bars are solid near their tops
  // and meet towards the bottom centre.
  for (auto [row, column] : {std::pair{0, 0}, {0, 31}, {31, 0}, {31, 31}, {2, 16}, {20, 16}}) {
    EXPECT_EQ(alpha(icon, row, column), 0) << row << "," << column;
  }
  for (auto [row, column] : {std::pair{3, 5}, {7, 25}, {25, 19}, {20, 12}}) {
    EXPECT_EQ(alpha(icon, row, column), 255) << row << "," << column;
  }
  int partly_covered = 0;
  for (int row = 0; row < 32; ++row) {
    for (int column = 0; column < 32; ++column) {
      const auto a = alpha(icon, row, column);
      partly_covered += a > 0 && a < 255;
    }
  }
  EXPECT_GT(partly_covered, 30) << "edges are smoothed";
}

}  // namespace
}  // namespace zirfo::config
