// The race car's physics pre-step on a recording physics binding: the car is
// the race mode's own player car of a booted race level; the test hands it
// the recording binding and runs its pre-step hook, as the physics world
// would, reading back what the step asked of the physics.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "race/Quad/DrivetrainOffRoad.h"
#include "race/Vehicle/Curve.h"
#include "tests/race/RaceCar/RaceCarFixture.h"
#include "tests/support/RecordingOdePhysicsBind.h"

namespace kelvo_test {
namespace {

constexpr float kKmh = 27.777779f;

class RaceCarStepTest : public RaceCarFixture {
 protected:
  // The player's car on a recording binding: chassis 0 and wheels 1 .. 4, all
  // wheels off the ground.
  RaceCar* BootOnRecording() {
    mode = Boot();
    if (!mode) return nullptr;
    car = Player(mode);
    if (!car) return nullptr;
    auto bind = std::make_unique<RecordingOdePhysicsBind>();
    bind->vehicle = true;
    bind->bodies.assign(5, RecordingOdePhysicsBind::SBody{});
    for (auto& body : bind->bodies) body.mass = 10.0f;
    recording = bind.get();
    car->SetOdePhysicsBind(std::move(bind));
    car->m_hChassisBody = 0;
    for (int i = 0; i < 4; ++i) car->m_ahWheelBody[i] = i + 1;
    return car;
  }
  // A flight right after a ground boost, away from any accelerator push.
  // Wheels off the ground long enough that the car's contact update keeps
  // the car airborne.
  void LiftWheels() {
    for (int i = 0; i < 4; ++i) {
      if (Wheel* wheel = car->GetWheel(i)) wheel->m_fAirTime = 1.0f;
    }
  }
  void Fly(const vec3& velocity) {
    LiftWheels();
    car->m_bAirborne = true;
    car->m_ContactSettled = true;
    car->m_LastContactTime = -10.0f;
    car->m_GroundBoostTimer = 0.5f;
    car->m_AcceleratorTimer = -1.0f;
    recording->bodies[0].velocity = velocity;
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : recording->log) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  GameModeKelvoSimpleRace* mode = nullptr;
  RaceCar* car = nullptr;
  RecordingOdePhysicsBind* recording = nullptr;
};

TEST_F(RaceCarStepTest, TheAirCapSlowsOnlyThePlayersCarRightAfterABoost) {
  ASSERT_NE(BootOnRecording(), nullptr);
  struct Case {
    const char* what;
    float boost, accelerator;
    bool player;
    float expectedKmh;
  };
  // 200 km/h: 30 % of the 75 over the cap comes off in one step.
  const Case cases[] = {
      {"boosted", 0.5f, -1.0f, true, 177.5f},
      {"no boost", 0.0f, -1.0f, true, 200.0f},
      {"accelerator push", 0.5f, 2.0f, true, 200.0f},
      {"not the player", 0.5f, -1.0f, false, 200.0f},
  };
  for (const Case& c : cases) {
    Fly(vec3(0.0f, 0.0f, 200.0f * kKmh));
    car->m_GroundBoostTimer = c.boost;
    car->m_AcceleratorTimer = c.accelerator;
    mode->SetLocalRacer(c.player ? static_cast<IRaceModeRacer*>(car) : nullptr);
    car->OnODEPreStep(0.02f);
    EXPECT_NEAR(recording->bodies[0].velocity.Length() / kKmh, c.expectedKmh, 0.1f) << c.what;
  }
}

TEST_F(RaceCarStepTest, AStalledStepRunsAsOneFiftieth) {
  ASSERT_NE(BootOnRecording(), nullptr);
  Fly(vec3(0.0f, 0.0f, 10.0f));
  car->OnODEPreStep(1.5f);
  EXPECT_FLOAT_EQ(car->m_FlightTime, 0.02f);
  car->OnODEPreStep(1.0f);
  EXPECT_FLOAT_EQ(car->m_FlightTime, 1.02f);
}

TEST_F(RaceCarStepTest, OnItsBackTheCarAsksForADamageRespawnAfter150Steps) {
  ASSERT_NE(BootOnRecording(), nullptr);
  mtx43 upsideDown = car->GetWorldMatrix();
  upsideDown.RotateZ(180.0f);
  car->SetWorldMatrix(upsideDown);
  LiftWheels();
  car->m_bAirborne = true;
  for (int step = 0; step < 149; ++step) {
    // The body keeps touching: the car never settles.
    car->m_LastContactTime = static_cast<float>(car->OdeManagerBind()->GetPhysicsTime());
    car->m_ContactSettled = false;
    car->OnODEPreStep(step % 2 ? 0.01f : 0.05f);
  }
  EXPECT_EQ(car->m_RespawnReason, kRespawnReason_NONE);
  car->m_ContactSettled = false;
  car->OnODEPreStep(0.03f);
  EXPECT_EQ(car->m_RespawnReason, kRespawnReason_DAMAGE);
  EXPECT_FLOAT_EQ(car->m_UpsideDownTime, 0.0f);
}

TEST_F(RaceCarStepTest, WithoutTheCarsForceStepTheWheelsArePushedAlong) {
  ASSERT_NE(BootOnRecording(), nullptr);
  car->m_fThrottle = 1.0f;
  car->m_bApplyForces = true;
  car->OnODEPreStep(0.02f);
  const int withForces = Count("AddBodyForce 1");
  recording->log.clear();
  // As written: the extra drive force runs when the car does not apply its own.
  car->m_bApplyForces = false;
  car->OnODEPreStep(0.02f);
  EXPECT_GT(Count("AddBodyForce 1"), withForces);
  EXPECT_GT(Count("AddBodyForce 4"), 0);
}

TEST_F(RaceCarStepTest, SlidingSapsTheDriveFromAThirdAtATenthThrottleToAllFromThreeTenths) {
  ASSERT_NE(BootOnRecording(), nullptr);
  auto* engine = dynamic_cast<EngineOffRoad*>(car->GetEngine());
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(engine->GetSlideCoeffCurve(), nullptr);
  // Straight sideways: the shipped curve answers 0.5 there.
  recording->bodies[0].velocity = recording->bodies[0].transform.GetRow(0) * 500.0f;
  const float full = engine->GetSlideCoeffCurve()->GetValue(1.0f);
  struct Case {
    float throttle, factor;
  };
  for (const Case& c : {Case{0.1f, 1.0f + (full - 1.0f) / 3.0f}, Case{0.3f, full}, Case{0.8f, full},
                        Case{0.0f, 1.0f}}) {
    car->m_fThrottle = c.throttle;
    engine->UpdateSlideFactor();
    EXPECT_NEAR(engine->GetSlideFactor(), c.factor, 1e-4f) << c.throttle;
  }
  car->m_Crashed = true;
  car->m_fThrottle = 1.0f;
  engine->UpdateSlideFactor();
  EXPECT_FLOAT_EQ(engine->GetSlideFactor(), 1.0f);
}

}  // namespace
}  // namespace kelvo_test
