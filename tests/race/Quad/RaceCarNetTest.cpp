// The networked race car with two quads of one booted race level: one owns
// its network player record and hands its state over, the other follows the
// received state on its own rigid body. The record is a test double.

#include <gtest/gtest.h>

#include <vector>

#include <cmath>
#include <limits>
#include <string>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "race/Cameras/CarCamera.h"
#include "race/Vehicle/Engine.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {

class TestQuadNetRecord : public GameObject, public IRaceCarNetRecord {
 public:
  static CRTTIGameScript<TestQuadNetRecord> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  std::wstring GetRecordNick() const override { return nick; }
  IGSObject* GetRecordVehicle() const override { return vehicle; }
  void SendCrash(bool dead) override { crashes.push_back(dead); }
  void SendEndRaceTime(float time) override { endTimes.push_back(time); }
  std::vector<bool> crashes;
  std::vector<float> endTimes;
  std::wstring nick = L"Rider";
  IGSObject* vehicle = nullptr;
};
CRTTIGameScript<TestQuadNetRecord> TestQuadNetRecord::s_RTTI("TestQuadNetRecord", 0x2FC61, &NoRTTIFields,
                                                             &GameObject::s_RTTI);

namespace {

constexpr int kOtherMachine = 3;

class RaceCarNetTest : public QuadHarness {
 protected:
  // The race's player quad owns its record; the level's quad is a copy.
  bool BootPair() {
    if (!BootQuad()) return false;
    owner = dynamic_cast<RaceCarQuad*>(Player(mode));
    if (!owner) return false;
    ownerRecord = Record(owner, true, L"Owner");
    copyRecord = Record(harness, false, L"Copy");
    mode->SetRaceState(race_mode::kRunning);
    Frames(60);
    return true;
  }
  TestQuadNetRecord* Record(RaceCarQuad* quad, bool owned, const wchar_t* nick) {
    auto* record = dynamic_cast<TestQuadNetRecord*>(Module()->CreateObject(&TestQuadNetRecord::s_RTTI, true, nullptr));
    // Another machine's player owns the copy's record.
    record->ChangeNetOwner(owned ? engine::Network().GetLocalOwnerID() : kOtherMachine);
    record->nick = nick;
    record->vehicle = quad;
    quad->SetNetPlayer(record);
    return record;
  }
  void Exchange() {
    RaceCarNetState state;
    owner->CollectReplicatedState(state);
    ASSERT_TRUE(harness->ApplyReplicatedState(state));
  }
  vec3 CopyBodyPosition() const { return Bind()->GetBodyPosition(harness->m_hChassisBody); }
  vec3 OwnerBodyPosition() const { return owner->OdePhysicsBind()->GetBodyPosition(owner->m_hChassisBody); }
  // A camera of the level's first view, placed at p.
  void PlaceCamera(const vec3& p) {
    ILevel* level = harness->GetLevel();
    if (!camera) {
      camera = dynamic_cast<CarCamera*>(harness->CreateObject(&CarCamera::s_RTTI, true, nullptr));
      ASSERT_NE(camera, nullptr);
      if (level->GetViewCount() == 0) level->AddView("main", camera, 0.0f, 0.0f, 1.0f, 1.0f);
      level->SetViewCamera(0, camera);
    }
    camera->SetPosition(p);
  }

