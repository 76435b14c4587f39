// The floor every app of this kind stands on: a bare 500 x 480 GTK window with a WebKitGTK
// view whose one-line page posts a script message once it has loaded. When the message
// arrives, one line "ready <page timings as JSON>" goes to standard output; the program
// then keeps running until it is terminated, so its memory can be read at rest.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

#include "common/glib_ptr.hpp"

namespace {

constexpr const char* kReadyHandler = "ready";
constexpr const char* kPage =
    "<!doctype html><body onload=\"webkit.messageHandlers.ready.postMessage(JSON.stringify({timeOrigin: "
    "performance.timeOrigin, loaded: performance.now()}))\">";

void on_ready(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  const zirfo::GUniquePtr<char> timings(jsc_value_to_string(value));  // transfer full
  std::printf("ready %s\n", timings.get());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler(content, kReadyHandler);
  g_signal_connect(content, "script-message-received::ready", G_CALLBACK(on_ready), nullptr);
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "baseline");
  gtk_window_set_default_size(GTK_WINDOW(window), 500, 480);
  gtk_widget_set_size_request(view, 500, 480);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, nullptr);
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(view);
  gtk_main();
  return 0;
}
