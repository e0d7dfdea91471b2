#include "games/RoriRUR/Game/AI/Characters/FixedPool.h"

void* FixedPool::Allocate(size_t itemSize, size_t itemsPerBlock) {
  if (m_Free.empty()) {
    // Items stay aligned for any record: the size is rounded up to the
    // strictest alignment a new expression gives.
    const size_t align = alignof(std::max_align_t);
    const size_t stride = (itemSize + align - 1) / align * align;
    auto* block = static_cast<unsigned char*>(::operator new(stride* itemsPerBlock));
    m_Blocks.push_back(block);
    // Handed out in address order: the first item of a block goes first.
    for (size_t i = itemsPerBlock; i-- > 0;) m_Free.push_back(block + i * stride);
  }
  void* item = m_Free.back();
  m_Free.pop_back();
  m_Used.insert(item);
  return item;
}

bool FixedPool::Free(void* item) {
  if (!item || m_Used.erase(item) == 0) return false;
  m_Free.push_back(item);
  if (m_Used.empty()) Clear();
  return true;
}

bool FixedPool::Clear() {
  const bool held = !m_Blocks.empty();
  for (unsigned char* block : m_Blocks) ::operator delete(block);
  m_Blocks.clear();
  m_Free.clear();
  m_Used.clear();
  return held;
}
