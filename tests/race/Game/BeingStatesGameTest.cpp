// The player state machines in the running game: the properties store the
// game keeps holds one machine of every kind that exists, and a machine
// driven by the game's frames walks its graph as its owner is told.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <memory>
#include <vector>

#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/save/save_chunks.h"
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
  PlayerStateMashine* hand = nullptr;
  for (PlayerStateMashine* machine : store.GetStateMashines()) {
    if (machine->GetKind() == 2) hand = machine;
  }
  ASSERT_NE(hand, nullptr);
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

// The movement machines: the store keeps one of each movement kind, and a
// machine of each kind, stepped with the game's frames, walks its table's
// paths; saved in the middle of a walk and loaded into a new machine of the
// kind, the walk goes on as it would have.
TEST_F(BeingStatesGameTest, TheStoresMovementTablesWalkFrameByFrameAndAWalkSavedMidWayGoesOn) {
  CopyBundledData();
  BootAsTheProgram();
  Frames(2);
  // A machine of every kind but 5, in the order of the kinds; the melee
  // gun's hand (kind 6) reports itself as a gun's.
  std::vector<std::pair<int32_t, uint32_t>> states;
  for (PlayerStateMashine* machine : GetObjectPropertiesStore().GetStateMashines()) {
    states.emplace_back(machine->GetKind(), machine->GetStateCount());
  }
  EXPECT_EQ(states, (std::vector<std::pair<int32_t, uint32_t>>{
                        {0, 87u}, {1, 87u}, {2, 1u}, {3, 132u}, {4, 44u}, {3, 393u}, {7, 146u}, {8, 90u}, {9, 42u}}));

  struct Walk {
    const char* what;
    int32_t kind;
    int32_t start;
    std::map<int, int32_t> targetAtFrame;
    std::vector<int32_t> entered;
    int frames = 3 * 64 + 32;
  };
  const Walk walks[] = {
      {"a step: its begin, its loop held, its end", 0, 0, {{0, 4}, {150, 0}}, {3, 4, 5, 0}},
      {"the horse's jump changed mid-way ends from its start", 1, 0, {{0, 11}, {20, 0}}, {10, 12, 0}},
      {"a walk speeding up to a sprint and back to the hub", 0, 0, {{0, 131}, {40, 0}}, {128, 131, 0}},
      {"the QX body lies down over and over", 8, 0, {{0, 195}}, {194, 195, 196, 0, 194}},
      {"the QX climb begins at the hang", 8, 57, {{0, 61}}, {58, 59, 60, 61, 70, 0}, 4 * 64 + 16},
  };
  constexpr int kSaveAt = 100;
  const auto enteredIds = [](const TestOwner& owner) {
    std::vector<int32_t> ids;
    for (const OwnerEvent& event : owner.events) {
      if (event.entered) ids.push_back(event.id);
    }
    return ids;
  };
  for (const Walk& walk : walks) {
    SCOPED_TRACE(walk.what);
    TestOwner owner;
    std::unique_ptr<PlayerStateMashine> machine(CreateStateMashine(walk.kind));
    ASSERT_NE(machine, nullptr);
    machine->SetOwner(&owner);
    machine->StartById(walk.start, walk.targetAtFrame.at(0));
    owner.events.clear();
    FileChunk saved(engine::savechunks::CreateGrowingRootChunk());
    TestOwner loadedOwner;
    std::unique_ptr<PlayerStateMashine> loaded;
    for (int frame = 0; frame < walk.frames; ++frame) {
      if (frame == kSaveAt) {
        machine->Save(&saved);
        loaded.reset(CreateStateMashine(walk.kind));
        ISGChunk* root = saved.GetChunk();
        FileChunk in(engine::savechunks::OpenRootChunk(root->GetSize(), engine::savechunks::GetRootBytes(root)));
        loaded->Load(&in);
        loaded->SetOwner(&loadedOwner);
        loadedOwner.events = owner.events;
      }
      Frames(1);
      for (PlayerStateMashine* m : {machine.get(), loaded.get()}) {
        if (!m) continue;
        if (auto target = walk.targetAtFrame.find(frame); target != walk.targetAtFrame.end() && frame > 0) {
          m->SetTargetById(target->second);
        }
        m->AdvanceTime(kFrame);
        m->Update();
      }
    }
    EXPECT_EQ(enteredIds(owner), walk.entered);
    EXPECT_EQ(loadedOwner.events, owner.events) << "the loaded walk went on as the saved one";
    EXPECT_EQ(loaded->GetStateId(), machine->GetStateId());
    EXPECT_EQ(loaded->GetProgress(), machine->GetProgress());
  }
}

