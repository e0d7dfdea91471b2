// The quad's air resistance and its short-hop flag on a booted race level:
// how hard the air pulls in each riding situation, when a hop counts, and a
// coasting quad losing speed to the air.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/physics/physics_bind.h"
#include "race/Vehicle/Curve.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

class RaceCarQuadAirDragTest : public QuadHarness {
 protected:
  // The chassis force one air-resistance step adds, read from the physics world.
  vec3 DragForce() {
    auto* bind = dynamic_cast<CPhysicsBind*>(Bind());
    EXPECT_NE(bind, nullptr);
    if (!bind) return vec3();
    const vec3 before = bind->GetBodyForce(harness->m_hChassisBody);
    harness->ApplyAirDrag();
    return bind->GetBodyForce(harness->m_hChassisBody) - before;
  }
};

struct DragCase {
  const char* what;
  float speed;  // cm/s, straight ahead
  bool airborne;
  bool hop;
  float pressure;
  float airTime;
  bool nitro;
  int trick;
  float k;
  bool cut;
};

TEST_F(RaceCarQuadAirDragTest, TheAirPullsByTheRidingSituation) {
  ASSERT_NE(BootAIQuad(), nullptr);
  Drive(60, 0.0f);
  ASSERT_NE(harness->m_pCurveAirResistance, nullptr);
  // In the air the pull follows the wreck-slide factor (0.5 gives 39.75).
  const float flying = 4.5f + (75.0f - 4.5f) * harness->m_WreckSlideFactor;
  const DragCase cases[] = {
      {"on the ground", 3000.0f, false, false, 0.0f, 0.0f, false, 0, 10.0f, false},
      {"on the ground, slow", 1000.0f, false, false, 0.0f, 0.0f, false, 0, 10.0f, false},
      {"on the ground, pulled back", 3000.0f, false, false, -0.9f, 0.0f, false, 0, 10.0f, false},
      {"on the ground under nitro", 3000.0f, false, false, 0.0f, 0.0f, true, 0, 0.0f, false},
      {"pulled back, just off", 3000.0f, true, false, -0.6f, 0.1f, false, 0, 4.5f, true},
      {"pulled back, flying a while", 3000.0f, true, false, -0.6f, 0.3f, false, 0, flying, false},
      {"flying, pressure -0.5", 3000.0f, true, false, -0.5f, 0.1f, false, 0, flying, false},
      {"flying", 3000.0f, true, false, 0.0f, 0.5f, false, 0, flying, false},
      {"flying slowly", 1500.0f, true, false, -0.6f, 0.1f, false, 0, 4.5f, false},
      {"flying in a back flip", 3000.0f, true, false, -0.6f, 0.1f, false, 1, 4.5f, false},
      {"flying in a whip", 3000.0f, true, false, 0.0f, 0.5f, false, 4, 4.5f, false},
      {"hop, pulled back", 3000.0f, false, true, -0.6f, 0.0f, false, 0, 1.0f, true},
      {"hop", 3000.0f, false, true, 0.0f, 0.0f, false, 0, 35.25f, false},
      {"hop, slow", 1500.0f, false, true, -0.6f, 0.0f, false, 0, 4.5f, false},
      {"hop under nitro", 3000.0f, false, true, 0.0f, 0.0f, true, 0, 35.25f, false},
  };
  const vec3 forward = harness->GetForwardVector();
  for (const DragCase& c : cases) {
    Bind()->SetBodyVelocity(harness->m_hChassisBody, forward * c.speed);
    harness->m_bAirborne = c.airborne;
    harness->m_Hop = c.hop;
    harness->SetLeanInput(c.pressure);
    harness->m_FlightTime = c.airTime;
    harness->m_StuntState = c.trick;
    harness->m_Nitro = c.nitro ? harness->m_NitroCapacity : 0.0f;
    harness->m_NitroKick = c.nitro ? 1.0f : 0.0f;
    harness->m_DragCut = !c.cut;
    ASSERT_EQ(harness->IsNitroActive(), c.nitro) << c.what;
    const vec3 f = DragForce();
    const float curve = harness->m_pCurveAirResistance->GetValue(c.speed);
    EXPECT_NEAR(f.Length() / curve, c.k, 1e-3f) << c.what;
    if (c.k > 0.0f) {
      EXPECT_LT(Dot(f, forward), 0.0f) << c.what << ": the pull is against the motion";
    }
    EXPECT_EQ(harness->IsDragCut(), c.cut) << c.what;
  }
  // Without the physics flag the air adds nothing, but still decides the cut.
  harness->m_bApplyForces = false;
  harness->m_bAirborne = true;
  harness->m_FlightTime = 0.1f;
  harness->SetLeanInput(-0.6f);
  harness->m_StuntState = 0;
  EXPECT_EQ(DragForce().Length(), 0.0f);
  EXPECT_TRUE(harness->IsDragCut());
  // A new race starts without the cut.
  harness->m_bApplyForces = true;
  harness->ResetForRace();
  EXPECT_FALSE(harness->IsDragCut());
  EXPECT_EQ(harness->m_Slider.brakeTime, -1.0f);
}

