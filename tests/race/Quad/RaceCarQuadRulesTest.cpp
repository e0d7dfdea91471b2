// The quad's handling rules, checked on the quads of a booted race level: its
// parameter files, the top-speed cap of its physics step (on a recording
// physics binding), the steering swing and response, and the sliding grip.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "foundation/ScriptCache.h"
#include "tests/race/Quad/QuadHarness.h"
#include "tests/support/RecordingOdePhysicsBind.h"

namespace kelvo_test {
namespace {

class RaceCarQuadRulesTest : public QuadHarness {
 protected:
  // The harness quad on a recording binding: chassis 0, wheels 1 .. 4 (off
  // the ground), the rider 5.
  RecordingOdePhysicsBind* Record() {
    auto bind = std::make_unique<RecordingOdePhysicsBind>();
    bind->vehicle = true;
    bind->bodies.assign(6, RecordingOdePhysicsBind::SBody{});
    for (auto& body : bind->bodies) body.mass = 10.0f;
    RecordingOdePhysicsBind* recording = bind.get();
    harness->SetOdePhysicsBind(std::move(bind));
    harness->m_hChassisBody = 0;
    for (int i = 0; i < 4; ++i) harness->m_ahWheelBody[i] = i + 1;
    return recording;
  }
  // The speed (km/h) of the first chassis velocity the step sets.
  static float FirstSetSpeed(const RecordingOdePhysicsBind& bind) {
    for (const std::string& line : bind.log) {
      float x = 0, y = 0, z = 0;
      if (std::sscanf(line.c_str(), "SetBodyVelocity 0 [%f %f %f]", &x, &y, &z) == 3) {
        return vec3(x, y, z).Length() * 0.036f;
      }
    }
    return -1.0f;
  }
};

TEST_F(RaceCarQuadRulesTest, TheTopSpeedIsTheModifiedBaseAndTheExcessGoesAtEightTimesTheStep) {
  ASSERT_NE(BootQuad(), nullptr);
  // The boost burns only in a running race and with nitro in the gauge.
  mode->SetRaceState(race_mode::kRunning);
  RecordingOdePhysicsBind* bind = Record();
  struct Case {
    const char* what;
    bool ai, nitro, dead;
    float maxSpeed, stepTime, kmh, expected;
  };
  const Case cases[] = {
      {"10 % over at 1/60", true, false, false, 1.0f, 1.0f / 60.0f, 143.0f, 143.0f - 13.0f * 8.0f / 60.0f},
      {"a quarter-second step cuts to the limit", true, false, false, 1.0f, 0.25f, 143.0f, 130.0f},
      {"under the limit", true, false, false, 1.0f, 1.0f / 60.0f, 129.0f, 129.0f},
      {"nitro top speed", true, true, false, 1.0f, 1.0f / 60.0f, 170.0f, 170.0f - 10.0f * 8.0f / 60.0f},
      {"MaxSpeed modifier", true, false, false, 1.2f, 0.25f, 170.0f, 156.0f},
      {"player's acceleration ratio", false, false, false, 1.0f, 0.25f, 170.0f, 130.0f * 1.14f},
  };
  for (const Case& c : cases) {
    harness->m_RacerKind = c.ai ? RaceCar::kRacerKindAI : RaceCar::kRacerKindPlayer;
    harness->m_NitroEngaged = c.nitro;
    harness->m_Nitro = harness->m_NitroCapacity;
    harness->m_MaxSpeed = c.maxSpeed;
    const float acceleration[3] = {0.5f, 0.0f, 1.0f};
    std::copy(acceleration, acceleration + 3, harness->m_Acceleration);
    bind->bodies[0].velocity = vec3(0.0f, 0.0f, c.kmh * kKmhToCms);
    bind->log.clear();
    harness->OnODEPreStep(c.stepTime);
    EXPECT_NEAR(FirstSetSpeed(*bind), c.expected, 0.05f) << c.what;
  }
  // A wrecked quad keeps its speed but still remembers it for the next step.
  harness->m_RacerKind = RaceCar::kRacerKindAI;
  harness->m_NitroEngaged = false;
  harness->m_MaxSpeed = 1.0f;
  // A quad dies only while the race runs.
  mode->SetRaceState(race_mode::kRunning);
  harness->Die();
  bind->bodies[0].velocity = vec3(0.0f, 0.0f, 200.0f * kKmhToCms);
  harness->OnODEPreStep(1.0f / 60.0f);
  EXPECT_NEAR(harness->m_PrevStepVelocity.z * 0.036f, 200.0f, 0.01f);
}

TEST_F(RaceCarQuadRulesTest, ASwingAcrossBothSidesOnTheGroundTriplesTheSteeringForASecond) {
  ASSERT_NE(BootQuad(), nullptr);
  struct Case {
    float last;
    bool airborne;
    float factor;
  };
  const Case cases[] = {{-0.81f, false, 3.0f}, {-0.79f, false, 1.0f}, {-0.81f, true, 1.0f}};
  for (const Case& c : cases) {
    harness->m_SteerHistory.clear();
    harness->m_SwingFactor = 1.0f;
    harness->m_bAirborne = c.airborne;
    for (int i = 0; i < 5; ++i) harness->OnAnalogInput(5, 1.0f);
    EXPECT_FLOAT_EQ(harness->m_SwingFactor, 1.0f) << "a history not yet full swings nothing";
    harness->OnAnalogInput(4, -c.last);
    EXPECT_FLOAT_EQ(harness->m_SwingFactor, c.factor) << c.last << (c.airborne ? " in the air" : "");
    EXPECT_EQ(harness->m_SteerHistory.size(), 5u);
  }
  // Both steering actions held fully cancel out to the slowest response; one
  // alone gives the quickest but one. The game prepared the race as the level
  // loaded, which holds the racers' actions until the race runs.
  mode->SetRaceState(race_mode::kRunning);
  harness->OnInputAction(4, 1.0f);
  harness->OnInputAction(5, 1.0f);
  EXPECT_FLOAT_EQ(harness->m_SteerResponse, 0.6f);
  harness->OnInputAction(4, 0.0f);
  EXPECT_FLOAT_EQ(harness->m_SteerResponse, 1.1625f);
}

TEST_F(RaceCarQuadRulesTest, APlayersSlideBeginsAfterThreeTenthsOfASecondOfHardSteering) {
  ASSERT_NE(BootQuad(), nullptr);
  // Off the physics world, only the test asks for the grip.
  Record();
  harness->SlidingEnabled = true;
  harness->m_SideGrip = 0.65f;
  const float slide = harness->m_Traction * 0.65f * harness->m_GripScale * 0.8f;
  harness->SetSteerInput(0.0f);
  EXPECT_FLOAT_EQ(harness->GetLateralGripExponent(50.0f), 0.7f);
  harness->SetSteerInput(0.95f);
  Frames(15);
  harness->SetSteerInput(0.95f);
  EXPECT_FLOAT_EQ(harness->GetLateralGripExponent(50.0f), 0.7f) << "a quarter second is not yet a slide";
  Frames(6);
  harness->SetSteerInput(0.95f);
  EXPECT_FLOAT_EQ(harness->GetLateralGripExponent(50.0f), slide);
  EXPECT_EQ(harness->m_SlideMode, 0);
  EXPECT_FLOAT_EQ(harness->m_SlideHeldSteer, 0.95f);
  EXPECT_LT(harness->m_SlideYawAssist, 0.0f) << "full right steering turns right";
  // Crossing 0.2 against the held side ends it.
  harness->SetSteerInput(-0.25f);
  EXPECT_FLOAT_EQ(harness->GetLateralGripExponent(50.0f), 0.7f);
  EXPECT_FLOAT_EQ(harness->m_SlideHeldSteer, 0.0f);
  // Below 10 km/h the grip is the low-speed one; a vehicle of kind 1 grips less.
  harness->m_VehicleKind = true;
  EXPECT_FLOAT_EQ(harness->GetLateralGripExponent(5.0f), 0.9f * 0.94f);
}

TEST_F(RaceCarQuadRulesTest, SwitchingTheSlidingHandlingChangesTractionAtOnce) {
  ASSERT_NE(BootQuad(), nullptr);
  const float stats[RaceCarQuad::kGarageStatCount] = {0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f};
  harness->SetGarageStats(stats, false);
  harness->SetSlidingHandling(true);
  EXPECT_FLOAT_EQ(harness->m_Traction, 0.9f + 0.13f);
  EXPECT_FLOAT_EQ(harness->m_SlideGrip, 0.62f);
  harness->SetSlidingHandling(false);
  EXPECT_FLOAT_EQ(harness->m_Traction, 0.93f + 0.17f);
  EXPECT_FLOAT_EQ(harness->m_SlideGrip, 0.0f);
  // Halfway between 10 and 15 km/h the slide grip is halfway between its ends.
  harness->m_SlideGripLow = 0.9f;
  harness->m_SlideGripHigh = 0.5f;
  harness->m_Traction = 1.0f;
  harness->SetSteerInput(0.0f);
  EXPECT_FLOAT_EQ(harness->GetSlideGrip(12.5f, 0.0f, 0), 0.7f);
}

TEST_F(RaceCarQuadRulesTest, TheQuadsParameterFilesSetItsFallSliderAndHandlingModifiers) {
  WriteDataFile("quad_params.scr",
                "!Car()\n!UpdateFalling(f, f, f)\n!SliderTime(s)\n!SliderCooldown(f)\n"
                "Car() {\n  UpdateFalling(100.0, 1.0, 0.5)\n  SliderCooldown(5.0)\n}\n"
                "Car() {\n  UpdateFalling(150.0, 3.0, 0.7)\n  SliderTime(\"long\")\n}\n");
  WriteDataFile("quad_param_mods.scr",
                "!Acceleration(f, f)\n!CrashDurability(f, f)\n!MaxSpeed(f, f)\n"
                "Acceleration(0.1, 0.5)\nCrashDurability(0.2, 0.9)\nMaxSpeed(0.0, 0.5)\n");
  WriteDataFile("quad_test_mods.scr", "!SpeedMul(f)\n!FovMaxSpeed(f)\nSpeedMul(2.0)\nFovMaxSpeed(180.0)\n");
  ASSERT_NE(BootQuad(), nullptr);
  EXPECT_FLOAT_EQ(harness->m_FallHeight, 150.0f);
  EXPECT_FLOAT_EQ(harness->m_FallTime, 3.0f);
  EXPECT_FLOAT_EQ(harness->m_FallTilt, 0.7f);
  EXPECT_FLOAT_EQ(harness->m_SliderCooldown, 5.0f);
  EXPECT_FLOAT_EQ(harness->m_SliderTime, 0.0f) << "a text where a number belongs reads as 0";
  EXPECT_TRUE(harness->m_TestMods);
  EXPECT_FLOAT_EQ(harness->m_FovMaxSpeed, 180.0f);
  // Statistics at the middle: acceleration 1.3 at 0.5, 1.1 at 0 and 1.5 at 1;
  // the test speed multiplier doubles the first and the top speed.
  EXPECT_FLOAT_EQ(harness->m_Acceleration[0], 2.6f);
  EXPECT_FLOAT_EQ(harness->m_Acceleration[1], 1.1f);
  EXPECT_FLOAT_EQ(harness->m_Acceleration[2], 1.5f);
  EXPECT_FLOAT_EQ(harness->m_MaxSpeed, 2.5f);
  EXPECT_FLOAT_EQ(harness->m_CrashDurability, 1.2f);
  // Without the test file the multiplier stays out.
  std::filesystem::remove(dir_ / "data" / "quad_test_mods.scr");
  ClearScriptCache();
  harness->ParseCarParams();
  harness->LoadVehicleParams();
  EXPECT_FALSE(harness->m_TestMods);
  EXPECT_FLOAT_EQ(harness->m_Acceleration[0], 1.3f);
  EXPECT_FLOAT_EQ(harness->m_MaxSpeed, 1.25f);
}

}  // namespace
}  // namespace kelvo_test

namespace kelvo_test {
namespace {

TEST_F(RaceCarQuadRulesTest, AWreckedQuadsCameraFollowsItsRider) {
  ASSERT_NE(BootAIQuad(), nullptr);
  auto* rider = dynamic_cast<IControlObject*>(harness->GetDriver());
  ASSERT_NE(rider, nullptr);
  Drive(30, 1.0f);
  rider->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(1.0f, 0.0f, 0.0f), harness->GetWorldPosition() + vec3(0, 0, 300));
  vec3 out;
  EXPECT_NEAR((harness->GetForward(out) - harness->GetForwardVector()).Length(), 0.0f, 1e-4f);
  EXPECT_GT(harness->GetVelocity(out).Length(), 1.0f);
  harness->Die();
  EXPECT_NEAR((harness->GetForward(out) - vec3(1.0f, 0.0f, 0.0f)).Length(), 0.0f, 1e-4f);
  EXPECT_NEAR((harness->GetPositionB(out) - rider->GetWorldPosition()).Length(), 0.0f, 1e-3f);
  EXPECT_EQ(harness->GetVelocity(out), vec3());
}

}  // namespace
}  // namespace kelvo_test
