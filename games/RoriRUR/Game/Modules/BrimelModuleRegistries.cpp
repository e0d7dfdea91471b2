// Where the level's objects find each other through the module: the weapon
// parameter objects shared per class, event boxes, clutchable objects,
// acoustic rooms, AI and race cars for batch operations, auto-aiming
// binders; and the objectives manager's owner side.

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeWindowLinks.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "games/RoriRUR/Game/World/Sounds/AcusticRoom.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/core/cached_cast.h"

namespace {

// Finds level objects by class name or through lists the module keeps, and passes events and batch
// commands on to them. An unknown class name gives an empty list, so the batch operations then do
// nothing. Weapon parameters are made on first request and shared per class through three maps
// that must be filled and emptied together. Event boxes and acoustic rooms are chosen by position
// or by who is inside. Calls to the objectives manager, the game mode and the cameras go through
// interface casts, so a missing or unsuitable receiver is passed over.
std::vector<IGSObject*> ObjectsOfNamedClass(const ILevel& level, const char* className) {
  CRTTI* record = FindGameClass(className);
  return record ? level.GetObjectsOfClass(record) : std::vector<IGSObject*>{};
}

IModuleMenuHost* RegistriesMenuHost() { return dynamic_cast<IModuleMenuHost*>(g_GameMenuModules.mainMenuModule); }

}  // namespace

// ---- objectives manager ---------------------------------------------------------------

int BrimelModule::QueryObjectives(int value) {
  // A question creates the manager if need be, while ForwardToObjectives passes its object on just
  // when one is already there.
  CreateObjectivesManager();
  auto* manager = dynamic_cast<IModuleObjectivesManager*>(m_ObjectivesManager);
  return manager ? manager->QueryObjectives(value) : 0;
}

void BrimelModule::ForwardToObjectives(IGSObject* object) {
  if (auto* manager = dynamic_cast<IModuleObjectivesManager*>(m_ObjectivesManager)) manager->TakeObject(object);
}

// Shows a changed objective in one of two ways: as a message screen that stops the level, or as
// the timed text of SetActiveObjective. While a menu is open the change is dropped here, with
// neither text nor sound.
void BrimelModule::OnObjectiveChanged(IGSObject* objective, bool silent) {
  IModuleMenuHost* host = RegistriesMenuHost();
  const auto* changed = dynamic_cast<const IModuleObjective*>(objective);
  if (!host || host->IsMenuShown() || !changed) return;
  if (changed->WantsMessageScreen()) {
    ShowObjectiveMessage(changed->GetObjectiveText());
    if (!silent && m_MenuModule) SoundPlaySound2D(m_MenuModule, "Mission_Objective", false, 1.0f, 0, 0);
    return;
  }
  SetActiveObjective(changed->GetObjectiveText(), changed->GetPressKey());
  if (!silent) SoundPlaySound2D(this, "Mission_Objective", false, 1.0f, 0, 0);
}

void BrimelModule::ShowObjectiveMessage(const std::string& text) {
  IModuleMenuHost* host = RegistriesMenuHost();
  if (!host) return;
  if (m_TipObjectives == 1) ClearTipObjectives();
  // The objective pop-up when the menus hold one, else the current screen.
  host->ShowMenuText(host->GetMenuScreenId("MenuObjective.xui"), text);
  if (auto* link = dynamic_cast<IModuleMenuHost*>(m_MenuModule)) link->SetMenuReason(-1);
  if (auto* level = dynamic_cast<ILevel*>(g_GameMenuModules.mainMenuModule)) level->Activate(true);
  // From here the level clock stands still and sound categories 3 are paused; HideObjectives has
  // the matching calls that start them again.
  TimerStop();
  PauseSoundCategories(3);
}

void BrimelModule::ClearScreenFades(bool flag) {
  m_PopupFlag = flag;
  auto* fades = dynamic_cast<IFadeWindowsLink*>(g_GameMenuModules.fadeOutModule);
  // The null test sits in the loop condition, so without a fade module the loop does not run,
  // though the flag above is still stored.
  for (int kind = 0; fades && kind < 2; ++kind) {
    if (IFadeWindowLink* fade = fades->GetFadeWindowLink(kind)) fade->MakeTransparent();
  }
}

