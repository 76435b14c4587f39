/*
 * Starts the host as a child process, with its standard error going to a file in the scratch home,
 * and observes it from outside through its exit status, `/proc` and the X server. A test typically
 * waits for a window by title, passes the id it gets to the close request and then waits for the
 * exit status. That status stays empty until the child has been reaped, and both waiting and
 * destruction rely on this to decide whether the pid still belongs to the child. The window
 * functions each open their own display connection, so they share no X state.
 */
#include "host_process.hpp"

// Before Xlib, whose "Status" macro would rewrite the host's own type of that name.
#include "common/glib_ptr.hpp"
#include "harness.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace zirfo::test {
namespace {

// Xlib allocates the name, so it is copied and then freed. A window without a name gives an empty
// optional, which equals no title.
std::optional<std::string> window_title(Display* display, Window window) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    std::string title = name;
    XFree(name);
    return title;
  }
  return std::nullopt;
}

// Every viewable window with the title under `root`, children after their parents.
void collect_windows(Display* display, Window root, const std::string& title, std::vector<unsigned long>& found) {
  Window root_return, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root_return, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (window_title(display, children[i]) == title && XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable) {
      found.push_back(children[i]);
    }
    // Descends into every child, matching or not, because a window manager may put an
    // application's window inside a frame of its own.
    collect_windows(display, children[i], title, found);
  }
  if (children) XFree(children);
}

struct ProcessEntry {
  pid_t pid;
  pid_t parent;
};

std::vector<ProcessEntry> running_processes() {
  std::vector<ProcessEntry> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (!std::all_of(name.begin(), name.end(), ::isdigit)) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // A process that has ended since the listing gives an empty line, which the check below skips.
    std::getline(stat, line);
    // "pid (command) state ppid ...": the command may hold spaces, its closing bracket ends it.
    const auto close = line.rfind(')');
    char state = 0;
    pid_t parent = 0;
    // "42 (my prog) S 7" is read from after the bracket, giving state S and parent 7.
    if (close == std::string::npos || std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
    found.push_back({std::stoi(name), parent});
  }
  return found;
}

}  // namespace

// The ancestor itself is left out, and the result is in ascending pid order because it comes from
// a set.
std::vector<pid_t> engine_processes_under(pid_t ancestor, const std::string& program) {
  const auto processes = running_processes();
  std::set<pid_t> under{ancestor};
  // Parents come before their children in no fixed order: repeat until nothing is added.
  for (std::size_t before = 0; before != under.size();) {
    before = under.size();
    for (const auto& process : processes) {
      // With ancestor 10 and the entries 30 (parent 20) and 20 (parent 10), the first pass adds
      // 20, the second adds 30 and the third adds nothing, which ends the loop.
      if (under.contains(process.parent)) under.insert(process.pid);
    }
  }
  std::vector<pid_t> found;
  for (const pid_t pid : under) {
    std::ifstream command_line("/proc/" + std::to_string(pid) + "/cmdline");
    std::string executable;
    // Arguments in `cmdline` are separated by NUL bytes, so this reads the first one only.
    std::getline(command_line, executable, '\0');
    if (pid != ancestor && std::filesystem::path(executable).filename() == program) found.push_back(pid);
  }
  return found;
}

HostProcess::HostProcess(std::vector<std::string> arguments,
                         std::map<std::string, std::optional<std::string>> environment)
    : HostProcess(ZIRFO_HOST_EXECUTABLE, std::move(arguments), std::move(environment)) {}

HostProcess::HostProcess(const std::string& executable, std::vector<std::string> arguments,
                         std::map<std::string, std::optional<std::string>> environment) {
  stderr_path_ = scratch_home() + "/host-stderr-" + std::to_string(g_get_monotonic_time()) + ".txt";
  std::vector<std::string> argv_text{executable};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers refer into `argv_text`, which must not change until the process has been
  // started.
  for (auto& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);

  const GUniquePtr<char*> envp = environment_with(environment);
  const int stderr_fd = open(stderr_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  GUniquePtr<GError> error;
  // Without `G_SPAWN_DO_NOT_REAP_CHILD` GLib would reap the child itself and `waitpid` could not
  // collect its status.
  const gboolean started = g_spawn_async_with_fds(nullptr, argv.data(), envp.get(), G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                                                  nullptr, &pid_, -1, -1, stderr_fd, out_ptr(error));
  // The child has its own copy by now, so this one is closed whether or not the start succeeded.
  close(stderr_fd);
  if (!started) {
    throw std::runtime_error(std::string("could not start the host: ") + error->message);
  }
}

HostProcess::~HostProcess() {
  // Once a status is stored the pid has been reaped and may belong to another process, so it must
  // not be signalled. Otherwise the wait after the kill collects the child.
  if (!status_) {
    kill(pid_, SIGKILL);
    wait(5s);
  }
  g_spawn_close_pid(pid_);
}

// Polls every 20 ms and keeps the status, so later calls return it at once. Exit code 3 gives 3;
// an end by SIGKILL, signal 9, gives 137.
std::optional<int> HostProcess::wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_ && std::chrono::steady_clock::now() < deadline) {
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    } else {
      std::this_thread::sleep_for(20ms);
    }
  }
  return status_;
}

std::string HostProcess::standard_error() const {
  std::ifstream in(stderr_path_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<unsigned long> windows_titled(const std::string& title) {
  std::vector<unsigned long> found;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return found;
  collect_windows(display, DefaultRootWindow(display), title, found);
  XCloseDisplay(display);
  return found;
}

// Searches once before looking at the clock, so even a zero timeout finds a window that is already
// there. Of several matches in one branch, the outermost is returned.
unsigned long HostProcess::wait_for_window(const std::string& title, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<unsigned long> found = windows_titled(title);
  while (found.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
    found = windows_titled(title);
  }
  return found.empty() ? 0 : found.front();
}

// Only asks: the program decides what to do with the message, so a caller that needs the process
// to end must wait for it.
void HostProcess::request_close(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the X server delivers the event to the client that created the
  // window.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
}

}  // namespace zirfo::test
