// The town's fight nodes on the booted Frontier: the spots round Main
// Street with the cover each stands behind, chained as neighbours; how a
// node made in the running level settles its stay times and leaning; a
// townsman taking one node and then another; a script closing a node; the
// spot behind the cover as the enemy sees it; the node's death count when
// the townsman holding it is killed, kept over a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "scripting/LevelScript/Instants/AIInstants.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_fight_nodes_test {
namespace {

// The first test walks this list and asks the same of each name: parent Town, nobody holding it,
// no deaths, cover within reach and neighbours that link back. A node belongs here only if the
// level gives it all of these.
const char* const kTownNodes[] = {"FightNodeUndertakers",        "FightNodePlankWall", "FightNodeCrates",
                                  "FightNodeSheriffsDoor", "FightNodeStoreDoor", "FightNodeTrough"};

// Full three-dimensional length in world units. The 10 m limit below is written as 1000, so a unit
// is a centimetre.
float Distance(const vec3& a, const vec3& b) { return (a - b).Length(); }

// Helpers shared by the tests below. They keep no state of their own: nodes and dump lines are
// looked up by name at each call, so every answer shows the level as it stands at that moment.
class FrontierFightNodesGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static FightNode* Node(const char* name) { return Find<FightNode>(name); }
  // The dump is taken anew at each call, so a line stored in a variable goes stale once the node
  // changes. A name the dump lacks gives an empty string, without the entry that operator[] would
  // insert.
  static std::string NodeLine(const char* name) {
    const std::map<std::string, std::string> lines = Lines("FightNode");
    auto found = lines.find(name);
    return found == lines.end() ? std::string() : found->second;
  }
  // Null when the pawn is null, has no controller, or has one of another type. The tests assert
  // the result once up front, because Take and later lines dereference it unchecked.
  static FightData* DataOf(NewAI* pawn) {
    auto* brain = pawn ? dynamic_cast<AIController*>(pawn->GetAIControllerObject()) : nullptr;
    return brain ? brain->GetFightData() : nullptr;
  }
  // A node the running level makes, set up by `fill` before its creation.
  template <typename Node, typename Fill>
  Node* MakeNode(const char* name, const vec3& at, Fill fill) {
    // The object comes back made but not yet created. Position and fields have to be in place
    // before CompleteCreation, since creation is where a node works out its stay times, leaning
    // and cover centre from them.
    auto* node = dynamic_cast<Node*>(Module()->CreateObjectUncreated(&Node::s_RTTI, name));
    if (!node) return nullptr;
    node->SetWorldPosition(at);
    fill(*node);
    node->CompleteCreation(true);
    return node;
  }
  // The townsman takes the node as the fight behaviours hand one over.
  static void Take(FightNode* node, NewAI* pawn) {
    // Both ends of the link are written: the node learns its occupant and the pawn's fight data
    // learns its node. With only one end set, the node's dump and the controller's dump would
    // disagree.
    node->SetOccupant(pawn);
    DataOf(pawn)->SetFightNode(node);
  }
};

