/*
 * Parameter components keep names, sounds and light settings as public fields, and most loaded
 * effects in private lists that callers read through const getters. WpnFX is the base and collects
 * file names. WpnFXHit adds the surface tables, and the fire, explosion, throw and melee kinds
 * build on it; the missile and damage kinds branch off WpnFX directly and so carry no hit, trace
 * or ricochet data. ReadParams takes one script statement at a time, and the names it changes have
 * to be in place before Setup, which turns them into loaded effects.
 */
#pragma once
// What a weapon shows and plays apart from its mesh: muzzle and barrel
// effects, hits and tracers per surface, ricochets, shot sounds, blasts,
// missiles and the damage of a broken weapon, and the short light a shot or
// a blast makes. The components load the files; the attacks start them.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Weapons/Params/FxPairs.h"
#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"
#include "games/RoriRUR/Game/Weapons/WpnParam.h"

// A forward declaration is enough, since the manager is only passed by pointer in this header.
class IFXManager;

class WpnFX : public WpnParam {
 public:
  // The ids in this header are all different. A new kind needs its own id, its own s_RTTI and a
  // GetRTTI override, or it identifies itself as its parent.
  static constexpr int kClassId = 0x223F7;
  static CRTTIGameScript<WpnFX> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  qrv::string GetParamGroupName() const override { return qrv::string("WpnFX"); }
  // The editor's list when there is one; in the game, the files the last
  // set-up loaded, so a server's precache can name them.
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

 protected:
  // Names go to one list, never both: the list from GetResourceNames() wins when it is not null,
  // and m_Files takes them otherwise. Code that records a file should go through here and not
  // touch m_Files itself.
  FxResourceList* Files() { return GetResourceNames() ? GetResourceNames() : &m_Files; }
  void ListSound(const SoundFileSetRef& sound);
  // Clears the component's own list only; a list supplied by GetResourceNames() keeps its entries.
  void ForgetFiles() { m_Files.clear(); }

 private:
  FxResourceList m_Files;
};

class WpnFXHit : public WpnFX {
 public:
  static constexpr int kClassId = 0x223FB;
  static constexpr int kSurfaces = 20;
  static constexpr int kLeafKinds = 3;
  static CRTTIGameScript<WpnFXHit> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Setup() override;
  void OnSetup() override;
  void ReadParams(const parser::function_iterator& statement) override;
  qrv::string GetParamGroupName() const override { return qrv::string("WpnFXHit"); }
  void DescribeState(std::string& out) override;

  // Hands out the centre sound by mutable reference, so assigning through it replaces
  // m_cSBAttack[0] itself. The left and right entries are not reachable this way.
  virtual SoundFileSetRef& GetAttackSound() { return m_cSBAttack[0]; }
  // A shared empty reference past the loaded surfaces.
  virtual SoundFileSetRef& GetRicochetSound(int surface);
  // False for hits, explosions, throws and melee; WpnFXFire and its children answer true, so a
  // caller can tell them apart without knowing the exact class.
  virtual bool IsFireFX() const { return false; }

  // The mask keeps the index inside the four tables by wrapping it: 5 reads table 1 and -1 reads
  // table 3. The vector that comes back is indexed by surface for tables 0 and 1, and by leaf kind
  // for 2 and 3.
  const std::vector<FxPairList>& GetHitFX(int table) const { return m_HitFX[table & 3]; }
  const std::vector<int>& GetTraceFX() const { return m_TraceFX; }
  const std::vector<SoundFileSetRef>& GetRicochetSounds() const { return m_RicochetSounds; }

  std::string m_sSBRicochetScript = "WpnRicochet.scr";
  std::string m_sFXHitScript = "WeaponHit.scr";
  std::string m_sFXTraceScript = "WeaponTrace.scr";
  bool m_bTraceGasoline = true;
  bool m_bDropBlood = true;
  // Centre, left and right.
  SoundFileSetRef m_cSBAttack[3];
  SoundFileSetRef m_cSBAttackBegin[3];
  SoundFileSetRef m_cSBAttackEnd[3];

 protected:
  // P, P + "left_" and P + "right_"; an empty path changes nothing.
  static void SetSoundTriple(SoundFileSetRef (&sounds)[3], const std::string& path);
  // Taking a reference to an array of exactly three makes the compiler reject a single sound or an
  // array of another length.
  static void SetTripleRange(SoundFileSetRef (&sounds)[3], float range);
  static void ClearTriple(SoundFileSetRef (&sounds)[3]);

