// Experience: levels from the thresholds, what a race adds and where, the
// profile's "exp" record, and the garage rewards each level opens.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/Achievements/PendingAwards.h"
#include "tests/race/Game/KelvoGameFixture.h"

namespace kelvo_test {
namespace experience_test {

// Each fixture test runs an ExperienceManager against a GarageDataManager, both fed by small
// scripts written into the test's data folder. Thresholds turn an experience total into a level,
// the level opens garage entries, and notices of what was opened gather in the static
// PendingAwards queue, from which the tests take them back by kind number. The two managers share
// no direct link here: the garage is published through g_KelvoManagers. Settings changed within a
// test need the file rewritten, ClearScriptCache and then ReadSettings, in that order. The last
// test drives the queue alone.
constexpr const char* kSettings = "!Level(i)\n!XPGainBoostFeat(i)\nLevel(100)\nLevel(200)\nXPGainBoostFeat(7)\n"
                                  "Level(300)\nLevel(350)\n";
constexpr const char* kSlots = "!Slot(s)\n!InGameType(s)\nSlot(\"frame\") {\n InGameType(\"frame\")\n}\n";
// One part for each of the levels 1 to 4.
constexpr const char* kParts =
    "!Part(s)\n!Slot(s)\n!IsUnlockedAtLevel(i)\n"
    "Part(\"frame_1\") {\n Slot(\"frame\")\n IsUnlockedAtLevel(1)\n}\n"
    "Part(\"frame_3\") {\n Slot(\"frame\")\n IsUnlockedAtLevel(3)\n}\n"
    "Part(\"frame_4\") {\n Slot(\"frame\")\n IsUnlockedAtLevel(4)\n}\n";
// Mira alone carries a level, so reaching level 4 must announce one rider and leave kai out of the
// notices.
constexpr const char* kDrivers = "!Driver(s, s, s, s, s, s, s, s, s)\n!IsUnlockedAtLevel(i)\n"
                                 "Driver(\"kai\", \"p.msh\", \"\", \"\", \"\", \"\", \"\", \"\", \"\")\n"
                                 "Driver(\"mira\", \"p.msh\", \"\", \"\", \"\", \"\", \"\", \"\", \"\") {\n"
                                 " IsUnlockedAtLevel(4)\n}\n";
// Neither the paint jobs nor the vehicles below name a level in their scripts, unlike the parts
// and drivers. Which level opens them is not data of these files, so the entry names have to stay
// as they are for the rewards to find them.
constexpr const char* kPaintJobs =
    "!PaintJob(s)\nPaintJob(\"paintjob_04\")\nPaintJob(\"paintjob_05\")\nPaintJob(\"paintjob_06\")\n";
// ClassId(2) on single01 is what the new-class notice in the multiplayer test depends on; the
// other vehicles set no class.
constexpr const char* kVehicles = "!Vehicle(s)\n!IsUnlocked(i)\n!IsMultiplayer(i)\n!ClassId(i)\n"
                                  "Vehicle(\"start\") {\n IsUnlocked(1)\n}\n"
                                  "Vehicle(\"single01\") {\n ClassId(2)\n}\nVehicle(\"single02\")\n"
                                  "Vehicle(\"multi06\") {\n IsMultiplayer(1)\n}\n"
                                  "Vehicle(\"multi07\") {\n IsMultiplayer(1)\n}\n";

class ExperienceManagerTest : public KelvoGameFixture {
 protected:
  // The order matters: the profile is loaded and the scripts are on disk before either manager is
  // constructed, and the garage is published before the ExperienceManager exists. The first test
  // relies on this, as it reads thresholds without calling ReadSettings itself.
  void SetUp() override {
    KelvoGameFixture::SetUp();
    engine::Tools().SetProfileFileName("rider.pro");
    ASSERT_TRUE(engine::Tools().LoadProfile(0));
    WriteDataFile(GarageDataManager::kSlotsPath, kSlots);
    WriteDataFile(GarageDataManager::kPartsPath, kParts);
    WriteDataFile(GarageDataManager::kDriversPath, kDrivers);
    WriteDataFile(GarageDataManager::kPaintJobsPath, kPaintJobs);
    WriteDataFile(GarageDataManager::kVehiclesPath, kVehicles);
    WriteDataFile(ExperienceManager::kSettingsPath, kSettings);
    garage = std::make_unique<GarageDataManager>();
    g_KelvoManagers.garageDataManager = garage.get();
    // The queue is static and outlives a fixture, so it is emptied on both sides of a test;
    // otherwise the exact notice counts below could include another test's awards.
    PendingAwards::ResetForTests();
    experience = std::make_unique<ExperienceManager>();
  }
  void TearDown() override {
    PendingAwards::ResetForTests();
    KelvoGameFixture::TearDown();
  }
  // Dereferences the lookup unchecked, so the name must be one from kParts; VehicleOpen likewise
  // needs a name from kVehicles.
  const PartDefinition& Part(const char* name) const { return *garage->FindPart(name); }
  bool VehicleOpen(const char* name) const { return garage->FindVehicle(name)->flags[0] != 0; }
  // Writes raw bytes straight into the profile, past SaveExperience, so that a test can plant
  // records of a wrong length or with totals the manager would not write.
  static void StoreRecord(const std::vector<uint8_t>& bytes) {
    engine::Tools().SetProfileValueBinary("exp", bytes.data(), static_cast<int>(bytes.size()));
  }
  static std::vector<uint8_t> StoredRecord() {
    const int size = engine::Tools().GetProfileValueBinarySize("exp");
    // A size of zero or below becomes an empty vector instead of a huge unsigned length, so a
    // missing record compares as no bytes.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(size, 0)));
    if (size > 0) engine::Tools().GetProfileValueBinary("exp", bytes.data(), size);
    return bytes;
  }

