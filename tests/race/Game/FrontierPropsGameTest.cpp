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
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/save/save_manager.h"
#include "platform/filesystem/fs_file.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

struct PropLine {
  std::string line;
  float x = 0, y = 0, z = 0, speed = 0;
  bool Has(const std::string& text) const { return line.find(text) != std::string::npos; }
};

class FrontierPropsGameTest : public frontier_test::FrontierGameFixture {
 protected:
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
      const size_t speed = line.find(" speed=");
      if (speed == std::string::npos || !ReadPos(line, p.x, p.y, p.z)) continue;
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
  ASSERT_EQ(before.size(), 78u) << "two crates, the barrel, the gate, the sign, the river's barrel, the ford's keg, the water tower's "
                                    "footing, the stable's mine and two kegs, the trough's barrel, the town's five "
                                    "doors, the three items on the sheriff's locker's shelves, the hostler's box "
                                    "(the second poured into it), the saloon's two ammunition boxes, the water wagon's four wheels, the shooting yard's two crates and its keg, the hill gun, the sheriff's gun and the rifle on his desk, the saloon porch's two lamps, the stable gate's two torches, the bank shooter's gun, the saloon's two windows, the corral's gun, the town's three gatlings, the keg on the store's hitching rail, the torch the posse's deputy lights, the hats of six townsmen, the pine by the stable's bend, the hill path's branch and the town gunman's revolver and hat, the gunship's two guns, the jail watchman's hat, the showman's revolver, the street dynamiter's hat, the ridge gatling's gun and its gunner's hat, the yard deputy's revolver, cartridges and hat, the sheriff's revolver and cartridges, the hill trapper's hat, the lookout's hat, the hill gatling and its deputy's hat, the jeep rider's hat, the hill thrower's hat and the stable rider's hat, the hill gunship's two guns and the street chaser's hat";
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
  // The barrel stood asleep; the blast woke it and it rolls away from the
  // blast, along the ground, rather than rocking where it lay.
  EXPECT_TRUE(before["Barrel"].Has("awake=no")) << before["Barrel"].line;
  EXPECT_TRUE(after["Barrel"].Has("awake=yes")) << after["Barrel"].line;
  EXPECT_LT(after["Barrel"].z, before["Barrel"].z - 100.0f) << after["Barrel"].line;
  EXPECT_NEAR(after["Barrel"].x, before["Barrel"].x, 5.0f) << "it rolls across its own axis: " << after["Barrel"].line;
}

// Half a minute after the blast every piece of both crates has come to rest
// on the ground or on what lies there, none of it under the terrain: a lid
// falls from ten metres and more at 40 cm a step, thinner than that.
TEST_F(FrontierPropsGameTest, TheCratesPiecesComeToRestOnTheGroundAndNoneUnderIt) {
  CopyBundledData();
  BootWithLevel("Frontier");
  Frames(540 + 60 * 30);
  ILevel* level = engine::world::RunningLevel();
  ASSERT_NE(level, nullptr);
  const std::map<std::string, PropLine> lines = PropLines();
  int pieces = 0;
  for (const char* crate : {"CrateNorth", "CrateSouth"}) {
    for (const char* number : {"#01", "#02", "#03"}) {
      const std::string name = std::string(crate) + number;
      SCOPED_TRACE(name);
      auto* piece = Find<IControlObject>(name.c_str());
      ASSERT_NE(piece, nullptr);
      ASSERT_EQ(lines.count(name), 1u);
      vec3 low, high;
      piece->GetMeshExtentsInWorld(low, high);
      const vec3 middle = (low + high) * 0.5f;
      float ground = 0.0f;
      vec3 normal;
      ASSERT_TRUE(level->GetCollisionWorld().TerrainHeightNormal(middle.x, middle.z, ground, normal))
          << "it lies on the level's terrain: " << lines.at(name).line;
      EXPECT_LT(lines.at(name).speed, 5.0f) << "at rest: " << lines.at(name).line;
      EXPECT_GE(low.y, ground - 3.0f) << "its lowest corner is under the ground: " << lines.at(name).line;
      EXPECT_GT(middle.y, ground) << lines.at(name).line;
      ++pieces;
    }
  }
  EXPECT_EQ(pieces, 6);
}

