// The level's stock of fight nodes for open ground on the booted Frontier:
// what the level start makes, the node handed out longest ago coming back
// first and cut loose from its old links, the pool growing once every node
// is held, and the designer's attack told of no first node starting from
// one at the attacker's feet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Activities/Behaviors.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Placed/FightNodesGenerator.h"
#include "games/RoriRUR/Game/AI/Placed/HideoutDummy.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_fight_nodes_generator_test {
namespace {

// Copies the names in pool order, so that order and growth can be compared after the pool has
// changed. A cell whose node no longer exists shows as "(gone)" and fails the comparison instead
// of crashing the test.
std::vector<std::string> Names(const FightNodesGenerator::NodePool& pool) {
  std::vector<std::string> names;
  for (const auto& cell : pool) names.push_back(cell.Get() ? cell.Get()->GetName() : "(gone)");
  return names;
}

class FrontierFightNodesGeneratorGameTest : public frontier_test::FrontierGameFixture {
 protected:
  // Null until the pawn has a controller of the expected type; the attack test relies on this to
  // see that the brain has not woken yet.
  static AIController* BrainOf(NewAI* pawn) {
    return pawn ? dynamic_cast<AIController*>(pawn->GetAIControllerObject()) : nullptr;
  }
  // Every node of the pool held by the pawn, as fights elsewhere would.
  static void HoldAll(const FightNodesGenerator::NodePool& pool, NewAI* pawn) {
    // A reservation alone makes a node count as held; no occupant is needed. Empty cells are
    // passed over.
    for (const auto& cell : pool)
      if (FightNode* node = cell.Get()) node->SetReservedFor(pawn);
  }
  // Makes a node in the level that is not part of the generator's stock, so it is never handed out
  // and HoldAll does not touch it. The position is set before creation is completed.
  FightNode* MakeNode(const char* name, const vec3& at) {
    auto* node = dynamic_cast<FightNode*>(Module()->CreateObjectUncreated(&FightNode::s_RTTI, name));
    if (!node) return nullptr;
    node->SetWorldPosition(at);
    node->CompleteCreation(true);
    return node;
  }
};

TEST_F(FrontierFightNodesGeneratorGameTest, TheLevelStartStocksFiftyNodesTenCoopNodesAndFiftyHiddenDummiesAtTheOrigin) {
  BootFrontier(60);
  FightNodesGenerator* generator = g_pFightNodesGenerator;
  ASSERT_NE(generator, nullptr) << "the single-player module makes it as the level starts";
  EXPECT_EQ(generator->GetLevel(), engine::world::RunningLevel());
  // One row for each pool: the stem plus a number counted from 1 gives the expected name, and
  // `coop` says which type every node in it must have.
  struct Pool {
    const FightNodesGenerator::NodePool& nodes;
    const char* stem;
    size_t count;
    bool coop;
  } pools[] = {{generator->GetNodePool(), "FightNode(FNGen)", 50, false},
               {generator->GetCoopPool(), "CoopFightNode(FNGen)", 10, true}};
  for (const Pool& pool : pools) {
    SCOPED_TRACE(pool.stem);
    ASSERT_EQ(pool.nodes.size(), pool.count);
    int number = 1;
    for (const auto& cell : pool.nodes) {
      FightNode* node = cell.Get();
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->GetName(), std::string(pool.stem) + std::to_string(number++)) << "numbered in order";
      // A coop node is a FightNode too, so only the cast tells them apart. Comparing it with the
      // flag catches a wrong type in either pool.
      EXPECT_EQ(dynamic_cast<CoopFightNode*>(node) != nullptr, pool.coop) << node->GetName();
      EXPECT_EQ(Find<FightNode>(node->GetName()), node) << "the level holds it by name";
      EXPECT_EQ(SquaredLength(node->GetWorldPosition()), 0.0f);
      EXPECT_TRUE(node->IsActiveOnModule()) << node->GetName();
      // The stock has to start out blank: a node already held could not be handed out, and old
      // links or cover would leak into the first fight that uses it.
      EXPECT_TRUE(node->IsFree() && node->aNeighbours.empty() && !node->HasHideouts()) << node->GetName();
    }
  }
  const auto& dummies = generator->GetDummyPool();
  ASSERT_EQ(dummies.size(), 50u);
  int number = 1;
  for (const auto& cell : dummies) {
    HideoutDummy* dummy = cell.Get();
    ASSERT_NE(dummy, nullptr);
    const std::string name = "HideoutDummy(FNGen)" + std::to_string(number++);
    SCOPED_TRACE(name);
    EXPECT_EQ(dummy->GetName(), name);
    EXPECT_EQ(std::string(dummy->GetMeshName()), "ODECylinder.msh");
    EXPECT_EQ(SquaredLength(dummy->GetWorldPosition()), 0.0f);
    EXPECT_TRUE(dummy->IsActiveOnModule());
    EXPECT_FALSE(dummy->IsRenderingEnabled());
    EXPECT_FALSE(dummy->IsFlagSet(kControlFlagCollision)) << "traces and collisions pass through it";
    EXPECT_TRUE(dummy->IsFlagSet(HideoutDummy::kSetControlFlags | ModelObject::kModelControlFlag));
    // Masking with the whole set and expecting 0 checks all of the cleared flags at once; a single
    // one left on fails.
    EXPECT_EQ(dummy->GetFlags() & HideoutDummy::kClearedControlFlags, 0u);
  }
  const std::string line = Lines("FightNodesGenerator")[""];
  EXPECT_TRUE(Has(line, "nodes 50 (held 0) coop nodes 10 (held 0) dummies 50")) << line;
}

