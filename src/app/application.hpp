#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/application_context.hpp"
#include "common/result.hpp"
#include "ipc/command_router.hpp"
#include "ipc/command_transport.hpp"
#include "ipc/invoke_key.hpp"
#include "ipc/task_pool.hpp"
#include "plugins/plugin.hpp"
#include "plugins/registry.hpp"

namespace zirfo::app {

// Runs once the windows exist; an error stops the start with status 101.
using SetupHook = std::function<Status()>;

// The built application: its context, its plugins, this launch's invoke key and the command
// transport that ties them together. Lives for the whole run, at one address.
class Application {
 public:
  Application(ApplicationContext context, plugins::Registry plugins, ipc::InvokeKey key, SetupHook setup_hook);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  const ApplicationContext& context() const { return context_; }
  const plugins::Registry& plugins() const { return plugins_; }
  const ipc::InvokeKey& invoke_key() const { return key_; }
  const ipc::CommandTransport& transport() const { return transport_; }
  ipc::TaskPool& tasks() const { return tasks_; }
  Status run_setup_hook() const { return setup_hook_(); }

 private:
  ApplicationContext context_;
  plugins::Registry plugins_;
  ipc::InvokeKey key_;
  SetupHook setup_hook_;
  ipc::CommandRouter router_;
  ipc::CommandRouter window_script_router_;
  ipc::CommandTransport transport_;
  // Last, so it is stopped first: running commands finish before the plugins go.
  mutable ipc::TaskPool tasks_;
};

// Collects the plugins and the setup hook, then builds the application from the context.
class Builder {
 public:
  Builder& plugin(std::unique_ptr<plugins::Plugin> plugin);
  Builder& setup(SetupHook hook);

  // Registers the host's eight built-in plugins after those given, sets every plugin up and
  // makes the application. Runs on the main thread once the window system has started.
  Result<std::unique_ptr<Application>> build(ApplicationContext context) &&;

 private:
  std::vector<std::unique_ptr<plugins::Plugin>> plugins_;
  SetupHook setup_hook_ = [] { return success(); };
};

// The builder with default settings, the shell plugin registered and a setup hook that does
// nothing and succeeds.
Builder default_builder();

}  // namespace zirfo::app
