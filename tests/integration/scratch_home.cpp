// The private HOME and XDG folders of a process that drives the real window: a test process,
// or a tool built on the harness.

#include <glib.h>

#include <filesystem>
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

void use_scratch_home() {
  const std::string& home = scratch_home();
  for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
    const std::string dir = home + "/" + name;
    g_mkdir_with_parents(dir.c_str(), 0700);
    g_setenv(name, dir.c_str(), TRUE);
  }
  g_setenv("HOME", home.c_str(), TRUE);
  // The web process may still be writing its shader cache when the folder is removed.
  g_setenv("MESA_SHADER_CACHE_DISABLE", "true", TRUE);
}

void remove_scratch_home() {
  // A folder shared between child processes belongs to the parent, which removes it.
  if (inherited_home()) return;
  std::error_code ignored;  // what cannot be removed is left in the temporary folder
  std::filesystem::remove_all(scratch_home(), ignored);
}

}  // namespace zirfo::test
