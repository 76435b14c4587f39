// The X clipboard as other programs see it (xclip): what Ctrl+C and the context menu's Copy
// put there from the number fields, that a copy of nothing leaves it as it was, and what a
// paste with Ctrl+V puts into a field.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calculator_page.hpp"
#include "common/glib_ptr.hpp"
#include "harness.hpp"
#include "webview/webkit_ptr.hpp"
#include "x_screen.hpp"

// Last: Xlib's macros would rewrite names in the headers above.
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

using namespace calculator_page;

// Runs xclip with `arguments` and `input` on its standard input while this process's main
// loop goes on, as it must: the clipboard xclip reads may be this process's own. Its
// standard output, or nothing when it fails (a target the clipboard does not offer).
std::optional<std::string> run_xclip(std::vector<const char*> arguments, const char* input = nullptr) {
  arguments.insert(arguments.begin(), {"xclip", "-selection", "clipboard"});
  arguments.push_back(nullptr);
  GUniquePtr<GError> error;
  const auto flags = GSubprocessFlags((input ? G_SUBPROCESS_FLAGS_STDIN_PIPE : G_SUBPROCESS_FLAGS_STDOUT_PIPE) |
                                      G_SUBPROCESS_FLAGS_STDERR_SILENCE);
  const auto xclip = GRefPtr<GSubprocess>::adopt(g_subprocess_newv(arguments.data(), flags, out_ptr(error)));
  EXPECT_TRUE(xclip) << "xclip does not start: " << (error ? error->message : "");
  if (!xclip) return std::nullopt;
  struct Outcome {
    bool done = false;
    bool succeeded = false;
    GUniquePtr<char> output;
  } outcome;
  const auto cancellable = GRefPtr<GCancellable>::adopt(g_cancellable_new());
  g_subprocess_communicate_utf8_async(
      xclip.get(), input, cancellable.get(),
      +[](GObject* process, GAsyncResult* result, gpointer data) {
        auto* outcome = static_cast<Outcome*>(data);
        outcome->succeeded = g_subprocess_communicate_utf8_finish(G_SUBPROCESS(process), result,
                                                                  out_ptr(outcome->output), nullptr, nullptr) &&
                             g_subprocess_get_successful(G_SUBPROCESS(process));
        outcome->done = true;
      },
      &outcome);
  if (!pump_until([&] { return outcome.done; }, 20s)) {
    ADD_FAILURE() << "xclip did not end";
    // The callback still comes, and must find the outcome alive.
    g_cancellable_cancel(cancellable.get());
    g_subprocess_force_exit(xclip.get());
    pump_until([&] { return outcome.done; }, 60s);
  }
  if (!outcome.succeeded) return std::nullopt;
  return outcome.output ? outcome.output.get() : "";
}

// The clipboard's text under a target, as a program that pastes it reads it.
std::optional<std::string> clipboard_text(const char* target = "text/plain") { return run_xclip({"-o", "-t", target}); }

// Puts a text on the clipboard from another program, and waits until that program owns it.
// (xclip goes on serving the text in the background until another owner takes over.)
void offer_from_another_program(const std::string& text) {
  run_xclip({"-i"}, text.c_str());
  ASSERT_TRUE(pump_until([&] { return clipboard_text("UTF8_STRING") == text; }, 20s))
      << "xclip never offered «" << text << "»";
}

class Clipboard : public ::testing::Test {
 protected:
  ~Clipboard() override {
    // Taking the clipboard over ends the xclip still serving it.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "", 0);
  }

