#pragma once
// How an AI reaches a waypoint: walk or run there, fly, follow or lead
// someone, ride, chase, mount, get into or out of a seat or a gun, use an
// object, climb, jump down, appear or disappear, fight its way there or
// hand its brain targets to destroy. Most are data the Editor scenario of
// their mask reads; some do work of their own when they start and end.

#include <vector>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"
#include "scripting/LevelScript/Params/FightParams.h"
#include "scripting/LevelScript/Params/MoveParams.h"
#include "scripting/LevelScript/SharedFaces.h"

class BrimelActor;
class ControlObject;
class IChaseTarget;
class IDestroyTarget;
class IHorse;
class ISeatVehicle;
class Marker;
class NewAI;
class TriggerObject;

enum class EJumpOver : int { RANDOM = 0, VAULT_1 = 1, VAULT_2 = 2, STARLIKE = 3, HORSE = 4, ROLL = 5, RUN_OVER = 6,
                             STUMBLE = 7 };
enum class EDismountAnim : int { WithPat = 0, WithoutPat = 1 };
using DestroyTargetList = qrv::vector<IDestroyTarget*>;

class mt_None : public BrimelMotionType {
 public:
  static constexpr int kClassId = 0x22361;
  static CRTTIGameScript<mt_None> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_None();
};

class mt_Move : public BrimelMotionType {
 public:
  static constexpr int kClassId = 0x2235b;
  static constexpr int kSaveChunkId = 1160;
  static CRTTIGameScript<mt_Move> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_Move();

  void OnCreate() override;
  void OnPostCreate() override;
  void Start(AIController* controller) override;
  void End(AIController* controller) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  bool IsWalkingMotion() const override { return true; }
  bool IsTravelMotion() const override { return true; }
  float GetRadius() const override { return fRadius; }

  // Whether `position` is one of the move's positions and nobody live holds it.
  bool IsPositionFree(const Marker* position) const;
  // The position's holder from now on; false for a position not of the move.
  bool HoldPosition(const Marker* position, IGSObject* holder);
  // The controller's own move it made for a waypoint without one: whether
  // the AI may not start fights on the way.
  bool m_MayNotFight = false;

  EMotionSpeeds cSpeed = EMotionSpeeds::_HIDEOUT_RUN;
  bool bCanShoot = false;
  ControlObject* cForcedTarget = nullptr;
  float fRadius = 100.0f;
  bool bSmoothRun = true;
  bool bCanPlayStopAnim = true;
  bool bJumpOver = false;
  EJumpOver eJumpOverType = EJumpOver::RANDOM;
  EMoveAnim eForcedMoveAnim = EMoveAnim::NONE;
  EAlarmLevels eForcedAlarmLevelForMoveAnim = EAlarmLevels::_NONE;
  qrv::vector<Marker*> m_Positions;
  bool bAvoidObstacles = true;
  bool bForceDontStop = false;
  bool bForceStop = false;

 protected:
  // One entry per position: the AI that took it, by id (0: nobody).
  std::vector<int> m_PositionHolders;
};

class mt_Fly : public mt_Move {
 public:
  static constexpr int kClassId = 0x22229;
  static CRTTIGameScript<mt_Fly> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_Fly();
  float fFlyingSpeed = 500.0f;
};

class mt_Follow : public mt_Move {
 public:
  static constexpr int kClassId = 0x2222a;
  static CRTTIGameScript<mt_Follow> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_Follow();
  ControlObject* cObject = nullptr;
  float fStopDistance = 200.0f;
};

class mt_Lead : public mt_Move {
 public:
  static constexpr int kClassId = 0x2235e;
  static CRTTIGameScript<mt_Lead> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_Lead();
  ControlObject* cObject = nullptr;
  float fMaxDistance = 700.0f;
  bool bLookAtObjectWhileWaiting = true;
  ActionList aOnLookAtObject;
};

