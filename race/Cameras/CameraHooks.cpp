#include "race/Cameras/CameraHooks.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "race/HUD/HUDManager.h"
#include "race/RaceCar/RaceCarCasts.h"

namespace camera_hooks {

// The cameras ask for these every frame: the casts are remembered per object.
ICameraRaceMode* FindRaceMode() {
  return race_casts::LiveCast<ICameraRaceMode>(FindLiveObjectOfClass(kRaceModeClassName));
}
ICameraReplay* FindReplay() { return race_casts::LiveCast<ICameraReplay>(FindLiveObjectOfClass(kReplayClassName)); }
// Asked only when a camera changes target or is switched, never per frame.
HUDManager* FindHUD(const IGSObject* asker) {
  const auto* module = asker ? dynamic_cast<const BrimelModule*>(asker->GetLevel()) : nullptr;
  return module ? dynamic_cast<HUDManager*>(module->GetHUDManager()) : nullptr;
}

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

namespace {
std::vector<CameraTargetViewFactory>& ViewFactories() {
  static std::vector<CameraTargetViewFactory> factories;
  return factories;
}
// Views by object id, each with the object it was made for.
std::map<int, std::pair<IGSObject*, std::unique_ptr<ICameraTarget>>>& TargetViews() {
  static std::map<int, std::pair<IGSObject*, std::unique_ptr<ICameraTarget>>> views;
  return views;
}
}  // namespace

void AddCameraTargetViewFactory(CameraTargetViewFactory factory) {
  if (factory) ViewFactories().push_back(factory);
}

ICameraTarget* AsCameraTarget(IGSObject* object) {
  if (!object) return nullptr;
  if (auto* target = race_casts::LiveCast<ICameraTarget>(object)) return target;
  auto& views = TargetViews();
  // Views of objects the engine has deleted go, so a reused id gets its own.
  for (auto it = views.begin(); it != views.end();) {
    it = IsLive(it->second.first, it->first) ? std::next(it) : views.erase(it);
  }
  const auto found = views.find(object->GetID());
  if (found != views.end() && found->second.first == object) return found->second.second.get();
  for (CameraTargetViewFactory factory : ViewFactories()) {
    if (ICameraTarget* view = factory(object)) {
      auto& slot = views[object->GetID()];
      slot.first = object;
      slot.second.reset(view);
      return view;
    }
  }
  return nullptr;
}

}  // namespace camera_hooks
