/*
 * Checks how the JSON text of a window description becomes a WindowEntry, and what is said when it
 * does not. A table pairs the spellings of each key with a sample value; it drives the spelling
 * test and is compared with the parser's own list of accepted keys. The remaining tests cover
 * defaults, the compiled-in main window, structured values and refusals. They go through parse_ok
 * or parse_error, which record an unexpected outcome as a test failure and still return a value,
 * so the test carries on.
 */
#include "config/window_description.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/configuration.hpp"

namespace zirfo::config {
namespace {

// One row of the table. The sample is pasted into the JSON text as it stands, so a string sample
// brings its own quotes: the row for theme yields {"theme": "dark"}. A sample equal to the default
// would make the row fail, as it could not show that the key was read.
struct KeyCase {
  std::vector<std::string> spellings;  // the key's own form first
  std::string sample;                  // a JSON value other than the default
};

// Every key of a window description with every accepted spelling, in the documented order.
const std::vector<KeyCase> kKeys = {
    {{"label"}, "\"settings\""},
    {{"url"}, "\"about.html\""},
    {{"title"}, "\"Other\""},
    {{"width"}, "640"},
    {{"height"}, "360.5"},
    {{"resizable"}, "false"},
    {{"create"}, "false"},
    {{"visible"}, "false"},
    {{"focus"}, "false"},
    {{"decorations"}, "false"},
    {{"closable"}, "false"},
    {{"center"}, "true"},
    {{"userAgent", "user-agent"}, "\"Agent/1.0\""},
    {{"devtools"}, "true"},
    {{"javascriptDisabled", "javascript-disabled"}, "true"},
    {{"zoomHotkeysEnabled", "zoom-hotkeys-enabled"}, "true"},
    {{"incognito"}, "true"},
    {{"dataDirectory", "data-directory"}, "\"/tmp/data\""},
    {{"dragDropEnabled", "drag-drop-enabled"}, "false"},
    {{"focusable"}, "false"},
    {{"maximizable"}, "false"},
    {{"minimizable"}, "false"},
    {{"shadow"}, "false"},
    {{"fullscreen"}, "true"},
    {{"maximized"}, "true"},
    {{"transparent"}, "true"},
    {{"alwaysOnTop", "always-on-top"}, "true"},
    {{"alwaysOnBottom", "always-on-bottom"}, "true"},
    {{"visibleOnAllWorkspaces", "visible-on-all-workspaces"}, "true"},
    {{"skipTaskbar", "skip-taskbar"}, "true"},
    {{"contentProtected", "content-protected"}, "true"},
    {{"useHttpsScheme", "use-https-scheme"}, "true"},
    {{"browserExtensionsEnabled", "browser-extensions-enabled"}, "true"},
    {{"x"}, "10"},
    {{"y"}, "-20"},
    {{"minWidth", "min-width"}, "100"},
    {{"minHeight", "min-height"}, "100"},
    {{"maxWidth", "max-width"}, "1000"},
    {{"maxHeight", "max-height"}, "1000"},
    {{"preventOverflow", "prevent-overflow"}, "true"},
    {{"theme"}, "\"dark\""},
    {{"backgroundColor", "background-color"}, "\"#112233\""},
    {{"proxyUrl", "proxy-url"}, "\"http://proxy.example:3128\""},
    {{"parent"}, "\"main\""},
    {{"windowClassname"}, "\"zirfo-window\""},
    {{"windowEffects", "window-effects"}, "{\"effects\": [\"blur\"]}"},
    {{"backgroundThrottling", "background-throttling"}, "\"suspend\""},
    {{"additionalBrowserArgs", "additional-browser-args"}, "\"--flag\""},
    {{"scrollBarStyle", "scroll-bar-style"}, "\"fluentOverlay\""},
    {{"titleBarStyle", "title-bar-style"}, "\"overlay\""},
    {{"trafficLightPosition", "traffic-light-position"}, "{\"x\": 4, \"y\": 8}"},
    {{"hiddenTitle", "hidden-title"}, "true"},
    {{"acceptFirstMouse", "accept-first-mouse"}, "true"},
    {{"tabbingIdentifier", "tabbing-identifier"}, "\"tabs\""},
    {{"allowLinkPreview", "allow-link-preview"}, "false"},
    {{"disableInputAccessoryView", "disable-input-accessory-view", "disable_input_accessory_view"}, "true"},
    {{"dataStoreIdentifier", "data-store-identifier"}, "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,255]"},
};

// Parses text that should be accepted. On a refusal the failure is recorded with the parser's
// message and a default entry is returned, so that the result is never dereferenced without a
// value.
WindowEntry parse_ok(const std::string& text) {
  auto entry = parse_window_description(text);
  EXPECT_TRUE(entry.ok()) << text << ": " << (entry.ok() ? "" : entry.error().message);
  return entry.ok() ? *entry : WindowEntry{};
}

// Returns the message for text that should be refused. If the text is accepted, the empty string
// returned also differs from each message expected here, so the caller's comparison fails as well.
std::string parse_error(const std::string& text) {
  auto entry = parse_window_description(text);
  EXPECT_FALSE(entry.ok()) << text;
  return entry.ok() ? "" : entry.error().message;
}

TEST(WindowDescription, EverySpellingOfEveryKeySetsTheSameSetting) {
  for (const auto& key : kKeys) {
    const WindowEntry by_own_name = parse_ok("{\"" + key.spellings.front() + "\": " + key.sample + "}");
    // Without this check the loop below would also pass for a key that is accepted but ignored,
    // since all its spellings would then give the same default entry.
    EXPECT_NE(by_own_name, WindowEntry{}) << key.spellings.front() << " changed nothing";
    for (const auto& spelling : key.spellings) {
      // Only the spelling changes between the two texts, so a difference means that one form is
      // missing or sets something else. For minWidth the texts are {"minWidth": 100} and
      // {"min-width": 100}.
      EXPECT_EQ(parse_ok("{\"" + spelling + "\": " + key.sample + "}"), by_own_name) << spelling;
    }
  }
}

// Ties the table to the parser in both directions: a key or spelling added to one and not the
// other fails here, which keeps the spelling test complete.
TEST(WindowDescription, AcceptsExactlyTheListedSpellings) {
  std::vector<std::string> listed;
  for (const auto& key : kKeys) listed.insert(listed.end(), key.spellings.begin(), key.spellings.end());
  // Vector equality compares order as well as content. The table is flattened row by row, so
  // center must be followed by userAgent, user-agent and then devtools.
  EXPECT_EQ(accepted_window_keys(), listed);
}

TEST(WindowDescription, AnUnknownKeyIsNamedWithTheAcceptedKeys) {
  std::string accepted;
  // Builds the list as the message prints it, separated by a comma and a space, with no separator
  // before the first name.
  for (const auto& spelling : accepted_window_keys()) accepted += (accepted.empty() ? "" : ", ") + spelling;
  // The class name has only its one form; no other key takes underscores or other cases.
  for (const std::string key : {"window-classname", "min_width", "MinWidth", "minwidth", "colour", ""}) {
    // The valid title in front shows that the message names the offending key and not simply the
    // first one. Matching is exact, so minwidth is refused though minWidth is accepted, and an
    // empty key is reported as "".
    EXPECT_EQ(parse_error("{\"title\": \"t\", \"" + key + "\": 1}"),
              "unknown window key \"" + key + "\"; accepted keys: " + accepted);
  }
  // The list above is taken from the parser itself, so its start is pinned here as literal text:
  // the first seven keys, each with its comma and space, make 53 characters.
  EXPECT_EQ(accepted.substr(0, 53), "label, url, title, width, height, resizable, create, ");
}

// Every key at its documented default reads the same as no key at all.
TEST(WindowDescription, AbsentKeysTakeTheirDefaults) {
  // An empty object is a complete description. The parser's defaults and the member defaults of
  // WindowEntry must agree, or code that builds an entry directly would differ from code that
  // parses one.
  const WindowEntry defaults = parse_ok("{}");
  EXPECT_EQ(defaults, WindowEntry{});
  // Null is accepted where the default is to have no value, as for x or theme. A key with a
  // concrete default does not take null: the refusals below include a null height.
  EXPECT_EQ(parse_ok(R"({
    "label": "main", "url": "index.html", "title": "", "width": 800, "height": 600,
    "resizable": true, "create": true, "visible": true, "focus": true, "decorations": true,
    "closable": true, "center": false, "userAgent": null, "devtools": null,
    "javascriptDisabled": false, "zoomHotkeysEnabled": false, "incognito": false,
    "dataDirectory": null, "dragDropEnabled": true,
    "focusable": true, "maximizable": true, "minimizable": true, "shadow": true,
    "fullscreen": false, "maximized": false, "transparent": false, "alwaysOnTop": false,
    "alwaysOnBottom": false, "visibleOnAllWorkspaces": false, "skipTaskbar": false,
    "contentProtected": false, "useHttpsScheme": false, "browserExtensionsEnabled": false,
    "x": null, "y": null, "minWidth": null, "minHeight": null, "maxWidth": null, "maxHeight": null,
    "preventOverflow": null, "theme": null, "backgroundColor": null, "proxyUrl": null,
    "parent": null, "windowClassname": null, "windowEffects": null, "backgroundThrottling": null,
    "additionalBrowserArgs": null, "scrollBarStyle": "default", "titleBarStyle": "visible",
    "trafficLightPosition": null, "hiddenTitle": false, "acceptFirstMouse": false,
    "tabbingIdentifier": null, "allowLinkPreview": true, "disableInputAccessoryView": false,
    "dataStoreIdentifier": null
  })"),
            defaults);
  // The comparisons above only show that entries equal each other; these lines check the values on
  // the members themselves.
  EXPECT_EQ(defaults.width, 800);
  EXPECT_EQ(defaults.height, 600);
  EXPECT_TRUE(defaults.resizable);
  EXPECT_EQ(defaults.label, "main");
  EXPECT_EQ(defaults.url, "index.html");
}

// Guards the main window built in code against drifting from the description it stands for. The
// short text relies on defaults for the keys it omits, while the long one spells many of them out,
// using the hyphenated forms; both must give the same entry.
TEST(WindowDescription, TheCompiledInMainWindowIsWhatItsDescriptionReads) {
  const WindowEntry main = main_window_entry();
  // Width and height are taken from the entry itself, so this test does not fix the window's size.
  // dump() writes a number in a form that parses back to the same value.
  const std::string size =
      R"("width": )" + nlohmann::json(main.width).dump() + R"(, "height": )" + nlohmann::json(main.height).dump();
  EXPECT_EQ(parse_ok(R"({"title": "breltoZIRFO", "resizable": false, )" + size + "}"), main);
  EXPECT_EQ(parse_ok(R"({
    "label": "main", "url": "index.html", "title": "breltoZIRFO",
    "resizable": false, "create": true, "visible": true, "focus": true, "decorations": true,
    "closable": true, "center": false, "user-agent": null, "devtools": null,
    "javascript-disabled": false, "zoom-hotkeys-enabled": false, "incognito": false,
    "data-directory": null, "drag-drop-enabled": true, )" +
                     size + "}"),
            main);
}

