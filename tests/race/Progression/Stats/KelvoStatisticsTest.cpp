// The statistics: names, map names, masks and the update rules, then the
// store of the values in the player's profile.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/filesystem/crash_log.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "tests/race/Game/KelvoGameFixture.h"

namespace kelvo_test {
namespace {

constexpr const char* kMaskDeclaration = "!Statistic(s, s, s, s, s, i)\n";
constexpr const char* kRaceDeclarations = "!Race(s)\n!DLCMask(i)\n";

class KelvoStatisticsTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    SignIn("rider.pro");
    WriteDataFile("Races.scr", std::string(kRaceDeclarations) + "Race(\"Oval\")\nRace(\"Tropic 1\") { DLCMask(0) }\n");
  }
  void TearDown() override {
    if (manager) manager->OnDestroy();
    manager.reset();
    KelvoGameFixture::TearDown();
  }
  static void SignIn(const char* profile) {
    engine::Tools().SetProfileFileName(profile);
    ASSERT_TRUE(engine::Tools().LoadProfile(0));
  }
  KelvoStatisticsManager& Make(const std::string& masks) {
    WriteDataFile("Data/Logic/Statistic_Masks.scr", kMaskDeclaration + masks);
    ClearScriptCache();
    manager = std::make_unique<KelvoStatisticsManager>();
    manager->OnCreate();
    return *manager;
  }
  static std::vector<uint8_t> Blob(const char* name) {
    const int size = engine::Tools().GetProfileValueBinarySize(name);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(size, 0)));
    if (size > 0) engine::Tools().GetProfileValueBinary(name, bytes.data(), size);
    return size < 0 ? std::vector<uint8_t>{0xEE} : bytes;
  }
  static void Store(const char* name, const std::vector<uint8_t>& bytes) {
    engine::Tools().SetProfileValueBinary(name, bytes.data(), static_cast<int>(bytes.size()));
  }
  std::unique_ptr<KelvoStatisticsManager> manager;
};

TEST_F(KelvoStatisticsTest, NamesAndMapNamesFollowTheTables) {
  EXPECT_EQ(GetStatisticName(23), "GATES");
  EXPECT_EQ(GetStatisticName(28), "UNKNOWN");
  EXPECT_EQ(StatisticFromName("BEST_TIME"), STAT_BEST_TIME);
  EXPECT_EQ(StatisticFromName("Best_Time"), 255);
  EXPECT_EQ(PlayerKindFromName("MPlayer"), kMultiPlayer);
  EXPECT_EQ(PlayerKindFromName("splayer"), kAnyPlayer);
  const std::pair<const char*, const char*> names[] = {
      {"Data/Maps/Oval/Oval.exp", "Oval.exp"},
      {"levels\\mp\\mp_tropic_01", "Tropic 1"},
      {"mp_tropic_01", "Tropic 1"},
      {"MP_tropic_01", "MP_tropic_01"},  // the multiplayer test is case-sensitive
      {"mp_ab_1", "A 1"},
      {"mp_a_1", "mp_a_1"},  // too short to rebuild: left as it is
      {"mp", "mp"},
      {"", ""},
  };
  for (const auto& [given, expected] : names) {
    std::string name = given;
    MakeStatisticMapName(name);
    EXPECT_EQ(name, expected) << given;
  }
  ASSERT_EQ(LoadStatisticsRaceList(), 2u);
  EXPECT_EQ(FindStatisticMapIndex("data/maps/oval"), 0);
  EXPECT_EQ(FindStatisticMapIndex("mp_tropic_01"), 1);
  EXPECT_EQ(FindStatisticMapIndex("MP_tropic_01"), 255);
  EXPECT_EQ(GetStatisticMapName(1), "Tropic 1");
  EXPECT_EQ(GetStatisticMapName(2), "");
}

