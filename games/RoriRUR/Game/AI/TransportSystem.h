#pragma once
// The rides that begin and end a story mission: a helicopter or a boat
// carries the player along a route of navipoints. The single-player module
// makes one of these per level; it indexes the level's navipoints into
// routes from each first navipoint, finds the level's helicopter and boat,
// answers the transports' route searches, tells whether the player rides,
// lets the player skip a ride, and fades the screen for leaving a mission.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Instants/AIInstants.h"

class Navipoint;
class IFadeWindowLink;

// What the system asks of a transport vehicle (the helicopter and the boat
// answer it): its kind (1 helicopter, 2 boat), its rider, whether it has
// arrived, the navipoint it is at, and its jump to the end of the route.
class ITransportRide {
 public:
  virtual ~ITransportRide() = default;
  virtual int GetTransportKind() const = 0;
  virtual IGSObject* GetRider() const = 0;
  virtual bool HasArrived() const = 0;
  virtual Navipoint* GetCurrentNavipoint() const = 0;
  virtual void SkipToRouteEnd(bool skip) = 0;
  virtual void Arrive() = 0;
};

class TransportSystem : public GameObject, public ITransportSystem, public ITransportRegistry {
 public:
  static constexpr int kClassId = 0x22278;
  static constexpr int kSaveChunkId = 1253;
  static constexpr int kHelicopter = 1;
  static constexpr int kBoat = 2;
  static constexpr int kAnyTransport = 4;
  static CRTTIGameScript<TransportSystem> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnPostCreate() override;
  // The level's objects stand by the first frame: the routes are indexed then.
  void OnFrame() override;
  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  // Indexes the level's navipoints and transports afresh.
  void IndexLevel();
  virtual void FadeIn();
  virtual void FadeOut();
  virtual void FadeOutAndInvokeActions();
  virtual void InvokeOnPlayerTransportedOutOfMission();
  virtual bool IsSkipPossible() const;
  virtual void SkipTransport();
  bool IsPlayerInTransport(int transport) const override;
  ITransportVehicle* GetTransport(int kind) const override;
  // The cheapest chain of neighbours from `from` to `to`, both included.
  virtual bool FindRoute(Navipoint* from, Navipoint* to, std::vector<Navipoint*>& route) const;

  void SetTransportInProgress(bool running) { TransportInProgress = running; }
  bool IsTransportInProgress() const { return TransportInProgress; }
  void SetCurrentTransport(IGSObject* transport) { CurrentTransport = transport; }
  IGSObject* GetCurrentTransport() const { return CurrentTransport; }
  const std::vector<Navipoint*>& GetAllNavipoints() const { return AllNavipoints; }
  const std::map<Navipoint*, std::set<Navipoint*>>& GetRouteMap() const { return RouteMap; }
  const std::map<int, IGSObject*>& GetTransportMap() const { return TransportMap; }
  float GetFadeOutTime() const { return FadeOutTime; }
  float GetFadeInTime() const { return FadeInTime; }
  float GetTransportValue() const { return TransportValue; }

 private:
  void WalkRoute(Navipoint* first, Navipoint* at, std::set<Navipoint*>& route);
  IFadeWindowLink* Fader() const;

  std::vector<Navipoint*> AllNavipoints;
  std::map<Navipoint*, std::set<Navipoint*>> RouteMap;
  bool TransportInProgress = false;
  std::map<int, IGSObject*> TransportMap;
  std::vector<Navipoint*> FirstNavipoints;
  std::vector<Navipoint*> LastNavipoints;
  float FadeOutTime = 3.0f;
  float FadeInTime = 5.0f;
  float TransportValue = 1.0f;
  IGSObject* CurrentTransport = nullptr;
  int TransportState = 0;
  vec3 TransportPosition;
  bool m_Indexed = false;
};

extern const CRTTIVoidMethod g_TransportSystemFadeInMethod;
extern const CRTTIVoidMethod g_TransportSystemFadeOutMethod;
extern const CRTTIVoidMethod g_TransportSystemFadeOutAndInvokeActionsMethod;
extern const CRTTIVoidMethod g_TransportSystemInvokeOnPlayerTransportedOutOfMissionMethod;
