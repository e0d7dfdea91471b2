#pragma once
// A mounted gun's gunner with a mind of its own: it follows a target object
// (or a point), opens fire only within its distance limits and with a clear
// line, waits a reaction time when the line is blocked and a random interval
// between shots. Level scripts reach it through IAdvancedAimingController.
// AimingControllerWithSound is its registered name with a sound, nothing more.

#include "games/RoriRUR/Game/Weapons/Aiming/AimingController.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

class ControlObject;

class AdvancedAimingController : public AimingController, public AimingTuning, public IAdvancedAimingController {
 public:
  static constexpr int kClassId = 0x2231E;
  static constexpr int kSaveChunkId = 1239;
  static CRTTIGameScript<AdvancedAimingController> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AdvancedAimingController();

  virtual void StartFiring() { SetFireMode(1); }
  virtual void Lock();
  virtual void Unlock() { m_Locked = false; }
  bool IsLocked() const { return m_Locked; }
  bool IsEnemySeen() const { return m_EnemySeen; }
  virtual void OnEnemySeen();
  virtual void OnEnemyLost();
  virtual void RequestFire();
  virtual void CancelFire();
  virtual void UpdateCombat();
  virtual bool IsAimedAtTarget();
  virtual bool TryFire();
  virtual void UpdateTargetInRange();
  void SetAimToleranceDegrees(float degrees);

  vec3 GetTargetPoint() const override;
  void SetActive(int value) override;
  void Hide(bool hide) override;

  // IAdvancedAimingController: enabling shooting is the enemy seen (the gun
  // wakes and fires once in range); disabling it the enemy lost.
  bool IsShootingEnabled() const override { return m_EnemySeen; }
  void EnableShooting() override;
  void DisableShooting() override { OnEnemyLost(); }
  void SetAimMode(int mode) override { m_AimMode = mode; }
  void SetDirectionPoint(const vec3& point) override { SetTargetPoint(point); }
  void SetHorizontalRotateSpeed(float degreesPerSecond) override { SetYawSpeed(degreesPerSecond); }
  void SetVerticalRotateSpeed(float degreesPerSecond) override { SetPitchSpeed(degreesPerSecond); }
  void SetTarget(IGSObject* target) override;
  void SetUsableByPlayer(bool usable) override { m_UsableByPlayer = usable; }
  AimingTuning& Tuning() override { return *this; }

  void OnPostUpdate() override;
  void DescribeState(std::string& out) override;

  // The body that carries the gun (an aircraft's turret): its side is the
  // gun's, and the gun's line of fire passes its own carrier.
  void SetOwner(GameObject* owner, int conflictSide) {
    m_Exempt = owner;
    m_ConflictSide = conflictSide;
  }
  GameObject* GetOwner() const { return m_Exempt; }
  bool IsShown() const { return m_Shown; }

  ControlObject* GetTargetObject() const { return m_Target; }
  float GetNextShotTime() const { return m_NextShotTime; }
  bool IsFireRequested() const { return m_FireRequested; }
  bool IsInRange() const { return m_InRange; }
  int GetAimMode() const { return m_AimMode; }
  int GetBlockedTries() const { return m_BlockedTries; }

 protected:
  void OnAttackStartLeft() override;
  void WriteChunk(ISaveFile* file) override;
  bool ReadChunk(ISaveFile* file) override;
  // Whether the line from the barrel to the target point is clear of all
  // but the target and the player's own things.
  bool LineOfFireClear();

  GameObject* m_Exempt = nullptr;
  ControlObject* m_Target = nullptr;
  bool m_EnemySeen = false, m_Shown = true, m_Locked = false, m_FireRequested = false, m_InRange = false;
  float m_NextShotTime = 0.0f;
  bool m_ReloadWanted = false;
  bool m_UsableByPlayer = false;
  int m_ConflictSide = 3;
  int m_AimMode = kAimIdle;
  int m_BlockedTries = 0;
};

class AimingControllerWithSound : public AdvancedAimingController {
 public:
  static constexpr int kClassId = 0x2231D;
  static CRTTIAbstract<AimingControllerWithSound> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
