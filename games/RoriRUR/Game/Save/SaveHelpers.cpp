/*
 * Writes and reads what saveable classes put into their save chunks: object references, owned
 * sub-objects, sequences of values and matrices. References are handed to the one SgController,
 * while the rest goes straight to the chunk behind the file. The vector and array functions are
 * thin wrappers over three templates, which hold the count check and the failure handling in one
 * place. Each reader must take its values in the order its writer put them; without a chunk the
 * writers write nothing.
 */
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"

void SgSaveObjectRef(ISaveFile* file, ISaveGame* object) { SgController::GetInstance().SaveObjectRef(file, object); }

ISaveGame* SgLoadObjectRef(ISaveFile* file) { return SgController::GetInstance().LoadObjectRef(file); }

// The flag and class id go ahead of the object's own output, so that SgLoadOwnedObject can make
// the object before any of its data is read.
void SgSaveOwnedObject(ISaveGame* object, ISaveFile* file) {
  ISGChunk* chunk = SgChunkOf(file);
  if (!chunk) return;
  if (!object) {
    chunk->WriteBool(false);
    chunk->WriteInt(-1);
    return;
  }
  // On loading, this flag picks the way of creation: through the owner or object manager, or as a
  // plain native instance.
  chunk->WriteBool(dynamic_cast<GameObject*>(object) != nullptr);
  chunk->WriteInt(object->GetClassId());
  object->Save(file);
}

namespace {

CRTTI* SaveHelpersFindClass(int classId) { return g_pClassLookup ? g_pClassLookup->FindClass(classId) : nullptr; }

// Game objects must go through the object manager; only other objects are deleted directly.
void SaveHelpersDelete(ISaveGame* object) {
  if (!object) return;
  if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
    if (g_pObjectManager) g_pObjectManager->DeleteObject(gameObject);
    return;
  }
  delete object;
}

// The owned object's Save output is one class chunk: without an object to
// read it, close it unread.
void SaveHelpersSkipRecord(ISaveFile* file) { delete SgOpenChunk(file); }

// The class id comes from the save, so the class made may turn out not to be saveable: such an
// object is deleted again and null returned.
ISaveGame* SaveHelpersMakeGameObject(CRTTI* record, IGSObject* owner) {
  IGSObject* created = nullptr;
  if (owner) {
    created = owner->CreateObject(record, true, nullptr);
  } else if (g_pObjectManager) {
    created = g_pObjectManager->CreateObject(record, nullptr);
  }
  auto* saveable = dynamic_cast<ISaveGame*>(created);
  if (created && !saveable && g_pObjectManager) g_pObjectManager->DeleteObject(created);
  return saveable;
}

ISaveGame* SaveHelpersMakePlain(CRTTI* record) {
  CRTTIObject* made = record->CreateNativeInstance();
  auto* saveable = dynamic_cast<ISaveGame*>(made);
  if (!saveable) delete made;
  return saveable;
}

}  // namespace

// The caller must store the result over its old pointer, as `current` may be deleted here. With a
// current object of class 7 and a record of class 9, the old one is deleted and a new 9 is made;
// if 9 is unknown, the old one is deleted all the same and null comes back.
ISaveGame* SgLoadOwnedObject(ISaveGame* current, ISaveFile* file, IGSObject* owner) {
  ISGChunk* chunk = SgChunkOf(file);
  if (!chunk) return current;
  const bool isGameObject = chunk->ReadBool();
  const int classId = chunk->ReadInt();
  // Nothing has been deleted yet, so after a failed read the owner keeps its object.
  if (chunk->Failed()) return current;
  if (!isGameObject && classId == -1) {
    SaveHelpersDelete(current);
    return nullptr;
  }
  CRTTI* record = SaveHelpersFindClass(classId);
  ISaveGame* object = current;
  // The class records are compared by pointer, so the class must match exactly: an object of a
  // derived class is replaced too.
  if (!record || !object || object->GetRTTI() != record) {
    SaveHelpersDelete(current);
    object = nullptr;
    if (record) object = isGameObject ? SaveHelpersMakeGameObject(record, owner) : SaveHelpersMakePlain(record);
  }
  if (!object) {
    SaveHelpersSkipRecord(file);
    return nullptr;
  }
  object->Load(file);
  return object;
}

// ---- sequences

namespace {

// An empty vector is written as a lone count of 0.
template <typename T, typename Write>
void SaveHelpersWriteVector(ISaveFile* file, const std::vector<T>& values, Write write) {
  ISGChunk* chunk = SgChunkOf(file);
  if (!chunk) return;
  chunk->WriteInt(static_cast<int32_t>(values.size()));
  for (const T& value : values) write(*chunk, value);
}

// `kind` lets ReadCount check the count against the bytes left before the resize, so a damaged
// count cannot cause a huge allocation.
template <typename T, typename Read>
bool SaveHelpersReadVector(ISaveFile* file, std::vector<T>& values, ESGValue kind, Read read) {
  values.clear();
  ISGChunk* chunk = SgChunkOf(file);
  if (!chunk) return false;
  const int count = chunk->ReadCount(kind);
  if (chunk->Failed()) return false;
  values.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) values[static_cast<size_t>(i)] = read(*chunk);
  if (!chunk->Failed()) return true;
  // A failure part way through drops the elements already read, so the caller gets the whole
  // vector or an empty one.
  values.clear();
  return false;
}

