// The player state machines in the running game: the properties store the
// game keeps holds one machine of every kind that exists, and a machine
// driven by the game's frames walks its graph as its owner is told.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "platform/engine/core/frame_loop.h"
#include "tests/games/RoriRUR/Game/Being/BeingStatesFixture.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace being_game_test {
namespace {

using being_test::Entered;
using being_test::Left;
using being_test::OwnerEvent;
using being_test::TestMashine;
using being_test::TestOwner;

constexpr float kFrame = 1.0f / 64.0f;

class BeingStatesGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names.clear();
    ResetQuadTables();
    realQuads = true;
    engine::FrameLoop().SetStep(kFrame);
    ResetObjectPropertiesStore();
  }
  void TearDown() override {
    TestMashine::s_Builder = nullptr;
    ResetObjectPropertiesStore();
    OvalRaceFixture::TearDown();
  }
};

TEST_F(BeingStatesGameTest, TheGamesPropertiesStoreKeepsTheHandMachineAndAFramedMachineReportsItsStates) {
  CopyBundledData();
  BootAsTheProgram();
  Frames(2);

  ObjectPropertiesStore& store = GetObjectPropertiesStore();
  ASSERT_EQ(store.GetStateMashines().size(), 1u);
  PlayerStateMashine* hand = store.GetStateMashines()[0];
  EXPECT_EQ(hand->GetKind(), 2);
  EXPECT_EQ(hand->GetOwner(), nullptr);  // never started
  EXPECT_EQ(hand->GetStateId(), -1);
  ASSERT_EQ(hand->GetStateCount(), 1u);
  EXPECT_EQ(PlayerHandStateMashine::GetInstanceCount(), 1);
  {
    std::unique_ptr<PlayerStateMashine> weaponHand(CreateStateMashine(2));
    EXPECT_EQ(weaponHand->FindState(0), hand->FindState(0));  // built once for the class
  }
  EXPECT_EQ(hand->GetStateCount(), 1u);

  // A reload: begin, loop, end, back to rest. The loop waits for its
  // target; begin and end play their animations.
  TestOwner owner;
  owner.lengths = {{22, 0.25f}, {24, 0.125f}};
  TestMashine::s_Builder = [](TestMashine& t) {
    auto* rest = t.Add<PlayerNodeState>(0);
    auto* begin = t.Add<PlayerSubState>(22);
    auto* loop = t.Add<PlayerLoopedSubState>(23);
    auto* end = t.Add<PlayerSubState>(24);
    begin->m_Next = loop;
    loop->m_Next = end;
    end->m_Next = rest;
    AddNodeRoute(rest, begin, loop);
  };
  TestMashine machine;
  machine.SetOwner(&owner);
  machine.StartById(0, 23);
  std::vector<int> stateByFrame;
  for (int frame = 0; frame < 40; ++frame) {
    if (frame == 24) machine.SetTargetById(0);
    Frames(1);
    machine.AdvanceTime(kFrame);
    machine.Update();
    stateByFrame.push_back(machine.GetStateId());
  }
  EXPECT_EQ(owner.events, (std::vector<OwnerEvent>{Entered(0), Left(0), Entered(22), Left(22), Entered(23),
                                                   Left(23), Entered(24), Left(24), Entered(0)}));
  EXPECT_EQ(stateByFrame[0], 22);   // rest is left at once for the way to the loop
  EXPECT_EQ(stateByFrame[15], 23);  // begin played its quarter second
  EXPECT_EQ(stateByFrame[23], 23);  // the loop holds while it is the target
  EXPECT_EQ(stateByFrame[24], 24);
  EXPECT_EQ(stateByFrame[32], 0);   // end played its eighth
}

}  // namespace
}  // namespace being_game_test
