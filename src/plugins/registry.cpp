/*
 * Keeps plugins in a vector, so set-up and script order follow the order of add calls. Lookup is a
 * linear scan by name, which add also uses to refuse duplicates.
 */
#include "plugins/registry.hpp"

namespace zirfo::plugins {

Status Registry::add(std::unique_ptr<Plugin> plugin) {
  // The plugin must not be null; a refused one is destroyed on return.
  if (find(plugin->name())) return Error{"plugin " + std::string(plugin->name()) + " is already registered"};
  plugins_.push_back(std::move(plugin));
  return success();
}

const Plugin* Registry::find(std::string_view name) const {
  for (const auto& plugin : plugins_) {
    if (plugin->name() == name) return plugin.get();
  }
  return nullptr;
}

Status Registry::setup_all(const PluginConfigurations& configurations) {
  for (const auto& plugin : plugins_) {
    const auto entry = configurations.find(plugin->name());
    // A missing entry gives nullopt, while an entry that is JSON null gives an optional holding
    // null, so a plugin can tell them apart.
    const auto configuration = entry == configurations.end() ? std::nullopt : std::optional<Json>(entry->second);
    if (auto status = plugin->setup(configuration); !status) {
      return Error{"plugin " + std::string(plugin->name()) + " failed to set up: " + status.error().message};
    }
  }
  return success();
}

std::vector<std::string> Registry::scripts() const {
  std::vector<std::string> scripts;
  for (const auto& plugin : plugins_) {
    for (auto& script : plugin->scripts()) scripts.push_back(std::move(script));
  }
  return scripts;
}

}  // namespace zirfo::plugins
