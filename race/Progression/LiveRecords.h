#pragma once
// Logic records own records that are the engine's objects too: at shutdown
// the engine may delete them before their owner goes. An owner deletes only
// those still live, found by comparing addresses, so a gone one is never read.

#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"

namespace progression {

template <class T>
bool IsLiveRecord(const T* record) {
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (dynamic_cast<const T*>(object) == record) return true;
  }
  return false;
}

// Looked for again before each delete: one delete may take others along.
template <class T>
void DeleteLiveRecords(std::vector<T*>& records) {
  for (T* record : records) {
    if (record && g_pObjectManager && IsLiveRecord(record)) g_pObjectManager->DeleteObject(record);
  }
  records.clear();
}

}  // namespace progression
