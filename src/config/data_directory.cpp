/*
 * Decides where the page's website data lives, tests that the folder can be written, and deals
 * with stores that cannot be used as they are. Damaged local storage files are renamed out of the
 * way rather than deleted, and a temporary copy of the local storage can stand in for the real
 * folder. Both of these work on the same subfolder of the data directory. Failures come back as
 * texts or lines to report.
 */
#include "config/data_directory.hpp"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include "common/glib_ptr.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace zirfo::config {

// An incognito window has no paths at all. A directory set on the entry is used as it stands,
// without the identifier; otherwise "/home/u/.local/share" and "ch.brelto.zirfo" give
// "/home/u/.local/share/ch.brelto.zirfo". The cookie file sits directly inside the chosen
// directory.
std::optional<WebsiteDataPaths> website_data_paths(const WindowEntry& entry, std::string_view identifier,
                                                   std::string_view user_data_directory) {
  if (entry.incognito) return std::nullopt;
  const std::filesystem::path directory = entry.data_directory
                                              ? std::filesystem::path(*entry.data_directory)
                                              : std::filesystem::path(user_data_directory) / identifier;
  return WebsiteDataPaths{directory.string(), (directory / kCookieFileName).string()};
}

Status prepare_data_directory(const std::string& directory) {
  if (g_mkdir_with_parents(directory.c_str(), 0700) != 0) return Error{std::strerror(errno)};
  // A byte written and synced, not only a file made: a full disk still lets a file be made.
  std::string name = (std::filesystem::path(directory) / ".write-probe-XXXXXX").string();
  // Replaces the X characters in `name` itself, so the unlink below removes the file that was
  // really made.
  const int fd = g_mkstemp_full(name.data(), O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return Error{std::strerror(errno)};
  const bool written = write(fd, "\n", 1) == 1 && fsync(fd) == 0;
  // Saved at once, because close() and g_unlink() may overwrite errno before the message is built.
  const int write_errno = errno;
  close(fd);
  g_unlink(name.c_str());
  if (!written) return Error{std::strerror(write_errno)};
  return success();
}

std::string unusable_data_directory_message(const std::string& directory, const std::string& reason) {
  return "Preferences are kept for this run only: cannot use the data folder " + directory + ": " + reason;
}

std::string read_only_data_directory_message(const std::string& directory, const std::string& reason) {
  return "Preferences are kept for this run only: cannot write in the data folder " + directory + ": " + reason +
         "; the stored ones are shown";
}

// An unset, empty or relative value is ignored in favour of the folder under home: "/home/u" with
// ".local/share" gives "/home/u/.local/share".
std::string user_base_directory(const char* value, const std::string& home, std::string_view under_home) {
  if (value && g_path_is_absolute(value)) return value;
  return (std::filesystem::path(home) / under_home).string();
}

namespace {

// The page's local storage, as the engine keeps it: one file per origin.
constexpr std::string_view kLocalStorageFolder = "localstorage";
constexpr std::string_view kStoreSuffix = ".localstorage";
// The files SQLite keeps beside a store in WAL mode; they go with it.
constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm"};

// Reads the most significant byte first: 0x10 0x00 gives 4096. `count` may be at most 4, since
// more bytes would push the first ones out of the result.
std::uint32_t big_endian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

std::string timestamp() {
  GUniquePtr<GDateTime> now(g_date_time_new_now_local());
  GUniquePtr<char> text(g_date_time_format(now.get(), "%Y%m%d-%H%M%S"));
  return text.get();
}

}  // namespace

// Judges a store by its size and first 100 bytes only, so damage inside later pages goes
// unnoticed. An empty file passes, as SQLite treats it as a new database; a file that cannot be
// read, or is shorter than the header, does not.
bool is_sound_store_file(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  const auto size = std::filesystem::file_size(file, error);
  if (error) return false;
  if (size == 0) return true;
  // SQLite's header: its text, the page size (1 standing for 65536), and at 28 the pages the
  // file holds, which counts when the change counter at 24 equals the one at 92.
  unsigned char header[100] = {};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  // The 16 bytes compared include the literal's terminating NUL, which is part of the signature.
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return false;
  std::uint32_t page_size = big_endian(header + 16, 2);
  if (page_size == 1) page_size = 65536;
  // Clearing the lowest set bit leaves zero only for a power of two.
  if (page_size < 512 || page_size > 65536 || (page_size & (page_size - 1)) != 0) return false;
  if (size % page_size != 0) return false;
  const bool count_holds = big_endian(header + 24, 4) == big_endian(header + 92, 4);
  // Catches a file cut at a page boundary: 10 pages of 4096 need 40960 bytes, so 36864 fails
  // although it divides evenly. A longer file passes. The product is taken in the wider type
  // because a 32-bit one could overflow.
  return !count_holds || size >= std::uintmax_t{big_endian(header + 28, 4)} * page_size;
}

// Returns one line per damaged store, whether or not it could be moved; a missing folder gives
// none.
std::vector<std::string> set_aside_damaged_stores(const std::string& directory) {
  std::vector<std::string> lines;
  const auto folder = std::filesystem::path(directory) / kLocalStorageFolder;
  std::error_code error;
  // Collected first and renamed afterwards, so the folder does not change while it is being
  // listed.
  std::vector<std::filesystem::path> damaged;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const auto name = entry.path().filename().string();
    if (name.ends_with(kStoreSuffix) && !is_sound_store_file(entry.path())) damaged.push_back(entry.path());
  }
  // One suffix serves the whole pass. A renamed store no longer ends in ".localstorage", so a
  // later pass does not pick it up again.
  const std::string suffix = ".damaged-" + timestamp();
  for (const auto& store : damaged) {
    const std::string kept = store.string() + suffix;
    std::filesystem::rename(store, kept, error);
    if (error) {
      lines.push_back("The stored preferences in " + store.string() + " are damaged and cannot be moved aside (" +
                      error.message() + "), so they are not shown");
      // The companions stay too, so a store that could not be moved is not parted from its log.
      continue;
    }
    // Moved under the same new name, so the log still matches the kept store and none is left
    // beside a new store of the old name.
    for (const auto companion : kCompanionSuffixes) {
      std::error_code ignored;  // there is none after a clean end
      std::filesystem::rename(store.string() + std::string(companion), kept + std::string(companion), ignored);
    }
    lines.push_back("The stored preferences in " + store.string() + " are damaged: they are kept as " + kept +
                    ", and new ones are started");
  }
  return lines;
}

// Makes a fresh temporary folder and copies only the local storage into it; other files of the
// data directory, cookies included, are not carried over. On success the folder remains and the
// caller receives its path.
Result<std::string> copy_for_this_run(const std::string& directory) {
  GUniquePtr<GError> failure;
  const GUniquePtr<char> made(g_dir_make_tmp("zirfo-preferences-XXXXXX", out_ptr(failure)));  // transfer full
  if (!made) return Error{failure->message};
  const auto source = std::filesystem::path(directory) / kLocalStorageFolder;
  std::error_code error;
  // A source that does not exist is no error: the result is then an empty folder.
  if (std::filesystem::exists(source, error)) {
    std::filesystem::copy(source, std::filesystem::path(made.get()) / kLocalStorageFolder,
                          std::filesystem::copy_options::recursive, error);
  }
  if (error) {
    std::filesystem::remove_all(made.get(), error);
    return Error{"cannot copy the stored preferences: " + error.message()};
  }
  return std::string(made.get());
}

}  // namespace zirfo::config