TEST_F(KelvoStatisticsTest, AReportUpdatesExactlyTheKeysItsMasksDerive) {
  KelvoStatisticsManager& stats = Make("Statistic(\"RACES_WON\", \"X\", \"S\", \"-\", \"S\", 2)\n");
  stats.BindToCurrentPlayer();
  stats.UpdateMapStatistic(1, STAT_RACES_WON, "mp_tropic_01", 0, kSinglePlayer, true);
  EXPECT_EQ(stats.GetValues(), (std::map<StatisticKey, uint32_t>{{MakeStatisticKey(3, 255, 0, 0), 1}}));
  // The query names its key exactly, and lower-cases the map first.
  stats.UpdateMapStatistic(7, STAT_RACES_WON, "MP_tropic_01", 0, kSinglePlayer, false);
  EXPECT_EQ(stats.GetMapStatistic(STAT_RACES_WON, "MP_tropic_01", 0, kSinglePlayer), 0u)
      << "the update kept the upper-case name apart: no race";
  EXPECT_EQ(stats.GetMapStatistic(STAT_RACES_WON, "", 0, kSinglePlayer), 7u);
  stats.UpdateMapStatistic(9, STAT_RACES_WON, "mp_tropic_01", 0, kSinglePlayer, false);
  EXPECT_EQ(stats.GetMapStatistic(STAT_RACES_WON, "MP_TROPIC_01", 0, kSinglePlayer), 9u);
}

TEST_F(KelvoStatisticsTest, EachStatisticAggregatesByItsRule) {
  struct Case {
    int statistic;
    uint32_t stored, reported, expected;
  } cases[] = {
      {STAT_STUNT_POINTS, 4000000000u, 294967295u, 0xFFFFFFFFu},
      {STAT_STUNT_POINTS, 4000000000u, 294967296u, 0xFFFFFFFFu},
      {STAT_STUNT_POINTS, 3, 4, 7},
      {STAT_BEST_TIME, 0, 5000, 5000},
      {STAT_BEST_TIME, 5000, 0, 5000},
      {STAT_BEST_TIME, 5000, 6000, 5000},
      {STAT_BEST_TIME, 5000, 4000, 4000},
      {STAT_BEST_JUMP, 30, 10, 30},
      {STAT_BEST_JUMP, 30, 40, 40},
      {STAT_RACES_WON_IN_ROW, 5, 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AggregateStatistic(c.statistic, c.stored, c.reported), c.expected)
        << GetStatisticName(c.statistic) << " " << c.stored << " + " << c.reported;
  }
  // Through a mask: the first report is stored as it is, the rest aggregate.
  KelvoStatisticsManager& masked = Make("Statistic(\"STUNT_POINTS\", \"X\", \"X\", \"-\", \"X\", 4)\n"
                                        "Statistic(\"BEST_TIME\", \"X\", \"X\", \"-\", \"X\", 4)\n");
  masked.BindToCurrentPlayer();
  for (uint32_t value : {4000000000u, 300000000u}) masked.UpdateStatistic(value, STAT_STUNT_POINTS);
  EXPECT_EQ(masked.GetStatistic(STAT_STUNT_POINTS, 255), 0xFFFFFFFFu) << "a sum stops at the top";
  for (uint32_t value : {0u, 5000u, 0u, 6000u, 4000u}) masked.UpdateStatistic(value, STAT_BEST_TIME);
  EXPECT_EQ(masked.GetStatistic(STAT_BEST_TIME, 255), 4000u) << "the smallest time that is not 0";
}

TEST_F(KelvoStatisticsTest, AGateIsAStuntForEveryMaskOfTheGates) {
  KelvoStatisticsManager& stats = Make(
      "Statistic(\"GATES\", \"X\", \"X\", \"-\", \"X\", 4)\n"
      "Statistic(\"GATES\", \"X\", \"X\", \"-\", \"S\", 4)\n"
      "Statistic(\"STUNTS\", \"X\", \"X\", \"-\", \"X\", 4)\n");
  stats.BindToCurrentPlayer();
  stats.AddStatistic("GATES", 1.0f);
  EXPECT_EQ(stats.GetValues(), (std::map<StatisticKey, uint32_t>{{MakeStatisticKey(23, 255, 255, 255), 1},
                                                                  {MakeStatisticKey(23, 255, 255, 2), 1},
                                                                  {MakeStatisticKey(21, 255, 255, 255), 2}}));
  // A name the table does not know changes nothing.
  stats.AddStatistic("SOMERSAULTS", 1.0f);
  stats.SetStatistic("gates", 5.0f);
  EXPECT_EQ(stats.GetValues().size(), 3u);
  EXPECT_FLOAT_EQ(stats.GetStatistic("STUNTS"), 2.0f);
  EXPECT_FALSE(stats.IsClean());
}

