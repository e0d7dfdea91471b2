/*
 * The classes share one shape: public members that registration exposes to level data, and an
 * Apply that sends them to the targets. The member defaults therefore decide what an object does
 * when it is placed and left unedited: some defaults change nothing, others already switch
 * something on or off. Targets are held as raw pointers and are not deleted by these classes.
 */
#pragma once
// Parameter objects for how AI characters move: speeds per alarm level, a
// forced move speed or animation, following the player, obstacles, waiting
// and teleporting.

#include "scripting/LevelScript/Params/FightParams.h"
#include "scripting/LevelScript/SharedFaces.h"

// The numbers match the motion speed table in ParamFields.h, with -1 added for no forced speed; 7
// is unused in both. They reach the targets as ints, so renumbering here alone would select other
// speeds.
enum class EMotionSpeedsExt : int {
  _NONE = -1,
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
  _HORSE_GALLOP = 11,
  _HORSE_CANTER = 12,
};
// The values are not in order of pace: SNEAK_VERY_SLOW is 5, above NORMAL_FAST at 4. Comparing two
// of them says nothing about which is faster.
enum class EMoveAnim : int { NONE = 0, SNEAK_SLOW = 1, SNEAK_FAST = 2, NORMAL_SLOW = 3, NORMAL_FAST = 4,
                             SNEAK_VERY_SLOW = 5 };

class ParamMotionSpeed : public Param {
 public:
  static constexpr int kClassId = 0x22384;
  static CRTTIGameScript<ParamMotionSpeed> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  ipar_MotionSpeed* cTarget = nullptr;
  qrv::vector<ipar_MotionSpeed*> aTargets;
  // This is on by default, so cAlarmLevel has no effect until it is cleared.
  bool bSetAllAlarmLevelsAtOnce = true;
  bool bSetAllSpeedsAtOnce = false;
  EAlarmLevels cAlarmLevel = EAlarmLevels::_CALM;
  EMotionSpeeds cSpeed = EMotionSpeeds::_WALK;
  // With this and the multiplier both at -1, Apply makes no setter call. Zero is a real speed, not
  // a way to leave the field out.
  float fSpeedValue = -1.0f;
  float fSpeedValueMultiplier = -1.0f;
};

class ParamForced_MoveSpeed : public Param {
 public:
  static constexpr int kClassId = 0x22385;
  static CRTTIGameScript<ParamForced_MoveSpeed> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  ipar_Forced_MoveSpeed* cTarget = nullptr;
  qrv::vector<ipar_Forced_MoveSpeed*> aTargets;
  // The default does act: applying an unedited object sends -1 and so ends a speed forced earlier.
  EMotionSpeedsExt cSpeed = EMotionSpeedsExt::_NONE;
};

class ParamCoopMoveAnim : public Param {
 public:
  static constexpr int kClassId = 0x2223e;
  static CRTTIGameScript<ParamCoopMoveAnim> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  qrv::vector<ipar_CoopMoveAnim*> m_Targets;
  // With both choices at their none values, applying the object switches forcing off in the
  // targets, so an unedited object serves as the way back.
  EMoveAnim m_ForcedMoveAnim = EMoveAnim::NONE;
  EAlarmLevels m_ForcedAlarmLevel = EAlarmLevels::_NONE;
};

class ParamFollowPlayer : public Param {
 public:
  static constexpr int kClassId = 0x22240;
  static CRTTIGameScript<ParamFollowPlayer> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  ipar_FollowPlayer* cTarget = nullptr;
  qrv::vector<ipar_FollowPlayer*> cTargets;
  // An unedited object turns following on with the other two modes off.
  bool bFollowPlayerOnWaypoints = true;
  bool bSmoothFollow = false;
  bool bRunOnlyFollow = false;
};

class ParamFollowOffset : public Param {
 public:
  static constexpr int kClassId = 0x2223f;
  static CRTTIGameScript<ParamFollowOffset> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  ipar_FollowOffset* cTarget = nullptr;
  qrv::vector<ipar_FollowOffset*> cTargets;
  // Read only while bSetDefault is clear.
  float fOffset = 0.0f;
  bool bSetDefault = false;
};

class ParamCanAvoidObstacles : public Param {
 public:
  static constexpr int kClassId = 0x2238f;
  static CRTTIGameScript<ParamCanAvoidObstacles> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  qrv::vector<ipar_CanAvoidObstacles*> m_Targets;
  bool m_CanAvoidObstacles = true;
};

class ParamCanStopAndWait : public Param {
 public:
  static constexpr int kClassId = 0x22391;
  static CRTTIGameScript<ParamCanStopAndWait> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  qrv::vector<ipar_CanStopAndWait*> m_Targets;
  bool m_CanStopAndWait = true;
};

class ParamDisableTeleport : public Param {
 public:
  static constexpr int kClassId = 0x2223d;
  static CRTTIGameScript<ParamDisableTeleport> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  ipar_DisableTeleport* cTarget = nullptr;
  qrv::vector<ipar_DisableTeleport*> aTargets;
  // An unedited object disables teleporting; giving it back needs this cleared.
  bool bDisable = true;
};

// The AI's chase bounds; the bound not updated keeps the AI's own.
class ParamChaseDistance : public Param {
 public:
  static constexpr int kClassId = 0x22439;
  static CRTTIGameScript<ParamChaseDistance> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  qrv::vector<GameObject*> m_Targets;
  // The two distances are only used when their own update flag is set; until then these numbers
  // reach no AI.
  float m_MinDistance = 1000.0f;
  float m_MaxDistance = 2000.0f;
  // Both flags start cleared, so an unedited object changes nothing.
  bool m_UpdateMinDist = false;
  bool m_UpdateMaxDist = false;
};

class ParamInjuried : public Param {
 public:
  static constexpr int kClassId = 0x22392;
  static CRTTIGameScript<ParamInjuried> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  // One target only, with no list beside it: several characters need several parameter objects.
  GameObject* cTarget = nullptr;
  bool bInjuried = false;
};
