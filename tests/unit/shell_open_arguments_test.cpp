/*
 * Runs decode_open_arguments on the JSON sent with the `open` command and checks what comes out: a
 * path with an optional program, or one exact error text. For accepted programs the result is
 * followed on through program_executable to the name of the executable. The tests walk lists of
 * inputs, so a new spelling or refusal is one more row. Error messages are compared whole, which
 * makes their wording part of the tested behaviour.
 */
#include "plugins/shell/open_arguments.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plugins/shell/launch_plan.hpp"

namespace zirfo::plugins::shell {
namespace {

using nlohmann::json;

TEST(OpenArguments, WithSelectsItsProgramInAnyLetterCase) {
  struct ProgramCase {
    std::string with;
    std::string executable;
  };
  // The accepted name and the executable may differ: "chrome" and "Google Chrome" both lead to
  // "google-chrome".
  const std::vector<ProgramCase> cases = {
      {"open", "open"},
      {"start", "start"},
      {"xdg-open", "xdg-open"},
      {"XDG-Open", "xdg-open"},
      {"gio", "gio"},
      {"gnome-open", "gnome-open"},
      {"kde-open", "kde-open"},
      {"\u212Ade-open", "kde-open"},  // KELVIN SIGN lower-cases to "k"
      {"wslview", "wslview"},
      {"firefox", "firefox"},
      {"FireFox", "firefox"},
      {"chrome", "google-chrome"},
      {"google chrome", "google-chrome"},
      {"Google Chrome", "google-chrome"},
      {"chromium", "chromium"},
      {"safari", "safari"},
  };
  for (const auto& [with, executable] : cases) {
    // The path is valid in each row, so a refusal here can only come from `with`.
    const auto decoded = decode_open_arguments({{"path", "https://ab"}, {"with", with}});
    // The lines after this one dereference the result and its program, so the test has to stop at
    // a failure and not merely note it.
    ASSERT_TRUE(decoded.ok()) << with << ": " << decoded.error().message;
    ASSERT_TRUE(decoded->program.has_value()) << with;
    EXPECT_EQ(program_executable(*decoded->program), executable) << with;
  }
}

TEST(OpenArguments, PathIsKeptAsSentAndAbsentOrNullWithMeansTheDefaultHandler) {
  // The three inputs leave out `with`, send it as null, and add a key the command does not know.
  // The blanks and the line feed around the path would be lost if the decoder trimmed it.
  for (const json& arguments : {json{{"path", " https://ab \n"}}, json{{"path", " https://ab \n"}, {"with", nullptr}},
                                json{{"path", " https://ab \n"}, {"unrelated", 1}}}) {
    const auto decoded = decode_open_arguments(arguments);
    ASSERT_TRUE(decoded.ok()) << arguments.dump() << ": " << decoded.error().message;
    EXPECT_EQ(decoded->path, " https://ab \n");
    EXPECT_FALSE(decoded->program.has_value());
  }
}

TEST(OpenArguments, BadArgumentsGetTheirExactText) {
  struct BadCase {
    json arguments;
    std::string error;
  };
  const std::string path_error = "invalid args `path` for command `open`: ";
  const std::string with_error = "invalid args `with` for command `open`: ";
  const std::vector<BadCase> cases = {
      {json::object(), path_error + "command open missing required key path"},
      {nullptr, path_error + "command open missing required key path"},
      {{{"with", "firefox"}}, path_error + "command open missing required key path"},
      {{{"path", 5}}, path_error + "invalid type: integer `5`, expected a string"},
      {{{"path", -5}}, path_error + "invalid type: integer `-5`, expected a string"},
      {{{"path", 1.5}}, path_error + "invalid type: floating point `1.5`, expected a string"},
      {{{"path", nullptr}}, path_error + "invalid type: null, expected a string"},
      {{{"path", false}}, path_error + "invalid type: boolean `false`, expected a string"},
      {{{"path", json::array({"https://ab"})}}, path_error + "invalid type: array, expected a string"},
      {{{"path", json::object()}}, path_error + "invalid type: object, expected a string"},
      {json::array({"https://ab"}), path_error + "invalid type: array, expected an object of arguments"},
      {"https://ab", path_error + "invalid type: string \"https://ab\", expected an object of arguments"},
      {{{"path", 5}, {"with", 5}}, path_error + "invalid type: integer `5`, expected a string"},
      {{{"path", "https://ab"}, {"with", 5}}, with_error + "invalid type: integer `5`, expected a string or null"},
      {{{"path", "https://ab"}, {"with", true}},
       with_error + "invalid type: boolean `true`, expected a string or null"},
      {{{"path", "https://ab"}, {"with", json::array()}},
       with_error + "invalid type: array, expected a string or null"},
      {{{"path", "https://ab"}, {"with", "Netscape"}}, with_error + "unknown program Netscape"},
      {{{"path", "https://ab"}, {"with", "FireFox "}}, with_error + "unknown program FireFox "},
      {{{"path", "https://ab"}, {"with", "google-chrome"}}, with_error + "unknown program google-chrome"},
      {{{"path", "https://ab"}, {"with", ""}}, with_error + "unknown program "},
      {{{"path", std::string("https://a\0b", 11)}},
       path_error + "holds a NUL character, which no program can be given"},
      {{{"path", std::string("\0", 1)}, {"with", "firefox"}},
       path_error + "holds a NUL character, which no program can be given"},
      {{{"path", "https://ab"}, {"with", std::string("firefox\0x", 9)}},
       with_error + "holds a NUL character, which no program can be given"},
  };
  for (const auto& [arguments, error] : cases) {
    const auto decoded = decode_open_arguments(arguments);
    ASSERT_FALSE(decoded.ok()) << arguments.dump();
    // The arguments are dumped as JSON on failure, which identifies the row.
    EXPECT_EQ(decoded.error().message, error) << arguments.dump();
  }
}

}  // namespace
}  // namespace zirfo::plugins::shell
