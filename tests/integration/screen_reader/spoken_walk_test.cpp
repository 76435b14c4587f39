// What a blind user hears: the real screen reader (Orca, with its speech written to a file by
// start-orca) reads the program while real key presses walk through the page from its first
// start, in English and in German. Every step waits for the words it must bring; the reader
// and the program run as processes of their own on a private display, session and
// accessibility bus (scripts/with-accessibility-bus).

#include <X11/keysym.h>
#include <atspi/atspi.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/glib_ptr.hpp"
#include "harness.hpp"
#include "host_process.hpp"
#include "main_loop.hpp"
#include "x_screen.hpp"

namespace zirfo::test {
namespace {

// Orca and its speech server, started by start-orca beside this file; each utterance is a line
// "SECONDS<TAB>LANGUAGE<TAB>TEXT" of the spoken file.
class ScreenReader {
 public:
  ScreenReader() : spoken_path_(scratch_home() + "/spoken.txt") {
    const std::string script = std::string(ZIRFO_SOURCE_DIR) + "/tests/integration/screen_reader/start-orca";
    const char* argv[] = {script.c_str(), spoken_path_.c_str(), nullptr};
    // Its own files go into this test's folder too.
    const GUniquePtr<char*> envp = environment_with({{"TMPDIR", scratch_home()}});
    gchar* out = nullptr;
    gint status = 0;
    GUniquePtr<GError> error;
    g_spawn_sync(nullptr, const_cast<char**>(argv), envp.get(), G_SPAWN_DEFAULT, nullptr, nullptr, &out, nullptr,
                 &status, out_ptr(error));
    const GUniquePtr<char> pids(out);
    if (!error && g_spawn_check_wait_status(status, nullptr) && pids) {
      std::sscanf(pids.get(), "%d %d", &orca_, &speech_);
    }
  }
  ~ScreenReader() {
    for (const int pid : {orca_, speech_}) {
      if (pid > 0) kill(pid, SIGTERM);
    }
  }
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  bool running() const { return orca_ > 0 && speech_ > 0; }

  // The texts spoken so far, in order.
  std::vector<std::string> spoken() const {
    std::vector<std::string> texts;
    std::ifstream in(spoken_path_);
    for (std::string line; std::getline(in, line);) {
      const auto text = line.find('\t', line.find('\t') + 1);
      if (text != std::string::npos) texts.push_back(line.substr(text + 1));
    }
    return texts;
  }

  // Waits until an utterance after the first `from` ones holds all the words of any one of
  // `alternatives`; its index, or nothing.
  std::optional<std::size_t> wait_for(std::size_t from,
                                      const std::vector<std::vector<std::string>>& alternatives) const {
    std::optional<std::size_t> found;
    pump_until(
        [&] {
          const std::vector<std::string> texts = spoken();
          for (std::size_t i = from; i < texts.size() && !found; ++i) {
            for (const std::vector<std::string>& words : alternatives) {
              const bool all = std::ranges::all_of(
                  words, [&](const std::string& text) { return texts[i].find(text) != std::string::npos; });
              if (all) found = i;
            }
          }
          return found.has_value();
        },
        60s);
    return found;
  }

