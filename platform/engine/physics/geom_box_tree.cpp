/*
 * Finds which of a set of axis-aligned boxes meet a query box, without testing each one. Build
 * copies the boxes and splits their indices into a binary tree; Query walks down from node 0,
 * drops subtrees whose bounds miss, and tests the boxes in the leaves it reaches. Results are
 * indices into the vector given to Build, so they hold only while the caller's own list keeps that
 * order.
 */
#include "platform/engine/physics/geom_box_tree.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

constexpr uint32_t kTreeLeafItems = 8;

// Boxes are min, max pairs per axis. Touching faces count as meeting, since only a strict gap
// separates.
bool TreeBoxesMeet(const double* a, const double* b) {
  return !(a[0] > b[1] || a[1] < b[0] || a[2] > b[3] || a[3] < b[2] || a[4] > b[5] || a[5] < b[4]);
}

}  // namespace

void CGeomBoxTree::Clear() {
  boxes_.clear();
  items_.clear();
  nodes_.clear();
  stamp = 0;
}

// Compares bytes, not values: 0.0 against -0.0 reads as a change, which costs no more than a
// rebuild.
bool CGeomBoxTree::BuiltFrom(const std::vector<SBox>& boxes) const {
  return boxes.size() == boxes_.size() &&
         (boxes.empty() || std::memcmp(boxes.data(), boxes_.data(), boxes.size() * sizeof(SBox)) == 0);
}

void CGeomBoxTree::Build(const std::vector<SBox>& boxes) {
  boxes_ = boxes;
  items_.resize(boxes_.size());
  std::iota(items_.begin(), items_.end(), 0u);
  nodes_.clear();
  if (boxes_.empty()) return;
  // Only an estimate: 36 boxes reserve 10 nodes but split 18, 9, then 4 and 5, making 15.
  nodes_.reserve(2 * (boxes_.size() / kTreeLeafItems) + 2);
  nodes_.emplace_back();
  BuildNode(0, 0, static_cast<uint32_t>(items_.size()), 0);
}

// Splits at the median of the boxes' centres along the axis they spread
// most: the tree stays balanced whatever the boxes, so a query costs the
// log of the count plus what it meets.
void CGeomBoxTree::BuildNode(uint32_t node, uint32_t begin, uint32_t end, uint32_t depth) {
  double bounds[6] = {boxes_[items_[begin]].v[0], boxes_[items_[begin]].v[1], boxes_[items_[begin]].v[2],
                      boxes_[items_[begin]].v[3], boxes_[items_[begin]].v[4], boxes_[items_[begin]].v[5]};
  double low[3], high[3];
  // Min plus max is twice the centre; the factor does not affect comparisons.
  for (int axis = 0; axis < 3; ++axis) low[axis] = high[axis] = bounds[2 * axis] + bounds[2 * axis + 1];
  for (uint32_t i = begin; i < end; ++i) {
    const double* box = boxes_[items_[i]].v;
    for (int axis = 0; axis < 3; ++axis) {
      bounds[2 * axis] = std::min(bounds[2 * axis], box[2 * axis]);
      bounds[2 * axis + 1] = std::max(bounds[2 * axis + 1], box[2 * axis + 1]);
      const double centre = box[2 * axis] + box[2 * axis + 1];
      low[axis] = std::min(low[axis], centre);
      high[axis] = std::max(high[axis], centre);
    }
  }
  std::copy(std::begin(bounds), std::end(bounds), nodes_[node].box);
  int axis = 0;
  for (int a = 1; a < 3; ++a) {
    if (high[a] - low[a] > high[axis] - low[axis]) axis = a;
  }
  // Boxes sharing one centre cannot be told apart by splitting.
  if (end - begin <= kTreeLeafItems || depth >= 60 || !(high[axis] > low[axis])) {
    // In a leaf, first is an offset into items_; in an inner node it is a child's index. A leaf is
    // never empty, so count 0 marks an inner node.
    nodes_[node].first = begin;
    nodes_[node].count = end - begin;
    return;
  }
  const uint32_t middle = begin + (end - begin) / 2;
  std::nth_element(items_.begin() + begin, items_.begin() + middle, items_.begin() + end,
                   [this, axis](uint32_t x, uint32_t y) {
                     const double cx = boxes_[x].v[2 * axis] + boxes_[x].v[2 * axis + 1];
                     const double cy = boxes_[y].v[2 * axis] + boxes_[y].v[2 * axis + 1];
                     // The index breaks ties, so equal centres still split the same way every
                     // time.
                     return cx < cy || (cx == cy && x < y);
                   });
  const auto first = static_cast<uint32_t>(nodes_.size());
  nodes_.emplace_back();
  const auto second = static_cast<uint32_t>(nodes_.size());
  nodes_.emplace_back();
  // Adding the children may have reallocated nodes_, so the parent is reached by index, never
  // through a kept reference.
  nodes_[node].first = first;
  nodes_[node].second = second;
  nodes_[node].count = 0;
  BuildNode(first, begin, middle, depth + 1);
  BuildNode(second, middle, end, depth + 1);
}

// Appends to out, keeping what it holds. The stack_ scratch is shared by all queries on this tree,
// so they must not run at once.
void CGeomBoxTree::Query(const double* box, std::vector<uint32_t>& out) const {
  if (nodes_.empty()) return;
  const size_t start = out.size();
  stack_.clear();
  stack_.push_back(0);
  while (!stack_.empty()) {
    const SNode& node = nodes_[stack_.back()];
    stack_.pop_back();
    if (!TreeBoxesMeet(node.box, box)) continue;
    if (node.count == 0) {
      stack_.push_back(node.first);
      stack_.push_back(node.second);
      continue;
    }
    for (uint32_t i = node.first; i < node.first + node.count; ++i) {
      if (TreeBoxesMeet(boxes_[items_[i]].v, box)) out.push_back(items_[i]);
    }
  }
  // Leaves come up in tree order; sorting just the new part gives ascending indices.
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}
