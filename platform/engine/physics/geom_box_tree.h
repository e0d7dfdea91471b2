#pragma once
// Engine-internal: a bounding-box tree over a set of geoms that stand still
// (a level's simple objects, the many boxes of one placed object), so that a
// trace or a step meets the few whose boxes reach it instead of walking them
// all. Built at once from the boxes as ODE gives them; whoever moves one of
// the geoms builds it again.

#include <cstdint>
#include <vector>

class CGeomBoxTree {
 public:
  // Below this many geoms a plain walk costs less than the tree.
  static constexpr size_t kWorthwhile = 16;

  // ODE's order: min x, max x, min y, max y, min z, max z.
  struct SBox {
    double v[6];
  };

  // Item i stands for boxes[i].
  void Build(const std::vector<SBox>& boxes);
  // Whether the tree was built from exactly these boxes, bit for bit: a
  // build from them again would give the same tree.
  bool BuiltFrom(const std::vector<SBox>& boxes) const;
  void Clear();
  size_t Size() const { return boxes_.size(); }
  bool Empty() const { return boxes_.empty(); }
  // Appends the items whose boxes meet `box` (touching counts, as in ODE)
  // to `out`, in item order.
  void Query(const double* box, std::vector<uint32_t>& out) const;
  // Whether a query for `box` could find anything at all: it meets the box
  // around every item. Read inline, where many boxes ask many trees.
  bool Reaches(const double* box) const {
    if (nodes_.empty()) return false;
    const double* all = nodes_.front().box;
    return !(all[0] > box[1] || all[1] < box[0] || all[2] > box[3] || all[3] < box[2] || all[4] > box[5] ||
             all[5] < box[4]);
  }
  // Whatever stands for the geoms' places when the tree was built.
  uint64_t stamp = 0;

 private:
  struct SNode {
    double box[6];
    // A leaf holds items_[first, first + count); an inner node has
    // count 0 and its children at `first` and `second`.
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t second = 0;
  };
  void BuildNode(uint32_t node, uint32_t begin, uint32_t end, uint32_t depth);

  std::vector<SBox> boxes_;
  std::vector<uint32_t> items_;
  std::vector<SNode> nodes_;
  mutable std::vector<uint32_t> stack_;
};
