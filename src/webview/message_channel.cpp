/*
 * Calls posted by the page as script messages go to the transport, and their outcomes return as
 * scripts run in the same view. The connected handler passes the text and the view's identity on;
 * the outcome is then dropped, run at once as a script, or executed as a command whose result
 * arrives later through a callback. The bridge attachment is the shared state, looked up on
 * arrival and again before a late answer.
 */
#include "webview/message_channel.hpp"

#include <iostream>
#include <string>
#include <variant>

#include "common/glib_ptr.hpp"
#include "ipc/protocol.hpp"
#include "webview/bridge_attachment.hpp"

namespace zirfo::webview {
namespace {

// Nothing waits for the script: no completion callback is passed, so its result or exception is
// not read here.
void run_in_page(WebKitWebView* view, const std::string& script) {
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

void on_message(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data) {
  auto* view = static_cast<WebKitWebView*>(data);
  const BridgeAttachment* attachment = bridge_attachment(view);
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  // A non-string message, or one for a view without an attachment, is dropped with no answer to
  // the page.
  if (!attachment || !jsc_value_is_string(value)) return;
  GUniquePtr<char> text(jsc_value_to_string(value));

  auto outcome = attachment->application->transport().handle_message(text.get(), view_identity(view, *attachment));
  if (auto* discarded = std::get_if<ipc::Discarded>(&outcome)) {
    if (!discarded->diagnostic.empty()) std::cerr << discarded->diagnostic << std::endl;
    return;
  }
  if (auto* script = std::get_if<std::string>(&outcome)) {
    run_in_page(view, *script);
    return;
  }
  auto& call = std::get<ipc::ChannelCall>(outcome);
  // The captured reference keeps the view object valid until the command completes, even if its
  // window goes first.
  auto target = GRefPtr<WebKitWebView>::ref(view);
  run_for_view(view, *attachment, std::move(call.command),
               [target, callback = call.callback, error_callback = call.error_callback](plugins::CommandResult result) {
                 // A view destroyed meanwhile has no page left to answer.
                 if (!bridge_attachment(target.get())) return;
                 run_in_page(target.get(), ipc::callback_script(callback, error_callback, result));
               });
}

}  // namespace

void listen_to_message_channel(WebKitWebView* view) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  const std::string name(ipc::kMessageHandlerName);
  const std::string signal = "script-message-received::" + name;
  // Tied to the view: no message is handled once it is finalized.
  g_signal_connect_object(manager, signal.c_str(), G_CALLBACK(on_message), view, G_CONNECT_DEFAULT);
  // Registered after the handler is connected, so no message can arrive unheard.
  webkit_user_content_manager_register_script_message_handler(manager, name.c_str());
}

}  // namespace zirfo::webview
