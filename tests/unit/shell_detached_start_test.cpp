#include "plugins/shell/detached_start.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "plugins/shell/open_command.hpp"
#include "plugins/shell/platform_detection.hpp"
#include "scratch_directory.hpp"

namespace zirfo::plugins::shell {
namespace {

using namespace std::chrono_literals;

// A target a shell would mangle: it must arrive as one argument, byte for byte.
const std::string kTarget = "https://brelto.ch/breltozirfo?a=1&b=2 x;'$(id)'";

// What a fake launcher saw of itself: its process ids, its standard streams, its arguments.
struct LauncherRecord {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t session = 0;
  std::string stdio;
  std::vector<std::string> arguments;
};

// Replaces PATH with a folder of fake launchers, small shell scripts that write what they
// saw to NAME.record beside themselves and then exit with a failure status.
class FakeLaunchers : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    saved_path_ = path ? path : "";
    setenv("PATH", bin_.path().c_str(), 1);
  }
  void TearDown() override { setenv("PATH", saved_path_.c_str(), 1); }

  void install(const std::string& name, std::filesystem::perms permissions = std::filesystem::perms(0755)) {
    const auto record = (bin_.path() / (name + ".record")).string();
    bin_.write(name,
               "#!/bin/sh\n"
               "PATH=/usr/bin:/bin\n"
               "read -r pid comm state ppid pgrp sid rest < /proc/$$/stat\n"
               "stdio=\"$(readlink /proc/$$/fd/0) $(readlink /proc/$$/fd/1) $(readlink /proc/$$/fd/2)\"\n"
               "{ echo \"$pid $ppid $sid\"; echo \"$stdio\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                   record +
                   ".part'\n"
                   "mv '" +
                   record + ".part' '" + record +
                   "'\n"
                   "exit 1\n",
               permissions);
  }

  bool ran(const std::string& name) const { return std::filesystem::exists(bin_.path() / (name + ".record")); }

  LauncherRecord wait_for_record(const std::string& name) const {
    const auto file = bin_.path() / (name + ".record");
    for (auto waited = 0ms; !std::filesystem::exists(file) && waited < 10s; waited += 10ms) {
      std::this_thread::sleep_for(10ms);
    }
    LauncherRecord record;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    std::istringstream(line) >> record.pid >> record.parent >> record.session;
    std::getline(in, record.stdio);
    while (std::getline(in, line)) record.arguments.push_back(line);
    return record;
  }

  Status open_through_launchers(const nlohmann::json& arguments) {
    static const OpenScope scope = *OpenScope::from_open_setting(nullptr);
    return open_target(scope, arguments, {false, start_detached});
  }

  test::ScratchDirectory bin_;
  std::string saved_path_;
};

// Every process whose parent is this one, dead or alive.
std::vector<pid_t> children_of_this_process() {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    char state;
    pid_t parent;
    if (fields >> state >> parent && parent == getpid()) children.push_back(std::stoi(entry.path().filename()));
  }
  return children;
}

TEST_F(FakeLaunchers, FirstLauncherThatStartsReceivesExactlyTheTarget) {
  install("gio");
  install("gnome-open");
  install("kde-open");
  ASSERT_TRUE(open_through_launchers({{"path", kTarget}}).ok());
  EXPECT_EQ(wait_for_record("gio").arguments, (std::vector<std::string>{"open", kTarget}));
  install("xdg-open");
  ASSERT_TRUE(open_through_launchers({{"path", kTarget}}).ok());
  EXPECT_EQ(wait_for_record("xdg-open").arguments, (std::vector<std::string>{kTarget}));
  // A launcher that started counts, whatever its exit status; nothing after it is tried.
  EXPECT_FALSE(ran("gnome-open"));
  EXPECT_FALSE(ran("kde-open"));
}

TEST_F(FakeLaunchers, NamedProgramReceivesTheTarget) {
  install("google-chrome");
  install("xdg-open");
  ASSERT_TRUE(open_through_launchers({{"path", kTarget}, {"with", "Google Chrome"}}).ok());
  EXPECT_EQ(wait_for_record("google-chrome").arguments, (std::vector<std::string>{kTarget}));
  EXPECT_EQ(open_through_launchers({{"path", kTarget}, {"with", "firefox"}}).error().message,
            "Scoped shell IO error: No such file or directory (os error 2)");
  EXPECT_FALSE(ran("xdg-open"));
}

TEST_F(FakeLaunchers, WithNoneInstalledTheErrorIsThatOfTheKdeOpenAttempt) {
  EXPECT_EQ(open_through_launchers({{"path", kTarget}}).error().message,
            "Scoped shell IO error: No such file or directory (os error 2)");
  install("gnome-open", std::filesystem::perms(0644));  // present but not executable
  EXPECT_EQ(open_through_launchers({{"path", kTarget}}).error().message,
            "Scoped shell IO error: No such file or directory (os error 2)");
  install("kde-open", std::filesystem::perms(0644));
  EXPECT_EQ(open_through_launchers({{"path", kTarget}}).error().message,
            "Scoped shell IO error: Permission denied (os error 13)");
}

TEST_F(FakeLaunchers, StartedProgramIsDetachedAndLeavesNoZombie) {
  install("xdg-open");
  ASSERT_TRUE(start_detached({"xdg-open", kTarget}).ok());
  const auto record = wait_for_record("xdg-open");
  ASSERT_NE(record.pid, 0);
  EXPECT_NE(record.parent, getpid());     // not a child of the host
  EXPECT_EQ(record.session, record.pid);  // leads a session of its own
  EXPECT_NE(record.session, getsid(0));
  EXPECT_EQ(record.stdio, "/dev/null /dev/null /dev/null");
  // The intermediate process was reaped and the program was never ours: no child remains,
  // neither running nor as a zombie.
  EXPECT_EQ(children_of_this_process(), std::vector<pid_t>{});
}

TEST(DetachedStart, OsErrorsReadAsTheSystemDescribesThem) {
  EXPECT_EQ(describe_os_error(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(describe_os_error(EACCES), "Permission denied (os error 13)");
}

}  // namespace
}  // namespace zirfo::plugins::shell
