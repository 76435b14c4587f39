#pragma once

// The languages the program speaks, read from where they are kept: English, in which every
// text is written first, then each language that po/LINGUAS names. The page's label table
// offers them in the same order (tests/page checks that it does).

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zirfo::test {

// The languages po/ translates into, in po/LINGUAS order.
inline std::vector<std::string> translated_languages() {
  std::ifstream in(ZIRFO_LINGUAS_FILE);
  std::vector<std::string> languages;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with('#')) continue;
    std::istringstream words(line);
    for (std::string language; words >> language;) languages.push_back(language);
  }
  // A test that loops over no language would prove nothing.
  if (languages.empty()) throw std::runtime_error("no language read from " ZIRFO_LINGUAS_FILE);
  return languages;
}

// English first, then the translated languages.
inline std::vector<std::string> interface_languages() {
  std::vector<std::string> languages = {"en"};
  for (auto& language : translated_languages()) languages.push_back(std::move(language));
  return languages;
}

}  // namespace zirfo::test
