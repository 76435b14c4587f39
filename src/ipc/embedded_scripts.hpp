#pragma once

#include <optional>
#include <string_view>

namespace zirfo::ipc {

// The text of a bridge script as the build embedded it. Every `bridge/*.js` file below
// src/ipc and src/plugins is embedded, keyed by its path under src/
// ("ipc/bridge/core.js", "plugins/shell/bridge/<name>.js").
std::optional<std::string_view> embedded_script(std::string_view key);

}  // namespace zirfo::ipc
