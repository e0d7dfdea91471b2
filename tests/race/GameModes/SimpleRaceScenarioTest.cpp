// Whole single-player races with one player and three AI racers, booted
// through the engine and run frame by frame from the preparation to the
// results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RaceModeFixture.h"
#include "platform/engine/media/sound_layer.h"

namespace kelvo_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Length of the whole race over all its loops, so a racer at the constant speed kTotal / 190 is
// home after 190 s.
constexpr float kTotal = 300000.0f;

// Constant speeds in track units per second, for the player and the three AI racers in the order
// AI(mode, i) returns them.
struct Speeds {
  float player, ai0, ai1, ai2;
};

class SimpleRaceScenarioTest : public RaceModeFixture {
 protected:
  // Runs a race to its end from the preparation the game began as the level
  // loaded; the states it went through land in the log.
  GameModeKelvoSimpleRace* RunRace(const Speeds& speeds, std::vector<int>& states) {
    // The race settings go in before BootRace, which makes the mode from them; a test that wants a
    // tournament event likewise sets its flag before calling RunRace.
    source.race.loops = 3;
    source.race.opponents = 3;
    GameModeKelvoSimpleRace* mode = BootRace();
    if (!mode) return nullptr;
    stats = dynamic_cast<TestStatistics*>(g_KelvoManagers.statisticsManager);
    tournament = dynamic_cast<TestTournament*>(KelvoGame::GetTournamentManager());
    if (!stats || !tournament) return nullptr;
    series = Make<TestSeriesMemory>(Module());
    Racer(mode->GetLocalRacer())->speed = speeds.player;
    AI(mode, 0)->speed = speeds.ai0;
    AI(mode, 1)->speed = speeds.ai1;
    AI(mode, 2)->speed = speeds.ai2;
    states = {mode->GetRaceState()};
    // Notes a state only when it differs from the last one noted. It runs once after each frame or
    // call, so of several changes within one frame only the last is kept.
    const auto note = [&states, mode] {
      if (states.back() != mode->GetRaceState()) states.push_back(mode->GetRaceState());
    };
    mode->NotifyOnPreparingEnd();
    note();
    // Waits at most 120 frames, 2 s of race time, for the final countdown; StartRace follows
    // either way.
    for (int i = 0; i < 120 && mode->GetRaceState() != race_mode::kFinalCountdown; ++i) {
      Frames(1);
      note();
    }
    mode->StartRace();
    note();
    // The limit of 42000 frames is 700 s, past the 600 s at which a race nobody finishes is ended
    // by force. Reaching it still returns the mode, so callers check the final state themselves.
    for (int i = 0; i < 60 * 700 && !mode->IsRaceFinished(); ++i) {
      Frames(1);
      note();
    }
    return mode;
  }

  // Filled by RunRace from the game it booted. After a TearDown they are stale until RunRace has
  // run again.
  TestStatistics* stats = nullptr;
  TestSeriesMemory* series = nullptr;
  TestTournament* tournament = nullptr;
};

