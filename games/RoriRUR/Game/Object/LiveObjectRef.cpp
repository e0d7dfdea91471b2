/*
 * Looks the id up anew on each call; without an object manager nothing counts as live.
 */
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/object_manager.h"

bool IsLiveObjectRef(const IGSObject* object, int id) {
  return object && g_pObjectManager && g_pObjectManager->FindObjectByID(id) == object;
}