 private:
  std::string spoken_path_;
  int orca_ = 0;
  int speech_ = 0;
};

struct Key {
  unsigned long keysym;
  std::vector<unsigned long> modifiers = {};
};

const Key kTab{XK_Tab};
const Key kShiftTab{XK_Tab, {XK_Shift_L}};
const Key kReturn{XK_Return};
// The reader's keys for the next heading and the next button, outside a field.
const Key kNextHeading{XK_h};
const Key kNextButton{XK_b};
// The reader's where-am-I, and its title command (with its modifier, Insert).
const Key kWhereAmI{XK_KP_Enter};
const Key kTitle{XK_KP_Enter, {XK_Insert}};
Key alt(unsigned long keysym) { return {keysym, {XK_Alt_L}}; }

// Words the reader must speak: one text, or any one of several, each of which may be a few
// words that one utterance holds together.
struct Heard {
  Heard(const char* text) : any_of{{text}} {}
  Heard(std::string text) : any_of{{std::move(text)}} {}
  explicit Heard(std::vector<std::vector<std::string>> alternatives) : any_of(std::move(alternatives)) {}
  std::vector<std::vector<std::string>> any_of;
};

// A field that holds text, as the reader speaks it when the focus enters it: its name and its
// text in one utterance, in whatever words the reader's release puts around them. Orca 48 may
// read only the text: its where-am-I leaves the name of an editable page field out (its speech
// generator finds no label for a field it takes for the context it was in), and on a Tab from
// browse mode, or on a loaded machine from another field too, it takes the field's caret,
// which the engine reports before the focus while its software drawing catches up, for the
// focus and reads the selection alone. The field's text, which no other field holds, then
// shows that the reader is in that field.
Heard field(const std::string& name, const std::string& text) { return Heard({{name, " " + text}, {text}}); }

// An empty field that Tab enters is heard by its name: in the reader's words for the focus
// ("IS (B) entry") or in the window's notification that it is empty ("IS (B) empty"). On a
// loaded machine the reader (Orca 48) may drop its own words when the notification follows
// them at once.
Heard named_on_entry(const std::string& reader_words, const std::string& window_words) {
  return Heard({{reader_words}, {window_words}});
}

std::string quoted(const Heard& heard) {
  std::string all;
  for (const std::vector<std::string>& words : heard.any_of) {
    std::string together;
    for (const std::string& text : words) together += (together.empty() ? "" : "\" with \"") + text;
    all += (all.empty() ? "\"" : " or \"") + together + "\"";
  }
  return all;
}

// One step of a walk: the keys pressed, then the words the reader must speak after them (in
// any order: the page's own speech and the window's notifications travel apart), and words
// it must never speak from then on.
struct Step {
  std::vector<Key> keys;
  std::vector<Heard> words;
  std::vector<std::string> unheard = {};
  // The keys take the focus from a control the reader browses (the link) into a field. A
  // reader that names its modes (Orca 48: "Browse mode" on the link) holds on to the keys it
  // browses with until it has said "Focus mode", and takes a key typed before that for its own
  // (so would a user typing that fast), so the walk waits for those words before it types on.
  bool into_focus_mode = false;
  // The keys are the reader's own navigation to a button. Only a reader that names its modes
  // (Orca 48) moves the focus there too; Orca 43 moves only its caret, which the engine cannot
  // put into a button (a button has no text of its own to the accessibility interface), so the
  // page never learns where it went, and the step is left out.
  bool where_reader_moves_focus = false;
};

struct Walk {
  const char* locale;
  std::vector<Step> steps;
  // Words never spoken in the walk.
  std::vector<std::string> unheard;
};

std::string said(const std::vector<std::string>& texts, std::size_t from) {
  std::string all;
  for (std::size_t i = from; i < texts.size(); ++i) all += "  " + texts[i] + "\n";
  return all;
}

// Whether the reader has named a mode since the utterance `from`.
bool names_modes(const ScreenReader& reader, std::size_t from) {
  const std::vector<std::string> texts = reader.spoken();
  return std::ranges::find(texts.begin() + from, texts.end(), "Browse mode") != texts.end();
}

void walk(const ScreenReader& reader, const Walk& walk) {
  const std::string home = scratch_home() + "/" + walk.locale;
  for (const char* folder : {"/data", "/cache", "/config"}) g_mkdir_with_parents((home + folder).c_str(), 0700);
  const std::size_t before_start = reader.spoken().size();
  HostProcess program({}, {{"LANG", walk.locale},
                           {"LC_ALL", std::nullopt},
                           {"LC_MESSAGES", std::nullopt},
                           {"HOME", home},
                           {"XDG_DATA_HOME", home + "/data"},
                           {"XDG_CACHE_HOME", home + "/cache"},
                           {"XDG_CONFIG_HOME", home + "/config"}});
  std::size_t from = before_start;
  std::vector<std::pair<std::size_t, std::string>> unheard;  // from which utterance on
  for (const std::string& words : walk.unheard) unheard.emplace_back(before_start, words);
  for (const Step& step : walk.steps) {
    if (step.where_reader_moves_focus && !names_modes(reader, before_start)) continue;
    for (const std::string& words : step.unheard) unheard.emplace_back(from, words);
    for (const Key& key : step.keys) press_key_in_focus(key.keysym, key.modifiers);
    std::size_t next = from;
    for (const Heard& words : step.words) {
      const std::optional<std::size_t> at = reader.wait_for(from, words.any_of);
      ASSERT_TRUE(at) << walk.locale << ": never heard " << quoted(words) << "; heard since the step before:\n"
                      << said(reader.spoken(), from) << program.standard_error();
      next = std::max(next, *at + 1);
    }
    if (step.into_focus_mode && names_modes(reader, before_start)) {
      const std::optional<std::size_t> at = reader.wait_for(from, {{"Focus mode"}});
      ASSERT_TRUE(at) << walk.locale << ": never heard \"Focus mode\"; heard since the step before:\n"
                      << said(reader.spoken(), from);
      next = std::max(next, *at + 1);
    }
    from = next;
  }
  const std::vector<std::string> texts = reader.spoken();
  for (const auto& [first, words] : unheard) {
    for (std::size_t i = first; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i].find(words), std::string::npos)
          << walk.locale << ": heard \"" << texts[i] << "\" in the walk:\n"
          << said(texts, before_start);
    }
  }
}

