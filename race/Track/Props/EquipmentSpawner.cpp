/*
 * Puts out one inventory item at a time, driven by a timer that sets itself again. TryToSpawn asks
 * CanSpawn and, when that allows it, lets Spawn create, place and count an item. While m_Current
 * is set no further item comes; OnEquipmentTaken clears it and starts the wait for the next. At
 * the configured count the spawner disables itself, but the timer runs on, so enabling it later is
 * enough to resume.
 */
#include "race/Track/Props/EquipmentSpawner.h"

#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/object_manager.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<EquipmentSpawner> EquipmentSpawner::s_RTTI("EquipmentSpawner", EquipmentSpawner::kClassId,
                                                           &EquipmentSpawner::RegisterFields, &ModelObject::s_RTTI);

void EquipmentSpawner::RegisterFields() {
  using Self = EquipmentSpawner;
  RTTIFields<Self> fields(s_RTTI);
  fields.Interface(iact_EnableDisable::s_RTTI);
  fields.Interface(iact_PlatformMountedObject::s_RTTI);
  fields.Pointers<ActionList, Action>(
      &Self::m_OnSpawn, Action::s_RTTI, "m_OnSpawn",
      "f:EDIT;e:EXPANDABLE;c:EquipmentSpawner;d:Actions performed when EquipmentSpawner has spawned an object;");
  fields.Value<CRTTIFieldInt>(&Self::m_MaxSpawnedCount, "m_MaxSpawnedCount",
                              "f:EDIT;e:EDIT;c:EquipmentSpawner;d:How many times should the item spawn (-1 = no limit);");
  fields.Value<CRTTIFieldFloat>(&Self::m_SpawnInterval, "m_SpawnInterval",
                                "f:EDIT;e:EDIT;c:EquipmentSpawner;d:Delay between spawns;");
  fields.String<qrv::string, &Self::m_ObjectClassName>(
      "m_ObjectClassName",
      "f:EDIT;e:EDIT|BROWSE_CLASS;a:ISpawnableEquipment;c:EquipmentSpawner;d:Class name of the object to spawn;");
}

const CRTTIVoidMethod g_EquipmentSpawnerTryToSpawnMethod(&EquipmentSpawner::s_RTTI, "TryToSpawn",
                                                         &ScriptMethod<EquipmentSpawner, &EquipmentSpawner::TryToSpawn>);

void EquipmentSpawner::OnCreate() {
  ModelObject::OnCreate();
  SetGSOFlags(1);
  // What it keeps of its run goes into saved games.
  SetMarks(SaveMarks::kSaveable);
  EnableRendering(false);
  CallMethodIn(&g_EquipmentSpawnerTryToSpawnMethod, 0.0f);
}

// Both paths schedule the next attempt, which keeps the chain alive. With the default of 20 s, an
// item still lying there after that time is polled for each second. A spawn that made nothing is
// tried again after the full interval.
void EquipmentSpawner::TryToSpawn() {
  if (CanSpawn()) {
    Spawn();
    CallMethodIn(&g_EquipmentSpawnerTryToSpawnMethod, m_SpawnInterval);
    return;
  }
  CallMethodIn(&g_EquipmentSpawnerTryToSpawnMethod, kPollInterval);
}

namespace equipment_spawner {

// Level data names the class: only an inventory item is ever made, so no
// other class's creation runs on the level's say-so.
CRTTI* ItemClass(const qrv::string& name) {
  CRTTI* record = engine::rtti::FindClassByName(name.c_str());
  return record && record->FromClassOrInterface(&InvObject::s_RTTI) ? record : nullptr;
}

}  // namespace equipment_spawner

InvObject* EquipmentSpawner::CreateEquipment() {
  if (m_ObjectClassName.empty()) return nullptr;
  CRTTI* record = equipment_spawner::ItemClass(m_ObjectClassName);
  if (!record) return nullptr;
  IGSObject* created = CreateObject(record, false, nullptr);
  auto* item = dynamic_cast<InvObject*>(created);
  if (!item) {
    // An object of the wrong type is deleted here, since the caller only gets null and could not
    // remove it.
    if (created) engine::ObjectManager().DeleteObject(created);
    return nullptr;
  }
  // The spawner and the mark are set before InitObject, so the item's initialisation already finds
  // them.
  item->SetSpawner(this);
  item->SetSpawnedMark(true);
  item->InitObject(this);
  return item;
}

