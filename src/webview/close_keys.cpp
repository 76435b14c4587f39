#include "webview/close_keys.hpp"

#include "common/glib_ptr.hpp"

namespace zirfo::webview {
namespace {

gboolean close_window(GtkAccelGroup*, GObject* window, guint, GdkModifierType) {
  gtk_window_close(GTK_WINDOW(window));
  return TRUE;
}

}  // namespace

void close_on_desktop_keys(GtkWindow* window) {
  // An accelerator of the window, so it acts before the view, which would otherwise take the
  // key for the focused field (none of the engine's editing keys is Ctrl+Q or Ctrl+W).
  auto group = GRefPtr<GtkAccelGroup>::adopt(gtk_accel_group_new());
  for (const guint key : {GDK_KEY_q, GDK_KEY_w}) {
    // The group owns the closure (it sinks its floating reference).
    gtk_accel_group_connect(group.get(), key, GDK_CONTROL_MASK, GtkAccelFlags(0),
                            g_cclosure_new(G_CALLBACK(close_window), nullptr, nullptr));
  }
  gtk_window_add_accel_group(window, group.get());  // the window keeps its own reference
}

}  // namespace zirfo::webview
