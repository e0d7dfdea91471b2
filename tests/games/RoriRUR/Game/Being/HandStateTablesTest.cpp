// The hand tables of the gun, the bow, the Sharps rifle, the lasso and the
// melee gun: the shapes their families build, the routes of their nodes,
// and their walks as an owner drives them, frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BeingStatesFixture.h"
#include "foundation/Assert.h"
#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Being/BeingStates/HandStateTable.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerBowStateMashine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerGunStateMashine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerGunStateMashineQX.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerLassoStateMachine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerSharpsStateMachine.h"

namespace being_test {
namespace {

// A power of two is exact in a float, so adding frames up brings no rounding: 64 of them are
// exactly one second.
constexpr float kHandFrame = 1.0f / 64.0f;
// Ids that name no animation: the owner gives them none.
constexpr int32_t kRoutingIds[] = {0,   1,   2,   10,  12,  14,  90,   92,   107,  200,
                                   201, 202, 203, 1025, 1034, 1036, 1038, 1114, 1116, 1225, 1226};

PlayerNodeState* NodeOf(PlayerStateMashine& m, int32_t id) {
  return dynamic_cast<PlayerNodeState*>(m.FindState(id));
}
PlayerFullState* FullOf(PlayerStateMashine& m, int32_t id) {
  return dynamic_cast<PlayerFullState*>(m.FindState(id));
}
// The next a node's route sends `target` to, -1 when it has none.
int32_t NodeRoute(PlayerStateMashine& m, int32_t node, int32_t target) {
  // The id has to belong to a node, since the cast's result is used unchecked. Routes are keyed by
  // the target's state rather than by its number, so the target is looked up in the same machine
  // first.
  PlayerNodeState* n = NodeOf(m, node);
  auto it = n->m_Routes.find(m.FindState(target));
  return it == n->m_Routes.end() ? -1 : it->value->GetId();
}

class HandStateTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Emptying the store matters for the counts below: a machine held elsewhere would keep its
    // class's table alive.
    ResetObjectPropertiesStore();
    for (int32_t id : kRoutingIds) {
      owner.lengths[id] = 0.0f;
      owner.lengths[id + 1024] = 0.0f;
    }
    owner.scale = 0.25f;
  }
  std::unique_ptr<PlayerStateMashine> Make(int32_t kind, int32_t initial, int32_t target) {
    std::unique_ptr<PlayerStateMashine> m(CreateStateMashine(kind));
    // The owner is set before the start so that it is there for the first state. Mark() comes last
    // and keeps whatever the start records out of Entered(). The machine keeps a pointer to the
    // fixture's owner, which outlives the machines the tests hold as locals.
    m->SetOwner(&owner);
    m->StartById(initial, target);
    Mark();
    return m;
  }
  void Mark() { seen = owner.events.size(); }
  std::vector<int32_t> Entered() const {
    std::vector<int32_t> ids;
    for (size_t i = seen; i < owner.events.size(); ++i) {
      if (owner.events[i].entered) ids.push_back(owner.events[i].id);
    }
    return ids;
  }
  static void Frames(PlayerStateMashine& m, int count) {
    for (int i = 0; i < count; ++i) {
      // Time goes first, so that the update decides on the progress this frame has reached.
      m.AdvanceTime(kHandFrame);
      m.Update();
    }
  }
  // Frames until `id` has been entered `times` more times.
  void FramesUntilEntered(PlayerStateMashine& m, int32_t id, int times = 1, int limit = 2000) {
    // Counting starts at this call, not at the last Mark(), so an entry made just before does not
    // count. `seen` stays where it is, and Entered() can still list the whole walk afterwards.
    const size_t from = owner.events.size();
    for (int i = 0; i < limit; ++i) {
      int entered = 0;
      for (size_t e = from; e < owner.events.size(); ++e) entered += owner.events[e].entered && owner.events[e].id == id;
      if (entered >= times) return;
      Frames(m, 1);
    }
    // This records a failure without ending the test; the comparison that follows then shows how
    // far the walk got.
    ADD_FAILURE() << id << " not entered " << times << " times";
  }

