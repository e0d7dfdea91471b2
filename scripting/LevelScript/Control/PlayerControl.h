/*
 * Declares two script actions for the player, act_PlayerControl and act_PlayerOnHorse, and the
 * small class tree that decides where the player looks. act_PlayerControl is mostly data: its
 * private Apply steps each take one group of settings to the player object, the control interface
 * or both. The look-at choice is polymorphic, since cLookAtTarget points at a LookAtTarget whose
 * Apply receives the player's control, so a new kind of target needs a subclass rather than
 * another branch in the action.
 */
#pragma once
// The switchboard for the player character in scripted scenes: movement,
// weapons, fighting moves, bullet time, where the player looks, zoom,
// rendering and walking to an object. Every setting has a value that
// leaves the current state alone.

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/SharedFaces.h"

// Forward declarations are enough because this header only holds or passes pointers to these three
// types. A source file that calls through them needs the full definitions.
class ControlObject;
class IHorse;
class IPlayerControl;

// The player's look-at targets, applied through the player's control.
class LookAtTarget : public GameObject {
 public:
  static constexpr int kClassId = 0x221C0;
  static CRTTIAbstract<LookAtTarget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  virtual void Apply(IPlayerControl* player) = 0;
};

// Keeps the player's current look-at.
class LookAtLast : public LookAtTarget {
 public:
  static constexpr int kClassId = 0x221BB;
  static CRTTIGameScript<LookAtLast> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Must stay empty: a look-at call on the control here would replace the very target this class
  // is meant to preserve.
  void Apply(IPlayerControl*) override {}
};

// Free look.
class LookAtNoTarget : public LookAtTarget {
 public:
  static constexpr int kClassId = 0x221BC;
  static CRTTIGameScript<LookAtNoTarget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply(IPlayerControl* player) override;
};

// One object to look at, plus an element on it. It derives from GameObject and not from
// LookAtTarget, so it has no Apply and cannot be assigned to cLookAtTarget itself; it is used as
// an entry of LookAtObjects::aTargets.
class LookAtTargetObject : public GameObject {
 public:
  static constexpr int kClassId = 0x221C1;
  static CRTTIAbstract<LookAtTargetObject> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ControlObject* cObject = nullptr;
  qrv::string sObjectElement = "Head";
};

// Adds no data or behaviour: it is the concrete form of LookAtTargetObject, whose own RTTI is
// registered as abstract.
class LookAtObject : public LookAtTargetObject {
 public:
  static constexpr int kClassId = 0x221BD;
  static CRTTIGameScript<LookAtObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class LookAtObjects : public LookAtTarget {
 public:
  static constexpr int kClassId = 0x221BE;
  static CRTTIGameScript<LookAtObjects> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Apply(IPlayerControl* player) override;
  virtual int CountTargets() const;
  virtual void CollectObjects(qrv::vector<IGSObject*>& objects) const;
  virtual void CollectElements(qrv::vector<qrv::string>& elements) const;

  // Raw pointers, with no destructor declared here that would delete them.
  qrv::vector<LookAtTargetObject*> aTargets;

 protected:
  // The single point where LookAtStaticObjects differs: it answers true and inherits the rest,
  // aTargets and Apply included.
  virtual bool IsStatic() const { return false; }
};

class LookAtStaticObjects : public LookAtObjects {
 public:
  static constexpr int kClassId = 0x221BF;
  static CRTTIGameScript<LookAtStaticObjects> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

 protected:
  bool IsStatic() const override { return true; }
};

// Values start at 1, so a zero-filled field would match no choice, not even _LEAVE. Fields of this
// type and of EStartStopLeave therefore depend on their explicit _LEAVE initialisers.
enum class EHolsterWeapons : int { _HOLSTER_WEAPONS = 1, _RESTORE_HOLSTERED_WEAPONS = 2, _LEAVE = 3 };
// The named choices are all negative, and _NONE (-3) is a request of its own, distinct from _LEAVE
// (-1).
enum class EWeaponToPutInHands : int { _NONE = -3, _BOTH_PISTOLS = -2, _LEAVE = -1 };
enum class EStartStopLeave : int { _START = 1, _STOP = 2, _LEAVE = 3 };
// Has no leave value, unlike the enums above: zero is a real choice here, _SPEED_WALK.
enum class EBeingSpeedStates : int { _SPEED_WALK = 0, _SPEED_TROT = 1, _SPEED_RUN = 2, _SPEED_SPRINT = 3 };

class act_PlayerControl : public Action {
 public:
  static constexpr int kClassId = 0x2218E;
  static CRTTIGameScript<act_PlayerControl> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void InvokeAction() override;

