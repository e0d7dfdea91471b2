// Arena races booted through the engine with a chain of three gates: the
// player drives through them in order and the last one finishes; AI racers
// are timed by how much of the chain they would still have to drive.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/race/GameModes/ModeScenarioFixture.h"
#include "platform/engine/level/control_object.h"
#include "race/GameModes/Multiplayer/GameModeKelvoArena.h"
#include "race/Track/Sensors/ArenaGateSensor.h"

namespace kelvo_test {
namespace {

// A1 (2000, 1000) -> A2 (2000, 5000) -> A3 (6000, 5000): 8000 units of chain.
const char* const kThreeGates =
    "object(\"sensor_ArenaGate\", \"A1\") {\n  position([2000, 0, 1000])\n  ref(\"m_NextGate\", \"A2\")\n"
    "  bool(\"m_FirstGate\", 1)\n}\n"
    "object(\"sensor_ArenaGate\", \"A2\") {\n  position([2000, 0, 5000])\n  ref(\"m_NextGate\", \"A3\")\n}\n"
    "object(\"sensor_ArenaGate\", \"A3\") {\n  position([6000, 0, 5000])\n}\n";

// Gates come from a level script and are found by name. DriveThrough and Place act on gates and
// bodies directly, so a test decides when a gate is entered and where a racer stands without
// having it drive there.
class ArenaScenarioTest : public ModeScenarioFixture {
 protected:
  GameModeKelvoArena* Boot(const std::string& gates = kThreeGates) {
    // The ref command is declared ahead of the gates because their scripts use it to link to the
    // next gate. The cast gives null if another mode was booted.
    return dynamic_cast<GameModeKelvoArena*>(BootMode(8, 2, "!ref(s, s)\n" + gates));
  }
  sensor_ArenaGate* Gate(const char* name) {
    return dynamic_cast<sensor_ArenaGate*>(Module()->GetObjectByName(name));
  }
  // The gate sensor's own report of a racer driving through it.
  static void DriveThrough(sensor_ArenaGate* gate, IRaceModeRacer* racer) {
    gate->FireEnter(dynamic_cast<GameObject*>(racer->GetRacerObject()));
  }
  static void Place(IRaceModeRacer* racer, const vec3& at) { racer->GetRacerBody()->SetWorldPosition(at); }
};

TEST_F(ArenaScenarioTest, ThePlayerPassesTheGatesInOrderAndTheLastOneFinishesAtOnce) {
  GameModeKelvoArena* mode = Boot();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetGameModeType(), 8);
  EXPECT_EQ(mode->GetLoopsToFinish(), 1);
  sensor_ArenaGate* a1 = Gate("A1");
  sensor_ArenaGate* a2 = Gate("A2");
  sensor_ArenaGate* a3 = Gate("A3");
  ASSERT_TRUE(a1 && a2 && a3);
  ASSERT_EQ(mode->GetGateCount(), 3);
  EXPECT_EQ(mode->GetGates(), (std::vector<sensor_ArenaGate*>{a1, a2, a3}));
  // Distances add up from the chain's end: A3 has 0, A2 has 4000 along x, and A1 has another 4000
  // along z, so 8000.
  EXPECT_EQ(mode->GetDistancesToEnd(), (std::vector<float>{8000.0f, 4000.0f, 0.0f}));
  IRaceModeRacer* player = mode->GetLocalRacer();
  AI(mode, 0)->speed = 1000.0f;
  EXPECT_EQ(mode->GetRaceTimeCaption(), "&HUD_RACE_TIME_ARENA_RACE&");
  EXPECT_EQ(mode->GetReplayTimeCaption(), "&HUD_REPLAY_TIME_GATE_CHALLENGE&");
  RunToStart(mode);
  EXPECT_EQ(mode->GetRacerTargetGate(player), a1);
  EXPECT_TRUE(a1->IsMarkerShown());
  Place(player, vec3(2000, 0, -2000));
  Frames(60);
  // From z -2000 to A1 at z 1000 is 3000, and the whole chain of 8000 follows.
  EXPECT_NEAR(mode->GetDistanceToEnd(player), 3000.0f + 8000.0f, 0.5f);

