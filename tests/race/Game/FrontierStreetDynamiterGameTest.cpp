// The Frontier's two dynamiters, on the lap recording. The one at the top
// of Main Street waits at his spot until the player's quad rides into the
// box across the street beside him, then lights a stick and lobs it onto
// the street there; the stick flies lit, lands behind the quad and goes
// off, and he throws once. The one on the hill above the town's south end
// stands on the slope until the quad rides into the box on the track below
// him, then lobs a stick high over the street's edge at the box; it comes
// down there, well behind the quad, goes off and leaves the level, and his
// line keeps the arc he threw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/filesystem/crash_log.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierLapDynamiterFixture : public FrontierGameFixture {
 protected:
  static bool Has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }
  static float QuadZ() {
    float x = 0, y = 0, z = 0;
    ReadPos(Lines({"RaceCarQuad"})["PlayerQuad"], x, y, z);
    return z;
  }
};

class FrontierStreetDynamiterGameTest : public FrontierLapDynamiterFixture {};

// The hill's box on the track and where he stands.
constexpr float kBoxX = 30150.0f, kBoxZ = 13000.0f;
constexpr float kSpotX = 42500.0f, kSpotZ = 16500.0f;

class FrontierHillThrowerGameTest : public FrontierLapDynamiterFixture {
 protected:
  static std::string Brain() { return Lines({"AIControllerHuman"})["Controller_of_HillThrower"]; }
  // The one stick in the level, or an empty line.
  static std::string Stick() {
    const auto sticks = Lines({"WeaponDynamiteStick"});
    return sticks.size() == 1 ? sticks.begin()->second : std::string();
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

TEST_F(FrontierHillThrowerGameTest, TheQuadRidingPastHasHimLobAStickFromTheHillThatComesDownBehindIt) {
  levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
  BootFrontier();
  fs::crashlog::Capture log;
  // Up the south road, short of his box: he waits on the slope, above the plain.
  for (int frame = 0; frame < 1200 && QuadZ() < 12000.0f; ++frame) Frames(1);
  ASSERT_GE(QuadZ(), 12000.0f) << "the recording rides up to the town";
  float x = 0, y = 0, z = 0;
  ASSERT_TRUE(ReadPos(Lines({"NewAIHuman"})["HillThrower"], x, y, z));
  EXPECT_NEAR(x, kSpotX, 50.0f);
  EXPECT_NEAR(z, kSpotZ, 50.0f);
  const float standing = y;
  EXPECT_GT(standing, 300.0f) << "he stands up the hill's slope";
  std::string brain = Brain();
  EXPECT_TRUE(Has(brain, "activity bhv_ThrowGrenade")) << brain;
  EXPECT_FALSE(Has(brain, "scenario ETG")) << "nothing thrown before the quad comes: " << brain;
  EXPECT_FALSE(Has(brain, "thrown-arc=")) << brain;
  EXPECT_TRUE(Stick().empty());

  // Into the box: the stick lit and out of his hand, and his line keeps the arc.
  bool thrown = false;
  std::string released;
  for (int frame = 0; frame < 240 && released.empty(); ++frame) {
    Frames(1);
    thrown = thrown || Has(Brain(), "scenario ETG");
    const std::string stick = Stick();
    if (Has(stick, "fuse=lit") && Has(stick, "holder=none")) released = stick;
  }
  EXPECT_TRUE(thrown) << "the brain takes the throw up";
  ASSERT_FALSE(released.empty()) << "a lit stick leaves his hand";
  brain = Brain();
  EXPECT_TRUE(Has(brain, "thrown-arc=1300")) << "the arc his behaviour asks for, the box lying below him: " << brain;

  // It climbs well over him, then comes down on the track at the box,
  // behind the quad, and goes off there.
  float highest = -1.0e9f;
  std::string blown;
  for (int frame = 0; frame < 360 && blown.empty(); ++frame) {
    Frames(1);
    const std::string stick = Stick();
    if (ReadPos(stick, x, y, z)) highest = std::max(highest, y);
    if (Has(stick, "blasts=1")) blown = stick;
  }
  EXPECT_GT(highest, standing + 600.0f) << "lobbed high over the street's edge";
  ASSERT_FALSE(blown.empty()) << "the stick goes off";
  ASSERT_TRUE(ReadPos(blown, x, y, z));
  EXPECT_LT(std::hypot(x - kBoxX, z - kBoxZ), 2500.0f) << "at the box: " << blown;
  EXPECT_LT(y, 400.0f) << "down on the track: " << blown;
  EXPECT_GT(QuadZ(), z + 3000.0f) << "the quad is well up the road by then";
  EXPECT_NE(log.text().find("WeaponDynamiteStick"), std::string::npos) << "the blast is told";

  Seconds(6.0);
  EXPECT_TRUE(Stick().empty()) << "it left the level after its blast";
  brain = Brain();
  EXPECT_FALSE(Has(brain, "activity bhv_ThrowGrenade")) << "one throw, and the activity is done: " << brain;
  EXPECT_TRUE(Has(brain, "alarm calm")) << "his own blast, far below, leaves him calm: " << brain;
}

}  // namespace
}  // namespace frontier_test
