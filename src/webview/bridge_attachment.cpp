/*
 * Ties a web view to the application and the labels its commands run under, by storing a heap copy
 * as GObject data on the view. attach_bridge() comes first; later lookups return a borrowed
 * pointer, or null once the view is destroyed. run_for_view() combines the stored labels with the
 * view's current window into the caller handed to the task pool.
 */
#include "webview/bridge_attachment.hpp"

#include "webview/window_access.hpp"

namespace zirfo::webview {
namespace {

constexpr const char* kAttachmentKey = "zirfo-bridge";

// Setting the key to null runs the deleter registered in attach_bridge(), so pointers from
// bridge_attachment() dangle from here on.
void forget_attachment(GtkWidget* view, gpointer) { g_object_set_data(G_OBJECT(view), kAttachmentKey, nullptr); }

}  // namespace

void attach_bridge(WebKitWebView* view, BridgeAttachment attachment) {
  // Attaching again replaces the entry and deletes the earlier copy.
  g_object_set_data_full(G_OBJECT(view), kAttachmentKey, new BridgeAttachment(std::move(attachment)),
                         [](gpointer data) { delete static_cast<BridgeAttachment*>(data); });
  // Answers that arrive after the view is gone find no attachment and are dropped.
  g_signal_connect(view, "destroy", G_CALLBACK(forget_attachment), nullptr);
}

const BridgeAttachment* bridge_attachment(WebKitWebView* view) {
  return static_cast<const BridgeAttachment*>(g_object_get_data(G_OBJECT(view), kAttachmentKey));
}

ipc::ViewIdentity view_identity(WebKitWebView* view, const BridgeAttachment& attachment) {
  // Read on each call, so the identity carries the address the view shows now; a view without one
  // gives an empty string.
  const char* uri = webkit_web_view_get_uri(view);
  return {attachment.window_label, attachment.webview_label, uri ? uri : ""};
}

GtkWindow* window_of(WebKitWebView* view) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // For a widget outside any window, gtk_widget_get_toplevel() returns its topmost ancestor,
  // possibly the view itself, so the result has to be tested.
  return gtk_widget_is_toplevel(toplevel) && GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
}

void run_for_view(WebKitWebView* view, const BridgeAttachment& attachment, ipc::PreparedCommand command,
                  ipc::TaskPool::Delivery deliver) {
  GtkWindow* window = window_of(view);
  // Window commands run on the main thread before run() returns, while this access lives.
  const GtkWindowAccess window_access(window);
  // Without a window the caller gets null instead of an access object wrapping a null window.
  const plugins::Caller caller{attachment.window_label, attachment.webview_label, window ? &window_access : nullptr};
  attachment.application->tasks().run(std::move(command), caller, std::move(deliver));
}

}  // namespace zirfo::webview
