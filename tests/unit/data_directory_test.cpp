/*
 * Covers where a window keeps its website data and what happens to that folder before use. Paths
 * are worked out from the window entry, the identifier and a base folder, without touching the
 * disk. The tests of folders and stores work on real files in a scratch directory, with store_of
 * supplying the bytes of a sound database. Damaged stores are first told apart one by one, then
 * moved aside as a group.
 */
#include "config/data_directory.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "scratch_directory.hpp"

namespace zirfo::config {
namespace {

TEST(DataDirectory, FollowsTheEntryOrTheIdentifier) {
  WindowEntry named;
  named.data_directory = "/srv/zirfo-data";
  // Names a folder as well, to show that incognito wins over it and yields no paths.
  WindowEntry incognito;
  incognito.incognito = true;
  incognito.data_directory = "/srv/zirfo-data";

  // The base folder "/tmp/xdg/" ends in a slash, which must not be doubled in the joined path.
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
    // Missing paths become an empty optional, so one comparison serves the incognito case and the
    // others.
    EXPECT_EQ(paths ? std::optional(paths->directory) : std::nullopt, c.directory);
    EXPECT_EQ(paths ? std::optional(paths->cookie_file) : std::nullopt, c.cookies);
  }
}

TEST(DataDirectory, IsMadeWhenMissingAndRefusedWithTheSystemsReason) {
  const test::ScratchDirectory scratch;
  const auto in_the_way = scratch.write("in-the-way", "a file where the folder belongs");
  // Order matters: the second case repeats the first and relies on the folder made by it.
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
    EXPECT_EQ(prepared ? "" : prepared.error().message, c.reason) << c.directory;
    if (prepared) {
      EXPECT_TRUE(std::filesystem::is_directory(c.directory));
      // The probe file is gone again.
      EXPECT_TRUE(std::filesystem::is_empty(c.directory)) << c.directory;
    }
  }
}

// The first bytes of a store as the engine writes it: SQLite's header for three pages of 4096
// bytes, its page count valid (the change counters at 24 and 92 agree).
std::string store_of(std::size_t bytes, std::uint32_t pages = 3) {
  // The size must be at least 96 bytes, because byte 95 is written below. The zero fill also
  // supplies the NUL that ends SQLite's 16-byte magic text.
  std::string text(bytes, '\0');
  const std::string header = "SQLite format 3";
  text.replace(0, header.size(), header);
  // Header numbers are big-endian: bytes 16 and 17 are 0x10 0x00, which is 4096.
  text[16] = 0x10;  // 4096
  text[27] = text[95] = 2;
  // Only the lowest byte of the four-byte page count is set, so counts above 255 do not fit.
  text[31] = static_cast<char>(pages);
  return text;
}

TEST(DataDirectory, TellsADamagedStoreFromASoundOne) {
  const test::ScratchDirectory scratch;
  std::filesystem::create_directory(scratch.path() / "a folder");
  // Sizes are measured against a header that counts three pages: 4096 bytes hold just one of them,
  // and 1000 bytes not even one. An empty file counts as sound.
  const struct {
    std::string name;
    std::optional<std::string> bytes;  // none: the folder above
    bool sound;
  } cases[] = {
      {"three pages", store_of(3 * 4096), true},
      {"not written yet", "", true},
      {"counted pages not held", store_of(4096), false},
      {"cut inside a page", store_of(1000), false},
      {"no header", std::string(3 * 4096, 'x'), false},
      {"shorter than a header", "SQLite format 3", false},
      {"a folder", std::nullopt, false},
  };
  for (const auto& c : cases) {
    const auto file = c.bytes ? scratch.write(c.name, *c.bytes) : scratch.path() / c.name;
    EXPECT_EQ(is_sound_store_file(file), c.sound) << c.name;
  }
}

TEST(DataDirectory, MovesDamagedStoresAsideWithTheirJournalsAndNamesThem) {
  const test::ScratchDirectory scratch;
  const auto stores = scratch.path() / "localstorage";
  std::filesystem::create_directory(stores);
  // Each stream is a temporary that closes at the end of its statement, so the bytes are in the
  // file before the stores are examined.
  std::ofstream(stores / "zirfo_localhost_0.localstorage") << "not a database";
  std::ofstream(stores / "zirfo_localhost_0.localstorage-wal") << "its journal";
  std::ofstream(stores / "other_0.localstorage", std::ios::binary) << store_of(3 * 4096);

  const auto lines = set_aside_damaged_stores(scratch.path().string());
  // One line for the damaged store; the sound one beside it is not mentioned.
  ASSERT_EQ(lines.size(), 1u);
  const std::string store = (stores / "zirfo_localhost_0.localstorage").string();
  const std::string said =
      "The stored preferences in " + store + " are damaged: they are kept as " + store + ".damaged-";
  ASSERT_TRUE(lines[0].starts_with(said)) << lines[0];
  // Cuts the new path out of the message: it starts after " kept as ", which is 9 characters long,
  // and ends before ", and".
  const std::string kept =
      lines[0].substr(lines[0].find(" kept as ") + 9, lines[0].find(", and") - lines[0].find(" kept as ") - 9);
  EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
  // The journal follows its store to the new name with its suffix kept, as SQLite finds a
  // write-ahead log by the database's name plus "-wal".
  EXPECT_TRUE(std::filesystem::exists(kept + "-wal"));
  EXPECT_FALSE(std::filesystem::exists(store));
  EXPECT_TRUE(std::filesystem::exists(stores / "other_0.localstorage"));
}

// A relative, empty or null value falls back to the home folder joined with the given subfolder.
TEST(DataDirectory, TakesOnlyAnAbsoluteBaseFolderFromTheEnvironment) {
  EXPECT_EQ(user_base_directory("/srv/data", "/home/u", ".local/share"), "/srv/data");
  EXPECT_EQ(user_base_directory("data", "/home/u", ".local/share"), "/home/u/.local/share");
  EXPECT_EQ(user_base_directory("", "/home/u", ".cache"), "/home/u/.cache");
  EXPECT_EQ(user_base_directory(nullptr, "/home/u", ".cache"), "/home/u/.cache");
}

}  // namespace
}  // namespace zirfo::config
