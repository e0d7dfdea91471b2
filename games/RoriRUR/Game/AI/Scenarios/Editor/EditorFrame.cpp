// What every scenario of the designer's activities shares: the family's
// table, the ways a running one lets events through, the end of an
// activity, and the smallest scenarios.
#include <cstring>
#include <iterator>

#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskSeats.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskUse.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Vehicles/Car/SeatInfo.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "platform/engine/core/rtti.h"
#include "scripting/LevelScript/Condition.h"

// The catalogue and the editor_scenarios helpers serve the whole family: a scenario's BlocksEvent
// passes its Blocking variant to Blocks, and its Perform finishes through one of the end helpers.
// KeepEnd adds the end task outright, KeepEndAtWaypoint makes it depend on arrival, and
// QueueEndAndClose also closes the batch itself. A batch that adds no end task leaves the activity
// running for a further batch. The scenarios at the bottom use these helpers, with getting in or
// out of a seat the one that may take several batches.
ZX_SCENARIO_REGISTER(EditorNone, Scenario, 140205);
ZX_SCENARIO_REGISTER(EditorAppear, Scenario, 139980);
ZX_SCENARIO_REGISTER(EditorCannon, Scenario, 139981);
ZX_SCENARIO_REGISTER(EditorGetInOutGatling, Scenario, 140203);
ZX_SCENARIO_REGISTER(EditorGetInOut, Scenario, 140202);

namespace {

namespace idx = EditorScenarioIndex;

// The cannon's and the follow's scenarios stay out of the editor set: the
// choice offers them only in the cases that need them.
constexpr EditorScenarioEntry kCatalogue[] = {
    {"EditorPlayAnim", idx::kPlayAnim, 140189, "EPA", true},
    {"EditorAttack", idx::kAttack, 140627, "EATT", true},
    {"EditorScripted", idx::kScripted, 140197, "EScr", true},
    {"EditorAimAt", idx::kAimAt, 139979, "EAA", true},
    {"EditorGetInOutGatling", idx::kGetInOutGatling, 140203, "EGIOG", true},
    {"EditorHorseRide", idx::kHorseRide, 140199, "EHR", true},
    {"EditorShootAt", idx::kShootAt, 139985, "ESA", true},
    {"EditorThrowGrenade", idx::kThrowGrenade, 139987, "ETG", true},
    {"EditorThrowLamp", idx::kThrowLamp, 139988, "ETL", true},
    {"EditorKickDoorOut", idx::kKickDoorOut, 140195, "EKDO", true},
    {"EditorNone", idx::kNone, 140205, "EN", true},
    {"EditorHorseChase", idx::kHorseChase, 140200, "EHC", true},
    {"EditorMount", idx::kMount, 140192, "EMT", true},
    {"EditorCannon", idx::kCannon, 139981, "EC", false},
    {"EditorFollow", idx::kFollow, 139983, "EF", false},
    {"EditorOpenDoor", idx::kOpenDoor, 140196, "EOD", true},
    {"EditorMove", idx::kMove, 140191, "EM", true},
    {"EditorGetInOut", idx::kGetInOut, 140202, "EGIO", true},
    {"EditorSitOnGround", idx::kSitOnGround, 139986, "ESoG", true},
    {"EditorAppear", idx::kAppear, 139980, "EA", true},
    {"EditorJumpDown", idx::kJumpDown, 140698, "EJmp", true},
    {"EditorLead", idx::kLead, 140198, "ELea", true},
    {"EditorPlayRandomAnims", idx::kPlayRandomAnims, 140188, "EPRA", true},
    {"EditorClimb", idx::kClimb, 140696, "ECmb", true},
    {"EditorMeleeAttack", idx::kMeleeAttack, 140193, "EMA", true},
    {"EditorMovieFight", idx::kMovieFight, 140190, "EMF", true},
    {"EditorLookAt", idx::kLookAt, 140194, "ELA", true},
    {"EditorFly", idx::kFly, 139777, "EF", true},
    {"EditorAttackAircraft", idx::kAttackAircraft, 139982, "EATT(A)", true},
    {"EditorHide", idx::kHide, 140201, "EHD", true},
    {"EditorUse", idx::kUse, 139989, "EU", true},
    {"EditorDuel", idx::kDuel, 140204, "ED", true},
    {"EditorDrive", idx::kDrive, 139984, "EDRV", true},
};
// A new scenario needs its row and this count changed together. The third column repeats the
// number given to ZX_SCENARIO_REGISTER, so the two must stay in step.
static_assert(std::size(kCatalogue) == 33);

bool IsCriticalNow(const IAIActivity* activity) { return activity && activity->IsCritical(); }

}  // namespace