  // A box's point in the window, where a real pointer clicks it.
  std::pair<int, int> window_point(const std::string& selector) {
    const std::string centre = host.eval(
        "(() => { const r = document.querySelector(`" + selector +
        "`).getBoundingClientRect(); return [Math.round(r.left + 8), Math.round(r.top + r.height / 2)]; })()");
    int x = 0, y = 0;
    EXPECT_EQ(std::sscanf(centre.c_str(), "[%d,%d]", &x, &y), 2) << centre;
    int window_x = 0, window_y = 0;
    gtk_widget_translate_coordinates(GTK_WIDGET(host.view()), GTK_WIDGET(host.window()), x, y, &window_x, &window_y);
    return {window_x, window_y};
  }
  unsigned long window_id() { return gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(host.window()))); }

  void double_click(const std::string& selector) {
    const auto [x, y] = window_point(selector);
    const std::string released = host.eval("window.__harnessInput.mouseup");
    click_in(window_id(), x, y);
    click_in(window_id(), x, y);
    ASSERT_TRUE(host.wait_for("window.__harnessInput.mouseup >= " + released + " + 2"));
  }

  // Right-clicks the element with a real pointer and chooses the context menu's item with
  // that label, as a user does; fails the test when the menu does not offer it enabled.
  void choose_from_context_menu(const std::string& selector, const std::string& label) {
    const auto [x, y] = window_point(selector);
    click_in(window_id(), x, y, 3);
    GtkWidget* menu = nullptr;
    ASSERT_TRUE(pump_until([&] {
      for (GList* link = gtk_menu_get_for_attach_widget(GTK_WIDGET(host.view())); link; link = link->next) {
        if (gtk_widget_get_mapped(GTK_WIDGET(link->data))) menu = GTK_WIDGET(link->data);
      }
      return menu != nullptr;
    })) << "no context menu";
    GtkWidget* item = nullptr;
    const GUniquePtr<GList> items(gtk_container_get_children(GTK_CONTAINER(menu)));  // transfer container
    for (GList* link = items.get(); link; link = link->next) {
      const char* text = gtk_menu_item_get_label(GTK_MENU_ITEM(link->data));
      std::string shown = text ? text : "";
      std::erase(shown, '_');
      if (shown == label && gtk_widget_get_visible(GTK_WIDGET(link->data))) item = GTK_WIDGET(link->data);
    }
    ASSERT_NE(item, nullptr) << "the menu offers no " << label;
    ASSERT_TRUE(gtk_widget_is_sensitive(item)) << label << " is offered disabled";

    GtkWidget* popup = gtk_widget_get_toplevel(menu);
    int item_x = 0, item_y = 0;
    gtk_widget_translate_coordinates(item, popup, gtk_widget_get_allocated_width(item) / 2,
                                     gtk_widget_get_allocated_height(item) / 2, &item_x, &item_y);
    // A menu takes no choice from the first release that comes within half a second of the
    // press that opened it (the release of that press, for a hand that holds the button), so
    // the click is repeated until the menu has taken one.
    guint releases = 0;
    const guint signal = g_signal_lookup("button-release-event", GTK_TYPE_WIDGET);
    const gulong hook = g_signal_add_emission_hook(
        signal, 0,
        +[](GSignalInvocationHint*, guint, const GValue* values, gpointer count) -> gboolean {
          if (GTK_IS_MENU(g_value_get_object(&values[0]))) ++*static_cast<guint*>(count);
          return TRUE;
        },
        &releases, nullptr);
    for (int clicks = 0; clicks < 2 && gtk_widget_get_mapped(menu); ++clicks) {
      const guint before = releases;
      click_in(gdk_x11_window_get_xid(gtk_widget_get_window(popup)), item_x, item_y);
      EXPECT_TRUE(pump_until([&] { return releases > before; })) << "the menu saw no click";
    }
    g_signal_remove_emission_hook(signal, hook);
    EXPECT_FALSE(gtk_widget_get_mapped(menu)) << "the menu took no choice";
  }

  std::string box_value(char key) {
    const std::string json = host.eval("document.querySelector(`" + box(key) + "`).value");
    return json.substr(1, json.size() - 2);
  }

  HostSession host;
};

TEST_F(Clipboard, CopyInTheResultFieldPutsItsWholeTextThereAsPlainText) {
  type_into(host, 'a', "3");
  type_into(host, 'b', "1");
  type_into(host, 'c', "1");
  const std::string result = box_value('d');
  ASSERT_NE(result, "");

  const struct {
    const char* how;
    std::function<void()> copy;
  } copies[] = {
      {"Ctrl+C after a click",
       [&] {
         host.click(box('d'));
         host.press_key(GDK_KEY_c, GDK_CONTROL_MASK);
       }},
      {"Ctrl+A, Ctrl+C",
       [&] {
         host.click(box('d'));
         host.press_key(GDK_KEY_a, GDK_CONTROL_MASK);
         host.press_key(GDK_KEY_c, GDK_CONTROL_MASK);
       }},
      {"a double click, Ctrl+C",
       [&] {
         double_click(box('d'));
         host.press_key(GDK_KEY_c, GDK_CONTROL_MASK);
       }},
      {"the context menu's Copy", [&] { choose_from_context_menu(box('d'), "Copy"); }},
  };
  for (const auto& copy : copies) {
    SCOPED_TRACE(copy.how);
    offer_from_another_program("what the user had");
    // Each copy starts from the caret in another field, with nothing selected anywhere.
    focus(host, 'a');
    host.press_key(GDK_KEY_End);
    copy.copy();
    EXPECT_TRUE(pump_until([&] { return clipboard_text() == result; }))
        << "the clipboard holds " << clipboard_text().value_or("no text");
    EXPECT_EQ(clipboard_text("UTF8_STRING"), result);
  }

  // An editable field copies its selection, as ever.
  offer_from_another_program("what the user had");
  focus(host, 'a');
  host.press_key(GDK_KEY_a, GDK_CONTROL_MASK);
  choose_from_context_menu(box('a'), "Copy");
  EXPECT_TRUE(pump_until([&] { return clipboard_text() == "3"; }))
      << "the clipboard holds " << clipboard_text().value_or("no text");
}

