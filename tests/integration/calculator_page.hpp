#pragma once

// Where the calculator page's controls are, and how a user types into them, for the tests
// that drive the page with real input.

#include <gtest/gtest.h>

#include <string>

#include "harness.hpp"

namespace zirfo::test::calculator_page {

// Each control found by what it is and what names it, never by how it is drawn: a field is the
// one whose label has the field's id, the theme toggle the one button of the page's footer.
inline std::string field(char key) { return std::string("#root div:has(> #field-") + key + "-label)"; }
inline std::string box(char key) { return field(key) + " input"; }
inline std::string marker(char key) { return field(key) + " button"; }
inline const std::string kThemeToggle = "#root [role=contentinfo] button";
inline const std::string kLanguageSelect = "#root select";

// The four texts as the boxes show them, as JSON.
inline std::string values(HostSession& host) {
  return host.eval("[...document.querySelectorAll('#root [role=main] input')].map(i => i.value)");
}

// Puts the caret into a field's box the way a user does: by clicking it.
inline void focus(HostSession& host, char key) {
  host.click(box(key));
  ASSERT_TRUE(host.wait_for("document.activeElement === document.querySelector(`" + box(key) + "`)"));
}

// Types at the end of a field's text.
inline void type_into(HostSession& host, char key, const std::string& text) {
  focus(host, key);
  host.press_key(GDK_KEY_End);
  host.type(text);
}

// Selects the box's whole text and types over it (nothing typed empties it).
inline void replace(HostSession& host, char key, const std::string& text) {
  focus(host, key);
  host.press_key(GDK_KEY_a, GDK_CONTROL_MASK);
  host.press_key(GDK_KEY_BackSpace);
  host.type(text);
}

// Switches the theme the way a user does, clicking the toggle once its icon is at rest. A click
// whose press lands on the icon that the swap replaces before the release is lost (the press
// target has left the page), as it would be for a user at that instant.
inline void toggle_theme(HostSession& host) {
  ASSERT_TRUE(host.wait_for("document.getAnimations().length === 0"));
  host.click(kThemeToggle);
}

// The language select is out of the Tab order and opens a popup when clicked; with the
// keyboard focus on it, the arrow keys step through its options as a user's keys do.
inline void step_language(HostSession& host, int steps_down) {
  host.run("document.querySelector('" + kLanguageSelect + "').focus()");
  for (int i = 0; i < steps_down; ++i) host.press_key(GDK_KEY_Down);
}

}  // namespace zirfo::test::calculator_page
