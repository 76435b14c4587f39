/*
 * Runs start-up in two stages: the context is built on a temporary thread with a fixed stack size,
 * then the application runs on the calling thread and takes the context over. A failed build is
 * printed and gives kExitStartupFailure, so the application step never starts without a context.
 */
#include "app/startup.hpp"

#include <pthread.h>

#include <cstring>
#include <optional>
#include <string>

namespace zirfo::app {
namespace {

struct ContextJob {
  const std::function<Result<ApplicationContext>()>* build;
  std::optional<Result<ApplicationContext>> result;
};

void* run_context_job(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  pthread_setname_np(pthread_self(), "app-context");
  // An exception leaving a thread's start function would end the process through std::terminate,
  // so it becomes an Error here.
  try {
    job->result.emplace((*job->build)());
  } catch (const std::exception& e) {
    job->result.emplace(Error{e.what()});
  }
  return nullptr;
}

}  // namespace

Result<ApplicationContext> build_on_context_thread(const std::function<Result<ApplicationContext>()>& build) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int status = pthread_attr_setstacksize(&attributes, kContextThreadStackBytes);
  ContextJob job{&build, std::nullopt};
  pthread_t thread;
  if (status == 0) status = pthread_create(&thread, &attributes, run_context_job, &job);
  pthread_attr_destroy(&attributes);
  if (status != 0) {
    return Error{std::string("unable to create thread with 8MiB stack: ") + std::strerror(status)};
  }
  // The thread writes into `job` on this stack frame, so the join must come before the result is
  // read or the frame ends.
  pthread_join(thread, nullptr);
  if (!job.result->ok()) {
    return Error{"generated application context failed during creation: " + job.result->error().message};
  }
  return std::move(*job.result);
}

int run_startup(const StartupSteps& steps, std::ostream& err) {
  auto context = build_on_context_thread(steps.build_context);
  if (!context) {
    err << context.error().message << '\n' << std::flush;
    return kExitStartupFailure;
  }
  return steps.run_application(std::move(context).value());
}

}  // namespace zirfo::app