namespace editor_scenarios {

const EditorScenarioEntry* Catalogue(int& count) {
  // The pointer leads to a static table that lives as long as the program, so the caller must not
  // free it; count is its length.
  count = static_cast<int>(std::size(kCatalogue));
  return kCatalogue;
}

const EditorScenarioEntry* Find(const char* className) {
  if (!className) return nullptr;
  // The search goes by the full class name and is case-sensitive. The short name would not do as a
  // key, since EditorFollow and EditorFly share "EF".
  for (const EditorScenarioEntry& entry : kCatalogue)
    if (std::strcmp(entry.name, className) == 0) return &entry;
  return nullptr;
}

bool Blocks(Blocking variant, AIController* controller, int event) {
  if (variant == Blocking::kNever) return false;
  // This variant is settled before the activity is looked at, so it holds back other events even
  // when nothing critical is running.
  if (variant == Blocking::kAllButScenarioEnd) return event != _EV_SCENARIO_END;
  const IAIActivity* activity = controller ? AsActivity(controller->GetCurrActivity()) : nullptr;
  // With no activity the event itself is not examined: two variants hold back everything, the
  // scenario's end included, and the rest let everything through.
  if (!activity)
    return variant == Blocking::kCriticalNoActivityBlocks || variant == Blocking::kCriticalScenarioEndAllowed;
  // An activity that is not critical blocks nothing, and a new editor activity gets through even a
  // critical one. The switch below is thus reached just for critical activities and other events.
  if (!IsCriticalNow(activity) || event == _EV_EDITOR_ACTIVITY) return false;
  switch (variant) {
    case Blocking::kCriticalMicroBehaviorEndAllowed:
      return event != _EV_MICRO_BEHAVIOR_END;
    case Blocking::kCriticalBurningStopAllowed:
      return event != _EV_STOPPED_BURNING;
    case Blocking::kCriticalScenarioEndAllowed:
      return event != _EV_SCENARIO_END;
    // For a critical activity with this variant, _EV_STOPPED_BURNING and _EV_SCENARIO_END pass
    // while _EV_MICRO_BEHAVIOR_END is held back.
    case Blocking::kCriticalBurningStopAndScenarioEndAllowed:
      return event != _EV_STOPPED_BURNING && event != _EV_SCENARIO_END;
    default:
      return true;
  }
}

Task* MakeTaskNamed(const char* className) {
  CRTTI* record = engine::rtti::FindClassByName(className);
  CRTTIObject* made = record ? record->CreateNativeInstance() : nullptr;
  auto* task = dynamic_cast<Task*>(made);
  // An object of some other class is destroyed here, because the caller gets null and could not
  // free it. An unknown class name gives null as well; a task that is returned belongs to the
  // caller.
  if (!task) delete made;
  return task;
}

bool EndConditionHolds(Condition* condition, GameObject* context) {
  // A missing condition counts as fulfilled, so an activity without one is not held up by it.
  return !condition || condition->Evaluate(context);
}

void KeepEnd(AIController* controller, int scenarioIndex) {
  // The end task is created inside the null test, so without a controller there is no task left
  // without an owner.
  if (controller) controller->AppendKeptTask(TaskEditorActivityEnd::ForScenario(scenarioIndex));
}

GameObject* CurrentBehaviorOf(AIController* controller) {
  return controller ? controller->GetCurrentBehavior() : nullptr;
}

void QueueEndAndClose(AIController* controller, int scenarioIndex) {
  if (!controller) return;
  // The end goes in ahead of the terminator that closes the batch. Callers return after this
  // instead of going on to Scenario::Perform, as they do after KeepEnd.
  KeepEnd(controller, scenarioIndex);
  controller->AppendTask(new TaskTerminator());
}

void KeepEndAtWaypoint(AIController* controller, int scenarioIndex) {
  if (!controller) return;
  // The end task is wrapped in a condition, so a batch that stops short of the waypoint finishes
  // without ending the activity and the next batch carries on.
  controller->AppendKeptTask(new TaskConditionalAddTask(TaskEditorActivityEnd::ForScenario(scenarioIndex),
                                                        TaskConditionalAddTask::kAtWaypoint, true));
}

bool IsRepeatedBatch(const AIController* controller, int scenarioIndex) {
  // It compares the scenario index alone, not the activity. A missing controller counts as a first
  // batch.
  return controller && controller->GetPrevScenarioIndex() == scenarioIndex;
}

}  // namespace editor_scenarios

