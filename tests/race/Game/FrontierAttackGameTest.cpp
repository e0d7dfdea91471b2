// The posse's attack from fight nodes booted as the program boots
// FrontierAttack: the two posse men see the player's quad waiting on the
// grid, take it as their enemy and fight it from node to node, the one told
// to hold his first fire shooting only once he stands at his node. The
// attack's own rules on the booted posse: an attack without an end
// condition is over at once, the way back to the node just left stays shut
// for two seconds into a stay, and a cough at one node waits its seven to
// nine seconds. A quick save loads with the posse still fighting from the
// nodes, moving on once a stay is over.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/Activities/Behaviors.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierAttackGameTest : public FrontierGameFixture {
 protected:
  void BootAttack() {
    CopyBundledData();
    BootWithLevel("FrontierAttack");
  }
  static AIControllerHuman* BrainOf(NewAI* pawn) {
    return pawn ? dynamic_cast<AIControllerHuman*>(pawn->GetBrain()) : nullptr;
  }
  static EditorAttack* AttackScenario(AIController* brain) {
    return brain ? dynamic_cast<EditorAttack*>(brain->GetScenario(EditorScenarioIndex::kAttack)) : nullptr;
  }
  static bool Queued(AIController* brain, const std::string& description) {
    for (int i = 0; i < brain->GetTasks().Size(); ++i) {
      std::string text;
      brain->GetTasks().At(i)->GetDescription(text);
      if (text.find(description) != std::string::npos) return true;
    }
    return false;
  }
};

// What one posse man did over the run, sampled every half second.
struct AttackTrace {
  std::set<std::string> nodes;
  bool attacked = false;
  bool enemyIsPlayer = false;
  int firstShotPhase = -1;
  int shots = 0;
  // Shots fired while he still held his first fire (before his first stay).
  int shotsHoldingFirstFire = 0;
};

TEST_F(FrontierAttackGameTest, ThePosseTakesThePlayerAsItsEnemyAndFightsFromNodeToNode) {
  BootAttack();
  const char* const names[] = {"PosseNorth", "PosseSouth"};
  AttackTrace traces[2];
  IGSObject* player = FindLevelPlayer(Module());
  ASSERT_NE(player, nullptr);
  for (int sample = 0; sample < 90; ++sample) {
    Frames(30);
    for (int i = 0; i < 2; ++i) {
      AIControllerHuman* brain = BrainOf(Find<NewAIHuman>(names[i]));
      ASSERT_NE(brain, nullptr) << names[i];
      AttackTrace& trace = traces[i];
      if (auto* node = dynamic_cast<FightNode*>(brain->GetFightData()->GetFightNode())) trace.nodes.insert(node->GetName());
      trace.attacked = trace.attacked || brain->GetCurrScenarioIndex() == EditorScenarioIndex::kAttack;
      trace.enemyIsPlayer = trace.enemyIsPlayer || brain->GetActiveEnemy() == player;
      if (trace.firstShotPhase < 0 && brain->GetShotsFired() > 0) trace.firstShotPhase = brain->GetFightData()->m_FightPhase;
      if (brain->GetFightData()->m_bInitialFire) trace.shotsHoldingFirstFire = brain->GetShotsFired();
      trace.shots = brain->GetShotsFired();
    }
  }
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_TRUE(traces[i].attacked);
    EXPECT_TRUE(traces[i].enemyIsPlayer);
    EXPECT_GE(traces[i].nodes.size(), 2u) << "moves on from its first node";
    EXPECT_GT(traces[i].shots, 3);
  }
  // North opens fire on his first way to his node; South, told to hold his
  // first fire, shoots none until his first stay at a node has begun (after
  // it he may fire on his way to the next, as anyone may).
  EXPECT_EQ(traces[0].firstShotPhase, 3);
  EXPECT_EQ(traces[1].shotsHoldingFirstFire, 0);
  EXPECT_NE(traces[1].firstShotPhase, -1);
  const std::string line = Lines({"AIControllerHuman"})["Controller_of_PosseNorth"];
  EXPECT_NE(line.find("scenario EATT"), std::string::npos) << line;
  EXPECT_NE(line.find("fightnode AttackNode"), std::string::npos) << line;
}