TEST_F(FrontierFightNodesGeneratorGameTest, TheNodeHandedOutLongestAgoComesBackFirstAndAFullPoolGrowsByAQuarter) {
  BootFrontier(60);
  FightNodesGenerator* generator = g_pFightNodesGenerator;
  auto* keeper = Find<NewAI>("Storekeeper");
  ASSERT_TRUE(generator && keeper);
  const vec3 at(12000, 0, 40000);
  FightNode* first = generator->TakeNodeAt(at, keeper);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetName(), std::string("FightNode(FNGen)1"));
  EXPECT_EQ(SquaredLength(first->GetWorldPosition() - at), 0.0f) << "placed where asked";
  // Handing a node out moves it to the back at once, whether or not anybody goes on to use it.
  // That move alone is what makes the next request return number 2.
  EXPECT_EQ(Names(generator->GetNodePool()).back(), "FightNode(FNGen)1") << "the pool runs by last use";
  // Nobody took it up, so it is still free; yet the next request gets the
  // one unused longest.
  FightNode* second = generator->TakeNodeFor(keeper);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetName(), std::string("FightNode(FNGen)2"));
  EXPECT_EQ(SquaredLength(second->GetWorldPosition() - keeper->GetWorldPosition()), 0.0f) << "at the pawn's feet";

  // Growth is a quarter of the current size, rounded down: 50 / 4 gives 12 more, so 62, and 62 / 4
  // gives 15 more, so 77. The node handed out is the last of the new ones. Grown nodes carry a
  // shorter stem than those made at the level start.
  struct Step {
    size_t poolAfter;
    const char* handed;
  } steps[] = {{62, "Node(FNGen)62"}, {77, "Node(FNGen)77"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.handed);
    const size_t before = generator->GetNodePool().size();
    // Every node must be held, including those added in the step before, because one free node
    // would be handed out and the pool would not grow.
    HoldAll(generator->GetNodePool(), keeper);
    FightNode* grown = generator->TakeNodeAt(at + vec3(0, 0, 500), keeper);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->GetName(), std::string(step.handed));
    EXPECT_EQ(SquaredLength(grown->GetWorldPosition() - (at + vec3(0, 0, 500))), 0.0f);
    const std::vector<std::string> names = Names(generator->GetNodePool());
    ASSERT_EQ(names.size(), step.poolAfter);
    // With 50 nodes before, the first new one sits at index 50 and is number 51, hence the i + 1.
    for (size_t i = before; i < names.size(); ++i)
      EXPECT_EQ(names[i], "Node(FNGen)" + std::to_string(i + 1)) << "numbered on from the count before";
    EXPECT_EQ(Find<FightNode>(step.handed), grown);
    EXPECT_EQ(dynamic_cast<CoopFightNode*>(grown), nullptr) << "a plain pool grows plain nodes";
  }
  EXPECT_EQ(generator->GetCoopPool().size(), 10u) << "a plain pawn never draws on the coop pool";
  // The one handed out last is nobody's until its fight takes it up.
  const std::string line = Lines("FightNodesGenerator")[""];
  // The second HoldAll reserved the 62 nodes there were at that time. The 15 added afterwards are
  // free, the returned one among them, so 77 nodes show 62 held.
  EXPECT_TRUE(Has(line, "nodes 77 (held 62) coop nodes 10 (held 0)")) << line;
}