  TestOwner owner;
  // Index of the first event that Entered() looks at; Mark() moves it to the end of the list.
  size_t seen = 0;
};

TEST_F(HandStateTablesTest, EachTableHasItsStatesBuiltOnceWithoutAReport) {
  const char* before = assertion::LastReport();
  // The text is copied because a later report could change what the pointer shows. Null, for no
  // report yet, counts as empty, here and at the end.
  const std::string reportBefore = before ? before : "";
  const struct {
    int32_t kind;
    uint32_t states;
    int32_t reported;
  } kinds[] = {{3, 132u, 3}, {4, 44u, 4}, {9, 42u, 9}, {7, 146u, 7}, {6, 393u, 3}};
  for (const auto& k : kinds) {
    // Both machines live at the same time, which is what makes the comparison of their state
    // pointers below say that the table is shared.
    std::unique_ptr<PlayerStateMashine> first(CreateStateMashine(k.kind));
    std::unique_ptr<PlayerStateMashine> second(CreateStateMashine(k.kind));
    ASSERT_NE(first, nullptr) << k.kind;
    EXPECT_EQ(first->GetKind(), k.reported) << "the melee gun's hand reports the gun's kind";
    EXPECT_EQ(first->GetStateCount(), k.states) << k.kind;
    EXPECT_EQ(first->FindState(1), second->FindState(1)) << "one table for the class";
  }
  const char* after = assertion::LastReport();
  EXPECT_EQ(after ? after : "", reportBefore) << "building reported an assertion";
  // Each pair was destroyed at the end of its pass through the loop, so no gun is left here and
  // its table must be empty.
  EXPECT_EQ(PlayerGunStateMashine::GetInstanceCount(), 0);
  EXPECT_EQ(PlayerGunStateMashine::GetClassTable().Size(), 0u) << "freed with the last machine";

  PlayerBowStateMashine bow;
  PlayerSharpsStateMachine sharps;
  // The bow has a state 200 between 4 and 5 when it is shown. The Sharps has none, so its 4 links
  // straight to 5.
  EXPECT_NE(bow.FindState(200), nullptr);
  EXPECT_EQ(sharps.FindState(200), nullptr);
  EXPECT_EQ(sharps.FindState(203), nullptr);
  EXPECT_EQ(NodeRoute(sharps, 1, 4), 6);
  EXPECT_EQ(static_cast<PlayerSubState*>(sharps.FindState(4)->AsPlayerState())->m_Next, sharps.FindState(5));
}

TEST_F(HandStateTablesTest, TheGunsFamiliesHaveTheirShapes) {
  PlayerGunStateMashine gun;
  // The reload triple under the armed node, with its branch.
  auto* begin = dynamic_cast<PlayerSubPairState*>(gun.FindState(22));
  auto* loop = dynamic_cast<PlayerSubState*>(gun.FindState(23));
  auto* end = dynamic_cast<PlayerSubPairState*>(gun.FindState(24));
  ASSERT_TRUE(begin && loop && end);
  EXPECT_EQ(begin->m_Partner, end);
  EXPECT_EQ(begin->m_Next, loop);
  EXPECT_EQ(loop->m_Next, end);
  EXPECT_EQ(end->m_Partner, begin);
  EXPECT_EQ(end->m_Next, gun.FindState(1));
  for (PlayerState* s : {static_cast<PlayerState*>(begin), static_cast<PlayerState*>(loop), static_cast<PlayerState*>(end)}) {
    EXPECT_EQ(s->m_Branch, gun.FindState(1));
  }
  // Whichever of the three is the target, the node enters the triple at its begin: 24 as target
  // still starts with 22.
  for (int32_t x : {22, 23, 24}) EXPECT_EQ(NodeRoute(gun, 1, x), 22);

  // The fire family of loop 31: the loop and end go back to the hub for a
  // new target of the family, at once.
  PlayerFullState* fireLoop = FullOf(gun, 31);
  PlayerFullState* fireEnd = FullOf(gun, 32);
  ASSERT_TRUE(fireLoop && fireEnd);
  // The loop has no route for its own end 32, and the end has none for 30 and 32; those targets
  // are left to the default routes checked further down. The loop does have one for itself, back
  // through 12, and that is why firing repeats while 31 stays the target.
  for (int32_t x = 30; x <= 38; ++x) {
    SCOPED_TRACE(x);
    auto fromLoop = fireLoop->m_Routes.find(gun.FindState(x));
    auto fromEnd = fireEnd->m_Routes.find(gun.FindState(x));
    EXPECT_EQ(fromLoop == fireLoop->m_Routes.end(), x == 32);
    EXPECT_EQ(fromEnd == fireEnd->m_Routes.end(), x == 30 || x == 32);
    if (fromLoop != fireLoop->m_Routes.end()) {
      EXPECT_EQ(fromLoop->value.next, gun.FindState(12));
      EXPECT_TRUE(fromLoop->value.interruptible);
    }
  }
  // Damage is reached from the loop directly, without the hub, and enters at 93 whichever of its
  // three states is asked for. The end has no such route.
  for (int32_t d : {93, 94, 95}) {
    EXPECT_EQ(fireLoop->m_Routes.find(gun.FindState(d))->value.next, gun.FindState(93));
    EXPECT_EQ(fireEnd->m_Routes.find(gun.FindState(d)), fireEnd->m_Routes.end());
  }
  EXPECT_EQ(fireLoop->m_DefaultRoute.next, fireEnd);
  EXPECT_EQ(fireEnd->m_DefaultRoute.next, gun.FindState(1));
}