// ---- weapon parameters ------------------------------------------------------------------

WpnParam* BrimelModule::GetWeaponParam(CRTTI* record) {
  // Gives one shared parameter object per class record. A failed creation is not stored, so the
  // next request tries again.
  if (!record) return nullptr;
  const auto found = m_WeaponParams.find(record);
  if (found != m_WeaponParams.end()) return found->second;
  WpnParam* created = CreateWeaponParam(record);
  if (created) {
    m_WeaponParams[record] = created;
    // The same object goes into both maps: this one serves the live test and the deletion, the
    // other the lookup. OnDestroyWeaponParams relies on each record being in both.
    m_WeaponParamObjects[record] = created;
  }
  return created;
}

WpnParam* BrimelModule::CreateWeaponParam(CRTTI* record) {
  IGSObject* object = record ? CreateObjectUncreated(record, nullptr) : nullptr;
  auto* param = dynamic_cast<WpnParam*>(object);
  // An object of another class has already been made at this point, so it is deleted before the
  // failure is reported.
  if (!param) {
    DeleteChild(object);
    return nullptr;
  }
  param->SetName(record->GetClassNameA());
  // Its set-up runs at its creation and loads through the module's effect
  // definitions: it must know the module first.
  param->Init(this, nullptr);
  // The order matters: the name and module are set, then creation is completed, and InitObject
  // comes last on the completed object.
  param->CompleteCreation(false);
  param->InitObject(this);
  return param;
}

// A typed view is cached only when the parameter object is of that kind.
WpnParam* BrimelModule::GetWeaponView(CRTTI* record, const char* viewClass) {
  if (!record) return nullptr;
  auto& views = m_WeaponViews[viewClass];
  const auto found = views.find(record);
  // A stored view was checked when it was added, so a hit skips both the creation and the class
  // test.
  if (found != views.end()) return found->second;
  WpnParam* param = GetWeaponParam(record);
  CRTTI* view = FindGameClass(viewClass);
  // A parameter object of another kind gives null and is not stored, though GetWeaponParam keeps
  // the object itself for later requests.
  if (!param || !view || !param->GetRTTI()->FromClass(view)) return nullptr;
  views[record] = param;
  return param;
}

WpnParam* BrimelModule::FindParam(const char* name) {
  (void)name;
  // The weapon definitions database comes with the weapon area; without it
  // no named component exists.
  return nullptr;
}

// The engine deletes a level's objects newest first, so the default
// components may be gone before the module that made them.
void BrimelModule::ClearWeaponParams() {
  for (auto& [record, object] : m_WeaponParamObjects) {
    // An object that is already gone must not be deleted again, so the live test comes first.
    if (IsLiveObject(object)) DeleteChild(object);
  }
  // All three maps hold pointers to the same objects, so clearing just one or two would leave
  // dangling entries for later lookups.
  m_WeaponParamObjects.clear();
  m_WeaponParams.clear();
  m_WeaponViews.clear();
}

// Has to run before ClearWeaponParams, which deletes the objects and empties the maps walked here.
// Objects no longer alive are passed over.
void BrimelModule::OnDestroyWeaponParams() {
  for (auto& [record, param] : m_WeaponParams) {
    if (IsLiveObject(m_WeaponParamObjects[record])) param->OnDestroy();
  }
}

// ---- event boxes, clutchables, rooms -----------------------------------------------------------

void BrimelModule::CollectEventBoxes() { m_EventBoxes = ObjectsOfNamedClass(*this, "sensor_EventsBox"); }

// Tells the boxes that track this pawn as inside; other boxes hear nothing of the attack.
void BrimelModule::ReportAttack(IGSObject* pawn) {
  for (IGSObject* box : m_EventBoxes) {
    auto* events = dynamic_cast<IModuleEventBox*>(box);
    if (events && events->IsTrackedInside(pawn)) events->OnAttack();
  }
}

