// The drover's round on the Frontier's back pasture, walked in the race's own frames: he goes round the hay wagon standing across his way, has the tack
// room's shut door opened on his way through it and ends his round at the
// barn, the same in every run. Beside the round, the walking routines asked
// directly of the booted level: the door plans, the outline path round the
// wagon, the stuck measure, the approach retry, the run-out check and the
// walk-order tracking.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Routines/ObstacleAvoidance.h"
#include "games/RoriRUR/Game/AI/Routines/OutlinePath.h"
#include "games/RoriRUR/Game/AI/Routines/ProgressChecks.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Props/Doors/DoorRequiredUse.h"
#include "platform/engine/level/level.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_waypoint_walk_test {
namespace {

// The wagon's box as the level places it.
constexpr float kWagonMinX = 12700.0f, kWagonMaxX = 13300.0f;
constexpr float kWagonMinZ = 46400.0f, kWagonMaxZ = 46650.0f;

class FrontierWaypointWalkGameTest : public frontier_test::FrontierGameFixture {
 protected:
  // The Frontier with the drover's round on its back pasture, through the
  // level's opening.
  void BootPasture() { BootFrontier(600); }
  AIController* Drover() { return Find<AIController>("Controller_of_Drover"); }

  static std::vector<std::string> QueuedClasses(AIController& brain) {
    std::vector<std::string> names;
    for (int i = 0; i < brain.GetTasks().Size(); ++i) names.push_back(brain.GetTasks().At(i)->GetRTTI()->GetClassNameA());
    return names;
  }
  static bool Queues(AIController& brain, const char* name) {
    const std::vector<std::string> names = QueuedClasses(brain);
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  static std::vector<std::string> ClassesOf(const OwnedPtrVector& tasks) {
    std::vector<std::string> names;
    for (int i = 0; i < tasks.Size(); ++i) names.push_back(tasks.At(i)->GetRTTI()->GetClassNameA());
    return names;
  }
  float Now() { return Task::LevelTimeOf(*Drover()); }
};

TEST_F(FrontierWaypointWalkGameTest, TheDroverGoesRoundTheWagonHasTheDoorOpenedAndEndsHisRoundAtTheBarn) {
  BootPasture();
  AIController* brain = Drover();
  auto* door = Find<DoorRequiredUse>("TackRoomDoor");
  ASSERT_TRUE(brain && brain->GetPawn() && door);
  NewAI* drover = brain->GetPawn();
  ASSERT_FALSE(door->IsOpened()) << "the tack room's door stands shut as the level starts";
  bool detourAtWagon = false, doorPlanned = false, dumpShowsPlan = false, enteredWagon = false;
  float widestAtWagon = 0.0f;
  // Every frame: the detour's queue may stand for only a few.
  for (int frame = 600; frame < 4200 && brain->GetCurrWaypoint(); ++frame) {
    Frames(1);
    const vec3 at = drover->GetWorldPosition();
    if (at.x > kWagonMinX && at.x < kWagonMaxX && at.z > kWagonMinZ && at.z < kWagonMaxZ) enteredWagon = true;
    if (at.z >= kWagonMinZ && at.z <= kWagonMaxZ) widestAtWagon = std::max(widestAtWagon, std::fabs(at.x - 13000.0f));
    if (brain->m_Avoiding && at.z < kWagonMinZ && at.z > 45500.0f && Queues(*brain, "TaskGoToPos")) {
      detourAtWagon = true;
      dumpShowsPlan = dumpShowsPlan || Has(Lines("AIController")["Controller_of_Drover"], "avoiding plan TaskGoToPos");
    }
    if (Queues(*brain, "TaskOpenDoor")) {
      doorPlanned = true;
      EXPECT_LT(at.x, 14200.0f) << "the door is planned before he reaches it";
      const std::vector<std::string> plan = QueuedClasses(*brain);
      const auto open = std::find(plan.begin(), plan.end(), "TaskOpenDoor");
      ASSERT_NE(open, plan.begin());
      EXPECT_EQ(*(open - 1), "TaskGoToFinished");
      ASSERT_NE(open + 1, plan.end());
      EXPECT_EQ(*(open + 1), "TaskWait");
    }
  }
  EXPECT_TRUE(detourAtWagon) << "the way round the wagon is queued as he comes up to it";
  EXPECT_TRUE(dumpShowsPlan) << "the world dump names the queued detour";
  EXPECT_FALSE(enteredWagon) << "he never walks through the wagon";
  EXPECT_GT(widestAtWagon, 300.0f) << "he passes beside the wagon, not along the straight line through it";
  EXPECT_TRUE(doorPlanned) << "the shut door gets its walk, open and wait";
  EXPECT_TRUE(door->IsOpened()) << "the door was opened for him";
  auto* barn = Find<Waypoint>("DroverBarn");
  ASSERT_TRUE(barn);
  EXPECT_EQ(brain->GetCurrWaypoint(), nullptr) << "the round ends at its last waypoint";
  EXPECT_EQ(brain->GetCurrActivity(), nullptr);
  EXPECT_LT(drover->GetHorizontalDistance(barn->GetWaypointPosition()), 200.0f) << "he stays at the barn";
  Frames(120);
  const std::string line = Lines("NewAIHuman")["Drover"];
  EXPECT_TRUE(Has(line, "head-track=PlayerQuad")) << "the barn's action turned his head: " << line;
}

TEST_F(FrontierWaypointWalkGameTest, TwoRunsOfTheRoundDumpTheSame) {
  std::vector<std::string> runs;
  for (int run = 0; run < 2; ++run) {
    if (run > 0) {
      TearDown();
      SetUp();
    }
    BootPasture();
    std::string dump;
    // Before the wagon, beside it and at the door.
    for (int step : {300, 300, 900}) {
      Frames(step);
      const std::string brain = Lines("AIController")["Controller_of_Drover"];
      const std::string body = Lines("NewAIHuman")["Drover"];
      EXPECT_TRUE(Has(brain, " waypoint Drover")) << brain;
      EXPECT_TRUE(Has(body, " pos=(")) << body;
      // Ids count on through the process: the second level's are higher.
      dump += std::regex_replace(brain + "\n" + body + "\n", std::regex(" id=[0-9]+"), "");
    }
    runs.push_back(dump);
  }
  EXPECT_EQ(runs[0], runs[1]);
}

// Saved a few steps short of the tack room's door, loaded in a new boot: the
// drover's body and brain go on frame for frame as in the saving run, and
// the door's plan is queued in the same frame of both, not a few obstacle
// checks later.
TEST_F(FrontierWaypointWalkGameTest, ASaveMadeShortOfTheDoorLoadsIntoTheSameDoorPlanOnTheSameFrame) {
  BootPasture();
  NewAI* drover = Drover() ? Drover()->GetPawn() : nullptr;
  ASSERT_TRUE(drover);
  auto* door = Find<DoorRequiredUse>("TackRoomDoor");
  ASSERT_TRUE(door);
  // A second's walk short of where the door's plan starts (a little under
  // two metres before the door), whatever way round the wagon he took.
  const float shortOfDoor = door->GetWorldPosition().x - 350.0f;
  for (int frame = 0; frame < 3600 && drover->GetWorldPosition().x < shortOfDoor; ++frame) Frames(1);
  ASSERT_GE(drover->GetWorldPosition().x, shortOfDoor) << "he never came up to the door";
  ASSERT_FALSE(Queues(*Drover(), "TaskOpenDoor")) << "the save is taken before the door's plan";
  const std::vector<uint8_t> bytes = SaveToBytes("drover_door");
  ASSERT_FALSE(bytes.empty());
  // Each frame's lines of him, and the first frame whose queue holds the door.
  auto play = [this](std::vector<std::string>& lines) {
    int doorFrame = -1;
    for (int frame = 0; frame < 150; ++frame) {
      Frames(1);
      if (doorFrame < 0 && Queues(*Drover(), "TaskOpenDoor")) doorFrame = frame;
      const std::string both = Lines("AIController")["Controller_of_Drover"] + "\n" + Lines("NewAIHuman")["Drover"];
      lines.push_back(std::regex_replace(both, std::regex(" id=[0-9]+"), ""));
    }
    return doorFrame;
  };
  std::vector<std::string> saving, loaded;
  const int savingDoor = play(saving);
  ASSERT_GE(savingDoor, 0) << "the door's plan came in the saving run";
  ASSERT_TRUE(LoadInFreshGame("drover_door", bytes));
  ASSERT_TRUE(Drover() && Drover()->GetPawn());
  EXPECT_EQ(play(loaded), savingDoor) << "the loaded run plans the door in the same frame";
  ASSERT_EQ(loaded.size(), saving.size());
  for (size_t i = 0; i < saving.size(); ++i) ASSERT_EQ(loaded[i], saving[i]) << "frame " << i << " after the load";
}

TEST_F(FrontierWaypointWalkGameTest, ADoorIsWalkedToOpenedAndWaitedForOnlyWhileItIsShutAndUnlocked) {
  BootPasture();
  AIController* brain = Drover();
  auto* door = Find<DoorRequiredUse>("TackRoomDoor");
  ASSERT_TRUE(brain && door);
  const vec3 before = door->GetWorldPosition() - vec3(600.0f, 0.0f, 0.0f);
  const vec3 beyond = door->GetWorldPosition() + vec3(600.0f, 0.0f, 0.0f);
  {
    OwnedPtrVector tasks;
    EXPECT_EQ(PlanDetourAroundObject(door, brain, before, beyond, 0, true, &tasks), ai_avoid::kDoorHandled);
    EXPECT_EQ(ClassesOf(tasks),
              (std::vector<std::string>{"TaskGoToPos", "TaskGoToFinished", "TaskOpenDoor", "TaskWait"}));
    auto* approach = dynamic_cast<TaskGoToPos*>(tasks.At(0));
    ASSERT_TRUE(approach);
    EXPECT_TRUE(approach->m_AvoidanceOff);
    EXPECT_TRUE(approach->m_ApproachRetry);
    EXPECT_LT(approach->GetDestination().x, door->GetWorldPosition().x) << "the approach lies on the walker's side";
  }
  door->Lock();
  {
    OwnedPtrVector tasks;
    EXPECT_EQ(PlanDetourAroundObject(door, brain, before, beyond, 0, true, &tasks), ai_avoid::kTasksPlanned);
    EXPECT_TRUE(tasks.Empty()) << "a locked door is not tried";
  }
  door->Unlock();
  door->Open(EOpenDirection::AUTO);
  Frames(120);
  ASSERT_TRUE(door->IsOpened());
  {
    OwnedPtrVector tasks;
    EXPECT_EQ(PlanDetourAroundObject(door, brain, before, beyond, 0, true, &tasks), ai_avoid::kDoorHandled);
    EXPECT_TRUE(tasks.Empty()) << "an open door needs nothing";
  }
}

TEST_F(FrontierWaypointWalkGameTest, TheWagonIsAnObstacleToGoRoundAndABoxWiderThanEightMetresIsNot) {
  BootPasture();
  AIController* brain = Drover();
  ILevel* level = brain ? brain->GetLevel() : nullptr;
  ASSERT_TRUE(brain && level);
  EXPECT_TRUE(HasObstacleAttribute(level, 1));
  EXPECT_FALSE(IsLargeObstacle(nullptr, brain, 1));
  vec3 low, high;
  GetSimpleObjectObstacleBox(low, high, brain, 1);
  EXPECT_EQ(low, vec3(kWagonMinX, 0.0f, kWagonMinZ)) << "a box no mesh of the table stands in keeps its size";
  EXPECT_EQ(high, vec3(kWagonMaxX, 160.0f, kWagonMaxZ));
  ASSERT_TRUE(level->AddSimpleObject({2, 4, vec3(20000.0f, 0.0f, 50000.0f), vec3(20810.0f, 100.0f, 50100.0f)}));
  EXPECT_TRUE(IsLargeObstacle(nullptr, brain, 2));
  OwnedPtrVector tasks;
  const vec3 south(13000.0f, 0.0f, 45900.0f), north(13000.0f, 0.0f, 47200.0f);
  EXPECT_EQ(PlanDetourAroundObject(nullptr, brain, south, north, 1, false, &tasks), ai_avoid::kTasksPlanned);
  ASSERT_FALSE(tasks.Empty());
  for (int i = 0; i < tasks.Size(); ++i) {
    auto* leg = dynamic_cast<TaskGoToPos*>(tasks.At(i));
    ASSERT_TRUE(leg);
    const vec3 p = leg->GetDestination();
    EXPECT_FALSE(p.x > kWagonMinX - 40.0f && p.x < kWagonMaxX + 40.0f && p.z > kWagonMinZ - 40.0f &&
                 p.z < kWagonMaxZ + 40.0f)
        << "corner " << i << " keeps its margin from the wagon";
    EXPECT_FALSE(leg->m_ApproachRetry);
  }
}

TEST_F(FrontierWaypointWalkGameTest, TheOutlinePathLeavesAtTheFirstCornerThatSeesTheTargetAndKeepsTheFirstOfEqualWays) {
  BootPasture();
  AIController* brain = Drover();
  ASSERT_TRUE(brain && brain->GetPawn());
  NewAI* pawn = brain->GetPawn();
  // A square round the wagon, symmetric about the straight way through it.
  const vec3 sw(12500.0f, 0.0f, 46250.0f), se(13500.0f, 0.0f, 46250.0f), ne(13500.0f, 0.0f, 46800.0f),
      nw(12500.0f, 0.0f, 46800.0f);
  const vec3 start(13000.0f, 0.0f, 45900.0f), target(13000.0f, 0.0f, 47300.0f);
  std::vector<vec3> path;
  ASSERT_TRUE(FindPathAroundOutlineIgnoring(pawn, start, target, {sw, se, ne, nw}, path, nullptr));
  // Entering at the south-west corner and walking back to the north-west
  // costs exactly what entering at the south-east and walking on does.
  EXPECT_EQ(path, (std::vector<vec3>{sw, nw}));
  // A corner from which the target is in sight is a way of one corner.
  const vec3 aside(14200.0f, 0.0f, 46500.0f);
  ASSERT_TRUE(FindPathAroundOutlineIgnoring(pawn, start, target, {aside}, path, nullptr));
  EXPECT_EQ(path, std::vector<vec3>{aside});
  // A single corner that does not see the target has no walk to try.
  EXPECT_FALSE(FindPathAroundOutlineIgnoring(pawn, start, target, {sw}, path, nullptr));
  EXPECT_FALSE(FindPathAroundOutlineIgnoring(pawn, start, target, {}, path, nullptr));
}

TEST_F(FrontierWaypointWalkGameTest, TheStuckMeasureRestartsAfterAGapReanchorsEveryThreeSecondsAndFlagsOnlyPastItsDeadline) {
  BootPasture();
  auto* brain = Find<AIController>("Controller_of_Banker");
  ASSERT_TRUE(brain && brain->GetFightData());
  FightData& fight = *brain->GetFightData();
  // Calls further apart than 0.3 s never measure.
  for (int i = 0; i < 3; ++i) {
    UpdateProgressCheck(brain, 10.0f);
    EXPECT_FLOAT_EQ(fight.m_fProgressAnchorTime, Task::LevelTimeOf(*brain));
    EXPECT_EQ(fight.m_fExpectedProgress, 0.0f);
    Frames(21);
  }
  EXPECT_NEAR(fight.m_fStuckDeadline - fight.m_fProgressAnchorTime, 1.5f, 1e-3f) << "at most 1.5 s ahead";
  UpdateProgressCheck(brain, 1.0f);
  EXPECT_NEAR(fight.m_fStuckDeadline - Task::LevelTimeOf(*brain), 0.8f, 1e-3f) << "0.2 s before the time runs out";
  // Calls 0.1 s apart measure; a body that stays put is flagged once the
  // deadline has passed and the distance it should have covered is more
  // than it did.
  const float anchor = fight.m_fProgressAnchorTime;
  const float firstDeadline = fight.m_fStuckDeadline;
  for (int i = 0; i < 12; ++i) {
    Frames(6);
    fight.m_fExpectedProgress = std::max(fight.m_fExpectedProgress, 10.0f);
    UpdateProgressCheck(brain, 10.0f);
    EXPECT_EQ(fight.m_bMakingProgress, Task::LevelTimeOf(*brain) <= firstDeadline) << "call " << i;
  }
  EXPECT_FLOAT_EQ(fight.m_fProgressAnchorTime, anchor) << "no re-anchor within 3 s";
  fight.ResetProgress();
  for (int i = 0; i < 20; ++i) {
    Frames(6);
    UpdateProgressCheck(brain, 10.0f);
  }
  EXPECT_GT(fight.m_fProgressAnchorTime, anchor) << "a re-anchor after 3 s";
  EXPECT_EQ(fight.m_fStuckDeadline, firstDeadline) << "a re-anchor keeps the deadline";
}

TEST_F(FrontierWaypointWalkGameTest, AnApproachRetryPullsTheWalkTowardTheNextGoalUnlessTheWayIsBlocked) {
  BootPasture();
  auto* brain = Find<AIController>("Controller_of_Banker");
  ASSERT_TRUE(brain && brain->GetPawn());
  brain->ClearTasks(0);
  const vec3 here = brain->GetPawn()->GetWorldPosition();
  const vec3 first = here + vec3(-200.0f, 0.0f, 0.0f), goal = here + vec3(-200.0f, 0.0f, 400.0f);
  brain->AddTask(new TaskGoToPos(vec3(), vec3(), first, 20.0f, 10.0f, false, true, false, false, true));
  brain->AddTask(new TaskGoToPos(vec3(), vec3(), goal, 20.0f, 10.0f, false, true, false, false, true));
  ASSERT_TRUE(brain->PerformNextTask());
  auto* running = dynamic_cast<TaskGoToPos*>(brain->GetCurrentTask());
  ASSERT_TRUE(running);
  brain->StepCount() = 3;
  ASSERT_TRUE(AdvanceApproachPoint(brain, first));
  EXPECT_EQ(running->GetDestination(), goal) << "the last step reaches the goal itself";
  EXPECT_EQ(brain->StepCount(), 4);
  EXPECT_FALSE(AdvanceApproachPoint(brain, first)) << "no step after the fourth";
  // A way through the bank's wall leaves task and count alone.
  brain->StepCount() = 0;
  running->SetDestination(first);
  auto* bank = Find<IControlObject>("Bank");
  ASSERT_TRUE(bank);
  auto* next = dynamic_cast<TaskGoToPos*>(brain->GetTasks().At(0));
  ASSERT_TRUE(next);
  const vec3 behindWall = bank->GetWorldPosition() + vec3(1500.0f, 0.0f, 0.0f);
  next->SetDestination(behindWall);
  EXPECT_FALSE(AdvanceApproachPoint(brain, behindWall));
  EXPECT_EQ(running->GetDestination(), first);
  EXPECT_EQ(brain->StepCount(), 0);
}

TEST_F(FrontierWaypointWalkGameTest, AWalkBuiltToReplanTakesItsWayOnTowardTheNextLegsGoalAndOneBuiltWithoutKeepsIt) {
  BootPasture();
  auto* brain = Find<AIController>("Controller_of_Banker");
  ASSERT_TRUE(brain && brain->GetPawn());
  const vec3 here = brain->GetPawn()->GetWorldPosition();
  const vec3 first = here + vec3(-200.0f, 0.0f, 0.0f), goal = here + vec3(-200.0f, 0.0f, 400.0f);
  for (bool replan : {true, false}) {
    SCOPED_TRACE(replan ? "built to re-plan" : "built without");
    brain->ClearTasks(0);
    brain->AddTask(new TaskGoToPos(vec3(), vec3(), first, 20.0f, 10.0f, false, true, false, replan, true));
    brain->AddTask(new TaskGoToPos(vec3(), vec3(), goal, 20.0f, 10.0f, false, true, false, false, true));
    ASSERT_TRUE(brain->PerformNextTask());
    auto* running = dynamic_cast<TaskGoToPos*>(brain->GetCurrentTask());
    ASSERT_TRUE(running);
    Frames(15);  // two of the walk's updates
    ASSERT_EQ(brain->GetCurrentTask(), running);
    if (replan) {
      EXPECT_GE(brain->StepCount(), 1);
      EXPECT_NEAR(running->GetDestination().x, first.x, 0.01f);
      EXPECT_GT(running->GetDestination().z, first.z + 50.0f) << "on the way from its goal to the next leg's";
    } else {
      EXPECT_EQ(brain->StepCount(), 0);
      EXPECT_EQ(running->GetDestination(), first);
    }
  }
}

TEST_F(FrontierWaypointWalkGameTest, TheRunOutCheckAndTheWalkOrderTrackingFollowTheWaypointAndTheTarget) {
  BootPasture();
  AIController* brain = Drover();
  ASSERT_TRUE(brain && brain->GetPawn() && brain->GetPawn()->GetAIData());
  NewAI* drover = brain->GetPawn();
  NewAIData& data = *drover->GetAIData();
  auto* gate = Find<Waypoint>("DroverGate");
  auto* walk = gate ? dynamic_cast<mt_Move*>(gate->cMotion) : nullptr;
  ASSERT_TRUE(walk);
  struct Case {
    float radius;
    vec3 waypoint;
    bool blocked;
  };
  // South of the wagon, walking north: a short arrival runs into its box;
  // one over 50 never runs out; open ground is no block.
  const vec3 body = drover->GetWorldPosition();
  for (const Case& c : {Case{30.0f, vec3(body.x, 0.0f, 46380.0f), true}, Case{60.0f, vec3(body.x, 0.0f, 46380.0f), false},
                        Case{30.0f, vec3(body.x, 0.0f, 45800.0f), false},
                        Case{30.0f, body + vec3(2.0f, 0.0f, 0.0f), false}}) {
    walk->fRadius = c.radius;
    gate->SetWorldPosition(c.waypoint);
    data.m_bBlockedBeyondWaypoint = !c.blocked;
    CheckRunOutBeyondWaypoint(gate, drover);
    EXPECT_EQ(data.m_bBlockedBeyondWaypoint, c.blocked) << "radius " << c.radius << " at z " << c.waypoint.z;
  }
  // The walk-order tracking of a body that stands (no walk of its own
  // gives it orders meanwhile).
  auto* banker = Find<NewAI>("Banker");
  ASSERT_TRUE(banker && banker->GetAIData() && banker->GetBrain());
  NewAIData& standing = *banker->GetAIData();
  const vec3 far = banker->GetWorldPosition() + vec3(-3000.0f, 0.0f, 0.0f);
  GoToAndTrackTarget(banker, far, nullptr, vec3(), vec3(), 50.0f, false, true, true);
  const float since = standing.m_fGoToTargetTime;
  EXPECT_FLOAT_EQ(since, Task::LevelTimeOf(*banker));
  Frames(30);
  GoToAndTrackTarget(banker, far + vec3(0.0f, 0.0f, 0.5f), nullptr, vec3(), vec3(), 50.0f, false, true, true);
  EXPECT_EQ(standing.m_fGoToTargetTime, since) << "half a unit away is the same target";
  GoToAndTrackTarget(banker, far + vec3(0.0f, 0.0f, 5.0f), nullptr, vec3(), vec3(), 50.0f, false, true, true);
  EXPECT_GT(standing.m_fGoToTargetTime, since) << "a new target starts a new time";
  GoToAndTrackTarget(banker, banker->GetWorldPosition(), nullptr, vec3(), vec3(), 50.0f, false, true, true);
  EXPECT_EQ(standing.m_fGoToTargetTime, -100.0f) << "a target within the radius is reached";
  EXPECT_EQ(banker->GetBrain()->GetFightData()->m_fProgressAnchorTime, -1.0f);
}

}  // namespace
}  // namespace frontier_waypoint_walk_test
