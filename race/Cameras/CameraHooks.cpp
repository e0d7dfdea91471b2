#include "race/Cameras/CameraHooks.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/object_manager.h"
#include "platform/engine/gs_object.h"
#include "platform/engine/level.h"

namespace camera_hooks {

ICameraRaceMode* FindRaceMode() { return dynamic_cast<ICameraRaceMode*>(FindLiveObjectOfClass(kRaceModeClassName)); }
ICameraReplay* FindReplay() { return dynamic_cast<ICameraReplay*>(FindLiveObjectOfClass(kReplayClassName)); }
ICameraHUD* FindHUD() { return dynamic_cast<ICameraHUD*>(FindLiveObjectOfClass(kHUDManagerClassName)); }

bool IsLive(const IGSObject* object, int id) {
  return object && g_pObjectManager && g_pObjectManager->FindObjectByID(id) == object;
}

IGSObject* LiveInLevel(const ILevel* level, IGSObject* object) {
  if (!level || !object) return nullptr;
  for (IGSObject* live : level->GetObjects()) {
    if (live == object) return object;
  }
  return nullptr;
}

bool IsLevelFrozen(const IGSObject* object) {
  const ILevel* level = object ? object->GetLevel() : nullptr;
  return level && level->IsTimerFreezed();
}

}  // namespace camera_hooks
