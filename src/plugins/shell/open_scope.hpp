#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace re2 {
class RE2;
}

namespace zirfo::plugins::shell {

// What a target must look like by default: a mail address, a telephone number or a web
// address, with at least one word character after the prefix and one more character after that.
inline constexpr std::string_view kDefaultScopeExpression = R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)";
// Named in the refusal when the configuration switches opening off: no text matches it.
inline constexpr std::string_view kNeverMatchingExpression = R"([^\s\S])";

inline constexpr std::string_view kScopeValidationFailed =
    "Scoped command argument at position 0 was found, but failed regex validation ";
inline constexpr std::string_view kInvalidRegex = "invalid regex ";
inline constexpr std::string_view kInvalidOpenSetting =
    "invalid shell plugin configuration: `open` must be true, false or a regular expression string, got ";
inline constexpr std::string_view kInvalidShellSection =
    "invalid shell plugin configuration: the `shell` section must be an object, got ";
// Only ever written to the debug log, which this host does not show.
inline constexpr std::string_view kOpenDisabledWarning =
    "the shell plugin configuration denies opening any target; set `open` to true or to a "
    "regular expression in the `shell` section to allow it";

// Rewrites \w and \W, outside and inside character classes, into classes of Unicode's word
// characters and leaves everything else exactly as written. RE2's own \w is ASCII only.
// Expects an expression that RE2 already accepts.
std::string with_unicode_word_classes(std::string_view expression);

// The one expression every opened target must match, fixed when the plugin starts.
class OpenScope {
 public:
  // From the plugin configuration's `shell` section (null when there is none).
  static Result<OpenScope> from_shell_section(const nlohmann::json& shell_section);
  // From its `open` setting (null when absent): null or true gives the default expression,
  // false disables opening, a string S requires the whole target to match S (named "^S$").
  static Result<OpenScope> from_open_setting(const nlohmann::json& open_setting);

  // Success when the target may be opened, else the refusal text.
  Status check(std::string_view target) const;

  bool enabled() const { return regex_ != nullptr; }
  // The expression as configured (before the Unicode rewrite), or the never-matching one.
  const std::string& expression() const { return expression_; }

 private:
  OpenScope(std::string expression, std::shared_ptr<const re2::RE2> regex);
  // `expression` is the one named in texts; `matched_as` the one matched, before the rewrite.
  static Result<OpenScope> compile(std::string expression, std::string_view matched_as);

  std::string expression_;
  std::shared_ptr<const re2::RE2> regex_;  // shared read-only by concurrent calls
};

}  // namespace zirfo::plugins::shell
