/*
 * Holds how a weapon is handled as public fields with defaults, and answers questions about it
 * through getters that mostly hand one field back. ReadParams is given one script statement per
 * call, while per-state values are kept in two tables read through bounded lookups. The choice
 * methods receive the weapon and its controller with the call, so the settings object keeps
 * neither. The kinds here derive in one line, WpnLogic, Throw, Melee, FireNoDestroyable, Fire,
 * Rifle and Stationary; constructors run in that order, so a later kind's default replaces an
 * earlier one's.
 */
#pragma once
// What a weapon is in the inventory and in the hand: which hand takes it,
// which fire it allows, its type, animations and hand state machine, its
// body as a loose item, slots and cost, per-state times, angle limits, and
// which attack a request maps to. One chain of kinds from the plain item to
// the mounted gun.

#include <array>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/Weapons/WpnParam.h"

// Under which weapon type a weapon counts in the statistics.
enum EWpnTypeForStats : int {
  // The enum is unscoped, so its values convert to int and m_eWeaponTypeForStat can hold them
  // beside its own -1, which is none of them.
  kStatsAll = 0,
  kStatsPistol = 1,
  kStatsRifle = 2,
  kStatsSniperRifle = 3,
  kStatsShotgun = 4,
  kStatsExplosive = 5,
  kStatsBow = 6,
  kStatsGatling = 7,
  kStatsCannon = 8,
  kStatsHands = 9,
  kStatsMelee = 10,
  kStatsLasso = 11,
  kStatsKnife = 12,
};
// The registered name of a value ("EWpnTypeForStats::RIFLE"); null outside.
const char* WpnTypeForStatsName(int value);

class WpnLogic : public WpnParam, public IWpnLogicParams {
 public:
  static constexpr int kClassId = 0x22407;
  static constexpr int kStateCount = 2048;
  static constexpr int kAngleCount = 4;
  // Attack indices a choice answers.
  static constexpr int kNoAttack = -1;
  // Zero is a real attack, so an answer has to be compared with kNoAttack and not tested for
  // truth.
  static constexpr int kMeleeAttack = 0;
  static constexpr int kFireAttack = 11;
  static constexpr int kSecondFireAttack = 12;
  static constexpr int kDryAttack = 14;
  static constexpr int kThrowAttack = 17;
  static CRTTIGameScript<WpnLogic> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  // An override tests its own keys and hands the rest to its base, as WpnLogicExplosive does;
  // otherwise the keys common to all weapons would go unread for that kind.
  void ReadParams(const parser::function_iterator& statement) override;
  void DescribeState(std::string& out) override;

  // Stays false down to WpnLogicFireNoDestroyable and turns true at WpnLogicFire, from which the
  // rifle and stationary kinds inherit it.
  virtual bool IsDestroyable() const { return false; }
  // 0 primary, 1 alternative; the controller decides where both or neither
  // are allowed.
  virtual int ChooseFireKind(const Weapon* weapon, IWeaponController* holder) const;
  // The attack index for the request, or -1.
  virtual int ChooseAttackIndex(const Weapon* weapon, IWeaponController* holder, bool alternative, int reserved,
                                int requestedKind) const;
  // IsTakeUseType passes its use type straight in here as the slot number, so an override changes
  // both answers.
  virtual bool FitsInventorySlot(int slot) const;

  // The time of a state: 0 outside the table (or without one).
  float GetStateTime(int state) const { return TableValue(m_StateTimes, state); }
  float GetStateCameraDummyInfluence(int state) const { return TableValue(m_CameraDummyInfluence, state); }
  // Tells a missing table apart from a real zero, since GetStateTime gives 0 for both.
  bool HasStateTimes() const { return !m_StateTimes.empty(); }