TEST_F(FrontierFightNodesGameTest, TheTownsNodesStandBehindTheirCoverChainedBothWaysAsNeighbours) {
  BootFrontier(60);
  const std::map<std::string, std::string> lines = Lines("FightNode");
  for (const char* name : kTownNodes) {
    SCOPED_TRACE(name);
    FightNode* node = Node(name);
    ASSERT_NE(node, nullptr);
    // Guards the at() below, which would throw for a name the dump lacks and so end the test
    // before the other nodes are looked at.
    ASSERT_EQ(lines.count(name), 1u);
    const std::string& line = lines.at(name);
    EXPECT_TRUE(Has(line, "parent=Town") && Has(line, "occupant none") && Has(line, "deaths 0")) << line;
    ASSERT_TRUE(node->HasHideouts()) << line;
    EXPECT_FALSE(Has(line, "hideouts 0")) << line;
    for (ControlObject* hideout : node->GetActiveHideouts())
      EXPECT_TRUE(Has(line, hideout->GetName())) << "the dump names each hideout: " << line;
    // Real cover close by: a radius round it and a centre on it, within the 10 m a designer is warned about.
    EXPECT_GT(node->GetHideoutRadius(), 10.0f);
    EXPECT_LT(Distance(node->GetHideoutsCentre(), node->GetWorldPosition()), 1000.0f);
    // Without cover the centre falls back to the node's own position, so a different x shows that
    // the centre really was taken from the hideouts.
    EXPECT_NE(node->GetHideoutsCentre().x, node->GetWorldPosition().x);
    // The designer's stay times hold where there is cover.
    EXPECT_EQ(node->GetStayTimeMin(nullptr), 5.0f);
    // A bare node with the same 5 and 10 would answer 2 and 3, as the next test shows. These
    // values therefore also prove that the cover was counted.
    EXPECT_EQ(node->GetStayTimeMax(nullptr), 10.0f);
    EXPECT_TRUE(node->bCanLean);
    ASSERT_FALSE(node->aNeighbours.empty());
    for (FightNode* next : node->aNeighbours) {
      ASSERT_NE(next, nullptr);
      EXPECT_NE(next, node);
      // The link is looked for in the other node's list, so a one-way chain fails here even though
      // this node's own list looks complete.
      EXPECT_NE(std::find(next->aNeighbours.begin(), next->aNeighbours.end(), node), next->aNeighbours.end())
          << next->GetName() << " links back";
      EXPECT_TRUE(Has(line, next->GetName())) << line;
    }
  }
  // Two pieces of cover each is the starting point for later steps: one crate is deleted just
  // below, and another test takes the trough away and counts on a barrel being left.
  EXPECT_EQ(Node("FightNodeCrates")->CountActiveHideouts(), 2);
  EXPECT_EQ(Node("FightNodeTrough")->CountActiveHideouts(), 2);
  // A crate cleared away is no cover any more; the node never reads it again.
  auto* far = Find<ModelObject>("PropsCrateFar");
  ASSERT_NE(far, nullptr);
  // From here `far` must not be dereferenced. Two frames run before the object is looked up again
  // by name, and finding nothing is the proof that it is gone.
  far->DeleteThis();
  Frames(2);
  ASSERT_EQ(Find<ModelObject>("PropsCrateFar"), nullptr);
  const std::string crates = Lines("FightNode")["FightNodeCrates"];
  // The text pins the count and the list together: with "neighbours" directly after
  // PropsCrateNear, no second hideout name can stand between them.
  EXPECT_TRUE(Has(crates, "hideouts 1 PropsCrateNear neighbours")) << crates;
  EXPECT_EQ(Node("FightNodeCrates")->GetFirstHideout(), Find<ModelObject>("PropsCrateNear"));
}

TEST_F(FrontierFightNodesGameTest, ANodeMadeInTheLevelShortensUntouchedStayTimesWithoutCoverAndThrowersNeverLean) {
  BootFrontier(60);
  auto* trough = Find<ModelObject>("WaterTrough");
  ASSERT_NE(trough, nullptr);
  // Each row gives cover, the two stay times and the dynamite pause, then the expected answers.
  // Without cover a value still at its default is shortened, 5 to 2 and 10 to 3, each judged on
  // its own: 5 and 12 become 2 and 12, while 4 and 8 stay. With cover nothing is shortened. A
  // pause of 2.5 takes the lean away; -1 and 0 leave it.
  struct Case {
    const char* name;
    bool cover;
    float min, max, dynamite;
    float wantMin, wantMax;
    bool wantLean;
  } cases[] = {
      {"BareDefault", false, 5, 10, -1, 2, 3, true},
      {"BareChanged", false, 4, 8, -1, 4, 8, true},
      {"BareHalfChanged", false, 5, 12, 0, 2, 12, true},
      {"CoveredDefault", true, 5, 10, -1, 5, 10, true},
      {"Thrower", true, 5, 10, 2.5f, 5, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The node stands 200 units along x from the trough, so that a centre taken from the cover
    // differs in x from the node and the last check of the loop can tell the two cases apart.
    FightNode* node = MakeNode<FightNode>(c.name, trough->GetWorldPosition() + vec3(200, 0, 0), [&](FightNode& n) {
      if (c.cover) n.aHideouts.push_back(trough);
      n.fOverallTimeMin = c.min, n.fOverallTimeMax = c.max, n.fForceTimeBTWDynamiteThrows = c.dynamite;
    });
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->HasHideouts(), c.cover);
    EXPECT_EQ(node->GetStayTimeMin(nullptr), c.wantMin);
    EXPECT_EQ(node->GetStayTimeMax(nullptr), c.wantMax);
    EXPECT_EQ(node->bCanLean, c.wantLean);
    // One comparison serves both kinds of row: the centre's x equals the node's exactly when the
    // row has no cover.
    EXPECT_EQ(node->GetHideoutsCentre().x == node->GetWorldPosition().x, !c.cover)
        << "without cover the centre is the node itself";
  }
}

