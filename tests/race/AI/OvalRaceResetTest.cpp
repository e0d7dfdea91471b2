// The game's own Oval race started and started over: the start readies the
// player's quad for the race, and a restart puts every racer back as for a
// new race, after which the race runs to its finish again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "OvalRaceFixture.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/AI/TarskAI.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/Quad/RaceCarQuad.h"

namespace ai_test {
namespace {

// Runs the game's own quads and simple race on the bundled Oval, then reads the racers' fields
// directly instead of going through recording doubles. Each test boots the level with seed 1 and
// picks its quads out of the mode's racer list. The wind and restart tests step on through the
// level script to the running race, while the rider test works on the level as booted. Fields are
// overwritten by hand where a test needs a known state before the call it checks.
class OvalRaceResetTest : public OvalRaceFixture {
 protected:
  // The base registers the test doubles by name and UseGameRace erases some of them again, so it
  // has to come second, and before any boot.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  // Racers of another class are dropped silently, so a caller that needs every racer compares the
  // size with the mode's racer count.
  static std::vector<RaceCarQuad*> Quads(GameModeKelvo* mode) {
    std::vector<RaceCarQuad*> quads;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (auto* quad = dynamic_cast<RaceCarQuad*>(racer)) quads.push_back(quad);
    }
    return quads;
  }
  // Counts exact matches in the effect manager's request log, so a template asked for twice gives
  // 2 even if the handle stays the same.
  static int Requests(const char* path) {
    const auto& asked = engine::FXManager().GetTemplateRequests();
    return static_cast<int>(std::count(asked.begin(), asked.end(), std::string(path)));
  }
};

TEST_F(OvalRaceResetTest, TheStartReadiesThePlayersQuadAndItsWindEffectLoadsOnce) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  // Still 0 before the start, so the handle found after RunToStart must come from the start
  // itself.
  ASSERT_EQ(player->m_WindEmitterTemplate, 0);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  IFXManager& fx = engine::FXManager();
  EXPECT_NE(player->m_WindEmitterTemplate, 0);
  EXPECT_EQ(player->m_WindEmitterTemplate, fx.FindTemplateHandle("wind2_emiter.fx"));
  EXPECT_EQ(player->m_WindParticleTemplate, fx.FindTemplateHandle("wind2_particle.fx"));
  for (RaceCarQuad* quad : Quads(mode)) {
    if (quad != player) {
      EXPECT_EQ(quad->m_WindEmitterTemplate, 0) << "only the player's quad";
    }
  }
  // Flying through wind twice makes the effect from what the start loaded.
  player->OnPushAreaEntered(mode, 0.1f, vec3(1.0f, 0.0f, 0.0f));
  for (int flight = 0; flight < 2; ++flight) {
    IOdePhysicsBind* bind = player->OdePhysicsBind();
    // Chassis and wheels are lifted by the same offset, which keeps the quad in one piece, and
    // each body begins its fall at rest.
    for (int b = 0; b < bind->GetBodyCount(); ++b) {
      bind->SetBodyPosition(b, bind->GetBodyPosition(b) + vec3(0.0f, 1500.0f, 0.0f));
      bind->SetBodyVelocity(b, vec3());
    }
    // Its wheels count as on the ground for a while after they leave it.
    for (int i = 0; i < 25 && !player->m_WindEffectStarted; ++i) Frames(1);
    ASSERT_TRUE(player->m_WindEffectStarted) << flight;
    EXPECT_NE(fx.FindAttached(player->m_WindEffect), nullptr);
    // At 0.02 s a frame this waits at most 6 s for the effect to stop.
    for (int i = 0; i < 300 && player->m_WindEffectStarted; ++i) Frames(1);
    EXPECT_FALSE(player->m_WindEffectStarted) << "down again";
  }
  player->OnAreaLeft(mode);
  // A load per flight would have raised this count above 1 after the two flights.
  EXPECT_EQ(Requests("wind2_emiter.fx"), 1);
  EXPECT_EQ(Requests("wind2_particle.fx"), 1);
  EXPECT_NE(fx.FindTemplateHandle("wind2_emiter.fx"), 0) << "kept for the next flight";
}

