// A level file may place a model of thousands of boxes. The Oval with a grid
// of 4,900 boxes hung over the track races as the game races it: its traces
// look at the few boxes near them, not at thousands, the step pairs the
// quads with the grid through its tree, and the grid is there to be hit.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"
#include "race/GameModes/GameModeKelvo.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Quad/QuadMeshFolder.h"

namespace ai_test {
namespace {

class ManyBoxesOvalGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  // side x side boxes 20 cm wide, 2 m apart, 4 m up, from (-2000, -2000).
  static std::string GridMesh(int side) {
    std::ostringstream out;
    out << "!element(s, v3, v3, v3)\n";
    for (int i = 0; i < side; ++i) {
      for (int j = 0; j < side; ++j) {
        const int x = -2000 + 200 * i, z = -2000 + 200 * j;
        out << "element(\"b" << i << "_" << j << "\", [" << x - 10 << ", 400, " << z - 10 << "], [" << x + 10
            << ", 420, " << z + 10 << "], [0, 0, 0])\n";
      }
    }
    return out.str();
  }
};

TEST_F(ManyBoxesOvalGameTest, TracesLookAtTheBoxesNearThemAndTheGridIsThereToBeHit) {
  constexpr int kSide = 70;
  kelvo_test::UseQuadMeshFolder(dir_ / "meshes", {{"many_boxes.mdesc", GridMesh(kSide)}});
  WriteDataFile("Data/Maps/Oval/Oval.exp",
                BundledDataText("Data/Maps/Oval/Oval.exp") +
                    "object(\"ModelObject\", \"ManyBoxes\") {\n  text(\"m_sMeshName\", \"many_boxes.msh\")\n"
                    "  position([0, 0, 0])\n}\n");
  GameModeKelvo* mode = BootGameOval(5);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  ILevel* level = mode->GetLevel();
  ASSERT_NE(level, nullptr);
  auto* grid = dynamic_cast<IControlObject*>(level->GetObjectByName("ManyBoxes"));
  ASSERT_NE(grid, nullptr);
  CCollisionWorld& world = level->GetCollisionWorld();

  const uint64_t traces = world.GetTraces(), looks = world.GetTraceLooks();
  Frames(300);
  const uint64_t traced = world.GetTraces() - traces;
  ASSERT_GT(traced, 1000u) << "the quads look for the ground every step";
  // A walk of every box would look at the whole grid each trace.
  EXPECT_LT((world.GetTraceLooks() - looks) / traced, static_cast<uint64_t>(kSide * kSide / 10));
  EXPECT_EQ(world.GetFixedSpaceWalks(), 0u);
  EXPECT_TRUE(mode->IsRacing());

  // Along the first row, 4.1 m up: the first box of the grid stops the ray.
  SCollision hit;
  vec3 to(0, 410, -2000);
  ASSERT_TRUE(level->Raytrace(255, &hit, vec3(-2500, 410, -2000), to, kTraceControlObjects | kTraceStatic, nullptr,
                              0, 0));
  EXPECT_EQ(hit.object, grid);
  EXPECT_EQ(hit.element, 0);
  EXPECT_NEAR(to.x, -2010.0f, 0.01f);
}

}  // namespace
}  // namespace ai_test