// The routes of the gun's nodes as the table's checking list gives them:
// every target listed goes where it says, and the nodes have no others.
TEST_F(HandStateTablesTest, TheGunsNodesRouteAsTheirCheckingListSays) {
  PlayerGunStateMashine gun;
  struct Routes {
    int32_t node;
    std::vector<std::vector<int32_t>> ranges;  // first, last, next
  };
  // Each triple is entered at its own first state except the last: the hub sends damage, 93 to 95,
  // to the fire begin 30, because the way into damage leads through the fire loop.
  const std::vector<std::vector<int32_t>> familiesOf12 = {
      {30, 32, 30}, {33, 35, 33}, {36, 38, 36}, {40, 42, 40}, {43, 45, 43}, {46, 48, 46},
      {50, 52, 50}, {53, 55, 53}, {56, 58, 56}, {70, 72, 70}, {73, 75, 73}, {76, 78, 76},
      {80, 82, 80}, {83, 85, 83}, {86, 88, 86}, {90, 92, 90}, {93, 95, 30}};
  std::vector<std::vector<int32_t>> familiesOf1036;
  // The alternate hub mirrors the first with 1024 added to all three numbers: {93, 95, 30} becomes
  // {1117, 1119, 1054}.
  for (const auto& r : familiesOf12) familiesOf1036.push_back({r[0] + 1024, r[1] + 1024, r[2] + 1024});
  // The armed nodes know only the way to the hub for a fire target; picking the triple is the
  // hub's part. From 1, target 84 goes to 12, and 12 sends it to 83.
  const Routes nodes[] = {
      {1,
       {{0, 0, 6}, {4, 7, 6}, {2, 2, 2}, {12, 12, 12}, {30, 38, 12}, {40, 48, 12}, {50, 58, 12}, {70, 78, 12},
        {80, 88, 12}, {90, 95, 12}, {22, 24, 22}, {25, 27, 25}, {96, 98, 96}}},
      {12, familiesOf12},
      {1025,
       {{2, 2, 2}, {1036, 1036, 1036}, {1054, 1062, 1036}, {1064, 1072, 1036}, {1074, 1082, 1036},
        {1094, 1102, 1036}, {1104, 1112, 1036}, {1114, 1119, 1036}, {1046, 1048, 1046}, {1049, 1051, 1049},
        {1120, 1122, 1120}}},
      {1036, familiesOf1036},
  };
  for (const Routes& n : nodes) {
    SCOPED_TRACE(n.node);
    size_t listed = 0;
    for (const auto& r : n.ranges) {
      for (int32_t target = r[0]; target <= r[1]; ++target, ++listed) {
        EXPECT_EQ(NodeRoute(gun, n.node, target), r[2]) << target;
      }
    }
    // Ranges are inclusive and do not overlap, so the count of targets tried must equal the size
    // of the route map. For node 12 that is 17 ranges of three, 51 routes; one route more would
    // show here and nowhere else.
    EXPECT_EQ(NodeOf(gun, n.node)->m_Routes.size(), listed);
  }
  // This difference decides whether a hub can be rested on: 1036 holds when it is the target,
  // while 12 hands the machine on.
  EXPECT_FALSE(NodeOf(gun, 12)->m_Looped);
  EXPECT_TRUE(NodeOf(gun, 1036)->m_Looped);
}

