#pragma once
// A byte stream over one binary value of the player's profile store. A
// reading stream starts from the stored bytes (none when the value is
// missing); a writing stream stores what was written when it is closed or
// destroyed. Multi-byte values are little-endian.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ProfileBlobStream {
 public:
  ProfileBlobStream(const char* name, bool writing);
  ~ProfileBlobStream();
  ProfileBlobStream(const ProfileBlobStream&) = delete;
  ProfileBlobStream& operator=(const ProfileBlobStream&) = delete;

  bool IsWriting() const { return m_bWriting; }
  void WriteByte(int value) { m_Bytes.push_back(static_cast<uint8_t>(value & 0xFF)); }
  void WriteInt(int32_t value);
  // 0, and the stream marked as ran out, past the end.
  uint8_t ReadByte();
  int32_t ReadInt();
  bool RanOut() const { return m_bRanOut; }
  size_t GetPosition() const { return m_Position; }
  size_t GetSize() const { return m_Bytes.size(); }
  // A writing stream stores its bytes once.
  void Close();

 private:
  std::string m_Name;
  bool m_bWriting;
  bool m_bClosed = false;
  bool m_bRanOut = false;
  size_t m_Position = 0;
  std::vector<uint8_t> m_Bytes;
};
