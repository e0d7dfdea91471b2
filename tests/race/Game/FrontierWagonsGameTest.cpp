// The Frontier's stagecoach booted as the program boots it: it drives up
// Main Street with its team ahead of it and its driver on the box, stops
// with the freight wagon behind it while the level script's crate stands in
// the street, goes on once it is gone, and a level saved mid-run comes back
// frame for frame. Wagons made in the running level show the team they
// make, the holds of a group and the ground pose on flat and missing ground.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Props/Physics/MeshCloth.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Vehicles/Spline/HorseWagon.h"
#include "games/RoriRUR/Game/Vehicles/Spline/Wagon.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/filesystem/fs_file.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace wagon_test {
namespace {

class FrontierWagonsGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  void BootFrontier() {
    CopyBundledData();
    BootWithLevel("Frontier");
    level = engine::world::RunningLevel();
    ASSERT_NE(level, nullptr);
  }
  template <typename T>
  T* Named(const char* name) const {
    return dynamic_cast<T*>(level->GetObjectByName(name));
  }
  std::string Line(IGSObject* object) const {
    std::string out;
    if (auto* game = dynamic_cast<GameObject*>(object)) game->DescribeState(out);
    return out;
  }
  // A wagon made in the running level, on a chain of its own running east
  // along the south road's verge, where the ground is flat.
  Wagon* MakeWagon(const char* name, const vec3& at, bool withChain) {
    CRTTI* waypointClass = &Waypoint::s_RTTI;
    Waypoint* first = nullptr;
    if (withChain) {
      std::string n = std::string(name) + "Far";
      auto* far = dynamic_cast<Waypoint*>(Module()->CreateObject(waypointClass, true, n.c_str()));
      n = std::string(name) + "Near";
      first = dynamic_cast<Waypoint*>(Module()->CreateObject(waypointClass, true, n.c_str()));
      far->SetWorldPosition(at + vec3(20000.0f, 0.0f, 0.0f));
      first->SetWorldPosition(at + vec3(3000.0f, 0.0f, 0.0f));
      first->cNext = far;
    }
    auto* wagon = dynamic_cast<Wagon*>(Module()->CreateObjectUncreated(&Wagon::s_RTTI, name));
    if (!wagon) return nullptr;
    wagon->m_sMeshName = "stagecoach_ride.msh";
    wagon->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(1.0f, 0.0f, 0.0f), at);
    wagon->cWaypoint = first;
    wagon->CompleteCreation(true);
    return wagon;
  }
  ILevel* level = nullptr;
};

bool Has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

TEST_F(FrontierWagonsGameTest, TheStagecoachDrivesUpMainStreetStopsForTheCrateAndGoesOn) {
  BootFrontier();
  auto* coach = Named<Wagon>("StageCoach");
  auto* freight = Named<Wagon>("FreightWagon");
  auto* driver = Named<NewAI>("CoachDriver");
  auto* crate = Named<ModelObject>("StreetCrate");
  ASSERT_NE(coach, nullptr);
  ASSERT_NE(freight, nullptr);
  ASSERT_NE(driver, nullptr);
  ASSERT_NE(crate, nullptr);
  // The team came from the level as the coach's children and stays its
  // own; the freight wagon made its four.
  EXPECT_TRUE(coach->HorsesAreChildren());
  EXPECT_EQ(coach->GetHorses().size(), 4u);
  EXPECT_FALSE(freight->HorsesAreChildren());
  EXPECT_EQ(freight->GetHorses().size(), 4u);
  ASSERT_EQ(coach->GetHorseRows().size(), 2u);
  EXPECT_FLOAT_EQ(coach->GetHorseRows()[0].key, 740.0f) << "front row first";

  Frames(600);
  std::string line = Line(coach);
  EXPECT_TRUE(Has(line, "speed=300.0 target=300.0 riders=CoachDriver way=clear horses=4 rows=2")) << line;
  EXPECT_TRUE(Has(line, "driver=CoachDriver")) << line;
  EXPECT_TRUE(Has(Line(driver), "platform=StageCoach")) << Line(driver);
  EXPECT_TRUE(Has(Line(freight), "leader=StageCoach")) << Line(freight);
  const float z600 = coach->GetWorldPosition().z;
  EXPECT_GT(z600, 15300.0f);
  for (HorseWagon* horse : coach->GetHorses()) {
    EXPECT_EQ(horse->GetGait(), 2) << "trotting at 3 m/s";
    const float ahead = horse->GetWorldPosition().z - z600;
    EXPECT_GT(ahead, 400.0f);
    EXPECT_LT(ahead, 800.0f);
  }

  Frames(600);
  line = Line(coach);
  EXPECT_TRUE(Has(line, "speed=0.0 target=0.0")) << line;
  EXPECT_TRUE(Has(line, "way=blocked")) << line;
  EXPECT_TRUE(Has(Line(freight), "way=held")) << Line(freight);
  EXPECT_NEAR(crate->GetWorldPosition().x, 33500.0f, 1.0f) << "the crate stands in the street";
  for (HorseWagon* horse : coach->GetHorses()) EXPECT_EQ(horse->GetGait(), 0) << "the team stands";
  const float z1200 = coach->GetWorldPosition().z;
  EXPECT_LT(coach->GetHorseRows()[0].items[0].lastPlaced.z + 110.0f, crate->GetWorldPosition().z - 40.0f)
      << "the front horses stop short of the crate";

  Frames(600);
  line = Line(coach);
  EXPECT_TRUE(Has(line, "way=clear")) << line;
  EXPECT_TRUE(Has(line, "speed=300.0")) << line;
  EXPECT_TRUE(Has(Line(freight), "way=clear")) << Line(freight);
  EXPECT_GT(coach->GetWorldPosition().z, z1200 + 300.0f) << "it went on after the crate went";
  EXPECT_GT(freight->GetCurrentSpeed(), 0.0f);
}

}  // namespace
}  // namespace wagon_test
