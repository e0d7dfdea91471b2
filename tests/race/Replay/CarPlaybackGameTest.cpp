// What a played-back car shows beyond its pose, on the bundled Oval booted
// through the game: the boost effects over its boosting frames, the lift of
// the player's view in the air, a car made whole again with its rider ready
// for the replay's animations, the rider's own record, and the level's
// ground effects that follow the replay's direction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleNatureLinks.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/level/control_object.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Replay/CarTimeline.h"
#include "race/Replay/Replay.h"
#include "race/Replay/ReplayTimelines.h"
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

// A strong push the player's rider takes while the race records sways it
// again when the replay passes that moment: once, whatever the forward
// speed, and not while playing backwards. An AI rider's pushes are not kept.
TEST_F(CarPlaybackGameTest, AStrongPushOnThePlayersRiderSwaysItAgainOnceInPlayback) {
  mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  replay = dynamic_cast<Replay*>(FindLiveObjectOfClass("Replay"));
  ASSERT_NE(replay, nullptr);
  RunRace(mode, 1.0f);
  player = replay->GetPlayerTimeline();
  car = player ? player->GetCar() : nullptr;
  CarTimeline* other = OtherTimeline();
  ASSERT_TRUE(car && other);
  auto* rider = dynamic_cast<RaceCarDriver*>(car->GetDriver());
  auto* aiRider = dynamic_cast<RaceCarDriver*>(other->GetCar()->GetDriver());
  ASSERT_TRUE(rider && aiRider);
  ASSERT_GE(rider->GetRearContactTime(), 0.75f) << "a rider sways only once its quad has settled";
  const vec3 hit = car->GetLeftVector() * 400.0f;
  rider->OnVehicleCollision(hit, 1.0f);
  aiRider->OnVehicleCollision(other->GetCar()->GetLeftVector() * 400.0f, 1.0f);
  const float pushedAt = replay->GetCurrentTime();
  RunRace(mode, 1.0f);
  mode->StopReplayRecording();
  const auto& impulses = replay->GetAnimationTimeline()->GetImpulses();
  ASSERT_EQ(impulses.size(), 1u);
  EXPECT_EQ(impulses[0].rider, rider);
  EXPECT_FLOAT_EQ(impulses[0].time, pushedAt);
  const vec3 push = impulses[0].impulse;
  EXPECT_GT(push.Length(), 200.0f);

  mode->StartReplayPlayback();
  const vec3 before = rider->GetSwayAccumulator();
  PlayUntil(pushedAt + 0.2f);
  const vec3 once = before + push;
  EXPECT_LT((rider->GetSwayAccumulator() - once).Length(), 0.01f);
  replay->SetPlaybackSpeed(-1.0f);
  for (int i = 0; i < 300 && replay->GetCurrentTime() > pushedAt - 0.3f; ++i) Frames(1);
  EXPECT_LT((rider->GetSwayAccumulator() - once).Length(), 0.01f) << "played backwards nothing sways";
  replay->SetPlaybackSpeed(2.0f);
  PlayUntil(pushedAt + 0.2f);
  EXPECT_LT((rider->GetSwayAccumulator() - (once + push)).Length(), 0.01f) << "twice as fast, still once";
  replay->StopPlayback();
}

// The braking and boost poses, each with one looping clip of its own name.
std::string BrakeAndBoostPoses() {
  std::string text;
  for (std::string state : {"BRAKE_LEFT", "BRAKE_FRONT", "BRAKE_RIGHT", "BOOST_START", "BOOST_LEFT", "BOOST_FRONT",
                            "BOOST_RIGHT"}) {
    text += "State(\"" + state + "\")\n";
    text += "Link(\"" + state + "\", \"" + state + "\", \"" + state + "_01\", 0.0, 0.0, \"LR\")\n";
  }
  return text;
}

