// The physics room played from its bundled recording as the program plays
// it: the numeric pad's enter grabs the crate floating by the grab point,
// pad 4 carries it 1.5 m along x, a second enter lets it fall to the floor;
// H gives the other crate its body and roots the bush as a plant, G takes
// both away again. Every state is read from the world dump's lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_test {
namespace {

class PhysicsLabGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  // The dump's line of the named object.
  static std::string Line(const char* name) {
    const ILevel* level = engine::world::RunningLevel();
    if (!level) return {};
    std::istringstream in(engine::world::DumpObjects(
        *level, {engine::rtti::FindClassByName("ActorSinglePhysics"), engine::rtti::FindClassByName("TestODEPhysicsPlant")}));
    const std::string quoted = std::string("\"") + name + "\"";
    for (std::string line; std::getline(in, line);) {
      if (line.find(quoted) != std::string::npos) return line;
    }
    return {};
  }
  static vec3 Position(const std::string& line) {
    vec3 p;
    const size_t at = line.find(" pos=(");
    if (at != std::string::npos) std::sscanf(line.c_str() + at, " pos=(%f,%f,%f)", &p.x, &p.y, &p.z);
    return p;
  }
  static bool Has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }
};

TEST_F(PhysicsLabGameTest, TheRecordingGrabsCarriesAndDropsTheCrateAndSwitchesThePlantPhysics) {
  CopyBundledData();
  levelSwitch = "-input=Data/Recordings/PhysicsLab.rec -play -level";
  BootWithLevel("PhysicsLab");
  const std::string start = Line("GrabCrate");
  ASSERT_TRUE(Has(start, " free")) << start;
  EXPECT_TRUE(Has(Line("Bush"), "physics=0 plant=off")) << Line("Bush");
  // The recording's enter comes a second into the level.
  int waited = 0;
  while (!Has(Line("GrabCrate"), " grabbed") && waited < 240) Frames(1), ++waited;
  ASSERT_LT(waited, 240) << "never grabbed: " << Line("GrabCrate");
  EXPECT_NEAR(Position(Line("GrabCrate")).y, Position(start).y, 0.5f) << "held where it floated";

  Frames(115);  // pad 4 held for a second, then let go
  const std::string carried = Line("GrabCrate");
  EXPECT_TRUE(Has(carried, " grabbed")) << carried;
  EXPECT_NEAR(Position(carried).x - Position(start).x, 150.0f, 6.0f) << carried;
  EXPECT_NEAR(Position(carried).y, Position(start).y, 0.5f) << carried;

  Frames(50);  // the second enter, and the fall
  const std::string dropped = Line("GrabCrate");
  EXPECT_TRUE(Has(dropped, " free")) << dropped;
  EXPECT_LT(Position(dropped).y, 5.0f) << "on the floor: " << dropped;
  EXPECT_NEAR(Position(dropped).x, Position(carried).x, 1.0f) << dropped;
  EXPECT_TRUE(Has(Line("SwitchCrate"), "awake=no")) << Line("SwitchCrate");

  Frames(75);  // H
  EXPECT_TRUE(Has(Line("Bush"), "physics=9 plant=on")) << Line("Bush");
  EXPECT_TRUE(Has(Line("SwitchCrate"), "awake=yes")) << Line("SwitchCrate");
  EXPECT_LT(Position(Line("SwitchCrate")).y, 5.0f) << "its body fell: " << Line("SwitchCrate");

  Frames(100);  // G
  EXPECT_TRUE(Has(Line("Bush"), "physics=0 plant=off")) << Line("Bush");
  EXPECT_TRUE(Has(Line("SwitchCrate"), "awake=no")) << Line("SwitchCrate");
}

}  // namespace
}  // namespace frontier_test
