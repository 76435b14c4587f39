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

// What the command needs from the system it runs on.
struct LaunchEnvironment {
  bool under_wsl = false;
  Starter start;
};

// The command `open`: decodes the arguments, checks the target against the scope before
// anything else, then starts the named program or the first desktop launcher that starts.
// The error is the text the caller receives. Holds no state: calls may run concurrently.
Status open_target(const OpenScope& scope, const nlohmann::json& arguments, const LaunchEnvironment& environment);

}  // namespace zirfo::plugins::shell
