#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "plugins/shell/open_arguments.hpp"

namespace zirfo::plugins::shell {

// One way to start something: the program name (looked up on PATH) and its arguments.
using CommandLine = std::vector<std::string>;

// The command lines to try, in order, until one starts: the named program alone, or the
// desktop launchers (wslview first, only under the Windows Subsystem for Linux).
std::vector<CommandLine> launch_plan(const OpenArguments& arguments, bool under_wsl,
                                     const std::filesystem::path& working_directory);

// The program a `with` value selects, as found on PATH.
const char* program_executable(Program program);

}  // namespace zirfo::plugins::shell
