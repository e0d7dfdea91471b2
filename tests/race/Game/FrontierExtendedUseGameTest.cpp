// An object used in steps by a Frontier townsman in the running race: the
// object hands his brain one step at a time and the use task stands him,
// turns him, plays the step's clip and lets the object go on; the jeep's
// rider uses the jeep so after his slide onto its seat, and the hill's
// deputy puts his revolver away before he mans the gatling.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskSeats.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskUse.h"
#include "games/RoriRUR/Game/Object/ExecutionInfo.h"
#include "games/RoriRUR/Game/Props/Doors/DoorRequiredUse.h"
#include "games/RoriRUR/Game/Vehicles/Car/Jeep.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

struct Step {
  int kind;
  vec3 place;   // in the door's frame; zero: he stays
  vec3 facing;  // in the door's frame; zero: he keeps his facing
  int useFlag;
};

class FrontierExtendedUseGameTest : public FrontierGameFixture {
 protected:
  void StartOnBartender() {
    BootFrontier(600);
    bartender = Find<NewAIHuman>("Bartender");
    brain = bartender ? dynamic_cast<AIController*>(bartender->GetAIControllerObject()) : nullptr;
    door = Find<DoorRequiredUse>("SaloonDoor");
    ASSERT_TRUE(bartender && brain && door);
  }
  // The saloon's door is the object used: it gets the steps, then the task
  // runs now, ahead of what the brain had queued.
  TaskExecuteExtended* Use(const std::vector<Step>& steps, bool instant) {
    for (const Step& step : steps) door->AddStep(new ExecutionInfo(step.place, step.facing, step.kind, step.useFlag));
    door->LinkSteps();
    auto* use = new TaskExecuteExtended(door, instant);
    brain->ClearTasks(0);
    brain->AddTask(use);
    brain->PerformNextTask();
    return use;
  }
  bool Running(Task* task) const { return brain->GetCurrentTask() == task; }
  // Frames until the task is done (at most `limit`); how many it took.
  int RunOut(Task* task, int limit) {
    int frames = 0;
    while (Running(task) && frames < limit) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
  float FacingDot(const vec3& wanted) const {
    const vec3 f = bartender->GetForwardVector();
    return f.x * wanted.x + f.z * wanted.z;
  }

  NewAIHuman* bartender = nullptr;
  AIController* brain = nullptr;
  DoorRequiredUse* door = nullptr;
};

TEST_F(FrontierExtendedUseGameTest, APlacingStepMovesAndFacesHimAndGoesOnAtOnceAndAnEmptyOneLeavesHimBe) {
  StartOnBartender();
  const vec3 start = bartender->GetWorldPosition();
  const vec3 facing = bartender->GetForwardVector();
  TaskExecuteExtended* use = Use({{4, vec3(), vec3(), 0}}, false);
  ASSERT_TRUE(Running(use));
  EXPECT_LE(RunOut(use, 5), 3) << "the step goes on with no wait";
  EXPECT_FALSE(Running(use));
  EXPECT_LT((bartender->GetWorldPosition() - start).Length(), 1.0f) << "a zero place leaves him where he stands";
  EXPECT_GT(FacingDot(facing), 0.999f) << "no facing leaves his own";
}

TEST_F(FrontierExtendedUseGameTest, APlacingStepStandsHimInTheObjectsFrameAndTheUseEndsAfterTheLastStep) {
  StartOnBartender();
  const vec3 local(0, 0, -150);
  TaskExecuteExtended* use = Use({{4, local, vec3(0, 0, 1), 0}}, false);
  EXPECT_LE(RunOut(use, 5), 3);
  EXPECT_FALSE(Running(use));
  const vec3 spot = door->PointLocalToWorld(local);
  EXPECT_NEAR(bartender->GetWorldPosition().x, spot.x, 1.0f);
  EXPECT_NEAR(bartender->GetWorldPosition().z, spot.z, 1.0f);
  EXPECT_GT(FacingDot(door->GetForwardVector()), 0.99f) << "faces along the door's own facing";
  EXPECT_EQ(brain->GetUseStep(), nullptr) << "the object handed none after its last step";
}

TEST_F(FrontierExtendedUseGameTest, ATurningStepTurnsHimWithoutItsClipForTheTurnsTime) {
  StartOnBartender();
  // Local +x of a door facing west is south: a quarter turn for him.
  const vec3 wanted = door->VectorLocalToWorld(vec3(1, 0, 0));
  TaskExecuteExtended* turn = Use({{5, vec3(), vec3(1, 0, 0), 0}}, false);
  bool turned = false, clip = false;
  for (int frame = 0; frame < 240 && Running(turn); ++frame) {
    Frames(1);
    turned = turned || bartender->IsTurning();
    clip = clip || bartender->GetCurrentAnimIndex() == TaskExecuteExtended::kTurnSlot;
  }
  EXPECT_FALSE(Running(turn));
  EXPECT_TRUE(turned);
  EXPECT_FALSE(clip) << "a turn plays no clip of its own";
  EXPECT_GT(FacingDot(wanted), 0.98f);
}

TEST_F(FrontierExtendedUseGameTest, ATurningStepWithoutAFacingPlaysItsClipLoopedAndKeepsHisFacing) {
  StartOnBartender();
  const vec3 facing = bartender->GetForwardVector();
  // The clip's step, then one that keeps him a moment so the clip is seen.
  TaskExecuteExtended* turn = Use({{5, vec3(), vec3(), 0}, {5, vec3(), vec3(1, 0, 0), 0}}, false);
  bool clip = false;
  for (int frame = 0; frame < 240 && Running(turn); ++frame) {
    Frames(1);
    clip = clip || bartender->GetCurrentAnimIndex() == TaskExecuteExtended::kTurnSlot;
    if (clip) break;
  }
  EXPECT_TRUE(clip);
  EXPECT_GT(FacingDot(facing), 0.999f);
}

TEST_F(FrontierExtendedUseGameTest, AGroundStepStandsHimJustAboveTheGroundTheSweepFindsWithinItsReach) {
  StartOnBartender();
  // The boardwalk's street before the saloon: flat ground at 0.
  TaskExecuteExtended* use = Use({{8, vec3(0, 0, -200), vec3(), 0}}, false);
  RunOut(use, 5);
  EXPECT_FALSE(Running(use));
  EXPECT_NEAR(bartender->GetWorldPosition().y, TaskExecuteExtended::kAboveGround, 1.0f);
  const vec3 spot = door->PointLocalToWorld(vec3(0, 0, -200));
  EXPECT_NEAR(bartender->GetWorldPosition().x, spot.x, 1.0f);
}

TEST_F(FrontierExtendedUseGameTest, AnInstantUseRunsEveryStepAtOnceShowingEachClipAtItsEnd) {
  StartOnBartender();
  const vec3 local(0, 0, -120);
  TaskExecuteExtended* use = Use({{5, vec3(), vec3(), 0}, {7, local, vec3(0, 0, 1), 0}}, true);
  EXPECT_FALSE(Running(use)) << "the whole use within its start";
  EXPECT_EQ(bartender->GetLastAnimIndex(), TaskExecuteExtended::kTurnSlot) << "the first step's clip was shown";
  EXPECT_EQ(bartender->GetCurrentAnimIndex(), -1) << "and stopped at its end";
  const vec3 spot = door->PointLocalToWorld(local);
  EXPECT_NEAR(bartender->GetWorldPosition().x, spot.x, 1.0f);
  EXPECT_NEAR(bartender->GetWorldPosition().z, spot.z, 1.0f);
  EXPECT_GT(FacingDot(door->GetForwardVector()), 0.99f) << "faced at once";
}

TEST_F(FrontierExtendedUseGameTest, AStepMarkedAsTheUseUsesTheObjectItselfBeforeTheNextStep) {
  StartOnBartender();
  ASSERT_FALSE(door->IsOpened());
  TaskExecuteExtended* use = Use({{4, vec3(0, 0, -120), vec3(), ExecutionInfo::kUseFlagDefaultUse}}, false);
  RunOut(use, 5);
  EXPECT_FALSE(Running(use));
  Frames(60);
  EXPECT_TRUE(door->IsOpened()) << Lines("DoorRequiredUse")["SaloonDoor"];
}

// In play: the rider's get-in ends with the jeep's own use after the slide
// onto the seat, and he stays seated in it.
TEST_F(FrontierExtendedUseGameTest, TheJeepsRiderUsesTheJeepAfterHisSlideAndStaysSeated) {
  BootFrontier(0);
  auto* rider = Find<NewAI>("JeepRider");
  ASSERT_NE(rider, nullptr);
  bool used = false;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    Frames(1);
    auto* brain = HumanBrainOf("JeepRider");
    Task* task = brain ? brain->GetCurrentTask() : nullptr;
    if (dynamic_cast<TaskExecuteExtended*>(task)) {
      used = true;
      EXPECT_TRUE(brain->InsideVehicle()) << "the use comes after the slide";
    }
    if (used && !dynamic_cast<TaskExecuteExtended*>(task)) break;
  }
  EXPECT_TRUE(used);
  Frames(60 * 3);
  auto* brain = HumanBrainOf("JeepRider");
  ASSERT_NE(brain, nullptr);
  EXPECT_TRUE(brain->InsideVehicle());
  EXPECT_TRUE(Find<Jeep>("TownJeep")->IsSeated(rider)) << Lines("Jeep")["TownJeep"];
}

