// The quad's small answers in the race game booted through the engine: the
// friction its bodies are given, the engine note's wobble on loose ground,
// the weight shift during a front flip, its steering limits, and the
// developer's crash lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/filesystem/crash_log.h"
#include "race/Quad/QuadCrashRecord.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

class RaceCarQuadOverridesTest : public QuadHarness {
 protected:
  void SetUp() override {
    QuadHarness::SetUp();
    ResetQuadSharedRecords();
    RaceCarQuad::SharedEngineWobble() = {};
  }
  void TearDown() override {
    g_DeveloperOptions.DieInfo = false;
    g_DeveloperOptions.DieInfoSecond = true;
    g_DeveloperOptions.DebugVisualiseMatrices = false;
    RaceCarQuad::SharedEngineWobble() = {};
    ResetQuadSharedRecords();
    QuadHarness::TearDown();
  }
};

TEST_F(RaceCarQuadOverridesTest, WheelsAndChassisBodiesMeetEveryChannelButGrassWithTheirOwnFriction) {
  ASSERT_NE(BootQuad(), nullptr);
  IOdePhysicsBind* bind = Bind();
  ASSERT_GT(bind->GetBodyCount(), 5) << "chassis, four wheels and the rider's proxy";
  // The bundled collision settings keep the wheels' contact friction low.
  const float* friction = GetVehicleParams().PhysicsFriction;
  EXPECT_FLOAT_EQ(friction[0], 1.0f);
  EXPECT_FLOAT_EQ(friction[1], 5.0f);
  for (int b = 0; b < bind->GetBodyCount(); ++b) {
    bool wheel = false;
    for (int i = 0; i < 4; ++i) wheel = wheel || bind->GetWheelBody(i) == b;
    for (int channel = 0; channel <= 8; ++channel) {
      const float expected = channel == 5 || channel > 6 ? 1.0f : friction[wheel ? 0 : 1];
      EXPECT_FLOAT_EQ(bind->GetSurfaceFriction(channel, b), expected) << "body " << b << " channel " << channel;
    }
  }
}

TEST_F(RaceCarQuadOverridesTest, TheWobbleDipsTheNoteOnlyBelowThirtyMetresASecond) {
  RandomSetSeed(7);
  RaceCarQuad::EngineWobble& wobble = RaceCarQuad::SharedEngineWobble();
  // At 3000 cm/s and above there is nothing to wobble.
  for (int i = 0; i < 120; ++i) EXPECT_EQ(RaceCarQuad::StepEngineWobble(3000.0f, 1.0f / 60.0f), 0.0f);
  EXPECT_EQ(wobble.target, 0.0f);
  // Just moving: dips of 1000 to 2000 below the note, and back up.
  float deepest = 0.0f;
  bool backUp = false;
  for (int i = 0; i < 600; ++i) {
    const float offset = RaceCarQuad::StepEngineWobble(11.0f, 1.0f / 60.0f);
    EXPECT_LE(offset, 0.0f);
    deepest = std::min(deepest, offset);
    backUp = backUp || (deepest < -500.0f && offset == 0.0f);
  }
  EXPECT_LE(deepest, -990.0f);
  EXPECT_GE(deepest, -2000.0f);
  EXPECT_TRUE(backUp);
  // Speeding up past the limit brings the note home.
  wobble = {-800.0f, -1500.0f, 6000.0f};
  RaceCarQuad::StepEngineWobble(3500.0f, 1.0f / 60.0f);
  EXPECT_EQ(wobble.target, 0.0f);
  for (int i = 0; i < 30; ++i) RaceCarQuad::StepEngineWobble(3500.0f, 1.0f / 60.0f);
  EXPECT_EQ(wobble.offset, 0.0f);
}

