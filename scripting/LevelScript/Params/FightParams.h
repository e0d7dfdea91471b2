/*
 * Declares the params that set how AI characters perceive and fight, along with the enums their
 * fields use. The fields are public and hold their defaults until they are filled in; Apply then
 * sends the current values to the targets. GetRTTI is virtual and returns the class's own static
 * s_RTTI, so the concrete type is known through a Param pointer. Some classes take one target,
 * some a list and some both, and the pointers are not owned.
 */
#pragma once
// Parameter objects for what AI characters perceive and how they fight:
// sight and hearing, step noise, side and target choice, fight start, aim,
// lamps, fire, weapon damage and a cannon's forced target.

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "scripting/LevelScript/Params/Param.h"
#include "scripting/LevelScript/Params/ParamFaces.h"

// There is no 7: the speeds past _HIDEOUT_RUN are the horse's.
enum class EMotionSpeeds : int {
  // The numbers are written out because Apply casts the speed to int and passes it to the target,
  // so renumbering would make a param address another speed.
  _STILL = 0,
  _SWIM = 1,
  _CRAWL = 2,
  _DUCK = 3,
  _WALK = 4,
  _RUN = 5,
  _HIDEOUT_RUN = 6,
  _HORSE_STILL = 8,
  _HORSE_WALK = 9,
  _HORSE_TROT = 10,
  // Gallop comes before canter, so the numbers do not rank the speeds by pace; compare for
  // equality and not with less or greater.
  _HORSE_GALLOP = 11,
  _HORSE_CANTER = 12,
};
// Counting starts at 1, so a zero matches none of the three states. The same numbers are repeated
// in the table in ParamActiveTargetForPlayer::RegisterFields.
enum class EActiveTargetForPlayer : int { _ACTIVE_TARGET = 1, _INACTIVE_TARGET = 2, _CONFLICT_SIDE_DECIDES = 3 };
// Zero is a real choice here, so a zeroed value reads as _STANDARD.
enum class EBehaviorPresets : int { _STANDARD = 0, _RUSHER = 1, _DEFENDER = 2, _SNIPER = 3, _RETREATER = 4 };

class ParamSightRange : public Param {
 public:
  static CRTTIGameScript<ParamSightRange> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x22387;
  static void RegisterFields();
  void Apply() override;
  ipar_SightRange* cTarget = nullptr;
  // In centimetres, as are the two recognition ranges, so the default is 40 m. This one has a
  // usable default, which means that applying an untouched param does set the sight range.
  float fSightRange = 4000.0f;
  float fMinRecognitionRange = -1.0f;
  float fMaxRecognitionRange = -1.0f;
};

class ParamHearingRange : public Param {
 public:
  static CRTTIGameScript<ParamHearingRange> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x22386;
  static void RegisterFields();
  void Apply() override;
  ipar_HearingRange* cTarget = nullptr;
  // May be filled together with cTarget; Apply hands both to ForEachParamTarget.
  qrv::vector<ipar_HearingRange*> aTargets;
  float fHearingRange = 4000.0f;
};

class ParamVisibilityFactor : public Param {
 public:
  static CRTTIGameScript<ParamVisibilityFactor> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x22436;
  static void RegisterFields();
  void Apply() override;
  ipar_VisibilityFactor* cTarget = nullptr;
  EMotionSpeeds cSpeed = EMotionSpeeds::_WALK;
  // A negative value makes Apply skip the call, so the default changes nothing until a factor of 0
  // or more is set.
  float fVisibilityFactor = -1.0f;
};

class ParamStepsNoise : public Param {
 public:
  static CRTTIGameScript<ParamStepsNoise> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x222b3;
  static void RegisterFields();
  void Apply() override;
  ipar_StepsNoise* cTarget = nullptr;
  EMotionSpeeds cSpeed = EMotionSpeeds::_WALK;
  // Negative means that the target keeps its noise range for cSpeed; 0 is a valid range and is
  // sent.
  float fNoiseRange = -1.0f;
};

class ParamConflictSide : public Param {
 public:
  static CRTTIGameScript<ParamConflictSide> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x2238d;
  static void RegisterFields();
  void Apply() override;
  ipar_ConflictSide* cTarget = nullptr;
  qrv::vector<ipar_ConflictSide*> aTargets;
  // The default is a real side, so a param whose side was not chosen still moves its targets to
  // _PRO_PLAYER.
  EConflictSide cConflictSide = EConflictSide::_PRO_PLAYER;
};

