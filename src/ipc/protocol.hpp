#pragma once

#include <string_view>

// The names page and host agree on for carrying host commands. The page side reads them
// from the bridge scripts, which the host fills in (bridge_scripts.cpp).
namespace zirfo::ipc {

// The command scheme: POST <root>/<encodeURIComponent(command)>.
inline constexpr std::string_view kCommandScheme = "zirfo-ipc";
inline constexpr std::string_view kCommandRootUrl = "zirfo-ipc://localhost";

// Request headers (names compare case-insensitively).
inline constexpr std::string_view kInvokeKeyHeader = "Zirfo-Invoke-Key";
inline constexpr std::string_view kCallbackHeader = "Zirfo-Callback";
inline constexpr std::string_view kErrorCallbackHeader = "Zirfo-Error";
// Answer header: "ok" or "error".
inline constexpr std::string_view kResultHeader = "Zirfo-Result";
inline constexpr std::string_view kResultOk = "ok";
inline constexpr std::string_view kResultError = "error";

inline constexpr std::string_view kJsonType = "application/json";
inline constexpr std::string_view kBytesType = "application/octet-stream";
inline constexpr std::string_view kTextType = "text/plain";

// The bridge's internal command for fetching channel data; it passes without the permission
// check.
inline constexpr std::string_view kFetchChannelDataCommand = "plugin:__zirfo_channel__|fetch";

// The script-message handler that carries calls when the command scheme fails.
inline constexpr std::string_view kMessageHandlerName = "zirfoIpc";

// Texts of the transport.
inline constexpr std::string_view kMethodNotAllowedText = "only POST and OPTIONS are allowed";
inline constexpr std::string_view kWebViewGoneText = "failed to acquire webview reference";

}  // namespace zirfo::ipc
