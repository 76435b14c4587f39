// The page embedder as the build runs it: a file of the page folder that it cannot read stops
// the build with the file's name, rather than going into the program short of its bytes.

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "common/glib_ptr.hpp"
#include "scratch_directory.hpp"

namespace zirfo::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string error;
};

Outcome embed(const fs::path& page, const fs::path& output) {
  const std::string executable = ZIRFO_EMBED_PAGE_EXECUTABLE;
  const std::string page_text = page.string(), output_text = output.string();
  const char* argv[] = {executable.c_str(), page_text.c_str(), output_text.c_str(), nullptr};
  GUniquePtr<char> error_text;
  GUniquePtr<GError> error;
  int wait_status = 0;
  Outcome run;
  if (!g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr, nullptr,
                    out_ptr(error_text), &wait_status, out_ptr(error))) {
    ADD_FAILURE() << error->message;
    return run;
  }
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  run.error = error_text.get();
  return run;
}

TEST(EmbedPage, AFileItCannotReadStopsTheBuildNamingTheFile) {
  ScratchDirectory page;
  page.write("index.html", "<!doctype html>");
  // A file no user can read: this process's memory, whose first page is never mapped.
  const fs::path unreadable = page.path() / "index.js";
  fs::create_symlink("/proc/self/mem", unreadable);
  const Outcome run = embed(page.path(), page.path() / "embedded.cpp");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.error, "embed_page: Error reading file “" + unreadable.string() + "”: Input/output error\n");
  EXPECT_FALSE(fs::exists(page.path() / "embedded.cpp")) << "a source was written all the same";
}

}  // namespace
}  // namespace zirfo::test
