/*
 * Gathers what start-up needs in sequence: the configuration, the package details drawn from it,
 * then two sets of permission tables resolved against the same manifests. The first step to fail
 * ends the build, and its error is returned.
 */
#include "app/application_context.hpp"

namespace zirfo::app {

Result<ApplicationContext> build_application_context(assets::AssetTable assets, const config::RecordTexts& texts) {
  auto configuration = config::build_configuration(texts);
  if (!configuration) return configuration.error();
  auto package = config::build_package_info(*configuration);
  if (!package) return package.error();
  const auto manifests = acl::permission_manifests();
  auto tables = acl::resolve(acl::program_capability(), manifests);
  if (!tables) return tables.error();
  auto window_script_tables = acl::resolve(acl::window_script_capability(), manifests);
  if (!window_script_tables) return window_script_tables.error();
  // The configuration is moved only now, because build_package_info had to read it first.
  return ApplicationContext{std::move(configuration).value(),
                            assets,
                            std::move(package).value(),
                            config::default_window_icon(),
                            acl::Authority(std::move(tables).value()),
                            acl::Authority(std::move(window_script_tables).value())};
}

}  // namespace zirfo::app
