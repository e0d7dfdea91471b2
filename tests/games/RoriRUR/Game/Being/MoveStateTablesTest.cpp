// The movement tables of the player, the horse and the QX body, walked as
// their owners drive them: a frame's time, then an update.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BeingStatesFixture.h"
#include "foundation/Assert.h"
#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Being/BeingStates/HorseMoveStateMashine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerMoveStateMashine.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerMoveStateMashineQX.h"

namespace being_test {
namespace {

// Lengths in seconds turn into whole numbers of frames: half a second is 32 of them.
constexpr float kMoveFrame = 1.0f / 64.0f;

class MoveStateTablesTest : public ::testing::Test {
 protected:
  // The game's properties store holds a machine of every kind; none here.
  void SetUp() override { ResetObjectPropertiesStore(); }
  template <class M>
  std::unique_ptr<M> Make(int32_t initial, int32_t target) {
    // The machine comes back as its own class, which gives the tests methods the common base may
    // not have. Unlike a call of Mark(), this leaves `seen` alone, so a test that compares
    // Entered() marks its starting point itself.
    auto machine = std::make_unique<M>();
    machine->SetOwner(&owner);
    machine->StartById(initial, target);
    return machine;
  }
  // The states entered from here on, in order.
  std::vector<int32_t> Entered() const {
    std::vector<int32_t> ids;
    for (size_t i = seen; i < owner.events.size(); ++i) {
      if (owner.events[i].entered) ids.push_back(owner.events[i].id);
    }
    return ids;
  }
  void Mark() { seen = owner.events.size(); }
  static void Frames(PlayerStateMashine& m, int count) {
    for (int i = 0; i < count; ++i) {
      m.AdvanceTime(kMoveFrame);
      m.Update();
    }
  }
  // Frames until the machine is in `id`, at most `limit`; how many it took.
  static int FramesUntil(PlayerStateMashine& m, int32_t id, int limit = 400) {
    // The state is looked at once per frame, after the update. One that is entered and left within
    // a single update is not noticed here; Entered() lists those as well. A result of -1 means the
    // limit ran out.
    for (int i = 1; i <= limit; ++i) {
      Frames(m, 1);
      if (m.GetStateId() == id) return i;
    }
    return -1;
  }

  TestOwner owner;
  size_t seen = 0;
};

TEST_F(MoveStateTablesTest, EachClassBuildsItsTableOnceAndTheLastMachineFreesIt) {
  const char* before = assertion::LastReport();
  const std::string reportBefore = before ? before : "";
  {
    const struct {
      int32_t kind;
      uint32_t states;
    } kinds[] = {{0, 87u}, {1, 87u}, {8, 90u}};
    for (const auto& k : kinds) {
      std::unique_ptr<PlayerStateMashine> first(CreateStateMashine(k.kind));
      std::unique_ptr<PlayerStateMashine> second(CreateStateMashine(k.kind));
      ASSERT_NE(first, nullptr) << k.kind;
      EXPECT_EQ(first->GetKind(), k.kind);
      EXPECT_EQ(first->GetStateCount(), k.states) << k.kind;
      EXPECT_EQ(first->FindState(0), second->FindState(0)) << "one table for the class";
      // The count is per class: the two machines of this pass are counted, those of the other
      // kinds are not.
      EXPECT_EQ(static_cast<MoveStateMashine*>(first.get())->GetInstanceCount(), 2);
    }
    // The three are alive together because a table built after another was freed could land on the
    // same addresses, and different pointers would then prove nothing.
    std::unique_ptr<PlayerStateMashine> player(CreateStateMashine(0));
    std::unique_ptr<PlayerStateMashine> horse(CreateStateMashine(1));
    std::unique_ptr<PlayerStateMashine> qx(CreateStateMashine(8));
    EXPECT_NE(player->FindState(0), horse->FindState(0)) << "each class its own";
    EXPECT_NE(player->FindState(0), qx->FindState(0));
    // The QX table has three states more than the player's, 90 against 87; 194 is one the player
    // lacks.
    EXPECT_EQ(player->FindState(194), nullptr);
    auto* layDown = qx->FindState(194) ? qx->FindState(194)->AsPlayerState() : nullptr;
    ASSERT_NE(layDown, nullptr);
    EXPECT_EQ(layDown->GetId(), 194);
    EXPECT_FALSE(layDown->IsLooped(qx.get()));
  }
  const char* after = assertion::LastReport();
  EXPECT_EQ(after ? after : "", reportBefore) << "building reported an assertion";
  PlayerMoveStateMashine last;
  // The block above has closed, so its machines are gone. A count of 1 shows that none of the
  // player's is left over.
  EXPECT_EQ(last.GetInstanceCount(), 1) << "the tables went with their last machines and are built again";
  EXPECT_EQ(last.GetStateCount(), 87u);
}

TEST_F(MoveStateTablesTest, GaitsGoFasterAtOnceAndWaitBeforeASlowerGaitOrAnotherDirection) {
  auto m = Make<PlayerMoveStateMashine>(0, 131);
  Mark();
  m->Update();
  EXPECT_EQ(Entered(), (std::vector<int32_t>{128, 131})) << "through the walk, in one update";

  // Among these ids a step of 16 changes the direction, as from 130 to 146, and within a direction
  // the higher number is the faster gait. Only going up, 128 to 130, happens at once; 131 to 129
  // has to wait although the direction stays.
  const struct {
    int32_t from, target, reached;
    bool waits;
  } changes[] = {
      {128, 130, 130, false},  // faster, same direction
      {131, 129, 129, true},   // slower
      {130, 146, 146, true},   // another direction
      {160, 176, 176, true},
      {161, 0, 0, true},       // back to the hub itself
      {161, 4, 3, false},      // anything else: through the hub at once
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.target));
    // Starting again puts the one machine into each row's state with no time spent in it, which
    // the measurement below depends on.
    m->StartById(c.from, c.target);
    if (!c.waits) {
      m->Update();
      EXPECT_EQ(m->GetStateId(), c.reached);
      continue;
    }
    float inState = -1.0f;
    for (int i = 0; i < 20 && m->GetStateId() == c.from; ++i) {
      m->AdvanceTime(kMoveFrame);
      // Read before the update: once the state changes, the time would be that of the new state.
      inState = m->GetTimeInState();
      m->Update();
    }
    EXPECT_EQ(m->GetStateId(), c.reached);
    EXPECT_GE(inState, PlayerMoveNodeState::kMinTimeInMove);
    // Both bounds together fix the frame: one earlier the minimum is not reached, one later the
    // time is a whole frame above it.
    EXPECT_LT(inState, PlayerMoveNodeState::kMinTimeInMove + kMoveFrame) << "left in the first frame allowed";
  }
}

