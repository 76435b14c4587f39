/*
 * Gives a web view the scripts that connect its page to the host. The message channel script and
 * the bridge scripts are obtained first, and the first failure is returned with the view still
 * untouched. Only then is the attachment stored on the view, the scripts queued in its content
 * manager and the channel listened to.
 */
#include "webview/user_scripts.hpp"

#include "ipc/bridge_scripts.hpp"
#include "webview/bridge_attachment.hpp"
#include "webview/message_channel.hpp"
#include "webview/web_view.hpp"
#include "webview/webkit_ptr.hpp"

namespace zirfo::webview {
namespace {

// Top frame only, so frames embedded in the page do not get the script; the two null lists leave
// out any filter by address.
void add_document_start_script(WebKitUserContentManager* manager, const std::string& source) {
  GUniquePtr<WebKitUserScript> script(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr,
                                                             nullptr));
  webkit_user_content_manager_add_script(manager, script.get());  // takes its own reference
}

}  // namespace

Status install_bridge(ZirfoWebView* view, const app::Application& application, const std::string& window_label) {
  // One web view per window: it carries the window's label.
  const std::string& webview_label = window_label;
  auto channel = ipc::message_channel_script();
  if (!channel) return channel.error();
  auto scripts =
      ipc::bridge_scripts({application.invoke_key(), window_label, webview_label,
                           application.context().config.security.freeze_prototypes, application.plugins().scripts()});
  if (!scripts) return scripts.error();

  bridge_of(view) = BridgeAttachment{&application, window_label, webview_label};
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(view));
  // The channel script goes in ahead of the bridge scripts.
  add_document_start_script(manager, *channel);
  for (const auto& script : *scripts) add_document_start_script(manager, script);
  listen_to_message_channel(WEBKIT_WEB_VIEW(view));
  return success();
}

}  // namespace zirfo::webview
