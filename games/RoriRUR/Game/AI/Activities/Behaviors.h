/*
 * Declares BrimelBehavior subclasses that answer small virtual queries, so code holding a base
 * pointer can ask how to treat the AI without testing for a concrete class. The public fields
 * carry the settings, and RegisterFields is the static hook for them. Start and End receive the
 * AIController as an argument, so most classes need no pointer of their own to the AI they drive.
 * The exceptions that keep run-time state across calls are the attack's temporary node, the duel's
 * random stream, the waiting AI and the list of performers. Save and Load are overridden where a
 * kSaveChunkId is declared, and the two have to stay in step.
 */
#pragma once
// What an AI does once it stands at a waypoint: attack from fight nodes, look
// or aim at an object, shoot, duel, hide, wait for an enemy, open or kick out
// a door, throw, sit, play animations, run actions, act out a film fight.
// Most are data for the Editor scenario their mask names; what they do
// themselves is in their Start and End.

#include <vector>

#include "foundation/Random.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"
#include "scripting/LevelScript/Action.h"

class AnimObject;
class AnimsSet;
class ControlObject;
class FightNode;
class NewAI;

// Three states rather than a bool, so that a scenario can leave physics as it finds it. Zero is
// NO_CHANGE, which makes a zeroed or defaulted value the harmless one.
enum class EDisablePhysics : int { NO_CHANGE = 0, DISABLE = 1, ENABLE = 2 };

// The angle rule of the shooting behaviours: 70 when the AI may shoot
// anywhere or `target` lies within 70 degrees of its facing, else -1.
int ShootAngleLimitToward(const NewAI& ai, const IGSObject* target);

class bhv_EditorAttack : public BrimelBehavior {
 public:
  static constexpr int kClassId = 0x22555;
  // Different from the chunk ids of the other saving behaviours here, 1142 and 1141. Save and Load
  // have to agree on it, and a new saving class needs a number of its own.
  static constexpr int kSaveChunkId = 1279;
  static constexpr float kNearestNodeRadius = 1000.0f;
  static CRTTIGameScript<bhv_EditorAttack> s_RTTI;
  static void RegisterFields();
  // Returns the address of this class's own static descriptor. A subclass that leaves out its own
  // GetRTTI inherits this one and reports itself as its parent.
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_EditorAttack();

  void Start(AIController* controller) override;
  void End(AIController* controller) override;
  // Under the shared angle rule a target 50 degrees off the facing gives 70, while one 90 degrees
  // off gives -1 unless the AI may shoot anywhere. Test for the negative result before using it as
  // an angle.
  int GetShootAngleLimit(AIController* controller) const override;
  IGSObject* GetLookTarget(AIController* controller) const override;
  bool IsShootingBehavior() const override { return true; }
  bool UsesCombatAnimations() const override { return true; }
  bool RequiresStop() const override { return false; }
  // The comma expression discards the unused parameter and then yields true, so the answer is the
  // same for every AI.
  bool AttacksFromFightNodes(AIController* controller) const override { return (void)controller, true; }
  int GetStatusEditor(const char* field) const override;
  void Validate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  FightNode* cFirstFightNode = nullptr;
  Condition* cEndCondition = nullptr;
  bool bChooseNearestNode = false;
  bool bNoInitialShooting = false;

  // A node of this behaviour's own at the AI's position, made once in the
  // level, which deletes it with its other objects.
  FightNode* GetTemporaryNode(NewAI& ai);

 private:
  FightNode* ChooseStartNode(NewAI& ai);
  // Borrowed, not owned: the level deletes the node, so deleting it here as well would free it
  // twice.
  FightNode* m_TemporaryNode = nullptr;
  int m_TemporaryNodeId = 0;
};

class bhv_EditorAttackAircraft : public BrimelBehavior {
 public:
  static constexpr int kClassId = 0x221f4;
  static CRTTIGameScript<bhv_EditorAttackAircraft> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_EditorAttackAircraft();
  void Start(AIController* controller) override;
  void End(AIController* controller) override;

  FightNode* cFirstFightNode = nullptr;
  Condition* cEndCondition = nullptr;
  bool bChooseNearestNode = false;
};

