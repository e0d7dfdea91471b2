// The rider the quad makes for itself, on a booted race level: its sway from
// pushes on the quad, its finishing pose, its voice and its ragdoll.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/media/sound_layer.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "tests/race/Quad/QuadHarness.h"
#include "tests/race/Quad/QuadMeshFolder.h"

namespace kelvo_test {
namespace {

class RaceCarDriverGameTest : public QuadHarness {
 protected:
  void SetUp() override {
    QuadHarness::SetUp();
    UseQuadMeshFolder(dir_ / "meshes");
  }
  RaceCarDriver* Rider() const { return dynamic_cast<RaceCarDriver*>(harness->GetDriver()); }
  // Frames until the rider has felt both rear wheels on the ground that long.
  bool SettleRearWheels(float seconds) {
    for (int i = 0; i < 600 && Rider()->GetRearContactTime() < seconds; ++i) {
      Frames(1);
      // A far camera thins the rider's choices out; here each frame has one.
      Rider()->UpdateAnimation();
    }
    return Rider()->GetRearContactTime() >= seconds;
  }
};

TEST_F(RaceCarDriverGameTest, OnlyFlatPushesOfAtLeastAHundredSwayTheRiderAndOnlyOnceSettled) {
  ASSERT_NE(BootAIQuad(), nullptr);
  harness->m_RacerKind = RaceCar::kRacerKindPlayer;
  RaceCarDriver* rider = Rider();
  ASSERT_NE(rider, nullptr);
  const vec3 left = harness->GetLeftVector();
  const vec3 up = harness->GetUpVector();
  // Straight after the start the rear wheels have not been down long enough.
  rider->OnVehicleCollision(left, 500.0f);
  EXPECT_EQ(rider->GetSwayAccumulator().Length(), 0.0f);
  ASSERT_TRUE(SettleRearWheels(0.75f));
  struct Case {
    vec3 impulse;
    float scale;
    bool sways;
  } cases[] = {
      {up, 500.0f, false},                         // straight up
      {up * 3.0f + left, 500.0f, false},           // mostly vertical
      {left, 90.0f, false},                        // too weak once scaled
      {left, 300.0f, true},
  };
  for (const Case& c : cases) {
    const vec3 before = rider->GetSwayAccumulator();
    rider->OnVehicleCollision(c.impulse, c.scale);
    const vec3 grown = rider->GetSwayAccumulator() - before;
    if (c.sways) EXPECT_NEAR(grown.x, 0.7f * 300.0f, 1e-2f);
    else EXPECT_EQ(grown.Length(), 0.0f);
  }
}

TEST_F(RaceCarDriverGameTest, FinishersInTheFirstThreeWinTheRestLose) {
  ASSERT_NE(BootQuad(), nullptr);
  Frames(30);
  RaceCarDriver* rider = Rider();
  ASSERT_NE(rider, nullptr);
  harness->m_Finished = true;
  harness->m_FinishTime = 60.0f;
  struct Case {
    int place;
    bool lost;
    int state;
  } cases[] = {{0, false, 36}, {2, false, 36}, {3, false, 37}, {1, true, 37}};
  for (const Case& c : cases) {
    harness->SetPlace(c.place);
    mode->m_LossFlag = c.lost;
    rider->SelectAnimState(false, false, false, 0.0f);
    EXPECT_EQ(rider->GetAnimStateId(), c.state) << "place " << c.place;
  }
}

TEST_F(RaceCarDriverGameTest, TheVoiceWaitsHalfASecondBetweenCallsAndFallsSilentWithTheQuad) {
  ASSERT_NE(BootAIQuad(), nullptr);
  RaceCarDriver* rider = Rider();
  ASSERT_NE(rider, nullptr);
  Frames(60);
  ASSERT_GT(rider->GetSoundTimer(), 0.5f);
  rider->PlayRiderSound(0);
  EXPECT_EQ(rider->GetSoundTimer(), 0.0f);
  Frames(12);
  const float waited = rider->GetSoundTimer();
  ASSERT_GT(waited, 0.0f);
  ASSERT_LE(waited, 0.5f);
  rider->PlayRiderSound(1);
  EXPECT_EQ(rider->GetSoundTimer(), waited);
  Frames(60);
  harness->Die(false);
  const float dead = rider->GetSoundTimer();
  rider->PlayRiderSound(2);
  EXPECT_EQ(rider->GetSoundTimer(), dead);
}

TEST_F(RaceCarDriverGameTest, ALooseRiderFallsAsOneBodyPerBoneAndTakesItsVelocity) {
  ASSERT_NE(BootAIQuad(), nullptr);
  RaceCarDriver* rider = Rider();
  ASSERT_NE(rider, nullptr);
  Frames(10);
  // Seated it has no bodies: its centre is where it sits.
  EXPECT_EQ(rider->GetRagdollVelocity().Length(), 0.0f);
  rider->DetachFromVehicle();
  EXPECT_FALSE(rider->IsSeated());
  EXPECT_EQ(rider->GetPhysicsType(), 2);
  EXPECT_STREQ(rider->GetPhysicsScript(), RaceCarDriver::kOtherRagdollScript);
  IOdePhysicsBind* bind = rider->OdePhysicsBind();
  ASSERT_NE(bind, nullptr);
  EXPECT_EQ(bind->GetBodyCount(), static_cast<int>(rider->GetBoneElementNames().size()));
  EXPECT_EQ(bind->GetCollisionMask(), RaceCarDriver::kRagdollCollisionMask);
  // The quad and its loose rider pass through each other.
  EXPECT_EQ(harness->GetInteraction(rider), 1);

  rider->SetRagdollVelocity(vec3(0.0f, 0.0f, 300.0f), true);
  EXPECT_NEAR(rider->GetRagdollVelocity().z, 300.0f, 1e-3f);
  rider->SetRagdollVelocity(vec3(100.0f, 0.0f, 0.0f), false);
  EXPECT_NEAR(rider->GetRagdollVelocity().x, 100.0f, 1e-3f);
  vec3 mean;
  for (int i = 0; i < bind->GetBodyCount(); ++i) mean += bind->GetBodyPosition(i);
  mean = mean * (1.0f / static_cast<float>(bind->GetBodyCount()));
  EXPECT_NEAR((rider->GetRagdollCenter() - mean).Length(), 0.0f, 1e-3f);
}

// The rider takes its countdown poses only in the final count (race states
// 3 and 4), not while the race merely counts down to it (state 2).
TEST_F(RaceCarDriverGameTest, TheRiderCountsDownOnlyInTheFinalCount) {
  ASSERT_NE(BootQuad(), nullptr);
  for (int state = race_mode::kIdle; state <= race_mode::kFinished; ++state) {
    mode->SetRaceState(state);
    const bool final = state == race_mode::kFinalCountdownInProgress || state == race_mode::kFinalCountdown;
    EXPECT_EQ(static_cast<IDriverVehicle*>(harness)->IsCountingDown(), final) << "race state " << state;
  }
}

// The rider its quad makes is only drawn: no morphs, its creation flags and
// trace type, its frame callbacks, and a binding of its own group left off
// until the rider falls.
TEST_F(RaceCarDriverGameTest, TheQuadsRiderIsMadeAsAModelThatIsOnlyDrawn) {
  ASSERT_NE(BootQuad(), nullptr);
  RaceCarDriver* rider = Rider();
  ASSERT_NE(rider, nullptr);
  EXPECT_TRUE(rider->IsFlagSet(RaceCarDriver::kCreateSetFlags));
  EXPECT_EQ(rider->GetFlags() & RaceCarDriver::kCreateClearedFlags, 0u);
  EXPECT_EQ(rider->GetTraceCollType(), 3);
  EXPECT_EQ(rider->GetCollType(), 0);
  EXPECT_EQ(rider->GetVertexMorphCount(), 0u);
  EXPECT_EQ(rider->GetMeshAttribute(3), rider->m_Tint);
  EXPECT_TRUE(engine::FrameHandlers().IsRegistered(rider));
  IOdePhysicsBind* bind = rider->OdePhysicsBind();
  ASSERT_NE(bind, nullptr);
  EXPECT_EQ(bind->GetCollisionCategory(), RaceCarDriver::kSeatedPhysicsGroup);
  EXPECT_FALSE(bind->IsEnabled());
  Frames(10);
  EXPECT_FALSE(rider->OdePhysicsBind()->IsEnabled()) << "seated, it stays off";
  rider->DetachFromVehicle();
  EXPECT_TRUE(rider->OdePhysicsBind()->IsEnabled()) << "a falling rider is simulated";
}

// A colour preset of the rider's skin paints the suit; what paints over it
// in the same frame gives way to the preset at the frame's end.
TEST_F(RaceCarDriverGameTest, AColourPresetPaintsTheRiderAgainAtTheFramesEnd) {
  ASSERT_NE(BootQuad(), nullptr);
  RaceCarDriver* rider = Rider();
  ASSERT_NE(rider, nullptr);
  const std::vector<std::string> presets = rider->GetColorPresetNames();
  EXPECT_NE(std::find(presets.begin(), presets.end(), "Desert"), presets.end());
  const vec4 suit(0.85f, 0.7f, 0.45f, 1.0f), trim(0.3f, 0.25f, 0.2f, 1.0f), helmet(0.9f, 0.85f, 0.75f, 1.0f);
  rider->ApplyColorPreset("desert");
  EXPECT_STREQ(rider->GetColorPresetName(), "desert");
  EXPECT_EQ(rider->GetMeshAttribute(0), suit);
  EXPECT_EQ(rider->GetMeshAttribute(2), trim);
  EXPECT_EQ(rider->GetMeshAttribute(3), helmet);
  EXPECT_EQ(rider->GetMeshAttribute(1), vec4()) << "only attributes 0, 2 and 3 take a preset";
  rider->SetMeshAttribute(0, vec4(0.0f, 0.0f, 0.0f, 1.0f));
  rider->ApplyTint();
  Frames(1);
  EXPECT_EQ(rider->GetMeshAttribute(0), suit);
  EXPECT_EQ(rider->GetMeshAttribute(3), helmet);
  // A preset the skin lacks leaves the colours as they are.
  rider->ApplyColorPreset("Lagoon");
  Frames(1);
  EXPECT_EQ(rider->GetMeshAttribute(0), suit);
}

// A rider of the other kind keeps its own seat pose, also after a respawn;
// the player's rider seen from its own eyes takes the first-person pose,
// unless the camera is showing a boost.
TEST_F(RaceCarDriverGameTest, TheOtherKindOfRiderAndTheFirstPersonViewHaveTheirOwnPoses) {
  ASSERT_NE(BootAIQuad(), nullptr);
  RaceCarDriver* rider = Rider();
  ASSERT_NE(rider, nullptr);
  Frames(30);  // well past the respawn's quiet time
  auto choose = [rider]() {
    rider->SelectAnimState(false, false, false, 0.0f);
    return rider->GetAnimStateId();
  };
  constexpr int kFppFront = 43, kBuggyFront = 44;
  EXPECT_NE(choose(), kBuggyFront);
  harness->m_VehicleKind = true;
  EXPECT_EQ(choose(), kBuggyFront);
  rider->RequestAnimState(RaceCarDriver::kStateFrontIdle, false, true);
  rider->ResetPose();
  EXPECT_EQ(rider->GetAnimStateId(), kBuggyFront);
  harness->m_VehicleKind = false;
  rider->ResetPose();
  EXPECT_EQ(rider->GetAnimStateId(), RaceCarDriver::kStateFrontIdle);

  if (!CamerasManagerKelvo::GetRaceCamera()) harness->GetLevel()->CreateObject(&CamerasManagerKelvo::s_RTTI, true, nullptr);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  camera->SetTarget(harness);
  camera->m_ReturnView = 13;
  harness->m_nSoundDetail = 2;
  EXPECT_EQ(choose(), kFppFront);
  camera->m_TargetBoosting = true;
  EXPECT_NE(choose(), kFppFront);
  camera->m_TargetBoosting = false;
  camera->m_ReturnView = 0;
  EXPECT_NE(choose(), kFppFront);
}

// On a quad wearing the shipped body the rider hangs on its seat and rides
// along; seen from its own eyes it sits 16 forward of it, and goes back on
// the seat for any other view the camera returns to.
TEST_F(RaceCarDriverGameTest, TheRiderRidesOnTheSeatOfTheShippedQuadAndMovesForwardForTheFirstPersonView) {
  harnessMesh = "atv_default.msh";
  ASSERT_NE(BootAIQuad(), nullptr);
  RaceCarDriver* rider = Rider();
  ASSERT_NE(rider, nullptr);
  const int seat = harness->GetElementID(RaceCarDriver::kSeatElement);
  ASSERT_GE(seat, 0);
  auto seatPoint = [this, seat](const vec3& local) { return harness->GetElementWorldMatrix(seat).TransformPoint(local); };
  // The drawn wheel rolls on the radius of the simulated one and keeps the
  // box the quad gives its wheels.
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(harness->GetWheel(i), nullptr);
    EXPECT_FLOAT_EQ(harness->GetWheel(i)->GetRadius(), 45.0f);
    EXPECT_GE(harness->GetWheel(i)->GetTyreElement(), 0);
    vec3 lo, hi;
    harness->GetWheel(i)->GetMeshExtentsLocal(lo, hi);
    EXPECT_FLOAT_EQ(hi.y - lo.y, 400.0f);
  }
  Frames(30);
  EXPECT_TRUE(rider->IsSeated());
  EXPECT_EQ(rider->GetParent(), static_cast<IControlObject*>(harness));
  EXPECT_LT((rider->GetWorldPosition() - seatPoint(vec3())).Length(), 0.01f);
  // Each rider hangs a camera marker on its quad.
  auto* playerRider = dynamic_cast<RaceCarDriver*>(Player(mode)->GetDriver());
  ASSERT_NE(playerRider, nullptr);
  for (RaceCarDriver* r : {rider, playerRider}) {
    ModelObject* marker = r->GetCameraPosition();
    ASSERT_NE(marker, nullptr);
    EXPECT_STREQ(marker->GetMeshName(), RaceCarDriver::kCameraPositionMesh);
    EXPECT_EQ(marker->GetParent(), static_cast<IControlObject*>(dynamic_cast<RaceCar*>(r->m_Car)));
    EXPECT_LT(marker->GetLocalPosition().Length(), 1e-4f);
  }

