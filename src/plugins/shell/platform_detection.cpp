/*
 * Works out whether this process runs in a Docker container or under the Windows Subsystem for
 * Linux. One function gathers raw file contents, and two others judge them without touching the
 * system, so the rules can be applied to facts from anywhere. The process-wide answers run the
 * default paths through those same functions and keep the result in function-local statics. The
 * subsystem answer depends on the container answer.
 */
#include "plugins/shell/platform_detection.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace zirfo::plugins::shell {
namespace {

std::optional<std::string> read_text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // Read to the end of the stream rather than by size, because files under /proc report a size of
  // zero.
  std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return std::nullopt;
  return text;
}

bool mentions_microsoft(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // bytes above 0x7F can be as plain char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find("microsoft") != std::string::npos;
}

}  // namespace

PlatformFacts read_platform_facts(const PlatformPaths& paths) {
  std::error_code ignored;
  return {read_text(paths.kernel_release), read_text(paths.kernel_version), read_text(paths.control_groups),
          std::filesystem::exists(paths.docker_marker, ignored)};
}

bool is_container(const PlatformFacts& facts) {
  return facts.docker_marker_exists ||
         (facts.control_groups && facts.control_groups->find("docker") != std::string::npos);
}

bool is_windows_subsystem_for_linux(const PlatformFacts& facts, bool in_container) {
  std::optional<std::string> kernel = facts.kernel_release;
  // Only an absent release falls back to the version text. An empty one stays present, skips
  // pop_back(), which needs a character, and so mentions nothing.
  if (kernel && !kernel->empty()) kernel->pop_back();
  if (!kernel) kernel = facts.kernel_version;
  return kernel && mentions_microsoft(*kernel) && !in_container;
}

bool running_in_container() {
  static std::once_flag once;
  static bool answer = false;
  std::call_once(once, [] { answer = is_container(read_platform_facts(PlatformPaths{})); });
  return answer;
}

bool running_under_windows_subsystem_for_linux() {
  static std::once_flag once;
  static bool answer = false;
  // running_in_container() has a once_flag of its own, so calling it inside this call_once cannot
  // deadlock.
  std::call_once(once, [] {
    answer = is_windows_subsystem_for_linux(read_platform_facts(PlatformPaths{}), running_in_container());
  });
  return answer;
}

}  // namespace zirfo::plugins::shell