// A family whose routes meet targets a hub already routes keeps the hub's
// routes: here a fire family whose damage states are a running-dry family
// made before it.
TEST_F(HandStateTablesTest, ALaterFamilyKeepsTheRoutesItFinds) {
  using namespace hand_table::make;
  // The order of the two families is the point of the test: the one around 41 has to exist, with
  // its routes in the hub, before the fire family names 43 as its damage.
  const hand_table::StateRow states[] = {Node(1, hand_table::kNone, hand_table::kLooped), Node(12, 1, 0)};
  const hand_table::FamilyCall families[] = {Of(hand_table::Family::kSub, 41, 1, 12), Fire(31, 1, 12, 43)};
  StateTable table;
  hand_table::Build(table, {states, {}, families, {}});
  // Two nodes and eighteen states of the families; the damage states 43 to 45 are there already
  // and are not added a second time.
  EXPECT_EQ(table.Size(), 20u);
  auto* hub = static_cast<PlayerNodeState*>(table.Find(12));
  const auto routeOf = [&](int32_t target) { return hub->m_Routes.find(table.Find(target))->value->GetId(); };
  // If the fire family had overwritten the hub's routes, these would lead to its begin 30, as 93
  // does in the gun's own table.
  for (int32_t damage : {43, 44, 45}) EXPECT_EQ(routeOf(damage), 43) << "the earlier family's route";
  EXPECT_EQ(routeOf(40), 40);
  EXPECT_EQ(routeOf(31), 30);
  auto* loop = static_cast<PlayerFullState*>(table.Find(31));
  EXPECT_EQ(loop->m_Routes.find(table.Find(44))->value.next, table.Find(43)) << "its own damage routes still go in";
  table.Clear();
}

TEST_F(HandStateTablesTest, TheGunFiresThroughItsHubSwitchesVariantsAndHides) {
  auto gun = Make(3, 1, 1);
  // Update() returns false when the machine stays where it is.
  EXPECT_FALSE(gun->Update()) << "armed and its own target";
  EXPECT_EQ(gun->GetStateId(), 1);

  gun->SetTargetById(31);
  gun->Update();
  // The hub is no stop on the way: a node is left in the same update it is entered in, unless it
  // is the place to rest. The begin 30 has to play, so the update ends there.
  EXPECT_EQ(Entered(), (std::vector<int32_t>{12, 30})) << "through the hub in one update";
  Mark();
  FramesUntilEntered(*gun, 31, 2);
  // The target is still 31, and the loop's route to itself may interrupt it, so 12 and 30 are
  // entered in the same update as the second 31.
  EXPECT_EQ(Entered(), (std::vector<int32_t>{31, 12, 30, 31, 12, 30})) << "each visit of the loop starts the triple again";

  const struct {
    const char* what;
    int32_t initial, target;
    std::vector<int32_t> entered;
    // Set where the last state listed is the target itself. The other walks stop at a state on the
    // way, or at one that plays on, so resting there is not checked.
    bool rests;
  } walks[] = {
      {"into the alternate fire", 1, 1055, {1027, 1025, 1036, 1054}, false},
      {"back to hiding from the alternate variant", 1025, 0, {3, 1, 6, 7, 0}, true},
      {"damage through the first fire triple", 1, 93, {12, 30, 31, 93}, false},
      {"the alternate hub is a target of its own", 1025, 1036, {1036}, true},
  };
  for (const auto& w : walks) {
    SCOPED_TRACE(w.what);
    // Each walk has its own machine, started in the state given, so none inherits time or a target
    // from the one before.
    auto m = Make(3, w.initial, w.target);
    FramesUntilEntered(*m, w.entered.back());
    EXPECT_EQ(Entered(), w.entered);
    if (!w.rests) continue;
    Frames(*m, 64);
    EXPECT_EQ(m->GetStateId(), w.entered.back()) << "and rests there";
  }
}

