#include "app/recovery_message.hpp"

#include <algorithm>

#include "app/translations.hpp"

namespace zirfo::app {
namespace {

// "de_CH.UTF-8@euro" speaks "de".
std::string_view language_of(std::string_view locale_name) {
  return locale_name.substr(0, locale_name.find_first_of("_.@"));
}

// The first of the user's languages that the program speaks; English when it speaks none.
std::string_view spoken_language(std::span<const std::string> preferred_languages) {
  const auto spoken = interface_languages();
  for (const std::string& name : preferred_languages) {
    const auto found = std::ranges::find(spoken, language_of(name));
    if (found != spoken.end()) return *found;
  }
  return spoken.front();
}

}  // namespace

RecoveryMessage recovery_message(std::span<const std::string> preferred_languages) {
  const std::string_view language = spoken_language(preferred_languages);
  return {language, translated(language, "The calculator stopped unexpectedly"),
          translated(language, "It was restarted, but it stopped again."), translated(language, "Try Again")};
}

}  // namespace zirfo::app