void BrimelModule::ReportLeaning(IGSObject* pawn) {
  for (IGSObject* box : m_EventBoxes) {
    auto* events = dynamic_cast<IModuleEventBox*>(box);
    if (events && events->IsTrackedInside(pawn)) events->OnLeaning();
  }
}

void BrimelModule::OnHearNoise(IGSObject* maker, const vec3& position, float value) {
  // Butterflies take fright at any noise, whoever made it.
  if (auto* nature = dynamic_cast<Nature*>(GetNature())) nature->OnNoiseNearFlyingBugs(maker, position);
  const auto* object = dynamic_cast<const GameObject*>(maker);
  // A noise without a maker goes on to the boxes, and so does one made by an actor. A maker that
  // is not an actor stops here, after the butterflies have heard it.
  if (maker && !(object && object->IsActor())) return;
  for (IGSObject* box : m_EventBoxes) {
    auto* events = dynamic_cast<IModuleEventBox*>(box);
    // Noise is matched by its position, unlike attacks and leaning, which go by the tracked pawn.
    if (events && events->IsNoiseInside(position)) events->OnNoise(maker, position, value);
  }
}

void BrimelModule::ApplyClutchableInteractions(IGSObject* object) {
  auto* control = dynamic_cast<IControlObject*>(object);
  if (!control) return;
  const bool netGame = g_pGame && g_pGame->IsNetGame();
  for (ControlObject* clutchable : aClutchableObjects) {
    auto* rules = dynamic_cast<IModuleClutchable*>(static_cast<IGSObject*>(clutchable));
    // Objects that cannot be used or are excluded keep their present interaction.
    if (!rules || !rules->IsUsable() || rules->IsExcluded()) continue;
    if (!netGame) {
      // Sits inside the loop so that the object's own flag is set when at least one clutchable
      // passes the tests. In a net game neither flag is touched, but the interaction below is
      // still modified.
      if (auto* own = dynamic_cast<IModuleClutchable*>(object)) own->SetInteractionFlag(true);
      rules->SetInteractionFlag(true);
    }
    control->NativeModifyInteraction(clutchable, 1);
  }
}

// Picks the smallest room around the point, so a nested room wins over the one that encloses it. A
// hall of 10 by 4 by 10 has a volume of 400 and a closet in it of 2 by 3 by 2 has 12, so the
// closet is chosen. Equal volumes leave the first one found, and no room gives null.
IGSObject* BrimelModule::FindAcousticRoom(const vec3& point) const {
  IGSObject* best = nullptr;
  float bestVolume = 0.0f;
  for (IGSObject* object : m_AcousticRooms) {
    const auto* room = dynamic_cast<const IModuleAcousticRoom*>(object);
    if (!room) continue;
    vec3 min, max;
    room->GetWorldExtents(min, max);
    const bool inside = point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
                        point.z >= min.z && point.z <= max.z;
    // The box is a first sieve; the room's own test then decides, as its shape may fill less than
    // its box.
    if (!inside || !room->ContainsPoint(point)) continue;
    const float volume = (max.x - min.x) * (max.y - min.y) * (max.z - min.z);
    if (!best || volume < bestVolume) {
      best = object;
      bestVolume = volume;
    }
  }
  return best;
}

bool BrimelModule::AppendAcousticRoomEffects(const vec3& position, AudioEffectChains& chains) {
  const auto* room = dynamic_cast<const AcusticRoom*>(FindAcousticRoom(position));
  // Without a suitable room the chains are left as they came, and false tells the caller so.
  if (!room) return false;
  room->ApplyTo(chains);
  return true;
}

// ---- batch operations and small registries ---------------------------------------------------

void BrimelModule::PauseAllAI() {
  for (IGSObject* object : ObjectsOfNamedClass(*this, "NewAI")) {
    if (auto* ai = dynamic_cast<IModuleAIPause*>(object)) ai->PauseController();
  }
}

