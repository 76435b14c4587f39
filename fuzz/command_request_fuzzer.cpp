// Command requests as the page (or anything else in the web view) could send them, through
// the host side of the command transport: the request checks, the invoke key, the permission
// check and dispatch, and the open command's argument decoding and scope check. Nothing is
// ever launched: a call that would run on a worker is decoded and judged, not started.
//
// Input, one request per input:
//   line 1: the URL of the document the web view shows, or "-" for a web view that is gone
//   line 2: "MESSAGE" for the message channel (the rest is the message), or METHOD URL (a
//           METHOD alone stands for a request the engine could not give a URL)
//   then header lines "Name: value", an empty line, and the body.

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "app/application.hpp"
#include "assets/asset_table.hpp"
#include "common/engine_address.hpp"
#include "fake_window.hpp"
#include "ipc/command_transport.hpp"
#include "ipc/protocol.hpp"
#include "plugins/builtin_plugins.hpp"
#include "plugins/shell/open_arguments.hpp"
#include "plugins/shell/open_scope.hpp"
#include "plugins/shell/shell_plugin.hpp"

namespace {

using namespace zirfo;

// The key the seed corpus carries (fuzz/corpus/command_request).
constexpr std::array<std::uint8_t, 16> kKeyBytes = {0x8e, 0x0b, 0xdd, 0x69, 0x76, 0x28, 0xb9, 0x1d,
                                                    0x8f, 0x24, 0x55, 0x87, 0xee, 0x95, 0xc5, 0xb0};
constexpr std::string_view kRunCallback = "window.__ZIRFO_BRIDGE__.runCallback(";

void require(bool condition) {
  if (!condition) std::abort();
}

// The application as the host builds it, with a known key.
const app::Application& application() {
  static const std::unique_ptr<app::Application> instance = [] {
    plugins::Registry registry;
    require(registry.add(plugins::shell::create()).ok());
    for (auto& plugin : plugins::builtin_plugins({"breltoZIRFO", "1.5.3", "ch.brelto.zirfo"})) {
      require(registry.add(std::move(plugin)).ok());
    }
    require(registry.setup_all({}).ok());
    auto context = app::build_application_context(assets::embedded_assets());
    require(context.ok());
    return std::make_unique<app::Application>(std::move(context).value(), std::move(registry),
                                              ipc::InvokeKey::from_bytes(kKeyBytes), [] { return success(); });
  }();
  return *instance;
}

std::string_view next_line(std::string_view& text) {
  const auto end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

// Runs a command that passed every check, as far as it may run here.
void run_prepared(const ipc::PreparedCommand& prepared) {
  if (prepared.execution == plugins::Execution::kMainThread) {
    static const test::FakeWindow window;
    const auto result = prepared.run({"main", "main", &window});
    const Response answer = ipc::answer_for(result);
    require(answer.status == 200 && answer.header(ipc::kResultHeader).has_value());
    return;
  }
  // The only worker command is open: decode its arguments and judge the target.
  require(prepared.command == "open");
  static const auto scope = plugins::shell::OpenScope::from_open_setting(nullptr).value();
  const auto arguments = plugins::shell::decode_open_arguments(prepared.arguments);
  if (!arguments) {
    require(arguments.error().message.starts_with("invalid args `"));
    return;
  }
  const auto verdict = scope.check(arguments->path);
  if (verdict) {
    const std::string_view path = arguments->path;
    require(path.starts_with("mailto:") || path.starts_with("tel:") || path.starts_with("http://") ||
            path.starts_with("https://"));
  }
}

void check_answer(const Response& response) {
  require(response.status == 200 || response.status == 405 || response.status == 500);
  require(response.header("Access-Control-Allow-Origin") == "*");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const app::Application& app = application();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view document = next_line(text);
  std::optional<ipc::ViewIdentity> view;
  if (document != "-") view = ipc::ViewIdentity{"main", "main", std::string(document)};

  const std::string_view request_line = next_line(text);
  if (request_line == "MESSAGE") {
    if (!view) return 0;
    const auto outcome = app.transport().handle_message(text, *view);
    if (const auto* script = std::get_if<std::string>(&outcome)) require(script->starts_with(kRunCallback));
    if (const auto* call = std::get_if<ipc::ChannelCall>(&outcome)) run_prepared(call->command);
    return 0;
  }

  ipc::SchemeRequest request;
  const auto space = request_line.find(' ');
  request.method = std::string(request_line.substr(0, space));
  if (space != std::string_view::npos) request.url = std::string(request_line.substr(space + 1));
  for (std::string_view line = next_line(text); !line.empty(); line = next_line(text)) {
    const auto colon = line.find(':');
    std::string_view value = colon == std::string_view::npos ? "" : line.substr(colon + 1);
    if (value.starts_with(' ')) value.remove_prefix(1);
    request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  request.body.assign(text.begin(), text.end());

  const auto outcome = app.transport().handle(request, view);
  if (const auto* response = std::get_if<Response>(&outcome)) check_answer(*response);
  if (const auto* failure = std::get_if<Error>(&outcome)) require(!request.url && failure->message == kMissingUrlError);
  if (std::holds_alternative<ipc::Discarded>(outcome)) {
    // Only a wrong key drops a request; the line never names the right one unless sent.
    const auto& line = std::get<ipc::Discarded>(outcome).diagnostic;
    require(line.find(app.invoke_key().script_text()) == std::string::npos ||
            std::string_view(reinterpret_cast<const char*>(data), size).find(app.invoke_key().script_text()) !=
                std::string_view::npos);
  }
  if (const auto* prepared = std::get_if<ipc::PreparedCommand>(&outcome)) {
    // Every command that gets this far came with the right key from a page of the host.
    require(view.has_value());
    run_prepared(*prepared);
  }
  return 0;
}
