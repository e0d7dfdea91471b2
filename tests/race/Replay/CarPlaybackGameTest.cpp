// What a played-back car shows beyond its pose, on the bundled Oval booted
// through the game: the boost effects over its boosting frames, the lift of
// the player's view in the air, and a car made whole again with its rider
// ready for the replay's animations.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/level/control_object.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Replay/CarTimeline.h"
#include "race/Replay/Replay.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace car_playback_test {
namespace {

using car_timeline::Frame;
using Effects = RaceCar::BoostEffects;

Frame FrameAt(float time, uint32_t flags) {
  Frame frame;
  frame.time = time;
  frame.position[1] = 200.0f;
  frame.flags = flags;
  return frame;
}

class CarPlaybackGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names.erase("Replay");
    names.names["CamerasManager"] = &CamerasManagerKelvo::s_RTTI;
    UseGameRace();
  }
  // Boots the Oval and records the first seconds of its race.
  bool Record(float seconds) {
    mode = BootGameOval(1);
    if (!mode) return false;
    RunToStart(mode);
    replay = dynamic_cast<Replay*>(FindLiveObjectOfClass("Replay"));
    if (!replay) return false;
    RunRace(mode, seconds);
    mode->StopReplayRecording();
    player = replay->GetPlayerTimeline();
    car = player ? player->GetCar() : nullptr;
    return car != nullptr;
  }
  CarTimeline* OtherTimeline() const {
    for (ReplayTimeline* timeline : replay->GetTimelines()) {
      auto* other = dynamic_cast<CarTimeline*>(timeline);
      if (other && other != player && other->GetCar()) return other;
    }
    return nullptr;
  }
  // Steps the game until the replay's clock has passed the time.
  void PlayUntil(float time) {
    for (int i = 0; i < 600 && replay->GetCurrentTime() < time; ++i) Frames(1);
  }
  // The race camera, made to follow the car as the viewer would choose it.
  CarCameraOffRoad* FollowCar() {
    auto* manager = Single() ? dynamic_cast<CamerasManagerKelvo*>(Single()->GetCamerasManager()) : nullptr;
    if (manager) manager->SetViewCamera(0);
    CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
    if (camera) camera->SetTarget(car);
    return camera && car->GetCamera() == camera ? camera : nullptr;
  }

  GameModeKelvo* mode = nullptr;
  Replay* replay = nullptr;
  CarTimeline* player = nullptr;
  RaceCar* car = nullptr;
};

// Over its boosting frames a played-back car runs the nitro camera kick and
// the boost glow as a boosting car does in the race; played backwards they
// hold where they were, and go on once the replay plays forward again.
TEST_F(CarPlaybackGameTest, BoostingFramesRunTheBoostEffectsAndPlayingBackwardsHoldsThem) {
  ASSERT_TRUE(Record(3.0f));
  constexpr uint32_t kGround = car_timeline::kWheelGroundMask, kBoost = car_timeline::kBoosting;
  player->Frames() = {FrameAt(0.0f, kGround),          FrameAt(0.5f, kGround), FrameAt(1.0f, kGround | kBoost),
                      FrameAt(1.5f, kGround | kBoost), FrameAt(2.0f, kGround), FrameAt(2.5f, kGround)};
  mode->StartReplayPlayback();
  CarCameraOffRoad* camera = FollowCar();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(car->GetReplayBoostEffects(), Effects::kOff) << "a played-back car burns no nitro of its own";

  PlayUntil(0.7f);
  EXPECT_EQ(car->GetReplayBoostEffects(), Effects::kOff);
  EXPECT_EQ(car->m_NitroEffectTime, 0.0f);

  PlayUntil(1.4f);
  EXPECT_EQ(car->GetReplayBoostEffects(), Effects::kRun);
  EXPECT_GT(car->m_NitroEffectTime, 0.0f) << "the nitro camera runs over a boosting stretch";
  EXPECT_TRUE(camera->m_NitroKick.enabled);

  replay->SetPlaybackSpeed(-1.0f);
  Frames(2);
  EXPECT_EQ(car->GetReplayBoostEffects(), Effects::kPaused);
  const float held = car->m_NitroEffectTime, glow = car->m_NitroScreenFade;
  Frames(3);
  EXPECT_EQ(car->m_NitroEffectTime, held) << "played backwards the effects stand still";
  EXPECT_EQ(car->m_NitroScreenFade, glow);
  EXPECT_GT(held, 0.0f);

  replay->SetPlaybackSpeed(1.0f);
  Frames(2);
  EXPECT_EQ(car->GetReplayBoostEffects(), Effects::kRun);
  EXPECT_GT(car->m_NitroEffectTime, held) << "forward again they go on";

  PlayUntil(2.2f);
  EXPECT_EQ(car->GetReplayBoostEffects(), Effects::kOff);
  EXPECT_EQ(car->m_NitroEffectTime, 0.0f);
  EXPECT_FALSE(camera->m_NitroKick.enabled);

  replay->StopPlayback();
  EXPECT_EQ(car->GetReplayBoostEffects(), Effects::kLive) << "after playback the race's own nitro drives them";
}

