// The leaderboards on the bundled Oval, raced by the game's own quads: the
// game reads the bundled board table at start-up, a race's end writes the
// general boards to the online service started by the engine switch, and
// rank and row reads answer on the next frame; without the switch nothing is
// written, a rank read ends on the game's frame after its timeout, and the
// race runs on.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/online_service.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/SettingsKelvo.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/Online/LeaderboardFaces.h"
#include "race/Progression/Online/LeaderboardHelper.h"
#include "race/Progression/Online/LeaderboardStatistics.h"
#include "race/Progression/Online/LiveSpaKelvoData.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace leaderboard_game_test {

struct MenuScreen : engine::online::IStatsReadListener {
  // As the main menu does with what the initial read brings.
  void OnStatsRead(int readKind, const engine::online::StatsResults& results) override {
    kinds.push_back(readKind);
    Leaderboard::ApplyReadOffsets(results);
  }
  std::vector<int> kinds;
};

struct RankScreen : ILeaderboardRankScreen {
  bool IsScreenVisible() const override { return true; }
  void OnRankRead() override { ++reads; }
  void OnRankReadTimeout() override { ++timeouts; }
  int reads = 0;
  int timeouts = 0;
};

class LeaderboardGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    names.names.erase("KelvoStatisticsManager");
    // One lap against one rider keeps the race short.
    std::string races = BundledDataText("Data/Logic/Modes/SimpleRace/races.scr");
    for (const auto& [from, to] : {std::pair{"AICount(9)", "AICount(1)"}, std::pair{"Loops(3)", "Loops(1)"}}) {
      const size_t at = races.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      races.replace(at, std::string(from).size(), to);
    }
    ownDataFiles.push_back({"Data/Logic/Modes/SimpleRace/races.scr", races});
  }
  void TearDown() override {
    OvalRaceFixture::TearDown();
    Leaderboard::ClearDefinitions();
  }
  // The signed-in rider, whose statistics the game keeps.
  static void SignIn() {
    engine::Tools().SetProfileFileName("rider.pro");
    ASSERT_TRUE(engine::Tools().LoadProfile(0));
    // The rider keeps this race to himself: with the service on, it would
    // otherwise go looking for an online session and host one.
    ASSERT_NE(g_pSettings, nullptr);
    g_pSettings->m_MpFromSpOptionSet = 1;
    g_pSettings->m_MpFromSpOption = 0;
  }
  static KelvoStatisticsManager* Statistics() {
    return dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  }
  static LeaderboardStatistics* Ranks() {
    return dynamic_cast<LeaderboardStatistics*>(g_KelvoManagers.leaderboardStatistics);
  }
  static LeaderboardHelper* Helper() { return dynamic_cast<LeaderboardHelper*>(g_KelvoManagers.leaderboardHelper); }
  // The settings choose a board by its id, as the region choice does.
  static void Choose(const Leaderboard& board) {
    auto* settings = dynamic_cast<SettingsKelvo*>(g_pSettings);
    ASSERT_NE(settings, nullptr);
    settings->OnRegionHook(board.onlineId);
    ASSERT_EQ(settings->GetLeaderboardName(), board.name);
  }
  // The player's row as the service keeps it; none when never written.
  static std::optional<engine::online::StatsRow> OwnRow(int32_t board) {
    for (const auto& row : engine::Online().ReadBoard(board)) {
      if (row.playerId == engine::Online().GetLocalPlayerId()) return row;
    }
    return std::nullopt;
  }
  void RaceToTheEnd(GameModeKelvo* mode) {
    RunToStart(mode);
    ASSERT_TRUE(mode->IsRacing());
    RunRaceDriven(mode, 400.0f);
    ASSERT_TRUE(mode->IsRaceFinished());
  }
};

