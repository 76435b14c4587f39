#include "config/configuration.hpp"

namespace zirfo::config {

Configuration build_configuration() {
  WindowEntry main_window;
  main_window.title = kProductName;
  main_window.width = 500;
  main_window.height = 480;
  main_window.resizable = false;
  return Configuration{kProductName, kVersion, kIdentifier, {main_window}};
}

}  // namespace zirfo::config
