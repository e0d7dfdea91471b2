// Animations and looks at a waypoint: one animation (bent onto a position
// object when asked), random idles, sitting down for a while, aiming and
// looking at an object until the end condition holds.
#include <vector>

#include "games/RoriRUR/Game/AI/Activities/Behaviors.h"
#include "games/RoriRUR/Game/AI/Animation/AnimObject.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorAnimations.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskBodySettings.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnim.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnimWithOffset.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "scripting/LevelScript/Condition.h"

ZX_SCENARIO_REGISTER(EditorPlayAnim, Scenario, 140189);
ZX_SCENARIO_REGISTER(EditorPlayRandomAnims, Scenario, 140188);
ZX_SCENARIO_REGISTER(EditorSitOnGround, Scenario, 139986);
ZX_SCENARIO_REGISTER(EditorAimAt, Scenario, 139979);
ZX_SCENARIO_REGISTER(EditorLookAt, Scenario, 140194);

namespace editor_anims {

using editor_scenarios::Blocking;

// The motion-animation holds of each scenario, so that one's release never
// frees another's.
constexpr int kPlayAnimHold = 17;
// The number in the step that takes a hold (first argument 2) must be the one in the step that
// releases it (first argument 0). The single animation and the random idles share the hold above.
constexpr int kSitHold = 25;
constexpr int kLookHold = 16;
constexpr int kLookSpeedWalk = 4;

using editor_scenarios::BehaviorOf;
using editor_scenarios::EndConditionHolds;
using editor_scenarios::QueueEndAndClose;

// A missing set gives -1. Callers choose between set and name by the set pointer, so the -1 is
// never used as a slot to play.
int SlotOf(const AnimsSet* set) { return set ? set->GetSequence() : -1; }

// Builds the play task from two independent choices: an animation from the set wins over the one
// given by name, and an end condition that is a game object wins over the play count. The caller
// may still set a target position or direction on the result before queueing it.
TaskPlayAnimWithOffset* MakePlay(const bhv_PlayAnimation& behavior) {
  const int options = (behavior.bNoMorph ? TaskPlayAnim::kZeroMorphTime : 0) |
                      (behavior.bBackToLastLoop ? TaskPlayAnim::kPlayFlag : 0);
  // Null both when no end condition is set and when it is not an IGSObject; nCount then decides
  // how long the animation plays.
  auto* stop = dynamic_cast<IGSObject*>(behavior.cEndCondition);
  const int slot = SlotOf(behavior.cAnimFromSet);
  if (behavior.cAnimFromSet)
    return stop ? new TaskPlayAnimWithOffset(slot, stop, options)
                : new TaskPlayAnimWithOffset(slot, behavior.nCount, options, -1.0f, 1.0f);
  const char* name = behavior.sAnimName.c_str();
  return stop ? new TaskPlayAnimWithOffset(name, stop, options) : new TaskPlayAnimWithOffset(name, behavior.nCount, options, 1.0f);
}

// The physics type the body returns to after the animation.
int RestoredPhysicsType(NewAI& pawn) {
  // A saved type of 0 or more wins, and a negative one means none was saved. A saved 3 gives 3; a
  // saved -1, or a pawn without human data, gives the type the pawn has now.
  const auto* data = dynamic_cast<const NewAIHumanData*>(pawn.GetAIData());
  return data && data->SavedPhysicsType >= 0 ? data->SavedPhysicsType : pawn.GetPhysicsType();
}

}  // namespace editor_anims

using namespace editor_anims;

// ---- one animation ----

bool EditorPlayAnim::BlocksEvent(AIController* controller, int event) {
  return editor_scenarios::Blocks(Blocking::kCriticalNoActivityBlocks, controller, event);
}

