#pragma once
// The UI field stream: a class's layout fields, saved one after another as
// typed, named values and loaded back in the order they were saved (the
// order is the format). Bytes are little-endian; wide text is UTF-16LE.
// A load past the end, of another kind or over a damaged record answers the
// default, and every load after it does too.

#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

class IUIBinaryStream {
 public:
  enum EKind : uint8_t { kBool = 1, kByte, kInt, kFloat, kString, kWString };
  // Names and texts beyond these are refused, on saving and on loading.
  static constexpr size_t kMaxName = 255;
  static constexpr size_t kMaxText = 1u << 20;

  IUIBinaryStream() = default;
  // Reads from a copy of saved bytes.
  explicit IUIBinaryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  void SaveBool(const char* name, bool value);
  void SaveByte(const char* name, uint8_t value);
  void SaveInt(const char* name, int32_t value);
  void SaveFloat(const char* name, float value);
  void SaveString(const char* name, const char* value);
  void SaveWString(const char* name, const wchar_t* value);

  bool LoadBool(bool fallback = false);
  uint8_t LoadByte(uint8_t fallback = 0);
  int32_t LoadInt(int32_t fallback = 0);
  float LoadFloat(float fallback = 0.0f);
  std::string LoadString(const char* fallback = "");
  std::wstring LoadWString(const wchar_t* fallback = L"");
  // The name the next value was saved under; empty at the end.
  std::string PeekName() const;

  const std::vector<uint8_t>& GetBytes() const { return bytes_; }
  // False once a load found no value of its kind.
  bool IsGood() const { return good_; }
  void Rewind();

 private:
  void Header(EKind kind, const char* name);
  void Put(const void* data, size_t size);
  void PutU32(uint32_t value);
  // The payload of the next value when it is of that kind; null otherwise.
  const uint8_t* Next(EKind kind, size_t fixedSize, size_t& payloadSize);
  bool ReadU32(size_t at, uint32_t& value) const;

  std::vector<uint8_t> bytes_;
  size_t read_ = 0;
  bool good_ = true;
};

// What a widget keeps in the field stream: its fields, base class first.
class IUISerializableObject {
 public:
  virtual ~IUISerializableObject() = default;
  virtual void SaveObjectFields(IUIBinaryStream& stream) const = 0;
  virtual void LoadObjectFields(IUIBinaryStream& stream) = 0;
};

#pragma GCC visibility pop