TEST_F(FrontierFightNodesGeneratorGameTest, ANodeHandedOutAgainComesWithoutItsOldLinksAndCover) {
  BootFrontier(60);
  FightNodesGenerator* generator = g_pFightNodesGenerator;
  auto* keeper = Find<NewAI>("Storekeeper");
  auto* trough = Find<ModelObject>("WaterTrough");
  ASSERT_TRUE(generator && keeper && trough);
  const vec3 at(12000, 0, 40000);
  FightNode* node = generator->TakeNodeAt(at, keeper);
  FightNode* left = MakeNode("LeftOfTheHandedNode", at + vec3(-300, 0, 0));
  FightNode* right = MakeNode("RightOfTheHandedNode", at + vec3(300, 0, 0));
  FightNode* far = MakeNode("FarOfTheHandedNode", at + vec3(600, 0, 0));
  ASSERT_TRUE(node && left && right && far);
  // Linked into a little graph, with cover, as a fight may leave it.
  left->AddNeighbour(node), left->AddNeighbour(right);
  // The pool's node is put between far and left on purpose: taking it out of the middle shows
  // whether the remaining links keep their order.
  right->AddNeighbour(far), right->AddNeighbour(node), right->AddNeighbour(left);
  node->AddNeighbour(left), node->AddNeighbour(right);
  node->AddHideout(trough);
  ASSERT_TRUE(node->HasHideouts());
  // The search is run once before the cut and again after it, so a result kept from this first run
  // would be caught by the later checks.
  ASSERT_EQ(GetConnectedFightNodes(left)->count(node), 1u);
  // Only this one is free when it is asked for again.
  HoldAll(generator->GetNodePool(), keeper);
  // The node went to the back of the pool when it was first handed out, so with others free it
  // would not be next. Lifting its reservation alone leaves the generator no other choice and no
  // reason to grow.
  node->SetReservedFor(nullptr);
  const vec3 there = at + vec3(0, 0, 2000);
  ASSERT_EQ(generator->TakeNodeAt(there, keeper), node);
  EXPECT_TRUE(node->aNeighbours.empty());
  EXPECT_FALSE(node->HasHideouts());
  EXPECT_EQ(SquaredLength(node->GetWorldPosition() - there), 0.0f);
  const std::vector<FightNode*> leftLinks(left->aNeighbours.begin(), left->aNeighbours.end());
  const std::vector<FightNode*> rightLinks(right->aNeighbours.begin(), right->aNeighbours.end());
  // The links are cut on the neighbours' side as well: left had the node and right and keeps
  // right, while right had far, the node and left and keeps the outer two.
  EXPECT_EQ(leftLinks, (std::vector<FightNode*>{right}));
  EXPECT_EQ(rightLinks, (std::vector<FightNode*>{far, left})) << "the rest keep their order";
  EXPECT_EQ(GetConnectedFightNodes(left)->count(node), 0u) << "the searches no longer reach it";
  // The set counts the node it starts from, so a size of 1 means that nothing else is connected.
  EXPECT_EQ(GetConnectedFightNodes(node)->size(), 1u);
}

