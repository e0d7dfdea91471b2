#pragma once
// The class writer: objects written as nested class blocks holding typed data
// blocks, into one byte image (the engine builds such objects back in place
// through the script manager). Image records, little-endian:
//   begin class block  u8 1, u32 class id, u32 size, u32 root, u32 mode
//   data block         u8 2, u32 type, u32 length, length bytes
//   end class block    u8 3
// Reading is bounds-checked: a short or malformed image reads as nothing.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#pragma GCC visibility push(default)

class IClassWriter {
 public:
  virtual ~IClassWriter() = default;
  // Answers the handle that closes the block.
  virtual int BeginClassBlock(uint32_t classId, uint32_t size, uint32_t root, uint32_t mode) = 0;
  virtual void WriteBlock(uint32_t type, const void* data, uint32_t length) = 0;
  // Closes the block and every block opened inside it and left open.
  virtual void CloseClassBlock(int handle) = 0;
  // Objects that reference each other are written once: the image names an
  // object by the order of its first reference (0 is null), and a writer
  // asks before writing a referenced object whether it is still to come.
  virtual uint32_t GetObjectRef(const void* object) = 0;
  virtual bool IsObjectPending(const void* object) const = 0;
  virtual void SetObjectWritten(const void* object) = 0;
};

class CClassWriter final : public IClassWriter {
 public:
  int BeginClassBlock(uint32_t classId, uint32_t size, uint32_t root, uint32_t mode) override;
  void WriteBlock(uint32_t type, const void* data, uint32_t length) override;
  void CloseClassBlock(int handle) override;
  uint32_t GetObjectRef(const void* object) override;
  bool IsObjectPending(const void* object) const override;
  void SetObjectWritten(const void* object) override;

  const std::vector<uint8_t>& GetImage() const { return image_; }
  int GetOpenBlockCount() const { return open_; }

 private:
  void PutU32(uint32_t value);
  std::vector<uint8_t> image_;
  int open_ = 0;
  std::unordered_map<const void*, uint32_t> refs_;
  std::unordered_set<const void*> written_;
};

struct SClassWriterRecord {
  enum class Kind : uint8_t { Begin = 1, Data = 2, End = 3 };
  Kind kind = Kind::End;
  uint32_t classId = 0;  // begin: class id; data: block type
  uint32_t size = 0;
  uint32_t root = 0;
  uint32_t mode = 0;
  std::vector<uint8_t> data;
};

namespace engine {
// False, with `out` emptied, for a damaged image (short record, unknown
// kind, an end without a begin or a begin never ended).
bool ReadClassWriterImage(const std::vector<uint8_t>& image, std::vector<SClassWriterRecord>& out);
}  // namespace engine

#pragma GCC visibility pop