// A rider's record keeps what its poses need in playback: whether the quad
// brakes, burns nitro or is in reverse. Played back, they go to the quad
// with its speed, and the rider's animation runs on the replay's clock.
TEST_F(CarPlaybackGameTest, TheRiderRecordsBrakingBoostAndReverseAndPosesOnTheReplaysClock) {
  // The bundled rider has no braking or boost poses yet; this one has.
  ownDataFiles.push_back({"Data/Characters/GameDriverAnims.scr", BundledDataText("Data/Characters/GameDriverAnims.scr") +
                                                                     BrakeAndBoostPoses()});
  ASSERT_TRUE(Record(3.0f));
  CarTimeline* other = OtherTimeline();
  ASSERT_NE(other, nullptr);
  // The AI quads race flat out from the start, and nobody brakes.
  int flatOut = 0;
  for (const CarTimeline::RiderRecord& r : other->Riders()) {
    flatOut += r.throttle > 0.3f && r.speed > 100.0f;
    EXPECT_EQ(r.handling, 0) << r.time;
    EXPECT_EQ(r.gearboxFlag, 0) << r.time;
  }
  EXPECT_GT(flatOut, 0);

  RaceCar* ai = other->GetCar();
  ASSERT_GT(ai->GetChassisSpeed(), 100.0f);
  struct Case {
    float brake;
    int gear;
    uint8_t braking;
    uint8_t reverse;
  };
  for (const Case& c : {Case{1.0f, 2, 1, 0}, Case{0.2f, 2, 0, 0}, Case{1.0f, 0, 0, 0}, Case{1.0f, -1, 0, 1}}) {
    ai->m_fBrake = c.brake;
    ai->GetGearbox()->SetGearDirect(c.gear);
    other->Record(10.0f);
    EXPECT_EQ(other->Riders().back().handling, c.braking) << c.brake << " in gear " << c.gear;
    EXPECT_EQ(other->Riders().back().gearboxFlag, c.reverse) << c.brake << " in gear " << c.gear;
  }

  auto riderAt = [](float time, uint8_t braking, uint8_t boosting, uint8_t reverse) {
    CarTimeline::RiderRecord r;
    r.time = time;
    r.speed = 1000.0f;
    r.animation = RaceCarDriver::kStateFrontIdle;
    r.handling = braking, r.boosting = boosting, r.gearboxFlag = reverse;
    return r;
  };
  player->Riders() = {riderAt(0.0f, 1, 0, 0), riderAt(1.0f, 0, 1, 0), riderAt(2.0f, 0, 0, 1)};
  auto* rider = dynamic_cast<RaceCarDriver*>(car->GetDriver());
  ASSERT_NE(rider, nullptr);
  mode->StartReplayPlayback();
  PlayUntil(0.5f);
  EXPECT_TRUE(car->m_RecordedBraking);
  EXPECT_FALSE(car->m_RecordedBoosting);
  EXPECT_FLOAT_EQ(car->m_RecordedSpeedKmh, 36.0f) << "the rider's speed, as the speedometer shows it";
  EXPECT_NEAR(car->m_ReplayStep, 0.02f, 1e-4f) << "a frame of replay time";
  const int braking = rider->GetAnimStateId();
  EXPECT_TRUE(braking >= 22 && braking <= 24) << "a braking pose, not " << braking;
  PlayUntil(1.5f);
  EXPECT_FALSE(car->m_RecordedBraking);
  EXPECT_TRUE(car->m_RecordedBoosting);
  const int boosting = rider->GetAnimStateId();
  EXPECT_TRUE(boosting >= 18 && boosting <= 21) << "a boost pose, not " << boosting;
  PlayUntil(2.5f);
  EXPECT_FALSE(car->m_RecordedBoosting);
  EXPECT_TRUE(car->m_RecordedReversing);

  // Paused, the rider's poses stand still with the replay.
  replay->SetPaused(true);
  Frames(2);
  EXPECT_EQ(car->m_ReplayStep, 0.0f);
  const float inState = rider->GetAnimGraph()->GetTimeInState();
  Frames(3);
  EXPECT_EQ(rider->GetAnimGraph()->GetTimeInState(), inState);
  replay->SetPaused(false);
  replay->SetPlaybackSpeed(-1.0f);
  Frames(2);
  EXPECT_LT(car->m_ReplayStep, 0.0f) << "played backwards, the step goes back";
  replay->StopPlayback();
}

