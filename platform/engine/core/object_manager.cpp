#include "platform/engine/core/object_manager.h"

#include <string>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/module_display.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/core/script_manager.h"
#include "platform/filesystem/crash_log.h"

namespace engine {

CObjectManager& ObjectManager() {
  static CObjectManager manager;
  return manager;
}

}  // namespace engine

IGSObject* CObjectManager::Instantiate(CRTTI* record, const char* name) {
  if (!record || record->IsInterface() || record->IsAbstract()) return nullptr;
  IScriptManager* scriptManager = record->GetScriptManager();
  CRTTIObject* created = scriptManager ? scriptManager->CreateClassInstance(record) : record->CreateInstance();
  if (!created) return nullptr;
  IGSObject* object = dynamic_cast<IGSObject*>(created);
  if (!object) {
    // Only engine objects live in levels; anything else is not ours to keep.
    CrashLogWarning("[ObjectManager::CreateObject] class %s is not an engine object\n", record->GetClassNameA());
    delete created;
    return nullptr;
  }
  // Registered while its base was being built: only now does it answer
  // for its own class.
  ++generation_;
  owned_.insert(object);
  object->SetName(name);
  engine::HostCallLog().Add(std::string("CreateObject ") + record->GetClassNameA() + " " + object->GetName());
  return object;
}

IGSObject* CObjectManager::CreateObject(CRTTI* record, const char* name) {
  IGSObject* object = Instantiate(record, name);
  if (object) object->RunCreateCallback();
  return object;
}

IGSObject* CObjectManager::CreateObjectByClassName(const char* className, const char* name) {
  return CreateObject(engine::rtti::FindClassByName(className), name);
}

IScriptManager* CObjectManager::ScriptManagerFor(const IGSObject* object) const {
  for (const CRTTI* record = object->GetRTTI(); record; record = record->GetBaseClass()) {
    if (record->GetScriptManager()) return record->GetScriptManager();
  }
  return object->GetClassId() >= kFirstGameClassId ? scriptManager_ : nullptr;
}

void CObjectManager::DeleteObject(IGSObject* object) {
  if (!object || owned_.erase(object) == 0) return;
  engine::HostCallLog().Add(std::string("DeleteObject ") + object->GetClassNameA() + " " + object->GetName());
  // No display frame may run into an object on its way out.
  engine::ModuleDisplay().Forget(object);
  {
    // An in-process client's object leaves within its own instance.
    engine::CObjectNetworkScope scope(object);
    object->OnDestroy();
  }
  engine::Sound().StopAttachedTo(object->GetID());
  Unregister(object);
  if (IScriptManager* scriptManager = ScriptManagerFor(object)) {
    scriptManager->OnObjectDestroyed(object);
    return;
  }
  delete object;
}

IGSObject* CObjectManager::FindObjectByID(int id) {
  if (id >= 0 && id < kDenseIds) {
    const auto page = static_cast<size_t>(id >> kIdPageBits);
    if (page >= idPages_.size() || !idPages_[page]) return nullptr;
    return idPages_[page]->objects[static_cast<size_t>(id & (kIdPageIds - 1))];
  }
  auto it = live_.find(id);
  return it == live_.end() ? nullptr : it->second;
}

void CObjectManager::Place(int id, IGSObject* object) {
  live_[id] = object;
  if (id < 0 || id >= kDenseIds) return;
  const auto page = static_cast<size_t>(id >> kIdPageBits);
  if (page >= idPages_.size()) idPages_.resize(page + 1);
  if (!idPages_[page]) idPages_[page] = std::make_unique<SIdPage>();
  IGSObject*& slot = idPages_[page]->objects[static_cast<size_t>(id & (kIdPageIds - 1))];
  if (!slot && object) ++idPages_[page]->live;
  if (slot && !object) --idPages_[page]->live;
  slot = object;
  if (idPages_[page]->live == 0) idPages_[page].reset();
}

void CObjectManager::Drop(int id) {
  live_.erase(id);
  if (id < 0 || id >= kDenseIds) return;
  const auto page = static_cast<size_t>(id >> kIdPageBits);
  if (page >= idPages_.size() || !idPages_[page]) return;
  IGSObject*& slot = idPages_[page]->objects[static_cast<size_t>(id & (kIdPageIds - 1))];
  if (!slot) return;
  slot = nullptr;
  if (--idPages_[page]->live == 0) idPages_[page].reset();
}

