#pragma once
// The classic firearm: a magazine, a fixed period between shots from its
// rate, single, automatic and burst fire run by scheduled script methods,
// the flash at its barrel and the ricochet sounds of what its shots meet.
// It fires nothing of its own: the firearm with bullets traces the shot.

#include <string>

#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"

class Ammo;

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
  virtual void Shoot();
  virtual void FireAt(const vec3& direction);
  virtual bool MayShoot(const vec3& origin, const vec3& direction) const { return (void)origin, (void)direction, true; }
  virtual void OnShot(const vec3& origin, const vec3& direction);
  virtual void ResetFire();
  // The magazine's count; more than it holds changes nothing.
  using WeaponFire::SetAmmo;
  virtual void SetAmmo(int count);
  // Rounds of the weapon's type, as many as fit; the box keeps the rest.
  virtual void TakeAmmoFrom(Ammo* ammo);
  virtual void LoadMuzzleEffects();
  virtual void ShowMuzzleEffects();
  virtual void ClearEffects();
  // "Data/Sounds/Weapon/<name>_<digit>.wav" of the material, or empty.
  virtual std::string GetHitSoundName(int material) const;
  // A shot's hit: its sound where it is heard.
  virtual void PlayBulletHitSound(int material, const vec3& point, IControlObject* victim);
  virtual float GetDamage() const { return m_fDamage; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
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

 protected:
  // Tells the holder (its weapon controller) of a weapon event.
  void NotifyHolder(int event);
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
};
