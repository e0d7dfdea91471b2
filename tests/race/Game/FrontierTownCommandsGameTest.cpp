// The Frontier's town as the program boots it: the scripted AI command path
// up Main Street, the camera over the stable, both in the world dump, and a
// being controller that the running level's input block silences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Being/BeingController.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Object/BaseCamera.h"
#include "games/RoriRUR/Game/World/DSMWaypoint.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_test {
namespace {

// Boots the Frontier level afresh for each test and checks live objects in it by name. Two tests
// read the same facts twice, first through the objects' own getters and then as text in the world
// dump, so a change to either the level data or the dump's wording makes them fail. The third
// creates a controller on the running module and follows its input state through being set,
// blocked and unblocked.
class FrontierTownCommandsGameTest : public ai_test::OvalRaceFixture {
 protected:
  // The boot comes last because it needs the program's game chosen and the bundled data copied.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    BootWithLevel("Frontier");
  }
  // Null means either that no object has the name or that it is not a DSMWaypoint.
  static DSMWaypoint* Point(const char* name) { return dynamic_cast<DSMWaypoint*>(Module()->GetObjectByName(name)); }
  // An unregistered class gives an empty string, so the searches in the tests fail instead of a
  // null record reaching the dump.
  static std::string Dump(const char* className) {
    const CRTTI* record = engine::rtti::FindClassByName(className);
    return record ? engine::world::DumpObjects(*engine::world::RunningLevel(), {record}) : std::string();
  }
};

TEST_F(FrontierTownCommandsGameTest, TheCommandPathRunsUpMainStreetInTheTownAndTheDumpTellsItsCommands) {
  const char* const path[] = {"DSMStreetSouth", "DSMStreetSaloon", "DSMStreetSheriff"};
  DSMWaypoint* first = Point(path[0]);
  ASSERT_NE(first, nullptr);
  DSMWaypoint* at = first;
  // The null check stops the test before a short path is dereferenced. After three passes `at`
  // holds what follows the sheriff's waypoint, which must be null.
  for (const char* name : path) {
    ASSERT_NE(at, nullptr) << name;
    EXPECT_STREQ(at->GetName(), name);
    ASSERT_NE(at->GetParent(), nullptr);
    EXPECT_STREQ(at->GetParent()->GetGSObject()->GetName(), "Town");
    at = at->GetNext();
  }
  EXPECT_EQ(at, nullptr) << "the path ends at the sheriff's";
  const auto& registry = DSMWaypoint::PathRegistry();
  const auto registered = [&](const char* name) {
    // Exactly one entry is wanted, so a waypoint registered twice fails as a missing one does.
    return std::count(registry.begin(), registry.end(), Point(name)) == 1;
  };
  EXPECT_TRUE(registered("DSMStreetSouth"));
  EXPECT_TRUE(registered("DSMStreetSaloon"));
  EXPECT_FALSE(registered("DSMStreetSheriff")) << "the end has no next";

  DSMWaypoint* saloon = Point("DSMStreetSaloon");
  ASSERT_NE(saloon->GetCommand(1), nullptr);
  EXPECT_EQ(saloon->GetCommand(0)->GetCommandName(), "LoiterBeh");
  // Commands count from 0: slots 0 and 1 are filled, and slot 2 is the first empty one.
  EXPECT_EQ(saloon->GetCommand(2), nullptr);
  EXPECT_EQ(saloon->GetWaitTime(), 4.0f);
  EXPECT_EQ(Point("DSMStreetSheriff")->m_TerrainType, EOffroadTerrainType::MIRE);

  Seconds(1.0);
  const std::string dump = Dump("DSMWaypoint");
  EXPECT_NE(dump.find("\"DSMStreetSaloon\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("next=DSMStreetSheriff commands=[LoiterBeh,MoveTo] terrain=0 wait=4.00s"), std::string::npos)
      << dump;
  // This search names no waypoint; `next=none` is what ties it to the path's end.
  EXPECT_NE(dump.find("next=none commands=[UpsetBeh] terrain=2 wait=2.50s"), std::string::npos) << dump;
}

TEST_F(FrontierTownCommandsGameTest, TheStableCameraStandsInTheLevelAndTheDumpTellsItsView) {
  auto* camera = dynamic_cast<BaseCamera*>(Module()->GetObjectByName("StableCamera"));
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->GetFOV(), 60.0f);
  // Placed in the town over the stable, looking north and down on its yard.
  auto* stableModel = dynamic_cast<IControlObject*>(Module()->GetObjectByName("Stable"));
  ASSERT_NE(stableModel, nullptr);
  const vec3 stable = stableModel->GetWorldPosition();
  const vec3 at = camera->GetPosition();
  EXPECT_GT(at.y, 1000.0f);
  EXPECT_LT(std::fabs(at.x - stable.x), 1.0f);
  // North is +z, so a smaller z puts the camera south of the stable.
  EXPECT_LT(at.z, stable.z);
  // The view runs against the forward vector, hence the minus sign.
  const vec3 look = -camera->GetForwardVector();
  EXPECT_LT(look.y, -0.3f) << "down";
  EXPECT_GT(look.z, 0.8f) << "north, towards the stable";
  const std::string dump = Dump("BaseCamera");
  EXPECT_NE(dump.find("\"StableCamera\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("pos=(22000.0,1200.0,21500.0) heading=0.0"), std::string::npos) << dump;
  EXPECT_NE(dump.find("pitch=0.300 yaw=0.000 fov=60.0"), std::string::npos) << dump;
}

TEST_F(FrontierTownCommandsGameTest, AControllerInTheRunningLevelForwardsUntilTheLevelBlocksInput) {
  auto* rider = Module()->GetObjectByName("DSMStreetSouth");
  // Created on the running level the way a derived controller would be.
  auto* placed = dynamic_cast<BeingController*>(Module()->CreateObject(&BeingController::s_RTTI, true, "Ctl"));
  ASSERT_NE(placed, nullptr);
  ASSERT_NE(g_pGameInputController, nullptr);
  const auto& listeners = g_pGameInputController->GetListeners()[1];
  // Creation alone must have registered the controller, and only once. The cast gives the pointer
  // type the listener list is searched for.
  EXPECT_EQ(std::count(listeners.begin(), listeners.end(), static_cast<IInputTarget*>(placed)), 1);
  EXPECT_FALSE(placed->IsInputActive()) << "no being yet";
  // A waypoint serves as the being here.
  placed->SetBeing(rider);
  EXPECT_TRUE(placed->IsInputActive());
  Module()->SetInputBlocked(true);
  EXPECT_FALSE(Module()->IsInputAllowed());
  EXPECT_FALSE(placed->IsInputActive()) << "the single-player level's input block";
  // The being stayed set during the block, so lifting it is enough to make input active again.
  Module()->SetInputBlocked(false);
  EXPECT_TRUE(placed->IsInputActive());
}

}  // namespace
}  // namespace frontier_test
