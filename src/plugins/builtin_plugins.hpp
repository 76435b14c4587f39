#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plugins/plugin.hpp"

namespace zirfo::plugins {

// What the app plugin reports about the program (from the Package information).
struct PackageIdentity {
  std::string name;
  std::string version;
  std::string identifier;
};

// The host's eight built-in plugins in registration order: app, event, image, menu, path,
// resources, webview, window. The app and window plugins answer the commands the host has
// an answer for; every other command is answered as not found.
std::vector<std::unique_ptr<Plugin>> builtin_plugins(const PackageIdentity& package);

}  // namespace zirfo::plugins