// The hub 12 as a target: it is not looped and routes nothing to itself, so
// 1 and 12 hand the machine to each other; an update stops after as many
// hops as the table has states and the machine rests where it stopped.
TEST_F(HandStateTablesTest, TheGunsHubAsATargetStopsAfterAsManyHopsAsTheTableHasStates) {
  auto gun = Make(3, 1, 12);
  EXPECT_TRUE(gun->Update());
  // The table has 132 states and so 132 hops. From 1 the odd hops enter 12 and the even ones 1, so
  // the last one leaves the machine at 1 again.
  EXPECT_EQ(Entered().size(), 132u);
  EXPECT_EQ(gun->GetStateId(), 1);
  Mark();
  gun->Update();
  EXPECT_EQ(Entered().size(), 132u) << "each update as far, no further";
  EXPECT_EQ(gun->GetStateId(), 1);
}

TEST_F(HandStateTablesTest, TheBowAndTheSharpsShowFireInARowReloadAndSwitchToTheirPartner) {
  // The two tables are walked by the same steps; they differ only in how the hand is shown, where
  // the bow passes 200 as well.
  const struct {
    int32_t kind;
    std::vector<int32_t> shown;
  } hands[] = {{4, {4, 200, 5, 1}}, {9, {4, 5, 1}}};
  for (const auto& h : hands) {
    SCOPED_TRACE(h.kind);
    auto m = Make(h.kind, 0, 1);
    FramesUntilEntered(*m, 1);
    EXPECT_EQ(Entered(), h.shown);

    m->SetTargetById(31);
    Mark();
    FramesUntilEntered(*m, 30, 2);
    // The target stays 31 throughout. After the loop come 201 and 32, but 32 is left for the hub
    // at once instead of being played, and the next shot begins.
    EXPECT_EQ(Entered(), (std::vector<int32_t>{12, 30, 31, 201, 32, 12, 30})) << "shots in a row skip the end";
    // The machine is in the begin 30 here. It does not turn back: the shot runs through its loop
    // and 201, and only then does 32 lead to 1.
    m->SetTargetById(1);
    Mark();
    FramesUntilEntered(*m, 1);
    EXPECT_EQ(Entered(), (std::vector<int32_t>{31, 201, 32, 1})) << "the last shot plays its end";

    // While the end plays, a new shot leaves it at once.
    m->SetTargetById(32);
    FramesUntilEntered(*m, 32);
    m->SetTargetById(30);
    Mark();
    // No time is added before this update, so leaving the end cannot have come from its animation
    // running out.
    m->Update();
    EXPECT_EQ(Entered(), (std::vector<int32_t>{12, 30}));

    // The reload belongs to the first variant, so from 1025 the walk first switches back through 3
    // to 1, passes 10 and then enters the triple. With 23 still the target, the end 24 goes to its
    // partner 22 rather than to 1.
    auto reload = Make(h.kind, 1025, 23);
    FramesUntilEntered(*reload, 24);
    // The end turns at once into its begin, the way to the loop.
    const std::vector<int32_t> entered = Entered();
    // This has to hold before the copy below, which takes seven elements from the front without a
    // check of its own.
    ASSERT_GE(entered.size(), 7u);
    EXPECT_EQ(std::vector<int32_t>(entered.begin(), entered.begin() + 7),
              (std::vector<int32_t>{3, 1, 10, 22, 23, 24, 22}));
  }
}

// ---- the lasso ---------------------------------------------------------------

