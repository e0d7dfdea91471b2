#pragma once
// The rail trolley: a hand-pushed or motor-driven car on rails laid out as a
// chain of waypoints. Level scripts set its mode, push it, give it a speed or
// send it along a path; one pawn may ride on it. On the rails it keeps to the
// path, runs the trolley actions of the waypoints it passes and stops at the
// ends; tilted too far it derails, and near the track it re-rails. It kills
// the AI it rams, bumps other trolleys and rolls with a sound that follows
// its speed.
// RailTrolley.cpp: registration, life, modes, path and speed.
// RailTrolleyRails.cpp: the steps along the rails, passing, derailing.
// RailTrolleyRiders.cpp: the passenger, collisions, sound, save and dump.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "foundation/Random.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "race/Vehicle/ODEVehicle.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

class Waypoint;

class RailTrolley : public ODEVehicle, public IRailTrolley, public IGetInOutVehicle {
 public:
  static constexpr int kClassId = 0x224C0;
  static constexpr int kSaveChunkId = 1050;
  static constexpr const char* kPhysicsScript = "Data/Physics/Vehicle/RailTrolley.scr";
  static constexpr int kBodyCount = 5;
  enum Mode : int {
    kStatic = 1,
    kFreeNoPath = 2,
    kOnPathFree = 3,
    kOnPathMotoredByPhysics = 4,
    kOnPathMotoredByPosition = 5
  };

  static CRTTIGameScript<RailTrolley> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  RailTrolley();
  ~RailTrolley() override;

  // Effects of two trolleys parting after a bump.
  virtual void LoadFx();
  virtual void UnloadFx();
  virtual void StopFx();
  virtual void StartFx(const vec3& position, const vec3& direction);
  virtual void ApplyModeToBodies();
  void SetControlMode(int mode) override;
  virtual void GoToPath(Waypoint* start);
  virtual void BuildPath(Waypoint* start);
  virtual bool IsOnPath(const Waypoint* waypoint) const;
  virtual void Push(float speed);
  virtual void PushFrom(float speed, IGSObject* pusher);
  virtual void DecayCollisionImpulse();
  virtual void SnapshotBodies();
  virtual void SnapshotBodiesAndVelocity();
  virtual void RestoreBodies();
  virtual bool IsFreeMode() const { return m_eMode == kFreeNoPath; }
  virtual void UpdatePassenger();
  virtual void ApplyGravity(float dt);
  virtual void UpdateMotor(float dt);
  virtual float GetSpeed();
  virtual void StepAlongPath(float dt);
  virtual void CheckDerailment(float dt);
  virtual void Derail();
  virtual void TryRerail(float dt);
  // The unit direction `current` turned towards `target` by at most `maxDegrees`.
  virtual vec3 TurnTowardsLimited(const vec3& current, const vec3& target, float maxDegrees);
  virtual vec3 GetPathUp();
  virtual vec3 GetPathSide();
  virtual float GetSignedSpeed();
  virtual void UpdateWaypointPassing(float dt);
  virtual float GetPathDistanceTo(const Waypoint* waypoint);
  virtual void AccelerateToWaypoint(float speed, Waypoint* waypoint);
  void SetSpeed(float speed, float distance) override;
  virtual vec3 GetPathDirection();
  virtual vec3 GetSegmentDirection(const Waypoint* from, const Waypoint* to);
  void SetTargetSpeed(float speed) override { m_fTargetSpeed = speed; }
  virtual void StopRollSound();
  virtual bool ShouldPlayRollSound(float speed) const;
  // Script methods "UpdateSounds", "DelayedDamage", "InvokeActions".
  virtual void UpdateSounds();
  virtual void DelayedDamage();
  virtual void InvokeActions();

  // IRailTrolley, as the level's trolley control reaches it.
  void Push(float speed, IGSObject* pusher) override { PushFrom(speed, pusher); }
  void GoToPath(IWaypoint* waypoint) override;
  void AccelerateToWaypoint(float speed, IWaypoint* waypoint) override;
  void SetGravityCoeff(float coefficient) override { m_fGravityCoeff = coefficient; }
  // IGetInOutVehicle.
  void GetIn(Actor* pawn) override;
  void GetOut(Actor* pawn) override;
  Actor* GetOccupant() const override { return m_Passenger; }
  Actor* GetPassenger() const { return m_Passenger; }

  void CreatePhysics() override;
  void OnCreate() override;
  void OnDeactivateOnModule() override;
  void OnDestroy() override;
  void OnODEPreStep(float step) override;
  void OnODEPostUpdate() override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  virtual void GetResourcesUsed(qrv::vector<qrv::string>& out);
  // Chunk 1050 around Actor's chunk.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  int GetMode() const { return m_eMode; }
  bool IsOnRails() const { return m_NextWaypoint || m_PrevWaypoint; }
  Waypoint* GetNextWaypoint() const { return m_NextWaypoint; }
  Waypoint* GetPrevWaypoint() const { return m_PrevWaypoint; }
  const qrv::vector<Waypoint*>& GetPath() const { return m_Path; }
  float GetMotorSpeed() const { return m_fMotorSpeed; }
  float GetTargetSpeed() const { return m_fTargetSpeed; }
  float GetPushSpeed() const { return m_fPushSpeed; }
  float GetAccelRate() const { return m_fAccelRate; }
  bool IsForwardBlocked() const { return m_bForwardBlocked; }
  bool IsBackwardBlocked() const { return m_bBackwardBlocked; }
  int GetRollSoundHandle() const { return m_RollSoundHandle; }
  float GetRollSoundFactor() const { return m_fRollSoundFactor; }
  Actor* GetDamageVictim() const { return IsLive(m_DamageVictim, m_DamageVictimId) ? m_DamageVictim : nullptr; }