// What the reader says as a button takes the focus: its name, then its role in the words of the
// accessibility interface ("push button" up to AT-SPI 2.46, "button" from 2.56 on).
std::string button(const std::string& name) {
  const GUniquePtr<char> role(atspi_role_get_name(ATSPI_ROLE_PUSH_BUTTON));  // transfer full
  return name + " " + role.get();
}

std::vector<Key> typed(const std::string& digits) {
  std::vector<Key> keys;
  for (const char digit : digits) keys.push_back({XK_0 + static_cast<unsigned long>(digit - '0')});
  return keys;
}

// Forty nines typed after the 3 in the third field: 4 x 3.99...9e40 / 2 is 8e+40.
const std::string kNines(40, '9');
const std::string kThird = "3" + kNines;

TEST(SpokenWalk, ABlindUserHearsEveryFieldResultChangeAndControlInTheInterfaceLanguage) {
  const ScreenReader reader;
  ASSERT_TRUE(reader.running()) << "the screen reader did not start";
  const Walk walks[] = {
      {"C.UTF-8",
       {
           // The focus starts in the first field, which the window then says is empty. At the
           // start the reader may drop its own words for the focus when that notification
           // follows them at once, and on a loaded machine it may drop the notification (Orca
           // 48 finds it "not showing" by the time it gets to it), so the start, like every
           // empty field reached by Tab below, is named in the reader's words or the window's,
           // and never heard as its visible "0".
           {{}, {named_on_entry("IF (A) entry", "IF (A) empty")}},
           {{alt(XK_r)}, {"No result yet"}},
           // Before the first stop Shift+Tab goes to the last one, and Tab from there comes
           // back into the empty field, which the reader names in its own words: once it has,
           // the digits typed next are the field's and never its own keys (no "headings"
           // below); a key typed before would be taken by the reader still on the link. It
           // lets go of those keys only after it has begun to say "Focus mode", which the walk
           // hears at once, so it handles a key of the page's own (the result key again) before
           // the walk types, as it would before a user could.
           {{kShiftTab}, {"brelto.ch link"}},
           {{kTab}, {"IF (A) entry"}, {}, true},
           {{alt(XK_r)}, {"No result yet"}},
           {typed("2"), {"2"}},
           {{kTab}, {named_on_entry("IS (B) entry", "IS (B) empty")}},
           {typed("4"), {"4"}},
           {{kTab}, {named_on_entry("THEN (C) entry", "THEN (C) empty")}},
           // The result, spoken while the focus stays in the field typed in.
           {typed("3"), {"IS (D) 6"}},
           // Keys faster than the reader speaks: the result after the last one is heard.
           {typed(kNines), {"IS (D) 8e+40"}},
           {{alt(XK_r)}, {"IS (D) 8e+40"}},
           {{alt(XK_k)}, {"Copied IS (D) 8e+40"}},
           // The reader's own way to the heading leaves the focus on Clear: Return there acts on
           // nothing, and the result is still there.
           {{kTab}, {button("Clear all")}},
           {{kNextHeading}, {"breltoZIRFO heading"}},
           {{kReturn}, {}},
           {{alt(XK_r)}, {"IS (D) 8e+40"}},
           {{kShiftTab}, {field("THEN (C)", kThird)}},
           // Back through fields that hold text, then forth into the one typed in last: each
           // is heard by its name and text, and where-am-I reads the last. (The title command
           // comes between, as the reader takes the same key pressed twice for another command.)
           {{kShiftTab}, {field("IS (B)", "4")}},
           {{kShiftTab}, {field("IF (A)", "2")}},
           {{kShiftTab}, {"brelto.ch link"}},
           {{kTab}, {field("IF (A)", "2")}},
           {{kTab}, {field("IS (B)", "4")}},
           {{kTitle}, {"breltoZIRFO"}},
           // Where-am-I tells where the reader takes the focus to be. Orca 48 handles a field's
           // caret reports only after the focus reports that came later, and then takes that
           // field for the focus again, until it handles the next field's own. So before the
           // walk moves on, the reader catches up with this field: the result key's words
           // reach it behind the field's caret reports, as a user's next key would.
           {{alt(XK_r)}, {"IS (D) 8e+40"}},
           {{kTab}, {field("THEN (C)", kThird)}},
           {{kWhereAmI}, {field("THEN (C)", kThird)}},
           {{alt(XK_b)}, {"IS (B) is the Result Field, IS (B) 4"}},
           {{alt(XK_b)}, {"IS (B) is already the Result Field, IS (B) 4"}},
           // The field that was the Result field takes typing again and is heard so; the
           // words of the key before came once and never again.
           {{kTab}, {field("IS (D)", "8e+40")}, {"already", "read only"}},
           {{alt(XK_t)}, {"Light mode"}},
           {{kTab}, {button("Clear all")}},
           {{kReturn}, {"All fields cleared"}},
           // The new language by its own name, then every control by its new name.
           {{alt(XK_l)}, {"Deutsch"}},
           {{kTab}, {"brelto.ch link"}},
           // Past the last stop Tab comes back to the first field.
           {{kTab}, {named_on_entry("WENN (A) entry", "WENN (A) leer")}},
           {{kTab}, {named_on_entry("IST (B) entry", "IST (B) leer")}},
           {{kTab}, {named_on_entry("DANN (C) entry", "DANN (C) leer")}},
           {{kTab}, {named_on_entry("IST (D) entry", "IST (D) leer")}},
           {{kTab}, {button("Alles l\u00f6schen")}},
           // The reader's own way from Clear to the next button, the first field's marker: Return
           // there chooses the marker and clears nothing.
           {.keys = {kNextButton}, .words = {"WENN (A) als Ergebnisfeld festlegen"}, .where_reader_moves_focus = true},
           {.keys = {kReturn},
            .words = {"WENN (A) ist das Ergebnisfeld"},
            .unheard = {"gel\u00f6scht"},
            .where_reader_moves_focus = true},
       },
       // The view itself, which has no name of its own, is never a stop of its own: neither at
       // the start nor in the Tab cycle is it heard ("grayed"). Nor is an empty field heard as
       // the "0" it shows, nor a digit typed into a field taken for the reader's key that
       // moves to a heading.
       {"kordap", "grayed", "Set as Result Field", "entry 0", "headings"}},
      {"de_CH.UTF-8",
       {
           {{}, {named_on_entry("WENN (A) entry", "WENN (A) leer")}},
           {{alt(XK_r)}, {"Noch kein Ergebnis"}},
           {{kShiftTab}, {"brelto.ch link"}},
           {{kTab}, {"WENN (A) entry"}, {}, true},
           {{alt(XK_r)}, {"Noch kein Ergebnis"}},
           {typed("2"), {"2"}},
           {{kTab}, {named_on_entry("IST (B) entry", "IST (B) leer")}},
           {typed("4"), {"4"}},
           {{kTab}, {named_on_entry("DANN (C) entry", "DANN (C) leer")}},
           {typed("3"), {"IST (D) 6"}},
           {typed(kNines), {"IST (D) 8e+40"}},
           {{alt(XK_r)}, {"IST (D) 8e+40"}},
           {{alt(XK_k)}, {"Kopiert: IST (D) 8e+40"}},
           {{kTab}, {button("Alles l\u00f6schen")}},
           {{kNextHeading}, {"breltoZIRFO heading"}},
           {{kReturn}, {}},
           {{alt(XK_r)}, {"IST (D) 8e+40"}},
           {{kShiftTab}, {field("DANN (C)", kThird)}},
           {{kShiftTab}, {field("IST (B)", "4")}},
           {{kShiftTab}, {field("WENN (A)", "2")}},
           {{kShiftTab}, {"brelto.ch link"}},
           {{kTab}, {field("WENN (A)", "2")}},
           {{kTab}, {field("IST (B)", "4")}},
           {{kTitle}, {"breltoZIRFO"}},
           {{alt(XK_r)}, {"IST (D) 8e+40"}},
           {{kTab}, {field("DANN (C)", kThird)}},
           {{kWhereAmI}, {field("DANN (C)", kThird)}},
           {{alt(XK_b)}, {"IST (B) ist das Ergebnisfeld, IST (B) 4"}},
           {{alt(XK_b)}, {"IST (B) ist bereits das Ergebnisfeld, IST (B) 4"}},
           {{kTab}, {field("IST (D)", "8e+40")}, {"bereits", "read only"}},
           {{alt(XK_t)}, {"Heller Modus"}},
           {{kTab}, {button("Alles l\u00f6schen")}},
           {{kReturn}, {"Alle Felder gel\u00f6scht"}},
           {{alt(XK_l)}, {"Fran\u00e7ais"}},
           {{kTab}, {"brelto.ch link"}},
           {{kTab}, {named_on_entry("SI (A) entry", "SI (A) vide")}},
           {{kTab}, {named_on_entry("EST (B) entry", "EST (B) vide")}},
           {{kTab}, {named_on_entry("ALORS (C) entry", "ALORS (C) vide")}},
           {{kTab}, {named_on_entry("EST (D) entry", "EST (D) vide")}},
           {{kTab}, {button("Tout effacer")}},
       },
       // Nothing the page shows in English is heard in German, nor an empty field as its "0".
       {"kordap", "grayed", "IF (A)", "Result Field", "Switch to", "Light mode", "Clear all", "entry 0", "headings"}},
  };
  for (const Walk& w : walks) walk(reader, w);
}

}  // namespace
}  // namespace zirfo::test
