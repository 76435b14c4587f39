#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/result.hpp"

namespace zirfo {

// The name a call gives the command it wants: "plugin:NAME|COMMAND" for a command of the
// plugin NAME, or a bare name for a command of the application itself. The permission tables
// are keyed by it, the check looks it up and the router finds the plugin by it.
class CommandName {
 public:
  // The command `command` of the plugin `plugin`.
  CommandName(std::string plugin, std::string command) : plugin_(std::move(plugin)), command_(std::move(command)) {}

  // Takes a name apart at the first "|" after the "plugin:" prefix, so "plugin:a|b|c" is the
  // command "b|c" of the plugin "a"; a name without the prefix is an application command.
  // A name with the prefix but no "|" names no command: an error.
  static Result<CommandName> parse(std::string_view text);

  bool is_plugin_command() const { return plugin_.has_value(); }
  // The plugin's name; empty for an application command.
  std::string_view plugin() const { return plugin_ ? std::string_view(*plugin_) : std::string_view(); }
  std::string_view command() const { return command_; }

  // The name as calls carry it; parse() takes it apart into this name again.
  std::string text() const;

  auto operator<=>(const CommandName&) const = default;

 private:
  explicit CommandName(std::string application_command) : command_(std::move(application_command)) {}

  std::optional<std::string> plugin_;
  std::string command_;
};

}  // namespace zirfo
