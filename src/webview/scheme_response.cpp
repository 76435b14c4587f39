/*
 * Plain responses and failures become WebKit scheme replies here, and schemes are registered with
 * the rights their pages need. A handler given at registration receives each request, which is
 * then ended by one of the two finishing functions. The body travels without being copied: its
 * buffer changes owner from the response to the stream.
 */
#include "webview/scheme_response.hpp"

#include <libsoup/soup.h>

#include "common/glib_ptr.hpp"

namespace zirfo::webview {

void finish_with_response(WebKitURISchemeRequest* request, Response response) {
  // Read before the move below, which leaves the response's body empty.
  const gsize length = response.body.size();
  // The vector moves to the heap so the GBytes can point into its buffer; the free function
  // deletes the whole vector once the last reference to the bytes is gone.
  auto* body_bytes = new std::vector<std::uint8_t>(std::move(response.body));
  GUniquePtr<GBytes> bytes(g_bytes_new_with_free_func(
      body_bytes->data(), length, [](gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); },
      body_bytes));
  auto stream = GRefPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto reply = GRefPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), length));

  webkit_uri_scheme_response_set_status(reply.get(), response.status, nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Appending instead of replacing keeps repeated names: two Set-Cookie entries stay two headers.
  for (const auto& [name, value] : response.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  if (auto content_type = response.header("Content-Type")) {
    // The engine takes the document's MIME type only from here, not from the header set.
    webkit_uri_scheme_response_set_content_type(reply.get(), content_type->c_str());
  }
  webkit_uri_scheme_response_set_http_headers(reply.get(), headers);  // transfer full
  webkit_uri_scheme_request_finish_with_response(request, reply.get());
}

void finish_with_failure(WebKitURISchemeRequest* request, const std::string& message) {
  GUniquePtr<GError> error(g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, message.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

void register_secure_scheme(WebKitWebContext* web_context, std::string_view scheme,
                            WebKitURISchemeRequestCallback handler, gpointer data) {
  const std::string name(scheme);
  // No destroy function is passed, so the context never frees the handler's data.
  webkit_web_context_register_uri_scheme(web_context, name.c_str(), handler, data, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
}

}  // namespace zirfo::webview
