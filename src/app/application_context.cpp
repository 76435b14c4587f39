#include "app/application_context.hpp"

namespace zirfo::app {

Result<ApplicationContext> build_application_context(assets::AssetTable assets) {
  return ApplicationContext{config::build_configuration(), assets};
}

}  // namespace zirfo::app
