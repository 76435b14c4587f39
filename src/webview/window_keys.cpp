#include "webview/window_keys.hpp"

#include "app/keyboard_shortcuts.hpp"
#include "webview/shortcuts_window.hpp"
#include "webview/web_view.hpp"

namespace zirfo::webview {
namespace {

struct WindowKeys {
  ZirfoWebView* view;
  bool closable;
};

// A handler of the window's key presses rather than an accelerator group: an accelerator asks
// the keymap for the modifiers, which a Wayland compositor without a seat has not got (GDK
// complains at every one), and the window's keys need no keymap.
gboolean on_key_press(GtkWidget* window, GdkEventKey* event, gpointer data) {
  const auto* keys = static_cast<const WindowKeys*>(data);
  const app::KeyPress key{gdk_keyval_to_lower(event->keyval), (event->state & GDK_CONTROL_MASK) != 0,
                          (event->state & GDK_SHIFT_MASK) != 0, (event->state & GDK_MOD1_MASK) != 0,
                          (event->state & (GDK_SUPER_MASK | GDK_META_MASK | GDK_HYPER_MASK)) != 0};
  switch (app::window_key(key)) {
    case app::WindowKey::kClose:
      if (!keys->closable) return FALSE;
      gtk_window_close(GTK_WINDOW(window));
      return TRUE;
    case app::WindowKey::kShowShortcuts:
      show_shortcuts_window(keys->view);
      return TRUE;
    case app::WindowKey::kNone:
      return FALSE;
  }
  return FALSE;
}

}  // namespace

void answer_window_keys(GtkWindow* window, ZirfoWebView* view, bool closable) {
  // Connected before the window's own handler, which hands the key to the focused view; freed
  // with the window.
  g_signal_connect_data(
      window, "key-press-event", G_CALLBACK(on_key_press), new WindowKeys{view, closable},
      [](gpointer keys, GClosure*) { delete static_cast<WindowKeys*>(keys); }, GConnectFlags(0));
}

}  // namespace zirfo::webview
