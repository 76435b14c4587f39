// Ctrl+? opens the desktop's shortcuts window over the calculator: every key of the window and
// its page, in the page's interface language, the page's keys named as the page names their
// controls; Escape closes it, and the page is as it was.

#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "calculator_page.hpp"
#include "harness.hpp"
#include "host_process.hpp"
#include "x_screen.hpp"

// Last: Xlib's macros would rewrite names in the headers above.
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

struct Listed {
  std::string accelerator;
  std::string title;
  bool operator==(const Listed&) const = default;
  friend void PrintTo(const Listed& row, std::ostream* out) { *out << row.accelerator << " \"" << row.title << "\""; }
};

// The rows of the window's sections (its search page holds copies of them).
void collect_shortcuts(GtkWidget* widget, gpointer rows) {
  if (GTK_IS_SHORTCUTS_SHORTCUT(widget) && gtk_widget_get_ancestor(widget, GTK_TYPE_SHORTCUTS_SECTION)) {
    char* accelerator = nullptr;
    char* title = nullptr;
    g_object_get(widget, "accelerator", &accelerator, "title", &title, nullptr);  // both transfer full
    static_cast<std::vector<Listed>*>(rows)->push_back(
        {GUniquePtr<char>(accelerator).get(), GUniquePtr<char>(title).get()});
  } else if (GTK_IS_CONTAINER(widget)) {
    gtk_container_forall(GTK_CONTAINER(widget), collect_shortcuts, rows);
  }
}

// Whether a visible label in the widget reads the text.
bool shows_label(GtkWidget* widget, const std::string& text) {
  if (GTK_IS_LABEL(widget)) return gtk_widget_is_visible(widget) && text == gtk_label_get_text(GTK_LABEL(widget));
  bool found = false;
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));  // transfer container
    for (GList* child = children; child && !found; child = child->next)
      found = shows_label(GTK_WIDGET(child->data), text);
    g_list_free(children);
    if (GTK_IS_WINDOW(widget) && gtk_window_get_titlebar(GTK_WINDOW(widget)) && !found) {
      found = shows_label(gtk_window_get_titlebar(GTK_WINDOW(widget)), text);
    }
  }
  return found;
}

// The shortcuts window on the screen, or null.
GtkWindow* open_sheet() {
  GList* toplevels = gtk_window_list_toplevels();  // transfer container
  GtkWindow* found = nullptr;
  for (GList* item = toplevels; item && !found; item = item->next) {
    if (GTK_IS_SHORTCUTS_WINDOW(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data))) {
      found = GTK_WINDOW(item->data);
    }
  }
  g_list_free(toplevels);
  return found;
}

// What the user has made of the page: the four texts, the language, the theme and the focus.
std::string page_state(HostSession& host) {
  return host.eval(
      "JSON.stringify([[...document.querySelectorAll('#root [role=main] input')].map(i => i.value), "
      "document.querySelector('" +
      calculator_page::kLanguageSelect +
      "').value, document.querySelector('#root > div').className, "
      "document.activeElement === document.querySelector(`" +
      calculator_page::box('a') + "`)])");
}

struct LanguageCase {
  int steps;  // down the language select, from the language before
  std::string language;
  std::string window_title;
  std::vector<std::string> window_key_titles;  // Alt+T, Alt+L, Alt+R, Alt+K, Ctrl+?, Ctrl+Q/W
};

