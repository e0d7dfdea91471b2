// Which view the player watches through is no input of the race: the Oval run
// as the program runs it, once behind the quad and once with the
// first-person view forced, finishes every racer at the same time and leaves
// the shared random stream where the other left it, whether the player idles
// behind the grid, rides the bundled lap or boosts through the boost lap.
// The player's quad body bounce, which only the view from behind shows, once
// drew only there; the chase camera's kick while boosting draws from the
// view's own stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "platform/engine/core/frame_loop.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace view_race_test {
namespace {

constexpr float kRaceSeconds = 180.0f;

struct RaceOutcome {
  std::vector<float> finishTimes;
  bool everyAIFinished = false;
  bool watchedFirstPerson = false;  // the race camera held the rider's view all race
  uint64_t sharedDraws = 0;         // the shared stream's state at the end
  bool viewDrew = false;            // the view's own stream moved
};

struct Case {
  const char* name;
  const char* playerSwitches;  // how the player rides, before "-level"
  bool chaseViewDraws;         // whether the view from behind makes choices of its own
};

class ViewIsNoRaceInputGameTest : public ai_test::OvalRaceFixture, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }

  RaceOutcome Race(bool forceFirstPerson) {
    RaceOutcome outcome;
    CopyBundledData();
    levelSwitch = std::string(GetParam().playerSwitches) + (forceFirstPerson ? " -mutator ForceFPP" : "") + " -level";
    BootAsTheProgram();
    GameModeKelvo* mode = CurrentRaceMode();
    if (!mode) return outcome;
    const auto& racers = mode->GetRacers();
    const auto aiHome = [mode](IRaceModeRacer* r) { return r->HasFinished() || r == mode->GetLocalRacer(); };
    const int frames = static_cast<int>(kRaceSeconds / engine::FrameLoop().GetStep());
    outcome.watchedFirstPerson = true;
    for (int i = 0; i < frames && !outcome.everyAIFinished; ++i) {
      Frames(1);
      const CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
      if (mode->IsRacing() && (!camera || camera->GetRaceView() != CarCameraOffRoad::kFirstPersonView)) {
        outcome.watchedFirstPerson = false;
      }
      outcome.everyAIFinished = std::all_of(racers.begin(), racers.end(), aiHome);
    }
    for (IRaceModeRacer* racer : racers) outcome.finishTimes.push_back(racer->GetFinishTime());
    outcome.sharedDraws = rnd::GetState();
    outcome.viewDrew = ViewRandom().GetState() != RandomStream().GetState();
    return outcome;
  }
};

TEST_P(ViewIsNoRaceInputGameTest, EveryRacerFinishesAtTheSameTimeBehindTheQuadOrThroughTheRidersEyes) {
  const RaceOutcome behind = Race(false);
  // A fresh game for the second race, as a second run of the program.
  TearDown();
  SetUp();
  const RaceOutcome firstPerson = Race(true);

  ASSERT_TRUE(behind.everyAIFinished);
  ASSERT_TRUE(firstPerson.everyAIFinished);
  EXPECT_FALSE(behind.watchedFirstPerson);
  EXPECT_TRUE(firstPerson.watchedFirstPerson) << "the mutator held the rider's view";
  EXPECT_EQ(behind.sharedDraws, firstPerson.sharedDraws) << "the race drew alike in both views";
  EXPECT_EQ(behind.viewDrew, GetParam().chaseViewDraws);
  ASSERT_EQ(behind.finishTimes.size(), firstPerson.finishTimes.size());
  EXPECT_GE(behind.finishTimes.size(), 2u);
  EXPECT_EQ(behind.finishTimes, firstPerson.finishTimes);
}

INSTANTIATE_TEST_SUITE_P(Player, ViewIsNoRaceInputGameTest,
                         ::testing::Values(Case{"IdleBehindTheGrid", "", false},
                                           Case{"RidingTheBundledLap", "-input=Data/Recordings/OvalLap.rec -play", false},
                                           Case{"BoostingOnTheBoostLap", "-input=Data/Recordings/OvalLapBoost.rec -play",
                                                true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace view_race_test