void EditorPlayAnim::Perform(AIController* controller) {
  auto* behavior = BehaviorOf<bhv_PlayAnimation>(controller);
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  // Without a behavior or a body no steps are added, but the base class is still called.
  if (!behavior || !pawn) return Scenario::Perform(controller);
  Queue(controller, new TaskTrackingStop());
  Queue(controller, new TaskEnableUpdateMotionAnim(2, kPlayAnimHold));
  Queue(controller, new TaskSetCanFire(false));
  // Stays null when the object is missing or has no placement in the world. The turn, the position
  // and the rotation below all depend on it, so the animation then plays where the body stands.
  auto* position = dynamic_cast<IControlObject*>(behavior->cPositionObject);
  if (position && behavior->bTurnAtPositionObject)
    Queue(controller, new TaskTurnAtObject(behavior->cPositionObject, 2, !behavior->bWaitForTurnEnd, 0.0f));
  // Read while planning, before the step that sets type 0 gets to run, and stored in the kept step
  // below. Read after that step, it could return the 0 that the animation itself set.
  const int physicsType = RestoredPhysicsType(*pawn);
  if (behavior->m_DisablePhysics) Queue(controller, new TaskSetPhysicsType(0));
  if (TaskPlayAnimWithOffset* play = MakePlay(*behavior)) {
    if (position && behavior->bTakePosition) play->SetTargetPosition(position->GetWorldPosition());
    if (position && behavior->bTakeRotation) {
      // Height is dropped: the animation is bent to a heading on the ground plane, even when the
      // position object is tilted.
      const vec3 z = position->GetForwardVector();
      play->SetTargetDirection(z.x, z.z);
    }
    Queue(controller, play);
  }
  // Kept, so physics comes back even when an event cuts the animation short.
  if (behavior->m_DisablePhysics) Keep(controller, new TaskSetPhysicsType(physicsType));
  // Kept for the same reason as the physics step: the motion animations would otherwise stay held
  // after an interrupted animation.
  Keep(controller, new TaskEnableUpdateMotionAnim(0, kPlayAnimHold));
  // Added after the restoring steps, so the end of the activity comes once physics and motion
  // animations are back.
  editor_scenarios::KeepEnd(controller, GetScenarioIndex());
  Scenario::Perform(controller);
}

// ---- random idles ----

bool EditorPlayRandomAnims::BlocksEvent(AIController* controller, int event) {
  return editor_scenarios::Blocks(Blocking::kCriticalNoActivityBlocks, controller, event);
}

void EditorPlayRandomAnims::Perform(AIController* controller) {
  auto* behavior = BehaviorOf<bhv_PlayRandomAnim>(controller);
  if (!behavior) return;
  Queue(controller, new TaskTrackingStop());
  Queue(controller, new TaskSetCanFire(false));
  Queue(controller, new TaskEnableUpdateMotionAnim(2, kPlayAnimHold));
  // The task gets a list of its own, but the entries are still the behavior's AnimObject pointers;
  // the animations themselves are not copied.
  Queue(controller, new TaskPlayRandomAnims(std::vector<AnimObject*>(behavior->aAnims.begin(), behavior->aAnims.end())));
  Keep(controller, new TaskEnableUpdateMotionAnim(0, kPlayAnimHold));
  Scenario::Perform(controller);
}

// ---- sitting ----

bool EditorSitOnGround::BlocksEvent(AIController* controller, int event) {
  return editor_scenarios::Blocks(Blocking::kCriticalNoActivityBlocks, controller, event);
}

