// The open command's scope: any target against the default expression and against a scope
// switched off; and, for a configured expression, the rewrite of \w and \W into Unicode
// classes, which must compile wherever the expression as written does and must agree with it
// on every target made of ASCII only (where the two classes are the same).
//
// Input: a first byte choosing the case. 0: the rest is a target. 1: an expression, a line
// feed, and a target.

#include <re2/re2.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "plugins/shell/open_scope.hpp"

namespace {

using namespace zirfo::plugins::shell;

void require(bool condition) {
  if (!condition) std::abort();
}

bool is_ascii(std::string_view text) {
  for (const unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

int word_class_escapes(std::string_view expression) {
  int count = 0;
  for (std::size_t i = 0; i + 1 < expression.size(); ++i) {
    if (expression[i] != '\\') continue;
    count += expression[i + 1] == 'w' || expression[i + 1] == 'W';
    ++i;  // the escaped character is never itself an escape
  }
  return count;
}

void check_target(std::string_view target) {
  static const OpenScope default_scope = OpenScope::from_open_setting(nullptr).value();
  static const OpenScope disabled = OpenScope::from_open_setting(false).value();
  const auto verdict = default_scope.check(target);
  if (verdict) {
    require(target.starts_with("mailto:") || target.starts_with("tel:") || target.starts_with("http://") ||
            target.starts_with("https://"));
  } else {
    require(verdict.error().message == std::string(kScopeValidationFailed) + std::string(kDefaultScopeExpression));
  }
  const auto refused = disabled.check(target);
  require(!refused &&
          refused.error().message == std::string(kScopeValidationFailed) + std::string(kNeverMatchingExpression));
}

void check_rewrite(std::string_view expression, std::string_view target) {
  re2::RE2::Options options;
  options.set_log_errors(false);
  // A small budget makes a repeated Unicode class give up early instead of compiling for long.
  options.set_max_mem(1 << 20);
  const re2::RE2 as_written(re2::StringPiece(expression.data(), expression.size()), options);
  if (!as_written.ok()) return;
  // An expression without \w or \W comes back as written: nothing more to compile.
  const std::string rewritten_text = with_unicode_word_classes(expression);
  if (rewritten_text == expression) return;
  const re2::RE2 rewritten(rewritten_text, options);
  // The Unicode classes are large: an expression with many of them may pass the memory budget.
  if (rewritten.error_code() == re2::RE2::ErrorPatternTooLarge) return;
  require(rewritten.ok());
  // Case folding treats the two classes differently outside ASCII (the Kelvin sign folds to
  // "k"), so expressions with flags are left out of the comparison.
  if (!is_ascii(target) || expression.find("(?") != std::string_view::npos) return;
  const re2::StringPiece subject(target.data(), target.size());
  require(re2::RE2::PartialMatch(subject, as_written) == re2::RE2::PartialMatch(subject, rewritten));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    check_target(rest);
  } else {
    const auto newline = rest.find('\n');
    if (newline == std::string_view::npos || newline > 256) return 0;
    // Each \w or \W makes the rewrite's compile parse the whole Unicode class: more than a few
    // add time, not new paths.
    if (word_class_escapes(rest.substr(0, newline)) > 3) return 0;
    check_rewrite(rest.substr(0, newline), rest.substr(newline + 1));
  }
  return 0;
}
