/*
 * Turns the text of a window description into a WindowEntry in two stages. The text is first
 * parsed to a JSON value under a callback that watches for repeated keys and deep nesting; then
 * each top-level key is looked up among the accepted spellings, which lead to a rule whose
 * function fills one member of the entry. The member's type picks the read_value overload, so the
 * type decides which JSON is accepted. The first failure ends the work, and each layer puts its
 * own context in front of the message on the way out. The lists of spellings are built on first
 * use and then shared by later calls.
 */
#include "config/window_description.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

#include "common/bounded_json.hpp"

namespace zirfo::config {
namespace {

using nlohmann::json;

// Opens the messages for text the parser refuses; the reason that follows is one of the five texts
// below, down to kTooDeep.
constexpr std::string_view kNotJson = "window description is not valid JSON: ";
constexpr std::string_view kEmpty = "the text is empty";
constexpr std::string_view kUnexpectedCharacter = "unexpected character at ";
constexpr std::string_view kEndsEarly = "the text ends early at ";
constexpr std::string_view kNumberOutOfRange = "a number is out of range";
// Built at program start, because it joins strings at run time, unlike its constexpr neighbours.
// Code that runs in another file's static initialiser must not rely on it being ready.
const std::string kTooDeep = "it nests deeper than " + std::to_string(kJsonNestingLimit) + " levels";
constexpr std::string_view kNotObject = "window description must be a JSON object";
// Ends inside an open quotation, as do kRepeatedKey and kInvalidValue: the code that builds the
// message appends the key and then the closing quote, which for this text is the first character
// of kAcceptedKeys.
constexpr std::string_view kUnknownKey = "unknown window key \"";
constexpr std::string_view kAcceptedKeys = "\"; accepted keys: ";
constexpr std::string_view kRepeatedKey = "window description names a key more than once: \"";
constexpr std::string_view kInvalidValue = "invalid value for window key \"";

// --- values -------------------------------------------------------------------------------

Status type_error(std::string_view expected) { return Error{"expected " + std::string(expected)}; }

// null stands for an absent value.
template <typename T>
Status read_value(const json& value, std::optional<T>& out);

// Nothing is converted: 1, 0 and "true" are refused. The check must come before get, which throws
// on another type, and nothing around the readers catches that.
Status read_value(const json& value, bool& out) {
  if (!value.is_boolean()) return type_error("true or false");
  out = value.get<bool>();
  return success();
}

// Integers and fractions both count as numbers, so 800 and 800.5 are read alike. Only the type is
// checked here, not the sign or the size.
Status read_value(const json& value, double& out) {
  if (!value.is_number()) return type_error("a number");
  out = value.get<double>();
  return success();
}

Status read_value(const json& value, std::string& out) {
  if (!value.is_string()) return type_error("a string");
  out = value.get<std::string>();
  return success();
}

Status read_value(const json& value, std::uint8_t& out) {
  // A fraction such as 255.0 is not an integer to the JSON library and is refused. An unsigned
  // number too large for 64 signed bits, such as 9223372036854775808, turns negative in the
  // conversion and so fails the test for less than 0.
  if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 255) {
    return type_error("an integer from 0 to 255");
  }
  out = static_cast<std::uint8_t>(value.get<std::int64_t>());
  return success();
}

// Compares the text exactly, upper and lower case included. The list for the error message grows
// while the search runs, so when no name matches it holds them all, as in: expected one of
// "light", "dark". A value that is not a string matches no name and ends in the same message.
template <typename Enum>
Status read_named(const json& value, Enum& out, std::initializer_list<std::pair<std::string_view, Enum>> names) {
  std::string quoted;
  for (const auto& [name, member] : names) {
    if (value.is_string() && value.get<std::string>() == name) {
      out = member;
      return success();
    }
    quoted += (quoted.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  }
  return type_error("one of " + quoted);
}

Status read_value(const json& value, Theme& out) {
  return read_named(value, out, {{"light", Theme::light}, {"dark", Theme::dark}});
}
// The JSON name "default" differs from the enumerator because default is a reserved word in C++.
Status read_value(const json& value, ScrollBarStyle& out) {
  return read_named(value, out,
                    {{"default", ScrollBarStyle::standard}, {"fluentOverlay", ScrollBarStyle::fluent_overlay}});
}
Status read_value(const json& value, TitleBarStyle& out) {
  return read_named(value, out,
                    {{"visible", TitleBarStyle::visible},
                     {"transparent", TitleBarStyle::transparent},
                     {"overlay", TitleBarStyle::overlay}});
}
Status read_value(const json& value, BackgroundThrottling& out) {
  return read_named(value, out,
                    {{"disabled", BackgroundThrottling::disabled},
                     {"suspend", BackgroundThrottling::suspend},
                     {"throttle", BackgroundThrottling::throttle}});
}
Status read_value(const json& value, EffectState& out) {
  return read_named(value, out,
                    {{"followsWindowActiveState", EffectState::follows_window_active_state},
                     {"active", EffectState::active},
                     {"inactive", EffectState::inactive}});
}

// Gives 0 to 15 for a digit in either case and -1 for another character; callers must test for the
// -1 before they calculate with the result.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] with channels 0..255.
Status read_value(const json& value, Color& out) {
  // Made ahead because several branches return it: whatever is wrong with a colour, the user sees
  // the same list of accepted forms.
  const Status wrong = type_error("a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] with 0..255");
  std::vector<std::uint8_t> channels;
  if (value.is_string()) {
    const auto text = value.get<std::string>();
    // A length of 7 or 9 is the "#" plus three or four pairs of digits. The loop below relies on
    // this: with an even number of characters after the "#", text[i + 1] stays inside the text.
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return wrong;
    for (std::size_t i = 1; i < text.size(); i += 2) {
      const int high = hex_digit(text[i]), low = hex_digit(text[i + 1]);
      if (high < 0 || low < 0) return wrong;
      // Two digits make one channel: "#ff8000" gives 15 * 16 + 15 = 255, then 8 * 16 + 0 = 128,
      // then 0.
      channels.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
  } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    for (const auto& channel : value) {
      std::uint8_t byte = 0;
      // The byte reader supplies the range check, but its own message is dropped in favour of the
      // one about colours.
      if (!read_value(channel, byte)) return wrong;
      channels.push_back(byte);
    }
  } else {
    return wrong;
  }
  // Both branches above leave three or four channels, so the first three indexes exist. Without a
  // fourth the colour is opaque, with alpha 255.
  out = Color{channels[0], channels[1], channels[2], channels.size() == 4 ? channels[3] : std::uint8_t{255}};
  return success();
}

Status read_value(const json& value, std::array<std::uint8_t, 16>& out) {
  // The length is compared first, so the loop can index both arrays with the same i. A failure
  // midway leaves the earlier bytes written; the optional reader below hides that by reading into
  // a temporary.
  if (!value.is_array() || value.size() != out.size()) return type_error("an array of 16 integers from 0 to 255");
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (auto status = read_value(value[i], out[i]); !status) return status;
  }
  return success();
}

Status read_value(const json& value, std::vector<std::string>& out) {
  if (!value.is_array()) return type_error("an array of strings");
  // Drops what the target held, so the result is the array alone and not an addition to it. An
  // empty array is accepted and gives an empty list.
  out.clear();
  for (const auto& item : value) {
    if (!item.is_string()) return type_error("an array of strings");
    out.push_back(item.get<std::string>());
  }
  return success();
}

// The members of a nested object, each read by its own function; unknown or missing
// required members are errors.
struct Member {
  std::string_view name;
  bool required;
  // Usually made by into(), which ties the function to the variable that receives the value.
  std::function<Status(const json&)> read;
};

// Reads the members in the order of the list given here, not in that of the text. A failure may
// leave earlier targets already changed.
Status read_object(const json& value, std::initializer_list<Member> members) {
  std::string names;
  for (const auto& member : members) names += (names.empty() ? "" : ", ") + std::string(member.name);
  if (!value.is_object()) return type_error("an object with " + names);
  // Unknown members are looked for before missing ones, so a misspelt name is reported as such:
  // {"width": 1, "heigth": 2} gives the error about "heigth", with the accepted names, and not one
  // about a missing "height".
  for (const auto& item : value.items()) {
    const std::string& key = item.key();  // a named reference: clang 14 cannot capture a binding
    const auto known = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.name == key; });
    if (known == members.end()) return Error{"unknown member \"" + key + "\" (accepted: " + names + ")"};
  }
  for (const auto& member : members) {
    if (!value.contains(member.name)) {
      // An absent optional member leaves its target as it was. A required member that is present
      // but null gets past this test and is judged by its own reader, so a null "x" fails as not
      // being a number.
      if (member.required) return Error{"missing member \"" + std::string(member.name) + "\""};
      continue;
    }
    if (auto status = member.read(value.at(member.name)); !status) {
      // Names the member in front of the inner message, so that nested errors read as a path, for
      // example: member "color": expected a colour and so on.
      return Error{"member \"" + std::string(member.name) + "\": " + status.error().message};
    }
  }
  return success();
}

