// The Frontier's vehicles booted as the program boots them: the canoe
// paddles its river loop with the townsman seated in it (the world dump's
// lines say where, how fast and who rides), the water tower's lift rides up
// and down, and a pawn boards the rowing boat by the ford and gets out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Vehicles/Transport/Boat.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

struct DumpLine {
  std::string line;
  float x = 0, y = 0, z = 0;
  bool Has(const std::string& text) const { return line.find(text) != std::string::npos; }
  float Value(const char* key) const {
    float value = -1.0e9f;
    const size_t at = line.find(key);
    if (at != std::string::npos) std::sscanf(line.c_str() + at + std::strlen(key), "%f", &value);
    return value;
  }
};

class FrontierVehiclesGameTest : public ai_test::OvalRaceFixture {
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
  // The lines of the classes, by object name, as the program prints them.
  std::map<std::string, DumpLine> Lines(std::initializer_list<const char*> classes) const {
    std::vector<const CRTTI*> records;
    for (const char* name : classes) records.push_back(engine::rtti::FindClassByName(name));
    std::map<std::string, DumpLine> lines;
    std::istringstream in(engine::world::DumpObjects(*level, records));
    for (std::string text; std::getline(in, text);) {
      const size_t open = text.find('"');
      if (open == std::string::npos) continue;
      DumpLine line{text};
      frontier_test::ReadPos(text, line.x, line.y, line.z);
      lines[text.substr(open + 1, text.find('"', open + 1) - open - 1)] = line;
    }
    return lines;
  }
  ILevel* level = nullptr;
};

TEST_F(FrontierVehiclesGameTest, TheCanoeCarriesItsPaddlerRoundTheRiverAndTheLiftRidesUpAndDown) {
  BootFrontier();
  Frames(600);
  auto first = Lines({"ObjectMovedAlongSpline", "NewAI", "Platform"});
  ASSERT_EQ(first.count("RiverCanoe"), 1u);
  ASSERT_EQ(first.count("Paddler"), 1u);
  ASSERT_EQ(first.count("WaterTowerLift"), 1u);
  Frames(300);
  auto second = Lines({"ObjectMovedAlongSpline", "NewAI", "Platform"});

  for (auto* lines : {&first, &second}) {
    const DumpLine& canoe = (*lines)["RiverCanoe"];
    const DumpLine& paddler = (*lines)["Paddler"];
    SCOPED_TRACE(canoe.line);
    // Started by the level script at 3 m/s, riding the west reach's water
    // (its surface 40 over the plain) 15 below the surface, give or take the waves.
    EXPECT_TRUE(canoe.Has("speed=300.0 target=300.0 riders=Paddler")) << canoe.line;
    EXPECT_TRUE(canoe.Has("surface=water wake=on")) << canoe.line;
    EXPECT_GT(canoe.x, -15000.0f);
    EXPECT_LT(canoe.x, -7000.0f);
    EXPECT_GT(canoe.z, 27500.0f);
    EXPECT_LT(canoe.z, 28500.0f);
    EXPECT_NEAR(canoe.y, 40.0f - 15.0f, 12.0f);
    // The paddler sits at the canoe's oarsman's place and says whose it is.
    EXPECT_TRUE(paddler.Has(" platform=RiverCanoe")) << paddler.line;
    EXPECT_NEAR(paddler.x, canoe.x + 40.0f, 5.0f) << paddler.line;
    EXPECT_NEAR(paddler.z, canoe.z, 5.0f) << paddler.line;
  }
  // Five seconds at 3 m/s upstream, westward along the reach.
  EXPECT_NEAR(first["RiverCanoe"].x - second["RiverCanoe"].x, 1500.0f, 20.0f);

  const float lowHeight = first["WaterTowerLift"].Value(" height=");
  const float highHeight = second["WaterTowerLift"].Value(" height=");
  for (float h : {lowHeight, highHeight}) {
    EXPECT_GE(h, 0.0f);
    EXPECT_LE(h, 1000.0f);
  }
  EXPECT_GT(std::fabs(highHeight - lowHeight), 100.0f) << "the lift rode on between the two frames";
  EXPECT_EQ(first["WaterTowerLift"].x, second["WaterTowerLift"].x) << "it only rides up and down";
}

