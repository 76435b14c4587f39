/*
 * Builds the JavaScript text that a web view is given, by loading embedded script files and
 * swapping placeholder tokens for JavaScript literals. Each public function uses its own
 * ScriptReader, which yields empty text for a file it can't find and remembers the name. The
 * reader's status therefore has to be checked after the last read and before the text is returned.
 */
#include "ipc/bridge_scripts.hpp"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <utility>

#include "common/embedded_scripts.hpp"
#include "ipc/protocol.hpp"

namespace zirfo::ipc {
namespace {

using Placeholders = std::initializer_list<std::pair<std::string_view, nlohmann::json>>;

constexpr std::string_view kOsName = "linux";

// Every file named here is in src/ipc/bridge; a missing one would be a build mistake.
class ScriptReader {
 public:
  std::string operator()(std::string_view file) {
    const auto text = embedded_script("ipc/bridge/" + std::string(file));
    // Reading goes on after a failure, so one error can list several files, as in "labels.js,
    // core.js".
    if (!text) missing_ += (missing_.empty() ? "" : ", ") + std::string(file);
    return std::string(text.value_or(""));
  }
  Status status() const {
    if (missing_.empty()) return success();
    return Error{"bridge scripts missing from the build: " + missing_};
  }

 private:
  std::string missing_;
};

// Replaces each placeholder token with its value as a JavaScript literal.
std::string filled(std::string text, Placeholders placeholders) {
  for (const auto& [token, value] : placeholders) {
    const std::string literal = value.dump(-1, ' ', true);
    // The search resumes behind the inserted literal; a value that contains its own token would
    // otherwise be replaced forever.
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + literal.size())) {
      text.replace(at, token.size(), literal);
    }
  }
  return text;
}

}  // namespace

Result<std::string> message_channel_script() {
  ScriptReader script;
  std::string text = filled(script("message_channel.js"), {{"__MESSAGE_HANDLER__", std::string(kMessageHandlerName)}});
  if (auto status = script.status(); !status) return status.error();
  return text;
}

Result<std::vector<std::string>> bridge_scripts(const BridgeSettings& settings) {
  ScriptReader script;
  std::vector<std::string> scripts;
  scripts.push_back(script("host_flag.js"));
  scripts.push_back(
      filled(script("transport.js"), {{"__INVOKE_KEY__", settings.key.script_text()},
                                      {"__COMMAND_ROOT__", std::string(kCommandRootUrl)},
                                      {"__HEADER_NAMES__",
                                       {{"invokeKey", kInvokeKeyHeader},
                                        {"callback", kCallbackHeader},
                                        {"error", kErrorCallbackHeader},
                                        {"result", kResultHeader}}},
                                      {"__OS_NAME__", std::string(kOsName)},
                                      {"__FETCH_CHANNEL_DATA_COMMAND__", std::string(kFetchChannelDataCommand)}}));
  scripts.push_back(filled(script("labels.js"), {{"__WINDOW_LABEL__", settings.window_label},
                                                 {"__WEBVIEW_LABEL__", settings.webview_label}}));
  // The freeze script, when wanted, leads the same entry as the core parts and so runs ahead of
  // them.
  std::string core = settings.freeze_prototype ? script("freeze_prototype.js") : std::string();
  for (const char* part : {"pattern.js", "routing.js", "core.js", "events.js"}) core += script(part);
  scripts.push_back(std::move(core));
  for (const auto& plugin_script : settings.plugin_scripts) scripts.push_back(plugin_script);
  // Covers all the reads above, including those joined into the core entry.
  if (auto status = script.status(); !status) return status.error();
  return scripts;
}

}  // namespace zirfo::ipc
