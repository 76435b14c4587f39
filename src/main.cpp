#include <cstdlib>
#include <iostream>

#include "app/host_supervisor.hpp"
#include "app/startup.hpp"
#include "webview/application.hpp"

// Arguments are ignored: everything the host needs is compiled in.
int main() {
  std::exit(zirfo::app::supervise_host(
      [](zirfo::app::HostStart start) {
        auto builder = zirfo::app::default_builder();
        const zirfo::app::StartupSteps steps{
            [] { return zirfo::app::build_application_context(zirfo::assets::embedded_assets()); },
            [&builder, start](zirfo::app::ApplicationContext context) {
              return zirfo::webview::run_application(std::move(builder), std::move(context), start);
            },
        };
        return zirfo::app::run_startup(steps, std::cerr);
      },
      std::cerr));
}
