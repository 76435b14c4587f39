#pragma once

#include <functional>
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

// Runs `run_host` in a child process and gives its exit status, or ends by the signal that
// ended it. A host that the engine aborted is started again, with the message once the
// budget of reloads is spent, and the line for each goes to `err`. SIGTERM, SIGINT and SIGHUP
// are passed on to the host, which closes as it does for them; the host ends with the
// supervisor. Where no child process can be made, the host runs in this process.
int supervise_host(const std::function<int(HostStart)>& run_host, std::ostream& err);

}  // namespace zirfo::app