TEST_F(MoveStateTablesTest, AStepPlaysItsBeginHoldsItsLoopAndEndsThroughItsEnd) {
  // Different lengths for the begin and the end keep the two apart: 0.5 s is 32 frames, 0.25 s is
  // 16.
  owner.lengths = {{3, 0.5f}, {5, 0.25f}};
  auto m = Make<PlayerMoveStateMashine>(0, 4);
  Mark();
  m->Update();
  EXPECT_EQ(m->GetStateId(), 3);
  EXPECT_EQ(FramesUntil(*m, 4), 32) << "the begin's half second";
  // Longer than the begin and the end together, and the loop is still held, because it is the
  // target itself.
  Frames(*m, 50);
  EXPECT_EQ(m->GetStateId(), 4);
  m->SetTargetById(0);
  Frames(*m, 1);
  EXPECT_EQ(m->GetStateId(), 5) << "a loop is left at once";
  // The end's quarter second, counted from the frame the loop was left in.
  EXPECT_NEAR(FramesUntil(*m, 0), 16, 1);
  EXPECT_EQ(Entered(), (std::vector<int32_t>{3, 4, 5, 0}));
}

TEST_F(MoveStateTablesTest, TheEscapesLeaveAtOnceButTheLeftStepHasNoWayToTheClimb) {
  // From the right step's begin the climb is taken at once.
  auto right = Make<PlayerMoveStateMashine>(0, 4);
  right->Update();
  ASSERT_EQ(right->GetStateId(), 3);
  right->SetTargetById(57);
  Mark();
  right->Update();
  EXPECT_EQ(Entered(), std::vector<int32_t>{57});

  // From the left one it ends the step (at once, mirrored) and goes back
  // through "Stand".
  auto left = Make<PlayerMoveStateMashine>(0, 7);
  left->Update();
  ASSERT_EQ(left->GetStateId(), 6);
  // The end 8 is entered mirrored, at one minus the progress reached. Some frames of the begin
  // have to pass first, or the end would start at its very finish and hardly show in the walk.
  Frames(*left, 10);
  left->SetTargetById(57);
  Mark();
  // More than one frame means that the climb was not taken directly, as it was from the right
  // step.
  EXPECT_GT(FramesUntil(*left, 57), 1);
  EXPECT_EQ(Entered(), (std::vector<int32_t>{8, 0, 57}));

  // Death from a loop, at once.
  auto jump = Make<PlayerMoveStateMashine>(0, 11);
  FramesUntil(*jump, 11);
  jump->SetTargetById(24);
  Mark();
  Frames(*jump, 1);
  // The target is 24, but the way in is its begin 23; the jump's own end 12 is skipped.
  EXPECT_EQ(Entered(), std::vector<int32_t>{23});
}

