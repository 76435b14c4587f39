/*
 * Turns the JSON arguments of `open` into an OpenArguments or an error text. The path is checked
 * completely before `with` is looked at, so when both are wrong the caller hears about the path.
 * Each error starts with the prefix of the argument at fault, followed by the reason. Program
 * names go through a fixed table, so the result holds an enum value and never the caller's own
 * text.
 */
#include "plugins/shell/open_arguments.hpp"

#include <glib.h>

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "common/glib_ptr.hpp"
#include "plugins/shell/json_description.hpp"

namespace zirfo::plugins::shell {
namespace {

// Names must be in lower case here, because only the input is lowered before comparing. Two names
// may share a program, as both Chrome entries do.
constexpr std::array<std::pair<std::string_view, Program>, 12> kProgramNames{{
    {"open", Program::Open},
    {"start", Program::Start},
    {"xdg-open", Program::XdgOpen},
    {"gio", Program::Gio},
    {"gnome-open", Program::GnomeOpen},
    {"kde-open", Program::KdeOpen},
    {"wslview", Program::WslView},
    {"firefox", Program::Firefox},
    {"chrome", Program::Chrome},
    {"google chrome", Program::Chrome},
    {"chromium", Program::Chromium},
    {"safari", Program::Safari},
}};

bool holds_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// A path of 5 gives "invalid type: integer `5`, expected a string".
std::string type_mismatch(const nlohmann::json& value, std::string_view expected) {
  return "invalid type: " + describe_json_value(value) + ", expected " + std::string(expected);
}

}  // namespace

std::optional<Program> program_named(std::string_view name) {
  // The lowered copy is compared as a C string, which ends at its first NUL; without this check
  // "open", a NUL and more text would match "open".
  if (holds_nul(name)) return std::nullopt;  // no listed name holds one
  // Unicode lower-casing, so any letter case of a listed name is accepted.
  const GUniquePtr<char> lower(g_utf8_strdown(name.data(), static_cast<gssize>(name.size())));
  for (const auto& [listed, program] : kProgramNames) {
    if (listed == lower.get()) return program;
  }
  return std::nullopt;
}

Result<OpenArguments> decode_open_arguments(const nlohmann::json& arguments) {
  const std::string path_error(kInvalidPathArgument);
  // Null counts as an object without keys, so it ends in the missing-path error below.
  if (!arguments.is_object() && !arguments.is_null()) {
    return Error{path_error + type_mismatch(arguments, "an object of arguments")};
  }
  const auto path = arguments.find("path");  // end() for null as well
  if (path == arguments.end()) return Error{path_error + std::string(kMissingPath)};
  if (!path->is_string()) return Error{path_error + type_mismatch(*path, "a string")};

  OpenArguments decoded{path->get<std::string>(), std::nullopt};
  if (holds_nul(decoded.path)) return Error{path_error + std::string(kHoldsNul)};
  const auto with = arguments.find("with");
  // An absent `with` and a null one mean the same: no program is named, and launch_plan picks the
  // desktop launchers.
  if (with == arguments.end() || with->is_null()) return decoded;
  const std::string with_error(kInvalidWithArgument);
  if (!with->is_string()) return Error{with_error + type_mismatch(*with, "a string or null")};
  const auto& name = with->get_ref<const std::string&>();
  // Tested before program_named, which also returns nothing for a NUL, so that the caller gets
  // this reason and not "unknown program".
  if (holds_nul(name)) return Error{with_error + std::string(kHoldsNul)};
  decoded.program = program_named(name);
  if (!decoded.program) return Error{with_error + std::string(kUnknownProgram) + name};
  return decoded;
}

}  // namespace zirfo::plugins::shell
