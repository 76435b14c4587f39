// The stored preferences on a disk that does not do what it should: every stored preference
// that can be read is shown, whatever can be written, each fault is one line on standard
// error, and a damaged store is kept for the user beside the new one.

#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "harness.hpp"
#include "standard_error_capture.hpp"

namespace zirfo::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStoreVariable = "ZIRFO_STORE_LIGHT_GERMAN";  // a run that stores them and ends
constexpr const char* kDataHomeVariable = "ZIRFO_STORE_DATA_HOME";  // the XDG_DATA_HOME a run is given
const std::string kStoreName = "zirfo_localhost_0.localstorage";

std::string store_folder(const std::string& home) { return home + "/XDG_DATA_HOME/ch.brelto.zirfo/localstorage"; }

// A run of the real window on the data folder of `home`: it stores light and German, or it
// reports what the page shows (the theme wrapper's class and the language) and what the host
// said on standard error.
TEST(ChildProcess, PreferenceStoreRun) {
  // Relative to the home folder, so that a run that did not ignore it would still write nowhere else.
  if (const char* data_home = g_getenv(kDataHomeVariable)) {
    ASSERT_EQ(g_chdir(scratch_home().c_str()), 0);
    g_setenv("XDG_DATA_HOME", data_home, TRUE);
  }
  StandardErrorCapture err;
  HostSession host(Storage::kUserDataFolder);
  if (g_getenv(kStoreVariable)) {
    host.run("localStorage.setItem('zirfo-theme', 'light'); localStorage.setItem('zirfo-lang', 'de')");
    return;
  }
  report_to_parent(host.eval("document.querySelector('#root > div').className") + " " +
                   host.eval("document.querySelector('#root select').value") + "\n" + err.text());
}

// The commands that run a child with the data folder on a file system of its own, in a mount
// namespace of the child's: read-only, or full. Empty where this system lets no one make one
// (a user namespace is refused inside a chroot).
std::vector<std::string> mounting(const std::string& script) {
  static const bool possible = [] {
    int status = -1;
    const char* probe[] = {"unshare", "--map-root-user", "--mount", "true", nullptr};
    return g_spawn_sync(nullptr, const_cast<char**>(probe), nullptr,
                        GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                        nullptr, nullptr, nullptr, nullptr, &status, nullptr) &&
           status == 0;
  }();
  if (!possible) return {};
  return {"unshare", "--map-root-user", "--mount", "sh", "-ec", script + "; exec \"$@\"", "sh"};
}

TEST(PreferenceStore, ShowsWhatCanBeReadSaysEachFaultOnceAndKeepsADamagedStore) {
  const struct Case {
    std::string name;
    // Changes the folder of a home where light and German were stored; the launcher, if any.
    std::function<std::vector<std::string>(const std::string& home)> prepare;
    std::string shown;     // the theme wrapper's class and the language, as JSON texts
    std::string said;      // the line on standard error, with HOME for the home folder
    bool damaged_kept;     // the old store is kept beside the new one
    bool needs_namespace;  // the case makes a file system of its own
  } cases[] = {
      {"as it should be", [](const std::string&) { return std::vector<std::string>{}; }, R"("" "de")", "", false,
       false},
      {"a relative XDG_DATA_HOME, ignored",
       [](const std::string& home) {
         // The stored ones are where the rules say: in the home folder.
         fs::create_directories(home + "/.local/share");
         fs::rename(home + "/XDG_DATA_HOME/ch.brelto.zirfo", home + "/.local/share/ch.brelto.zirfo");
         return std::vector<std::string>{};
       },
       R"("" "de")", "", false, false},
      {"a store of garbage",
       [](const std::string& home) {
         std::ofstream(store_folder(home) + "/" + kStoreName, std::ios::trunc) << "not a database";
         return std::vector<std::string>{};
       },
       R"("dark" "en")", "The stored preferences in HOME are damaged: they are kept as HOME.damaged-", true, false},
      {"a store cut short",
       [](const std::string& home) {
         fs::resize_file(store_folder(home) + "/" + kStoreName, 1000);
         return std::vector<std::string>{};
       },
       R"("dark" "en")", "The stored preferences in HOME are damaged: they are kept as HOME.damaged-", true, false},
      {"a folder where the store belongs",
       [](const std::string& home) {
         const std::string store = store_folder(home) + "/" + kStoreName;
         fs::remove(store);
         fs::create_directory(store);
         return std::vector<std::string>{};
       },
       R"("dark" "en")", "The stored preferences in HOME are damaged: they are kept as HOME.damaged-", true, false},
      {"a read-only data folder",
       [](const std::string& home) {
         return mounting("d=" + home +
                         "/XDG_DATA_HOME/ch.brelto.zirfo; mount --bind \"$d\" \"$d\"; "
                         "mount -o remount,bind,ro \"$d\"");
       },
       R"("" "de")",
       "Preferences are kept for this run only: cannot write in the data folder HOME: Read-only file system", false,
       true},
      {"a full disk",
       [](const std::string& home) {
         return mounting("d=" + home +
                         "/XDG_DATA_HOME/ch.brelto.zirfo; cp -a \"$d\" \"$d.copy\"; "
                         "mount -t tmpfs -o size=512k tmpfs \"$d\"; cp -a \"$d.copy/.\" \"$d\"; "
                         "dd if=/dev/zero of=\"$d/filler\" bs=4k 2>/dev/null || true");
       },
       R"("" "de")",
       "Preferences are kept for this run only: cannot write in the data folder HOME: No space left on device", false,
       true},
  };
  adopt_processes_left_behind();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string home = scratch_home() + "/" + std::to_string(&c - cases);
    ASSERT_EQ(run_child_test("PreferenceStoreRun", {{kStoreVariable, "1"}}, home).status, 0);
    ASSERT_TRUE(wait_for_processes_left_behind()) << "the run's engine processes did not end";
    const std::vector<std::string> launcher = c.prepare(home);
    if (c.needs_namespace && launcher.empty()) {
      std::cout << "[  SKIPPED ] " << c.name << ": this system makes no mount namespace for a user" << std::endl;
      continue;
    }
    std::map<std::string, std::optional<std::string>> environment;
    if (c.name.starts_with("a relative")) environment[kDataHomeVariable] = "XDG_DATA_HOME";
    const ChildOutcome outcome = run_child_test("PreferenceStoreRun", environment, home, launcher);
    ASSERT_EQ(outcome.status, 0) << outcome.report;
    const std::string shown = outcome.report.substr(0, outcome.report.find('\n'));
    std::string said = outcome.report.substr(outcome.report.find('\n') + 1);
    EXPECT_EQ(shown, c.shown);

    const std::string data =
        c.needs_namespace ? home + "/XDG_DATA_HOME/ch.brelto.zirfo" : store_folder(home) + "/" + kStoreName;
    for (auto at = said.find(data); at != std::string::npos; at = said.find(data))
      said.replace(at, data.size(), "HOME");
    if (c.said.empty()) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_TRUE(said.starts_with(c.said)) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    std::vector<std::string> kept;
    std::error_code moved;  // the relative case moved the folder
    for (const auto& entry : fs::directory_iterator(store_folder(home), moved)) {
      // The engine's journal files beside a store go with it.
      const std::string name = entry.path().filename().string();
      if (name.starts_with(kStoreName + ".damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
        kept.push_back(name);
      }
    }
    EXPECT_EQ(kept.size(), c.damaged_kept ? 1u : 0u);
  }
}

}  // namespace
}  // namespace zirfo::test
