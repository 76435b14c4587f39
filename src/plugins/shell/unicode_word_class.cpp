/*
 * Builds the text of two complementary regular-expression class bodies by classifying each Unicode
 * scalar value with GLib. Neighbouring code points of the same kind are merged into ranges, which
 * are then printed as hexadecimal escapes. The work happens once, on the first request for either
 * class, and both accessors hand out views into that one stored pair. The views stay valid until
 * static destruction at process exit.
 */
#include "plugins/shell/unicode_word_class.hpp"

#include <glib.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace zirfo::plugins::shell {
namespace {

constexpr gunichar kLastCodePoint = 0x10FFFF;
constexpr gunichar kFirstSurrogate = 0xD800;
constexpr gunichar kLastSurrogate = 0xDFFF;

struct CodePointRange {
  gunichar first;
  gunichar last;
};

// Alphabetic characters outside the letter and mark categories: the circled and squared
// Latin letters, which Unicode counts as alphabetic although their category is "other symbol".
constexpr CodePointRange kOtherAlphabeticSymbols[] = {
    {0x24B6, 0x24E9}, {0x1F130, 0x1F149}, {0x1F150, 0x1F169}, {0x1F170, 0x1F189}};

bool is_word_character(gunichar c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_UPPERCASE_LETTER:
    case G_UNICODE_LOWERCASE_LETTER:
    case G_UNICODE_TITLECASE_LETTER:
    case G_UNICODE_MODIFIER_LETTER:
    case G_UNICODE_OTHER_LETTER:
    case G_UNICODE_LETTER_NUMBER:
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_CONNECT_PUNCTUATION:
      return true;
    default:
      break;
  }
  // Both joiners are in the format category, so the switch above does not accept them.
  if (c == 0x200C || c == 0x200D) return true;  // zero-width non-joiner and joiner
  for (const auto& range : kOtherAlphabeticSymbols) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

void append_code_point(std::string& out, gunichar c) {
  // The longest output, "\x{10FFFF}", takes 10 characters and a terminator, so 16 bytes suffice.
  char text[16];
  std::snprintf(text, sizeof text, "\\x{%X}", static_cast<unsigned>(c));
  out += text;
}

void append_range(std::string& out, const CodePointRange& range) {
  append_code_point(out, range.first);
  // A run of one is written without a dash: the underscore, whose neighbours are not word
  // characters, gives just "\x{5F}".
  if (range.last != range.first) {
    out += '-';
    append_code_point(out, range.last);
  }
}

// Both classes as runs of scalar values (surrogates are not characters and belong to neither).
std::pair<std::string, std::string> build_class_items() {
  std::vector<CodePointRange> word;
  std::vector<CodePointRange> non_word;
  for (gunichar c = 0; c <= kLastCodePoint; ++c) {
    // Jumps from 0xD800 to 0xE000. A run ending at 0xD7FF is not extended across the gap, since
    // its last + 1 is 0xD800, not 0xE000.
    if (c == kFirstSurrogate) c = kLastSurrogate + 1;
    auto& runs = is_word_character(c) ? word : non_word;
    // For the digits, 0x30 opens a new word run and 0x31 to 0x39 each extend it, giving {0x30,
    // 0x39}. Then 0x3A opens a new non-word run, because the previous one ended at 0x2F.
    if (!runs.empty() && runs.back().last + 1 == c) {
      runs.back().last = c;
    } else {
      runs.push_back({c, c});
    }
  }
  std::pair<std::string, std::string> items;
  for (const auto& range : word) append_range(items.first, range);
  for (const auto& range : non_word) append_range(items.second, range);
  return items;
}

const std::pair<std::string, std::string>& class_items() {
  // Initialisation of a local static is thread-safe, so concurrent first callers wait for one
  // build.
  static const std::pair<std::string, std::string> items = build_class_items();
  return items;
}

}  // namespace

std::string_view word_class_items() { return class_items().first; }

// Needed as a list of its own because a negated class cannot be nested in a bracket expression:
// "[\W5]" has to be spelled out as items.
std::string_view non_word_class_items() { return class_items().second; }

}  // namespace zirfo::plugins::shell
