/*
 * Wires the parts of a run together: the builder gathers plugins and a setup hook, registers and
 * sets up the plugins, generates an invoke key and hands it all to an application, which passes
 * its permissions, plugins and key on to its routers and command transport. A failure on the way
 * returns an error instead of an application.
 */
#include "app/application.hpp"

#include "assets/asset_handler.hpp"
#include "config/semantic_version.hpp"
#include "ipc/protocol.hpp"
#include "plugins/builtin_plugins.hpp"
#include "plugins/shell/shell_plugin.hpp"

namespace zirfo::app {
namespace {

acl::LocalSchemes local_schemes() {
  return {std::string(assets::kAppScheme), "localhost", {std::string(ipc::kCommandScheme)}};
}

}  // namespace

// Routers and transport are built from the members, not the moved-from parameters, so context_,
// plugins_ and key_ must stay declared before them.
Application::Application(ApplicationContext context, plugins::Registry plugins, ipc::InvokeKey key,
                         SetupHook setup_hook)
    : context_(std::move(context)),
      plugins_(std::move(plugins)),
      key_(std::move(key)),
      setup_hook_(std::move(setup_hook)),
      router_(context_.permissions, plugins_),
      window_script_router_(context_.window_script_permissions, plugins_),
      transport_(router_, window_script_router_, key_, local_schemes()) {}

Builder& Builder::plugin(std::unique_ptr<plugins::Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_hook_ = std::move(hook);
  return *this;
}

Result<std::unique_ptr<Application>> Builder::build(ApplicationContext context) && {
  const plugins::PackageIdentity identity{context.package.name, config::to_string(context.package.version),
                                          context.config.identifier};
  for (auto& builtin : plugins::builtin_plugins(identity)) plugins_.push_back(std::move(builtin));
  plugins::Registry registry;
  for (auto& plugin : plugins_) {
    if (auto status = registry.add(std::move(plugin)); !status) return status.error();
  }
  // Setup starts only once every plugin is registered, and it reads the context's config, so it
  // has to come before the context is moved away below.
  if (auto status = registry.setup_all(context.config.plugins); !status) return status.error();
  auto key = ipc::InvokeKey::generate();
  if (!key) return key.error();
  return std::make_unique<Application>(std::move(context), std::move(registry), std::move(key).value(),
                                       std::move(setup_hook_));
}

Builder default_builder() {
  Builder builder;
  builder.plugin(plugins::shell::create());
  builder.setup([] { return success(); });
  return builder;
}

}  // namespace zirfo::app
