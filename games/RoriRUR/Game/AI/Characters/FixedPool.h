#pragma once
// A pool of equal-sized items carved from blocks: setting an AI up or down
// takes and returns records without a heap allocation per record. A block
// is freed only when no item of the pool is in use any more.

#include <cstddef>
#include <set>
#include <vector>

class FixedPool {
 public:
  FixedPool() = default;
  FixedPool(const FixedPool&) = delete;
  FixedPool& operator=(const FixedPool&) = delete;
  ~FixedPool() { Clear(); }

  // Raw storage for one item of `itemSize` bytes; a new block of
  // `itemsPerBlock` items when none is free.
  void* Allocate(size_t itemSize, size_t itemsPerBlock);
  // False for null or an item this pool did not hand out.
  bool Free(void* item);
  // Drops every block; whether any was held.
  bool Clear();

  size_t GetBlockCount() const { return m_Blocks.size(); }
  size_t GetUsedCount() const { return m_Used.size(); }
  bool Owns(const void* item) const { return m_Used.count(const_cast<void*>(item)) != 0; }

 private:
  std::vector<unsigned char*> m_Blocks;
  std::vector<void*> m_Free;
  std::set<void*> m_Used;
};
