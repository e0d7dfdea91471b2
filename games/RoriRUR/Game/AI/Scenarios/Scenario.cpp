/*
 * Holds the parts the scenarios share: the table that gives each known class name its number, the
 * names of the brain's events, a little vector geometry, and the base behaviour of a scenario. A
 * scenario class asks scenario_index::Take for its number while static objects are still being set
 * up, so the tables are constants and the index sets are built on first use. At run time a
 * scenario's Perform hands its tasks to the controller through Queue and Keep, then calls the base
 * Perform to close the batch.
 */
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"

#include <cmath>
#include <cstring>

#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "platform/engine/level/control_object.h"

// The root of the scenario classes, so it names no parent; ZX_SCENARIO_REGISTER links each other
// class to the parent it is given.
CRTTINative<Scenario> Scenario::s_RTTI("Scenario", Scenario::kClassId, &NoRTTIFields, nullptr);

namespace {

// Indexed directly by AIEvent's values, so the order here must follow the enum: entry 8 is
// "_EV_SCENARIO_END". A name put in the middle shifts every later one.
constexpr const char* kEventNames[] = {
    "_EV_UNDEFINED",           "_EV_START",
    "_EV_NOISE_BULLET_HIT",    "_EV_OBJECTS_CHANGE",
    "_EV_ACTIVE_ENEMY_CHANGED", "_EV_FRIENDS_CHANGE",
    "_EV_PAIN",                "_EV_FREEDOM",
    "_EV_SCENARIO_END",        "_EV_NO_AMMO",
    "_EV_NOISE_ENEMY_SHOT",    "_EV_NOISE_FRIEND_SHOT",
    "_EV_NOISE_SCREAM",        "_EV_DANGEROUS_OBJECT",
    "_EV_NOISE_STEPS",         "_EV_NOISE_PASSAGE",
    "_EV_ACTIVE_ENEMY_VISIBLE_FROM_GUN_CHANGE", "_EV_EDITOR_ACTIVITY",
    "_EV_NOISE_EXPLOSION",     "_EV_TEST",
    "_EV_ALARM_LEVEL_INCREASED", "_EV_ALARM_LEVEL_DECREASED",
    "_EV_ACTIVE_ENEMY_IN_MELEE_RANGE", "_EV_CONFUSED",
    "_EV_REGENERATE_DUEL",     "_EV_ENEMY_RECOGNIZED",
    "_EV_ENEMY_NOT_RECOGNIZED", "_EV_ORDER_CHANGED",
    "_EV_OBJ_TO_THROW_BACK_CHANGED", "_EV_CRITICAL_HIT",
    "_EV_STARTED_BURNING",     "_EV_MICRO_BEHAVIOR_END",
    "_EV_SHOULD_STOP_AND_WAIT", "_EV_STOPPED_BURNING",
};

// Ties a class name, spelled exactly as the registration macro's #Class gives it, to its number.
struct NamedIndex {
  const char* name;
  // Must be unique in the table, since ScenarioSet marks scenarios by this number alone.
  int index;
};

// The Editor family keeps the numbers its activities' sets already name;
// the rest take the numbers between them.
constexpr NamedIndex kIndexes[] = {
    {"EditorPlayAnim", EditorScenarioIndex::kPlayAnim},
    {"EditorAttack", EditorScenarioIndex::kAttack},
    {"EditorScripted", EditorScenarioIndex::kScripted},
    {"StandShoot", 3},
    {"EditorAimAt", EditorScenarioIndex::kAimAt},
    {"SeekEnemy", 5},
    {"RunAway", 6},
    {"EditorGetInOutGatling", EditorScenarioIndex::kGetInOutGatling},
    {"EditorHorseRide", EditorScenarioIndex::kHorseRide},
    {"ThrowGrenade", 9},
    {"EditorShootAt", EditorScenarioIndex::kShootAt},
    {"ShootDownObject", 11},
    {"MeleeFight", 12},
    {"EditorThrowGrenade", EditorScenarioIndex::kThrowGrenade},
    {"EditorThrowLamp", EditorScenarioIndex::kThrowLamp},
    {"EditorKickDoorOut", EditorScenarioIndex::kKickDoorOut},
    {"EditorNone", EditorScenarioIndex::kNone},
    {"EditorHorseChase", EditorScenarioIndex::kHorseChase},
    {"ThrowBack", 18},
    {"ReactOnEnemyPresence", 19},
    {"StandAttack", 20},
    {"Lean", 21},
    {"AlarmLevelIncrease", 22},
    {"EditorMount", EditorScenarioIndex::kMount},
    {"EditorCannon", EditorScenarioIndex::kCannon},
    {"AlarmLevelDecrease", 25},
    {"ReactOnSuspectSpotted", 26},
    {"EditorFollow", EditorScenarioIndex::kFollow},
    {"EditorOpenDoor", EditorScenarioIndex::kOpenDoor},
    {"EditorMove", EditorScenarioIndex::kMove},
    {"EditorGetInOut", EditorScenarioIndex::kGetInOut},
    {"EditorSitOnGround", EditorScenarioIndex::kSitOnGround},
    {"EditorAppear", EditorScenarioIndex::kAppear},
    {"ReactOnSthStrangeNoticed", 33},
    {"EditorJumpDown", EditorScenarioIndex::kJumpDown},
    {"EditorLead", EditorScenarioIndex::kLead},
    {"WaitForEnemyAction", 36},
    {"StopAndWait", EditorScenarioIndex::kStopAndWait},
    {"AvoidDangerousObject", 38},
    {"AnimalAttack", 39},
    {"LookAroundAlarmed_Animal", 40},
    {"EditorPlayRandomAnims", EditorScenarioIndex::kPlayRandomAnims},
    {"EditorClimb", EditorScenarioIndex::kClimb},
    {"EditorMeleeAttack", EditorScenarioIndex::kMeleeAttack},
    {"OrderWait", 44},
    {"EditorMovieFight", EditorScenarioIndex::kMovieFight},
    {"EditorLookAt", EditorScenarioIndex::kLookAt},
    {"EditorFly", EditorScenarioIndex::kFly},
    {"OrderCoveringFire", 48},
    {"EditorAttackAircraft", EditorScenarioIndex::kAttackAircraft},
    {"OrderThrowGrenade", 50},
    {"EditorHide", EditorScenarioIndex::kHide},
    {"EditorUse", EditorScenarioIndex::kUse},
    {"EditorDuel", EditorScenarioIndex::kDuel},
    {"EditorDrive", EditorScenarioIndex::kDrive},
};

}  // namespace