  // Members are destroyed in reverse order, so with the garage declared first the experience
  // manager goes before it.
  std::unique_ptr<GarageDataManager> garage;
  std::unique_ptr<ExperienceManager> experience;
};

TEST_F(ExperienceManagerTest, LevelsCoverTheThresholdsInTurnAndTheLevelTotalsEndAtTheCap) {
  // XPGainBoostFeat stands between two Level lines in kSettings, which shows that the thresholds
  // are gathered across other commands.
  EXPECT_EQ(experience->GetThresholds(), (std::vector<int32_t>{100, 200, 300, 350})) << "in script order";
  EXPECT_EQ(experience->GetBoostFeatGain(), 7);
  WriteDataFile(ExperienceManager::kSettingsPath, "!Level(i)\nLevel(100)\nLevel(200)\nLevel(300)\n");
  ClearScriptCache();
  experience->ReadSettings();
  ASSERT_EQ(experience->GetThresholds(), (std::vector<int32_t>{100, 200, 300}));
  // Each threshold is the cost of one level, not a running total: 100, 200 and 300 put the level
  // boundaries at 100, 300 and 600. So 299 is still level 1, and 350 is level 2 although it
  // exceeds the largest single threshold.
  const struct {
    int32_t total, level;
  } kLevels[] = {{0, 0}, {99, 0}, {100, 1}, {299, 1}, {300, 2}, {350, 2}, {599, 2}, {600, 3},
                 {ExperienceManager::kExperienceCap, 3}};
  for (const auto& c : kLevels) EXPECT_EQ(experience->GetLevelOf(c.total), c.level) << c.total;
  // The argument is the level being completed: level 0 ends at 100 and level 2 at 100 + 200 + 300
  // = 600. Level 3 has no threshold after it, so its end is the cap.
  EXPECT_EQ(experience->GetExperienceForLevel(0), 100);
  EXPECT_EQ(experience->GetExperienceForLevel(2), 600);
  EXPECT_EQ(experience->GetExperienceForLevel(3), ExperienceManager::kExperienceCap);

  // No settings: no levels, and every level is out of reach.
  WriteDataFile(ExperienceManager::kSettingsPath, "");
  ClearScriptCache();
  experience->ReadSettings();
  EXPECT_EQ(experience->GetLevelOf(5000), 0);
  EXPECT_EQ(experience->GetExperienceForLevel(0), ExperienceManager::kExperienceCap);
}

TEST_F(ExperienceManagerTest, ARaceAddsItsExperienceToItsOwnTotalUpToTheCap) {
  const int32_t cap = ExperienceManager::kExperienceCap;
  // The race fields are, in order, the mode type, whether it was a network race, whether the
  // player finished, and the experience gained. The network flag picks which of the two totals
  // grows; the other must stay untouched. In the cap case, cap - 9 + 25 passes the cap by 16, so
  // the total stops at the cap, 16 is reported as overflow and the earned figure remains the full
  // 25. A total already at the cap turns the whole gain into overflow.
  const struct {
    const char* what;
    IRaceExperienceBadges::RaceEnd race;
    int32_t single, multi, single_after, multi_after, earned, overflow;
  } kCases[] = {
      {"single player", {0, false, true, 40}, 10, 5, 50, 5, 40, 0},
      {"network", {0, true, true, 40}, 10, 5, 10, 45, 40, 0},
      {"capture the flag", {ExperienceManager::kCaptureTheFlag, false, true, 40}, 10, 5, 10, 5, 0, 0},
      {"not finished", {0, false, false, 40}, 10, 5, 10, 5, 0, 0},
      {"to the cap", {0, false, true, 25}, cap - 9, 0, cap, 0, 25, 16},
      {"wide sum", {0, false, true, 2000000000}, cap, 0, cap, 0, 2000000000, 2000000000},
  };
  for (const auto& c : kCases) {
    experience->ResetRace();
    experience->SetExperience(c.single, c.multi);
    experience->OnBadgesRaceEnd(c.race);
    EXPECT_EQ(experience->GetSingleExperience(), c.single_after) << c.what;
    EXPECT_EQ(experience->GetMultiExperience(), c.multi_after) << c.what;
    EXPECT_EQ(experience->GetRaceExperience(), c.earned) << c.what;
    EXPECT_EQ(experience->GetOverflow(), c.overflow) << c.what;
    // An unfinished race earns nothing yet still counts as evaluated, while capture the flag is
    // passed over entirely and leaves the flag unset.
    EXPECT_EQ(experience->IsRaceEvaluated(), c.race.modeType != ExperienceManager::kCaptureTheFlag) << c.what;
  }
  // Evaluated once: a second report of the same race adds nothing.
  experience->ResetRace();
  experience->SetExperience(0, 0);
  experience->OnBadgesRaceEnd({0, false, true, 30});
  experience->OnBadgesRaceEnd({0, false, true, 30});
  EXPECT_EQ(experience->GetSingleExperience(), 30);
  // Feat kinds 3 and 4 both count as boost feats, hence two. They are added after the evaluation
  // so that the race start has a non-zero count to clear along with the flag and the race's
  // experience.
  experience->OnBadgeFeat(3, 1.0f);
  experience->OnBadgeFeat(4, 1.0f);
  EXPECT_EQ(experience->GetBoostFeatsInRace(), 2);
  experience->OnBadgesRaceStart();
  EXPECT_FALSE(experience->IsRaceEvaluated());
  EXPECT_EQ(experience->GetBoostFeatsInRace(), 0);
  EXPECT_EQ(experience->GetRaceExperience(), 0);
}

TEST_F(ExperienceManagerTest, TheExpRecordHoldsMultiplayerThenSinglePlayerAndABadOneGivesNothing) {
  // Every byte differs, so a swapped total or a wrong byte order would show. SetExperience takes
  // single player first, but the record puts multiplayer first, each as four bytes with the lowest
  // first.
  experience->SetExperience(0x01020304, 0x0A0B0C0D);
  experience->SaveExperience();
  EXPECT_EQ(StoredRecord(), (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A, 0x04, 0x03, 0x02, 0x01}));

