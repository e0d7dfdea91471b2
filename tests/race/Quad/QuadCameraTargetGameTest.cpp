// The race camera reading the real quad: the bundled Oval booted through the
// game with the player's quad and a real AI quad, seen through the race
// camera the module's camera manager made, the race stepped frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/services/tools.h"
#include "race/AI/TarskAI.h"
#include "race/AI/TarskPathPoint.h"
#include "race/AI/TarskVehicleController.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/RaceCarParams.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

class QuadCameraTargetGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseRealQuads();
    // The crash values are read once per process, with the first quad.
    ResetVehicleParams();
  }
  void TearDown() override {
    OvalRaceFixture::TearDown();
    ResetVehicleParams();
  }

  // The Oval against one AI quad, run to its start; the race camera is the
  // view camera and follows nobody yet.
  bool BootAndStart() {
    mode = BootOval(1, 1);
    if (!mode) return false;
    RunToStart(mode);
    auto* cameras = dynamic_cast<CamerasManagerKelvo*>(Single()->GetCamerasManager());
    if (!cameras) return false;
    cameras->SetViewCamera(0);
    camera = CamerasManagerKelvo::GetRaceCamera();
    // The race mode gave the camera the player's quad; these cases start
    // from a fresh camera that follows nobody.
    if (camera) camera->SetTarget(nullptr), camera->m_ReturnView = 0;
    player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (auto* found = dynamic_cast<TarskAI*>(racer)) ai = found;
    }
    return mode->IsRacing() && camera && player && ai;
  }
  static float Step() { return static_cast<float>(engine::FrameLoop().GetStep()); }
  static float SpeedKmh(RaceCar* car) { return car->GetVelocity().Length() * 0.036f; }

  TestRecordingRace* mode = nullptr;
  CarCameraOffRoad* camera = nullptr;
  RaceCarQuad* player = nullptr;
  TarskAI* ai = nullptr;
};

TEST_F(QuadCameraTargetGameTest, TheForcedFirstPersonRuleSeatsTheRealRiderAndHoldsTheRaceInView13) {
  struct Case {
    const char* name;
    bool forced;
    bool swapAllowed;
    int view;
    int returnView;
  };
  const Case cases[] = {
      {"forced", true, true, CarCameraOffRoad::kFirstPersonView, CarCameraOffRoad::kFirstPersonView},
      {"not forced", false, true, 0, 0},
      {"forced on a car that keeps its rider", true, false, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != cases) TearDown(), SetUp();
    source.race.mutators.clear();
    if (c.forced) source.race.mutators.push_back("ForceFPP");
    ASSERT_TRUE(BootAndStart());
    // The race mode shows the cameras its face, the forced rule among it.
    ASSERT_EQ(camera_hooks::FindRaceMode(), dynamic_cast<ICameraRaceMode*>(mode));
    ASSERT_EQ(camera_hooks::FindRaceMode()->IsFirstPersonForced(), c.forced);
    ASSERT_EQ(camera->GetTarget(), nullptr);
    ASSERT_EQ(camera->GetRaceView(), 5);
    auto* rider = dynamic_cast<RaceCarDriver*>(player->GetDriver());
    ASSERT_NE(rider, nullptr);
    player->m_RiderSwapEnabled = c.swapAllowed;
    rider->DetachFromVehicle();

    // Following the quad asks for the chase view, which the rule turns away.
    camera->SetTarget(player);
    EXPECT_EQ(camera->GetRaceView(), c.view);
    EXPECT_EQ(camera->m_ReturnView, c.returnView);
    EXPECT_EQ(rider->IsSeated(), c.swapAllowed) << "the rider sits down again for the new view";
    if (!c.swapAllowed) continue;

    // A cinematic hands back to the race's own view.
    camera->SelectView(8);
    ASSERT_EQ(camera->GetRaceView(), 8);
    camera->ReturnToRaceView();
    EXPECT_EQ(camera->GetRaceView(), c.view);

    player->OnInputAction(0, 1.0f);
    Frames(100);
    EXPECT_EQ(camera->GetRaceView(), c.view);
    const float distance = (camera->GetPosition() - player->GetWorldPosition()).Length();
    const float facing = Dot(camera->GetForwardVector(), player->GetForwardVector());
    if (c.forced) {
      EXPECT_LT(distance, 300.0f) << "the eye rides on the quad";
      EXPECT_LT(facing, -0.9f) << "looking ahead over the handlebars";
    } else {
      EXPECT_GT(distance, 200.0f) << "the chase hangs back";
    }
  }
}