TEST_F(FrontierVehiclesGameTest, APawnBoardsTheFordsBoatTheChaseCameraPlacesAtOnceAndASecondPawnIsRefused) {
  BootFrontier();
  // The race under way, the boat afloat by the ford.
  Frames(600);
  auto* boat = dynamic_cast<Boat*>(level->GetObjectByName("FordBoat"));
  ASSERT_NE(boat, nullptr);
  CRTTI* pawnClass = engine::rtti::FindClassByName("PawnArmed");
  auto* driver = dynamic_cast<PawnArmed*>(boat->CreateObject(pawnClass, true, "BoatDriver"));
  auto* other = dynamic_cast<PawnArmed*>(boat->CreateObject(pawnClass, true, "Bystander"));
  ASSERT_NE(driver, nullptr);
  ASSERT_NE(other, nullptr);

  ASSERT_EQ(boat->GetUseType(driver), Boat::kUseGetIn);
  boat->Use(driver, boat->GetUseType(driver));
  ASSERT_EQ(boat->GetDriver(), driver);
  const DumpLine boarded = Lines({"Boat"})["FordBoat"];
  EXPECT_TRUE(boarded.Has(" view=own driver=BoatDriver")) << boarded.line;

  // The first physics step after boarding puts the camera straight behind
  // and above the hull, unsmoothed.
  for (int i = 0; i < 5 && boat->GetChaseSteps() == 0; ++i) Frames(1);
  ASSERT_EQ(boat->GetChaseSteps(), 1);
  IOdePhysicsBind* bind = boat->OdePhysicsBind();
  vec3 back = bind->GetBodyTransform(0).GetRow(2) * -1.0f;
  back.Normalize();
  const vec3 wanted = bind->GetBodyPosition(0) + vec3(0.0f, 300.0f, 0.0f) + back * 200.0f;
  const vec3 placed = boat->GetChasePosition();
  EXPECT_NEAR(placed.x, wanted.x, 0.01f);
  EXPECT_NEAR(placed.y, wanted.y, 0.01f);
  EXPECT_NEAR(placed.z, wanted.z, 0.01f);
  // The next step closes on its place from where the camera was.
  const int steps = boat->GetChaseSteps();
  for (int i = 0; i < 5 && boat->GetChaseSteps() == steps; ++i) Frames(1);
  ASSERT_EQ(boat->GetChaseSteps(), steps + 1);
  back = bind->GetBodyTransform(0).GetRow(2) * -1.0f;
  back.Normalize();
  const vec3 unsmoothed = bind->GetBodyPosition(0) + vec3(0.0f, 300.0f, 0.0f) + back * 200.0f;
  EXPECT_GT((boat->GetChasePosition() - unsmoothed).Length(), 1.0f) << "smoothed from the second step on";

  // A boat with a driver takes no other, and only its driver gets out.
  EXPECT_EQ(boat->GetUseType(other), -2);
  EXPECT_FALSE(boat->HandleUse(other, Boat::kUseGetIn, false));
  EXPECT_FALSE(boat->HandleUse(other, Boat::kUseGetOut, false));
  EXPECT_EQ(boat->GetDriver(), driver);
  EXPECT_TRUE(boat->HandleUse(driver, Boat::kUseGetOut, true));
  EXPECT_EQ(boat->GetDriver(), driver) << "a check changes nothing";
  EXPECT_TRUE(boat->HandleUse(driver, Boat::kUseGetOut, false));
  EXPECT_EQ(boat->GetDriver(), nullptr);
  EXPECT_NE(Lines({"Boat"})["FordBoat"].line.find("driver=none"), std::string::npos);
  EXPECT_EQ(boat->GetUseType(other), Boat::kUseGetIn);
}

}  // namespace
}  // namespace frontier_test
