#pragma once

#include <string>
#include <vector>

namespace zirfo::config {

inline constexpr const char* kProductName = "breltoZIRFO";
inline constexpr const char* kVersion = "1.5.3";
inline constexpr const char* kIdentifier = "ch.brelto.zirfo";

// One window the host opens at start.
struct WindowEntry {
  std::string label = "main";
  std::string url = "index.html";
  std::string title;
  int width = 800;
  int height = 600;
  bool resizable = true;
  bool create = true;
};

// The compiled-in configuration record.
struct Configuration {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowEntry> windows;
};

Configuration build_configuration();

}  // namespace zirfo::config
