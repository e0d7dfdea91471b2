#pragma once
// The classic firearm: a magazine, a fixed period between shots from its
// rate, single, automatic and burst fire run by scheduled script methods,
// the flash at its barrel and the ricochet sounds of what its shots meet.
// It fires nothing of its own: the firearm with bullets traces the shot.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"

class Ammo;
class FXDefsManager;
class LaserPointer;

class WeaponOld : public WeaponFire {
 public:
  static constexpr int kClassId = 0x22575;
  static constexpr int kSaveChunkId = 1030;
  // Fire states.
  static constexpr int kFireEmpty = 2;
  static constexpr int kFireReady = 32;
  static constexpr int kFireCooling = 128;
  // Fire modes.
  static constexpr int kModeNone = 0;
  static constexpr int kModeSingle = 1;
  static constexpr int kModeAutomatic = 2;
  // The weapon events the holder hears.
  static constexpr int kEventShot = 1;
  static constexpr int kEventDry = 2;
  // Hit sounds are not heard from this far.
  static constexpr float kHitSoundReach = 2500.0f;
  // Nor is what flies up seen from this far.
  static constexpr float kHitEffectReach = 3000.0f;
  // The hit-effect tables, each one entry per surface material.
  enum EHitEffect {
    kHitSmokeEmitter = 0,
    kHitSmokeParticle,
    kHitDirtEmitter,
    kHitDirtParticle,
    kHitSparkEmitter,
    kHitSparkParticle,
    kHitEffectTables
  };
  static CRTTIAbstract<WeaponOld> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  WeaponOld();

