// Interface languages and the two remembered preferences in the real engine, including the
// system language given through the process locale and a restart on the same data folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>

#include "calculator_page.hpp"
#include "child_process.hpp"
#include "harness.hpp"
#include "host_process.hpp"
#include "interface_languages.hpp"
#include "webview/webkit_ptr.hpp"
#include "x_screen.hpp"

namespace zirfo::test {
namespace {

using namespace calculator_page;

// Everything a language or theme shows, and what the page stored, as one JSON text.
constexpr const char* kPageReport = R"((() => {
  const root = document.getElementById('root');
  const select = root.querySelector('select');
  return {
    system: navigator.language,
    labels: [...root.querySelectorAll('[role=main] label')].map(l => l.textContent),
    subtitle: root.querySelector('h1 + p').textContent,
    clear: root.querySelector('h1').parentElement.nextElementSibling.title,
    markers: [...root.querySelectorAll('[role=main] input + button')].map(b => b.title),
    language: select.value,
    theme: root.firstElementChild.getAttribute('class'),
    toggle: root.querySelector('[role=contentinfo] button').title,
    values: [...root.querySelectorAll('[role=main] input')].map(i => i.value),
    result: [...root.querySelectorAll('[role=main] input')].findIndex(i => i.readOnly),
    stored: [localStorage.getItem('zirfo-lang'), localStorage.getItem('zirfo-theme')],
    storedKeys: localStorage.length,
  };
})())";

constexpr const char* kBothKeysStored =
    "localStorage.getItem('zirfo-lang') !== null && localStorage.getItem('zirfo-theme') !== null";

std::string report_of(HostSession& host) { return host.eval(kPageReport); }

// The language select's options as "value:text": every interface language, shown as its code
// in capitals.
std::string offered_languages() {
  nlohmann::json options = nlohmann::json::array();
  for (const std::string& language : interface_languages()) {
    std::string shown = language;
    std::transform(shown.begin(), shown.end(), shown.begin(), [](unsigned char c) { return std::toupper(c); });
    options.push_back(language + ":" + shown);
  }
  return options.dump();
}

// Reloads the page with `value` stored under `key` before the page script runs, as an earlier
// run would have left it. (Set from the running page instead, it could still be overwritten
// by that page's own first write.)
void reload_with_stored(HostSession& host, const std::string& key, const std::string& value) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(host.view());
  const std::string source = "localStorage.setItem('" + key + "', '" + value + "')";
  const GUniquePtr<WebKitUserScript> script(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr,
                                                                   nullptr));
  webkit_user_content_manager_add_script(manager, script.get());
  host.reload();
  webkit_user_content_manager_remove_script(manager, script.get());
}

// A child whose process locale is set before the toolkit starts: it opens the page and
// reports what the first start showed and stored.
TEST(ChildProcess, ReportFirstStart) {
  if (!in_child_process()) GTEST_SKIP() << "started by the language and restart tests";
  HostSession host(Storage::kUserDataFolder);
  ASSERT_TRUE(host.wait_for(kBothKeysStored));
  report_to_parent(report_of(host));
}

// A child that uses the page as a user would: three values, the light theme, Romanian.
TEST(ChildProcess, TypeValuesAndChangePreferences) {
  if (!in_child_process()) GTEST_SKIP() << "started by the restart test";
  HostSession host(Storage::kUserDataFolder);
  type_into(host, 'a', "2");
  type_into(host, 'b', "4");
  type_into(host, 'c', "3");
  toggle_theme(host);
  ASSERT_TRUE(host.wait_for("localStorage.getItem('zirfo-theme') === 'light'"));
  step_language(host, 5);
  ASSERT_TRUE(
      host.wait_for("localStorage.getItem('zirfo-lang') === 'ro' && localStorage.getItem('zirfo-theme') === 'light'"));
  report_to_parent(report_of(host));
}