TEST_F(RaceCarQuadOverridesTest, TheRealQuadsNoteWobblesOnlyUnderThrottleWithARearWheelOnLooseGround) {
  struct Case {
    const char* name;
    float throttle;
    int rearMaterial;
    bool airborne;
    bool wobbles;
  };
  const Case cases[] = {
      {"gravel under throttle", 1.0f, static_cast<int>(EMaterialType::GRAVEL), false, true},
      {"water under throttle", 0.8f, static_cast<int>(EMaterialType::WATER), false, true},
      {"metal", 1.0f, static_cast<int>(EMaterialType::METAL), false, false},
      {"throttle at half", 0.5f, static_cast<int>(EMaterialType::GROUND), false, false},
      {"in the air", 1.0f, static_cast<int>(EMaterialType::GROUND), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(BootAIQuad(), nullptr);
    ASSERT_NE(harness->GetEngineSounds(), nullptr);
    Drive(60, 1.0f);
    ASSERT_GT(Velocity().Length(), 10.0f);
    harness->Accelerate(c.throttle, true);
    for (int i = 2; i < 4; ++i) harness->GetWheel(i)->m_iContactMaterial = c.rearMaterial;
    harness->m_bAirborne = c.airborne;
    RaceCarQuad::SharedEngineWobble() = {0.0f, -1000.0f, 600.0f};
    float load = 0.0f;
    harness->DisplayEngineSpeedScaled(load);
    EXPECT_FLOAT_EQ(RaceCarQuad::SharedEngineWobble().offset, c.wobbles ? -10.0f : 0.0f);
    TearDown();
    SetUp();
  }
}

TEST_F(RaceCarQuadOverridesTest, TheSmallAnswersFollowTheVehicleKindTheFlipAndDeath) {
  ASSERT_NE(BootQuad(), nullptr);
  RaceCarQuad* quad = harness;
  Car* car = quad;
  // Weight shift: a front flip holds it back at -0.8 or more.
  struct Lean {
    int stunt;
    float input;
    float answer;
  };
  for (const Lean l : {Lean{0, 0.7f, 0.7f}, Lean{2, 1.0f, -0.8f}, Lean{2, -1.0f, -1.0f}, Lean{1, -0.7f, -0.7f}}) {
    quad->m_StuntState = l.stunt;
    quad->SetLeanInput(l.input);
    EXPECT_FLOAT_EQ(quad->GetLeanInput(), l.answer) << l.stunt << " " << l.input;
    EXPECT_FLOAT_EQ(quad->GetRiderLeanInput(), l.input);
  }
  quad->m_StuntState = 0;
  // Steering limits and the kind.
  quad->m_fMaxSteerLeft = 0.75f;
  quad->m_fMaxSteerRight = 0.8f;
  for (const bool kind : {false, true}) {
    quad->m_VehicleKind = kind;
    EXPECT_EQ(car->GetVehicleKind(), kind);
    EXPECT_FLOAT_EQ(car->GetMaxSteerLeft(), kind ? 0.9f : 0.75f);
    EXPECT_FLOAT_EQ(car->GetMaxSteerRight(), kind ? 0.9f : 0.8f);
  }
  EXPECT_EQ(car->GetSteerInputRate(), FLT_MAX);
  mode->SetRaceState(race_mode::kRunning);
  quad->SetLeanInput(0.9f);
  ASSERT_TRUE(quad->RequestRespawn(kRespawnReason_DAMAGE, true, false));
  ASSERT_TRUE(quad->IsDead());
  EXPECT_EQ(quad->GetLeanInput(), 0.0f);
}

TEST_F(RaceCarQuadOverridesTest, CrashLinesGoOnScreenInTheirColoursAndMoveTheDebugGizmos) {
  struct Case {
    const char* name;
    bool dieInfo;
    bool playerOnly;
    bool shown;
  };
  const Case cases[] = {
      {"on for every quad", true, false, true},
      {"on for the player's quad only", true, true, false},
      {"off", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(BootQuad(), nullptr);
    mode->SetRaceState(race_mode::kRunning);
    Frames(30);
    g_DeveloperOptions.DieInfo = c.dieInfo;
    g_DeveloperOptions.DieInfoSecond = c.playerOnly;
    g_DeveloperOptions.DieInfoColour = vec3(0.0f, 0.0f, 1.0f);
    g_DeveloperOptions.RestartInfoColour = vec3(1.0f, 0.0f, 0.0f);
    g_DeveloperOptions.DebugVisualiseMatrices = true;
    harness->CreateDebugGizmos();
    ASSERT_EQ(harness->m_DebugGizmos.size(), 30u);
    mtx43 first, second;
    first.SetRow(3, vec3(100.0f, 200.0f, 300.0f));
    second.SetRow(3, vec3(-50.0f, 20.0f, 70.0f));
    harness->m_DebugTrail = {{first, vec3()}, {second, vec3()}};
    const mtx43 untouched = dynamic_cast<IControlObject*>(harness->m_DebugGizmos[2])->GetWorldMatrix();
    engine::HostCallLog().Clear();
    fs::crashlog::Capture log;
    // A quad on its back is thrown off: the crash line, then the death line.
    harness->SetForceFall("UPSIDEDOWN");
    harness->RequestRespawn(kRespawnReason_UPSIDEDOWN, true, false);
    ASSERT_TRUE(harness->IsDead());
    const auto& calls = engine::HostCallLog().Entries();
    const auto shownAs = [&](const std::string& start, const char* colour) {
      return std::any_of(calls.begin(), calls.end(), [&](const std::string& entry) {
        return entry.rfind("DeveloperMessage " + start, 0) == 0 && entry.find(colour) != std::string::npos;
      });
    };
    EXPECT_EQ(shownAs("[RaceCar::SetForceFallType] Vehicle crashed; reason : UPSIDEDOWN", "(1, 0, 0)"), c.shown);
    EXPECT_EQ(shownAs("[RaceCarQuad::Die] position = ", "(0, 0, 1)"), c.shown);
    EXPECT_EQ(log.text().find("[RaceCarQuad::Die] position = ") != std::string::npos, c.shown);
    auto* gizmo0 = dynamic_cast<IControlObject*>(harness->m_DebugGizmos[0]);
    auto* gizmo1 = dynamic_cast<IControlObject*>(harness->m_DebugGizmos[1]);
    EXPECT_EQ(gizmo0->GetWorldMatrix().GetRow(3) == first.GetRow(3), c.shown);
    EXPECT_EQ(gizmo1->GetWorldMatrix().GetRow(3) == second.GetRow(3), c.shown);
    EXPECT_EQ(dynamic_cast<IControlObject*>(harness->m_DebugGizmos[2])->GetWorldMatrix().GetRow(3),
              untouched.GetRow(3));
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace kelvo_test
