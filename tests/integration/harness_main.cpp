// Test main for everything that needs a display: gives the process a private HOME and XDG
// folders (so no test touches the user's own), starts GTK and runs the tests on the thread that
// owns the main loop.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>

#include "harness.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zirfo::test::use_scratch_home();
  if (!gtk_init_check(&argc, &argv) && !::testing::GTEST_FLAG(list_tests)) {
    std::fprintf(stderr, "these tests need a display; run them through scripts/with-xvfb\n");
    zirfo::test::remove_scratch_home();
    return 1;
  }
  // This thread runs the main loop for the whole run, as the host's own loop does. Without an
  // owner between iterations, an answer the task pool hands over from a worker would run at once
  // on that worker, away from the window it answers.
  g_main_context_acquire(g_main_context_default());
  const int status = RUN_ALL_TESTS();
  zirfo::test::remove_scratch_home();
  return status;
}
