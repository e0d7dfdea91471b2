#pragma once
// The byte form of telemetry events, shared by the client library and
// whoever reads its store back (tools and tests). Every value is written
// field by field, little-endian, with fixed widths:
//   int    4 bytes, two's complement
//   float  4 bytes, the IEEE-754 bits
//   vec3   three floats (x, y, z)
//   text   a 4-byte byte count, then that many UTF-8 bytes (no terminator);
//          at most kMaxTextBytes, longer texts are cut at a character start
// Readers check every length against the bytes left: a short or oversized
// record fails its read and yields nothing.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace VardexSpy {

inline constexpr uint32_t kMaxTextBytes = 1024;

// The writer the collector hands an event while it is submitted.
class IStreamWriter {
 public:
  virtual ~IStreamWriter() = default;
  virtual void WriteInt(int32_t value) = 0;
  virtual void WriteFloat(float value) = 0;
  virtual void WriteVec3(float x, float y, float z) = 0;
  virtual void WriteText(const char* text) = 0;
};

// The reader of a stored event; every read answers false once the bytes run out.
class IStreamReader {
 public:
  virtual ~IStreamReader() = default;
  virtual bool ReadInt(int32_t& value) = 0;
  virtual bool ReadFloat(float& value) = 0;
  virtual bool ReadVec3(float& x, float& y, float& z) = 0;
  virtual bool ReadText(std::string& text) = 0;
};

class CByteWriter final : public IStreamWriter {
 public:
  void WriteInt(int32_t value) override { PutU32(static_cast<uint32_t>(value)); }
  void WriteFloat(float value) override {
    uint32_t bits = 0;
    static_assert(sizeof(bits) == sizeof(value));
    std::memcpy(&bits, &value, sizeof(bits));
    PutU32(bits);
  }
  void WriteVec3(float x, float y, float z) override {
    WriteFloat(x);
    WriteFloat(y);
    WriteFloat(z);
  }
  void WriteText(const char* text) override {
    const size_t full = text ? std::strlen(text) : 0;
    size_t length = full < kMaxTextBytes ? full : kMaxTextBytes;
    // Never end inside a UTF-8 sequence: back off to the start of the cut character.
    if (length < full) {
      while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    }
    PutU32(static_cast<uint32_t>(length));
    bytes_.insert(bytes_.end(), text, text + length);
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  void PutU32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
  }
  std::vector<uint8_t> bytes_;
};

class CByteReader final : public IStreamReader {
 public:
  CByteReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(bytes ? size : 0) {}

  bool ReadInt(int32_t& value) override {
    uint32_t raw = 0;
    if (!GetU32(raw)) return false;
    value = static_cast<int32_t>(raw);
    return true;
  }
  bool ReadFloat(float& value) override {
    uint32_t bits = 0;
    if (!GetU32(bits)) return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
  }
  bool ReadVec3(float& x, float& y, float& z) override { return ReadFloat(x) && ReadFloat(y) && ReadFloat(z); }
  bool ReadText(std::string& text) override {
    uint32_t length = 0;
    if (!GetU32(length)) return false;
    if (length > kMaxTextBytes || length > size_ - offset_) return false;
    text.assign(reinterpret_cast<const char*>(bytes_ + offset_), length);
    offset_ += length;
    return true;
  }

  size_t Remaining() const { return size_ - offset_; }

 private:
  bool GetU32(uint32_t& value) {
    if (size_ - offset_ < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes_[offset_ + i]) << (8 * i);
    offset_ += 4;
    return true;
  }
  const uint8_t* bytes_;
  size_t size_;
  size_t offset_ = 0;
};

}  // namespace VardexSpy
