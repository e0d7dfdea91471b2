/*
 * Resolves a class name through the engine's bound lookup or, before binding, through
 * engine::rtti, and uses the resulting record to search the object manager for a live object.
 */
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
  return engine::ObjectManager().FindFirstOfClass(FindGameClass(className));
}