TEST_F(QuadCameraTargetGameTest, TheFlyByStartsAboveTheFootBetweenTheAIControllersPointsAndRidesTheLine) {
  ASSERT_TRUE(BootAndStart());
  camera->SetTarget(ai);
  Frames(100);
  const auto* controller = dynamic_cast<const TarskVehicleController*>(ai->GetController());
  ASSERT_NE(controller, nullptr);
  const TarskPathPoint* passed = controller->m_PassedPoint;
  const TarskPathPoint* target = controller->m_TargetPoint;
  ASSERT_NE(passed, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_NE(passed, target);
  vec3 foot;
  ProjectPointOnLine(ai->GetWorldPosition(), passed->GetWorldPosition(), target->GetWorldPosition(), &foot);
  const vec3 start = foot + vec3(0.0f, 150.0f, 0.0f);
  // The start runs one step of the flight, no faster than the camera moved
  // before or the flight's own speed.
  const float reach = std::max(camera->m_Cinematic.velocity.Length(), 500.0f) * Step() + 1.0f;

  camera->SetView(8);
  ASSERT_EQ(camera->GetRaceView(), 8);
  EXPECT_LT((camera->GetPosition() - start).Length(), reach);
  ICameraPathPoint* followed = camera->m_Cinematic.pathPoint;
  ASSERT_NE(followed, nullptr) << "the flight follows the controller's target point";
  EXPECT_LT((followed->GetPathPosition() - target->GetWorldPosition()).Length(), 1.0f);

  const vec3 launched = camera->GetPosition();
  int pointsPassed = 0;
  for (int frame = 0; frame < 150; ++frame) {
    const TarskPathPoint* aimed = controller->m_TargetPoint;
    Frames(1);
    pointsPassed += controller->m_TargetPoint != aimed;
    ASSERT_EQ(camera->GetRaceView(), 8) << frame;
    ASSERT_NE(camera->m_Cinematic.pathPoint, nullptr);
    // The flight moves on where the AI does, never ahead of it.
    ASSERT_LT((camera->m_Cinematic.pathPoint->GetPathPosition() - controller->m_TargetPoint->GetWorldPosition()).Length(),
              1.0f)
        << frame;
  }
  EXPECT_GE(pointsPassed, 2);
  EXPECT_GT((camera->GetPosition() - launched).Length(), 500.0f);
  const vec3 toCamera = camera->GetPosition() - ai->GetWorldPosition();
  EXPECT_GT(Dot(camera->GetForwardVector(), toCamera * (1.0f / toCamera.Length())), 0.99f) << "and watches the AI";
}

TEST_F(QuadCameraTargetGameTest, TheChaseRumbleFollowsTheSurfaceUnderTheRealWheels) {
  ASSERT_TRUE(BootAndStart());
  camera->SetTarget(ai);
  // Up to racing speed on the Oval's plain ground.
  Frames(150);
  CCollisionWorld& world = ai->GetLevel()->GetCollisionWorld();
  struct Case {
    int material;
    int surface;
  };
  // Ground reads the terrain map, which the Oval lacks: dirt.
  const Case cases[] = {{6, kTerrainDirt}, {8, 4}, {17, 10}, {6, kTerrainDirt}, {16, kTerrainMetal}};
  float lastRoughness = -1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    ASSERT_TRUE(world.SetTerrainSurface(STerrainSurface{1, 1, {c.material}}));
    Frames(40);
    for (int w = 0; w < 4; ++w) EXPECT_EQ(ai->GetWheel(w)->m_iSurface, c.surface) << w;
    const float roughness = ai->GetWheelRoughness(0);
    EXPECT_NE(roughness, lastRoughness) << "each surface rides its own way";
    lastRoughness = roughness;
    const float excess = SpeedKmh(ai) - 40.0f;
    ASSERT_GT(excess, 15.0f) << "the AI races on";
    // On the ground the rumble's target settles on the wheels' share.
    const float share = std::min(excess * roughness * 0.2f, 1.5f);
    EXPECT_NEAR(camera->m_RumbleTarget, share, 0.1f * share + 0.02f);
  }
}

