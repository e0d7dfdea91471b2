// The scenarios of a designer's scripted behaviour, which walks its list of
// steps one at a time, and of a staged film fight.
#include <algorithm>
#include <string>

#include "games/RoriRUR/Game/AI/Activities/Behaviors.h"
#include "games/RoriRUR/Game/AI/Activities/ScriptedBehavior.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskReload.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "scripting/LevelScript/Condition.h"
#include "scripting/LevelScript/Control/AIConditions.h"

// Runs two kinds of designer activity, each fetched from the brain with a cast that leaves null
// when another activity is current. The scripted sequence keeps no state here: the brain holds the
// current step and its index, and a call made after a step has finished either enters the next one
// or queues the activity's end. The staged fight works in short batches instead: the first starts
// the animation, and each one aims, reloads if needed and tests the end condition. Steps added
// with Keep are carried out even when something breaks into the batch, which Queue does not
// promise.
ZX_SCENARIO_REGISTER(EditorScripted, Scenario, 140197);
ZX_SCENARIO_REGISTER(EditorMovieFight, Scenario, 140190);

namespace {

// The synchronisation a step's condition waits for: the condition itself,
// or the first one an AND or OR of it lists.
cnd_Synchronized* SynchronizationOf(Condition* condition) {
  // Looks one level deep only: an AND nested inside an OR is not opened. A null condition fails
  // all the casts and gives null, so a step without an enter condition can be passed in as it is.
  if (auto* synchronized = dynamic_cast<cnd_Synchronized*>(condition)) return synchronized;
  const qrv::vector<Condition*>* list = nullptr;
  if (auto* all = dynamic_cast<cnd_AND*>(condition)) list = &all->aAND;
  if (auto* any = dynamic_cast<cnd_OR*>(condition)) list = &any->aOR;
  if (!list) return nullptr;
  for (Condition* entry : *list)
    if (auto* synchronized = dynamic_cast<cnd_Synchronized*>(entry)) return synchronized;
  return nullptr;
}

using editor_scenarios::EndConditionHolds;

}  // namespace

// ---- the scripted sequence ----

void EditorScripted::Perform(AIController* controller) {
  auto* behavior = controller ? dynamic_cast<bhv_Scripted*>(controller->GetCurrActivity()) : nullptr;
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  // A step still runs: it tells the brain when it is done.
  if (!behavior || !pawn || controller->GetCurrMicroBehavior() != controller->GetEndedMicroBehavior()) return;
  const int count = static_cast<int>(behavior->m_MicroBehaviors.size());
  const int index = controller->GetMicroBehaviorIndex();
  // The end condition is read between steps, so one that comes true during a step still lets that
  // step finish. With three steps, index 2 is the last: without a loop the activity ends there,
  // with one it returns to step 0. The test for an empty list also keeps the modulo below from
  // dividing by zero.
  const bool goesOn = behavior->m_EndCondition && !behavior->m_EndCondition->Evaluate(pawn) && count > 0 &&
                      (index != count - 1 || behavior->m_Loop);
  if (!goesOn) {
    Queue(controller, TaskEditorActivityEnd::ForScenario(GetScenarioIndex()));
    return Scenario::Perform(controller);
  }
  const int next = (index + 1) % count;
  MicroBehavior* micro = behavior->m_MicroBehaviors[static_cast<size_t>(next)];
  // The target is chosen anew at the start of each pass through the list, not for each step;
  // without one of its own the activity uses the active enemy.
  if (next == 0) {
    IGSObject* target = behavior->ChooseTarget(pawn->GetWorldPosition());
    controller->SetTarget(target ? target : controller->GetActiveEnemy(), 0);
  }
  // Armed before the step is entered, so the synchronisation already knows its step by then.
  if (cnd_Synchronized* synchronized = SynchronizationOf(micro ? micro->m_EnterCondition : nullptr))
    synchronized->Arm(micro);
  controller->EnterMicroBehavior(micro, next);
}

bool EditorScripted::BlocksEvent(AIController* controller, int event) {
  return editor_scenarios::Blocks(editor_scenarios::Blocking::kCriticalMicroBehaviorEndAllowed, controller, event);
}

// ---- the staged fight ----

void EditorMovieFight::Perform(AIController* controller) {
  auto* behavior = controller ? dynamic_cast<bhv_MovieFight*>(controller->GetCurrActivity()) : nullptr;
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!behavior || !pawn) return Scenario::Perform(controller);
  // Only the first batch starts the animation; a repeated one would otherwise restart it every
  // half second.
  if (!editor_scenarios::IsRepeatedBatch(controller, GetScenarioIndex())) StartMovieFight(controller, behavior);
  IGSObject* target = controller->GetActiveEnemy();
  const auto* destroyable = dynamic_cast<const IDestroyTarget*>(behavior->cTarget);
  // The activity's own target replaces the active enemy until it is destroyed. A target that is
  // not an IDestroyTarget cannot report that and stays in use.
  if (behavior->bTrackTarget && behavior->cTarget && !(destroyable && destroyable->IsDestroyed()))
    target = behavior->cTarget;
  if (target) {
    Keep(controller, new TaskTrackingStart(target, false, false));
    Keep(controller, new TaskSetCanFire(true));
  }
  // Both hands reload together when both are armed, even if only one has run dry.
  if (GetFewestLoadedRounds(*controller) == 0) {
    Keep(controller, new TaskReload(0, false, false, false, 0));
    if (BothHandsArmed(*controller)) Keep(controller, new TaskReload(1, false, false, false, 0));
  }
  // Tested after aiming and reloading are queued, so in the last batch the steps that stop
  // tracking and fire come after those that start them.
  if (EndConditionHolds(behavior->cEndCondition, pawn))
    EndMovieFight(controller, behavior);
  else
    Queue(controller, new TaskWait(0.5f, 0, 0.2f));
  Scenario::Perform(controller);
}

void EditorMovieFight::StartMovieFight(AIController* controller, bhv_MovieFight* behavior) {
  PlayOnElements(controller, behavior->sAnimName, behavior->sAnimatedElements);
}

void EditorMovieFight::EndMovieFight(AIController* controller, bhv_MovieFight* behavior) {
  (void)behavior;
  // Both are kept, so an interrupted ending does not leave the body tracking and allowed to fire.
  Keep(controller, new TaskTrackingStop());
  Keep(controller, new TaskSetCanFire(false));
  Queue(controller, TaskEditorActivityEnd::ForScenario(GetScenarioIndex()));
}

void EditorMovieFight::PlayOnElements(AIController* controller, const qrv::string& animation,
                                      const qrv::string& elements) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!pawn || animation.empty()) return;
  if (elements.empty()) {
    pawn->PlayAnim(animation.c_str(), "", true, 0.0f);
    return;
  }
  const std::string all(elements.c_str());
  size_t from = 0;
  // Empty names are skipped and the last needs no separator. For "a;;b" the pieces are "a",
  // nothing and "b"; the failed search is clipped to the length 4, which moves the start to 5 and
  // ends the loop.
  while (from <= all.size()) {
    const size_t to = std::min(all.find(';', from), all.size());
    const std::string element = all.substr(from, to - from);
    if (!element.empty()) pawn->PlayAnim(animation.c_str(), element.c_str(), true, 0.0f);
    from = to + 1;
  }
}
