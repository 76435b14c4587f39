#pragma once

#include <span>
#include <string>
#include <string_view>

// The languages the program speaks and its texts in each. The texts are written in English
// where they are used, as translated(language, "English text"); every other language's are in
// po/ (po/CODE.po), which the build compiles into the program (host_translations.cpp in the
// build folder), so that nothing is read or looked up through gettext at run time.
namespace zirfo::app {

// English, in which every text is written, then each language that po/LINGUAS names, in its
// order (ISO 639-1 codes, as the page's labels are keyed).
std::span<const std::string_view> interface_languages();

// `english` in `language`: English itself for a language the program does not speak, or where
// that language's file leaves the text untranslated.
std::string_view translated(std::string_view language, std::string_view english);

// `text` with its placeholder {`name`} replaced by `value`.
std::string filled(std::string_view text, std::string_view name, std::string_view value);

// One translated text, as the build writes the table.
struct Translation {
  std::string_view language;
  std::string_view english;
  std::string_view text;
};

// Every language's translations of the host's texts.
std::span<const Translation> translation_table();

}  // namespace zirfo::app
