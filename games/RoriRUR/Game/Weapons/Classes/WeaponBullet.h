#pragma once
// The classic firearm's bullets: each shot a traced line from the barrel
// whose damage falls off with the distance it flew, a brief muzzle light,
// the shot's sound and the noise the AI hears.

#include "games/RoriRUR/Game/Weapons/Classes/WeaponOld.h"
#include "games/RoriRUR/Game/World/DynamicLight.h"

class BrimelActor;
class Pawn;

class WeaponDynLight : public DynamicLight {
 public:
  static constexpr int kClassId = 0x22573;
  static CRTTIGameScript<WeaponDynLight> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WeaponDynLight();
};

class WeaponBullet : public WeaponOld {
 public:
  static constexpr int kClassId = 0x22574;
  static constexpr int kSaveChunkId = 1039;
  static constexpr int kShotNoiseKind = 2;
  static CRTTIGameScript<WeaponBullet> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  WeaponBullet();

  virtual float DamageAtDistance(float distance) const;
  virtual void FireShot(const vec3& start, const vec3& direction);
  virtual void OnBulletHit(float distance, IControlObject* target, int part, const vec3& point, const vec3& direction,
                           const vec3& normal, int hitType, int flags, bool noEffects);

  void OnCreate() override;
  void OnDestroy() override;
  void OnGuardedObjectDestroy(IGSObject* object) override;
  void ForgetLightObject() override { m_MuzzleLight = nullptr; }
  void OnShot(const vec3& origin, const vec3& direction) override;
  // The shot's line in the log: who fired which gun from where, what the
  // bullet struck first (and how far off, for how much) and the rounds left.
  std::string DescribeShot(const vec3& origin) const;
  void OnShotSegment(const SShotHit* hit, int response, const vec3& from, const vec3& to, WpnParam* attack,
                     bool applyDamage, bool noEffects) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  WeaponDynLight* GetShotLight() const { return m_MuzzleLight; }
  int GetBulletHits() const { return m_BulletHits; }
  float GetLastHitDamage() const { return m_LastHitDamage; }
  // The id of what the last bullet struck; -1 for the ground or nothing named.
  int GetLastHitObjectId() const { return m_LastHitObjectId; }

  float m_MinDamage = 0.0f;
  float m_FalloffStart = 1000.0f;
  float m_FalloffEnd = 2000.0f;
  bool m_HasMuzzleLight = true;
  bool m_NoShotSound = false;
  float m_ShotSoundValue = 1.0f;
  std::string m_sShotSound = "Data/Sounds/weapon/Henry/Henry_";
  int m_iShotSoundVariants = 1;
  float m_fShotSoundDistance = 900.0f;
  float m_fShotNoise = 1500.0f;
  // An actor the weapon keeps hold of across a save; the pawn that held it at
  // its last hit, the one the hit's damage came from.
  BrimelActor* m_KeptActor = nullptr;
  Pawn* m_Shooter = nullptr;

 private:
  WeaponDynLight* m_MuzzleLight = nullptr;
  int m_BulletHits = 0;
  float m_LastHitDamage = 0.0f;
  int m_LastHitObjectId = -1;
  vec3 m_ShotStart;
  // What the shot being fired struck first, for its log line.
  int m_ShotHitsBefore = 0;
  std::string m_ShotStruck;
  float m_ShotStruckDistance = 0.0f;
  float m_ShotStruckDamage = 0.0f;
};
