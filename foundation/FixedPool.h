#pragma once
// Small records that come and go every frame (route searches, AI tasks,
// hearing records) are carved from blocks of equal items instead of the heap.
// A pool hands items out from its free list, takes them back, and releases
// every block at once when its last item comes home. The live set costs a
// lookup per call but catches an item freed twice or never handed out.

#include <cstddef>
#include <cstdint>
#include <set>

#include "foundation/qrv_list.h"

class FixedPool {
 public:
  FixedPool() = default;
  FixedPool(const FixedPool&) = delete;
  FixedPool& operator=(const FixedPool&) = delete;
  ~FixedPool() { Clear(); }

  // A pool serves one item size; size and items per block come with every
  // call, as its users keep them beside the pool. Contents are undefined.
  void* Allocate(size_t itemSize, uint32_t itemsPerBlock);
  // False for null or an item this pool has not handed out (nothing changes).
  bool Free(void* item);
  // Releases every block; true when there was one.
  bool Clear();

  uint32_t FreeCount() const { return m_FreeList.size(); }
  uint32_t BlockCount() const { return m_Blocks.size(); }
  size_t LiveCount() const { return m_Live.size(); }

 private:
  qrv::list<void*> m_FreeList;
  qrv::list<std::byte*> m_Blocks;
  std::set<void*> m_Live;
};
