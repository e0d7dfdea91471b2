/*
 * Checks how weapon sounds are grouped into sets of interchangeable files, shared through a cache
 * and picked one at a time. The fixture writes a few small files, references search them by folder
 * and base name, and the tests compare the files found, the reference counts and the order of
 * picks. References to one folder and base share a single set, while each reference keeps its own
 * place in the order. The last test stands apart and maps voice event numbers to name suffixes.
 */
#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/Random.h"
#include "tests/games/RoriRUR/Game/Weapons/Params/WeaponsParamsFixture.h"

namespace rorirur_test {
namespace {

class SoundFileSetTest : public WeaponsParamsTest {
 protected:
  // Three of the six files belong to Shot. Shot_123.wav has four characters after the base, since
  // the underscore counts too, ShotGun.wav has letters there, and Shot.txt is no sound.
  void SetUp() override {
    WeaponsParamsTest::SetUp();
    for (const char* name : {"Shot.wav", "Shot_1.wav", "Shot12.ogg", "Shot_123.wav", "ShotGun.wav", "Shot.txt"}) {
      WriteDataFile(std::string("Data/Sounds/Weapon/") + name, "x");
    }
  }
  static std::vector<std::string> Files(const SoundFileSetRef& ref) {
    std::vector<std::string> files;
    ref.AddFileNames(files);
    return files;
  }
};

TEST_F(SoundFileSetTest, AVariantIsTheBaseWithAtMostThreeDigitsOrUnderscoresAndASoundExtension) {
  // The order matters in the comparison: a full stop comes before a digit and a digit before the
  // underscore, which puts Shot.wav first and Shot_1.wav last.
  const std::vector<std::string> shots = {"Data/Sounds/Weapon/Shot.wav", "Data/Sounds/Weapon/Shot12.ogg",
                                          "Data/Sounds/Weapon/Shot_1.wav"};
  const struct Case {
    const char* folder;
    const char* base;
  } cases[] = {{"Data/Sounds/Weapon", "Shot"},
               {"Data/Sounds/Weapon/", "Shot.wav"},
               {"Data\\Sounds\\Weapon", "Shot"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " " + c.base);
    SoundFileSetRef ref;
    // An ending slash, backslashes and an extension on the base are all evened out, so the three
    // spellings find the same files.
    ref.Set(c.folder, c.base);
    EXPECT_EQ(Files(ref), shots);
  }
  SoundFileSetRef a, b;
  a.Set("Data/Sounds/Weapon/", "Shot.wav");
  b.SetFromText("Data/Sounds/Weapon/Shot");
  // Equal pointers show that the set is shared, which a comparison of the file lists alone would
  // not.
  EXPECT_EQ(a.GetSet(), b.GetSet()) << "one set for one folder and base";
  SoundFileSetRef backslash;
  backslash.SetFromText("Data\\Sounds\\Weapon\\Shot");
  EXPECT_EQ(backslash.GetSet(), a.GetSet());
  SoundFileSetRef single;
  single.SetPath("Data/Sounds/Weapon/ShotGun");
  EXPECT_EQ(Files(single), std::vector<std::string>{"Data/Sounds/Weapon/ShotGun.wav"});
  SoundFileSetRef missing;
  // An empty path makes no set, and picking from such a reference gives an empty name instead of
  // failing.
  missing.SetPath("");
  EXPECT_EQ(missing.GetSet(), nullptr);
  EXPECT_EQ(missing.GetRandomFile(), "");
}

TEST_F(SoundFileSetTest, ASetLivesWhileAReferenceHoldsIt) {
  // Sets held elsewhere may already be in the cache, so the test compares against this count and
  // not against zero.
  const int before = SoundFileSet::CachedSetCount();
  {
    SoundFileSetRef first;
    first.Set("Data/Sounds/Weapon", "Shot");
    SoundFileSetRef copy(first);
    SoundFileSetRef assigned;
    assigned = copy;
    // The original, the constructed copy and the assigned one each count once. Clearing first and
    // overwriting copy then takes two away and leaves 1.
    EXPECT_EQ(first.GetSet()->refs, 3);
    first.SetSet(nullptr);
    copy = SoundFileSetRef();
    EXPECT_EQ(assigned.GetSet()->refs, 1);
    EXPECT_EQ(SoundFileSet::CachedSetCount(), before + 1);
  }
  EXPECT_EQ(SoundFileSet::CachedSetCount(), before) << "the last reference takes the set out of the cache";
  // Built again, the set searches the disk again.
  WriteDataFile("Data/Sounds/Weapon/Shot_2.wav", "x");
  SoundFileSetRef again;
  again.Set("Data/Sounds/Weapon", "Shot");
  // The three files of the fixture and the new Shot_2.wav make four, which a set kept from before
  // would not know.
  EXPECT_EQ(Files(again).size(), 4u);
}

TEST_F(SoundFileSetTest, PicksGoInOrderOrAtRandomWithoutRepeatingTheLastPick) {
  // A fixed seed gives the random picks below the same course in each run.
  RandomSetSeed(1234);
  SoundFileSetRef sequential("Data/Sounds/Weapon", "Shot", 2, 0.5f, 100.0f);
  EXPECT_EQ(sequential.GetMode(), 2);
  EXPECT_EQ(sequential.GetVolume(), 0.5f);
  EXPECT_EQ(sequential.GetDistance(), 100.0f);
  const std::vector<std::string> shots = Files(sequential);
  // Seven picks from three files run through the places 0, 1, 2, 0, 1, 2, 0, so the order wraps
  // round twice.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(sequential.GetRandomFile(), shots[static_cast<size_t>(i % 3)]) << i;
  SoundFileSetRef random("Data/Sounds/Weapon", "Shot", 1, 1.0f, 250.0f);
  EXPECT_EQ(random.GetMode(), 0) << "modes below 2 are random";
  std::set<std::string> seen;
  std::string last = random.GetRandomFile();
  EXPECT_NE(last, shots.back()) << "the first pick after a reset never takes the last file";
  // Each pick is compared with the one before it, and 200 rounds give all three files ample chance
  // to turn up.
  for (int i = 0; i < 200; ++i) {
    const std::string pick = random.GetRandomFile();
    EXPECT_NE(pick, last);
    seen.insert(pick);
    last = pick;
  }
  EXPECT_EQ(seen.size(), 3u);
  // A copy restarts at the first file.
  sequential.GetRandomFile();
  // After eight picks the original would go on with the third file, so getting the first one shows
  // that the position is not copied.
  SoundFileSetRef copy(sequential);
  EXPECT_EQ(copy.GetRandomFile(), shots.front());
  SoundFileSetRef one;
  one.SetPath("Data/Sounds/Weapon/ShotGun");
  // With a single file there is nothing else to pick, so the rule against repeats gives way and
  // the same file comes each time.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(one.GetRandomFile(), "Data/Sounds/Weapon/ShotGun.wav");
}

// Events 29, 30 and 31 all give DuckOut. The numbers 37 and -1 lie outside the named events and
// must give an empty suffix, not read past the list.
TEST(VoiceEventSuffixTest, TheDuckOutEventsShareOneSoundAndOthersHaveNone) {
  const std::pair<int, const char*> cases[] = {{0, "_CantShoot_Ally"}, {19, "_TakeBreath"}, {27, "_Climb_Hang"},
                                               {28, "DuckIn"},          {29, "DuckOut"},     {30, "DuckOut"},
                                               {31, "DuckOut"},         {36, "WallStart"},   {37, ""},
                                               {-1, ""}};
  for (const auto& [event, suffix] : cases) EXPECT_EQ(VoiceEventSuffix(event), suffix) << event;
}

}  // namespace
}  // namespace rorirur_test
