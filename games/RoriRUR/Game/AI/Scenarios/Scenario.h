#pragma once
// What an AI does right now, as one batch of tasks. One object of every
// scenario class serves every brain of the level, so a scenario keeps
// nothing of its own between calls: what it needs lives in the brain and in
// the tasks it queues. The batch always ends with a terminator, which makes
// the brain choose again.

#include "foundation/Math/MathTypes.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/AI/Controllers/AIBrainFaces.h"
#include "games/RoriRUR/Game/AI/Controllers/ScenarioMask.h"

class AIController;
class IGSObject;
class Task;

using ScenarioSet = ScenarioMask;

// The events a brain chooses on; the numbers are the brain's own.
enum AIEvent : int {
  _EV_UNDEFINED = 0,
  _EV_START = 1,
  _EV_NOISE_BULLET_HIT = 2,
  _EV_OBJECTS_CHANGE = 3,
  _EV_ACTIVE_ENEMY_CHANGED = 4,
  _EV_FRIENDS_CHANGE = 5,
  _EV_PAIN = 6,
  _EV_FREEDOM = 7,
  _EV_SCENARIO_END = 8,
  _EV_NO_AMMO = 9,
  _EV_NOISE_ENEMY_SHOT = 10,
  _EV_NOISE_FRIEND_SHOT = 11,
  _EV_NOISE_SCREAM = 12,
  _EV_DANGEROUS_OBJECT = 13,
  _EV_NOISE_STEPS = 14,
  _EV_NOISE_PASSAGE = 15,
  _EV_ACTIVE_ENEMY_VISIBLE_FROM_GUN_CHANGE = 16,
  _EV_EDITOR_ACTIVITY = 17,
  _EV_NOISE_EXPLOSION = 18,
  _EV_TEST = 19,
  _EV_ALARM_LEVEL_INCREASED = 20,
  _EV_ALARM_LEVEL_DECREASED = 21,
  _EV_ACTIVE_ENEMY_IN_MELEE_RANGE = 22,
  _EV_CONFUSED = 23,
  _EV_REGENERATE_DUEL = 24,
  _EV_ENEMY_RECOGNIZED = 25,
  _EV_ENEMY_NOT_RECOGNIZED = 26,
  _EV_ORDER_CHANGED = 27,
  _EV_OBJ_TO_THROW_BACK_CHANGED = 28,
  _EV_CRITICAL_HIT = 29,
  _EV_STARTED_BURNING = 30,
  _EV_MICRO_BEHAVIOR_END = 31,
  _EV_SHOULD_STOP_AND_WAIT = 32,
  _EV_STOPPED_BURNING = 33,
};
// The event's name for the AI debug log; "<Unknown value>" outside the table.
const char* AIEventName(int event);

// Scenario indexes. Every class takes its number when it registers; the
// numbers are fixed per class name so that the order of the choice's draws
// does not hang on the order in which the library's files start up.
namespace scenario_index {
// The class's number, -1 for a name the game does not know.
int Take(const char* className);
// The scenarios that carry out a level designer's activities, and the
// scenarios of orders.
const ScenarioSet& EditorSet();
const ScenarioSet& OrderSet();
}  // namespace scenario_index

// The little geometry the scenarios share.
namespace scenario_geometry {
vec3 PositionOf(const IGSObject* object);
bool IsZero(const vec3& v);
// The direction turned about the vertical by `degrees`.
vec3 TurnedAboutUp(const vec3& direction, float degrees);
}  // namespace scenario_geometry

class Scenario : public CRTTIObject, public IAIScenario {
 public:
  static constexpr int kClassId = 139846;
  static CRTTINative<Scenario> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  float GetPriority() const override { return m_Priority; }
  float GetWeight() const override { return m_Weight; }
  // True keeps this scenario running through the event.
  virtual bool BlocksEvent(AIController* controller, int event);
  void Initialize() override {}
  // Queues the batch; the base queues the closing terminator.
  virtual void Perform(AIController* controller);
  int GetScenarioIndex() const override { return -1; }
  const char* GetShortName() const override { return "Scen"; }
  virtual bool IsSpecial() const { return false; }
  const char* GetScenarioClassName() const override { return GetRTTI()->GetClassNameA(); }

  // The brain's side of the face.
  bool HandlesEvent(AIController* controller, int event) final { return BlocksEvent(controller, event); }
  void Start(AIController* controller) final { Perform(controller); }

 protected:
  // Queue and keep: a kept task survives the next scenario's clear. A task
  // the pools could not make is left out.
  static void Queue(AIController* controller, Task* task);
  static void Keep(AIController* controller, Task* task);
  float m_Priority = 10.0f;
  float m_Weight = 1.0f;
};

// Declares a scenario class's registration and index; the index is taken
// when the class registers.
#define ZX_SCENARIO_CLASS(Class)                                  \
 public:                                                          \
  static CRTTINative<Class> s_RTTI;                               \
  static const int s_Index;                                       \
  CRTTI* GetRTTI() const override { return &s_RTTI; }             \
  int GetScenarioIndex() const override { return s_Index; }

#define ZX_SCENARIO_REGISTER(Class, Parent, ClassId)                                               \
  CRTTINative<Class> Class::s_RTTI(#Class, ClassId, &NoRTTIFields, &Parent::s_RTTI);               \
  const int Class::s_Index = scenario_index::Take(#Class)