// The returned function keeps a reference, so the target must outlive it; here read_object uses it
// up within the same expression. For built-in and standard library types the matching read_value
// must be declared above this template, or the call does not find it. That is why the optional
// reader is declared early and defined later.
template <typename T>
std::function<Status(const json&)> into(T& target) {
  return [&target](const json& value) { return read_value(value, target); };
}

Status read_value(const json& value, LogicalPosition& out) {
  return read_object(value, {{"x", true, into(out.x)}, {"y", true, into(out.y)}});
}

Status read_value(const json& value, WindowEffects& out) {
  // Only "effects" is required. The other targets are optionals, so for them null has the same
  // effect as leaving the member out.
  return read_object(value, {{"effects", true, into(out.effects)},
                             {"state", false, into(out.state)},
                             {"radius", false, into(out.radius)},
                             {"color", false, into(out.color)}});
}

// true keeps the window inside the work area, false (or null) lets it overflow, and
// {"width", "height"} keeps it inside with that margin.
Status read_value(const json& value, std::optional<PreventOverflow>& out) {
  // This overload is not a template, so it is preferred to the general optional reader below,
  // which would not know what to do with true or false.
  if (value.is_null() || (value.is_boolean() && !value.get<bool>())) {
    out.reset();
    return success();
  }
  // The value must exist before the margins are read, because into() binds references to its
  // fields. For true it stays as created, with both margins 0.
  out.emplace();
  if (value.is_boolean()) return success();
  if (!value.is_object()) return type_error("true, false or an object with width, height");
  return read_object(value, {{"width", true, into(out->margin_width)}, {"height", true, into(out->margin_height)}});
}

