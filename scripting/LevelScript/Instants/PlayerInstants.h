#pragma once
// What a level script does to the player or a chosen pawn: empties its
// ammunition, shows or hides its hand weapons and hands it items. The rest
// (inventory wipe, weapon replacement, weapon damage, money, damage view,
// camera shake) is level data a designer may place, with no player of this
// game to act on.

#include "foundation/qrv_vector.h"
#include "scripting/LevelScript/InstantAction.h"

class InvObjectInst;
class Pawn;
class PawnArmed;
class Weapon;

class InstantPlayerRemoveAllAmmo : public InstantAction {
 public:
  static constexpr int kClassId = 0x223D8;
  static CRTTIGameScript<InstantPlayerRemoveAllAmmo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;
};

class InstantHideActiveWeapon : public InstantAction {
 public:
  static constexpr int kClassId = 0x2241D;
  static CRTTIGameScript<InstantHideActiveWeapon> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  PawnArmed* cTarget = nullptr;
  bool bRenderWeapon = false;
};

class InstantAddToInventory : public InstantAction {
 public:
  static constexpr int kClassId = 0x2220D;
  enum Hand { _BOTH = -1, _LEAVE = -2, _LEFT = 1, _RIGHT = 0 };
  static CRTTIGameScript<InstantAddToInventory> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  Pawn* cTarget = nullptr;
  qrv::vector<InvObjectInst*> aItemsToAdd;
  ActionList aOnSuccess;
  ActionList aOnFailure;
  bool bSilent = false;
  int eInvHand = _LEAVE;

 private:
  // Whether the target holds every listed item after using it.
  bool OfferItems();
};

// The instants below load, save and run, and change nothing: no pawn of
// this game has a purse, a weapon-slot table or a damage view to change.
class InstantPlayerRemoveAllInventory : public InstantAction {
 public:
  static constexpr int kClassId = 0x223D9;
  static CRTTIGameScript<InstantPlayerRemoveAllInventory> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override {}

  bool bRemoveLocked = true;
  bool bAnihilate = true;
  bool bClearAmmo = true;
};

class InstantPlayerReplaceWeapons : public InstantAction {
 public:
  static constexpr int kClassId = 0x223DA;
  static CRTTIGameScript<InstantPlayerReplaceWeapons> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override {}

  Weapon* cWeapon = nullptr;
  int eWeaponSlotType = 0;
};

class InstantPlayerWeaponDamage : public InstantAction {
 public:
  static constexpr int kClassId = 0x223DC;
  static CRTTIGameScript<InstantPlayerWeaponDamage> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override {}

  bool bEnabled = true;
};

class InstantPlayerMoneyIncome : public InstantAction {
 public:
  static constexpr int kClassId = 0x223DD;
  static CRTTIGameScript<InstantPlayerMoneyIncome> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override {}

  int Delta = 100;
  bool m_Silent = false;
  bool m_NotifOnly = false;
};

class InstantPlayerDamageVisualization : public InstantAction {
 public:
  static constexpr int kClassId = 0x223D5;
  static CRTTIGameScript<InstantPlayerDamageVisualization> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override {}

  float fAngle = 0.0f;
  bool bShowAngle = true;
  float fDamage = 75.0f;
  float fBurning = 60.0f;
};

class InstantCameraShake : public InstantAction {
 public:
  static constexpr int kClassId = 0x22214;
  static CRTTIGameScript<InstantCameraShake> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override {}

  float m_Time = 3.0f;
  float m_Power = 0.3f;
  float m_Period = 0.2f;
  float m_BlurPower = 0.0f;
  float m_BlurTime = 0.0f;
};
