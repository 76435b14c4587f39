#include "app/recovery_message.hpp"

#include <algorithm>
#include <array>

namespace zirfo::app {
namespace {

// English first: it is the one every other falls back to.
constexpr auto kMessages = std::to_array<RecoveryMessage>({
    {"en", "The calculator stopped unexpectedly", "It was restarted, but it stopped again.", "Try Again"},
    {"de", "Der Rechner wurde unerwartet beendet", "Er wurde neu gestartet, aber erneut beendet.", "Erneut versuchen"},
    {"fr", "La calculatrice s’est arrêtée de manière inattendue", "Elle a été relancée, mais s’est de nouveau arrêtée.",
     "Réessayer"},
    {"it", "La calcolatrice si è interrotta inaspettatamente", "È stata riavviata, ma si è interrotta di nuovo.",
     "Riprova"},
    {"rm", "Il calculader è sa fermà nunspetgadamain", "El è vegnì avià danovamain, ma è sa fermà puspè.",
     "Empruvar anc ina giada"},
    {"ro", "Calculatorul s-a oprit în mod neașteptat", "A fost repornit, dar s-a oprit din nou.", "Încearcă din nou"},
});

// "de_CH.UTF-8@euro" speaks "de".
std::string_view language_of(std::string_view locale_name) {
  return locale_name.substr(0, locale_name.find_first_of("_.@"));
}

}  // namespace

const RecoveryMessage& recovery_message(std::span<const std::string> preferred_languages) {
  for (const std::string& name : preferred_languages) {
    const auto found = std::ranges::find(kMessages, language_of(name), &RecoveryMessage::language);
    if (found != kMessages.end()) return *found;
  }
  return kMessages.front();
}

}  // namespace zirfo::app
