// Starts the executable that the package installed, as the desktop menu would, and closes its
// window the way a window manager does. Run by debian-package-test while the package is in place.

#include <gtest/gtest.h>

#include "host_process.hpp"

namespace zirfo::test {

TEST(InstalledProgram, OpensItsWindowAndEndsWithStatusZeroWhenClosed) {
  HostProcess host(ZIRFO_INSTALLED_EXECUTABLE, {}, {});
  const unsigned long window = host.wait_for_window("breltoZIRFO");
  ASSERT_NE(window, 0u) << host.standard_error();
  host.request_close(window);
  EXPECT_EQ(host.wait(), 0);
  EXPECT_EQ(host.standard_error(), "");
}

}  // namespace zirfo::test
