#pragma once

// Runs the built executable as a separate process, as a user would start it.

#include <glib.h>
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zirfo::test {

using namespace std::chrono_literals;

// The viewable X11 windows with the title, of any process.
std::vector<unsigned long> windows_titled(const std::string& title);

// The live processes of `program` (the engine's "WebKitWebProcess" or "WebKitNetworkProcess",
// or "breltozirfo" for the host) among the descendants of `ancestor` (the executable's host is
// a child of the process that was started; a dead process not reaped yet has no command line).
std::vector<pid_t> engine_processes_under(pid_t ancestor, const std::string& program = "WebKitWebProcess");

class HostProcess {
 public:
  // Starts the host with the given arguments; `environment` entries override (or, with an
  // empty optional, remove) variables of this test process's environment.
  explicit HostProcess(std::vector<std::string> arguments = {},
                       std::map<std::string, std::optional<std::string>> environment = {});
  // The same for another copy of the program, such as the one a package installed.
  HostProcess(const std::string& executable, std::vector<std::string> arguments,
              std::map<std::string, std::optional<std::string>> environment);
  ~HostProcess();
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  GPid pid() const { return pid_; }
  // Waits for the process to end; the exit status, or nothing on timeout.
  std::optional<int> wait(std::chrono::milliseconds timeout = 60s);
  // Everything the process wrote to standard error so far.
  std::string standard_error() const;

  // The X11 window with the given title, once it is mapped; 0 if none appears in time.
  unsigned long wait_for_window(const std::string& title, std::chrono::milliseconds timeout = 60s);
  // Asks the window to close the way a window manager's close button does.
  void request_close(unsigned long window);

 private:
  GPid pid_ = 0;
  std::string stderr_path_;
  std::optional<int> status_;
};

}  // namespace zirfo::test
