#pragma once

#include <optional>
#include <string_view>

namespace zirfo {

// The text of a bridge script as the build embedded it. Every `bridge/*.js` file below
// src/ipc, src/plugins and src/webview is embedded, keyed by its path under src/
// ("ipc/bridge/core.js", "plugins/shell/bridge/<name>.js", "webview/bridge/<name>.js"). It
// sits here, below all three, because the command transport, the plugins and the window each
// read their own scripts from it.
std::optional<std::string_view> embedded_script(std::string_view key);

}  // namespace zirfo