TEST_F(Clipboard, ACopyOfNothingLeavesTheClipboardAsItWas) {
  type_into(host, 'a', "3");
  const struct {
    const char* where;
    std::function<void()> focus;
  } places[] = {
      {"the page", [&] { host.click("#root h1"); }},
      {"an editable field, with the caret in it",
       [&] {
         calculator_page::focus(host, 'a');
         host.press_key(GDK_KEY_End);
       }},
      {"the Result field, while it is empty",
       [&] {
         host.click(marker('d'));
         host.click(box('d'));
       }},
  };
  for (const auto& place : places) {
    for (const guint key : {GDK_KEY_c, GDK_KEY_x}) {
      SCOPED_TRACE(std::string(place.where) + (key == GDK_KEY_c ? ", Ctrl+C" : ", Ctrl+X"));
      offer_from_another_program("what the user had");
      place.focus();
      // The page has seen the key's release once press_key returns; what the engine wrote to
      // the clipboard for the key reached this process before that answer.
      host.press_key(key, GDK_CONTROL_MASK);
      EXPECT_EQ(clipboard_text(), "what the user had");
    }
  }
  EXPECT_EQ(values(host), R"(["3","","",""])");
}

// Alt+K copies the result from wherever the focus is, and changes nothing on the page; with no
// result yet the clipboard keeps what it had.
TEST_F(Clipboard, TheCopyKeyPutsTheResultThereFromAnywhereAndChangesNothing) {
  offer_from_another_program("what the user had");
  focus(host, 'a');
  host.press_key(GDK_KEY_k, GDK_MOD1_MASK);
  EXPECT_EQ(clipboard_text(), "what the user had");

  type_into(host, 'a', "3");
  type_into(host, 'b', "1");
  type_into(host, 'c', "1");
  const std::string page = values(host);
  const std::string result = box_value('d');
  ASSERT_NE(result, "");
  const struct {
    const char* where;
    std::function<void()> focus;
  } places[] = {
      {"an editable field, with its text selected",
       [&] {
         calculator_page::focus(host, 'b');
         host.press_key(GDK_KEY_a, GDK_CONTROL_MASK);
       }},
      {"the page", [&] { host.click("#root h1"); }},
      {"the Result field", [&] { host.click(box('d')); }},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.where);
    offer_from_another_program("what the user had");
    place.focus();
    host.press_key(GDK_KEY_k, GDK_MOD1_MASK);
    EXPECT_TRUE(pump_until([&] { return clipboard_text() == result; }))
        << "the clipboard holds " << clipboard_text().value_or("no text");
    EXPECT_EQ(values(host), page);
    EXPECT_EQ(host.eval("document.querySelector(`" + box('d') + "`).readOnly"), "true");
  }
}

// Each text is pasted into an empty field; the field keeps what a person means by it where it
// reads as one number, and else what the cleaning of edits leaves.
TEST_F(Clipboard, APastedNumberGoesInAsTheNumberItIs) {
  const std::pair<const char*, const char*> pasted[] = {
      {"1,000.50", "1000.50"},
      {"1.000,50", "1000.50"},
      {"\u22123", "-3"},
      {"1e3", "1000"},
      {"2.5E-4", "0.00025"},
      {"\uFF13", "3"},
      {"\u0661\u0662\u0663", "123"},
      {"1\u202F000,5", "1000.5"},
      {"1.234,56", "1234.56"},
      {"1,000", "1.000"},
      {"0x1F", "01"},
      {"1'000,50 CHF", "1000.50"},
      {"  4 ", "4"},
      {" 1 000,50 ", "1000.50"},
      {"1,2,3", "1.2"},
      {"abc", ""},
  };
  for (const auto& [text, shown] : pasted) {
    offer_from_another_program(text);
    replace(host, 'b', "");
    host.press_key(GDK_KEY_v, GDK_CONTROL_MASK);
    EXPECT_TRUE(host.wait_for("document.querySelector(`" + box('b') + "`).value === '" + shown + "'", 5s))
        << "pasted «" << text << "» shows «" << box_value('b') << "»";
  }

  // A number pasted into a text goes in where the caret is, and the whole text is cleaned.
  offer_from_another_program("\u22121 000");
  replace(host, 'b', "12");
  host.press_key(GDK_KEY_Left);
  host.press_key(GDK_KEY_v, GDK_CONTROL_MASK);
  EXPECT_TRUE(host.wait_for("document.querySelector(`" + box('b') + "`).value === '1-10002'", 5s)) << box_value('b');
}

// A paste longer than a field holds is refused before the engine edits the box (which takes
// seconds for a few hundred kilobytes): every field keeps its text, and the next key is taken.
TEST_F(Clipboard, APasteLongerThanAFieldHoldsLeavesEveryFieldAndTakesTheNextKey) {
  type_into(host, 'a', "2");
  type_into(host, 'b', "4");
  type_into(host, 'c', "3");
  ASSERT_EQ(values(host), R"(["2","4","3","6"])");
  for (const std::string& text : {std::string(401, '7'), std::string(1 << 20, '7'), std::string(1 << 20, ' ')}) {
    SCOPED_TRACE(std::to_string(text.size()) + " characters");
    offer_from_another_program(text);
    type_into(host, 'c', "");
    host.press_key(GDK_KEY_v, GDK_CONTROL_MASK);
    host.type("5");
    EXPECT_EQ(values(host), R"(["2","4","35","70"])");
    host.press_key(GDK_KEY_BackSpace);
  }
}

}  // namespace
}  // namespace zirfo::test