  // IWpnLogicParams.
  int GetWeaponType() const override { return m_eWeaponType; }
  bool IsSingleHanded() const override { return m_bSingleHanded; }
  int GetWeaponAnimType() const override { return m_eWeaponAnimType; }
  int GetInvIndex() const override { return m_eInvIndex; }
  int GetCost() const override { return m_Cost; }
  // A weapon is taken into the slots it fits.
  bool IsTakeUseType(int useType) const override { return FitsInventorySlot(useType); }
  // The text is stored as std::string but the interface speaks qrv::string, so the value is
  // converted on each call.
  qrv::string GetPhysicsScript() const override { return qrv::string(m_sPhysicsScript.c_str()); }
  float GetMass() const override { return m_fMass; }
  vec3 GetMassTranslation() const override { return m_vMassTranslation; }
  float GetHealth() const override { return m_fHealth; }
  float GetFlammability() const override { return m_fFlammability; }
  float GetDamageThreshold() const override { return m_fDamageThreshold; }
  // The cast keeps the bit pattern: the default -1617 goes out as 0xFFFFF9AF. The cleared bits 4,
  // 6, 9 and 10 add up to 16 + 64 + 512 + 1024 = 1616, and ~1616 is -1617.
  uint32_t GetODECollideBits() const override { return static_cast<uint32_t>(m_iODECollideBits); }
  int GetTraceCollisionType() const override { return m_eTraceCollisionType; }
  qrv::string GetActiveVisibleElementsParam() const override {
    return qrv::string(m_sActiveVisibleElementsParam.c_str());
  }
  vec3 GetExtentsInflate() const override { return m_vExtentsInflate; }
  bool IsReloadWholeClipAtOnce() const override { return m_bReloadWholeClipAtOnce; }

  bool m_bSingleHanded = true;
  bool m_bCanAttackInsteadOther = false;
  bool m_bCanAlternateUse = false;
  bool m_bCanNormalFire = true;
  bool m_bCanAlternateFire = false;
  bool m_bReloadWholeClipAtOnce = false;
  bool m_bAutoReload = false;
  bool m_bCanNoAmmoUse = true;
  bool m_bCanFireDeadBody = true;
  bool m_bCanFireAlly = false;
  bool m_bCanShowCrosshair = true;
  int m_iDefaultHand = 0;
  bool m_bPutToOtherHand = true;
  int m_eWeaponType = 0;
  // The spelling is the script's key.
  int m_eHandStateMashineClassName = 3;
  int m_eWeaponAnimType = 0;
  vec3 m_vGeomSize;
  vec3 m_vAltGeomSize;
  vec3 m_vGeomPosition;
  vec3 m_vAltGeomPosition;
  vec3 m_vExtentsInflate{25.0f, 25.0f, 25.0f};
  float m_fZoom = 1.5f;
  float m_fScopeZoom = 0.0f;
  std::string m_sBarrelElementName = "Barrel";
  std::string m_sStateTimesScript;
  bool m_bThrowAwayOnDie = true;
  // Every bit but 4, 6, 9 and 10.
  int m_iODECollideBits = -1617;
  int m_eTraceCollisionType = 3;
  std::string m_sPhysicsScript = "Data/Physics/Single/DroppedInventoryWood.scr";
  float m_fMass = 3.0f;
  vec3 m_vMassTranslation;
  int m_eInvIndex = -1;
  float m_fHealth = 100.0f;
  float m_fFlammability = 0.0f;
  float m_fDamageThreshold = 100000.0f;
  // -1 lies outside EWpnTypeForStats, so WpnTypeForStatsName gives null for it and the name must
  // be tested before it is printed.
  int m_eWeaponTypeForStat = -1;
  // The four angle arrays have one length, and by default each operate range lies within the move
  // range of the same index. Index 1 is the narrow one: it operates from -47 to 60 inside a move
  // range of -47 to 90, where the others may move from -60.
  std::array<float, kAngleCount> m_afMinMoveAngle{-60.0f, -47.0f, -60.0f, -60.0f};
  std::array<float, kAngleCount> m_afMaxMoveAngle{90.0f, 90.0f, 90.0f, 90.0f};
  std::array<float, kAngleCount> m_afMinOperateAngle{-47.0f, -47.0f, -47.0f, -47.0f};
  std::array<float, kAngleCount> m_afMaxOperateAngle{60.0f, 60.0f, 60.0f, 60.0f};
  float m_AttackStateTimeMul = 1.0f;
  float m_ReloadStateTimeMul = 1.0f;
  float m_AccuracyMul = 1.0f;
  int m_Cost = 1;
  // Assigning a list replaces this one, so a kind that adds a slot and wants to keep slot 10 has
  // to name 10 again.
  std::vector<int> m_InventorySlotsThatThisItemFits{10};
  std::string m_sActiveVisibleElementsParam;

