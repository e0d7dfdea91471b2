// The quad's drawn motion and effects on a booted race level: the suspension
// thinned out by distance, the arm reach, the body bounce, the handlebar,
// the slide lean with its "SLIDER" feat, and the impact effects.

#include <gtest/gtest.h>

#include <cmath>

#include "race/Quad/WheelOffRoad.h"
#include "tests/race/Quad/QuadHarness.h"
#include "tests/race/Quad/QuadMeshFolder.h"

namespace kelvo_test {
namespace {

constexpr const char* kBouncingQuadMesh =
    "!extents(v3, v3)\n!element(s, v3, v3, v3)\nextents([-60, 0, -100], [60, 120, 100])\n"
    "element(\"testbox\", [-50, 20, -90], [50, 100, 90], [0, 60, 0])\n";

class RaceCarQuadVisualsTest : public QuadHarness {
 protected:
  int ImpactEffects() const { return harness->m_ImpactEffects; }
};

TEST_F(RaceCarQuadVisualsTest, TheSuspensionIsDrawnLessOftenTheFartherTheCameraIs) {
  ASSERT_NE(BootQuad(), nullptr);
  struct Case {
    float distance;
    int every;
  } cases[] = {{900.0f, 1}, {1500.0f, 5}, {2500.0f, 15}, {5000.0f, 30}};
  for (const Case& c : cases) {
    harness->m_CameraDistance = c.distance;
    harness->m_SuspensionCalls = harness->m_SuspensionUpdates = 0;
    for (int i = 0; i < 60; ++i) harness->UpdateSuspensionVisuals();
    EXPECT_EQ(harness->m_SuspensionUpdates, 60 / c.every) << c.distance;
  }
  // A wrecked quad is not drawn working at all.
  harness->m_Wrecked = true;
  harness->m_CameraDistance = 0.0f;
  harness->m_SuspensionUpdates = 0;
  harness->UpdateSuspensionVisuals();
  EXPECT_EQ(harness->m_SuspensionUpdates, 0);
}

TEST(RaceCarQuadArmTest, AnArmReachesItsHeightKeepsItsLengthAndStopsShortOfStraight) {
  struct Case {
    vec3 arm;
    float height;
    float wantY;
  } cases[] = {
      {{30.0f, 0.0f, 0.0f}, 10.0f, 10.0f},     // within reach
      {{30.0f, 0.0f, 0.0f}, 100.0f, 29.7f},    // far above: 0.99 of the length
      {{-30.0f, 0.0f, 40.0f}, -80.0f, -49.5f},  // far below, keeping its direction
  };
  for (const Case& c : cases) {
    const vec3 a = RaceCarQuad::SolveArmVector(c.arm, c.height);
    EXPECT_NEAR(a.y, c.wantY, 1e-3f);
    EXPECT_NEAR(a.Length(), c.arm.Length(), 1e-3f);
    // The horizontal part keeps the arm's own signs.
    EXPECT_EQ(a.x < 0.0f, c.arm.x < 0.0f);
    EXPECT_EQ(a.z < 0.0f, c.arm.z < 0.0f);
  }
}

TEST_F(RaceCarQuadVisualsTest, TheBodyBouncesOnlyAbove400AndNeverMoreThan15) {
  UseQuadMeshFolder(dir_ / "meshes", {{"bouncing_quad.mdesc", kBouncingQuadMesh}});
  ASSERT_NE(BootQuad(), nullptr);
  harness->SetMeshName("bouncing_quad.msh");
  ASSERT_TRUE(harness->LoadMesh());
  harness->m_TestboxElement = harness->GetElementID("testbox");
  ASSERT_GE(harness->m_TestboxElement, 0);
  const float restY = harness->GetElementLocalMatrix(harness->m_TestboxElement).GetRow(3).y;
  auto bounceAt = [&](float speed) {
    float most = 0.0f;
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      Bind()->SetBodyVelocity(harness->m_hChassisBody, vec3(0.0f, 0.0f, speed));
      harness->UpdateBodyBounce();
      most = std::max(most, harness->m_BodyBounce.offset);
      // The test box is lowered by the offset along the quad's up axis.
      EXPECT_NEAR(harness->GetElementLocalMatrix(harness->m_TestboxElement).GetRow(3).y,
                  restY - harness->m_BodyBounce.offset, 0.05f);
    }
    return most;
  };
  EXPECT_EQ(bounceAt(390.0f), 0.0f);
  const float full = bounceAt(900.0f);
  EXPECT_GT(full, 0.0f);
  EXPECT_LE(full, 15.0f);
}

TEST_F(RaceCarQuadVisualsTest, AnAIHandlebarTurnsFiveTimesItsWheelsWithinThirtyDegrees) {
  ASSERT_NE(BootAIQuad(), nullptr);
  auto* wheel = dynamic_cast<WheelOffRoad*>(harness->GetWheel(0));
  ASSERT_NE(wheel, nullptr);
  struct Case {
    bool ai;
    float steer;
    float want;
  } cases[] = {{true, 4.0f, 20.0f}, {true, -10.0f, -30.0f}, {false, 4.0f, 4.0f}, {false, 45.0f, 30.0f}};
  for (const Case& c : cases) {
    harness->m_RacerKind = c.ai ? RaceCar::kRacerKindAI : RaceCar::kRacerKindPlayer;
    wheel->UpdateVisual(0.0f, c.steer, 0.0f);
    ASSERT_EQ(wheel->GetSteerAngle(), c.steer);
    harness->UpdateHandlebar();
    EXPECT_FLOAT_EQ(harness->m_HandlebarAngle, c.want) << c.steer;
  }
  harness->m_Finished = true;
  harness->UpdateHandlebar();
  EXPECT_EQ(harness->m_HandlebarAngle, 0.0f);
}

// A held powerslide, arranged as the grip rules leave it: the slide began
// two seconds ago, the hard slide goes on, four wheels on the ground, at
// 100 km/h. Each call is one frame's drawing of it.
class RaceCarQuadSliderTest : public RaceCarQuadVisualsTest {
 protected:
  void HoldSlide(int frames) {
    const float now = static_cast<float>(harness->GetTime());
    for (int i = 0; i < frames; ++i) {
      harness->m_SlideLastSoft = now - 2.0f;
      harness->m_SlideLastHard = now;
      harness->m_Slider.slideStart = now - 2.0f;
      Bind()->SetBodyVelocity(harness->m_hChassisBody, harness->GetForwardVector() * (100.0f * kKmhToCms));
      harness->UpdateSlideLean();
    }
  }
};

TEST_F(RaceCarQuadSliderTest, AHeldSlideReportsSliderAfterItsTimeThenRestsForTheCooldown) {
  ASSERT_NE(BootQuad(), nullptr);
  mode->SetRaceState(race_mode::kRunning);
  Drive(60, 0.0f);
  ASSERT_EQ(harness->CountWheelsOnGround(), 4);
  harness->SetSteerInput(1.0f);
  const float dt = harness->GetTimeDelta();
  const vec3 forward = harness->GetWorldMatrix().GetRow(2);
  // The lean builds up first; the feat needs 1.6 s of at least 12 degrees.
  HoldSlide(60);
  EXPECT_GE(std::fabs(harness->m_SlideLeanDrawn), harness->m_SliderMinAngle);
  EXPECT_EQ(harness->m_SliderFeats, 0);
  const int needed = static_cast<int>(std::ceil(harness->m_SliderTime / dt));
  HoldSlide(needed + 1);
  EXPECT_EQ(harness->m_SliderFeats, 1);
  // The drawn body is yawed; the physics pose it came from is kept.
  EXPECT_LT(Dot(harness->GetWorldMatrix().GetRow(2), forward), std::cos(10.0f * 0.017453292f));
  EXPECT_TRUE(harness->m_VisualXformSet);
  // Within the cooldown the slide earns nothing.
  HoldSlide(2 * needed);
  EXPECT_EQ(harness->m_SliderFeats, 1);
  EXPECT_EQ(harness->m_Slider.progress, 0.0f);
}

TEST_F(RaceCarQuadSliderTest, AnAIQuadNeverLeansOrEarnsTheFeat) {
  ASSERT_NE(BootAIQuad(), nullptr);
  harness->SlidingEnabled = true;
  harness->m_CameraDistance = 0.0f;
  harness->SetSteerInput(1.0f);
  for (int i = 0; i < 300; ++i) {
    harness->m_SlideLastHard = static_cast<float>(harness->GetTime());
    Hold(1.0f, 0.0f, 1.0f);
    harness->UpdateSuspensionVisuals();
    Frames(1);
  }
  EXPECT_EQ(harness->m_SlideLean, 0.0f);
  EXPECT_FALSE(harness->m_VisualXformSet);
  EXPECT_EQ(harness->m_SliderFeats, 0);
}

TEST_F(RaceCarQuadVisualsTest, ImpactEffectsStartAboveTheirSpeedAndNeverAgainstRacers) {
  ASSERT_NE(BootQuad(), nullptr);
  constexpr int kMetal = 16, kUnknown = 0, kGround = 6;
  struct Case {
    float kmh;
    int surface;
    bool racer;
    bool plays;
  } cases[] = {
      {39.0f, kMetal, false, false}, {41.0f, kMetal, false, true},    {7.0f, kUnknown, false, false},
      {9.0f, kUnknown, false, true}, {41.0f, kGround, false, false},  {200.0f, kMetal, true, false},
  };
  for (const Case& c : cases) {
    const int before = ImpactEffects();
    harness->OnImpactEffect(harness->GetWorldPosition(), 1.0f, c.kmh * kKmhToCms, nullptr, c.surface,
                            c.racer ? Player(mode) : nullptr);
    EXPECT_EQ(ImpactEffects() - before, c.plays ? 1 : 0) << c.kmh << " km/h on " << c.surface;
  }
}

}  // namespace
}  // namespace kelvo_test
