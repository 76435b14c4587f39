#pragma once

#include <memory>

#include "plugins/plugin.hpp"

namespace zirfo::plugins::shell {

// The `shell` plugin: the command `open` (run on a worker, judged by the Open scope that
// setup() builds from the plugin's configuration) and the link interceptor script.
std::unique_ptr<Plugin> create();

}  // namespace zirfo::plugins::shell
