// An alarmed townsman with a gun takes a fight node on his own in the
// booted Frontier: the nearest node round him, then a route of reserved
// nodes to the best one, walked leg by leg; calm again, he gives them up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <map>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "scripting/LevelScript/Instants/PlayerInstants.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeChoice.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_fight_node_choice_test {
namespace {

class FrontierFightNodeChoiceGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static std::string Brain(const char* name) { return Lines("AIControllerHuman")[std::string("Controller_of_") + name]; }
  static AIController* BrainOf(NewAI* pawn) {
    return pawn ? dynamic_cast<AIController*>(pawn->GetAIControllerObject()) : nullptr;
  }
  // The level script's way of handing a townsman a gun: a pistol placed
  // at him and added to his inventory, in his right hand.
  bool Arm(NewAI* pawn) {
    return HandGunTo<WeaponStationary>(pawn, "KeepersGun", "KeeperTakesTheGun") && pawn->IsWeaponDrawn(0);
  }
  NewAI* PlaceGunman(const vec3& at, int side, const char* name = "Gunman") {
    auto* ai = dynamic_cast<NewAI*>(Module()->CreateObjectUncreated(&NewAI::s_RTTI, name));
    if (!ai) return nullptr;
    ai->m_sMeshName = "frontier_townsman.msh";
    ai->m_sSkinName = "duster";
    ai->bDisappearOnStart = false;
    ai->SetConflictSide(side);
    ai->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), at);
    ai->CompleteCreation(true);
    ai->Appear(nullptr);
    return ai;
  }
  // A chain of six nodes 300 apart along +x with the storekeeper holding
  // the first, 800 to 2000 her band, and the sheriff 1000 ahead along +z
  // as her enemy: the nodes 1200 and 1500 aside lie more than 45 degrees off.
  struct FlankSetup {
    NewAI* keeper = nullptr;
    NewAI* sheriff = nullptr;
    AIController* brain = nullptr;
    std::vector<FightNode*> chain;
    vec3 at;
  };
  FlankSetup SetUpFlank() {
    FlankSetup f;
    BootFrontier(60);
    f.keeper = Find<NewAI>("Storekeeper");
    f.sheriff = Find<NewAI>("Sheriff");
    f.brain = BrainOf(f.keeper);
    if (!f.keeper || !f.sheriff || !f.brain) return f;
    const float mod = f.keeper->GetMinOptimalDistToEnemy() / f.keeper->fMinOptimalDistToEnemy;
    f.keeper->fMinOptimalDistToEnemy = 800.0f / mod;
    f.keeper->fMaxOptimalDistToEnemy = 2000.0f / mod;
    f.at = vec3(23000, 0, 30000);
    for (int i = 0; i < 6; ++i) {
      auto* node = dynamic_cast<FightNode*>(
          Module()->CreateObjectUncreated(&FightNode::s_RTTI, ("Flank" + std::to_string(i)).c_str()));
      if (!node) return f;
      node->SetWorldPosition(f.at + vec3(300.0f * static_cast<float>(i), 0, 0));
      node->CompleteCreation(true);
      f.chain.push_back(node);
    }
    for (int i = 0; i + 1 < 6; ++i) f.chain[i]->AddNeighbour(f.chain[i + 1]), f.chain[i + 1]->AddNeighbour(f.chain[i]);
    f.keeper->SetWorldPosition(f.at);
    f.brain->GetFightData()->SetFightNode(f.chain[0]);
    f.sheriff->SetWorldPosition(f.at + vec3(0, 0, 1000));
    f.brain->SetActiveEnemy(f.sheriff);
    return f;
  }
};

