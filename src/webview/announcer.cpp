#include "webview/announcer.hpp"

namespace zirfo::webview {
namespace {

// The notification is the overlay's one label: the view is the overlay's main child.
GtkWidget* notification_of(GtkWindow* window) {
  GtkWidget* overlay = gtk_bin_get_child(GTK_BIN(window));
  if (!GTK_IS_OVERLAY(overlay)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(overlay));  // transfer container
  GtkWidget* found = nullptr;
  for (GList* child = children; child && !found; child = child->next) {
    if (GTK_IS_LABEL(child->data)) found = GTK_WIDGET(child->data);
  }
  g_list_free(children);
  return found;
}

}  // namespace

void add_view_with_announcer(GtkWindow* window, GtkWidget* view) {
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), view);  // the overlay owns the view
  // The view's accessible names no parent of its own inside an overlay, so a screen reader that
  // walks up from the page never reaches the window and cannot say its title.
  atk_object_set_parent(gtk_widget_get_accessible(view), gtk_widget_get_accessible(overlay));
  GtkWidget* notification = gtk_label_new("");
  atk_object_set_role(gtk_widget_get_accessible(notification), ATK_ROLE_NOTIFICATION);
  // Read, never seen: fully transparent and passing every pointer event on to the view.
  gtk_widget_set_opacity(notification, 0);
  gtk_widget_set_halign(notification, GTK_ALIGN_START);
  gtk_widget_set_valign(notification, GTK_ALIGN_START);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), notification);  // the overlay owns it
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), notification, TRUE);
  gtk_container_add(GTK_CONTAINER(window), overlay);  // the window owns the overlay
  gtk_widget_show(overlay);
}

void announce(GtkWindow* window, const std::string& text) {
  GtkWidget* notification = notification_of(window);
  if (!notification) return;
  // The reader speaks a notification when it starts to show, so it hides first.
  gtk_widget_hide(notification);
  gtk_label_set_text(GTK_LABEL(notification), text.c_str());
  atk_object_set_name(gtk_widget_get_accessible(notification), text.c_str());
  gtk_widget_show(notification);
}

}  // namespace zirfo::webview