TEST(Languages, TheSystemLanguageDecidesTheFirstStart) {
  struct Case {
    const char* locale;
    const char* system;
    const char* first_label;
    const char* chosen;
  };
  for (const Case& c : {Case{"de_CH.UTF-8", "de-CH", "WENN (A)", "de"}, Case{"fr_CA.UTF-8", "fr-CA", "SI (A)", "fr"},
                        Case{"pt_BR.UTF-8", "pt-BR", "IF (A)", "en"}}) {
    const ChildOutcome child = run_child_test(
        "ReportFirstStart", {{"LANG", c.locale}, {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}});
    ASSERT_EQ(child.status, 0) << c.locale;
    const std::string report = child.report;
    EXPECT_NE(report.find(std::string(R"("system":")") + c.system + "\""), std::string::npos)
        << report << "\n(the engine sees a locale only once it is generated: scripts/setup does that)";
    EXPECT_NE(report.find(std::string(R"("labels":[")") + c.first_label + "\""), std::string::npos) << report;
    EXPECT_NE(report.find(std::string(R"("language":")") + c.chosen + "\""), std::string::npos) << report;
    // Right after the first drawing both keys hold the start values: the chosen language, dark.
    EXPECT_NE(report.find(std::string(R"("stored":[")") + c.chosen + R"(","dark"],"storedKeys":2)"), std::string::npos)
        << report;
  }
}

TEST(Languages, AStoredLanguageWinsAndAnUnknownOneIsReplaced) {
  HostSession host;
  reload_with_stored(host, "zirfo-lang", "de");
  EXPECT_EQ(
      host.eval("[[...document.querySelectorAll('#root [role=main] label')].map(l => l.textContent), "
                "document.querySelector('#root h1 + p').textContent, document.querySelector('#root select').value]"),
      R"~([["WENN (A)","IST (B)","DANN (C)","IST (D)"],"Dreisatzrechner","de"])~");
  EXPECT_EQ(host.eval("document.querySelector(\"#root button[tabindex='5']\").title"), "\"Alles löschen\"");

  for (const char* ignored : {"DE", "es", ""}) {
    reload_with_stored(host, "zirfo-lang", ignored);
    EXPECT_EQ(host.eval("document.querySelector('#root [role=main] label').textContent"), "\"IF (A)\"") << ignored;
    EXPECT_TRUE(host.wait_for("localStorage.getItem('zirfo-lang') === 'en'")) << ignored;
  }
}

TEST(Languages, ChoosingRomanianChangesOnlyTheTexts) {
  HostSession host;
  EXPECT_EQ(host.eval("[...document.querySelectorAll('#root select option')].map(o => o.value + ':' + o.textContent)"),
            offered_languages());

  type_into(host, 'a', "2");
  type_into(host, 'b', "4");
  type_into(host, 'c', "3");
  step_language(host, 5);
  ASSERT_TRUE(host.wait_for("localStorage.getItem('zirfo-lang') === 'ro'"));
  const std::string report = report_of(host);
  EXPECT_NE(report.find(R"~("labels":["DACĂ (A)","ESTE (B)","ATUNCI (C)","ESTE (D)"])~"), std::string::npos) << report;
  EXPECT_NE(
      report.find(R"("subtitle":"Calculator regula de trei","clear":"Șterge tot",)"
                  R"("markers":["Set as Result Field","Set as Result Field","Set as Result Field","Result Field"],)"
                  R"("language":"ro","theme":"dark","toggle":"Switch to Light Mode",)"
                  R"("values":["2","4","3","6"],"result":3,)"),
      std::string::npos)
      << report;
}

TEST(Preferences, TheThemeToggleSwitchesTheLookAndIsStored) {
  HostSession host;
  ASSERT_TRUE(host.wait_for(kBothKeysStored));
  const std::string& toggle = kThemeToggle;
  const std::string look =
      "[document.getElementById('root').firstElementChild.getAttribute('class'), "
      "document.querySelector('" +
      toggle + "').title, localStorage.getItem('zirfo-theme')]";
  EXPECT_EQ(host.eval(look), R"(["dark","Switch to Light Mode","dark"])");

  type_into(host, 'a', "2");
  type_into(host, 'b', "4");
  type_into(host, 'c', "3");
  toggle_theme(host);
  EXPECT_TRUE(host.wait_for("localStorage.getItem('zirfo-theme') === 'light'"));
  EXPECT_EQ(host.eval(look), R"(["","Switch to Dark Mode","light"])");
  toggle_theme(host);
  EXPECT_TRUE(host.wait_for("localStorage.getItem('zirfo-theme') === 'dark'"));
  EXPECT_EQ(host.eval(look), R"(["dark","Switch to Light Mode","dark"])");
  EXPECT_EQ(
      host.eval(
          "[...document.querySelectorAll('#root [role=main] input')].map(i => i.value + (i.readOnly ? '*' : ''))"),
      R"(["2","4","3","6*"])");

  // A stored text other than "dark" gives the light look and is rewritten as "light".
  for (const char* stored : {"light", "", "DARK", "Dark"}) {
    reload_with_stored(host, "zirfo-theme", stored);
    EXPECT_EQ(host.eval("document.getElementById('root').firstElementChild.getAttribute('class')"), "\"\"") << stored;
    EXPECT_TRUE(host.wait_for("localStorage.getItem('zirfo-theme') === 'light'")) << stored;
  }
}

TEST(Preferences, ARestartKeepsThemeAndLanguageButNotTheValues) {
  const std::string home = scratch_home() + "/restarted";
  const ChildOutcome first = run_child_test("TypeValuesAndChangePreferences", {}, home);
  ASSERT_EQ(first.status, 0);
  ASSERT_NE(first.report.find(R"("values":["2","4","3","6"])"), std::string::npos) << first.report;

  // The executable itself starts on the same data folder and is closed by the user.
  {
    HostProcess host({}, {{"HOME", home},
                          {"XDG_DATA_HOME", home + "/XDG_DATA_HOME"},
                          {"XDG_CACHE_HOME", home + "/XDG_CACHE_HOME"},
                          {"XDG_CONFIG_HOME", home + "/XDG_CONFIG_HOME"}});
    const unsigned long window = host.wait_for_window("breltoZIRFO");
    ASSERT_NE(window, 0u) << host.standard_error();
    // Closed once it shows the page in the light look the child left: white behind the card's
    // header, and in it the colours of the product name, which no frame before the page mounts
    // has (those are all grey).
    const auto light_page = [](const Pixels& header) {
      const auto coloured = [](unsigned long pixel) {
        return (pixel >> 16 & 0xff) != (pixel & 0xff) || (pixel >> 8 & 0xff) != (pixel & 0xff);
      };
      return header.front() == 0xffffff && std::any_of(header.begin(), header.end(), coloured);
    };
    ASSERT_TRUE(wait_for_pixels(window, {40, 30, 260, 80}, light_page, 30s)) << host.standard_error();
    host.request_close(window);
    EXPECT_EQ(host.wait(), 0);
  }

  const ChildOutcome second = run_child_test("ReportFirstStart", {}, home);
  ASSERT_EQ(second.status, 0);
  EXPECT_NE(second.report.find(R"~("labels":["DACĂ (A)","ESTE (B)","ATUNCI (C)","ESTE (D)"])~"), std::string::npos)
      << second.report;
  EXPECT_NE(second.report.find(R"("language":"ro","theme":"","toggle":"Switch to Dark Mode",)"
                               R"("values":["","","",""],"result":-1,"stored":["ro","light"],"storedKeys":2)"),
            std::string::npos)
      << second.report;
}

}  // namespace
}  // namespace zirfo::test
