#pragma once
// The ammunition component of a weapon definition: which ammunition the
// weapon takes, how many rounds one load holds and the sounds of reloading
// and unloading. The rounds themselves are counted by the weapon and its
// owner's inventory.

#include <string>

#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"
#include "games/RoriRUR/Game/Weapons/WpnParam.h"

// The named ammunition types; stationary guns use a value past the last one.
inline constexpr int kAmmoRifleBullet = 0;
inline constexpr int kAmmoUnlimited = 5;
inline constexpr int kAmmoStationary = 8;
inline constexpr int kNamedAmmoTypes = 8;

// The registered name of an ammunition type; null for a value outside the
// named ones (the stationary type among them).
const char* AmmoTypeName(int type);

class WpnAmmo : public WpnParam {
 public:
  static constexpr int kClassId = 0x223FF;
  static CRTTIGameScript<WpnAmmo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Setup() override;
  void ReadParams(const parser::function_iterator& statement) override;
  void DescribeState(std::string& out) override;
  virtual int GetAmmoType() const { return m_eType; }

  int m_eType = kAmmoUnlimited;
  int m_iCapacity = 0;
  SoundFileSetRef m_cSBReloadBegin;
  SoundFileSetRef m_cSBReload;
  SoundFileSetRef m_cSBReloadEnd;
  SoundFileSetRef m_cSBUnloadBegin;
  SoundFileSetRef m_cSBUnload;
  SoundFileSetRef m_cSBUnloadEnd;
};

class WpnAmmoRifle : public WpnAmmo {
 public:
  static constexpr int kClassId = 0x2244F;
  static CRTTIGameScript<WpnAmmoRifle> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnAmmoRifle() { m_eType = kAmmoRifleBullet; }
};

class WpnAmmoStationary : public WpnAmmoRifle {
 public:
  static constexpr int kClassId = 0x22286;
  static CRTTIGameScript<WpnAmmoStationary> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnAmmoStationary();
};