// IResourceUser is a second base, so a pointer to that part may differ from the pointer to the
// object. Convert with static_cast or dynamic_cast; a trip through void* or reinterpret_cast would
// lose the adjustment.
class bhv_AimAt : public BrimelBehavior, public IResourceUser {
 public:
  static constexpr int kClassId = 0x22380;
  static CRTTIGameScript<bhv_AimAt> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_AimAt();
  void End(AIController* controller) override;
  bool ExtinguishesFire() const override { return true; }
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

  ControlObject* cTarget = nullptr;
  Condition* cEndCondition = nullptr;
  AnimsSet* cStartAnimFromSet = nullptr;
  // The set and the name are separate fields, so either can be filled while the other is still
  // null or empty.
  qrv::string sStartAnimName;
  AnimsSet* cLoopAnimFromSet = nullptr;
  qrv::string sLoopAnimName;
};

class bhv_LookAt : public BrimelBehavior, public IResourceUser {
 public:
  static constexpr int kClassId = 0x2236d;
  static CRTTIGameScript<bhv_LookAt> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_LookAt();
  void End(AIController* controller) override;
  bool ExtinguishesFire() const override { return true; }
  // Builds a std::string from the field's characters, so the caller gets its own copy, which stays
  // valid if the field later changes.
  std::string GetPreExecuteAnimName() const override { return sPreExecuteAnimName.c_str(); }
  IGSObject* GetLookTarget(AIController* controller) const override;
  // Depends on the forced loop alone. With the name empty this is false and both loop getters
  // return an empty string; with a name set it is true and both return that name. Changing the one
  // field therefore changes all three answers together.
  bool NeedsExactArrival() const override { return !sForcedLoopAnimName.empty(); }
  std::string GetForcedLoopAnimName() const override { return sForcedLoopAnimName.c_str(); }
  // The forced loop is the clip it keeps the body in.
  std::string GetAnimName(AIController* controller) const override {
    (void)controller;
    return sForcedLoopAnimName.c_str();
  }
  int GetStatusEditor(const char* field) const override;
  void Validate() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

  ControlObject* cTarget = nullptr;
  bool bLookCanTurn = true;
  bool bForceTurnToDest = false;
  Condition* cEndCondition = nullptr;
  qrv::string sForcedLoopAnimName;
  qrv::string sPreExecuteAnimName;
};

class bhv_Duel : public BrimelBehavior {
 public:
  static constexpr int kClassId = 0x2237e;
  static CRTTIGameScript<bhv_Duel> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_Duel();
  void End(AIController* controller) override;
  bool ExtinguishesFire() const override { return true; }
  // Uniform in [min, max], drawn from the duel's own stream.
  virtual float GetTrickTime();
  virtual float GetStartDelay();

  ControlObject* cTarget = nullptr;
  bool bCanTrick = false;
  float fTrickTimeMin = 2.0f;
  float fTrickTimeMax = 3.5f;
  float fStartDelayMin = 0.0f;
  // Equal bounds make a range one value wide, so a delay drawn between the defaults can only be 0.
  // To get variation raise the maximum, and keep the minimum at or below it.
  float fStartDelayMax = 0.0f;
  Condition* cEndCondition = nullptr;

 private:
  // Returned by reference because a draw advances the stream: drawing from a copy would leave
  // m_Random where it was and repeat the same number next time. This is also why GetTrickTime is
  // not const. Two calls can give two times, so a caller that needs one value must keep it.
  RandomStream& Random();
  RandomStream m_Random;
  bool m_RandomSeeded = false;
};

class bhv_ShootAt : public BrimelBehavior {
 public:
  static constexpr int kClassId = 0x22376;
  static CRTTIGameScript<bhv_ShootAt> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_ShootAt();
  void Start(AIController* controller) override;
  int GetShootAngleLimit(AIController* controller) const override;
  IGSObject* GetLookTarget(AIController* controller) const override;
  bool IsShootingBehavior() const override { return true; }
  bool UsesCombatAnimations() const override { return true; }

