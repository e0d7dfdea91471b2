// The fixed-size pool: whole blocks carved into items, the free list, the
// double-free guard and the release of every block with the last item.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "foundation/FixedPool.h"

namespace {

constexpr size_t kItem = 24;
constexpr uint32_t kPerBlock = 100;

TEST(FixedPoolTest, TheFirstItemCarvesOneBlockAndLeavesTheRestFreeInAddressOrder) {
  FixedPool pool;
  auto* first = static_cast<std::byte*>(pool.Allocate(kItem, kPerBlock));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pool.BlockCount(), 1u);
  // The block holds 100 items and one is out, which leaves 99.
  EXPECT_EQ(pool.FreeCount(), 99u);
  EXPECT_EQ(pool.LiveCount(), 1u);
  EXPECT_EQ(static_cast<std::byte*>(pool.Allocate(kItem, kPerBlock)), first + kItem) << "items follow in the block";
}

TEST(FixedPoolTest, BlocksGrowOnlyWhenTheFreeListRunsDryAndAllGoWithTheLastItem) {
  FixedPool pool;
  std::vector<void*> items;
  // One item more than a block holds forces a second block: 200 items carved, 101 out, 99 free.
  for (uint32_t i = 0; i < kPerBlock + 1; ++i) items.push_back(pool.Allocate(kItem, kPerBlock));
  EXPECT_EQ(pool.BlockCount(), 2u);
  EXPECT_EQ(pool.FreeCount(), kPerBlock - 1);
  EXPECT_EQ(std::set<void*>(items.begin(), items.end()).size(), items.size()) << "no item handed out twice";
  // The last item is held back on purpose. Writing i + 1 < size avoids subtracting from an
  // unsigned size.
  for (size_t i = 0; i + 1 < items.size(); ++i) ASSERT_TRUE(pool.Free(items[i]));
  EXPECT_EQ(pool.BlockCount(), 2u) << "blocks stay while one item is out";
  // Freeing the last live item drops both blocks, so the free count falls to 0 and not to 200.
  ASSERT_TRUE(pool.Free(items.back()));
  EXPECT_EQ(pool.BlockCount(), 0u);
  EXPECT_EQ(pool.FreeCount(), 0u);
  EXPECT_NE(pool.Allocate(kItem, kPerBlock), nullptr);
  EXPECT_EQ(pool.BlockCount(), 1u) << "the next item starts a new block";
}

TEST(FixedPoolTest, AnItemFreedTwiceOrNeverHandedOutIsRefusedAndChangesNothing) {
  FixedPool pool;
  void* a = pool.Allocate(kItem, kPerBlock);
  void* b = pool.Allocate(kItem, kPerBlock);
  ASSERT_TRUE(pool.Free(a));
  // Two items out of 100 were taken and one came back, so this is 99.
  const uint32_t freeBefore = pool.FreeCount();
  EXPECT_FALSE(pool.Free(a));
  EXPECT_FALSE(pool.Free(nullptr));
  int stranger = 0;
  // An address that the pool never handed out must be refused without touching the free list.
  EXPECT_FALSE(pool.Free(&stranger));
  EXPECT_EQ(pool.FreeCount(), freeBefore);
  EXPECT_EQ(pool.LiveCount(), 1u);
  // The free list still hands each item out once: 99 fresh ones, then a block.
  std::set<void*> handed{b};
  // The set starts with b, which is still out. Had the second Free linked a into the list again,
  // the same address would come back twice and the insert would fail.
  for (uint32_t i = 0; i < freeBefore; ++i) ASSERT_TRUE(handed.insert(pool.Allocate(kItem, kPerBlock)).second);
  EXPECT_EQ(pool.BlockCount(), 1u);
}

TEST(FixedPoolTest, ClearSaysWhetherThereWasABlock) {
  FixedPool pool;
  EXPECT_FALSE(pool.Clear());
  pool.Allocate(kItem, 4);
  // Clear drops the block although its item was never freed, so pointers still held by a caller
  // dangle afterwards.
  EXPECT_TRUE(pool.Clear());
  EXPECT_EQ(pool.LiveCount(), 0u);
  EXPECT_FALSE(pool.Clear());
}

}  // namespace
