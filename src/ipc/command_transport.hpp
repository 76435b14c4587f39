#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "acl/origin.hpp"
#include "common/response.hpp"
#include "common/result.hpp"
#include "ipc/command_router.hpp"
#include "ipc/invoke_key.hpp"

namespace zirfo::ipc {

// A command-scheme request as plain data.
struct SchemeRequest {
  std::string method;
  std::optional<std::string> url;  // nothing when the web engine could not supply it
  Headers headers;
  std::vector<std::uint8_t> body;
};

// The web view a request came from, as the web view layer sees it.
struct ViewIdentity {
  std::string window_label;
  std::string webview_label;
  std::string document_url;  // the URL of the document it shows
};

// A request that runs nothing and gets no answer; `diagnostic` (possibly empty) is the line
// for standard error.
struct Discarded {
  std::string diagnostic;
};

// A call from the message channel that is ready to run; its answer goes to the callbacks.
struct ChannelCall {
  PreparedCommand command;
  std::uint32_t callback;
  std::uint32_t error_callback;
};

// What to do with a command-scheme request: answer it now, drop it, run the command and
// answer with answer_for(), or fail it, which the page sees as a network error.
using SchemeOutcome = std::variant<Response, Discarded, PreparedCommand, Error>;
// What to do with a channel message: drop it, run this script in the page, or run the
// command and run callback_script() with its outcome.
using ChannelOutcome = std::variant<Discarded, std::string, ChannelCall>;

// The host side of the command transport: request checks, the invoke key, the permission
// check and dispatch (through the router), and the answers.
class CommandTransport {
 public:
  // `window_script_router` checks the window's own script's reports, against that script's grants.
  CommandTransport(const CommandRouter& router, const CommandRouter& window_script_router, const InvokeKey& key,
                   acl::LocalSchemes local)
      : router_(router), window_script_router_(window_script_router), key_(key), local_(std::move(local)) {}

  // `view` is nothing when the web view that sent the request is gone.
  SchemeOutcome handle(const SchemeRequest& request, const std::optional<ViewIdentity>& view) const;
  ChannelOutcome handle_message(std::string_view message, const ViewIdentity& view) const;
  // A report from the window's own script: {"cmd": name, "payload": arguments}, named as the
  // bridge's calls are. It comes through a handler that only that script's world reaches, so it
  // carries no invoke key and gets no answer. The error says why it runs nothing.
  Result<PreparedCommand> handle_window_script_report(std::string_view message, const ViewIdentity& view) const;

 private:
  const CommandRouter& router_;
  const CommandRouter& window_script_router_;
  const InvokeKey& key_;
  acl::LocalSchemes local_;
};

// The command-scheme answer for a command's outcome.
Response answer_for(const plugins::CommandResult& result);
// The script that hands a command's outcome to the page's success or failure handler.
std::string callback_script(std::uint32_t callback, std::uint32_t error_callback, const plugins::CommandResult& result);

}  // namespace zirfo::ipc