TEST_F(MoveStateTablesTest, ShelfSubStatesTakeTheRoutingOutAtOnceAndAShelfsPrevIsNoTarget) {
  // These are the ids from 36 to 55 without 38, 43, 48 and 53. Each starts a fresh machine, and
  // one update without any time must bring it to 56.
  const int32_t subs[] = {36, 37, 39, 40, 41, 42, 44, 45, 46, 47, 49, 50, 51, 52, 54, 55};
  for (int32_t sub : subs) {
    auto m = Make<PlayerMoveStateMashine>(sub, 56);
    Mark();
    m->Update();
    EXPECT_EQ(Entered(), std::vector<int32_t>{56}) << sub;
  }
  auto m = Make<PlayerMoveStateMashine>(0, 39);
  Frames(*m, 10);
  EXPECT_EQ(m->GetStateId(), 0) << "Stand has no route to a Prev state";

  // Along the shelves: in on shelf 0, over to shelf 2 through the Next states.
  auto shelf = Make<PlayerMoveStateMashine>(0, 35);
  Mark();
  shelf->Update();
  ASSERT_EQ(shelf->GetStateId(), 35);
  shelf->SetTargetById(38);
  EXPECT_GT(FramesUntil(*shelf, 38), 0);
  shelf->SetTargetById(48);
  EXPECT_GT(FramesUntil(*shelf, 48), 0);
  shelf->SetTargetById(0);
  EXPECT_GT(FramesUntil(*shelf, 0), 0);
  // From shelf to shelf the Next states 40 and 45 lead through 43 to 48, though only 48 was the
  // target. The way back to 0 is not retraced: it goes out through 56.
  EXPECT_EQ(Entered(), (std::vector<int32_t>{35, 36, 37, 38, 40, 43, 45, 48, 56, 0}));
}

// The begin of a jump changed mid-way: the player's enters the end at the
// point it had reached, mirrored; the horse's starts the end from its
// beginning, with its own blend.
TEST_F(MoveStateTablesTest, AJumpChangedMidWayEndsMirroredForThePlayerAndFromTheStartForTheHorse) {
  auto player = Make<PlayerMoveStateMashine>(0, 11);
  auto horse = Make<HorseMoveStateMashine>(0, 11);
  for (PlayerStateMashine* m : {static_cast<PlayerStateMashine*>(player.get()), static_cast<PlayerStateMashine*>(horse.get())}) {
    m->Update();
    ASSERT_EQ(m->GetStateId(), 10);
    Frames(*m, 20);
    ASSERT_EQ(m->GetStateId(), 10);
  }
  const float reached = player->GetLastProgress();
  // Twenty frames were added, yet this is 19/64: the last progress is the one before the latest
  // step.
  ASSERT_NEAR(reached, 19.0f / 64.0f, 1e-4f);
  for (PlayerStateMashine* m : {static_cast<PlayerStateMashine*>(player.get()), static_cast<PlayerStateMashine*>(horse.get())}) {
    m->SetTargetById(0);
    m->AdvanceTime(kMoveFrame);
    m->Update();
    EXPECT_EQ(m->GetStateId(), 12);
  }
  // The extra frame moves the last progress to 20/64, so the end is entered at 44/64 and is one
  // frame further, at 45/64 or about 0.70, when it is read.
  EXPECT_NEAR(player->GetProgress(), 1.0f - 20.0f / 64.0f + 1.0f / 64.0f, 0.02f);
  EXPECT_NEAR(horse->GetProgress(), 0.0f, 0.02f);
  EXPECT_FLOAT_EQ(horse->GetBlendLeft(), 0.3f) << "the horse's end blends in";
  EXPECT_FLOAT_EQ(player->GetBlendLeft(), 0.0f);
}

