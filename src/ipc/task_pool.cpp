/*
 * Runs a prepared command either directly in the caller or through a heap-allocated Job that
 * travels to a worker and back. The worker stores the result in the job and passes it to the main
 * context, where deliver hands the result over.
 */
#include "ipc/task_pool.hpp"

#include <optional>

namespace zirfo::ipc {

struct TaskPool::Job {
  PreparedCommand command;
  plugins::Caller caller;
  Delivery deliver;
  GMainContext* main_context;
  std::optional<plugins::CommandResult> result;
};

TaskPool::TaskPool(GMainContext* main_context) : main_context_(main_context) {}

void TaskPool::delete_job(gpointer job) { delete static_cast<Job*>(job); }

GThreadPool* TaskPool::pool() {
  if (!pool_) {
    // delete_job here frees only jobs still queued when the pool is dropped; one that has run is
    // freed by the call below.
    pool_.reset(
        g_thread_pool_new_full(work, this, delete_job, static_cast<gint>(g_get_num_processors()), FALSE, nullptr));
  }
  return pool_.get();
}

void TaskPool::work(gpointer data, gpointer) {
  auto* job = static_cast<Job*>(data);
  job->result.emplace(job->command.run(job->caller));
  // Ownership moves to the main context, which calls delete_job after deliver returns, so the job
  // must not be touched after this line.
  g_main_context_invoke_full(job->main_context, G_PRIORITY_DEFAULT, deliver, job, delete_job);
}

gboolean TaskPool::deliver(gpointer data) {
  auto* job = static_cast<Job*>(data);
  job->deliver(std::move(*job->result));
  return G_SOURCE_REMOVE;
}

void TaskPool::run(PreparedCommand command, plugins::Caller caller, Delivery deliver) {
  if (command.execution == plugins::Execution::kMainThread) {
    deliver(command.run(caller));
    return;
  }
  caller.window = nullptr;  // window calls belong to the main thread
  auto* job = new Job{std::move(command), std::move(caller), std::move(deliver), main_context_, std::nullopt};
  g_thread_pool_push(pool(), job, nullptr);  // the pool owns the job until it runs
}

}  // namespace zirfo::ipc
