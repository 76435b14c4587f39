#include "plugins/shell/launch_plan.hpp"

namespace zirfo::plugins::shell {
namespace {

// wslview hands the target to Windows, which cannot see the Linux root: an absolute path
// goes relative to the working directory, which the Windows side can resolve (when known).
std::string wslview_target(const std::string& target, const std::filesystem::path& working_directory) {
  if (target.empty() || target.front() != '/' || working_directory.empty()) return target;
  return std::filesystem::path(target).lexically_relative(working_directory).string();
}

}  // namespace

const char* program_executable(Program program) {
  switch (program) {
    case Program::Open:
      return "open";
    case Program::Start:
      return "start";
    case Program::XdgOpen:
      return "xdg-open";
    case Program::Gio:
      return "gio";
    case Program::GnomeOpen:
      return "gnome-open";
    case Program::KdeOpen:
      return "kde-open";
    case Program::WslView:
      return "wslview";
    case Program::Firefox:
      return "firefox";
    case Program::Chrome:
      return "google-chrome";
    case Program::Chromium:
      return "chromium";
    case Program::Safari:
      return "safari";
  }
  return "";
}

std::vector<CommandLine> launch_plan(const OpenArguments& arguments, bool under_wsl,
                                     const std::filesystem::path& working_directory) {
  const std::string& target = arguments.path;
  if (arguments.program) {
    // gio opens only through its "open" subcommand; given a bare target it would start, print
    // its usage and open nothing.
    if (*arguments.program == Program::Gio) return {{"gio", "open", target}};
    return {{program_executable(*arguments.program), target}};
  }
  std::vector<CommandLine> plan;
  if (under_wsl) plan.push_back({"wslview", wslview_target(target, working_directory)});
  plan.push_back({"xdg-open", target});
  plan.push_back({"gio", "open", target});
  plan.push_back({"gnome-open", target});
  plan.push_back({"kde-open", target});
  return plan;
}

}  // namespace zirfo::plugins::shell