// Adds null to whatever the reader for T accepts. Members of WindowEntry that are not optional do
// not come through here, so null is an error for them, as in "width": null.
template <typename T>
Status read_value(const json& value, std::optional<T>& out) {
  if (value.is_null()) {
    out.reset();
    return success();
  }
  // Reading into a local value means that the target changes only after success.
  T read{};
  if (auto status = read_value(value, read); !status) return status;
  out = std::move(read);
  return success();
}

// --- keys ---------------------------------------------------------------------------------

// How a key may be spelled besides its own lower camel case form.
enum class Spellings { own_and_hyphenated, own_only, own_hyphenated_and_underscored };

// The reader is a plain function pointer, which lets the whole table be constexpr.
struct KeyRule {
  std::string_view key;
  Status (*read)(const json&, WindowEntry&);
  Spellings spellings = Spellings::own_and_hyphenated;
};

// Each member pointer gives a function of its own, all with the signature that KeyRule needs.
// Changing a field's type in WindowEntry therefore changes which JSON its key accepts, with no
// edit to the table.
template <auto member>
Status read_member(const json& value, WindowEntry& entry) {
  return read_value(value, entry.*member);
}

// In the order of the settings tables.
constexpr KeyRule kKeyRules[] = {
    {"label", read_member<&WindowEntry::label>},
    {"url", read_member<&WindowEntry::url>},
    {"title", read_member<&WindowEntry::title>},
    {"width", read_member<&WindowEntry::width>},
    {"height", read_member<&WindowEntry::height>},
    {"resizable", read_member<&WindowEntry::resizable>},
    {"create", read_member<&WindowEntry::create>},
    {"visible", read_member<&WindowEntry::visible>},
    {"focus", read_member<&WindowEntry::focus>},
    {"decorations", read_member<&WindowEntry::decorations>},
    {"closable", read_member<&WindowEntry::closable>},
    {"center", read_member<&WindowEntry::center>},
    {"userAgent", read_member<&WindowEntry::user_agent>},
    {"devtools", read_member<&WindowEntry::devtools>},
    {"javascriptDisabled", read_member<&WindowEntry::javascript_disabled>},
    {"zoomHotkeysEnabled", read_member<&WindowEntry::zoom_hotkeys_enabled>},
    {"incognito", read_member<&WindowEntry::incognito>},
    {"dataDirectory", read_member<&WindowEntry::data_directory>},
    {"dragDropEnabled", read_member<&WindowEntry::drag_drop_enabled>},
    {"focusable", read_member<&WindowEntry::focusable>},
    {"maximizable", read_member<&WindowEntry::maximizable>},
    {"minimizable", read_member<&WindowEntry::minimizable>},
    {"shadow", read_member<&WindowEntry::shadow>},
    {"fullscreen", read_member<&WindowEntry::fullscreen>},
    {"maximized", read_member<&WindowEntry::maximized>},
    {"transparent", read_member<&WindowEntry::transparent>},
    {"alwaysOnTop", read_member<&WindowEntry::always_on_top>},
    {"alwaysOnBottom", read_member<&WindowEntry::always_on_bottom>},
    {"visibleOnAllWorkspaces", read_member<&WindowEntry::visible_on_all_workspaces>},
    {"skipTaskbar", read_member<&WindowEntry::skip_taskbar>},
    {"contentProtected", read_member<&WindowEntry::content_protected>},
    {"useHttpsScheme", read_member<&WindowEntry::use_https_scheme>},
    {"browserExtensionsEnabled", read_member<&WindowEntry::browser_extensions_enabled>},
    {"x", read_member<&WindowEntry::x>},
    {"y", read_member<&WindowEntry::y>},
    {"minWidth", read_member<&WindowEntry::min_width>},
    {"minHeight", read_member<&WindowEntry::min_height>},
    {"maxWidth", read_member<&WindowEntry::max_width>},
    {"maxHeight", read_member<&WindowEntry::max_height>},
    {"preventOverflow", read_member<&WindowEntry::prevent_overflow>},
    {"theme", read_member<&WindowEntry::theme>},
    {"backgroundColor", read_member<&WindowEntry::background_color>},
    {"proxyUrl", read_member<&WindowEntry::proxy_url>},
    {"parent", read_member<&WindowEntry::parent>},
    {"windowClassname", read_member<&WindowEntry::window_classname>, Spellings::own_only},
    {"windowEffects", read_member<&WindowEntry::window_effects>},
    {"backgroundThrottling", read_member<&WindowEntry::background_throttling>},
    {"additionalBrowserArgs", read_member<&WindowEntry::additional_browser_args>},
    {"scrollBarStyle", read_member<&WindowEntry::scroll_bar_style>},
    {"titleBarStyle", read_member<&WindowEntry::title_bar_style>},
    {"trafficLightPosition", read_member<&WindowEntry::traffic_light_position>},
    {"hiddenTitle", read_member<&WindowEntry::hidden_title>},
    {"acceptFirstMouse", read_member<&WindowEntry::accept_first_mouse>},
    {"tabbingIdentifier", read_member<&WindowEntry::tabbing_identifier>},
    {"allowLinkPreview", read_member<&WindowEntry::allow_link_preview>},
    {"disableInputAccessoryView", read_member<&WindowEntry::disable_input_accessory_view>,
     Spellings::own_hyphenated_and_underscored},
    {"dataStoreIdentifier", read_member<&WindowEntry::data_store_identifier>},
};

