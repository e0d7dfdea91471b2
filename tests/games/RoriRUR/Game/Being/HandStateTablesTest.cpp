// The hand tables of the gun, the bow and the Sharps rifle: the shapes their
// families build, the routes of the gun's nodes, and their walks as an
// owner drives them, frame by frame.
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
#include "games/RoriRUR/Game/Being/BeingStates/PlayerSharpsStateMachine.h"

namespace being_test {
namespace {

constexpr float kHandFrame = 1.0f / 64.0f;
// Ids that name no animation: the owner gives them none.
constexpr int32_t kRoutingIds[] = {0, 1, 2, 10, 12, 90, 92, 200, 201, 202, 203, 1025, 1034, 1036, 1114, 1116, 1225, 1226};

PlayerNodeState* NodeOf(PlayerStateMashine& m, int32_t id) {
  return dynamic_cast<PlayerNodeState*>(m.FindState(id));
}
PlayerFullState* FullOf(PlayerStateMashine& m, int32_t id) {
  return dynamic_cast<PlayerFullState*>(m.FindState(id));
}
// The next a node's route sends `target` to, -1 when it has none.
int32_t NodeRoute(PlayerStateMashine& m, int32_t node, int32_t target) {
  PlayerNodeState* n = NodeOf(m, node);
  auto it = n->m_Routes.find(m.FindState(target));
  return it == n->m_Routes.end() ? -1 : it->value->GetId();
}

class HandStateTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetObjectPropertiesStore();
    for (int32_t id : kRoutingIds) {
      owner.lengths[id] = 0.0f;
      owner.lengths[id + 1024] = 0.0f;
    }
    owner.scale = 0.25f;
  }
  std::unique_ptr<PlayerStateMashine> Make(int32_t kind, int32_t initial, int32_t target) {
    std::unique_ptr<PlayerStateMashine> m(CreateStateMashine(kind));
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
      m.AdvanceTime(kHandFrame);
      m.Update();
    }
  }
  // Frames until `id` has been entered `times` more times.
  void FramesUntilEntered(PlayerStateMashine& m, int32_t id, int times = 1, int limit = 2000) {
    const size_t from = owner.events.size();
    for (int i = 0; i < limit; ++i) {
      int entered = 0;
      for (size_t e = from; e < owner.events.size(); ++e) entered += owner.events[e].entered && owner.events[e].id == id;
      if (entered >= times) return;
      Frames(m, 1);
    }
    ADD_FAILURE() << id << " not entered " << times << " times";
  }

  TestOwner owner;
  size_t seen = 0;
};

TEST_F(HandStateTablesTest, EachTableHasItsStatesBuiltOnceWithoutAReport) {
  const char* before = assertion::LastReport();
  const std::string reportBefore = before ? before : "";
  const struct {
    int32_t kind;
    uint32_t states;
  } kinds[] = {{3, 132u}, {4, 44u}, {9, 42u}};
  for (const auto& k : kinds) {
    std::unique_ptr<PlayerStateMashine> first(CreateStateMashine(k.kind));
    std::unique_ptr<PlayerStateMashine> second(CreateStateMashine(k.kind));
    ASSERT_NE(first, nullptr) << k.kind;
    EXPECT_EQ(first->GetKind(), k.kind);
    EXPECT_EQ(first->GetStateCount(), k.states) << k.kind;
    EXPECT_EQ(first->FindState(1), second->FindState(1)) << "one table for the class";
  }
  const char* after = assertion::LastReport();
  EXPECT_EQ(after ? after : "", reportBefore) << "building reported an assertion";
  EXPECT_EQ(PlayerGunStateMashine::GetInstanceCount(), 0);
  EXPECT_EQ(PlayerGunStateMashine::GetClassTable().Size(), 0u) << "freed with the last machine";

  PlayerBowStateMashine bow;
  PlayerSharpsStateMachine sharps;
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
  for (int32_t x : {22, 23, 24}) EXPECT_EQ(NodeRoute(gun, 1, x), 22);

  // The fire family of loop 31: the loop and end go back to the hub for a
  // new target of the family, at once.
  PlayerFullState* fireLoop = FullOf(gun, 31);
  PlayerFullState* fireEnd = FullOf(gun, 32);
  ASSERT_TRUE(fireLoop && fireEnd);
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
  const std::vector<std::vector<int32_t>> familiesOf12 = {
      {30, 32, 30}, {33, 35, 33}, {36, 38, 36}, {40, 42, 40}, {43, 45, 43}, {46, 48, 46},
      {50, 52, 50}, {53, 55, 53}, {56, 58, 56}, {70, 72, 70}, {73, 75, 73}, {76, 78, 76},
      {80, 82, 80}, {83, 85, 83}, {86, 88, 86}, {90, 92, 90}, {93, 95, 30}};
  std::vector<std::vector<int32_t>> familiesOf1036;
  for (const auto& r : familiesOf12) familiesOf1036.push_back({r[0] + 1024, r[1] + 1024, r[2] + 1024});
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
    EXPECT_EQ(NodeOf(gun, n.node)->m_Routes.size(), listed);
  }
  EXPECT_FALSE(NodeOf(gun, 12)->m_Looped);
  EXPECT_TRUE(NodeOf(gun, 1036)->m_Looped);
}