// At 196 s, when the times still open are estimated, AI 2 has covered 270000 of 300000. At its own
// speed it would need about 217.8 s, so a finish time near 206.8 can only be the estimate.
TEST_F(SimpleRaceScenarioTest, ARaceRunsFromPreparationToResultsWithTheLastAITimeEstimated) {
  std::vector<int> states;
  GameModeKelvoSimpleRace* mode =
      RunRace({kTotal / 190.0f, kTotal / 180.0f, kTotal / 195.0f, 0.9f * kTotal / 196.0f}, states);
  ASSERT_NE(mode, nullptr);
  // The first race of the level waits in the countdown for the tutorial fade.
  EXPECT_EQ(states, (std::vector<int>{1, 2, 4, 5, 6, 7}));
  TestRacer* player = Racer(mode->GetLocalRacer());
  EXPECT_NEAR(AI(mode, 0)->finishTime, 180.0f, 2 * kFrame);
  EXPECT_NEAR(player->finishTime, 190.0f, 2 * kFrame);
  EXPECT_NEAR(AI(mode, 1)->finishTime, 195.0f, 2 * kFrame);
  // Estimated 6 s after the player's finish: a tenth of the race behind.
  EXPECT_NEAR(AI(mode, 2)->finishTime, 206.8f, 0.1f);
  // An estimated time is not marked as simulated; that mark belongs to racers finished by force.
  EXPECT_FALSE(AI(mode, 2)->simulated);
  const std::vector<IRaceModeRacer*> expected = {AI(mode, 0), player, AI(mode, 1), AI(mode, 2)};
  EXPECT_EQ(mode->GetRacers(), expected);
  // Places count from zero: the winner has 0 and the player, second here, has 1.
  for (int place = 0; place < 4; ++place) EXPECT_EQ(expected[place]->GetPlace(), place);
  // Best times are stored in whole hundredths of a second, so 190 s becomes 19000.
  EXPECT_EQ(stats->mapValues.at("track_01/0/BEST_TIME"), std::round(player->finishTime * 100.0f));
  EXPECT_NEAR(stats->mapValues.at("track_01/0/BEST_TIME"), 19000.0f, 2.0f);
  EXPECT_EQ(stats->values["RACES_SECOND"], 1.0f);
  EXPECT_EQ(stats->values["RACES_WON_IN_ROW"], 0.0f);
  EXPECT_EQ(stats->values["RACES_FINISHED"], 1.0f);
  // Checks that the key was never written. Reading it with operator[] would insert a zero and hide
  // the difference.
  EXPECT_EQ(stats->values.count("RACES_WON"), 0u);
  EXPECT_EQ(player->raceEnds, 1);
  // Only the player's laps are heard.
  const auto& sounds = engine::Sound().GetLog();
  const auto heard = [&sounds](const char* name) {
    return std::count_if(sounds.begin(), sounds.end(),
                         [name](const std::string& line) { return line.find(name) != std::string::npos; });
  };
  // Three loops give two lap sounds, since the end of the third plays the finish horns instead.
  EXPECT_EQ(heard("next_lap.wav"), 2);
  EXPECT_EQ(heard("finish_race_horns.wav"), 1);

  mode->BuildResults();
  const RaceResults& results = mode->GetResults();
  ASSERT_EQ(results.entries.size(), 4u);
  EXPECT_EQ(results.entries[0].name, "AI0");
  EXPECT_EQ(results.entries[2].name, "AI1");
  for (int place = 0; place < 4; ++place) EXPECT_EQ(results.entries[place].place, place);
  EXPECT_EQ(results.difficulty, 1);
  EXPECT_TRUE(tournament->recorded.empty()) << "not a tournament event";
}

// The AI racers are home at 180, 195 and 200 s. The player would need 400 s and has covered only
// 195000 of 300000 when the 60 s run out at 260 s.
TEST_F(SimpleRaceScenarioTest, OnceEveryAIIsHomeThePlayerHasSixtySecondsAndATournamentEventRecordsNothing) {
  source.race.tournamentEvent = true;
  std::vector<int> states;
  GameModeKelvoSimpleRace* mode =
      RunRace({kTotal / 400.0f, kTotal / 180.0f, kTotal / 195.0f, kTotal / 200.0f}, states);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(states.back(), race_mode::kFinished);
  TestRacer* player = Racer(mode->GetLocalRacer());
  EXPECT_TRUE(player->simulated);
  // Forced finishers get the simulated time plus a thousandth of a second per place, so place 3
  // adds 0.003.
  EXPECT_FLOAT_EQ(player->finishTime, race_mode::kSimulatedFinishTime + 3 * 0.001f);
  EXPECT_EQ(player->GetPlace(), 3);
  EXPECT_TRUE(mode->IsRaceFinishForced());
  // The countdown ran from the last AI finish (200 s) for 60 s.
  bool forcedAt260 = false;
  for (const std::string& line : RaceTestLog()) {
    if (line.find("finish " + std::string(player->name.begin(), player->name.end())) == std::string::npos) continue;
    // A log line starts with its time, which stof reads up to the first character that is not part
    // of the number. With several matching lines the last one decides.
    forcedAt260 = std::abs(std::stof(line) - 260.0f) < 0.1f;
  }
  EXPECT_TRUE(forcedAt260);
  EXPECT_TRUE(tournament->recorded.empty());
  EXPECT_TRUE(mode->GetStoredResults().entries.empty());
  EXPECT_TRUE(mode->GetResults().forcedFinish);
  EXPECT_EQ(series->ended, 1);
  EXPECT_FALSE(mode->IsForcedFinishCountdownRunning());
}

