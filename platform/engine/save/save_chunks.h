#pragma once
// Save chunks: numbered, nested containers of typed values, the byte form of
// save images. Every value is stored as a one-byte kind tag followed by its
// bytes, little-endian and field by field:
//   bool, byte   1 byte          int, object ref   int32
//   int64        int64            float             IEEE float32
//   vec3         three float32    string            uint32 length, bytes
//   chunk        int32 id, uint32 payload length, payload
// A root chunk has no header: it is the whole buffer.
//
// Reads are bounded by the bytes left in the chunk. A read of the wrong kind,
// past the end or with a length that does not fit fails the chunk: it answers
// defaults (0, false, "", null) from then on and Failed() stays true. A chunk
// is closed by deleting it; a written chunk fixes its length then.

#include <cstdint>
#include <memory>
#include <string>

#pragma GCC visibility push(default)

struct vec3;
class IGSObject;

enum class ESGValue : uint8_t { Bool = 1, Byte, Int, Int64, Float, Vec3, String, ObjectRef, Chunk };

class ISGChunk {
 public:
  virtual ~ISGChunk() = default;

  virtual int GetID() const = 0;
  virtual bool Failed() const = 0;

  // Writing. A sub-chunk must be closed before its parent writes again.
  virtual ISGChunk* CreateChunk(int id) = 0;
  virtual void WriteBool(bool value) = 0;
  virtual void WriteByte(uint8_t value) = 0;
  virtual void WriteInt(int32_t value) = 0;
  virtual void WriteInt64(int64_t value) = 0;
  virtual void WriteFloat(float value) = 0;
  virtual void WriteVec3(const vec3& value) = 0;
  virtual void WriteString(const char* text) = 0;
  // By id; null is written as -1.
  virtual void WriteObjectRef(const IGSObject* object) = 0;
  // Off: values and chunks are accepted but no byte is stored (a dry run
  // that cannot outgrow its buffer).
  virtual void SetWriteEnabled(bool enabled) = 0;
  // Bytes written into this chunk so far (a root: the whole image).
  virtual int GetSize() const = 0;

  // Reading. The next value must be a sub-chunk; null otherwise (or when the
  // chunk is used up). The parent moves past the whole sub-chunk at once.
  virtual ISGChunk* OpenChunk() = 0;
  virtual bool ReadBool() = 0;
  virtual uint8_t ReadByte() = 0;
  virtual int32_t ReadInt() = 0;
  virtual int64_t ReadInt64() = 0;
  virtual float ReadFloat() = 0;
  virtual vec3 ReadVec3() = 0;
  virtual std::string ReadString() = 0;
  // The live object with the id read, or null.
  virtual IGSObject* ReadObjectRef() = 0;
  // An int count of elements of the kind that follow; fails the chunk and
  // answers 0 when it is negative or more than the bytes left can hold.
  virtual int ReadCount(ESGValue elementKind) = 0;
  // Greater than 0 while values or sub-chunks remain.
  virtual int DataRemaining() const = 0;
  virtual void SkipToEnd() = 0;
};

namespace engine::savechunks {

// A root for writing over the caller's buffer, which must outlive every chunk
// written into it; writing past `length` fails the chunk.
ISGChunk* CreateRootChunk(void* bytes, int length);
// A root for writing into storage of its own that grows as needed.
ISGChunk* CreateGrowingRootChunk();
// The bytes a written root holds (GetSize() of them), null for other chunks.
const uint8_t* GetRootBytes(const ISGChunk* root);
ISGChunk* CreateChunk(ISGChunk* parent, int id);
// A root for reading the caller's bytes, which must outlive the chunks.
ISGChunk* OpenRootChunk(int length, const void* bytes);
ISGChunk* OpenChunk(ISGChunk* parent);
// Smallest stored size of one value of the kind.
int MinimumValueSize(ESGValue kind);
// Who answers ReadObjectRef for an id read: a game loading a save into a
// level made afresh knows which live object stands for a saved id (an object
// made as the game ran keeps the id its new process gave it, and its saved
// id may now be another object's). Null: the object holding the id now.
using ObjectRefReader = IGSObject* (*)(int savedId);
void SetObjectRefReader(ObjectRefReader reader);

}  // namespace engine::savechunks

#pragma GCC visibility pop