TEST_F(FrontierFightNodeChoiceGameTest, AnAlarmedArmedStorekeeperTakesTheNearestNodeWalksHerReservedRouteAndGivesItUpWhenCalm) {
  BootFrontier(60);
  auto* keeper = Find<NewAI>("Storekeeper");
  auto* sheriff = Find<NewAI>("Sheriff");
  AIController* brain = BrainOf(keeper);
  ASSERT_TRUE(keeper && sheriff && brain);
  ASSERT_TRUE(Arm(keeper));
  // The keg's crash only startles her: no fight, no node.
  Frames(1500);
  EXPECT_FALSE(Has(Brain("Storekeeper"), "fightnode")) << Brain("Storekeeper");
  NewAI* gunman = PlaceGunman(keeper->GetWorldPosition() + vec3(-1500, 0, 300), static_cast<int>(EConflictSide::_PRO_PLAYER));
  ASSERT_NE(gunman, nullptr);
  Frames(5);
  gunman->MakeNoise(3000.0f, 2, nullptr);
  Frames(60);
  keeper->TakeDamage(5.0f, static_cast<int>(EDamageType::BULLET), gunman, keeper->GetWorldPosition(), vec3(-1, 0, 0), 0);
  Frames(2);
  ASSERT_EQ(brain->GetAlarmLevel(), 2) << Brain("Storekeeper");
  // The level script names the gunman her enemy.
  brain->SetActiveEnemy(gunman);
  // The nearest of the town's nodes, as the dump places them.
  const std::map<std::string, std::string> before = Lines("FightNode");
  std::string nearest;
  float best = 0.0f;
  for (const auto& [name, line] : before) {
    const float d = (Find<FightNode>(name.c_str())->GetWorldPosition() - keeper->GetWorldPosition()).Length();
    if (nearest.empty() || d < best) nearest = name, best = d;
  }
  ASSERT_LT(best, 1500.0f);
  int frames = 0;
  for (; frames < 60 && !Has(Brain("Storekeeper"), "fightnode"); ++frames) Frames(1);
  const std::string line = Brain("Storekeeper");
  ASSERT_TRUE(Has(line, ("fightnode " + nearest).c_str())) << "taken on the sight's next refresh: " << line;
  EXPECT_LT(frames, 40) << "the refresh comes within half a second";
  FightData* data = brain->GetFightData();
  const std::vector<IGSObject*> route = data->m_Route;
  ASSERT_GE(route.size(), 2u) << "a route on to the best node round it: " << line;
  EXPECT_EQ(route.front()->GetName(), nearest) << "the nearest first";
  std::string names = " route";
  for (IGSObject* step : route) names += std::string(" ") + step->GetName();
  EXPECT_TRUE(Has(line, names.c_str())) << line;
  const std::map<std::string, std::string> nodes = Lines("FightNode");
  EXPECT_TRUE(Has(nodes.at(nearest), "occupant Storekeeper")) << nodes.at(nearest);
  for (size_t i = 0; i < route.size(); ++i) {
    auto* node = dynamic_cast<FightNode*>(route[i]);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(Has(nodes.at(node->GetName()), "reserved Storekeeper")) << nodes.at(node->GetName());
    EXPECT_FALSE(node->IsAvailableFor(sheriff, false)) << "reserved for her alone: " << node->GetName();
    if (i + 1 < route.size()) {
      const auto& next = node->aNeighbours;
      EXPECT_NE(std::find(next.begin(), next.end(), route[i + 1]), next.end()) << "the route runs along neighbours";
    }
  }
  // She walks to the first node, then takes the second and heads for it.
  auto* second = dynamic_cast<FightNode*>(route[1]);
  for (frames = 0; frames < 900 && data->GetFightNode() != second; ++frames) Frames(1);
  ASSERT_EQ(data->GetFightNode(), second) << Brain("Storekeeper");
  EXPECT_LT((keeper->GetWorldPosition() - Find<FightNode>(nearest.c_str())->GetWorldPosition()).Length(), 400.0f)
      << "she reached the first before moving on";
  EXPECT_TRUE(Has(Lines("FightNode")[second->GetName()], "occupant Storekeeper"));
  EXPECT_TRUE(Has(Lines("FightNode")[nearest], "occupant none")) << "the first is left behind";
  const float away = (keeper->GetWorldPosition() - second->GetWorldPosition()).Length();
  Frames(300);
  EXPECT_LT((keeper->GetWorldPosition() - second->GetWorldPosition()).Length(), away - 500.0f) << "on her way";
  // The gunman goes; once her alarm winds down she gives every node up.
  gunman->DeleteThis();
  for (frames = 0; frames < 2400 && brain->GetAlarmLevel() != 0; ++frames) Frames(1);
  ASSERT_EQ(brain->GetAlarmLevel(), 0) << Brain("Storekeeper");
  Frames(40);
  EXPECT_FALSE(Has(Brain("Storekeeper"), "fightnode")) << Brain("Storekeeper");
  EXPECT_TRUE(data->m_Route.empty());
  // The shooting yard's deputy holds his own node all along, and the hill
  // gunship the one it circles.
  const NewAI* deputy = Find<NewAI>("Deputy");
  const NewAI* gunship = Find<NewAI>("HillGunship");
  for (const auto& [name, text] : Lines("FightNode")) {
    EXPECT_FALSE(Has(text, "Storekeeper")) << text;
    const FightNode* node = Find<FightNode>(name.c_str());
    const auto holds = [node](const NewAI* pawn) {
      return pawn && (node->GetOccupantPawn() == pawn || node->GetReservedFor() == pawn);
    };
    EXPECT_TRUE(node->IsFree() || holds(deputy) || holds(gunship)) << name;
  }
}