// The player's view lifts with the seconds since the quad last stood on all
// four wheels, all the way at three; the other racers leave it alone, and
// live play starts again from no lift.
TEST_F(CarPlaybackGameTest, ThePlayersViewLiftsWithTheTimeInTheAir) {
  ASSERT_TRUE(Record(4.0f));
  CarTimeline* other = OtherTimeline();
  ASSERT_NE(other, nullptr);
  std::vector<Frame> frames = {FrameAt(0.0f, car_timeline::kWheelGroundMask)};
  for (int i = 1; i <= 7; ++i) frames.push_back(FrameAt(0.5f * static_cast<float>(i), 0x1));
  player->Frames() = frames;
  other->Frames() = frames;
  player->StartPlayback();
  other->StartPlayback();
  struct Case {
    float time;
    float air;
  };
  // Before the first frame, on it, in the air, at three seconds and past
  // the last frame (the clamp at three).
  for (const Case& c : {Case{-1.0f, 0.0f}, Case{0.25f, 0.0f}, Case{1.2f, 1.0f}, Case{2.0f, 2.0f}, Case{3.2f, 3.0f},
                        Case{9.0f, 3.5f}, Case{0.7f, 0.5f}}) {
    player->Playback(c.time);
    other->Playback(c.time);
    EXPECT_FLOAT_EQ(car->GetAirValue(), LinearStep(0.0f, 3.0f, c.air)) << c.time;
    EXPECT_EQ(other->GetCar()->GetAirValue(), 0.0f) << c.time;
  }
  player->StopPlayback();
  other->StopPlayback();
  EXPECT_EQ(car->GetAirValue(), 0.0f);

  // Through the replay as the game plays it, the chase camera rises.
  mode->StartReplayPlayback();
  CarCameraOffRoad* camera = FollowCar();
  ASSERT_NE(camera, nullptr);
  PlayUntil(2.0f);
  EXPECT_GT(car->GetAirValue(), 0.1f);
  EXPECT_GT(camera->m_JumpLift, 0.0f);
  replay->StopPlayback();
  EXPECT_EQ(car->GetAirValue(), 0.0f);
}

// However the race left the quad, playback starts from its own shape with
// every part mounted, and gives the rider one animation slot for as long
// as it plays: played twice, the rider carries no slot from the first time.
TEST_F(CarPlaybackGameTest, PlaybackStartsFromAWholeCarAndLendsTheRiderOneSlot) {
  ASSERT_TRUE(Record(1.0f));
  auto* rider = dynamic_cast<RaceCarDriver*>(car->GetDriver());
  ASSERT_NE(rider, nullptr);
  // A bare part stands in for the garage's (the test race dresses its
  // quads in none, and their bodies have no mount elements): one that broke
  // off is put back at the quad.
  auto* part = dynamic_cast<ModelObject*>(Module()->CreateObject(&ModelObject::s_RTTI, true, nullptr));
  ASSERT_NE(part, nullptr);
  car->m_Parts = {{part, vec4(), false, 0}};
  // The test meshes have no rider body: the rider wears one with elements.
  rider->SetMeshName("pawnbody.msh");
  ASSERT_TRUE(rider->LoadMesh());
  const int slots = rider->GetAnimSlotCount();

  // Playback ends by dropping the recording: the second round plays the file.
  replay->SaveToFile("out/whole.rpl");
  for (int round = 0; round < 2; ++round) {
    if (round > 0) {
      ASSERT_TRUE(replay->LoadFromFile("out/whole.rpl"));
    }
    car->ApplyMorphToAllVertices(vec3(0.0f, -4.0f, 2.0f));
    mtx43 away = car->GetWorldMatrix();
    away.SetRow(3, car->GetWorldPosition() + vec3(5000.0f, 300.0f, 0.0f));
    part->SetWorldMatrix(away);
    mode->StartReplayPlayback();
    const vec3 offset = car->GetAllVerticesMorph();
    EXPECT_EQ(offset.x, 0.0f);
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_EQ(offset.z, 0.0f);
    EXPECT_LT((part->GetWorldPosition() - car->GetWorldPosition()).Length(), 0.1f) << "the part is back " << round;
    Frames(1);
    EXPECT_EQ(rider->GetAnimSlotCount(), slots + 1) << round;
    EXPECT_NE(rider->GetAnimSlot(slots), nullptr) << round;
    replay->StopPlayback();
    EXPECT_EQ(rider->GetAnimSlot(slots), nullptr) << "the slot goes with the playback";
  }
}

}  // namespace
}  // namespace car_playback_test
