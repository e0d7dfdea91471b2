#pragma once
// A mounted gun that chooses its own targets: it gathers the hostile actors
// in a cone in front of its mount, scores them by how far the gun and the
// barrel must turn and how far off they stand, keeps the best one it can see
// and, once it has held it for the delayed-fire time, fires on it until it
// has lost every target for as long.
//
// Its own waits run as the object's scheduled script methods, so a save keeps
// them with their time left.

#include <vector>

#include "games/RoriRUR/Game/Weapons/Aiming/AimingController.h"

class BrimelActor;

class AutonomicAimingController : public AimingController {
 public:
  static constexpr int kClassId = 0x22319;
  static constexpr int kModeIdle = 0;
  static constexpr int kModeAuto = 3;
  static constexpr int kFireModeAuto = 2;
  static constexpr uint32_t kCannonControlFlag = 0x100000;
  static constexpr size_t kMaxTargets = 100;
  static CRTTIGameScript<AutonomicAimingController> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AutonomicAimingController();

  // Binding to the mount makes the mount the gun's cannon; a gunner named in
  // the level takes the gun then.
  void Init(WeaponStationary* weapon, IWeaponHolder* holder, bool compute) override;

  virtual void SetCannon(GameObject* cannon);
  virtual void SetOperator(BrimelActor* gunner);
  virtual void ClearOperator();
  BrimelActor* GetOperator() const { return m_Operator; }
  int GetOperatorSide() const { return m_OperatorSide; }
  virtual BrimelActor* GetChosenTarget() const { return m_Chosen; }
  virtual void SetChosenTarget(BrimelActor* target) { m_Chosen = target; }
  // Stores the cone's half-angle and its cosine.
  virtual void SetConeAngle(float degrees);
  float GetConeAngle() const { return m_ConeAngle; }
  float GetSecondAngle() const { return m_SecondAngle; }
  // Where on a target the gun aims: its reference position.
  virtual vec3 GetTargetAimPoint(const BrimelActor* target) const;
  // The barrel element's Z axis turned by the two muzzle-rest angles.
  virtual vec3 GetMuzzleRestDirection() const;
  // The cannon's forward: the mount's barrel line at rest (its -X axis).
  vec3 GetCannonForward() const;

  virtual void ScheduleDelayedFire();
  virtual void StartFireModeAuto();
  virtual void StopDelayedFire();
  virtual void StartAutoAim();
  virtual void AimStep();
  virtual void GetAllTargets();
  virtual void RecalculateTargets();
  virtual bool IsInCone(const BrimelActor* target, float cosine) const;
  virtual float ScoreTarget(const BrimelActor* target) const;
  virtual void CollectTargets();
  // Active on its module while armed; disarmed, it holds its fire.
  virtual bool IsArmedActive();
  virtual void SetMode(int mode);
  virtual void OnModeChanged();
  virtual void AdjustOrientation();
  // Taking the gun by hand is not offered by this gun.
  virtual bool Mount(GameObject* gunner);
  virtual void Dismount();
  virtual void ClearMounted() { m_Mounted = false; }
  virtual float GetDelayedFireTime() const { return m_DelayedFireTime; }
  virtual void SetDelayedFireTime(float seconds) { m_DelayedFireTime = seconds; }
  void SetArmed(bool armed) { m_Armed = armed; }
  bool IsArmed() const { return m_Armed; }
  bool IsAutoAim() const { return m_AutoAim; }
  int GetMode() const { return m_Mode; }
  const std::vector<BrimelActor*>& GetTargets() const { return m_Targets; }
  bool IsFirePending() const { return m_FirePending; }
  bool IsStopPending() const { return m_StopPending; }

  void SetTargetPoint(const vec3& point) override;
  void SetMaxHAngle(float degrees) override;
  void SetFireMode(int mode) override;

  void OnActivateOnModule() override;
  void OnPostUpdate() override;
  void OnDestroy() override;
  void DescribeState(std::string& out) override;

  BrimelActor* cOperator = nullptr;

 protected:
  void WriteChunk(ISaveFile* file) override;
  bool ReadChunk(ISaveFile* file) override;
  bool IsLivingTarget(const BrimelActor* target) const;
  void StopAutoAimCalls();

  float m_MuzzleRestYaw = 0.0f, m_MuzzleRestPitch = 0.0f;
  float m_ConeAngle = 55.0f, m_SecondAngle = 90.0f;
  float m_ConeCos = 0.0f, m_MaxHCos = 0.0f;
  float m_SearchRadius = 10000.0f;
  float m_WeightBarrel = 5.0f, m_WeightDistance = 5.0f, m_WeightForward = 20.0f;
  bool m_AutoAim = false;
  BrimelActor* m_Chosen = nullptr;
  std::vector<BrimelActor*> m_Targets;
  BrimelActor* m_Operator = nullptr;
  int m_OperatorSide = 2;
  float m_DelayedFireTime = 5.0f;
  bool m_Armed = true;
  bool m_Mounted = false;
  int32_t m_Mode = -1, m_RememberedMode = -1;
  // Which of the two waits stands scheduled, so each is scheduled once.
  bool m_FirePending = false, m_StopPending = false;
};
