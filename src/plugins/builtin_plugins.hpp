#pragma once

#include <cstddef>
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

// How much of a text the window's announce command speaks: the page's longest words (a
// label and a result) are a few dozen characters, and a screen reader reads a notification
// out whole; a text of megabytes laid out in the notification's label would hold the window
// for a minute and take a gigabyte, so the rest is dropped.
inline constexpr std::size_t kAnnouncedCharacters = 1000;

// The host's eight built-in plugins in registration order: app, event, image, menu, path,
// resources, webview, window. The app and window plugins answer the commands the host has
// an answer for; every other command is answered as not found.
std::vector<std::unique_ptr<Plugin>> builtin_plugins(const PackageIdentity& package);

}  // namespace zirfo::plugins
