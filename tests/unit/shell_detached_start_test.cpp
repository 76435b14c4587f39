#include "plugins/shell/detached_start.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "fake_launchers.hpp"
#include "plugins/shell/open_command.hpp"
#include "plugins/shell/platform_detection.hpp"

namespace zirfo::plugins::shell {
namespace {

// A target a shell would mangle: it must arrive as one argument, byte for byte.
const std::string kTarget = "https://brelto.ch/breltozirfo?a=1&b=2 x;'$(id)'";

// The arguments of each start of one launcher.
using Starts = std::vector<test::FakeLaunchers::Arguments>;

// Opens targets with only the fake launchers a test installs on PATH, none of this machine's.
class Launchers : public ::testing::Test {
 protected:
  Status open_through_launchers(const nlohmann::json& arguments) {
    static const OpenScope scope = *OpenScope::from_open_setting(nullptr);
    return open_target(scope, arguments, {false, start_detached});
  }

  test::FakeLaunchers launchers_{test::FakeLaunchers::Installed::kHidden};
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

TEST_F(Launchers, FirstLauncherThatStartsReceivesExactlyTheTarget) {
  launchers_.install("gio");
  launchers_.install("gnome-open");
  launchers_.install("kde-open");
  ASSERT_TRUE(open_through_launchers({{"path", kTarget}}).ok());
  ASSERT_TRUE(launchers_.wait_for_starts("gio", 1));
  EXPECT_EQ(launchers_.arguments_of_starts("gio"), (Starts{{"open", kTarget}}));
  launchers_.install("xdg-open");
  ASSERT_TRUE(open_through_launchers({{"path", kTarget}}).ok());
  ASSERT_TRUE(launchers_.wait_for_starts("xdg-open", 1));
  EXPECT_EQ(launchers_.arguments_of_starts("xdg-open"), (Starts{{kTarget}}));
  // A launcher that started counts, whatever its exit status; nothing after it is tried.
  EXPECT_TRUE(launchers_.starts("gnome-open").empty());
  EXPECT_TRUE(launchers_.starts("kde-open").empty());
}

TEST_F(Launchers, NamedProgramReceivesTheTarget) {
  launchers_.install("google-chrome");
  launchers_.install("xdg-open");
  ASSERT_TRUE(open_through_launchers({{"path", kTarget}, {"with", "Google Chrome"}}).ok());
  ASSERT_TRUE(launchers_.wait_for_starts("google-chrome", 1));
  EXPECT_EQ(launchers_.arguments_of_starts("google-chrome"), (Starts{{kTarget}}));
  EXPECT_EQ(open_through_launchers({{"path", kTarget}, {"with", "firefox"}}).error().message,
            "Scoped shell IO error: No such file or directory (os error 2)");
  EXPECT_TRUE(launchers_.starts("xdg-open").empty());
}

TEST_F(Launchers, WithNoneInstalledTheErrorIsThatOfTheKdeOpenAttempt) {
  EXPECT_EQ(open_through_launchers({{"path", kTarget}}).error().message,
            "Scoped shell IO error: No such file or directory (os error 2)");
  launchers_.install("gnome-open", std::filesystem::perms(0644));  // present but not executable
  EXPECT_EQ(open_through_launchers({{"path", kTarget}}).error().message,
            "Scoped shell IO error: No such file or directory (os error 2)");
  launchers_.install("kde-open", std::filesystem::perms(0644));
  EXPECT_EQ(open_through_launchers({{"path", kTarget}}).error().message,
            "Scoped shell IO error: Permission denied (os error 13)");
}

TEST_F(Launchers, StartedProgramIsDetachedAndLeavesNoZombie) {
  launchers_.install("xdg-open");
  ASSERT_TRUE(start_detached({"xdg-open", kTarget}).ok());
  ASSERT_TRUE(launchers_.wait_for_starts("xdg-open", 1));
  const auto start = launchers_.starts("xdg-open").front();
  ASSERT_NE(start.pid, 0);
  EXPECT_NE(start.parent, getpid());    // not a child of the host
  EXPECT_EQ(start.session, start.pid);  // leads a session of its own
  EXPECT_NE(start.session, getsid(0));
  EXPECT_EQ(start.stdio, "/dev/null /dev/null /dev/null");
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
