#pragma once
// The AI body of an armed helicopter. It walks nowhere: it flies toward its
// destination with a turn speed that ramps up, tilts its mesh with its speed
// (or toward the enemy while attacking), spins its rotors, raises dust or
// spray under itself, pushes loose bodies with its downwash and makes a
// constant noise. Its turrets are stationary weapons each aimed by its own
// aiming controller; the aircraft only tells them whom to shoot, arms them
// with the alarm level and destroys them when it is shot down, falling as a
// burning wreck. Its brain is AIControllerAircraft.
//
// Flight is the game's own: the body is moved where the AI puts it, so an
// aircraft in the air is no body of the physics world and couples with no
// other; only its wreck becomes one.

#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"

class AdvancedAimingController;
class AIControllerAircraft;
class ModelObject;
class Rotor;
class WeaponHolder;
class WeaponStationary;

class NewAIAircraft : public NewAI {
 public:
  // The Container took its own id, and the scenario that chases on
  // horseback the one it had after that.
  static constexpr int kClassId = 0x22E01;
  static constexpr int kSaveChunkId = 1082;
  static constexpr float kFlightPeriod = 0.2f;
  static constexpr float kTurnSpeedPeriod = 0.2f;
  static constexpr float kTargetsPeriod = 2.0f;

  static CRTTIGameScript<NewAIAircraft> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  NewAIAircraft();
  ~NewAIAircraft() override;

  // ---- set-up (NewAIAircraft.cpp) ----
  // Creation and set-up draw from the aircraft's own stream.
  void OnCreate() override;
  void OnPostCreate() override;
  void OnActivateOnModule() override;
  virtual void InitAIData(bool create);
  void ResetAIData(bool allocate) override { InitAIData(allocate); }
  BehaviorPreset* CreateBehaviorPreset() override;
  void InitAI(bool full) override;
  virtual void SetupPhysics();
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  void OnDestroy() override;
  vec3 GetFireOrigin() const { return GetWorldPosition(); }
  // It looks out from under its belly, below its guns' mounts and rotors.
  vec3 GetEyePosition() const override { return GetWorldPosition() - vec3(0.0f, 20.0f, 0.0f); }
  void UpdateMotion() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

  // ---- noise, dust and downwash ----
  virtual void MakeNoises();
  virtual void LoadDustEffects();
  virtual void UnloadDustEffects();
  virtual void StopFXs();
  virtual bool IsOverWater() const { return m_WaterPoint.y > m_GroundPoint.y; }
  virtual void CheckRaiseDust();
  virtual void RaiseDust();
  virtual void CreateForceGenerators();

  // ---- hits and death ----
  void StartHitReaction(const vec3& point, const vec3& direction) override;
  virtual void HitReaction();
  virtual void HitReactionEnd();
  void Die() override;
  void OnPostUpdate() override;

  // ---- flight (NewAIAircraftFlight.cpp) ----
  float GetCurrentMoveSpeed() const;
  float GetTurnSpeed(const AIMotionState& state, bool facingTheWay) const override;
  // The walk's per-step update is the flight's, which runs every
  // kFlightPeriod instead (and at once for a new destination).
  void UpdateWalk() override {}
  void GoTo(const vec3& destination, const vec3& nextPoint, const vec3& second, IGSObject* destinationObject,
            float radius, bool faceTheWay, bool stopAtDestination, bool thirdFlag) override;
  float TurnTo(const vec3& direction, float turnSpeed, bool finishTask) override;
  void StopTurning() override;
  virtual void MoveTowardsDestination();
  virtual float TurnTowards(const vec3& direction);
  // The turn speed grows by `step` times the turn acceleration.
  virtual void UpdateTurnSpeed(float step);
  void UpdateTurnSpeedMethod() { UpdateTurnSpeed(GetTimeDelta()); }
  void UpdateFlight() { MoveTowardsDestination(); }
  virtual void SetFaceTarget(bool on);
  // While it stays at a fight node it holds there: the mesh tilts its guns
  // onto the enemy as it circles. Off while it flies on to a node.
  virtual void SetHoldMode(bool on);
  bool IsHoldMode() const { return m_HoldMode; }
  // Set while the node attack sends it on a leg round its node, cleared
  // when it holds the node; only that attack reads it.
  bool IsOrbiting() const { return m_Orbiting; }
  void SetOrbiting(bool on) { m_Orbiting = on; }
  virtual void SetTiltLimited(bool on) { m_TiltLimited = on; }
  static float ApproachValue(float current, float target, float limit, float rateBelow, float rateAbove, float step);
  // The mesh's tilt for this frame: toward the speed's, or the enemy's.
  virtual void UpdateTilt(float step);
  virtual void CreateRotors();
  virtual void SetRotorsTargetSpeed(float speed);
  virtual void SetRotorsSpeed(float speed);
  virtual void UpdateRotors(float step);

  // ---- turrets (NewAIAircraftTurrets.cpp) ----
  virtual void InitTurrets();
  virtual void CreateTurretControllers();
  virtual void ArmTurrets();
  virtual void DisarmTurrets();
  virtual void ReleaseTurretTargets();
  virtual AdvancedAimingController* FindTurretFacing(const vec3& point) const;
  virtual void DistributeTargetsAmongTurrets();
  virtual void DestroyTurrets();
  bool IsTurretLost(size_t index) const { return index >= m_TurretLost.size() || m_TurretLost[index]; }
  // A turret that aims (present, and neither inactive flag set).
  bool IsTurretAiming(size_t index) const;
  int CountTurrets(bool armedOnly) const;