TEST_F(HandStateTablesTest, TheLassoThrowsThroughItsPreparationIntoTheOtherVariantAndDragsChangeAtOnce) {
  // A throw passes two preparations, 15 with 16 and 18 with 19, then the hub 14 and the triple 70
  // to 72. Its end leads to the armed node of the other variant, so the third walk is the first
  // with 1024 added, ending at 1 instead of 1025.
  const struct {
    const char* what;
    int32_t initial, target;
    std::vector<int32_t> entered;
  } walks[] = {
      {"a throw, prepared, ends armed in the other variant", 1, 71, {15, 16, 18, 19, 14, 70, 71, 72, 1025}},
      {"and back, shown again", 1025, 1, {3, 4, 5, 1}},
      {"the alternate throw ends in the first variant", 1025, 1095, {1039, 1040, 1042, 1043, 1038, 1094, 1095, 1096, 1}},
  };
  for (const auto& w : walks) {
    SCOPED_TRACE(w.what);
    auto m = Make(7, w.initial, w.target);
    FramesUntilEntered(*m, w.entered.back());
    // (The target being of the variant left, the walk goes on from there.)
    const std::vector<int32_t> entered = Entered();
    ASSERT_GE(entered.size(), w.entered.size());
    // Just the first part of the walk is compared, as many states as the row lists.
    EXPECT_EQ(std::vector<int32_t>(entered.begin(), entered.begin() + w.entered.size()), w.entered);
  }

  // The first preparation loop held, then left through its end.
  auto prepare = Make(7, 1, 16);
  Frames(*prepare, 64);
  EXPECT_EQ(Entered(), (std::vector<int32_t>{15, 16}));
  // A target that is no throw leaves the loop through its own end 17. A throw would take 18
  // instead, the begin of the second preparation.
  prepare->SetTargetById(1);
  Mark();
  FramesUntilEntered(*prepare, 1);
  EXPECT_EQ(Entered(), (std::vector<int32_t>{17, 1}));

  // A drag loop changes into another at once; its own begin as target ends
  // it once it has played.
  auto drag = Make(7, 1, 51);
  FramesUntilEntered(*drag, 51);
  drag->SetTargetById(54);
  Mark();
  drag->Update();
  // The machine goes from loop to loop: neither the end of the old drag, 52, nor the begin of the
  // new one, 53, is entered.
  EXPECT_EQ(Entered(), std::vector<int32_t>{54});
  // Now the target is the begin of the very loop that is playing. Two frames change nothing; when
  // the loop has played, it goes to its end 55.
  drag->SetTargetById(53);
  Mark();
  Frames(*drag, 2);
  EXPECT_EQ(Entered(), std::vector<int32_t>{}) << "its own begin waits for the loop";
  FramesUntilEntered(*drag, 55);
  EXPECT_EQ(Entered(), std::vector<int32_t>{55});
}

