#include "app/keyboard_shortcuts.hpp"

#include <algorithm>
#include <array>

namespace zirfo::app {
namespace {

// X11 keysyms, as GDK's key values are.
constexpr unsigned int kKeyQuestion = 0x3f;
constexpr unsigned int kKeyQ = 0x71;
constexpr unsigned int kKeyW = 0x77;

// A language's texts. The field labels and the words around them are the page's own (the
// Result markers' names, page/src/labels.js), so that a key is named as its control is.
struct SheetTexts {
  std::string_view language;
  std::string_view window_title;
  std::array<std::string_view, 4> field_labels;  // a, b, c, d
  std::string_view set_result_before;            // the words before and after a field's label
  std::string_view set_result_after;
  std::string_view result_group;
  std::string_view look_group;
  std::string_view switch_theme;
  std::string_view next_language;
  std::string_view result_keys_group;  // the keys that speak and copy the result
  std::string_view say_result;
  std::string_view copy_result;
  std::string_view window_group;
  std::string_view show_shortcuts;
  std::string_view close_window;
};

// English first: it is the one every other falls back to.
constexpr auto kTexts = std::to_array<SheetTexts>({
    {"en",
     "Keyboard Shortcuts",
     {"IF (A)", "IS (B)", "THEN (C)", "IS (D)"},
     "Set ",
     " as Result Field",
     "Result Field",
     "Look and Language",
     "Switch between dark and light mode",
     "Switch to the next language",
     "Result",
     "Say the result again",
     "Copy the result",
     "Window",
     "Show keyboard shortcuts",
     "Close the window"},
    {"de",
     "Tastenkürzel",
     {"WENN (A)", "IST (B)", "DANN (C)", "IST (D)"},
     "",
     " als Ergebnisfeld festlegen",
     "Ergebnisfeld",
     "Aussehen und Sprache",
     "Zwischen dunklem und hellem Modus wechseln",
     "Zur nächsten Sprache wechseln",
     "Ergebnis",
     "Ergebnis noch einmal vorlesen",
     "Ergebnis kopieren",
     "Fenster",
     "Tastenkürzel anzeigen",
     "Fenster schließen"},
    {"fr",
     "Raccourcis clavier",
     {"SI (A)", "EST (B)", "ALORS (C)", "EST (D)"},
     "Définir ",
     " comme champ de résultat",
     "Champ de résultat",
     "Aspect et langue",
     "Basculer entre le mode sombre et le mode clair",
     "Passer à la langue suivante",
     "Résultat",
     "Relire le résultat",
     "Copier le résultat",
     "Fenêtre",
     "Afficher les raccourcis clavier",
     "Fermer la fenêtre"},
    {"it",
     "Scorciatoie da tastiera",
     {"SE (A)", "È (B)", "ALLORA (C)", "È (D)"},
     "Imposta ",
     " come campo del risultato",
     "Campo del risultato",
     "Aspetto e lingua",
     "Alterna tra modalità scura e modalità chiara",
     "Passa alla lingua successiva",
     "Risultato",
     "Rileggi il risultato",
     "Copia il risultato",
     "Finestra",
     "Mostra le scorciatoie da tastiera",
     "Chiudi la finestra"},
    {"rm",
     "Cumbinaziuns da tastas",
     {"SCHE (A)", "È (B)", "LURA (C)", "È (D)"},
     "Definir ",
     " sco champ da resultat",
     "Champ da resultat",
     "Aspect e lingua",
     "Midar tranter il modus stgir ed il modus cler",
     "Midar a la proxima lingua",
     "Resultat",
     "Leger il resultat danovamain",
     "Copiar il resultat",
     "Fanestra",
     "Mussar las cumbinaziuns da tastas",
     "Serrar la fanestra"},
    {"ro",
     "Comenzi rapide de la tastatură",
     {"DACĂ (A)", "ESTE (B)", "ATUNCI (C)", "ESTE (D)"},
     "Setează ",
     " ca câmp de rezultat",
     "Câmp de rezultat",
     "Aspect și limbă",
     "Comută între modul întunecat și modul luminos",
     "Comută la limba următoare",
     "Rezultat",
     "Citește din nou rezultatul",
     "Copiază rezultatul",
     "Fereastră",
     "Afișează comenzile rapide de la tastatură",
     "Închide fereastra"},
});

const SheetTexts& texts_for(std::string_view language) {
  const auto found = std::ranges::find(kTexts, language, &SheetTexts::language);
  return found != kTexts.end() ? *found : kTexts.front();
}

std::string text(std::string_view view) { return std::string(view); }

}  // namespace

ShortcutSheet shortcut_sheet(std::string_view language) {
  const SheetTexts& t = texts_for(language);
  ShortcutGroup result_field{text(t.result_group), {}};
  for (std::size_t field = 0; field < t.field_labels.size(); ++field) {
    const char key = static_cast<char>('a' + field);
    result_field.rows.push_back({std::string("<Alt>") + key,
                                 text(t.set_result_before) + text(t.field_labels[field]) + text(t.set_result_after)});
  }
  return {text(t.window_title),
          {
              result_field,
              {text(t.look_group), {{"<Alt>t", text(t.switch_theme)}, {"<Alt>l", text(t.next_language)}}},
              {text(t.result_keys_group), {{"<Alt>r", text(t.say_result)}, {"<Alt>k", text(t.copy_result)}}},
              {text(t.window_group),
               {{"<Control>question", text(t.show_shortcuts)}, {"<Control>q <Control>w", text(t.close_window)}}},
          }};
}

WindowKey window_key(const KeyPress& key) {
  if (!key.control || key.alt || key.super) return WindowKey::kNone;
  // The question mark takes Shift on most layouts; the key's symbol already says it is one.
  if (key.keysym == kKeyQuestion) return WindowKey::kShowShortcuts;
  if (!key.shift && (key.keysym == kKeyQ || key.keysym == kKeyW)) return WindowKey::kClose;
  return WindowKey::kNone;
}

}  // namespace zirfo::app
