/*
 * Starts the process in one of two roles: as the host when the supervisor's start data is present,
 * otherwise as the supervisor, which is given run_host as well as the launcher. Either result
 * becomes the exit status.
 */
#include <cstdlib>
#include <iostream>

#include "app/host_supervisor.hpp"
#include "app/startup.hpp"
#include "webview/application.hpp"

namespace {

int run_host(zirfo::app::HostStart start) {
  auto builder = zirfo::app::default_builder();
  const zirfo::app::StartupSteps steps{
      [] { return zirfo::app::build_application_context(zirfo::assets::embedded_assets()); },
      [&builder, start](zirfo::app::ApplicationContext context) {
        // Moves the builder out, so this step can run only once.
        return zirfo::webview::run_application(std::move(builder), std::move(context), start);
      },
  };
  return zirfo::app::run_startup(steps, std::cerr);
}

}  // namespace

// Arguments are ignored: everything the host needs is compiled in.
int main() {
  if (const auto start = zirfo::app::host_start_from_supervisor()) std::exit(run_host(*start));
  std::exit(zirfo::app::supervise_host(zirfo::app::launch_host_executable, run_host, std::cerr));
}