TEST_F(HandStateTablesTest, TheLassosThrowNodesRouteAsTheirCheckingListSaysAndItsFireHasNoBranch) {
  PlayerLassoStateMachine lasso;
  struct Routes {
    int32_t node;
    std::vector<std::vector<int32_t>> ranges;  // first, last, next
    bool all;                                  // the node has no other routes
  };
  // These are the stations of a throw in order: 1 sends it to 15, 16 to 18, 19 to 14, and 14 to
  // the begin of the triple wanted. Node 1 has routes besides these, so its total is not compared.
  std::vector<Routes> nodes = {
      {1, {{14, 20, 15}, {70, 78, 15}}, false},
      {16, {{14, 14, 18}, {18, 20, 18}, {70, 78, 18}, {90, 92, 18}}, true},
      {19, {{14, 14, 14}, {70, 78, 14}, {90, 92, 14}}, true},
      {14, {{70, 72, 70}, {73, 75, 73}, {76, 78, 76}, {90, 92, 90}}, true},
  };
  // The number of rows is taken before the loop, because the loop appends to the same vector and
  // would otherwise never catch up with its end.
  for (size_t i = 0, first = nodes.size(); i < first; ++i) {
    // The copy is finished before it is appended, so no reference into the vector is in use when
    // push_back moves the rows. Row {70, 78, 15} of node 1 becomes {1094, 1102, 1039} of node
    // 1025.
    Routes alternate{nodes[i].node == 1 ? 1025 : nodes[i].node + 1024, {}, nodes[i].all};
    for (const auto& r : nodes[i].ranges) alternate.ranges.push_back({r[0] + 1024, r[1] + 1024, r[2] + 1024});
    nodes.push_back(alternate);
  }
  for (const Routes& n : nodes) {
    SCOPED_TRACE(n.node);
    size_t listed = 0;
    for (const auto& r : n.ranges) {
      for (int32_t target = r[0]; target <= r[1]; ++target, ++listed) {
        EXPECT_EQ(NodeRoute(lasso, n.node, target), r[2]) << target;
      }
    }
    if (n.all) {
      EXPECT_EQ(NodeOf(lasso, n.node)->m_Routes.size(), listed);
    }
  }
  // The reload states branch to the armed node of their variant, 1 or 1025, but the fire states
  // have a null branch.
  for (int32_t id = 30; id <= 38; ++id) EXPECT_EQ(lasso.FindState(id)->AsPlayerState()->m_Branch, nullptr) << id;
  for (int32_t id : {22, 23, 24, 25, 26, 27}) EXPECT_EQ(lasso.FindState(id)->AsPlayerState()->m_Branch, lasso.FindState(1));
  for (int32_t id : {1046, 1051}) EXPECT_EQ(lasso.FindState(id)->AsPlayerState()->m_Branch, lasso.FindState(1025));
}

// ---- the melee gun -----------------------------------------------------------

TEST_F(HandStateTablesTest, TheMeleeGunsTableHoldsItsLoneNodeAndNoFailStates) {
  PlayerGunStateMashineQX melee;
  ASSERT_NE(melee.FindState(107), nullptr);
  EXPECT_EQ(melee.FindState(104), nullptr) << "MeleeHit0_FailLoop";
  EXPECT_EQ(melee.FindState(105), nullptr);
  EXPECT_EQ(melee.FindState(106), nullptr);
  // Nothing leads to 107.
  BaseState* lone = melee.FindState(107);
  // The range goes past the ids the tests use, and numbers without a state are skipped. What links
  // a state to others depends on its class: a default and a route map for nodes and full states, a
  // single next for sub states. So each class is searched in its own way, after the branch they
  // share.
  for (int32_t id = 0; id < 1300; ++id) {
    PlayerState* s = melee.FindState(id) ? melee.FindState(id)->AsPlayerState() : nullptr;
    if (!s) continue;
    SCOPED_TRACE(id);
    EXPECT_NE(s->m_Branch, lone);
    if (auto* node = dynamic_cast<PlayerNodeState*>(s)) {
      EXPECT_NE(node->m_DefaultNext, lone);
      for (auto it = node->m_Routes.begin(); !(it == node->m_Routes.end()); ++it) EXPECT_NE(it->value, lone);
    } else if (auto* full = dynamic_cast<PlayerFullState*>(s)) {
      EXPECT_NE(full->m_DefaultRoute.next, lone);
      for (auto it = full->m_Routes.begin(); !(it == full->m_Routes.end()); ++it) EXPECT_NE(it->value.next, lone);
    } else if (auto* sub = dynamic_cast<PlayerSubState*>(s)) {
      EXPECT_NE(sub->m_Next, lone);
    }
  }
  // Reload has no branch here, unlike in the gun's table, where 22 to 24 branch to 1.
  for (int32_t id : {22, 23, 24, 30, 31, 32, 1054}) EXPECT_EQ(melee.FindState(id)->AsPlayerState()->m_Branch, nullptr) << id;
}

