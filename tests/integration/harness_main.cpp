// Test main for everything that needs a display: gives the process a private HOME and XDG
// folders (so no test touches the user's own), starts GTK and runs the tests.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

#include "child_process.hpp"
#include "common/glib_ptr.hpp"
#include "harness.hpp"

namespace zirfo::test {

const std::string& scratch_home() {
  static const std::string home = [] {
    if (const char* shared = inherited_home()) {
      g_mkdir_with_parents(shared, 0700);
      return std::string(shared);
    }
    const GUniquePtr<char> dir(g_dir_make_tmp("zirfo-test-XXXXXX", nullptr));
    return std::string(dir.get());
  }();
  return home;
}

}  // namespace zirfo::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string& home = zirfo::test::scratch_home();
  for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
    const std::string dir = home + "/" + name;
    g_mkdir_with_parents(dir.c_str(), 0700);
    g_setenv(name, dir.c_str(), TRUE);
  }
  g_setenv("HOME", home.c_str(), TRUE);
  // The web process may still be writing its shader cache when the folder is removed.
  g_setenv("MESA_SHADER_CACHE_DISABLE", "true", TRUE);
  if (!gtk_init_check(&argc, &argv) && !::testing::GTEST_FLAG(list_tests)) {
    std::fprintf(stderr, "these tests need a display; run them through scripts/with-xvfb\n");
    return 1;
  }
  const int status = RUN_ALL_TESTS();
  // A folder shared between child processes belongs to the parent, which removes it.
  if (zirfo::test::inherited_home()) return status;
  gchar* argv_rm[] = {const_cast<gchar*>("rm"), const_cast<gchar*>("-rf"), const_cast<gchar*>(home.c_str()), nullptr};
  g_spawn_sync(nullptr, argv_rm, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  return status;
}
