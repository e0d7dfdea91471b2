// The storekeeper's shots from cover in the bundled Frontier, armed at run
// time as a level script arms her: what the lean, duck and wounded plans
// stage for a table of situations, and the lean out of cover chosen by her
// own brain at a node made for leaning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/LeanPositions.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskDuckFight.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskLeanFire.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskWoundedFire.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "tests/race/Game/StorekeeperFirePlanFixture.h"

namespace frontier_lean_test {
namespace {

class FrontierLeanGameTest : public frontier_test::StorekeeperFirePlanFixture {
 protected:
  static FightNode* StoreNode() { return Find<FightNode>("FightNodeStoreDoor"); }
  // The first staged wait's length; -1 without one.
  float FirstWait() const {
    for (int i = 0; i < Brain()->GetTasks().Size(); ++i)
      if (auto* wait = dynamic_cast<TaskWait*>(Brain()->GetTasks().At(i))) return wait->m_WaitTime;
    return -1.0f;
  }
};

// Without an enemy or without a node to lean from, the lean plans only
// wait half a second to a second; the lean look has nothing to look at.
TEST_F(FrontierLeanGameTest, WithoutEnemyOrNodeTheLeanPlansOnlyWait) {
  ArmHer();
  ASSERT_NE(StoreNode(), nullptr);
  FaceTheDrifterAt(600);
  Brain()->GetFightData()->SetFightNode(nullptr);
  for (int round = 0; round < 2; ++round) {
    TaskLeanFire fire;
    std::vector<std::string> staged = Staged(fire);
    EXPECT_EQ(Count(staged, "TaskWait"), 1) << Join(staged);
    EXPECT_GE(FirstWait(), 0.5f);
    EXPECT_LT(FirstWait(), 1.0f);
    TaskLeanFireSeq sequence(true, vec3(), vec3());
    staged = Staged(sequence);
    EXPECT_EQ(Join(staged), "TaskWait; ");
    EXPECT_GE(FirstWait(), 0.5f);
    EXPECT_LT(FirstWait(), 1.0f);
    TaskLeanLook look;
    EXPECT_EQ(Count(Staged(look), "TaskWait"), 0);
    // The second round has the node but nobody to shoot at.
    Brain()->GetFightData()->SetFightNode(StoreNode());
    Brain()->SetActiveEnemy(nullptr);
  }
}

// No lean pose of hers reaches the drifter: the fire sequence is not
// staged, she holds her place and the failed lean is stamped now.
TEST_F(FrontierLeanGameTest, ALeanWithoutAPoseThatHitsHoldsAndStampsTheFailure) {
  ArmHer();
  ASSERT_NE(StoreNode(), nullptr);
  FaceTheDrifterAt(600);
  FightData* fight = Brain()->GetFightData();
  fight->SetFightNode(StoreNode());
  for (bool side : {true, false}) {
    fight->m_fLastLeanFailTime = -100.0f;
    fight->SetFirePlanQueued(true);
    TaskLeanFireSeq sequence(side, vec3(), vec3());
    const std::vector<std::string> staged = Staged(sequence);
    EXPECT_EQ(Count(staged, "TaskFireSeqAnim"), 0) << Join(staged);
    EXPECT_TRUE(fight->m_bHoldPosition) << side;
    EXPECT_FLOAT_EQ(fight->m_fLastLeanFailTime, static_cast<float>(Brain()->GetTime())) << side;
  }
  TaskLeanFire fire;
  fight->SetFirePlanQueued(true);
  const std::vector<std::string> staged = Staged(fire);
  EXPECT_EQ(Count(staged, "TaskInstantFire"), 0) << Join(staged);
  EXPECT_TRUE(fight->m_bHoldPosition);
}

// Lying wounded she fires what is loaded, six at most, each shot aimed
// beside its target first; with nothing loaded only the blend and the wait.
TEST_F(FrontierLeanGameTest, WoundedFireQueuesOneShotARoundUpToSix) {
  ArmHer();
  ASSERT_NE(StoreNode(), nullptr);
  FaceTheDrifterAt(600);
  const struct {
    int loaded, shots;
  } cases[] = {{2, 2}, {6, 6}, {0, 0}};
  for (const auto& c : cases) {
    Gun()->SetAmmo(c.loaded);
    TaskWoundedFire wounded(Drifter());
    const std::vector<std::string> staged = Staged(wounded);
    EXPECT_EQ(Count(staged, "TaskInstantFire"), c.shots) << c.loaded << ": " << Join(staged);
    EXPECT_EQ(Count(staged, "TaskSetTarget"), c.shots) << c.loaded;
    EXPECT_EQ(Count(staged, "TaskSetAnimMorphTime"), 1) << c.loaded;
    EXPECT_EQ(Count(staged, "TaskWait"), c.shots + 1) << c.loaded;
  }
}

// Crouched at her node she fires from a duck pose when she has one, else
// peeks; her clips hold no duck fire pose, so the plan falls back to the
// peek, and with the drifter within 1500 of the node the peek only waits.
TEST_F(FrontierLeanGameTest, TheDuckFightWithoutADuckPosePeeksAndNearAnEnemyWaits) {
  ArmHer();
  ASSERT_NE(StoreNode(), nullptr);
  FightData* fight = Brain()->GetFightData();
  fight->SetFightNode(StoreNode());
  const vec3 node = StoreNode()->GetWorldPosition();
  Body()->SetWorldPosition(node);
  Drifter()->SetWorldPosition(node + vec3(0, 0, -1200));
  Brain()->SetActiveEnemy(Drifter());
  Frames(2);
  TaskDuckFight duck(Drifter());
  const std::vector<std::string> staged = Staged(duck);
  EXPECT_EQ(fight->m_DuckFightState, TaskDuckFight::kModePeek) << Join(staged);
  EXPECT_EQ(Count(staged, "TaskPlayAnimWithOffset"), 0) << "no peek clip plays with an enemy this near";
  EXPECT_EQ(Count(staged, "TaskWait"), 1) << Join(staged);
}

// At a node made for leaning her own brain chooses the lean: in it she is
// leaning out, and the batch she runs leans out of the cover toward her
// enemy and fires or peeks from there.
TEST_F(FrontierLeanGameTest, AtANodeMadeForLeaningHerBrainChoosesTheLean) {
  ArmHer();
  ASSERT_NE(StoreNode(), nullptr);
  FightData* fight = Brain()->GetFightData();
  StoreNode()->bForceLean = true;
  Body()->bCanLean = true;
  fight->SetFightNode(StoreNode());
  fight->m_Route.clear();
  Body()->SetWorldPosition(StoreNode()->GetCoverPoint(Brain(), false));
  const vec3 node = StoreNode()->GetWorldPosition();
  Drifter()->SetWorldPosition(node + vec3(-1600, 0, 0));
  Brain()->SetActiveEnemy(Drifter());
  Brain()->ForceAlarmLevel(2);
  Frames(2);
  // Her clips have no lean-out clip to carry her beside the cover's corner:
  // she stands where it would have carried her.
  const LeanSpot* chosen = Brain()->UpdateLeanSpot(StoreNode(), Drifter()->GetWorldPosition());
  ASSERT_NE(chosen, nullptr) << "the store's cover has a corner to lean past";
  Body()->SetWorldPosition(chosen->position);
  Brain()->RequestEvent(_EV_SCENARIO_END, true);
  ASSERT_NE(Brain()->GetCurrScenario(), nullptr);
  EXPECT_STREQ(Brain()->GetCurrScenario()->GetShortName(), "LN");
  EXPECT_TRUE(fight->m_bLeaning);
  ASSERT_NE(fight->GetLeanSpot(), nullptr);
  EXPECT_LT((fight->m_vLeanTarget - fight->GetLeanSpot()->position).Length(), 1.0f);
  // Her clips have no lean-out clip, so each batch runs straight through to
  // the next: the lean goes on from the same spot, never cleaned up.
  std::vector<std::string> queued;
  if (Brain()->GetCurrentTask()) queued.push_back(Describe(Brain()->GetCurrentTask()));
  for (int i = 0; i < Brain()->GetTasks().Size(); ++i) queued.push_back(Describe(Brain()->GetTasks().At(i)));
  EXPECT_EQ(Count(queued, "kept TaskCleanAfterLeaning"), 0) << Join(queued);
  EXPECT_EQ(Count(queued, "TaskTerminator"), 1) << Join(queued);
  // An event that is not the end of the batch does not break into the lean.
  Brain()->RequestEvent(_EV_ACTIVE_ENEMY_CHANGED, false);
  EXPECT_STREQ(Brain()->GetCurrScenario()->GetShortName(), "LN");
  Frames(60 * 5);
  ASSERT_NE(Brain()->GetCurrScenario(), nullptr);
  EXPECT_STREQ(Brain()->GetCurrScenario()->GetShortName(), "LN");
  EXPECT_TRUE(fight->m_bLeaning);
  // The enemy gone, the next batch leans back in and cleans up after it.
  Brain()->SetActiveEnemy(nullptr);
  Brain()->RequestEvent(_EV_SCENARIO_END, true);
  Frames(2);
  EXPECT_FALSE(fight->m_bLeaning);
  EXPECT_GT(fight->m_fLeanStopTime, 0.0f);
}

}  // namespace
}  // namespace frontier_lean_test

