// The Frontier's hill gunship booted as the program boots the level: from
// its post it flies to its first fight node over the hill, circles each node
// it holds in short legs on the node's radius, and moves on to a neighbour
// while the player's lap runs; it ends the attack once its end condition
// holds. A planned node the enemy stands too near is refused, and the reason
// for leaving a node is written only while the AI debug text is on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/AISharedRoutines.h"
#include "games/RoriRUR/Game/AI/Activities/Behaviors.h"
#include "games/RoriRUR/Game/AI/Characters/Aircraft/NewAIAircraft.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerAircraft.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskGoToObject.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_hill_gunship_test {
namespace {

float Flat(const vec3& a, const vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class FrontierHillGunshipGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static NewAIAircraft* Gunship() { return Find<NewAIAircraft>("HillGunship"); }
  static AIControllerAircraft* Brain() { return Gunship() ? Gunship()->GetAircraftBrain() : nullptr; }
  static FightData* Fight() { return Brain() ? Brain()->GetFightData() : nullptr; }
  static FightNode* Node() { return Fight() ? dynamic_cast<FightNode*>(Fight()->GetFightNode()) : nullptr; }
  static std::string Line() { return Lines("NewAIAircraft")["HillGunship"]; }
  static const char* ScenarioName() {
    const auto* scenario = Brain() ? dynamic_cast<const Scenario*>(Brain()->GetCurrScenario()) : nullptr;
    return scenario ? scenario->GetShortName() : "none";
  }
  static bool IsNeighbour(const FightNode* from, const FightNode* to) {
    for (const FightNode* next : from->aNeighbours)
      if (next == to) return true;
    return false;
  }
};

TEST_F(FrontierHillGunshipGameTest, ItFliesToItsFirstNodeThenCirclesTheHillsNodesLegByLegAndMovesOnToANeighbour) {
  levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
  BootFrontier();
  ASSERT_NE(Gunship(), nullptr);
  ASSERT_NE(Brain(), nullptr);
  auto* attack = Find<bhv_EditorAttackAircraft>("HillGunshipAttack");
  ASSERT_NE(attack, nullptr);

  // Its post lies far from its first node: the first batches fly it there,
  // not holding yet.
  for (int frame = 0; frame < 1200 && (!Fight() || Fight()->m_FightPhase == 0); ++frame) Frames(1);
  ASSERT_NE(Node(), nullptr) << Line();
  EXPECT_STREQ(Node()->GetName(), "HillSkyNorth");
  EXPECT_EQ(Fight()->m_FightPhase, 3) << Line();
  EXPECT_FALSE(Gunship()->IsHoldMode());
  EXPECT_STREQ(ScenarioName(), "EATT(A)");
  EXPECT_EQ(static_cast<GameObject*>(attack), Brain()->GetCurrActivity());

  // Through the lap: each node it holds it circles on legs that end on the
  // node's radius; it moves on along the chain of neighbours.
  std::vector<FightNode*> held;
  int legs = 0;
  for (int frame = 0; frame < 60 * 80; frame += 10) {
    Frames(10);
    FightNode* node = Node();
    ASSERT_NE(node, nullptr) << Line();
    if (!Gunship()->IsHoldMode() || Fight()->m_FightPhase == 3) continue;
    if (held.empty() || held.back() != node) held.push_back(node);
    auto* leg = dynamic_cast<TaskGoToPos*>(Brain()->GetCurrentTask());
    if (!leg) continue;
    ++legs;
    EXPECT_NEAR(Flat(leg->GetDestination(), node->GetWorldPosition()), node->fRadius, 1.0f) << Line();
    EXPECT_LT(Flat(Gunship()->GetWorldPosition(), node->GetWorldPosition()), 2.0f * node->fRadius) << Line();
  }
  EXPECT_GT(legs, 20);
  ASSERT_GE(held.size(), 2u) << Line();
  for (size_t i = 0; i + 1 < held.size(); ++i)
    EXPECT_TRUE(IsNeighbour(held[i], held[i + 1])) << held[i]->GetName() << " -> " << held[i + 1]->GetName();
  EXPECT_TRUE(Has(Line(), "fight-node=")) << Line();

  // Its end condition holding (none at all counts as holding) ends the attack.
  attack->cEndCondition = nullptr;
  Frames(60 * 5);
  EXPECT_NE(static_cast<GameObject*>(attack), Brain()->GetCurrActivity()) << ScenarioName();
}

TEST_F(FrontierHillGunshipGameTest, APlannedNodeNearTheEnemyIsRefusedAndTheLeavingReasonIsWrittenOnlyWhileDebugging) {
  BootFrontier(900);
  ASSERT_NE(Brain(), nullptr);
  IGSObject* enemy = Brain()->GetActiveEnemy();
  ASSERT_NE(enemy, nullptr) << Line();
  auto* north = Find<FightNode>("HillSkyNorth");
  auto* east = Find<FightNode>("HillSkyEast");
  ASSERT_NE(north, nullptr);
  ASSERT_NE(east, nullptr);
  const vec3 enemyAt = dynamic_cast<IControlObject*>(enemy)->GetWorldPosition();
  const float fightDistance = Gunship()->GetFightDistance();
  ASSERT_GT(fightDistance, 0.0f);
  const vec3 eastAt = east->GetWorldPosition();

  EditorAttackAircraft scenario;
  FightData* fight = Fight();
  const float now = static_cast<float>(Brain()->GetTime());
  struct Case {
    const char* what;
    vec3 at;                // where the planned node stands
    bool justLeftIt;        // it is the node just left, the stay 1 s old
    bool expectTaken;
  };
  const Case cases[] = {
      {"far from the enemy", eastAt, false, true},
      {"just inside the fight distance", vec3(enemyAt.x + fightDistance - 50.0f, 5500.0f, enemyAt.z), false, false},
      {"just outside it", vec3(enemyAt.x + fightDistance + 50.0f, 5500.0f, enemyAt.z), false, true},
      {"the node just left", eastAt, true, false},
  };
  for (const Case& c : cases) {
    east->SetWorldPosition(c.at);
    fight->m_Route = {north, east, Find<FightNode>("HillSkySouth")};
    fight->m_PreviousNode = c.justLeftIt ? east : nullptr;
    fight->m_fPhaseTime = c.justLeftIt ? now - 1.0f : now - 10.0f;
    FightNode* taken = scenario.NextPlannedNode(Brain(), north, enemy);
    EXPECT_EQ(taken == east, c.expectTaken) << c.what;
  }
  east->SetWorldPosition(eastAt);

  // The stay over at a node: it leaves for another whether or not the debug
  // text is on; only with it on is the reason written.
  std::vector<std::string> texts;
  std::vector<std::string> nodes;
  for (bool debugging : {false, true}) {
    AIDebugSwitch::SetGlobalOn(debugging);
    const std::string before = GetAIDebugText();
    fight->m_Route.clear();
    fight->m_PreviousNode = nullptr;
    fight->SetFightNode(north);
    fight->m_fLeaveTime = now - 1.0f;
    scenario.HoldNode(Brain(), north, enemy, now);
    texts.push_back(GetAIDebugText().substr(before.size()));
    nodes.push_back(Node() ? Node()->GetName() : "none");
  }
  AIDebugSwitch::SetGlobalOn(false);
  EXPECT_EQ(texts[0], "");
  EXPECT_NE(texts[1].find("HillGunship leaves HillSkyNorth: stay time over"), std::string::npos) << texts[1];
  EXPECT_EQ(nodes[0], nodes[1]);
}

TEST_F(FrontierHillGunshipGameTest, ASaveTakenWhileItCirclesLoadsItHoldingTheSameNodeAndItCirclesOn) {
  BootFrontier(900);
  ASSERT_NE(Gunship(), nullptr);
  for (int frame = 0; frame < 600 && !(Gunship()->IsHoldMode() && Gunship()->IsOrbiting()); ++frame) Frames(1);
  ASSERT_TRUE(Gunship()->IsHoldMode()) << Line();
  ASSERT_NE(Node(), nullptr);
  const std::string node = Node()->GetName();
  const std::vector<uint8_t> bytes = SaveToBytes("hill_gunship");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("hill_gunship", bytes));
  ASSERT_NE(Gunship(), nullptr);
  EXPECT_TRUE(Gunship()->IsHoldMode()) << Line();
  EXPECT_TRUE(Gunship()->IsOrbiting()) << Line();
  ASSERT_NE(Node(), nullptr) << Line();
  EXPECT_EQ(node, Node()->GetName());
  // It flies on round the node: its legs end on the node's radius.
  int legs = 0;
  for (int frame = 0; frame < 60 * 6; frame += 10) {
    Frames(10);
    auto* leg = dynamic_cast<TaskGoToPos*>(Brain()->GetCurrentTask());
    if (!leg || !Node() || !Gunship()->IsHoldMode()) continue;
    ++legs;
    EXPECT_NEAR(Flat(leg->GetDestination(), Node()->GetWorldPosition()), Node()->fRadius, 1.0f) << Line();
  }
  EXPECT_GT(legs, 5) << Line();
}

}  // namespace
}  // namespace frontier_hill_gunship_test