  ControlObject* cTarget = nullptr;
  DestroyTargetList aTargets;
  // The default is no possible count, so code that counts shots must test for it first. A plain
  // "fired >= iMaxBullets" would already hold with nothing fired, as 0 >= -1.
  int iMaxBullets = -1;
  Condition* cEndCondition = nullptr;
  bool bCanShoot = true;
  bool bMustHit = false;
  bool bReload = true;
  bool bShootIfTargetNotVisible = false;
  bool bDontShootAtCloseObstacles = true;
  EMotionSpeeds cSpeed = EMotionSpeeds::_WALK;
  bool bCanChangeMotionSpeed = false;
  // The maximum comes before the minimum in both pairs here, the reverse of bhv_Duel. Mind the
  // order when copying values across, and keep each minimum at or below its maximum.
  float fMaxTimeDuck = 5.0f;
  float fMinTimeDuck = 2.0f;
  float fMaxTimeWalk = 5.0f;
  float fMinTimeWalk = 2.0f;
};

// Overrides Start but not End, so leaving this behaviour runs the inherited End and nothing
// specific to hiding.
class bhv_Hide : public BrimelBehavior {
 public:
  static constexpr int kClassId = 0x2237b;
  static CRTTIGameScript<bhv_Hide> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_Hide();
  void Start(AIController* controller) override;

  float fTime = 10.0f;
  Condition* cEndCondition = nullptr;
  EMotionSpeeds cSpeed = EMotionSpeeds::_WALK;
};

class bhv_WaitForEnemy : public BrimelBehavior {
 public:
  static constexpr int kClassId = 0x22370;
  static constexpr int kSaveChunkId = 1142;
  static constexpr float kCheckInterval = 0.2f;
  static CRTTIGameScript<bhv_WaitForEnemy> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // No scenario carries it: the AI goes on as its own choice says.
  ScenarioMask* GetScenarioMask() override { return nullptr; }
  void Start(AIController* controller) override;
  void End(AIController* controller) override;
  virtual void CheckForEnemy();
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 private:
  // CheckForEnemy takes no controller, so the AI has to be remembered here. One pointer means one
  // AI per object at a time, unlike bhv_PlayRandomAnim with its list.
  NewAI* m_AI = nullptr;
};

// Has no Start or End of its own: it supplies the door and the demand for exact arrival, which
// here is unconditional.
class bhv_OpenDoor : public BrimelBehavior {
 public:
  static constexpr int kClassId = 0x2236f;
  static CRTTIGameScript<bhv_OpenDoor> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_OpenDoor();
  bool NeedsExactArrival() const override { return true; }

  ControlObject* m_Door = nullptr;
};

class bhv_KickDoorOut : public BrimelBehavior {
 public:
  static constexpr int kClassId = 0x2236e;
  static CRTTIGameScript<bhv_KickDoorOut> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_KickDoorOut();
  void End(AIController* controller) override;
  bool NeedsExactArrival() const override { return true; }

  ControlObject* m_Door = nullptr;
};

// Has neither an end condition nor an End override, so Start is the one place where it acts.
class bhv_InvokeActions : public BrimelBehavior {
 public:
  static constexpr int kClassId = 0x2237a;
  static CRTTIGameScript<bhv_InvokeActions> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_InvokeActions();
  void Start(AIController* controller) override;

  ActionList aActions;
};

class bhv_MovieFight : public BrimelBehavior, public IResourceUser {
 public:
  static constexpr int kClassId = 0x22379;
  static CRTTIGameScript<bhv_MovieFight> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_MovieFight();
  void Start(AIController* controller) override;
  // The empty body replaces the inherited End, so none of the base class's work runs when a film
  // fight ends.
  void End(AIController* controller) override { (void)controller; }
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

  ControlObject* cTarget = nullptr;
  bool bCanFire = true;
  bool bTrackTarget = true;
  qrv::string sAnimName;
  qrv::string sAnimatedElements;
  Condition* cEndCondition = nullptr;
};

class bhv_SitOnGround : public BrimelBehavior, public IResourceUser {
 public:
  static constexpr int kClassId = 0x22375;
  static CRTTIGameScript<bhv_SitOnGround> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_SitOnGround();
  bool ExtinguishesFire() const override { return true; }
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  // The index and the name from GetAnimName are two answers about the same behaviour, so a change
  // to how one is chosen has to be carried into the other.
  int GetAnimIndex(AIController* controller) const override;
  std::string GetAnimName(AIController* controller) const override;