size_t CObjectManager::GetIdTableBytes() const {
  size_t pages = 0;
  for (const auto& page : idPages_) pages += page ? 1 : 0;
  return idPages_.capacity() * sizeof(idPages_[0]) + pages * sizeof(SIdPage);
}

std::vector<IGSObject*> CObjectManager::GetObjects() const {
  std::vector<IGSObject*> objects;
  objects.reserve(live_.size());
  for (const auto& [id, object] : live_) objects.push_back(object);
  return objects;
}

IGSObject* CObjectManager::FindFirstOfClass(const CRTTI* record) const {
  if (!record) return nullptr;
  // The generation starts one above 0, so a fresh entry never passes for a
  // kept answer.
  SClassAnswer& answer = classAnswers_[record];
  if (answer.generation == generation_ + 1) return answer.object;
  answer.object = nullptr;
  for (const auto& [id, object] : live_) {
    if (object->GetRTTI()->FromClass(record)) {
      answer.object = object;
      break;
    }
  }
  answer.generation = generation_ + 1;
  return answer.object;
}

int CObjectManager::GetOwnedCount() const { return static_cast<int>(owned_.size()); }

bool CObjectManager::IsOwned(const IGSObject* object) const {
  return object && owned_.count(const_cast<IGSObject*>(object)) != 0;
}

void CObjectManager::Reset() {
  // A display frame reads its module's elements, and elements go before their
  // level here: the display stops before anything is deleted.
  engine::ModuleDisplay().Hide();
  // Deleting one object may delete others, so look again after each. Levels
  // go last: a save restores its objects' ids, so a level's objects may have
  // lower ids than the level, and they read their level while they go.
  while (true) {
    IGSObject* newest = nullptr;
    IGSObject* newestLevel = nullptr;
    for (auto it = live_.rbegin(); it != live_.rend() && !newest; ++it) {
      if (owned_.count(it->second) == 0) continue;
      if (!dynamic_cast<ILevel*>(it->second)) {
        newest = it->second;
      } else if (!newestLevel) {
        newestLevel = it->second;
      }
    }
    if (!newest) newest = newestLevel;
    if (!newest) break;
    DeleteObject(newest);
  }
  // Objects the engine did not create keep their ids.
  nextId_ = live_.empty() ? 1 : live_.rbegin()->first + 1;
  scriptManager_ = nullptr;
}

void CObjectManager::Register(IGSObject* object) {
  object->id_ = nextId_++;
  Place(object->id_, object);
  ++generation_;
}

void CObjectManager::Unregister(IGSObject* object) {
  ++generation_;
  owned_.erase(object);
  // Nothing may call into an object that is gone.
  engine::CancelDeferredWork(object);
  auto it = live_.find(object->GetID());
  if (it != live_.end() && it->second == object) Drop(object->GetID());
}

IGSObject* CObjectManager::InstantiateWithID(CRTTI* record, const char* name, int id) {
  IGSObject* object = Instantiate(record, name);
  if (!object || id <= 0 || id > kMaxObjectID || live_.count(id) != 0) return object;
  Drop(object->id_);
  object->id_ = id;
  Place(id, object);
  ++generation_;
  if (nextId_ <= id) nextId_ = id + 1;
  return object;
}

void CObjectManager::AssignNewID(IGSObject* object) {
  if (!object) return;
  auto it = live_.find(object->id_);
  if (it == live_.end() || it->second != object) return;
  Drop(object->id_);
  object->id_ = nextId_++;
  Place(object->id_, object);
  ++generation_;
}

bool CObjectManager::MoveToID(IGSObject* object, int id) {
  if (!object || id <= 0 || id > kMaxObjectID || FindObjectByID(object->id_) != object) return false;
  if (object->id_ == id) return true;
  if (IGSObject* holder = FindObjectByID(id)) AssignNewID(holder);
  Drop(object->id_);
  object->id_ = id;
  Place(id, object);
  ++generation_;
  if (nextId_ <= id) nextId_ = id + 1;
  return true;
}

void CObjectManager::SetNextIDValue(int value) {
  const int lowest = live_.empty() ? 1 : live_.rbegin()->first + 1;
  // A value past the last id an object may hold is a damaged save's.
  if (value > kMaxObjectID + 1) value = nextId_;
  nextId_ = value < lowest ? lowest : value;
}
