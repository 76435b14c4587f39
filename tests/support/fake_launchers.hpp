#pragma once

// Fake desktop launchers for tests of what the host starts: small shell scripts in a folder on
// PATH that record every start.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "main_loop.hpp"
#include "scratch_directory.hpp"

namespace zirfo::test {

// What a fake launcher saw of itself at one start.
struct LauncherStart {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t session = 0;
  std::string stdio;  // where its standard input, output and error lead, separated by spaces
  std::vector<std::string> arguments;
};

// Puts a folder of fake launchers on PATH for the object's life. Each start of a fake appends
// one line to NAME.log beside it, its fields separated by the unit separator: its process ids,
// its standard streams and its arguments (which may hold anything but that and a line break).
// Then it exits with a failure status: a launcher that started counts, whatever its status.
class FakeLaunchers {
 public:
  // What stays findable on PATH behind the fakes.
  enum class Installed {
    kHidden,      // nothing: no launcher installed on this machine is found
    kKeptBehind,  // the installed programs, after the fakes
  };
  using Arguments = std::vector<std::string>;

  explicit FakeLaunchers(Installed installed, const std::vector<std::string>& names = {}) {
    if (const char* path = std::getenv("PATH")) saved_path_ = path;
    std::string path = bin_.path();
    if (installed == Installed::kKeptBehind) path += ":" + saved_path_.value_or("/usr/bin:/bin");
    setenv("PATH", path.c_str(), 1);
    for (const auto& name : names) install(name);
  }
  ~FakeLaunchers() {
    if (saved_path_) {
      setenv("PATH", saved_path_->c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }
  FakeLaunchers(const FakeLaunchers&) = delete;
  FakeLaunchers& operator=(const FakeLaunchers&) = delete;

  void install(const std::string& name, std::filesystem::perms permissions = std::filesystem::perms(0755)) {
    // Many launchers may start at once (the load test starts thousands), so each builds its
    // record in the shell and appends it with one printf, one write, which never interleaves
    // with another's; the one readlink for all three streams is the only process a start adds.
    // "$0" is the path the fake was started by, found on PATH; set -f keeps the streams' names
    // (such as pipe:[123]) from being taken as file patterns when they are split into words.
    bin_.write(name,
               "#!/bin/sh\n"
               "PATH=/usr/bin:/bin\n"
               "set -f\n"
               "separator='\037'\n"
               "read -r pid comm state parent group session rest < /proc/$$/stat\n"
               "stdio=\n"
               "for stream in $(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2); do\n"
               "  stdio=\"${stdio:+$stdio }$stream\"\n"
               "done\n"
               "record=\"$pid $parent $session$separator$stdio\"\n"
               "for argument; do record=\"$record$separator$argument\"; done\n"
               "printf '%s\\n' \"$record\" >> \"$0.log\"\n"
               "exit 1\n",
               permissions);
  }

  // Every start of `name` so far, in the order they were recorded. Reads only the lines written
  // since the last call, as tests call it again and again while they wait.
  const std::vector<LauncherStart>& starts(const std::string& name) {
    Log& log = logs_[name];
    std::ifstream in(log_of(name), std::ios::binary);
    in.seekg(log.read_up_to);
    // A line without its line break is still being written: it is read on a later call.
    for (std::string line; std::getline(in, line) && !in.eof();) {
      log.read_up_to += static_cast<std::streamoff>(line.size()) + 1;
      log.starts.push_back(parse_record(line));
    }
    return log.starts;
  }

  // The arguments of every start of `name` so far.
  std::vector<Arguments> arguments_of_starts(const std::string& name) {
    std::vector<Arguments> arguments;
    for (const auto& start : starts(name)) arguments.push_back(start.arguments);
    return arguments;
  }

  // The arguments of every start of `name` recorded before the marker's: `start_marker` asks
  // for one more start, with `marker` as its one argument; empty with a test failure when the
  // marker's start never came. A fake writes its record as soon as it runs, so a start that
  // something before should not have caused is seen with the marker's, unless two workers ran
  // the two opens at once (the check may then miss it, but never fails wrongly). For the same
  // reason a caller waits for the starts it expects before asking for the marker's.
  std::vector<Arguments> arguments_of_starts_before(const std::string& name, const std::string& marker,
                                                    const std::function<void()>& start_marker) {
    const Arguments marker_arguments{marker};
    start_marker();
    const bool marked = pump_until([&] {
      const auto& all = starts(name);
      return std::any_of(all.begin(), all.end(),
                         [&](const LauncherStart& s) { return s.arguments == marker_arguments; });
    });
    EXPECT_TRUE(marked) << "the marker " << marker << " never started " << name;
    std::vector<Arguments> before;
    for (const auto& start : starts(name)) {
      if (start.arguments == marker_arguments) break;
      before.push_back(start.arguments);
    }
    return before;
  }

  // Waits until `name` has started `count` times in all; false when it has not within `bound`.
  // No event announces a launcher's record, so the log is looked at on each short tick of the
  // main loop, which runs meanwhile so that a host in this process goes on starting launchers.
  bool wait_for_starts(const std::string& name, std::size_t count, std::chrono::milliseconds bound = 10s) {
    return pump_until([&] { return starts(name).size() >= count; }, bound);
  }

 private:
  static constexpr char kFieldSeparator = '\037';  // the unit separator, as the scripts write it

  struct Log {
    std::streamoff read_up_to = 0;
    std::vector<LauncherStart> starts;
  };

  std::filesystem::path log_of(const std::string& name) const { return bin_.path() / (name + ".log"); }

  static LauncherStart parse_record(const std::string& line) {
    std::vector<std::string> fields;
    for (std::size_t begin = 0;;) {
      const auto end = line.find(kFieldSeparator, begin);
      fields.push_back(line.substr(begin, end - begin));
      if (end == std::string::npos) break;
      begin = end + 1;
    }
    LauncherStart start;
    std::istringstream(fields[0]) >> start.pid >> start.parent >> start.session;
    if (fields.size() > 1) start.stdio = fields[1];
    if (fields.size() > 2) start.arguments.assign(fields.begin() + 2, fields.end());
    return start;
  }

  ScratchDirectory bin_;
  std::optional<std::string> saved_path_;
  std::map<std::string, Log> logs_;
};

}  // namespace zirfo::test
