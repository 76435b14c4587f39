/*
 * Checks which command lines are planned for a target and in what order, without starting a
 * program. The plan depends on the target, an optional named program, whether the system is
 * Windows Subsystem for Linux, and the working directory.
 */
#include "plugins/shell/launch_plan.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zirfo::plugins::shell {
namespace {

// No program is named, so the plan is the full list of launchers.
const OpenArguments kDefaultHandler{"https://ab", std::nullopt};

TEST(LaunchPlan, DesktopLaunchersInOrder) {
  const std::vector<CommandLine> expected = {{"xdg-open", "https://ab"},
                                             {"gio", "open", "https://ab"},
                                             {"gnome-open", "https://ab"},
                                             {"kde-open", "https://ab"}};
  EXPECT_EQ(launch_plan(kDefaultHandler, false, "/home/user"), expected);
}

TEST(LaunchPlan, WslviewComesFirstOnlyUnderWindowsSubsystemForLinux) {
  const auto plan = launch_plan(kDefaultHandler, true, "/home/user");
  // Stops the test if the size is wrong, before the elements are accessed by index.
  ASSERT_EQ(plan.size(), 5u);
  EXPECT_EQ(plan[0], (CommandLine{"wslview", "https://ab"}));
  EXPECT_EQ(plan[1], (CommandLine{"xdg-open", "https://ab"}));
}

TEST(LaunchPlan, WslviewGetsAbsolutePathsRelativeToTheWorkingDirectory) {
  struct PathCase {
    std::string target;
    std::string working_directory;
    std::string handed_to_wslview;
  };
  // From "/home/user", "/etc/hosts" needs two steps up and becomes "../../etc/hosts". Relative
  // paths and URLs pass unchanged, as does an absolute path when there is no directory to relate
  // it to.
  const std::vector<PathCase> cases = {
      {"/home/user/docs/a.pdf", "/home/user", "docs/a.pdf"},
      {"/etc/hosts", "/home/user", "../../etc/hosts"},
      {"/home/user", "/home/user", "."},
      {"docs/a.pdf", "/home/user", "docs/a.pdf"},
      {"https://ab/c", "/home/user", "https://ab/c"},
      {"/etc/hosts", "", "/etc/hosts"},  // working directory unknown
  };
  for (const auto& [target, working_directory, handed] : cases) {
    const auto plan = launch_plan({target, std::nullopt}, true, working_directory);
    EXPECT_EQ(plan.front(), (CommandLine{"wslview", handed})) << target;
    EXPECT_EQ(plan[1], (CommandLine{"xdg-open", target})) << target;  // the others get it unchanged
  }
}

// A named program has no fallback, and the subsystem flag does not put wslview before it.
TEST(LaunchPlan, NamedProgramIsTheOnlyOneTried) {
  EXPECT_EQ(launch_plan({"https://ab", Program::Chrome}, true, "/"),
            (std::vector<CommandLine>{{"google-chrome", "https://ab"}}));
  // Named explicitly with the flag off, wslview gets the absolute path, not "a" relative to
  // "/tmp".
  EXPECT_EQ(launch_plan({"/tmp/a", Program::WslView}, false, "/tmp"),
            (std::vector<CommandLine>{{"wslview", "/tmp/a"}}));
  // gio only opens through its "open" subcommand.
  EXPECT_EQ(launch_plan({"https://ab", Program::Gio}, false, "/"),
            (std::vector<CommandLine>{{"gio", "open", "https://ab"}}));
}

}  // namespace
}  // namespace zirfo::plugins::shell
