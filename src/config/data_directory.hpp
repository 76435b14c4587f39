#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/window_entry.hpp"

namespace zirfo::config {

// Where the web engine keeps a window's website data (local storage, cache) and cookies.
struct WebsiteDataPaths {
  std::string directory;    // base directory for website data and for the cache
  std::string cookie_file;  // cookies, in the engine's text format
};

inline constexpr const char* kCookieFileName = "cookies";

// The entry's dataDirectory, or else the user's data directory ($XDG_DATA_HOME, by default
// ~/.local/share) joined with the identifier. None for an incognito window, which keeps
// nothing on disk.
std::optional<WebsiteDataPaths> website_data_paths(const WindowEntry& entry, std::string_view identifier,
                                                   std::string_view user_data_directory);

}  // namespace zirfo::config
