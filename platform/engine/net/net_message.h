#pragma once
// Bytes of a network message: little-endian, fixed-width fields, written and
// read one by one. Both sides are bounded: a writer refuses to grow past its
// limit and a reader never reads past its end. The first failed operation
// spoils the message for good, so a caller checks once after the last field
// instead of after each one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)

namespace net {
// The largest message, envelope included, that crosses a connection. Larger
// ones are refused on sending and dropped on receipt.
inline constexpr size_t kMaxMessageSize = 4096;
}  // namespace net

class CNetMessageWriter {
 public:
  explicit CNetMessageWriter(size_t limit = net::kMaxMessageSize) : limit_(limit) {}

  bool WriteUInt8(uint8_t value);
  bool WriteUInt16(uint16_t value);
  bool WriteInt32(int32_t value);
  bool WriteUInt32(uint32_t value);
  bool WriteFloat(float value);
  bool WriteBool(bool value);
  // UTF-8 text: uint16 byte count, then the bytes.
  bool WriteText(std::string_view text);
  // Wide text: uint16 count of UTF-16 units, then the units (UTF-16LE).
  bool WriteWText(std::wstring_view text);
  bool WriteBytes(const void* bytes, size_t count);

  // False once a write did not fit; nothing of that write was kept.
  bool IsValid() const { return valid_; }
  const std::vector<uint8_t>& GetBytes() const { return bytes_; }
  size_t GetSize() const { return bytes_.size(); }
  void Clear();

 private:
  bool Put(const uint8_t* bytes, size_t count);

  std::vector<uint8_t> bytes_;
  size_t limit_;
  bool valid_ = true;
};

// Reads over bytes it does not own; they must outlive the reader.
class CNetMessageReader {
 public:
  CNetMessageReader() = default;
  CNetMessageReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  // Each answers false and gives 0 (or empty text) when the field is not all
  // there or an earlier read failed.
  bool ReadUInt8(uint8_t& value);
  bool ReadUInt16(uint16_t& value);
  bool ReadInt32(int32_t& value);
  bool ReadUInt32(uint32_t& value);
  // Only finite values are floats; NaN or infinity fails the read.
  bool ReadFloat(float& value);
  // Only the bytes 0 and 1 are a bool.
  bool ReadBool(bool& value);
  bool ReadText(std::string& text);
  bool ReadWText(std::wstring& text);
  // Exactly `count` bytes, or nothing.
  bool ReadBytes(void* out, size_t count);
  bool Skip(size_t count);
  // Passes over whatever is left.
  void SkipAll();

  bool IsValid() const { return valid_; }
  size_t GetRemaining() const { return size_ - offset_; }
  // Every byte read and no read failed: the message was exactly what the
  // reader expected.
  bool IsComplete() const { return valid_ && offset_ == size_; }

 private:
  const uint8_t* Take(size_t count);

  const uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
  size_t offset_ = 0;
  bool valid_ = true;
};

#pragma GCC visibility pop
