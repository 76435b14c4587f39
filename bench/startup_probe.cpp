// The host as it ships (src/main.cpp, linked unchanged) plus one observer that says when the
// calculator page has mounted and painted. The observer comes in through the linker
// (--wrap=webkit_web_view_load_uri): right before the host starts loading its page, it adds a
// user script and a script-message handler to that web view, so the shipped host carries no
// switch or hook for it. When the page reports, one line "ready <page timings as JSON>" goes
// to standard output; the process then runs on, as the host does, until it is terminated.

#include <webkit2/webkit2.h>

#include <cstdio>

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

void on_ready(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  const zirfo::GUniquePtr<char> timings(
      jsc_value_to_string(webkit_javascript_result_get_js_value(result)));  // transfer full
  std::printf("ready %s\n", timings.get());
  std::fflush(stdout);
}

void watch_page(WebKitWebView* view) {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  webkit_user_content_manager_register_script_message_handler(content, kReadyHandler);
  g_signal_connect(content, "script-message-received::zirfoBenchReady", G_CALLBACK(on_ready), nullptr);
  const zirfo::GUniquePtr<WebKitUserScript> script(
      webkit_user_script_new(kWatchScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  webkit_user_content_manager_add_script(content, script.get());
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
