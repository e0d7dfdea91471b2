// The pools behind the trees: growth by a block, the full give-back that
// keeps one block, and blocks that cannot be had.

#include <cstdlib>
#include <vector>

#include "tests/scripting/Expressions/ExpressionTestSupport.h"

namespace parser::test {
namespace {

// Installed as the block allocator, it answers null to every request, which a pool must take as no
// memory.
void* RefuseBlock(std::size_t) { return nullptr; }

// The node pool is a single shared instance, so its counts carry over from one case to the next.
// Cases start with no live node, and the raw cells they take are kept in taken_ until given back.
class NodePoolTest : public ExpressionTest {
 protected:
  void SetUp() override {
    ExpressionTest::SetUp();
    ASSERT_EQ(pool().live(), 0) << "these cases need every node given back";
  }
  // A failed assertion leaves a case early, so the allocator is restored and the cells are
  // returned here, whatever point the case reached.
  void TearDown() override {
    SetPoolBlockAllocator(nullptr);
    for (void* cell : taken_) node_pool::give_back(cell);
    taken_.clear();
    ExpressionTest::TearDown();
  }
  static node_pool& pool() { return node_pool::instance(); }
  void Take(int n) {
    for (int i = 0; i < n; ++i) {
      void* cell = pool().take();
      ASSERT_NE(cell, nullptr);
      taken_.push_back(cell);
    }
  }
  // Takes every free cell, so the next take needs a block.
  void Exhaust() { Take(pool().free_cells()); }

  std::vector<void*> taken_;
};

TEST_F(NodePoolTest, TheLastGiveBackLeavesOneFullBlock) {
  // Starting with no live node, this fills three blocks to the last cell.
  Take(3 * node_pool::kCellsPerBlock);
  EXPECT_EQ(pool().blocks(), 3);
  for (void* cell : taken_) node_pool::give_back(cell);
  // Without this, TearDown would give the same cells back a second time.
  taken_.clear();
  EXPECT_EQ(pool().live(), 0);
  EXPECT_EQ(pool().blocks(), 1);
  EXPECT_EQ(pool().free_cells(), node_pool::kCellsPerBlock);
}

TEST_F(NodePoolTest, TheTakeAfterAFullBlockGrowsASecond) {
  Take(node_pool::kCellsPerBlock);
  // A block filled exactly asks for no other; growth waits for the take that finds no free cell.
  EXPECT_EQ(pool().blocks(), 1);
  Take(1);
  EXPECT_EQ(pool().blocks(), 2);
}

TEST_F(NodePoolTest, ListCellsComeFromTheirOwnPoolAndShrinkToOneBlock) {
  ASSERT_EQ(GetCellPoolStats(statement_cells()).live, 0);
  {
    node_list list(statement_cells());
    // At 256 cells a block, 768 appends fill three blocks. The items are null because only the
    // cells matter.
    for (int i = 0; i < 3 * 256; ++i) ASSERT_TRUE(list.append(nullptr));
    EXPECT_EQ(GetCellPoolStats(statement_cells()).blocks, 3);
    list.free_nodes();
    const cell_pool_stats stats = GetCellPoolStats(statement_cells());
    EXPECT_EQ(stats.live, 0);
    EXPECT_EQ(stats.blocks, 1);
    EXPECT_EQ(stats.free_cells, 256);
    EXPECT_EQ(list.count(), 0);
  }
  EXPECT_EQ(GetCellPoolStats(statement_cells()).users, 0) << "the pool goes with its last list";
}

TEST_F(NodePoolTest, ARefusedBlockFailsTheMakeAndReleasesWhatItWasGiven) {
  node_exp* a = I(1);
  node_exp* b = I(2);
  // Built while cells can still be had, since the tree is used below after the pool runs dry.
  node_expr<int32_t>* sum = As<int32_t>(Op(kOpAdd, kInt, I(3), I(4)));
  Exhaust();
  SetPoolBlockAllocator(&RefuseBlock);
  const int failures = pool().failures();
  const int live = pool().live();

  EXPECT_EQ(make<node_val<int32_t>>(5), nullptr);
  // The call owns its operands even when it fails, so a and b must not be touched after it.
  EXPECT_EQ(MakeOperator(OperatorClassId(3, kInt, kOpAdd, kInt, kInt), a, b), nullptr);
  EXPECT_EQ(pool().live(), live - 2) << "the operands were released, not leaked";
  // Otherwise to_value and fold would find these cells free and succeed.
  Exhaust();  // the two cells just given back
  EXPECT_EQ(sum->to_value(false, nullptr), nullptr);
  EXPECT_EQ(sum->fold(false), sum) << "a fold that cannot make its constant keeps the tree";
  EXPECT_GE(pool().failures(), failures + 3);
  int32_t out = 0;
  // Evaluating needs no new node, so the kept tree still gives 3 + 4 = 7.
  sum->evaluate(&out, nullptr);
  EXPECT_EQ(out, 7);

  SetPoolBlockAllocator(nullptr);
  sum->release();
}

TEST_F(NodePoolTest, ARefusedListBlockFailsTheAppend) {
  node_list list(parameter_cells());
  SetPoolBlockAllocator(&RefuseBlock);
  EXPECT_FALSE(list.append(nullptr)) << "a fresh list pool has no block to give";
  EXPECT_EQ(list.count(), 0);
  SetPoolBlockAllocator(nullptr);
  // The failed append left the list usable, so the same call works once blocks can be had.
  EXPECT_TRUE(list.append(nullptr));
  EXPECT_EQ(list.count(), 1);
}

}  // namespace
}  // namespace parser::test