// With capacity 4 and a count of 5 this returns -1 without reading any element, which leaves the
// chunk just past the count. If an element fails later the result is -1 as well, but the elements
// before it are already in the array.
template <typename T, typename Read>
int SaveHelpersReadArray(ISaveFile* file, T* values, int capacity, ESGValue kind, Read read) {
  ISGChunk* chunk = SgChunkOf(file);
  if (!chunk) return -1;
  const int count = chunk->ReadCount(kind);
  // A null array is accepted as long as the count is 0.
  if (chunk->Failed() || count > capacity || (count > 0 && !values)) return -1;
  for (int i = 0; i < count; ++i) values[i] = read(*chunk);
  return chunk->Failed() ? -1 : count;
}

}  // namespace

void SgWriteIntVector(ISaveFile* file, const std::vector<int>& values) {
  SaveHelpersWriteVector(file, values, [](ISGChunk& c, int v) { c.WriteInt(v); });
}
void SgWriteByteVector(ISaveFile* file, const std::vector<uint8_t>& values) {
  SaveHelpersWriteVector(file, values, [](ISGChunk& c, uint8_t v) { c.WriteByte(v); });
}
void SgWriteBoolVector(ISaveFile* file, const std::vector<bool>& values) {
  SaveHelpersWriteVector(file, values, [](ISGChunk& c, bool v) { c.WriteBool(v); });
}
void SgWriteFloatVector(ISaveFile* file, const std::vector<float>& values) {
  SaveHelpersWriteVector(file, values, [](ISGChunk& c, float v) { c.WriteFloat(v); });
}
void SgWriteVec3Vector(ISaveFile* file, const std::vector<vec3>& values) {
  SaveHelpersWriteVector(file, values, [](ISGChunk& c, const vec3& v) { c.WriteVec3(v); });
}
// Each string is passed as C text, so it ends at its first zero character.
void SgWriteStringVector(ISaveFile* file, const std::vector<std::string>& values) {
  SaveHelpersWriteVector(file, values, [](ISGChunk& c, const std::string& v) { c.WriteString(v.c_str()); });
}

// In this and the other readers, the ESGValue and the read call must name the same type: one is
// for the count check, the other takes the data.
bool SgReadIntVector(ISaveFile* file, std::vector<int>& values) {
  return SaveHelpersReadVector(file, values, ESGValue::Int, [](ISGChunk& c) { return c.ReadInt(); });
}
bool SgReadByteVector(ISaveFile* file, std::vector<uint8_t>& values) {
  return SaveHelpersReadVector(file, values, ESGValue::Byte, [](ISGChunk& c) { return c.ReadByte(); });
}
bool SgReadBoolVector(ISaveFile* file, std::vector<bool>& values) {
  return SaveHelpersReadVector(file, values, ESGValue::Bool, [](ISGChunk& c) { return c.ReadBool(); });
}
bool SgReadFloatVector(ISaveFile* file, std::vector<float>& values) {
  return SaveHelpersReadVector(file, values, ESGValue::Float, [](ISGChunk& c) { return c.ReadFloat(); });
}
bool SgReadVec3Vector(ISaveFile* file, std::vector<vec3>& values) {
  return SaveHelpersReadVector(file, values, ESGValue::Vec3, [](ISGChunk& c) { return c.ReadVec3(); });
}
bool SgReadStringVector(ISaveFile* file, std::vector<std::string>& values) {
  return SaveHelpersReadVector(file, values, ESGValue::String, [](ISGChunk& c) { return c.ReadString(); });
}

int SgReadIntArray(ISaveFile* file, int* values, int capacity) {
  return SaveHelpersReadArray(file, values, capacity, ESGValue::Int, [](ISGChunk& c) { return c.ReadInt(); });
}
int SgReadByteArray(ISaveFile* file, uint8_t* values, int capacity) {
  return SaveHelpersReadArray(file, values, capacity, ESGValue::Byte, [](ISGChunk& c) { return c.ReadByte(); });
}
int SgReadBoolArray(ISaveFile* file, bool* values, int capacity) {
  return SaveHelpersReadArray(file, values, capacity, ESGValue::Bool, [](ISGChunk& c) { return c.ReadBool(); });
}
int SgReadFloatArray(ISaveFile* file, float* values, int capacity) {
  return SaveHelpersReadArray(file, values, capacity, ESGValue::Float, [](ISGChunk& c) { return c.ReadFloat(); });
}
int SgReadVec3Array(ISaveFile* file, vec3* values, int capacity) {
  return SaveHelpersReadArray(file, values, capacity, ESGValue::Vec3, [](ISGChunk& c) { return c.ReadVec3(); });
}

// Twelve floats are read and the fourth column is filled in here. Without a chunk the matrix is
// still written in full, from four default vec3 rows.
void SgReadMatrix(ISaveFile* file, float (&matrix)[4][4]) {
  ISGChunk* chunk = SgChunkOf(file);
  for (int row = 0; row < 4; ++row) {
    const vec3 v = chunk ? chunk->ReadVec3() : vec3();
    matrix[row][0] = v.x;
    matrix[row][1] = v.y;
    matrix[row][2] = v.z;
    matrix[row][3] = row == 3 ? 1.0f : 0.0f;
  }
}
