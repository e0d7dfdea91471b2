// Eliminator races with one player and three AI racers, booted through the
// engine and run frame by frame until one racer is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/race/GameModes/RaceModeFixture.h"
#include "race/GameModes/Multiplayer/GameModeKelvoEliminator.h"

namespace kelvo_test {
namespace {

// Each test writes an elimination script, boots the mode from it, gives the racers fixed speeds
// and steps frames, so who runs last is known beforehand. Boot must come first, since it fills ai
// and yields the mode the other helpers take; SetSpeeds then precedes RunToStart. Expected times
// come from adding up the script's seconds, with tolerances mostly counted in ticks because an
// elimination can land only on a frame. Two tests boot twice, with TearDown and SetUp in between.
constexpr float kTick = 1.0f / 60.0f;

class EliminatorScenarioTest : public RaceModeFixture {
 protected:
  // Puts the two command declarations ahead of the script, so a caller passes only the calls.
  // Returns null when the booted mode is of another type, which callers check before going on.
  GameModeKelvoEliminator* Boot(const std::string& script) {
    WriteDataFile("Eliminator.scr", "!WarmUpTime(f)\n!AddTime(f)\n" + script);
    source.race.mode = 9;
    source.race.opponents = 3;
    auto* mode = dynamic_cast<GameModeKelvoEliminator*>(BootRace());
    if (!mode) return nullptr;
    ai = dynamic_cast<TestAIManager*>(mode->GetAIManager());
    return mode;
  }
  // Player second fastest; AI 2 slowest, then AI 1.
  void SetSpeeds(GameModeKelvoEliminator* mode, float player) {
    // At 25 the player lies between AI 0 and AI 1; at 5 it falls behind AI 2 and runs last.
    Racer(mode->GetLocalRacer())->speed = player;
    AI(mode, 0)->speed = 30.0f;
    AI(mode, 1)->speed = 20.0f;
    AI(mode, 2)->speed = 10.0f;
  }
  void RunUntilFinished(GameModeKelvoEliminator* mode, int seconds = 300) {
    // The frame cap, 60 * 300 = 18000 by default, ends the loop even if the race never finishes,
    // so returning is no proof of a finish.
    for (int i = 0; i < 60 * seconds && !mode->IsRaceFinished(); ++i) Frames(1);
  }
  // Finds AI racers among the eliminated too.
  static TestRacer* AI(GameModeKelvoEliminator* mode, int index) {
    // A position in the racer list is not an AI number, and the list order shifts with
    // eliminations, so the match is on aiIndex.
    for (int i = 0; i < mode->GetRacerCount(); ++i) {
      TestRacer* racer = Racer(mode->GetRacer(i));
      if (racer && racer->aiIndex == index) return racer;
    }
    return nullptr;
  }
  TestAIManager* ai = nullptr;
};

const char* const kFourThirties = "WarmUpTime(10.0)\nAddTime(30.0)\nAddTime(30.0)\nAddTime(30.0)\nAddTime(30.0)\n";

TEST_F(EliminatorScenarioTest, TheLastRacerGoesEveryThirtySecondsAndTheSurvivorGetsFifteenMore) {
  GameModeKelvoEliminator* mode = Boot(kFourThirties);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetLoopsToFinish(), 99);
  mode->SetLoopsToFinish(3);
  EXPECT_EQ(mode->GetLoopsToFinish(), 99) << "nobody finishes by laps";
  SetSpeeds(mode, 25.0f);
  RunToStart(mode);
  EXPECT_EQ(mode->GetIntervals().size(), 4u);
  RunUntilFinished(mode);
  ASSERT_TRUE(mode->IsRaceFinished());
  TestRacer* player = Racer(mode->GetLocalRacer());
  // Countdowns start after the 10 s warm-up, each in the frame after the last elimination.
  EXPECT_NEAR(AI(mode, 2)->finishTime, 40.0f, 3 * kTick);
  EXPECT_NEAR(AI(mode, 1)->finishTime, 70.0f, 4 * kTick);
  // 10 + 3 * 30 = 100. The tolerance widens by a tick per elimination because each one starts the
  // next countdown a frame later.
  EXPECT_NEAR(player->finishTime, 100.0f, 5 * kTick);
  // Measured against the player's own time instead of the clock, so no frame drift enters and the
  // tolerance can be tight: about 115 here.
  EXPECT_NEAR(AI(mode, 0)->finishTime, player->finishTime + 15.0f, 1e-3f);
  // Three eliminations settle four racers, yet the fourth interval must not be left over either.
  EXPECT_EQ(mode->GetIntervals().size(), 0u);
  EXPECT_TRUE(mode->IsPlayerEliminated());
  // Places count from zero, so 1 is second.
  EXPECT_EQ(mode->GetPlayerEliminatedPlace(), 1);
  EXPECT_FALSE(player->rendered);
  EXPECT_TRUE(AI(mode, 0)->rendered);
  // Counts and lookups include the eliminated, in place order from the survivor.
  EXPECT_EQ(mode->GetRacerCount(), 4);
  EXPECT_EQ(mode->GetRacerCountAgain(), 1);
  EXPECT_EQ(mode->GetEliminatedCount(), 3);
  const std::vector<IRaceModeRacer*> order = {AI(mode, 0), player, AI(mode, 1), AI(mode, 2)};
  for (int place = 0; place < 4; ++place) {
    EXPECT_EQ(mode->GetRacerOrNull(place), order[place]);
    EXPECT_EQ(order[place]->GetPlace(), place);
  }
  EXPECT_EQ(mode->GetRacerOrNull(4), nullptr);
  // GetRacer goes by list position, where the first racer out follows the survivor;
  // GetRacerOrNull(1) above goes by place and gives the player instead.
  EXPECT_EQ(mode->GetRacer(1), AI(mode, 2)) << "eliminated in elimination order";
  EXPECT_TRUE(mode->IsEliminated(player));
  EXPECT_FALSE(mode->IsEliminated(AI(mode, 0)));
  mode->BuildResults();
  ASSERT_EQ(mode->GetResults().entries.size(), 4u);
  EXPECT_EQ(mode->GetResults().entries[0].name, "AI0");
  EXPECT_EQ(mode->GetResults().entries[3].name, "AI2");
  EXPECT_EQ(mode->GetResults().entries[3].place, 3);
}

TEST_F(EliminatorScenarioTest, TheWarningPlaysOnlyWhileThePlayerIsLastInTheFinalTwelveSeconds) {
  GameModeKelvoEliminator* mode = Boot("AddTime(30.0)\nAddTime(30.0)\n");
  ASSERT_NE(mode, nullptr);
  SetSpeeds(mode, 5.0f);
  RunToStart(mode);
  bool heardEarly = false;
  // Without a warm-up the 30 s countdown starts at once: 17 s in, 13 s remain, just outside the
  // twelve.
  for (int i = 0; i < 60 * 17; ++i) {
    Frames(1);
    heardEarly = heardEarly || mode->IsWarningSoundPlaying();
  }
  EXPECT_FALSE(heardEarly);
  // At 19 s only 11 s remain.
  Frames(60 * 2);
  EXPECT_TRUE(mode->IsWarningSoundPlaying());
  RunUntilFinished(mode, 40);
  EXPECT_TRUE(mode->IsPlayerEliminated());
  EXPECT_FALSE(mode->IsWarningSoundPlaying());
  // Then the others are timed from the last place up: one interval, then the survivor's 15 s.
  mode->SimulateAITimes();
  const float out = Racer(mode->GetLocalRacer())->finishTime;
  EXPECT_NEAR(out, 30.0f, 3 * kTick);
  // With a race time of 30, this chain puts AI 2 at about 60, AI 1 at 75 and AI 0 at 90.
  EXPECT_NEAR(AI(mode, 2)->finishTime, mode->GetRaceTime() + 30.0f, 0.1f);
  EXPECT_NEAR(AI(mode, 1)->finishTime, AI(mode, 2)->finishTime + 15.0f, 1e-3f);
  EXPECT_NEAR(AI(mode, 0)->finishTime, AI(mode, 1)->finishTime + 15.0f, 1e-3f);
}

TEST_F(EliminatorScenarioTest, AWarmUpEndingWithThePlayerLastGrowsBySecondsUpToTen) {
  GameModeKelvoEliminator* mode = Boot("WarmUpTime(5.0)\nAddTime(30.0)\n");
  ASSERT_NE(mode, nullptr);
  SetSpeeds(mode, 5.0f);
  RunToStart(mode);
  // Zero-based, so 3 is last of four. It has to be set before the warm-up runs out, when the
  // extension is decided.
  ai->playerPlace = 3;
  Frames(60 * 5 + 30);
  EXPECT_GT(mode->GetWarmUpTimeLeft(), 0.0f);
  // 5.5 s have run against 5 s of warm-up plus one added second, so about 0.5 s is left.
  EXPECT_NEAR(mode->GetWarmUpExtension(), 1.0f, 1e-3f);
  // 25.5 s in total outlasts the longest warm-up, 5 + 10 = 15 s, but not the 30 s interval after
  // it, so nobody is out yet.
  Frames(60 * 20);
  EXPECT_NEAR(mode->GetWarmUpExtension(), 10.0f, 1e-3f);
  EXPECT_LE(mode->GetWarmUpTimeLeft(), 0.0f);
  EXPECT_EQ(mode->GetEliminatedCount(), 0);
}

TEST_F(EliminatorScenarioTest, WithoutIntervalsNobodyIsEliminatedAndARestartBringsTheEliminatedBack) {
  GameModeKelvoEliminator* none = Boot("");
  ASSERT_NE(none, nullptr);
  SetSpeeds(none, 25.0f);
  RunToStart(none);
  Frames(60 * 100);
  EXPECT_EQ(none->GetEliminatedCount(), 0);
  EXPECT_FALSE(none->IsRaceFinished());
  // A second boot inside one test needs the fixture torn down and set up by hand; the pointer none
  // must not be used after this.
  TearDown();
  SetUp();
  GameModeKelvoEliminator* mode = Boot(kFourThirties);
  ASSERT_NE(mode, nullptr);
  SetSpeeds(mode, 25.0f);
  RunToStart(mode);
  // 45 s falls between the eliminations at about 40 and 70 s, so exactly one racer is out.
  Frames(60 * 45);
  ASSERT_EQ(mode->GetEliminatedCount(), 1);
  TestRacer* out = AI(mode, 2);
  mode->ResetForRestart();
  EXPECT_EQ(mode->GetRacerCountAgain(), 4);
  EXPECT_TRUE(out->rendered);
  EXPECT_EQ(out->finishTime, 0.0f);
  // The restarted race prepares again.
  mode->StartPreparing();
  RunToStart(mode);
  EXPECT_EQ(mode->GetEliminatedCount(), 0);
  // The interval used up before the restart is back in the list.
  EXPECT_EQ(mode->GetIntervals().size(), 4u);
}

TEST_F(EliminatorScenarioTest, TwoRunsGiveTheSameEvents) {
  ASSERT_NE(Boot(kFourThirties), nullptr);
  auto* mode = dynamic_cast<GameModeKelvoEliminator*>(CurrentRaceMode());
  SetSpeeds(mode, 25.0f);
  RunToStart(mode);
  RunUntilFinished(mode);
  // Taken as a copy, because the second run writes the log anew.
  const std::vector<std::string> first = RaceTestLog();
  TearDown();
  SetUp();
  mode = Boot(kFourThirties);
  ASSERT_NE(mode, nullptr);
  SetSpeeds(mode, 25.0f);
  RunToStart(mode);
  RunUntilFinished(mode);
  // Keeps two empty logs from passing as equal.
  EXPECT_GT(first.size(), 5u);
  EXPECT_EQ(RaceTestLog(), first);
}

}  // namespace
}  // namespace kelvo_test
