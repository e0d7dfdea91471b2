#include "games/GameEngine/GameClassLookup.h"

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"

CRTTI* FindGameClass(const char* className) {
  if (!className) return nullptr;
  return g_pClassLookup ? g_pClassLookup->FindClass(className) : engine::rtti::FindClassByName(className);
}

IGSObject* FindLiveObjectOfClass(const char* className) {
  CRTTI* record = FindGameClass(className);
  if (!record) return nullptr;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (object->GetRTTI()->FromClass(record)) return object;
  }
  return nullptr;
}