// A gun's hand in the running game: started armed, as the aiming
// controllers start it, it hides, shows, reloads, fires three times and
// hides again, frame by frame, each state left before the next is entered.
TEST_F(BeingStatesGameTest, AGunsHandHidesShowsReloadsFiresThreeTimesAndHidesFrameByFrame) {
  CopyBundledData();
  BootAsTheProgram();
  Frames(2);
  PlayerStateMashine* stored = nullptr;
  // The first of the two reporting the gun's kind: the melee gun's comes later.
  for (PlayerStateMashine* machine : GetObjectPropertiesStore().GetStateMashines()) {
    if (machine->GetKind() == 3 && !stored) stored = machine;
  }
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->GetStateCount(), 132u);

  TestOwner owner;
  // The routing states name no animation; the others play a quarter second.
  for (int32_t id : {0, 1, 2, 12, 90, 92, 1025, 1036}) owner.lengths[id] = 0.0f;
  owner.scale = 0.25f;
  std::unique_ptr<PlayerStateMashine> gun(CreateStateMashine(3));
  EXPECT_EQ(gun->FindState(1), stored->FindState(1)) << "the store's table";
  gun->SetOwner(&owner);
  gun->StartById(1, 1);
  owner.events.clear();
  const auto enteredCount = [&owner](int32_t id) {
    int count = 0;
    for (const OwnerEvent& event : owner.events) count += event.entered && event.id == id;
    return count;
  };
  // Each step's target holds until its state has been entered so often: the
  // third shot's begin, then the armed node again.
  const struct {
    int32_t target;
    int32_t until;
    int times;
  } steps[] = {{0, 0, 1}, {1, 1, 1}, {23, 23, 1}, {1, 1, 2}, {31, 30, 3}, {1, 1, 3}, {0, 0, 2}};
  int frames = 0;
  for (const auto& step : steps) {
    gun->SetTargetById(step.target);
    while (enteredCount(step.until) < step.times && frames < 2000) {
      Frames(1);
      gun->AdvanceTime(kFrame);
      gun->Update();
      ++frames;
    }
  }
  std::vector<int32_t> entered, left;
  for (const OwnerEvent& event : owner.events) (event.entered ? entered : left).push_back(event.id);
  EXPECT_EQ(entered, (std::vector<int32_t>{6, 7, 0,                       // hide
                                           4, 5, 1,                       // show
                                           22, 23, 24, 1,                 // reload
                                           12, 30, 31, 12, 30, 31, 12, 30, 31,  // three shots
                                           32, 1,                         // the last one's end
                                           6, 7, 0}));                    // hide
  ASSERT_EQ(left.size(), entered.size());
  EXPECT_EQ(left.front(), 1);
  for (size_t i = 1; i < left.size(); ++i) EXPECT_EQ(left[i], entered[i - 1]) << i;
  EXPECT_LT(frames, 2000);
}

// The melee gun's hand chains two hits and breaks the second off; the
// lasso's throws, prepared, and lands armed in the other variant.
TEST_F(BeingStatesGameTest, AMeleeComboBreaksOffAndALassoThrowSwitchesTheVariantFrameByFrame) {
  CopyBundledData();
  BootAsTheProgram();
  Frames(2);
  const struct {
    const char* what;
    int32_t kind;
    std::vector<std::pair<int32_t, int32_t>> steps;  // target, then the state that ends the step
    std::vector<int32_t> entered;
  } walks[] = {
      {"two hits and a break-off", 6, {{100, 100}, {109, 109}, {111, 111}, {1, 1}}, {12, 99, 100, 108, 109, 110, 111, 1}},
      {"a throw into the other variant", 7, {{71, 72}, {1025, 1025}}, {15, 16, 18, 19, 14, 70, 71, 72, 1025}},
  };
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.what);
    TestOwner owner;
    for (int32_t id : {0, 1, 2, 12, 14, 1025, 1036}) owner.lengths[id] = 0.0f;
    owner.scale = 0.25f;
    std::unique_ptr<PlayerStateMashine> hand(CreateStateMashine(walk.kind));
    ASSERT_NE(hand, nullptr);
    hand->SetOwner(&owner);
    hand->StartById(1, 1);
    owner.events.clear();
    int frames = 0;
    for (const auto& [target, until] : walk.steps) {
      hand->SetTargetById(target);
      while (hand->GetStateId() != until && frames < 2000) {
        Frames(1);
        hand->AdvanceTime(kFrame);
        hand->Update();
        ++frames;
      }
    }
    std::vector<int32_t> entered, left;
    for (const OwnerEvent& event : owner.events) (event.entered ? entered : left).push_back(event.id);
    EXPECT_EQ(entered, walk.entered);
    ASSERT_EQ(left.size(), entered.size());
    for (size_t i = 1; i < left.size(); ++i) EXPECT_EQ(left[i], entered[i - 1]) << i;
  }
}

}  // namespace
}  // namespace being_game_test