 private:
  void LoadHitTables();
  void LoadTraceTable();
  void LoadRicochets();

  std::vector<SoundFileSetRef> m_RicochetSounds;
  // Per surface (0, 1: plain and "_W") and per leaf kind (2, 3).
  std::vector<FxPairList> m_HitFX[4];
  // Starts empty, like the ricochet and hit tables, so an index has to be compared with the
  // vector's size before use.
  std::vector<int> m_TraceFX;
};

class WpnFXFire : public WpnFXHit {
 public:
  static constexpr int kClassId = 0x223FA;
  static CRTTIGameScript<WpnFXFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Setup() override;
  void ReadParams(const parser::function_iterator& statement) override;
  // The rifle, gatling and stationary kinds do not override this, so they all report the group
  // "WpnFXFire". Throw and melee likewise report "WpnFXHit", and the rifle and stationary damage
  // kinds "WpnFXDamage".
  qrv::string GetParamGroupName() const override { return qrv::string("WpnFXFire"); }
  void DescribeState(std::string& out) override;
  bool IsFireFX() const override { return true; }

  virtual void PlayRepeatFX(IFXManager* manager, const FxPlacement& where) const;
  // Only while the shot before is recent enough, when a limit is set.
  virtual void PlayReloadFX(IFXManager* manager, float sinceLastShot, const FxPlacement& where) const;

  // The index wraps over the three lists, so a running counter can be passed: 4 picks list 1. It
  // must not be negative, because % keeps the sign in C++.
  const FxPairList& GetFireFX(int i) const { return m_FireFX[i % 3]; }
  const FxPairList& GetBarrelFX(int i) const { return m_BarrelFX[i % 3]; }
  const FxPairList& GetRepeatFX() const { return m_RepeatFX; }
  const FxPairList& GetReloadFX() const { return m_ReloadFX; }

  std::string m_asFXFireName[3];
  std::string m_asFXFireBarrelName[3];
  std::string m_sBarrelElementName = "Barrel";
  SoundFileSetRef m_cSBAttackNoAmmo;
  SoundFileSetRef m_cSBDeactivate;
  SoundFileSetRef m_cSBWhistle;
  bool m_bUseDynLight = true;
  float m_fShotLightScale = 300.0f;
  // Channels are written as bytes over 255, giving about 0.35, 0.31 and 0.27. The divisor must
  // stay a float, as 90 / 255 in integers would be 0.
  vec3 m_vShotLightColor{90.0f / 255.0f, 80.0f / 255.0f, 70.0f / 255.0f};
  float m_fShotLightDurationIn = 0.075f;
  float m_fShotLightDurationOut = 0.075f;
  std::string m_sReloadSeqName;
  float m_fReloadSeqMaxShootDelay = 0.0f;
  std::string m_sRepeatSeqName;

 protected:
  // The firearm kinds' shot, empty-click and whistle sounds of one folder.
  void SetFirearmSounds(const std::string& folder, const std::string& shot, const std::string& empty);

 private:
  FxPairList m_FireFX[3];
  FxPairList m_BarrelFX[3];
  FxPairList m_ReloadFX;
  FxPairList m_RepeatFX;
};

// Declares no settings of its own; the constructor can only give other starting values to
// inherited fields, and loading and playing stay with WpnFXFire.
class WpnFXRifleFire : public WpnFXFire {
 public:
  static constexpr int kClassId = 0x224EB;
  static CRTTIGameScript<WpnFXRifleFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnFXRifleFire();
};

class WpnFXGatlingFire : public WpnFXFire {
 public:
  static constexpr int kClassId = 0x224EC;
  static CRTTIGameScript<WpnFXGatlingFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnFXGatlingFire();
};

// The rifle constructor runs first, so this constructor has the last word on any default that both
// set.
class WpnFXStationaryFire : public WpnFXRifleFire {
 public:
  static constexpr int kClassId = 0x2229E;
  static CRTTIGameScript<WpnFXStationaryFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnFXStationaryFire();
};

// Has its own light switch and light values, separate from those of WpnFXFire, because the two
// kinds are siblings under WpnFXHit.
class WpnFXExplosion : public WpnFXHit {
 public:
  static constexpr int kClassId = 0x223F9;
  static CRTTIGameScript<WpnFXExplosion> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  WpnFXExplosion();
  void Setup() override;
  void ReadParams(const parser::function_iterator& statement) override;
  qrv::string GetParamGroupName() const override { return qrv::string("WpnFXExplosion"); }
  void DescribeState(std::string& out) override;

