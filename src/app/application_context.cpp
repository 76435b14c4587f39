/*
 * Assembles the start-up context step by step, returning the first error met: the configuration
 * comes first because the package info is derived from it, and it is moved into the result only
 * after that derivation.
 */
#include "app/application_context.hpp"

namespace zirfo::app {

Result<ApplicationContext> build_application_context(assets::AssetTable assets, const config::RecordTexts& texts) {
  auto configuration = config::build_configuration(texts);
  if (!configuration) return configuration.error();
  auto package = config::build_package_info(*configuration);
  if (!package) return package.error();
  auto tables = acl::resolve(acl::program_capability(), acl::permission_manifests());
  if (!tables) return tables.error();
  return ApplicationContext{std::move(configuration).value(), assets, std::move(package).value(),
                            config::default_window_icon(), acl::Authority(std::move(tables).value())};
}

}  // namespace zirfo::app