TEST_F(FrontierFightNodesGameTest, ATownsmanTakingAnotherNodeFreesTheFirstAndAHeldOrClosedNodeIsNoOnesElse) {
  BootFrontier(60);
  auto* banker = Find<NewAI>("Banker");
  auto* sheriff = Find<NewAI>("Sheriff");
  FightNode* wall = Node("FightNodePlankWall");
  FightNode* crates = Node("FightNodeCrates");
  ASSERT_TRUE(banker && sheriff && wall && crates && DataOf(banker));
  // Both men may have the node before anyone takes it, so the sheriff's refusal further down can
  // only come from the banker's hold.
  EXPECT_TRUE(wall->IsAvailableFor(banker, true) && wall->IsAvailableFor(sheriff, true));
  Take(wall, banker);
  EXPECT_EQ(wall->GetOccupantPawn(), banker);
  EXPECT_TRUE(wall->IsAvailableFor(banker, true)) << "his own node";
  EXPECT_FALSE(wall->IsAvailableFor(sheriff, true)) << "held by another";
  EXPECT_TRUE(Has(NodeLine("FightNodePlankWall"), "occupant Banker")) << NodeLine("FightNodePlankWall");
  // After a frame with the brain running, the controller's own dump still names the wall, so the
  // link holds beyond the call that made it.
  Frames(1);
  EXPECT_TRUE(Has(Lines("AIControllerHuman")["Controller_of_Banker"], "fightnode FightNodePlankWall"));
  // The wall is not released first. That it comes free is a side effect of taking another node,
  // and this is what the next checks are about.
  Take(crates, banker);
  EXPECT_EQ(wall->GetOccupantPawn(), nullptr) << "taking the crates frees the wall";
  EXPECT_TRUE(wall->IsFree());
  EXPECT_EQ(crates->GetOccupantPawn(), banker);
  EXPECT_EQ(DataOf(banker)->GetFightNode(), crates);
  // A reservation shuts the others out as well; the stored answer a second
  // old still holds for the reserving pawn.
  crates->SetReservedFor(banker);
  EXPECT_FALSE(crates->IsAvailableFor(sheriff, false));
  // By now the banker both occupies the crates and has them reserved. One Release ends both, or
  // IsFree would still be false.
  crates->Release(banker);
  EXPECT_TRUE(crates->IsFree());
  EXPECT_TRUE(crates->IsAvailableFor(sheriff, false));
  // The level script's instant action closes the node to everyone through its face.
  Take(crates, banker);
  // The action is made by hand in the same two steps as a node: its node list is filled between
  // making and completing it. Execute is then called directly, with no trigger involved.
  auto* close = dynamic_cast<InstantDisableFightNode*>(
      Module()->CreateObjectUncreated(&InstantDisableFightNode::s_RTTI, "CloseTheCrates"));
  ASSERT_NE(close, nullptr);
  close->m_acNodes.push_back(crates);
  close->CompleteCreation(true);
  // m_bDisable has not been touched yet, so this run shows that the action closes nodes by
  // default.
  close->Execute();
  EXPECT_TRUE(crates->IsDisabled());
  EXPECT_FALSE(crates->IsAvailableFor(banker, true)) << "closed even to its holder";
  EXPECT_FALSE(crates->IsAvailableFor(sheriff, true));
  EXPECT_TRUE(Has(NodeLine("FightNodeCrates"), "disabled yes")) << NodeLine("FightNodeCrates");
  // The same action with its flag turned round opens the node again, so closing is not final.
  close->m_bDisable = false;
  close->Execute();
  EXPECT_TRUE(crates->IsAvailableFor(banker, true));
}

