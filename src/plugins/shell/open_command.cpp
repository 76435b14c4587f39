#include "plugins/shell/open_command.hpp"

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "plugins/shell/detached_start.hpp"

namespace zirfo::plugins::shell {
namespace {

// Names the launchers the sequence tried: "none of xdg-open, gio, gnome-open or kde-open".
std::string missing_launchers_notice(const std::vector<CommandLine>& plan) {
  std::string names;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (i > 0) names += i + 1 == plan.size() ? " or " : ", ";
    names += plan[i].front();
  }
  return "cannot open links: none of " + names + " is installed; install the package xdg-utils";
}

}  // namespace

Status open_target(const OpenScope& scope, const nlohmann::json& arguments, const LaunchEnvironment& environment) {
  auto decoded = decode_open_arguments(arguments);
  if (!decoded) return decoded.error();
  if (auto allowed = scope.check(decoded->path); !allowed) return allowed;

  std::filesystem::path working_directory;
  if (environment.under_wsl) {
    std::error_code unknown;  // without one, an absolute target goes to wslview as it is
    working_directory = std::filesystem::current_path(unknown);
  }
  const std::vector<CommandLine> plan = launch_plan(*decoded, environment.under_wsl, working_directory);
  const std::string not_installed = describe_os_error(ENOENT);
  std::string last_error;
  bool none_installed = true;
  for (const auto& command_line : plan) {
    const auto started = environment.start(command_line);
    if (started) return success();
    last_error = started.error().message;
    none_installed = none_installed && last_error == not_installed;
  }
  // A program the page named is its own business; the desktop's launchers are the system's.
  if (!decoded->program && none_installed) environment.notice(missing_launchers_notice(plan));
  return Error{std::string(kShellIoError) + last_error};
}

}  // namespace zirfo::plugins::shell
