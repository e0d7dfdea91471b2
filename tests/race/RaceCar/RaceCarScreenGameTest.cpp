// What the player's own quad does to the camera, the pad and the screen in
// the Oval's race as the game runs it: the developer's hands-off ride, the
// boost's camera kick and pad buzz, and the crash fade.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/RaceCar/RespawnReason.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

class RaceCarScreenGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    engine::Devices().SetAssignedPad(0);
  }
  void TearDown() override {
    g_DeveloperOptions.MarchForward = false;
    OvalRaceFixture::TearDown();
  }
  // The player's quad on the running Oval, the race camera following it.
  RaceCarQuad* StartWithPlayer() {
    GameModeKelvo* mode = BootGameOval(1);
    if (!mode) return nullptr;
    RunToStart(mode);
    if (!mode->IsRacing()) return nullptr;
    race = mode;
    auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
    CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
    if (!player || !camera) return nullptr;
    // The race camera shows the player's ride, as the chase view does.
    Module()->SetViewCamera(camera);
    camera->SetTarget(player);
    Frames(1);
    return player;
  }
  static float SpeedKmh(RaceCarQuad* quad) {
    return quad->OdePhysicsBind()->GetBodyVelocity(quad->m_hChassisBody).Length() * 0.036f;
  }
  GameModeKelvo* race = nullptr;
};

// Left alone the player's quad stands on the grid; with the developer's
// hands-off ride it takes the throttle each frame and rides off.
TEST_F(RaceCarScreenGameTest, TheHandsOffRideTakesThePlayersQuadOffTheGridOnlyWhileTheOptionIsOn) {
  RaceCarQuad* player = StartWithPlayer();
  ASSERT_NE(player, nullptr);
  Frames(100);
  EXPECT_LT(SpeedKmh(player), 1.0f);
  g_DeveloperOptions.MarchForward = true;
  Frames(150);
  EXPECT_EQ(player->GetThrottle(), 1.0f);
  EXPECT_GT(SpeedKmh(player), 30.0f);
}

// A boost on the ground kicks the race camera within its parameter file's
// rates and buzzes the pad at 0.2; once it ends, both stop.
TEST_F(RaceCarScreenGameTest, AGroundBoostKicksTheRaceCameraAndBuzzesThePadUntilItEnds) {
  RaceCarQuad* player = StartWithPlayer();
  ASSERT_NE(player, nullptr);
  g_DeveloperOptions.MarchForward = true;
  Frames(100);
  ASSERT_GT(SpeedKmh(player), 20.0f);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  // A full gauge, and the rider holds the boost button.
  player->m_Nitro = player->m_NitroCapacity;
  bool kicked = false;
  for (int i = 0; i < 40; ++i) {
    player->OnInputAction(7, 1.0f);
    Frames(1);
    if (!player->IsNitroActive() || player->IsAirborne()) continue;
    if (!camera->m_NitroKick.enabled) continue;
    kicked = true;
    EXPECT_GE(camera->m_NitroKick.amplitude, 0.0f);
    EXPECT_LE(camera->m_NitroKick.amplitude, camera->m_NitroKickAmplitude);
    EXPECT_LE(camera->m_NitroKick.frequency, camera->m_NitroKickFrequency);
    const auto motors = engine::Devices().GetPadMotors(0);
    EXPECT_FLOAT_EQ(motors[0], 0.2f);
    EXPECT_FLOAT_EQ(motors[1], 0.2f);
  }
  EXPECT_TRUE(kicked);
  // The kick's amplitude follows the camera's boost widening as it opens.
  EXPECT_GT(camera->m_NitroKick.amplitude, 0.0f);

  player->OnInputAction(7, 0.0f);
  for (int i = 0; i < 400 && player->IsNitroActive(); ++i) Frames(1);
  ASSERT_FALSE(player->IsNitroActive());
  Frames(1);
  EXPECT_FALSE(camera->m_NitroKick.enabled);
  EXPECT_EQ(engine::Devices().GetPadMotors(0), (std::array<float, 2>{0.0f, 0.0f}));
  EXPECT_EQ(player->m_NitroEffectTime, 0.0f);
}

// Lying wrecked in the running race, the player's screen fades and the boost
// glow goes out; back on the quad the fade is gone.
TEST_F(RaceCarScreenGameTest, ThePlayersWreckFadesTheScreenAndPutsOutTheBoostGlow) {
  RaceCarQuad* player = StartWithPlayer();
  ASSERT_NE(player, nullptr);
  g_pTools->SetPostProcessFloat("f_nitro", 1.0f);
  player->Wreck(false);
  ASSERT_TRUE(player->IsDead());
  Frames(10);
  EXPECT_GT(player->m_DeathFade, 0.5f);
  EXPECT_EQ(g_pTools->GetPostProcessFloat("f_nitro"), 0.0f);
  // The rider asks to be put back on the track, as the respawn key does.
  player->Respawn(kRespawnReason_USER, false, false);
  for (int i = 0; i < 600 && player->IsDead(); ++i) Frames(1);
  ASSERT_FALSE(player->IsDead());
  Frames(1);
  EXPECT_EQ(player->m_DeathFade, 0.0f);
}

}  // namespace
}  // namespace ai_test