TEST_F(FrontierFightNodesGameTest, TheSpotIsBehindTheCoverAwayFromTheEnemyAndKeptOnceTheEnemyIsClose) {
  // Past the opening, while the level's clock runs.
  BootFrontier(620);
  auto* banker = Find<NewAI>("Banker");
  auto* sheriff = Find<NewAI>("Sheriff");
  auto* brain = banker ? dynamic_cast<AIController*>(banker->GetAIControllerObject()) : nullptr;
  FightNode* wall = Node("FightNodePlankWall");
  ASSERT_TRUE(brain && sheriff && wall);
  const vec3 centre = wall->GetHideoutsCentre();
  // The enemy far down the street, east of the wall.
  sheriff->SetWorldPosition(centre + vec3(3000, 0, 0));
  brain->SetActiveEnemy(sheriff);
  ASSERT_EQ(brain->GetActiveEnemy(), sheriff);
  Take(wall, banker);
  const vec3 spot = wall->GetDestination(brain, false);
  // The enemy stands 3000 units out on the +x side, so the hidden side is -x, and the spot has to
  // lie beyond the whole radius of the cover, not merely past its centre.
  EXPECT_LT(spot.x, centre.x - wall->GetHideoutRadius()) << "on the far side of the cover";
  // Height is left out by setting y to 0. On the ground the spot lies one cover radius plus the
  // node's own radius from the centre, which puts it just clear of the cover.
  EXPECT_NEAR(Distance(vec3(spot.x, 0, spot.z), vec3(centre.x, 0, centre.z)),
              wall->GetHideoutRadius() + wall->fRadius, 1.0f);
  const float computed = wall->GetDestinationTime();
  // Asked again at once: the stored spot, not worked out anew.
  sheriff->SetWorldPosition(centre + vec3(0, 0, 3000));
  // With the enemy now due +z, a spot worked out afresh would sit near the centre's x instead of a
  // full radius to the -x side. The same x therefore means the stored one was returned.
  EXPECT_EQ(wall->GetDestination(brain, false).x, spot.x);
  EXPECT_EQ(wall->GetDestinationTime(), computed);
  // After the 4 s, with the enemy within 400 of the node, the spot stays and the timer restarts.
  Frames(250);
  // Placed only after the frames have run, since the sheriff is a living character who may move
  // meanwhile. The active enemy is named again for the same reason: the brain has been running
  // too.
  sheriff->SetWorldPosition(wall->GetWorldPosition() + vec3(0, 0, 350));
  brain->SetActiveEnemy(sheriff);
  const vec3 kept = wall->GetDestination(brain, false);
  EXPECT_EQ(kept.x, spot.x);
  EXPECT_EQ(kept.z, spot.z);
  // Holds only if the stored time was renewed, and it also confirms that the 250 frames did cover
  // more than 4 s.
  EXPECT_GT(wall->GetDestinationTime(), computed + 4.0f);
  // A stored firing position answers when asked for.
  DataOf(banker)->SetFiringPosition(vec3(1, 2, 3));
  // The second argument asks for the firing position; the 2 is the y of the vector stored just
  // above. The earlier calls passed false and got the hiding spot.
  EXPECT_EQ(wall->GetDestination(brain, true).y, 2.0f);
}

