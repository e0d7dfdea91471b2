// The listings kept between case-blind lookups: answers as a fresh read of the
// folder would give them, whoever changed the folder, and read once while it
// stays unchanged.

#include "platform/filesystem/fs.h"
#include "platform/filesystem/vfs_internal.h"
#include "tests/platform/filesystem/FsTestSupport.h"
#include "tests/support/AgedFolders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;
using fstest::read_virtual;
using fstest::write_bytes;

// Gives the tests below a game folder mounted as a source and a write directory beside it, both
// under the scratch root. The two files written here are the tree that the case loops rebuild
// before each case, so a change to one has to be made in those loops too.
class FolderListingTest : public fstest::TempDirTest {
 protected:
  // The base class has to run first: it sets root_ and moves the working directory into
  // root_/base. The game folder is filled before it is mounted.
  void SetUp() override {
    TempDirTest::SetUp();
    game_ = root_ / "game";
    write_bytes(game_ / "Data" / "Sounds" / "step_0.wav", "step 0");
    write_bytes(game_ / "Data" / "Logic" / "readme.txt", "lower");
    write_dir_ = init_write_dir();
    // A fatal failure in SetUp keeps the test body from running, so no test reports on lookups
    // that had no source to search.
    ASSERT_TRUE(fs::add_source(game_.string(), 2));
  }
  stdfs::path game_;
  stdfs::path write_dir_;
};

// One change made behind the listings' back: the lookups in before are asked, change runs, then
// the lookups in after are asked. Each pair holds a virtual path and the content expected for it.
struct ListingCase {
  const char* name;
  // What the test asks and what it must get before the change ("" is missing);
  // asking puts the folders' listings in the cache.
  std::vector<std::pair<std::string, std::string>> before;
  // Gets both real folders, so a case can alter the disk directly or go through the virtual file
  // system and ignore them.
  std::function<void(const stdfs::path& game, const stdfs::path& write_dir)> change;
  std::vector<std::pair<std::string, std::string>> after;
};

// Folds a missing file and an empty one into the same "", so a file whose presence matters in a
// case needs some content.
std::string answer(const std::string& path) { return read_virtual(path).value_or(""); }

// Asks the before lookups twice and compares the read counter, which proves the listings were kept
// when the change is made. Without that proof the lookups after it would also pass with no cache
// at all.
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
         // The folder holds as many entries as before and the asked name still matches without
         // case, so an answer from the old listing would try to open a spelling that is gone.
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
         // On a file system that tells case apart this makes a second tree beside "Data". Once
         // "Data" is removed only the twin can answer, and step_0.wav is gone because the twin has
         // no Sounds folder.
         write_bytes(game / "data" / "logic" / "readme.txt", "twin");
         stdfs::remove_all(game / "Data");
       },
       {{"DATA/logic/README.txt", "twin"}, {"DATA/SOUNDS/STEP_0.WAV", ""}}},
      {"files written and removed through the file system",
       {{"out/SAVE/SLOT1.SAV", ""}, {"out/save/slot2.sav", ""}},
       [](const stdfs::path&, const stdfs::path&) {
         // Slot1 is written and removed again under another spelling, so it must be missing
         // afterwards, while slot2 must be there. A fatal assertion here leaves the lambda only;
         // the lookups after it still run.
         ASSERT_TRUE(fstest::write_virtual("out/Save/Slot1.sav", "one"));
         ASSERT_TRUE(fs::rem_file("OUT/save/SLOT1.SAV"));
         ASSERT_TRUE(fstest::write_virtual("out/save/SLOT2.sav", "two"));
       },
       {{"out/SAVE/SLOT1.SAV", ""}, {"out/save/slot2.SAV", "two"}}},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both spellings go, because the twin case leaves its files under "data" and those would
    // answer for the next case.
    stdfs::remove_all(game_ / "data");
    stdfs::remove_all(game_ / "Data");
    stdfs::remove_all(write_dir_ / "Save");
    write_bytes(game_ / "Data" / "Sounds" / "step_0.wav", "step 0");
    write_bytes(game_ / "Data" / "Logic" / "readme.txt", "lower");
    // The folders were changed a moment ago, and a listing of so fresh a folder is not kept.
    // Without this step the second round below would read the folders again and the counter check
    // would fail.
    test_support::AgeFolders(root_);
    for (const auto& [path, expected] : c.before) EXPECT_EQ(answer(path), expected) << path;
    // Taken after the first round has filled the cache, so whatever the second round adds is a
    // repeated read.
    const uint64_t reads = fs::detail::listing_reads();
    for (const auto& [path, expected] : c.before) EXPECT_EQ(answer(path), expected) << path;
    EXPECT_EQ(fs::detail::listing_reads(), reads) << "asked again, no folder is read again";
    c.change(game_, write_dir_);
    for (const auto& [path, expected] : c.after) EXPECT_EQ(answer(path), expected) << path;
  }
}