  using Setting = EEnableDisableLeave;
  Setting ePlayerMovement = Setting::_LEAVE;
  bool bInstantStop = false;
  Setting ePlayerSquint = Setting::_LEAVE;
  EHolsterWeapons eHolsterWeapons = EHolsterWeapons::_LEAVE;
  float fHolsterWeaponsDelay = 0.0f;
  Setting eWeaponChange = Setting::_LEAVE;
  EWeaponToPutInHands ePutWeaponInHand = EWeaponToPutInHands::_LEAVE;
  Setting ePlayerShooting = Setting::_LEAVE;
  Setting ePlayerConcentrationMode = Setting::_LEAVE;
  Setting ePlayerPunching = Setting::_LEAVE;
  Setting ePlayerKicking = Setting::_LEAVE;
  Setting ePlayerClimbing = Setting::_LEAVE;
  Setting ePlayerGetInOut = Setting::_LEAVE;
  EStartStopLeave eBulletTime = EStartStopLeave::_LEAVE;
  LookAtTarget* cLookAtTarget = nullptr;
  float fLookAtRotAccel = 150.0f;
  float fLookAtRotDecel = 250.0f;
  float fLookAtMaxAngSpeed = 180.0f;
  float fLookAtAngleEpsilon = 1.0f;
  bool bLookAtSmooth = true;
  float m_LookAtFreedom = 0.0f;
  float m_LookAtFreedomReturnSpeed = 30.0f;
  float fZoom = -1.0f;
  float fZoomSpeed = 10.0f;
  float fDelayBtwDirAndZoom = 1.0f;
  float fMaxTargetAngleDiffToStartZoom = 30.0f;
  float fBulletTimeChargeLevel = -1.0f;
  int eBulletTimeType = -1;
  Setting eRemoveAllInventoryOnWeaponThrow = Setting::_LEAVE;
  Setting eAllowDamageIfCantMove = Setting::_LEAVE;
  Setting eRender = Setting::_LEAVE;
  Setting m_ForceDuck = Setting::_LEAVE;
  Setting m_CoverSystem = Setting::_LEAVE;
  // Null by default; the distance and speed below only qualify a move to this object.
  ControlObject* m_MoveToTargetObject = nullptr;
  float m_MoveToTargetDistance = 50.0f;
  EBeingSpeedStates m_MoveToTargetSpeed = EBeingSpeedStates::_SPEED_TROT;

 private:
  // The steps take the player object, the control interface or both. Put a new setting in a step
  // that already receives the one it acts on.
  void ApplyMovementAndWeapons(IGSObject* player);
  void ApplyMoves(IPlayerControl* control);
  void ApplyLookAndZoom(IPlayerControl* control);
  void ApplyRest(IGSObject* player, IPlayerControl* control);
};

enum class EHorseActions : int {
  _ACTION_UNTIE = 0,
  _ACTION_SADDLE = 1,
  _ACTION_MOUNT = 2,
  _ACTION_DISMOUNT = 3,
  _ACTION_PAT = 4,
};

// Makes the player untie, saddle, mount, dismount or pat a horse: the named
// one, else the one the player rides.
class act_PlayerOnHorse : public Action {
 public:
  static constexpr int kClassId = 0x22190;
  static CRTTIGameScript<act_PlayerOnHorse> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;
  // The trigger-object use type of the action; -1 for none.
  static int UseTypeOf(EHorseActions action);

  IHorse* cHorse = nullptr;
  // Starts at mount, whereas a zeroed value would mean _ACTION_UNTIE.
  EHorseActions eAction = EHorseActions::_ACTION_MOUNT;
};
