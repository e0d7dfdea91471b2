#pragma once
// Conditions on the local player: what the inventory and the hands hold, the
// ammunition and money, whether the player attacks, and the game state
// around the player (secrets found, a lightning going on).

#include <utility>

#include "foundation/qrv_vector.h"
#include "scripting/LevelScript/Condition.h"
#include "scripting/LevelScript/ObjectConditions.h"

class BrimelActor;
class BrimelModuleSingle;
class IHorse;
class ISeatVehicle;
class ControlObject;
class InvObject;
class InvObjectInst;
class PawnArmed;
class Weapon;

class cnd_Inventory : public Condition {
 public:
  static constexpr int kClassId = 0x22177;
  static CRTTIGameScript<cnd_Inventory> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  bool Test() override;
  virtual bool HasItem(const InvObject* item) const;
  virtual bool HasItemsOfClass(const CRTTI* record, int count) const;

  qrv::vector<InvObject*> aItemTypes;
  qrv::vector<InvObjectInst*> aItems;

 private:
  const PawnArmed* Player() const;

  // Entries stand only for their classes: three of one class ask for three items.
  qrv::vector<std::pair<const CRTTI*, int>> m_RequiredClasses;
  BrimelModuleSingle* m_Module = nullptr;
};

class cnd_IsPlayerArmed : public Condition {
 public:
  static constexpr int kClassId = 0x2219C;
  static CRTTIGameScript<cnd_IsPlayerArmed> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;
  virtual bool IsArmedWith(const Weapon* weapon) const;

  bool bBulletWeaponsOnly = true;
};

enum class EAmmoType : int {
  _RifleBullet = 0,
  _ShotgunShell = 1,
  _PistolBullet = 2,
  _Arrow = 3,
  _Dynamite = 4,
  _Unlimited = 5,
  _WaterSplash = 6,
  _Knife = 7,
};

class cnd_PlayerAmmo : public Condition {
 public:
  static constexpr int kClassId = 0x2257A;
  static CRTTIGameScript<cnd_PlayerAmmo> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  int iAmmoCount = 1;
  ERelation cRelation = ERelation::_LESS;
  EAmmoType cAmmoType = EAmmoType::_PistolBullet;
};

class cnd_IsPlayerCarring : public Condition {
 public:
  static constexpr int kClassId = 0x2219E;
  enum class ECheck : int { NONE = 0, LESS = 1, GREATER = 2, EQUAL = 3, LESS_OR_EQUAL = 4, GREATER_OR_EQUAL = 5 };
  static CRTTIGameScript<cnd_IsPlayerCarring> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  ControlObject* cCarriedObject = nullptr;
  int m_MoneyAmountToCompare = 0;
  ECheck m_CheckType = ECheck::NONE;

 private:
  bool MoneyCheck(const IGSObject* player) const;
};

// A hand attacks in one of the attack states, apart from the aiming states
// 40..48, or in the throw states 93..95; bit 0x400 marks no state of its own.
class cnd_IsPlayerAttacking : public Condition {
 public:
  static constexpr int kClassId = 0x2219D;
  static constexpr int kStateFlag = 0x400;
  static CRTTIGameScript<cnd_IsPlayerAttacking> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;
  static bool IsAttackState(int state);
};

class cnd_IsSecretTaken : public Condition {
 public:
  static constexpr int kClassId = 0x221A1;
  static CRTTIGameScript<cnd_IsSecretTaken> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  int m_SecretId = -1;
};

class cnd_DuringLightning : public Condition {
 public:
  static constexpr int kClassId = 0x22196;
  static CRTTIGameScript<cnd_DuringLightning> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;
};

class cnd_IsPlayerInVehicle : public Condition {
 public:
  static constexpr int kClassId = 0x2219F;
  static CRTTIGameScript<cnd_IsPlayerInVehicle> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  ISeatVehicle* cVehicle = nullptr;
};

class cnd_CanGetIn : public Condition {
 public:
  static constexpr int kClassId = 0x22195;
  static CRTTIGameScript<cnd_CanGetIn> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  ISeatVehicle* cVehicle = nullptr;
};

// Whether an actor rides a horse (a given one, or any); AI characters on
// their way up or down may count as mounted.
class cnd_OnHorse : public Condition {
 public:
  static constexpr int kClassId = 0x221A7;
  static CRTTIGameScript<cnd_OnHorse> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  BrimelActor* cActor = nullptr;
  IHorse* cHorse = nullptr;
  bool m_TreatMountingAiAsMounted = false;
  bool m_TreatDismountingAiAsMounted = false;
};
