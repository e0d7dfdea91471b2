// The racing-line sensors of a level file on the game's own race: a blocking
// box closes and opens path points for the AI.

#include <gtest/gtest.h>

#include "platform/engine/core/scheduler.h"
#include "race/AI/TarskPathPoint.h"
#include "race/Track/PathSensors.h"
#include "tests/race/Track/OvalZoneFixture.h"

namespace track_test {
namespace {

class PathSensorsGameTest : public OvalZoneFixture {
 protected:
  // Holds the whole start grid and the player's spot.
  static std::string GridBox(const char* cls, const char* name, const std::string& fields) {
    return std::string("object(\"") + cls + "\", \"" + name +
           "\") {\n  position([8500, 0, 4500])\n  scale([25, 10, 25])\n  float(\"fCheckInterval\", 0.1)\n" +
           fields + "}\n";
  }
};

TEST_F(PathSensorsGameTest, ABlockingBoxBlocksThenUnblocksSoAPointOnBothListsEndsOpen) {
  GameModeKelvo* mode = BootOvalWith(
      "object(\"act_Wait\", \"Nothing\")\n" +
      GridBox("sensor_BlockAIPath", "Block",
              "  ref(\"m_BlockPathPoints\", \"West2\")\n  ref(\"m_BlockPathPoints\", \"West3\")\n"
              "  ref(\"m_UnblockPathPoints\", \"West3\")\n  ref(\"m_UnblockPathPoints\", \"North2\")\n"
              "  ref(\"cOnEnter\", \"Nothing\")\n") +
      GridBox("sensor_DifficultSurface", "Mud", ""));
  ASSERT_NE(mode, nullptr);
  auto* west2 = Named<TarskPathPoint>("West2");
  auto* west3 = Named<TarskPathPoint>("West3");
  auto* north2 = Named<TarskPathPoint>("North2");
  ASSERT_NE(north2, nullptr);
  north2->m_BlockAI = true;
  west3->m_BlockAI = true;
  Seconds(0.5);
  EXPECT_TRUE(west2->m_BlockAI);
  EXPECT_FALSE(west3->m_BlockAI) << "on both lists";
  EXPECT_FALSE(north2->m_BlockAI);
  // Level data only: it never checks, and what the level left out reads 0.
  auto* mud = Named<sensor_DifficultSurface>("Mud");
  ASSERT_NE(mud, nullptr);
  EXPECT_TRUE(engine::Scheduler().GetCalls(mud).empty());
  EXPECT_EQ(mud->m_SurfaceType, 0);
  EXPECT_EQ(mud->m_SensorShape, 0);
}

}  // namespace
}  // namespace track_test
