// The hill's spiders booted as the program boots the Frontier, reached the
// way a player reaches them: the recorded ride up the hill after the charge
// has gone off, slowly past the trunk of the pine the blast woke, brings the
// camera's spider search onto its bark, where a spider comes out and crawls.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/World/Nature/PhysicsTree.h"
#include "games/RoriRUR/Game/World/Nature/TreeBeetle.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_hill_beetles_test {
namespace {

// The pine at the south-west of the hill's top (persistent id 101), inside
// the blast's wave, and the one beside the charge that the blast fells.
const vec3 kPine(50000.0f, 3000.0f, 22000.0f);
constexpr int kFelledPine = 104;

class FrontierHillBeetlesGameTest : public frontier_test::FrontierGameFixture {
 protected:
  // The spiders' lines in the world dump, as -dump-world-at prints them.
  static std::vector<std::string> BeetleLines() {
    std::vector<std::string> lines;
    const ILevel* level = engine::world::RunningLevel();
    if (!level) return lines;
    std::istringstream in(engine::world::DumpObjects(*level, {&TreeBeetle::s_RTTI}));
    for (std::string text; std::getline(in, text);)
      if (text.rfind("TreeBeetle ", 0) == 0) lines.push_back(text);
    return lines;
  }
  static std::vector<TreeBeetle*> BeetlesOn(int tree) {
    std::vector<TreeBeetle*> found;
    for (IGSObject* object : engine::ObjectManager().GetObjects()) {
      auto* beetle = dynamic_cast<TreeBeetle*>(object);
      if (beetle && beetle->IsInUse() && beetle->GetTreeId() == tree) found.push_back(beetle);
    }
    return found;
  }
  static bool Felled(int tree) {
    for (IGSObject* object : engine::ObjectManager().GetObjects()) {
      auto* pine = dynamic_cast<PhysicsTree*>(object);
      if (pine && pine->IsDead() && pine->GetInitialSourceId() == tree) return true;
    }
    return false;
  }
};

TEST_F(FrontierHillBeetlesGameTest, TheRecordedRideUpTheHillAfterTheBlastBringsASpiderOutOnTheWokenPinesBark) {
  levelSwitch = "-input=Data/Recordings/frontier_hill_ride.rec -play -level";
  BootFrontier();
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  // Until the quad climbs the hill no spider goes near its pines.
  int frame = 0;
  for (; frame < 60 * 60 && BeetlesOn(101).empty(); frame += 10) {
    Frames(10);
    if (player->GetWorldPosition().y < 2000.0f) {
      for (const std::string& line : BeetleLines()) ASSERT_EQ(line.find("tree=1"), std::string::npos) << line;
    }
  }
  const std::vector<TreeBeetle*> spiders = BeetlesOn(101);
  ASSERT_EQ(spiders.size(), 1u) << "no spider on the pine by frame " << frame << "; the quad is at "
                                << player->GetWorldPosition().x << ", " << player->GetWorldPosition().z;
  EXPECT_GT(frame, 60 * 25) << "out long before the ride could reach the hill";
  EXPECT_TRUE(Felled(kFelledPine)) << "the spider comes after the blast felled the pine by the charge";
  const auto* level = dynamic_cast<const Level*>(engine::world::RunningLevel());
  ASSERT_NE(level, nullptr);
  const vec3 camera = level->GetViewPosition();
  EXPECT_LT(std::hypot(camera.x - kPine.x, camera.z - kPine.z), 1500.0f) << "the camera came up to the pine";

  // On the bark, above the roots, and it crawls: within five seconds it has
  // moved along its ring and is still on the trunk.
  TreeBeetle* spider = spiders.front();
  const vec3 first = spider->GetWorldPosition();
  EXPECT_LT(std::hypot(first.x - kPine.x, first.z - kPine.z), 220.0f);
  EXPECT_GT(first.y, kPine.y);
  bool crawled = false;
  for (int i = 0; i < 50 && !crawled; ++i) {
    Frames(6);
    ASSERT_TRUE(spider->IsInUse()) << "the spider stays while the camera is by the pine";
    crawled = (spider->GetWorldPosition() - first).Length() > 1.0f;
  }
  EXPECT_TRUE(crawled) << "the spider never moved from " << first.x << "," << first.y << "," << first.z;
  const vec3 later = spider->GetWorldPosition();
  EXPECT_LT(std::hypot(later.x - kPine.x, later.z - kPine.z), 220.0f) << "it keeps to the bark";
  bool listed = false;
  for (const std::string& line : BeetleLines()) listed = listed || line.find("in-use=1 tree=101") != std::string::npos;
  EXPECT_TRUE(listed) << "the world dump shows it on the pine";
}

}  // namespace
}  // namespace frontier_hill_beetles_test
