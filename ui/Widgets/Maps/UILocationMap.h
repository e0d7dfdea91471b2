#pragma once
// A map of the level's objective locations: one marker, cloned from the
// map's "DUMMY_LOCATION", for every location shown, kept in layer order
// under the map. The map keeps itself known to the level's objectives
// manager, which may come later than the map: registered from creation,
// active while shown, gone when destroyed.

#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Objectives/ObjectiveLocations.h"
#include "platform/engine/ui/ui_classes.h"

class UILocation;

class UILocationMap : public IUIGroup, public ILocationMap {
 public:
  static constexpr int kClassId = 0x2200C;
  static CRTTIGameScript<UILocationMap> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~UILocationMap() override;

  void OnCreate() override;
  void OnInit() override;
  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;

  // Script methods; each tries again shortly while the level has no manager.
  void RegisterInObjectivesManager();
  void ActivateInObjectivesManager();

  virtual void InsertMarker(UILocation* marker);
  virtual void OnMarkerAdded(UILocation* marker) { (void)marker; }
  virtual void OnMarkerRemoved(UILocation* marker) { (void)marker; }
  void UpdateLocation(IObjectiveLocation* location) override;
  void RemoveLocation(IObjectiveLocation* location) override;
  void RemoveAllMarkers() override;
  virtual void SetFilterGroup(int group);
  virtual bool ShowsAccomplished() const { return false; }

  // A marker deleted by someone else (its screen going) leaves the list.
  virtual void ForgetMarker(UILocation* marker);

  std::string toString() const;
  const std::vector<UILocation*>& GetMarkers() const { return m_Markers; }
  UILocation* FindMarker(const IObjectiveLocation* location) const;
  int GetFilterGroup() const { return m_FilterGroup; }

 protected:
  // Takes the marker out of the list and the tree; answers whether it was listed.
  bool TakeOutMarker(UILocation* marker);
  // Puts the marker into the list before the first of a higher layer and
  // re-attaches the ones after it, so the tree follows the list.
  void InsertInLayerOrder(UILocation* marker);

 private:
  UILocation* GetOrCreateMarker(IObjectiveLocation* location);
  // The manager this map met, while it lives: a map may go after its level
  // (the whole object set torn down), so it is found again by id.
  IObjectivesMapRegistry* MetManager() const;
  void Remember(IObjectivesMapRegistry* manager);

  UILocation* m_Template = nullptr;
  int m_nManagerId = 0;
  std::vector<UILocation*> m_Markers;
  int m_FilterGroup = 0;
};
