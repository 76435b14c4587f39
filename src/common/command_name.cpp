/*
 * Converts command names between text and parts: a name without the "plugin:" prefix is taken
 * whole as the command, even if it contains "|".
 */
#include "common/command_name.hpp"

namespace zirfo {
namespace {

constexpr std::string_view kPluginPrefix = "plugin:";
constexpr char kSeparator = '|';

}  // namespace

Result<CommandName> CommandName::parse(std::string_view text) {
  if (!text.starts_with(kPluginPrefix)) return CommandName(std::string(text));
  const std::string_view qualified = text.substr(kPluginPrefix.size());
  const auto separator = qualified.find(kSeparator);
  if (separator == std::string_view::npos) {
    return Error{"command name \"" + std::string(text) + "\" has no \"|\" between plugin and command"};
  }
  // The first "|" divides the name, so "plugin:a|b|c" gives plugin "a" and command "b|c"; either
  // part may be empty.
  return CommandName(std::string(qualified.substr(0, separator)), std::string(qualified.substr(separator + 1)));
}

std::string CommandName::text() const {
  if (!plugin_) return command_;
  return std::string(kPluginPrefix) + *plugin_ + kSeparator + command_;
}

}  // namespace zirfo
