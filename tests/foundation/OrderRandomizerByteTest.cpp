/*
 * Checks a bag that hands out the indices 0 to size - 1 in random order and refills itself when it
 * runs empty, and checks its saved form. The fixture seeds the shared random generator before each
 * test, so the draws are repeatable. Its helpers turn a bag into bytes, build such bytes by hand
 * and load them back. A save holds the number of undrawn entries, the size and then the undrawn
 * indices, one byte each.
 */
#include "foundation/OrderRandomizerByte.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "foundation/Random.h"
#include "platform/engine/save/save_chunks.h"

namespace {

class OrderRandomizerByteTest : public ::testing::Test {
 protected:
  void SetUp() override { RandomSetSeed(1234); }

  // The bytes belong to the root chunk, so they are copied into the vector before the chunk is
  // destroyed on return. The pointer is fetched after saving, when the chunk has its final size.
  static std::vector<uint8_t> Saved(const OrderRandomizerByte& bag) {
    std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
    bag.Save(*root);
    const uint8_t* bytes = engine::savechunks::GetRootBytes(root.get());
    return std::vector<uint8_t>(bytes, bytes + root->GetSize());
  }

  // A save written value by value, so a test can hand the loader any counts.
  static std::vector<uint8_t> Bytes(const std::vector<int>& values) {
    std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
    for (int v : values) root->WriteByte(static_cast<uint8_t>(v));
    const uint8_t* bytes = engine::savechunks::GetRootBytes(root.get());
    return std::vector<uint8_t>(bytes, bytes + root->GetSize());
  }

  static bool Load(OrderRandomizerByte& bag, const std::vector<uint8_t>& bytes) {
    std::unique_ptr<ISGChunk> root(
        engine::savechunks::OpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
    return bag.Load(*root);
  }
};

// Size 1 is left out because its only index has to repeat. Size 126 is the largest that holds
// data, as 127 is refused in the next test.
TEST_F(OrderRandomizerByteTest, EachCycleHandsOutEveryIndexOnceAndNeverRepeatsAcrossARefill) {
  for (int size : {2, 3, 4, 126}) {
    OrderRandomizerByte bag(size);
    // No index is -1, so the very first draw passes the repeat check.
    int previous = -1;
    for (int cycle = 0; cycle < 50; ++cycle) {
      std::set<int> seen;
      for (int i = 0; i < size; ++i) {
        const int drawn = bag.Draw();
        ASSERT_LT(drawn, size);
        if (i == 0) {
          EXPECT_NE(drawn, previous) << "size " << size << " cycle " << cycle;
        }
        // As many distinct draws as the size, each below it, mean that every index came up once in
        // the cycle.
        EXPECT_TRUE(seen.insert(drawn).second) << "size " << size << " drew " << drawn << " twice";
        previous = drawn;
      }
    }
  }
}

TEST_F(OrderRandomizerByteTest, DegenerateSizes) {
  struct Case { int size; int count; int answer; };
  // A size outside 1 to 126 gives a bag without data: its count is 0 and every draw answers 255,
  // which can never be a real index.
  const Case cases[] = {{1, 1, 0}, {0, 0, 255}, {127, 0, 255}, {-1, 0, 255}};
  for (const Case& c : cases) {
    OrderRandomizerByte bag(c.size);
    EXPECT_EQ(bag.GetCount(), c.count) << c.size;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bag.Draw(), c.answer) << c.size;
  }
}

TEST_F(OrderRandomizerByteTest, SavedBagLoadsIntoTheSameDraws) {
  OrderRandomizerByte bag(5);
  bag.Draw();
  bag.Draw();
  const std::vector<uint8_t> saved = Saved(bag);
  // The target starts without data, so whatever it holds afterwards came from the save.
  OrderRandomizerByte loaded(0);
  ASSERT_TRUE(Load(loaded, saved));
  EXPECT_EQ(loaded.GetCount(), 5);
  EXPECT_EQ(loaded.GetRemaining(), 3);
  EXPECT_EQ(Saved(loaded), saved);
  // Refills use the shared generator. Its state is put back before the second run, so both bags
  // see the same random numbers. Twelve draws cover the 3 entries left, a full refill of 5 and 4
  // more of the next.
  const uint64_t state = rnd::GetState();
  std::vector<int> a, b;
  for (int i = 0; i < 12; ++i) a.push_back(bag.Draw());
  rnd::SetState(state);
  for (int i = 0; i < 12; ++i) b.push_back(loaded.Draw());
  EXPECT_EQ(a, b);
}

TEST_F(OrderRandomizerByteTest, BagWithoutDataSavesTheNoneSizeAndLoadsEmpty) {
  OrderRandomizerByte none(200);
  EXPECT_EQ(Saved(none), Bytes({0, 255}));
  // The target holds four entries beforehand, so loading has to drop them to end up empty.
  OrderRandomizerByte bag(4);
  ASSERT_TRUE(Load(bag, Saved(none)));
  EXPECT_EQ(bag.GetCount(), 0);
  EXPECT_EQ(bag.Draw(), 255);
}

TEST_F(OrderRandomizerByteTest, BadSavesAreRefusedAndLeaveTheBagAsItWas) {
  // The first value is the undrawn count, the second the size, and the rest are the undrawn
  // indices. The count is read as a signed byte, so 200 means -56.
  const std::vector<std::vector<int>> bad = {
      {3, 2, 0, 1, 1},    // more undrawn entries than the bag holds
      {0, 127},           // size past the largest bag
      {2, 4, 0, 4},       // an index past the size
      {3, 4, 0, 1},       // fewer entries stored than remaining
      {1, 255},           // undrawn entries in a bag without data
      {200, 4},           // a negative remaining
      {1},                // no size at all
  };
  for (const auto& values : bad) {
    OrderRandomizerByte bag(3);
    // One draw leaves the bag partly used, so a failed load that reset or refilled it would show
    // up in the saved bytes.
    bag.Draw();
    const std::vector<uint8_t> before = Saved(bag);
    EXPECT_FALSE(Load(bag, Bytes(values))) << values.size();
    EXPECT_EQ(Saved(bag), before);
  }
}

}  // namespace
