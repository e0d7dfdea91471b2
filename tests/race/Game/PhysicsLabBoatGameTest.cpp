// The physics room's dinghy played from its bundled recording as the program
// plays it: the level script puts the player aboard, so the boat's chase
// camera shows the level and the free camera stays where it stood; the up
// arrow gets the boat under way, the right arrow turns it to starboard, and
// with the engine stopped the pond brings it to rest. Every state is read
// from the world dump's lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/World/ODEBoat.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace boat_test {
namespace {

class PhysicsLabBoatGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  void BootWithRecording() {
    CopyBundledData();
    levelSwitch = "-input=Data/Recordings/boat.rec -play -level";
    BootWithLevel("PhysicsLab");
    level = engine::world::RunningLevel();
    ASSERT_NE(level, nullptr);
    boat = dynamic_cast<ODEBoat*>(level->GetObjectByName("Boat"));
    ASSERT_NE(boat, nullptr);
  }
  std::string Line() const {
    std::istringstream in(engine::world::DumpObjects(*level, {engine::rtti::FindClassByName("ODEBoat")}));
    for (std::string line; std::getline(in, line);) {
      if (line.find("\"Boat\"") != std::string::npos) return line;
    }
    return {};
  }
  static float Value(const std::string& line, const char* key) {
    float value = NAN;
    const size_t at = line.find(key);
    if (at != std::string::npos) std::sscanf(line.c_str() + at + std::strlen(key), "%f", &value);
    return value;
  }
  // How far the second heading lies to starboard of the first (the dump's
  // heading falls as the bow swings to starboard), -180 to 180 degrees.
  static float ToStarboard(float from, float to) { return std::remainder(from - to, 360.0f); }
  static bool Has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }
  // Frames until the boat's line says `text`; false after `limit` frames.
  bool Until(const char* text, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (Has(Line(), text)) return true;
      Frames(1);
    }
    return Has(Line(), text);
  }
  ILevel* level = nullptr;
  ODEBoat* boat = nullptr;
};

TEST_F(PhysicsLabBoatGameTest, TheRecordingTakesTheBoatOutAndTurnsItToStarboard) {
  BootWithRecording();
  Frames(1);
  const std::string start = Line();
  ASSERT_TRUE(Has(start, "boat speed=0.0 rudder=0 engine=off")) << start;
  EXPECT_TRUE(Has(start, " afloat")) << start;
  const float heading0 = Value(start, " heading=");

  ASSERT_TRUE(Until("engine=on thrust=8000", 120)) << Line();
  ASSERT_TRUE(Until("rudder=60", 300)) << Line();
  const std::string underWay = Line();
  EXPECT_GT(Value(underWay, "boat speed="), 100.0f) << underWay;
  EXPECT_NEAR(ToStarboard(heading0, Value(underWay, " heading=")), 0.0f, 1.0f)
      << "straight ahead until the rudder: " << underWay;

  ASSERT_TRUE(Until("rudder=0 ", 200)) << Line();
  const std::string turned = Line();
  EXPECT_GT(ToStarboard(heading0, Value(turned, " heading=")), 30.0f) << turned;

  ASSERT_TRUE(Until("engine=off", 200)) << Line();
  const float stopping = Value(Line(), "boat speed=");
  EXPECT_GT(stopping, 100.0f) << Line();
  Frames(110);
  EXPECT_LT(Value(Line(), "boat speed="), stopping * 0.3f) << "the still pond takes its way off: " << Line();
  EXPECT_NEAR(ToStarboard(Value(turned, " heading="), Value(Line(), " heading=")), 0.0f, 15.0f)
      << "and it holds its new heading";
}

TEST_F(PhysicsLabBoatGameTest, AboardTheBoatItsChaseCameraShowsTheLevelUntilTheViewIsGivenBack) {
  BootWithRecording();
  IBaseCamera* levelCamera = level->GetViewCamera(0);
  ASSERT_NE(levelCamera, nullptr);
  const vec3 levelCameraAt = levelCamera->GetPosition();
  Frames(2);
  ASSERT_NE(boat->GetCamera(), nullptr) << "the level script put the player aboard";
  EXPECT_TRUE(Has(Line(), "view=own")) << Line();
  auto* chase = dynamic_cast<IBaseCamera*>(boat->GetCamera());
  ASSERT_NE(chase, nullptr);
  EXPECT_EQ(level->GetCurrentViewer(), chase);
  EXPECT_FALSE(level->IsViewActive(0));
  const vec3 boatFrom = boat->GetWorldPosition();
  Frames(400);
  const vec3 chaseAt = chase->GetPosition();
  const vec3 boatAt = boat->GetWorldPosition();
  ASSERT_GT((boatAt - boatFrom).Length(), 500.0f) << "the recording took the boat out";
  EXPECT_LT((chaseAt - boatAt).Length(), 2000.0f) << "the chase camera follows the boat";
  EXPECT_EQ(levelCamera->GetPosition(), levelCameraAt) << "the level's camera stays where it stood";

  boat->GiveBackLevelView();
  EXPECT_TRUE(level->IsViewActive(0));
  EXPECT_FALSE(level->IsViewActive(boat->GetOwnViewId()));
  EXPECT_EQ(level->GetCurrentViewer(), levelCamera);
  EXPECT_FALSE(Has(Line(), "view=own")) << Line();
  boat->GiveBackLevelView();  // nothing to give back a second time
  EXPECT_TRUE(level->IsViewActive(0));
  EXPECT_FALSE(level->IsViewActive(boat->GetOwnViewId()));
}

// The developer's free camera, put in the level's view, swings round behind
// the boat 7 m off and 2 m up at every physics step.
TEST_F(PhysicsLabBoatGameTest, TheFreeCameraInTheLevelsViewFollowsTheBoat) {
  BootWithRecording();
  auto* free = dynamic_cast<IBaseCamera*>(
      level->CreateObject(engine::rtti::FindClassByName("FreeCamera"), true, "DeveloperCamera"));
  ASSERT_NE(free, nullptr);
  free->FromForwardUpPos(vec3(0, 0, 1), vec3(0, 1, 0), vec3(3000, 1000, 0));
  ASSERT_TRUE(level->SetViewCamera(0, free));
  Frames(200);
  const vec3 offset = free->GetPosition() - boat->GetWorldPosition();
  EXPECT_NEAR(offset.y, 200.0f, 30.0f) << "2 m over the boat";
  EXPECT_NEAR(std::sqrt(offset.x * offset.x + offset.z * offset.z), 700.0f, 60.0f) << "7 m off";
  const vec3 toBoat = boat->GetWorldPosition() - free->GetPosition();
  EXPECT_LT(Dot(free->GetForwardVector(), toBoat), 0.0f) << "looking at it (a camera looks along -forward)";
}

}  // namespace
}  // namespace boat_test
