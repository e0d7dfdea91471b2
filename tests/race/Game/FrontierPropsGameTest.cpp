// The Frontier's props booted as the program boots them, watched through the
// world dump: the two crates stand whole until the level script's blast ten
// seconds in, then their pieces fly; the corral gate swings within its
// hinge's limits, the stable's sign is torn off its bracket and falls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_test {
namespace {

struct PropLine {
  std::string line;
  float x = 0, y = 0, z = 0, speed = 0;
  bool Has(const std::string& text) const { return line.find(text) != std::string::npos; }
};

class FrontierPropsGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  // The single-body actors' lines of the running level, by name, read back
  // from the dump's text as the program prints it.
  static std::map<std::string, PropLine> PropLines() {
    const ILevel* level = engine::world::RunningLevel();
    const CRTTI* asp = engine::rtti::FindClassByName("ActorSinglePhysics");
    std::map<std::string, PropLine> props;
    if (!level || !asp) return props;
    std::istringstream in(engine::world::DumpObjects(*level, {asp}));
    for (std::string line; std::getline(in, line);) {
      const size_t open = line.find('"');
      const std::string name = line.substr(open + 1, line.find('"', open + 1) - open - 1);
      PropLine p;
      p.line = line;
      const size_t pos = line.find(" pos=(");
      const size_t speed = line.find(" speed=");
      if (pos == std::string::npos || speed == std::string::npos) continue;
      std::sscanf(line.c_str() + pos, " pos=(%f,%f,%f)", &p.x, &p.y, &p.z);
      std::sscanf(line.c_str() + speed, " speed=%f", &p.speed);
      props[name] = p;
    }
    return props;
  }
  // The hinge's angle and limits as the gate's line gives them.
  static bool GateAngle(const PropLine& gate, float& angle, float& low, float& high) {
    const size_t at = gate.line.find("joint=HINGE@");
    if (at == std::string::npos) return false;
    // "HINGE@<angle>[<low>..<high>]": the range's dots would read as decimals.
    std::string text = gate.line.substr(at + 12, gate.line.find(']', at) - at - 12);
    const size_t dots = text.find("..");
    if (dots == std::string::npos) return false;
    text.replace(dots, 2, " ");
    return std::sscanf(text.c_str(), "%f[%f %f", &angle, &low, &high) == 3;
  }
};

TEST_F(FrontierPropsGameTest, TheCratesBreakAtTheBlastTheGateSwingsWithinItsLimitsAndTheSignFalls) {
  CopyBundledData();
  BootWithLevel("Frontier");
  Frames(540);
  std::map<std::string, PropLine> before = PropLines();
  ASSERT_EQ(before.size(), 5u) << "two crates, the barrel, the gate and the sign";
  for (const char* crate : {"CrateNorth", "CrateSouth"}) {
    const PropLine& c = before[crate];
    EXPECT_TRUE(c.Has(" pieces=0 whole")) << c.line;
    // Asleep: no body in the race's physics until something wakes them.
    EXPECT_TRUE(c.Has("awake=no mass=20.0 health=30.0")) << c.line;
  }
  EXPECT_TRUE(before["StableSign"].Has("joint=FIXED")) << before["StableSign"].line;
  EXPECT_NEAR(before["StableSign"].y, 180.0f, 1.0f) << "held up by its bracket";
  EXPECT_TRUE(before["CorralGate"].Has("awake=no")) << before["CorralGate"].line;
  EXPECT_TRUE(before["CorralGate"].Has("joint=HINGE ")) << before["CorralGate"].line;

  Frames(360);
  std::map<std::string, PropLine> after = PropLines();
  for (const char* crate : {"CrateNorth", "CrateSouth"}) {
    SCOPED_TRACE(crate);
    EXPECT_TRUE(after[crate].Has("awake=no")) << after[crate].line;
    EXPECT_TRUE(after[crate].Has(" pieces=3 broken")) << after[crate].line;
    float shares = 0.0f;
    for (const char* number : {"#01", "#02", "#03"}) {
      const std::string name = std::string(crate) + number;
      ASSERT_EQ(after.count(name), 1u) << name;
      const PropLine& piece = after[name];
      EXPECT_TRUE(piece.Has(std::string("parent=") + crate + " pieces=0")) << piece.line;
      EXPECT_TRUE(piece.Has("awake=yes")) << piece.line;
      // Five seconds after the blast most pieces have landed, away from
      // where the crate stood.
      const float flown = std::hypot(piece.x - after[crate].x, piece.z - after[crate].z);
      EXPECT_GT(flown + piece.speed, 50.0f) << "the blast sent it flying: " << piece.line;
      float mass = 0.0f;
      std::sscanf(piece.line.c_str() + piece.line.find(" mass="), " mass=%f", &mass);
      shares += mass;
    }
    // Lid, board and the rest share the crate's 20 kg by their volumes.
    EXPECT_NEAR(shares, 20.0f, 0.2f);
  }
  float angle = 0, low = 0, high = 0;
  ASSERT_TRUE(GateAngle(after["CorralGate"], angle, low, high)) << after["CorralGate"].line;
  EXPECT_EQ(low, -90.0f);
  EXPECT_EQ(high, 90.0f);
  EXPECT_GE(angle, low);
  EXPECT_LE(angle, high);
  EXPECT_NE(after["CorralGate"].line, before["CorralGate"].line) << "the blast moved the gate";
  EXPECT_TRUE(after["StableSign"].Has("joint=NONE")) << after["StableSign"].line;
  EXPECT_LT(after["StableSign"].y, 100.0f) << "torn loose, it fell: " << after["StableSign"].line;
  // The barrel stood asleep; the blast woke it and moved it.
  EXPECT_TRUE(before["Barrel"].Has("awake=no")) << before["Barrel"].line;
  EXPECT_TRUE(after["Barrel"].Has("awake=yes")) << after["Barrel"].line;
  EXPECT_GT(std::hypot(after["Barrel"].x - before["Barrel"].x, after["Barrel"].z - before["Barrel"].z), 1.0f)
      << after["Barrel"].line;
}

}  // namespace
}  // namespace frontier_test