  StoreRecord({10, 0, 0, 0, 20, 0, 0, 0});
  experience->LoadExperience();
  EXPECT_EQ(experience->GetMultiExperience(), 10);
  EXPECT_EQ(experience->GetSingleExperience(), 20);

  // One byte too many, one too few, and none: a record is accepted at exactly eight bytes, and the
  // first two are refused even though they begin with plausible totals.
  const std::vector<std::vector<uint8_t>> kBad{{10, 0, 0, 0, 20, 0, 0, 0, 0}, {10, 0, 0, 0, 20, 0, 0}, {}};
  for (const auto& bytes : kBad) {
    // Starting from 1 and 1 proves that a refused record resets both totals rather than leaving
    // the old ones in place.
    experience->SetExperience(1, 1);
    StoreRecord(bytes);
    experience->LoadExperience();
    EXPECT_EQ(experience->GetMultiExperience(), 0) << bytes.size();
    EXPECT_EQ(experience->GetSingleExperience(), 0) << bytes.size();
  }
  // A total past the cap in an edited record is cut to it.
  StoreRecord({0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0});
  experience->LoadExperience();
  EXPECT_EQ(experience->GetMultiExperience(), ExperienceManager::kExperienceCap);
}

TEST_F(ExperienceManagerTest, ALoadedLevelOpensItsRewardsSilentlyAndARaceLevelMarksThemNewWithOneNotice) {
  WriteDataFile(ExperienceManager::kSettingsPath, "!Level(i)\nLevel(100)\nLevel(100)\nLevel(100)\nLevel(100)\n");
  ClearScriptCache();
  experience->ReadSettings();
  // 44 + 1 * 256 = 300, which meets three thresholds of 100 exactly.
  StoreRecord({0, 0, 0, 0, 44, 1, 0, 0});  // single player 300: level 3
  experience->LoadExperience();
  ASSERT_EQ(experience->GetSingleLevel(), 3);
  EXPECT_TRUE(Part("frame_1").unlocked && Part("frame_3").unlocked);
  EXPECT_FALSE(Part("frame_1").newlyUnlocked || Part("frame_3").newlyUnlocked);
  EXPECT_FALSE(Part("frame_4").unlocked);
  EXPECT_TRUE(VehicleOpen("single01") && VehicleOpen("single02"));
  EXPECT_TRUE(garage->FindPaintJob("paintjob_05")->unlocked && garage->FindPaintJob("paintjob_06")->unlocked);
  EXPECT_FALSE(garage->FindPaintJob("paintjob_06")->newlyUnlocked);
  // Loading restores what was earned earlier, so it must not queue notices again; a loaded profile
  // would otherwise announce old rewards at each start.
  for (int kind : {6, 8, 10, 11, 12}) EXPECT_EQ(PendingAwards::HasAwards(kind, -1), 0) << kind;

  experience->ResetRace();
  // 300 + 100 = 400 reaches level 4 through a race, the path that does mark entries as new and
  // queue notices.
  experience->OnBadgesRaceEnd({0, false, true, 100});
  ASSERT_EQ(experience->GetSingleLevel(), 4);
  EXPECT_TRUE(Part("frame_4").unlocked && Part("frame_4").newlyUnlocked);
  EXPECT_FALSE(Part("frame_3").newlyUnlocked) << "only the level just reached";
  const std::vector<PendingAward> levels = PendingAwards::TakeAwards(6, 0, "", -1);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].title, qrv::wstring(L"4"));
  const std::vector<PendingAward> riders = PendingAwards::TakeAwards(12, 0, "", -1);
  ASSERT_EQ(riders.size(), 1u);
  EXPECT_EQ(riders[0].name, "mira");
  EXPECT_EQ(riders[0].icon, "icon_rewards_mira");
  EXPECT_EQ(PendingAwards::HasAwards(8, -1), 0) << "the vehicles were open already";
}

