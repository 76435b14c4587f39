#include "app/host_supervisor.hpp"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/page_recovery.hpp"

namespace zirfo::app {
namespace {

constexpr int kPassedOn[] = {SIGTERM, SIGINT, SIGHUP};

// Waits for the host to end, passing on every signal that asks the program to end; the
// host's wait status.
int wait_for_host(pid_t host, const sigset_t& awaited) {
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(host, &status, WNOHANG);
    if (ended == host || (ended < 0 && errno != EINTR)) return status;
    siginfo_t info;
    if (sigwaitinfo(&awaited, &info) < 0) continue;
    if (info.si_signo != SIGCHLD) kill(host, info.si_signo);
  }
}

// Ends as the host ended: with its status, or by its signal.
int end_as(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  const int signal_number = WTERMSIG(status);
  std::signal(signal_number, SIG_DFL);
  raise(signal_number);
  return 128 + signal_number;
}

}  // namespace

int supervise_host(const std::function<int(HostStart)>& run_host, std::ostream& err) {
  sigset_t awaited;
  sigemptyset(&awaited);
  sigaddset(&awaited, SIGCHLD);
  for (const int signal_number : kPassedOn) sigaddset(&awaited, signal_number);
  // Blocked before the first host starts, so that none of them is lost between two hosts.
  sigset_t unblocked;
  pthread_sigmask(SIG_BLOCK, &awaited, &unblocked);

  const pid_t supervisor = getpid();
  PageRecovery reloads;
  HostStart start = HostStart::page;
  for (;;) {
    // What is still buffered would otherwise be written by both processes.
    std::fflush(nullptr);
    std::cout.flush();
    std::cerr.flush();
    err.flush();
    const pid_t host = fork();
    if (host <= 0) {
      pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
      if (host < 0) return run_host(start);
      // The host goes with the supervisor, also when that is killed (by the user or a test).
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != supervisor) std::_Exit(128 + SIGKILL);
      std::exit(run_host(start));
    }
    const int status = wait_for_host(host, awaited);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGTRAP) {
      // A request to end that came as the host ended has nothing left to end.
      const timespec now{};
      while (sigtimedwait(&awaited, nullptr, &now) > 0) {
      }
      pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
      return end_as(status);
    }
    const auto decision = reloads.process_ended(PageProcessEnd::took_host_down, PageRecovery::Clock::now());
    err << decision.report << std::endl;
    start = decision.step == PageRecovery::Step::reload ? HostStart::page : HostStart::recovery_message;
  }
}

}  // namespace zirfo::app
