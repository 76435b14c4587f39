// The host as it ships (src/main.cpp, linked unchanged) plus one observer that says when the
// calculator page has mounted and painted, and when the window first drew a frame after that
// paint (the first frame on the screen that shows the page). The observer comes in through the
// linker (--wrap=webkit_web_view_load_uri): right before the host starts loading its page, it
// adds a user script, a script-message handler and a draw handler to that web view, so the
// shipped host carries no switch or hook for it. Once the page has reported and that frame is
// drawn, one line "ready <page timings as JSON>" goes to standard output, with "received" (when
// the program had the page's message) and "firstFrame" added, both in milliseconds since the
// epoch; the process then runs on, as the host does, until it is terminated.

#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

#include "webview/webkit_ptr.hpp"

namespace {

constexpr const char* kReadyHandler = "zirfoBenchReady";

// At document start, before the page's module script: watch #root until the page mounts its
// first element, then wait for the engine's first contentful paint, which shows it.
constexpr const char* kWatchScript = R"((() => {
  let mounted;
  let painted;
  let reported = false;
  const reportOnce = () => {
    if (reported || mounted === undefined || painted === undefined) return;
    reported = true;
    const navigation = performance.getEntriesByType('navigation')[0];
    window.webkit.messageHandlers.zirfoBenchReady.postMessage(JSON.stringify({
      timeOrigin: performance.timeOrigin,
      responseEnd: navigation?.responseEnd,
      domContentLoaded: navigation?.domContentLoadedEventStart,
      mounted,
      painted,
      reported: performance.now(),
    }));
  };
  const mountWatch = new MutationObserver(() => {
    if (!document.getElementById('root')?.firstElementChild) return;
    mountWatch.disconnect();
    mounted = performance.now();
    reportOnce();
  });
  mountWatch.observe(document, { childList: true, subtree: true });
  new PerformanceObserver((entries, observer) => {
    const paint = entries.getEntriesByName('first-contentful-paint')[0];
    if (!paint) return;
    observer.disconnect();
    painted = paint.startTime;
    reportOnce();
  }).observe({ type: 'paint', buffered: true });
})();)";

struct Observation {
  GtkWidget* view = nullptr;
  zirfo::GRefPtr<JSCValue> timings;  // the page's report, once it came
  double received = 0;
  double painted = 0;  // the engine's first contentful paint, in ms since the epoch
  bool done = false;
};

double now_since_epoch_ms() { return g_get_real_time() / 1000.0; }

void on_ready(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* observation = static_cast<Observation*>(data);
  if (observation->timings) return;
  observation->received = now_since_epoch_ms();
  JSCValue* report = webkit_javascript_result_get_js_value(result);
  const zirfo::GUniquePtr<char> json(jsc_value_to_string(report));
  observation->timings =
      zirfo::GRefPtr<JSCValue>::adopt(jsc_value_new_from_json(jsc_value_get_context(report), json.get()));
  auto number = [&](const char* name) {
    const auto value = zirfo::GRefPtr<JSCValue>::adopt(jsc_value_object_get_property(observation->timings.get(), name));
    return jsc_value_to_double(value.get());
  };
  observation->painted = number("timeOrigin") + number("painted");
  // The frame that shows the paint comes with the next draw.
  gtk_widget_queue_draw(observation->view);
}

gboolean on_draw(GtkWidget*, cairo_t*, gpointer data) {
  auto* observation = static_cast<Observation*>(data);
  if (observation->done || !observation->timings) return FALSE;
  const double drawn = now_since_epoch_ms();
  if (drawn < observation->painted) return FALSE;
  observation->done = true;
  JSCValue* timings = observation->timings.get();
  const auto set_number = [&](const char* name, double figure) {
    const auto value = zirfo::GRefPtr<JSCValue>::adopt(jsc_value_new_number(jsc_value_get_context(timings), figure));
    jsc_value_object_set_property(timings, name, value.get());
  };
  set_number("received", observation->received);
  set_number("firstFrame", drawn);
  const zirfo::GUniquePtr<char> json(jsc_value_to_json(timings, 0));
  std::printf("ready %s\n", json.get());
  std::fflush(stdout);
  return FALSE;
}

void watch_page(WebKitWebView* view) {
  static Observation observation;
  observation.view = GTK_WIDGET(view);
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  webkit_user_content_manager_register_script_message_handler(content, kReadyHandler);
  g_signal_connect(content, "script-message-received::zirfoBenchReady", G_CALLBACK(on_ready), &observation);
  g_signal_connect_after(view, "draw", G_CALLBACK(on_draw), &observation);
  const zirfo::GUniquePtr<WebKitUserScript> script(
      webkit_user_script_new(kWatchScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  webkit_user_content_manager_add_script(content, script.get());  // takes its own reference
}

}  // namespace

extern "C" {
void __real_webkit_web_view_load_uri(WebKitWebView* view, const gchar* uri);

void __wrap_webkit_web_view_load_uri(WebKitWebView* view, const gchar* uri) {
  static bool watching = false;
  if (!watching) {
    watching = true;
    watch_page(view);
  }
  __real_webkit_web_view_load_uri(view, uri);
}
}
