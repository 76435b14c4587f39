#include "webview/window_reveal.hpp"

#include <iostream>
#include <string>

#include "common/embedded_scripts.hpp"
#include "webview/bridge_attachment.hpp"
#include "webview/web_view.hpp"
#include "webview/webkit_ptr.hpp"

// After the host's headers: Xlib defines Status, the name of a type of theirs, as a macro.
#include <gdk/gdkx.h>

namespace zirfo::webview {
namespace {

constexpr std::string_view kRevealScript = "webview/bridge/window_reveal.js";
// The script's world, which the page cannot reach, and the one handler it reports through.
constexpr const char* kScriptWorld = "zirfo-window";
constexpr const char* kReportHandler = "zirfoWindow";

void show(ZirfoWebView* view) {
  Reveal& reveal = reveal_of(view);
  if (!reveal.pending) return;
  stop_revealing(reveal);
  GtkWindow* window = window_of(WEBKIT_WEB_VIEW(view));
  gtk_widget_show(GTK_WIDGET(window));
  if (reveal.focus) {
    gtk_window_present(window);
    gtk_widget_grab_focus(GTK_WIDGET(view));
  }
}

// Every layer under the page takes its colour, each for the moments before the one above
// draws: the X window's background (from the mapping until GTK's first frame), GTK's window
// (until the engine's first frame) and the view's own background.
void paint_layers(ZirfoWebView* view, const GdkRGBA& fill) {
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &fill);
  GUniquePtr<char> colour(gdk_rgba_to_string(&fill));
  const std::string css = std::string("* { background-color: ") + colour.get() + "; }";
  // A window that did not wait for its page has no layer of its own to paint.
  GtkCssProvider* layers = reveal_of(view).fill.get();
  GtkWindow* top = window_of(WEBKIT_WEB_VIEW(view));
  if (!layers || !top) return;
  gtk_css_provider_load_from_data(layers, css.c_str(), -1, nullptr);
  GtkWidget* window = GTK_WIDGET(top);
  gtk_widget_realize(window);
  GdkWindow* gdk_window = gtk_widget_get_window(window);
  if (GDK_IS_X11_WINDOW(gdk_window)) {
    // GDK leaves the X window without a background (what lay below shows until GTK draws).
    Display* display = GDK_WINDOW_XDISPLAY(gdk_window);
    XColor pixel{};
    pixel.red = static_cast<unsigned short>(fill.red * 65535);
    pixel.green = static_cast<unsigned short>(fill.green * 65535);
    pixel.blue = static_cast<unsigned short>(fill.blue * 65535);
    pixel.flags = DoRed | DoGreen | DoBlue;
    if (XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &pixel)) {
      XSetWindowBackground(display, GDK_WINDOW_XID(gdk_window), pixel.pixel);
    }
  }
}

// The script's reports run as the page's commands do, checked against the script's own grants
// rather than the page's.
void on_report(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data) {
  auto* view = static_cast<WebKitWebView*>(data);
  const BridgeAttachment* attachment = bridge_attachment(view);
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  if (!attachment || !jsc_value_is_string(value)) return;
  GUniquePtr<char> text(jsc_value_to_string(value));
  auto command =
      attachment->application->transport().handle_window_script_report(text.get(), view_identity(view, *attachment));
  if (!command) {
    std::cerr << command.error().message << std::endl;
    return;
  }
  // Window commands run on the main thread at once, so the reports are taken in order.
  run_for_view(view, *attachment, std::move(command).value(), [](plugins::CommandResult result) {
    if (!result) std::cerr << "The window did not take its page's look: " << result.error().message << std::endl;
  });
}

// Once the load has ended, the page's reports have arrived or never will: they come before the
// answer to a question asked after them. A page that reports nothing (its scripts do not run,
// or the document never got parsed) shows as it is, with no bound on the time a loaded machine
// may take.
void on_load_changed(WebKitWebView* web_view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED || !reveal_of(ZIRFO_WEB_VIEW(web_view)).pending) return;
  // A view that runs no script has a page that reports nothing, and WebKitGTK 2.54 may leave the
  // question waiting where 2.50 refused it at once.
  if (!webkit_settings_get_enable_javascript(webkit_web_view_get_settings(web_view))) {
    show(ZIRFO_WEB_VIEW(web_view));
    return;
  }
  // The call holds the view until it answers.
  webkit_web_view_call_async_javascript_function(
      web_view, "return pageReported;", -1, nullptr, kScriptWorld, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer) {
        const auto value = GRefPtr<JSCValue>::adopt(
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr));
        show(ZIRFO_WEB_VIEW(view));
      },
      nullptr);
}

}  // namespace

void reveal_when_page_is_ready(ZirfoWebView* view, bool focus) {
  Reveal& reveal = reveal_of(view);
  reveal = {.pending = true, .focus = focus, .fill = GRefPtr<GtkCssProvider>::adopt(gtk_css_provider_new())};
  for (GtkWidget* layer : {GTK_WIDGET(window_of(WEBKIT_WEB_VIEW(view))), GTK_WIDGET(view)}) {
    gtk_style_context_add_provider(gtk_widget_get_style_context(layer), GTK_STYLE_PROVIDER(reveal.fill.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(view));
  // Disconnected when the view goes.
  g_signal_connect_object(manager, (std::string("script-message-received::") + kReportHandler).c_str(),
                          G_CALLBACK(on_report), view, G_CONNECT_DEFAULT);
  webkit_user_content_manager_register_script_message_handler_in_world(manager, kReportHandler, kScriptWorld);
  // Embedded by the build from src/webview/bridge; without it the window shows once its page has loaded.
  if (const auto source = embedded_script(kRevealScript)) {
    GUniquePtr<WebKitUserScript> script(
        webkit_user_script_new_for_world(std::string(*source).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kScriptWorld, nullptr, nullptr));
    webkit_user_content_manager_add_script(manager, script.get());  // takes its own reference
  }
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
}

// The title bar and borders that GTK draws (on Wayland; on X11 the window manager reads the same
// choice from the window) take the page's scheme. GTK 3 has the choice for the whole program
// only, which here is this one window.
void follow_theme(ZirfoWebView* view, plugins::Theme theme) {
  g_object_set(gtk_settings_get_for_screen(gtk_widget_get_screen(GTK_WIDGET(view))),
               "gtk-application-prefer-dark-theme", theme == plugins::Theme::kDark, nullptr);
}

// Also on a reload, so the colour follows the theme the page is in.
bool fill_with(ZirfoWebView* view, const std::string& css_colour) {
  GdkRGBA fill;
  if (!gdk_rgba_parse(&fill, css_colour.c_str())) return false;
  paint_layers(view, fill);
  return true;
}

void show_window(ZirfoWebView* view) {
  if (reveal_of(view).pending) {
    show(view);
  } else if (GtkWindow* window = window_of(WEBKIT_WEB_VIEW(view))) {
    gtk_widget_show(GTK_WIDGET(window));
  }
}

void present_when_shown(ZirfoWebView* view) {
  if (reveal_of(view).pending) {
    reveal_of(view).focus = true;
    return;
  }
  if (GtkWindow* window = window_of(WEBKIT_WEB_VIEW(view))) gtk_window_present(window);
}

void stop_revealing(Reveal& reveal) { reveal.pending = false; }

}  // namespace zirfo::webview