TEST_F(FrontierFightNodesGameTest, KillingTheTownsmanHoldingANodeFreesItAndCountsOneDeathKeptOverASave) {
  BootFrontier(60);
  auto* banker = Find<NewAI>("Banker");
  FightNode* door = Node("FightNodeSheriffsDoor");
  FightNode* crates = Node("FightNodeCrates");
  ASSERT_TRUE(banker && door && crates && DataOf(banker));
  Take(door, banker);
  // The crates are only planned and reserved, never occupied. That lets the test tell apart a node
  // that is merely freed from one that also counts the death.
  DataOf(banker)->m_Route.push_back(crates);
  crates->SetReservedFor(banker);
  banker->TakeDamage(100000.0f, static_cast<int>(EDamageType::BULLET), nullptr, banker->GetWorldPosition(),
                     vec3(-1, 0, 0), 0);
  Frames(2);
  ASSERT_TRUE(banker->IsDead());
  const std::string line = NodeLine("FightNodeSheriffsDoor");
  EXPECT_TRUE(Has(line, "occupant none") && Has(line, "deaths 1")) << line;
  EXPECT_TRUE(door->IsFree());
  EXPECT_TRUE(crates->IsFree()) << "the route's reservation goes too";
  EXPECT_TRUE(Has(NodeLine("FightNodeCrates"), "deaths 0")) << "only the node he held counts him";
  // The dead man's controller and fight data are still there to be asked; only their contents have
  // been cleared.
  EXPECT_EQ(DataOf(banker)->GetFightNode(), nullptr);
  EXPECT_TRUE(DataOf(banker)->m_Route.empty());
  EXPECT_FALSE(Has(Lines("AIControllerHuman")["Controller_of_Banker"], "fightnode"));
  // A second blow on the dead changes nothing.
  banker->TakeDamage(100000.0f, static_cast<int>(EDamageType::BULLET), nullptr, banker->GetWorldPosition(),
                     vec3(-1, 0, 0), 0);
  Frames(2);
  // Still 1 after two lethal blows: the count follows the death, not the damage.
  EXPECT_EQ(door->GetDeathCount(), 1);
  // Closed just before saving, so that the loaded line has two changed values to show, the count
  // and the flag, both different from how the town's node starts.
  door->SetDisabled(true);
  const std::vector<uint8_t> bytes = SaveToBytes("fightnodes");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("fightnodes", bytes));
  // Looked up again by name, because `door` was fetched in the game that was saved, not in the one
  // just loaded.
  const std::string loaded = NodeLine("FightNodeSheriffsDoor");
  EXPECT_TRUE(Has(loaded, "deaths 1") && Has(loaded, "disabled yes") && Has(loaded, "SheriffsOfficeDoor")) << loaded;
}

TEST_F(FrontierFightNodesGameTest, TheEditorBridgesARemovedNeighbourAndCoopNodesLinkOnlyCoopNodes) {
  BootFrontier(60);
  const vec3 at(23000, 0, 30000);
  auto plain = [](FightNode&) {};
  FightNode* a = MakeNode<FightNode>("EdA", at, plain);
  FightNode* b = MakeNode<FightNode>("EdB", at + vec3(300, 0, 0), plain);
  FightNode* c = MakeNode<FightNode>("EdC", at + vec3(600, 0, 0), plain);
  FightNode* d = MakeNode<FightNode>("EdD", at + vec3(900, 0, 0), plain);
  CoopFightNode* coop = MakeNode<CoopFightNode>("EdCoop", at + vec3(0, 0, 300), [](CoopFightNode&) {});
  CoopFightNode* coop2 = MakeNode<CoopFightNode>("EdCoop2", at + vec3(0, 0, 600), [](CoopFightNode&) {});
  ASSERT_TRUE(a && b && c && d && coop && coop2);
  for (FightNode* next : {b, c}) a->AddNeighbour(next);
  // A comes twice in this list, so four calls leave three entries: A, C and D.
  for (FightNode* next : {a, c, d, a}) b->AddNeighbour(next);
  EXPECT_EQ(b->aNeighbours.size(), 3u) << "a neighbour is added once";
  // A holds B and C. B is dropped and its own neighbours A, C and D are offered in its place: A is
  // the node itself, C is already listed, so only D is appended and the list becomes C, D.
  a->OnEditorObjectDel(b, "aNeighbours", false);
  ASSERT_EQ(a->aNeighbours.size(), 2u);
  EXPECT_EQ(a->aNeighbours[0], c);
  EXPECT_EQ(a->aNeighbours[1], d) << "B's other neighbour bridges the gap, not A itself nor C twice";
  // In the engine's own mode the list is left alone.
  a->OnEditorObjectDel(c, "aNeighbours", true);
  EXPECT_EQ(a->aNeighbours.size(), 2u);
  // Three ways to make the forbidden link are tried: directly, through the coop node's editor hook
  // and through the plain node's. Neither list may change.
  coop->AddNeighbour(a);
  coop->OnEditorObjectAdd(a, false);
  a->OnEditorObjectAdd(coop, false);
  EXPECT_TRUE(coop->aNeighbours.empty()) << "a coop node never links a plain one";
  EXPECT_EQ(std::find(a->aNeighbours.begin(), a->aNeighbours.end(), coop), a->aNeighbours.end());
  coop->OnEditorObjectAdd(coop2, false);
  ASSERT_EQ(coop->aNeighbours.size(), 1u);
  EXPECT_EQ(coop->aNeighbours[0], coop2);
  EXPECT_EQ(coop2->aNeighbours.size(), 1u) << "added both ways";
  // One field set by hand is enough to make a node no longer plain; C, left as made, is the
  // comparison.
  d->bJumpOver = true;
  EXPECT_FALSE(d->IsPlainNode());
  EXPECT_TRUE(c->IsPlainNode());
}