class NatureDouble : public GameObject, public INatureReplayEffects {
 public:
  static CRTTIGameScript<NatureDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void UpdateGroundFXes() { ++updates; }
  void PauseGroundEffects() override { ++pauses; }
  int updates = 0;
  int pauses = 0;
};
CRTTIGameScript<NatureDouble> NatureDouble::s_RTTI("ReplayNatureDouble", 0x2FF90, &NoRTTIFields,
                                                   &GameObject::s_RTTI);
const CRTTIVoidMethod g_NatureDoubleUpdate(&NatureDouble::s_RTTI, kNatureGroundEffectsMethod,
                                           &ScriptMethod<NatureDouble, &NatureDouble::UpdateGroundFXes>);

// The level's own effects under a replay: the level module's nature
// object refreshes its pollen and ground dust every half second while the
// replay plays forward, holds them still while it plays backwards, and gets
// its refresh back when the replay ends. The nature itself comes with its
// own area; a double in its class slot counts what the replay asks of it.
class ReplayLevelEffectsGameTest : public CarPlaybackGameTest {
 protected:
  void SetUp() override {
    CarPlaybackGameTest::SetUp();
    names.names["Nature"] = &NatureDouble::s_RTTI;
  }
  bool RecordWithNature(float seconds) {
    if (!Record(seconds)) return false;
    auto* module = dynamic_cast<BrimelModule*>(Module());
    nature = module ? dynamic_cast<NatureDouble*>(module->GetNature()) : nullptr;
    return nature != nullptr;
  }
  // The nature's refreshes over `seconds` of frames (spans that end between
  // two refreshes, so a refresh on the last frame cannot tip the count).
  int UpdatesOver(float seconds) {
    const int before = nature->updates;
    Frames(static_cast<int>(seconds / 0.02f + 0.5f));
    return nature->updates - before;
  }

  NatureDouble* nature = nullptr;
};

TEST_F(ReplayLevelEffectsGameTest, PlayingForwardRefreshesTheNatureAndPlayingBackHoldsItsEffects) {
  ASSERT_TRUE(RecordWithNature(4.0f));
  EXPECT_EQ(nature->updates, 0) << "this nature keeps no refresh of its own";

  mode->StartReplayPlayback();
  EXPECT_EQ(UpdatesOver(0.9f), 2) << "forward, every half second";
  EXPECT_TRUE(replay->GetLevelEffects().IsRunning());
  EXPECT_EQ(nature->pauses, 0);

  // The refresh due on the frame that turns runs before the replay turns.
  replay->SetPlaybackSpeed(-1.0f);
  Frames(1);
  EXPECT_EQ(UpdatesOver(1.0f), 0) << "backwards the refresh stops";
  EXPECT_EQ(nature->pauses, 1) << "and the two effects are held once, not once per car";
  EXPECT_FALSE(replay->GetLevelEffects().IsRunning());

  replay->SetPlaybackSpeed(1.0f);
  EXPECT_EQ(UpdatesOver(0.9f), 2) << "forward again it goes on";
  EXPECT_EQ(nature->pauses, 1);

  replay->SetPlaybackSpeed(-1.0f);
  Frames(5);
  replay->StopPlayback();
  const double stopped = Module()->GetLevelTime();
  EXPECT_EQ(UpdatesOver(0.9f), 2) << "a nature held at the end of the replay refreshes again";
  EXPECT_GT(Module()->GetLevelTime(), stopped) << "and the level's clock runs forward again";
}

// The nature keeps its own half-second refresh in the race; the replay
// takes it over instead of adding a second one beside it.
TEST_F(ReplayLevelEffectsGameTest, TheNaturesOwnRefreshIsTakenOverNotDoubled) {
  ASSERT_TRUE(RecordWithNature(4.0f));
  nature->CallMethodEvery(&g_NatureDoubleUpdate, kNatureGroundEffectsPeriod, 0.0f);
  EXPECT_EQ(UpdatesOver(0.9f), 2);
  mode->StartReplayPlayback();
  EXPECT_EQ(UpdatesOver(1.9f), 4);
  replay->StopPlayback();
  EXPECT_EQ(UpdatesOver(0.9f), 2) << "after a replay that only played forward, still one refresh";
}

}  // namespace
}  // namespace car_playback_test
