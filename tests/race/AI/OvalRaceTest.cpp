// Races on the bundled Oval through the game: the racing line of the level
// file, the racing controllers counting laps and finishing racers, the AI
// controllers driving their racers round, and the race's outcome repeated.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OvalRaceFixture.h"
#include "scripting/LevelScript/Trigger.h"
#include "platform/engine/core/frame_loop.h"

namespace ai_test {
namespace {

class OvalRaceTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    engine::FrameLoop().SetStep(0.02);
  }
  // Finish times and order of a whole race with `opponents` AI racers.
  struct Outcome {
    std::vector<float> finishTimes;
    std::vector<int> order;
  };
  Outcome RaceOnce(int opponents) {
    RandomSetSeed(1);
    Outcome outcome;
    TestRecordingRace* mode = BootOval(2, opponents);
    if (!mode) return outcome;
    Racer(mode->GetLocalRacer())->cruise = 1500.0f;
    RunToStart(mode);
    RunRace(mode, 400.0f);
    for (int i = 0; i < opponents; ++i) outcome.finishTimes.push_back(AI(mode, i)->finishTime);
    mode->UpdatePlaces(false);
    for (int place = 0; place < mode->GetRacerCount(); ++place) {
      outcome.order.push_back(Racer(mode->GetRacer(place))->aiIndex);
    }
    return outcome;
  }
};

TEST_F(OvalRaceTest, TheOvalsRacingLineIsOneLapOfTwentyPoints) {
  TestRecordingRace* mode = BootOval(2, 1);
  ASSERT_NE(mode, nullptr) << "the Oval names the race game's single-player module";
  TarskPathManager* path = Path(mode);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->m_PathPoints.size(), 20u);
  ASSERT_TRUE(path->m_Start && path->m_Finish);
  EXPECT_STREQ(path->m_Start->GetName(), "Start");
  EXPECT_STREQ(path->m_Finish->GetName(), "Finish");
  // Start to finish: two 80 m straights less the 10 m between finish and
  // start, and two half circles of 30 m drawn with five chords each.
  EXPECT_NEAR(path->m_OpenRouteLength, 15000.0f + 10.0f * 6000.0f * std::sin(3.14159265f / 10.0f), 1.0f);
  EXPECT_FLOAT_EQ(path->m_Finish->m_PathFraction, 1.0f);
  for (const TarskPathPoint* point : path->m_PathPoints) {
    EXPECT_FLOAT_EQ(point->m_PathWidth, 1200.0f) << point->GetName();
    EXPECT_NEAR(point->GetWorldPosition().y, 0.0f, 1.0f) << point->GetName() << " lies on the ground";
  }
  EXPECT_LT(Path(mode)->FindNearestPathPoint(vec3(5000, 0, 15000))->m_MaxSpeedKHM, 100) << "slow in the bend";
}