  const vec3 start = harness->GetWorldPosition();
  Drive(120, 1.0f, 0.0f, 0.3f);
  ASSERT_GT((harness->GetWorldPosition() - start).Length(), 200.0f) << "the quad rode off";
  EXPECT_LT((rider->GetWorldPosition() - seatPoint(vec3())).Length(), 0.01f);

  if (!CamerasManagerKelvo::GetRaceCamera()) harness->GetLevel()->CreateObject(&CamerasManagerKelvo::s_RTTI, true, nullptr);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  camera->SetTarget(harness);
  camera->m_ReturnView = 13;
  harness->m_nSoundDetail = 2;
  rider->AttachToVehicle();
  EXPECT_LT((rider->GetLocalPosition() - vec3(0.0f, 0.0f, 16.0f)).Length(), 1e-4f);
  EXPECT_LT((rider->GetWorldPosition() - seatPoint(vec3(0.0f, 0.0f, 16.0f))).Length(), 0.01f);
  camera->m_ReturnView = 0;
  rider->AttachToVehicle();
  EXPECT_LT(rider->GetLocalPosition().Length(), 1e-4f);
  // Only the camera's own vehicle, and only at full sound detail.
  camera->m_ReturnView = 13;
  harness->m_nSoundDetail = 1;
  rider->AttachToVehicle();
  EXPECT_LT(rider->GetLocalPosition().Length(), 1e-4f);
  harness->m_nSoundDetail = 2;
  camera->SetTarget(Player(mode));
  rider->AttachToVehicle();
  EXPECT_LT(rider->GetLocalPosition().Length(), 1e-4f);
}

// The player's rider crouches for a power jump while pulling back at speed,
// holds the pose with a shout and springs off; the computer's riders never do.
TEST_F(RaceCarDriverGameTest, ThePlayersRiderCrouchesHoldsAndTakesOffForAPowerJump) {
  ASSERT_NE(BootAIQuad(), nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(Player(mode));
  ASSERT_NE(player, nullptr);
  auto* rider = dynamic_cast<RaceCarDriver*>(player->GetDriver());
  ASSERT_NE(rider, nullptr);
  ASSERT_NE(rider->GetAnimGraph(), nullptr);
  Frames(30);
  engine::Sound().ClearLog();
  constexpr int kPrepare = 48, kPose = 49, kTakeOff = 50;
  std::vector<int> seen;
  std::vector<float> lasted;  // graph time in each state before it gave way
  bool voiceOnRider = false;
  float lastInState = 0.0f;
  bool otherJumped = false;
  const vec3 forward = player->GetForwardVector();
  for (int i = 0; i < 90; ++i) {
    // Rolling at 60 km/h, the rider pulling back.
    IOdePhysicsBind* bind = player->OdePhysicsBind();
    bind->SetBodyVelocity(player->m_hChassisBody, forward * (60.0f * kKmhToCms));
    player->SetLeanInput(-0.9f);
    bind = harness->OdePhysicsBind();
    bind->SetBodyVelocity(harness->m_hChassisBody, harness->GetForwardVector() * (60.0f * kKmhToCms));
    harness->SetLeanInput(-0.9f);
    Frames(1);
    const int otherId = Rider() ? Rider()->GetAnimStateId() : -1;
    otherJumped = otherJumped || (otherId >= kPrepare && otherId <= kTakeOff);
    const int id = rider->GetAnimStateId();
    if (seen.empty() || seen.back() != id) {
      if (!seen.empty()) lasted.push_back(lastInState);
      seen.push_back(id);
      if (id == kPose) {
        for (int h : engine::Sound().GetPlayingHandles()) {
          const auto* start = engine::Sound().GetStart(h);
          voiceOnRider = voiceOnRider || (start && start->name == "player_power_jump_voice.wav" &&
                                          start->objectId == static_cast<int>(rider->GetID()));
        }
      }
    }
    lastInState = rider->GetAnimGraph()->GetTimeInState();
  }
  auto at = [&seen](int state) { return std::find(seen.begin(), seen.end(), state) - seen.begin(); };
  ASSERT_LT(at(kPrepare), static_cast<long>(seen.size()));
  ASSERT_EQ(at(kPose), at(kPrepare) + 1) << "the crouch gives way to the pose";
  ASSERT_EQ(at(kTakeOff), at(kPose) + 1) << "the pose gives way to the take-off";
  EXPECT_GT(lasted[at(kPrepare)], 0.2f) << "crouched a while first";
  EXPECT_LT(lasted[at(kPrepare)], 0.3f);
  EXPECT_LT(lasted[at(kPose)], 0.1f) << "on loaded wheels the take-off follows at once";
  EXPECT_TRUE(voiceOnRider);
  // Still pulled back at speed, the jump comes round again: each pose
  // follows a crouch, leads to a take-off and comes with one shout.
  int shouts = 0;
  for (const std::string& line : engine::Sound().GetLog()) {
    shouts += line.find("player_power_jump_voice.wav") != std::string::npos ? 1 : 0;
  }
  for (size_t j = 0; j < seen.size(); ++j) {
    if (seen[j] != kPose) continue;
    EXPECT_EQ(seen[j - 1], kPrepare);
    if (j + 1 < seen.size()) {
      EXPECT_EQ(seen[j + 1], kTakeOff);
    }
  }
  EXPECT_EQ(shouts, std::count(seen.begin(), seen.end(), kPose));
  EXPECT_FALSE(otherJumped) << "the computer's rider, pulled back at speed too, never crouches";
}

}  // namespace
}  // namespace kelvo_test
