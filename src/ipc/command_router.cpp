#include "ipc/command_router.hpp"

#include "ipc/protocol.hpp"

namespace zirfo::ipc {
namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

}  // namespace

plugins::CommandResult PreparedCommand::run(const plugins::Caller& caller) const {
  // A command's exception must not unwind into the web engine's callbacks or a worker.
  try {
    return plugin->handle(command, arguments, caller);
  } catch (const std::exception& failure) {
    return Error{"Command " + command + " failed: " + failure.what()};
  }
}

RouteDecision CommandRouter::route(std::string_view command, plugins::Json arguments, const CallSource& source) const {
  if (command != kFetchChannelDataCommand) {
    const auto verdict = authority_.check({command, source.window_label, source.webview_label, source.origin});
    if (!verdict) return plugins::CommandResult(verdict.error());
  }
  // This program defines no application commands.
  if (!command.starts_with(kPluginPrefix)) return plugins::CommandResult(plugins::command_not_found(command));

  const std::string_view qualified = command.substr(kPluginPrefix.size());
  const auto bar = qualified.find('|');
  const std::string_view plugin_name = qualified.substr(0, bar);
  const std::string_view plugin_command =
      bar == std::string_view::npos ? std::string_view{} : qualified.substr(bar + 1);
  const plugins::Plugin* plugin = plugins_.find(plugin_name);
  if (!plugin) return plugins::CommandResult(Error{"plugin " + std::string(plugin_name) + " not found"});
  return PreparedCommand{plugin, std::string(plugin_command), std::move(arguments), plugin->execution(plugin_command)};
}

}  // namespace zirfo::ipc
