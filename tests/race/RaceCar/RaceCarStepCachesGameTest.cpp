// What the racers' step remembers instead of asking again: each wheel's
// ground velocity for the rest of the step that took it. On the booted Oval
// it must follow the game at once: wheels stopped by a respawn.
#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
}  // namespace ai_test
