// The burst plan of the bundled Frontier's storekeeper, armed at run time as
// a level script arms her: what the plan stages for a table of situations
// (no enemy, burst sizes, the far pose), and on the store ride the plan
// queued at her fight node firing her revolver.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFire.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFireSeq.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskInstantFire.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/Modules/FirePoseTable.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "tests/race/Game/StorekeeperFirePlanFixture.h"

namespace frontier_fire_plan_test {
namespace {

class FrontierFirePlanGameTest : public frontier_test::StorekeeperFirePlanFixture {};

const std::string kHand0Shot = "TaskConditionalAddTask(65664):TaskInstantFire";

// With no target and no enemy only the search is staged: the blend, the
// kept hide-out run, a turn toward where she last suspected someone while
// she still remembers it, and a second's wait.
TEST_F(FrontierFirePlanGameTest, WithNobodyToShootAtOnlyTheSearchIsStaged) {
  ArmHer();
  Brain()->SetActiveEnemy(nullptr);
  Frames(1);
  TaskFire nobody(true, false, -1);
  const std::vector<std::string> plain = Staged(nobody);
  EXPECT_EQ(Join(plain), "TaskSetAnimMorphTime; kept TaskMotionStateChange; TaskWait; ") << Join(plain);

  Brain()->SetLastSuspectPos(Body()->GetWorldPosition() + vec3(500, 0, 0));
  TaskFire fresh(true, false, -1);
  EXPECT_EQ(Join(Staged(fresh)), "TaskSetAnimMorphTime; kept TaskMotionStateChange; TaskTurnAtPos; TaskWait; ");
  // The game's difficulty is clamped into the memory table's five rows.
  const struct {
    int difficulty;
    float seconds;
  } memory[] = {{-3, 11}, {0, 11}, {2, 14}, {4, 18}, {9, 18}};
  for (const auto& m : memory) EXPECT_EQ(fire_plan::EnemyMemoryTime(m.difficulty), m.seconds) << m.difficulty;
  Frames(60 * 15);
  Brain()->SetActiveEnemy(nullptr);
  TaskFire forgotten(true, false, -1);
  EXPECT_EQ(Count(Staged(forgotten), "TaskTurnAtPos"), 0) << "15 s on she no longer remembers the place";
}

// A clear line from the standing pose: one guarded shot a round, each
// followed by a pause of the weapon's shot pause; the burst is the
// revolver's three, capped by the rounds loaded, unless an override above
// 0 names it. The restore steps are kept.
TEST_F(FrontierFirePlanGameTest, TheBurstIsThreeCappedByTheRoundsLoadedOrTheOverride) {
  ArmHer();
  FaceTheDrifterAt(600);
  const struct {
    int loaded, override_, shots;
  } cases[] = {{6, -1, 3}, {6, 0, 3}, {6, 5, 5}, {2, -1, 2}, {2, 5, 5}};
  for (const auto& c : cases) {
    Gun()->SetAmmo(c.loaded);
    TaskFire burst(Drifter(), false, true, false, c.override_);
    const std::vector<std::string> staged = Staged(burst);
    const std::string what = "loaded " + std::to_string(c.loaded) + " override " + std::to_string(c.override_);
    EXPECT_EQ(Count(staged, kHand0Shot), c.shots) << what << ": " << Join(staged);
    EXPECT_EQ(Count(staged, "kept TaskSetShotDeviationMult"), 1) << what;
    EXPECT_EQ(Count(staged, "kept TaskEnableUpdateMotionAnim"), 1) << what;
    EXPECT_FALSE(Brain()->GetFightData()->m_bHoldPosition) << what << ": a plan is queued";
  }
  // Each shot waits the weapon's pause, and at most its spread more.
  Gun()->SetAmmo(6);
  TaskFire paced(Drifter(), false, true, false, -1);
  Staged(paced);
  int waits = 0;
  for (int i = 0; i + 1 < Brain()->GetTasks().Size(); ++i) {
    if (Describe(Brain()->GetTasks().At(i)) != kHand0Shot) continue;
    // The shot's own clip, guarded like the shot, may come between.
    int next = i + 1;
    if (next + 1 < Brain()->GetTasks().Size() && dynamic_cast<TaskConditionalAddTask*>(Brain()->GetTasks().At(next)))
      ++next;
    auto* wait = dynamic_cast<TaskWait*>(Brain()->GetTasks().At(next));
    ASSERT_NE(wait, nullptr) << Describe(Brain()->GetTasks().At(next));
    EXPECT_GE(wait->m_WaitTime, Brain()->GetShotDelay());
    EXPECT_LE(wait->m_WaitTime, Brain()->GetShotDelay() + Brain()->GetShotDelayRandom());
    ++waits;
  }
  EXPECT_EQ(waits, 3);
}

// The far pose is refused beyond 1200 or with fewer than three rounds in
// the gun, however clear its line; the standing pose next to it is not.
TEST_F(FrontierFirePlanGameTest, TheFarPoseIsRefusedBeyond1200OrUnderThreeRounds) {
  ArmHer();
  Module()->GetFirePoseTable().SetMuzzleOffset(0, 4, 0, vec3(-20, 150, 40));
  const struct {
    float distance;
    int loaded;
    bool farPose;
  } cases[] = {{600, 6, true}, {1500, 6, false}, {600, 2, false}};
  for (const auto& c : cases) {
    FaceTheDrifterAt(c.distance);
    Gun()->SetAmmo(c.loaded);
    TaskFire plan(Drifter(), false, true, false, -1);
    const std::vector<std::string> staged = Staged(plan);
    const std::string what = std::to_string(c.distance) + " away, " + std::to_string(c.loaded) + " loaded";
    EXPECT_TRUE(fire_plan::PoseTable()[0].hand0) << what << ": the standing pose has its line";
    EXPECT_EQ(fire_plan::PoseTable()[4].hand0, c.farPose) << what;
    EXPECT_GE(Count(staged, kHand0Shot), 1) << what << ": a plan is staged either way";
  }
}

// The fire sequence with no pose that reaches its target gets down behind
// the cover, waits a quarter second and holds its place; covering fire at
// the same target is that sequence. Her clips hold none of the sequence's
// fire poses, so no pose reaches the drifter out on the open ground.
TEST_F(FrontierFirePlanGameTest, TheFireSequenceWithoutAPoseDucksWaitsAndHoldsItsPlace) {
  ArmHer();
  FaceTheDrifterAt(600);
  TaskCoveringFire cover(Drifter());
  EXPECT_EQ(Join(Staged(cover)), "TaskFireSeq; ");
  TaskFireSeq blocked(Drifter());
  const std::vector<std::string> staged = Staged(blocked);
  EXPECT_EQ(Count(staged, "TaskGoToFinished"), 1) << Join(staged);
  EXPECT_EQ(Count(staged, "TaskWait"), 1) << Join(staged);
  EXPECT_EQ(Count(staged, "TaskConditionalAddTask(8192):TaskMotionStateChange"), 1) << "ducks where the cover is low";
  EXPECT_TRUE(Brain()->GetFightData()->m_bHoldPosition);
}

// On the store ride she takes cover at the node by her store; the plan is
// staged there, a guarded single shot a round, and those shots pull her
// trigger. A plan's shot keeps her own trigger decision waiting, so shots
// pulled while it waits are the plan's.
TEST_F(FrontierFirePlanGameTest, AtHerFightNodeTheStagedPlanPullsHerTrigger) {
  levelSwitch = "-input=Data/Recordings/frontier_store_ride.rec -play -level";
  BootFrontier();
  ASSERT_NE(Brain(), nullptr);
  ASSERT_NE((HandGunTo<WeaponBullet>(Body(), "KeepersRevolver", "KeeperTakesTheRevolver")), nullptr);
  int staged = 0, planShots = 0;
  for (int frame = 0, last = 0; frame < 60 * 90 && planShots < 3; ++frame) {
    Frames(1);
    const TaskList& queue = Brain()->GetTasks();
    int shotsQueued = 0;
    for (int i = 0; i < queue.Size(); ++i) shotsQueued += Describe(queue.At(i)) == kHand0Shot;
    staged = std::max(staged, shotsQueued);
    const int pulled = Brain()->GetShotsFired();
    if (pulled != last && Brain()->IsShootingBusy()) planShots += pulled - last;
    last = pulled;
  }
  const std::string line = Lines("AIControllerHuman")["Controller_of_Storekeeper"];
  EXPECT_GE(staged, 2) << "a burst of guarded shots waits in her queue; " << line;
  EXPECT_GE(planShots, 3) << line;
  EXPECT_TRUE(Has(line, " fightnode FightNode")) << line;
  EXPECT_GE(Gun()->GetShotsFired(), 1) << "the revolver in her hand fires";
}

}  // namespace
}  // namespace frontier_fire_plan_test
