// Time attacks booted through the engine: the player rides one lap alone,
// the run is recorded, and a faster run becomes the best ghost that the next
// time attack on the track plays.
#include <gtest/gtest.h>

#include "games/GameEngine/LocalisedText.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Status/HUDKelvoLapSplitTime.h"
#include "race/HUD/Widgets/Status/HUDKelvoRank.h"

#include <cstdio>

#include <string>
#include <vector>

#include "ChallengeTestClasses.h"
#include "tests/race/GameModes/RaceModeFixture.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeAttack.h"

namespace kelvo_test {
namespace {

constexpr float kAttackTick = 1.0f / 60.0f;
// The ghost-gap panel beside the rank, as the common layout holds it.
constexpr const char* kGhostGapLayout =
    "element(\"HUDKelvoCompetitorsGhost\", \"HUDKelvoCompetitorsGhost\") {\n"
    "  element(\"IUIText\", \"T_GhostTime\") {\n"
    "  }\n"
    "}\n";
constexpr const char* kBestGhost = "out/Replay/UsrBest/anna_track_02.rpl";

class TimeAttackScenarioTest : public RaceModeFixture {
 protected:
  void SetUp() override {
    RaceModeFixture::SetUp();
    GhostRecords() = TestGhostRecords{};
    const std::pair<const char*, CRTTI*> served[] = {
        {"GhostHelper", &TestGhost::s_RTTI},           {"HUDManagerKelvo", &TestHudManager::s_RTTI},
        {"HUDManager", &TestHudManager::s_RTTI},
        {"CAchievementsManager", &TestAchievements::s_RTTI}};
    for (const auto& [name, record] : served) names.names[name] = record;
    // The file path of the best ghost, not the in-memory store.
    g_DeveloperOptions.UseGhostManager = false;
  }

  GameModeKelvoTimeAttack* Boot(int ghostKind, const std::wstring& profile = L"anna") {
    source.race.mode = 5;
    source.race.opponents = 0;
    source.race.loops = 1;
    source.race.raceName = "track_02.scr";
    source.race.ghostKind = ghostKind;
    // The game prepares the race, and so loads its ghost, as the level
    // loads: the player's name is in the profile the game started with.
    UseProfileNamed(profile);
    WriteDataFile(kRankOnlyHudPath, std::string(kRankOnlyHudLayout) + kGhostGapLayout);
    auto* mode = dynamic_cast<GameModeKelvoTimeAttack*>(BootRace(10));
    if (!mode) return nullptr;
    // The real rank, shown, so that the mode's hiding of it tells.
    rank = mode->GetHUDManager() ? mode->GetHUDManager()->GetRank() : nullptr;
    if (rank) rank->ShowComponent();
    ghostPanel = mode->GetHUDManager() ? mode->GetHUDManager()->GetCompetitorsGhost() : nullptr;
    return mode;
  }
  // The profile the developer file names, written with the player's name.
  static void UseProfileNamed(const std::wstring& gamerName) {
    g_BrimelGameState.profileNameOverride = "rider";
    engine::Tools().SetProfileFileName("rider.pro");
    ASSERT_TRUE(engine::Tools().LoadProfile(0));
    ASSERT_TRUE(engine::Tools().SetProfileValueWText("GamerName", gamerName.c_str()));
    ASSERT_TRUE(engine::Tools().SaveProfile(""));
  }
  // One lap in the given time.
  void Ride(GameModeKelvoTimeAttack* mode, float seconds) {
    Racer(mode->GetLocalRacer())->speed = 100000.0f / seconds;
    RunToStart(mode);
    for (int i = 0; i < static_cast<int>((seconds + 5.0f) * 60.0f) && !mode->IsRaceFinished(); ++i) Frames(1);
  }
  static std::vector<uint8_t> ReadFile(const std::string& path) {
    fs::file in;
    if (!in.open(path, fs::kModeRead)) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(in.length()));
    in.read(bytes.data(), bytes.size());
    return bytes;
  }
  static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::file out;
    ASSERT_TRUE(out.open(path, fs::kModeWrite));
    out.write(bytes.data(), bytes.size());
    ASSERT_TRUE(out.close());
  }
  // Frames come at least one sampling period apart, and a frame later at most.
  static void ExpectTenAMinuteSampling(const std::vector<float>& frames) {
    for (size_t i = 1; i < frames.size(); ++i) {
      const float apart = frames[i] - frames[i - 1];
      ASSERT_GE(apart, 0.1f - 1e-3f) << i;
      ASSERT_LE(apart, 0.1f + kAttackTick + 1e-3f) << i;
    }
  }
  // Ends the level as leaving it does: the mode goes with it.
  void LeaveLevel() {
    UninitializeGameScript();
    booted = nullptr;
  }

