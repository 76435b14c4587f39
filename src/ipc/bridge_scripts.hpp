#pragma once

#include <string>
#include <vector>

#include "common/result.hpp"
#include "ipc/invoke_key.hpp"

namespace zirfo::ipc {

// What the bridge scripts of one web view are built with.
struct BridgeSettings {
  const InvokeKey& key;
  std::string window_label;
  std::string webview_label;
  bool freeze_prototype = false;
  std::vector<std::string> plugin_scripts;  // in plugin registration order
};

// The message channel object that the web view provides before the bridge scripts.
Result<std::string> message_channel_script();

// The bridge scripts in the order they are installed in every document: the host flag and
// bridge object, the command transport, the labels, the core bundle, the plugins' scripts.
Result<std::vector<std::string>> bridge_scripts(const BridgeSettings& settings);

}  // namespace zirfo::ipc
