#pragma once

#include <functional>
#include <ostream>

#include "app/application_context.hpp"
#include "common/result.hpp"

namespace zirfo::app {

inline constexpr int kExitStartupFailure = 101;
inline constexpr std::size_t kContextThreadStackBytes = 8 * 1024 * 1024;

// The pieces the start-up sequence runs; main() wires in the real ones, tests their own.
struct StartupSteps {
  std::function<Result<ApplicationContext>()> build_context;
  // Starts the window system and runs the event loop; returns the process's exit status.
  std::function<int(ApplicationContext)> run_application;
};

// Runs the start-up sequence and gives the exit status; failures are written to `err`.
int run_startup(const StartupSteps& steps, std::ostream& err);

// Builds the context on a thread of its own with an 8 MiB stack and joins it.
Result<ApplicationContext> build_on_context_thread(const std::function<Result<ApplicationContext>()>& build);

}  // namespace zirfo::app
