#pragma once
// Firearms: a weapon that can still club (it is a melee weapon) whose fire
// attacks take a round from their ammunition slot and send a tracer missile
// from the level's pool along the aim, or trace an instant hit when the
// shot is silent. The missile's hit comes back here as damage and push.
// `WeaponFireAmmo` keeps the two slots' rounds; `WeaponStationary` is the
// mounted gun built from the stationary components.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Weapons/Classes/WeaponMelee.h"

class Missile;
class VisualAmmoManager;
class WpnAttackFire;
class WpnFXFire;

class WeaponFire : public WeaponMelee {
 public:
  static constexpr int kClassId = 0x223F3;
  static constexpr int kSaveChunkId = 1229;
  // The attack indices of a trigger pulled on an empty weapon.
  static constexpr int kFirstDryAttack = 14;
  static constexpr int kLastDryAttack = 16;
  static constexpr int kNoAmmoType = 5;

  static CRTTIAbstract<WeaponFire> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void FillStartAmmo();
  virtual void LaunchProjectile(WpnAttackFire* attack, const vec3& origin, const vec3& direction,
                                const vec3& throwOrigin, const vec3& throwDirection, bool silent);
  virtual void FireProjectiles(WpnAttackFire* attack, int count, float spread, bool silent);
  virtual float GetAttackRange(const WpnAttackFire* attack) const;
  virtual void TraceInstantHit(WpnAttackFire* attack, const vec3& origin, const vec3& direction,
                               const vec3& throwOrigin, const vec3& throwDirection);
  virtual float GetDamageAtDistance(const WpnAttackFire* attack, float distance) const;
  virtual float GetScaledPhysicsRatio(const WpnAttackFire* attack) const;
  virtual void SetMissileMesh(Missile* missile, const std::string& mesh);
  // The shot's flash: the last shot's effects start fading, new ones start
  // at the barrel along the aim and on the weapon itself.
  virtual void PlayMuzzleEffects(const WpnFXFire* fx);
  // The smoke and hiss of a gun about to jam, while its jam chance is above 0.
  virtual void RestartEmergencyEffect();
  virtual void StartEmergencyEffect();
  virtual void FadeEmergencyEffect();
  virtual void StopEmergencyEffect();
  // The kind of cartridge shell a shot throws out (-1: none); the level's
  // shell pool gives the shell when the level has one.
  virtual int GetShellKind() const { return kRifleShellKind; }
  virtual void EjectShell();
  static constexpr int kRifleShellKind = 17;

  // A missile's hit: damage by the distance it flew and a push along it.
  virtual void OnProjectileHit(Missile* missile, IControlObject* object, int element, const vec3& point,
                               const vec3& direction, const vec3& normal, int hitType, int flags, float distance);
  virtual void OnMissileDeactivated(Missile* missile);
  virtual void OnMissileTrailUpdate(Missile* missile) { (void)missile; }
  // The manager traces a missile's flight through the weapon's shot: the
  // hits of that trace belong to the missile.
  void BeginMissileTrace(Missile* missile) { tracedMissile = missile; }
  void EndMissileTrace() { tracedMissile = nullptr; }

  void PerformAttack(bool alternative, int index, bool silent) override;
  void OnShotSegment(const SShotHit* hit, int response, const vec3& from, const vec3& to, WpnParam* attack,
                     bool applyDamage, bool noEffects) override;
  void OnCreate() override;
  void OnPickedUp() override;
  void OnDropped() override;
  // A firearm that catches fire goes off once before it drops.
  void Ignite(int value) override;
  void RandomizeCondition(int lowerBound) override;
  void PutAway(int side) override;
  void PullOut() override;
  void OnPostUpdate() override;
  void OnDestroy() override;
  int GetAmmoSlotCount() const override;
  int GetMaxAmmo(int index) const override;
  virtual int GetAmmoType(int index) const;
  int GetAttackAmmo(bool alternative, int index) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  int GetShotCount() const { return shotCounter; }
  int GetDryFires() const { return dryFires; }
  int GetLaunched() const { return launched; }
  int GetProjectileHits() const { return projectileHits; }
  float GetQualityMultiplier(int i) const { return qualityMultipliers[i % 3]; }
  void SetQualityMultiplier(int i, float value) { qualityMultipliers[i % 3] = value; }
  void SetShotCount(int count) { shotCounter = count; }
  // The effect instances of the last shot, and the earlier shots' groups
  // still fading.
  const std::vector<int>& GetMuzzleEffects() const { return muzzleEffects; }
  size_t GetFadingMuzzleGroups() const { return fadingMuzzle.size(); }
  int GetEmergencyEffect() const { return emergencyEffect; }
  int GetEmergencySound() const { return emergencySound; }

  int nStartAmmoCount = -1;

 protected:
  int shotCounter = 0;
  float qualityMultipliers[3] = {1.0f, 1.0f, 1.0f};
  int dryFires = 0;
  int jams = 0;
  int launched = 0;
  int projectileHits = 0;
  Missile* tracedMissile = nullptr;
  // The missile remembers the first thing it struck, by name.
  static void NoteMissileHit(Missile* missile, IControlObject* object);
  int emergencyEffect = 0;
  int fadingEmergency = 0;
  int emergencySound = -1;
  std::vector<int> muzzleEffects;
  struct SFadingMuzzle {
    std::vector<int> effects;
    float age = 0.0f;
  };
  std::vector<SFadingMuzzle> fadingMuzzle;
  void DropMuzzleEffects();
  // Looked up at the first shot: the pool lives as long as the level.
  VisualAmmoManager* shellPool = nullptr;
  bool shellPoolLooked = false;
};

class WeaponFireAmmo : public WeaponFire {
 public:
  static constexpr int kClassId = 0x223F4;
  static constexpr int kSaveChunkId = 1214;
  static CRTTIAbstract<WeaponFireAmmo> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  int GetAmmo(int index) const override;
  void SetAmmo(int index, int amount) override;
  void OnPickedUp() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  int m_iAmmo0Count = 0;
  int m_iAmmo1Count = 0;
};

class WeaponStationary : public WeaponFireAmmo {
 public:
  static constexpr int kClassId = 0x2231A;
  static CRTTIGameScript<WeaponStationary> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  CRTTI* GetDefaultLogicClass() const override;
  CRTTI* GetDefaultVisualClass() const override;
  CRTTI* GetDefaultAIClass() const override;
  CRTTI* GetDefaultAttackClass(int kind, int index) const override;
  CRTTI* GetDefaultAmmoClass(int index) const override;
  qrv::string GetWeaponName() const override;
  // Until a gunner aims it, the gun fires its stationary burst.
  void AttackNow() override;
  static constexpr int kStationaryFireIndex = 11;
};
