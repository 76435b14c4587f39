/*
 * Signal handlers on the view and its context refuse what would turn the page into a browser.
 * Navigation, new windows and unsupported responses pass through one policy handler, downloads
 * through the context's signal, and the context menu is reduced before it shows. When the host
 * takes drops, four drag handlers apply the same test to each stage of a drag, so the view sees
 * either the whole drag or none of it.
 */
#include "webview/view_confinement.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/window_policy.hpp"
#include "common/glib_ptr.hpp"

namespace zirfo::webview {
namespace {

// Valid only for navigation and new-window decisions, since the cast fails for a response
// decision. The returned string belongs to the request.
const char* navigation_uri(WebKitPolicyDecision* decision) {
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  return webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
}

// FALSE leaves the decision to the engine's default handler, while TRUE says it was made here.
// Cases that break out of the switch end in the refusal below: a link to another origin is
// ignored, and so is a new window even when its target is the application's own origin.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      if (app::is_application_origin(navigation_uri(decision))) return FALSE;  // the engine's own choice
      break;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      break;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      // A response the view cannot show would become a download.
      if (webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
        return FALSE;
      }
      break;
  }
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
gboolean trim_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit, gpointer) {
  if (!webkit_hit_test_result_context_is_editable(hit)) return TRUE;
  // The items are gathered before any is removed, since removal changes the list being walked.
  // Both vectors share their indexes, so the answer at position i belongs to item i.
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
  // A menu left with no items is suppressed instead of popping up empty.
  return webkit_context_menu_get_n_items(menu) == 0;
}

// Judges a drag by the names of the formats its source offers, without requesting the data, so the
// answer is available from the first motion onwards. The atom names are newly allocated strings,
// freed on each pass after being copied.
bool is_hosts_drag(GdkDragContext* context) {
  std::vector<std::string> targets;
  for (GList* link = gdk_drag_context_list_targets(context); link; link = link->next) {
    GUniquePtr<char> name(gdk_atom_name(GDK_POINTER_TO_ATOM(link->data)));
    targets.emplace_back(name.get());
  }
  return app::drag_is_hosts(targets);
}

// The view's own drag handlers run after these and only for drags these leave to them.
gboolean refuse_drag_motion(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (!is_hosts_drag(context)) return FALSE;
  // An empty action tells the source that a drop here would not be accepted; returning TRUE then
  // keeps the view's own motion handler from running.
  gdk_drag_status(context, GdkDragAction(0), time);
  return TRUE;
}

gboolean refuse_drop(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (!is_hosts_drag(context)) return FALSE;
  // Ends the drag as unsuccessful and without deletion, so the source keeps its data even if it
  // offered a move.
  gtk_drag_finish(context, FALSE, FALSE, time);
  return TRUE;
}

// This signal has no return value that could stop later handlers, unlike motion and drop, so the
// emission itself is stopped. The signal's name arrives as user data and must match the signal
// being emitted.
void keep_drag_from_view(GtkWidget* view, GdkDragContext* context, guint, gpointer signal_name) {
  if (is_hosts_drag(context)) g_signal_stop_emission_by_name(view, static_cast<const char*>(signal_name));
}

void keep_drag_data_from_view(GtkWidget* view, GdkDragContext* context, gint, gint, GtkSelectionData*, guint, guint,
                              gpointer) {
  if (is_hosts_drag(context)) g_signal_stop_emission_by_name(view, "drag-data-received");
}

}  // namespace

void confine_view(WebKitWebView* view, bool host_takes_drops) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
  // The context may serve other views too: each view cancels its own downloads, and stops
  // listening when it goes.
  g_signal_connect_object(webkit_web_view_get_context(view), "download-started", G_CALLBACK(cancel_download), view,
                          GConnectFlags(0));
  g_signal_connect(view, "context-menu", G_CALLBACK(trim_context_menu), nullptr);
  // Without host drops none of the drag handlers is connected, and the engine treats drags in its
  // usual way.
  if (!host_takes_drops) return;
  g_signal_connect(view, "drag-motion", G_CALLBACK(refuse_drag_motion), nullptr);
  g_signal_connect(view, "drag-drop", G_CALLBACK(refuse_drop), nullptr);
  g_signal_connect(view, "drag-leave", G_CALLBACK(keep_drag_from_view), const_cast<char*>("drag-leave"));
  g_signal_connect(view, "drag-data-received", G_CALLBACK(keep_drag_data_from_view), nullptr);
}

}  // namespace zirfo::webview
