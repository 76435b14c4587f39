#include "config/data_directory.hpp"

#include <filesystem>

namespace zirfo::config {

std::optional<WebsiteDataPaths> website_data_paths(const WindowEntry& entry, std::string_view identifier,
                                                   std::string_view user_data_directory) {
  if (entry.incognito) return std::nullopt;
  const std::filesystem::path directory = entry.data_directory
                                              ? std::filesystem::path(*entry.data_directory)
                                              : std::filesystem::path(user_data_directory) / identifier;
  return WebsiteDataPaths{directory.string(), (directory / kCookieFileName).string()};
}

}  // namespace zirfo::config
