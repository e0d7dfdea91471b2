// The quad's input and set-up on a booted race level: the race mode's input
// block, the rider's share of the steering, the rear-wheel test, the pressure
// hint, the rider proxy's collision category, the wind effects of the race
// set-up, the developer's axis markers and the developer keys.

#include <gtest/gtest.h>

#include <memory>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/level/level.h"
#include "race/Cameras/CarCamera.h"
#include "race/Quad/QuadHudFaces.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "tests/race/Quad/QuadHarness.h"
#include "tests/support/RecordingOdePhysicsBind.h"
#include "race/HUD/HUDManager.h"

namespace kelvo_test {

// The race HUD manager, counting the pressure hints it is given.
class TestPressureHud : public HUDManagerKelvo, public IRaceHudPressureHint {
 public:
  static CRTTIGameScript<TestPressureHud> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void TriggerPressureHint() override { ++triggered; }
  int triggered = 0;
};
// Chained to the RTTI of HUDManagerKelvo, this type stands below the real manager in the type
// tree; the pressure hint test puts it under the manager's class names so that the booted level
// makes this one instead.
CRTTIGameScript<TestPressureHud> TestPressureHud::s_RTTI("TestPressureHud", 0x2FEC1, &NoRTTIFields,
                                                         &HUDManagerKelvo::s_RTTI);

namespace {

// The developer options are global and outlive a test, so each switch a test here may turn on is
// turned off before the harness is taken down, even when an assertion ends the test early.
class RaceCarQuadInputTest : public QuadHarness {
 protected:
  void TearDown() override {
    g_DeveloperOptions.EnableDebugKeys = false;
    g_DeveloperOptions.DebugVisualiseMatrices = false;
    QuadHarness::TearDown();
  }
  // The player's own vehicle, a different object from `harness`. It reads `mode`, so call it after
  // the boot; it gives null when the vehicle is not a quad.
  RaceCarQuad* PlayerQuad() const { return dynamic_cast<RaceCarQuad*>(Player(mode)); }
};

TEST_F(RaceCarQuadInputTest, TheRaceModesInputBlockHoldsEveryActionAndTheRiderLeansWithTheSteering) {
  ASSERT_NE(BootQuad(), nullptr);
  // The steering is held from here on, so the race is handed over first.
  RunThroughFadeIn();
  RaceCarQuad* player = PlayerQuad();
  ASSERT_NE(player, nullptr);
  auto* rider = dynamic_cast<RaceCarDriver*>(player->GetDriver());
  ASSERT_NE(rider, nullptr);
  // The final count: the mode holds the racers' input.
  mode->SetRaceState(3);
  // Action 0 is the throttle, 4 steers left and 5 steers right. While the input is held, neither
  // the quad's values nor the rider's may change.
  player->OnInputAction(0, 1.0f);
  player->OnInputAction(4, 0.7f);
  EXPECT_FLOAT_EQ(player->ForwardInput, 0.0f);
  EXPECT_FLOAT_EQ(player->m_ForwardValue, 0.0f);
  EXPECT_FLOAT_EQ(player->TurnLeftInput, 0.0f);
  EXPECT_FLOAT_EQ(rider->m_SteerLeftInput, 0.0f);
  // Held steering must not enter the history either, or it could still act once the race runs.
  EXPECT_TRUE(player->m_SteerHistory.empty());

  mode->SetRaceState(race_mode::kRunning);
  player->OnInputAction(0, 1.0f);
  player->OnInputAction(4, 0.7f);
  player->OnInputAction(5, 0.2f);
  EXPECT_FLOAT_EQ(player->ForwardInput, 1.0f);
  EXPECT_FLOAT_EQ(player->m_ForwardValue, 1.0f);
  // Only the sign is checked for the quad's own steering value, while the rider must get the raw
  // amounts of both sides.
  EXPECT_GT(player->TurnLeftInput, 0.0f);
  EXPECT_FLOAT_EQ(rider->m_SteerLeftInput, 0.7f);
  EXPECT_FLOAT_EQ(rider->m_SteerRightInput, 0.2f);
  // The rider leans by what the player steers.
  Frames(5);
  // Left 0.7 against right 0.2 leaves 0.5 to the left, and a lean to the left is negative.
  EXPECT_LT(rider->GetLean(), 0.0f);
}

// Wheels 0 and 1 are the front pair, 2 and 3 the rear. The test sets the contact flags and the
// chassis velocity by hand and steps no frame, so nothing overwrites them before the question is
// asked.
TEST_F(RaceCarQuadInputTest, OnTheRearWheelsCountsOnlyWithTheNoseMoreThanTwentyDegreesOffTheTravel) {
  ASSERT_NE(BootQuad(), nullptr);
  auto bind = std::make_unique<RecordingOdePhysicsBind>();
  bind->vehicle = true;
  bind->bodies.assign(6, RecordingOdePhysicsBind::SBody{});
  // The harness takes ownership of the bind below; this plain pointer is kept to change the
  // velocity and holds only as long as the quad keeps that bind.
  RecordingOdePhysicsBind* record = bind.get();
  harness->SetOdePhysicsBind(std::move(bind));
  harness->m_hChassisBody = 0;
  const vec3 forward = harness->GetForwardVector(), up = harness->GetUpVector();
  struct Case {
    const char* what;
    bool front, rearLeft, rearRight;
    float degreesOff;
    bool sliding;
  } cases[] = {
      {"a wheelie 30 degrees up", false, true, true, 30.0f, true},
      {"one rear wheel is enough", false, false, true, 30.0f, true},
      {"nose in line with the travel", false, true, true, 15.0f, false},
      {"a front wheel down", true, true, true, 30.0f, false},
      {"no wheel down", false, false, false, 30.0f, false},
  };
  for (const Case& c : cases) {
    const bool contact[4] = {c.front, false, c.rearLeft, c.rearRight};
    for (int i = 0; i < 4; ++i) harness->GetWheel(i)->m_bContactFlag = contact[i];
    // Degrees to radians: 30 / 57.29578 is about 0.524. The velocity is then tilted from the nose
    // toward the quad's underside, about 866 forward and 500 down, which keeps its length at 1000
    // in every case.
    const float a = c.degreesOff / 57.29578f;
    record->bodies[0].velocity = (forward * std::cos(a) - up * std::sin(a)) * 1000.0f;
    EXPECT_EQ(harness->IsSlidingOnRearWheels(), c.sliding) << c.what;
  }
}

// Frames run at 60 a second, so the 0.4 s wait is 24 frames: 15 frames of hard steering (0.25 s)
// fall short of it and 30 (0.5 s) pass it.
TEST_F(RaceCarQuadInputTest, AComputerRidersSlideWaitsForFourTenthsOfASecondOfHardSteering) {
  ASSERT_NE(BootAIQuad(), nullptr);
  // Off the physics world, only the test asks for the grip.
  auto bind = std::make_unique<RecordingOdePhysicsBind>();
  bind->vehicle = true;
  bind->bodies.assign(6, RecordingOdePhysicsBind::SBody{});
  harness->SetOdePhysicsBind(std::move(bind));
  harness->SlidingEnabled = true;
  harness->m_SideGrip = 0.65f;
  // Gives the steering before each frame and once more after the last, so that the grip is asked
  // for with this steering whatever the frame did to the input.
  auto steer = [this](float s, int frames) {
    for (int i = 0; i < frames; ++i) {
      harness->SetSteerInput(s);
      Frames(1);
    }
    harness->SetSteerInput(s);
  };
  steer(0.3f, 5);
  // Outside a slide the exponent is 0.7, not the 0.65 set as side grip above; that value counts
  // only once the slide begins.
  EXPECT_FLOAT_EQ(harness->GetLateralGripExponent(50.0f), 0.7f);
  steer(0.95f, 15);
  EXPECT_FLOAT_EQ(harness->GetLateralGripExponent(50.0f), 0.7f) << "a quarter second is not yet a slide";
  EXPECT_EQ(harness->m_SlideMode, 0);
  steer(0.95f, 15);
  // Harder steering lowers the grip: 1 - 0.95 * 0.175 = 0.83375, times 0.65 gives about 0.542
  // before the quad's own traction and grip scale.
  const float slide = (1.0f - 0.95f * 0.175f) * harness->m_Traction * 0.65f * harness->m_GripScale;
  EXPECT_FLOAT_EQ(harness->GetLateralGripExponent(50.0f), slide);
  // Back under 0.7 the count starts again.
  steer(0.5f, 1);
  steer(0.95f, 5);
  // Five frames are about 0.08 s. Had the earlier 30 frames still counted, this would already be
  // the slide's value.
  EXPECT_FLOAT_EQ(harness->GetLateralGripExponent(50.0f), 0.7f);
}

TEST_F(RaceCarQuadInputTest, AHardWeightShiftTriggersTheHudsPressureHint) {
  // Both names are redirected before the boot, because the HUD manager is made by class name while
  // the level comes up.
  names.names["HUDManagerKelvo"] = &TestPressureHud::s_RTTI;
  names.names["HUDManager"] = &TestPressureHud::s_RTTI;
  ASSERT_NE(BootQuad(), nullptr);
  mode->SetRaceState(race_mode::kRunning);
  auto* hud = dynamic_cast<TestPressureHud*>(Module()->GetHUDManager());
  ASSERT_NE(hud, nullptr);
  // The race mode must hold the same manager as the module, or the count read here could belong to
  // an object the quad never reaches.
  ASSERT_EQ(mode->GetHUDManager(), hud);
  // -0.9 is the edge case: the limit itself gives no hint, only a shift beyond it does.
  for (float pressure : {0.85f, -0.9f}) {
    for (int i = 0; i < 10; ++i) {
      harness->SetLeanInput(pressure);
      Frames(1);
    }
  }
  EXPECT_EQ(hud->triggered, 0) << "up to 0.9 either way is no hint";
  for (float pressure : {0.95f, -0.95f}) {
    // Cleared for each direction, so a forward hint cannot stand in for a missing backward one.
    hud->triggered = 0;
    for (int i = 0; i < 10; ++i) {
      harness->SetLeanInput(pressure);
      Frames(1);
    }
    EXPECT_GT(hud->triggered, 0) << pressure;
  }
}

TEST_F(RaceCarQuadInputTest, TheRiderProxyIsMetAsTheRiderOfItsKind) {
  ASSERT_NE(BootQuad(), nullptr);
  IOdePhysicsBind* bind = Bind();
  ASSERT_GT(bind->GetBodyCount(), 5);
  // The rider's geom comes directly after the last wheel's, so its number is derived from wheel 3.
  const int riderGeom = bind->GetWheelGeom(3) + 1;
  EXPECT_EQ(bind->GetGeomCollideFlags(riderGeom), RaceCarQuad::kRiderCategoryHuman);
  EXPECT_EQ(bind->GetGeomCollideFlags(0), RaceCarQuad::kCategoryHuman);
  EXPECT_EQ(bind->GetGeomCollideFlags(bind->GetWheelGeom(0)), RaceCarQuad::kCategoryHuman);
  harness->SetUpRacer(nullptr, -1, 0, 0);
  // SetUpRacer turns the quad into a computer rider's with another physics file, so the bind and
  // the geom numbers are fetched again instead of reused.
  bind = Bind();
  EXPECT_EQ(bind->GetGeomCollideFlags(bind->GetWheelGeom(3) + 1), RaceCarQuad::kRiderCategoryAI);
  EXPECT_EQ(bind->GetGeomCollideFlags(0), RaceCarQuad::kCategoryAI);
  // Standing on its wheels, the rider clear of the ground.
  Drive(60, 0.0f);
  // A rider proxy that met the ground could prop the quad up or push it about; four wheels down
  // and almost no speed show that it does not.
  EXPECT_EQ(Contacts(), 4);
  EXPECT_LT(SpeedKmh(), 1.0f);
}

TEST_F(RaceCarQuadInputTest, ThePlayersRaceSetUpLoadsTheWindEffects) {
  ASSERT_NE(BootQuad(), nullptr);
  RaceCarQuad* player = PlayerQuad();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->m_WindEmitterTemplate, 0);
  player->PrepareRaceFeatures();
  IFXManager& fx = engine::FXManager();
  // Checked apart from the comparison below, which would also hold if both handles were zero.
  EXPECT_NE(player->m_WindEmitterTemplate, 0);
  EXPECT_EQ(player->m_WindEmitterTemplate, fx.FindTemplateHandle("wind2_emiter.fx"));
  EXPECT_EQ(player->m_WindParticleTemplate, fx.FindTemplateHandle("wind2_particle.fx"));
  // Not the player's vehicle: no set-up of its own.
  harness->PrepareRaceFeatures();
  EXPECT_EQ(harness->m_WindEmitterTemplate, 0);
}

TEST_F(RaceCarQuadInputTest, WithMatricesShownEachQuadCarriesThirtyAxisMarkers) {
  ASSERT_NE(BootQuad(), nullptr);
  EXPECT_TRUE(harness->m_DebugGizmos.empty());
  // The option counts when a quad is created: the harness quad, made with it off, has no markers.
  // It goes off again right after the creation so that nothing made later is affected.
  g_DeveloperOptions.DebugVisualiseMatrices = true;
  auto* quad = dynamic_cast<RaceCarQuad*>(harness->CreateObject(&RaceCarQuad::s_RTTI, true, nullptr));
  g_DeveloperOptions.DebugVisualiseMatrices = false;
  ASSERT_NE(quad, nullptr);
  ASSERT_EQ(quad->m_DebugGizmos.size(), 30u);
  for (IGSObject* object : quad->m_DebugGizmos) {
    auto* gizmo = dynamic_cast<ModelObject*>(object);
    ASSERT_NE(gizmo, nullptr);
    EXPECT_STREQ(gizmo->GetMeshName(), "gizmo_a.msh");
    EXPECT_TRUE(gizmo->IsActiveOnModule());
  }
  // They go with their quad.
  const int first = quad->m_DebugGizmos.front()->GetID();
  Module()->DeleteObject(quad);
  EXPECT_EQ(Module()->GetObjectByID(first), nullptr);
}

TEST_F(RaceCarQuadInputTest, DeveloperKeysHideAndShowTheQuadClearItsTrickAndCrashIt) {
  ASSERT_NE(BootQuad(), nullptr);
  mode->SetRaceState(race_mode::kRunning);
  Drive(30, 0.0f);
  // The rider and the wheels are models of their own, so hiding the quad has to reach each of
  // them; key 35 hides and key 36 shows.
  auto* rider = dynamic_cast<IModelObject*>(harness->GetDriver());
  ASSERT_NE(rider, nullptr);
  // Without the developer switch the keys do nothing.
  harness->OnInputKey(35, true);
  EXPECT_TRUE(harness->IsRenderable());
  g_DeveloperOptions.EnableDebugKeys = true;
  harness->OnInputKey(35, true);
  EXPECT_FALSE(harness->IsRenderable());
  EXPECT_FALSE(rider->IsRenderable());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(harness->GetWheel(i)->IsRenderable()) << i;
  harness->OnInputKey(36, true);
  EXPECT_TRUE(harness->IsRenderable());
  EXPECT_TRUE(rider->IsRenderable());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(harness->GetWheel(i)->IsRenderable()) << i;

  // "W" turns the quad level to look where the view camera looks.
  ILevel* level = harness->GetLevel();
  auto* camera = dynamic_cast<CarCamera*>(harness->CreateObject(&CarCamera::s_RTTI, true, nullptr));
  ASSERT_NE(camera, nullptr);
  // Setting the camera of view 0 needs that view to exist, so one is added when the level has
  // none.
  if (level->GetViewCount() == 0) level->AddView("main", camera, 0.0f, 0.0f, 1.0f, 1.0f);
  level->SetViewCamera(0, camera);
  // The camera's forward vector is given as -x, yet the quad is expected to face +x: the view
  // looks against that vector. The camera stands elsewhere, so the position check shows that only
  // the heading is taken over.
  camera->FromForwardUpPos(vec3(-1.0f, 0.0f, 0.0f), vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 500.0f, 0.0f));
  const vec3 before = harness->GetWorldPosition();
  harness->OnInputKey(17, true);
  EXPECT_NEAR(harness->GetForwardVector().x, 1.0f, 1e-4f);
  EXPECT_NEAR(harness->GetUpVector().y, 1.0f, 1e-4f);
  EXPECT_NEAR((harness->GetWorldPosition() - before).Length(), 0.0f, 0.01f);

  // A trick in progress is faked by hand; the key must clear both the state and the rotation
  // gathered so far.
  harness->m_StuntState = 4;
  harness->m_Stunt.rotation = 2.0f;
  harness->OnInputKey(46, true);
  EXPECT_EQ(harness->m_StuntState, 0);
  EXPECT_FLOAT_EQ(harness->m_Stunt.rotation, 0.0f);

  // "P" crashes only a computer rider's quad.
  harness->OnInputKey(25, true);
  EXPECT_EQ(harness->m_RespawnReason, kRespawnReason_NONE);
  // Unlike "P", this key also wrecks a quad that is not a computer rider's, and it slows the game
  // to a quarter speed.
  harness->OnInputKey(3, true);
  EXPECT_EQ(harness->m_RespawnReason, kRespawnReason_DAMAGE);
  EXPECT_TRUE(harness->IsDead());
  EXPECT_FLOAT_EQ(engine::GetEngineVariable("TimeScale").floatValue, 0.25f);
  // The time scale belongs to the engine, not to the quad, so it is put back here to keep the slow
  // motion out of what runs next.
  g_pGame->SetEngineVariable("TimeScale", 1.0f);
}

}  // namespace
}  // namespace kelvo_test