TEST_F(KelvoStatisticsTest, BadMaskSizesAndOverlongRaceListsAreCutWithALogLine) {
  std::string races = kRaceDeclarations;
  for (int i = 0; i < 260; ++i) races += "Race(\"R" + std::to_string(i) + "\")\n";
  WriteDataFile("Races.scr", races);
  fs::crashlog::Capture log;
  EXPECT_EQ(LoadStatisticsRaceList(), 255u);
  EXPECT_EQ(GetStatisticMapName(254), "R254");
  EXPECT_NE(log.text().find("more than 255 races"), std::string::npos);
  KelvoStatisticsManager& stats = Make(
      "Statistic(\"GATES\", \"X\", \"X\", \"-\", \"X\", 0)\n"
      "Statistic(\"GATES\", \"X\", \"X\", \"-\", \"S\", 5)\n"
      "Statistic(\"GATES\", \"S\", \"X\", \"-\", \"X\", 1)\n"
      "Statistic(\"STUNTS\", \"X\", \"X\", \"-\", \"X\", 4)\n");
  EXPECT_NE(log.text().find("mask of GATES with size 0 refused"), std::string::npos);
  EXPECT_NE(log.text().find("mask of GATES with size 5 refused"), std::string::npos);
  stats.BindToCurrentPlayer();
  stats.AddStatistic("GATES", 1.0f);
  EXPECT_EQ(stats.GetValues(), (std::map<StatisticKey, uint32_t>{{MakeStatisticKey(23, 255, 255, 255), 1},
                                                                  {MakeStatisticKey(21, 255, 255, 255), 1}}))
      << "only the third gate mask counts";
}

// ---- the store ----

constexpr const char* kStoreMasks =
    "Statistic(\"RACES_WON\", \"X\", \"X\", \"-\", \"X\", 2)\n"
    "Statistic(\"BEST_TIME\", \"S\", \"S\", \"-\", \"X\", 4)\n";

TEST_F(KelvoStatisticsTest, TheStoredKeysFollowTheStatisticThenMapModeAndKindAndSetTheBlobLayout) {
  KelvoStatisticsManager& stats = Make(kStoreMasks);
  stats.BindToCurrentPlayer();
  std::vector<StatisticKey> expected;
  for (uint8_t map = 0; map < 2; ++map) {
    for (uint8_t mode = 0; mode < 13; ++mode) expected.push_back(MakeStatisticKey(1, map, mode, 255));
  }
  expected.push_back(MakeStatisticKey(3, 255, 255, 255));
  EXPECT_EQ(stats.GetStoredKeys(), expected);

  stats.UpdateMapStatistic(70000, STAT_RACES_WON, "", 255, 255, false);
  stats.UpdateMapStatistic(0x01020304, STAT_BEST_TIME, "Tropic 1", 12, 255, false);
  stats.Save();
  const std::vector<uint8_t> st = Blob("St");
  ASSERT_EQ(st.size(), 106u);
  EXPECT_EQ(std::vector<uint8_t>(st.begin() + 100, st.end()), (std::vector<uint8_t>{4, 3, 2, 1, 0xFF, 0xFF}))
      << "the last time, then 70000 clamped to two bytes";
  EXPECT_EQ(Blob("StX"), std::vector<uint8_t>{0xEE}) << "no content race: no second blob";
  EXPECT_TRUE(stats.IsClean());

  // Read back into a fresh manager, byte for byte.
  KelvoStatisticsManager& again = Make(kStoreMasks);
  again.BindToCurrentPlayer();
  EXPECT_EQ(again.GetMapStatistic(STAT_BEST_TIME, "mp_tropic_01", 12, 255), 0x01020304u);
  EXPECT_EQ(again.GetStatistic(STAT_RACES_WON, 255), 0xFFFFu);
}

// The bundled race list as it shipped before the Frontier joined it.
constexpr const char* kFourRaceList =
    "!Race(s)\n!DLCMask(i)\n"
    "Race(\"tropic_oval\") { DLCMask(0) }\nRace(\"tropic_meadow\") { DLCMask(0) }\n"
    "Race(\"zambia_quarry\") { DLCMask(0) }\nRace(\"Dunes\") { DLCMask(0) }\n";