TEST_F(QuadCameraTargetGameTest, TheRealBoostStatesReachTheCamera) {
  ASSERT_TRUE(BootAndStart());
  camera->SetTarget(player);
  player->OnInputAction(0, 1.0f);
  for (int i = 0; i < 300 && SpeedKmh(player) < 45.0f; ++i) Frames(1);
  ASSERT_GE(SpeedKmh(player), 45.0f);
  // The camera reads the state the car holds when its frame comes; each
  // state below lasts past the next frame.
  const auto expect = [this](int state, const char* what) {
    EXPECT_EQ(player->GetBoostState(), state) << what;
    Frames(1);
    EXPECT_EQ(camera->m_TargetBoosting, state != RaceCar::kBoostNone) << what;
  };
  player->SetNitroFraction(1.0f);
  Frames(1);
  expect(RaceCar::kBoostNone, "before the button");

  player->OnInputAction(7, 1.0f);
  Frames(1);
  expect(RaceCar::kBoostKick, "the button's first second");
  Frames(54);
  expect(RaceCar::kBoostHeld, "the button held on");
  player->OnInputAction(7, 0.0f);
  Frames(1);
  expect(RaceCar::kBoostNone, "released after the kick");

  player->SetNitroFraction(1.0f);
  player->OnInputAction(7, 1.0f);
  Frames(1);
  player->OnInputAction(7, 0.0f);
  Frames(1);
  expect(RaceCar::kBoostAfterburn, "a tap burns on");
  Frames(54);
  expect(RaceCar::kBoostNone, "until the kick is spent");

  player->AddForcedBoostTime(2.0f);
  Frames(1);
  expect(RaceCar::kBoostFree, "free boost");
}

TEST_F(QuadCameraTargetGameTest, TheCrashViewRunsTheCarsGlowAndMotionBlurSchedule) {
  ownDataFiles.emplace_back("Data/Logic/VehicleParams/RaceCarQuad_Collisions.scr",
                            "!GlowPostProcess(f, f, f, f, f, f)\n!MotionBlurPostProcess(f, f, f, f, f, f)\n"
                            "GlowPostProcess(0.5, 1.0, 0.5, 1.0, 0.6, 0.3)\n"
                            "MotionBlurPostProcess(1.0, 2.0, 0.5, 1.0, 3.0, 0.2)\n");
  ASSERT_TRUE(BootAndStart());
  camera->SetTarget(player);
  ITools& tools = engine::Tools();
  tools.SetPostProcessFloat("f_glow_threshold", 0.7f);
  tools.SetPostProcessFloat("f_glow_factor", 0.4f);
  // The chase view the target took re-seats the rider and returns to the
  // chase a moment later; the crash comes after that.
  Frames(5);
  camera->SelectView(10);
  ASSERT_EQ(camera->GetRaceView(), 10);

  // Glow window [0.5, 3); motion blur rises from 1 s to 3 by 1.5 s, holds
  // until 3.5 s and falls to 0.2 by 4.5 s; 0.2 outside.
  int plateau = 0, outside = 0, glowHeld = 0;
  for (int frame = 0; camera->m_Cinematic.viewTime < 5.5f; ++frame) {
    ASSERT_LT(frame, 1000);
    ASSERT_EQ(camera->GetRaceView(), 10) << frame;
    Frames(1);
    const float t = camera->m_Cinematic.viewTime - Step();
    const float power = tools.GetPostProcessFloat("fMotionBlur_Power");
    if (t > 1.55f && t < 3.45f) {
      EXPECT_FLOAT_EQ(power, 3.0f) << t;
      ++plateau;
    }
    if (t < 0.95f || t > 4.55f) {
      EXPECT_FLOAT_EQ(power, 0.2f) << t;
      ++outside;
    }
    if (t > 0.55f && t < 2.95f) {
      EXPECT_FLOAT_EQ(camera->m_Cinematic.savedGlowThreshold, 0.7f) << t;
      ++glowHeld;
      // Another effect moves the glow meanwhile.
      tools.SetPostProcessFloat("f_glow_threshold", 0.1f);
    }
    if (t > 3.05f) {
      EXPECT_FLOAT_EQ(camera->m_Cinematic.savedGlowThreshold, -1.0f) << t;
    }
  }
  EXPECT_GT(plateau, 50);
  EXPECT_GT(outside, 50);
  EXPECT_GT(glowHeld, 50);
  EXPECT_FLOAT_EQ(tools.GetPostProcessFloat("f_glow_threshold"), 0.7f) << "the window's end gives the glow back";

  // Left inside a new glow window, the view still gives back what it found.
  camera->SetView(0);
  Frames(5);
  camera->SelectView(10);
  for (int i = 0; camera->m_Cinematic.viewTime < 1.0f && i < 100; ++i) Frames(1);
  ASSERT_EQ(camera->GetRaceView(), 10);
  tools.SetPostProcessFloat("f_glow_threshold", 0.1f);
  camera->SetView(0);
  EXPECT_FLOAT_EQ(tools.GetPostProcessFloat("f_glow_threshold"), 0.7f);
  EXPECT_FLOAT_EQ(tools.GetPostProcessFloat("f_glow_factor"), 0.4f);
  EXPECT_FLOAT_EQ(tools.GetPostProcessFloat("fMotionBlur_Power"), 0.0f);
}

}  // namespace
}  // namespace ai_test
