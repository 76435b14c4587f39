#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/plugin.hpp"

namespace zirfo::plugins {

// The configuration's plugin group: each plugin's entry by plugin name.
using PluginConfigurations = std::map<std::string, Json, std::less<>>;

// The registered plugins, in registration order.
class Registry {
 public:
  // A second plugin under a name already taken is an error.
  Status add(std::unique_ptr<Plugin> plugin);
  const Plugin* find(std::string_view name) const;
  // Sets up every plugin in registration order; stops at the first failure.
  Status setup_all(const PluginConfigurations& configurations);
  // Every plugin's bridge scripts, in registration order.
  std::vector<std::string> scripts() const;

 private:
  std::vector<std::unique_ptr<Plugin>> plugins_;
};

}  // namespace zirfo::plugins