// How the crates fly apart is theirs alone: a prop more in the level draws
// its chances on the props' stream as it is made, and the pieces must land
// where they land without it (a piece in the way shields what lies beyond).
TEST_F(FrontierPropsGameTest, DrawsOnThePropsStreamBeforeTheBlastLeaveTheCratesPiecesWhereTheyFly) {
  std::map<std::string, std::string> landed[2];
  for (int run = 0; run < 2; ++run) {
    if (run == 1) {
      TearDown();
      SetUp();
    }
    CopyBundledData();
    BootWithLevel("Frontier");
    // As the doors and hats of a bigger level would at their making.
    if (run == 1) {
      for (int i = 0; i < 7; ++i) PropsRandom().Int(100);
    }
    Frames(540 + 60 * 5);
    for (const auto& [name, prop] : PropLines()) {
      if (name.rfind("Crate", 0) == 0 && name.find('#') != std::string::npos) {
        landed[run][name] = prop.line.substr(prop.line.find(" pos="));
      }
    }
  }
  EXPECT_EQ(landed[0].size(), 6u) << "both crates broke in three";
  EXPECT_EQ(landed[0], landed[1]);
}

// A quick save a few frames after the blast, while the crates' pieces are
// in the air: the level loaded again from it in the same game, and by a new
// game started from the save, holds the same pieces where they flew, and
// they fly on as they flew in the game never loaded, rather than hang where
// the save caught them.
TEST_F(FrontierPropsGameTest, PiecesSavedInFlightLoadWhereTheyWereInTheSameGameAndInANewOne) {
  BootFrontier();
  // A few frames after the crates break.
  int frames = 0;
  while (PropLines().count("CrateNorth#01") == 0 && frames < 1200) Frames(1), ++frames;
  ASSERT_LT(frames, 1200) << "the blast never came";
  Frames(8);
  const std::map<std::string, PropLine> saved = PropLines();
  int flying = 0;
  for (const auto& [name, prop] : saved) flying += name.find('#') != std::string::npos && prop.speed > 50.0f;
  ASSERT_GE(flying, 3) << "the save is to catch pieces in flight";
  const std::vector<uint8_t> save = SaveToBytes("props");
  ASSERT_FALSE(save.empty());
  constexpr int kFlight = 30;
  Frames(kFlight);
  const std::map<std::string, PropLine> unsavedLater = PropLines();

  const auto expectAt = [](const std::map<std::string, PropLine>& expected, float within, bool wholeLine) {
    const std::map<std::string, PropLine> loaded = PropLines();
    for (const auto& [name, prop] : loaded) EXPECT_EQ(expected.count(name), 1u) << prop.line;
    for (const auto& [name, prop] : expected) {
      ASSERT_EQ(loaded.count(name), 1u) << prop.line;
      const PropLine& again = loaded.at(name);
      EXPECT_NEAR(again.x, prop.x, within) << again.line;
      EXPECT_NEAR(again.y, prop.y, within) << again.line;
      EXPECT_NEAR(again.z, prop.z, within) << again.line;
      // The dump's tail: awake, mass, joint, parent and pieces as they were.
      if (wholeLine) {
        // The hill gun's line tells its rounds, not a body's rest.
        if (prop.line.find(" awake=") == std::string::npos) continue;
        EXPECT_EQ(again.line.substr(again.line.find(" awake=")), prop.line.substr(prop.line.find(" awake=")));
      }
    }
  };
  const auto expectAsSavedAndFlyingOn = [&](const char* how) {
    SCOPED_TRACE(how);
    expectAt(saved, 1.0f, true);
    // Half a second on, the solver's order of bodies in the loaded world
    // parts them from the game never loaded by a few centimetres at most.
    Frames(kFlight);
    expectAt(unsavedLater, 10.0f, false);
  };
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  BrimelGame::LoadLevel("props", nullptr);
  Frames(1);
  RunThroughLoadingScreen();
  expectAsSavedAndFlyingOn("loaded in the same game");

  TearDown();
  SetUp();
  CopyBundledData();
  {
    fs::file out;
    ASSERT_TRUE(out.open("out/saves/props.sav", fs::kModeWrite));
    out.write(save.data(), save.size());
    ASSERT_TRUE(out.close());
  }
  levelSwitch = "-load";
  BootWithLevel("props");
  expectAsSavedAndFlyingOn("loaded by a new game");
}

}  // namespace
}  // namespace frontier_test
