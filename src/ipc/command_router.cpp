#include "ipc/command_router.hpp"

#include "common/command_name.hpp"
#include "ipc/protocol.hpp"

namespace zirfo::ipc {

plugins::CommandResult PreparedCommand::run(const plugins::Caller& caller) const {
  // A command's exception must not unwind into the web engine's callbacks or a worker.
  try {
    return plugin->handle(command, arguments, caller);
  } catch (const std::exception& failure) {
    return Error{"Command " + command + " failed: " + failure.what()};
  }
}

RouteDecision CommandRouter::route(std::string_view text, plugins::Json arguments, const CallSource& source) const {
  const auto name = CommandName::parse(text);
  // No permission grants a name that names no command: it gets the check's refusal.
  if (!name) return plugins::CommandResult(Error{acl::not_allowed_text(text)});
  if (text != kFetchChannelDataCommand) {
    const auto verdict = authority_.check({*name, source.window_label, source.webview_label, source.origin});
    if (!verdict) return plugins::CommandResult(verdict.error());
  }
  // This program defines no application commands.
  if (!name->is_plugin_command()) return plugins::CommandResult(plugins::command_not_found(text));

  const plugins::Plugin* plugin = plugins_.find(name->plugin());
  if (!plugin) return plugins::CommandResult(Error{"plugin " + std::string(name->plugin()) + " not found"});
  return PreparedCommand{plugin, std::string(name->command()), std::move(arguments),
                         plugin->execution(name->command())};
}

}  // namespace zirfo::ipc