// "minWidth" -> "min-width" (or "min_width" with '_').
std::string lower_case_words(std::string_view camel, char separator) {
  std::string words;
  for (char c : camel) {
    // Each capital starts a new word, so "useHttpsScheme" becomes "use-https-scheme", while a run
    // of capitals would be split letter by letter. The cast is needed because isupper is undefined
    // for negative char values.
    if (std::isupper(static_cast<unsigned char>(c))) {
      words += separator;
      words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      words += c;
    }
  }
  return words;
}

// The pointer leads into kKeyRules, which lives as long as the program. It also serves as the
// identity of a key: all spellings of one key carry the same pointer.
struct Spelling {
  std::string text;
  const KeyRule* rule;
};

// Every accepted spelling, in table order: each key's own form first, then its others.
const std::vector<Spelling>& spellings() {
  static const auto all = [] {
    std::vector<Spelling> list;
    for (const auto& rule : kKeyRules) {
      list.push_back({std::string(rule.key), &rule});
      // Must directly follow the key's own form, because std::unique below removes only equal
      // neighbours. "label" is pushed twice and shrinks to one entry; "minWidth" and "min-width"
      // both stay.
      if (rule.spellings != Spellings::own_only) list.push_back({lower_case_words(rule.key, '-'), &rule});
      if (rule.spellings == Spellings::own_hyphenated_and_underscored) {
        list.push_back({lower_case_words(rule.key, '_'), &rule});
      }
    }
    // A one-word key is its own hyphenated form.
    list.erase(
        std::unique(list.begin(), list.end(), [](const Spelling& a, const Spelling& b) { return a.text == b.text; }),
        list.end());
    return list;
  }();
  return all;
}