// Covers values that are arrays, objects or words from a fixed set, along with the shorthand forms
// some keys take.
TEST(WindowDescription, ReadsStructuredValues) {
  const WindowEntry entry = parse_ok(R"({
    "backgroundColor": [1, 2, 3], "preventOverflow": {"width": 10, "height": 20},
    "windowEffects": {"effects": ["mica", "blur"], "state": "inactive", "radius": 4.5, "color": "#01020304"},
    "trafficLightPosition": {"x": 1.5, "y": 2}, "theme": "light", "backgroundThrottling": "disabled",
    "titleBarStyle": "transparent"
  })");
  // Three numbers leave out alpha, which then becomes 255. The eight-digit colour in windowEffects
  // does give it: #01020304 reads as 1, 2, 3, 4.
  EXPECT_EQ(entry.background_color, (Color{1, 2, 3, 255}));
  EXPECT_EQ(entry.prevent_overflow, (PreventOverflow{10, 20}));
  EXPECT_EQ(entry.window_effects, (WindowEffects{{"mica", "blur"}, EffectState::inactive, 4.5, Color{1, 2, 3, 4}}));
  EXPECT_EQ(entry.traffic_light_position, (LogicalPosition{1.5, 2}));
  EXPECT_EQ(entry.theme, Theme::light);
  EXPECT_EQ(entry.background_throttling, BackgroundThrottling::disabled);
  EXPECT_EQ(entry.title_bar_style, TitleBarStyle::transparent);

  // Hex digits may mix cases, and six digits again mean full alpha: #A0b1C2 gives 160, 177, 194,
  // 255.
  EXPECT_EQ(parse_ok(R"({"backgroundColor": "#A0b1C2"})").background_color, (Color{0xa0, 0xb1, 0xc2, 255}));
  // True switches the setting on with default margins, false leaves it without a value just as
  // null does, and an object gives the margins explicitly.
  EXPECT_EQ(parse_ok(R"({"preventOverflow": true})").prevent_overflow, PreventOverflow{});
  EXPECT_EQ(parse_ok(R"({"preventOverflow": false})").prevent_overflow, std::nullopt);
  // An explicit false is kept apart from an absent key: an optional without a value would not
  // compare equal to false.
  EXPECT_EQ(parse_ok(R"({"devtools": false})").devtools, false);
}

TEST(WindowDescription, RefusesMalformedDescriptions) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "window description is not valid JSON: the text is empty"},
      {" \n\t", "window description is not valid JSON: the text is empty"},
      {"{\"title\": }", "window description is not valid JSON: unexpected character at line 1, column 11"},
      {"{\n  \"title\": }", "window description is not valid JSON: unexpected character at line 2, column 12"},
      {"{\"title\": tru", "window description is not valid JSON: the text ends early at line 1, column 14"},
      {"{\"title\": \"a\"\n", "window description is not valid JSON: the text ends early at line 2, column 1"},
      {R"({"x": 1e400})", "window description is not valid JSON: a number is out of range"},
      // Arrays down to the limit, then an object whose key the reader would otherwise watch.
      {"{\"x\": " + std::string(63, '[') + "{\"a\": 1}" + std::string(63, ']') + "}",
       "window description is not valid JSON: it nests deeper than 64 levels"},
      {std::string(300'000, '[') + std::string(300'000, ']'),
       "window description is not valid JSON: it nests deeper than 64 levels"},
      {"[]", "window description must be a JSON object"},
      {"\"main\"", "window description must be a JSON object"},
      {R"({"title": "a", "title": "b"})", "window description names a key more than once: \"title\""},
      {R"({"minWidth": 1, "min-width": 2})",
       "window description names a key more than once: \"minWidth\" (as \"min-width\" and \"minWidth\")"},
      {R"({"disable_input_accessory_view": true, "disableInputAccessoryView": true})",
       "window description names a key more than once: \"disableInputAccessoryView\" (as \"disableInputAccessoryView\" "
       "and "
       "\"disable_input_accessory_view\")"},
      {R"({"windowEffects": {"effects": [], "radius": 1, "radius": 2}})",
       "window description names a key more than once: \"radius\""},
      {R"({"resizable": "false"})", "invalid value for window key \"resizable\": expected true or false"},
      {R"({"visible": 1})", "invalid value for window key \"visible\": expected true or false"},
      {R"({"width": "500"})", "invalid value for window key \"width\": expected a number"},
      {R"({"min-width": null, "height": null})", "invalid value for window key \"height\": expected a number"},
      {R"({"title": 5})", "invalid value for window key \"title\": expected a string"},
      {R"({"theme": "Dark"})", "invalid value for window key \"theme\": expected one of \"light\", \"dark\""},
      {R"({"scroll-bar-style": "fluent"})",
       "invalid value for window key \"scroll-bar-style\": expected one of \"default\", \"fluentOverlay\""},
      {R"({"backgroundColor": "#12345"})",
       "invalid value for window key \"backgroundColor\": expected a colour \"#rrggbb\", \"#rrggbbaa\" or "
       "[r, g, b(, a)] with 0..255"},
      {R"({"backgroundColor": [0, 0, 256]})",
       "invalid value for window key \"backgroundColor\": expected a colour \"#rrggbb\", \"#rrggbbaa\" or "
       "[r, g, b(, a)] with 0..255"},
      {R"({"dataStoreIdentifier": [1, 2, 3]})",
       "invalid value for window key \"dataStoreIdentifier\": expected an array of 16 integers from 0 to 255"},
      {R"({"trafficLightPosition": {"x": 1}})",
       "invalid value for window key \"trafficLightPosition\": missing member \"y\""},
      {R"({"trafficLightPosition": {"x": 1, "y": 2, "z": 3}})",
       "invalid value for window key \"trafficLightPosition\": unknown member \"z\" (accepted: x, y)"},
      {R"({"windowEffects": {"effects": "blur"}})",
       "invalid value for window key \"windowEffects\": member \"effects\": expected an array of strings"},
      {R"({"preventOverflow": 3})",
       "invalid value for window key \"preventOverflow\": expected true, false or an object with width, height"},
  };
  // Messages are compared whole, so a change of wording in the parser must be made here too. Value
  // errors quote the key as the text spelled it, for example scroll-bar-style. The input is
  // printed on failure, since several cases share one message.
  for (const auto& c : cases) EXPECT_EQ(parse_error(c.text), c.error) << c.text;
}

}  // namespace
}  // namespace zirfo::config
