#include "platform/engine/physics/geom_box_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<uint32_t> BruteForce(const std::vector<CGeomBoxTree::SBox>& boxes, const double* q) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < boxes.size(); ++i) {
    const double* b = boxes[i].v;
    if (!(b[0] > q[1] || b[1] < q[0] || b[2] > q[3] || b[3] < q[2] || b[4] > q[5] || b[5] < q[4])) out.push_back(i);
  }
  return out;
}

CGeomBoxTree::SBox Around(const std::vector<CGeomBoxTree::SBox>& boxes) {
  CGeomBoxTree::SBox around = boxes.front();
  for (const auto& box : boxes) {
    for (int axis = 0; axis < 3; ++axis) {
      around.v[2 * axis] = std::min(around.v[2 * axis], box.v[2 * axis]);
      around.v[2 * axis + 1] = std::max(around.v[2 * axis + 1], box.v[2 * axis + 1]);
    }
  }
  return around;
}

// Whatever the boxes (spread, stacked on one spot, touching the query at an
// edge), a query finds exactly the boxes a test of every one finds, in order,
// and the tree reaches just the queries that meet the box around them all.
TEST(GeomBoxTreeTest, AQueryFindsExactlyTheBoxesATestOfEveryOneFinds) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> place(-100.0, 100.0), size(0.0, 6.0);
  const auto spread = [&](size_t count) {
    std::vector<CGeomBoxTree::SBox> boxes(count);
    for (auto& box : boxes) {
      for (int axis = 0; axis < 3; ++axis) {
        box.v[2 * axis] = place(random);
        box.v[2 * axis + 1] = box.v[2 * axis] + size(random);
      }
    }
    return boxes;
  };
  std::vector<CGeomBoxTree::SBox> onOneSpot(300, CGeomBoxTree::SBox{{1, 2, 1, 2, 1, 2}});
  std::vector<CGeomBoxTree::SBox> grid;
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 40; ++j) grid.push_back(CGeomBoxTree::SBox{{2.0 * i, 2.0 * i + 1, 0, 1, 2.0 * j, 2.0 * j + 1}});
  }
  const struct {
    const char* name;
    std::vector<CGeomBoxTree::SBox> boxes;
  } cases[] = {{"none", {}}, {"one", spread(1)}, {"a few", spread(7)}, {"many", spread(5000)},
               {"all on one spot", onOneSpot}, {"a grid", grid}};
  for (const auto& c : cases) {
    CGeomBoxTree tree;
    tree.Build(c.boxes);
    EXPECT_EQ(tree.Size(), c.boxes.size()) << c.name;
    std::vector<CGeomBoxTree::SBox> queries = spread(200);
    // Touching counts: a query ending where a grid box starts meets it.
    queries.push_back(CGeomBoxTree::SBox{{-5, 2, -5, 0, -5, 0}});
    queries.push_back(CGeomBoxTree::SBox{{1, 1, 1, 1, 1, 1}});
    queries.push_back(CGeomBoxTree::SBox{{-1e9, 1e9, -1e9, 1e9, -1e9, 1e9}});
    for (const auto& query : queries) {
      std::vector<uint32_t> found{12345};
      tree.Query(query.v, found);
      std::vector<uint32_t> expected{12345};
      const std::vector<uint32_t> brute = BruteForce(c.boxes, query.v);
      expected.insert(expected.end(), brute.begin(), brute.end());
      ASSERT_EQ(found, expected) << c.name << ": what was in the list stays first";
      // The tree reaches a query exactly when the box around all its boxes meets it.
      ASSERT_EQ(tree.Reaches(query.v), !c.boxes.empty() && !BruteForce({Around(c.boxes)}, query.v).empty()) << c.name;
    }
  }
}

// A tree is kept only for exactly the boxes it was built from: the least
// move of one box, one more box or a box fewer asks for a build.
TEST(GeomBoxTreeTest, ATreeIsBuiltFromTheseBoxesOnlyWhenEveryBoxIsTheSameToTheBit) {
  std::vector<CGeomBoxTree::SBox> boxes;
  for (int i = 0; i < 20; ++i) boxes.push_back(CGeomBoxTree::SBox{{1.0 * i, 1.0 * i + 0.5, 0, 1, 0, 1}});
  CGeomBoxTree tree;
  EXPECT_TRUE(tree.BuiltFrom({}));
  EXPECT_FALSE(tree.BuiltFrom(boxes));
  tree.Build(boxes);
  EXPECT_TRUE(tree.BuiltFrom(boxes));
  std::vector<CGeomBoxTree::SBox> moved = boxes;
  moved[13].v[3] = std::nextafter(moved[13].v[3], 2.0);
  std::vector<CGeomBoxTree::SBox> negativeZero = boxes;
  negativeZero[0].v[0] = -0.0;
  std::vector<CGeomBoxTree::SBox> fewer(boxes.begin(), boxes.end() - 1);
  std::vector<CGeomBoxTree::SBox> more = boxes;
  more.push_back(boxes.back());
  for (const auto* other : {&moved, &negativeZero, &fewer, &more}) EXPECT_FALSE(tree.BuiltFrom(*other));
  tree.Build(moved);
  EXPECT_TRUE(tree.BuiltFrom(moved));
  EXPECT_FALSE(tree.BuiltFrom(boxes));
}

}  // namespace
