#pragma once
// The drivable four-wheeled car of the action framework, on the race's car
// with its sounds. A pawn drives it and a second one rides beside him; a
// started jeep drives itself along a chain of waypoints through its pedals
// and steering as a driver would. It makes noise the AI hears, hurts the AI
// it runs into and sleeps its physics while the player is far away.
// Jeep.cpp: registration, life, tuning, sleeping, input, noise, ramming.
// JeepSeats.cpp: the seats, getting in and out, the trigger use, the camera.
// JeepDriving.cpp: the drive along the waypoints and the speed controller.
// JeepSave.cpp: the save and what the world dump says of it.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/Inventory/PlatformMount.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Vehicle/CarWithSounds.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

class BrimelActor;
class CarDriverParams;
class ModelObject;
class Pawn;
class SeatInfo;
class ScriptRef;
class Waypoint;

class Jeep : public CarWithSounds,
             public IControllableVehicle,
             public iact_StartStop,
             public iact_Platform,
             public iact_ChangeWaypoint,
             public ISeatVehicle,
             public IJeep,
             public IGetInOutVehicle {
 public:
  static constexpr int kClassId = 0x22472;
  static constexpr int kSaveChunkId = 1241;
  static constexpr const char* kPhysicsScript = "Data/Physics/Vehicle/Jeep.phx";
  static constexpr int kRoleDriver = 0;
  static constexpr int kRolePassenger = 1;
  static constexpr int kAnyRole = 2;
  static constexpr int kUseGetIn = 27;
  static constexpr int kUseGetOut = 28;
  static constexpr int kUseDeadDriver = 29;
  static constexpr int kUseNone = -2;
  static constexpr float kPhysicsOnDistance = 2500.0f;
  static constexpr float kPhysicsOffDistance = 4000.0f;
  static constexpr float kKillSpeed = 1000.0f;

  static CRTTIGameScript<Jeep> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Jeep();
  ~Jeep() override;

  // ---- life (Jeep.cpp) ----
  void OnCreate() override;
  void OnPostCreate() override;
  void OnActivateOnModule() override;
  void OnDestroy() override;
  void OnPostUpdate() override;
  void OnFrame() override;
  void OnODEPreStep(float step) override;
  void OnODEPostUpdate() override;
  void Init() override;
  // One keyword of the car's parameter file: the jeep takes "GotoPrecision"
  // (its first float, 0 when it has none) and answers whether it took it.
  virtual bool ParseParamKeyword(ScriptRef& keyword);
  void CreatePhysics() override;
  void ChangePhysicsType(int type) override;
  void Appear(IGSObject* source) override;
  void Disappear(IGSObject* source) override;
  bool OnDigitalInput(int action, bool pressed) override;
  bool OnAnalogInput(int action, float value) override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  // The jeep's own pedals and steering drive its wheels.
  bool SimulatesPhysics() override { return true; }
  bool IsProgressUse() const override { return m_ExecuteProgress && !m_bUnderControl; }
  // The engine note: stopped, the engine sounds are off; running again
  // cancels a pending stop.
  virtual void SetEngineStopped(bool stopped);
  bool IsEngineStopped() const { return m_bEngineStopped; }

  // Script methods "CheckForPhysicsEnable", "DelayedEngineStop", "DelayedDamage".
  virtual void CheckForPhysicsEnable();
  virtual void CollectChildModels();
  virtual void EmitMovementNoise();
  virtual void DelayedEngineStop();
  virtual void DelayedDamage();

  // IControllableVehicle.
  bool IsControllableVehicle() const override { return m_bUnderControl; }
  float GetControllableValue() const override { return 1.0f; }
  // iact_StartStop.
  void Start() override;
  void Stop() override;
  void Toggle() override;
  // iact_Platform: the jeep carries one rider.
  void SetMounted(iact_PlatformMountedObject* mounted, bool mount, bool updateFromPlatform) override;
  ModelObject* GetModel() override;
  IGSObject* GetPlatformObject() override { return this; }
  void GetVelocity(vec3& out) const override;
  bool AreAllMounted(const std::vector<iact_PlatformMountedObject*>& objects) const override;
  // iact_ChangeWaypoint: a change drives on from the end of the frame; an
  // overwrite only names the next waypoint.
  void SetWaypoint(IWaypoint* waypoint, bool stopActivity, bool instant) override;
  void OverwriteWaypoint(IWaypoint* waypoint) override;
  bool IsActivated() const override { return true; }
  // IJeep (the level's car control).
  void SetMoveSpeed(float speed) override { fMoveSpeed = speed; }
  float GetMoveSpeed() const { return fMoveSpeed; }

  // ---- seats (JeepSeats.cpp) ----
  virtual void AddSeat(SeatInfo* seat);
  virtual void DeleteSeats();
  virtual SeatInfo* FindFreeSeat(int role) const;
  virtual bool FindExitPosition(SeatInfo* seat, vec3* out);
  virtual void GetSeats(std::vector<SeatInfo*>& out) const;
  virtual SeatInfo* FindSeatReservedBy(const Pawn* pawn) const;
  virtual void OnOccupantGotIn(SeatInfo* seat, Pawn* pawn);
  // Seats the pawn on that seat of the jeep, as a get-in does on the first free one.
  virtual void TakeSeat(SeatInfo* seat, Pawn* pawn);
  virtual void OnOccupantGotOut(SeatInfo* seat, Pawn* pawn);
  virtual bool IsOccupant(const IGSObject* object) const;
  virtual bool IsEmpty() const;
  // Every seated occupant out of (Clear) or back in (Set) the traces and
  // contacts that control flag 1 admits an object to.
  virtual void ClearOccupantControlFlag();
  virtual void SetOccupantControlFlag();
  virtual int CountFreeSeats() const;
  virtual void CollectFreeSeats(std::vector<SeatInfo*>& out) const;
  virtual int CountLivingOccupants() const;
  virtual SeatInfo* FindSeatFor(IGSObject* object) const;
  virtual bool TryExitPosition(SeatInfo* seat, const vec3& candidate, vec3* out);
  virtual bool HasEnemyOccupant(IGSObject* actor) const;
  virtual void GetInAsDriver(BrimelActor* actor);
  virtual void GetOutDriver();
  virtual void ActivateDriverView();
  virtual void SetCameraView(int view);
  void ActivateCarView(ILevel* level, int viewId) override;
  void DeactivateCarView() override;
  // ISeatVehicle as the level's conditions ask it.
  bool IsSeated(IGSObject* being) const override { return IsOccupant(being); }
  bool AreSeatsFree() const override { return CountFreeSeats() > 0; }
  // ISeatVehicle as an AI brain takes and leaves the seats: a seat is its
  // occupant's, or the pawn's it is kept for.
  SeatInfo* GetFreeSeat(int kind) const override { return FindFreeSeat(kind); }
  SeatInfo* GetSeatOf(const IGSObject* object) const override;
  void OnEnter(SeatInfo* seat, Pawn* pawn) override { TakeSeat(seat, pawn); }
  // Out of that seat on his feet beside the jeep.
  void OnLeave(SeatInfo* seat, Pawn* pawn) override;
  // The jeep itself and the models it carries as its own.
  bool IsOwnObject(const IGSObject* object) const override;
  // IGetInOutVehicle (the level's get-in action): a pawn takes the first
  // free seat, the driver's first; getting out finds it a place beside.
  void GetIn(Actor* actor) override;
  void GetOut(Actor* actor) override;
  Actor* GetOccupant() const override;
  // The trigger use protocol.
  bool IsUsableBy(IUsingActor* user) override;
  int GetUseType(IUsingActor* user) override;
  bool HandleUse(IUsingActor* user, int type, bool checkOnly) override;
  int UseDefault(IUsingActor* user) override;
  int Use(IUsingActor* user, int type) override;
  void BeginSteps(IUsingActor* user) override;

  // ---- driving (JeepDriving.cpp) ----
  virtual void SetTarget(const vec3& point, float radius, bool last);
  virtual void ScheduleGoToWaypoint();
  virtual void OnTargetReached() {}
  // Script method "GoToWaypoint".
  virtual void GoToWaypoint();
  virtual void StopControls();
  virtual void SetThrottle(float x);
  // The chassis' speed as a share of 2000 cm/s, and any setting the physics
  // keeps for the car by its name; the level and the AI ask neither.
  virtual float GetSpeedFactor();
  virtual void Steer(float x);
  virtual std::vector<float> ForwardVehicleQuery(const std::string& key);
  virtual int SteerTowards(const vec3& direction);
  virtual void UpdateDriveToTarget();
  virtual float GetAngleToTarget();
  virtual float GetAngleToTargetClamped();
  virtual vec3 GetFlatDirectionTo(IControlObject* object);
  virtual void SetTargetSpeed(float speed, float seconds);
  virtual void UpdateSpeedControl();
  virtual void StopDriving() { m_bDriving = false; }
  virtual void UpdateDriving();
  static CarDriverParams& DriverParams();

  // ---- save (JeepSave.cpp) ----
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  // Read by the world dump and the tests.
  bool IsStarted() const { return m_bStarted; }
  // Off, or never made: a placed jeep has no body until it is first woken.
  bool IsPhysicsOff() const { return m_bPhysicsOff || GetPhysicsType() != kPhysicsTypeVehicle; }
  bool IsDriving() const { return m_bDriving; }
  BrimelActor* GetDriver() const { return m_Driver; }
  Waypoint* GetPrevWaypoint() const { return m_PrevWaypoint; }
  const vec3& GetTarget() const { return m_vTarget; }
  const vec3& GetSegmentStart() const { return m_vSegmentStart; }
  float GetCtrlTargetSpeed() const { return m_fCtrlTargetSpeed; }
  float GetGotoPrecision() const { return m_fGotoPrecision; }
  float GetTurnAngle() const { return m_fTurnAngle; }
  const qrv::vector<SeatInfo*>& Seats() const { return m_Seats; }
  Actor* GetDamageVictim() const { return m_DamageVictim.Get(); }
  bool WillKillVictim() const { return m_bKillVictim; }
  float GetPendingDamage() const { return m_fPendingDamage; }
  const qrv::vector<ModelObject*>& GetChildModels() const { return m_ChildModels; }

  // Registered fields.
  float fMoveSpeed = 2000.0f;
  ActionList aOnGetIn;
  ActionList aOnGetOut;
  Waypoint* cWaypoint = nullptr;

  // The ramming rule of a contact, at the car's speed.
  void RamAI(Actor* other, const vec3& position, const vec3& second, float speed);

 private:
  float Now() const { return static_cast<float>(GetTime()); }
  void PostAtFrameEnd(const CRTTIVoidMethod* method);
  void ReadParamKeywords();
  void HoldOccupantsOnSeats();
  Pawn* SeatedOccupant(const SeatInfo* seat) const;
  void ApplyTuning();
  void NameWheels();
  void ReleaseCarControls();
  Pawn* FirstDriverSeatOccupant() const;
  SeatInfo* MakeSeat(const char* element, int role, int side);

  BrimelActor* m_Driver = nullptr;
  bool m_bUnderControl = false;
  bool m_bStarted = false;
  bool m_bPhysicsOff = false;
  bool m_bEngineStopped = true;
  float m_fLastNoiseTime = -1.0f;
  float m_fPostUpdateTime = -1.0f;
  qrv::vector<ModelObject*> m_ChildModels;
  vec3 m_vTarget;
  bool m_bDriving = false;
  vec3 m_vSegmentStart;
  float m_fArrivalRadius = 500.0f;
  vec3 m_vFlatDir;
  vec3 m_vLastPos;
  float m_fGotoPrecision = 400.0f;
  float m_fSteerDeadZone = 3.0f;
  float m_fThrottleSpeed = 0.0f;
  float m_fTurnAngle = 0.0f;
  float m_fCtrlTargetSpeed = -1.0f;
  float m_fCtrlDeadline = -1.0f;
  float m_fPedal = 0.0f;
  float m_fSpeedChange = 0.0f;
  float m_fLastSpeed = 0.0f;
  float m_fReserved = 10.0f;
  bool m_bSpeedReached = false;
  Actor* m_PlatformMounted = nullptr;
  // Held to the frame's end by id: a victim removed in between is skipped.
  LiveObjectRef<Actor> m_DamageVictim;
  bool m_bKillVictim = false;
  float m_fPendingDamage = 0.0f;
  vec3 m_vDamagePos;
  vec3 m_vDamageDir;
  Waypoint* m_PrevWaypoint = nullptr;
  qrv::vector<SeatInfo*> m_Seats;
  // Every chance the car's steps draw (the engine note's jitter, the
  // ground's bumps) comes from the jeep's own stream: a jeep in a level
  // moves no racer, and a loaded jeep draws on as the saved one did.
  RandomStream m_Rng;
  // The car code on the jeep's stream: its own draws and those its engine,
  // gearbox and wheels make as a racer's would.
  template <class Draw>
  void OwnDraws(Draw&& draw) {
    m_Rng.Run([&draw] { RunRaceOnShared(draw); });
  }
};