  RaceCarQuad* owner = nullptr;
  TestQuadNetRecord* ownerRecord = nullptr;
  TestQuadNetRecord* copyRecord = nullptr;
  CarCamera* camera = nullptr;
};

TEST_F(RaceCarNetTest, OnlyTheOwnersCarHandsItsFinishTimeAndCrashToItsRecord) {
  ASSERT_TRUE(BootPair());
  owner->SetFinishTime(61.5f);
  harness->SetFinishTime(70.0f);
  owner->Wreck(false);
  harness->Wreck(false);
  EXPECT_EQ(ownerRecord->endTimes, (std::vector<float>{61.5f}));
  EXPECT_EQ(ownerRecord->crashes.size(), 1u);
  EXPECT_TRUE(copyRecord->endTimes.empty()) << "a copy never speaks for its owner";
  EXPECT_TRUE(copyRecord->crashes.empty());
}

TEST_F(RaceCarNetTest, TheCopyFollowsTheOwnersStateAfterSnappingToTheFirstOne) {
  ASSERT_TRUE(BootPair());
  EXPECT_TRUE(owner->IsNetOwner());
  EXPECT_FALSE(harness->IsNetOwner());
  EXPECT_EQ(harness->GetRacerName(), L"Copy");
  // Before any state the copy stays where the level put it.
  const vec3 before = CopyBodyPosition();
  Frames(10);
  EXPECT_NEAR((CopyBodyPosition() - before).Length(), 0.0f, 5.0f);

  for (int i = 0; i < 60; ++i) {
    owner->Accelerate(1.0f, true);
    Frames(1);
  }
  ASSERT_GT((CopyBodyPosition() - OwnerBodyPosition()).Length(), 200.0f);
  // The engine's own position replication stays off: the record carries it.
  EXPECT_FALSE(owner->IsPositionNativeReplicationEnabled());
  EXPECT_FALSE(harness->IsPositionNativeReplicationEnabled());
  Exchange();
  // The first state puts the copy where the owner is, moving as it moves,
  // its wheels with it (the owner's springs are worked, the copy's at rest).
  EXPECT_TRUE(harness->m_HasReplicatedState);
  EXPECT_FALSE(harness->IsPositionNativeReplicationEnabled());
  EXPECT_NEAR((CopyBodyPosition() - OwnerBodyPosition()).Length(), 0.0f, 0.1f);
  for (int i = 0; i < 4; ++i) {
    const vec3 copyWheel = Bind()->GetBodyPosition(harness->m_ahWheelBody[i]);
    const vec3 ownerWheel = owner->OdePhysicsBind()->GetBodyPosition(owner->m_ahWheelBody[i]);
    EXPECT_NEAR((copyWheel - ownerWheel).Length(), 0.0f, 30.0f) << "wheel " << i;
  }
  EXPECT_NEAR((Velocity() - owner->OdePhysicsBind()->GetBodyVelocity(owner->m_hChassisBody)).Length(), 0.0f, 0.1f);
  EXPECT_FLOAT_EQ(harness->m_fThrottle, owner->GetThrottle());
  // From then on its own steps steer it along.
  float worst = 0.0f;
  for (int i = 0; i < 120; ++i) {
    owner->Accelerate(1.0f, true);
    Frames(1);
    Exchange();
    worst = std::max(worst, (CopyBodyPosition() - OwnerBodyPosition()).Length());
  }
  EXPECT_GT(SpeedKmh(), 30.0f);
  EXPECT_LT(worst, 100.0f);
  // Knocked two metres aside, the copy is steered back onto the owner's track.
  Bind()->SetBodyPosition(harness->m_hChassisBody, CopyBodyPosition() + harness->GetLeftVector() * 200.0f);
  for (int i = 0; i < 60; ++i) {
    owner->Accelerate(1.0f, true);
    Frames(1);
    Exchange();
  }
  EXPECT_LT((CopyBodyPosition() - OwnerBodyPosition()).Length(), 100.0f);
}

// Only the owner's machine runs the copy's physics: here its own drive never
// turns, and its wheels meet only what its mask lets through, no longer
// marked as quad wheels, with the flags kept for the time they come back.
TEST_F(RaceCarNetTest, TheCopyRunsNoPhysicsOfItsOwnAndItsWheelsCollideOnlyThroughItsMask) {
  ASSERT_TRUE(BootPair());
  EXPECT_TRUE(owner->SimulatesPhysics());
  EXPECT_FALSE(harness->SimulatesPhysics());
  IOdePhysicsBind* bind = Bind();
  for (int i = 0; i < 4; ++i) bind->SetGeomCollideFlags(bind->GetWheelGeom(i), 0xFFFFFFFFu);
  const float rpm = harness->GetEngine()->GetRPM();
  for (int i = 0; i < 30; ++i) {
    harness->Accelerate(1.0f, true);
    Frames(1);
  }
  EXPECT_EQ(harness->GetEngine()->GetRPM(), rpm);
  ASSERT_EQ(harness->m_SavedWheelCollideFlags.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const uint32_t flags = bind->GetGeomCollideFlags(bind->GetWheelGeom(i));
    EXPECT_EQ(flags, bind->GetCollideMask() & ~0x8000u) << "wheel " << i;
    EXPECT_EQ(harness->m_SavedWheelCollideFlags[static_cast<size_t>(i)], flags) << "wheel " << i;
  }
}

TEST_F(RaceCarNetTest, AStateWithAValueThatIsNoNumberIsDroppedWhole) {
  ASSERT_TRUE(BootPair());
  RaceCarNetState state;
  owner->CollectReplicatedState(state);
  const vec3 before = CopyBodyPosition();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  RaceCarNetState bad[4] = {state, state, state, state};
  bad[0].transform.m[3][1] = nan;
  bad[1].linearVelocity.x = inf;
  bad[2].angularVelocity.z = nan;
  bad[3].steering = nan;
  for (const RaceCarNetState& b : bad) {
    EXPECT_FALSE(harness->ApplyReplicatedState(b));
  }
  EXPECT_FALSE(harness->m_HasReplicatedState);
  EXPECT_EQ(harness->m_ReplicatedTransform, mtx43());
  EXPECT_NEAR((CopyBodyPosition() - before).Length(), 0.0f, 0.01f);
  EXPECT_TRUE(std::isfinite(harness->GetSteerInput()));
}

TEST_F(RaceCarNetTest, SteeringTowardTheStateIsBoundedAndAFarGapIsJumpedFromAbove) {
  ASSERT_TRUE(BootPair());
  RaceCarNetState state;
  harness->CollectReplicatedState(state);
  state.linearVelocity = vec3();
  ASSERT_TRUE(harness->ApplyReplicatedState(state));
  struct Case {
    float gap;
    bool jumps;
  };
  for (const Case& c : {Case{1500.0f, false}, Case{2500.0f, true}}) {
    RaceCarNetState moved = state;
    const vec3 start = CopyBodyPosition();
    moved.transform.SetRow(3, start + vec3(c.gap, 0.0f, 0.0f));
    ASSERT_TRUE(harness->ApplyReplicatedState(moved));
    harness->UpdateNetPosition();
    const vec3 v = Velocity();
    // Standing still, the horizon is one step: the whole gap at once, but
    // never faster than the steering limit.
    EXPECT_NEAR(v.Length(), RaceCarNet::kMaxSteerSpeed, 1.0f) << c.gap;
    if (c.jumps) {
      vec3 up = state.transform.GetRow(1);
      up.Normalize();
      const vec3 target = start + vec3(c.gap, 0.0f, 0.0f) + up * 100.0f;
      EXPECT_NEAR((CopyBodyPosition() - target).Length(), 0.0f, 1.0f);
    } else {
      EXPECT_NEAR((CopyBodyPosition() - start).Length(), 0.0f, 0.01f);
      EXPECT_GT(v.x, 7999.0f);
    }
    harness->ApplyReplicatedState(state);
    Bind()->SetBodyPosition(harness->m_hChassisBody, state.transform.GetRow(3));
  }
}

TEST_F(RaceCarNetTest, BeyondAThousandUnitsTheCopyRunsWithoutCollisionsAndSnapsBackInside) {
  ASSERT_TRUE(BootPair());
  RaceCarNetState state;
  harness->CollectReplicatedState(state);
  ASSERT_TRUE(harness->ApplyReplicatedState(state));
  const vec3 at = CopyBodyPosition();
  const uint32_t category = Bind()->GetCollisionCategory();
  const uint32_t mask = Bind()->GetCollisionMask();
  PlaceCamera(harness->GetWorldPosition() + vec3(0.0f, 0.0f, 1200.0f));
  harness->UpdateNetPosition();
  EXPECT_TRUE(harness->m_WasFar);
  EXPECT_EQ(Bind()->GetCollisionCategory(), 0u);
  EXPECT_EQ(Bind()->GetCollisionMask(), 0u);
  EXPECT_NEAR((CopyBodyPosition() - at).Length(), 0.0f, 0.01f) << "going far moves nothing";
  // The received place moves while the copy is far; back inside it is put there.
  RaceCarNetState moved = state;
  moved.transform.SetRow(3, at + vec3(300.0f, 0.0f, 0.0f));
  ASSERT_TRUE(harness->ApplyReplicatedState(moved));
  PlaceCamera(harness->GetWorldPosition() + vec3(0.0f, 0.0f, 500.0f));
  harness->UpdateNetPosition();
  EXPECT_FALSE(harness->m_WasFar);
  EXPECT_EQ(Bind()->GetCollisionCategory(), category);
  EXPECT_EQ(Bind()->GetCollisionMask(), mask);
  EXPECT_NEAR((CopyBodyPosition() - (at + vec3(300.0f, 0.0f, 0.0f))).Length(), 0.0f, 0.01f);
}

TEST_F(RaceCarNetTest, ARacerWhosePlayerLeftKeepsTheNameAndOwnsItself) {
  ASSERT_TRUE(BootPair());
  EXPECT_TRUE(harness->CheckNetPlayer());
  copyRecord->vehicle = owner;
  EXPECT_FALSE(harness->CheckNetPlayer());
  EXPECT_EQ(harness->GetNetPlayer(), nullptr);
  EXPECT_EQ(harness->GetRacerName(), L"Copy");
  EXPECT_TRUE(harness->IsNetOwner());
  // Placing a racer starts its state crossing only on the owner's machine.
  owner->RespawnAt(vec3(100.0f, 0.0f, 100.0f), vec3(0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(owner->m_ReplicatePhysics);
  auto* other = Record(harness, false, L"Other");
  (void)other;
  harness->RespawnAt(vec3(100.0f, 0.0f, 100.0f), vec3(0.0f, 0.0f, 1.0f));
  EXPECT_FALSE(harness->m_ReplicatePhysics);
  EXPECT_NEAR((harness->GetWorldPosition() - vec3(100.0f, 0.0f, 100.0f)).Length(), 0.0f, 200.0f);
}

}  // namespace
}  // namespace kelvo_test