void BrimelModule::ResumeAllAI() {
  // The AI objects are looked up afresh, so this can also reach one that was not there when
  // PauseAllAI ran.
  for (IGSObject* object : ObjectsOfNamedClass(*this, "NewAI")) {
    if (auto* ai = dynamic_cast<IModuleAIPause*>(object)) ai->ResumeController();
  }
}

std::vector<IGSObject*> BrimelModule::GetEnabledAICharacters() const {
  std::vector<IGSObject*> enabled;
  for (IGSObject* object : ObjectsOfNamedClass(*this, "NewAI")) {
    const auto* ai = engine::CachedCast<const TriggerObject>(object);
    // Three conditions must hold: the object is a TriggerObject, it is enabled, and it is active
    // on the module.
    if (ai && ai->IsEnabled() && object->IsActiveOnModule()) enabled.push_back(object);
  }
  return enabled;
}

void BrimelModule::ResetRaceCarPhysics() {
  for (IGSObject* object : ObjectsOfNamedClass(*this, "RaceCar")) {
    auto* car = dynamic_cast<IControlObject*>(object);
    // The physics binding is asked for after the test that there is one, so cars without physics
    // are skipped.
    if (car && car->HasPhysicsBind()) car->OdePhysicsBind()->Reset();
  }
}

void BrimelModule::AddAutoAimingBinder(IGSObject* binder) {
  if (!binder) return;
  // A binder is listed once, however often it is added, so one removal is enough.
  if (std::find(m_AutoAimingBinders.begin(), m_AutoAimingBinders.end(), binder) != m_AutoAimingBinders.end()) return;
  m_AutoAimingBinders.push_back(binder);
}

void BrimelModule::RemoveAutoAimingBinder(IGSObject* binder) { std::erase(m_AutoAimingBinders, binder); }

void BrimelModule::ResetCamera() {
  // Without a free camera the current view stays as it is.
  if (auto* camera = dynamic_cast<IBaseCamera*>(GetFreeCamera())) SetViewCamera(camera);
}

// ---- the game mode and the cameras ---------------------------------------------------------------

namespace {

IModuleCamerasHooks* CamerasHooksOf(IGSObject* manager) { return dynamic_cast<IModuleCamerasHooks*>(manager); }

}  // namespace

bool BrimelModule::AskGameMode(int value) {
  auto* mode = dynamic_cast<IModuleGameModeValues*>(m_GameMode);
  // False can mean that the mode said no, that there is no mode, or that it does not take values.
  return mode && mode->AskValue(value);
}

bool BrimelModule::TellGameMode(int value) {
  if (!m_GameMode) return false;
  if (auto* mode = dynamic_cast<IModuleGameModeValues*>(m_GameMode)) mode->TellValue(value);
  // True means that a mode exists, even if it has no interface to receive the value.
  return true;
}

void BrimelModule::ForwardToGameModeAndCameras(int value) {
  // The result is ignored on purpose of order alone: the mode is told first, and the cameras get
  // the value even when there is no mode.
  TellGameMode(value);
  if (IModuleCamerasHooks* cameras = CamerasHooksOf(m_CamerasManager)) cameras->OnModuleValue(value);
}

void BrimelModule::CamerasManagerHookA() {
  if (IModuleCamerasHooks* cameras = CamerasHooksOf(m_CamerasManager)) cameras->OnModuleHookA();
}

void BrimelModule::CamerasManagerHookB() {
  if (IModuleCamerasHooks* cameras = CamerasHooksOf(m_CamerasManager)) cameras->OnModuleHookB();
}

void BrimelModule::CamerasManagerHookC() {
  if (IModuleCamerasHooks* cameras = CamerasHooksOf(m_CamerasManager)) cameras->OnModuleHookC();
}

void BrimelModule::CamerasManagerHookD(int value) {
  if (IModuleCamerasHooks* cameras = CamerasHooksOf(m_CamerasManager)) cameras->OnModuleHookD(value);
}