  HUDKelvoRank* rank = nullptr;
  HUDKelvoCompetitorsGhost* ghostPanel = nullptr;
  static std::string GhostText(const HUDKelvoCompetitorsGhost* panel) {
    const std::wstring& text = panel->GetGhostText()->GetShownText();
    return std::string(text.begin(), text.end());
  }
};

TEST_F(TimeAttackScenarioTest, EachGhostKindLoadsItsFile) {
  struct Case {
    int kind;
    std::wstring profile;
    const char* path;
    // Where a best run missing under the race's name is looked for next:
    // under the name of the level's track ("Track" here).
    const char* trackPath;
  };
  const Case cases[] = {{0, L"anna", "Data/Replay/track_02.rpl", nullptr},
                        {1, L"anna", "Data/Replay/chl_track_02.rpl", nullptr},
                        {2, L"anna", "out/Replay/UsrBest/anna_track_02.rpl", "out/Replay/UsrBest/anna_Track.rpl"},
                        // A name never leads out of the best-ghost folder.
                        {2, L"../../x", "out/Replay/UsrBest/______x_track_02.rpl",
                         "out/Replay/UsrBest/______x_Track.rpl"},
                        {3, L"anna", nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    GameModeKelvoTimeAttack* mode = Boot(c.kind, c.profile);
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->GetRaceState(), race_mode::kPreparing);
    if (c.path) {
      std::vector<std::string> expected{c.path};
      if (c.trackPath) expected.push_back(c.trackPath);
      EXPECT_EQ(GhostRecords().loads, expected) << "no ghost file exists";
    } else {
      EXPECT_TRUE(GhostRecords().loads.empty());
      EXPECT_EQ(mode->GetGhostPlayer(), nullptr);
    }
    TearDown();
    SetUp();
  }
  // Without a profile name the best ghost carries the race name alone.
  EXPECT_EQ(GameModeKelvoTimeAttack::GhostFilePath(2, "track_02", ""), "out/Replay/UsrBest/track_02.rpl");
}

