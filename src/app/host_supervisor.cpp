#include "app/host_supervisor.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/page_recovery.hpp"

extern char** environ;

namespace zirfo::app {
namespace {

constexpr int kPassedOn[] = {SIGTERM, SIGINT, SIGHUP};

// What the supervisor tells the host it starts: how to start, and whose child it is.
constexpr const char* kStartVariable = "ZIRFO_HOST_START";
constexpr const char* kSupervisorVariable = "ZIRFO_HOST_SUPERVISOR";
constexpr std::string_view kStartPage = "page";
constexpr std::string_view kStartMessage = "recovery-message";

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

bool is_supervisor_variable(std::string_view entry) {
  for (const std::string_view name : {kStartVariable, kSupervisorVariable}) {
    if (entry.starts_with(name) && entry.size() > name.size() && entry[name.size()] == '=') return true;
  }
  return false;
}

}  // namespace

pid_t launch_host_executable(HostStart start, const sigset_t& signal_mask) {
  std::vector<std::string> added{
      std::string(kStartVariable) + "=" + std::string(start == HostStart::page ? kStartPage : kStartMessage),
      std::string(kSupervisorVariable) + "=" + std::to_string(getpid()),
  };
  std::vector<char*> environment;
  for (char** entry = environ; *entry; ++entry) {
    if (!is_supervisor_variable(*entry)) environment.push_back(*entry);
  }
  for (std::string& entry : added) environment.push_back(entry.data());
  environment.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  posix_spawnattr_setsigmask(&attributes, &signal_mask);
  char* arguments[] = {program_invocation_name, nullptr};
  pid_t host = -1;
  const int failed = posix_spawn(&host, "/proc/self/exe", nullptr, &attributes, arguments, environment.data());
  posix_spawnattr_destroy(&attributes);
  return failed ? -1 : host;
}

std::optional<HostStart> host_start_from_supervisor() {
  const char* start = std::getenv(kStartVariable);
  const char* supervisor = std::getenv(kSupervisorVariable);
  if (!start || !supervisor) return std::nullopt;
  const HostStart how = start == kStartMessage ? HostStart::recovery_message : HostStart::page;
  const pid_t parent = static_cast<pid_t>(std::atol(supervisor));
  unsetenv(kStartVariable);
  unsetenv(kSupervisorVariable);
  // The host goes with the supervisor, also when that is killed (by the user or a test).
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) std::_Exit(128 + SIGKILL);
  return how;
}

int supervise_host(const HostLauncher& launch, const std::function<int(HostStart)>& run_here, std::ostream& err) {
  sigset_t awaited;
  sigemptyset(&awaited);
  sigaddset(&awaited, SIGCHLD);
  for (const int signal_number : kPassedOn) sigaddset(&awaited, signal_number);
  // Blocked before the first host starts, so that none of them is lost between two hosts.
  sigset_t unblocked;
  pthread_sigmask(SIG_BLOCK, &awaited, &unblocked);

  PageRecovery reloads;
  HostStart start = HostStart::page;
  for (;;) {
    const pid_t host = launch(start, unblocked);
    if (host < 0) {
      pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
      return run_here(start);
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
