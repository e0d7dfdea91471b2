// What the racers' step remembers instead of asking again: each wheel's
// ground velocity for the rest of the step that took it, and the race mode
// of the running instance. On the booted Oval both must follow the game at
// once: wheels stopped by a respawn, a mode deleted, a level restarted.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

class RaceCarStepCachesGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseRealQuads();
  }
  static std::vector<RaceCar*> Cars(GameModeKelvo* mode) {
    std::vector<RaceCar*> cars;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (auto* car = dynamic_cast<RaceCar*>(racer)) cars.push_back(car);
    }
    return cars;
  }
  // The ground velocity as the bodies have it now.
  static vec3 LiveGroundVelocity(RaceCar* car, int wheel) {
    const vec3 v = car->OdePhysicsBind()->GetBodyLinearVelocity(car->GetWheelBodyHandle(wheel));
    const vec3 up = car->GetUpVector();
    return v - up * Dot(v, up);
  }
  // The race mode among the level's live objects, found without the game's lookup.
  GameModeKelvo* LiveMode() {
    GameModeKelvo* found = nullptr;
    for (IGSObject* object : engine::ObjectManager().GetObjects()) {
      if (auto* mode = dynamic_cast<GameModeKelvo*>(object)) found = mode;
    }
    return found;
  }
};

TEST_F(RaceCarStepCachesGameTest, WheelsStoppedBetweenStepsAreReadStoppedByTheNextStep) {
  TestRecordingRace* mode = BootOval(2, 1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  Frames(60);
  const std::vector<RaceCar*> cars = Cars(mode);
  ASSERT_EQ(cars.size(), 2u);
  float moving = 0.0f;
  for (RaceCar* car : cars) {
    ASSERT_TRUE(car->HasPhysicsBind());
    for (int i = 0; i < 4; ++i) {
      // Between steps the answer is the bodies' own, not the last step's.
      EXPECT_EQ(car->GetWheelGroundVelocity(i), LiveGroundVelocity(car, i)) << "wheel " << i;
      moving += car->GetWheel(i)->m_vGroundVelocity.Length();
    }
    // As a respawn leaves them: every wheel body at rest.
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(car->OdePhysicsBind()->SetBodyVelocity(car->GetWheelBodyHandle(i), vec3()));
      EXPECT_EQ(car->GetWheelGroundVelocity(i), vec3()) << "wheel " << i;
    }
  }
  ASSERT_GT(moving, 100.0f) << "the AI quad is under way, so the last step saw its wheels roll";
  Frames(1);
  for (RaceCar* car : cars) {
    for (int i = 0; i < 4; ++i) {
      const Wheel* wheel = car->GetWheel(i);
      EXPECT_EQ(wheel->m_vGroundVelocity, vec3()) << "the step took the stopped wheel " << i << " afresh";
      EXPECT_EQ(wheel->m_fForwardGroundSpeed, 0.0f);
      EXPECT_EQ(car->GetWheelGroundVelocity(i), LiveGroundVelocity(car, i)) << "after the step, wheel " << i;
    }
  }
}

TEST_F(RaceCarStepCachesGameTest, TheRaceModeAnswerFollowsARestartAndADeletionAtOnce) {
  TestRecordingRace* first = BootOval(2, 1);
  ASSERT_NE(first, nullptr);
  RunToStart(first);
  ASSERT_EQ(LiveMode(), first);
  for (RaceCar* car : Cars(first)) EXPECT_EQ(car->GetRaceMode(), first);

  RestartSingle();
  GameModeKelvo* second = LiveMode();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CurrentRaceMode(), second) << "the restarted level's mode, not the deleted one";
  RunToStart(second);
  const std::vector<RaceCar*> cars = Cars(second);
  ASSERT_FALSE(cars.empty());
  for (RaceCar* car : cars) EXPECT_EQ(car->GetRaceMode(), second);

  engine::ObjectManager().DeleteObject(second);
  ASSERT_EQ(LiveMode(), nullptr);
  EXPECT_EQ(CurrentRaceMode(), nullptr) << "no frame in between";
}

}  // namespace
}  // namespace ai_test