TEST_F(FrontierFightNodesGameTest, AnUnmannedGunIsAWideSpotToReachAndAFarEnemyWatchedLongFromTheLeanSendsTheAIOn) {
  BootFrontier(620);
  auto* yardGun = Find<ModelObject>("StableYardGatling");
  auto* squareGun = Find<ModelObject>("SquareGatling");
  auto* banker = Find<NewAI>("Banker");
  auto* sheriff = Find<NewAI>("Sheriff");
  auto* brain = banker ? dynamic_cast<AIController*>(banker->GetAIControllerObject()) : nullptr;
  ASSERT_TRUE(yardGun && squareGun && brain && sheriff);
  // Without its gunner this gun would count as usable like the other, and the contrast the test
  // rests on would be lost.
  ASSERT_TRUE(Has(Lines("StationaryCannon")["SquareGatling"], "SquareGunner")) << "the square's gun is manned";
  FightNode* atYard = MakeNode<FightNode>("AtYardGun", yardGun->GetWorldPosition() + vec3(150, 0, 0),
                                          [&](FightNode& n) { n.aHideouts.push_back(yardGun); });
  FightNode* atSquare = MakeNode<FightNode>("AtSquareGun", squareGun->GetWorldPosition() + vec3(150, 0, 0),
                                            [&](FightNode& n) { n.aHideouts.push_back(squareGun); });
  FightNode* wall = Node("FightNodePlankWall");
  ASSERT_TRUE(atYard && atSquare && wall);
  EXPECT_EQ(atYard->GetUsableCannon(), yardGun);
  // The unmanned gun widens the arrival radius to 100, against 25 for the manned one. Marking that
  // second node then lifts it to 50.
  EXPECT_EQ(atYard->GetArrivalRadius(brain), 100.0f);
  EXPECT_EQ(atSquare->GetUsableCannon(), nullptr);
  EXPECT_EQ(atSquare->GetArrivalRadius(brain), 25.0f);
  DataOf(banker)->m_MarkedNode = atSquare;
  EXPECT_EQ(atSquare->GetArrivalRadius(brain), 50.0f) << "the marked node";
  // Far too long: only at his own node, leaning, with a far enemy, 8 s after the lean's last shot.
  Take(wall, banker);
  sheriff->SetWorldPosition(banker->GetWorldPosition() + vec3(3000, 0, 0));
  brain->SetActiveEnemy(sheriff);
  FightData* data = DataOf(banker);
  // Read once, and no frame runs before the last check that uses it, so 9 and 7 seconds ago stay
  // exact on either side of the 8 s limit.
  const float now = static_cast<float>(Module()->GetTime());
  data->m_fLeanFireTime = now - 9.0f;
  EXPECT_FALSE(wall->IsEnemyFarTooLong(brain)) << "no lean chosen";
  data->SetChosenLean(vec3(), vec3(1, 0, 0), true);
  EXPECT_TRUE(wall->IsEnemyFarTooLong(brain));
  EXPECT_FALSE(Node("FightNodeCrates")->IsEnemyFarTooLong(brain)) << "not his node";
  data->m_fLeanFireTime = now - 7.0f;
  EXPECT_FALSE(wall->IsEnemyFarTooLong(brain));
  // Back to 9 seconds, which passed before, so the refusal that follows can only be due to the
  // distance.
  data->m_fLeanFireTime = now - 9.0f;
  sheriff->SetWorldPosition(banker->GetWorldPosition() + vec3(500, 0, 0));
  EXPECT_FALSE(wall->IsEnemyFarTooLong(brain)) << "the enemy within 600";
  // No chance given: no draw and no overthrow; the wall is no barrel to push.
  EXPECT_FALSE(wall->RollOverthrowHideout());
  // Even a certain chance is not enough: the roll also depends on what the cover is.
  wall->nOverthrowHideoutProb = 100;
  EXPECT_FALSE(wall->RollOverthrowHideout());
  FightNode* atTrough = Node("FightNodeTrough");
  ASSERT_NE(atTrough, nullptr);
  atTrough->RemoveHideout(Find<ModelObject>("WaterTrough"));
  ASSERT_EQ(atTrough->CountActiveHideouts(), 1) << "the barrel is left, first";
  // At 100 the draw cannot fail, which keeps the result the same on every run.
  atTrough->nOverthrowHideoutProb = 100;
  EXPECT_TRUE(atTrough->RollOverthrowHideout());
}

