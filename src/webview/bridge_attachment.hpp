#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "app/application.hpp"
#include "ipc/command_transport.hpp"
#include "ipc/task_pool.hpp"

namespace zirfo::webview {

// What a web view of the host carries for its commands: the application and its labels.
// Attached when the bridge is installed, dropped when the view is disposed.
struct BridgeAttachment {
  const app::Application* application;
  std::string window_label;
  std::string webview_label;
};

// Nothing for a view the host did not set up, or once the view is disposed.
const BridgeAttachment* bridge_attachment(WebKitWebView* view);

// The view as the command transport sees it.
ipc::ViewIdentity view_identity(WebKitWebView* view, const BridgeAttachment& attachment);

// Runs a command the view's page sent, with the view's labels and window as its caller.
void run_for_view(WebKitWebView* view, const BridgeAttachment& attachment, ipc::PreparedCommand command,
                  ipc::TaskPool::Delivery deliver);

}  // namespace zirfo::webview
