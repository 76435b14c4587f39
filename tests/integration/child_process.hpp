#pragma once

// Runs one test of this test executable in a process of its own: for what only a new
// process gives, such as a process locale set before the toolkit starts, or a restart
// that finds the previous run's data folder.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zirfo::test {

// Child tests are named ChildProcess.*; CTest never runs them on their own.
struct ChildOutcome {
  int status = -1;     // the child's exit status (0 when its test passed)
  std::string report;  // what the child passed to report_to_parent()
};

// Runs ChildProcess.<name> with `environment` changing this process's environment (an
// empty optional removes a variable). With a
// non-empty `home`, the child uses that folder as HOME and XDG base instead of a fresh one
// and leaves it in place, so that two children can share a data folder. A `launcher` (a
// command and its arguments) starts the child, which it runs as its last arguments.
ChildOutcome run_child_test(const std::string& name,
                            const std::map<std::string, std::optional<std::string>>& environment,
                            const std::string& home = "", const std::vector<std::string>& launcher = {});

// Makes the processes that this process's children leave behind its own children, so that
// wait_for_processes_left_behind() can wait for them.
void adopt_processes_left_behind();
// Waits until every process left behind has ended: a run's engine processes (the one that
// keeps the storage among them) end only after the run has, and close their files then.
bool wait_for_processes_left_behind();

// True inside a process started by run_child_test().
bool in_child_process();
// Hands a text back to the parent (the last call wins).
void report_to_parent(const std::string& text);

// The folder that the parent named as the child's home, if any.
const char* inherited_home();

}  // namespace zirfo::test
