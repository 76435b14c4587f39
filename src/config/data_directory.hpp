#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"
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

// Makes the folder (and its parents) when missing and proves that a file can be written in
// it. Fails with the system's reason: a file where the folder belongs, no permission, a full
// disk.
Status prepare_data_directory(const std::string& directory);

// The line that tells the user their preferences are kept for this run only.
std::string unusable_data_directory_message(const std::string& directory, const std::string& reason);

}  // namespace zirfo::config
