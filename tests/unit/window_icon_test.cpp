#include "config/window_icon.hpp"

#include <gtest/gtest.h>

#include <array>

namespace zirfo::config {
namespace {

std::array<std::uint8_t, 4> pixel(const WindowIcon& icon, int row, int column) {
  const std::size_t at = (static_cast<std::size_t>(row) * icon.width + column) * 4;
  return {icon.rgba[at], icon.rgba[at + 1], icon.rgba[at + 2], icon.rgba[at + 3]};
}

TEST(WindowIcon, IsTheBlackMarkOnAWhitePlate32By32) {
  const WindowIcon icon = default_window_icon();
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  ASSERT_EQ(icon.rgba.size(), 4096u);
  // Black on white: every pixel a grey, the smoothed edges included.
  for (std::size_t i = 0; i < icon.rgba.size(); i += 4) {
    ASSERT_TRUE(icon.rgba[i] == icon.rgba[i + 1] && icon.rgba[i] == icon.rgba[i + 2]) << "pixel " << i / 4;
  }
  const std::array<std::uint8_t, 4> black{0, 0, 0, 255}, white{255, 255, 255, 255};
  // The rounded plate leaves the corners clear.
  for (auto [row, column] : {std::pair{0, 0}, {0, 31}, {31, 0}, {31, 31}}) {
    EXPECT_EQ(pixel(icon, row, column)[3], 0) << row << "," << column;
  }
  // The plate shows above, below and beside the mark and in the gap between its bars; both
  // bars are solid near their tops and meet towards the bottom centre.
  for (auto [row, column] : {std::pair{4, 16}, {27, 16}, {16, 3}, {20, 16}}) {
    EXPECT_EQ(pixel(icon, row, column), white) << row << "," << column;
  }
  for (auto [row, column] : {std::pair{7, 8}, {9, 22}, {25, 16}}) {
    EXPECT_EQ(pixel(icon, row, column), black) << row << "," << column;
  }
  int partly_dark = 0;
  for (int row = 0; row < 32; ++row) {
    for (int column = 0; column < 32; ++column) {
      const auto grey = pixel(icon, row, column)[0];
      partly_dark += pixel(icon, row, column)[3] == 255 && grey > 0 && grey < 255;
    }
  }
  EXPECT_GT(partly_dark, 30) << "edges are smoothed";
}

}  // namespace
}  // namespace zirfo::config
