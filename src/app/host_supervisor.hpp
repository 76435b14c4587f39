#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <ostream>

// The web engine aborts the whole program (a fatal error, SIGTRAP) when one of its page or
// network processes ends before it has told the program its process id: a process killed in
// its first milliseconds, or one that crashes at once (a broken graphics driver, a sandbox that
// fails). Nothing inside the program can stop that abort, so the program runs as a small
// supervisor with the host in a child process, and starts the host again when it ends so.
namespace zirfo::app {

// How a host starts: with its page, or with the message that offers to load it again when
// the page kept taking the host down (the page's own budget of reloads, page_recovery.hpp).
enum class HostStart { page, recovery_message };

// Makes a host process for `start` with `signal_mask` as its signal mask: its process id, or
// -1 where none could be made.
using HostLauncher = std::function<pid_t(HostStart start, const sigset_t& signal_mask)>;

// Starts this executable again as a host. The engine's libraries have threads of their own
// before main runs, so a forked copy of this process could find one of their locks held
// forever: a host is always a new program image.
pid_t launch_host_executable(HostStart start, const sigset_t& signal_mask);

// In a process that launch_host_executable started: how to start the host. It then ends with
// the supervisor, and the variables that said so are gone from its environment, so that no
// process it starts takes itself for a host. Nothing in any other process.
std::optional<HostStart> host_start_from_supervisor();

// Runs the host through `launch` and gives its exit status, or ends by the signal that ended
// it. A host that the engine aborted is started again, with the message once the budget of
// reloads is spent, and the line for each goes to `err`. SIGTERM, SIGINT and SIGHUP are passed
// on to the host, which closes as it does for them. Where no host process can be made, the
// host runs in this process through `run_here`.
int supervise_host(const HostLauncher& launch, const std::function<int(HostStart)>& run_here, std::ostream& err);

}  // namespace zirfo::app