// Thirty misses in a row must not list the crowded working directory again.
TEST_F(FolderListingTest, MissesReadTheWorkingDirectoryOnceHoweverManyEntriesItHas) {
  // A name no source has ends its search in the working directory, which the
  // test makes as crowded as a shared temporary folder.
  for (int i = 0; i < 2000; ++i) write_bytes(root_ / "base" / ("entry_" + std::to_string(i)), "");
  test_support::AgeFolders(root_);
  const std::vector<std::string> probes = {"Data/Sounds/Pawn/Steps/StepDirt", "RaceCarQuad_CFX_surface_Metal_particle",
                                           "ENTRY_"};
  // The first miss of each probe may read folders. "ENTRY_0.wav" is a miss as well, since the
  // entries made above have no extension.
  for (const std::string& probe : probes) ASSERT_FALSE(fs::exists(probe + "0.wav"));
  const uint64_t reads = fs::detail::listing_reads();
  // Ten digits for three probes make 30 lookups. Those for digit 0 were asked above; the other 27
  // are new names, so a cache of whole answers alone would not keep the counter still.
  for (int digit = 9; digit >= 0; --digit) {
    for (const std::string& probe : probes) EXPECT_FALSE(fs::exists(probe + std::to_string(digit) + ".wav"));
  }
  EXPECT_EQ(fs::detail::listing_reads(), reads);
  // What the working directory holds is still found, under any spelling.
  EXPECT_TRUE(fs::exists("ENTRY_1999"));
}

