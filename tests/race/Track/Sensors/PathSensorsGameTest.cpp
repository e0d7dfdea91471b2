// The racing-line sensors of a level file on the game's own race: a blocking
// box closes and opens path points for the AI, and the player's drive into
// a retiming box moves every AI racer's finishing time.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/core/scheduler.h"
#include "race/AI/TarskAIController.h"
#include "race/AI/TarskPathPoint.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/RaceCarCasts.h"
#include "race/Track/Sensors/PathSensors.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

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

// The start grid lies in a fork box: it checks nobody before the race runs;
// then the racers standing in it enter, and an AI racer's enter sends it on
// from the box's point to the first point after it.
TEST_F(PathSensorsGameTest, AForkBoxSendsAnAIRacerOnFromItsPointOnceTheRaceRuns) {
  GameModeKelvo* mode = BootOvalWith("object(\"TrackTestAction\", \"Forked\")\n" +
                                     GridBox("sensor_SelectPathPoint", "Fork",
                                             "  ref(\"m_PathPoint\", \"West2\")\n  ref(\"cOnEnter\", \"Forked\")\n"));
  ASSERT_NE(mode, nullptr);
  auto* fork = Named<sensor_SelectPathPoint>("Fork");
  auto* west2 = Named<TarskPathPoint>("West2");
  ASSERT_TRUE(fork && west2 && !west2->m_Next.empty());
  const auto forked = [] {
    return std::count_if(TrackLog().begin(), TrackLog().end(),
                         [](const std::string& entry) { return entry.rfind("Forked by ", 0) == 0; });
  };
  Seconds(0.5);
  EXPECT_EQ(forked(), 0) << "no race runs yet";
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  Seconds(0.15);
  EXPECT_GT(forked(), 0) << "the racers standing in the box enter at its first check";

  // The AI picks its own points again as it drives on, so the enter is
  // looked at as the box's check makes it.
  RaceCar* ai = nullptr;
  for (int i = 0; i < mode->GetRacerCount() && !ai; ++i) {
    auto* car = dynamic_cast<RaceCar*>(mode->GetRacerInAddOrder(i));
    if (car && car->IsAI()) ai = car;
  }
  ASSERT_NE(ai, nullptr);
  auto* controller = race_casts::LiveCast<TarskAIController>(ai->GetController());
  ASSERT_NE(controller, nullptr);
  controller->SetPathPoint(nullptr);
  controller->SetTargetPoint(nullptr);
  fork->FireEnter(ai);
  EXPECT_EQ(controller->m_PassedPoint, west2);
  EXPECT_EQ(controller->GetTargetPoint(), west2->m_Next.front());
}

TEST_F(PathSensorsGameTest, EachDriveOfThePlayerIntoARetimingBoxAddsItsModifierToEveryAIRacer) {
  GameModeKelvo* mode = BootOvalWith(GridBox("sensor_AiTimeModifier", "Retime",
                                             "  float(\"m_Modifier\", 0.5)\n  float(\"m_Cooldown\", 2)\n"));
  ASSERT_NE(mode, nullptr);
  auto* retime = Named<sensor_AiTimeModifier>("Retime");
  ASSERT_NE(retime, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  std::vector<TarskAIController*> controllers;
  for (int i = 0; i < mode->GetRacerCount(); ++i) {
    auto* car = dynamic_cast<RaceCar*>(mode->GetRacerInAddOrder(i));
    auto* controller = car && car->IsAI() ? race_casts::LiveCast<TarskAIController>(car->GetController()) : nullptr;
    if (controller) controllers.push_back(controller);
  }
  ASSERT_FALSE(controllers.empty());
  const auto targets = [&] {
    std::vector<float> times;
    for (TarskAIController* controller : controllers) times.push_back(controller->m_TargetTime);
    return times;
  };
  const vec3 box = retime->GetWorldPosition();
  std::vector<float> added(controllers.size(), 0.0f);
  // The player's quad stays on its spot: the box comes and goes around it.
  // The AI racers start inside it too, and their drives count for nothing.
  for (int drive = 0; drive < 2; ++drive) {
    const std::vector<float> before = targets();
    retime->SetWorldPosition(box);
    Seconds(0.3);
    const std::vector<float> after = targets();
    for (size_t i = 0; i < controllers.size(); ++i) added[i] += after[i] - before[i];
    retime->SetWorldPosition(box + vec3(0.0f, 0.0f, 40000.0f));
    Seconds(2.5);
  }
  for (size_t i = 0; i < controllers.size(); ++i) EXPECT_NEAR(added[i], 1.0f, 0.03f) << i;
  EXPECT_FALSE(engine::Scheduler().GetCalls(retime).empty()) << "it never stops checking";
}

}  // namespace
}  // namespace track_test