  // Out of order, or by somebody else, a gate counts nothing.
  DriveThrough(a2, player);
  DriveThrough(a1, AI(mode, 0));
  EXPECT_EQ(mode->GetRacerGateCount(player), 0);
  EXPECT_EQ(mode->GetRacerTargetGate(player), a1);
  DriveThrough(a1, player);
  EXPECT_EQ(mode->GetRacerGateCount(player), 1);
  EXPECT_EQ(mode->GetRacerTargetGate(player), a2);
  EXPECT_TRUE(a2->IsMarkerShown());
  EXPECT_FALSE(a1->IsMarkerShown());
  // The sound log holds one start after three reports, so the two rejected ones were silent.
  EXPECT_EQ(Heard("time_left.wav"), 1);
  Place(player, vec3(2000, 0, 3000));
  // The distance is worked out when asked, without a frame in between: 2000 to A2 plus the 4000
  // from A2 to A3.
  EXPECT_NEAR(mode->GetDistanceToEnd(player), 2000.0f + 4000.0f, 0.5f);
  // With 6000 of the 8000 units left, a quarter of the chain is done.
  EXPECT_NEAR(GameModeKelvoArena::GetArenaProgress(player), 0.25f, 1e-4f);

  // Places: more gates first; the time gap charges the distance still to go.
  Frames(6);
  EXPECT_EQ(player->GetPlace(), 0);
  const float gap = mode->GetTimeGap(player, AI(mode, 0));
  // The gap takes its sign from the distances: it is negative while the player has less left to
  // drive than the AI racer.
  EXPECT_NEAR(gap, (mode->GetDistanceToEnd(player) - mode->GetDistanceToEnd(AI(mode, 0))) * 0.00039169606f, 1e-5f);
  // The estimate of a racer's finish scales the time so far by what is left.
  const float t = mode->GetRaceTime();
  const float own = GameModeKelvoArena::GetArenaProgress(AI(mode, 1));
  // The 0.25 is the player's progress from above. At t = 20 with the other racer at 0, the
  // estimate is 20 + 20 * 1 / 0.25 = 100.
  EXPECT_NEAR(mode->EstimateFinishTime(player, AI(mode, 1)), t + t * (1.0f - own) / 0.25f, 1e-3f);
  // Without a reference racer the estimate is a fixed 7 seconds.
  EXPECT_FLOAT_EQ(mode->EstimateFinishTime(nullptr, AI(mode, 1)), 7.0f);

  DriveThrough(a2, player);
  Frames(30);
  const float now = mode->GetRaceTime();
  DriveThrough(a3, player);
  EXPECT_FLOAT_EQ(player->GetFinishTime(), now) << "the last gate finishes at once";
  EXPECT_EQ(mode->GetRacerGateCount(player), 3);
  // Once the count reaches the number of gates the distance is 1, not 0.
  EXPECT_FLOAT_EQ(mode->GetDistanceToEnd(player), 1.0f);
  // The others are timed six seconds later and the race ends.
  RunUntilFinished(mode, 10);
  ASSERT_TRUE(mode->IsRaceFinished());
  EXPECT_EQ(player->GetPlace(), 0);
  EXPECT_GT(AI(mode, 0)->finishTime, now);