TEST_F(OvalRaceResetTest, ARestartResetsEveryRacerAndTheRaceRunsToItsFinishAgain) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  // These pointers are used again after the restart, which therefore has to reset the quads in
  // place.
  const std::vector<RaceCarQuad*> quads = Quads(mode);
  ASSERT_EQ(static_cast<int>(quads.size()), mode->GetRacerCount());
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  RunRace(mode, 20.0f);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  // The values written here and below differ from those expected after the restart, 13 against 5
  // for the view and 0 against 10 for the timers, so a field left untouched fails its check.
  camera->m_View = 13;
  camera->m_NitroKick.enabled = true;
  camera->m_ImpactKick.active = true;
  for (RaceCarQuad* quad : quads) {
    quad->SetFinishTime(12.0f);
    quad->m_DragCut = true;
    quad->m_SurfaceTimers[3] = 0.0f;
    quad->m_ImpactTimers[RaceCar::kImpactTimerSurface] = 0.0f;
    quad->m_StuckTimer = 5.0f;
    quad->m_NoProgressTimer = 5.0f;
  }

  mode->ResetForRestart();
  for (RaceCarQuad* quad : quads) {
    EXPECT_FALSE(quad->HasFinished());
    EXPECT_TRUE(quad->m_EngineRestart) << "the next respawn restarts the engine";
    EXPECT_FALSE(quad->m_DragCut);
    EXPECT_TRUE(quad->IsControlled());
    EXPECT_EQ(quad->m_SurfaceTimers[3], 10.0f);
    EXPECT_EQ(quad->m_ImpactTimers[RaceCar::kImpactTimerSurface], 10.0f);
    EXPECT_EQ(quad->GetRespawnReasonInProgress(), 0) << "back at once";
    EXPECT_EQ(quad->m_StuckTimer, 0.0f);
    EXPECT_EQ(quad->m_NoProgressTimer, 0.0f);
  }
  EXPECT_EQ(camera->m_View, 5) << "the player's camera starts over";
  EXPECT_FALSE(camera->m_NitroKick.enabled);
  EXPECT_FALSE(camera->m_ImpactKick.active);

  // The level script has had its say: the flow is walked as it would order
  // it. The preparation's own respawn consumes the engine restart.
  mode->StartPreparing();
  // The calls keep the order of the race's states, with 30 frames, or 0.6 s, after each of the two
  // steps before the start.
  mode->NotifyOnPreparingEnd();
  Frames(30);
  mode->StartFinalCountdown(true);
  Frames(30);
  mode->StartRace();
  ASSERT_TRUE(mode->IsRacing());
  for (RaceCarQuad* quad : quads) EXPECT_FALSE(quad->m_EngineRestart);
  // RunRace gives the player's quad no input, so only the computer racers are checked for
  // finishing, and the run may last the full 400 s.
  RunRace(mode, 400.0f);
  for (RaceCarQuad* quad : quads) {
    if (auto* ai = dynamic_cast<TarskAI*>(quad)) {
      EXPECT_TRUE(ai->HasFinished());
      EXPECT_EQ(ai->GetAIController()->m_LapsDone, mode->GetLoopsToFinish());
    }
  }
}

TEST_F(OvalRaceResetTest, AParkedComputerQuadHidesItsRiderAndTheRidersShadowAndShowsThemAgain) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  TarskAI* ai = nullptr;
  // Keeps the first computer quad found; later ones are ignored.
  for (RaceCarQuad* quad : Quads(mode)) ai = ai ? ai : dynamic_cast<TarskAI*>(quad);
  ASSERT_NE(ai, nullptr);
  auto* rider = dynamic_cast<RaceCarDriver*>(ai->GetDriver());
  ASSERT_NE(rider, nullptr);
  ModelObject* shadow = rider->GetShadowCaster();
  ASSERT_NE(shadow, nullptr);
  // Hiding comes first, so the second pass proves that a hidden rider and shadow come back.
  for (const bool active : {false, true}) {
    ai->m_InPlay = active;
    ai->OnControlChanged();
    EXPECT_EQ(ai->IsRenderingEnabled(), active);
    EXPECT_EQ(rider->IsRenderingEnabled(), active);
    EXPECT_EQ(shadow->IsRenderingEnabled(), active);
    // Shown means every bit of the mask is set; hidden needs only one of them cleared.
    EXPECT_EQ((shadow->GetFlags() & RaceCarQuad::kVisibleFlags) == RaceCarQuad::kVisibleFlags, active);
  }
}

}  // namespace
}  // namespace ai_test