  // ---- save and dump ----
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  AIControllerAircraft* GetAircraftBrain() const;
  RandomStream& OwnRandom() { return m_OwnRandom; }
  float GetCurrentTurnSpeed() const { return m_CurrentTurnSpeed; }
  float GetTiltX() const { return m_TiltX; }
  float GetTiltZ() const { return m_TiltZ; }
  float GetTargetTiltX() const { return m_TargetTiltX; }
  float GetTargetTiltZ() const { return m_TargetTiltZ; }
  float GetDustInterval() const { return m_DustInterval; }
  float GetHeightAboveSurface() const { return m_HeightAboveSurface; }
  int GetGroundDustEffect() const { return m_GroundDustEffect; }
  int GetWaterDustEffect() const { return m_WaterDustEffect; }
  const vec3& GetDownwashPoint() const { return m_DownwashPoint; }
  float GetLastHitReactionTime() const { return m_LastHitReactionTime; }
  const std::vector<Rotor*>& GetRotors() const { return m_Rotors; }
  bool IsFaceTarget() const { return m_FaceTarget; }
  bool IsTiltLimited() const { return m_TiltLimited; }
  bool IsAttackRun() const { return m_AttackRun; }
  void SetAttackRun(bool on) { m_AttackRun = on; }

  // Registered fields.
  float fSightRange = 10000.0f;
  float fMinRecognitionRange = 6000.0f;
  float fMaxRecognitionRange = 10000.0f;
  float fHalfSightAngle = 135.0f;
  float fHearingRange = 7000.0f;
  float fMass = 500.0f;
  float fFightFlyingSpeed = 1500.0f;
  float fTurnSpeed = 25.0f;
  float fTurnAcceleration = 1.0f;
  qrv::vector<GameObject*> aOnNoEnemiesLeft;
  qrv::vector<AdvancedAimingController*> aAimingControllers;
  qrv::vector<WeaponStationary*> aWeapons;
  qrv::vector<WeaponHolder*> aWeaponHolders;
  qrv::vector<ModelObject*> aLowSpeedRotorsMeshes;
  qrv::vector<ModelObject*> aHighSpeedRotorsMeshes;
  bool bDetachMainRotorOnDie = false;
  qrv::vector<GameObject*> aOnAllTurretsLost;
  qrv::string sFXGroundDustNamePrefix{"HelicopterGround"};
  qrv::string sFXWaterDustNamePrefix{"HelicopterWater"};
  float fMaxPitchAngle = 13.0f;
  float fMaxYawAngle = 1.0f;

 private:
  void ScheduleUpdates();
  void StopUpdates();
  void BindTurret(AdvancedAimingController* controller, WeaponStationary* weapon, bool fresh);
  AdvancedAimingController* TurretAt(size_t index) const;
  // A turret's gun shown or hidden: its holder with it, or a loose gun alone.
  void ShowTurret(size_t index, bool show);
  void DetachMainRotor();
  void ShowRotorsAndParts(bool show, IGSObject* reference);
  void SetDustEnabled(int effect, bool enabled);

  float m_CurrentTurnSpeed = 0.0f;
  float m_LastHitReactionTime = -100.0f;
  float m_ForwardTiltScale = 3000.0f;
  float m_SideTiltScale = 3000.0f;
  float m_HitReactionInterval = 0.5f;
  float m_NoisePeriod = 2.0f;
  float m_DustCheckPeriod = 0.5f;
  float m_RotorSpeed = 1500.0f;
  std::vector<Rotor*> m_Rotors;
  std::vector<bool> m_TurretLost;
  vec3 m_PreviousLocalVelocity;
  vec3 m_LocalVelocity;
  int m_GroundDustEmitter = 0;
  int m_GroundDustParticles = 0;
  int m_GroundDustEffect = 0;
  int m_WaterDustEmitter = 0;
  int m_WaterDustParticles = 0;
  int m_WaterDustEffect = 0;
  int m_EngineSound = -1;
  bool m_AttackRun = false;
  bool m_TiltLimited = true;
  float m_TiltX = 0.0f;
  float m_TiltZ = 0.0f;
  float m_TiltLimitX = 20.0f;
  float m_TiltLimitZ = 40.0f;
  float m_TargetTiltX = 0.0f;
  float m_TargetTiltZ = 0.0f;
  bool m_FaceTarget = false;
  bool m_HoldMode = false;
  bool m_Orbiting = false;
  float m_TiltRateZ = 7.0f;
  float m_TiltRateX = 7.0f;
  float m_RotorThrowImpulse = 1e8f;
  float m_DownwashPeriod = 0.5f;
  float m_DownwashRange = 2000.0f;
  float m_DownwashHeight = 1000.0f;
  vec3 m_DownwashPoint;
  float m_DustMinHeight = 500.0f;
  float m_DustMinInterval = 0.5f;
  float m_DustMaxHeight = 2000.0f;
  float m_DustMaxInterval = 3.0f;
  float m_HeightAboveSurface = -1.0f;
  float m_DustInterval = -1.0f;
  vec3 m_GroundPoint;
  vec3 m_WaterPoint;
  RandomStream m_OwnRandom;
};
