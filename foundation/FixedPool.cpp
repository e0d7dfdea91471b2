/*
 * Serves items from the front of the free list and returns them to its back, adding a block when
 * the list is empty.
 */
#include "foundation/FixedPool.h"

void* FixedPool::Allocate(size_t itemSize, uint32_t itemsPerBlock) {
  if (itemSize == 0 || itemsPerBlock == 0) return nullptr;
  if (m_FreeList.empty()) {
    std::byte* block = new std::byte[itemSize * itemsPerBlock];
    m_Blocks.push_back(block);
    for (uint32_t k = 0; k < itemsPerBlock; ++k) m_FreeList.push_back(block + k * itemSize);
  }
  void* item = m_FreeList.front();
  m_FreeList.pop_front();
  m_Live.insert(item);
  return item;
}

bool FixedPool::Free(void* item) {
  if (!item) return false;
  const auto live = m_Live.find(item);
  if (live == m_Live.end()) return false;
  m_Live.erase(live);
  m_FreeList.push_back(item);
  // Must follow the push above: Clear empties the free list, which would otherwise keep a pointer
  // into a deleted block.
  if (m_Live.empty()) Clear();
  return true;
}

bool FixedPool::Clear() {
  const bool hadBlocks = !m_Blocks.empty();
  for (std::byte* block : m_Blocks) delete[] block;
  m_Blocks.clear();
  m_FreeList.clear();
  m_Live.clear();
  return hadBlocks;
}