TEST_F(TimeAttackScenarioTest, AFirstRunBecomesTheBestGhostThatTheNextRaceRidesAgainst) {
  GameModeKelvoTimeAttack* mode = Boot(0);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetGameModeType(), 5);
  Ride(mode, 30.0f);
  // No stock ghost on disk: the race had no ghost, and its widgets stayed hidden.
  EXPECT_EQ(mode->GetGhostTime(), 1e8f);
  EXPECT_EQ(mode->GetGhostGap(), 0.0f);
  ASSERT_NE(ghostPanel, nullptr);
  EXPECT_FALSE(ghostPanel->IsVisible());
  ASSERT_NE(rank, nullptr);
  EXPECT_FALSE(rank->IsVisible());
  ASSERT_TRUE(mode->IsRaceFinished()) << "the player's finish ends the race";
  const float first = Racer(mode->GetLocalRacer())->finishTime;
  EXPECT_NEAR(first, 30.0f, 2 * kAttackTick);
  EXPECT_EQ(source.race.ghostKind, 2);
  EXPECT_EQ(mode->GetBestGhostPath(), kBestGhost);
  // Ten frames a second of riding, and the upload of the best time.
  auto* recorder = dynamic_cast<TestGhost*>(mode->GetRecorder());
  ASSERT_NE(recorder, nullptr);
  EXPECT_GT(recorder->frames.size(), 250u);
  ExpectTenAMinuteSampling(recorder->frames);
  EXPECT_TRUE(fs::exists(kBestGhost)) << "written as the run finished, for a restart to race it";
  LeaveLevel();
  const std::vector<uint8_t> ghost = ReadFile(kBestGhost);
  ASSERT_FALSE(ghost.empty());

  TearDown();
  SetUp();
  WriteFile(kBestGhost, ghost);
  mode = Boot(2);
  ASSERT_NE(mode, nullptr);
  Racer(mode->GetLocalRacer())->speed = 100000.0f / 25.0f;
  RunToStart(mode);
  EXPECT_EQ(GhostRecords().loads, std::vector<std::string>{kBestGhost});
  const float ghostTime = mode->GetGhostTime();
  EXPECT_NEAR(ghostTime, first, 0.15f);
  IRaceModeRacer* ghostRacer = mode->GetGhostPlayer()->GetGhostRacer();
  ASSERT_NE(ghostRacer, nullptr);
  EXPECT_TRUE(mode->IsGhostRacer(ghostRacer));
  EXPECT_FALSE(mode->IsGhostRacer(mode->GetLocalRacer()));
  Frames(60);
  ASSERT_NE(ghostPanel, nullptr);
  EXPECT_TRUE(ghostPanel->IsVisible()) << "shown while racing against a ghost";
  // Player and ghost level: the gap is the share of the lap between them.
  Racer(mode->GetLocalRacer())->controller.distance = 20000.0f;
  Racer(ghostRacer)->controller.distance = 30000.0f;
  EXPECT_NEAR(mode->GetGhostGap(), ghostTime * 0.1f, 1e-3f);
  // The panel reads the gap in hundredths, with a plus only when behind.
  const qrv::wstring label = TranslateKey("&HUD_GhostChallenge_Ghost&");
  const std::string prefix(label.c_str(), label.c_str() + label.size());
  const auto shownGap = [&]() {
    const std::string text = GhostText(ghostPanel);
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    const std::string number = text.substr(prefix.size());
    EXPECT_EQ(number.size() - number.find('.'), 3u) << number << ": two decimals";
    return number;
  };
  Frames(1);
  std::string number = shownGap();
  EXPECT_EQ(number[0], '+');
  EXPECT_NEAR(std::stof(number), mode->GetGhostGap(), 0.05f);
  Racer(mode->GetLocalRacer())->controller.distance = 40000.0f;
  Racer(ghostRacer)->controller.distance = 30000.0f;
  Frames(1);
  number = shownGap();
  EXPECT_EQ(number[0], '-');
  EXPECT_NEAR(std::stof(number), mode->GetGhostGap(), 0.05f);
  for (int i = 0; i < 60 * 30 && !mode->IsRaceFinished(); ++i) Frames(1);
  ASSERT_TRUE(mode->IsRaceFinished());
  // The player was faster: the ghost-beaten event, and the ghost keeps its own time.
  auto* achievements = dynamic_cast<TestAchievements*>(g_KelvoManagers.achievementsManager);
  ASSERT_NE(achievements, nullptr);
  EXPECT_EQ(achievements->beaten, std::vector<int>{2});
  EXPECT_EQ(Racer(ghostRacer)->finishTime, 0.0f) << "the race ended before the ghost's time";
}

TEST_F(TimeAttackScenarioTest, OnlyARunFasterThanTheTracksBestReplacesTheBestGhost) {
  struct Case {
    float storedBest;  // seconds; 0 = none
    float ride;
    bool replaced;
  };
  const Case cases[] = {{0.0f, 30.0f, true}, {40.0f, 30.0f, true}, {20.0f, 30.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedBest);
    GameModeKelvoTimeAttack* mode = Boot(2);
    ASSERT_NE(mode, nullptr);
    auto* statistics = dynamic_cast<TestStatistics*>(g_KelvoManagers.statisticsManager);
    ASSERT_NE(statistics, nullptr);
    statistics->SetMapStatistic("track_02.scr", 5, "BEST_TIME", c.storedBest * 100.0f);
    Ride(mode, c.ride);
    ASSERT_TRUE(mode->IsRaceFinished());
    EXPECT_EQ(fs::exists(kBestGhost), c.replaced) << "a new best is on disk as the run finishes";
    // The upload still records this run.
    EXPECT_NEAR(statistics->GetMapStatistic("track_02.scr", 5, "BEST_TIME"), c.ride * 100.0f, 2.0f);
    LeaveLevel();
    EXPECT_EQ(fs::exists(kBestGhost), c.replaced);
    TearDown();
    SetUp();
  }
}

