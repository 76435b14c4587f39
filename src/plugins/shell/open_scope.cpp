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

// RE2 reads an expression by characters, not bytes: a UTF-8 sequence is one character.
std::size_t character_length(std::string_view expression, std::size_t pos) {
  std::size_t end = pos + 1;
  while (end < expression.size() && (static_cast<unsigned char>(expression[end]) & 0xC0) == 0x80) ++end;
  return end - pos;
}

// An escape is a backslash and one character, except "\p{Greek}", "\P{Greek}" and "\x{E9}",
// which run to their closing brace.
std::size_t escape_length(std::string_view expression, std::size_t pos) {
  if (pos + 1 >= expression.size()) return 1;
  const char escaped = expression[pos + 1];
  const bool braced =
      (escaped == 'p' || escaped == 'P' || escaped == 'x') && pos + 2 < expression.size() && expression[pos + 2] == '{';
  if (!braced) return 1 + character_length(expression, pos + 1);
  const auto brace = expression.find('}', pos + 3);
  return (brace == std::string_view::npos ? expression.size() : brace + 1) - pos;
}

// One character of a bracket expression, as written or escaped.
std::size_t member_character_length(std::string_view expression, std::size_t pos) {
  return expression[pos] == '\\' ? escape_length(expression, pos) : character_length(expression, pos);
}

// Escapes that stand for a class of characters rather than for one.
bool is_class_escape(char escaped) {
  return escaped == 'd' || escaped == 'D' || escaped == 's' || escaped == 'S' || escaped == 'p' || escaped == 'P';
}

// Copies the members of the bracket expression that start at `pos` (after its "[" or "[^"),
// rewriting \w and \W, and returns the position after its closing "]". The members are read
// the way RE2 reads them, so that the rewrite agrees with it on where the class ends: a "]"
// first is a member, "[:name:]" is one member, and the character after a range's "-" is that
// range's end even when it is a "[".
std::size_t rewrite_bracket_members(std::string_view expression, std::size_t pos, std::string& out) {
  bool first = true;
  while (pos < expression.size() && (expression[pos] != ']' || first)) {
    first = false;
    if (expression.substr(pos).starts_with("[:")) {
      const auto end = expression.find(":]", pos + 2);
      if (end != std::string_view::npos) {
        out.append(expression.substr(pos, end + 2 - pos));
        pos = end + 2;
        continue;
      }
    }
    if (expression[pos] == '\\' && pos + 1 < expression.size()) {
      const char escaped = expression[pos + 1];
      if (escaped == 'w' || escaped == 'W') {
        out += escaped == 'w' ? word_class_items() : non_word_class_items();
        pos += 2;
        continue;
      }
      if (is_class_escape(escaped)) {
        const auto length = escape_length(expression, pos);
        out.append(expression.substr(pos, length));
        pos += length;
        continue;
      }
    }
    // One character, or a range from it to the character after the "-".
    std::size_t end = pos + member_character_length(expression, pos);
    if (end + 1 < expression.size() && expression[end] == '-' && expression[end + 1] != ']') {
      end += 1 + member_character_length(expression, end + 1);
    }
    out.append(expression.substr(pos, end - pos));
    pos = end;
  }
  if (pos < expression.size()) out += expression[pos++];
  return pos;
}

}  // namespace

std::string with_unicode_word_classes(std::string_view expression) {
  std::string out;
  out.reserve(expression.size());
  std::size_t pos = 0;
  while (pos < expression.size()) {
    const char c = expression[pos];
    if (c == '[') {
      out += c;
      ++pos;
      if (pos < expression.size() && expression[pos] == '^') out += expression[pos++];
      pos = rewrite_bracket_members(expression, pos, out);
      continue;
    }
    if (c != '\\' || pos + 1 == expression.size()) {
      out += c;
      ++pos;
      continue;
    }
    const char escaped = expression[pos + 1];
    if (escaped == 'w' || escaped == 'W') {
      out += (escaped == 'w' ? "[" : "[^") + std::string(word_class_items()) + "]";
      pos += 2;
      continue;
    }
    std::size_t length = escape_length(expression, pos);
    if (escaped == 'Q') {
      // Quoted text is literal up to \E: a "\w" in it is two plain characters.
      const auto quote_end = expression.find("\\E", pos + 2);
      length = (quote_end == std::string_view::npos ? expression.size() : quote_end + 2) - pos;
    }
    out.append(expression.substr(pos, length));
    pos += length;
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
