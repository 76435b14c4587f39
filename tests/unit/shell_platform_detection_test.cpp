/*
 * Checks how system files are turned into two answers: whether the process runs in a container and
 * whether it runs under WSL. read_platform_facts reads the files named by PlatformPaths,
 * is_container judges the facts, and its answer is passed on to is_windows_subsystem_for_linux.
 * That order matters, because a WSL kernel seen from inside a container does not count as WSL. The
 * last test compares the process-wide functions with a direct reading of the host.
 */
#include "plugins/shell/platform_detection.hpp"

#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "scratch_directory.hpp"

namespace zirfo::plugins::shell {
namespace {

// An empty optional means that the file is not created, which is how the unreadable cases are
// produced.
struct DetectionCase {
  const char* name;
  std::optional<std::string> kernel_release;
  std::optional<std::string> kernel_version;
  std::optional<std::string> control_groups;
  bool docker_marker;
  bool container;
  bool wsl;
};

const std::string kPlainCgroup = "0::/user.slice/user-1000.slice/session-2.scope\n";
// The "/docker/" part of the path marks a container even without the marker file.
const std::string kDockerCgroup = "0::/docker/4f1c0e8a2b\n";

// Each case as files on disk, read the way the host reads /proc and /.dockerenv.
TEST(PlatformDetection, DecidesFromTheSystemFiles) {
  // The kernel release decides whenever it can be read; the version text counts only in its
  // absence. This is why the same kind of version text gives WSL in one row and not in the next.
  // "Microsoft" is found in any letter case, and with nothing readable both answers are no.
  const std::vector<DetectionCase> cases = {
      {"ordinary desktop", "6.1.0-18-amd64\n", "Linux version 6.1.0-18-amd64 (debian-kernel@lists.debian.org)\n",
       kPlainCgroup, false, false, false},
      {"WSL 2", "5.15.153.1-microsoft-standard-WSL2\n", "Linux version 5.15.153.1-microsoft-standard-WSL2\n",
       kPlainCgroup, false, false, true},
      {"WSL 1", "4.4.0-19041-Microsoft\n", "Linux version 4.4.0-19041-Microsoft (Microsoft@Microsoft.com)\n",
       kPlainCgroup, false, false, true},
      {"release unreadable, version names it", std::nullopt, "Linux version 4.4.0-19041-MICROSOFT\n", kPlainCgroup,
       false, false, true},
      {"release readable, only version names it", "6.1.0-18-amd64\n", "Linux version 6.1.0 Microsoft\n", kPlainCgroup,
       false, false, false},
      {"nothing readable", std::nullopt, std::nullopt, std::nullopt, false, false, false},
      {"WSL inside Docker, by marker", "5.15.153.1-microsoft-standard-WSL2\n", std::nullopt, kPlainCgroup, true, true,
       false},
      {"WSL inside Docker, by cgroup", "5.15.153.1-microsoft-standard-WSL2\n", std::nullopt, kDockerCgroup, false, true,
       false},
      {"Docker on a plain kernel", "6.1.0-18-amd64\n", std::nullopt, kDockerCgroup, false, true, false},
  };
  for (const auto& c : cases) {
    // A new directory for each row, so that no file of an earlier case is left to be read.
    const test::ScratchDirectory root;
    // The values are assigned by position, so their order has to follow the members of
    // PlatformPaths.
    PlatformPaths paths{(root.path() / "osrelease").string(), (root.path() / "version").string(),
                        (root.path() / "cgroup").string(), (root.path() / ".dockerenv").string()};
    if (c.kernel_release) root.write("osrelease", *c.kernel_release);
    if (c.kernel_version) root.write("version", *c.kernel_version);
    if (c.control_groups) root.write("cgroup", *c.control_groups);
    // The marker is empty: its existence counts, not its content.
    if (c.docker_marker) root.write(".dockerenv", "");
    const auto facts = read_platform_facts(paths);
    EXPECT_EQ(is_container(facts), c.container) << c.name;
    EXPECT_EQ(is_windows_subsystem_for_linux(facts, is_container(facts)), c.wsl) << c.name;
  }
}

TEST(PlatformDetection, KernelReleaseLosesItsLastCharacter) {
  PlatformFacts facts;
  // Here the character that is dropped is the line feed, and "microsoft" stays whole.
  facts.kernel_release = "5.15-microsoft\n";
  EXPECT_TRUE(is_windows_subsystem_for_linux(facts, false));
  facts.kernel_release = "5.15-microsoft";  // without the line feed the final "t" goes
  EXPECT_FALSE(is_windows_subsystem_for_linux(facts, false));
}

TEST(PlatformDetection, ProcessAnswersAreTheSameFromConcurrentFirstCalls) {
  // The expected answers are read from the machine running the test, so it passes on a plain host,
  // in a container and under WSL alike.
  const auto facts = read_platform_facts(PlatformPaths{});
  const bool container = is_container(facts);
  const bool wsl = is_windows_subsystem_for_linux(facts, container);
  std::vector<std::future<std::pair<bool, bool>>> calls;
  for (int i = 0; i < 8; ++i) {
    // std::launch::async gives each call its own thread; the default policy could defer the calls
    // and run them one after another.
    calls.push_back(std::async(std::launch::async, [] {
      return std::make_pair(running_in_container(), running_under_windows_subsystem_for_linux());
    }));
  }
  for (auto& call : calls) EXPECT_EQ(call.get(), std::make_pair(container, wsl));
}

}  // namespace
}  // namespace zirfo::plugins::shell
