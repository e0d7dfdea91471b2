// The team modes' mission package in a level file of its own, the game
// booted by class name and frames stepped: put down by its carrier near home
// it stays, farther away it goes home after its time unless picked up again,
// touching something lethal sends it home at once, and a client leaves the
// return to the server.
#include <gtest/gtest.h>

#include "KelvoGameFixture.h"
#include "games/RoriRUR/Game/Objectives/BrimelASPNetMission.h"
#include "games/RoriRUR/Game/Weapons/LethalObject.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/mesh_description.h"

// Boots the game, loads a small level and steps frames to check when the package's return home is
// scheduled, kept, called off or carried out. SetUp takes the package's start position as home;
// LeaveAway puts it down at a chosen distance, Seconds lets its own clock run, and HomeDistance
// tells whether it went back. A negative GetMoveBackDue means that no return is pending. The
// package and carrier pointers are looked up in the loaded level and used only until TearDown
// unloads it.
extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace kelvo_test {
namespace {

class MissionObjectGameTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    BindServices();
    booted = CreateGame("KelvoGame", nullptr, 1, "");
    ASSERT_NE(booted, nullptr);
    ASSERT_EQ(booted->Initialize("--wd -frames 2", 1, nullptr, 0, 0), 0);
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    yard = engine::LoadLevel("Level", ZX_TEST_DATA_DIR "/levels/mission_yard.lvl");
    ASSERT_NE(yard, nullptr);
    package = dynamic_cast<BrimelASPNetMission*>(yard->GetObjectByName("Package"));
    carrier = yard->GetObjectByName("Carrier");
    ASSERT_NE(package, nullptr);
    ASSERT_NE(carrier, nullptr);
    home = package->GetStartPosition();
  }
  void TearDown() override {
    // TearDown runs even when an assertion ended SetUp early, so the level may never have been
    // loaded.
    if (yard) engine::UnloadLevel(yard);
    UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }
  // The carrier takes it `away` units east of home and puts it down there.
  void LeaveAway(float away) {
    // The move is made between attaching and detaching, so the package is put down at the new
    // place and its distance is judged from there.
    ASSERT_TRUE(package->AttachToCarrier(carrier));
    mtx43 at = package->GetWorldMatrix();
    at.SetRow(3, home + vec3(away, 0.0f, 0.0f));
    package->SetWorldXform(at);
    package->DetachFromCarrier();
    Frames(2);
  }
  void Frames(int count) { engine::FrameLoop().RunFrames(count, booted); }
  // Time is read from the package's own clock, the one its due time is set by, so the wait
  // overruns by less than a frame.
  void Seconds(float seconds) {
    const double until = package->GetClockNow() + static_cast<double>(seconds);
    while (package->GetClockNow() < until) Frames(1);
  }
  // Height is left out, so settling on the ground does not count as distance.
  float HomeDistance() const {
    const vec3 at = package->GetWorldPosition();
    return vec3(at.x - home.x, 0.0f, at.z - home.z).Length();
  }

  IGame* booted = nullptr;
  ILevel* yard = nullptr;
  BrimelASPNetMission* package = nullptr;
  IGSObject* carrier = nullptr;
  vec3 home;
};

TEST_F(MissionObjectGameTest, PutDownWithinItsRadiusItStaysAndFartherAwayItGoesHomeAfterItsTime) {
  EXPECT_FLOAT_EQ(package->fMoveBackRadius, 500.0f);
  LeaveAway(400.0f);
  // One second more than the 40 s delay, so a wrongly scheduled return would have happened by now.
  Seconds(41.0f);
  EXPECT_LT(package->GetMoveBackDue(), 0.0);
  EXPECT_GT(HomeDistance(), 350.0f) << "within the radius nothing sends it home";

  LeaveAway(600.0f);
  const double due = package->GetMoveBackDue();
  // The tolerance covers the frames LeaveAway runs after the drop.
  EXPECT_NEAR(due, package->GetClockNow() + 40.0, 0.1);
  Seconds(39.0f);
  EXPECT_GT(HomeDistance(), 500.0f) << "not before its time";
  EXPECT_NEAR(package->GetMoveBackDue(), due, 1e-6) << "lying on, it keeps its first due time";
  // 39 s and 2 s make 41 s, just past the 40 s delay.
  Seconds(2.0f);
  EXPECT_LT(HomeDistance(), 50.0f);
  EXPECT_LT(package->GetMoveBackDue(), 0.0);
}

TEST_F(MissionObjectGameTest, PickedUpAgainItStaysWithItsCarrier) {
  LeaveAway(600.0f);
  Seconds(20.0f);
  ASSERT_GE(package->GetMoveBackDue(), 0.0);
  ASSERT_TRUE(package->AttachToCarrier(carrier));
  EXPECT_LT(package->GetMoveBackDue(), 0.0) << "picking it up calls the return off";
  EXPECT_EQ(package->GetLastCarrier(), carrier);
  // With the 20 s before the pickup this makes 50 s, well past the first due time.
  Seconds(30.0f);
  EXPECT_GT(HomeDistance(), 500.0f);
  package->DetachFromCarrier();
  Frames(2);
  EXPECT_NEAR(package->GetMoveBackDue(), package->GetClockNow() + 40.0, 0.1) << "put down again, its time starts over";
}

TEST_F(MissionObjectGameTest, TouchingSomethingLethalSendsItHomeAtOnce) {
  auto* pit = dynamic_cast<LethalObject*>(yard->GetObjectByName("Pit"));
  ASSERT_NE(pit, nullptr);
  // 300 is inside the 500 radius, so only the touch can explain a return.
  LeaveAway(300.0f);
  package->OnODECollision(package->GetWorldPosition(), vec3(0.0f, 1.0f, 0.0f), 200.0f, pit, 0, 0, 0, 0);
  Frames(2);
  EXPECT_LT(HomeDistance(), 50.0f);
}

TEST_F(MissionObjectGameTest, AClientSchedulesNoReturnAndItsMoveBackOnlyCancels) {
  package->SetRole(1);
  // 800 is beyond the radius, where a return would be scheduled under the authority role.
  LeaveAway(800.0f);
  Seconds(1.0f);
  EXPECT_LT(package->GetMoveBackDue(), 0.0);
  package->MoveBack();
  Frames(2);
  EXPECT_GT(HomeDistance(), 700.0f);
  package->SetRole(IGSObject::kRoleAuthority);
}

}  // namespace
}  // namespace kelvo_test
