#pragma once

#include <optional>
#include <string_view>

namespace zirfo {

// The text of a bridge script as the build embedded it. Every `bridge/*.js` file below
// src/ipc and src/plugins is embedded, keyed by its path under src/
// ("ipc/bridge/core.js", "plugins/shell/bridge/<name>.js"). It sits here, below both, because
// the command transport and the plugins each read their own scripts from it.
std::optional<std::string_view> embedded_script(std::string_view key);

}  // namespace zirfo
