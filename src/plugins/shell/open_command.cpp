/*
 * Carries an `open` call from JSON to a started program: decode, scope check, launch plan, then
 * one start attempt after another. Decoding and scope errors are returned unchanged; only a failed
 * start gets the shell IO prefix.
 */
#include "plugins/shell/open_command.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

namespace zirfo::plugins::shell {

Status open_target(const OpenScope& scope, const nlohmann::json& arguments, const LaunchEnvironment& environment) {
  auto decoded = decode_open_arguments(arguments);
  if (!decoded) return decoded.error();
  if (auto allowed = scope.check(decoded->path); !allowed) return allowed;

  std::filesystem::path working_directory;
  if (environment.under_wsl) {
    std::error_code unknown;  // without one, an absolute target goes to wslview as it is
    working_directory = std::filesystem::current_path(unknown);
  }
  std::string last_error;
  // The plan has at least one line, so reaching the end means a start failed. Each failure
  // overwrites the one before, and the caller sees only the last.
  for (const auto& command_line : launch_plan(*decoded, environment.under_wsl, working_directory)) {
    const auto started = environment.start(command_line);
    if (started) return success();
    last_error = started.error().message;
  }
  return Error{std::string(kShellIoError) + last_error};
}

}  // namespace zirfo::plugins::shell
