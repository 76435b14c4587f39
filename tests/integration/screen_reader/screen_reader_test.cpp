// What a screen reader finds in the running program: its window read through the desktop's
// accessibility interface (AT-SPI) with that interface's own client library, on a private
// session and accessibility bus (scripts/with-accessibility-bus). The program runs as a
// process of its own, as on a desktop, and keys reach it through the accessibility registry
// as the X server's own key events.

#include <atspi/atspi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/translations.hpp"
#include "common/glib_ptr.hpp"
#include "harness.hpp"
#include "host_process.hpp"

namespace zirfo::test {
namespace {

using Accessible = GRefPtr<AtspiAccessible>;

std::string owned_text(gchar* text) {
  const GUniquePtr<char> owner(text);
  return owner ? owner.get() : "";
}

std::string name_of(AtspiAccessible* node) { return owned_text(atspi_accessible_get_name(node, nullptr)); }

// The language a screen reader speaks the node in (its element's `lang`, inherited).
std::string language_of(AtspiAccessible* node) {
  const gchar* locale = atspi_accessible_get_object_locale(node, nullptr);
  return locale ? locale : "";
}

std::string text_of(AtspiAccessible* node) {
  const GRefPtr<AtspiText> text = GRefPtr<AtspiText>::adopt(atspi_accessible_get_text_iface(node));
  return text ? owned_text(atspi_text_get_text(text.get(), 0, -1, nullptr)) : "";
}

// Read afresh from the program: libatspi's cache follows only the changes it was told of.
bool has_state(AtspiAccessible* node, AtspiStateType state) {
  atspi_accessible_clear_cache(node);
  const GRefPtr<AtspiStateSet> states = GRefPtr<AtspiStateSet>::adopt(atspi_accessible_get_state_set(node));
  return atspi_state_set_contains(states.get(), state);
}

std::string attribute_of(AtspiAccessible* node, const char* name) {
  const GUniquePtr<GHashTable> attributes(atspi_accessible_get_attributes(node, nullptr));  // transfer full
  if (!attributes) return "";
  const auto* value = static_cast<const gchar*>(g_hash_table_lookup(attributes.get(), name));
  return value ? value : "";
}

void collect(AtspiAccessible* node, std::vector<Accessible>& into) {
  into.push_back(Accessible::ref(node));
  const gint count = atspi_accessible_get_child_count(node, nullptr);
  for (gint i = 0; i < count; ++i) {
    const Accessible child = Accessible::adopt(atspi_accessible_get_child_at_index(node, i, nullptr));
    if (child) collect(child.get(), into);
  }
}

std::vector<Accessible> with_role(const std::vector<Accessible>& nodes, AtspiRole role) {
  std::vector<Accessible> found;
  for (const Accessible& node : nodes) {
    if (atspi_accessible_get_role(node.get(), nullptr) == role) found.push_back(node);
  }
  return found;
}

// The program started with a system language on a data folder of its own, so that it
// chooses its interface language afresh, read by a screen reader.
class ReadProgram {
 public:
  explicit ReadProgram(const std::string& locale)
      : home_(make_home()),
        process_({}, {{"LANG", locale},
                      {"LC_ALL", std::nullopt},
                      {"LC_MESSAGES", std::nullopt},
                      {"HOME", home_},
                      {"XDG_DATA_HOME", home_ + "/data"},
                      {"XDG_CACHE_HOME", home_ + "/cache"},
                      {"XDG_CONFIG_HOME", home_ + "/config"}}) {
    atspi_init();
  }

  // Every accessible in the program's window, once its page has put the four fields there.
  std::vector<Accessible> tree() {
    std::vector<Accessible> nodes;
    const bool ready = pump_until(
        [&] {
          nodes.clear();
          if (const Accessible application = find_application()) collect(application.get(), nodes);
          return with_role(nodes, ATSPI_ROLE_ENTRY).size() == 4;
        },
        60s);
    EXPECT_TRUE(ready) << "the page's fields never reached the accessibility tree\n" << process_.standard_error();
    return nodes;
  }

 private:
  static std::string make_home() {
    static int runs = 0;
    const std::string home = scratch_home() + "/run-" + std::to_string(++runs);
    for (const char* folder : {"/data", "/cache", "/config"}) g_mkdir_with_parents((home + folder).c_str(), 0700);
    return home;
  }

