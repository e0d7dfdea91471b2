// The Frontier's river booted as the program boots it, read through the
// world dump: the current carries the barrel floating in it downstream, with
// rings and a splash where it floats; and every level's effect files reach
// the engine once, through the level's one definitions manager.
#include <gtest/gtest.h>

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/services/tools.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_water_test {
namespace {

struct DumpLine {
  std::string line;
  int id = 0;
  float x = 0, y = 0, z = 0;
  bool Has(const std::string& text) const { return line.find(text) != std::string::npos; }
};

class FrontierWaterGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  // The dump's lines of the classes, by object name ("" for the unnamed).
  static std::map<std::string, DumpLine> Lines(std::initializer_list<const char*> classes) {
    const ILevel* level = engine::world::RunningLevel();
    std::vector<const CRTTI*> records;
    for (const char* name : classes) records.push_back(engine::rtti::FindClassByName(name));
    std::map<std::string, DumpLine> lines;
    if (!level) return lines;
    std::istringstream in(engine::world::DumpObjects(*level, records));
    for (std::string text; std::getline(in, text);) {
      const size_t open = text.find('"');
      if (open == std::string::npos) continue;
      DumpLine d;
      d.line = text;
      std::sscanf(text.c_str() + text.find(" id="), " id=%d", &d.id);
      frontier_test::ReadPos(text, d.x, d.y, d.z);
      lines[text.substr(open + 1, text.find('"', open + 1) - open - 1)] = d;
    }
    return lines;
  }
  static int Count(const std::string& line, const char* key) {
    int value = -1;
    const size_t at = line.find(std::string(" ") + key + "=");
    if (at != std::string::npos) std::sscanf(line.c_str() + at + std::strlen(key) + 2, "%d", &value);
    return value;
  }
  // Engine loads of one path, whatever its letter case.
  static int LoadsOf(const std::string& path) {
    int loads = 0;
    for (const CTools::EffectCall& call : engine::Tools().GetEffectLog()) {
      loads += call.load && strcasecmp(call.path.c_str(), path.c_str()) == 0 ? 1 : 0;
    }
    return loads;
  }
};

TEST_F(FrontierWaterGameTest, TheCurrentCarriesTheFloatingBarrelDownstreamWithRingsWhereItFloats) {
  CopyBundledData();
  BootWithLevel("Frontier");
  Frames(60);
  std::map<std::string, DumpLine> start = Lines({"WaterCurrent", "ActorSinglePhysics", "FXDefsManager"});
  ASSERT_EQ(start.count("RiverCurrentWest"), 1u);
  ASSERT_EQ(start.count("RiverCurrentEast"), 1u);
  EXPECT_TRUE(start["RiverCurrentWest"].Has("current=200.0 flowing")) << start["RiverCurrentWest"].line;
  ASSERT_EQ(start.count("RiverBarrel"), 1u);
  const DumpLine barrel = start["RiverBarrel"];
  EXPECT_TRUE(barrel.Has("awake=yes")) << barrel.line;

  Frames(1440);
  std::map<std::string, DumpLine> later = Lines({"ActorSinglePhysics"});
  const DumpLine drifted = later["RiverBarrel"];
  EXPECT_TRUE(drifted.Has(" in water")) << drifted.line;
  // Westward down the reach at about the current's 2 m/s, still within it,
  // floating half sunk: its base under the surface 40 over the plain, clear
  // of the plain itself.
  EXPECT_LT(drifted.x, barrel.x - 2000.0f) << drifted.line;
  EXPECT_GT(drifted.x, -15000.0f) << drifted.line;
  EXPECT_NEAR(drifted.z, 28000.0f, 100.0f) << drifted.line;
  EXPECT_GT(drifted.y, 0.0f) << drifted.line;
  EXPECT_LT(drifted.y, 40.0f) << drifted.line;
  EXPECT_FALSE(later["Barrel"].Has(" in water")) << "the corral's barrel stands on dry ground";

  EXPECT_EQ(engine::FXManager().CountAttachedTo(drifted.id), 2) << "its rings and its one splash";
  EXPECT_EQ(engine::FXManager().CountAttachedTo(later["Barrel"].id), 0);
}

class LevelEffectsGameTest : public FrontierWaterGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LevelEffectsGameTest, TheLevelsOneManagerLoadsEachEffectFileOnce) {
  CopyBundledData();
  BootWithLevel(GetParam());
  Frames(60);
  std::map<std::string, DumpLine> lines = Lines({"FXDefsManager"});
  ASSERT_EQ(lines.size(), 1u) << "one manager per level";
  const std::string& manager = lines.begin()->second.line;
  EXPECT_GE(Count(manager, "loaded"), 15) << manager;
  // The Frontier's hill gun brings its tracer's hit traces as well.
  EXPECT_EQ(Count(manager, "tracesets"), std::string(GetParam()) == "Frontier" ? 5 : 3) << manager;
  EXPECT_EQ(Count(manager, "hittraces"), 11) << manager;
  EXPECT_NE(manager.find(" flesh=yes"), std::string::npos) << manager;
  // The ground trace serves three materials of the blood script and is
  // still loaded once; so is each water pair the level shares.
  for (const char* file : {"Data/FX/Weapon/Hit/hit_ground_trace.fx", "WaterRings_emiter.fx", "HorseWater_particle.fx",
                           "BulletHitFleshTrace.fx"}) {
    EXPECT_EQ(LoadsOf(file), 1) << file;
  }
}

INSTANTIATE_TEST_SUITE_P(BundledLevels, LevelEffectsGameTest, ::testing::Values("Oval", "Frontier"));

}  // namespace
}  // namespace frontier_water_test
