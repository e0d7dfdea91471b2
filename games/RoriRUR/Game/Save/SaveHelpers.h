#pragma once
// Helpers every saveable class uses: object references, owned sub-objects and
// sequences of values. A sequence is an int count followed by its elements.
// Counts read back are checked against the bytes the chunk has left (and, for
// fixed arrays, against the caller's capacity); a damaged count stores nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"

class IGSObject;

// References to other objects; they go through the save-game controller and
// are written only while it saves, read only while it loads.
void SgSaveObjectRef(ISaveFile* file, ISaveGame* object);
ISaveGame* SgLoadObjectRef(ISaveFile* file);

// A list of references: the count, then each reference (none stays none).
template <class T>
void SgWriteActorRefs(const std::vector<T*>& objects, ISaveFile* file) {
  ISGChunk* chunk = SgChunkOf(file);
  if (!chunk) return;
  chunk->WriteInt(static_cast<int>(objects.size()));
  for (T* object : objects) SgSaveObjectRef(file, object);
}
// The list read back; a reference to an object that is gone or of another
// class reads as none. False (the list left empty) for a damaged count.
template <class T>
bool SgReadActorRefs(ISaveFile* file, std::vector<T*>& objects) {
  objects.clear();
  ISGChunk* chunk = SgChunkOf(file);
  if (!chunk) return false;
  // Every reference starts with a flag: a count past that many is damage.
  const int count = chunk->ReadCount(ESGValue::Bool);
  if (chunk->Failed()) return false;
  objects.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count && !chunk->Failed(); ++i) objects.push_back(dynamic_cast<T*>(SgLoadObjectRef(file)));
  if (!chunk->Failed()) return true;
  objects.clear();
  return false;
}

// An owned sub-object: bool is-game-object, int class id (-1 for none), then
// the object's own Save output.
void SgSaveOwnedObject(ISaveGame* object, ISaveFile* file);
// The owned object read back: the current one when its class matches, else a
// new one (the current one deleted). Game objects are created in the owner's
// level. When no object can be made, its record is skipped so the owner's
// later values still read in step.
ISaveGame* SgLoadOwnedObject(ISaveGame* current, ISaveFile* file, IGSObject* owner);

void SgWriteIntVector(ISaveFile* file, const std::vector<int>& values);
void SgWriteByteVector(ISaveFile* file, const std::vector<uint8_t>& values);
void SgWriteBoolVector(ISaveFile* file, const std::vector<bool>& values);
void SgWriteFloatVector(ISaveFile* file, const std::vector<float>& values);
void SgWriteVec3Vector(ISaveFile* file, const std::vector<vec3>& values);
void SgWriteStringVector(ISaveFile* file, const std::vector<std::string>& values);

// Clear the vector, then read; false (the vector left empty) for a damaged count.
bool SgReadIntVector(ISaveFile* file, std::vector<int>& values);
bool SgReadByteVector(ISaveFile* file, std::vector<uint8_t>& values);
bool SgReadBoolVector(ISaveFile* file, std::vector<bool>& values);
bool SgReadFloatVector(ISaveFile* file, std::vector<float>& values);
bool SgReadVec3Vector(ISaveFile* file, std::vector<vec3>& values);
bool SgReadStringVector(ISaveFile* file, std::vector<std::string>& values);

// The number of elements read into the caller's array, or -1 (nothing stored)
// when the count is negative, more than the chunk holds or more than `capacity`.
int SgReadIntArray(ISaveFile* file, int* values, int capacity);
int SgReadByteArray(ISaveFile* file, uint8_t* values, int capacity);
int SgReadBoolArray(ISaveFile* file, bool* values, int capacity);
int SgReadFloatArray(ISaveFile* file, float* values, int capacity);
int SgReadVec3Array(ISaveFile* file, vec3* values, int capacity);

// Four vec3 rows (x axis, y axis, z axis, position); the fourth column is (0, 0, 0, 1).
void SgReadMatrix(ISaveFile* file, float (&matrix)[4][4]);