void EquipmentSpawner::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  CRTTI* record = equipment_spawner::ItemClass(m_ObjectClassName);
  if (!record) return;
  // The cast is needed because this method is const and creating an object is not. The lister is
  // deleted below whether or not it can list resources.
  IGSObject* lister = const_cast<EquipmentSpawner*>(this)->CreateObject(record, true, nullptr);
  if (!lister) return;
  if (auto* item = dynamic_cast<ISpawnableEquipment*>(lister)) item->GetSpawnResources(resources);
  // Asked once per precache: a listing item left behind would be one more item in the level each time.
  engine::ObjectManager().DeleteObject(lister);
}

void EquipmentSpawner::MountOnPlatform(iact_Platform* platform, const char* element, bool updateFromPlatform,
                                       bool setPositionAndDirection) {
  platform_mount::Mount(m_Mount, *this, *this, platform, element, updateFromPlatform, setPositionAndDirection);
}

void EquipmentSpawner::Spawn() {
  RunActionChain(m_OnSpawn);
  m_Current = CreateEquipment();
  if (m_Current) {
    // The item takes the spawner's axes and world position before it is attached to a parent or
    // platform.
    m_Current->FromUpForwardPos(GetUpVector(), GetForwardVector(), GetWorldPosition());
    m_Current->SetSpawnedMark(true);
    if (IControlObject* parent = GetParent()) parent->AttachChild(m_Current);
    if (m_Mount.platform) {
      m_Current->AttachToPlatform(m_Mount.position, m_Mount.forward, m_Mount.up, m_Mount.platform, m_Mount.model,
                                  m_Mount.element);
    }
    // Counts only items really made, so a failed creation uses up nothing of the limit.
    ++m_SpawnedCount;
  }
  // With a limit of 10, the tenth item switches the spawner off; -1 skips the test. The count is
  // not reset, so a later Enable gives one more item, and 11 against 10 switches it off again.
  if (m_MaxSpawnedCount != -1 && m_SpawnedCount >= m_MaxSpawnedCount) Disable();
}

void EquipmentSpawner::OnEquipmentTaken(InvObject* item) {
  (void)item;
  m_Current = nullptr;
  // The pending attempt has to go first: a poll due within the next second would find the place
  // empty and put out a new item at once, instead of after the full interval.
  DisableCallMethod(&g_EquipmentSpawnerTryToSpawnMethod);
  CallMethodIn(&g_EquipmentSpawnerTryToSpawnMethod, m_SpawnInterval);
}

void EquipmentSpawner::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  chunk.GetChunk()->WriteBool(m_Enabled);
  SgSaveObjectRef(&chunk, m_Current);
  chunk.GetChunk()->WriteInt(m_SpawnedCount);
  // The platform is held by its interface, so it is cast to the type that can be referenced in a
  // save. No platform gives a null reference.
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Mount.platform));
  SgSaveObjectRef(&chunk, m_Mount.model);
  chunk.GetChunk()->WriteInt(m_Mount.element);
  for (const vec3* v : {&m_Mount.position, &m_Mount.forward, &m_Mount.up}) chunk.GetChunk()->WriteVec3(*v);
}

void EquipmentSpawner::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  m_Enabled = chunk.GetChunk()->ReadBool();
  m_Current = dynamic_cast<InvObject*>(SgLoadObjectRef(&chunk));
  // Links the loaded item back to this spawner, so that taking it can be reported here.
  if (m_Current) m_Current->SetSpawner(this);
  m_SpawnedCount = chunk.GetChunk()->ReadInt();
  m_Mount.platform = dynamic_cast<iact_Platform*>(SgLoadObjectRef(&chunk));
  m_Mount.model = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk));
  m_Mount.element = chunk.GetChunk()->ReadInt();
  // Position, forward, up: the same order as in Save, as the vectors are told apart only by their
  // place.
  for (vec3* v : {&m_Mount.position, &m_Mount.forward, &m_Mount.up}) *v = chunk.GetChunk()->ReadVec3();
}
