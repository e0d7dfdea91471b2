// The fight bookkeeping: what a save keeps and how its two presence flags
// read (the firing position's says absent, the lean's present), the side a
// loaded lean takes, the seek chance from the behaviour preset, and the fire
// animation index.
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "games/RoriRUR/Game/AI/BehaviorPreset.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace {

// Tests built on this class pass a record through an in-memory save. Image writes it as one child
// chunk of a growing root and returns the raw bytes, and Read opens such bytes again and loads
// them into a record the caller supplies. Because Read takes an existing record, a test can choose
// what state the load starts from.
class FightDataSaveTest : public rorirur_test::SaveTest {
 protected:
  static std::vector<uint8_t> Image(const FightData& data) {
    std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
    {
      // The inner block destroys the FileChunk before the root's bytes and size are read.
      FileChunk file(engine::savechunks::CreateChunk(root.get(), 1));
      data.Save(&file);
    }
    const uint8_t* bytes = engine::savechunks::GetRootBytes(root.get());
    // The bytes are copied out because the root chunk is destroyed when this function returns.
    return std::vector<uint8_t>(bytes, bytes + root->GetSize());
  }
  static void Read(FightData& data, const std::vector<uint8_t>& image) {
    std::unique_ptr<ISGChunk> in(engine::savechunks::OpenRootChunk(static_cast<int>(image.size()), image.data()));
    // The root is declared before the file, so it is destroyed after it and outlasts the load that
    // reads through it.
    FileChunk file(engine::savechunks::OpenChunk(in.get()));
    data.Load(&file);
  }
};

TEST_F(FightDataSaveTest, ASaveKeepsTheFightsStateAndItsFiringPositionAndLean) {
  FightData saved;
  saved.m_FightPhase = 3;
  saved.m_Counter = 7;
  saved.m_SideSign = 1;
  saved.m_bFreshFight = false;
  saved.m_fNodeChangeTime = 12.5f;
  saved.m_vProgressAnchor = vec3(1, 2, 3);
  saved.m_fGrenadeDecisionUntil = 40.0f;
  saved.m_DuckFightIndex = 4;
  saved.m_vLeanTarget = vec3(5, 6, 7);
  saved.SetFiringPosition(vec3(10, 0, 20));
  // The side is saved as false on purpose: the loaded record reads true below, so that value
  // cannot be a copy of this one.
  saved.SetChosenLean(vec3(1, 0, 0), vec3(2, 0, 0), false);
  // The address serves only as a non-null marker. The test does not use it as an object, it just
  // expects null in the loaded record.
  saved.m_InitialNode = reinterpret_cast<IGSObject*>(&saved);  // never saved
  saved.m_bCoverCheckResult = true;                             // never saved
  FightData loaded;
  Read(loaded, Image(saved));
  EXPECT_EQ(loaded.m_FightPhase, 3);
  EXPECT_EQ(loaded.m_Counter, 7);
  EXPECT_EQ(loaded.m_SideSign, 1);
  EXPECT_FALSE(loaded.m_bFreshFight);
  EXPECT_EQ(loaded.m_fNodeChangeTime, 12.5f);
  EXPECT_EQ(loaded.m_vProgressAnchor.z, 3.0f);
  EXPECT_EQ(loaded.m_fGrenadeDecisionUntil, 40.0f);
  EXPECT_EQ(loaded.m_DuckFightIndex, 4);
  EXPECT_EQ(loaded.m_vLeanTarget.y, 6.0f);
  // The getter returns a pointer that is null when no position is set, so the assertion has to
  // stop the test before the next line dereferences it.
  ASSERT_NE(loaded.GetFiringPosition(), nullptr);
  EXPECT_EQ(loaded.GetFiringPosition()->z, 20.0f);
  ASSERT_NE(loaded.GetChosenLean(), nullptr);
  EXPECT_EQ(loaded.GetChosenLean()->second.x, 2.0f);
  EXPECT_TRUE(loaded.GetChosenLean()->side) << "a lean the load makes takes the flagged side";
  EXPECT_EQ(loaded.m_InitialNode, nullptr);
  EXPECT_FALSE(loaded.m_bCoverCheckResult);
}

