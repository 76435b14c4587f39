#include "app/keyboard_shortcuts.hpp"

#include <iterator>

#include "app/translations.hpp"

namespace zirfo::app {
namespace {

// X11 keysyms, as GDK's key values are.
constexpr unsigned int kKeyQuestion = 0x3f;
constexpr unsigned int kKeyQ = 0x71;
constexpr unsigned int kKeyW = 0x77;

std::string text(std::string_view view) { return std::string(view); }

}  // namespace

ShortcutSheet shortcut_sheet(std::string_view language) {
  // The fields are named as the page's Result markers name them (page/src/labels.js), so that a
  // key is named as its control is.
  ShortcutGroup result_field{text(translated(language, "Result Field")), {}};
  const std::string_view labels[] = {translated(language, "IF (A)"), translated(language, "IS (B)"),
                                     translated(language, "THEN (C)"), translated(language, "IS (D)")};
  for (std::size_t field = 0; field < std::size(labels); ++field) {
    const char key = static_cast<char>('a' + field);
    result_field.rows.push_back({std::string("<Alt>") + key,
                                 filled(translated(language, "Set {label} as Result Field"), "label", labels[field])});
  }
  return {text(translated(language, "Keyboard Shortcuts")),
          {
              result_field,
              {text(translated(language, "Look and Language")),
               {{"<Alt>t", text(translated(language, "Switch between dark and light mode"))},
                {"<Alt>l", text(translated(language, "Switch to the next language"))}}},
              {text(translated(language, "Result")),
               {{"<Alt>r", text(translated(language, "Say the result again"))},
                {"<Alt>k", text(translated(language, "Copy the result"))}}},
              {text(translated(language, "Window")),
               {{"<Control>question", text(translated(language, "Show keyboard shortcuts"))},
                {"<Control>q <Control>w", text(translated(language, "Close the window"))}}},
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
