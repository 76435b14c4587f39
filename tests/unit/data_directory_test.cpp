/*
 * Checks where a window's website data goes and that the folder can be made and written to. The
 * first test only computes paths from a window entry, the identifier and the user's data folder;
 * the second works on real folders inside a scratch directory.
 */
#include "config/data_directory.hpp"

#include <gtest/gtest.h>

#include "scratch_directory.hpp"

namespace zirfo::config {
namespace {

TEST(DataDirectory, FollowsTheEntryOrTheIdentifier) {
  WindowEntry named;
  named.data_directory = "/srv/zirfo-data";
  WindowEntry incognito;
  incognito.incognito = true;
  // Set although the window is incognito, to show that incognito wins and no paths are given.
  incognito.data_directory = "/srv/zirfo-data";

  // A trailing slash on the user's data folder, as in "/tmp/xdg/", must not be doubled in the
  // result.
  const struct {
    WindowEntry entry;
    std::string user_data;
    std::optional<std::string> directory;
    std::optional<std::string> cookies;
  } cases[] = {
      {WindowEntry{}, "/home/u/.local/share", "/home/u/.local/share/ch.brelto.zirfo",
       "/home/u/.local/share/ch.brelto.zirfo/cookies"},
      {WindowEntry{}, "/tmp/xdg/", "/tmp/xdg/ch.brelto.zirfo", "/tmp/xdg/ch.brelto.zirfo/cookies"},
      {named, "/home/u/.local/share", "/srv/zirfo-data", "/srv/zirfo-data/cookies"},
      {incognito, "/home/u/.local/share", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto paths = website_data_paths(c.entry, "ch.brelto.zirfo", c.user_data);
    EXPECT_EQ(paths ? std::optional(paths->directory) : std::nullopt, c.directory);
    EXPECT_EQ(paths ? std::optional(paths->cookie_file) : std::nullopt, c.cookies);
  }
}

TEST(DataDirectory, IsMadeWhenMissingAndRefusedWithTheSystemsReason) {
  const test::ScratchDirectory scratch;
  // A plain file blocks both ways of using it: as the folder itself and as a parent of one.
  const auto in_the_way = scratch.write("in-the-way", "a file where the folder belongs");
  const struct {
    std::filesystem::path directory;
    std::string reason;  // empty when the folder is usable
  } cases[] = {
      {scratch.path() / "made" / "nested", ""},
      {scratch.path() / "made" / "nested", ""},  // now there already
      {in_the_way, "Not a directory"},
      {in_the_way / "below", "Not a directory"},
  };
  for (const auto& c : cases) {
    const Status prepared = prepare_data_directory(c.directory.string());
    // Success compares as an empty reason, so one line covers both kinds of case.
    EXPECT_EQ(prepared ? "" : prepared.error().message, c.reason) << c.directory;
    if (prepared) {
      EXPECT_TRUE(std::filesystem::is_directory(c.directory));
      // The probe file is gone again.
      EXPECT_TRUE(std::filesystem::is_empty(c.directory)) << c.directory;
    }
  }
}

}  // namespace
}  // namespace zirfo::config