TEST_F(OvalRaceTest, LapRulesOfAThreeLapRace) {
  TestRecordingRace* mode = BootOval(3, 1);
  ASSERT_NE(mode, nullptr);
  TarskPathManager* path = Path(mode);
  TestLineRacer* player = Racer(mode->GetLocalRacer());
  ASSERT_TRUE(path && player && player->Tarsk());
  TarskVehicleController* controller = player->Tarsk();
  controller->Reset();
  ASSERT_EQ(controller->m_PassedPoint, path->m_Start);
  // Reaching the finish counts a lap only inside its window around n/L.
  struct Case {
    float progress;
    int lapsBefore;
    int lapsAfter;
  };
  const Case cases[] = {{0.32f, 0, 1}, {0.34f, 1, 1}, {0.47f, 1, 2}, {0.20f, 0, 0}, {0.44f, 0, 0}};
  for (const Case& c : cases) {
    controller->m_LapsDone = c.lapsBefore;
    controller->m_Progress = c.progress;
    controller->SetTargetPoint(path->m_Finish);
    mode->events.clear();
    controller->OnTargetPointReached();
    EXPECT_EQ(controller->m_LapsDone, c.lapsAfter) << "x = " << c.progress;
    EXPECT_EQ(mode->events.size(), static_cast<size_t>(c.lapsAfter - c.lapsBefore)) << "x = " << c.progress;
    EXPECT_EQ(controller->m_PassedPoint, path->m_Finish);
    EXPECT_EQ(controller->GetTargetPoint(), path->m_Start);
  }
  // On the segment that closes the lap the progress is the laps done.
  controller->m_LapsDone = 1;
  controller->UpdateProgress();
  EXPECT_FLOAT_EQ(controller->m_Progress, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(controller->m_LapProgress, 0.0f);
  // A human racer whose progress would jump most of a lap is held.
  controller->m_LapsDone = 0;
  controller->m_Progress = 0.0f;
  controller->m_PassedPoint = path->FindNearestPathPoint(vec3(7427, 0, 2237));
  ASSERT_GT(controller->m_PassedPoint->m_Next.front()->m_PathFraction, 0.9f);
  controller->SetTargetPoint(controller->m_PassedPoint->m_Next.front());
  controller->m_PathPosition = controller->GetTargetPoint()->GetWorldPosition();
  controller->UpdateProgress();
  EXPECT_FLOAT_EQ(controller->m_Progress, 0.0f) << "held at laps done / L";
  // Finishing the last lap finishes the racer; its progress then reads 1.
  controller->m_LapsDone = 2;
  controller->m_Progress = 0.98f;
  controller->SetTargetPoint(path->m_Finish);
  controller->OnTargetPointReached();
  EXPECT_TRUE(controller->m_Finished);
  EXPECT_EQ(mode->events, (std::vector<std::string>{"lap player", "finish player"}));
  controller->UpdateProgress();
  EXPECT_FLOAT_EQ(controller->m_Progress, 1.0f);
  EXPECT_FLOAT_EQ(controller->m_LapProgress, 0.0f);
}

TEST_F(OvalRaceTest, OneAIRacerDrivesTwoLapsAndFinishes) {
  TestRecordingRace* mode = BootOval(2, 1);
  ASSERT_NE(mode, nullptr);
  TestLineRacer* ai = AI(mode, 0);
  ASSERT_TRUE(ai && dynamic_cast<TarskAIController*>(ai->Tarsk())) << "AI racers drive with the AI's controller";
  Racer(mode->GetLocalRacer())->cruise = 1500.0f;
  RunToStart(mode);
  const size_t resetsBeforeTheStart = ai->respawns.size();
  // Home, the AI's double rolls on off the track while the player's slower
  // double still races, and is put back from there: only its race counts.
  for (int i = 0; i < 15000 && !ai->HasFinished(); ++i) Frames(1);
  const size_t respawnsOnTheWayHome = ai->respawns.size();
  const float widestOnTheWayHome = ai->widest;
  RunRace(mode, 300.0f);
  const std::vector<std::string> aiEvents = [&] {
    std::vector<std::string> kept;
    for (const std::string& event : mode->events) {
      if (event.find("ai") != std::string::npos) kept.push_back(event);
    }
    return kept;
  }();
  EXPECT_EQ(aiEvents, (std::vector<std::string>{"lap ai", "lap ai", "finish ai"}));
  EXPECT_EQ(ai->Tarsk()->m_LapsDone, 2);
  EXPECT_FLOAT_EQ(ai->Tarsk()->m_Progress, 1.0f);
  EXPECT_EQ(respawnsOnTheWayHome, resetsBeforeTheStart) << "no respawn while racing";
  EXPECT_TRUE(ai->upright);
  EXPECT_LT(widestOnTheWayHome, 1200.0f) << "it kept to the track";
  EXPECT_GT(ai->finishTime, 0.0f);
}

TEST_F(OvalRaceTest, TheLevelScriptRunsTheRaceFromPreparationAndShowsTheLastLapOnce) {
  TestRecordingRace* mode = BootOval(3, 1);
  ASSERT_NE(mode, nullptr);
  Racer(mode->GetLocalRacer())->cruise = 1500.0f;
  // The game began the preparation as the level finished loading.
  std::vector<int> states{mode->GetRaceState()};
  int lastLapShows = 0;
  std::string hint;
  for (int i = 0; i < 20000 && mode->GetRaceState() != race_mode::kFinished; ++i) {
    Frames(1);
    if (mode->GetRaceState() != states.back()) states.push_back(mode->GetRaceState());
    const std::string& shown = Module()->GetHintText();
    if (shown != hint && shown == "&Hint_LastLap&") ++lastLapShows;
    hint = shown;
  }
  EXPECT_EQ(states, (std::vector<int>{race_mode::kPreparing, race_mode::kCountdown, race_mode::kFinalCountdown,
                                      race_mode::kRunning, race_mode::kFinishing, race_mode::kFinished}));
  EXPECT_EQ(lastLapShows, 1);
}

TEST_F(OvalRaceTest, WithoutItsStartScriptTheRaceStaysPreparing) {
  TestRecordingRace* mode = BootOval(2, 1);
  ASSERT_NE(mode, nullptr);
  auto* start = dynamic_cast<Trigger*>(Module()->GetObjectByName("RaceStart"));
  ASSERT_NE(start, nullptr);
  start->Disable();
  Frames(500);
  EXPECT_EQ(mode->GetRaceState(), race_mode::kPreparing);
}

TEST_F(OvalRaceTest, EightAIRacersFinishInAStrictOrderAndTheRaceRepeats) {
  const Outcome first = RaceOnce(8);
  ASSERT_EQ(first.finishTimes.size(), 8u);
  for (float time : first.finishTimes) EXPECT_GT(time, 0.0f);
  std::vector<float> sorted = first.finishTimes;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) << "no two racers tie";
  TearDown();
  SetUp();
  const Outcome second = RaceOnce(8);
  EXPECT_EQ(first.finishTimes, second.finishTimes);
  EXPECT_EQ(first.order, second.order);
}

}  // namespace
}  // namespace ai_test
