/*
 * Starts display servers as child processes and returns from a screen's constructor only once the
 * server has reported on a pipe that it is ready. The screen classes move a BackgroundProgram into
 * a member, then block in read_line_with until the awaited line arrives or the output ends, which
 * they turn into an exception. Teardown rests on member destructors, so a constructor that throws
 * still ends the programs it had started.
 */
#include "private_screen.hpp"

#include <glib/gstdio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <utility>

#include "common/glib_ptr.hpp"
#include "harness.hpp"

namespace zirfo::test {

BackgroundProgram::BackgroundProgram(std::vector<std::string> arguments, char** environment, Output read) {
  // argv borrows the buffers of `arguments`, so that vector must stay unchanged until the spawn; a
  // null `environment` lets the child inherit this process's.
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const bool error = read == Output::standard_error;
  GUniquePtr<GError> failure;
  // G_SPAWN_DO_NOT_REAP_CHILD leaves the child for the destructor's waitpid.
  if (!g_spawn_async_with_pipes(nullptr, argv.data(), environment,
                                GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                            (error ? G_SPAWN_STDOUT_TO_DEV_NULL : G_SPAWN_STDERR_TO_DEV_NULL)),
                                nullptr, nullptr, &pid_, nullptr, error ? nullptr : &output_,
                                error ? &output_ : nullptr, out_ptr(failure))) {
    throw std::runtime_error("could not start " + arguments.front() + ": " + failure->message);
  }
}

BackgroundProgram::~BackgroundProgram() {
  // A pid of 0 marks an empty object, and kill(0, ...) would signal the whole process group. The
  // pipe closes after the wait, so the program can still write while it shuts down.
  if (pid_) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    g_spawn_close_pid(pid_);
  }
  if (output_ >= 0) close(output_);
}

BackgroundProgram::BackgroundProgram(BackgroundProgram&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)), output_(std::exchange(other.output_, -1)) {}

BackgroundProgram& BackgroundProgram::operator=(BackgroundProgram&& other) noexcept {
  // Swapping hands the old program to `other`, whose destructor ends it.
  std::swap(pid_, other.pid_);
  std::swap(output_, other.output_);
  return *this;
}

std::optional<std::string> BackgroundProgram::read_line_with(const std::string& text) {
  std::string line;
  char byte = 0;
  // Single bytes leave what follows the matching line in the pipe for the next call. There is no
  // time limit, and an unfinished last line is dropped.
  while (read(output_, &byte, 1) == 1) {
    if (byte != '\n') {
      line += byte;
    } else if (line.find(text) != std::string::npos) {
      return line;
    } else {
      line.clear();
    }
  }
  return std::nullopt;
}

PrivateScreen::PrivateScreen(int width, int height, std::optional<int> font_dpi) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The server picks a free display number and writes it once it accepts clients.
  server_ = BackgroundProgram({"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"}, nullptr,
                              BackgroundProgram::Output::standard_output);
  // Empty text matches the first line, so the output "7" gives the display ":7".
  const auto number = server_.read_line_with("");
  if (!number) throw std::runtime_error("Xvfb did not start");
  display_ = ":" + *number;
  if (!font_dpi) return;

  // XSETTINGS carries the resolution in 1/1024 of a dot per inch.
  settings_path_ = scratch_home() + "/xsettingsd-" + std::to_string(g_get_monotonic_time()) + ".conf";
  // The temporary stream closes with this statement, so the file is complete before xsettingsd
  // starts; 96 is written as 98304.
  std::ofstream(settings_path_) << "Xft/DPI " << *font_dpi * 1024 << "\n";
  const GUniquePtr<char*> environment = environment_with({{"DISPLAY", display_}});
  settings_ = BackgroundProgram({"xsettingsd", "-c", settings_path_}, environment.get(),
                                BackgroundProgram::Output::standard_error);
  if (!settings_.read_line_with("Took ownership of selection")) {
    throw std::runtime_error("xsettingsd did not take the settings selection");
  }
}

// After this body the members go in reverse order, which ends xsettingsd before the server it is
// connected to.
PrivateScreen::~PrivateScreen() {
  if (!settings_path_.empty()) g_unlink(settings_path_.c_str());
}

PrivateWaylandScreen::PrivateWaylandScreen(int width, int height)
    : runtime_folder_(scratch_home() + "/wayland-" + std::to_string(g_get_monotonic_time())),
      socket_("zirfo-" + std::to_string(getpid()) + "-" + std::to_string(g_get_monotonic_time())) {
  g_mkdir_with_parents(runtime_folder_.c_str(), 0700);
  const GUniquePtr<char*> environment =
      environment_with({{"XDG_RUNTIME_DIR", runtime_folder_}, {"WAYLAND_DISPLAY", std::nullopt}});
  compositor_ =
      BackgroundProgram({"weston", "--backend=headless-backend.so", "--use-pixman", "--width=" + std::to_string(width),
                         "--height=" + std::to_string(height), "--socket=" + socket_, "--idle-time=0"},
                        environment.get(), BackgroundProgram::Output::standard_error);
  // Weston starts its shell's client once its socket listens.
  if (!compositor_.read_line_with("launching '")) {
    throw std::runtime_error("weston did not start");
  }
}

// Of use only while this object lives, as its destruction ends the compositor behind the socket.
std::map<std::string, std::optional<std::string>> PrivateWaylandScreen::environment() const {
  return {{"XDG_RUNTIME_DIR", runtime_folder_},
          {"WAYLAND_DISPLAY", socket_},
          {"GDK_BACKEND", "wayland"},
          {"DISPLAY", std::nullopt}};
}

}  // namespace zirfo::test
