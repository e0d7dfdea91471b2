// The Frontier's mission package booted as the program boots it, moved by
// the test as a carrier would leave it: near home it stays, farther away it
// goes home after its time unless picked up again, touching something lethal
// sends it home at once, and a client leaves the return to the server.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Objectives/BrimelASPNetMission.h"
#include "games/RoriRUR/Game/Weapons/LethalObject.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_mission_test {
namespace {

class FrontierMissionObjectGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    BootWithLevel("Frontier");
    Frames(60);
    const ILevel* level = engine::world::RunningLevel();
    package = level ? dynamic_cast<BrimelASPNetMission*>(level->GetObjectByName("MissionPackage")) : nullptr;
    ASSERT_NE(package, nullptr);
    home = package->GetStartPosition();
    // The intro film holds the level's clock; the race runs once it is over.
    Seconds(12.0f);
  }
  // Where a carrier leaves it: `away` units east of home, at rest.
  void LeaveAway(float away) {
    mtx43 at = package->GetWorldMatrix();
    at.SetRow(3, home + vec3(away, 0.0f, 0.0f));
    package->SetWorldXform(at);
    Frames(2);
  }
  float HomeDistance() const { return (package->GetWorldPosition() - home).Length(); }
  // Frames until that much game time has passed.
  void Seconds(float seconds) {
    const double until = package->GetClockNow() + static_cast<double>(seconds);
    while (package->GetClockNow() < until) Frames(1);
  }

  BrimelASPNetMission* package = nullptr;
  vec3 home;
};

TEST_F(FrontierMissionObjectGameTest, LeftWithinItsRadiusItStaysAndFartherAwayItGoesHomeAfterItsTime) {
  EXPECT_FLOAT_EQ(package->fMoveBackRadius, 500.0f);
  LeaveAway(400.0f);
  Seconds(41.0f);
  EXPECT_LT(package->GetMoveBackDue(), 0.0);
  EXPECT_GT(HomeDistance(), 350.0f) << "within the radius nothing sends it home";

  LeaveAway(600.0f);
  const double due = package->GetMoveBackDue();
  EXPECT_NEAR(due, package->GetClockNow() + 40.0, 0.1);
  Seconds(39.0f);
  EXPECT_GT(HomeDistance(), 500.0f) << "not before its time";
  EXPECT_NEAR(package->GetMoveBackDue(), due, 1e-6) << "lying on, it keeps its first due time";
  Seconds(2.0f);
  EXPECT_LT(HomeDistance(), 50.0f);
  EXPECT_LT(package->GetMoveBackDue(), 0.0);
}

TEST_F(FrontierMissionObjectGameTest, PickedUpAgainItStaysWithItsCarrier) {
  const ILevel* level = engine::world::RunningLevel();
  IGSObject* carrier = level->GetObjectByName("PlayerQuad");
  ASSERT_NE(carrier, nullptr);
  LeaveAway(600.0f);
  Seconds(20.0f);
  ASSERT_GE(package->GetMoveBackDue(), 0.0);
  ASSERT_TRUE(package->AttachToCarrier(carrier));
  EXPECT_LT(package->GetMoveBackDue(), 0.0) << "picking it up calls the return off";
  EXPECT_EQ(package->GetLastCarrier(), carrier);
  Seconds(30.0f);
  EXPECT_GT(HomeDistance(), 500.0f);
  package->DetachFromCarrier();
  EXPECT_EQ(package->GetLastCarrier(), carrier);
  Frames(2);
  EXPECT_NEAR(package->GetMoveBackDue(), package->GetClockNow() + 40.0, 0.1) << "dropped again, its time starts over";
}

TEST_F(FrontierMissionObjectGameTest, TouchingSomethingLethalSendsItHomeAtOnce) {
  const ILevel* level = engine::world::RunningLevel();
  auto* zone = dynamic_cast<LethalObject*>(level->GetObjectByName("FordFallZone"));
  ASSERT_NE(zone, nullptr);
  LeaveAway(300.0f);
  package->OnODECollision(package->GetWorldPosition(), vec3(0.0f, 1.0f, 0.0f), 200.0f, zone, 0, 0, 0, 0);
  Frames(2);
  EXPECT_LT(HomeDistance(), 50.0f);
}

TEST_F(FrontierMissionObjectGameTest, AClientSchedulesNoReturnAndItsMoveBackOnlyCancels) {
  package->SetRole(1);
  LeaveAway(800.0f);
  Seconds(1.0f);
  EXPECT_LT(package->GetMoveBackDue(), 0.0);
  package->MoveBack();
  Frames(2);
  EXPECT_GT(HomeDistance(), 700.0f);
  package->SetRole(IGSObject::kRoleAuthority);
}

}  // namespace
}  // namespace frontier_mission_test