void EditorNone::Perform(AIController* controller) {
  // Nothing is performed here: the movement is finished and the activity ends in the same batch.
  Keep(controller, new TaskGoToFinished(false));
  editor_scenarios::KeepEnd(controller, GetScenarioIndex());
  Scenario::Perform(controller);
}

void EditorCannon::Perform(AIController* controller) {
  // No end task is added, so the cannon's control goes on until something outside this scenario
  // ends it.
  Queue(controller, new TaskCannonControl());
  Scenario::Perform(controller);
}

void EditorGetInOutGatling::Perform(AIController* controller) {
  // MountGun is called while the batch is being built, not queued as a task. If the activity is of
  // another type the call is left out, and the end below still lets the designer's chain move on.
  auto* motion = controller ? dynamic_cast<mt_GetInGatling*>(controller->GetCurrActivity()) : nullptr;
  if (motion)
    controller->MountGun(motion->m_Gatling, -1.0f, dynamic_cast<IGSObject*>(motion->m_ExitCondition),
                         motion->m_Immediate);
  editor_scenarios::KeepEnd(controller, GetScenarioIndex());
  Scenario::Perform(controller);
}

bool EditorGetInOutGatling::BlocksEvent(AIController* controller, int event) {
  // Under this variant a critical activity holds back even the scenario's own end; just a new
  // editor activity gets through.
  return editor_scenarios::Blocks(editor_scenarios::Blocking::kCritical, controller, event);
}

// Getting in is the slide onto the seat and then the seat's object's own
// use, in the steps the object gives; getting out is that use alone.
void EditorGetInOut::Perform(AIController* controller) {
  // The body's state and the kind of motion are checked together: inside with a get-out, or
  // outside with a seat and a get-in. Outside with a seat but some other motion waits first. Any
  // remaining mix, such as a get-in while already inside, falls through to the end task.
  if (!controller) return;
  GameObject* motion = controller->GetCurrActivity();
  SeatInfo* seat = controller->GetVehicleSeat();
  constexpr int kSpeedWalk = 4;
  if (controller->InsideVehicle() && dynamic_cast<mt_GetOut*>(motion)) {
    // Leaving is put off until a notice arrives, so the tasks that follow do not start while the
    // seat still refuses to let its user go.
    if (seat && !seat->CanLeave()) Queue(controller, new TaskWaitForExternalNotice());
    Keep(controller, new TaskMotionStateChange(kSpeedWalk, true, false, -1.0f, true));
    if (seat) Keep(controller, new TaskExecuteExtended(seat->GetOwnerObject()));
    Keep(controller, new TaskEnableHitReaction(true));
  } else if (!controller->InsideVehicle() && seat) {
    if (auto* getIn = dynamic_cast<mt_GetIn*>(motion)) {
      const vec3 entry = seat->GetEnterPosition();
      NewAI* pawn = controller->GetPawn();
      // With a radius of 50 and the body 120 from the entry, this batch just walks and returns
      // before the end task below is added. A later batch that finds the body within 50 does the
      // boarding. An immediate get-in skips the walk whatever the distance.
      if (!getIn->bImmediate && pawn && (pawn->GetWorldPosition() - entry).Length() > seat->GetBeginPosRadius()) {
        Queue(controller, new TaskGoToPos(vec3(), vec3(), entry, 5.0f, -1.0f, false, true, false, true, true));
        Scenario::Perform(controller);
        return;
      }
      // Hit reactions are off from before the slide onto the seat; the get-out branch is what
      // turns them on again.
      Keep(controller, new TaskEnableHitReaction(false));
      Keep(controller, new TaskGetInOut());
      Keep(controller, new TaskExecuteExtended(seat->GetOwnerObject(), getIn->bImmediate));
      if (dynamic_cast<StationaryCannon*>(seat->GetOwner())) Keep(controller, new TaskSetInCannon(true));
    } else {
      Queue(controller, new TaskWait(5.0f, 0, 0.2f));
    }
  }
  editor_scenarios::KeepEnd(controller, GetScenarioIndex());
  Scenario::Perform(controller);
}

// Its own batch end passes too: a batch that only walks the body nearer to
// the seat's entry ends without the end task, and the next batch is what
// takes it on from there.
bool EditorGetInOut::BlocksEvent(AIController* controller, int event) {
  return editor_scenarios::Blocks(editor_scenarios::Blocking::kCriticalBurningStopAndScenarioEndAllowed, controller,
                                  event);
}
