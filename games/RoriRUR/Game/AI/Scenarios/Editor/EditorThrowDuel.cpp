// The level designer's throws and duels: a stick of dynamite at one of the
// activity's targets, a lamp at its target, and a gunman standing ready for
// the duel until it starts.
#include <algorithm>
#include <limits>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Activities/Behaviors.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimationsHuman.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskReload.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnim.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskThrowing.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "scripting/LevelScript/Condition.h"

// Builds one batch for each of three activities: a dynamite throw, a lamp throw and a duel. Both
// throws turn the body first, then keep every later step, so that whatever they switch on or hold
// is released again and the activity ends after the throw. The duel queues its steps without
// keeping them, because it only prepares the gunman and then holds him until something else takes
// over. In all three, a brain whose current behaviour is of another class gets a batch with
// nothing but the terminator.
ZX_SCENARIO_REGISTER(EditorThrowGrenade, Scenario, 139987);
ZX_SCENARIO_REGISTER(EditorThrowLamp, Scenario, 139988);
ZX_SCENARIO_REGISTER(EditorDuel, Scenario, 140204);

namespace editor_throw_duel {

// The update of the motion animation each throw runs with, and the index it
// is kept under while the throw runs.
constexpr int kMotionAnimHeld = 2;
constexpr int kMotionAnimFree = 0;
constexpr int kGrenadeMotionIndex = 10;
constexpr int kLampMotionIndex = 9;
constexpr int kTurnMotionAnim = 2;
constexpr float kWaitInterval = 0.2f;
// The duel's logic takes the gunman over long before this runs out.
constexpr float kDuelHold = 3600000.0f;
constexpr int kDuelIdleOptions = 4;

using editor_scenarios::EndConditionHolds;

// Squared distances sort in the same order as real ones, so the search for the nearest target
// needs no square root.
float DistanceSquaredBetween(const vec3& a, const vec3& b) { return Dot(a - b, a - b); }

}  // namespace editor_throw_duel

using namespace editor_throw_duel;

// ---- dynamite ----

IGSObject* EditorThrowGrenade::ChooseTarget(AIController* controller) {
  auto* throwing = controller ? dynamic_cast<bhv_ThrowGrenade*>(controller->GetCurrentBehavior()) : nullptr;
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!throwing || !pawn) return nullptr;
  std::vector<IControlObject*> candidates;
  if (throwing->cTarget) candidates.push_back(throwing->cTarget);
  for (IDestroyTarget* target : throwing->aTargets) {
    // An entry without a position in the world cannot be aimed at or measured, so it is left out.
    if (auto* placed = dynamic_cast<IControlObject*>(target)) candidates.push_back(placed);
  }
  if (candidates.empty()) return nullptr;
  // The thrower's own stream: a throw moves nothing else the level draws.
  RandomStream stream(pawn->GetStableSeed());
  // A single target and a list of three make four candidates with one chance each; a target named
  // in both places counts twice. The stream is built afresh on each call, so the same seed and the
  // same candidates give the same choice again.
  IControlObject* chosen = candidates[static_cast<size_t>(stream.Int(static_cast<int32_t>(candidates.size())))];
  if (throwing->bChooseNearestTarget) {
    float nearest = std::numeric_limits<float>::max();
    for (IControlObject* candidate : candidates) {
      const float d = DistanceSquaredBetween(candidate->GetWorldPosition(), pawn->GetWorldPosition());
      // The strict comparison lets the earlier candidate win a tie, so the single target goes
      // before the list.
      if (d < nearest) {
        nearest = d;
        chosen = candidate;
      }
    }
  }
  return dynamic_cast<IGSObject*>(chosen);
}

void EditorThrowGrenade::Perform(AIController* controller) {
  auto* throwing = controller ? dynamic_cast<bhv_ThrowGrenade*>(controller->GetCurrentBehavior()) : nullptr;
  if (!throwing) return Scenario::Perform(controller);
  IGSObject* target = ChooseTarget(controller);
  Queue(controller, new TaskTurnAtObject(target, kTurnMotionAnim, true, 0.0f));
  // This hold and the release below must use the same index, and both are kept so that an
  // interrupted throw does not leave the motion animation held.
  Keep(controller, new TaskEnableUpdateMotionAnim(kMotionAnimHeld, kGrenadeMotionIndex));
  Keep(controller, new TaskTrackingStart(target, false, true));
  Keep(controller, new TaskThrowGrenade(target, throwing->fHeight));
  // The designer's delay runs before the motion animation is released and before the activity
  // ends.
  Keep(controller, new TaskWait(throwing->fDelayAfterThrow, 0, kWaitInterval));
  Keep(controller, new TaskEnableUpdateMotionAnim(kMotionAnimFree, kGrenadeMotionIndex));
  editor_scenarios::KeepEnd(controller, GetScenarioIndex());
  Scenario::Perform(controller);
}