// The hill's deputy, handed a revolver as his brain wakes, comes to the
// gatling with it drawn, puts it away before he climbs on, and mans the gun
// with empty hands.
TEST_F(FrontierExtendedUseGameTest, TheHillDeputyHolstersHisRevolverBeforeHeMansTheGatling) {
  BootFrontier(0);
  auto* deputy = Find<NewAIHuman>("HillDeputy");
  ASSERT_NE(deputy, nullptr);
  // As soon as his brain wakes, a little before he sets off.
  for (int frame = 0; frame < 600 && !HumanBrainOf("HillDeputy"); ++frame) Frames(1);
  ASSERT_NE(HumanBrainOf("HillDeputy"), nullptr);
  ASSERT_NE(HandGunTo<WeaponBullet>(deputy, "HillDeputysRevolver", "HillDeputyTakesHisRevolver"), nullptr);
  bool drawnOnTheWay = false, holstering = false, manning = false;
  for (int frame = 0; frame < 60 * 30 && !manning; ++frame) {
    Frames(1);
    auto* brain = HumanBrainOf("HillDeputy");
    Task* task = brain ? brain->GetCurrentTask() : nullptr;
    if (dynamic_cast<TaskGoToPos*>(task) && deputy->IsWeaponDrawn(0)) drawnOnTheWay = true;
    if (Has(Lines("NewAIHuman")["HillDeputy"], "weapon=holstering")) holstering = true;
    manning = dynamic_cast<TaskOperateCannon*>(task) != nullptr;
  }
  ASSERT_TRUE(manning) << Lines("AIControllerHuman")["Controller_of_HillDeputy"];
  EXPECT_TRUE(drawnOnTheWay) << "his revolver is in his hand on the way up";
  EXPECT_TRUE(holstering) << "he plays his holster clip at the gun";
  Frames(60);
  EXPECT_FALSE(deputy->IsWeaponDrawn(0)) << "the hands are free for the gun";
  EXPECT_NE(deputy->GetHandSlotWeapon(0), nullptr) << "the revolver is put away, not dropped";
}

}  // namespace
}  // namespace frontier_test
