#include "config/data_directory.hpp"

#include <gtest/gtest.h>

namespace zirfo::config {
namespace {

TEST(DataDirectory, FollowsTheEntryOrTheIdentifier) {
  WindowEntry named;
  named.data_directory = "/srv/zirfo-data";
  WindowEntry incognito;
  incognito.incognito = true;
  incognito.data_directory = "/srv/zirfo-data";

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

}  // namespace
}  // namespace zirfo::config