// Needs an exact match, so "MinWidth" is as unknown as a made-up name; the result is then null and
// the caller must test for it.
const KeyRule* rule_for(std::string_view spelling) {
  for (const auto& candidate : spellings()) {
    if (candidate.text == spelling) return candidate.rule;
  }
  return nullptr;
}

// Where the reader stopped, in the program's own words (the reader's own message changes from
// release to release): `byte` counts the characters it read, the offending one included, so
// that it lies one past the end of a text that ends too soon. Lines and columns count from 1.
std::string syntax_error_at(std::string_view text, std::size_t byte) {
  // These four are the blanks that JSON allows between tokens, so text made of them alone counts
  // as empty and gets no position.
  if (text.find_first_not_of(" \t\n\r") == std::string_view::npos) return std::string(kEmpty);
  // Turns the count into an index from 0. The test for 0 keeps the unsigned subtraction from
  // wrapping round, and the limit keeps the index within the text or just past its end.
  const std::size_t offending = std::min(byte == 0 ? 0 : byte - 1, text.size());
  const std::string_view before = text.substr(0, offending);
  const auto line_start = before.rfind('\n');
  const std::size_t column = offending - (line_start == std::string_view::npos ? 0 : line_start + 1) + 1;
  return std::string(offending == text.size() ? kEndsEarly : kUnexpectedCharacter) + "line " +
         std::to_string(1 + std::count(before.begin(), before.end(), '\n')) + ", column " + std::to_string(column);
}

