#pragma once

#include "acl/authority.hpp"
#include "assets/asset_table.hpp"
#include "common/result.hpp"
#include "config/configuration.hpp"
#include "config/package_info.hpp"
#include "config/window_icon.hpp"

namespace zirfo::app {

// Everything start-up builds before the window system starts; read-only afterwards.
struct ApplicationContext {
  config::Configuration config;
  assets::AssetTable assets;
  config::PackageInfo package;
  config::WindowIcon default_window_icon;
  // The permission tables: the program's capability resolved against the manifests.
  acl::Authority permissions;
  // The window's own script's tables, which the page never reaches.
  acl::Authority window_script_permissions;
};

// Builds the context from the compiled-in configuration and the given asset table. Fails
// when the record's version is not a semantic version or its development server address is
// not a URL (`texts` replaces those constants in tests).
Result<ApplicationContext> build_application_context(assets::AssetTable assets, const config::RecordTexts& texts = {});

}  // namespace zirfo::app