  ControlObject* cSitPositionObject = nullptr;
  Condition* cEndCondition = nullptr;
  AnimsSet* cAnimFromSet = nullptr;
  qrv::string sAnimName;
  qrv::string sSitDownAnimName;
  qrv::string sStandUpAnimName;
  // Negative by default, which no real duration can be. Comparing elapsed time with it directly
  // would count the sitting as over at once.
  float fSitDuration = -1.0f;
  EDisablePhysics cDisablePhysics = EDisablePhysics::NO_CHANGE;
};

// Purely data: no Start, End or query is overridden, so the fields and their defaults are all this
// class adds to its base.
class bhv_ThrowGrenade : public BrimelBehavior {
 public:
  static constexpr int kClassId = 0x22372;
  static CRTTIGameScript<bhv_ThrowGrenade> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_ThrowGrenade();

  ControlObject* cTarget = nullptr;
  DestroyTargetList aTargets;
  bool bChooseNearestTarget = false;
  float fDelayAfterThrow = 2.0f;
  float fHeight = 200.0f;
};

// Differs from bhv_ThrowGrenade in taking a single target with no list to choose from, and in
// reporting the resources it uses.
class bhv_ThrowLamp : public BrimelBehavior, public IResourceUser {
 public:
  static constexpr int kClassId = 0x22371;
  static CRTTIGameScript<bhv_ThrowLamp> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_ThrowLamp();
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

  ControlObject* cTarget = nullptr;
  float fHeight = 200.0f;
  bool bLampLighted = false;
};

class bhv_PlayAnimation : public BrimelBehavior, public IResourceUser {
 public:
  static constexpr int kClassId = 0x22378;
  static CRTTIGameScript<bhv_PlayAnimation> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_PlayAnimation();
  void Start(AIController* controller) override;
  void End(AIController* controller) override;
  bool ExtinguishesFire() const override { return true; }
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  int GetAnimIndex(AIController* controller) const override;
  std::string GetAnimName(AIController* controller) const override;

  AnimsSet* cAnimFromSet = nullptr;
  qrv::string sAnimName;
  int nCount = 1;
  bool bBackToLastLoop = true;
  bool bNoMorph = false;
  ControlObject* cPositionObject = nullptr;
  Condition* cEndCondition = nullptr;
  bool m_DisablePhysics = false;
  bool bTakePosition = false;
  // Independent of bTakePosition, and the defaults differ: rotation is on while position is off.
  // Setting cPositionObject alone therefore leaves bTakePosition false.
  bool bTakeRotation = true;
  bool bTurnAtPositionObject = false;
  bool bWaitForTurnEnd = true;
  float m_MorphTime = 1.0f;
};

// One object may serve several AIs at once: they all go on together when
// its condition holds.
class bhv_PlayRandomAnim : public BrimelBehavior {
 public:
  static constexpr int kClassId = 0x22377;
  static constexpr int kSaveChunkId = 1141;
  static constexpr float kCheckInterval = 0.1f;
  static CRTTIGameScript<bhv_PlayRandomAnim> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_PlayRandomAnim();
  void Start(AIController* controller) override;
  bool ExtinguishesFire() const override { return true; }
  // Takes no argument because it concerns the whole group: one condition is tested for all the
  // performers, not once for each AI.
  virtual void CheckCondition();
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  // Hands out the live list, not a copy. Adding or removing a performer can invalidate iterators
  // into it, so copy it before a loop that may change the group.
  const std::vector<NewAI*>& GetPerformers() const { return m_Performers; }

  // Starts empty, and a random pick needs at least one entry: three entries allow indexes 0 to 2,
  // none allow no index at all.
  qrv::vector<AnimObject*> aAnims;
  Condition* cEndCondition = nullptr;

 private:
  // Raw pointers without ownership: destroying the list deletes no AI, and an AI deleted elsewhere
  // leaves a dangling entry unless it is taken out first.
  std::vector<NewAI*> m_Performers;
};