// ---- lamps ----

void EditorThrowLamp::Perform(AIController* controller) {
  auto* throwing = controller ? dynamic_cast<bhv_ThrowLamp*>(controller->GetCurrentBehavior()) : nullptr;
  if (!throwing) return Scenario::Perform(controller);
  IGSObject* target = dynamic_cast<IGSObject*>(throwing->cTarget);
  Queue(controller, new TaskTurnAtObject(target, kTurnMotionAnim, false, 0.0f));
  Keep(controller, new TaskEnableUpdateMotionAnim(kMotionAnimHeld, kLampMotionIndex));
  // Only an actor is tracked; for other targets the turn above is all the aiming done before the
  // throw.
  if (dynamic_cast<BrimelActor*>(target)) Keep(controller, new TaskTrackingStart(target, false, true));
  // Hit reactions are off just for the throw itself. The step that turns them on again is kept as
  // well, or a broken batch could leave the body without them.
  Keep(controller, new TaskEnableHitReaction(false));
  Keep(controller, new TaskThrowLamp(target, throwing->fHeight, throwing->bLampLighted));
  Keep(controller, new TaskEnableHitReaction(true));
  Keep(controller, new TaskEnableUpdateMotionAnim(kMotionAnimFree, kLampMotionIndex));
  editor_scenarios::KeepEnd(controller, GetScenarioIndex());
  Scenario::Perform(controller);
}

// ---- the duel ----

float EditorDuel::GetDrawWait(AIController* controller, float startDelay) {
  // Outside a single-player module the start counts as 0, so the wait is whatever the delays still
  // exceed the level's time by, often nothing.
  const auto* module = controller ? dynamic_cast<const BrimelModuleSingle*>(controller->GetLevel()) : nullptr;
  const float start = module ? module->GetDuelStartTime() : 0.0f;
  const float now = controller ? static_cast<float>(controller->GetTime()) : 0.0f;
  // Each gunman draws after a delay of his own past the duel's start.
  const auto* gunman = controller ? dynamic_cast<const NewAIHuman*>(controller->GetPawn()) : nullptr;
  const float own = gunman ? gunman->GetDuelDelay() : 0.0f;
  // With a duel starting at 100, delays of 0.5 and 0.3 and the time at 98, the wait is 2.8
  // seconds; at 101 the sum is -0.2 and the gunman draws at once.
  return std::max(0.0f, startDelay + start + own - now);
}

void EditorDuel::Perform(AIController* controller) {
  auto* duel = controller ? dynamic_cast<bhv_Duel*>(controller->GetCurrentBehavior()) : nullptr;
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!duel || !pawn) return Scenario::Perform(controller);
  // A duel without an end condition counts as finished and ends in its first batch.
  if (EndConditionHolds(duel->cEndCondition, pawn)) {
    Keep(controller, new TaskTrackingStop());
    editor_scenarios::KeepEnd(controller, GetScenarioIndex());
    return Scenario::Perform(controller);
  }
  // Fire is forbidden before anything else, so the gunman cannot shoot while he waits for the
  // draw.
  Queue(controller, new TaskSetCanFire(false));
  Queue(controller, new TaskReload(0, true, true, true, 0));
  Queue(controller, new TaskSetShotDeviationMult(0.0f));
  // The second weapon is reloaded directly while the batch is being built, not as a queued step,
  // and only when both hands hold a weapon.
  if (pawn->GetHandWeapon(0) && pawn->GetHandWeapon(1)) controller->ReloadWeapon(1);
  if (duel->cTarget) Queue(controller, new TaskTurnAtObject(duel->cTarget, kTurnMotionAnim, false, 0.0f));
  Queue(controller, new TaskPlayAnim(GetRandomAnimVariant(A_DUEL_IDLE1), -1, kDuelIdleOptions, -1.0f, 1.0f));
  // The wait is worked out when the batch is built, from the level's time at that moment.
  Queue(controller, new TaskWait(GetDrawWait(controller, duel->GetStartDelay()), 0, kWaitInterval));
  Queue(controller, new TaskStartDuel());
  // A thousand hours: the hold keeps the terminator from being reached, since a new batch would
  // reload, play the idle and start the duel again.
  Queue(controller, new TaskWait(kDuelHold, 0, kWaitInterval));
  Scenario::Perform(controller);
}
