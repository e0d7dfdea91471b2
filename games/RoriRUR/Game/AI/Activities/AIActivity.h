#pragma once
// What a level designer hangs on an AI waypoint: a motion type (how the AI
// gets there) and behaviours (what it does once there). The brain walks the
// waypoint chain and, for each activity, waits for its condition, starts it,
// lets the scenario its mask names carry it out and ends it when it moves
// on. This file holds what every activity shares; the motion types are in
// MotionTypes.h.

#include <cstdint>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/AI/Controllers/ScenarioMask.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class AIController;
class Condition;

// Whether the running activity may be interrupted and resumed later.
class ICritical {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ICritical() = default;
  virtual bool IsCritical() const = 0;
  virtual void SetCritical(bool critical) = 0;
};

class IAIActivity : public ICritical {
 public:
  static CRTTIInterface s_RTTI;
  // The scenarios that may run while this is the AI's current activity;
  // null lets the AI's ordinary choice run.
  virtual ScenarioMask* GetScenarioMask() = 0;
  virtual void Start(AIController* controller) = 0;
  virtual void End(AIController* controller) = 0;
};

// The scenario indexes the Editor scenarios take at registration; an
// activity's mask names the ones that carry it out.
namespace EditorScenarioIndex {
inline constexpr int kPlayAnim = 0;
inline constexpr int kAttack = 1;
inline constexpr int kScripted = 2;
inline constexpr int kAimAt = 4;
inline constexpr int kGetInOutGatling = 7;
inline constexpr int kHorseRide = 8;
inline constexpr int kShootAt = 10;
inline constexpr int kThrowGrenade = 13;
inline constexpr int kThrowLamp = 14;
inline constexpr int kKickDoorOut = 15;
inline constexpr int kNone = 16;
inline constexpr int kHorseChase = 17;
inline constexpr int kMount = 23;
inline constexpr int kCannon = 24;
inline constexpr int kFollow = 27;
inline constexpr int kOpenDoor = 28;
inline constexpr int kMove = 29;
inline constexpr int kGetInOut = 30;
inline constexpr int kSitOnGround = 31;
inline constexpr int kAppear = 32;
inline constexpr int kJumpDown = 34;
inline constexpr int kLead = 35;
inline constexpr int kPlayRandomAnims = 41;
inline constexpr int kClimb = 42;
inline constexpr int kMeleeAttack = 43;
inline constexpr int kMovieFight = 45;
inline constexpr int kLookAt = 46;
inline constexpr int kFly = 47;
inline constexpr int kAttackAircraft = 49;
inline constexpr int kHide = 51;
inline constexpr int kUse = 52;
inline constexpr int kDuel = 53;
inline constexpr int kDrive = 54;
// Stop-and-wait belongs to the scenario choice, not to the Editor family.
inline constexpr int kStopAndWait = 37;
// The Editor scenarios that serve an activity (every Editor scenario but
// the cannon's and the follow's).
ScenarioMask EditorSet();
}  // namespace EditorScenarioIndex

class AIActivity : public GameObject, public IAIActivity {
 public:
  static constexpr int kClassId = 0x20091;
  static constexpr uint32_t kRecordFlags = 2;
  static CRTTIAbstract<AIActivity> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool IsCritical() const override { return bCritical; }
  void SetCritical(bool critical) override { bCritical = critical; }
  ScenarioMask* GetScenarioMask() override { return nullptr; }
  void Start(AIController* controller) override { (void)controller; }
  void End(AIController* controller) override { (void)controller; }

  // The editor's check of the fields: reports go to the engine's validator;
  // the status marks the offending field (2 error, 0 fine).
  virtual void Validate() {}
  virtual int GetStatusEditor(const char* field) const {
    (void)field;
    return 0;
  }

  // Kept here so both bases register it under their own descriptor.
  bool bCritical = true;
};

class MotionType : public AIActivity {
 public:
  static constexpr int kClassId = 0x22164;
  static CRTTIAbstract<MotionType> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Whether it walks or rides the AI to the waypoint.
  virtual bool IsWalkingMotion() const { return false; }
  virtual bool IsAppearance() const { return false; }
  // The arrival radius; -1 for motion types without one.
  virtual float GetRadius() const { return -1.0f; }
  virtual IGSObject* GetClimbTarget(IGSObject* waypoint) const {
    (void)waypoint;
    return nullptr;
  }
  // A motion the AI travels by (the controller's stop test asks it).
  virtual bool IsTravelMotion() const { return false; }
};

class Behavior : public AIActivity {
 public:
  static constexpr int kClassId = 0x22163;
  static CRTTIAbstract<Behavior> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The behaviour owns its start condition: it goes with the behaviour.
  void OnDestroy() override;

  virtual int GetShootAngleLimit(AIController* controller) const {
    (void)controller;
    return -1;
  }
  virtual std::string GetPreExecuteAnimName() const { return std::string(); }
  virtual IGSObject* GetLookTarget(AIController* controller) const {
    (void)controller;
    return nullptr;
  }
  virtual bool NeedsExactArrival() const { return false; }
  virtual std::string GetForcedLoopAnimName() const { return std::string(); }
  virtual bool IsShootingBehavior() const { return false; }
  virtual bool UsesCombatAnimations() const { return false; }
  virtual bool RequiresStop() const { return true; }
  // Whether a body walking its path halts for this behaviour rather than
  // walking through the waypoint it hangs on.
  virtual bool StopsWalkThrough() const { return true; }
  // Whether the behaviour does something the moment the body arrives, so
  // the walk is closed without telling the motion.
  virtual bool HasArrivalAction() const { return false; }
  // ---- the clip and the kind of fight the behaviour brings ----
  // The clip it has the body play: a sequence of the body's animation set
  // (-1 when it names none), else the clip named outright ("" for none).
  virtual int GetAnimIndex(AIController* controller) const {
    (void)controller;
    return -1;
  }
  virtual std::string GetAnimName(AIController* controller) const {
    (void)controller;
    return std::string();
  }
  // Whether it fights from the level's fight nodes.
  virtual bool AttacksFromFightNodes(AIController* controller) const {
    (void)controller;
    return false;
  }
  // ---- end of the clip and fight queries ----

  Condition* cCondition = nullptr;
  bool bFailedConditionSkipsBehavior = true;
};

// The action framework's layer: the mask of the scenarios that serve it.
class BrimelMotionType : public MotionType {
 public:
  static constexpr int kClassId = 0x22354;
  static CRTTIAbstract<BrimelMotionType> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  ScenarioMask* GetScenarioMask() override { return &m_ScenarioMask; }

 protected:
  ScenarioMask m_ScenarioMask;
};

class BrimelBehavior : public Behavior {
 public:
  static constexpr int kClassId = 0x22368;
  static CRTTIAbstract<BrimelBehavior> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  ScenarioMask* GetScenarioMask() override { return &m_ScenarioMask; }
  void Start(AIController* controller) override;
  void End(AIController* controller) override;
  // Whether the AI puts out fires near it while this runs.
  virtual bool ExtinguishesFire() const { return false; }

 protected:
  ScenarioMask m_ScenarioMask;
};

// The activity an object is, or null.
IAIActivity* AsActivity(IGSObject* object);
