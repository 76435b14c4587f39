/*
 * Gives a test a folder of its own for the object's lifetime, into which write() puts files with
 * chosen permissions.
 */
#pragma once

#include <glib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/glib_ptr.hpp"

namespace zirfo::test {

// A fresh folder under the system's temporary directory, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    const GUniquePtr<char> made(g_dir_make_tmp("zirfo-test-XXXXXX", nullptr));  // transfer full
    path_ = made ? made.get() : "";
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

  std::filesystem::path write(const std::string& name, const std::string& text,
                              std::filesystem::perms permissions = std::filesystem::perms(0644)) const {
    const auto file = path_ / name;
    // The unnamed stream closes at the end of this statement, so the text is flushed before the
    // permissions change, which could make the file read-only.
    std::ofstream(file, std::ios::binary) << text;
    std::filesystem::permissions(file, permissions);
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace zirfo::test