// Sits the body down, loops the sitting animation and stands it up again. Getting up and undoing
// the settings are kept steps, so a body disturbed while sitting still goes through them.
void EditorSitOnGround::Perform(AIController* controller) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  auto* behavior = BehaviorOf<bhv_SitOnGround>(controller);
  // An alarmed body does not sit down; the activity is ended and closed instead. Asking for the
  // alarm level is sound here because a pawn that is not null implies a controller that is not
  // null.
  if (!pawn || !behavior || controller->GetAlarmLevel() != 0) {
    if (controller) QueueEndAndClose(controller, GetScenarioIndex());
    return;
  }
  const int disablePhysics = static_cast<int>(behavior->cDisablePhysics);
  Queue(controller, new TaskGoToFinished(false));
  Queue(controller, new TaskTrackingStop());
  Queue(controller, new TaskSetCanFire(false));
  // Switched off for the whole time on the ground and switched on again by a kept step once the
  // body has stood up.
  Queue(controller, new TaskEnableHitReaction(false));
  Queue(controller, new TaskEnableUpdateMotionAnim(2, kSitHold));
  // A body already sitting skips the turn, the sit-down animation and the marking, so running the
  // scenario again goes straight to the loop.
  if (!controller->IsSitting()) {
    if (auto* seat = dynamic_cast<IControlObject*>(behavior->cSitPositionObject))
      Queue(controller, new TaskTurnAtDir(seat->GetForwardVector(), false, -1.0f, false, 0.0f));
    if (!behavior->sSitDownAnimName.empty())
      Keep(controller, new TaskPlayAnim(behavior->sSitDownAnimName.c_str(), 1, 0, 1.0f));
    // Comes after the sit-down animation, so the body counts as sitting once it is down. Both
    // steps are kept, so an event can't leave it on the ground without the mark.
    Keep(controller, new TaskSetSitting(true, disablePhysics));
  }
  const bool bySlot = behavior->cAnimFromSet != nullptr;
  const int slot = SlotOf(behavior->cAnimFromSet);
  const char* name = behavior->sAnimName.c_str();
  // Measured from the same source the loop plays from, slot or name, because the count below is
  // derived from this length.
  const float length = bySlot ? pawn->GetSlotAnimLength(slot) : pawn->GetAnimLength(name);
  auto* stop = dynamic_cast<IGSObject*>(behavior->cEndCondition);
  // An animation with no length gives no loop, which also keeps the division below from dividing
  // by zero.
  if (length > 0.0f) {
    Task* loop = nullptr;
    // A duration of -1 means none was set. A set duration wins over the end object; with neither,
    // the loop is endless; with an end object alone, the loop is tied to that object.
    if (behavior->fSitDuration != -1.0f || !stop) {
      // The fraction is cut off, so the body sits for whole loops and no longer than asked: a
      // duration of 20 with a clip of 6 gives 3 loops, 18 in all.
      const int count = behavior->fSitDuration != -1.0f ? static_cast<int>(behavior->fSitDuration / length) : kEndlessCount;
      loop = bySlot ? new TaskPlayAnim(slot, count, 0, -1.0f, 1.0f) : new TaskPlayAnim(name, count, 0, 1.0f);
    } else {
      loop = bySlot ? new TaskPlayAnim(slot, stop, 0) : new TaskPlayAnim(name, stop, 0);
    }
    Queue(controller, loop);
  }
  if (!behavior->sStandUpAnimName.empty())
    Keep(controller, new TaskPlayAnim(behavior->sStandUpAnimName.c_str(), 1, 0, 0.75f));
  // The undoing steps follow the stand-up animation, so the motion animations stay held and hits
  // get no reaction until the body is on its feet.
  Keep(controller, new TaskEnableUpdateMotionAnim(0, kSitHold));
  Keep(controller, new TaskEnableHitReaction(true));
  // The second argument depends on how the body sat down: a cDisablePhysics of 1 gives 2 here, and
  // other values give 0.
  Keep(controller, new TaskSetSitting(false, disablePhysics == 1 ? 2 : 0));
  editor_scenarios::KeepEnd(controller, GetScenarioIndex());
  Scenario::Perform(controller);
}

// ---- aiming ----

