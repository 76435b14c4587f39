#pragma once

// Waiting in tests while the GLib main loop runs, so that whatever this process hosts (a window,
// its page, the host's request handling) goes on working meanwhile.

#include <glib.h>

#include <chrono>
#include <functional>

namespace zirfo::test {

using namespace std::chrono_literals;

// Runs the default GLib main context until `done` holds or `timeout` passes; returns `done()`.
inline bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The loop sleeps until an event arrives, so an answer from the engine is handled at once
  // (the benchmarks time round trips through here); the tick wakes it to check conditions
  // that no event announces, such as the clock or a file.
  const guint tick = g_timeout_add(5, +[](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool reached = done();
  while (!reached && std::chrono::steady_clock::now() <= deadline) {
    g_main_context_iteration(nullptr, TRUE);
    reached = done();
  }
  g_source_remove(tick);
  return reached;
}

}  // namespace zirfo::test