// A family whose routes meet targets a hub already routes keeps the hub's
// routes: here a fire family whose damage states are a running-dry family
// made before it.
TEST_F(HandStateTablesTest, ALaterFamilyKeepsTheRoutesItFinds) {
  using namespace hand_table::make;
  const hand_table::StateRow states[] = {Node(1, hand_table::kNone, hand_table::kLooped), Node(12, 1, 0)};
  const hand_table::FamilyCall families[] = {Of(hand_table::Family::kSub, 41, 1, 12), Fire(31, 1, 12, 43)};
  StateTable table;
  hand_table::Build(table, {states, {}, families, {}});
  EXPECT_EQ(table.Size(), 20u);
  auto* hub = static_cast<PlayerNodeState*>(table.Find(12));
  const auto routeOf = [&](int32_t target) { return hub->m_Routes.find(table.Find(target))->value->GetId(); };
  for (int32_t damage : {43, 44, 45}) EXPECT_EQ(routeOf(damage), 43) << "the earlier family's route";
  EXPECT_EQ(routeOf(40), 40);
  EXPECT_EQ(routeOf(31), 30);
  auto* loop = static_cast<PlayerFullState*>(table.Find(31));
  EXPECT_EQ(loop->m_Routes.find(table.Find(44))->value.next, table.Find(43)) << "its own damage routes still go in";
  table.Clear();
}

TEST_F(HandStateTablesTest, TheGunFiresThroughItsHubSwitchesVariantsAndHides) {
  auto gun = Make(3, 1, 1);
  EXPECT_FALSE(gun->Update()) << "armed and its own target";
  EXPECT_EQ(gun->GetStateId(), 1);

  gun->SetTargetById(31);
  gun->Update();
  EXPECT_EQ(Entered(), (std::vector<int32_t>{12, 30})) << "through the hub in one update";
  Mark();
  FramesUntilEntered(*gun, 31, 2);
  EXPECT_EQ(Entered(), (std::vector<int32_t>{31, 12, 30, 31, 12, 30})) << "each visit of the loop starts the triple again";

  const struct {
    const char* what;
    int32_t initial, target;
    std::vector<int32_t> entered;
    bool rests;
  } walks[] = {
      {"into the alternate fire", 1, 1055, {1027, 1025, 1036, 1054}, false},
      {"back to hiding from the alternate variant", 1025, 0, {3, 1, 6, 7, 0}, true},
      {"damage through the first fire triple", 1, 93, {12, 30, 31, 93}, false},
      {"the alternate hub is a target of its own", 1025, 1036, {1036}, true},
  };
  for (const auto& w : walks) {
    SCOPED_TRACE(w.what);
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
  EXPECT_EQ(Entered().size(), 132u);
  EXPECT_EQ(gun->GetStateId(), 1);
  Mark();
  gun->Update();
  EXPECT_EQ(Entered().size(), 132u) << "each update as far, no further";
  EXPECT_EQ(gun->GetStateId(), 1);
}

TEST_F(HandStateTablesTest, TheBowAndTheSharpsShowFireInARowReloadAndSwitchToTheirPartner) {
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
    EXPECT_EQ(Entered(), (std::vector<int32_t>{12, 30, 31, 201, 32, 12, 30})) << "shots in a row skip the end";
    m->SetTargetById(1);
    Mark();
    FramesUntilEntered(*m, 1);
    EXPECT_EQ(Entered(), (std::vector<int32_t>{31, 201, 32, 1})) << "the last shot plays its end";

    // While the end plays, a new shot leaves it at once.
    m->SetTargetById(32);
    FramesUntilEntered(*m, 32);
    m->SetTargetById(30);
    Mark();
    m->Update();
    EXPECT_EQ(Entered(), (std::vector<int32_t>{12, 30}));

    auto reload = Make(h.kind, 1025, 23);
    FramesUntilEntered(*reload, 24);
    // The end turns at once into its begin, the way to the loop.
    const std::vector<int32_t> entered = Entered();
    ASSERT_GE(entered.size(), 7u);
    EXPECT_EQ(std::vector<int32_t>(entered.begin(), entered.begin() + 7),
              (std::vector<int32_t>{3, 1, 10, 22, 23, 24, 22}));
  }
}

}  // namespace
}  // namespace being_test
