#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A base folder of the user's as the XDG base-directory rules give it: the variable's value
// (XDG_DATA_HOME, XDG_CACHE_HOME) when it is an absolute path, else `under_home` in the home
// folder. A relative value is ignored, as the rules say, so that no folder depends on where
// the program was started.
std::string user_base_directory(const char* value, const std::string& home, std::string_view under_home);

// Whether a file holds a database as the engine's storage writes it (SQLite's format): a file
// with another header, a page size it cannot have, or fewer bytes than its header counts is
// damaged; an empty file is a store not written yet.
bool is_sound_store_file(const std::filesystem::path& file);

// Moves every damaged store of the page's local storage in `directory` aside (a file, or
// whatever else stands where a store file belongs), so that the engine starts a new one
// instead of dropping the old one unseen; the user keeps it under the name that the line for
// standard error gives. One line per store moved or failed to move.
std::vector<std::string> set_aside_damaged_stores(const std::string& directory);

// A folder the engine can use for this run in place of `directory`, which it cannot write
// in: a new temporary folder holding a copy of the page's local storage, so that the stored
// preferences are still shown. The caller removes it.
Result<std::string> copy_for_this_run(const std::string& directory);

// The line that says the copy is used.
std::string read_only_data_directory_message(const std::string& directory, const std::string& reason);

}  // namespace zirfo::config
