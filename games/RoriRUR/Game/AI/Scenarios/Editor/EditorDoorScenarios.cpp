// Opening a door by hand and kicking one out: the body walks to the side of
// the leaf it stands on, faces it and acts, with the door's own animation
// when it has one and the plain use of the door when it has not.
#include <cmath>

#include "games/RoriRUR/Game/AI/Activities/Behaviors.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorDoors.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnimWithOffset.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Props/Doors/DoorRequiredUse.h"

ZX_SCENARIO_REGISTER(EditorOpenDoor, Scenario, 140196);
ZX_SCENARIO_REGISTER(EditorKickDoorOut, Scenario, 140195);

namespace {


// The motion-animation holds of the two, so that one's release never frees
// another's.
constexpr int kOpenHold = 18;
constexpr int kKickHold = 15;
constexpr int kKickSlot = 263;
constexpr float kDefaultKickHalfWidth = 40.0f;
constexpr float kApproachArrival = 15.0f;
constexpr float kKickArrival = 110.0f;
// How far beyond the table's point the body stands off the leaf, along the
// way it faces.
constexpr float kApproachSideShift = 15.0f;

struct DoorAnimRow {
  int slot;
  vec3 offset;
};

// First side by opening case (0, 1, locked), then the second side.
constexpr DoorAnimRow kDoorAnims[6] = {
    {264, {-70.0f, 0.0f, -55.0f}}, {266, {-97.0f, 0.0f, -55.0f}}, {268, {-70.0f, 0.0f, -55.0f}},
    {265, {70.0f, 0.0f, -55.0f}},  {267, {97.0f, 0.0f, -55.0f}},  {269, {70.0f, 0.0f, -55.0f}},
};

NewAIHumanData* HumanDataOf(NewAI& pawn) { return dynamic_cast<NewAIHumanData*>(pawn.GetAIData()); }

bool HasSlot(NewAI& pawn, int slot) { return pawn.GetSlotAnimLength(slot) > 0.0f; }

}  // namespace

namespace editor_doors {

bool StandsOnFirstSide(const vec3& pawn, const vec3& door, const vec3& forward) {
  const vec3 behind = door - forward * 100.0f;
  return (pawn.x - door.x) * (behind.z - door.z) - (pawn.z - door.z) * (behind.x - door.x) > 0.0f;
}

int DoorAnimIndex(bool firstSide, EOpenDirection direction, bool locked) {
  int opening = direction == EOpenDirection::CLOCKWISE ? 1 : 0;
  if (firstSide && direction != EOpenDirection::AUTO) opening = 1 - opening;
  if (locked) opening = 2;
  return opening + (firstSide ? 0 : 3);
}

int DoorAnimSlot(int index) { return index >= 0 && index < 6 ? kDoorAnims[index].slot : -1; }

vec3 DoorApproachOffset(int index) { return index >= 0 && index < 6 ? kDoorAnims[index].offset : vec3(); }

float KickHalfWidth(DoorRequiredUse& door) {
  const int wing = door.GetElementID("door_wing");
  vec3 low, high;
  if (wing < 0 || !door.GetElementBox(wing, low, high)) return kDefaultKickHalfWidth;
  return 0.5f * std::fabs(high.x - low.x);
}

}  // namespace editor_doors

// ---- opening by hand ----

bool EditorOpenDoor::BlocksEvent(AIController* controller, int event) {
  return editor_scenarios::Blocks(editor_scenarios::Blocking::kCriticalScenarioEndAllowed, controller, event);
}

