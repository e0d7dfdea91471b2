// The listings kept between case-blind lookups: answers as a fresh read of the
// folder would give them, whoever changed the folder, and read once while it
// stays unchanged.

#include "platform/filesystem/fs.h"
#include "platform/filesystem/vfs_internal.h"
#include "tests/platform/filesystem/FsTestSupport.h"
#include "tests/support/AgedFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;
using fstest::read_virtual;
using fstest::write_bytes;

class FolderListingTest : public fstest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    game_ = root_ / "game";
    write_bytes(game_ / "Data" / "Sounds" / "step_0.wav", "step 0");
    write_bytes(game_ / "Data" / "Logic" / "readme.txt", "lower");
    write_dir_ = init_write_dir();
    ASSERT_TRUE(fs::add_source(game_.string(), 2));
  }
  stdfs::path game_;
  stdfs::path write_dir_;
};

struct ListingCase {
  const char* name;
  // What the test asks and what it must get before the change ("" is missing);
  // asking puts the folders' listings in the cache.
  std::vector<std::pair<std::string, std::string>> before;
  std::function<void(const stdfs::path& game, const stdfs::path& write_dir)> change;
  std::vector<std::pair<std::string, std::string>> after;
};

std::string answer(const std::string& path) { return read_virtual(path).value_or(""); }

TEST_F(FolderListingTest, EveryChangeToAKeptFolderIsSeenAtTheNextLookup) {
  const std::vector<ListingCase> cases = {
      {"a file created by other means",
       {{"DATA/SOUNDS/STEP_1.WAV", ""}},
       [](const stdfs::path& game, const stdfs::path&) { write_bytes(game / "Data" / "Sounds" / "Step_1.wav", "1"); },
       {{"DATA/SOUNDS/STEP_1.WAV", "1"}, {"data/sounds/step_0.WAV", "step 0"}}},
      {"a file deleted by other means",
       {{"data/sounds/STEP_0.wav", "step 0"}},
       [](const stdfs::path& game, const stdfs::path&) { stdfs::remove(game / "Data" / "Sounds" / "step_0.wav"); },
       {{"data/sounds/STEP_0.wav", ""}}},
      {"a file renamed to another spelling",
       {{"data/logic/README.TXT", "lower"}},
       [](const stdfs::path& game, const stdfs::path&) {
         stdfs::rename(game / "Data" / "Logic" / "readme.txt", game / "Data" / "Logic" / "ReadMe.txt");
       },
       {{"data/logic/README.TXT", "lower"}, {"data/logic/readme.txt", "lower"}}},
      {"a file renamed to another name",
       {{"DATA/LOGIC/README.TXT", "lower"}, {"DATA/LOGIC/NOTES.TXT", ""}},
       [](const stdfs::path& game, const stdfs::path&) {
         stdfs::rename(game / "Data" / "Logic" / "readme.txt", game / "Data" / "Logic" / "Notes.txt");
       },
       {{"DATA/LOGIC/README.TXT", ""}, {"DATA/LOGIC/NOTES.TXT", "lower"}}},
      {"a folder made by other means",
       {{"data/maps/yard/yard.exp", ""}},
       [](const stdfs::path& game, const stdfs::path&) { write_bytes(game / "Data" / "Maps" / "Yard" / "Yard.exp", "y"); },
       {{"DATA/MAPS/YARD/YARD.EXP", "y"}}},
      {"a twin differing in case only, the old one removed",
       {{"DATA/logic/README.txt", "lower"}},
       [](const stdfs::path& game, const stdfs::path&) {
         write_bytes(game / "data" / "logic" / "readme.txt", "twin");
         stdfs::remove_all(game / "Data");
       },
       {{"DATA/logic/README.txt", "twin"}, {"DATA/SOUNDS/STEP_0.WAV", ""}}},
      {"files written and removed through the file system",
       {{"out/SAVE/SLOT1.SAV", ""}, {"out/save/slot2.sav", ""}},
       [](const stdfs::path&, const stdfs::path&) {
         ASSERT_TRUE(fstest::write_virtual("out/Save/Slot1.sav", "one"));
         ASSERT_TRUE(fs::rem_file("OUT/save/SLOT1.SAV"));
         ASSERT_TRUE(fstest::write_virtual("out/save/SLOT2.sav", "two"));
       },
       {{"out/SAVE/SLOT1.SAV", ""}, {"out/save/slot2.SAV", "two"}}},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.name);
    stdfs::remove_all(game_ / "data");
    stdfs::remove_all(game_ / "Data");
    stdfs::remove_all(write_dir_ / "Save");
    write_bytes(game_ / "Data" / "Sounds" / "step_0.wav", "step 0");
    write_bytes(game_ / "Data" / "Logic" / "readme.txt", "lower");
    test_support::AgeFolders(root_);
    for (const auto& [path, expected] : c.before) EXPECT_EQ(answer(path), expected) << path;
    const uint64_t reads = fs::detail::listing_reads();
    for (const auto& [path, expected] : c.before) EXPECT_EQ(answer(path), expected) << path;
    EXPECT_EQ(fs::detail::listing_reads(), reads) << "asked again, no folder is read again";
    c.change(game_, write_dir_);
    for (const auto& [path, expected] : c.after) EXPECT_EQ(answer(path), expected) << path;
  }
}

