#include "plugins/shell/shell_plugin.hpp"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "common/embedded_scripts.hpp"
#include "plugins/shell/detached_start.hpp"
#include "plugins/shell/open_command.hpp"
#include "plugins/shell/open_scope.hpp"
#include "plugins/shell/platform_detection.hpp"

namespace zirfo::plugins::shell {
namespace {

constexpr std::string_view kPluginName = "shell";
constexpr std::string_view kOpenCommand = "open";
constexpr std::string_view kLinkInterceptorScript = "plugins/shell/bridge/link_interceptor.js";
constexpr std::string_view kNotSetUp = "the shell plugin was used before it was set up";

// One whole line, though several workers may write at once.
void write_notice(std::string_view line) { std::cerr << (std::string(line) + "\n") << std::flush; }

class ShellPlugin final : public Plugin {
 public:
  std::string_view name() const override { return kPluginName; }

  Status setup(const std::optional<Json>& configuration) override {
    // A missing configuration becomes JSON null, for which from_shell_section() picks the default
    // expression, so the plugin also works unconfigured.
    auto scope = OpenScope::from_shell_section(configuration.value_or(Json(nullptr)));
    if (!scope) return scope.error();
    // Reached only with a valid scope. If the first setup() fails, scope_ stays empty and handle()
    // answers with kNotSetUp.
    scope_.emplace(std::move(*scope));
    return success();
  }

  // Starting a launcher forks and waits for its exec: not work for the UI thread.
  Execution execution(std::string_view command) const override {
    return command == kOpenCommand ? Execution::kWorker : Execution::kMainThread;
  }

  // Reads only the scope, fixed by setup(): concurrent calls share it safely.
  CommandResult handle(std::string_view command, const Json& arguments, const Caller&) const override {
    if (command != kOpenCommand) return command_not_found(command);
    if (!scope_) return Error{std::string(kNotSetUp)};
    const auto opened =
        open_target(*scope_, arguments, {running_under_windows_subsystem_for_linux(), start_detached, write_notice});
    if (!opened) return opened.error();
    return Json(nullptr);
  }

  std::vector<std::string> scripts() const override {
    const auto interceptor = embedded_script(kLinkInterceptorScript);
    // A missing embedded script yields an empty list rather than an error; the command does not
    // depend on it.
    if (!interceptor) return {};
    return {std::string(*interceptor)};
  }

 private:
  std::optional<OpenScope> scope_;
};

}  // namespace

std::unique_ptr<Plugin> create() { return std::make_unique<ShellPlugin>(); }

}  // namespace zirfo::plugins::shell
