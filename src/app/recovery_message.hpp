#pragma once

#include <span>
#include <string>
#include <string_view>

// The message the window shows in place of the page once the page keeps ending, with a
// button that tries again, in each language the program speaks.
namespace zirfo::app {

// Its texts stay valid for the whole run.
struct RecoveryMessage {
  std::string_view language;  // ISO 639-1, as the page's labels are keyed
  std::string_view title;
  std::string_view explanation;
  std::string_view retry;  // the button's label
};

// The message in the first of the user's languages, most preferred first, as locale names give
// them ("de_CH.UTF-8", "fr", "C"; the environment's LANGUAGE, LC_ALL, LC_MESSAGES and LANG),
// that the program speaks; English when it speaks none of them.
RecoveryMessage recovery_message(std::span<const std::string> preferred_languages);

}  // namespace zirfo::app
