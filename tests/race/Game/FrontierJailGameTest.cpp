// The sheriff and the jail's cell door in the race's own frames: at his
// office on his round his waypoint's door behaviour walks him to the street
// side of the shut cell door, faces him to it and opens it by hand; the door
// stays open and he walks on to the next post of his round.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Props/Doors/DoorRequiredUse.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierJailGameTest : public FrontierGameFixture {
 protected:
  static NewAI* Sheriff() { return Find<NewAI>("Sheriff"); }
  static DoorRequiredUse* Jail() { return Find<DoorRequiredUse>("JailDoor"); }
  static std::string Scenario() {
    AIControllerHuman* brain = HumanBrainOf("Sheriff");
    const IAIScenario* scenario = brain ? brain->GetCurrScenario() : nullptr;
    return scenario ? scenario->GetShortName() : "";
  }
  static std::string CurrentTask() {
    AIControllerHuman* brain = HumanBrainOf("Sheriff");
    Task* task = brain ? brain->GetCurrentTask() : nullptr;
    return task ? task->GetRTTI()->GetClassNameA() : "";
  }
  static std::string Dump() {
    auto brains = Lines("AIControllerHuman");
    return brains["Controller_of_Sheriff"] + "\n" + Lines("NewAIHuman")["Sheriff"] + "\n" +
           Lines("DoorRequiredUse")["JailDoor"];
  }
};

TEST_F(FrontierJailGameTest, TheSheriffOpensTheShutCellDoorByHandFromTheStreetAndWalksOn) {
  BootFrontier(0);
  ASSERT_NE(Sheriff(), nullptr);
  ASSERT_NE(Jail(), nullptr);
  EXPECT_EQ(Jail()->GetDoorState(), DoorRequiredUse::STATE_CLOSED);
  EXPECT_FALSE(Jail()->IsOpened());

  bool sawDoorScenario = false;
  for (int frame = 0; frame < 60 * 60 && !Jail()->IsOpened(); ++frame) {
    Frames(1);
    if (Scenario() == "EOD") sawDoorScenario = true;
  }
  ASSERT_TRUE(Jail()->IsOpened()) << Dump();
  EXPECT_TRUE(sawDoorScenario) << "the door behaviour of his office's waypoint";
  // His body has no door clips: the plain use of the door, then a moment's wait.
  EXPECT_EQ(Scenario(), "EOD") << "the door swings open on his own batch";
  EXPECT_EQ(CurrentTask(), "TaskWait") << Dump();
  auto* data = dynamic_cast<NewAIHumanData*>(Sheriff()->GetAIData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->OpenDoorObject, static_cast<IGSObject*>(Jail()));
  // He stands at the leaf on the street side, west of the office's wall.
  const vec3 at = Sheriff()->GetWorldPosition();
  const vec3 door = Jail()->GetWorldPosition();
  EXPECT_LT(std::hypot(at.x - door.x, at.z - door.z), 200.0f) << Dump();
  EXPECT_LT(at.x, door.x) << Dump();

  Frames(60 * 10);
  EXPECT_TRUE(Jail()->IsOpened()) << "it never swings shut by itself: " << Dump();
  EXPECT_TRUE(Has(Lines("DoorRequiredUse")["JailDoor"], "door=3")) << Dump();
  EXPECT_NE(Scenario(), "EOD") << Dump();
  auto* post = dynamic_cast<Waypoint*>(Sheriff()->GetCurrentWaypoint());
  ASSERT_NE(post, nullptr);
  EXPECT_STREQ(post->GetName(), "PatrolBackLot") << "on to the next post of his round";
}

}  // namespace
}  // namespace frontier_test
