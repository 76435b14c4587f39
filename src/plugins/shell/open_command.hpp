#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string_view>

#include "common/result.hpp"
#include "plugins/shell/launch_plan.hpp"
#include "plugins/shell/open_scope.hpp"

namespace zirfo::plugins::shell {

inline constexpr std::string_view kShellIoError = "Scoped shell IO error: ";

// Starts one command line; the error is the system's text, e.g. from start_detached.
using Starter = std::function<Status(const CommandLine&)>;

// Writes one line for the user (on standard error); may be called from any thread.
using Notice = std::function<void(std::string_view)>;

// What the command needs from the system it runs on.
struct LaunchEnvironment {
  bool under_wsl = false;
  Starter start;
  // Told what to install when none of the desktop's launchers is there.
  Notice notice = [](std::string_view) {};
};

// The command `open`: decodes the arguments, checks the target against the scope before
// anything else, then starts the named program or the first desktop launcher that starts.
// The error is the text the caller receives; when no launcher is installed at all, the user is
// also told what to install. Holds no state: calls may run concurrently.
Status open_target(const OpenScope& scope, const nlohmann::json& arguments, const LaunchEnvironment& environment);

}  // namespace zirfo::plugins::shell
