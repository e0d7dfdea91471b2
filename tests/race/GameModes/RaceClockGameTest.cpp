// The race clock of a single-player race on the bundled Oval booted through
// the game: frames that do not fall on the physics step still time the race
// by the frames, as physics trails them by less than a step; a frame whose
// time the physics did not run is taken back beyond that step.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/physics/physics_world.h"
#include "race/GameModes/GameModeKelvo.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace kelvo_test {
namespace {

class RaceClockGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  GameModeKelvo* BootToRace() {
    GameModeKelvo* mode = BootGameOval(1);
    if (!mode) return nullptr;
    RunToStart(mode);
    return mode->IsRacing() ? mode : nullptr;
  }
};

TEST_F(RaceClockGameTest, FramesOffThePhysicsStepTimeTheRaceByTheFrames) {
  GameModeKelvo* mode = BootToRace();
  ASSERT_NE(mode, nullptr);
  // Three frames for every two physics steps.
  ASSERT_TRUE(engine::FrameLoop().SetStep(1.0 / 75.0));
  Frames(1);
  const double physicsFrom = engine::PhysicsWorld().GetPhysicsTime();
  const float raceFrom = mode->GetRaceTime();
  double frameTime = 0.0;
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    frameTime += engine::FrameLoop().GetStep();
    EXPECT_NEAR(mode->GetPhysicsTimeDifference(), 0.0f, 1e-5f);
  }
  const double physicsRan = engine::PhysicsWorld().GetPhysicsTime() - physicsFrom;
  ASSERT_GT(std::fabs(frameTime - physicsRan), 0.005) << "the frames must not fall on the physics step";
  EXPECT_NEAR(mode->GetRaceTime() - raceFrom, frameTime, 1e-4);
  EXPECT_LT(std::fabs(mode->GetRaceTime() - raceFrom - physicsRan), CPhysicsWorld::kStepSeconds + 1e-4);
}

TEST_F(RaceClockGameTest, FrameTimeThePhysicsDidNotRunIsTakenBackBeyondOneStep) {
  GameModeKelvo* mode = BootToRace();
  ASSERT_NE(mode, nullptr);
  Frames(1);
  // Half a second the physics clock never saw (a stalled frame).
  mode->MeasurePhysicsTimeDifference(0.5f);
  EXPECT_NEAR(mode->GetPhysicsTimeDifference(), -(0.5f - CPhysicsWorld::kStepSeconds), 1e-5f);
  // The lag left is one step, which the physics makes up at the next frame.
  Frames(1);
  EXPECT_NEAR(mode->GetPhysicsTimeDifference(), 0.0f, 1e-5f);
  EXPECT_NEAR(mode->GetRaceStep(), engine::FrameLoop().GetStep(), 1e-5);
}

}  // namespace
}  // namespace kelvo_test
