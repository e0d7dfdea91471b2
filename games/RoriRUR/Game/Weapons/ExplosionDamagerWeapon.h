#pragma once
// A blast a weapon caused: the damager finds the targets as any blast's
// does, but every target's damage goes through the weapon's own hit, with
// the attacker, the friendly-hit rule and the hit context of the blast in
// place, as a direct hit of that weapon would have them.

#include "games/RoriRUR/Game/Weapons/WeaponHitContext.h"
#include "games/RoriRUR/Game/World/ExplosionDamager.h"

class Weapon;

class ExplosionDamagerWeapon : public ExplosionDamager {
 public:
  static constexpr int kClassId = 0x225A6;
  static constexpr int kSaveChunkId = 1319;
  static constexpr int kDefaultDamageType = 3;
  static CRTTIGameScript<ExplosionDamagerWeapon> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Takes the weapon and the whole context, guards the weapon and the
  // owner, and starts the blast.
  void ExplodeFromWeapon(const SWeaponHitContext& context, float damage, float radius, float physicsRatio,
                         float impulse, const vec3& position, float originHeight, float originRadius,
                         int damageType);

  void BeginTargetDamage() override;
  void EndTargetDamage() override;
  void DamageTarget(float damage, const vec3& direction, const vec3& impulse, IControlObject* target,
                    float physicsStrength, const vec3& centre) override;
  void FilterTargets(std::vector<ControlObject*>& list) override;
  void OnGuardedObjectDestroy(IGSObject* object) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  Weapon* GetWeapon() const { return m_Weapon; }
  int GetDamageType() const { return m_DamageType; }
  const SWeaponHitContext& GetBlastContext() const { return m_BlastContext; }
  // Targets handed to the weapon's hit so far.
  int GetTargetsDamaged() const { return m_TargetsDamaged; }

 private:
  void ReleaseGuards();

  Weapon* m_Weapon = nullptr;
  int m_DamageType = kDefaultDamageType;
  SWeaponHitContext m_BlastContext;
  SWeaponHitContext m_SavedContext;
  int m_TargetsDamaged = 0;
};
