// The supervisor for real: each host is a child process of the test, forked (this test's own
// process starts no threads of the engine's libraries), and what each host start was told is
// written to a scratch file that outlives it. Every integration test starts the executable's
// own hosts.

#include "app/host_supervisor.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "scratch_directory.hpp"

namespace zirfo::app {
namespace {

// Runs `host` in a forked child, as a host process.
HostLauncher forking(std::function<int(HostStart)> host) {
  return [host = std::move(host)](HostStart start, const sigset_t& signal_mask) {
    const pid_t child = fork();
    if (child == 0) {
      pthread_sigmask(SIG_SETMASK, &signal_mask, nullptr);
      std::exit(host(start));
    }
    return child;
  };
}

int never_here(HostStart) {
  ADD_FAILURE() << "the host ran in the supervisor's process";
  return -1;
}

class Supervisor : public ::testing::Test {
 protected:
  // A host that notes how it was started, then ends as `end` says for its start, counted from 1.
  std::function<int(HostStart)> host(std::function<int(int)> end) {
    return [this, end = std::move(end)](HostStart start) {
      std::ofstream(starts_file(), std::ios::app) << (start == HostStart::page ? 'P' : 'M');
      return end(static_cast<int>(starts().size()));
    };
  }
  std::string starts() const {
    std::stringstream text;
    text << std::ifstream(starts_file()).rdbuf();
    return text.str();
  }

 private:
  std::string starts_file() const { return (scratch_.path() / "starts").string(); }
  test::ScratchDirectory scratch_;
};

TEST_F(Supervisor, EndsWithTheHostsStatusAndSaysNothing) {
  for (const int status : {0, 1, 101}) {
    std::ostringstream err;
    EXPECT_EQ(supervise_host(forking(host([status](int) { return status; })), never_here, err), status);
    EXPECT_EQ(err.str(), "");
  }
  EXPECT_EQ(starts(), "PPP");
}

// The engine's abort is SIGTRAP: the host is started again, with its page while the budget of
// reloads lasts, then with the message, and each time a line says so.
TEST_F(Supervisor, StartsAHostTheEngineAbortedAgainAndShowsTheMessageOnceTheBudgetIsSpent) {
  std::ostringstream err;
  const int status = supervise_host(forking(host([](int start) {
                                      if (start <= 3) raise(SIGTRAP);
                                      return 0;
                                    })),
                                    never_here, err);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(starts(), "PPPM");
  const std::string ended =
      "The calculator's page ended (a process of the engine ended while starting, and the engine closed the window "
      "with it); ";
  EXPECT_EQ(err.str(), ended + "loading it again.\n" + ended + "loading it again.\n" + ended +
                           "it ended 3 times within 30 s, so the window offers to try again.\n");
}

// (SIGKILL, as the out-of-memory killer sends: a sanitizer takes a fault such as SIGSEGV itself.)
TEST_F(Supervisor, EndsByTheSignalOfAHostThatAnythingElseEnded) {
  EXPECT_EXIT(
      {
        std::ostringstream err;
        supervise_host(forking(host([](int) { return raise(SIGKILL); })), never_here, err);
      },
      testing::KilledBySignal(SIGKILL), "");
}

TEST_F(Supervisor, RunsTheHostInItsOwnProcessWhereNoneCanBeMade) {
  std::ostringstream err;
  const auto no_process = [](HostStart, const sigset_t&) { return pid_t{-1}; };
  EXPECT_EQ(supervise_host(no_process, host([](int) { return 7; }), err), 7);
  EXPECT_EQ(starts(), "P");
}

}  // namespace
}  // namespace zirfo::app