// The designer's attack told of no first node starts from one at the
// attacker's feet: the posse man of FrontierAttack takes it from the stock,
// holds it reserved and fights the player's quad from it.
TEST_F(FrontierFightNodesGeneratorGameTest, AnAttackWithoutAFirstNodeStartsFromOneOfTheStockAtTheAttackersFeet) {
  CopyBundledData();
  BootWithLevel("FrontierAttack");
  auto* attack = Find<bhv_EditorAttack>("PosseAttackNorth");
  auto* posse = Find<NewAI>("PosseNorth");
  ASSERT_TRUE(attack && posse && g_pFightNodesGenerator);
  ASSERT_EQ(BrainOf(posse), nullptr) << "changed before his brain wakes";
  // Has to happen while there is no brain yet; once the attack has started, it would already have
  // taken the node it names.
  attack->cFirstFightNode = nullptr;
  // Asked anew at every use, because the controller appears only after some frames; a pointer
  // fetched here would be null.
  auto brain = [&] { return dynamic_cast<AIControllerHuman*>(BrainOf(posse)); };
  int frames = 0;
  // Ends as soon as the attack is his current activity, or after 1200 frames. The check for a null
  // brain comes first in the condition, and the assertion below tells the two endings apart.
  for (; frames < 1200 && !(brain() && brain()->GetCurrActivity() == attack); ++frames) Frames(1);
  ASSERT_TRUE(brain() && brain()->GetCurrActivity() == attack);
  FightData* data = brain()->GetFightData();
  auto* node = dynamic_cast<FightNode*>(data->GetFightNode());
  ASSERT_NE(node, nullptr);
  // Nothing has been taken from the stock before, so the first request gets number 1.
  EXPECT_EQ(node->GetName(), std::string("FightNode(FNGen)1"));
  // Measured on the ground plane, so a difference in height between the node and the man does not
  // count.
  EXPECT_LT(vec3::DistanceXZ(node->GetWorldPosition(), posse->GetWorldPosition()), 100.0f) << "at his feet";
  EXPECT_EQ(data->m_InitialNode, node) << "the attack's first node";
  EXPECT_TRUE(Has(Lines("FightNode")["FightNode(FNGen)1"], "reserved PosseNorth"));
  EXPECT_EQ(g_pFightNodesGenerator->GetNodePool().back().Get(), node) << "the stock keeps it last, as used last";
  IGSObject* player = FindLevelPlayer(Module());
  // Runs to his first shot, or gives up after 900 frames, in which case the shot count below is
  // still 0 and fails.
  for (frames = 0; frames < 900 && brain()->GetShotsFired() == 0; ++frames) Frames(1);
  EXPECT_EQ(brain()->GetActiveEnemy(), player);
  EXPECT_GT(brain()->GetShotsFired(), 0) << "he fights from it";
  // Checked again after the shooting, so the node was not just a starting point that he dropped on
  // the way.
  EXPECT_EQ(data->GetFightNode(), node);
  // The other posse man still starts from the node his attack names.
  auto* south = dynamic_cast<FightNode*>(BrainOf(Find<NewAI>("PosseSouth"))->GetFightData()->GetFightNode());
  // His attack was left as the level has it, which shows that the stock steps in only where no
  // first node is named.
  ASSERT_NE(south, nullptr);
  EXPECT_EQ(south->GetName(), std::string("AttackNodeSouth"));
}

}  // namespace
}  // namespace frontier_fight_nodes_generator_test