namespace frontier_lean_test {
namespace {

// The shooting yard behind the stable, as the level places it: the deputy
// takes the two straw dummies on as his enemies, is alarmed, holds the
// yard's fight node and leans out round its bales, batch after batch.
TEST_F(FrontierLeanGameTest, TheDeputyLeansOutAtTheYardsNodeAgainstItsDummies) {
  BootFrontier(60);
  auto* brain = Find<AIControllerHuman>("Controller_of_Deputy");
  auto* near = Find<IGSObject>("YardDummyNear");
  auto* far = Find<IGSObject>("YardDummyFar");
  ASSERT_TRUE(brain && near && far);
  int leaningFrames = 0, frames = 0;
  for (; frames < 60 * 30; ++frames) {
    Frames(1);
    const IAIScenario* running = brain->GetCurrScenario();
    leaningFrames += running && std::string(running->GetShortName()) == "LN" && brain->GetFightData()->m_bLeaning;
  }
  const std::string line = Lines("AIControllerHuman")["Controller_of_Deputy"];
  EXPECT_GT(leaningFrames, 60 * 15) << "most of the half minute he leans out; " << line;
  EXPECT_TRUE(Has(line, " scenario LN ")) << line;
  EXPECT_TRUE(Has(line, " fightnode YardFightNode")) << line;
  EXPECT_TRUE(Has(line, " enemies 2 ")) << line;
  IGSObject* enemy = brain->GetActiveEnemy();
  EXPECT_TRUE(enemy == near || enemy == far) << line;
  const LeanSpot* spot = brain->GetFightData()->GetLeanSpot();
  ASSERT_NE(spot, nullptr);
  // The spot is by the node, behind the trough as the dummies see it.
  EXPECT_LT((spot->position - Find<FightNode>("YardFightNode")->GetWorldPosition()).Length(), 150.0f);
  const vec3 bales = scenario_geometry::PositionOf(Find<IGSObject>("YardBales"));
  EXPECT_GT(spot->position.x, bales.x);
  EXPECT_GT(spot->normal.x, 0.5f) << "the cover faces him, away from the dummies to the west";

  // A dummy moved up close or round behind him spoils the lean; one beyond
  // the forced lean's reach of 800 counts for nothing.
  const FightData::Lean* lean = brain->GetFightData()->GetChosenLean();
  ASSERT_NE(lean, nullptr);
  auto* dummy = dynamic_cast<IControlObject*>(near);
  ASSERT_NE(dummy, nullptr);
  const vec3 home = dummy->GetWorldPosition();
  struct Case {
    vec3 offset;
    bool safe;
  } cases[] = {{vec3(-390, 0, 0), false}, {vec3(-700, 0, 0), true}, {vec3(300, 0, 600), false}, {vec3(-900, 0, 0), true}};
  for (const Case& c : cases) {
    dummy->SetWorldPosition(lean->first + c.offset);
    EXPECT_EQ(IsLeanSafeFromEnemies(lean->second, brain, lean->first, 800.0f, 90.0f), c.safe)
        << c.offset.x << "," << c.offset.z;
  }
  dummy->SetWorldPosition(home);
}

// A quick save while the deputy leans out loads into a fresh game whose
// deputy leans on from the same spot, his brain's line as the saving game's.
TEST_F(FrontierLeanGameTest, ASaveWhileTheDeputyLeansLoadsIntoTheSameLean) {
  BootFrontier(60);
  auto* brain = Find<AIControllerHuman>("Controller_of_Deputy");
  ASSERT_NE(brain, nullptr);
  for (int frame = 0; frame < 60 * 20 && !brain->GetFightData()->m_bLeaning; ++frame) Frames(1);
  ASSERT_TRUE(brain->GetFightData()->m_bLeaning);
  Frames(60 * 3);
  const vec3 spot = brain->GetFightData()->m_vLeanTarget;
  const std::vector<uint8_t> bytes = SaveToBytes("deputy_leaning");
  ASSERT_FALSE(bytes.empty());
  Frames(1);
  const std::string saving = Lines("AIControllerHuman")["Controller_of_Deputy"];

  ASSERT_TRUE(LoadInFreshGame("deputy_leaning", bytes));
  brain = Find<AIControllerHuman>("Controller_of_Deputy");
  ASSERT_NE(brain, nullptr);
  Frames(1);
  EXPECT_EQ(Lines("AIControllerHuman")["Controller_of_Deputy"], saving);
  EXPECT_TRUE(brain->GetFightData()->m_bLeaning);
  EXPECT_LT((brain->GetFightData()->m_vLeanTarget - spot).Length(), 1.0f);
  Frames(60 * 5);
  ASSERT_NE(brain->GetCurrScenario(), nullptr);
  EXPECT_STREQ(brain->GetCurrScenario()->GetShortName(), "LN") << "the lean goes on after the load";
}

}  // namespace
}  // namespace frontier_lean_test
