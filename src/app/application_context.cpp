#include "app/application_context.hpp"

namespace zirfo::app {

Result<ApplicationContext> build_application_context(assets::AssetTable assets) {
  auto tables = acl::resolve(acl::program_capability(), acl::permission_manifests());
  if (!tables) return Error{tables.error()};
  return ApplicationContext{config::build_configuration(), assets, acl::Authority(std::move(tables).value())};
}

}  // namespace zirfo::app
