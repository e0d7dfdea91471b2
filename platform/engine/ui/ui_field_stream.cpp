#include "platform/engine/ui/ui_field_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/filesystem/utf16.h"

namespace {
constexpr size_t kHeaderSize = 2;  // kind, name length
}  // namespace

void IUIBinaryStream::Put(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), bytes, bytes + size);
}

void IUIBinaryStream::PutU32(uint32_t value) {
  const uint8_t le[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                         static_cast<uint8_t>(value >> 24)};
  Put(le, sizeof le);
}

void IUIBinaryStream::Header(EKind kind, const char* name) {
  const size_t length = name ? std::min(std::strlen(name), kMaxName) : 0;
  bytes_.push_back(kind);
  bytes_.push_back(static_cast<uint8_t>(length));
  Put(name, length);
}

void IUIBinaryStream::SaveBool(const char* name, bool value) {
  Header(kBool, name);
  bytes_.push_back(value ? 1 : 0);
}

void IUIBinaryStream::SaveByte(const char* name, uint8_t value) {
  Header(kByte, name);
  bytes_.push_back(value);
}

void IUIBinaryStream::SaveInt(const char* name, int32_t value) {
  Header(kInt, name);
  PutU32(static_cast<uint32_t>(value));
}

void IUIBinaryStream::SaveFloat(const char* name, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  Header(kFloat, name);
  PutU32(bits);
}

void IUIBinaryStream::SaveString(const char* name, const char* value) {
  const std::string text = value ? std::string(value).substr(0, kMaxText) : std::string();
  Header(kString, name);
  PutU32(static_cast<uint32_t>(text.size()));
  Put(text.data(), text.size());
}

void IUIBinaryStream::SaveWString(const char* name, const wchar_t* value) {
  std::wstring text = value ? value : L"";
  std::string le = fs::utf16::encode_le(text);
  if (le.size() > kMaxText) le.resize(kMaxText & ~size_t{1});
  Header(kWString, name);
  PutU32(static_cast<uint32_t>(le.size()));
  Put(le.data(), le.size());
}

bool IUIBinaryStream::ReadU32(size_t at, uint32_t& value) const {
  if (at > bytes_.size() || bytes_.size() - at < 4) return false;
  value = static_cast<uint32_t>(bytes_[at]) | static_cast<uint32_t>(bytes_[at + 1]) << 8 |
          static_cast<uint32_t>(bytes_[at + 2]) << 16 | static_cast<uint32_t>(bytes_[at + 3]) << 24;
  return true;
}

const uint8_t* IUIBinaryStream::Next(EKind kind, size_t fixedSize, size_t& payloadSize) {
  if (!good_ || bytes_.size() - read_ < kHeaderSize || bytes_[read_] != kind) {
    good_ = false;
    return nullptr;
  }
  size_t at = read_ + kHeaderSize + bytes_[read_ + 1];
  payloadSize = fixedSize;
  if (!fixedSize) {
    uint32_t length = 0;
    if (!ReadU32(at, length) || length > kMaxText) {
      good_ = false;
      return nullptr;
    }
    at += 4;
    payloadSize = length;
  }
  if (at > bytes_.size() || bytes_.size() - at < payloadSize) {
    good_ = false;
    return nullptr;
  }
  read_ = at + payloadSize;
  return bytes_.data() + at;
}

bool IUIBinaryStream::LoadBool(bool fallback) {
  size_t size = 0;
  const uint8_t* at = Next(kBool, 1, size);
  return at ? *at != 0 : fallback;
}

uint8_t IUIBinaryStream::LoadByte(uint8_t fallback) {
  size_t size = 0;
  const uint8_t* at = Next(kByte, 1, size);
  return at ? *at : fallback;
}

int32_t IUIBinaryStream::LoadInt(int32_t fallback) {
  size_t size = 0;
  uint32_t value = 0;
  const uint8_t* at = Next(kInt, 4, size);
  if (!at) return fallback;
  ReadU32(static_cast<size_t>(at - bytes_.data()), value);
  return static_cast<int32_t>(value);
}

float IUIBinaryStream::LoadFloat(float fallback) {
  size_t size = 0;
  uint32_t bits = 0;
  const uint8_t* at = Next(kFloat, 4, size);
  if (!at) return fallback;
  ReadU32(static_cast<size_t>(at - bytes_.data()), bits);
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string IUIBinaryStream::LoadString(const char* fallback) {
  size_t size = 0;
  const uint8_t* at = Next(kString, 0, size);
  if (!at) return fallback ? fallback : "";
  return std::string(reinterpret_cast<const char*>(at), size);
}

std::wstring IUIBinaryStream::LoadWString(const wchar_t* fallback) {
  size_t size = 0;
  const uint8_t* at = Next(kWString, 0, size);
  if (!at || size % 2 != 0) {
    good_ = false;
    return fallback ? fallback : L"";
  }
  return fs::utf16::decode_le(at, size);
}

std::string IUIBinaryStream::PeekName() const {
  if (bytes_.size() - read_ < kHeaderSize) return std::string();
  const size_t length = bytes_[read_ + 1];
  if (bytes_.size() - read_ - kHeaderSize < length) return std::string();
  return std::string(reinterpret_cast<const char*>(bytes_.data() + read_ + kHeaderSize), length);
}

void IUIBinaryStream::Rewind() {
  read_ = 0;
  good_ = true;
}
