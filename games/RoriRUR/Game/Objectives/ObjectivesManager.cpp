/*
 * Keeps the level's objectives sorted by id and its locations sorted by layer, and stands between
 * them and the maps. A switched objective calls an OnObjective method here, which switches its
 * linked locations; the OnLocation methods tell the active maps about a location and, where
 * needed, start or stop its tracking. Locations made for objects sit in a second list as well as
 * in the general one, and both must be changed together. Initialize() fills the lists and
 * Shutdown() empties them again. Loops whose callbacks may change a list run over a copy of it.
 */
#include "games/RoriRUR/Game/Objectives/ObjectivesManager.h"

#include <algorithm>
#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Objectives/Location.h"
#include "games/RoriRUR/Game/Objectives/Objective.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"

CRTTIGameScript<ObjectivesManager> ObjectivesManager::s_RTTI("ObjectivesManager", ObjectivesManager::kClassId,
                                                             &NoRTTIFields, &GameObject::s_RTTI);

namespace {

template <typename T>
bool ManagerListHas(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

template <typename T>
bool ManagerListErase(std::vector<T*>& list, const T* item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

// The working locations an objective is linked to, in its order.
std::vector<Location*> ManagerLinkedLocations(const Objective& objective) {
  std::vector<Location*> linked;
  for (EditorLocation* location : objective.LinkedLocations()) {
    if (auto* working = dynamic_cast<Location*>(location)) linked.push_back(working);
  }
  return linked;
}

}  // namespace

ObjectivesManager* LevelObjectivesManager(const IGSObject* object) {
  const auto* level = object ? dynamic_cast<const IObjectivesManagerLevel*>(object->GetLevel()) : nullptr;
  return level ? dynamic_cast<ObjectivesManager*>(level->GetObjectivesManager()) : nullptr;
}

ObjectivesManager::~ObjectivesManager() {
  // Runs when there was no Shutdown() since Initialize(). Virtual calls from a destructor reach
  // this class's versions, not those of a derived manager.
  if (!m_Shut) Shutdown(false);
}

void ObjectivesManager::Initialize(IObjectivesManagerOwner* owner) {
  m_Owner = owner;
  m_Shut = false;
  // Both lists have to be full before the start states are applied, because that step walks them.
  CollectObjectives();
  CollectLocations();
  ApplyStartStates();
}

void ObjectivesManager::Shutdown(bool final) {
  // When the level itself is going, the locations made for objects are unlisted and detached but
  // not deleted here.
  m_ShuttingDown = final;
  // These go first: DestroyObjectLocation() disables a location while it still has its manager,
  // and ReleaseLocations() would unregister it before that.
  DestroyAllObjectLocations();
  ReleaseObjectives();
  ReleaseLocations();
  m_ShuttingDown = false;
  m_Shut = true;
}

// Named after its class, so the world dump tells which manager runs.
void ObjectivesManager::OnCreate() {
  if (!*GetName()) SetName(GetRTTI()->GetClassNameA());
  GameObject::OnCreate();
}

void ObjectivesManager::OnDestroy() {
  Shutdown(IsLevelShutdown());
  GameObject::OnDestroy();
}

void ObjectivesManager::CollectObjectives() {
  m_Objectives.clear();
  const ILevel* level = GetLevel();
  if (!level) return;
  for (IGSObject* object : level->GetObjectsOfClass(&Objective::s_RTTI)) {
    auto* objective = dynamic_cast<Objective*>(object);
    if (!objective) continue;
    // Has to precede AddObjective(), which sorts by the id that Register() copies in.
    objective->Register(this);
    AddObjective(objective);
  }
}

void ObjectivesManager::CollectLocations() {
  m_Locations.clear();
  const ILevel* level = GetLevel();
  if (!level) return;
  for (IGSObject* object : level->GetObjectsOfClass(&Location::s_RTTI)) {
    auto* location = dynamic_cast<Location*>(object);
    // Locations made for objects are listed when they are made.
    if (!location || dynamic_cast<ObjectLocation*>(location)) continue;
    location->Register(this);
    AddLocation(location);
  }
}

void ObjectivesManager::ReleaseObjectives() {
  // The member list is empty before the first objective is unregistered, so a callback cannot come
  // upon a half-released list.
  const std::vector<Objective*> objectives = std::move(m_Objectives);
  m_Objectives.clear();
  for (Objective* objective : objectives) objective->Unregister();
}

void ObjectivesManager::ReleaseLocations() {
  const std::vector<Location*> locations = std::move(m_Locations);
  m_Locations.clear();
  for (Location* location : locations) {
    NotifyLocationRemoved(location);
    location->Unregister();
  }
}

void ObjectivesManager::ApplyStartStates() {
  for (Objective* objective : std::vector<Objective*>(m_Objectives)) {
    // A fresh objective already counts as enabled, so Enable() passes without a notice; Disable()
    // is the call that switches something for it.
    objective->EnablesOnStart() ? objective->Enable() : objective->Disable();
  }
  for (Location* location : std::vector<Location*>(m_Locations)) {
    const Objective* objective = GetLocationObjective(location);
    // The owning objective's setting beats the location's own: with the objective at false, a
    // location set to true is disabled.
    const bool on = objective ? objective->EnablesOnStart() : location->EnablesOnStart();
    on ? location->Enable() : location->Disable();
  }
}

// A new objective goes in front of those of its number already there.
void ObjectivesManager::AddObjective(Objective* objective) {
  if (!objective) return;
  // Listed ids 1, 3, 3 and a new 3 give 1, new, 3, 3; an id above all the others goes to the end.
  const auto at = std::find_if(m_Objectives.begin(), m_Objectives.end(), [objective](const Objective* listed) {
    return listed && listed->GetId() >= objective->GetId();
  });
  m_Objectives.insert(at, objective);
}

// A new location goes behind those of its layer already there.
void ObjectivesManager::AddLocation(Location* location) {
  if (!location) return;
  // Layers 0, 1, 2 and a new 1 give 0, 1, new, 2, so ActivateMap() hands a map the lower layers
  // first.
  const auto at = std::find_if(m_Locations.begin(), m_Locations.end(), [location](const Location* listed) {
    return listed->GetLocationLayer() > location->GetLocationLayer();
  });
  m_Locations.insert(at, location);
}

void ObjectivesManager::ResortLocation(Location* location) {
  // Searched by pointer, since a changed layer may no longer fit the place in the list. A location
  // that is not listed stays out.
  if (!location || !ManagerListErase(m_Locations, location)) return;
  AddLocation(location);
}

// Reuses the location the object already has, so asking twice gives the same one, and the active
// maps are told both times. Null when there is no target or no location could be made.
ObjectLocation* ObjectivesManager::CreateObjectLocation(IObjectLocation* target) {
  if (!target) return nullptr;
  ObjectLocation* location = target->GetObjectLocation();
  if (!location) location = NewObjectLocation();
  if (!location) return nullptr;
  if (location->GetManager() != this) ListObjectLocation(location, target);
  NotifyChanged(location);
  return location;
}

// Enters a location into both lists and links it and its object both ways, a link
// DestroyAllObjectLocations() looks for. Callers check first that the location does not have this
// manager yet, as a second call would list it twice.
void ObjectivesManager::ListObjectLocation(ObjectLocation* location, IObjectLocation* target) {
  location->Register(this);
  location->Attach(target);
  AddLocation(location);
  m_ObjectLocations.push_back(location);
  target->SetObjectLocation(location);
}

void ObjectivesManager::AdoptObjectLocation(ObjectLocation* location, IObjectLocation* target) {
  if (!location || !target) return;
  if (location->GetManager() != this) {
    ListObjectLocation(location, target);
  } else {
    location->Attach(target);
    target->SetObjectLocation(location);
  }
  NotifyChanged(location);
}

void ObjectivesManager::DestroyObjectLocation(IObjectLocation* target) {
  ObjectLocation* location = target ? target->GetObjectLocation() : nullptr;
  if (!location) return;
  // Done first, while the location still has its manager and its object.
  location->Disable();
  ManagerListErase(m_ObjectLocations, location);
  // The cast makes both arguments name the same T, which template deduction requires.
  ManagerListErase(m_Locations, static_cast<const Location*>(location));
  location->Unregister();
  location->Detach();
  target->SetObjectLocation(nullptr);
  // Deleted last, once neither the manager's lists nor the object point at it.
  if (!m_ShuttingDown) location->DeleteThis();
}

void ObjectivesManager::DestroyAllObjectLocations() {
  while (!m_ObjectLocations.empty()) {
    ObjectLocation* location = m_ObjectLocations.front();
    IObjectLocation* target = location->GetAttached();
    // DestroyObjectLocation() works from the object to its location, so it is used only when that
    // leads back to this one.
    if (target && target->GetObjectLocation() == location) {
      DestroyObjectLocation(target);
      continue;
    }
    // Its object went first: the location goes all the same.
    m_ObjectLocations.erase(m_ObjectLocations.begin());
    ManagerListErase(m_Locations, static_cast<Location*>(location));
    location->Unregister();
    if (!m_ShuttingDown) location->DeleteThis();
  }
}

void ObjectivesManager::OnObjectiveEnabled(Objective* objective) {
  if (!objective) return;
  // During a load the locations are left alone; the notice below has its own switch, which
  // ApplyLoaded() turns off as well.
  if (!objective->IsLoading()) {
    for (Location* location : ManagerLinkedLocations(*objective)) location->Enable();
  }
  if (m_NotificationsOn && objective->NotifiesPlayer() && m_Owner) m_Owner->ObjectiveChanged(objective);
}

void ObjectivesManager::OnObjectiveDisabled(Objective* objective) {
  if (!objective || objective->IsLoading()) return;
  for (Location* location : ManagerLinkedLocations(*objective)) location->Disable();
}

void ObjectivesManager::OnObjectiveAccomplished(Objective* objective) {
  if (!objective) return;
  if (!objective->IsLoading()) {
    for (Location* location : ManagerLinkedLocations(*objective)) location->Accomplish();
  }
  if (m_NotificationsOn && objective->NotifiesAccomplish() && m_Owner) m_Owner->ObjectiveTip();
}

void ObjectivesManager::OnObjectiveUnaccomplished(Objective* objective) {
  if (!objective || objective->IsLoading()) return;
  for (Location* location : ManagerLinkedLocations(*objective)) location->Unaccomplish();
}

void ObjectivesManager::OnObjectiveStateChanged(Objective* objective) {
  if (!objective || objective->IsLoading()) return;
  for (Location* location : ManagerLinkedLocations(*objective)) location->SetState(objective->GetState());
}

void ObjectivesManager::OnLocationEnabled(Location* location) {
  if (!location) return;
  NotifyChanged(location);
  // A location that is enabled but not visible reaches the maps without being tracked.
  if (location->IsVisible()) location->StartTracking();
}

void ObjectivesManager::OnLocationDisabled(Location* location) {
  if (!location) return;
  NotifyChanged(location);
  location->StopTracking();
}

void ObjectivesManager::OnLocationAccomplished(Location* location) {
  if (!location) return;
  location->StopTracking();
  NotifyChanged(location);
}

void ObjectivesManager::OnLocationUnaccomplished(Location* location) {
  if (!location) return;
  location->StartTracking();
  NotifyChanged(location);
}

void ObjectivesManager::OnLocationStateChanged(Location* location) { NotifyChanged(location); }

void ObjectivesManager::OnLocationLayerChanged(Location* location) { OnLocationOrderChanged(location); }

void ObjectivesManager::StopLocationTracking(Location* location) {
  if (!location) return;
  location->StopTracking();
  NotifyChanged(location);
}

void ObjectivesManager::StartLocationTracking(Location* location) {
  if (!location) return;
  location->StartTracking();
  NotifyChanged(location);
}

void ObjectivesManager::OnLocationChanged(Location* location) { NotifyChanged(location); }

void ObjectivesManager::OnLocationOrderChanged(Location* location) {
  ResortLocation(location);
  NotifyChanged(location);
}

Objective* ObjectivesManager::GetLocationObjective(const Location* location) const {
  return location ? location->GetObjective() : nullptr;
}

void ObjectivesManager::RefreshObjectLocations() {
  for (ObjectLocation* location : std::vector<ObjectLocation*>(m_ObjectLocations)) {
    // The maps are told only of locations for which UpdateFromObject() returns true.
    if (location->UpdateFromObject()) NotifyChanged(location);
  }
}

ObjectLocation* ObjectivesManager::NewObjectLocation() {
  IGSObject* module = OwnerModule();
  if (!module) return nullptr;
  return dynamic_cast<ObjectLocation*>(module->CreateObject(&ObjectLocation::s_RTTI, true, nullptr));
}

int ObjectivesManager::GetObjectiveIndex(const Objective* objective, bool perTeam) const {
  (void)perTeam;
  // The position in the whole list, counted from 0; the perTeam count is left to
  // NetObjectivesManager.
  const auto found = std::find(m_Objectives.begin(), m_Objectives.end(), objective);
  return found == m_Objectives.end() ? -1 : static_cast<int>(found - m_Objectives.begin());
}

double ObjectivesManager::GetModuleTime() const {
  const IGSObject* module = OwnerModule();
  // Without a module the answer is -1, the same value an objective's change time starts with.
  return module ? module->GetTime() : -1.0;
}

// The latest changed of the open objectives; the earlier one wins a tie.
Objective* ObjectivesManager::GetCurrentObjective() const {
  Objective* current = nullptr;
  for (Objective* objective : m_Objectives) {
    if (!objective || !objective->IsEnabled() || objective->IsAccomplished()) continue;
    // Strictly greater keeps the earlier listed one on a tie: change times 5, 8, 8 give the second
    // objective. While none has changed, all hold -1 and the first open one is taken.
    if (!current || objective->GetLastChangeTime() > current->GetLastChangeTime()) current = objective;
  }
  return current;
}

void ObjectivesManager::RemoveLocation(Location* location) {
  if (!location) return;
  ManagerListErase(m_Locations, location);
  if (const auto* made = dynamic_cast<const ObjectLocation*>(location)) ManagerListErase(m_ObjectLocations, made);
  // Goes to the registered maps, active or not, since an inactive one may still show the marker.
  NotifyLocationRemoved(location);
}

void ObjectivesManager::RemoveObjective(Objective* objective) { ManagerListErase(m_Objectives, objective); }

void ObjectivesManager::NotifyChanged(IObjectiveLocation* location) const {
  if (!location) return;
  // Runs over a copy, since a map may activate or deactivate itself while it is being updated.
  for (ILocationMap* map : std::vector<ILocationMap*>(m_ChangeListeners)) map->UpdateLocation(location);
}

void ObjectivesManager::NotifyLocationRemoved(IObjectiveLocation* location) const {
  if (!location) return;
  for (ILocationMap* map : std::vector<ILocationMap*>(m_LocationListeners)) map->RemoveLocation(location);
}

// An active map is a registered one too: ActivateMap() registers first, and UnregisterMap() clears
// both lists.
void ObjectivesManager::RegisterMap(ILocationMap* map) {
  if (map && !ManagerListHas(m_LocationListeners, map)) m_LocationListeners.push_back(map);
}

void ObjectivesManager::UnregisterMap(ILocationMap* map) {
  if (!map) return;
  ManagerListErase(m_ChangeListeners, map);
  if (ManagerListErase(m_LocationListeners, map)) map->RemoveAllMarkers();
}

void ObjectivesManager::ActivateMap(ILocationMap* map) {
  if (!map) return;
  RegisterMap(map);
  // A map already active is not sent the whole list again; after DeactivateMap() a new activation
  // sends it, which makes up for changes missed meanwhile.
  if (ManagerListHas(m_ChangeListeners, map)) return;
  m_ChangeListeners.push_back(map);
  for (Location* location : std::vector<Location*>(m_Locations)) map->UpdateLocation(location);
}

void ObjectivesManager::DeactivateMap(ILocationMap* map) { ManagerListErase(m_ChangeListeners, map); }

// Takes an object's id and returns the id of its location, made on demand; 0 when the id leads to
// no object that can carry one, or when none could be made.
int ObjectivesManager::QueryObjectives(int value) {
  auto* target = dynamic_cast<IObjectLocation*>(engine::ObjectManager().FindObjectByID(value));
  const ObjectLocation* location = CreateObjectLocation(target);
  return location ? location->GetId() : 0;
}

void ObjectivesManager::TakeObject(IGSObject* object) {
  DestroyObjectLocation(dynamic_cast<IObjectLocation*>(object));
}

void ObjectivesManager::DescribeState(std::string& out) {
  const Objective* current = GetCurrentObjective();
  char text[160];
  // The maps figure counts the registered ones, active or not.
  std::snprintf(text, sizeof text, "objectives=%zu locations=%zu object_locations=%zu maps=%zu current=%s",
                m_Objectives.size(), m_Locations.size(), m_ObjectLocations.size(), m_LocationListeners.size(),
                current ? current->GetName() : "none");
  out += text;
}