void EditorOpenDoor::Perform(AIController* controller) {
  auto* behavior = editor_scenarios::BehaviorOf<bhv_OpenDoor>(controller);
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  auto* door = behavior ? dynamic_cast<DoorRequiredUse*>(behavior->m_Door) : nullptr;
  if (!pawn || !door) return Scenario::Perform(controller);
  // A door that will swing shut again is still the body's business.
  if (door->IsOpened() && !door->IsCloseRequested()) return editor_scenarios::QueueEndAndClose(controller, GetScenarioIndex());
  if (door->GetDoorState() != DoorRequiredUse::STATE_CLOSED) {
    // Still swinging: face its handle and look again in a moment.
    Queue(controller, new TaskGoToFinished(true));
    const int handle = door->GetElementID("handle");
    Queue(controller, new TaskTurnAtPos(handle >= 0 ? door->GetElementWorldPos(handle) : door->GetWorldPosition(), -1.0f,
                                        false));
    Queue(controller, new TaskWait(0.5f, 0, 0.2f));
    return Scenario::Perform(controller);
  }
  if (NewAIHumanData* data = HumanDataOf(*pawn)) data->OpenDoorObject = door;
  const bool first = editor_doors::StandsOnFirstSide(pawn->GetWorldPosition(), door->GetWorldPosition(),
                                                     door->GetForwardVector());
  const vec3 left = first ? door->GetLeftVector() : door->GetLeftVector() * -1.0f;
  const int index = editor_doors::DoorAnimIndex(first, door->eOpenDirection, door->bLocked);
  const vec3 approach = door->PointLocalToWorld(editor_doors::DoorApproachOffset(index)) + left * kApproachSideShift;
  Queue(controller, new TaskGoToPos(vec3(), vec3(), approach, -1.0f, kApproachArrival, false, true, false, true, false));
  Queue(controller, new TaskEnableUpdateMotionAnim(2, kOpenHold));
  Queue(controller, new TaskTrackingStop());
  Queue(controller, new TaskTurnAtDir(left, true, -1.0f, true, 0.0f));
  const int slot = editor_doors::DoorAnimSlot(index);
  if (HasSlot(*pawn, slot)) {
    Queue(controller, new TaskSetAnimMorphTime(0.2f, false, true));
    Queue(controller, new TaskPlayAnimWithOffset(slot, 1, 4, 1.0f, 1.0f, 1.0f, false));
  } else {
    // Away from the body, or the leaf swings into the one who opens it.
    auto* open = new TaskOpenDoor(door);
    open->m_UseValue = door->GetOpenDirectionFor(pawn);
    Queue(controller, open);
    Queue(controller, new TaskWait(0.5f, 0, 0.2f));
  }
  Keep(controller, new TaskEnableUpdateMotionAnim(0, kOpenHold));
  editor_scenarios::QueueEndAndClose(controller, GetScenarioIndex());
}

// ---- kicking out ----

void EditorKickDoorOut::Perform(AIController* controller) {
  auto* behavior = editor_scenarios::BehaviorOf<bhv_KickDoorOut>(controller);
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  auto* door = behavior ? dynamic_cast<DoorRequiredUse*>(behavior->m_Door) : nullptr;
  if (!pawn || !door) return Scenario::Perform(controller);
  if (!door->IsOpened()) {
    const vec3 kick = door->GetWorldPosition() - door->GetForwardVector() * editor_doors::KickHalfWidth(*door);
    if (NewAIHumanData* data = HumanDataOf(*pawn)) data->KickDoorObject = door;
    Queue(controller, new TaskGoToPos(vec3(), vec3(), kick, -1.0f, kKickArrival, false, true, true, true, false));
    Queue(controller, new TaskTrackingStop());
    Queue(controller, new TaskEnableUpdateMotionAnim(2, kKickHold));
    Queue(controller, new TaskTurnAtPos(kick, -1.0f, true));
    if (HasSlot(*pawn, kKickSlot)) {
      Queue(controller, new TaskSetAnimMorphTime(0.2f, false, true));
      Queue(controller, new TaskPlayAnimWithOffset(kKickSlot, 1, 4, -1.0f, 1.0f, 1.0f, false));
      Queue(controller, new TaskGoToFinished(true));
    } else {
      Queue(controller, new TaskKickDoorOut(door));
      Queue(controller, new TaskWait(0.5f, 0, 0.2f));
    }
  }
  Keep(controller, new TaskEnableUpdateMotionAnim(0, kKickHold));
  editor_scenarios::QueueEndAndClose(controller, GetScenarioIndex());
}
