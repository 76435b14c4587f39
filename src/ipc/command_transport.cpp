/*
 * Turns what a web view sends into an outcome for the caller: an answer or script to deliver, a
 * drop, an error, or a command ready to run. Scheme requests and channel messages must both pass
 * the invoke key check before their arguments reach the router, which either settles the call or
 * hands back a prepared command. Reports from the window's own script take a shorter path through
 * a second router. No command runs here; the caller runs it and then words the outcome with
 * answer_for or callback_script. The methods are const and keep nothing between calls, so the
 * order of checks within each one decides which failure the sender sees.
 */
#include "ipc/command_transport.hpp"

#include <glib.h>

#include <charconv>

#include "common/bounded_json.hpp"
#include "common/engine_address.hpp"
#include "common/glib_ptr.hpp"
#include "ipc/protocol.hpp"

namespace zirfo::ipc {
namespace {

using plugins::CommandResult;
using plugins::Json;

constexpr std::string_view kAllowOrigin = "Access-Control-Allow-Origin";
constexpr std::string_view kExposeHeaders = "Access-Control-Expose-Headers";
constexpr std::string_view kAllowHeaders = "Access-Control-Allow-Headers";
// The script the host runs to deliver a channel answer: runCallback(id, value).
constexpr std::string_view kRunCallback = "window.__ZIRFO_BRIDGE__.runCallback";

// Without the exposed header, a page on another origin could read the body but not kResultHeader,
// and could not tell a command's value from its error.
Response with_cors(Response response) {
  response.headers.emplace_back(kAllowOrigin, "*");
  response.headers.emplace_back(kExposeHeaders, kResultHeader);
  return response;
}

Response plain_text(int status, std::string_view text) {
  Response response{status, {{"Content-Type", std::string(kTextType)}}, {text.begin(), text.end()}};
  return with_cors(std::move(response));
}

// A fault of the call itself: status 500, plain text and no kResultHeader. A command's own error
// goes through answer_for instead, as status 200 with a JSON body.
Response transport_fault(std::string_view text) { return plain_text(500, text); }

// Compact and pure ASCII, so the text also fits inside the script that callback_script builds.
// Invalid UTF-8 in a string becomes the replacement character; with the library's default handler,
// dump would throw.
std::string serialize(const Json& value) { return value.dump(-1, ' ', true, Json::error_handler_t::replace); }

// Accepts decimal digits only, and the whole text must be used up: "12" gives 12, while "12x",
// "-1", " 12" and "4294967296" (one past the 32-bit range) give nothing.
std::optional<std::uint32_t> parse_callback_id(std::string_view text) {
  std::uint32_t id = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return id;
}

// "application/json; charset=utf-8" -> "application/json"
std::string media_type(std::string_view content_type) {
  std::string_view type = content_type.substr(0, content_type.find_first_of(";,"));
  while (!type.empty() && g_ascii_isspace(type.back())) type.remove_suffix(1);
  while (!type.empty() && g_ascii_isspace(type.front())) type.remove_prefix(1);
  // Media types ignore case, but the caller compares the result with its constants byte for byte.
  GUniquePtr<char> lower(g_ascii_strdown(type.data(), static_cast<gssize>(type.size())));
  return lower.get();
}

// The command named by the URL's path: "/plugin%3Aapp%7Cversion" -> "plugin:app|version".
std::optional<std::string> command_from_url(const std::string& url) {
  // The encoded flag leaves percent escapes in the path, so they are decoded exactly once, below.
  GUniquePtr<GUri> parsed(g_uri_parse(url.c_str(), G_URI_FLAGS_ENCODED, nullptr));
  if (!parsed) return std::nullopt;
  std::string_view path = g_uri_get_path(parsed.get());
  if (path.starts_with('/')) path.remove_prefix(1);
  if (path.empty()) return std::nullopt;
  // Gives null for a malformed escape and for an escaped NUL, so the C string read below cannot
  // end early.
  GUniquePtr<char> decoded(g_uri_unescape_segment(path.data(), path.data() + path.size(), nullptr));
  // Escapes can spell any bytes, so the decoded name is checked to be UTF-8 before it is used as
  // text.
  if (!decoded || !g_utf8_validate(decoded.get(), -1, nullptr)) return std::nullopt;
  return std::string(decoded.get());
}

const std::string kTooDeepText = "nests deeper than " + std::to_string(kJsonNestingLimit) + " levels";

// The request's arguments: parsed JSON, or the raw bytes as an array of byte values; or the
// text of the fault.
Result<Json> arguments_from_body(const std::string& type, const std::vector<std::uint8_t>& body) {
  if (type == kBytesType) return Json(body);
  auto parsed = parse_bounded_json({reinterpret_cast<const char*>(body.data()), body.size()});
  if (parsed.fault == JsonFault::too_deep) return Error{"the request body " + kTooDeepText};
  if (parsed.fault) return Error{"the request body is not valid JSON"};
  return std::move(parsed.value);
}

// A page of the host only when both the document the view shows and the origin the engine
// put on the request are the host's own.
acl::Origin request_origin(const ViewIdentity& view, std::string_view origin_header, const acl::LocalSchemes& local) {
  acl::Origin origin = acl::classify_origin(view.document_url, local);
  // The header can only take locality away: a local Origin does not make a foreign document local.
  origin.local = origin.local && acl::classify_origin(origin_header, local).local;
  return origin;
}

// Takes non-negative integers only; -1, 1.0 and "1" give nothing.
std::optional<std::uint32_t> json_callback_id(const Json& message, const char* field) {
  const auto found = message.find(field);
  if (found == message.end() || !found->is_number_unsigned()) return std::nullopt;
  const auto value = found->get<std::uint64_t>();
  // Checked before the narrowing cast, which would turn 4294967296 into 0 and send the answer to
  // another callback.
  if (value > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

SchemeOutcome CommandTransport::handle(const SchemeRequest& request, const std::optional<ViewIdentity>& view) const {
  if (!request.url) return Error{std::string(kMissingUrlError)};
  // A browser's preflight names the custom headers but does not carry their values, so it must be
  // answered before the checks below, which would refuse it.
  if (request.method == "OPTIONS") {
    Response response = with_cors(Response{200, {}, {}});
    response.headers.emplace_back(kAllowHeaders, "*");
    return response;
  }
  if (request.method != "POST") return plain_text(405, kMethodNotAllowedText);
  if (!view) return transport_fault(kWebViewGoneText);

  const auto content_type = find_header(request.headers, "Content-Type");
  if (!content_type) return transport_fault("missing Content-Type header");
  const std::string type = media_type(*content_type);
  if (type != kJsonType && type != kBytesType) {
    return transport_fault("unsupported Content-Type, expected application/json or application/octet-stream");
  }
  // The ids are checked but not kept: this path answers on the request itself, while the message
  // channel needs them to find the page's handlers.
  for (std::string_view name : {kCallbackHeader, kErrorCallbackHeader}) {
    const auto value = find_header(request.headers, name);
    if (!value) return transport_fault("missing " + std::string(name) + " header");
    if (!parse_callback_id(*value)) return transport_fault(std::string(name) + " header is not a callback id");
  }
  const auto received_key = find_header(request.headers, kInvokeKeyHeader);
  if (!received_key) return transport_fault("missing " + std::string(kInvokeKeyHeader) + " header");
  const auto origin_header = find_header(request.headers, "Origin");
  if (!origin_header) return transport_fault("missing Origin header");
  const auto command = command_from_url(*request.url);
  if (!command) return transport_fault("the request URL names no command");

  // Stands before the body is parsed, so a request with a wrong key gets no answer and its body is
  // not read as JSON.
  if (!key_.matches(*received_key)) return Discarded{wrong_key_diagnostic(*received_key)};

  auto arguments = arguments_from_body(type, request.body);
  if (!arguments) return transport_fault(arguments.error().message);
  const CallSource source{view->window_label, view->webview_label, request_origin(*view, *origin_header, local_)};
  auto decision = router_.route(*command, std::move(arguments).value(), source);
  if (auto* prepared = std::get_if<PreparedCommand>(&decision)) return std::move(*prepared);
  // The router has already settled the call, for example with a refusal. The page gets that as a
  // command's error, with status 200.
  return answer_for(std::get<CommandResult>(decision));
}

ChannelOutcome CommandTransport::handle_message(std::string_view message, const ViewIdentity& view) const {
  // A message that nests too deep still says whom to answer, in its outer levels.
  auto [parsed, fault] = parse_bounded_json(message);
  if (!parsed.is_object()) return Discarded{};
  const auto callback = json_callback_id(parsed, "callback");
  const auto error_callback = json_callback_id(parsed, "error");
  // Without both callback ids there is no one to answer.
  if (!callback || !error_callback) return Discarded{};
  // Passing an Error makes callback_script pick the error callback; both ids are known from here
  // on.
  auto fail = [&](std::string text) { return callback_script(*callback, *error_callback, Error{std::move(text)}); };

  const auto key = parsed.find("invokeKey");
  if (key == parsed.end() || !key->is_string()) return fail("missing invoke key");
  const auto& received_key = key->get_ref<const std::string&>();
  // A missing key is answered above, but a wrong one is dropped without an answer, although the
  // callbacks are known.
  if (!key_.matches(received_key)) return Discarded{wrong_key_diagnostic(received_key)};
  // Reported only once the key has matched, so a message that nests too deep and has a wrong key
  // is dropped like others with a wrong key.
  if (fault) return fail("the message " + kTooDeepText);

  const auto command = parsed.find("cmd");
  if (command == parsed.end() || !command->is_string() || command->get_ref<const std::string&>().empty()) {
    return fail("the message names no command");
  }
  auto payload = parsed.find("payload");
  if (payload == parsed.end()) return fail("the message carries no arguments");

  // A channel message brings no Origin header, so the document's URL alone decides the origin
  // here.
  const CallSource source{view.window_label, view.webview_label, acl::classify_origin(view.document_url, local_)};
  // Only the payload is moved out; the name is still read by reference from `parsed`, which must
  // outlive this call.
  auto decision = router_.route(command->get_ref<const std::string&>(), std::move(*payload), source);
  if (auto* prepared = std::get_if<PreparedCommand>(&decision)) {
    return ChannelCall{std::move(*prepared), *callback, *error_callback};
  }
  return callback_script(*callback, *error_callback, std::get<CommandResult>(decision));
}

Result<PreparedCommand> CommandTransport::handle_window_script_report(std::string_view message,
                                                                      const ViewIdentity& view) const {
  auto [parsed, fault] = parse_bounded_json(message);
  const auto command = parsed.find("cmd");
  // A message that is not an object ends here too: find() gives end() for it. Any parse fault is
  // final, as this path has no callback to tell.
  if (fault || command == parsed.end() || !command->is_string() || !parsed.contains("payload")) {
    return Error{"the window's script sent a report that names no command and its arguments"};
  }
  const CallSource source{view.window_label, view.webview_label, acl::classify_origin(view.document_url, local_)};
  auto decision =
      window_script_router_.route(command->get_ref<const std::string&>(), std::move(parsed["payload"]), source);
  if (auto* prepared = std::get_if<PreparedCommand>(&decision)) return std::move(*prepared);
  // Relies on route() returning a CommandResult only for calls it turns down; a success there
  // would have no error() to read.
  return std::get<CommandResult>(decision).error();  // a refusal, or no such command
}

Response answer_for(const CommandResult& result) {
  const std::string body = serialize(result ? result.value() : Json(result.error().message));
  Response response{200,
                    {{"Content-Type", std::string(kJsonType)},
                     {std::string(kResultHeader), std::string(result ? kResultOk : kResultError)}},
                    {body.begin(), body.end()}};
  return with_cors(std::move(response));
}

// With callbacks 7 and 8, a result of true gives window.__ZIRFO_BRIDGE__.runCallback(7, true), and
// an error "no" gives runCallback(8, "no") on the same object.
std::string callback_script(std::uint32_t callback, std::uint32_t error_callback, const CommandResult& result) {
  const std::uint32_t target = result ? callback : error_callback;
  return std::string(kRunCallback) + "(" + std::to_string(target) + ", " +
         serialize(result ? result.value() : Json(result.error().message)) + ")";
}

}  // namespace zirfo::ipc