// Routes and candidates over a chain of nodes the running level makes, far
// from the town: the walk stops four steps out, a route follows the chain
// and wraps round at its end, and a route to the start is the start alone.
TEST_F(FrontierFightNodeChoiceGameTest, ACandidateWalkStopsFourStepsOutAndARouteFollowsTheChainAndWrapsAtItsEnd) {
  BootFrontier(60);
  auto* keeper = Find<NewAI>("Storekeeper");
  AIController* brain = BrainOf(keeper);
  ASSERT_TRUE(keeper && brain);
  std::vector<FightNode*> chain;
  const vec3 at(23000, 0, 30000);
  for (int i = 0; i < 6; ++i) {
    auto* node = dynamic_cast<FightNode*>(
        Module()->CreateObjectUncreated(&FightNode::s_RTTI, ("Chain" + std::to_string(i)).c_str()));
    ASSERT_NE(node, nullptr);
    node->SetWorldPosition(at + vec3(300.0f * static_cast<float>(i), 0, 0));
    node->CompleteCreation(true);
    chain.push_back(node);
  }
  for (int i = 0; i + 1 < 6; ++i) chain[i]->AddNeighbour(chain[i + 1]), chain[i + 1]->AddNeighbour(chain[i]);
  // A vault between the second and the third: the walk goes across it to the plain nodes beyond.
  chain[2]->bJumpOver = true;
  FightNodeSet candidates;
  CollectCandidateFightNodes(candidates, chain[0]);
  const std::vector<bool> within = {true, true, false, true, true, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(candidates.count(chain[i]) == 1, within[i]) << chain[i]->GetName();
  chain[2]->bJumpOver = false;
  CollectCandidateFightNodes(candidates, chain[0]);
  EXPECT_EQ(candidates.size(), 5u) << "four steps out: the sixth is beyond";
  EXPECT_EQ(candidates.count(chain[5]), 0u);
  EXPECT_EQ(GetConnectedFightNodes(chain[3])->size(), 6u);
  std::vector<IGSObject*> route;
  ASSERT_TRUE(FindFightNodeRoute(chain[0], chain[2], route, RouteFilter{keeper, vec3(), 0, brain}));
  ASSERT_EQ(route.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(route[i], chain[i]);
  brain->GetFightData()->m_Route = route;
  EXPECT_EQ(GetNextRouteNode(brain, chain[1]), chain[2]);
  EXPECT_EQ(GetNextRouteNode(brain, chain[2]), chain[0]) << "after the last, the first";
  EXPECT_TRUE(IsLastRouteNode(brain, chain[2]));
  EXPECT_FALSE(IsLastRouteNode(brain, chain[1]));
  ASSERT_TRUE(FindFightNodeRoute(chain[4], chain[4], route, RouteFilter{keeper, vec3(), 0, brain}));
  EXPECT_EQ(route.size(), 1u);
  // A node held by another blocks the way through it.
  chain[3]->SetReservedFor(Find<NewAI>("Sheriff"));
  EXPECT_FALSE(FindFightNodeRoute(chain[0], chain[5], route, RouteFilter{keeper, vec3(), 0, brain}));
  EXPECT_TRUE(route.empty());
  brain->GetFightData()->m_Route.clear();
  // The nearest free node for a pawn skips the held and the vaults.
  chain[3]->SetReservedFor(nullptr);
  keeper->SetWorldPosition(chain[2]->GetWorldPosition() + vec3(0, 0, 50));
  chain[2]->bJumpOver = true;
  chain[1]->SetReservedFor(Find<NewAI>("Sheriff"));
  FightNode* nearest = FindNearestFreeFightNode(chain[0], keeper);
  EXPECT_EQ(nearest, chain[3]) << (nearest ? nearest->GetName() : "none");
  EXPECT_EQ(FindNearestFreeFightNode(nullptr, keeper), nullptr);
}

// The keep-away rule of a route past the enemy: near the point the route
// heads for, a node keeps the whole minimal fight distance from the enemy;
// farther from it, only a part of it.
TEST_F(FrontierFightNodeChoiceGameTest, ARouteKeptAwayFromTheEnemyRefusesNodesWithinItsReachByHowNearTheyLieToTheTarget) {
  BootFrontier(60);
  auto* keeper = Find<NewAI>("Storekeeper");
  auto* sheriff = Find<NewAI>("Sheriff");
  AIController* brain = BrainOf(keeper);
  ASSERT_TRUE(keeper && sheriff && brain);
  // A minimal fight distance of 100, whatever her preset scales it by.
  keeper->fMinOptimalDistToEnemy *= 100.0f / keeper->GetMinOptimalDistToEnemy();
  ASSERT_NEAR(keeper->GetMinOptimalDistToEnemy(), 100.0f, 0.01f);
  const vec3 enemyAt(23000, 0, 36000);
  sheriff->SetWorldPosition(enemyAt);
  brain->SetActiveEnemy(sheriff);
  ASSERT_EQ(brain->GetActiveEnemy(), sheriff);
  auto* node = dynamic_cast<FightNode*>(Module()->CreateObjectUncreated(&FightNode::s_RTTI, "KeepAway"));
  ASSERT_NE(node, nullptr);
  node->CompleteCreation(true);
  struct Case {
    float fromEnemy;
    float fromTarget;
    int keepAway;
    bool allowed;
  } cases[] = {
      {90, 50, 1, false},  {90, 150, 1, true},  {60, 150, 1, false}, {65, 150, 1, true},
      {110, 50, 1, true},  {90, 50, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fromEnemy << " from the enemy, " << c.fromTarget << " from the target");
    node->SetWorldPosition(enemyAt + vec3(c.fromEnemy, 0, 0));
    const vec3 target = node->GetWorldPosition() + vec3(0, 0, c.fromTarget);
    EXPECT_EQ(IsRouteStepAllowed(RouteFilter{keeper, target, c.keepAway, brain}, node), c.allowed);
  }
  node->SetDisabled(true);
  EXPECT_FALSE(IsRouteStepAllowed(RouteFilter{keeper, vec3(), 0, brain}, node)) << "a closed node is no step";
}

// A flank: a node to the side of the enemy, within the pawn's band of
// fight distances, never one within 45 degrees of the pawn's own side.
TEST_F(FrontierFightNodeChoiceGameTest, AFlankIsSoughtBesideTheEnemyAndNeverOnThePawnsOwnSideOfIt) {
  FlankSetup f = SetUpFlank();
  ASSERT_EQ(f.chain.size(), 6u);
  NewAI* keeper = f.keeper;
  NewAI* sheriff = f.sheriff;
  AIController* brain = f.brain;
  const std::vector<FightNode*>& chain = f.chain;
  const vec3 at = f.at;
  ASSERT_NEAR(keeper->GetMaxOptimalDistToEnemy(), 2000.0f, 0.1f);
  ASSERT_TRUE(FindFlankNode(brain));
  const std::vector<IGSObject*>& route = brain->GetFightData()->m_Route;
  ASSERT_FALSE(route.empty());
  for (IGSObject* step : route) EXPECT_EQ(dynamic_cast<FightNode*>(step)->GetReservedFor(), keeper) << step->GetName();
  ReleaseReservedObjects(brain);
  EXPECT_TRUE(route.empty());
  for (FightNode* node : chain) EXPECT_TRUE(node->IsFree()) << node->GetName();
  // The enemy at the chain's end: every node lies on the pawn's side of it.
  sheriff->SetWorldPosition(at + vec3(-1000, 0, 0));
  EXPECT_FALSE(FindFlankNode(brain));
  brain->GetFightData()->SetFightNode(nullptr);
  EXPECT_FALSE(FindFlankNode(brain)) << "no node held, no flank";
}

// The flank starts only for a body that may flank and has no route under
// way; then the route is built and reserved for her.
TEST_F(FrontierFightNodeChoiceGameTest, AFlankStartsOnlyForABodyThatMayFlankWithNoRouteUnderWay) {
  FlankSetup f = SetUpFlank();
  ASSERT_EQ(f.chain.size(), 6u);
  f.keeper->bCanFlank = false;
  EXPECT_FALSE(f.brain->TryStartFlanking());
  EXPECT_TRUE(f.brain->GetFightData()->m_Route.empty());
  f.keeper->bCanFlank = true;
  ASSERT_TRUE(f.brain->TryStartFlanking());
  const std::vector<IGSObject*> route = f.brain->GetFightData()->m_Route;
  ASSERT_FALSE(route.empty());
  for (IGSObject* step : route) EXPECT_EQ(dynamic_cast<FightNode*>(step)->GetReservedFor(), f.keeper) << step->GetName();
  EXPECT_FALSE(f.brain->TryStartFlanking()) << "a route is under way";
  EXPECT_EQ(f.brain->GetFightData()->m_Route, route);
}

// A node's score by its distance to the nearest enemy against the pawn's
// band of fight distances, its rating and the deaths it has seen; a node
// beyond the enemy is worth nothing to a pawn fighting alone.
TEST_F(FrontierFightNodeChoiceGameTest, ANodeScoresByTheBandOfFightDistancesItsRatingAndDeathsAndNothingBeyondTheEnemy) {
  BootFrontier(60);
  auto* keeper = Find<NewAI>("Storekeeper");
  AIController* brain = BrainOf(keeper);
  ASSERT_TRUE(keeper && brain);
  const float mod = keeper->GetMinOptimalDistToEnemy() / keeper->fMinOptimalDistToEnemy;
  keeper->fMinOptimalDistToEnemy = 800.0f / mod;
  keeper->fMaxOptimalDistToEnemy = 2000.0f / mod;
  const vec3 enemyAt(23000, 0, 36000);
  NewAI* gunman = PlaceGunman(enemyAt, static_cast<int>(EConflictSide::_PRO_PLAYER));
  ASSERT_NE(gunman, nullptr);
  keeper->SetWorldPosition(enemyAt + vec3(3000, 0, 0));
  // A script's named enemy ranks first whatever the pawn has seen of it.
  brain->AddEnemyFlagged(gunman, true);
  brain->SetActiveEnemy(gunman);
  // A second enemy's record, far off and unseen, ranks the records again.
  NewAI* far = PlaceGunman(enemyAt + vec3(0, 0, 20000), static_cast<int>(EConflictSide::_PRO_PLAYER), "FarGunman");
  ASSERT_NE(far, nullptr);
  ASSERT_NE(brain->GetEnemyInfo(far), nullptr);
  Frames(2);
  ASSERT_EQ(brain->GetActiveEnemy(), gunman);
  auto* node = dynamic_cast<FightNode*>(Module()->CreateObjectUncreated(&FightNode::s_RTTI, "Scored"));
  ASSERT_NE(node, nullptr);
  node->CompleteCreation(true);
  struct Case {
    const char* what;
    float offset;  // along the pawn's side of the enemy; negative: beyond it
    int rating;
    int deaths;
    float score;
  } cases[] = {
      // In the band: +3 at its near end down to +1.5 at its far end, and
      // +2.5 for a node the pawn does not hold yet.
      {"at the minimal distance", 800, 0, 0, 5.5f},
      {"at the maximal distance", 2000, 0, 0, 4.0f},
      {"half way", 1400, 0, 0, 4.75f},
      {"too close", 400, 0, 0, -3.5f},
      {"a good node", 800, 3, 0, 8.5f},
      {"two deaths there", 800, 0, 2, 3.5f},
      {"beyond the enemy", -800, 8, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    node->SetWorldPosition(enemyAt + vec3(c.offset, 0, 0));
    node->eFightworthiness = c.rating;
    while (node->GetDeathCount() < c.deaths) node->AddDeath();
    ASSERT_NEAR(std::sqrt(node->GetDistanceToNearest(brain->GetRankedEnemies())), std::fabs(c.offset), 1.0f);
    EXPECT_NEAR(ScoreFightNode(node, brain, nullptr, 1e9f), c.score, 0.001f);
  }
  node->SetDisabled(true);
  EXPECT_EQ(ScoreFightNode(node, brain, nullptr, 1e9f), -10000.0f) << "a closed node is out of the choice";
}

// The lap as a player rides it: the town's gunman, alarmed by the quad on
// Main Street, takes the crates, reserves a route of the street's nodes to
// the best cover round them and walks it leg by leg, each leg finished
// before the next, then holds the last node and fires from it.
TEST_F(FrontierFightNodeChoiceGameTest, TheTownsGunmanOnTheLapWalksHisReservedRouteLegByLegAndHoldsItsLastNode) {
  levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
  BootFrontier();
  auto* gunman = Find<NewAI>("Gunman");
  AIController* brain = BrainOf(gunman);
  ASSERT_TRUE(gunman && brain);
  FightData* data = brain->GetFightData();
  int frames = 0;
  for (; frames < 2400 && !data->GetFightNode(); ++frames) Frames(1);
  ASSERT_NE(data->GetFightNode(), nullptr) << Brain("Gunman");
  ASSERT_EQ(brain->GetAlarmLevel(), 2);
  const std::vector<IGSObject*> route = data->m_Route;
  ASSERT_GE(route.size(), 3u) << Brain("Gunman");
  EXPECT_EQ(route.front(), data->GetFightNode()) << "the node he took first";
  auto* goal = dynamic_cast<FightNode*>(route.back());
  ASSERT_NE(goal, nullptr);
  EXPECT_GT(goal->CountActiveHideouts(), 0) << "the best node round him has cover";
  std::string names = " route";
  for (IGSObject* step : route) names += std::string(" ") + step->GetName();
  const std::string line = Brain("Gunman");
  EXPECT_TRUE(Has(line, names.c_str())) << line;
  EXPECT_TRUE(Has(line, " fireline r:")) << "the right hand's line of fire: " << line;
  const std::map<std::string, std::string> nodes = Lines("FightNode");
  for (IGSObject* step : route)
    EXPECT_TRUE(Has(nodes.at(step->GetName()), "reserved Gunman")) << nodes.at(step->GetName());
  // Each leg walked to its end before the next is taken.
  std::vector<IGSObject*> held = {data->GetFightNode()};
  for (frames = 0; frames < 4800 && data->GetFightNode() && data->GetFightNode() != goal; ++frames) {
    Frames(1);
    IGSObject* now = data->GetFightNode();
    if (now == held.back()) continue;
    auto* left = dynamic_cast<FightNode*>(held.back());
    ASSERT_NE(left, nullptr);
    EXPECT_LT(vec3::DistanceXZ(gunman->GetWorldPosition(), left->GetDestination(brain, true)), 200.0f)
        << "he reached " << left->GetName() << " before moving on to " << (now ? now->GetName() : "none");
    held.push_back(now);
  }
  EXPECT_EQ(held, route) << Brain("Gunman");
  ASSERT_EQ(data->GetFightNode(), goal);
  for (frames = 0; frames < 2400 && vec3::DistanceXZ(gunman->GetWorldPosition(), goal->GetDestination(brain, true)) >
                                        goal->GetArrivalRadius(brain) + 60.0f;
       ++frames)
    Frames(1);
  Frames(120);
  EXPECT_EQ(data->GetFightNode(), goal) << "he holds it";
  EXPECT_LT(vec3::DistanceXZ(gunman->GetWorldPosition(), goal->GetDestination(brain, true)), 200.0f);
  EXPECT_TRUE(Has(Lines("FightNode")[goal->GetName()], "occupant Gunman"));
}

}  // namespace
}  // namespace frontier_fight_node_choice_test
