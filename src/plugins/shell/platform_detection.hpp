#pragma once

#include <optional>
#include <string>

namespace zirfo::plugins::shell {

// Where the host learns about the system it runs on; tests point these at fixture files.
struct PlatformPaths {
  std::string kernel_release = "/proc/sys/kernel/osrelease";
  std::string kernel_version = "/proc/version";
  std::string control_groups = "/proc/self/cgroup";
  std::string docker_marker = "/.dockerenv";
};

// What those files said; a text is absent when its file could not be read.
struct PlatformFacts {
  std::optional<std::string> kernel_release;
  std::optional<std::string> kernel_version;
  std::optional<std::string> control_groups;
  bool docker_marker_exists = false;
};

PlatformFacts read_platform_facts(const PlatformPaths& paths);

// Inside a Docker container: the marker file exists or the control groups name docker.
bool is_container(const PlatformFacts& facts);
// Under the Windows Subsystem for Linux: the kernel release (without its final character,
// the line feed), or the kernel version when the release cannot be read, mentions
// "microsoft" in any letter case, and the process is not inside a container (`in_container`).
bool is_windows_subsystem_for_linux(const PlatformFacts& facts, bool in_container);

// The answers for this process, each worked out once on first use; safe from any thread.
bool running_in_container();
bool running_under_windows_subsystem_for_linux();

}  // namespace zirfo::plugins::shell
