/*
 * Checks which programs open_target tries to start, in what order, and what it reports when they
 * fail. The tests hand it a LaunchEnvironment whose start function only records or fails, so no
 * program runs and the attempts can be compared exactly. A request passes the checks on its
 * arguments and scope first; only then is a launcher or the named program tried. Refusals must
 * therefore leave the list of attempts empty.
 */
#include "plugins/shell/open_command.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "plugins/shell/detached_start.hpp"

namespace zirfo::plugins::shell {
namespace {

using nlohmann::json;

// Starts nothing: records each attempt and succeeds only for the programs listed as installed.
struct RecordingStarter {
  std::set<std::string> installed;
  std::vector<CommandLine> attempts;

  // The returned function holds a pointer to this starter, so the starter must stay alive and in
  // place while the environment is used.
  LaunchEnvironment environment(bool under_wsl = false) {
    return {under_wsl, [this](const CommandLine& command_line) -> Status {
              attempts.push_back(command_line);
              if (installed.count(command_line.front())) return success();
              return Error{command_line.front() + " failed"};
            }};
  }
};

// Made once and kept until the program ends, so the refusal cases can hold references to it.
const OpenScope& default_scope() {
  static const OpenScope scope = *OpenScope::from_open_setting(nullptr);
  return scope;
}

TEST(OpenCommand, FirstLauncherThatStartsWins) {
  // The first launcher, xdg-open, is not installed and fails, then gio starts. Although kde-open
  // is installed too, it must not be tried once gio has started.
  RecordingStarter starter{{"gio", "kde-open"}, {}};
  EXPECT_TRUE(open_target(default_scope(), {{"path", "https://ab"}}, starter.environment()).ok());
  EXPECT_EQ(starter.attempts, (std::vector<CommandLine>{{"xdg-open", "https://ab"}, {"gio", "open", "https://ab"}}));
}

TEST(OpenCommand, WhenNothingStartsTheLastAttemptsErrorIsReported) {
  RecordingStarter starter;
  // Under WSL wslview goes before the four usual launchers, which makes five attempts; the error
  // kept is that of kde-open, the last.
  const auto result = open_target(default_scope(), {{"path", "https://ab"}}, starter.environment(true));
  EXPECT_EQ(result.error().message, "Scoped shell IO error: kde-open failed");
  EXPECT_EQ(starter.attempts.size(), 5u);
  EXPECT_EQ(starter.attempts.front().front(), "wslview");
}

// The user learns what to install only when the desktop has no launcher at all: not when one
// is there but fails, nor for a program the page named.
TEST(OpenCommand, WithNoLauncherInstalledOneNoticeSaysWhatToInstall) {
  // The starter below passes on only a text, so a missing launcher can be told from a failing one
  // by this wording alone.
  const std::string missing = describe_os_error(ENOENT);
  struct Case {
    json arguments;
    bool under_wsl;
    // No launcher has an empty name, so "" makes every start fail as missing.
    std::string failing_launcher;  // fails for another reason than being missing; "" for none
    std::vector<std::string> notices;
  };
  const Case cases[] = {
      {{{"path", "https://ab"}},
       false,
       "",
       {"cannot open links: none of xdg-open, gio, gnome-open or kde-open is installed; install the package "
        "xdg-utils"}},
      {{{"path", "https://ab"}},
       true,
       "",
       {"cannot open links: none of wslview, xdg-open, gio, gnome-open or kde-open is installed; install the "
        "package xdg-utils"}},
      {{{"path", "https://ab"}}, false, "gio", {}},
      {{{"path", "https://ab"}, {"with", "firefox"}}, false, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.dump());
    std::vector<std::string> notices;
    const LaunchEnvironment environment{
        c.under_wsl,
        [&](const CommandLine& command_line) -> Status {
          // In the gio case the last attempt, kde-open, is still missing, so the error returned is
          // the same as with none installed. Only the absent notice shows that gio was there.
          return Error{command_line.front() == c.failing_launcher ? describe_os_error(EACCES) : missing};
        },
        [&](std::string_view line) { notices.emplace_back(line); }};
    const auto result = open_target(default_scope(), c.arguments, environment);
    ASSERT_FALSE(result.ok());
    // The page's answer stays the last attempt's error.
    EXPECT_EQ(result.error().message, std::string(kShellIoError) + missing);
    EXPECT_EQ(notices, c.notices);
  }
}

// The name is lower-cased to find the program. The installed xdg-open must stay untried, since a
// named program that fails ends the request.
TEST(OpenCommand, NamedProgramHasNoFallback) {
  RecordingStarter starter{{"xdg-open"}, {}};
  const auto result =
      open_target(default_scope(), {{"path", "https://ab"}, {"with", "Firefox"}}, starter.environment());
  EXPECT_EQ(result.error().message, "Scoped shell IO error: firefox failed");
  EXPECT_EQ(starter.attempts, (std::vector<CommandLine>{{"firefox", "https://ab"}}));
}

TEST(OpenCommand, RefusalsStartNothing) {
  // A setting of false gives a scope that matches nothing, so even an address the default scope
  // accepts is refused.
  const auto disabled = *OpenScope::from_open_setting(false);
  struct RefusalCase {
    // A reference, so each scope must outlive the list of cases; both do.
    const OpenScope& scope;
    json arguments;
    std::string error;
  };
  const std::string refused = std::string(kScopeValidationFailed);
  // The default scope wants more than one character after the slashes: "a" is refused, "ab"
  // passes. Naming a program does not get round the scope. The NUL texts give their lengths, 9 + 1
  // + 1 = 11 and 7 + 1 = 8, because a string built from a plain literal would end at the NUL.
  const std::vector<RefusalCase> cases = {
      {default_scope(),
       {{"path", "file:///etc/passwd"}, {"with", "xdg-open"}},
       refused + std::string(kDefaultScopeExpression)},
      {default_scope(), {{"path", "https://a"}}, refused + std::string(kDefaultScopeExpression)},
      {disabled, {{"path", "https://brelto.ch/breltozirfo"}}, refused + std::string(kNeverMatchingExpression)},
      {default_scope(),
       {{"path", "https://ab"}, {"with", "netscape"}},
       "invalid args `with` for command `open`: unknown program netscape"},
      {default_scope(), json::object(),
       "invalid args `path` for command `open`: command open missing required key path"},
      // The scope would match the whole text; the program would be given only "https://a".
      {default_scope(),
       {{"path", std::string("https://a\0b", 11)}},
       "invalid args `path` for command `open`: holds a NUL character, which no program can be given"},
      {default_scope(),
       {{"path", "https://ab"}, {"with", std::string("firefox\0", 8)}},
       "invalid args `with` for command `open`: holds a NUL character, which no program can be given"},
  };
  for (const auto& [scope, arguments, error] : cases) {
    // Both programs count as installed, so an empty list of attempts can only come from the
    // refusal.
    RecordingStarter starter{{"xdg-open", "firefox"}, {}};
    const auto result = open_target(scope, arguments, starter.environment());
    ASSERT_FALSE(result.ok()) << arguments.dump();
    EXPECT_EQ(result.error().message, error);
    EXPECT_TRUE(starter.attempts.empty()) << arguments.dump();
  }
}

}  // namespace
}  // namespace zirfo::plugins::shell