  // The program's window belongs to the host, a child of the process that was started.
  Accessible find_application() const {
    const std::vector<pid_t> hosts = engine_processes_under(process_.pid(), "breltozirfo");
    const Accessible desktop = Accessible::adopt(atspi_get_desktop(0));
    const gint count = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (gint i = 0; i < count; ++i) {
      Accessible application = Accessible::adopt(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
      if (application &&
          std::ranges::count(hosts, pid_t(atspi_accessible_get_process_id(application.get(), nullptr)))) {
        return application;
      }
    }
    return {};
  }

  std::string home_;
  HostProcess process_;
};

std::string description_of(AtspiAccessible* node) {
  return owned_text(atspi_accessible_get_description(node, nullptr));
}

// The roles of the document and of the page's controls, named here by the role itself: the
// name the accessibility interface gives a role changes between its releases ("push button",
// then "button").
const std::map<AtspiRole, std::string> kControlRoles = {{ATSPI_ROLE_DOCUMENT_WEB, "document web"},
                                                        {ATSPI_ROLE_ENTRY, "entry"},
                                                        {ATSPI_ROLE_PUSH_BUTTON, "push button"},
                                                        {ATSPI_ROLE_COMBO_BOX, "combo box"},
                                                        {ATSPI_ROLE_MENU_ITEM, "menu item"}};

// What a screen reader says for the document and each control of the page, in order: its role,
// its name, its description in parentheses where it has one and, in brackets, the language it
// speaks them in.
std::vector<std::string> controls_of(const std::vector<Accessible>& tree) {
  std::vector<std::string> controls;
  for (const Accessible& node : tree) {
    const auto role = kControlRoles.find(atspi_accessible_get_role(node.get(), nullptr));
    if (role == kControlRoles.end()) continue;
    const std::string description = description_of(node.get());
    controls.push_back(role->second + ": " + name_of(node.get()) +
                       (description.empty() ? "" : " (" + description + ")") + " [" + language_of(node.get()) + "]");
  }
  return controls;
}

TEST(ScreenReader, NamesEveryControlInTheInterfaceLanguage) {
  struct Case {
    const char* locale;
    std::vector<std::string> controls;
  };
  // The controls that Tab skips are described by their keys; the language options are the
  // codes the select shows (the engine names an option by its text alone).
  const auto options = [](const char* language) {
    std::vector<std::string> items;
    for (std::string_view spoken : app::interface_languages()) {
      std::string code(spoken);
      for (char& letter : code) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
      items.push_back("menu item: " + code + " [" + language + "]");
    }
    return items;
  };
  const auto with = [](std::vector<std::string> controls, const std::vector<std::string>& more) {
    controls.insert(controls.end(), more.begin(), more.end());
    return controls;
  };
  const Case cases[] = {
      {"C.UTF-8",
       with({"document web: breltoZIRFO []", "push button: Clear all [en]", "entry: IF (A) [en]",
             "push button: Set IF (A) as Result Field (Shortcut Alt+A) [en]", "entry: IS (B) [en]",
             "push button: Set IS (B) as Result Field (Shortcut Alt+B) [en]", "entry: THEN (C) [en]",
             "push button: Set THEN (C) as Result Field (Shortcut Alt+C) [en]", "entry: IS (D) [en]",
             "push button: Set IS (D) as Result Field (Shortcut Alt+D) [en]",
             "push button: Switch to Light Mode (Shortcut Alt+T) [en]", "combo box: Language (Shortcut Alt+L) [en]"},
            options("en"))},
      {"de_CH.UTF-8",
       with({"document web: breltoZIRFO []", "push button: Alles l\u00f6schen [de]", "entry: WENN (A) [de]",
             "push button: WENN (A) als Ergebnisfeld festlegen (Tastenk\u00fcrzel Alt+A) [de]", "entry: IST (B) [de]",
             "push button: IST (B) als Ergebnisfeld festlegen (Tastenk\u00fcrzel Alt+B) [de]", "entry: DANN (C) [de]",
             "push button: DANN (C) als Ergebnisfeld festlegen (Tastenk\u00fcrzel Alt+C) [de]", "entry: IST (D) [de]",
             "push button: IST (D) als Ergebnisfeld festlegen (Tastenk\u00fcrzel Alt+D) [de]",
             "push button: Zum hellen Modus wechseln (Tastenk\u00fcrzel Alt+T) [de]",
             "combo box: Sprache (Tastenk\u00fcrzel Alt+L) [de]"},
            options("de"))},
  };
  for (const Case& c : cases) {
    ReadProgram program(c.locale);
    const std::vector<Accessible> tree = program.tree();
    EXPECT_EQ(controls_of(tree), c.controls) << c.locale;
  }
}

// Puts the focus on a control as Tab or a screen reader's own navigation does.
void focus_on(AtspiAccessible* control) {
  const GRefPtr<AtspiComponent> component =
      GRefPtr<AtspiComponent>::adopt(atspi_accessible_get_component_iface(control));
  ASSERT_TRUE(atspi_component_grab_focus(component.get(), nullptr)) << name_of(control);
  ASSERT_TRUE(pump_until([&] { return has_state(control, ATSPI_STATE_FOCUSED); })) << name_of(control);
}

// Presses and releases a key through the X server.
void press(guint keyval) {
  GUniquePtr<GError> error;
  atspi_generate_keyboard_event(keyval, nullptr, ATSPI_KEY_SYM, out_ptr(error));
  ASSERT_EQ(error, nullptr) << error->message;
}

// Puts the focus into a field as a screen reader does, then types through the X server.
void type_into(AtspiAccessible* field, const std::string& text) {
  focus_on(field);
  for (const char* cursor = text.c_str(); *cursor; cursor = g_utf8_next_char(cursor)) {
    press(gdk_unicode_to_keyval(g_utf8_get_char(cursor)));
  }
  ASSERT_TRUE(pump_until([&] { return text_of(field) == text; })) << name_of(field) << ": " << text_of(field);
}

// Moves the screen reader's caret into a node's text, as its browse keys (next heading, next
// link) do, and leaves the focus to the page.
void put_reader_caret_in(AtspiAccessible* node) {
  const GRefPtr<AtspiText> text = GRefPtr<AtspiText>::adopt(atspi_accessible_get_text_iface(node));
  ASSERT_TRUE(text) << name_of(node) << " has no text";
  ASSERT_TRUE(atspi_text_set_caret_offset(text.get(), 1, nullptr)) << name_of(node);
}

Accessible named(const std::vector<Accessible>& nodes, AtspiRole role, const std::string& name) {
  for (const Accessible& node : with_role(nodes, role)) {
    if (name_of(node.get()) == name) return node;
  }
  return {};
}

TEST(ScreenReader, ReturnActsWhereTheReadersOwnNavigationWentOrOnNothing) {
  ReadProgram program("C.UTF-8");
  const std::vector<Accessible> tree = program.tree();
  const std::vector<Accessible> fields = with_role(tree, ATSPI_ROLE_ENTRY);
  type_into(fields[0].get(), "2");
  type_into(fields[1].get(), "4");
  type_into(fields[2].get(), "3");
  ASSERT_TRUE(pump_until([&] { return text_of(fields[3].get()) == "6"; })) << text_of(fields[3].get());
  const Accessible clear = named(tree, ATSPI_ROLE_PUSH_BUTTON, "Clear all");
  const Accessible link = named(tree, ATSPI_ROLE_LINK, "brelto.ch");
  const Accessible heading = named(tree, ATSPI_ROLE_HEADING, "breltoZIRFO");
  ASSERT_TRUE(clear && link && heading);

  // The reader goes from Clear to the link: the link takes the focus.
  focus_on(clear.get());
  put_reader_caret_in(link.get());
  EXPECT_TRUE(pump_until([&] { return has_state(link.get(), ATSPI_STATE_FOCUSED); }));

  // The reader goes from Clear to the heading: Return there acts on nothing. Tab then reaches
  // the link (the stop after Clear), which shows that the Return before it was handled.
  focus_on(clear.get());
  put_reader_caret_in(heading.get());
  press(GDK_KEY_Return);
  press(GDK_KEY_Tab);
  EXPECT_TRUE(pump_until([&] { return has_state(link.get(), ATSPI_STATE_FOCUSED); }));
  for (const auto& [field, text] : {std::pair{0, "2"}, {1, "4"}, {2, "3"}, {3, "6"}}) {
    EXPECT_EQ(text_of(with_role(program.tree(), ATSPI_ROLE_ENTRY)[field].get()), text);
  }
}

TEST(ScreenReader, AnnouncesEachComputedResultPolitelyInTheResultFieldsWords) {
  ReadProgram program("C.UTF-8");
  const std::vector<Accessible> tree = program.tree();
  const std::vector<Accessible> fields = with_role(tree, ATSPI_ROLE_ENTRY);
  const std::vector<Accessible> regions = with_role(tree, ATSPI_ROLE_STATUS_BAR);
  ASSERT_EQ(regions.size(), 1u);
  AtspiAccessible* region = regions.front().get();
  EXPECT_EQ(attribute_of(region, "live"), "polite");

  type_into(fields[0].get(), "2");
  type_into(fields[1].get(), "4");
  // Nothing to say while the Result field is empty.
  EXPECT_EQ(text_of(region), "");
  type_into(fields[2].get(), "3");
  EXPECT_TRUE(pump_until([&] { return text_of(region) == "IS (D) 6"; })) << text_of(region);

  // The Result field is read-only; the others stay editable. A field's box is made anew as the
  // keyboard comes back into it, so the fields are read again until they are.
  std::string states;
  const bool as_expected = pump_until([&] {
    states.clear();
    bool right = true;
    const std::vector<Accessible> now = with_role(program.tree(), ATSPI_ROLE_ENTRY);
    for (std::size_t i = 0; i < now.size(); ++i) {
      const bool is_result = i == 3;
      const bool read_only = has_state(now[i].get(), ATSPI_STATE_READ_ONLY);
      const bool editable = has_state(now[i].get(), ATSPI_STATE_EDITABLE);
      right = right && read_only == is_result && editable == !is_result;
      states += name_of(now[i].get()) + (read_only ? " read-only" : "") + (editable ? " editable" : "") + "; ";
    }
    return right && now.size() == 4;
  });
  EXPECT_TRUE(as_expected) << states;
}

}  // namespace
}  // namespace zirfo::test
