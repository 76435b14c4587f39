// Where the web view keeps the page's data: $XDG_DATA_HOME/ch.brelto.zirfo, across runs.

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "child_process.hpp"
#include "harness.hpp"

namespace zirfo::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProbeKey = "zirfo-probe";
constexpr const char* kWriteVariable = "ZIRFO_PROBE_WRITE";    // a run that stores this value and ends
constexpr const char* kExpectVariable = "ZIRFO_PROBE_EXPECT";  // a run that checks the stored value

fs::path data_folder() { return fs::path(g_get_user_data_dir()) / "ch.brelto.zirfo"; }

// Whether the engine's storage files (database and write-ahead log) hold the text yet.
bool storage_files_contain(const std::string& text) {
  std::error_code error;
  for (const auto& file : fs::directory_iterator(data_folder() / "localstorage", error)) {
    std::ifstream in(file.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string stored_probe(HostSession& host) {
  return host.eval("localStorage.getItem('" + std::string(kProbeKey) + "')");
}

// A run as a process of its own on this test's folders: it opens the host window, stores or
// checks the probe, closes the window and ends.
TEST(ChildProcess, StoreOrCheckProbe) {
  HostSession host(Storage::kUserDataFolder);
  if (const char* value = g_getenv(kWriteVariable)) {
    // The window closes and the process ends right after the change.
    host.run("localStorage.setItem('" + std::string(kProbeKey) + "', '" + value + "')");
  } else {
    EXPECT_EQ(stored_probe(host), g_getenv(kExpectVariable));
  }
}

TEST(WebsiteData, KeepsThePageStorageInTheIdentifierFolder) {
  fs::remove_all(g_get_user_data_dir());
  {
    HostSession host(Storage::kUserDataFolder);
    host.run("localStorage.setItem('" + std::string(kProbeKey) + "', 'here')");
  }
  ASSERT_TRUE(fs::is_directory(data_folder() / "localstorage"));
  int storage_files = 0;
  for (const auto& file : fs::directory_iterator(data_folder() / "localstorage")) {
    storage_files += file.path().extension() == ".localstorage";
  }
  EXPECT_EQ(storage_files, 1);
  // The identifier folder is the only thing the engine made in the user's data directory.
  std::vector<std::string> made;
  for (const auto& entry : fs::directory_iterator(g_get_user_data_dir())) made.push_back(entry.path().filename());
  EXPECT_EQ(made, std::vector<std::string>{"ch.brelto.zirfo"});
}

TEST(WebsiteData, AValueStoredInOneWindowIsReadInTheNextOfTheSameProcess) {
  {
    HostSession first(Storage::kUserDataFolder);
    first.run("localStorage.setItem('" + std::string(kProbeKey) + "', 'first window')");
  }
  HostSession second(Storage::kUserDataFolder);
  EXPECT_EQ(stored_probe(second), "\"first window\"");
}

TEST(WebsiteData, DeletingTheFolderResetsTheStorage) {
  adopt_processes_left_behind();
  ASSERT_EQ(run_child_test("StoreOrCheckProbe", {{kWriteVariable, "kept"}}, scratch_home()).status, 0);
  // The engine writes the value out by the time its processes end; a user deletes the folder
  // once nothing uses it any more.
  ASSERT_TRUE(wait_for_processes_left_behind()) << "the run's engine processes did not end";
  ASSERT_TRUE(storage_files_contain(kProbeKey));
  fs::remove_all(data_folder());
  const ChildOutcome check = run_child_test("StoreOrCheckProbe", {{kExpectVariable, "null"}}, scratch_home());
  EXPECT_EQ(check.status, 0) << check.report;
}

}  // namespace
}  // namespace zirfo::test
