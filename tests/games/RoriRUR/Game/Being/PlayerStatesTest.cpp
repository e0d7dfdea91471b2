/*
 * Builds small tables of states and checks which state each kind hands over to, when it may be
 * left, and at what animation point and blend. Most tests make a machine with Make, start it with
 * a state id and a target id, move the clock with AdvanceTime and then call Update, which leaves
 * the state if it may. GetNextState and CanLeaveTo are also asked directly, which tells a wrong
 * route from a refusal to leave. The fixture's owner supplies animation lengths and the answer for
 * branches, and records the notices of states left and entered.
 */
#include <gtest/gtest.h>

#include "BeingStatesFixture.h"

namespace being_test {
namespace {

using Events = std::vector<OwnerEvent>;

TEST_F(BeingStatesTest, ALoopedNodeThatIsItsOwnTargetStaysAndASubStateWithoutNextStays) {
  auto m = Make([](TestMashine& t) {
    auto* hub = t.Add<PlayerNodeState>(1);
    t.Add<PlayerSubState>(2);
    AddNodeRoute(hub, t.Get(2), t.Get(2));
  });
  // Asked for itself as the target, the hub answers itself, and Update takes that as the end of
  // the walk and returns false.
  EXPECT_EQ(m->FindState(1)->GetNextState(m.get(), m->FindState(1)), m->FindState(1));
  m->StartById(1, 1);
  m->AdvanceTime(1.0f);
  EXPECT_FALSE(m->Update());
  m->SetTargetById(2);
  EXPECT_TRUE(m->Update());  // a looped node may be left at once
  EXPECT_EQ(m->GetStateId(), 2);
  // State 2 has no m_Next, so it answers null for any other target and stays however far the clock
  // runs.
  EXPECT_EQ(m->FindState(2)->GetNextState(m.get(), m->FindState(1)), nullptr);
  m->AdvanceTime(5.0f);
  EXPECT_FALSE(m->Update());
  EXPECT_EQ(m->GetStateId(), 2);
}

// A hub with the walk, trot and backward walk of one body, and a jump.
void Moves(TestMashine& t) {
  auto* hub = t.Add<PlayerNodeState>(1);
  auto* jump = t.Add<PlayerSubState>(10);
  jump->m_Next = hub;
  AddNodeRoute(hub, jump, jump);
  // Each move can return to the hub and the hub has a direct route to each move. Between two moves
  // no hub is needed: 128 answers 144 itself for target 144.
  for (int32_t id : {128, 129, 144}) {
    t.Add<PlayerMoveNodeState>(id)->m_Hub = hub;
    AddNodeRoute(hub, t.Get(id), t.Get(id));
  }
}

TEST_F(BeingStatesTest, AMoveGivesWayToAFasterGaitAtOnceAndToOtherMovesAfterAMoment) {
  struct Case {
    int32_t next;
    int32_t target;
    bool atOnce;
  };
  const Case cases[] = {
      {129, 129, true},   // trot forward after walk forward
      {144, 144, false},  // walk backward
      {1, 1, false},      // back to the hub that is the target
      {1, 10, true},      // to the hub on the way to a jump
  };
  for (const Case& c : cases) {
    auto m = Make(Moves);
    m->StartById(128, c.target);
    BaseState* from = m->FindState(128);
    EXPECT_EQ(from->CanLeaveTo(m.get(), m->FindState(c.next)), c.atOnce) << c.next << " for " << c.target;
    // The two steps bracket the wait: a refused move is still refused after 0.05 s and allowed
    // after 0.1 s in all.
    m->AdvanceTime(0.05f);
    EXPECT_EQ(from->CanLeaveTo(m.get(), m->FindState(c.next)), c.atOnce) << c.next;
    m->AdvanceTime(0.05f);
    EXPECT_TRUE(from->CanLeaveTo(m.get(), m->FindState(c.next))) << c.next;
  }
  // Driven frame by frame: the turn to backward waits, then happens.
  auto m = Make(Moves);
  m->StartById(128, 144);
  m->AdvanceTime(1.0f / 60.0f);
  EXPECT_FALSE(m->Update());
  // The route is already known while the state still refuses to go, so the false from Update above
  // comes from the wait and not from a missing route.
  EXPECT_EQ(m->FindState(128)->GetNextState(m.get(), m->FindState(144)), m->FindState(144));
  // Five more frames bring the clock to 6/60 = 0.1 s, by which time the turn is made. Frames left
  // over change nothing, as 144 is the target.
  for (int frame = 0; frame < 5; ++frame) m->AdvanceTime(1.0f / 60.0f), m->Update();
  EXPECT_EQ(m->GetStateId(), 144);
  EXPECT_TRUE(m->IsContinuousAnimation());  // moves hand over without a restart
}

TEST_F(BeingStatesTest, AFullStatesRouteShapesTheHandOverToItsNext) {
  owner.lengths = {{1, 1.0f}, {2, 2.0f}};
  auto m = Make([](TestMashine& t) {
    auto* full = t.Add<PlayerFullState>(1);
    full->m_Looped = false;
    t.Add<PlayerNodeState>(2);
    t.Add<PlayerNodeState>(3);
    SetDefaultRoute(full, true, t.Get(2));
    full->m_DefaultRoute.exitMode = 2;
    full->m_DefaultRoute.entryMode = 4;
  });
  m->StartById(1, 2);
  // Two steps keep last and current progress apart. The exit point of 0.25 therefore shows that
  // exit mode 2 reads the last frame's progress and not the current 0.5.
  m->AdvanceTime(0.25f);
  m->AdvanceTime(0.25f);  // last progress 0.25, progress 0.5
  BaseState* full = m->FindState(1);
  EXPECT_FLOAT_EQ(full->GetExitPoint(m.get(), m->FindState(2)), 0.25f);
  EXPECT_FLOAT_EQ(full->GetEntryOffset(m.get(), m->FindState(2)), 0.75f);
  // Another state entered is not the route's: it takes the plain hand-over.
  EXPECT_EQ(full->GetExitPoint(m.get(), m->FindState(3)), 1.0f);
  EXPECT_EQ(full->GetEntryOffset(m.get(), m->FindState(3)), 0.0f);
  owner.events.clear();
  EXPECT_TRUE(m->Update());  // interruptible: before the animation's end
  EXPECT_EQ(m->GetStateId(), 2);
  EXPECT_EQ(owner.events, (Events{Left(1, false), Entered(2, false)}));
}

TEST_F(BeingStatesTest, APairReversesIntoItsPartnerFromThePointReached) {
  auto m = Make([](TestMashine& t) {
    auto* begin = t.Add<PlayerSubPairState>(1);
    auto* toEnd = t.Add<PlayerSubState>(2);
    auto* end = t.Add<PlayerSubState>(3);
    t.Add<PlayerNodeState>(4);
    t.Add<PlayerNodeState>(5);
    // The chain is 1, 2, 3, 4, with 3 also the partner of 1. Target 4 lies beyond the partner, so
    // the pair skips 2 and enters 3 directly.
    begin->m_Next = toEnd;
    begin->m_Partner = end;
    toEnd->m_Next = end;
    end->m_Next = t.Get(4);
  });
  m->StartById(1, 4);
  m->AdvanceTime(0.4f);
  m->AdvanceTime(0.1f);  // the last frame left it at 0.4
  // A target met on the chain before the partner is reached the plain way.
  EXPECT_EQ(m->FindState(1)->GetNextState(m.get(), m->FindState(2)), m->FindState(2));
  owner.events.clear();
  EXPECT_TRUE(m->Update());
  EXPECT_EQ(m->GetStateId(), 3);
  EXPECT_EQ(m->GetPreviousId(), 1);
  // The partner starts at the mirrored point, 1 - 0.4 = 0.6. Mirroring the current progress of 0.5
  // would give 0.5 instead.
  EXPECT_FLOAT_EQ(m->GetLastProgress(), 0.6f);
  EXPECT_EQ(owner.events, (Events{Left(1, false), Entered(3, false)}));
}

TEST_F(BeingStatesTest, APairsChainWalkEndsOnACycleThatMissesTheTarget) {
  auto m = Make([](TestMashine& t) {
    auto* pair = t.Add<PlayerSubPairState>(1);
    auto* a = t.Add<PlayerSubState>(2);
    auto* b = t.Add<PlayerSubState>(3);
    pair->m_Next = a;
    pair->m_Partner = t.Add<PlayerSubState>(4);
    // States 2 and 3 lead to each other and reach neither partner 4 nor target 5. The search along
    // the chain has to notice this and fall back to the plain next state 2, or GetNextState would
    // never return.
    a->m_Next = b;
    b->m_Next = a;
    t.Add<PlayerNodeState>(5);
  });
  m->StartById(1, 5);
  EXPECT_EQ(m->FindState(1)->GetNextState(m.get(), m->FindState(5)), m->FindState(2));
}

TEST_F(BeingStatesTest, AnAlternatePairSendsTheOtherVariantToItsPartner) {
  auto m = Make([](TestMashine& t) {
    auto* fire = t.Add<PlayerAltPairState>(30);
    fire->m_Next = t.Add<PlayerNodeState>(31);
    // Ids 1024 apart are the two variants of one state. Target 1024 + 33 is of the other variant
    // than 30, so it goes to the partner 1024 + 30, while target 33 goes to m_Next, 31.
    fire->m_Partner = t.Add<PlayerNodeState>(1024 + 30);
    t.Add<PlayerNodeState>(1024 + 33);
    t.Add<PlayerNodeState>(33);
    auto* direct = t.Add<PlayerNodeState>(7);
    direct->m_Direct = true;
  });
  BaseState* fire = m->FindState(30);
  EXPECT_EQ(fire->GetNextState(m.get(), m->FindState(1024 + 33)), m->FindState(1024 + 30));
  EXPECT_EQ(fire->GetNextState(m.get(), m->FindState(33)), m->FindState(31));
  EXPECT_EQ(fire->GetNextState(m.get(), m->FindState(7)), m->FindState(31));  // no shortcut set
  // With the shortcut set on the pair, target 7, which is marked m_Direct, is entered without
  // passing 31.
  m->Get<PlayerAltPairState>(30)->m_Shortcut = true;
  EXPECT_EQ(fire->GetNextState(m.get(), m->FindState(7)), m->FindState(7));
}

TEST_F(BeingStatesTest, ABranchIsTakenOnlyWhenTheOwnerSaysSo) {
  auto m = Make([](TestMashine& t) {
    auto* sub = t.Add<PlayerSubState>(1);
    sub->m_Next = t.Add<PlayerNodeState>(2);
    sub->m_Branch = t.Add<PlayerNodeState>(3);
  });
  owner.lengths = {{1, 1.0f}};
  m->StartById(1, 2);
  // Half of a one second animation: the way to m_Next is still closed. The branch then opens at
  // the same clock time and leads to 3, although the target is 2.
  m->AdvanceTime(0.5f);
  EXPECT_FALSE(m->Update());
  owner.branch = true;
  owner.events.clear();
  EXPECT_TRUE(m->Update());  // left mid-way, where its animation was
  EXPECT_EQ(m->GetStateId(), 3);
  EXPECT_EQ(owner.events, (Events{Left(1, false), Entered(3)}));
}

TEST_F(BeingStatesTest, RoutesKeepTheFirstForATarget) {
  auto m = Make([](TestMashine& t) {
    auto* node = t.Add<PlayerNodeState>(1);
    auto* full = t.Add<PlayerFullState>(2);
    auto* a = t.Add<PlayerNodeState>(3);
    auto* b = t.Add<PlayerNodeState>(4);
    // The arguments are the state, the next hop and the target, so target 4 goes through 3. The
    // second call names the same target and the third has no next state; neither adds a route.
    AddNodeRoute(node, a, b);
    AddNodeRoute(node, b, b);
    AddNodeRoute(node, nullptr, a);
    AddRoute(full, a, true, b);
    AddRoute(full, b, false, b);
    // A default route without a next state is not taken over at all: interruptible stays false
    // below although true is passed here.
    SetDefaultRoute(full, true, nullptr);
  });
  auto* node = m->Get<PlayerNodeState>(1);
  auto* full = m->Get<PlayerFullState>(2);
  EXPECT_EQ(node->m_Routes.size(), 1u);
  EXPECT_EQ(node->GetNextState(m.get(), m->FindState(4)), m->FindState(3));
  EXPECT_EQ(full->GetNextState(m.get(), m->FindState(4)), m->FindState(3));
  EXPECT_EQ(full->GetNextState(m.get(), m->FindState(1)), nullptr);
  const PlayerStateRoute& route = full->m_Routes.find(m->FindState(4))->value;
  EXPECT_TRUE(route.interruptible);
  // A new route gets exit mode 1 and entry mode 0, which FractionMode turns into 1.0 and 0.0:
  // leave at the end, enter at the start.
  EXPECT_EQ(route.exitMode, 1);
  EXPECT_EQ(route.entryMode, 0);
  EXPECT_EQ(full->m_DefaultRoute.next, nullptr);
  EXPECT_FALSE(full->m_DefaultRoute.interruptible);
}

TEST_F(BeingStatesTest, BlendTimesByModeAndByThePreviousState) {
  struct Case {
    int32_t blendMode;
    bool looped;
    bool previousShort;
    float blend;
  };
  // Mode 0 blends for 0.3 s if the state is looped or the previous one has mode 2. Mode 1 blends
  // if the state is not looped, and mode 3 goes by the previous state even when looped. The other
  // rows give fixed times.
  const Case cases[] = {
      {0, true, false, 0.3f},  {0, false, false, 0.0f}, {0, false, true, 0.3f}, {1, false, false, 0.3f},
      {1, true, false, 0.0f},  {2, true, false, 0.3f},  {3, true, true, 0.3f},  {3, true, false, 0.0f},
      {4, false, true, 0.0f},  {5, false, false, 0.3f}, {6, false, true, 0.6f},
  };
  for (const Case& c : cases) {
    PlayerNodeState state(1);
    state.m_BlendMode = c.blendMode;
    state.m_Looped = c.looped;
    PlayerNodeState previous(2);
    previous.m_BlendMode = c.previousShort ? 2 : 3;
    EXPECT_FLOAT_EQ(state.GetBlendTime(&previous, nullptr), c.blend) << c.blendMode << c.looped << c.previousShort;
  }
  PlayerState plain(1);
  EXPECT_EQ(plain.GetBlendTime(nullptr, nullptr), 0.0f);
}

TEST(FractionModeTest, ModesReadTheMachinesProgress) {
  // Modes 0 and 1 are constants and unknown modes give 0, so none of these touches the machine and
  // null can be passed.
  EXPECT_EQ(FractionMode(0, nullptr), 0.0f);
  EXPECT_EQ(FractionMode(1, nullptr), 1.0f);
  EXPECT_EQ(FractionMode(9, nullptr), 0.0f);
  EXPECT_EQ(FractionMode(-1, nullptr), 0.0f);
}

}  // namespace
}  // namespace being_test