class ParamTargetImportance : public Param {
 public:
  static CRTTIGameScript<ParamTargetImportance> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x22434;
  static void RegisterFields();
  void Apply() override;
  qrv::vector<ipar_TargetImportance*> m_Targets;
  float m_Importance = 50.0f;
};

class ParamActiveTargetForPlayer : public Param {
 public:
  static CRTTIGameScript<ParamActiveTargetForPlayer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x2238a;
  static void RegisterFields();
  void Apply() override;
  qrv::vector<BrimelActor*> aTargets;
  // The default hands the decision back to the conflict side, which makes an unedited param a way
  // to undo an earlier forced active or inactive state.
  EActiveTargetForPlayer cActiveTargetForPlayer = EActiveTargetForPlayer::_CONFLICT_SIDE_DECIDES;
};

class ParamCanEngageFight : public Param {
 public:
  static CRTTIGameScript<ParamCanEngageFight> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x2223c;
  static void RegisterFields();
  void Apply() override;
  ipar_CanEngageFight* cTarget = nullptr;
  qrv::vector<ipar_CanEngageFight*> aTargets;
  bool bCanFight = true;
  // Off by default, so changing bCanFight alone does not ask the AI to break off an attack that is
  // under way.
  bool bStopAttack = false;
};

class ParamBehaviorPreset : public Param {
 public:
  static CRTTIGameScript<ParamBehaviorPreset> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x2223a;
  static void RegisterFields();
  void Apply() override;
  ipar_BehaviorPreset* cTarget = nullptr;
  qrv::vector<ipar_BehaviorPreset*> cTargets;
  // Apply sends the preset even when it was not edited, so the targets are then put on _STANDARD.
  EBehaviorPresets cPreset = EBehaviorPresets::_STANDARD;
};

class ParamShotDeviation : public Param {
 public:
  static CRTTIGameScript<ParamShotDeviation> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x22243;
  static void RegisterFields();
  void Apply() override;
  qrv::vector<ipar_ShotDeviation*> m_Targets;
  // Sent as it is, with no negative marker for keeping the old value; a param with targets
  // therefore replaces their deviation.
  float m_ShotDeviation = 1.0f;
};

class ParamMaxDistToEnemyToAttack : public Param {
 public:
  static CRTTIGameScript<ParamMaxDistToEnemyToAttack> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x22242;
  static void RegisterFields();
  void Apply() override;
  qrv::vector<ipar_MaxDistToEnemyToAttack*> m_Targets;
  float m_MaxDistToEnemyToAttack = 4000.0f;
};

class ParamHitReaction : public Param {
 public:
  static CRTTIGameScript<ParamHitReaction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x22389;
  static void RegisterFields();
  void Apply() override;
  // One target and no list, so each character needs its own param.
  ipar_HitReaction* cTarget = nullptr;
  bool bEnableHitReaction = false;
};

// Targets read what they need from the object itself.
class ParamWeaponParams : public Param {
 public:
  static CRTTIGameScript<ParamWeaponParams> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x22383;
  static void RegisterFields();
  void Apply() override;
  ipar_WeaponParams* cTarget = nullptr;
  qrv::vector<ipar_WeaponParams*> cTargets;
  // The default -1 means no change and must not be multiplied in as a factor: a damage of 10 would
  // turn into -10.
  float fDamageMult = -1.0f;
};

class ParamForcedStationaryCannonTarget : public Param {
 public:
  static CRTTIGameScript<ParamForcedStationaryCannonTarget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x22241;
  static void RegisterFields();
  void Apply() override;
  ipar_ForcedStationaryCannonTarget* m_Cannon = nullptr;
  Actor* m_Target = nullptr;
  // Asks the cannon to shoot even when the target is not visible. It is handed over together with
  // m_Target, so applying the param again with false replaces an earlier true.
  bool m_ForceShoot = false;
};

class ParamCanThrowLamp : public Param {
 public:
  static CRTTIGameScript<ParamCanThrowLamp> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x2238e;
  static void RegisterFields();
  void Apply() override;
  ipar_CanThrowLamp* cTarget = nullptr;
  qrv::vector<ipar_CanThrowLamp*> aTargets;
  // True by default, so the param grants the ability unless the flag is cleared.
  bool bCanThrowLamp = true;
};

class ParamExtinguishFire : public Param {
 public:
  static CRTTIGameScript<ParamExtinguishFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kClassId = 0x2223b;
  static void RegisterFields();
  void Apply() override;
  qrv::vector<ipar_ExtinguishFire*> m_Targets;
  bool m_Enable = false;
};
