// The quad after a respawn and after each physics step, on a booted race
// level: what the respawn puts right for the camera and the controls, the
// sound detail by the camera's distance, and the surface timers with the
// scrape they silence.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "race/Cameras/CameraShake.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/RaceCar/Effects/CarSoundsHelper.h"
#include "race/RaceCar/RespawnReason.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

// Records the fades the scrape is stopped with; stopping everything at once
// (the far-away sound cut) is left out so only the scrape's own fade shows.
class ScrapeWatch : public CarSoundsHelper {
 public:
  void StopCategorySound(int category, float fade) override {
    if (category == CSC_SCRAPE) fades.push_back(fade);
    CarSoundsHelper::StopCategorySound(category, fade);
  }
  void StopAllSounds() override {}
  std::vector<float> fades;
};

class RaceCarQuadRespawnTest : public QuadHarness {
 protected:
  void SetUp() override {
    QuadHarness::SetUp();
    levelModuleClass = "KelvoModuleSingle";
  }
  RaceCarQuad* BootRidden() {
    if (!BootQuad()) return nullptr;
    mode->SetRaceState(race_mode::kRunning);
    return harness;
  }
  // A crash's shake and an obstacle's push kick running on the camera.
  static void ShakeAndKick(CarCameraOffRoad* camera) {
    if (!camera->m_Shakes) camera->m_Shakes = std::make_unique<CameraShakeList>();
    camera->m_Shakes->Add();
    camera->AddPushKick(1.0f, vec3(1.0f, 0.0f, 0.0f), 0.5f, 0.5f);
  }
};

TEST_F(RaceCarQuadRespawnTest, ARespawnReturnsTheViewingCameraAndDropsOnlyThePlayersShakesAndKicks) {
  for (const bool local : {true, false}) {
    ASSERT_NE(BootRidden(), nullptr);
    IGSObject* other = Player(mode);
    if (local) mode->SetLocalRacer(harness);
    Frames(30);
    CarCameraOffRoad* camera = FollowWithRaceCamera(harness);
    ASSERT_NE(camera, nullptr);
    camera->m_ReturnView = 2;
    camera->SetView(9);
    ShakeAndKick(camera);
    ASSERT_NE(camera->m_PushKicks, nullptr);
    harness->Respawn(kRespawnReason_RESET, false, false);
    EXPECT_EQ(camera->m_View, 2) << local;
    EXPECT_EQ(camera->m_Shakes == nullptr, local);
    EXPECT_EQ(camera->m_PushKicks == nullptr, local);

    // A camera watching another racer keeps its view.
    camera->SetTarget(other);
    camera->m_ReturnView = 2;
    camera->SetView(9);
    harness->Respawn(kRespawnReason_RESET, false, false);
    EXPECT_EQ(camera->m_View, 9) << local;
    TearDown();
    SetUp();
  }
}

TEST_F(RaceCarQuadRespawnTest, ARespawnTakesTheForcedThrottleAndForgetsThePushPoint) {
  ASSERT_NE(BootRidden(), nullptr);
  Frames(30);
  struct Case {
    float freeBoost;
    float forward;
    float drive;
  };
  for (const Case& c : {Case{0.5f, 0.25f, 1.0f}, Case{0.0f, 0.25f, 0.25f}, Case{-1.0f, 0.0f, 0.0f}}) {
    harness->m_FreeBoostTime = c.freeBoost;
    harness->m_ForwardValue = c.forward;
    harness->m_DriveInput = 0.7f;
    harness->m_PushTargetId = 12;
    harness->m_PushTargetTime = 3.0f;
    harness->Respawn(kRespawnReason_RESET, false, false);
    EXPECT_FLOAT_EQ(harness->m_DriveInput, c.drive) << c.freeBoost;
    EXPECT_EQ(harness->m_PushTargetId, 0);
    EXPECT_EQ(harness->m_PushTargetTime, -1.0f);
  }
}

TEST_F(RaceCarQuadRespawnTest, EachStepRatesTheSoundDetailByTheCamerasDistance) {
  ASSERT_NE(BootRidden(), nullptr);
  CarCameraOffRoad* camera = FollowWithRaceCamera(harness);
  ASSERT_NE(camera, nullptr);
  Frames(10);
  EXPECT_EQ(harness->GetSoundDetail(false), 2) << "the camera rides with it";
  // The player's quad stands some 480 m away: out of hearing.
  camera->SetTarget(Player(mode));
  Frames(10);
  EXPECT_EQ(harness->GetSoundDetail(false), 0);
  camera->SetTarget(harness);
  Frames(10);
  EXPECT_EQ(harness->GetSoundDetail(false), 2);
}

TEST_F(RaceCarQuadRespawnTest, TheSurfaceTimersCountPhysicsTimeAndAQuietScrapeFades) {
  ASSERT_NE(BootAIQuad(), nullptr);
  Frames(30);
  auto owned = std::make_unique<ScrapeWatch>();
  owned->SetOwner(harness);
  ScrapeWatch* watch = owned.get();
  harness->m_SoundPlayer = std::move(owned);

  // No current surface: nothing fades however long it is quiet.
  harness->m_SurfaceSoundIndex = -1;
  Frames(30);
  EXPECT_TRUE(watch->fades.empty());

  harness->m_SurfaceSoundIndex = 7;
  harness->m_SurfaceTimers[7] = 0.0f;
  harness->m_SurfaceTimers[19] = 0.0f;
  harness->m_ImpactTimers[RaceCar::kImpactTimerLanding] = 0.0f;
  const float start = harness->m_LastPhysicsTime;
  bool faded = false;
  for (int i = 0; i < 60 && !faded; ++i) {
    Frames(1);
    const float elapsed = harness->m_LastPhysicsTime - start;
    EXPECT_NEAR(harness->m_SurfaceTimers[7], elapsed, 1e-4f);
    EXPECT_NEAR(harness->m_SurfaceTimers[19], elapsed, 1e-4f);
    EXPECT_NEAR(harness->m_ImpactTimers[RaceCar::kImpactTimerLanding], elapsed, 1e-4f);
    faded = !watch->fades.empty();
    // Fed within the last 0.2 s the scrape plays on.
    if (!(elapsed > 0.2f)) {
      EXPECT_FALSE(faded) << elapsed;
    }
  }
  ASSERT_TRUE(faded);
  EXPECT_GT(harness->m_SurfaceTimers[7], 0.2f);
  EXPECT_FLOAT_EQ(watch->fades.front(), 0.3f);

  // A new race sets every timer back to its resting value.
  harness->ResetForRace();
  for (float timer : harness->m_SurfaceTimers) EXPECT_EQ(timer, 10.0f);
  for (float timer : harness->m_ImpactTimers) EXPECT_EQ(timer, 10.0f);
}

TEST_F(RaceCarQuadRespawnTest, ATakedownLeavesTheNextLandingUnratedAndCountsForTheScorer) {
  ASSERT_NE(BootRidden(), nullptr);
  Frames(30);
  harness->m_Crash.airAccumulator = 1.2f;
  harness->m_Crash.landingRecordLock = false;
  const int before = harness->m_TakedownCount;
  harness->OnTakedownDone(Player(mode), 0);
  EXPECT_EQ(harness->m_TakedownCount, before + 1);
  EXPECT_EQ(harness->m_Crash.airAccumulator, 0.0f);
  EXPECT_TRUE(harness->m_Crash.landingRecordLock);
}

}  // namespace
}  // namespace kelvo_test
