/*
 * Decodes the fields of a curve record from a byte stream. Every read goes through ReadRaw, which
 * tests the request against the remaining length and alone advances the position.
 */
#include "race/Vehicle/CurveFile.h"

#include <cstring>
#include <utility>

#include "platform/filesystem/fs_file.h"

namespace curve_file {

bool Reader::ReadRaw(void* buffer, size_t size) {
  if (size > Remaining()) return false;
  if (in_.read(buffer, size) != size) {
    // A short read ends the stream for good: AtEnd turns true, so a later read of one or more
    // bytes fails.
    position_ = length_;
    return false;
  }
  position_ += size;
  return true;
}

bool Reader::ReadU8(uint8_t& value) { return ReadRaw(&value, 1); }

bool Reader::ReadU16(uint16_t& value) {
  uint8_t bytes[2];
  if (!ReadRaw(bytes, sizeof(bytes))) return false;
  // The first byte is the high one: 0x01, 0x2C gives 300.
  value = static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
  return true;
}

bool Reader::ReadFloat(float& value) {
  uint8_t bytes[4];
  if (!ReadRaw(bytes, sizeof(bytes))) return false;
  const uint32_t bits = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
                        (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
  static_assert(sizeof(bits) == sizeof(value));
  std::memcpy(&value, &bits, sizeof(value));
  return true;
}

bool Reader::ReadText(std::string& text, uint16_t length) {
  // Tested before the buffer is allocated.
  if (length > Remaining()) return false;
  std::string bytes(length, '\0');
  if (length > 0 && !ReadRaw(bytes.data(), length)) return false;
  text = std::move(bytes);
  return true;
}

}  // namespace curve_file
