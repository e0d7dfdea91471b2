/*
 * Registers the test classes with the runtime type system and gives Cargo and Crate their save
 * records. Each Save opens a chunk with the class's own id, and the matching Load checks that id
 * before it takes anything. Reads must follow the order of the writes, as the values carry no
 * names.
 */
#include "SaveTestFixture.h"

namespace rorirur_test {

std::vector<int> Crate::postLoadOrder;

CRTTIGameScript<TestLevel> TestLevel::s_RTTI("TestSaveLevel", kLevelId, &NoRTTIFields, nullptr,
                                             ILevel::GetNativeClass());
CRTTINative<Cargo> Cargo::s_RTTI("TestCargo", kCargoId, &NoRTTIFields, nullptr);
CRTTIGameScript<Crate> Crate::s_RTTI("TestCrate", kCrateId, &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<Barrel> Barrel::s_RTTI("TestBarrel", kBarrelId, &NoRTTIFields, &GameObject::s_RTTI);

void Cargo::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kCargoChunk));
  chunk.GetChunk()->WriteInt(weight);
}

void Cargo::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() == kCargoChunk) weight = chunk.GetChunk()->ReadInt();
}

void Crate::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kCrateChunk));
  // Passing this chunk on, not the file, nests the base class's record inside the crate's.
  GameObject::Save(&chunk);
  chunk.GetChunk()->WriteInt(value);
  chunk.GetChunk()->WriteString(payload.c_str());
  SgSaveObjectRef(&chunk, target);
  SgSaveOwnedObject(cargo, &chunk);
}

void Crate::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the crate as it was.
  if (chunk.GetID() != kCrateChunk) return;
  GameObject::Load(&chunk);
  value = chunk.GetChunk()->ReadInt();
  payload = chunk.GetChunk()->ReadString();
  target = SgLoadObjectRef(&chunk);
  // Handing in the present cargo lets it be loaded in place, or deleted if none was saved.
  cargo = dynamic_cast<Cargo*>(SgLoadOwnedObject(cargo, &chunk, this));
}

}  // namespace rorirur_test