TEST(ShortcutsWindow, CtrlQuestionMarkListsEveryKeyInThePageLanguageAndEscapeLeavesThePageAsItWas) {
  const LanguageCase cases[] = {
      {0,
       "en",
       "Keyboard Shortcuts",
       {"Switch between dark and light mode", "Switch to the next language", "Say the result again", "Copy the result",
        "Show keyboard shortcuts", "Close the window"}},
      {1,
       "de",
       "Tastenkürzel",
       {"Zwischen dunklem und hellem Modus wechseln", "Zur nächsten Sprache wechseln", "Ergebnis noch einmal vorlesen",
        "Ergebnis kopieren", "Tastenkürzel anzeigen", "Fenster schließen"}},
  };
  HostSession host;
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.language);
    calculator_page::step_language(host, c.steps);
    ASSERT_TRUE(host.wait_for("document.querySelector('" + calculator_page::kLanguageSelect + "').value === '" +
                              c.language + "'"));
    calculator_page::type_into(host, 'a', "12");
    const std::string page_before = page_state(host);

    host.press_key(GDK_KEY_question, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
    ASSERT_TRUE(pump_until([] { return open_sheet() != nullptr; })) << "no shortcuts window";
    GtkWindow* sheet = open_sheet();
    EXPECT_EQ(gtk_window_get_transient_for(sheet), host.window());
    EXPECT_STREQ(gtk_window_get_title(sheet), c.window_title.c_str());
    EXPECT_TRUE(shows_label(GTK_WIDGET(sheet), c.window_title)) << "the header does not read " << c.window_title;

    std::vector<Listed> listed;
    collect_shortcuts(GTK_WIDGET(sheet), &listed);
    // The Result markers' keys, named as the page names the markers.
    std::vector<Listed> expected;
    for (const char key : {'a', 'b', 'c', 'd'}) {
      const std::string name = host.eval("document.querySelector(`" + calculator_page::marker(key) + "`).ariaLabel");
      expected.push_back({std::string("<Alt>") + key, name.substr(1, name.size() - 2)});
    }
    const std::vector<std::string> window_keys = {
        "<Alt>t", "<Alt>l", "<Alt>r", "<Alt>k", "<Control>question", "<Control>q <Control>w"};
    for (std::size_t i = 0; i < window_keys.size(); ++i) expected.push_back({window_keys[i], c.window_key_titles[i]});
    EXPECT_EQ(listed, expected);
    // Every key the page announces on its controls is among them.
    const std::string page_keys =
        host.eval("[...document.querySelectorAll('[aria-keyshortcuts]')].map(e => e.ariaKeyShortcuts).join(' ')");
    for (const char key : std::string("abcdtlrk")) {
      EXPECT_NE(page_keys.find(std::string("Alt+") + static_cast<char>(g_ascii_toupper(key))), std::string::npos);
    }

    // The desktop gives the new window the keyboard; Escape closes it.
    Display* display = GDK_WINDOW_XDISPLAY(gtk_widget_get_window(GTK_WIDGET(sheet)));
    XSetInputFocus(display, GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(sheet))), RevertToParent, CurrentTime);
    XSync(display, False);
    press_key_in_focus(XK_Escape);
    EXPECT_TRUE(pump_until([] { return open_sheet() == nullptr; })) << "Escape left the shortcuts window open";
    host.settle();
    EXPECT_EQ(page_state(host), page_before);
  }
}

// SIGTERM ends the run with 0 while the sheet is open, which would otherwise keep the window
// under it from closing.
TEST(ShortcutsWindow, SigtermEndsTheRunWithZeroWhileItIsOpen) {
  HostProcess host;
  ASSERT_NE(host.wait_for_window("breltoZIRFO"), 0u) << host.standard_error();
  // With no window manager the keyboard goes where the pointer is, and a loaded machine may
  // give the new window the focus only after the first press: pressed again until the sheet
  // opens (a press while it is open only brings it to the front).
  unsigned long sheet = 0;
  for (int press = 0; press < 30 && !sheet; ++press) {
    press_key_in_focus(XK_slash, {XK_Control_L, XK_Shift_L});
    sheet = host.wait_for_window("Keyboard Shortcuts", 2s);
  }
  ASSERT_NE(sheet, 0u) << host.standard_error();
  kill(host.pid(), SIGTERM);
  EXPECT_EQ(host.wait(), 0);
  EXPECT_EQ(host.standard_error(), "");
}

}  // namespace
}  // namespace zirfo::test