// The links between hits, with the first route for a target winning: which
// way each target takes from three loops, two ends and two break loops.
TEST_F(HandStateTablesTest, TheMeleeLinksSendEachTargetItsWay) {
  PlayerGunStateMashineQX melee;
  // `next` is the begin of the target's triple, so 109 is reached by way of 108. `interruptible`
  // says whether the state may be left before it has played: loop 100 finishes before the next hit
  // but gives way to 184 at once, while break loop 102 gives way to all three targets listed.
  const struct {
    int32_t from, target, next;
    bool interruptible;
  } routes[] = {
      {100, 109, 108, false},  {100, 176, 175, false}, {100, 185, 184, true},  // a hit's loop
      {176, 100, 99, false},   {176, 109, 108, false},                         // a reaction's loop
      {109, 100, 99, false},   {109, 416, 415, true},
      {101, 102, 102, false},  {101, 111, 111, false},                         // ends to break loops
      {177, 111, 111, false},
      {102, 109, 108, true},   {102, 176, 175, true},  {102, 111, 111, true},  // break loops
      {111, 100, 99, true},    {111, 102, 102, true},
  };
  for (const auto& r : routes) {
    SCOPED_TRACE(std::to_string(r.from) + " -> " + std::to_string(r.target));
    PlayerFullState* full = FullOf(melee, r.from);
    ASSERT_NE(full, nullptr);
    auto it = full->m_Routes.find(melee.FindState(r.target));
    ASSERT_FALSE(it == full->m_Routes.end());
    EXPECT_EQ(it->value.next, melee.FindState(r.next));
    EXPECT_EQ(it->value.interruptible, r.interruptible);
  }
  // A loop has no route for itself, an end none for a loop.
  EXPECT_TRUE(FullOf(melee, 100)->m_Routes.find(melee.FindState(100)) == FullOf(melee, 100)->m_Routes.end());
  // From the end 101 the next hit is therefore not a direct step, though the break loop 102 has a
  // route to it.
  EXPECT_TRUE(FullOf(melee, 101)->m_Routes.find(melee.FindState(109)) == FullOf(melee, 101)->m_Routes.end());
}

TEST_F(HandStateTablesTest, MeleeHitsChainBreakOffAndGiveWayToTheClinchTheFinisherAndCarrying) {
  auto combo = Make(6, 1, 100);
  EXPECT_EQ(combo->GetKind(), 3);
  FramesUntilEntered(*combo, 100);
  EXPECT_EQ(Entered(), (std::vector<int32_t>{12, 99, 100}));
  combo->SetTargetById(109);
  Mark();
  Frames(*combo, 2);
  // This is the route from 100 to 108 with `interruptible` false, seen from outside: two frames
  // into the loop the new target has had no effect.
  EXPECT_EQ(Entered(), std::vector<int32_t>{}) << "the loop plays out first";
  FramesUntilEntered(*combo, 108);
  EXPECT_EQ(Entered(), std::vector<int32_t>{108});

  // The clinch breaks into each part of a hit at once.
  for (int32_t part : {99, 100, 101}) {
    // Started with itself as target, the machine stands in the part named; only the target set
    // next can move it.
    auto m = Make(6, part, part);
    m->SetTargetById(185);
    Mark();
    m->Update();
    // front() needs an element, so an update that entered nothing has to end the test here.
    ASSERT_FALSE(Entered().empty());
    EXPECT_EQ(Entered().front(), 184) << part;
  }

  // The list holds what a single update enters, with no time added. Nodes are passed at once, so
  // 425 gets through 1 and 12 as far as the begin 415, while 419 stops at its end 420, which still
  // has to play.
  const struct {
    const char* what;
    int32_t from, target;
    std::vector<int32_t> first;  // entered in the first update
  } atOnce[] = {
      {"a break loop held", 102, 102, {}},
      {"a break loop into the next hit", 102, 109, {108}},
      {"a break loop back to armed", 102, 1, {1}},
      {"the last finisher attack goes back to armed", 425, 416, {1, 12, 415}},
      {"another attack through its end", 419, 416, {420}},
      {"carrying put down", 173, 1, {174}},
  };
  for (const auto& c : atOnce) {
    SCOPED_TRACE(c.what);
    auto m = Make(6, c.from, c.target);
    m->Update();
    EXPECT_EQ(Entered(), c.first);
  }
}

}  // namespace
}  // namespace being_test
