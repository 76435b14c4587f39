#include "webview/view_confinement.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/window_policy.hpp"
#include "common/glib_ptr.hpp"
#include "webview/web_view.hpp"

namespace zirfo::webview {
namespace {

// The engine's own class handlers, which get whatever the host leaves to them.
WebKitWebViewClass* engine_class() { return WEBKIT_WEB_VIEW_CLASS(g_type_class_peek(WEBKIT_TYPE_WEB_VIEW)); }

// Valid only for navigation and new-window decisions, since the cast fails for a response
// decision. The returned string belongs to the request.
const char* navigation_uri(WebKitPolicyDecision* decision) {
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  return webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
}

bool is_allowed(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      return app::is_application_origin(navigation_uri(decision));
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      return false;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      // A response the view cannot show would become a download.
      return webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision));
  }
  return false;
}

// What is allowed is the engine's to decide.
gboolean decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  if (is_allowed(decision, type)) return engine_class()->decide_policy(view, decision, type);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// A download that starts anyway (a link with a download attribute) ends before it has a
// destination, so not a byte is written.
void cancel_download(WebKitWebContext*, WebKitDownload* download, gpointer view) {
  if (webkit_download_get_web_view(download) == view) webkit_download_cancel(download);
}

constexpr std::array kEditingActions = {
    WEBKIT_CONTEXT_MENU_ACTION_CUT,    WEBKIT_CONTEXT_MENU_ACTION_COPY,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE,  WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
    WEBKIT_CONTEXT_MENU_ACTION_DELETE, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL};

// Separators are recognised first because they carry no editing action. An item whose action is
// not in the list, including one the engine adds later, counts as other.
app::MenuItemKind kind_of(WebKitContextMenuItem* item) {
  if (webkit_context_menu_item_is_separator(item)) return app::MenuItemKind::separator;
  const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
  return std::find(kEditingActions.begin(), kEditingActions.end(), action) != kEditingActions.end()
             ? app::MenuItemKind::editing
             : app::MenuItemKind::other;
}

// Returns TRUE, which shows no menu, everywhere but in a text field.
gboolean trim_context_menu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent* event, WebKitHitTestResult* hit) {
  if (!webkit_hit_test_result_context_is_editable(hit)) return TRUE;
  std::vector<WebKitContextMenuItem*> items;
  std::vector<app::MenuItemKind> kinds;
  for (GList* link = webkit_context_menu_get_items(menu); link; link = link->next) {
    items.push_back(WEBKIT_CONTEXT_MENU_ITEM(link->data));
    kinds.push_back(kind_of(items.back()));
  }
  const std::vector<bool> kept = app::kept_menu_items(kinds);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!kept[i]) webkit_context_menu_remove(menu, items[i]);
  }
  if (webkit_context_menu_get_n_items(menu) == 0) return TRUE;
  auto engine_handler = engine_class()->context_menu;
  return engine_handler && engine_handler(view, menu, event, hit);
}

// Whether a drag over the view is the host's, which the view's own handlers never see.
bool is_hosts_drag(GtkWidget* view, GdkDragContext* context) {
  if (!host_takes_drops(ZIRFO_WEB_VIEW(view))) return false;
  std::vector<std::string> targets;
  for (GList* link = gdk_drag_context_list_targets(context); link; link = link->next) {
    GUniquePtr<char> name(gdk_atom_name(GDK_POINTER_TO_ATOM(link->data)));
    targets.emplace_back(name.get());
  }
  return app::drag_is_hosts(targets);
}

// The engine takes drags in handlers connected after the class's (a drop target of its own),
// so these see every drag first and keep the host's from it.
gboolean refuse_drag_motion(GtkWidget* view, GdkDragContext* context, gint, gint, guint time) {
  if (!is_hosts_drag(view, context)) return FALSE;
  gdk_drag_status(context, GdkDragAction(0), time);
  return TRUE;
}

gboolean refuse_drop(GtkWidget* view, GdkDragContext* context, gint, gint, guint time) {
  if (!is_hosts_drag(view, context)) return FALSE;
  gtk_drag_finish(context, FALSE, FALSE, time);
  return TRUE;
}

void keep_drag_leave_from_view(GtkWidget* view, GdkDragContext* context, guint) {
  if (is_hosts_drag(view, context)) g_signal_stop_emission_by_name(view, "drag-leave");
}

void keep_drag_data_from_view(GtkWidget* view, GdkDragContext* context, gint, gint, GtkSelectionData*, guint, guint) {
  if (is_hosts_drag(view, context)) g_signal_stop_emission_by_name(view, "drag-data-received");
}

}  // namespace

void confine_view_class(WebKitWebViewClass* view_class) {
  view_class->decide_policy = decide_policy;
  view_class->context_menu = trim_context_menu;
  auto* widget_class = GTK_WIDGET_CLASS(view_class);
  widget_class->drag_motion = refuse_drag_motion;
  widget_class->drag_drop = refuse_drop;
  widget_class->drag_leave = keep_drag_leave_from_view;
  widget_class->drag_data_received = keep_drag_data_from_view;
}

void cancel_downloads(ZirfoWebView* view) {
  // The context may serve other views too: each view cancels its own downloads, and stops
  // listening when it goes.
  g_signal_connect_object(webkit_web_view_get_context(WEBKIT_WEB_VIEW(view)), "download-started",
                          G_CALLBACK(cancel_download), view, GConnectFlags(0));
}

}  // namespace zirfo::webview
