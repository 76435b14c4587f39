/*
 * Ties a web view to the application that runs its commands. The attachment is looked up from the
 * view, and it supplies the labels both for the identity the transport sees and for the caller of
 * a command.
 */
#include "webview/bridge_attachment.hpp"

#include "webview/web_view.hpp"
#include "webview/window_access.hpp"

namespace zirfo::webview {

const BridgeAttachment* bridge_attachment(WebKitWebView* view) {
  ZirfoWebView* host = host_view(view);
  if (!host) return nullptr;
  const auto& bridge = bridge_of(host);
  // Points into the view's own storage, so it must not be kept past the view's disposal.
  return bridge ? &*bridge : nullptr;
}

ipc::ViewIdentity view_identity(WebKitWebView* view, const BridgeAttachment& attachment) {
  // Read anew on each call, as navigation changes it; null becomes an empty string.
  const char* uri = webkit_web_view_get_uri(view);
  return {attachment.window_label, attachment.webview_label, uri ? uri : ""};
}

void run_for_view(WebKitWebView* view, const BridgeAttachment& attachment, ipc::PreparedCommand command,
                  ipc::TaskPool::Delivery deliver) {
  GtkWindow* window = window_of(view);
  // Window commands run on the main thread before run() returns, while this access lives.
  const GtkWindowAccess window_access(window, host_view(view));
  const plugins::Caller caller{attachment.window_label, attachment.webview_label, window ? &window_access : nullptr};
  attachment.application->tasks().run(std::move(command), caller, std::move(deliver));
}

}  // namespace zirfo::webview
