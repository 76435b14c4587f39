#pragma once

// An X screen of a test's own choosing: a private Xvfb display of a given size, and optionally
// a font resolution served over XSETTINGS by xsettingsd, as a desktop's settings daemon serves
// it (GTK 3 reads it only from there, not from the X resources that xrdb sets).

#include <glib.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zirfo::test {

// A program started in the background, with one of its outputs on a pipe; ended (SIGTERM) and
// reaped when this goes.
class BackgroundProgram {
 public:
  enum class Output { standard_output, standard_error };
  BackgroundProgram() = default;
  BackgroundProgram(std::vector<std::string> arguments, char** environment, Output read);
  ~BackgroundProgram();
  BackgroundProgram(BackgroundProgram&& other) noexcept;
  BackgroundProgram& operator=(BackgroundProgram&& other) noexcept;

  // Reads its output up to a line that holds `text`: that line, or nothing when the output
  // ends first.
  std::optional<std::string> read_line_with(const std::string& text);

 private:
  GPid pid_ = 0;
  int output_ = -1;  // kept open while it runs: a program that writes to a closed pipe dies
};

class PrivateScreen {
 public:
  // Returns once the display accepts clients and, with a resolution, once the settings are
  // served; throws when either program cannot start.
  PrivateScreen(int width, int height, std::optional<int> font_dpi = std::nullopt);
  ~PrivateScreen();
  PrivateScreen(const PrivateScreen&) = delete;
  PrivateScreen& operator=(const PrivateScreen&) = delete;

  // The DISPLAY value that reaches it, such as ":7".
  const std::string& display() const { return display_; }

 private:
  BackgroundProgram server_;
  BackgroundProgram settings_;
  std::string display_;
  std::string settings_path_;
};

// A Wayland compositor of a test's own: a headless weston with one output of the given size
// and its desktop shell, as a desktop runs it, on a socket and runtime folder of its own.
class PrivateWaylandScreen {
 public:
  // Returns once clients can connect; throws when weston cannot start.
  PrivateWaylandScreen(int width, int height);
  PrivateWaylandScreen(const PrivateWaylandScreen&) = delete;
  PrivateWaylandScreen& operator=(const PrivateWaylandScreen&) = delete;

  // The environment that puts a GTK program on it (and off any X display).
  std::map<std::string, std::optional<std::string>> environment() const;

 private:
  std::string runtime_folder_;
  std::string socket_;
  BackgroundProgram compositor_;
};

}  // namespace zirfo::test