// A quick save taken while a posse man holds his node loads into a new game
// where he still fights from the nodes: his stay there ends and he moves on.
TEST_F(FrontierAttackGameTest, AfterALoadThePosseManHoldingHisNodeMovesOnWhenHisStayIsOver) {
  BootAttack();
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  AIControllerHuman* brain = nullptr;
  std::string held;
  for (int frame = 0; frame < 3000 && held.empty(); frame += 30) {
    Frames(30);
    brain = BrainOf(Find<NewAIHuman>("PosseNorth"));
    ASSERT_NE(brain, nullptr);
    auto* node = dynamic_cast<FightNode*>(brain->GetFightData()->GetFightNode());
    if (node && brain->GetFightData()->m_FightPhase == 1) held = node->GetName();
  }
  ASSERT_FALSE(held.empty()) << "he comes to hold a node";
  const std::vector<uint8_t> bytes = SaveToBytes("attack_hold");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("attack_hold", bytes));
  std::set<std::string> after;
  for (int sample = 0; sample < 40; ++sample) {
    Frames(30);
    brain = BrainOf(Find<NewAIHuman>("PosseNorth"));
    ASSERT_NE(brain, nullptr);
    if (auto* node = dynamic_cast<FightNode*>(brain->GetFightData()->GetFightNode())) after.insert(node->GetName());
  }
  EXPECT_EQ(brain->GetCurrScenarioIndex(), EditorScenarioIndex::kAttack);
  after.erase(held);
  EXPECT_FALSE(after.empty()) << "he leaves " << held << " within twenty seconds of the load: "
                              << Lines({"AIControllerHuman"})["Controller_of_PosseNorth"];
}

TEST_F(FrontierAttackGameTest, AnAttackWithoutAnEndConditionIsOverAtOnce) {
  BootAttack();
  auto* north = Find<NewAIHuman>("PosseNorth");
  auto* attack = Find<bhv_EditorAttack>("PosseAttackNorth");
  ASSERT_NE(north, nullptr);
  ASSERT_NE(attack, nullptr);
  attack->cEndCondition = nullptr;
  // The level's clock stands through its opening.
  Frames(720);
  AIControllerHuman* brain = BrainOf(north);
  ASSERT_NE(brain, nullptr);
  EXPECT_NE(brain->GetCurrActivity(), attack);
  EXPECT_NE(brain->GetCurrScenarioIndex(), EditorScenarioIndex::kAttack);
  EXPECT_NE(Lines({"AIControllerHuman"})["Controller_of_PosseSouth"].find("activity bhv_EditorAttack"),
            std::string::npos)
      << "the other attack, with its end condition, goes on";
}

TEST_F(FrontierAttackGameTest, TheNodeJustLeftIsRefusedForTwoSecondsIntoTheStay) {
  BootAttack();
  Frames(60);
  auto* north = Find<NewAIHuman>("PosseNorth");
  AIControllerHuman* brain = BrainOf(north);
  EditorAttack* scenario = AttackScenario(brain);
  auto* from = Find<FightNode>("AttackNodeMiddle");
  auto* back = Find<FightNode>("AttackNodeNorth");
  auto* last = Find<FightNode>("AttackNodeNear");
  ASSERT_TRUE(brain && scenario && from && back && last);
  FightData* fight = brain->GetFightData();
  const float now = static_cast<float>(brain->GetTime());
  struct Case {
    float stayedFor;
    bool fromLast;
    bool expectBack;
  } cases[] = {{1.0f, false, false}, {2.0f, false, false}, {2.5f, false, true}, {5.0f, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stayedFor);
    fight->m_Route = {from, back, last};
    fight->m_PreviousNode = back;
    fight->m_fPhaseTime = now - c.stayedFor;
    FightNode* at = c.fromLast ? last : from;
    FightNode* expected = c.expectBack ? back : nullptr;
    EXPECT_EQ(scenario->NextPlannedNode(brain, at), expected);
  }
  fight->m_Route.clear();
  EXPECT_EQ(scenario->NextPlannedNode(brain, from), nullptr) << "nothing planned";
}

TEST_F(FrontierAttackGameTest, ACoughAtOneNodeWaitsSevenToNineSeconds) {
  BootAttack();
  Frames(60);
  auto* north = Find<NewAIHuman>("PosseNorth");
  AIControllerHuman* brain = BrainOf(north);
  EditorAttack* scenario = AttackScenario(brain);
  auto* node = Find<FightNode>("AttackNodeMiddle");
  auto* other = Find<FightNode>("AttackNodeSouth");
  ASSERT_TRUE(brain && scenario && node && other && north->GetAIData());
  NewAIData* data = north->GetAIData();
  IGSObject* enemy = FindLevelPlayer(Module());
  const float now = static_cast<float>(brain->GetTime());
  auto coughs = [&](FightNode* at) {
    // The body refreshes its smoke flag once a second; the cough reads it as set.
    data->FireSmokeTime = now;
    data->FireSmokeFlags[EditorAttack::kSmokeFlag] = true;
    brain->ClearTasks(0);
    scenario->FireFromNode(brain, at, enemy);
    return Queued(brain, "Scream");
  };
  ASSERT_TRUE(coughs(node));
  EXPECT_GE(data->ControllerTimeB, now + 7.0f);
  EXPECT_LE(data->ControllerTimeB, now + 9.0f);
  EXPECT_FALSE(coughs(node)) << "the same node within the wait";
  EXPECT_TRUE(coughs(other)) << "another node coughs at once";
  data->FireSmokeFlags[EditorAttack::kSmokeFlag] = false;
  brain->ClearTasks(0);
  scenario->FireFromNode(brain, node, enemy);
  EXPECT_FALSE(Queued(brain, "Scream")) << "no smoke, no cough";
}

}  // namespace
}  // namespace frontier_test
