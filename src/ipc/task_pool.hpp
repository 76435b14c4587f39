#pragma once

#include <glib.h>

#include <functional>
#include <memory>

#include "common/glib_ptr.hpp"
#include "ipc/command_router.hpp"

namespace zirfo::ipc {

// The host's worker threads for asynchronous commands: one per processor, started on first
// use. Outcomes are delivered on the main context, where the web view lives.
class TaskPool {
 public:
  using Delivery = std::function<void(plugins::CommandResult)>;

  explicit TaskPool(GMainContext* main_context = g_main_context_default());
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  // Runs `command` where it asks to: at once for the main thread, or on a worker, without the
  // live window. Called on the main thread; `deliver` always runs there.
  void run(PreparedCommand command, plugins::Caller caller, Delivery deliver);

 private:
  struct Job;
  static void work(gpointer job, gpointer pool);
  static gboolean deliver(gpointer job);
  static void delete_job(gpointer job);
  GThreadPool* pool();

  GMainContext* main_context_;
  // Made on first use, from the main thread. Going, it waits for running commands; queued ones
  // are dropped unanswered.
  GUniquePtr<GThreadPool> pool_;
};

}  // namespace zirfo::ipc
