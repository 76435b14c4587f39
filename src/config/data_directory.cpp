/*
 * Works out where a window's website data goes and tests whether that folder can be used. Choosing
 * the paths touches no disk; the test makes the folder, writes a temporary file there and removes
 * it again.
 */
#include "config/data_directory.hpp"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace zirfo::config {

std::optional<WebsiteDataPaths> website_data_paths(const WindowEntry& entry, std::string_view identifier,
                                                   std::string_view user_data_directory) {
  if (entry.incognito) return std::nullopt;
  // An entry's own folder is used as given; the identifier is appended only to the user's data
  // directory.
  const std::filesystem::path directory = entry.data_directory
                                              ? std::filesystem::path(*entry.data_directory)
                                              : std::filesystem::path(user_data_directory) / identifier;
  return WebsiteDataPaths{directory.string(), (directory / kCookieFileName).string()};
}

Status prepare_data_directory(const std::string& directory) {
  if (g_mkdir_with_parents(directory.c_str(), 0700) != 0) return Error{std::strerror(errno)};
  // A byte written and synced, not only a file made: a full disk still lets a file be made.
  std::string name = (std::filesystem::path(directory) / ".write-probe-XXXXXX").string();
  // The call replaces the X characters inside name, which then holds the path to unlink.
  const int fd = g_mkstemp_full(name.data(), O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return Error{std::strerror(errno)};
  const bool written = write(fd, "\n", 1) == 1 && fsync(fd) == 0;
  // Saved at once, because close() and g_unlink() may overwrite errno.
  const int write_errno = errno;
  close(fd);
  g_unlink(name.c_str());
  if (!written) return Error{std::strerror(write_errno)};
  return success();
}

std::string unusable_data_directory_message(const std::string& directory, const std::string& reason) {
  return "Preferences are kept for this run only: cannot use the data folder " + directory + ": " + reason;
}

}  // namespace zirfo::config
