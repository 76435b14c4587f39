/*
 * Runs the host as a separate process and checks its exit status and standard error, both when
 * closed through its window and when started without a display.
 */
#include "host_process.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace zirfo::test {

TEST(HostProcess, ClosingTheWindowEndsWithStatusZeroAndPrintsNothing) {
  // Arguments are ignored: the host behaves exactly as when started without any.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--help", "index.html", "-v"}}) {
    HostProcess host(arguments);
    const unsigned long window = host.wait_for_window("breltoZIRFO");
    ASSERT_NE(window, 0u) << host.standard_error();
    host.request_close(window);
    EXPECT_EQ(host.wait(), 0);
    EXPECT_EQ(host.standard_error(), "");
  }
}

TEST(HostProcess, WithoutADisplayReportsTheBackendFailureWithStatus101) {
  // Both variables are removed because GTK could otherwise still reach a display through the other
  // one.
  HostProcess host({}, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
  EXPECT_EQ(host.wait(), 101);
  const std::string error = host.standard_error();
  // Position 0 lets rfind match only at the very start, so no output may come before the message.
  EXPECT_EQ(error.rfind("Failed to initialize gtk backend!", 0), 0u) << error;
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

}  // namespace zirfo::test
