#include "webview/window_reveal.hpp"

#include <string>

#include "webview/web_view.hpp"
#include "webview/webkit_ptr.hpp"

// After the host's headers: Xlib defines Status, the name of a type of theirs, as a macro.
#include <gdk/gdkx.h>

namespace zirfo::webview {
namespace {

// In a script world of its own, out of the page's reach: once the document is parsed (its
// module script has run and mounted the page) and its stylesheets have arrived (the module may
// run before them on a cold start, and the colours come with them), report the colour scheme
// the page is in, then the colour that fills it: the last opaque background down the chain of
// first children from the body. The view has no size before the window shows, so nothing can
// be asked by position. From then on every change of the scheme is reported: a theme switch
// changes a class or a style somewhere in the page. `pageReported` settles once the reports
// are on their way (or could not be made), so that a question asked after it tells the host
// that the page has said all it will.
constexpr const char* kScriptWorld = "zirfo-window";
constexpr const char* kReadyHandler = "pageReady";
constexpr const char* kSchemeHandler = "pageScheme";
constexpr const char* kReportScript = R"(let reportDone;
globalThis.pageReported = new Promise((done) => { reportDone = done; });
document.addEventListener('DOMContentLoaded', () => {
  const arrived = (link) => new Promise((done) => {
    link.addEventListener('load', done, { once: true });
    link.addEventListener('error', done, { once: true });
  });
  const pending = [...document.querySelectorAll('link[rel="stylesheet"]')].filter((link) => !link.sheet);
  // The scheme of the innermost element down the chain of first children, which inherits it
  // from the nearest element that declares one: dark where dark is the only one it offers.
  const scheme = () => {
    let element = document.body;
    while (element.firstElementChild) element = element.firstElementChild;
    const offered = getComputedStyle(element).colorScheme.split(' ');
    return offered.includes('dark') && !offered.includes('light') ? 'dark' : 'light';
  };
  let reported = '';
  const reportScheme = () => {
    if (scheme() === reported) return;
    reported = scheme();
    window.webkit.messageHandlers.pageScheme.postMessage(reported);
  };
  Promise.all(pending.map(arrived)).then(() => {
    let colour = '';
    for (let element = document.body; element; element = element.firstElementChild) {
      const fill = getComputedStyle(element).backgroundColor;
      if (fill && fill !== 'transparent' && fill !== 'rgba(0, 0, 0, 0)') colour = fill;
    }
    reportScheme();
    window.webkit.messageHandlers.pageReady.postMessage(colour);
    new MutationObserver(reportScheme).observe(document.body, {
      subtree: true, childList: true, attributes: true, attributeFilter: ['class', 'style'],
    });
  }).finally(reportDone);
}, { once: true });)";

void show(ZirfoWebView* view) {
  Reveal& reveal = view->reveal;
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
void fill_with(ZirfoWebView* view, const GdkRGBA& fill) {
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &fill);
  GUniquePtr<char> colour(gdk_rgba_to_string(&fill));
  const std::string css = std::string("* { background-color: ") + colour.get() + "; }";
  gtk_css_provider_load_from_data(view->reveal.fill.get(), css.c_str(), -1, nullptr);
  GtkWidget* window = GTK_WIDGET(window_of(WEBKIT_WEB_VIEW(view)));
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

void on_page_ready(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* view = ZIRFO_WEB_VIEW(data);
  GUniquePtr<char> colour(jsc_value_to_string(webkit_javascript_result_get_js_value(result)));
  GdkRGBA fill;
  // Also on a reload, so the colour follows the theme the page is in.
  if (gdk_rgba_parse(&fill, colour.get())) fill_with(view, fill);
  show(view);
}

// The title bar and borders that GTK draws (on Wayland; on X11 the window manager reads the same
// choice from the window) take the page's scheme. GTK 3 has the choice for the whole program
// only, which here is this one window.
void on_page_scheme(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer view) {
  GUniquePtr<char> scheme(jsc_value_to_string(webkit_javascript_result_get_js_value(result)));
  g_object_set(gtk_settings_get_for_screen(gtk_widget_get_screen(GTK_WIDGET(view))),
               "gtk-application-prefer-dark-theme", g_str_equal(scheme.get(), "dark"), nullptr);
}

// Once the load has ended, the page's report has arrived or never will: its message comes
// before the answer to a question asked after it. A page that reports nothing (its scripts do
// not run, or the document never got parsed) shows as it is, with no bound on the time a loaded
// machine may take.
void on_load_changed(WebKitWebView* web_view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED || !ZIRFO_WEB_VIEW(web_view)->reveal.pending) return;
  // A view that runs no script still runs the report's, but delivers it no events, so that its
  // promise never settles; WebKitGTK 2.50 refused the question in its world at once, 2.54
  // answers it once the promise settles. Such a page reports nothing.
  if (!webkit_settings_get_enable_javascript(webkit_web_view_get_settings(web_view))) {
    show(ZIRFO_WEB_VIEW(web_view));
    return;
  }
  webkit_web_view_call_async_javascript_function(
      web_view, "return pageReported;", -1, nullptr, kScriptWorld, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer) {
        const auto value = GRefPtr<JSCValue>::adopt(
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr));
        show(ZIRFO_WEB_VIEW(view));
        g_object_unref(view);
      },
      g_object_ref(web_view));
}

}  // namespace

void reveal_when_page_is_ready(ZirfoWebView* view, bool focus) {
  view->reveal = {.pending = true, .focus = focus, .fill = GRefPtr<GtkCssProvider>::adopt(gtk_css_provider_new())};
  for (GtkWidget* layer : {GTK_WIDGET(window_of(WEBKIT_WEB_VIEW(view))), GTK_WIDGET(view)}) {
    gtk_style_context_add_provider(gtk_widget_get_style_context(layer), GTK_STYLE_PROVIDER(view->reveal.fill.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(view));
  for (const char* handler : {kSchemeHandler, kReadyHandler}) {
    webkit_user_content_manager_register_script_message_handler_in_world(manager, handler, kScriptWorld);
  }
  // Disconnected when the view goes.
  g_signal_connect_object(manager, "script-message-received::pageScheme", G_CALLBACK(on_page_scheme), view,
                          GConnectFlags(0));
  g_signal_connect_object(manager, "script-message-received::pageReady", G_CALLBACK(on_page_ready), view,
                          GConnectFlags(0));
  GUniquePtr<WebKitUserScript> script(
      webkit_user_script_new_for_world(kReportScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kScriptWorld, nullptr, nullptr));
  webkit_user_content_manager_add_script(manager, script.get());  // takes its own reference
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
}

void show_without_waiting(ZirfoWebView* view) { show(view); }

void present_when_shown(ZirfoWebView* view) {
  if (view->reveal.pending) {
    view->reveal.focus = true;
    return;
  }
  if (GtkWindow* window = window_of(WEBKIT_WEB_VIEW(view))) gtk_window_present(window);
}

void stop_revealing(Reveal& reveal) { reveal.pending = false; }

}  // namespace zirfo::webview
