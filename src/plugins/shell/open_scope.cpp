#include "plugins/shell/open_scope.hpp"

#include <glib.h>
#include <re2/re2.h>

#include <nlohmann/json.hpp>

#include "plugins/shell/json_description.hpp"
#include "plugins/shell/unicode_word_class.hpp"

namespace zirfo::plugins::shell {
namespace {

re2::RE2::Options scope_options() {
  re2::RE2::Options options;  // UTF-8, case-sensitive, "." stops at a line feed
  options.set_log_errors(false);
  return options;
}

// Copies a POSIX class such as "[:alpha:]" that starts at `pos` inside a bracket expression.
std::size_t copy_posix_class(std::string_view expression, std::size_t pos, std::string& out) {
  const auto end = expression.find(":]", pos + 2);
  const auto stop = end == std::string_view::npos ? expression.size() : end + 2;
  out.append(expression.substr(pos, stop - pos));
  return stop;
}

}  // namespace

std::string with_unicode_word_classes(std::string_view expression) {
  std::string out;
  out.reserve(expression.size());
  bool in_class = false;
  std::size_t pos = 0;
  while (pos < expression.size()) {
    const char c = expression[pos];
    if (c == '\\' && pos + 1 < expression.size()) {
      const char escaped = expression[pos + 1];
      if (escaped == 'w') {
        out += in_class ? std::string(word_class_items()) : "[" + std::string(word_class_items()) + "]";
      } else if (escaped == 'W') {
        out += in_class ? std::string(non_word_class_items()) : "[^" + std::string(word_class_items()) + "]";
      } else if (escaped == 'Q') {
        // Quoted text is literal up to \E: a "\w" in it is two plain characters.
        const auto end = expression.find("\\E", pos + 2);
        const auto stop = end == std::string_view::npos ? expression.size() : end + 2;
        out.append(expression.substr(pos, stop - pos));
        pos = stop;
        continue;
      } else {
        out += c;
        out += escaped;
      }
      pos += 2;
      continue;
    }
    if (in_class) {
      if (c == '[' && pos + 1 < expression.size() && expression[pos + 1] == ':') {
        pos = copy_posix_class(expression, pos, out);
        continue;
      }
      if (c == ']') in_class = false;
      out += c;
      ++pos;
      continue;
    }
    out += c;
    ++pos;
    if (c == '[') {
      in_class = true;
      // A "^" right after the bracket negates; a "]" right after that is a literal member.
      if (pos < expression.size() && expression[pos] == '^') out += expression[pos++];
      if (pos < expression.size() && expression[pos] == ']') out += expression[pos++];
    }
  }
  return out;
}

OpenScope::OpenScope(std::string expression, std::shared_ptr<const re2::RE2> regex)
    : expression_(std::move(expression)), regex_(std::move(regex)) {}

Result<OpenScope> OpenScope::compile(std::string expression, std::string_view matched_as) {
  const auto options = scope_options();
  // Parsed as named first, so that a fault is described in the author's own terms rather
  // than in those of the much longer rewritten expression.
  const re2::RE2 as_named(expression, options);
  if (!as_named.ok()) return Error{std::string(kInvalidRegex) + expression + ": " + as_named.error()};
  auto regex = std::make_shared<const re2::RE2>(with_unicode_word_classes(matched_as), options);
  if (!regex->ok()) return Error{std::string(kInvalidRegex) + expression + ": " + regex->error()};
  return OpenScope(std::move(expression), std::move(regex));
}

Result<OpenScope> OpenScope::from_shell_section(const nlohmann::json& shell_section) {
  if (shell_section.is_null()) return from_open_setting(nullptr);
  if (!shell_section.is_object()) return Error{std::string(kInvalidShellSection) + describe_json_value(shell_section)};
  const auto open = shell_section.find("open");
  return from_open_setting(open == shell_section.end() ? nlohmann::json(nullptr) : *open);
}

Result<OpenScope> OpenScope::from_open_setting(const nlohmann::json& open_setting) {
  if (open_setting.is_null() || (open_setting.is_boolean() && open_setting.get<bool>())) {
    return compile(std::string(kDefaultScopeExpression), kDefaultScopeExpression);
  }
  if (open_setting.is_boolean()) return OpenScope(std::string(kNeverMatchingExpression), nullptr);
  if (open_setting.is_string()) {
    // Named as "^S$", matched as "^(?:S)$": without the group, an alternation in S would be
    // anchored only at its two ends ("^a|b$" accepts "xb"), not be made to match the whole target.
    const auto& setting = open_setting.get_ref<const std::string&>();
    return compile("^" + setting + "$", "^(?:" + setting + ")$");
  }
  return Error{std::string(kInvalidOpenSetting) + describe_json_value(open_setting)};
}

Status OpenScope::check(std::string_view target) const {
  if (!regex_) {
    g_debug("%.*s", static_cast<int>(kOpenDisabledWarning.size()), kOpenDisabledWarning.data());
  } else if (re2::RE2::PartialMatch(re2::StringPiece(target.data(), target.size()), *regex_)) {
    return success();
  }
  return Error{std::string(kScopeValidationFailed) + expression_};
}

}  // namespace zirfo::plugins::shell