TEST_F(FolderListingTest, MissesReadTheWorkingDirectoryOnceHoweverManyEntriesItHas) {
  // A name no source has ends its search in the working directory, which the
  // test makes as crowded as a shared temporary folder.
  for (int i = 0; i < 2000; ++i) write_bytes(root_ / "base" / ("entry_" + std::to_string(i)), "");
  test_support::AgeFolders(root_);
  const std::vector<std::string> probes = {"Data/Sounds/Pawn/Steps/StepDirt", "RaceCarQuad_CFX_surface_Metal_particle",
                                           "ENTRY_"};
  for (const std::string& probe : probes) ASSERT_FALSE(fs::exists(probe + "0.wav"));
  const uint64_t reads = fs::detail::listing_reads();
  for (int digit = 9; digit >= 0; --digit) {
    for (const std::string& probe : probes) EXPECT_FALSE(fs::exists(probe + std::to_string(digit) + ".wav"));
  }
  EXPECT_EQ(fs::detail::listing_reads(), reads);
  // What the working directory holds is still found, under any spelling.
  EXPECT_TRUE(fs::exists("ENTRY_1999"));
}

TEST_F(FolderListingTest, AFolderModifiedJustBeforeItWasListedIsListedAgain) {
  // Its modification time may not move at the next change, so keeping its
  // listing could miss that change.
  ASSERT_EQ(answer("DATA/SOUNDS/STEP_1.WAV"), "");
  const uint64_t reads = fs::detail::listing_reads();
  ASSERT_EQ(answer("DATA/SOUNDS/STEP_1.WAV"), "");
  EXPECT_GT(fs::detail::listing_reads(), reads);
  write_bytes(game_ / "Data" / "Sounds" / "Step_1.wav", "1");
  EXPECT_EQ(answer("DATA/SOUNDS/STEP_1.WAV"), "1");
}

TEST_F(FolderListingTest, AKeptListingFollowsTheWorkingDirectoryWhenItChanges) {
  write_bytes(root_ / "elsewhere" / "Game.ini", "elsewhere");
  write_bytes(root_ / "base" / "GAME.INI", "base");
  test_support::AgeFolders(root_);
  EXPECT_EQ(answer("game.ini"), "base");
  stdfs::current_path(root_ / "elsewhere");
  EXPECT_EQ(answer("game.ini"), "elsewhere");
  stdfs::current_path(root_ / "base");
  EXPECT_EQ(answer("game.ini"), "base");
}

}  // namespace