class mt_Use : public BrimelMotionType {
 public:
  static constexpr int kClassId = 0x22355;
  static CRTTIGameScript<mt_Use> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_Use();
  float GetRadius() const override { return fRadius; }
  EMotionSpeeds cSpeed = EMotionSpeeds::_RUN;
  bool bCanShoot = false;
  float fRadius = 100.0f;
  TriggerObject* cObject = nullptr;
};

class mt_HorseRide : public BrimelMotionType {
 public:
  static constexpr int kClassId = 0x2235d;
  static CRTTIGameScript<mt_HorseRide> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_HorseRide();
  bool IsWalkingMotion() const override { return true; }
  bool IsTravelMotion() const override { return true; }
  float GetRadius() const override { return fRadius; }
  EMotionSpeeds cSpeed = EMotionSpeeds::_HORSE_GALLOP;
  bool bCanShoot = true;
  float fRadius = 150.0f;
  float m_AccelerationTime = -1.0f;
};

class mt_HorseChase : public BrimelMotionType {
 public:
  static constexpr int kClassId = 0x2235c;
  static CRTTIGameScript<mt_HorseChase> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_HorseChase();
  bool IsWalkingMotion() const override { return true; }
  bool IsTravelMotion() const override { return true; }
  float GetRadius() const override { return fRadius; }
  float fChaseDistance = 2000.0f;
  float fMaxChaseDistance = 2000.0f;
  float m_DeadlyDistance = 200.0f;
  IChaseTarget* cTarget = nullptr;
  bool bCanShoot = true;
  float fRadius = 150.0f;
  // A target the game makes only once it runs (the race's own quads) is no
  // object of the level file, so no reference can name it: the chase looks
  // it up by this name whenever it starts, while `cTarget` is empty.
  qrv::string sTargetName;
  // `cTarget`, else the level's object of that name when it can be chased;
  // null while nothing of the name stands yet.
  IGSObject* FindTarget() const;
  bool NamesTarget() const { return !cTarget && !sTargetName.empty(); }
};

class mt_Mount : public BrimelMotionType {
 public:
  static constexpr int kClassId = 0x22360;
  static CRTTIGameScript<mt_Mount> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_Mount();
  bool IsWalkingMotion() const override { return true; }
  bool IsTravelMotion() const override { return true; }
  float GetRadius() const override { return fRadius; }
  // The dismount animation's name for the chosen kind.
  const char* GetDismountAnimName() const;
  IHorse* cHorse = nullptr;
  EMotionSpeeds cSpeed = EMotionSpeeds::_HIDEOUT_RUN;
  EMotionSpeeds m_MountedSpeed = EMotionSpeeds::_HORSE_GALLOP;
  bool bCanShoot = true;
  float fRadius = 100.0f;
  bool bImmediate = true;
  EDismountAnim m_DismountAnim = EDismountAnim::WithoutPat;
};

class mt_GetIn : public BrimelMotionType {
 public:
  static constexpr int kClassId = 0x22358;
  static CRTTIGameScript<mt_GetIn> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_GetIn();
  void Start(AIController* controller) override;
  void End(AIController* controller) override;
  ISeatVehicle* cObjectToGetIn = nullptr;
  bool bImmediate = false;
};

class mt_GetOut : public BrimelMotionType {
 public:
  static constexpr int kClassId = 0x2235a;
  static CRTTIGameScript<mt_GetOut> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_GetOut();
  void Start(AIController* controller) override;
};

class mt_GetInGatling : public BrimelMotionType {
 public:
  static constexpr int kClassId = 0x22359;
  static CRTTIGameScript<mt_GetInGatling> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_GetInGatling();
  void Start(AIController* controller) override;
  void End(AIController* controller) override;
  bool IsWalkingMotion() const override { return !m_Immediate; }
  bool IsTravelMotion() const override { return !m_Immediate; }
  // The gun's class comes with the cannons: any object is taken.
  GameObject* m_Gatling = nullptr;
  bool m_Immediate = false;
  Condition* m_ExitCondition = nullptr;
};

