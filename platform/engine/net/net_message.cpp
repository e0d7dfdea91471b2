/*
 * Turns values into little-endian bytes and back by shifting, so the result does not depend on the
 * host's byte order. Writes go through Put, which enforces the limit, while Take and Skip keep
 * reads within the end and move the offset. A failure clears valid_, after which further reads and
 * writes fail as well; only a writer can start again, through Clear. Signed integers and floats
 * travel as their 32-bit patterns.
 */
#include "platform/engine/net/net_message.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/filesystem/utf16.h"

namespace {

template <typename T>
void NetMessagePutLE(uint8_t* out, T value) {
  // The lowest byte goes first: 0x1234 as uint16_t becomes 0x34, 0x12.
  for (size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

template <typename T>
T NetMessageGetLE(const uint8_t* in) {
  T value = 0;
  // The byte is widened to T before the shift, so the top byte of a uint32_t is not shifted as a
  // signed int.
  for (size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>(value | static_cast<T>(T{in[i]} << (8 * i)));
  return value;
}

template <typename T>
bool NetMessageWriteLE(CNetMessageWriter& writer, T value) {
  uint8_t bytes[sizeof(T)];
  NetMessagePutLE(bytes, value);
  return writer.WriteBytes(bytes, sizeof(T));
}

}  // namespace

bool CNetMessageWriter::Put(const uint8_t* bytes, size_t count) {
  if (!valid_) return false;
  // Compared by subtraction because size plus count could wrap. The difference cannot, since
  // bytes_ never grows past limit_.
  if (count > limit_ - bytes_.size()) {
    valid_ = false;
    return false;
  }
  bytes_.insert(bytes_.end(), bytes, bytes + count);
  return true;
}

bool CNetMessageWriter::WriteBytes(const void* bytes, size_t count) {
  // An empty write never looks at the pointer, which may then be null, but it still reports an
  // earlier failure.
  if (count == 0) return valid_;
  return Put(static_cast<const uint8_t*>(bytes), count);
}

bool CNetMessageWriter::WriteUInt8(uint8_t value) { return Put(&value, 1); }
bool CNetMessageWriter::WriteUInt16(uint16_t value) { return NetMessageWriteLE(*this, value); }
bool CNetMessageWriter::WriteInt32(int32_t value) { return NetMessageWriteLE(*this, static_cast<uint32_t>(value)); }
bool CNetMessageWriter::WriteUInt32(uint32_t value) { return NetMessageWriteLE(*this, value); }
bool CNetMessageWriter::WriteFloat(float value) { return NetMessageWriteLE(*this, std::bit_cast<uint32_t>(value)); }
bool CNetMessageWriter::WriteBool(bool value) { return WriteUInt8(value ? 1 : 0); }

bool CNetMessageWriter::WriteText(std::string_view text) {
  if (text.size() > std::numeric_limits<uint16_t>::max()) {
    valid_ = false;
    return false;
  }
  // The count and the text go in together or not at all.
  if (!valid_ || 2 + text.size() > limit_ - bytes_.size()) {
    valid_ = false;
    return false;
  }
  WriteUInt16(static_cast<uint16_t>(text.size()));
  return WriteBytes(text.data(), text.size());
}

bool CNetMessageWriter::WriteWText(std::wstring_view text) {
  const std::string units = fs::utf16::encode_le(text);
  // units holds bytes, two for each UTF-16 unit: "ab" gives 4 bytes, a count of 2 and 6 bytes in
  // the message.
  if (units.size() / 2 > std::numeric_limits<uint16_t>::max() || !valid_ || 2 + units.size() > limit_ - bytes_.size()) {
    valid_ = false;
    return false;
  }
  WriteUInt16(static_cast<uint16_t>(units.size() / 2));
  return WriteBytes(units.data(), units.size());
}

void CNetMessageWriter::Clear() {
  bytes_.clear();
  valid_ = true;
}

const uint8_t* CNetMessageReader::Take(size_t count) {
  // offset_ never passes size_, so the subtraction cannot wrap however large the count a peer
  // sent.
  if (!valid_ || count > size_ - offset_) {
    valid_ = false;
    return nullptr;
  }
  const uint8_t* at = bytes_ + offset_;
  offset_ += count;
  return at;
}

bool CNetMessageReader::ReadUInt8(uint8_t& value) {
  const uint8_t* at = Take(1);
  value = at ? *at : 0;
  return at != nullptr;
}

bool CNetMessageReader::ReadUInt16(uint16_t& value) {
  const uint8_t* at = Take(2);
  value = at ? NetMessageGetLE<uint16_t>(at) : 0;
  return at != nullptr;
}

bool CNetMessageReader::ReadUInt32(uint32_t& value) {
  const uint8_t* at = Take(4);
  value = at ? NetMessageGetLE<uint32_t>(at) : 0;
  return at != nullptr;
}

bool CNetMessageReader::ReadInt32(int32_t& value) {
  uint32_t bits = 0;
  const bool ok = ReadUInt32(bits);
  value = static_cast<int32_t>(bits);
  return ok;
}

bool CNetMessageReader::ReadFloat(float& value) {
  uint32_t bits = 0;
  const bool ok = ReadUInt32(bits);
  value = std::bit_cast<float>(bits);
  if (ok && std::isfinite(value)) return true;
  // No game value is NaN or infinite: a peer that sends one sent a broken
  // or forged message, and nothing of it may reach a position or a score.
  value = 0.0f;
  // The four bytes are already consumed here, so clearing valid_ is what makes IsComplete fail.
  valid_ = false;
  return false;
}

bool CNetMessageReader::ReadBool(bool& value) {
  uint8_t byte = 0;
  value = false;
  if (!ReadUInt8(byte)) return false;
  // Bytes 2 to 255 spoil the message instead of counting as true.
  if (byte > 1) {
    valid_ = false;
    return false;
  }
  value = byte == 1;
  return true;
}

bool CNetMessageReader::ReadText(std::string& text) {
  text.clear();
  uint16_t count = 0;
  if (!ReadUInt16(count)) return false;
  const uint8_t* at = Take(count);
  if (!valid_) return false;
  if (count > 0) text.assign(reinterpret_cast<const char*>(at), count);
  return true;
}

bool CNetMessageReader::ReadWText(std::wstring& text) {
  text.clear();
  uint16_t units = 0;
  if (!ReadUInt16(units)) return false;
  const uint8_t* at = Take(size_t{units} * 2);
  if (!valid_) return false;
  if (units > 0) text = fs::utf16::decode_le(at, size_t{units} * 2);
  return true;
}

bool CNetMessageReader::Skip(size_t count) {
  if (!valid_ || count > size_ - offset_) {
    valid_ = false;
    return false;
  }
  offset_ += count;
  return true;
}

void CNetMessageReader::SkipAll() {
  // A failed reader stays where it is and stays failed; a valid one becomes complete.
  if (valid_) offset_ = size_;
}

bool CNetMessageReader::ReadBytes(void* out, size_t count) {
  const uint8_t* bytes = Take(count);
  if (!bytes) return false;
  // An empty read may come with no buffer at all.
  if (count != 0) std::memcpy(out, bytes, count);
  return true;
}
