/*
 * Turns WebKit's asynchronous snapshot into a blocking call: the callback fills a local record
 * while the main loop is pumped until that record is marked done.
 */
#include "view_snapshot.hpp"

#include "main_loop.hpp"

namespace zirfo::test {

GUniquePtr<cairo_surface_t> snapshot_view(WebKitWebView* view) {
  struct Pending {
    GUniquePtr<cairo_surface_t> surface;
    // Kept apart from the surface because a failed snapshot finishes too, leaving the surface
    // null.
    bool done = false;
  } pending;
  webkit_web_view_get_snapshot(
      view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* pending = static_cast<Pending*>(data);
        pending->surface.reset(webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
        pending->done = true;
      },
      &pending);
  if (!pump_until([&] { return pending.done; })) return {};
  return std::move(pending.surface);
}

}  // namespace zirfo::test
