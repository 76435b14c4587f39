#include "plugins/builtin_plugins.hpp"

#include <functional>
#include <map>
#include <string>

namespace zirfo::plugins {
namespace {

using Handler = std::function<CommandResult(const Json& arguments, const Caller&)>;

// A built-in plugin: a fixed table of the commands it answers, all on the main thread.
class BuiltinPlugin final : public Plugin {
 public:
  BuiltinPlugin(std::string name, std::map<std::string, Handler, std::less<>> handlers)
      : name_(std::move(name)), handlers_(std::move(handlers)) {}

  std::string_view name() const override { return name_; }

  CommandResult handle(std::string_view command, const Json& arguments, const Caller& caller) const override {
    const auto handler = handlers_.find(command);
    if (handler == handlers_.end()) return command_not_found(command);
    return handler->second(arguments, caller);
  }

 private:
  std::string name_;
  std::map<std::string, Handler, std::less<>> handlers_;
};

constexpr const char* kNoWindowText = "window not found";

// A window command answers from the live window the call came from.
Handler from_window(std::function<Json(const WindowAccess&)> read) {
  return [read = std::move(read)](const Json&, const Caller& caller) -> CommandResult {
    if (!caller.window) return Error{kNoWindowText};
    return read(*caller.window);
  };
}

Handler constant(Json value) {
  return [value = std::move(value)](const Json&, const Caller&) -> CommandResult { return value; };
}

// The one string argument `name` of a command's arguments (not copied: the page may send a long
// one), or null when they hold anything else.
const std::string* only_text(const Json& arguments, const char* name) {
  if (!arguments.is_object() || arguments.size() != 1 || !arguments.contains(name) || !arguments[name].is_string()) {
    return nullptr;
  }
  return &arguments[name].get_ref<const std::string&>();
}

constexpr const char* kAnnounceArgumentsText = "invalid args for command announce: expected {\"text\": string}";

// The text at most `limit` characters long: a longer one loses its end, at a character's
// start. (A JSON string is valid UTF-8.)
std::string first_characters(const std::string& text, std::size_t limit) {
  std::size_t characters = 0;
  for (std::size_t byte = 0; byte < text.size(); ++byte) {
    const bool starts_character = (static_cast<unsigned char>(text[byte]) & 0xC0) != 0x80;
    if (starts_character && characters++ == limit) return text.substr(0, byte);
  }
  return text;
}

// The page's words for a screen reader: the engine passes on no change that the reader
// speaks while the user stays in a field, so the window speaks them from the host's side.
CommandResult announce(const Json& arguments, const Caller& caller) {
  const std::string* text = only_text(arguments, "text");
  if (!text) return Error{kAnnounceArgumentsText};
  if (!caller.window) return Error{kNoWindowText};
  caller.window->announce(first_characters(*text, kAnnouncedCharacters));
  return Json(nullptr);
}

// The window's own reports on its page (webview/bridge/window_reveal.js), with `show`: the title
// bar in the page's look, and the page's colour under it before the window shows.
constexpr const char* kThemeArgumentsText =
    "invalid args for command set_theme: expected {\"theme\": \"dark\" or \"light\"}";
constexpr const char* kBackgroundArgumentsText =
    "invalid args for command set_background_color: expected {\"color\": a CSS colour}";

CommandResult set_theme(const Json& arguments, const Caller& caller) {
  const std::string* theme = only_text(arguments, "theme");
  if (!theme || (*theme != "dark" && *theme != "light")) return Error{kThemeArgumentsText};
  if (!caller.window) return Error{kNoWindowText};
  caller.window->set_theme(*theme == "dark" ? Theme::kDark : Theme::kLight);
  return Json(nullptr);
}

CommandResult set_background_color(const Json& arguments, const Caller& caller) {
  const std::string* colour = only_text(arguments, "color");
  if (!colour) return Error{kBackgroundArgumentsText};
  if (!caller.window) return Error{kNoWindowText};
  if (!caller.window->set_background_color(*colour)) return Error{kBackgroundArgumentsText};
  return Json(nullptr);
}

}  // namespace

std::vector<std::unique_ptr<Plugin>> builtin_plugins(const PackageIdentity& package) {
  std::vector<std::unique_ptr<Plugin>> plugins;
  plugins.push_back(std::make_unique<BuiltinPlugin>(
      "app", std::map<std::string, Handler, std::less<>>{{"version", constant(package.version)},
                                                         {"name", constant(package.name)},
                                                         {"identifier", constant(package.identifier)}}));
  for (const char* name : {"event", "image", "menu", "path", "resources", "webview"}) {
    plugins.push_back(std::make_unique<BuiltinPlugin>(name, std::map<std::string, Handler, std::less<>>{}));
  }
  plugins.push_back(std::make_unique<BuiltinPlugin>(
      "window", std::map<std::string, Handler, std::less<>>{
                    {"title", from_window([](const WindowAccess& w) { return Json(w.title()); })},
                    {"inner_size", from_window([](const WindowAccess& w) {
                       const PixelSize size = w.inner_size();
                       return Json{{"width", size.width}, {"height", size.height}};
                     })},
                    {"scale_factor", from_window([](const WindowAccess& w) { return Json(w.scale_factor()); })},
                    {"is_resizable", from_window([](const WindowAccess& w) { return Json(w.is_resizable()); })},
                    {"announce", announce},
                    {"set_theme", set_theme},
                    {"set_background_color", set_background_color},
                    {"show", from_window([](const WindowAccess& w) {
                       w.show();
                       return Json(nullptr);
                     })}}));
  return plugins;
}

}  // namespace zirfo::plugins
