#pragma once

#include "acl/authority.hpp"
#include "assets/asset_table.hpp"
#include "common/result.hpp"
#include "config/configuration.hpp"

namespace zirfo::app {

// Everything start-up builds before the window system starts; read-only afterwards.
struct ApplicationContext {
  config::Configuration config;
  assets::AssetTable assets;
  // The permission tables: the program's capability resolved against the manifests.
  acl::Authority permissions;
};

// Builds the context from the compiled-in configuration and the given asset table.
Result<ApplicationContext> build_application_context(assets::AssetTable assets);

}  // namespace zirfo::app