// The bundled race list once named its races after their tracks. A profile
// stored then holds its values by race number, so under the renamed list it
// loads whole, every value under the race at the same place.
TEST_F(KelvoStatisticsTest, AProfileStoredUnderTheTrackNamedRacesLoadsUnderTheBundledRegionNames) {
  WriteDataFile("Races.scr", std::string(kRaceDeclarations) +
                                 "Race(\"Oval\") { DLCMask(0) }\nRace(\"Meadow\") { DLCMask(0) }\n"
                                 "Race(\"Quarry\") { DLCMask(0) }\nRace(\"Dunes\") { DLCMask(0) }\n");
  KelvoStatisticsManager& before = Make(kStoreMasks);
  before.BindToCurrentPlayer();
  const struct {
    const char *stored, *renamed;
    uint32_t time;
  } races[] = {{"Oval", "tropic_oval", 6120}, {"Meadow", "tropic_meadow", 7345}, {"Quarry", "zambia_quarry", 9001},
               {"Dunes", "Dunes", 4400}};
  for (const auto& race : races) before.UpdateMapStatistic(race.time, STAT_BEST_TIME, race.stored, 0, 255, true);
  before.Save();
  const std::vector<uint8_t> stored = Blob("St");
  ASSERT_FALSE(stored.empty());

  std::ifstream bundled(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Races.scr");
  ASSERT_TRUE(bundled.is_open());
  WriteDataFile("Races.scr", std::string(std::istreambuf_iterator<char>(bundled), {}));
  KelvoStatisticsManager& after = Make(kStoreMasks);
  fs::crashlog::Capture log;
  after.BindToCurrentPlayer();
  EXPECT_TRUE(log.lines().empty()) << "the stored layout fits the renamed list";
  EXPECT_EQ(Blob("St_Damaged"), std::vector<uint8_t>{0xEE}) << "nothing set aside";
  for (const auto& race : races) {
    EXPECT_EQ(after.GetMapStatistic(STAT_BEST_TIME, race.renamed, 0, 255), race.time) << race.renamed;
  }
  after.Save();
  KelvoStatisticsManager& again = Make(kStoreMasks);
  again.BindToCurrentPlayer();
  for (const auto& race : races) {
    EXPECT_EQ(again.GetMapStatistic(STAT_BEST_TIME, race.renamed, 0, 255), race.time) << race.renamed;
  }

  // The renamed list of those four races alone has the very layout: the
  // profile is written back byte for byte.
  Store("St", stored);
  WriteDataFile("Races.scr", kFourRaceList);
  KelvoStatisticsManager& renamed = Make(kStoreMasks);
  renamed.BindToCurrentPlayer();
  EXPECT_TRUE(renamed.IsClean());
  renamed.Save();
  EXPECT_EQ(Blob("St"), stored) << "written back byte for byte";
}

// ---- a profile stored before the Frontier ----

constexpr const char* kVeteranFixture = ZX_TEST_DATA_DIR "/profiles/veteran_four_races.pro";

// What the veteran rode in those days, reported as the race modes report.
struct VeteranResult {
  uint32_t value;
  int statistic;
  const char* race;
  uint8_t mode, kind;
};
constexpr VeteranResult kVeteranResults[] = {
    {61234, STAT_BEST_TIME, "tropic_oval", 0, kSinglePlayer},
    {59870, STAT_BEST_TIME, "tropic_oval", 4, kSinglePlayer},
    {73455, STAT_BEST_TIME, "tropic_meadow", 0, kMultiPlayer},
    {90110, STAT_BEST_TIME, "zambia_quarry", 2, kSinglePlayer},
    {44012, STAT_BEST_TIME, "Dunes", 0, kSinglePlayer},
    {1, STAT_RACES_WON, "tropic_oval", 0, kSinglePlayer},
    {1, STAT_RACES_WON, "Dunes", 0, kSinglePlayer},
    {1, STAT_RACES_FINISHED, "zambia_quarry", 2, kSinglePlayer},
    {1, STAT_RACES_FINISHED, "Dunes", 0, kMultiPlayer},
    {1, STAT_RACES_ENTERED, "tropic_meadow", 0, kMultiPlayer},
    {812, STAT_MAX_POINTS, "zambia_quarry", 2, kSinglePlayer},
    {264000, STAT_TIME_TOTAL, "", kStatisticAll, kAnyPlayer},
    {37, STAT_STUNTS, "", kStatisticAll, kAnyPlayer},
};

std::string BundledMasks() {
  std::ifstream in(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Logic/Statistic_Masks.scr");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A loaded profile holds every stored key, most of them 0.
std::map<StatisticKey, uint32_t> Kept(const std::map<StatisticKey, uint32_t>& values) {
  std::map<StatisticKey, uint32_t> kept;
  for (const auto& [key, value] : values) {
    if (value != 0) kept.emplace(key, value);
  }
  return kept;
}

class KelvoStatisticsVeteranTest : public KelvoStatisticsTest {
 protected:
  // The bundled masks alone; Make adds the declaration the file has already.
  // The veteran saved before the masks grew by the races entered per kind
  // of play (the last mask of the file): `veteransDay` leaves it out.
  KelvoStatisticsManager& MakeBundled(bool veteransDay = false) {
    std::string masks = BundledMasks();
    if (veteransDay) {
      const size_t at = masks.rfind("Statistic(\"RACES_ENTERED\", \"X\", \"X\", \"-\", \"S\"");
      if (at != std::string::npos) masks.erase(at, masks.find('\n', at) + 1 - at);
    }
    WriteDataFile("Data/Logic/Statistic_Masks.scr", masks);
    ClearScriptCache();
    if (manager) manager->OnDestroy();
    manager = std::make_unique<KelvoStatisticsManager>();
    manager->OnCreate();
    return *manager;
  }
  // The values the veteran's results make under the four-race list, from a
  // profile of no statistics.
  std::map<StatisticKey, uint32_t> FourRaceValues() {
    WriteDataFile("Races.scr", kFourRaceList);
    KelvoStatisticsManager& stats = MakeBundled(true);
    SignIn("fresh.pro");
    stats.BindToCurrentPlayer();
    for (const VeteranResult& r : kVeteranResults) {
      stats.UpdateMapStatistic(r.value, r.statistic, r.race, r.mode, r.kind, true);
    }
    return Kept(stats.GetValues());
  }
  void SignInAsVeteran() {
    const std::filesystem::path profiles = dir_ / "Profiles";
    std::filesystem::create_directories(profiles);
    std::filesystem::copy_file(kVeteranFixture, profiles / "veteran.pro",
                               std::filesystem::copy_options::overwrite_existing);
    SignIn("veteran.pro");
  }
};

// Makes tests/data/profiles/veteran_four_races.pro: the veteran's results
// stored by the game under the four-race list. It is disabled: the fixture
// stands for profiles players saved before the Frontier, so it is made once
// and never again by later code.
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='KelvoStatisticsVeteranTest.DISABLED_*'
TEST_F(KelvoStatisticsVeteranTest, DISABLED_WritesTheVeteransFourRaceProfile) {
  ASSERT_FALSE(FourRaceValues().empty());
  manager->Save();
  ASSERT_TRUE(engine::Tools().SaveProfile(""));
  std::filesystem::path made;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
    if (entry.path().filename() == "fresh.pro") made = entry.path();
  }
  ASSERT_FALSE(made.empty());
  std::filesystem::create_directories(std::filesystem::path(kVeteranFixture).parent_path());
  std::filesystem::copy_file(made, kVeteranFixture, std::filesystem::copy_options::overwrite_existing);
}

std::string BundledRaceList() {
  std::ifstream in(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Races.scr");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The race list grew by the Frontier after players had saved their profiles:
// a profile of the four races loads whole under it, every value where it
// was, and the new race's statistics start empty and are stored with the
// rest from the next save on.
TEST_F(KelvoStatisticsVeteranTest, AProfileSavedBeforeTheFrontierLoadsWholeAndTheFrontierStartsEmpty) {
  const std::map<StatisticKey, uint32_t> before = FourRaceValues();
  SignInAsVeteran();
  manager->BindToCurrentPlayer();
  ASSERT_EQ(Kept(manager->GetValues()), before) << "the fixture holds the veteran's results";
  const std::vector<uint8_t> stored = Blob("St");

  WriteDataFile("Races.scr", BundledRaceList());
  KelvoStatisticsManager& stats = MakeBundled();
  fs::crashlog::Capture log;
  stats.BindToCurrentPlayer();
  ASSERT_GT(GetStatisticsRaceList().size(), 4u);
  ASSERT_EQ(FindStatisticMapIndex("tropic_frontier"), 4) << "the old races keep their places";
  EXPECT_TRUE(log.lines().empty()) << log.text();
  EXPECT_EQ(Blob("St_Damaged"), std::vector<uint8_t>{0xEE}) << "nothing set aside";
  EXPECT_EQ(Kept(stats.GetValues()), before) << "every value where it was, none under the Frontier";
  EXPECT_FALSE(stats.IsClean()) << "the profile still holds the four-race layout";

  stats.UpdateMapStatistic(65000, STAT_BEST_TIME, "tropic_frontier", 0, kSinglePlayer, true);
  stats.Save();
  EXPECT_GT(Blob("St").size(), stored.size()) << "written in the five-race layout";
  const std::map<StatisticKey, uint32_t> after = stats.GetValues();
  KelvoStatisticsManager& again = MakeBundled();
  again.BindToCurrentPlayer();
  EXPECT_EQ(Kept(again.GetValues()), Kept(after));
  EXPECT_EQ(again.GetMapStatistic(STAT_BEST_TIME, "tropic_frontier", 0, 255), 65000u);
  EXPECT_EQ(again.GetMapStatistic(STAT_BEST_TIME, "Dunes", 0, 255), 44012u);
}

// Only a shorter list is read as an older layout: a profile of more races
// than the list knows (saved by a later game) is no layout of it, and is set
// aside whole rather than cut to fit.
TEST_F(KelvoStatisticsVeteranTest, AProfileOfMoreRacesThanTheListIsSetAsideNotCut) {
  WriteDataFile("Races.scr", BundledRaceList());
  KelvoStatisticsManager& later = MakeBundled();
  later.BindToCurrentPlayer();
  for (const VeteranResult& r : kVeteranResults) later.UpdateMapStatistic(r.value, r.statistic, r.race, r.mode, r.kind, true);
  later.UpdateMapStatistic(65000, STAT_BEST_TIME, "tropic_frontier", 0, kSinglePlayer, true);
  later.Save();
  const std::vector<uint8_t> stored = Blob("St");

  WriteDataFile("Races.scr", kFourRaceList);
  KelvoStatisticsManager& stats = MakeBundled();
  fs::crashlog::Capture log;
  stats.BindToCurrentPlayer();
  EXPECT_TRUE(stats.GetValues().empty());
  EXPECT_NE(log.text().find("the statistics \"St\""), std::string::npos) << log.text();
  EXPECT_EQ(Blob("St_Damaged"), stored);
}

TEST_F(KelvoStatisticsTest, ABlobOfAnotherLayoutIsDroppedAndRewrittenWhileTheContentBlobIsKept) {
  Store("St", std::vector<uint8_t>(10, 7));
  const std::vector<uint8_t> content{9, 8, 7, 6, 5};
  Store("StX", content);
  KelvoStatisticsManager& stats = Make(kStoreMasks);
  fs::crashlog::Capture log;
  stats.BindToCurrentPlayer();
  EXPECT_TRUE(stats.GetValues().empty()) << "ten bytes are no layout of these masks";
  EXPECT_FALSE(stats.IsClean());
  // Told once, naming the blob, and kept aside as it came.
  const std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("the statistics \"St\"") != std::string::npos; }),
            1);
  EXPECT_EQ(Blob("St_Damaged"), std::vector<uint8_t>(10, 7));
  stats.UpdateStatistic(2, STAT_RACES_WON);
  stats.Save();
  const std::vector<uint8_t> st = Blob("St");
  ASSERT_EQ(st.size(), 106u);
  EXPECT_EQ(st[104], 2);
  // "StX" is kept as read past a wrong "St".
  EXPECT_EQ(Blob("StX"), content);
  KelvoStatisticsManager& again = Make(kStoreMasks);
  again.BindToCurrentPlayer();
  EXPECT_EQ(again.GetStatistic(STAT_RACES_WON, 255), 2u);
  again.Save();
  EXPECT_EQ(Blob("StX"), content) << "written back byte for byte without content packs";
}

// Races finished are kept per race, mode and player kind and as one grand
// total, with no total per kind: a kind's count is the sum of what is kept
// for it, also after the profile is read back; a counter that keeps its
// kind total (the wins) reads that total and is not counted twice.
TEST_F(KelvoStatisticsTest, AKindsFinishesAreTheSumOfTheRacesKeptForItAndSurviveTheStore) {
  const std::string masks =
      "Statistic(\"RACES_WON\", \"X\", \"X\", \"-\", \"S\", 2)\n"
      "Statistic(\"RACES_WON\", \"S\", \"S\", \"-\", \"S\", 2)\n"
      "Statistic(\"RACES_FINISHED\", \"X\", \"X\", \"-\", \"X\", 2)\n"
      "Statistic(\"RACES_FINISHED\", \"S\", \"S\", \"-\", \"S\", 2)\n";
  KelvoStatisticsManager& stats = Make(masks);
  stats.BindToCurrentPlayer();
  const size_t keys = stats.GetStoredKeys().size();
  stats.UpdateMapStatistic(1, STAT_RACES_FINISHED, "Oval", 0, kSinglePlayer, true);
  stats.UpdateMapStatistic(1, STAT_RACES_FINISHED, "Oval", 0, kSinglePlayer, true);
  stats.UpdateMapStatistic(1, STAT_RACES_FINISHED, "Tropic 1", 2, kSinglePlayer, true);
  stats.UpdateMapStatistic(1, STAT_RACES_FINISHED, "Oval", 0, kMultiPlayer, true);
  stats.UpdateMapStatistic(1, STAT_RACES_WON, "Oval", 0, kSinglePlayer, true);
  stats.UpdateMapStatistic(1, STAT_RACES_WON, "Tropic 1", 2, kSinglePlayer, true);
  EXPECT_EQ(stats.GetStatistic(STAT_RACES_FINISHED, kSinglePlayer), 3u);
  EXPECT_EQ(stats.GetStatistic(STAT_RACES_FINISHED, kMultiPlayer), 1u);
  EXPECT_EQ(stats.GetStatistic(STAT_RACES_FINISHED, kStatisticAll), 4u);
  EXPECT_EQ(stats.GetStatistic(STAT_RACES_WON, kSinglePlayer), 2u);
  EXPECT_EQ(stats.GetStatistic(STAT_RACES_WON, kMultiPlayer), 0u);
  stats.Save();

  KelvoStatisticsManager& again = Make(masks);
  again.BindToCurrentPlayer();
  EXPECT_EQ(again.GetStoredKeys().size(), keys) << "the stored layout is the masks' alone";
  EXPECT_EQ(again.GetStatistic(STAT_RACES_FINISHED, kSinglePlayer), 3u);
  EXPECT_EQ(again.GetStatistic(STAT_RACES_FINISHED, kMultiPlayer), 1u);
  EXPECT_EQ(again.GetStatistic(STAT_RACES_WON, kSinglePlayer), 2u);
}

TEST_F(KelvoStatisticsTest, AnotherPlayerSigningInIsLoadedBeforeAReportApplies) {
  KelvoStatisticsManager& stats = Make(kStoreMasks);
  stats.BindToCurrentPlayer();
  stats.UpdateStatistic(5, STAT_RACES_WON);
  stats.Save();
  ASSERT_TRUE(engine::Tools().SaveProfile(""));
  SignIn("other.pro");
  stats.UpdateStatistic(1, STAT_RACES_WON);
  EXPECT_EQ(stats.GetStatistic(STAT_RACES_WON, 255), 1u) << "the first player's wins stay theirs";
  SignIn("rider.pro");
  stats.UpdateStatistic(1, STAT_RACES_WON);
  EXPECT_EQ(stats.GetStatistic(STAT_RACES_WON, 255), 6u);
}

TEST_F(KelvoStatisticsTest, LoadingWithoutASignedInPlayerLeavesTheValuesEmptyWithALogLine) {
  KelvoStatisticsManager& stats = Make(kStoreMasks);
  fs::crashlog::Capture log;
  stats.Load();
  EXPECT_NE(log.text().find("[KelvoStatisticsManager::Load] Player not signed in. Statistics will not be loaded."),
            std::string::npos);
  stats.Commit();
  EXPECT_NE(log.text().find("KelvoStatisticsManager::Save: Gracz nie jest zalogowany"), std::string::npos);
  EXPECT_FALSE(stats.IsBound());
}

}  // namespace
}  // namespace kelvo_test
