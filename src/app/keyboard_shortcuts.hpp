#pragma once

#include <string>
#include <string_view>
#include <vector>

// The keys the window answers to and the sheet that lists them (the desktop's shortcuts
// window, opened with Ctrl+?), in each language the page speaks.
namespace zirfo::app {

// One row of the sheet: the keys as GTK writes an accelerator ("<Alt>a"; several separated by
// spaces) and what they do.
struct ShortcutRow {
  std::string accelerator;
  std::string title;
};

struct ShortcutGroup {
  std::string title;
  std::vector<ShortcutRow> rows;
};

struct ShortcutSheet {
  std::string window_title;
  std::vector<ShortcutGroup> groups;
};

// Every key of the window and its page, in the page's interface language (ISO 639-1, as the
// page's labels are keyed); English for a language the page does not speak. The page's own keys
// are named as the page names their controls.
ShortcutSheet shortcut_sheet(std::string_view language);

// A key press that reaches the window, as the toolkit reports it: the key's symbol (an X11
// keysym, lower case for letters) and the modifiers held.
struct KeyPress {
  unsigned int keysym = 0;
  bool control = false;
  bool shift = false;
  bool alt = false;
  bool super = false;
};

enum class WindowKey {
  kNone,           // the page's, or nobody's
  kClose,          // Ctrl+Q, Ctrl+W: close the window as its close button does
  kShowShortcuts,  // Ctrl+?: open the sheet of keys
};

// What a key press asks of the window itself, before the page sees it.
WindowKey window_key(const KeyPress& key);

}  // namespace zirfo::app
