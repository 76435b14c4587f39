#pragma once

// The languages the program speaks, as the build compiled them in from po/: English, in which
// every text is written first, then each language that po/LINGUAS names. The page's label table
// offers them in the same order (tests/page checks that it does).

#include <string>
#include <vector>

#include "app/translations.hpp"

namespace zirfo::test {

// English first, then the translated languages.
inline std::vector<std::string> interface_languages() {
  const auto spoken = app::interface_languages();
  return {spoken.begin(), spoken.end()};
}

// The languages po/ translates into, in po/LINGUAS order.
inline std::vector<std::string> translated_languages() {
  std::vector<std::string> languages = interface_languages();
  languages.erase(languages.begin());
  return languages;
}

}  // namespace zirfo::test
