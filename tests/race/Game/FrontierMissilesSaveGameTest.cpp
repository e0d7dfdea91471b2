// A quick save taken while the hill gun's tracers are in the air, loaded
// into a fresh Frontier as a new program would: the missiles come back where
// the saving game had them and fly on to land and go back to the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/MissilesManager.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierMissilesSaveGameTest : public FrontierGameFixture {
 protected:
  static MissilesManager* Pool() {
    auto* module = dynamic_cast<BrimelModule*>(engine::world::RunningLevel());
    return module ? dynamic_cast<MissilesManager*>(module->GetMissilesManager()) : nullptr;
  }
  // The pool's line and every missile in play, as the program prints them,
  // without the object ids: a second game in one process numbers its
  // objects on from the first's, where a new program starts again.
  static std::string MissileLines() {
    const ILevel* level = engine::world::RunningLevel();
    if (!level) return "";
    std::istringstream in(engine::world::DumpObjects(*level, {engine::rtti::FindClassByName("Missile"),
                                                              engine::rtti::FindClassByName("MissilesManager")}));
    std::string out;
    for (std::string line; std::getline(in, line);) {
      if (line.find(" pooled") != std::string::npos) continue;
      const size_t id = line.find(" id=");
      if (id != std::string::npos) line.erase(id, line.find(' ', id + 1) - id);
      out += line + "\n";
    }
    return out;
  }
  static bool AnyFlying(const std::string& lines) { return lines.find(" flying t=") != std::string::npos; }
};

TEST_F(FrontierMissilesSaveGameTest, TracersSavedInFlightLoadWhereTheyWereAndLandBackInThePool) {
  BootFrontier();
  // The level's script fires the hill gun's burst twenty seconds in.
  for (int frame = 0; frame < 60 * 40 && !AnyFlying(MissileLines()); ++frame) Frames(1);
  ASSERT_TRUE(AnyFlying(MissileLines())) << "no tracer of the hill gun's burst flew";
  ASSERT_NE(Pool(), nullptr);
  const std::vector<uint8_t> bytes = SaveToBytes("tracers_in_flight");
  ASSERT_FALSE(bytes.empty());
  // The loaded game stands on one of the frames the saving game went on to.
  std::vector<std::string> saving;
  for (int frame = 0; frame < 4; ++frame) {
    saving.push_back(MissileLines());
    Frames(1);
  }

  ASSERT_TRUE(LoadInFreshGame("tracers_in_flight", bytes));
  const std::string loaded = MissileLines();
  EXPECT_TRUE(AnyFlying(loaded)) << loaded;
  EXPECT_NE(std::find(saving.begin(), saving.end(), loaded), saving.end())
      << "loaded:\n" << loaded << "saved:\n" << saving.front();
  MissilesManager* pool = Pool();
  ASSERT_NE(pool, nullptr);
  EXPECT_GT(pool->GetActiveCount(), 0u);
  // They fly on, land and fade back into the pool.
  for (int frame = 0; frame < 60 * 20 && pool->GetActiveCount() > 0; ++frame) Frames(1);
  EXPECT_EQ(pool->GetActiveCount(), 0u) << MissileLines();
  EXPECT_GE(pool->GetFreeCount(), 16u);
}

}  // namespace
}  // namespace frontier_test
