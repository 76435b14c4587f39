/*
 * Answers requests on the command scheme, through which a page sends its commands. Each request is
 * copied into a plain structure and given to the application's transport together with the
 * identity of the sending view. The transport's outcome decides the rest: an immediate response, a
 * failure, silence, or a prepared command that goes to the task pool and finishes the request when
 * its result arrives.
 */
#include "webview/command_scheme.hpp"

#include <libsoup/soup.h>

#include <iostream>
#include <string>
#include <variant>

#include "common/glib_ptr.hpp"
#include "ipc/protocol.hpp"
#include "webview/bridge_attachment.hpp"
#include "webview/scheme_response.hpp"

namespace zirfo::webview {
namespace {

std::vector<std::uint8_t> read_body(WebKitURISchemeRequest* request) {
  std::vector<std::uint8_t> body;
  // Adopted, not referenced: the caller owns the returned stream, and a further reference would
  // leak it. Null means the request has no body.
  auto stream = GRefPtr<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));  // transfer full
  if (!stream) return body;
  // The engine hands the body over as an in-memory stream, so reading it does not block.
  std::uint8_t chunk[16 * 1024];
  for (;;) {
    const gssize got = g_input_stream_read(stream.get(), chunk, sizeof chunk, nullptr, nullptr);
    // Zero marks the end of the stream and a negative count an error; a short read merely leads to
    // another round.
    if (got <= 0) break;
    body.insert(body.end(), chunk, chunk + got);
  }
  return body;
}

ipc::SchemeRequest plain_request(WebKitURISchemeRequest* request) {
  ipc::SchemeRequest plain;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  // WebKit may report no method; such a request counts as a GET.
  plain.method = method ? method : "GET";
  if (const char* url = webkit_uri_scheme_request_get_uri(request)) plain.url = url;
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    SoupMessageHeadersIter iter;
    soup_message_headers_iter_init(&iter, headers);
    const char* name = nullptr;
    const char* value = nullptr;
    while (soup_message_headers_iter_next(&iter, &name, &value)) plain.headers.emplace_back(name, value);
  }
  plain.body = read_body(request);
  return plain;
}

void handle_command_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* application = static_cast<const app::Application*>(data);
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  // A request whose view is gone or carries no attachment still reaches the transport, but with an
  // empty identity.
  const BridgeAttachment* attachment = view ? bridge_attachment(view) : nullptr;
  std::optional<ipc::ViewIdentity> identity;
  if (attachment) identity = view_identity(view, *attachment);

  auto outcome = application->transport().handle(plain_request(request), identity);
  if (auto* response = std::get_if<Response>(&outcome)) {
    finish_with_response(request, std::move(*response));
    return;
  }
  if (auto* failure = std::get_if<Error>(&outcome)) {
    finish_with_failure(request, failure->message);
    return;
  }
  if (auto* discarded = std::get_if<ipc::Discarded>(&outcome)) {
    // Left unfinished on purpose: a wrong key gets no answer at all.
    std::cerr << discarded->diagnostic << std::endl;
    return;
  }
  // The result can arrive after this handler has returned, so the request needs a reference of its
  // own. The callback's copy holds it until the callback is destroyed.
  auto pending = GRefPtr<WebKitURISchemeRequest>::ref(request);
  // Both view and attachment are dereferenced here, so a prepared command may come only from a
  // request that had an identity.
  run_for_view(
      view, *attachment, std::move(std::get<ipc::PreparedCommand>(outcome)),
      [pending](plugins::CommandResult result) { finish_with_response(pending.get(), ipc::answer_for(result)); });
}

}  // namespace

void register_command_scheme(WebKitWebContext* context, const app::Application& application) {
  // The cast only fits the untyped data pointer; handle_command_request() turns it back into a
  // const pointer. Just the address is stored, so the application must outlive the web context.
  register_secure_scheme(context, ipc::kCommandScheme, handle_command_request,
                         const_cast<app::Application*>(&application));
}

}  // namespace zirfo::webview
