// Drive-bys on the bundled Oval raced by the game's own quads: a pass point
// beside the straight ahead of the start is woken by the player's quad and
// plays its sound once the camera following the quad has passed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/media/sound_layer.h"
#include "race/RaceCar/RaceCar.h"
#include "platform/engine/level/base_camera.h"
#include "race/Track/Sound/SpeedSoundObject.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

// One pass sound as it started.
struct Pass {
  float speedBefore = 0.0f;  // what the point read: the speed after the frame before
  float volume = -1.0f;      // asked of the environment group; -1 when not in it
  bool loop = false;
  engine::sound::StartKind kind = engine::sound::StartKind::k2D;
};

class SpeedSoundObjectGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  // The race under way and a pass point beside the track `ahead` units in
  // front of the player's quad.
  SpeedSoundObject* BootWithPoint(float ahead, float minSpeed, float maxSpeed) {
    mode = BootGameOval(5);
    if (!mode) return nullptr;
    RunToStart(mode);
    car = dynamic_cast<RaceCar*>(mode->GetPlayerVehicle());
    if (!car) return nullptr;
    auto* point = dynamic_cast<SpeedSoundObject*>(Module()->CreateObject(&SpeedSoundObject::s_RTTI, true, nullptr));
    if (!point) return nullptr;
    point->m_MinSpeed = minSpeed;
    point->m_MaxSpeed = maxSpeed;
    const vec3 forward = car->GetForwardVector();
    const vec3 side = Cross(forward, vec3(0.0f, 1.0f, 0.0f));
    point->SetWorldPosition(car->GetWorldPosition() + forward * ahead + side * 300.0f);
    // Full throttle down the straight, as the player's input would give it.
    car->OnInputAction(0, 1.0f);
    FollowWithCamera();
    return point;
  }
  // Steps the race and notes every pass sound of the point.
  std::vector<Pass> Listen(SpeedSoundObject* point, double seconds) {
    std::vector<Pass> passes;
    float speed = car->GetSpeedKmh();
    for (int frame = 0; frame < static_cast<int>(seconds / 0.02); ++frame) {
      const std::vector<int> before = engine::Sound().GetPlayingHandles();
      Frames(1);
      for (int handle : engine::Sound().GetPlayingHandles()) {
        const engine::sound::Start* start = engine::Sound().GetStart(handle);
        const bool fresh = std::find(before.begin(), before.end(), handle) == before.end();
        if (fresh && start->objectId == point->GetID() && start->name == SpeedSoundObject::kSoundName) {
          const TrackedSound* tracked = SoundFindTracked(SoundGroups::kEnvironmentSfx, handle);
          passes.push_back({speed, tracked ? tracked->baseVolume : -1.0f, start->loop, start->kind});
        }
      }
      speed = car->GetSpeedKmh();
      FollowWithCamera();
    }
    return passes;
  }

  // The view's camera rides behind the quad, as a chase camera would.
  void FollowWithCamera() {
    IBaseCamera* camera = Module()->GetMainCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetPosition(car->GetWorldPosition() - car->GetForwardVector() * 400.0f + vec3(0.0f, 150.0f, 0.0f));
  }

  GameModeKelvo* mode = nullptr;
  RaceCar* car = nullptr;
};

TEST_F(SpeedSoundObjectGameTest, TheQuadRushingPastPlaysOnePassSoundAsLoudAsItIsFast) {
  SpeedSoundObject* point = BootWithPoint(3000.0f, 20.0f, 90.0f);
  ASSERT_NE(point, nullptr);
  const std::vector<Pass> passes = Listen(point, 12.0);
  ASSERT_EQ(passes.size(), 1u) << "one sound for one approach";
  const Pass& pass = passes.front();
  ASSERT_GT(pass.speedBefore, point->m_MinSpeed);
  EXPECT_NEAR(pass.volume, LinearStep(20.0f, 90.0f, pass.speedBefore), 1e-4f) << "in the environment group";
  EXPECT_GT(pass.volume, 0.0f);
  EXPECT_FALSE(pass.loop);
  EXPECT_EQ(pass.kind, engine::sound::StartKind::kAttached);
  EXPECT_FALSE(point->IsActive()) << "asleep after its sound";
  EXPECT_EQ(point->GetMovingAwayCount(), 0);
}

TEST_F(SpeedSoundObjectGameTest, TooSlowAPassPlaysNothingAndThePointSleepsOnceTheCameraIsFarAway) {
  SpeedSoundObject* point = BootWithPoint(3000.0f, 400.0f, 500.0f);
  ASSERT_NE(point, nullptr);
  bool woke = false;
  for (int second = 0; second < 20 && !(woke && !point->IsActive()); ++second) {
    EXPECT_TRUE(Listen(point, 0.5).empty());
    woke = woke || point->IsActive();
  }
  EXPECT_TRUE(woke) << "the quad woke the point as it came near";
  EXPECT_FALSE(point->IsActive());
  EXPECT_GT(point->GetCameraDistance(), SpeedSoundObject::kHearingReach);
}

TEST_F(SpeedSoundObjectGameTest, APointBeyondTheHearingReachOfTheCameraStaysAsleep) {
  SpeedSoundObject* point = BootWithPoint(3000.0f, 20.0f, 90.0f);
  ASSERT_NE(point, nullptr);
  point->Start(car);
  const bool near = point->GetCameraDistance() <= SpeedSoundObject::kHearingReach;
  EXPECT_EQ(point->IsActive(), near);
  point->Deactivate();
  point->SetWorldPosition(point->GetWorldPosition() + vec3(0.0f, 5000.0f, 0.0f));
  point->Start(car);
  EXPECT_FALSE(point->IsActive());
  EXPECT_GT(point->GetCameraDistance(), SpeedSoundObject::kHearingReach);
}

}  // namespace
}  // namespace ai_test
