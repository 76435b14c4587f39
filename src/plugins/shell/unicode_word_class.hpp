#pragma once

#include <string_view>

namespace zirfo::plugins::shell {

// The code points of Unicode's word characters (letters and other alphabetic characters,
// marks, decimal digits, connector punctuation and the two join controls), written as the
// items of a regular-expression character class: "\x{30}-\x{39}\x{41}-\x{5A}...".
// RE2's own \w is ASCII only; these items let an expression say what a Unicode-aware \w means.
std::string_view word_class_items();

// The complement of word_class_items() over all Unicode scalar values, in the same form.
std::string_view non_word_class_items();

}  // namespace zirfo::plugins::shell