void EditorAimAt::Perform(AIController* controller) {
  // One call plans a short stretch of aiming that closes with a brief wait. The end condition is
  // read at the start of each call and not during the steps, so aiming lasts as long as the
  // scenario is performed again.
  auto* behavior = BehaviorOf<bhv_AimAt>(controller);
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!behavior || !pawn) return Scenario::Perform(controller);
  IGSObject* target = behavior->cTarget;
  // Queued ahead of the end test, so even the call that finishes the activity first turns the body
  // to its target.
  if (target) Queue(controller, new TaskTurnAtObject(target, 2, true, 0.0f));
  if (EndConditionHolds(behavior->cEndCondition, pawn)) {
    Keep(controller, new TaskTrackingStop());
    editor_scenarios::KeepEnd(controller, GetScenarioIndex());
    return Scenario::Perform(controller);
  }
  // Read once, while planning, so that the step raising the level and the one putting it back go
  // together. A body already alarmed keeps its own level throughout.
  const bool calm = controller->GetAlarmLevel() == 0;
  if (calm) Queue(controller, new TaskSetAlarmLevel(1));
  Queue(controller, new TaskSetCanFire(false));
  if (target)
    Queue(controller, new TaskTrackingStart(target, false, true));
  else
    Queue(controller, new TaskTrackingStop());
  if (behavior->cLoopAnimFromSet)
    Queue(controller, new TaskPlayAnim(SlotOf(behavior->cLoopAnimFromSet), -1, TaskPlayAnim::kEndWhenLoopStarts, -1.0f, 1.0f));
  else if (!behavior->sLoopAnimName.empty())
    Queue(controller, new TaskPlayAnim(behavior->sLoopAnimName.c_str(), -1, TaskPlayAnim::kEndWhenLoopStarts, 1.0f));
  Queue(controller, new TaskWait(0.1f, 0, 0.1f));
  if (calm) Queue(controller, new TaskSetAlarmLevel(0));
  Scenario::Perform(controller);
}

// ---- looking ----

void EditorLookAt::Perform(AIController* controller) {
  auto* behavior = controller ? dynamic_cast<bhv_LookAt*>(controller->GetCurrActivity()) : nullptr;
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!behavior || !pawn) return Scenario::Perform(controller);
  // A forced loop animation changes the plan throughout: the body gets no walk state, the turn
  // uses another mode, and the motion hold is released under other conditions.
  const bool looped = !behavior->sForcedLoopAnimName.empty();
  IGSObject* target = behavior->cTarget;
  Queue(controller, new TaskGoToFinished(!looped));
  if (behavior->bForceTurnToDest && target) Queue(controller, new TaskTurnAtObject(target, looped ? 1 : 0, false, 0.0f));
  // A riding body is left out, as is one with a forced loop: neither is given the walking motion
  // state.
  if (!looped && !pawn->IsRiding()) {
    Keep(controller, new TaskEnableUpdateMotionAnim(0, kLookHold));
    Queue(controller, new TaskMotionStateChange(kLookSpeedWalk, true, true, -1.0f, true));
  }
  // When the look is over, tracking stops before the end step, so the head does not stay on the
  // target after the activity has closed.
  if (EndConditionHolds(behavior->cEndCondition, pawn)) {
    Keep(controller, new TaskTrackingStop());
    editor_scenarios::KeepEnd(controller, GetScenarioIndex());
    return Scenario::Perform(controller);
  }
  Queue(controller, new TaskSetCanFire(false));
  // The forced loop starts once: a later batch finds this scenario before it.
  if (looped && !editor_scenarios::IsRepeatedBatch(controller, GetScenarioIndex()) && !behavior->bForceTurnToDest)
    Queue(controller, new TaskPlayAnim(behavior->sForcedLoopAnimName.c_str(), -1, TaskPlayAnim::kEndWhenLoopStarts, 1.0f));
  // A body that is already tracking passes its present flag on, so repeated calls leave it
  // unchanged; a fresh look starts with true.
  const bool first = pawn->IsTracking() ? pawn->GetTrackingFlag() : true;
  if (target)
    Queue(controller, new TaskTrackingStart(target, first, behavior->bLookCanTurn));
  else
    Queue(controller, new TaskTrackingStop());
  // Spaces out the checks, since the end condition is looked at again when the scenario is next
  // performed.
  Queue(controller, new TaskWait(0.5f, 0, 0.2f));
  if (looped && behavior->bForceTurnToDest) Keep(controller, new TaskEnableUpdateMotionAnim(0, kLookHold));
  Scenario::Perform(controller);
}
