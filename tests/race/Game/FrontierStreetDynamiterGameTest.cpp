// The dynamiter at the top of Main Street, on the lap recording: he waits
// at his spot until the player's quad rides into the box across the street
// beside him, then lights a stick and lobs it onto the street there; the
// stick flies lit, lands behind the quad and goes off, and he throws once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/filesystem/crash_log.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierStreetDynamiterGameTest : public FrontierGameFixture {
 protected:
  static bool Has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }
  static float QuadZ() {
    float x = 0, y = 0, z = 0;
    ReadPos(Lines({"RaceCarQuad"})["PlayerQuad"], x, y, z);
    return z;
  }
};

TEST_F(FrontierStreetDynamiterGameTest, TheQuadRidingPastSetsHimThrowingALitStickThatGoesOffBehindIt) {
  levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
  BootFrontier();
  fs::crashlog::Capture log;
  // Riding up Main Street, short of the box: he waits.
  for (int frame = 0; frame < 2400 && QuadZ() < 39000.0f; ++frame) Frames(1);
  ASSERT_GE(QuadZ(), 39000.0f) << "the recording rides up Main Street";
  std::string brain = Lines({"AIControllerHuman"})["Controller_of_StreetDynamiter"];
  EXPECT_TRUE(Has(brain, "activity bhv_ThrowGrenade")) << brain;
  EXPECT_FALSE(Has(brain, "scenario ETG")) << "nothing thrown before the quad comes: " << brain;
  EXPECT_TRUE(Lines({"WeaponDynamiteStick"}).empty());

  // Into the box and past: the throw, a lit stick in the air.
  bool lit = false, thrown = false;
  float highest = -1.0e9f;
  for (int frame = 0; frame < 240 && !lit; ++frame) {
    Frames(1);
    brain = Lines({"AIControllerHuman"})["Controller_of_StreetDynamiter"];
    thrown = thrown || Has(brain, "scenario ETG");
    for (const auto& [name, line] : Lines({"WeaponDynamiteStick"})) {
      float x = 0, y = 0, z = 0;
      if (Has(line, "fuse=lit") && Has(line, "holder=none") && ReadPos(line, x, y, z)) lit = true;
    }
  }
  // Out of his hand it rises on its arc.
  for (int frame = 0; frame < 40 && lit; ++frame) {
    float x = 0, y = 0, z = 0;
    if (ReadPos(Lines({"WeaponDynamiteStick"})[""], x, y, z)) highest = std::max(highest, y);
    Frames(1);
  }
  EXPECT_TRUE(thrown) << "the brain takes the throw up";
  ASSERT_TRUE(lit) << "a lit stick leaves his hand";
  EXPECT_GT(highest, 100.0f) << "in the air over the street";
  const float quadAtRelease = QuadZ();

  Seconds(3.5);
  EXPECT_NE(log.text().find("WeaponDynamiteStick"), std::string::npos) << "the stick went off";
  EXPECT_GT(QuadZ(), quadAtRelease + 2000.0f) << "by then the quad is far up the road";
  Seconds(6.0);
  EXPECT_TRUE(Lines({"WeaponDynamiteStick"}).empty()) << "it left the level after its blast";
  brain = Lines({"AIControllerHuman"})["Controller_of_StreetDynamiter"];
  EXPECT_FALSE(Has(brain, "activity bhv_ThrowGrenade")) << "one throw, and the activity is done: " << brain;
}

}  // namespace
}  // namespace frontier_test
