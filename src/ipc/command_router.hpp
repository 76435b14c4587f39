#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "acl/authority.hpp"
#include "plugins/plugin.hpp"
#include "plugins/registry.hpp"

namespace zirfo::ipc {

// A command that passed the check and found its plugin, ready to run where it asks to.
struct PreparedCommand {
  const plugins::Plugin* plugin;
  std::string command;  // the part after "|"
  plugins::Json arguments;
  plugins::Execution execution;

  // Runs the command; on the main thread, or on a worker for Execution::kWorker.
  plugins::CommandResult run(const plugins::Caller& caller) const;
};

// Who sent a call and from which document.
struct CallSource {
  std::string window_label;
  std::string webview_label;
  acl::Origin origin;
};

// Either the call's answer (a refusal, a missing plugin or command) or the command to run.
using RouteDecision = std::variant<plugins::CommandResult, PreparedCommand>;

// Runs the permission check and finds the plugin that takes a command.
class CommandRouter {
 public:
  CommandRouter(const acl::Authority& authority, const plugins::Registry& plugins)
      : authority_(authority), plugins_(plugins) {}

  // `text` is the name as the call carries it, "plugin:shell|open".
  RouteDecision route(std::string_view text, plugins::Json arguments, const CallSource& source) const;

 private:
  const acl::Authority& authority_;
  const plugins::Registry& plugins_;
};

}  // namespace zirfo::ipc
