#pragma once

// A fake desktop launcher for tests of the host's open command.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness.hpp"

namespace zirfo::test {

// Puts a folder with a fake xdg-open first on PATH for the life of the test process (each
// integration test runs in a process of its own). The fake appends its arguments, each
// followed by "|", as one line per start to a log beside it.
class FakeXdgOpen {
 public:
  FakeXdgOpen() : bin_(scratch_home() + "/bin"), log_(bin_ + "/xdg-open.log") {
    std::filesystem::create_directories(bin_);
    const auto script = bin_ + "/xdg-open";
    // One write per start, so that launchers started at once never interleave their lines.
    std::ofstream(script) << "#!/bin/sh\n"
                             "line=$(printf '%s|' \"$@\")\n"
                             "printf '%s\\n' \"$line\" >> '"
                          << log_ << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms(0755));
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin_ + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  }

  // Each start's arguments, joined by "|" and ended by one.
  std::vector<std::string> starts() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::string bin_;
  std::string log_;
};

}  // namespace zirfo::test
