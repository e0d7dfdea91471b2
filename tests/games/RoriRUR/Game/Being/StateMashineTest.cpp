/*
 * Checks the machine that moves between states: its clock, the walk towards a target in Update and
 * JumpTo, animation progress and scaling, the state table shared by machines of one class, and
 * saving. A machine has no state until StartById gives it a state and a target; after that
 * AdvanceTime moves the clock and Update makes the hops that have become possible. The fixture's
 * owner supplies lengths, scale and time, and records a notice for states left and entered, so
 * tests clear its events before the part they check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BeingStatesFixture.h"
#include "foundation/Assert.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/core/process_binding.h"

namespace being_test {
namespace {

using Events = std::vector<OwnerEvent>;

// 1 -> 2 -> 3 as sub states, 3 a resting hub; 4 a hub no state leads to.
void Chain(TestMashine& m) {
  auto* a = m.Add<PlayerSubState>(1);
  auto* b = m.Add<PlayerSubState>(2);
  auto* c = m.Add<PlayerNodeState>(3);
  m.Add<PlayerNodeState>(4);
  a->m_Next = b;
  b->m_Next = c;
}

TEST(CreateStateMashineTest, KindsWithoutAClassAreNotMadeAndTheHandTableHasOneIdleState) {
  for (int32_t kind : {-1, 5, 10, 1000}) {
    EXPECT_EQ(std::unique_ptr<PlayerStateMashine>(CreateStateMashine(kind)), nullptr) << kind;
  }
  // The count covers the whole class, so the test compares with the value before its own two
  // machines.
  const int32_t before = PlayerHandStateMashine::GetInstanceCount();
  std::unique_ptr<PlayerStateMashine> first(CreateStateMashine(2));
  std::unique_ptr<PlayerStateMashine> second(CreateStateMashine(2));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetKind(), 2);
  EXPECT_EQ(PlayerHandStateMashine::GetInstanceCount(), before + 2);
  EXPECT_EQ(first->GetStateCount(), 1u);
  PlayerState* idle = first->FindState(0)->AsPlayerState();
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle, second->FindState(0));  // one table for the class
  EXPECT_FALSE(idle->IsSubState());
  EXPECT_FALSE(idle->IsDirect());
  EXPECT_EQ(idle->m_BlendMode, 0);
  EXPECT_EQ(idle->m_Branch, nullptr);
  EXPECT_EQ(first->FindState(1), nullptr);
  first->StartById(0, 0);
  EXPECT_EQ(first->GetStateId(), 0);
  EXPECT_FALSE(first->Update());
}

TEST_F(BeingStatesTest, AdvanceTimeMovesOnlyForward) {
  auto m = Make(Chain);
  // Sets a blend of 0.2 s so that a step wrongly taken for 0 or -1 would show in the blend left as
  // well as in the clock.
  m->StartAnimation(1.0f, 0.0f, false, 0.2f, false);
  ASSERT_FLOAT_EQ(m->GetBlendLeft(), 0.2f);
  m->AdvanceTime(0.0f);
  m->AdvanceTime(-1.0f);
  EXPECT_EQ(m->GetClock(), 0.0f);
  EXPECT_EQ(m->GetLastStep(), 0.0f);
  EXPECT_FLOAT_EQ(m->GetBlendLeft(), 0.2f);
  m->AdvanceTime(0.5f);
  EXPECT_FLOAT_EQ(m->GetClock(), 0.5f);
  EXPECT_FLOAT_EQ(m->GetLastStep(), 0.5f);
  // The step of 0.5 is longer than the 0.2 s blend, and what is left stops at 0 instead of falling
  // to -0.3.
  EXPECT_EQ(m->GetBlendLeft(), 0.0f);
}

TEST_F(BeingStatesTest, UpdateWalksEveryLeavableHopInOneCallAndStopsWhereAStateRefuses) {
  owner.lengths = {{1, 0.0f}, {2, 0.5f}};  // 1 is over at once, 2 plays half a second
  auto m = Make(Chain);
  EXPECT_FALSE(m->Update());  // no state: nothing to walk from
  EXPECT_TRUE(owner.events.empty());

  m->StartById(1, 3);
  owner.events.clear();
  // Returns true because one hop was made, even though the walk then stops at 2, short of target
  // 3.
  EXPECT_TRUE(m->Update());
  EXPECT_EQ(m->GetStateId(), 2);
  EXPECT_EQ(owner.events, (Events{Left(1), Entered(2)}));
  owner.events.clear();
  // Frame by frame: 2 is left once its animation has played.
  for (int frame = 0; frame < 4; ++frame) {
    // Four steps of 0.125 add up to exactly 0.5 in binary floating point, so the end is reached on
    // the fourth frame and not one later through rounding.
    m->AdvanceTime(0.125f);
    EXPECT_EQ(m->Update(), frame == 3) << frame;
  }
  EXPECT_EQ(m->GetStateId(), 3);
  EXPECT_EQ(m->GetPreviousId(), 2);
  EXPECT_EQ(owner.events, (Events{Left(2), Entered(3)}));
  // The hub is its own target: it answers itself and the walk is over.
  m->AdvanceTime(0.1f);
  EXPECT_FALSE(m->Update());
  EXPECT_EQ(m->GetStateId(), 3);
}

TEST_F(BeingStatesTest, ATargetWithoutARestingStateCannotCycleWithinOneUpdate) {
  owner.lengths = {{1, 0.0f}, {2, 0.0f}};
  auto m = Make([](TestMashine& t) {
    Chain(t);
    // Turns the chain into a ring of 1 and 2, both over at once, while target 4 cannot be reached.
    // Without a limit on hops, Update would never return.
    t.Get<PlayerSubState>(2)->m_Next = t.Get<PlayerSubState>(1);
  });
  m->StartById(1, 4);
  owner.events.clear();
  EXPECT_TRUE(m->Update());
  // As many hops as the table has states, then the next frame goes on.
  EXPECT_EQ(owner.events.size(), 2u * m->GetStateCount());
}

TEST_F(BeingStatesTest, JumpToPlacesTheAnimationByWhatRemains) {
  owner.lengths = {{1, 0.0f}, {2, 2.0f}};
  struct Case {
    float remaining;
    float progress;
  };
  // The progress is one minus what remains, held between 0 and 1: 0.25 remaining gives 0.75, -1
  // gives 1 and 2 gives 0.
  const Case cases[] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 1.0f}, {2.0f, 0.0f}, {0.25f, 0.75f}};
  for (const Case& c : cases) {
    auto m = Make(Chain);
    m->StartById(1, 1);
    // The clock stands at 3 s before the jump, so progress has to count from the new state's own
    // start. For 0.25 remaining of 2 s, that start lies 1.5 s back.
    m->AdvanceTime(3.0f);
    ASSERT_TRUE(m->JumpTo(2, c.remaining)) << c.remaining;
    EXPECT_EQ(m->GetStateId(), 2);
    EXPECT_EQ(m->GetTargetId(), 1);  // the forced target is gone again
    EXPECT_FLOAT_EQ(m->GetProgress(), c.progress) << c.remaining;
  }
}

TEST_F(BeingStatesTest, JumpToAStateOutOfReachStopsWhereTheWalkStopped) {
  owner.lengths = {{1, 0.0f}, {2, 2.0f}};
  auto m = Make(Chain);
  EXPECT_FALSE(m->JumpTo(3, 1.0f));  // stopped: nothing to walk from
  EXPECT_EQ(m->GetState(), nullptr);
  m->StartById(1, 1);
  // A jump plays nothing to its end on the way; no state leads on to 4.
  EXPECT_FALSE(m->JumpTo(4, 1.0f));
  // The walk went 1, 2, 3 without waiting for the 2 s of state 2. The hub has no way on to 4, so
  // the machine stays there: a failed jump is not undone.
  EXPECT_EQ(m->GetStateId(), 3);
  EXPECT_EQ(m->GetPreviousId(), 2);
  EXPECT_FALSE(m->JumpTo(77, 1.0f));
  EXPECT_EQ(m->GetStateId(), 3);
}

TEST_F(BeingStatesTest, ProgressFollowsTheClockUnlessLoopedOrOverridden) {
  owner.lengths = {{2, 2.0f}};
  auto m = Make(Chain);
  m->StartById(3, 3);  // a looped hub
  EXPECT_TRUE(m->IsLoopedAnimation());
  // A looped state counts as played out at any time, even a negative one.
  for (float t : {-5.0f, 0.0f, 0.5f, 100.0f}) EXPECT_EQ(m->GetProgressAt(t), 1.0f) << t;
  m->SetStateById(2);
  EXPECT_EQ(m->GetProgressAt(0.0f), 0.0f);
  // State 2 lasts 2 s, so 0.5 s into it is a progress of 0.25.
  EXPECT_FLOAT_EQ(m->GetProgressAt(0.5f), 0.25f);
  EXPECT_EQ(m->GetProgressAt(2.0f), 1.0f);
  // The owner's own value replaces the one from the clock, but is still held to 1 at most.
  owner.progressOverride = 3.0f;
  EXPECT_EQ(m->GetProgressAt(0.5f), 1.0f);
  owner.progressOverride = 0.4f;
  EXPECT_FLOAT_EQ(m->GetProgressAt(0.5f), 0.4f);
}

TEST_F(BeingStatesTest, RescaleAndRestartKeepTheProgressFraction) {
  owner.lengths = {{2, 2.0f}};
  auto m = Make(Chain);
  m->StartById(2, 2);
  m->AdvanceTime(0.5f);
  ASSERT_FLOAT_EQ(m->GetProgress(), 0.25f);
  const float blendBefore = m->GetBlendLeft();
  m->RestartAnimation(false);  // same animation, same length: nothing
  EXPECT_EQ(m->GetBlendLeft(), blendBefore);
  EXPECT_FALSE(m->IsContinuousAnimation());

  // The length becomes 2 * 2 = 4 s and the progress stays 0.25, which now stands for 1 s played
  // instead of 0.5 s.
  owner.scale = 2.0f;
  m->RescaleAnimation();
  EXPECT_FLOAT_EQ(m->GetLength(), 4.0f);
  EXPECT_FLOAT_EQ(m->GetProgress(), 0.25f);
  EXPECT_TRUE(m->IsContinuousAnimation());

  // The length has changed, so the restart takes effect. The scale applies to the owner's 2 s and
  // not to the current 4 s, giving 1 s. Passing false starts a new 0.3 s blend; passing true below
  // starts none.
  owner.scale = 0.5f;
  m->RestartAnimation(false);
  EXPECT_FLOAT_EQ(m->GetLength(), 1.0f);
  EXPECT_FLOAT_EQ(m->GetProgress(), 0.25f);
  EXPECT_FLOAT_EQ(m->GetBlendLeft(), 0.3f);
  owner.scale = 1.0f;
  m->RestartAnimation(true);
  EXPECT_EQ(m->GetBlendLeft(), 0.0f);
  EXPECT_FLOAT_EQ(m->GetLength(), 2.0f);
}

TEST_F(BeingStatesTest, StateLengthAndStartTimeAskTheOwnerWithoutNotices) {
  owner.lengths = {{2, 2.0f}, {4, 3.5f}};
  owner.scale = 2.0f;
  auto m = Make(Chain);
  m->StartById(2, 2);
  owner.events.clear();
  // The length is 3.5 * 2 = 7 s, scaled like that of a state in play. An id that is not in the
  // table gives 0.
  EXPECT_FLOAT_EQ(m->GetStateLength(4), 7.0f);
  EXPECT_EQ(m->GetStateLength(99), 0.0f);
  EXPECT_EQ(m->GetStateId(), 2);
  EXPECT_TRUE(owner.events.empty());
  m->AdvanceTime(1.0f);
  owner.time = 10.0f;
  // The start is told in the owner's time and not by the machine's clock: the state is 1 s old at
  // time 10, so it began at 9.
  EXPECT_FLOAT_EQ(m->GetStateStartTime(), 9.0f);
}

TEST_F(BeingStatesTest, TheClassTableLivesFromTheFirstMachineToTheLast) {
  // The counter runs on across tests, so only the difference from here counts.
  const int builds = TestMashine::s_Builds;
  auto first = Make(Chain);
  auto second = Make(Chain);
  EXPECT_EQ(TestMashine::s_Builds, builds + 1);
  EXPECT_EQ(first->FindState(2), second->FindState(2));
  EXPECT_EQ(first->GetStateCount(), 4u);
  first.reset();
  EXPECT_EQ(second->GetStateCount(), 4u);  // deleting a machine deletes no state
  second.reset();
  // The last machine takes the table with it, and the next one runs its builder again. While any
  // machine of the class lives, a different builder passed to Make would not run.
  EXPECT_EQ(TestMashine::s_Table.Size(), 0u);
  auto again = Make(Chain);
  EXPECT_EQ(TestMashine::s_Builds, builds + 2);
  EXPECT_EQ(again->GetStateCount(), 4u);
  EXPECT_EQ(again->GetStateId(), -1);
}

TEST_F(BeingStatesTest, BuildersAreToldOfAMissingStateOrATakenIdOncePerRun) {
  std::string nullReport, takenReport, afterwards;
  auto m = Make([&](TestMashine& t) {
    t.AddRaw(nullptr);
    nullReport = assertion::LastReport();
    auto* kept = t.Add<PlayerState>(5);
    t.Add<PlayerSubState>(5);
    takenReport = assertion::LastReport();
    // Repeats both mistakes. The last report stays the earlier one, as neither is told a second
    // time.
    t.AddRaw(nullptr);
    t.Add<PlayerState>(5);
    afterwards = assertion::LastReport();
    EXPECT_EQ(t.FindState(5), kept);
  });
  EXPECT_NE(nullReport.find("cState != NULL"), std::string::npos) << nullReport;
  EXPECT_NE(nullReport.find("PlayerMoveStateMashine"), std::string::npos) << nullReport;
  EXPECT_NE(takenReport.find("bAdded"), std::string::npos) << takenReport;
  EXPECT_EQ(afterwards, takenReport);
  EXPECT_EQ(m->GetStateCount(), 1u);
  // The plain state added first keeps id 5; the sub state that came second was not put in its
  // place.
  EXPECT_FALSE(m->FindState(5)->AsPlayerState()->IsSubState());
}

TEST_F(BeingStatesTest, SaveAndLoadRestoreIdsAndTimingWithoutNotices) {
  // Resets the engine before the chunks are made and again at the end, so this test neither
  // inherits engine state nor leaves any behind.
  engine::ResetEngine();
  owner.lengths = {{1, 0.0f}, {2, 2.0f}};
  auto saved = Make(Chain);
  saved->StartById(1, 3);
  // State 1 is over at once, so Update moves on to 2 at clock 0.25, and the second step makes the
  // clock 0.75 with a last step of 0.5. The previous, current and target ids are 1, 2 and 3. As
  // these values differ, fields swapped between Save and Load would show.
  saved->AdvanceTime(0.25f);
  saved->Update();
  saved->AdvanceTime(0.5f);
  FileChunk written(engine::savechunks::CreateGrowingRootChunk());
  saved->Save(&written);

  auto loaded = Make(Chain);
  owner.events.clear();
  ISGChunk* root = written.GetChunk();
  FileChunk in(engine::savechunks::OpenRootChunk(root->GetSize(), engine::savechunks::GetRootBytes(root)));
  loaded->Load(&in);
  // Load puts the fields back without entering any state, so the owner hears nothing.
  EXPECT_TRUE(owner.events.empty());
  EXPECT_EQ(loaded->GetPreviousId(), 1);
  EXPECT_EQ(loaded->GetStateId(), 2);
  EXPECT_EQ(loaded->GetTargetId(), 3);
  EXPECT_EQ(loaded->GetAnimationId(), 2);
  EXPECT_EQ(loaded->GetStateStart(), saved->GetStateStart());
  EXPECT_EQ(loaded->GetDuration(), 2.0f);
  EXPECT_EQ(loaded->GetLength(), saved->GetLength());
  EXPECT_EQ(loaded->GetBlendLeft(), saved->GetBlendLeft());
  EXPECT_EQ(loaded->IsLoopedAnimation(), saved->IsLoopedAnimation());
  EXPECT_EQ(loaded->GetClock(), 0.75f);
  EXPECT_EQ(loaded->GetLastStep(), 0.5f);
  EXPECT_FLOAT_EQ(loaded->GetProgress(), saved->GetProgress());

  // A record cut short changes nothing.
  auto untouched = Make(Chain);
  untouched->StartById(3, 3);
  // Twelve bytes hold only the beginning of the record. The ids and the clock must stay as they
  // were, not be half replaced.
  FileChunk cut(engine::savechunks::OpenRootChunk(12, engine::savechunks::GetRootBytes(root)));
  untouched->Load(&cut);
  EXPECT_EQ(untouched->GetStateId(), 3);
  EXPECT_EQ(untouched->GetClock(), 0.0f);
  engine::ResetEngine();
}

}  // namespace
}  // namespace being_test
