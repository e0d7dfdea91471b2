// The Frontier booted as the program boots it, watched through the world
// dump: the race quads stand on the grid in the dump's lines, then ride off
// up Main Street, each line telling its rider, lap and place.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/save/save_manager.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

struct QuadLine {
  std::string name;
  float z = 0.0f;
  std::string line;
};

class FrontierWorldDumpGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  // The quads' lines of the running level, read back from the dump's text.
  static std::vector<QuadLine> QuadLines() {
    const ILevel* level = engine::world::RunningLevel();
    const CRTTI* quad = engine::rtti::FindClassByName("RaceCarQuad");
    if (!level || !quad) return {};
    std::vector<QuadLine> quads;
    std::istringstream in(engine::world::DumpObjects(*level, {quad}));
    for (std::string line; std::getline(in, line);) {
      QuadLine q;
      const size_t open = line.find('"');
      q.name = line.substr(open + 1, line.find('"', open + 1) - open - 1);
      float x = 0, y = 0;
      if (!frontier_test::ReadPos(line, x, y, q.z)) continue;
      q.line = line;
      quads.push_back(q);
    }
    return quads;
  }
  static int ObjectsNamed(const std::string& name) {
    const ILevel* level = engine::world::RunningLevel();
    int count = 0;
    for (IGSObject* object : level->GetObjects()) count += name == object->GetName() ? 1 : 0;
    return count;
  }
};

TEST_F(FrontierWorldDumpGameTest, TheQuadsLinesShowThemOnTheGridThenRidingUpMainStreet) {
  CopyBundledData();
  BootWithLevel("Frontier");
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(std::string(engine::world::RunningLevel()->GetLevelFileName()).find("Frontier.exp"), std::string::npos);

  Frames(60);
  const std::vector<QuadLine> grid = QuadLines();
  // Six AI quads and the player's.
  ASSERT_EQ(grid.size(), 7u);
  int ai = 0;
  for (const QuadLine& q : grid) {
    EXPECT_NE(q.line.find(" lap=0 "), std::string::npos) << q.line;
    EXPECT_NE(q.line.find(" racer=\""), std::string::npos) << q.line;
    if (q.line.find(" ai ") != std::string::npos) ++ai;
    // A quad's name is its own in the level, so a script or a reader of the
    // dump finds that quad by it.
    EXPECT_EQ(ObjectsNamed(q.name), 1) << q.line;
    if (q.line.find(" player ") != std::string::npos) {
      EXPECT_EQ(q.name, "PlayerQuad") << q.line;
    }
  }
  EXPECT_EQ(ai, 6);

  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  Seconds(5.0);
  const std::vector<QuadLine> riding = QuadLines();
  ASSERT_EQ(riding.size(), grid.size());
  int movedNorth = 0;
  for (size_t i = 0; i < riding.size(); ++i) {
    EXPECT_EQ(riding[i].name, grid[i].name) << "the dump keeps its order";
    if (riding[i].line.find(" ai ") == std::string::npos) continue;
    // Five seconds after the start, before the ford, every AI quad is on its
    // way up the street: the front rows some 45 m on, a back-row quad held up
    // behind them less (how far depends on the start's shoving).
    if (riding[i].z > grid[i].z + 1000.0f) ++movedNorth;
    EXPECT_EQ(riding[i].line.find(" speed=0.0 "), std::string::npos) << riding[i].line;
  }
  EXPECT_EQ(movedNorth, 6);
}

}  // namespace
}  // namespace frontier_test