// A short hop: every wheel off the ground long enough (front 0.15 s, rear
// 0.07 s), while the quad does not count as flying yet.
TEST_F(RaceCarQuadAirDragTest, AHopIsMarkedOnlyBetweenTheWheelsLeavingAndTheFlight) {
  ASSERT_NE(BootAIQuad(), nullptr);
  Drive(60, 0.0f);
  EXPECT_FALSE(harness->IsHopping()) << "standing on four wheels";
  // Lifted off the ground: a drop of a metre and a half.
  mtx43 lifted = harness->GetWorldMatrix();
  lifted.SetRow(3, lifted.GetRow(3) + vec3(0.0f, 150.0f, 0.0f));
  harness->SetWorldXform(lifted);
  bool hopped = false, flew = false, landed = false;
  for (int i = 0; i < 120; ++i) {
    Drive(1, 0.0f);
    bool off = !harness->IsAirborne();
    for (int w = 0; w < 4; ++w) off = off && harness->GetWheel(w)->m_fAirTime >= (w < 2 ? 0.15f : 0.07f);
    // Only in that window; a wheel off too briefly, a flight or a landing clears it.
    if (harness->IsHopping()) {
      EXPECT_TRUE(off) << "frame " << i;
    }
    if (hopped && !harness->IsHopping() && !flew) {
      EXPECT_TRUE(harness->IsAirborne()) << "frame " << i;
    }
    hopped = hopped || harness->IsHopping();
    flew = flew || harness->IsAirborne();
    landed = flew && Contacts() == 4;
  }
  EXPECT_TRUE(hopped);
  EXPECT_TRUE(flew) << "a long enough jump becomes a flight";
  EXPECT_TRUE(landed);
  EXPECT_FALSE(harness->IsHopping());
}

// Coasting from 90 km/h on flat ground the air takes its share of the speed:
// the same coast without the drag curve keeps more of it.
TEST_F(RaceCarQuadAirDragTest, ACoastingQuadLosesSpeedToTheAir) {
  ASSERT_NE(BootAIQuad(), nullptr);
  Drive(60, 0.0f);
  auto coast = [&]() {
    for (int i = 0; i < 900 && SpeedKmh() < 90.0f; ++i) Drive(1, 1.0f);
    const float start = SpeedKmh();
    EXPECT_GE(start, 90.0f);
    Drive(60, 0.0f);
    EXPECT_EQ(Contacts(), 4);
    EXPECT_FALSE(harness->IsHopping());
    return start - SpeedKmh();
  };
  Curve* curve = harness->m_pCurveAirResistance;
  ASSERT_NE(curve, nullptr);
  harness->m_pCurveAirResistance = nullptr;  // a flat pull of 10: next to nothing
  const float without = coast();
  harness->m_pCurveAirResistance = curve;
  const float with = coast();
  EXPECT_GT(with, 0.0f);
  // Ten times the curve over one second, from 90 km/h down to about 78.
  float mass = 0.0f;
  for (int b = 0; b < Bind()->GetBodyCount(); ++b) mass += Bind()->GetBodyMass(b);
  const float expected = 10.0f * curve->GetValue(84.0f * kKmhToCms) / mass * 0.036f;
  EXPECT_NEAR(with - without, expected, expected * 0.5f);
}

}  // namespace
}  // namespace kelvo_test