  virtual bool IsEmptyReloadable() const { return m_bCanReload && nAmmo <= 0; }
  virtual bool CanTopUp() const { return m_bCanReload && nAmmo < m_iCapacity; }
  virtual int GetFireState() const;
  virtual bool IsReady() const { return GetFireState() == kFireReady; }
  virtual float GetFirePeriod() const { return m_FireValue ? m_AltFirePeriod : m_FirePeriod; }
  virtual float GetRate() const { return m_FireValue ? m_fAltShotsPerMinute : m_fShotsPerMinute; }
  virtual void StartFire(int mode);
  virtual void StartFireWithValue(int mode, int value);
  virtual void StopFire();
  virtual void DelayedStartFire();
  virtual void FireModeAuto();
  virtual void RequestShot() { m_ShotRequested = true; }
  // A shot asked for this frame, fired at its post-update.
  bool IsShotRequested() const { return m_ShotRequested; }
  virtual void Shoot();
  virtual void FireAt(const vec3& direction);
  virtual bool MayShoot(const vec3& origin, const vec3& direction) const { return (void)origin, (void)direction, true; }
  virtual void OnShot(const vec3& origin, const vec3& direction);
  virtual void ResetFire();
  // The magazine's count; more than it holds changes nothing.
  using WeaponFire::SetAmmo;
  virtual void SetAmmo(int count);
  int GetMagazine() const { return nAmmo; }
  int GetMagazineCapacity() const { return m_iCapacity; }
  // Rounds of the weapon's type, as many as fit; the box keeps the rest.
  virtual void TakeAmmoFrom(Ammo* ammo);
  // The effect id of one table for the material; 0 where none loaded.
  virtual int GetHitEffect(int table, int material) const;
  virtual FXDefsManager* GetEffectDatabase() const { return m_EffectDatabase; }
  // The weapon's muzzle light is gone: it no longer speaks to it.
  virtual void ForgetLightObject() {}
  // The pointer that shows where the weapon aims, made once.
  virtual LaserPointer* EnsureLaserPointer();
  // Lays the pointer from the barrel to what the aim meets (or the range).
  virtual void RefreshLaserPointer();
  // The control object the holder aims at within the weapon's range, the
  // holder's own model not counted; null without a holder or a hit. The
  // pointer is laid to where the trace ends.
  virtual IControlObject* TraceAimTarget();
  // The trace id of the material, 0 for none.
  virtual int GetTraceId(int material) const;
  // Per surface, the smoke, dirt and spark its hits throw up, and the
  // marks they leave, from the level's effect database.
  virtual void LoadHitEffects();
  virtual void LoadMuzzleEffects();
  virtual void ShowMuzzleEffects();
  virtual void ClearEffects();
  // "Data/Sounds/Weapon/<name>_<digit>.wav" of the material, or empty.
  virtual std::string GetHitSoundName(int material) const;
  // A shot's hit: its sound where it is heard.
  virtual void PlayBulletHitSound(int material, const vec3& point, IControlObject* victim);
  // What flies up from a shot's hit and the mark it leaves, where it is seen.
  virtual void ShowBulletHitEffects(int material, const vec3& point, const vec3& normal, IControlObject* victim,
                                    bool noMark);
  virtual float GetDamage() const { return m_fDamage; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;
  void OnGuardedObjectDestroy(IGSObject* object) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;
  qrv::string GetWeaponName() const override;

  int GetFireMode() const { return m_FireMode; }
  int GetShotsInBurst() const { return m_ShotsInBurst; }
  int GetShotsFired() const { return m_ShotsFired; }
  int GetLastHolderEvent() const { return m_LastHolderEvent; }
  int GetHolderEvents() const { return m_HolderEvents; }
  bool IsFiring() const { return m_Firing; }
  float GetLastShotTime() const { return m_LastShotTime; }
  const std::string& GetLastHitSound() const { return m_LastHitSound; }
  int GetMuzzlePairs() const;
  // Effects and marks the hits have started so far.
  int GetHitEffectsShown() const { return m_HitEffectsShown; }
  int GetHitMarksLeft() const { return m_HitMarksLeft; }
  LaserPointer* GetLaserPointer() const { return m_LaserPointer; }
  LaserPointer* GetLaserLine() const { return m_LaserLine; }

  int nAmmo = 0;
  float m_fDamage = 10.0f;
  float m_fRange = 30000.0f;
  float m_fShotsPerMinute = 10.0f;
  float m_fAltShotsPerMinute = 10.0f;
  int m_iAmmoType = 2;
  int m_iCapacity = 60;
  int m_iShotsPerBurst = 0;
  bool m_bCanReload = true;
  std::string m_asMuzzleEffects[3] = {"WeaponComb", "WeaponSmoke", ""};
  std::string m_sBarrelElement = "Barrel";
  // Each shot also lays a line along its path.
  bool m_bLaserTrace = true;
  bool m_bLaserAtCreation = false;
  std::string m_sHitListFile = "WeaponHit.scr";
  std::string m_sTraceListFile = "WeaponTrace.scr";

 protected:
  // Tells the holder (its weapon controller) of a weapon event.
  void NotifyHolder(int event);
  // The aim's trace: what it meets, `end` moved to where.
  IControlObject* TraceAim(const vec3& origin, const vec3& along, vec3& end);
  bool HasHolderController() const { return controller != nullptr; }

  bool m_ShotRequested = false;
  int m_FireMode = kModeNone;
  int m_FireValue = 0;
  int m_ShotsInBurst = 0;
  int m_ShotsFired = 0;
  float m_LastShotTime = -1000.0f;
  float m_FirePeriod = 6.0f;
  float m_AltFirePeriod = 6.0f;
  bool m_Firing = false;
  bool m_AutomaticRunning = false;
  int m_LastHolderEvent = 0;
  int m_HolderEvents = 0;
  std::string m_LastHitSound;
  struct SMuzzlePair {
    int emitter = 0;
    int particle = 0;
  };
  SMuzzlePair m_MuzzlePairs[3];
  vec3 m_BarrelPosition;
  std::vector<int> m_HitEffects[kHitEffectTables];
  std::vector<int> m_TraceIds;
  FXDefsManager* m_EffectDatabase = nullptr;
  IControlObject* m_TraceException = nullptr;
  LaserPointer* m_LaserPointer = nullptr;
  LaserPointer* m_LaserLine = nullptr;
  bool m_PointerAfterLoad = false;
  // Where the last aim trace ended: on what it met, else at the range.
  vec3 m_AimPoint;
  int m_HitEffectsShown = 0;
  int m_HitMarksLeft = 0;
};
