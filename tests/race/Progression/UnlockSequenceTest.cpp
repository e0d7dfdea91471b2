// The unlock sequence: realms and their tracks in opening order, read from
// the sequence script the game's accessor loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/Progression/UnlockSequence.h"
#include "tests/race/Game/KelvoGameFixture.h"

namespace kelvo_test {
namespace {

// The tests write a small script into the fixture's data folder, have the unlock sequence read it,
// and compare the realms, tracks and unlocks it then holds. Each script opens with declarations, a
// name with its parameter types, ahead of the calls that use them. A script written after the
// sequence was fetched is followed by a Reload before anything is checked.
constexpr const char* kDeclarations =
    "!SecondRaceInSequence(s, s)\n!Realm(s)\n!Track(i, i, i)\n!UnlockedTrack(s, i)\n"
    "!UnlockedPart(s)\n!UnlockedPaintJob(s)\n!Other(s)\n";

class UnlockSequenceTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    MakeGame();
  }
  static UnlockSequence* Sequence() { return dynamic_cast<UnlockSequence*>(KelvoGame::GetUnlockSequence()); }
  // Flattens the realms to plain pairs of name and track ids, so one comparison with a literal
  // covers contents and order alike.
  static std::vector<std::pair<std::string, std::vector<int32_t>>> Collect(const UnlockSequence& sequence, bool first) {
    std::vector<std::pair<std::string, std::vector<int32_t>>> out;
    for (const RealmTracks& realm : sequence.CollectTracksByRealm(first)) out.emplace_back(realm.realmName, realm.trackIds);
    return out;
  }
};

TEST_F(UnlockSequenceTest, EachListCollectsItsFlaggedTracksPerRealmAndLeavesOutRealmsWithoutOne) {
  // Written before the first Sequence() call, since no Reload follows here. The Other calls, one
  // of them between two UnlockedPart lines, must not disturb what is collected around them.
  WriteDataFile("Data/Logic/DemoRaces.scr",
                std::string(kDeclarations) +
                    "SecondRaceInSequence(\"Oval\", \"Meadow\")\nOther(\"x\")\n"
                    "Realm(\"Lowlands\")\n{\n  Track(3, 1, 0)\n  {\n    UnlockedTrack(\"Meadow\", 2)\n"
                    "    UnlockedPart(\"atv_frame_02\")\n    UnlockedPaintJob(\"flames\")\n    Other(\"y\")\n"
                    "    UnlockedPart(\"atv_wheels_02\")\n  }\n  Track(5, 1, 1)\n}\n"
                    "Realm(\"Second\")\n{\n  Track(7, 0, 1)\n  Track(8, 0, 0)\n}\n"
                    "Realm(\"Lowlands\")\n{\n  Track(9, 1, 0)\n}\n");
  UnlockSequence* sequence = Sequence();
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence, KelvoGame::GetUnlockSequence()) << "one sequence for the process";
  EXPECT_EQ(sequence->GetSecondRacePair(), (std::pair<std::string, std::string>{"Oval", "Meadow"}));
  ASSERT_EQ(sequence->GetRealms().size(), 3u) << "a realm named twice is two realms";
  const UnlockTrack& first = sequence->GetRealms()[0].tracks[0];
  EXPECT_EQ(first.unlockedTracks, (std::vector<std::pair<std::string, int32_t>>{{"Meadow", 2}}));
  EXPECT_EQ(first.unlockedParts, (std::vector<std::string>{"atv_frame_02", "atv_wheels_02"}));
  EXPECT_EQ(first.unlockedPaintJobs, (std::vector<std::string>{"flames"}));
  using Lists = std::vector<std::pair<std::string, std::vector<int32_t>>>;
  // A track's second parameter puts it in this list: 3, 5 and 9 have 1 there. Tracks 7 and 8 have
  // 0, so Second drops out.
  EXPECT_EQ(Collect(*sequence, true), (Lists{{"Lowlands", {3, 5}}, {"Lowlands", {9}}}));
  // The third parameter decides here: 7 brings Second in, 8 with 0 and 0 is in neither list, and
  // the later Lowlands, holding just 9, drops out.
  EXPECT_EQ(Collect(*sequence, false), (Lists{{"Lowlands", {5}}, {"Second", {7}}}));
}

TEST_F(UnlockSequenceTest, ReloadReadsTheScriptAfreshAndNeitherABareTrackNorAMissingScriptGivesTracks) {
  UnlockSequence* sequence = Sequence();
  ASSERT_NE(sequence, nullptr);
  // No script has been written yet: the sequence exists all the same, but is empty.
  EXPECT_TRUE(sequence->GetRealms().empty());
  EXPECT_TRUE(sequence->CollectTracksByRealm(true).empty());

  WriteDataFile("Data/Logic/DemoRaces.scr", std::string(kDeclarations) + "Realm(\"A\")\n{\n  Track(1, 1, 1)\n}\n");
  sequence->Reload();
  ASSERT_EQ(sequence->GetRealms().size(), 1u);
  sequence->Reload();
  EXPECT_EQ(sequence->GetRealms().size(), 1u) << "a reload replaces, never adds";
  // A track without parameters is track 0 of neither list.
  WriteDataFile("Data/Logic/DemoRaces.scr", "!Realm(s)\n!Track()\nRealm(\"Bare\")\n{\n  Track()\n}\n");
  sequence->Reload();
  ASSERT_EQ(sequence->GetRealms().size(), 1u);
  ASSERT_EQ(sequence->GetRealms()[0].tracks.size(), 1u);
  EXPECT_EQ(sequence->GetRealms()[0].tracks[0].trackId, 0);
  EXPECT_TRUE(sequence->CollectTracksByRealm(true).empty());
  EXPECT_TRUE(sequence->CollectTracksByRealm(false).empty());

  // The sequence still holds Bare at this point, so finding no realms afterwards shows that a
  // reload without a script clears the old ones.
  std::filesystem::remove(dir_ / "data" / "Data/Logic/DemoRaces.scr");
  sequence->Reload();
  EXPECT_TRUE(sequence->GetRealms().empty());
}

}  // namespace
}  // namespace kelvo_test