TEST_F(TimeAttackScenarioTest, TheGhostFinishesAtItsRecordedTimeAndTwelveMinutesRecordSevenThousandTwoHundredFrames) {
  GameModeKelvoTimeAttack* mode = Boot(2);
  ASSERT_NE(mode, nullptr);
  TearDown();
  SetUp();
  WriteFile(kBestGhost, TestGhost::Encode({0.1f, 5.0f, 10.0f}));
  mode = Boot(2);
  ASSERT_NE(mode, nullptr);
  // A limit past twelve minutes, as a level may set.
  mode->SetTimeLimit(1000.0f);
  Racer(mode->GetLocalRacer())->speed = 100000.0f / 800.0f;
  RunToStart(mode);
  IRaceModeRacer* ghostRacer = mode->GetGhostPlayer()->GetGhostRacer();
  ASSERT_NE(ghostRacer, nullptr);
  Frames(60 * 10 + 30);
  EXPECT_FLOAT_EQ(Racer(ghostRacer)->finishTime, 10.0f);
  EXPECT_FALSE(mode->IsRaceFinished()) << "only the player's finish ends the race";
  Frames(60 * 710);
  auto* recorder = dynamic_cast<TestGhost*>(mode->GetRecorder());
  ASSERT_NE(recorder, nullptr);
  EXPECT_NEAR(mode->GetRaceTime(), 720.5f, 0.5f);
  // Twelve minutes fit the room the recording was given.
  EXPECT_GT(recorder->frames.size(), 6000u);
  EXPECT_LE(recorder->frames.size(), static_cast<size_t>(race_challenge::kGhostReservedFrames));
  ExpectTenAMinuteSampling(recorder->frames);
  // The developer rewind puts the recording and the clock back.
  g_DeveloperOptions.SandsOfTime = true;
  mode->OnInputKey(57, true);
  EXPECT_NEAR(mode->GetRaceTime(), 710.5f, 0.5f);
  EXPECT_LE(recorder->frames.back(), mode->GetRaceTime());
  EXPECT_EQ(GhostRecords().rewinds, 1);
}

TEST_F(TimeAttackScenarioTest, WithTheGhostStoreTheRunIsKeptInMemoryForTheNextRace) {
  g_DeveloperOptions.UseGhostManager = true;
  GameModeKelvoTimeAttack* mode = Boot(0);
  ASSERT_NE(mode, nullptr);
  Ride(mode, 30.0f);
  ASSERT_EQ(GhostRecords().store.count("track_02"), 1u);
  EXPECT_EQ(source.race.ghostKind, 2);
  EXPECT_FALSE(mode->HasPendingBestGhost());
  LeaveLevel();
  // The store goes with the game: the best run is on disk for the next one.
  EXPECT_TRUE(fs::exists(kBestGhost));
  const auto stored = GhostRecords().store;
  TearDown();
  SetUp();
  GhostRecords().store = stored;
  g_DeveloperOptions.UseGhostManager = true;
  mode = Boot(2);
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetRaceState(), race_mode::kPreparing);
  EXPECT_TRUE(GhostRecords().loads.empty()) << "the stored run, not a file";
  EXPECT_NEAR(mode->GetGhostTime(), 30.0f, 0.15f);
}

TEST_F(TimeAttackScenarioTest, TheDevelopersForcedGhostGoesToTheWriteDirectory) {
  g_DeveloperOptions.ForceGhostSave = true;
  GameModeKelvoTimeAttack* mode = Boot(2);
  ASSERT_NE(mode, nullptr);
  Ride(mode, 20.0f);
  ASSERT_TRUE(mode->IsRaceFinished());
  const std::vector<std::string> forced = fs::search("out", "ForcedGhost*.rpl");
  ASSERT_EQ(forced.size(), 1u);
  std::vector<float> frames;
  EXPECT_TRUE(TestGhost::Decode(ReadFile(forced[0]), frames));
  EXPECT_EQ(frames, dynamic_cast<TestGhost*>(mode->GetRecorder())->frames);
}

TEST_F(TimeAttackScenarioTest, TwoRunsGiveTheSameEvents) {
  std::vector<std::string> logs[2];
  for (auto& log : logs) {
    GameModeKelvoTimeAttack* mode = Boot(0);
    ASSERT_NE(mode, nullptr);
    Ride(mode, 30.0f);
    LeaveLevel();
    log = RaceTestLog();
    TearDown();
    SetUp();
  }
  EXPECT_GT(logs[0].size(), 3u);
  EXPECT_EQ(logs[0], logs[1]);
}

}  // namespace
}  // namespace kelvo_test
