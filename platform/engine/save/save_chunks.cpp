/*
 * Turns typed values into a tagged byte image and back, with one class for writing and one for
 * reading behind the same interface. All writers of an image share one target holding the bytes,
 * the position and the failure flag, so an overflow in a sub-chunk also shows at the root. A
 * sub-chunk stores its header with a zero length and fills that in when deleted, so sub-chunks
 * must be deleted before the image is used. Each reader has its own range and failure flag over
 * the caller's bytes, so a damaged sub-chunk leaves its parent readable.
 */
#include "platform/engine/save/save_chunks.h"

#include <climits>
#include <cstring>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"

namespace {

// Hands out a reference to one static, so SetObjectRefReader assigns the same pointer that
// ReadObjectRef consults. It stays null until a reader is set.
engine::savechunks::ObjectRefReader& ObjectRefReaderNow() {
  static engine::savechunks::ObjectRefReader reader = nullptr;
  return reader;
}

constexpr size_t kChunkHeaderSize = 1 + 4 + 4;  // tag, id, payload length

// Shared by the writers of one image. The bytes go either to the caller's fixed buffer or to a
// vector that grows; size is the next free position in both cases.
struct SGWriteTarget {
  uint8_t* fixed = nullptr;
  size_t capacity = 0;
  std::vector<uint8_t> grown;
  bool growing = false;
  size_t size = 0;
  bool failed = false;
  bool enabled = true;

  // Fetched again for each use because a resize can move the vector's storage. Positions in the
  // image are kept as offsets for the same reason.
  uint8_t* Bytes() { return growing ? grown.data() : fixed; }