class mt_Climb : public BrimelMotionType, public IResourceUser {
 public:
  static constexpr int kClassId = 0x22597;
  static CRTTIGameScript<mt_Climb> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_Climb();
  void Start(AIController* controller) override;
  IGSObject* GetClimbTarget(IGSObject* waypoint) const override { return waypoint; }
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
};

class mt_JumpDown : public BrimelMotionType {
 public:
  static constexpr int kClassId = 0x22599;
  static CRTTIGameScript<mt_JumpDown> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_JumpDown();
  void Start(AIController* controller) override;
  IGSObject* GetClimbTarget(IGSObject* waypoint) const override { return waypoint; }
};

class mt_Appear : public BrimelMotionType {
 public:
  static constexpr int kClassId = 0x22362;
  static CRTTIGameScript<mt_Appear> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_Appear();
  void Start(AIController* controller) override;
  bool IsAppearance() const override { return true; }
  bool bAppear = true;
  bool bSetPositionOnly = false;
};

// What the three target-based motion types share: the targets the designer
// named, resolved once on the first start and kept.
class TargetMotionType : public BrimelMotionType {
 public:
  float GetRadius() const override { return fRadius; }
  const std::vector<IDestroyTarget*>& GetResolvedTargets() const { return m_Resolved; }

  IDestroyTarget* cTarget = nullptr;
  DestroyTargetList aTargets;
  bool bForgetAboutPreviousTargets = false;
  float fRadius = 150.0f;

 protected:
  void ResolveTargets();
  // The live members of one target: itself for an AI, its members for a group.
  static std::vector<IDestroyTarget*> MembersOf(IDestroyTarget* target);
  // Hands the controller the members of `target` as enemies.
  static void ApplyTargets(AIController* controller, IDestroyTarget* target, bool editor);
  static void RegisterMember(AIController* controller, IDestroyTarget* member, bool editor);
  std::vector<IDestroyTarget*> m_Resolved;
};

class mt_MeleeAttack : public TargetMotionType {
 public:
  static constexpr int kClassId = 0x2235f;
  static CRTTIGameScript<mt_MeleeAttack> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_MeleeAttack();
  void Start(AIController* controller) override;
  void End(AIController* controller) override;
  // The actor to attack of `candidate`: the candidate itself when it is one
  // of the members, else the most attractive member; null without members.
  IGSObject* ChooseTarget(IGSObject* candidate);
  const std::vector<IDestroyTarget*>& GetMembers() const { return m_Members; }

  EMotionSpeeds cSpeed = EMotionSpeeds::_HIDEOUT_RUN;
  bool m_bRandomTargets = false;

 private:
  void BuildMembers();
  std::vector<IDestroyTarget*> m_Members;
};

class mt_Boxing : public TargetMotionType {
 public:
  static constexpr int kClassId = 0x22356;
  static CRTTIGameScript<mt_Boxing> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_Boxing();
  void Start(AIController* controller) override;
  void End(AIController* controller) override;
  float fMaxWalkingSpeedReduction = 0.6f;
  float fMaxHitSpeedReduction = 0.5f;
  float fMaxRestTimeWhenInjured = 2.0f;
  float fMinTimeBtwCombos = 1.0f;
  float fMaxTimeBtwCombos = 1.5f;
};

class mt_Destroy : public TargetMotionType {
 public:
  static constexpr int kClassId = 0x22357;
  static constexpr int kSaveChunkId = 1140;
  static CRTTIGameScript<mt_Destroy> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  mt_Destroy();
  void OnCreate() override;
  void Start(AIController* controller) override;
  void End(AIController* controller) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  float GetRadius() const override { return -1.0f; }
  float fTime = 0.0f;
  bool bEditorTargets = true;
};

// The registered value names of the motion types' enumerations.
const std::vector<RTTIEnumValue>& MotionSpeedValues();