TEST_F(FightDataSaveTest, ASaveWithoutPositionOrLeanClearsThemAndAKeptLeanKeepsItsSide) {
  FightData empty;
  const std::vector<uint8_t> none = Image(empty);
  FightData loaded;
  // Both are set before the load, so the nulls below show that loading cleared them and not merely
  // that it left a fresh record alone.
  loaded.SetFiringPosition(vec3(1, 1, 1));
  loaded.SetChosenLean(vec3(), vec3(), false);
  Read(loaded, none);
  EXPECT_EQ(loaded.GetFiringPosition(), nullptr);
  EXPECT_EQ(loaded.GetChosenLean(), nullptr);
  // The lean's side is not saved: one already there keeps its own.
  FightData leaning;
  leaning.SetChosenLean(vec3(3, 0, 0), vec3(4, 0, 0), true);
  FightData kept;
  kept.SetChosenLean(vec3(), vec3(), false);
  // The image holds a lean with side true, while the target already has one with side false. The
  // points are overwritten, so first.x becomes 3, but the side stays false. In the test above the
  // target had no lean and the side came out true.
  Read(kept, Image(leaning));
  ASSERT_NE(kept.GetChosenLean(), nullptr);
  EXPECT_EQ(kept.GetChosenLean()->first.x, 3.0f);
  EXPECT_FALSE(kept.GetChosenLean()->side);
}

// The chance is 50 times the modifier, held within 0 to 100, and no preset counts as a modifier of
// 1. A modifier of 2.5 gives 125 and is cut to 100, and -0.5 gives -25 and is raised to 0. With
// 0.999 the product is 49.95 and the result 49, so the fraction is dropped, not rounded.
TEST(FightDataTest, TheSeekChanceIsHalfTheScaledPresetWithinAHundred) {
  EXPECT_EQ(GetSeekEnemyChance(nullptr), 50);
  struct Case {
    float mod;
    int chance;
  };
  for (const Case& c : {Case{1.0f, 50}, Case{2.5f, 100}, Case{-0.5f, 0}, Case{0.999f, 49}, Case{1.5f, 75}}) {
    BehaviorPreset preset;
    preset.m_SeekEnemyProbMod = c.mod;
    EXPECT_EQ(GetSeekEnemyChance(&preset), c.chance) << c.mod;
  }
}

// The expected values fit 4 * kind - 174, plus 1 for the second and plus 2 for the alternate while
// the kind is below 110. Kind 50 with both gives 200 - 174 + 1 + 2 = 29. Kind 109 with the
// alternate gives 262 + 2 = 264, and kind 110 gives a plain 266.
TEST(FightDataTest, TheFireAnimationCountsFourAKindWithTheSecondAndTheAlternateBelow110) {
  EXPECT_EQ(GetFireAnimIndex(50, false, false), 26);
  EXPECT_EQ(GetFireAnimIndex(50, true, false), 27);
  EXPECT_EQ(GetFireAnimIndex(50, true, true), 29);
  EXPECT_EQ(GetFireAnimIndex(109, false, true), 264);
  EXPECT_EQ(GetFireAnimIndex(110, false, true), 266) << "no alternate from 110 on";
  EXPECT_EQ(GetFireAnimIndex(-3, false, true), -184) << "every kind below 110, negative too";
}

TEST(FightDataTest, TakingANodeDropsTheFiringPositionAndAFreshPositionIsNoLongerStale) {
  FightData data;
  data.SetFiringPosition(vec3(1, 2, 3));
  FightNode fightNode;
  fightNode.SetWorldPosition(vec3(40, 0, 50));
  IGSObject* const node = &fightNode;
  data.SetFightNode(node);
  EXPECT_EQ(data.GetFiringPosition(), nullptr);
  EXPECT_EQ(data.GetFightNode(), node);
  // The node works its spot out afresh: its own place, computed long ago.
  EXPECT_EQ(fightNode.GetStoredDestination().z, 50.0f);
  EXPECT_EQ(fightNode.GetDestinationTime(), -100.0f);
  // The return value is the opposite of the argument: it tells whether a new position is needed,
  // matching m_bNeedNewFiringPosition after the first call.
  EXPECT_FALSE(data.SetFiringPositionFresh(true));
  EXPECT_FALSE(data.m_bNeedNewFiringPosition);
  EXPECT_TRUE(data.SetFiringPositionFresh(false));
  data.m_ObjectSlots[4] = node;
  data.m_Route = {node, nullptr};
  // One call has to clear the object from the slots, the fight node and the route alike, so that
  // no stale pointer stays in any of the three. Route entries are nulled in place, not erased.
  data.ForgetObject(node);
  EXPECT_EQ(data.m_ObjectSlots[4], nullptr);
  EXPECT_EQ(data.GetFightNode(), nullptr);
  EXPECT_EQ(data.m_Route, (std::vector<IGSObject*>{nullptr, nullptr})) << "the route keeps its length";
}

}  // namespace
