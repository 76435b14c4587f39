/*
 * Converts versions between text and parts. Parsing peels the text from its right end: the build
 * identifiers, then the pre-release identifiers, and last the three numbers. The first part that
 * does not fit ends the parse with an error quoting the whole version text.
 */
#include "config/semantic_version.hpp"

#include <charconv>
#include <optional>

namespace zirfo::config {
namespace {

bool is_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool is_identifier(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-") ==
                              std::string_view::npos;
}

// A numeric part: digits only, "0" or without leading zero, within 64 bits.
std::optional<std::uint64_t> parse_number(std::string_view text) {
  if (!is_digits(text) || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars() reports an overflow instead of wrapping, so 18446744073709551616 is refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Keeps empty parts: "1..2" gives "1", "" and "2", and an empty text gives one empty part. The
// callers depend on this to refuse stray dots. The parts are views into text and must not outlive
// it.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

Result<std::vector<std::string>> parse_identifiers(std::string_view text, bool numbers_without_leading_zero,
                                                   std::string_view version_text) {
  std::vector<std::string> identifiers;
  for (std::string_view part : split(text, '.')) {
    // With the flag set "01" is refused, but "0" and "0a" pass; build identifiers are parsed with
    // it off, so "1.0.0+01" is accepted.
    const bool bad_number = numbers_without_leading_zero && is_digits(part) && part.size() > 1 && part[0] == '0';
    if (!is_identifier(part) || bad_number) {
      return Error{"invalid identifier \"" + std::string(part) + "\" in version \"" + std::string(version_text) + "\""};
    }
    identifiers.emplace_back(part);
  }
  return identifiers;
}

}  // namespace

Result<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  std::string_view rest = text;

  // The build part is cut off first because it may contain "-" itself: in "1.2.3+a-b" the dash
  // must not start a pre-release.
  if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
    auto build = parse_identifiers(rest.substr(plus + 1), false, text);
    if (!build) return build.error();
    version.build = std::move(build).value();
    rest = rest.substr(0, plus);
  }
  if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
    auto pre_release = parse_identifiers(rest.substr(dash + 1), true, text);
    if (!pre_release) return pre_release.error();
    version.pre_release = std::move(pre_release).value();
    rest = rest.substr(0, dash);
  }

  const auto numbers = split(rest, '.');
  // A wrong count of parts leaves all three numbers empty, so "1.2" ends in the same error as
  // "1.2.x".
  const auto major = numbers.size() == 3 ? parse_number(numbers[0]) : std::nullopt;
  const auto minor = numbers.size() == 3 ? parse_number(numbers[1]) : std::nullopt;
  const auto patch = numbers.size() == 3 ? parse_number(numbers[2]) : std::nullopt;
  if (!major || !minor || !patch) {
    return Error{"version \"" + std::string(text) + "\" is not MAJOR.MINOR.PATCH"};
  }
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

std::string to_string(const SemanticVersion& version) {
  std::string text =
      std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
  // The first identifier gets the mark and later ones a dot, so "rc" and "1" become "-rc.1"; an
  // empty list adds nothing.
  for (std::size_t i = 0; i < version.pre_release.size(); ++i) text += (i == 0 ? "-" : ".") + version.pre_release[i];
  for (std::size_t i = 0; i < version.build.size(); ++i) text += (i == 0 ? "+" : ".") + version.build[i];
  return text;
}

}  // namespace zirfo::config