 protected:
  // Static and handed its table, so both state getters follow the same rule for a state out of
  // range.
  static float TableValue(const std::vector<float>& table, int state);
  // The result goes into the table passed in, which lets one const method serve either table under
  // a different keyword.
  void BuildStateTable(const char* keyword, std::vector<float>& table) const;

  // Empty means that no table was built; HasStateTimes depends on this.
  std::vector<float> m_StateTimes;
  std::vector<float> m_CameraDummyInfluence;
};

// Base of the melee and firearm line and also of WpnLogicExplosive, so a change here can reach all
// of them.
class WpnLogicThrow : public WpnLogic {
 public:
  static constexpr int kClassId = 0x2240C;
  static CRTTIGameScript<WpnLogicThrow> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  qrv::string GetParamGroupName() const override { return qrv::string("WpnLogicThrow"); }
  int ChooseAttackIndex(const Weapon* weapon, IWeaponController* holder, bool alternative, int reserved,
                        int requestedKind) const override;
};

// Neither this kind nor WpnLogicFireNoDestroyable names a parameter group, so both answer
// "WpnLogicThrow"; WpnLogicFire is the next to give its own.
class WpnLogicMelee : public WpnLogicThrow {
 public:
  static constexpr int kClassId = 0x2240B;
  static CRTTIGameScript<WpnLogicMelee> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Set in the body because a base class member cannot stand in the initialiser list. The firearm
  // kinds are built through here too and start from this value.
  WpnLogicMelee() { m_eWeaponTypeForStat = kStatsMelee; }
  int ChooseAttackIndex(const Weapon* weapon, IWeaponController* holder, bool alternative, int reserved,
                        int requestedKind) const override;
};

class WpnLogicFireNoDestroyable : public WpnLogicMelee {
 public:
  static constexpr int kClassId = 0x2240A;
  static CRTTIGameScript<WpnLogicFireNoDestroyable> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int ChooseAttackIndex(const Weapon* weapon, IWeaponController* holder, bool alternative, int reserved,
                        int requestedKind) const override;
};

class WpnLogicFire : public WpnLogicFireNoDestroyable {
 public:
  static constexpr int kClassId = 0x22409;
  static CRTTIGameScript<WpnLogicFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void ReadParams(const parser::function_iterator& statement) override;
  qrv::string GetParamGroupName() const override { return qrv::string("WpnLogicFire"); }
  void DescribeState(std::string& out) override;
  bool IsDestroyable() const override { return true; }
  // The shots before wear shows, and a margin past them.
  virtual int GetShotsLimit() const { return m_SafeShots + 50; }

  float m_fTimeToAnihilateAfterDie = 12.0f;
  // GetShotsLimit adds 50 to whatever is held here at the time of the call: 200 gives 250, and
  // setting 300 would give 350.
  int m_SafeShots = 200;
  float m_HudDurabilityModificator = 1.0f;
};

class WpnLogicRifle : public WpnLogicFire {
 public:
  static constexpr int kClassId = 0x2251C;
  static CRTTIGameScript<WpnLogicRifle> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnLogicRifle();
  qrv::string GetParamGroupName() const override { return qrv::string("WpnLogicRifle"); }
  int ChooseAttackIndex(const Weapon* weapon, IWeaponController* holder, bool alternative, int reserved,
                        int requestedKind) const override;
};

class WpnLogicStationary : public WpnLogicRifle {
 public:
  static constexpr int kClassId = 0x222A7;
  static CRTTIGameScript<WpnLogicStationary> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Runs after the rifle's constructor, so it needs to set only what differs from a rifle. The
  // group name stays "WpnLogicRifle" by inheritance.
  WpnLogicStationary();
};