  // Size never passes capacity in a fixed buffer, so the subtraction below cannot wrap. A value
  // can be cut between its parts: with 3 bytes left, an int stores its tag, then its 4 bytes are
  // refused. The failed flag stops later, smaller values from being stored after such a cut.
  void Put(const void* data, size_t count) {
    if (failed || !enabled) return;
    if (growing) {
      grown.resize(size + count);
    } else if (count > capacity - size) {
      failed = true;  // the image would outgrow its buffer
      return;
    }
    std::memcpy(Bytes() + size, data, count);
    size += count;
  }
  void PutU32(uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    Put(bytes, 4);
  }
  void PutU64(uint64_t value) {
    PutU32(static_cast<uint32_t>(value));
    PutU32(static_cast<uint32_t>(value >> 32));
  }
  void PutTag(ESGValue kind) {
    const auto tag = static_cast<uint8_t>(kind);
    Put(&tag, 1);
  }
  // Checks no bounds and ignores the enabled flag, so the four bytes at this offset must already
  // have been stored.
  void PatchU32(size_t at, uint32_t value) {
    uint8_t* bytes = Bytes() + at;
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  }
};

// Copies the bit pattern rather than converting the number: 1.0f gives 0x3F800000, not 1. The copy
// also avoids reading a float through an integer pointer, which the language leaves undefined.
uint32_t FloatBits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

float BitsFloat(uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

// Operations of the other direction fail the chunk.
class CSGChunkBase : public ISGChunk {
 public:
  explicit CSGChunkBase(int id) : id_(id) {}
  int GetID() const override { return id_; }

 protected:
  int id_;
};

class CSGWriteChunk final : public CSGChunkBase {
 public:
  CSGWriteChunk(std::shared_ptr<SGWriteTarget> target, int id, bool root)
      : CSGChunkBase(id), target_(std::move(target)) {
    if (root || !target_->enabled) return;
    target_->PutTag(ESGValue::Chunk);
    target_->PutU32(static_cast<uint32_t>(id));
    lengthAt_ = target_->size;
    // Holds the place of the length until the destructor knows it. A sub-chunk with a single int
    // ends with 5 here and takes 14 bytes in all.
    target_->PutU32(0);
    payloadStart_ = target_->size;
    // Stays false when part of the header was refused, and also for roots and dry runs, so the
    // destructor never patches a length field that was not stored.
    hasHeader_ = !target_->failed;
  }
  ~CSGWriteChunk() override {
    if (!hasHeader_ || target_->failed) return;
    // Counts everything stored since the header, including nested chunks with their own headers.
    const size_t length = target_->size - payloadStart_;
    if (length > UINT32_MAX) {
      target_->failed = true;
      return;
    }
    target_->PatchU32(lengthAt_, static_cast<uint32_t>(length));
  }
  CSGWriteChunk(const CSGWriteChunk&) = delete;
  CSGWriteChunk& operator=(const CSGWriteChunk&) = delete;

  const SGWriteTarget& Target() const { return *target_; }
  bool Failed() const override { return target_->failed; }
  // The caller owns the new chunk. The shared pointer keeps the target alive for it even if the
  // parent is deleted first.
  ISGChunk* CreateChunk(int id) override { return new CSGWriteChunk(target_, id, false); }
  void WriteBool(bool value) override { WriteSmall(ESGValue::Bool, value ? 1 : 0); }
  void WriteByte(uint8_t value) override { WriteSmall(ESGValue::Byte, value); }
  void WriteInt(int32_t value) override {
    target_->PutTag(ESGValue::Int);
    target_->PutU32(static_cast<uint32_t>(value));
  }
  void WriteInt64(int64_t value) override {
    target_->PutTag(ESGValue::Int64);
    target_->PutU64(static_cast<uint64_t>(value));
  }
  void WriteFloat(float value) override {
    target_->PutTag(ESGValue::Float);
    target_->PutU32(FloatBits(value));
  }
  void WriteVec3(const vec3& value) override {
    target_->PutTag(ESGValue::Vec3);
    target_->PutU32(FloatBits(value.x));
    target_->PutU32(FloatBits(value.y));
    target_->PutU32(FloatBits(value.z));
  }
  void WriteString(const char* text) override {
    // Null is stored like an empty text and so reads back as "". The text ends at its first zero
    // byte.
    const size_t length = text ? std::strlen(text) : 0;
    if (length > INT32_MAX) {
      target_->failed = true;
      return;
    }
    target_->PutTag(ESGValue::String);
    target_->PutU32(static_cast<uint32_t>(length));
    if (length > 0) target_->Put(text, length);
  }
  void WriteObjectRef(const IGSObject* object) override {
    target_->PutTag(ESGValue::ObjectRef);
    target_->PutU32(static_cast<uint32_t>(object ? object->GetID() : -1));
  }
  void SetWriteEnabled(bool enabled) override { target_->enabled = enabled; }
  // A sub-chunk leaves out its own 9 header bytes, while a root counts from the start of the
  // image. Sizes too large for an int are answered as INT_MAX.
  int GetSize() const override {
    const size_t size = target_->size - (hasHeader_ ? payloadStart_ : 0);
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
  }

  ISGChunk* OpenChunk() override { return Refuse<ISGChunk*>(); }
  bool ReadBool() override { return Refuse<bool>(); }
  uint8_t ReadByte() override { return Refuse<uint8_t>(); }
  int32_t ReadInt() override { return Refuse<int32_t>(); }
  int64_t ReadInt64() override { return Refuse<int64_t>(); }
  float ReadFloat() override { return Refuse<float>(); }
  vec3 ReadVec3() override { return Refuse<vec3>(); }
  std::string ReadString() override { return Refuse<std::string>(); }
  IGSObject* ReadObjectRef() override { return Refuse<IGSObject*>(); }
  int ReadCount(ESGValue) override { return Refuse<int>(); }
  int DataRemaining() const override { return 0; }
  void SkipToEnd() override {}

 private:
  // Marks the shared target, so a single read call on any writer fails the whole image.
  template <typename T>
  T Refuse() {
    target_->failed = true;
    return T{};
  }
  void WriteSmall(ESGValue kind, uint8_t value) {
    target_->PutTag(kind);
    target_->Put(&value, 1);
  }

  std::shared_ptr<SGWriteTarget> target_;
  size_t lengthAt_ = 0;
  size_t payloadStart_ = 0;
  bool hasHeader_ = false;
};

class CSGReadChunk final : public CSGChunkBase {
 public:
  // The range is given as offsets into data, and begin must not exceed end: the checks on the
  // bytes left subtract the two as unsigned numbers.
  CSGReadChunk(const uint8_t* data, size_t begin, size_t end, int id)
      : CSGChunkBase(id), data_(data), pos_(begin), end_(end) {}

  bool Failed() const override { return failed_; }
  ISGChunk* CreateChunk(int) override { return Refuse<ISGChunk*>(); }
  void WriteBool(bool) override { failed_ = true; }
  void WriteByte(uint8_t) override { failed_ = true; }
  void WriteInt(int32_t) override { failed_ = true; }
  void WriteInt64(int64_t) override { failed_ = true; }
  void WriteFloat(float) override { failed_ = true; }
  void WriteVec3(const vec3&) override { failed_ = true; }
  void WriteString(const char*) override { failed_ = true; }
  void WriteObjectRef(const IGSObject*) override { failed_ = true; }
  void SetWriteEnabled(bool) override {}
  int GetSize() const override { return 0; }

  ISGChunk* OpenChunk() override {
    // A different kind of value next, or no bytes left, answers null without failing the chunk. A
    // caller can therefore open sub-chunks until null and then still read the value that follows.
    if (failed_ || pos_ >= end_ || data_[pos_] != static_cast<uint8_t>(ESGValue::Chunk)) return nullptr;
    if (!Take(ESGValue::Chunk, 8)) return nullptr;
    const auto id = static_cast<int32_t>(U32());
    const uint32_t length = U32();
    // The length comes from the image, so it is held to the parent's remaining bytes; a child can
    // never reach past its parent's end.
    if (failed_ || length > end_ - pos_) return Refuse<ISGChunk*>();
    auto* child = new CSGReadChunk(data_, pos_, pos_ + length, id);
    pos_ += length;
    return child;
  }
  bool ReadBool() override { return Take(ESGValue::Bool, 1) ? data_[pos_++] != 0 : false; }
  uint8_t ReadByte() override { return Take(ESGValue::Byte, 1) ? data_[pos_++] : 0; }
  int32_t ReadInt() override { return Take(ESGValue::Int, 4) ? static_cast<int32_t>(U32()) : 0; }
  int64_t ReadInt64() override {
    if (!Take(ESGValue::Int64, 8)) return 0;
    // Read in a statement of its own, because the operands of | have no fixed order of evaluation
    // and each U32 call moves the position.
    const uint64_t low = U32();
    return static_cast<int64_t>(low | (static_cast<uint64_t>(U32()) << 32));
  }
  float ReadFloat() override { return Take(ESGValue::Float, 4) ? BitsFloat(U32()) : 0.0f; }
  vec3 ReadVec3() override {
    if (!Take(ESGValue::Vec3, 12)) return vec3();
    const float x = BitsFloat(U32());
    const float y = BitsFloat(U32());
    return vec3(x, y, BitsFloat(U32()));
  }
  std::string ReadString() override {
    if (!Take(ESGValue::String, 4)) return std::string();
    const uint32_t length = U32();
    // Take only vouched for the four length bytes, so the text needs its own check. Zero bytes
    // inside the text are kept, since the string is built from the length.
    if (length > end_ - pos_) return Refuse<std::string>();
    std::string text(reinterpret_cast<const char*>(data_ + pos_), length);
    pos_ += length;
    return text;
  }
  IGSObject* ReadObjectRef() override {
    if (!Take(ESGValue::ObjectRef, 4)) return nullptr;
    const auto id = static_cast<int32_t>(U32());
    // Null is written as -1. Any negative id answers null without a lookup and without failing the
    // chunk.
    if (id < 0) return nullptr;
    if (const engine::savechunks::ObjectRefReader reader = ObjectRefReaderNow()) return reader(id);
    return engine::ObjectManager().FindObjectByID(id);
  }
  // Lets a caller size storage by the count before reading the elements. Three Vec3 values need at
  // least 39 bytes, so a count of 3 with 38 left fails the chunk. The product is taken in 64 bits,
  // where the largest int32 count times 13 cannot overflow.
  int ReadCount(ESGValue elementKind) override {
    const int32_t count = ReadInt();
    const auto minimum = static_cast<uint64_t>(engine::savechunks::MinimumValueSize(elementKind));
    if (failed_ || count < 0 || static_cast<uint64_t>(count) * minimum > end_ - pos_) return Refuse<int>();
    return count;
  }
  int DataRemaining() const override {
    if (failed_) return 0;
    const size_t left = end_ - pos_;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
  }
  void SkipToEnd() override { pos_ = end_; }

 private:
  // Moving to the end as well as setting the flag leaves nothing for later reads to start from.
  template <typename T>
  T Refuse() {
    failed_ = true;
    pos_ = end_;
    return T{};
  }
  // Checks the tag and that `size` bytes follow it, and moves past the tag.
  bool Take(ESGValue kind, size_t size) {
    // The added 1 is the tag itself. The size test has to come before the tag test, which would
    // otherwise read past the end of an empty range.
    if (failed_ || end_ - pos_ < 1 + size || data_[pos_] != static_cast<uint8_t>(kind)) return Refuse<bool>();
    ++pos_;
    return true;
  }
  // Only after Take made sure the bytes are there.
  uint32_t U32() {
    const uint8_t* bytes = data_ + pos_;
    pos_ += 4;
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  }

  // Borrowed from the caller and shared with every child reader; nothing here frees it.
  const uint8_t* data_;
  size_t pos_;
  size_t end_;
  bool failed_ = false;
};

}  // namespace

namespace engine::savechunks {

ISGChunk* CreateRootChunk(void* bytes, int length) {
  auto target = std::make_shared<SGWriteTarget>();
  target->fixed = static_cast<uint8_t*>(bytes);
  // A null buffer or a length of zero or less gives no capacity, so the first stored value fails
  // the chunk instead of touching memory.
  target->capacity = bytes && length > 0 ? static_cast<size_t>(length) : 0;
  return new CSGWriteChunk(std::move(target), -1, true);
}

ISGChunk* CreateGrowingRootChunk() {
  auto target = std::make_shared<SGWriteTarget>();
  target->growing = true;
  return new CSGWriteChunk(std::move(target), -1, true);
}

const uint8_t* GetRootBytes(const ISGChunk* root) {
  // The cast gives null for a null root and for a reading chunk, and both then answer null.
  const auto* chunk = dynamic_cast<const CSGWriteChunk*>(root);
  if (!chunk) return nullptr;
  const SGWriteTarget& target = chunk->Target();
  return target.growing ? target.grown.data() : target.fixed;
}

ISGChunk* CreateChunk(ISGChunk* parent, int id) { return parent ? parent->CreateChunk(id) : nullptr; }

ISGChunk* OpenRootChunk(int length, const void* bytes) {
  if (!bytes || length < 0) length = 0;
  // Stands in for null input, so an empty reader still has a valid pointer to form offsets from.
  // Its length is 0, so the byte is never read.
  static const uint8_t kNoBytes = 0;
  const auto* data = bytes ? static_cast<const uint8_t*>(bytes) : &kNoBytes;
  return new CSGReadChunk(data, 0, static_cast<size_t>(length), -1);
}

ISGChunk* OpenChunk(ISGChunk* parent) { return parent ? parent->OpenChunk() : nullptr; }

void SetObjectRefReader(ObjectRefReader reader) { ObjectRefReaderNow() = reader; }

// The tag plus the fixed bytes of each kind. A string counts 5, its tag and length with no text; a
// kind not listed counts 1, the tag alone. ReadCount depends on these never being larger than what
// is really stored.
int MinimumValueSize(ESGValue kind) {
  switch (kind) {
    case ESGValue::Bool:
    case ESGValue::Byte:
      return 2;
    case ESGValue::Int:
    case ESGValue::Float:
    case ESGValue::ObjectRef:
    case ESGValue::String:
      return 5;
    case ESGValue::Int64:
      return 9;
    case ESGValue::Vec3:
      return 13;
    case ESGValue::Chunk:
      return static_cast<int>(kChunkHeaderSize);
  }
  return 1;
}

}  // namespace engine::savechunks

// ---- the host services' side -----------------------------------------------

ISGChunk* CTools::SGCreateChunk(ISGChunk* parent, int id) { return engine::savechunks::CreateChunk(parent, id); }

ISGChunk* CTools::SGCreateRootChunk(void* bytes, int length) {
  return engine::savechunks::CreateRootChunk(bytes, length);
}

ISGChunk* CTools::SGOpenChunk(ISGChunk* parent) { return engine::savechunks::OpenChunk(parent); }

ISGChunk* CTools::SGOpenRootChunk(int length, const void* bytes) {
  return engine::savechunks::OpenRootChunk(length, bytes);
}
