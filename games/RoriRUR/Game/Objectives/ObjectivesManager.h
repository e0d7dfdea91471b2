#pragma once
// The level's objectives manager: collects the level's objectives and map
// locations, keeps them in order, applies their start states, relays each
// change of an objective to its locations, tells the level module when the
// player is to hear of one, makes locations for the objects that follow
// one, and tells the maps of every change. The level module makes it by
// class name; it is neither saved nor replicated itself.

#include <vector>

#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Objectives/ObjectiveLocations.h"

class IObjectLocation;
class Location;
class Objective;
class ObjectLocation;

class ObjectivesManager : public GameObject, public IModuleObjectivesManager, public IObjectivesMapRegistry {
 public:
  static constexpr int kClassId = 0x22F70;
  static CRTTIGameScript<ObjectivesManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ObjectivesManager() = default;
  ~ObjectivesManager() override;

  virtual void Initialize(IObjectivesManagerOwner* owner);
  // With `final` the locations made for objects are left to the level's
  // own destruction.
  virtual void Shutdown(bool final);
  virtual void CollectObjectives();
  virtual void CollectLocations();
  virtual void ReleaseObjectives();
  virtual void ReleaseLocations();
  virtual void ApplyStartStates();
  virtual void AddObjective(Objective* objective);
  virtual void AddLocation(Location* location);
  virtual void ResortLocation(Location* location);
  virtual ObjectLocation* CreateObjectLocation(IObjectLocation* target);
  virtual void DestroyObjectLocation(IObjectLocation* target);
  virtual void DestroyAllObjectLocations();
  virtual void OnObjectiveEnabled(Objective* objective);
  virtual void OnObjectiveDisabled(Objective* objective);
  virtual void OnObjectiveAccomplished(Objective* objective);
  virtual void OnObjectiveUnaccomplished(Objective* objective);
  virtual void OnObjectiveStateChanged(Objective* objective);
  virtual void OnLocationEnabled(Location* location);
  virtual void OnLocationDisabled(Location* location);
  virtual void OnLocationAccomplished(Location* location);
  virtual void OnLocationUnaccomplished(Location* location);
  virtual void OnLocationStateChanged(Location* location);
  virtual void OnLocationLayerChanged(Location* location);
  virtual void StopLocationTracking(Location* location);
  virtual void StartLocationTracking(Location* location);
  virtual void OnLocationChanged(Location* location);
  virtual void OnLocationOrderChanged(Location* location);
  virtual Objective* GetLocationObjective(const Location* location) const;
  virtual void RefreshObjectLocationsNow() { RefreshObjectLocations(); }
  virtual void RefreshObjectLocations();
  virtual ObjectLocation* NewObjectLocation();
  // With `perTeam`, the place among the network objectives of its side.
  virtual int GetObjectiveIndex(const Objective* objective, bool perTeam) const;
  virtual double GetModuleTime() const;
  virtual Objective* GetCurrentObjective() const;

  // The time objectives stamp their changes with; -1 without an owner.
  float GetTime() const { return static_cast<float>(GetModuleTime()); }
  bool GetNotificationsOn() const { return m_NotificationsOn; }
  void SetNotificationsOn(bool on) { m_NotificationsOn = on; }
  // A location or objective leaving before the level does.
  void RemoveLocation(Location* location);
  virtual void RemoveObjective(Objective* objective);
  // A client's object location, once its object reports it.
  void AdoptObjectLocation(ObjectLocation* location, IObjectLocation* target);
  void NotifyChanged(IObjectiveLocation* location) const;
  void NotifyLocationRemoved(IObjectiveLocation* location) const;

  // IObjectivesMapRegistry: registered maps hear of removals, active ones
  // of every change.
  void RegisterMap(ILocationMap* map) override;
  void UnregisterMap(ILocationMap* map) override;
  void ActivateMap(ILocationMap* map) override;
  void DeactivateMap(ILocationMap* map) override;

  // IModuleObjectivesManager: the module sets itself as the owner once it
  // is made and again once the level's objects exist.
  void SetOwner(IObjectivesManagerOwner* owner) override { Initialize(owner); }
  // A joining player (by engine id) that follows a location gets one; the
  // answer is its location id, 0 without one.
  int QueryObjectives(int value) override;
  // A leaving player's location goes with it.
  void TakeObject(IGSObject* object) override;

  void OnCreate() override;
  void OnFrame() override { RefreshObjectLocations(); }
  void OnDestroy() override;
  void DescribeState(std::string& out) override;

  const std::vector<Objective*>& GetObjectives() const { return m_Objectives; }
  const std::vector<Location*>& GetLocations() const { return m_Locations; }
  const std::vector<ObjectLocation*>& GetObjectLocations() const { return m_ObjectLocations; }
  IObjectivesManagerOwner* GetOwner() const { return m_Owner; }
  bool IsShuttingDownFinally() const { return m_ShuttingDown; }

 protected:
  IGSObject* OwnerModule() const { return m_Owner ? m_Owner->GetOwnerModule() : nullptr; }

 private:
  void ListObjectLocation(ObjectLocation* location, IObjectLocation* target);

  IObjectivesManagerOwner* m_Owner = nullptr;
  bool m_ShuttingDown = false;
  bool m_Shut = false;
  std::vector<Objective*> m_Objectives;
  std::vector<Location*> m_Locations;
  std::vector<ObjectLocation*> m_ObjectLocations;
  bool m_NotificationsOn = true;
  std::vector<ILocationMap*> m_LocationListeners;
  std::vector<ILocationMap*> m_ChangeListeners;
};

// The objectives manager of the object's level; null while there is none.
ObjectivesManager* LevelObjectivesManager(const IGSObject* object);
