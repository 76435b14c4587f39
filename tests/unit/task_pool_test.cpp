#include "ipc/task_pool.hpp"

#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

#include "common/glib_ptr.hpp"
#include "fake_window.hpp"

namespace zirfo::ipc {
namespace {

using plugins::Json;

// Reports the thread it ran on and whether it saw the window.
class ThreadProbe final : public plugins::Plugin {
 public:
  std::string_view name() const override { return "probe"; }
  plugins::Execution execution(std::string_view command) const override {
    return command == "background" ? plugins::Execution::kWorker : plugins::Execution::kMainThread;
  }
  plugins::CommandResult handle(std::string_view, const Json&, const plugins::Caller& caller) const override {
    if (while_running) while_running();
    std::ostringstream thread;
    thread << std::this_thread::get_id();
    finished = true;
    return Json{{"thread", thread.str()}, {"window", caller.window != nullptr}};
  }
  std::function<void()> while_running;  // the command's own work, before it finishes
  mutable std::atomic<bool> finished = false;
};

std::string this_thread() {
  std::ostringstream thread;
  thread << std::this_thread::get_id();
  return thread.str();
}

struct Delivered {
  std::optional<Json> value;
  std::string thread;
};

TEST(TaskPool, RunsWorkerCommandsOffTheMainThreadAndDeliversOnIt) {
  const GUniquePtr<GMainContext> main_context(g_main_context_new());
  ThreadProbe probe;
  const test::FakeWindow window;
  {
    TaskPool pool(main_context.get());
    Delivered now, later;
    pool.run({&probe, "now", Json::object(), plugins::Execution::kMainThread}, {"main", "main", &window},
             [&](plugins::CommandResult result) { now = {result.value(), this_thread()}; });
    ASSERT_TRUE(now.value);
    EXPECT_EQ(now.value->at("thread"), this_thread());
    EXPECT_EQ(now.value->at("window"), true);

    pool.run({&probe, "background", Json::object(), plugins::Execution::kWorker}, {"main", "main", &window},
             [&](plugins::CommandResult result) { later = {result.value(), this_thread()}; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!later.value && std::chrono::steady_clock::now() < deadline)
      g_main_context_iteration(main_context.get(), TRUE);
    ASSERT_TRUE(later.value);
    EXPECT_NE(later.value->at("thread"), this_thread());
    EXPECT_EQ(later.value->at("window"), false);
    EXPECT_EQ(later.thread, this_thread());
  }
}

// Whether a thread of this process sleeps, as a thread blocked on a lock or a condition does.
bool is_sleeping(pid_t thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string fields;
  std::getline(stat, fields);
  const auto name_end = fields.rfind(')');  // the state follows the name, which may hold anything
  return name_end != std::string::npos && fields.compare(name_end + 1, 3, " S ") == 0;
}

TEST(TaskPool, WaitsForRunningCommandsWhenStopped) {
  const GUniquePtr<GMainContext> main_context(g_main_context_new());
  ThreadProbe probe;
  // The command says when it runs, then waits until the test lets it go on.
  std::promise<void> started;
  std::promise<void> let_go;
  probe.while_running = [&started, resumed = let_go.get_future().share()] {
    started.set_value();
    resumed.wait();
  };
  auto pool = std::make_unique<TaskPool>(main_context.get());
  pool->run({&probe, "background", Json::object(), plugins::Execution::kWorker}, {"main", "main", nullptr},
            [](plugins::CommandResult) {});
  ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "the command never started";

  // Another thread stops the pool while the command still runs. Stopping has nothing to do
  // but wait for the command, so once that thread sleeps, a stop that does not wait would
  // have returned.
  std::atomic<pid_t> stopper_id = 0;
  std::atomic<bool> stopped = false;
  std::thread stopper([&] {
    stopper_id = gettid();
    pool.reset();
    stopped = true;
  });
  bool waits = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!stopped && !waits && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    waits = stopper_id != 0 && is_sleeping(stopper_id);
  }
  EXPECT_FALSE(stopped) << "the pool stopped while its command still ran";
  EXPECT_TRUE(waits) << "stopping the pool never came to wait";

  let_go.set_value();
  stopper.join();
  EXPECT_TRUE(probe.finished);
  while (g_main_context_iteration(main_context.get(), FALSE)) {
  }
}

}  // namespace
}  // namespace zirfo::ipc
