/*
 * Turns the state of objective locations into markers and ties the map to the level's objectives
 * manager. UpdateLocation is the main path: it hides, re-layers, creates or refreshes the marker
 * FindMarker gives for a location, and RemoveLocation deletes it again. They share m_Markers,
 * which is both the lookup table and the order of the markers under the map. Registration and
 * activation repeat through timed script calls until a manager is there, and OnDestroy cancels
 * those calls before it unregisters and deletes the remaining markers.
 */
#include "ui/Widgets/Maps/UILocationMap.h"

#include <algorithm>

#include "platform/engine/core/object_manager.h"
#include "ui/Widgets/Maps/UILocation.h"

CRTTIGameScript<UILocationMap> UILocationMap::s_RTTI("UILocationMap", UILocationMap::kClassId, &NoRTTIFields,
                                                     IUIGroup::GetNativeClass());
// The objects made here are the handles CallMethodIn and DisableCallMethod take, so a retry and
// its cancel must name the same one.
#define LOCATION_MAP_METHOD(var, name) \
  const CRTTIVoidMethod var(&UILocationMap::s_RTTI, #name, &ScriptMethod<UILocationMap, &UILocationMap::name>)
LOCATION_MAP_METHOD(g_UILocationMapRegisterMethod, RegisterInObjectivesManager);
LOCATION_MAP_METHOD(g_UILocationMapActivateMethod, ActivateInObjectivesManager);
#undef LOCATION_MAP_METHOD

namespace {

// How soon a map asks again for a manager the level has not made yet.
constexpr float kManagerRetrySeconds = 0.01f;

}  // namespace

UILocationMap::~UILocationMap() {
  // Markers still listed lose their pointer to the map, so none keeps a destroyed owner. After
  // OnDestroy the list is already empty.
  for (UILocation* marker : m_Markers) marker->SetOwnerMap(nullptr);
}

void UILocationMap::OnCreate() { RegisterInObjectivesManager(); }

void UILocationMap::OnInit() {
  // A missing element or one of another type leaves the template null, and GetOrCreateMarker then
  // makes no markers.
  m_Template = dynamic_cast<UILocation*>(FindElement("DUMMY_LOCATION", true));
  RegisterInObjectivesManager();
}

void UILocationMap::OnShow() { ActivateInObjectivesManager(); }

void UILocationMap::OnHide() {
  if (IObjectivesMapRegistry* manager = MetManager()) manager->DeactivateMap(this);
}

IObjectivesMapRegistry* UILocationMap::MetManager() const {
  // Id 0 stands for no manager met yet.
  return m_nManagerId ? dynamic_cast<IObjectivesMapRegistry*>(engine::ObjectManager().FindObjectByID(m_nManagerId))
                      : nullptr;
}

void UILocationMap::Remember(IObjectivesMapRegistry* manager) {
  if (const auto* object = dynamic_cast<const IGSObject*>(manager)) m_nManagerId = object->GetID();
}

void UILocationMap::OnDestroy() {
  // Pending retries go first, so that none fires on a map that is being destroyed.
  DisableCallMethod(&g_UILocationMapRegisterMethod);
  DisableCallMethod(&g_UILocationMapActivateMethod);
  if (IObjectivesMapRegistry* manager = MetManager()) manager->UnregisterMap(this);
  // Markers the manager never took back (it went first) go with the map.
  RemoveAllMarkers();
}

void UILocationMap::RegisterInObjectivesManager() {
  // OnCreate and OnInit both come here, so a retry left by the first is cancelled before the
  // second tries.
  DisableCallMethod(&g_UILocationMapRegisterMethod);
  if (IObjectivesMapRegistry* manager = LevelObjectivesMaps(this)) {
    Remember(manager);
    manager->RegisterMap(this);
  } else {
    CallMethodIn(&g_UILocationMapRegisterMethod, kManagerRetrySeconds);
  }
}

void UILocationMap::ActivateInObjectivesManager() {
  DisableCallMethod(&g_UILocationMapActivateMethod);
  if (IObjectivesMapRegistry* manager = LevelObjectivesMaps(this)) {
    Remember(manager);
    manager->ActivateMap(this);
  } else {
    CallMethodIn(&g_UILocationMapActivateMethod, kManagerRetrySeconds);
  }
}

UILocation* UILocationMap::FindMarker(const IObjectiveLocation* location) const {
  const auto found = std::find_if(m_Markers.begin(), m_Markers.end(),
                                  [location](const UILocation* marker) { return marker->GetLocation() == location; });
  return found == m_Markers.end() ? nullptr : *found;
}

void UILocationMap::InsertInLayerOrder(UILocation* marker) {
  // A marker goes behind those of its own layer: with layers 1, 2, 2, 5 listed, a new 2 lands just
  // before the 5.
  const auto at = std::find_if(m_Markers.begin(), m_Markers.end(),
                               [marker](const UILocation* other) { return other->GetLayer() > marker->GetLayer(); });
  const auto inserted = m_Markers.insert(at, marker);
  marker->SetOwnerMap(this);
  marker->AttachToElement(this);
  for (auto later = inserted + 1; later != m_Markers.end(); ++later) {
    (*later)->DetachFromParent();
    (*later)->AttachToElement(this);
  }
}

void UILocationMap::InsertMarker(UILocation* marker) { InsertInLayerOrder(marker); }

// Neither deletes the marker nor clears its owner; that is left to the caller. An unlisted marker
// keeps its parent.
bool UILocationMap::TakeOutMarker(UILocation* marker) {
  const auto found = std::find(m_Markers.begin(), m_Markers.end(), marker);
  if (found == m_Markers.end()) return false;
  m_Markers.erase(found);
  marker->DetachFromParent();
  return true;
}

UILocation* UILocationMap::GetOrCreateMarker(IObjectiveLocation* location) {
  if (UILocation* existing = FindMarker(location)) return existing;
  if (!m_Template) return nullptr;
  IUIElement* clone = m_Template->Clone(this);
  auto* marker = dynamic_cast<UILocation*>(clone);
  if (!marker) {
    // Not a marker after all: nothing may stay behind on the map.
    if (clone) clone->DeleteThisRecursive();
    return nullptr;
  }
  // Detached first, so that InsertMarker alone decides where the marker hangs.
  marker->DetachFromParent();
  marker->SetLocation(location);
  marker->SetOwnerMap(this);
  InsertMarker(marker);
  // A map that does not show the marker still keeps it, so it can go again.
  if (std::find(m_Markers.begin(), m_Markers.end(), marker) == m_Markers.end()) m_Markers.push_back(marker);
  OnMarkerAdded(marker);
  return marker;
}

void UILocationMap::UpdateLocation(IObjectiveLocation* location) {
  if (!location) return;
  const bool shown = location->IsLocationEnabled() && (!location->IsLocationAccomplished() || ShowsAccomplished());
  UILocation* marker = FindMarker(location);
  if (!shown) {
    // The marker is only hidden and stays listed, so the same one returns when the location is
    // shown again.
    if (marker && marker->IsShownBit()) {
      marker->SetShownBit(false);
      marker->SetVisible(false);
    }
    return;
  }
  // A marker whose layer changes has to leave the list and be inserted anew, because insertion
  // places one marker and does not sort the others.
  if (marker && marker->GetLayer() != location->GetLocationLayer()) {
    TakeOutMarker(marker);
    marker->SetLayer(location->GetLocationLayer());
    InsertMarker(marker);
    // InsertMarker is virtual and an override may leave the marker unlisted. FindMarker would then
    // miss it, and the next update would make a second marker for the same location.
    if (std::find(m_Markers.begin(), m_Markers.end(), marker) == m_Markers.end()) m_Markers.push_back(marker);
  }
  if (!marker) marker = GetOrCreateMarker(location);
  if (!marker) return;
  if (!marker->IsShownBit()) {
    marker->SetShownBit(true);
    marker->SetVisible(true);
  }
  marker->Refresh(m_FilterGroup);
}

void UILocationMap::RemoveLocation(IObjectiveLocation* location) {
  UILocation* marker = FindMarker(location);
  if (!marker) return;
  TakeOutMarker(marker);
  marker->SetOwnerMap(nullptr);
  marker->ReleaseHierarchy();
  // The hook runs while the marker still exists, but is already out of the list and without an
  // owner.
  OnMarkerRemoved(marker);
  marker->DeleteThisRecursive();
}

void UILocationMap::RemoveAllMarkers() {
  std::vector<UILocation*> markers;
  // The list is emptied before the first deletion, so a ForgetMarker call during the loop cannot
  // disturb the iteration. OnMarkerRemoved is not called on this path.
  markers.swap(m_Markers);
  for (UILocation* marker : markers) {
    marker->SetOwnerMap(nullptr);
    marker->DetachFromParent();
    marker->DeleteThisRecursive();
  }
}

void UILocationMap::SetFilterGroup(int group) {
  // Kept as well as applied, because UpdateLocation passes it to each marker it refreshes later.
  m_FilterGroup = group;
  for (UILocation* marker : m_Markers) marker->ApplyFilterGroup(group);
}

void UILocationMap::ForgetMarker(UILocation* marker) { std::erase(m_Markers, marker); }

std::string UILocationMap::toString() const { return std::string("UILOCMAP ") + GetRTTI()->GetClassNameA(); }