TEST_F(LeaderboardGameTest, WithTheServiceARacesEndWritesTheGeneralBoardsAndReadsAnswerNextFrame) {
  levelSwitch = "-online -level";
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  ASSERT_TRUE(engine::Online().IsEnabled());
  ASSERT_EQ(Leaderboard::GetDefinitions().size(), 12u) << "the bundled table";
  ASSERT_TRUE(Ranks() && Helper()) << "the game made the real readers";
  SignIn();
  Leaderboard* won = Leaderboard::FindByName("wonsingle");
  ASSERT_NE(won, nullptr);
  EXPECT_EQ(Leaderboard::FindByName("europe_north")->parent, Leaderboard::FindByName("europe"));
  EXPECT_EQ(Leaderboard::GetTitle(*Leaderboard::FindById(12)),
            std::wstring(TranslateKey("&StuntChallenge&").c_str()) + L" - " + TranslateKey("&Race_Oval&").c_str());

  // The platform shows 12 wins from before; the game counts 5 of its own.
  Statistics()->UpdateMapStatistic(5, STAT_RACES_WON, "", kStatisticAll, kSinglePlayer, false);
  engine::online::StatsWriteRequest earlier;
  earlier.playerId = engine::Online().GetLocalPlayerId();
  earlier.score = 12;
  CLiveSpaKelvoData::Instance().AddScoreToView(earlier, won->onlineId);
  ASSERT_TRUE(engine::Online().WriteStats(earlier));
  MenuScreen menu;
  for (int i = 0; i < 20 && !won->readFlag; ++i) {
    Leaderboard::RequestInitialRead(&menu);
    Frames(1);
  }
  ASSERT_TRUE(won->readFlag);
  EXPECT_EQ(won->readOffset, 7);
  Statistics()->UpdateMapStatistic(6, STAT_RACES_WON, "", kStatisticAll, kSinglePlayer, false);

  RaceToTheEnd(mode);
  std::vector<Leaderboard*> general;
  Leaderboard::GetGeneralLeaderboards(general);
  ASSERT_EQ(general.size(), 7u);
  int written = 0;
  for (const Leaderboard* board : general) {
    const int32_t value = Leaderboard::GetGeneralValue(board->generalKind, board->generalType) + board->readOffset;
    const std::optional<engine::online::StatsRow> row = OwnRow(board->onlineId);
    if (value <= 0) {
      EXPECT_FALSE(row) << board->name << ": a board scoring 0 is not written";
      continue;
    }
    ASSERT_TRUE(row) << board->name;
    EXPECT_EQ(row->value, value) << board->name;
    ++written;
  }
  const engine::online::StatsRow none;
  EXPECT_EQ(OwnRow(won->onlineId).value_or(none).value, 13) << "the sixth local win on top of what the platform showed";
  const Leaderboard* podium = Leaderboard::FindByName("podiumsingl_multi");
  EXPECT_EQ(OwnRow(podium->onlineId).value_or(none).value, 1) << "second of two";
  // The race-place badge pays single-player experience, so the single and
  // the combined experience boards are written too; the multiplayer one is not.
  EXPECT_EQ(written, 4);
  EXPECT_TRUE(OwnRow(Leaderboard::FindByName("xpsingle")->onlineId));
  EXPECT_FALSE(OwnRow(Leaderboard::FindByName("xpmulti")->onlineId));

  // A rank read on the chosen board answers on the next frame, never inside the request.
  Choose(*won);
  Ranks()->Reset();
  RankScreen best;
  Ranks()->RequestBestRead(won->onlineId, &best);
  EXPECT_EQ(best.reads, 0);
  Frames(1);
  EXPECT_EQ(best.reads, 1);
  EXPECT_FALSE(Ranks()->IsReadPending());
  EXPECT_EQ(Ranks()->FindEntry(won->onlineId)->lastRank, 1);
  EXPECT_EQ(Ranks()->FindEntry(won->onlineId)->bestRank, 1);

  // The rows around the player reach the helper's listeners the same way.
  MenuScreen results;
  ASSERT_TRUE(Helper()->AddListener(&results));
  ASSERT_TRUE(engine::Online().RequestRead(won->onlineId, engine::online::ReadMode::kAroundPlayer,
                                           engine::Online().GetLocalPlayerId(), {}, 10, Helper(),
                                           LeaderboardHelper::kReadAroundPlayer));
  Frames(1);
  EXPECT_EQ(results.kinds, (std::vector<int>{1}));
  EXPECT_EQ(Helper()->GetAroundPlayerRows().ownRow, 0);
  Helper()->RemoveListener(&results);
}

TEST_F(LeaderboardGameTest, WithoutTheServiceNothingIsWrittenAndARankReadEndsOnTheGamesFrame) {
  uint32_t clock = 0;
  engine::Online().SetClock([&clock] { return clock; });
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  ASSERT_FALSE(engine::Online().IsEnabled());
  SignIn();
  Statistics()->UpdateMapStatistic(5, STAT_RACES_WON, "", kStatisticAll, kSinglePlayer, false);
  MenuScreen menu;
  Leaderboard::RequestInitialRead(&menu);
  EXPECT_EQ(engine::Online().PendingCount(), 0u);

  RaceToTheEnd(mode);
  EXPECT_TRUE(mode->GetLocalRacer()->HasFinished());
  Leaderboard* won = Leaderboard::FindByName("wonsingle");
  ASSERT_NE(won, nullptr);
  // Where the switch would have kept the boards, the race's end left nothing.
  engine::Online().Enable(engine::online::kDefaultFolder);
  EXPECT_TRUE(engine::Online().ReadBoard(won->onlineId).empty());
  engine::Online().Disable();
  Choose(*won);
  Ranks()->Reset();
  RankScreen best;
  Ranks()->RequestBestRead(won->onlineId, &best);
  clock += LeaderboardStatistics::kReadTimeoutMs;
  Frames(1);
  EXPECT_TRUE(Ranks()->IsReadPending());
  clock += 1;
  Frames(1);
  EXPECT_FALSE(Ranks()->IsReadPending());
  EXPECT_EQ(best.timeouts, 1);
  EXPECT_EQ(best.reads, 0);
  EXPECT_EQ(Ranks()->FindEntry(won->onlineId)->lastRank, -1);
  EXPECT_TRUE(menu.kinds.empty());
  Frames(30);
  EXPECT_TRUE(mode->IsRaceFinished()) << "the game runs on";
}

}  // namespace leaderboard_game_test
}  // namespace ai_test