TEST_F(ExperienceManagerTest, MultiplayerRewardsComeAtEveryOtherLevelFromTheThird) {
  WriteDataFile(ExperienceManager::kSettingsPath, "!Level(i)\nLevel(10)\nLevel(10)\nLevel(10)\nLevel(10)\nLevel(10)\n");
  ClearScriptCache();
  experience->ReadSettings();
  // With thresholds of 10, the totals stand for levels 2 to 5. Level 3 opens multi06, level 4
  // opens nothing further and level 5 opens multi07.
  const struct {
    int32_t multi;
    bool multi06, multi07;
  } kCases[] = {{20, false, false}, {30, true, false}, {40, true, false}, {50, true, true}};
  for (const auto& c : kCases) {
    experience->SetExperience(0, c.multi);
    // SetExperience is followed by an explicit ApplyLevelRewards because the test sets totals
    // directly, without a race end or a load to apply them.
    experience->ApplyLevelRewards(false);
    EXPECT_EQ(VehicleOpen("multi06"), c.multi06) << c.multi;
    EXPECT_EQ(VehicleOpen("multi07"), c.multi07) << c.multi;
  }
  EXPECT_FALSE(VehicleOpen("single01")) << "no single-player level";
  // A single-player reward above the player's classes is also told as a
  // new class.
  experience->SetExperience(10, 50);
  experience->ApplyLevelRewards(false);
  EXPECT_TRUE(VehicleOpen("single01"));
  EXPECT_EQ(PendingAwards::HasAwards(10, -1), 1);
  const std::vector<PendingAward> vehicles = PendingAwards::TakeAwards(8, 0, "", -1);
  // The notices have gathered over the whole test: multi06, multi07 and single01. Multi06
  // qualified in four of the calls but is queued once, since an entry that is already open is not
  // announced again.
  ASSERT_EQ(vehicles.size(), 3u);
  EXPECT_EQ(vehicles[0].icon, "icon_rewards_multi06");
}

