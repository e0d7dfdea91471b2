/*
 * Draws byte indices without repeats by keeping the undrawn ones packed in the first m_Remaining
 * slots of a fixed-size buffer. Draw closes each gap with the last undrawn entry and refills only
 * when called on a used-up bag. Save writes the remaining count, the size and the undrawn entries
 * in slot order, and Load reads them back in that same order.
 */
#include "foundation/OrderRandomizerByte.h"

#include <cstring>

#include "foundation/Random.h"
#include "platform/engine/save/save_chunks.h"

OrderRandomizerByte::OrderRandomizerByte(int size) {
  if (size < 0 || size > kMaxSize) return;
  m_Size = static_cast<uint8_t>(size);
  m_Data.reset(new uint8_t[kMaxSize]);
  Refill();
}

OrderRandomizerByte::~OrderRandomizerByte() = default;

void OrderRandomizerByte::Refill() {
  for (int i = 0; i < m_Size; ++i) m_Data[i] = static_cast<uint8_t>(i);
  m_Remaining = static_cast<int8_t>(m_Size);
}

int OrderRandomizerByte::GetCount() const { return m_Size; }

uint8_t OrderRandomizerByte::Draw() {
  uint8_t last = kNone;
  if (m_Remaining <= 0) {
    if (!m_Data) return kNone;
    // The hole-filling below leaves the cycle's last value in slot 0.
    last = m_Data[0];
    Refill();
  }
  if (m_Remaining < 1) return kNone;
  int i = RandomInt(m_Remaining);
  // Only the first draw after a refill can match. With size 3, last 2 and i = 2, the index wraps
  // to 0 and 0 is drawn; a bag of one has to repeat its value.
  if (m_Data[i] == last) i = (i + 1) % m_Remaining;
  const uint8_t drawn = m_Data[i];
  --m_Remaining;
  m_Data[i] = m_Data[m_Remaining];
  return drawn;
}

void OrderRandomizerByte::Save(ISGChunk& chunk) const {
  chunk.WriteByte(static_cast<uint8_t>(m_Remaining));
  if (!m_Data) {
    chunk.WriteByte(kNone);
    return;
  }
  chunk.WriteByte(m_Size);
  for (int i = 0; i < m_Remaining; ++i) chunk.WriteByte(m_Data[i]);
}

bool OrderRandomizerByte::Load(ISGChunk& chunk) {
  const int remaining = chunk.ReadByte();
  const int size = chunk.ReadByte();
  if (chunk.Failed()) return false;
  if (size == kNone) {
    if (remaining != 0) {
      chunk.SkipToEnd();
      return false;
    }
    m_Data.reset();
    m_Remaining = 0;
    m_Size = 0;
    return true;
  }
  // The size limit also guarantees that the remaining count fits the signed byte it is stored in
  // below.
  if (size > kMaxSize || remaining > size || remaining > chunk.DataRemaining()) {
    chunk.SkipToEnd();
    return false;
  }
  std::unique_ptr<uint8_t[]> data(new uint8_t[kMaxSize]);
  // Entries past the undrawn ones were not saved; "none" keeps the next
  // cycle free to start anywhere.
  std::memset(data.get(), kNone, kMaxSize);
  for (int i = 0; i < remaining; ++i) {
    data[i] = chunk.ReadByte();
    if (chunk.Failed() || data[i] >= size) {
      chunk.SkipToEnd();
      return false;
    }
  }
  // Members change only after every entry has passed, so a refused load leaves the old bag usable.
  m_Data = std::move(data);
  m_Remaining = static_cast<int8_t>(remaining);
  m_Size = static_cast<uint8_t>(size);
  return true;
}
