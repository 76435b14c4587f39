#pragma once

#include <string>

#include "common/result.hpp"
#include "plugins/shell/launch_plan.hpp"

namespace zirfo::plugins::shell {

// Starts a program found on PATH so that it outlives and does not belong to the host: its
// standard streams go to /dev/null, an intermediate process forks it and exits at once (so
// the host is left with no child to reap), and it leads a session of its own. Succeeds once
// the program has been executed, without waiting for it; otherwise the error reads like
// "No such file or directory (os error 2)". Safe to call from any thread.
Status start_detached(const CommandLine& command_line);

// The system's description of an error number with the number itself:
// "No such file or directory (os error 2)".
std::string describe_os_error(int error_number);

}  // namespace zirfo::plugins::shell