  std::string m_sFXExplosionName = "DynamiteStickExplosion";
  std::string m_sFXExplosionWaterName = "DynamiteWaterExplosion";
  std::string m_sFXExplosionInsideName = "INTDynamiteExplosion";
  // On land, in water and indoors.
  int m_ExplosionFX[3] = {0, 0, 0};
  // One sound serves the blast on land, in water and indoors, while the effect itself has three
  // variants.
  SoundFileSetRef m_cSBExplosion;
  bool m_bUseDynLight = true;
  float m_fExplosionLightScale = 800.0f;
  vec3 m_vExplosionLightColor{240.0f / 255.0f, 220.0f / 255.0f, 200.0f / 255.0f};
  float m_fExplosionLightDurationIn = 0.1f;
  float m_fExplosionLightDurationOut = 0.1f;
};

class WpnFXThrow : public WpnFXHit {
 public:
  static constexpr int kClassId = 0x223FD;
  static CRTTIGameScript<WpnFXThrow> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnFXThrow();
};

class WpnFXMelee : public WpnFXHit {
 public:
  static constexpr int kClassId = 0x223FC;
  static CRTTIGameScript<WpnFXMelee> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnFXMelee();
};

// Derives from WpnFX and not WpnFXHit, so code that needs hit tables or attack sounds cannot take
// them from this component.
class WpnFXMissile : public WpnFX {
 public:
  static constexpr int kClassId = 0x22327;
  static CRTTIGameScript<WpnFXMissile> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  WpnFXMissile();
  void Setup() override;
  void ReadParams(const parser::function_iterator& statement) override;
  qrv::string GetParamGroupName() const override { return qrv::string("WpnFXMissile"); }
  void DescribeState(std::string& out) override;
  const FxPairList& GetMissileFireFX() const { return m_MissileFireFX; }

  SoundFileSetRef m_cSBMissileAttached;
  std::string m_sFXMissileFireName = "CannonRocket";
  std::string m_sMissileFXElementName = "Engine";

 private:
  // Empty until filled, and private, so GetMissileFireFX is the read-only way in.
  FxPairList m_MissileFireFX;
};

class WpnFXDamage : public WpnFX {
 public:
  static constexpr int kClassId = 0x223F8;
  static CRTTIGameScript<WpnFXDamage> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Setup() override;
  void ReadParams(const parser::function_iterator& statement) override;
  qrv::string GetParamGroupName() const override { return qrv::string("WpnFXDamage"); }
  void DescribeState(std::string& out) override;
  const FxPairList& GetDamageFX() const { return m_DamageFX; }

  // No default effect or element is named here, unlike the missile and explosion kinds; a derived
  // constructor or the script has to supply them.
  std::string m_sFXDamageName;
  std::string m_sDamageElementName;
  SoundFileSetRef m_cSBDamage;
  std::vector<std::string> m_asElementsToHideNames;
  bool m_bUseDynLight = true;
  float m_fDamageLightScale = 400.0f;
  vec3 m_vDamageLightColor{90.0f / 255.0f, 80.0f / 255.0f, 70.0f / 255.0f};
  float m_fDamageLightDurationIn = 0.075f;
  float m_fDamageLightDurationOut = 0.075f;

 private:
  FxPairList m_DamageFX;
};

class WpnFXRifleDamage : public WpnFXDamage {
 public:
  static constexpr int kClassId = 0x224F8;
  static CRTTIGameScript<WpnFXRifleDamage> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnFXRifleDamage();
};

// Without a constructor of its own it starts with exactly the rifle damage defaults and differs
// only in its class identity.
class WpnFXStationaryDamage : public WpnFXRifleDamage {
 public:
  static constexpr int kClassId = 0x2229D;
  static CRTTIGameScript<WpnFXStationaryDamage> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

// The trail of a fire attack's missiles: an effect base name and the pair
// loaded for it. Owned by the attack, never a component.
class WpnAttackFireFXContainer : public CRTTIObject {
 public:
  // Unlike the components above, its class object is reached through a static function and not a
  // public s_RTTI member.
  static constexpr int kClassId = 0x224FB;
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }

  void Load(FXDefsManager* defs);
  // The two file names as the name makes them, loaded or not.
  void AddResources(qrv::vector<qrv::string>& resources) const;

  std::string m_sName;
  // Both ids start at 0 and belong together as the pair for m_sName; changing the name alone does
  // not update them, so Load has to run again.
  int m_Emitter = 0;
  int m_Particle = 0;
};