namespace scenario_geometry {

vec3 PositionOf(const IGSObject* object) {
  // The cast gives null both for a null object and for one without a place in the world; either
  // way the caller gets a default vec3 and no sign of failure.
  const auto* placed = dynamic_cast<const IControlObject*>(object);
  return placed ? placed->GetWorldPosition() : vec3();
}

// An exact test, with no tolerance: a very short vector is not zero.
bool IsZero(const vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Turns x and z and leaves y alone, so the slope is kept. For example (0, 0, 1) turned by 90
// degrees gives (1, 0, 0), within float rounding.
vec3 TurnedAboutUp(const vec3& direction, float degrees) {
  const float a = degrees * 0.017453292f;
  const float c = std::cos(a), s = std::sin(a);
  return {direction.x * c + direction.z * s, direction.y, -direction.x * s + direction.z * c};
}

}  // namespace scenario_geometry

const char* AIEventName(int event) {
  // Counted from the table itself, so the range check below follows when a name is added.
  constexpr int count = static_cast<int>(sizeof kEventNames / sizeof kEventNames[0]);
  return event >= 0 && event < count ? kEventNames[event] : "<Unknown value>";
}

namespace scenario_index {

int Take(const char* className) {
  if (!className) return -1;
  // Matches whole names, case included: "OrderWait" gives 44, "orderwait" gives -1.
  for (const NamedIndex& entry : kIndexes)
    if (std::strcmp(entry.name, className) == 0) return entry.index;
  return -1;
}

// Built at the first call and kept for the rest of the run, so the reference may be held.
const ScenarioSet& EditorSet() {
  static const ScenarioSet set = EditorScenarioIndex::EditorSet();
  return set;
}

const ScenarioSet& OrderSet() {
  static const ScenarioSet set = [] {
    ScenarioSet orders;
    // Goes through Take so that the numbers stand only in the table; the set comes to 44, 48 and
    // 50.
    for (const char* name : {"OrderWait", "OrderCoveringFire", "OrderThrowGrenade"}) orders.Set(Take(name));
    return orders;
  }();
  return set;
}

}  // namespace scenario_index

bool Scenario::BlocksEvent(AIController* controller, int event) {
  (void)controller;
  (void)event;
  // By default no event is held off; the order scenarios override this and let only
  // _EV_SCENARIO_END through.
  return false;
}

// An override calls this last, after its own tasks, as the terminator has to close the batch.
void Scenario::Perform(AIController* controller) { Queue(controller, new TaskTerminator()); }

void Scenario::Queue(AIController* controller, Task* task) {
  if (controller && task) controller->AppendTask(task);
}

// OrderWait shows the split from Queue: its TaskWait is queued, but its TaskOrderEnd is kept.
void Scenario::Keep(AIController* controller, Task* task) {
  if (controller && task) controller->AppendKeptTask(task);
}
