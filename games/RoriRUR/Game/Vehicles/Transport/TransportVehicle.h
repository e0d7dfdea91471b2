#pragma once
// A spline vehicle a level calls to the player: it comes along the level's
// route network to a free spot near the call, waits there until the player
// gets in through its seat, then takes him away along a route out, after
// which the transport system ends the mission. It carries one driver pawn,
// keeps his view in step with the hull, and may carry a driver model of its
// own. The helicopter and the boat are built on it.

#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/TransportSystem.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"
#include "games/RoriRUR/Game/Vehicles/Transport/SplineVehicle.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Instants/AIInstants.h"

class IGSObject;
class IWaypoint;
class PawnArmed;
class ModelObject;
class ControlObject;
class TransportVehicle;

// Script-visible markers of the driven vehicle and of the pawns that ride in one.
// A driven vehicle steers by what its driver's brain reads off his waypoints:
// where to head for at the waypoint he stands at, and word when he reached
// it or his wait there is over.
class IDrivenVehicle {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IDrivenVehicle() = default;
  virtual IGSObject* GetWaypointTarget(IWaypoint* waypoint, IGSObject* passenger) = 0;
  virtual void OnWaypointReached() = 0;
  // Told in this order when the driver's wait ends.
  virtual void OnWaitDone() = 0;
  virtual void ResumeAfterWait() = 0;
};
class IVehiclePassenger {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IVehiclePassenger() = default;
};

// How a rider's view and controls are handed over while a transport carries
// him. The player pawn implements it; a pawn without it cannot be carried.
class ITransportRider {
 public:
  virtual ~ITransportRider() = default;
  // Told before and after the take-over, and once when he is let go.
  virtual void OnTakeOverStarted() = 0;
  virtual void OnTakeOverCompleted() = 0;
  virtual void OnReleased() = 0;
  // Free look on or off: off while the vehicle steers the view.
  virtual void SetFreeLook(bool on) = 0;
  virtual void SetLookDirection(const vec3& direction) = 0;
  virtual void SetLookUpVector(const vec3& up) = 0;
  virtual void SetBodyDirection(const vec3& direction) = 0;
  virtual vec3 GetRiderLookDirection() const = 0;
  virtual vec3 GetRiderLeftVector() const = 0;
  virtual vec3 GetRiderLookUpVector() const = 0;
};

class TransportSeat : public Actor {
 public:
  static constexpr int kClassId = 139895;
  static CRTTIGameScript<TransportSeat> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  TransportSeat();
  int GetUseType(IUsingActor* user) override;
  int GetIconUse(IUsingActor* user) override;
  bool HandleUse(IUsingActor* user, int type, bool checkOnly) override;
  TransportVehicle* m_Vehicle = nullptr;
};

class TransportVehicle : public SplineVehicle, public ITransportVehicle, public ITransportRide, public IResourceUser {
 public:
  static constexpr int kClassId = 140032;
  static constexpr int kSaveChunkId = 1255;
  static constexpr int kUseGetIn = 27;
  static constexpr int kUseGetOut = 28;
  static CRTTIAbstract<TransportVehicle> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TransportVehicle();

  virtual void UpdateAndSyncDriverView();
  virtual PawnArmed* GetDriver() const { return m_Driver; }
  virtual bool DepartsWithoutDriver() const = 0;
  virtual bool IsReadyForBoarding() const { return m_bReadyForBoarding; }
  virtual void GetIn(PawnArmed* pawn, int element);
  virtual void GetOut(bool atSpot);
  virtual void PlaceDriver(PawnArmed* pawn);
  virtual void PlaceDriverModel(ModelObject* model);
  virtual void OnMovementUpdated() {}
  virtual void Depart();
  virtual void KeepRouteTail(std::vector<Navipoint*>& path, float seconds);

  void UpdateMovement() override;
  void ResetMotion() override;
  void OnNavipointReached(Navipoint* navipoint) override;
  bool PlanRouteToSpot(const vec3& position, ENavipointLead lead, std::vector<Navipoint*>& outPath) override;

  int GetUseType(IUsingActor* user) override;
  bool HandleUse(IUsingActor* user, int type, bool checkOnly) override;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;

  void OnPostCreate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;
  // What an actor may burn with.
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

  bool CallToPosition(const vec3& position);
  float EstimateRouteLength(const std::vector<Navipoint*>& path) const;

  // ITransportVehicle: what InstantCallTransport asks.
  bool CallTo(const vec3& destination) override { return CallToPosition(destination); }
  // ITransportRide: what the transport system asks.
  int GetTransportKind() const override { return GetTransportType(); }
  IGSObject* GetRider() const override;
  bool HasArrived() const override { return m_bReadyForBoarding; }
  Navipoint* GetCurrentNavipoint() const override { return m_CurrentNavipoint; }
  void SkipToRouteEnd(bool skip) override;
  void Arrive() override;

  TransportSeat* GetSeat() const { return m_Seat; }
  ModelObject* GetDriverModel() const { return m_DriverModel; }
  ControlObject* GetViewAnchor() const { return m_ViewAnchor; }

  ActionList aOnGetIn;
  ActionList aOnGetOut;
  qrv::string sSeatModel;
  qrv::string sSeatHookElement;
  qrv::string sDriverModel;
  qrv::string sDriverHookElement;

  bool m_bReadyForBoarding = false;
  PawnArmed* m_Driver = nullptr;
  TransportSeat* m_Seat = nullptr;
  ModelObject* m_DriverModel = nullptr;
  ControlObject* m_ViewAnchor = nullptr;

 protected:
  void EnsureViewAnchor();
  // What the load brought back of the motion's phase and the pose; PostLoad
  // keeps them, so a loaded ride goes on step for step as it was saved.
  float m_fLoadedAccumulator = 0.0f;
  mtx43 m_LoadedPose;
  bool m_bPoseLoaded = false;
  // The route time the game's start info gives for this transport; negative when unset.
  float RouteTimeFromInitInfo() const;
  // Turns the vector about the axis (degrees).
  static vec3 RotateAbout(const vec3& v, const vec3& axis, float degrees);
};

// The transports' own random stream for their small motions (the hover
// wobble): drawing from the game's shared stream would change what every
// other user of it (the race's AI, the birds) draws. Saved with the vehicle.
struct TransportRandom {
  uint32_t state = 0x2545F491u;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  int Int(int outcomes) { return outcomes > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(outcomes)) : 0; }
  float Range(float low, float high) { return low + (high - low) * static_cast<float>(Next()) / 16777216.0f; }
};