// Every route of a full state with the modes the table gives it: left at
// the reached progress (2) or its end (1), entered at 1 - that (4) or from
// the start (0).
TEST_F(MoveStateTablesTest, TheFullStatesRoutesHandOverAtTheirModesFractions) {
  const struct {
    int32_t from, target, next, exitMode, entryMode;
    bool horse;
  } routes[] = {
      {3, 0, 5, 2, 4, false},   {3, 4, 4, 1, 0, false},   {4, 0, 5, 1, 0, false},  {5, 4, 3, 2, 4, false},
      {5, 0, 0, 1, 0, false},   {6, 0, 8, 2, 4, false},   {8, 7, 6, 2, 4, false},  {10, 0, 12, 2, 4, false},
      {10, 0, 12, 1, 0, true},  {10, 14, 13, 1, 0, false}, {15, 11, 11, 1, 0, false}, {96, 0, 0, 1, 0, false},
      {198, 0, 199, 1, 0, false}, {197, 24, 23, 1, 0, false}, {12, 57, 57, 1, 0, true}, {13, 0, 14, 1, 0, false},
  };
  for (const auto& r : routes) {
    SCOPED_TRACE(std::to_string(r.from) + " -> " + std::to_string(r.target));
    // The cast gives both branches of the conditional one type, which two different machine
    // classes would not have by themselves.
    std::unique_ptr<PlayerStateMashine> m(r.horse ? static_cast<PlayerStateMashine*>(new HorseMoveStateMashine)
                                                  : new PlayerMoveStateMashine);
    m->SetOwner(&owner);
    m->StartById(r.from, r.target);
    // Time passes without an update, so the machine stays in `from` while its progress grows. In a
    // state of one second the last progress is then 19/64: mode 2 gives about 0.30 and mode 4
    // about 0.70.
    for (int i = 0; i < 20; ++i) m->AdvanceTime(kMoveFrame);
    BaseState* from = m->FindState(r.from);
    BaseState* next = m->FindState(r.next);
    ASSERT_NE(next, nullptr);
    // The state is asked directly and the machine does not move, so the exit and the entry can
    // both be read for the same moment. They only mean something for the state really chosen,
    // hence the assertion first.
    ASSERT_EQ(from->GetNextState(m.get(), m->GetTarget()), next);
    const float last = m->GetLastProgress();
    const auto fraction = [last](int32_t mode) { return mode == 1 ? 1.0f : mode == 2 ? last : mode == 4 ? 1.0f - last : 0.0f; };
    EXPECT_FLOAT_EQ(from->GetExitPoint(m.get(), next), fraction(r.exitMode));
    EXPECT_FLOAT_EQ(from->GetEntryOffset(m.get(), next), fraction(r.entryMode));
  }
}

TEST_F(MoveStateTablesTest, TheQXBodyLiesDownOverAndOverAndJumpsIntoIt) {
  auto m = Make<PlayerMoveStateMashineQX>(0, 195);
  Mark();
  m->Update();
  // Three and a half seconds: 194, 195 and 196 play for one second each, then 0 is passed and 194
  // is halfway through again. The target 195 is entered but not held, so the round repeats.
  Frames(*m, 3 * 64 + 32);
  EXPECT_EQ(Entered(), (std::vector<int32_t>{194, 195, 196, 0, 194}))
      << "each state left when its animation played, none held";
  m->SetTargetById(24);
  Mark();
  Frames(*m, 1);
  EXPECT_EQ(Entered(), std::vector<int32_t>{23}) << "death is taken at once";

  auto jump = Make<PlayerMoveStateMashineQX>(0, 11);
  FramesUntil(*jump, 11);
  jump->SetTargetById(195);
  Mark();
  Frames(*jump, 1);
  EXPECT_EQ(Entered(), std::vector<int32_t>{194});
  // The shelves' routing is no target from lying down.
  jump->SetTargetById(35);
  Frames(*jump, 10);
  // Ten frames are well under the second that 194 plays, so this shows that the new target does
  // not interrupt it.
  EXPECT_EQ(jump->GetStateId(), 194);
}

TEST_F(MoveStateTablesTest, TheQXClimbAlwaysBeginsAtTheHangAndItsRotationsTakeNoShortcut) {
  const struct {
    bool qx;
    std::vector<int32_t> climb;
    std::vector<int32_t> rotation;
  } tables[] = {
      {false, {60, 61, 70, 0}, {57}},
      {true, {58, 59, 60, 61, 70, 0}, {0, 57}},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(t.qx ? "QX" : "player");
    std::unique_ptr<PlayerStateMashine> m(t.qx ? static_cast<PlayerStateMashine*>(new PlayerMoveStateMashineQX)
                                               : new PlayerMoveStateMashine);
    m->SetOwner(&owner);
    m->StartById(57, 61);
    Mark();
    // Eight seconds are more than either climb needs, so the rest of the time shows that the
    // machine stays at 0 although 61 is still its target.
    for (int i = 0; i < 8 * 64; ++i) Frames(*m, 1);
    EXPECT_EQ(Entered(), t.climb);
    EXPECT_EQ(m->GetStateId(), 0) << "Stand has no route to a climb's end";

    m->StartById(0, 18);
    m->Update();
    ASSERT_EQ(m->GetStateId(), 18);
    m->SetTargetById(57);
    Mark();
    m->Update();
    EXPECT_EQ(Entered(), t.rotation);
  }
}

}  // namespace
}  // namespace being_test
