#pragma once
// An invisible level device holding a real weapon: while started it fires
// at its target, or at the nearest living member of an AI group, every fire
// delay, optionally only while it can see the target. It is the weapon's
// controller, so the weapon aims and sounds through it.

#include <string>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Weapons/WeaponController.h"

class Weapon;

class Shooter : public EditorRenderableObject, public iact_StartStop, public IWeaponController {
 public:
  static constexpr int kClassId = 140208;
  static constexpr int kSaveChunkId = 1141;
  static constexpr const char* kDefaultWeaponClass = "WeaponPistolDerringer";
  // A target out of sight is still fired at this long after it was last seen.
  static constexpr float kKeepFiringUnseen = 2.0f;
  static constexpr float kVisibilityPeriod = 0.25f;

  static CRTTIGameScript<Shooter> s_RTTI;
  static void RegisterFields();
  Shooter();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void CreateDefaultWeapon();
  virtual bool CanShoot();
  virtual void Fire();

  // Script method "UpdateFire": one firing step, scheduling the next.
  void UpdateFire();
  // The object fired at now: the group's nearest living member, else the target.
  ControlObject* ChooseTarget();
  // The aim, turned by a random deviation when asked.
  vec3 ComputeAim(bool withDeviation);

  // iact_StartStop.
  void Start() override;
  void Stop() override;
  void Toggle() override { m_Started ? Stop() : Start(); }
  // iact_Appear: the held weapon appears and disappears with the shooter.
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;

  // IWeaponController.
  int GetWeaponControllerKind() const override { return 2; }
  bool IsNetOwner() const override { return false; }
  vec3 GetWeaponBonePosition(InvObject* weapon) override { return (void)weapon, BarrelPoint(); }
  vec3 GetAimDirection() override { return ComputeAim(true); }
  vec3 GetAimDirection2() override { return BarrelDirection(); }
  vec3 GetMuzzlePosition(InvObject* weapon) override { return (void)weapon, BarrelPoint(); }
  vec3 GetMuzzleDirection() override { return BarrelDirection(); }
  vec3 GetMuzzleDirection2() override { return BarrelDirection(); }
  vec3 GetWeaponReferencePosition() override { return GetWorldPosition(); }
  vec3 GetAimTarget(InvObject* item, const vec3& wanted) override { return (void)item, wanted; }
  void PlayWeaponSound(InvObject* item, const char* name, float a, float b, bool flat) override;
  void PlayWeaponSound3D(const vec3& position, const char* name, float a, float b, float c) override;
  void PlayWeaponSound2D(InvObject* item, const char* name, float volume, bool loop) override;
  vec3 GetCarrierVelocity() const override { return vec3(); }
  Pawn* GetHolderPawn() override { return nullptr; }

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnPostCreate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  Weapon* GetWeapon() const { return m_Weapon; }
  // The level's (or the loader's) weapon; none set keeps the default's wish.
  void SetWeaponField(Weapon* weapon);
  ControlObject* GetCurrentTarget() const { return m_CurrentTarget; }
  int GetTriggerPulls() const { return m_TriggerPulls; }
  bool IsTargetVisible() const { return m_Visible; }

  // Registered fields.
  ControlObject* m_Target = nullptr;
  Weapon* m_Weapon = nullptr;
  float m_ShotDeviation = 10.0f;
  float m_FireDelay = 0.8f;
  bool m_CheckTargetVisibility = true;
  bool m_Started = false;

 protected:
  vec3 BarrelPoint();
  vec3 BarrelDirection();
  void ScheduleNextShot();

  // Set at construction: the weapon field was never set, so the shooter
  // makes its own.
  bool m_WantsDefaultWeapon = true;
  ControlObject* m_CurrentTarget = nullptr;
  float m_LastVisibilityTest = -100.0f;
  float m_LastSeen = -100.0f;
  bool m_Visible = false;
  float m_NextShotTime = -1.0f;
  int m_TriggerPulls = 0;
  RandomStream m_Random;
};
