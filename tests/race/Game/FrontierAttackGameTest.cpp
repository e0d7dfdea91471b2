// The posse's attack from fight nodes booted as the program boots
// FrontierAttack: the two posse men see the player's quad waiting on the
// grid, take it as their enemy and fight it from node to node, the one told
// to hold his first fire shooting only once he stands at his node. The
// attack's own rules on the booted posse: an attack without an end
// condition is over at once, the way back to the node just left stays shut
// for two seconds into a stay, and a cough at one node waits its seven to
// nine seconds. A quick save loads with the posse still fighting from the
// nodes, moving on once a stay is over. No node stays reserved for a man
// who has moved on from it, and a change of node plans each node once.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"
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
  // The other posse man dies at the start: he takes no node.
  void SouthDies() {
    auto* south = Find<NewAIHuman>("PosseSouth");
    ASSERT_NE(south, nullptr);
    south->Die();
  }
  // The designer's rating makes moving on from the node the better choice.
  static void RateAround(FightNode* node) {
    ASSERT_NE(node, nullptr);
    ASSERT_FALSE(node->aNeighbours.empty());
    node->eFightworthiness = static_cast<int>(EFightworthiness::LOW);
    for (FightNode* next : node->aNeighbours) next->eFightworthiness = static_cast<int>(EFightworthiness::EXCELLENT);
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
// Whether he moves on is the node choice's to say, so the fixture makes it
// say so: the other man dies at the start, holding no node, and
// after the load the designer rates the held node poor and every node next
// to it excellent.
TEST_F(FrontierAttackGameTest, AfterALoadThePosseManHoldingHisNodeMovesOnWhenHisStayIsOver) {
  CopyBundledData();
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  BootWithLevel("FrontierAttack");
  SouthDies();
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
  RateAround(Find<FightNode>(held.c_str()));
  std::set<std::string> after;
  for (int sample = 0; sample < 40; ++sample) {
    Frames(30);
    brain = BrainOf(Find<NewAIHuman>("PosseNorth"));
    ASSERT_NE(brain, nullptr);
    if (auto* at = dynamic_cast<FightNode*>(brain->GetFightData()->GetFightNode())) after.insert(at->GetName());
  }
  EXPECT_EQ(brain->GetCurrScenarioIndex(), EditorScenarioIndex::kAttack);
  after.erase(held);
  EXPECT_FALSE(after.empty()) << "he leaves " << held << " within twenty seconds of the load: "
                              << Lines({"AIControllerHuman"})["Controller_of_PosseNorth"];
}

// A node reserved for a posse man is the one he fights from or one still
// ahead of it in his plan, which names no node twice: a node he has moved on
// from (the middle node is the one link between the others) is free to the
// other man. So it is in the posse's attack and once a man's attack is over
// and he fights from the nodes on his own (the other man dead, the node across
// the middle one rated best, so that his way there passes it), and through a
// quick save and load.
TEST_F(FrontierAttackGameTest, NoNodeStaysReservedForAPosseManWhoMovedOnFromIt) {
  const char* const nodes[] = {"AttackNodeNorth", "AttackNodeMiddle", "AttackNodeSouth", "AttackNodeNear"};
  for (bool southAttackOver : {false, true}) {
    SCOPED_TRACE(southAttackOver ? "South's attack over at once" : "both attack");
    levelSwitch = "-level";
    CopyBundledData();
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    BootWithLevel("FrontierAttack");
    if (southAttackOver) {
      // He fights alone, and the node across the middle one is the best.
      Find<bhv_EditorAttack>("PosseAttackSouth")->cEndCondition = nullptr;
      Find<NewAI>("PosseNorth")->Die();
      Find<FightNode>("AttackNodeNear")->eFightworthiness = static_cast<int>(EFightworthiness::EXCELLENT);
    }
    int reservedFrames = 0;
    std::set<std::string> southNodes;
    auto check = [&](int frames) {
      for (int frame = 0; frame < frames; ++frame) {
        Frames(1);
        const FightData* south = BrainOf(Find<NewAIHuman>("PosseSouth"))->GetFightData();
        if (const IGSObject* at = south->GetFightNode()) southNodes.insert(at->GetName());
        for (const char* name : nodes) {
          auto* node = Find<FightNode>(name);
          ASSERT_NE(node, nullptr) << name;
          AIControllerHuman* brain = BrainOf(node->GetReservedFor());
          if (!brain) continue;
          ++reservedFrames;
          const FightData* fight = brain->GetFightData();
          const std::vector<IGSObject*>& plan = fight->m_Route;
          ASSERT_EQ(std::set<IGSObject*>(plan.begin(), plan.end()).size(), plan.size())
              << node->GetReservedFor()->GetName() << " plans a node twice";
          auto at = std::find(plan.begin(), plan.end(), fight->GetFightNode());
          const bool ahead = std::find(at == plan.end() ? plan.begin() : at, plan.end(), node) != plan.end();
          ASSERT_TRUE(fight->GetFightNode() == node || ahead)
              << name << " is still reserved for " << node->GetReservedFor()->GetName() << ", who is at "
              << (fight->GetFightNode() ? fight->GetFightNode()->GetName() : "no node") << " at " << brain->GetTime()
              << " s";
        }
      }
    };
    check(1200);
    const std::vector<uint8_t> bytes = SaveToBytes("attack_reserved");
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(LoadInFreshGame("attack_reserved", bytes));
    check(1200);
    EXPECT_GT(reservedFrames, 0) << "the posse reserves nodes at all";
    EXPECT_GE(southNodes.size(), 2u) << "South fights from the nodes, moving on";
    TearDown();
    SetUp();
  }
}

// A change of node asked for on the way to the node, the man's walk stalled,
// plans the way on from his node naming that node once, and he walks it on
// to its last node: listed twice, the node would be its own next, he would
// stay passing it for good and the nodes beyond would stay his, shut to
// everyone else.
TEST_F(FrontierAttackGameTest, AChangeOfNodeAfterAStalledWalkPlansEachNodeOnceAndIsWalked) {
  BootAttack();
  SouthDies();
  AIControllerHuman* brain = nullptr;
  FightNode* node = nullptr;
  for (int frame = 0; frame < 3000 && !node; frame += 30) {
    Frames(30);
    brain = BrainOf(Find<NewAIHuman>("PosseNorth"));
    ASSERT_NE(brain, nullptr);
    if (brain->GetFightData()->m_FightPhase == 1) node = dynamic_cast<FightNode*>(brain->GetFightData()->GetFightNode());
  }
  ASSERT_NE(node, nullptr) << "he comes to hold a node";
  FightData* fight = brain->GetFightData();
  RateAround(node);
  // As on the way to a node he has not taken yet, his walk stalled.
  fight->m_MarkedNode = nullptr;
  fight->m_bMakingProgress = false;
  ReleaseReservedObjects(brain);
  EXPECT_EQ(AdvanceToBestFightNode(brain, node), node) << "the way on begins where he stands";
  const std::vector<IGSObject*> plan = fight->m_Route;
  ASSERT_GE(plan.size(), 2u) << "a better node than " << node->GetName() << " is planned";
  EXPECT_EQ(plan.front(), node);
  EXPECT_EQ(std::set<IGSObject*>(plan.begin(), plan.end()).size(), plan.size()) << "no node is planned twice";
  const IGSObject* last = plan.back();
  bool reached = false;
  for (int sample = 0; sample < 40 && !reached; ++sample) {
    Frames(30);
    reached = fight->GetFightNode() == last;
  }
  EXPECT_TRUE(reached) << "he walks on from " << node->GetName() << " to " << last->GetName() << ": "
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
