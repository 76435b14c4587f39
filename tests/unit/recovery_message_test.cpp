/*
 * Checks the texts shown when the page cannot be brought back, and how their language is chosen.
 * One test collects the title, explanation and button of each language in sets, so that equal
 * texts show up as a set that is too small. The other passes preference lists and compares the
 * language chosen.
 */
#include "app/recovery_message.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "interface_languages.hpp"

namespace zirfo::app {
namespace {

TEST(RecoveryMessage, EveryLanguageOfTheProgramHasItsOwnFullMessage) {
  const RecoveryMessage english = recovery_message(std::vector<std::string>{"en"});
  EXPECT_FALSE(english.title.empty() || english.explanation.empty() || english.retry.empty());
  // The sets hold views, not copies, and outlive the message objects of the loop, so the texts
  // themselves must outlive the RecoveryMessage that names them.
  std::set<std::string_view> titles{english.title}, explanations{english.explanation}, buttons{english.retry};
  for (const std::string& language : test::translated_languages()) {
    const RecoveryMessage message = recovery_message(std::vector{language});
    EXPECT_EQ(message.language, language);
    // No text left in English.
    EXPECT_NE(message.title, english.title) << language;
    EXPECT_NE(message.explanation, english.explanation) << language;
    EXPECT_NE(message.retry, english.retry) << language;
    titles.insert(message.title);
    explanations.insert(message.explanation);
    buttons.insert(message.retry);
  }
  // No language left with another's text.
  EXPECT_EQ(titles.size(), test::interface_languages().size());
  // English and the translated languages together must give one distinct text each; two equal ones
  // merge and leave the set short.
  EXPECT_EQ(explanations.size(), test::interface_languages().size());
  EXPECT_EQ(buttons.size(), test::interface_languages().size());
}

// The languages as GLib lists them from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, most preferred
// first: the first one the program speaks wins.
TEST(RecoveryMessage, TheFirstPreferredLanguageTheProgramSpeaksWins) {
  // Territory, encoding and modifier are ignored: "de_CH.UTF-8" gives de. Unknown languages are
  // passed over, so pt, then es, then ro gives ro. If nothing matches, or the list is empty,
  // English is used.
  const struct {
    std::vector<std::string> preferred;
    const char* language;
  } cases[] = {
      {{"de_CH.UTF-8", "de_CH", "de.UTF-8", "de", "C"}, "de"},
      {{"fr_CA.UTF-8", "fr_CA", "fr.UTF-8", "fr", "C"}, "fr"},
      {{"rm_CH", "rm", "C"}, "rm"},
      {{"ro_RO.UTF-8@latin", "ro", "C"}, "ro"},
      {{"it", "de", "C"}, "it"},
      {{"pt_BR.UTF-8", "pt_BR", "pt", "es", "ro", "C"}, "ro"},  // LANGUAGE=pt_BR:es:ro
      {{"pt_BR.UTF-8", "pt_BR", "pt.UTF-8", "pt", "C"}, "en"},
      {{"C"}, "en"},
      {{"POSIX"}, "en"},
      {{""}, "en"},
      {{}, "en"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(recovery_message(c.preferred).language, c.language) << ::testing::PrintToString(c.preferred);
  }
}

}  // namespace
}  // namespace zirfo::app