  // A restart hides the markers and clears every count.
  mode->ResetForRestart();
  EXPECT_EQ(mode->GetRacerGateCount(player), 0);
  EXPECT_FALSE(a3->IsMarkerShown() && sensor_ArenaGate::GetMarkerModel());
  // The restarted race prepares again.
  mode->StartPreparing();
  RunToStart(mode);
  EXPECT_EQ(mode->GetRacerTargetGate(player), a1);
  EXPECT_FALSE(a1->IsReached()) << "a new race clears the entered marks";
}

TEST_F(ArenaScenarioTest, RacersLevelOnGatesGoByTheDistanceToTheirOwnTarget) {
  GameModeKelvoArena* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  TestRacer* near = AI(mode, 0);
  TestRacer* far = AI(mode, 1);
  mode->SetRacerTargetGate(near, Gate("A2"));
  mode->SetRacerTargetGate(far, Gate("A2"));
  // The AI racers' targets were just moved to A2, yet A1 stays lit for the player.
  EXPECT_TRUE(Gate("A1")->IsMarkerShown()) << "only the player's target is highlighted";
  mode->SetRacerGateCount(near, 1);
  mode->SetRacerGateCount(far, 1);
  // Both have one gate, so the distance to A2 decides: 500 against 3500 here, then 4900 against
  // 3500 after the move, which swaps the places.
  Place(near, vec3(2000, 0, 4500));
  Place(far, vec3(2000, 0, 1500));
  // Called directly instead of running frames, so the racers are still where Place put them.
  mode->UpdatePlaces(false);
  EXPECT_LT(near->place, far->place);
  Place(near, vec3(2000, 0, 100));
  mode->UpdatePlaces(false);
  EXPECT_GT(near->place, far->place);
  // Counts out of the chain's range.
  mode->SetRacerGateCount(near, -1);
  EXPECT_EQ(mode->GetDistanceToEnd(near), 0.0f);
  // Three equals the chain's length, one past the last gate's index, and reads as finished; a
  // negative count gives 0 instead.
  mode->SetRacerGateCount(near, 3);
  EXPECT_EQ(mode->GetDistanceToEnd(near), 1.0f);
}

TEST_F(ArenaScenarioTest, ChainsWithoutAFirstGateOrWithoutLengthGiveNoGatesAndNoProgress) {
  const std::string unmarked =
      "object(\"sensor_ArenaGate\", \"A1\") {\n  position([2000, 0, 1000])\n  ref(\"m_NextGate\", \"A2\")\n}\n"
      "object(\"sensor_ArenaGate\", \"A2\") {\n  position([2000, 0, 5000])\n}\n";
  GameModeKelvoArena* mode = Boot(unmarked);
  ASSERT_NE(mode, nullptr);
  // Both gates exist and are linked, but neither is marked as the first, so no chain is built.
  EXPECT_EQ(mode->GetGateCount(), 0);
  RunToStart(mode);
  IRaceModeRacer* player = mode->GetLocalRacer();
  EXPECT_EQ(mode->GetRacerTargetGate(player), nullptr);
  EXPECT_FLOAT_EQ(mode->GetDistanceToEnd(player), 1.0f);
  EXPECT_FLOAT_EQ(GameModeKelvoArena::GetArenaProgress(player), 0.0f);
  DriveThrough(Gate("A1"), player);
  EXPECT_EQ(mode->GetRacerGateCount(player), 0);
  // The fixture is rebuilt by hand to boot a second level in one test. Pointers from the first
  // level end here, which is why mode is assigned again.
  TearDown();
  SetUp();
  const std::string single = "object(\"sensor_ArenaGate\", \"A1\") {\n  position([2000, 0, 1000])\n"
                             "  bool(\"m_FirstGate\", 1)\n}\n";
  mode = Boot(single);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetGateCount(), 1);
  RunToStart(mode);
  // One gate makes a chain of length 0, where a plain ratio could give 0 / 0; progress has to be 0
  // and not NaN.
  const float progress = GameModeKelvoArena::GetArenaProgress(mode->GetLocalRacer());
  EXPECT_FALSE(std::isnan(progress));
  EXPECT_EQ(progress, 0.0f);
  Frames(1);
  DriveThrough(Gate("A1"), mode->GetLocalRacer());
  EXPECT_GT(mode->GetLocalRacer()->GetFinishTime(), 0.0f);
}

TEST_F(ArenaScenarioTest, TwoRunsGiveTheSameEvents) {
  std::vector<std::string> first;
  for (int run = 0; run < 2; ++run) {
    if (run == 1) {
      // The log is copied before the rebuild, since the last check compares it with a log that
      // must hold the second run alone.
      first = RaceTestLog();
      TearDown();
      SetUp();
    }
    GameModeKelvoArena* mode = Boot();
    ASSERT_NE(mode, nullptr);
    AI(mode, 0)->speed = 1000.0f;
    RunToStart(mode);
    for (const char* name : {"A1", "A2", "A3"}) {
      Frames(60 * 5);
      DriveThrough(Gate(name), mode->GetLocalRacer());
    }
    RunUntilFinished(mode, 10);
    ASSERT_TRUE(mode->IsRaceFinished());
    for (TestRacer* racer : AllRacers(mode)) {
      // The final places go into the log too, so the comparison covers the result as well as the
      // events on the way.
      LogRaceEvent("place " + std::string(racer->name.begin(), racer->name.end()) + " " +
                   std::to_string(racer->place));
    }
  }
  // Keeps two nearly empty logs from passing as equal.
  EXPECT_GT(first.size(), 5u);
  EXPECT_EQ(RaceTestLog(), first);
}

}  // namespace
}  // namespace kelvo_test