  // Registered fields.
  ActionList aCollisionActions;
  ControlObject* cActionObject = nullptr;
  float fDerailmentAngleDEG = 60.0f;
  float fResistance = 0.0f;
  bool bStaticOnStart = false;

 private:
  struct BodyState {
    vec3 position;
    mtx43 transform;
  };
  IOdePhysicsBind* Bind();
  // The bodies of a frozen or position-moved trolley are held where the
  // trolley puts them; the engine's save keeps no such hold.
  void HoldBodies();
  int ChassisBody();
  int WheelBody(int wheel);
  bool HasChassis();
  float Now() const { return static_cast<float>(GetTime()); }
  int PathIndexOf(const Waypoint* waypoint) const;
  // The trolley actions of a waypoint this trolley answers, run for it.
  void RunTrolleyActions(Waypoint* waypoint);
  void PassForward();
  void PassBackward();
  void StopAtPathEnd();
  void PlaceOnPathByPosition(float dt);
  void HoldToRails(float dt);
  void SpinWheels(float speed, float dt, const vec3& right);
  vec3 FindExitPosition(Actor* pawn);
  bool ExitIsClear(const vec3& candidate, float radius, float height) const;
  void BumpTrolley(RailTrolley* other, const vec3& position, const vec3& normal);
  void Ram(Actor* other, const vec3& position, const vec3& normal);
  void PostAtFrameEnd(const CRTTIVoidMethod* method);
  void SetPassengerCollision(Actor* pawn, bool on);
  // Whether a held actor still stands: one removed before the frame's end
  // (or the next step) is skipped, not touched.
  static bool IsLive(const Actor* actor, int id);

  int m_eMode = kFreeNoPath;
  int m_EmitterFx = 0;
  int m_ParticleFx = 0;
  int m_FxInstance = 0;
  Waypoint* m_NextWaypoint = nullptr;
  Waypoint* m_PrevWaypoint = nullptr;
  int m_iNextIndex = -1;
  int m_iPrevIndex = -1;
  vec3 m_vVelocity;
  qrv::vector<BodyState> m_BodiesBefore;
  qrv::vector<BodyState> m_BodiesAfter;
  mtx43 m_PlacedWorld;
  qrv::vector<vec3> m_LinearBefore;
  qrv::vector<vec3> m_AngularBefore;
  vec3 m_vPrevVelocity;
  Actor* m_Passenger = nullptr;
  bool m_bInContact = false;
  float m_fLastContactTime = -1.0f;
  float m_fMotorSpeed = 0.0f;
  float m_fTargetSpeed = 0.0f;
  float m_fAccelRate = -1.0f;
  float m_fPushSpeed = 0.0f;
  float m_fDerailTime = -1.0f;
  qrv::vector<Waypoint*> m_Path;
  qrv::string m_sRollSound{"rail_trolley_01.wav"};
  int m_RollSoundHandle = 0;
  float m_fRollSoundFactor = -1.0f;
  float m_fReserved = -1.0f;
  int m_iPassCooldownDir = 0;
  float m_fPassCooldownUntil = -1.0f;
  bool m_bForwardBlocked = false;
  bool m_bBackwardBlocked = false;
  float m_fGravityCoeff = 1000.0f;
  float m_fPushDamping = 0.98f;
  float m_fSlopeThreshold = 0.1f;
  qrv::string m_sSeparationFx{"JointSeparate"};
  vec3 m_vPassengerOffset{0.0f, 30.0f, 0.0f};
  float m_fLastPushTime = -1.0f;
  float m_fImpulseDecay = 0.99f;
  float m_fImpulseFactor = 0.05f;
  vec3 m_vMoveDir;
  vec3 m_vChassisLinVel;
  vec3 m_vChassisAngVel;
  bool m_bRetargeted = false;
  float m_fRamImpulseFactor = 5000.0f;
  float m_fRamDamageFactor = 0.01f;
  bool m_bKillVictim = false;
  float m_fCollisionImpulse = 0.0f;
  float m_fLastTrolleyHit = -1.0f;
  Actor* m_DamageVictim = nullptr;
  int m_DamageVictimId = -1;
  int m_PassengerId = -1;
  float m_fPendingDamage = 0.0f;
  vec3 m_vDamagePos;
  vec3 m_vDamageDir;
  float m_fWheelRadius = 20.0f;
  float m_WheelAngles[4] = {};
  // The sideways share of a ram's push: the trolley's own stream, so a ram
  // moves no racer's chances.
  RandomStream m_Rng;
  qrv::vector<vec3> m_DebugRayStarts;
  qrv::vector<vec3> m_DebugRayEnds;
};
