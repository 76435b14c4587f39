#include <cstdlib>
#include <iostream>

#include "app/startup.hpp"
#include "webview/application.hpp"

// Arguments are ignored: everything the host needs is compiled in.
int main() {
  const zirfo::app::StartupSteps steps{
      [] { return zirfo::app::build_application_context(zirfo::assets::embedded_assets()); },
      zirfo::webview::run_application,
  };
  std::exit(zirfo::app::run_startup(steps, std::cerr));
}
