/*
 * Runs one test of the ChildProcess suite in a fresh process of this same executable and brings
 * back its exit status and a text report. The parent passes a report path, and a home if given,
 * through environment variables; the child reads them with the helpers below and writes its report
 * to that path, which the parent reads once the child has ended. Separate helpers let a process
 * adopt and reap descendants whose own parent has gone.
 */
#include "child_process.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>

#include <fstream>
#include <sstream>

#include "common/glib_ptr.hpp"
#include "harness.hpp"

namespace zirfo::test {
namespace {

constexpr const char* kReportVariable = "ZIRFO_CHILD_REPORT";
constexpr const char* kHomeVariable = "ZIRFO_CHILD_HOME";

std::string own_executable() {
  const GUniquePtr<char> path(g_file_read_link("/proc/self/exe", nullptr));
  return path ? path.get() : "";
}

}  // namespace

ChildOutcome run_child_test(const std::string& name,
                            const std::map<std::string, std::optional<std::string>>& environment,
                            const std::string& home, const std::vector<std::string>& launcher) {
  const std::string report_path = scratch_home() + "/child-report-" + std::to_string(g_get_monotonic_time()) + ".txt";
  std::vector<std::string> argv_text = launcher;
  argv_text.insert(argv_text.end(), {own_executable(), "--gtest_filter=ChildProcess." + name});
  std::vector<char*> argv;
  // These pointers borrow from argv_text, so it must not grow or change from here until the spawn
  // returns.
  for (auto& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);

  auto changes = environment;
  // try_emplace keeps an entry the caller already put in environment under the same name.
  changes.try_emplace(kReportVariable, report_path);
  changes.try_emplace(kHomeVariable, home.empty() ? std::nullopt : std::optional(home));
  const GUniquePtr<char*> envp = environment_with(changes);

  ChildOutcome outcome;
  GUniquePtr<GError> error;
  int wait_status = 0;
  // The child's output goes to this test's output, so a failing child explains itself.
  const gboolean ran =
      g_spawn_sync(nullptr, argv.data(), envp.get(), GSpawnFlags(G_SPAWN_CHILD_INHERITS_STDIN | G_SPAWN_SEARCH_PATH),
                   nullptr, nullptr, nullptr, nullptr, &wait_status, out_ptr(error));
  if (!ran) {
    ADD_FAILURE() << "could not start the child test " << name << ": " << error->message;
    return outcome;
  }
  // An exit code of 3 gives 3; a child ended by a signal has no exit code and gives -1.
  outcome.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  std::ifstream report(report_path);
  std::stringstream text;
  text << report.rdbuf();
  outcome.report = text.str();
  return outcome;
}

// Orphaned descendants are then reparented to this process, where waitpid can see them.
void adopt_processes_left_behind() { ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }

bool wait_for_processes_left_behind() {
  return pump_until(
      [] {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        return errno == ECHILD;
      },
      30s);
}

bool in_child_process() { return g_getenv(kReportVariable) != nullptr; }

void report_to_parent(const std::string& text) {
  const char* path = g_getenv(kReportVariable);
  ASSERT_NE(path, nullptr) << "not started by run_child_test()";
  // The temporary stream closes at the end of this statement, and a second report replaces the
  // first.
  std::ofstream(path, std::ios::trunc) << text;
}

const char* inherited_home() {
  const char* home = g_getenv(kHomeVariable);
  return home && *home ? home : nullptr;
}

}  // namespace zirfo::test
