/*
 * Carries one binary profile value through a memory buffer: the constructor copies the stored
 * bytes, reads advance a position through that copy, and writes reach the store only in Close.
 */
#include "race/Progression/ProfileBlobStream.h"

#include "platform/engine/services/profile_store.h"

ProfileBlobStream::ProfileBlobStream(const char* name, bool writing) : m_Name(name ? name : ""), m_bWriting(writing) {
  if (writing) return;
  if (const CProfileStore::Value* stored = engine::Profiles().Find(m_Name.c_str(), CProfileStore::ValueKind::kBinary)) {
    m_Bytes = stored->bytes;
  }
}

ProfileBlobStream::~ProfileBlobStream() { Close(); }

void ProfileBlobStream::WriteInt(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) WriteByte(static_cast<int>((bits >> shift) & 0xFFu));
}

uint8_t ProfileBlobStream::ReadByte() {
  if (m_Position >= m_Bytes.size()) {
    m_bRanOut = true;
    return 0;
  }
  return m_Bytes[m_Position++];
}

int32_t ProfileBlobStream::ReadInt() {
  uint32_t bits = 0;
  // Bytes past the end count as 0: with only 05 01 left the result is 261, and just RanOut tells
  // it from a stored 261.
  for (int shift = 0; shift < 32; shift += 8) bits |= static_cast<uint32_t>(ReadByte()) << shift;
  return static_cast<int32_t>(bits);
}

void ProfileBlobStream::Close() {
  if (m_bClosed) return;
  // Set before storing, so the destructor's own Close does nothing after an explicit one.
  m_bClosed = true;
  if (m_bWriting) engine::Profiles().SetBinary(m_Name.c_str(), m_Bytes.data(), m_Bytes.size());
}