// Parses JSON text and refuses an object that names one key twice, which the JSON reader
// would otherwise settle silently by keeping the last, and a text that nests too deep.
Result<json> parse_json_without_repeated_keys(std::string_view text) {
  // A stack with one set of names for each object still open, the innermost last. A name may thus
  // appear again in a nested or neighbouring object without counting as repeated.
  std::vector<std::set<std::string>> open_objects;
  std::optional<std::string> repeated;
  bool too_deep = false;
  const json::parser_callback_t watch_keys = [&](int depth, json::parse_event_t event, json& parsed) {
    // From a part too deep on, the text is only read to its end.
    if (too_deep || nests_too_deep(depth, event)) {
      // Once set, this flag sends all later events out here, so the stack of open objects is no
      // longer kept up and must not be used again. Returning false makes the parser discard the
      // part.
      too_deep = true;
      return false;
    }
    if (event == json::parse_event_t::object_start) open_objects.emplace_back();
    if (event == json::parse_event_t::object_end) open_objects.pop_back();
    // The order of the tests matters: only a key event may touch back(), and by then the start of
    // its object has pushed a set. insert reports false when the name is already there.
    if (event == json::parse_event_t::key && !open_objects.back().insert(parsed.get<std::string>()).second) {
      // Keeps the first name found to be repeated; later ones do not replace it. Parsing goes on,
      // so a syntax error further along is reported instead of the repetition.
      repeated = repeated.value_or(parsed.get<std::string>());
    }
    return true;
  };
  try {
    json parsed = json::parse(text, watch_keys);
    // The flags can be judged only once the parser has returned. Depth comes first, because from
    // the part too deep on, repeated keys were no longer looked for.
    if (too_deep) return Error{std::string(kNotJson) + kTooDeep};
    if (repeated) return Error{std::string(kRepeatedKey) + *repeated + "\""};
    return parsed;
  } catch (const json::parse_error& error) {
    return Error{std::string(kNotJson) + syntax_error_at(text, error.byte)};
  } catch (const json::out_of_range&) {
    // A number beyond a double ("1e400"), which the reader reports apart from syntax errors.
    return Error{std::string(kNotJson) + std::string(kNumberOutOfRange)};
  }
}

std::string join(const std::vector<std::string>& words) {
  std::string joined;
  for (const auto& word : words) joined += (joined.empty() ? "" : ", ") + word;
  return joined;
}

}  // namespace

// Derived from the same list that rule_for searches, so the keys an error message offers are those
// the parser accepts. The reference stays valid for later calls.
const std::vector<std::string>& accepted_window_keys() {
  static const auto keys = [] {
    std::vector<std::string> texts;
    for (const auto& spelling : spellings()) texts.push_back(spelling.text);
    return texts;
  }();
  return keys;
}

Result<WindowEntry> parse_window_description(std::string_view json_text) {
  auto parsed = parse_json_without_repeated_keys(json_text);
  if (!parsed) return parsed.error();
  // An array, a number or a bare null is valid JSON but is refused here. An empty object passes
  // and yields an entry made of defaults.
  if (!parsed->is_object()) return Error{std::string(kNotObject)};

  WindowEntry entry;
  // Exact repetitions were already refused while parsing; this map catches one key given in two
  // spellings, which are different names to the JSON library.
  std::map<const KeyRule*, std::string> seen;  // rule -> the spelling that named it
  // The JSON library keeps object members sorted by name, so with several mistakes the one
  // reported is the first in that order and not the first in the text.
  for (const auto& [key, value] : parsed->items()) {
    const KeyRule* rule = rule_for(key);
    if (!rule) return Error{std::string(kUnknownKey) + key + std::string(kAcceptedKeys) + join(accepted_window_keys())};
    // emplace leaves an existing element alone, so earlier->second is still the first spelling.
    // Given "minWidth" and "min-width", the hyphenated form sorts first, and the message names
    // "minWidth" (as "min-width" and "minWidth").
    if (const auto [earlier, first] = seen.emplace(rule, key); !first) {
      return Error{std::string(kRepeatedKey) + std::string(rule->key) + "\" (as \"" + earlier->second + "\" and \"" +
                   key + "\")"};
    }
    if (auto status = rule->read(value, entry); !status) {
      // Quotes the key as the user spelled it, not as the table does, so that it can be found in
      // their text.
      return Error{std::string(kInvalidValue) + key + "\": " + status.error().message};
    }
  }
  return entry;
}

}  // namespace zirfo::config