TEST_F(ExperienceManagerTest, GrantNextLevelCompletesTheCurrentLevel) {
  experience->SetExperience(120, 0);  // level 1 of 100, 200, 300, 350
  experience->ApplyLevelRewards(true);
  // The total is raised to the end of level 1, 100 + 200 = 300, not by the level's full cost,
  // which would give 320.
  experience->GrantNextLevel();
  EXPECT_EQ(experience->GetSingleExperience(), 300);
  EXPECT_EQ(experience->GetSingleLevel(), 2);
}

// This test has no fixture, so it resets the shared queue itself. The second argument of
// TakeAwards limits how many are taken, with 0 for no limit.
TEST(PendingAwardsTest, AwardsAreTakenByGroupNewestFirstWithoutAGroupAndByNameForKindThirteen) {
  PendingAwards::ResetForTests();
  EXPECT_TRUE(PendingAwards::TakeAwards(3, 5, "", -1).empty());
  EXPECT_EQ(PendingAwards::HasAwards(3, -1), 0) << "no entry left behind";
  PendingAwards::AddAward(1, L"a", "", "a", 5);
  PendingAwards::AddAward(1, L"b", "", "b", 2);
  PendingAwards::AddAward(1, L"c", "", "c", 2);
  EXPECT_EQ(PendingAwards::HasAwards(1, 2), 2);
  // The limit of 10 would allow all three awards, but a single call takes from one group: b and c
  // leave together in the order they were added, and a stays behind.
  std::vector<PendingAward> taken = PendingAwards::TakeAwards(1, 10, "", -1);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].name, "b");
  EXPECT_EQ(PendingAwards::HasAwards(1, 5), 1) << "the other group stays";
  PendingAwards::AddAward(2, L"", "", "old");
  PendingAwards::AddAward(2, L"", "", "new");
  // These two were added without a group, and a limit of 1 takes the later one, leaving the older
  // for the next call.
  taken = PendingAwards::TakeAwards(2, 1, "", -1);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].name, "new");
  EXPECT_EQ(PendingAwards::TakeAwards(2, 0, "", -1).size(), 1u);
  for (const char* name : {"y", "x", "y"}) PendingAwards::AddAward(13, L"", "", name);
  // For kind 13 the name selects the awards: both y entries go, although x was added between them,
  // and an empty name then takes what is left.
  taken = PendingAwards::TakeAwards(13, 0, "y", -1);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].name, "y");
  EXPECT_EQ(taken[1].name, "y");
  taken = PendingAwards::TakeAwards(13, 0, "", -1);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].name, "x");
  PendingAwards::ResetForTests();
}

}  // namespace experience_test
}  // namespace kelvo_test