// Even the fastest racer, at 450 a second, covers only 270000 of 300000 in 600 s, so all four are
// finished by force and rank by distance covered, which here is the order of their speeds.
TEST_F(SimpleRaceScenarioTest, WhenNobodyFinishesTheCountdownStartsAt540AndAllFinishAt600InPlaceOrder) {
  std::vector<int> states;
  GameModeKelvoSimpleRace* mode = RunRace({400.0f, 450.0f, 350.0f, 300.0f}, states);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(states.back(), race_mode::kFinished);
  const std::vector<IRaceModeRacer*> order = {AI(mode, 0), mode->GetLocalRacer(), AI(mode, 1), AI(mode, 2)};
  EXPECT_EQ(mode->GetRacers(), order);
  for (size_t i = 0; i < order.size(); ++i) {
    // The thousandth added per place keeps the simulated times distinct and in the order of the
    // places.
    EXPECT_FLOAT_EQ(order[i]->GetFinishTime(), race_mode::kSimulatedFinishTime + static_cast<float>(i) * 0.001f);
    EXPECT_TRUE(order[i]->IsTimeSimulated());
  }
  int finishes = 0;
  for (const std::string& line : RaceTestLog()) {
    if (line.find(" finish ") == std::string::npos) continue;
    ++finishes;
    EXPECT_NEAR(std::stof(line), 600.0f, 0.1f) << line;
  }
  EXPECT_EQ(finishes, 4);
}

TEST_F(SimpleRaceScenarioTest, ARestartedRaceRunsAgainFromItsGrid) {
  std::vector<int> states;
  GameModeKelvoSimpleRace* mode =
      RunRace({kTotal / 190.0f, kTotal / 180.0f, kTotal / 195.0f, 0.9f * kTotal / 196.0f}, states);
  ASSERT_NE(mode, nullptr);
  ASSERT_TRUE(mode->IsRaceFinished());
  TestRacer* player = Racer(mode->GetLocalRacer());
  mode->ResetForRestart();
  EXPECT_EQ(player->finishTime, 0.0f);
  EXPECT_EQ(player->controller.laps, 0);
  RaceTestLog().clear();
  // The preparation as the level loaded sent the player to the start once
  // already; only the restart's own preparation counts here.
  player->respawns.clear();
  // The first race used the preparation begun by the level load; after a reset it has to be
  // started by hand.
  mode->StartPreparing();
  RunToStart(mode);
  EXPECT_EQ(player->respawns, std::vector<int>{race_mode::kRespawnReset}) << "back to the start";
  // 300 s of frames are enough, as the last time in this line-up is about 206.8 s.
  for (int i = 0; i < 60 * 300 && !mode->IsRaceFinished(); ++i) Frames(1);
  ASSERT_TRUE(mode->IsRaceFinished());
  // The racers keep the speeds RunRace gave them, so the second race must end with the same time
  // and place.
  EXPECT_NEAR(player->finishTime, 190.0f, 2 * kFrame);
  EXPECT_EQ(player->GetPlace(), 1);
  // The statistics outlive the restart and add up: one race from each run makes 2.
  EXPECT_EQ(stats->values["RACES_FINISHED"], 2.0f);
  EXPECT_EQ(stats->values["RACES_SECOND"], 2.0f);
}

TEST_F(SimpleRaceScenarioTest, TwoRunsOfOneRaceGiveTheSameEvents) {
  const Speeds speeds = {kTotal / 190.0f, kTotal / 180.0f, kTotal / 195.0f, 0.9f * kTotal / 196.0f};
  std::vector<int> states;
  ASSERT_NE(RunRace(speeds, states), nullptr);
  // A copy, because the second run writes to the same log.
  const std::vector<std::string> first = RaceTestLog();
  // Ends the first game and sets up a new one inside the test, so the second run boots from
  // scratch and not from a restart.
  TearDown();
  SetUp();
  std::vector<int> again;
  ASSERT_NE(RunRace(speeds, again), nullptr);
  // Guards the comparison below, which two empty logs would also pass.
  EXPECT_GT(first.size(), 10u);
  EXPECT_EQ(RaceTestLog(), first);
  EXPECT_EQ(again, states);
}

}  // namespace
}  // namespace kelvo_test