TEST_F(FrontierFightNodesGameTest, TheNearestEnemyWorthFightingIsTheClosestLivingOneAheadOfTheFirstWithoutPriority) {
  BootFrontier(60);
  FightNode* wall = Node("FightNodePlankWall");
  auto* sheriff = Find<NewAI>("Sheriff");
  auto* bartender = Find<NewAI>("Bartender");
  auto* banker = Find<NewAI>("Banker");
  auto* courier = Find<NewAI>("Courier");
  ASSERT_TRUE(wall && sheriff && bartender && banker && courier);
  const vec3 at = wall->GetWorldPosition();
  // Distances from the wall are 3000, 1000, 200 and 100. The two nearest men are the ones to be
  // passed over, the banker because he is killed and the courier because his priority is 0, which
  // leaves the bartender at 1000.
  sheriff->SetWorldPosition(at + vec3(0, 0, 3000));
  bartender->SetWorldPosition(at + vec3(0, 0, 1000));
  banker->SetWorldPosition(at + vec3(0, 0, 200));
  courier->SetWorldPosition(at + vec3(0, 0, 100));
  banker->TakeDamage(100000.0f, static_cast<int>(EDamageType::BULLET), nullptr, banker->GetWorldPosition(),
                     vec3(-1, 0, 0), 0);
  Frames(1);
  ASSERT_TRUE(banker->IsDead());
  EnemyInfo far(sheriff), dead(banker), near(bartender), unranked(courier);
  unranked.m_fPriority = 0.0f;
  // The order matters: the walk stops at the first entry with no priority, so the courier has to
  // come last or he would hide the others from the search.
  const std::vector<EnemyInfo*> ranked = {&far, &dead, &near, &unranked};
  // The function returns a squared distance, hence the root. An empty list gives FLT_MAX, so a
  // caller can compare without a special case.
  EXPECT_NEAR(std::sqrt(wall->GetDistanceToNearest(ranked)), 1000.0f, 1.0f)
      << "the dead and those past the first without priority do not count";
  EXPECT_EQ(wall->GetDistanceToNearest({}), FLT_MAX);
  // Only the priority changes, and the courier at 100 wins at once. It was his rank that kept him
  // out, not his place in the list.
  unranked.m_fPriority = 1.0f;
  EXPECT_NEAR(std::sqrt(wall->GetDistanceToNearest(ranked)), 100.0f, 1.0f);
}

}  // namespace
}  // namespace frontier_fight_nodes_test