// Sets the folder's modification time to the coarse clock's present moved by
// offset_ns, or to a whole second offset_ns from now when whole_seconds.
void SetFolderTime(const stdfs::path& folder, int64_t offset_ns, bool whole_seconds) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  // Seconds and nanoseconds are joined in one number so that the offset can borrow across a
  // second: 100 s and 5,000,000 ns moved by -20,000,000 gives 99 s and 985,000,000 ns.
  const int64_t when = static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec + offset_ns;
  timespec times[2]{};
  // Leaves the access time as it is; only the modification time is set.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(when / 1'000'000'000);
  // Dropping the fraction imitates a file system that stores whole seconds. With an offset of -3 s
  // the folder's time is then between three and four seconds old.
  times[1].tv_nsec = whole_seconds ? 0 : static_cast<long>(when % 1'000'000'000);
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

// Sets the folder's time by hand, asks for a missing name twice and sees from the read counter
// whether the first listing was kept.
TEST_F(FolderListingTest, AFolderIsListedAgainUntilTheClockHasPassedItsTime) {
  // A change in the tick the folder was listed in may leave its time where it
  // was, so its listing is kept only once the kernel's clock has moved on; a
  // file system of whole seconds is given two of them.
  struct TrustCase {
    const char* name;
    int64_t offset_ns;
    bool whole_seconds;
    // True when the second lookup must be answered without another read.
    bool kept;
  };
  const TrustCase cases[] = {
      {"modified at a time the clock has not reached", 10'000'000'000, false, false},
      {"modified a tick ago", -20'000'000, false, true},
      {"whole seconds, modified this second", 0, true, false},
      {"whole seconds, modified three seconds ago", -3'000'000'000, true, true},
  };
  // Starts past step_0.wav and rises with each case, because the file made at the end of a case
  // stays in the folder and its name would no longer be missing.
  int step = 2;
  for (const TrustCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string asked = "DATA/SOUNDS/STEP_" + std::to_string(step) + ".WAV";
    test_support::AgeFolders(root_);
    // Comes after the ageing, so that this one folder carries the time under test while the
    // folders above it stay old.
    SetFolderTime(game_ / "Data" / "Sounds", c.offset_ns, c.whole_seconds);
    ASSERT_EQ(answer(asked), "");
    const uint64_t reads = fs::detail::listing_reads();
    ASSERT_EQ(answer(asked), "");
    // Demands both directions: a kept listing must add no read, and one that is not kept must add
    // at least one.
    EXPECT_EQ(fs::detail::listing_reads() > reads, !c.kept);
    // Kept or not, a file made by other means is seen at the next lookup.
    write_bytes(game_ / "Data" / "Sounds" / ("Step_" + std::to_string(step) + ".wav"), "made");
    EXPECT_EQ(answer(asked), "made");
    ++step;
  }
}

// Works like the test of changed folders above, but counts remembered walks: the second round of
// before lookups may add none.
TEST_F(FolderListingTest, ARememberedLookupHoldsUntilWhatItReliedOnChanges) {
  // A lookup asked again is answered from the walk remembered for it; every
  // change to what that walk went through is seen at the next lookup.
  const std::vector<ListingCase> cases = {
      {"the found file removed and a twin of other case made",
       {{"Data/Logic/readme.txt", "lower"}},
       [](const stdfs::path& game, const stdfs::path&) {
         // The exact spelling that was found disappears and only a name of other case remains, so
         // the lookup has to fall back to the case-blind match.
         stdfs::remove(game / "Data" / "Logic" / "readme.txt");
         write_bytes(game / "Data" / "Logic" / "README.TXT", "upper");
       },
       {{"Data/Logic/readme.txt", "upper"}, {"data/logic/ReadMe.txt", "upper"}}},
      {"an exact twin made beside the entry found under other case",
       {{"Data/Logic/README.TXT", "lower"}},
       [](const stdfs::path& game, const stdfs::path&) { write_bytes(game / "Data" / "Logic" / "README.TXT", "exact"); },
       {{"Data/Logic/README.TXT", "exact"}, {"Data/Logic/readme.txt", "lower"}}},
      {"a folder on the way replaced by one that has the file",
       {{"Data/Sounds/step_9.wav", ""}, {"Data/Sounds/step_0.wav", "step 0"}},
       [](const stdfs::path& game, const stdfs::path&) {
         // The two renames exchange the whole "Data" folder while the asked path stays the same.
         // The folder that was walked lives on as "Old", so a walk tied to it would still find
         // step_0.wav, which must now be missing.
         write_bytes(game / "New" / "Sounds" / "step_9.wav", "nine");
         stdfs::rename(game / "Data", game / "Old");
         stdfs::rename(game / "New", game / "Data");
       },
       {{"Data/Sounds/step_9.wav", "nine"}, {"Data/Sounds/step_0.wav", ""}, {"data/SOUNDS/STEP_9.WAV", "nine"}}},
      {"a folder on the way made under another case by the game",
       {{"out/PROFILES/Ann/profile.ini", ""}},
       [](const stdfs::path&, const stdfs::path&) {
         // The first lookup failed at a folder that did not exist. The game then makes both
         // folders and the file in other spellings, and the remembered miss must give way.
         ASSERT_TRUE(fstest::write_virtual("out/Profiles/ann/Profile.ini", "ann"));
       },
       {{"out/PROFILES/Ann/profile.ini", "ann"}, {"out/profiles/ANN/PROFILE.INI", "ann"}}},
      {"a file the game wrote renamed by other means",
       {{"out/save/slot3.sav", ""}},
       [](const stdfs::path&, const stdfs::path& write_dir) {
         ASSERT_TRUE(fstest::write_virtual("out/Save/Slot3.sav", "three"));
         // Reading the file between the write and the rename gives the lookup a hit to remember,
         // so the rename is tested against that and not just against the earlier miss.
         ASSERT_EQ(answer("out/save/slot3.sav"), "three");
         stdfs::rename(write_dir / "Save" / "Slot3.sav", write_dir / "Save" / "Slot4.sav");
       },
       {{"out/save/slot3.sav", ""}, {"out/SAVE/SLOT4.SAV", "three"}}},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // "Old" and "New" belong to the case that exchanges folders; what it leaves there would get in
    // the way of its renames if they ran over it again.
    for (const char* folder : {"data", "Data", "Old", "New"}) stdfs::remove_all(game_ / folder);
    stdfs::remove_all(write_dir_ / "Save");
    stdfs::remove_all(write_dir_ / "Profiles");
    write_bytes(game_ / "Data" / "Sounds" / "step_0.wav", "step 0");
    write_bytes(game_ / "Data" / "Logic" / "readme.txt", "lower");
    test_support::AgeFolders(root_);
    for (const auto& [path, expected] : c.before) EXPECT_EQ(answer(path), expected) << path;
    // Read after the first round, so the second round must be served wholly from walks already
    // remembered.
    const uint64_t walks = fs::detail::walks_remembered();
    for (const auto& [path, expected] : c.before) EXPECT_EQ(answer(path), expected) << path;
    EXPECT_EQ(fs::detail::walks_remembered(), walks) << "asked again, every lookup is remembered";
    c.change(game_, write_dir_);
    for (const auto& [path, expected] : c.after) EXPECT_EQ(answer(path), expected) << path;
  }
}

// The same relative name is asked from two working directories whose files differ in case and
// content. Going back to the first must bring back its answer, so a listing cannot be tied to the
// working directory as such.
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
