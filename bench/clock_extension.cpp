// A web process extension for the in-engine benchmarks only. It gives every page two clocks
// in milliseconds with microsecond resolution, where the engine rounds performance.now() to
// whole milliseconds, too coarse for figures of about one millisecond:
// - __benchClock(): the monotonic clock g_get_monotonic_time() reads in every process, so
//   page times and host times compare directly;
// - __benchCpuClock(): the CPU time of the calling thread (page script runs on the web
//   process's main thread), which other processes on a busy machine do not inflate.

#include <webkit2/webkit-web-extension.h>

#include <ctime>

#include "common/glib_ptr.hpp"

namespace {

double monotonic_milliseconds(gpointer) { return static_cast<double>(g_get_monotonic_time()) / 1000.0; }

double thread_cpu_milliseconds(gpointer) {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

void add_function(JSCContext* context, const char* name, GCallback callback) {
  const auto function = zirfo::GRefPtr<JSCValue>::adopt(
      jsc_value_new_function(context, name, callback, nullptr, nullptr, G_TYPE_DOUBLE, 0));  // transfer full
  jsc_context_set_value(context, name, function.get());
}

void add_clocks(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame, gpointer) {
  const auto context =
      zirfo::GRefPtr<JSCContext>::adopt(webkit_frame_get_js_context_for_script_world(frame, world));  // transfer full
  add_function(context.get(), "__benchClock", G_CALLBACK(monotonic_milliseconds));
  add_function(context.get(), "__benchCpuClock", G_CALLBACK(thread_cpu_milliseconds));
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension*) {
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(add_clocks), nullptr);
}
