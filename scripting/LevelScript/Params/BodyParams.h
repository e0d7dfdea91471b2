/*
 * Declares Param subclasses that pair one or more target pointers with the values meant for those
 * targets. The values sit in plain public fields with in-class defaults, so a param is filled in
 * first and Apply, a virtual of Param, is called afterwards. A static s_RTTI describes each class,
 * and GetRTTI returns its address, so code holding a plain Param pointer still gets the concrete
 * class. Targets are raw pointers and no class here declares a destructor, so destroying a param
 * does not delete its target.
 */
#pragma once
// Parameter objects for how objects take damage and burn: health, damage
// threshold, flammability, burning out, body-part multipliers, bleeding,
// ragdoll on death, fall damage, and the engine's unimportance settings.

#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "scripting/LevelScript/Params/Param.h"
#include "scripting/LevelScript/Params/ParamFaces.h"

// A forward declaration is enough because this header only stores ControlObject pointers; code
// that calls into one needs the full class.
class ControlObject;

// Takes a single target and has no list, so giving several objects the same health needs one param
// for each of them.
class ParamHealth : public Param {
 public:
  static constexpr int kClassId = 0x20097;
  static CRTTIGameScript<ParamHealth> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;

  ipar_Health* cTarget = nullptr;
  float fHealth = 100.0f;
  float fMaxHealth = -1.0f;
};

class ParamDamageThreshold : public Param {
 public:
  static constexpr int kClassId = 0x20098;
  static CRTTIGameScript<ParamDamageThreshold> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;

  ipar_DamageThreshold* cTarget = nullptr;
  qrv::vector<ipar_DamageThreshold*> aTargets;
  float fDamageThreshold = 0.0f;
};

class ParamFlammability : public Param {
 public:
  static constexpr int kClassId = 0x2009a;
  static CRTTIGameScript<ParamFlammability> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;

  ipar_Flammability* cTarget = nullptr;
  qrv::vector<ipar_Flammability*> aTargets;
  float m_Flammability = 0.7f;
};

class ParamCanBurnOut : public Param {
 public:
  static constexpr int kClassId = 0x20099;
  static CRTTIGameScript<ParamCanBurnOut> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;

  ipar_CanBurnOut* cTarget = nullptr;
  qrv::vector<ipar_CanBurnOut*> aTargets;
  bool m_CanBurnOut = true;
};

class ParamDamageMultipliers : public Param {
 public:
  static constexpr int kClassId = 0x2243a;
  static CRTTIGameScript<ParamDamageMultipliers> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;

  ipar_DamageMultipliers* cTarget = nullptr;
  qrv::vector<ipar_DamageMultipliers*> aTargets;
  // By body part number: torso, head, neck, left leg, right leg, left arm,
  // right arm, other. Below 0 leaves the part as it is.
  float fTorsoDamageMultiplier = -1.0f;
  // The defaults let a param touch a single part: with this field at 2.0 and the other seven still
  // at -1, only part 1 is meant to change. Zero is not below 0, so it counts as a real multiplier
  // and not as "leave alone".
  float fHeadDamageMultiplier = -1.0f;
  float fNeckDamageMultiplier = -1.0f;
  float fLeftLegDamageMultiplier = -1.0f;
  float fRightLegDamageMultiplier = -1.0f;
  float fLeftArmDamageMultiplier = -1.0f;
  float fRightArmDamageMultiplier = -1.0f;
  float fOtherDamageMultiplier = -1.0f;
};

class ParamCanBleed : public Param {
 public:
  static constexpr int kClassId = 0x2238c;
  static CRTTIGameScript<ParamCanBleed> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;

  ipar_CanBleed* cTarget = nullptr;
  qrv::vector<ipar_CanBleed*> aTargets;
  bool bCanBleed = true;
};

// Holds a Pawn directly instead of one of the ipar_ interfaces, so an object that is not a Pawn
// cannot be its target.
class ParamBodyPhysics : public Param {
 public:
  static constexpr int kClassId = 0x222b0;
  static CRTTIGameScript<ParamBodyPhysics> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;

  Pawn* cTarget = nullptr;
  bool bUseDeadBodyPhysics = false;
};

class ParamFallDamage : public Param {
 public:
  static constexpr int kClassId = 0x222b2;
  static CRTTIGameScript<ParamFallDamage> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;

  ipar_FallDamage* cTarget = nullptr;
  bool bGetsFallDamage = false;
};

class ParamUnimportance : public Param {
 public:
  static constexpr int kClassId = 0x22433;
  static CRTTIGameScript<ParamUnimportance> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;

  ControlObject* cTarget = nullptr;
  qrv::vector<ControlObject*> aTargets;
  float fUnimportanceFactor = -1.0f;
  float fUnimportanceThreshold = -1.0f;
};
