/*
 * Runs lists of level-script actions as linked chains. A list run first links its actions through
 * m_Next, then invokes the head, and from there each step passes control on, either inside the
 * same call or through a timed call. An action tests its condition, does its work now or after
 * fDelay, and hands over by rules its class can change: ActionWait may hold the chain until its
 * work is finished, and act_Wait exists only to delay it. Because steps can start further lists,
 * nested runs share one depth counter. Links are rebuilt at each run, yet also saved, so that a
 * chain caught between two steps can go on after a load.
 */
#include "scripting/LevelScript/Action.h"

#include <cmath>
#include <string>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/object_manager.h"
#include "scripting/LevelScript/Condition.h"

// Statics in one source file are initialised from top to bottom, so this class record exists
// before the method records below that point at it.
CRTTIGameScript<Action> Action::s_RTTI("Action", Action::kClassId, &Action::RegisterFields, &GameObject::s_RTTI);

void Action::RegisterFields() {
  s_RTTI.SetFlags(kBaseClassFlag);
  RTTIFields<Action> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&Action::fDelay, "fDelay",
                                "f:EDIT;e:CHECK_STATUS;d:Delay of condition evaluation and possible action execution;");
  fields.Value<CRTTIFieldBool>(&Action::bDelayWaits, "bDelayWaits",
                               "f:EDIT;d:When set to true delay will stop any actions from next on action list;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Pointer<Condition>(&Action::cCondition, Condition::s_RTTI, "cCondition",
                            "f:EDIT;d:If condition will be true action will be executed;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

const CRTTIVoidMethod g_ActionInvokeActionWithDelayMethod(&Action::s_RTTI, "InvokeActionWithDelay",
                                                          &ScriptMethod<Action, &Action::InvokeActionWithDelay>);
// A pointer to a virtual member still dispatches dynamically, so this one record reaches the
// InvokeAction override of the subclass it is called on.
const CRTTIVoidMethod g_ActionInvokeActionMethod(&Action::s_RTTI, "InvokeAction",
                                                 &ScriptMethod<Action, &Action::InvokeAction>);
const CRTTIVoidMethod g_ActionInvokeMethod(&Action::s_RTTI, "Invoke", &ScriptMethod<Action, &Action::Invoke>);
const CRTTIVoidMethod g_ActionInvokeNextMethod(&Action::s_RTTI, "InvokeNext",
                                               &ScriptMethod<Action, &Action::InvokeNext>);

// Each non-null action is linked to the next non-null one; the first is the head.
Action* LinkActionChain(const ActionList& actions) {
  // Nulls leave no gap: {null, A, null, B} gives head A, A linked to B and B to null.
  Action* head = nullptr;
  Action* previous = nullptr;
  for (Action* action : actions) {
    if (!action) continue;
    if (previous) previous->m_Next = action;
    if (!head) head = action;
    previous = action;
  }
  // The last action may still carry a link from an earlier run or another list; without this reset
  // the chain would run on into it.
  if (previous) previous->m_Next = nullptr;
  return head;
}

namespace {
// One count for all actions together, raised and lowered by NestedActionRun. Steps started by a
// timer count only the runs open at that moment.
int g_NestedActionRuns = 0;
}  // namespace

// Entry needs a count below kMaxDepth, so 64 runs may be open at once and the 65th is refused.
// With countOnly the action's own mark is neither tested nor set. A refused run changes neither
// the count nor the mark, which still belongs to the outer run.
NestedActionRun::NestedActionRun(Action* action, const char* what, bool countOnly) {
  const bool self = !countOnly && action->m_NestedRunActive;
  if (!self && g_NestedActionRuns < kMaxDepth) {
    m_Entered = true;
    ++g_NestedActionRuns;
    m_Marked = !countOnly;
    if (!m_Marked) return;
    m_Action.Set(action);
    action->m_NestedRunActive = true;
    return;
  }
  if (action->m_NestedRunRefusalLogged) return;
  action->m_NestedRunRefusalLogged = true;
  CrashLogWarning("[%s] %s: %s; the run is refused\n", what, action->GetName(),
                  self ? "started again inside its own run" : "action runs nested too deep");
}

// Undoes just what the constructor did: nothing for a refused run, the count alone for a countOnly
// run. The mark is cleared through the live reference, since the action may have been deleted
// during its own work.
NestedActionRun::~NestedActionRun() {
  if (!m_Entered) return;
  --g_NestedActionRuns;
  if (!m_Marked) return;
  if (Action* action = m_Action.Get()) action->m_NestedRunActive = false;
}

bool RunActionChain(const ActionList& actions) {
  Action* head = LinkActionChain(actions);
  if (!head) return false;
  NestedActionRun run(head, "RunActionChain", true);
  // The result tells whether the list held an action, not whether it ran, so a refused run still
  // answers true.
  if (run.Refused()) return true;
  head->Invoke();
  return true;
}

bool RunActionChainWithParam(const ActionList& actions, GameObject* instigator) {
  Action* head = LinkActionChain(actions);
  // Every action gets the instigator before the head is invoked, because later steps may run
  // inside that very call.
  for (Action* action : actions) {
    if (action) action->SetInstigator(instigator);
  }
  if (!head) return false;
  NestedActionRun run(head, "RunActionChainWithParam", true);
  if (run.Refused()) return true;
  head->Invoke();
  return true;
}

bool Action::IsConditionMet() { return !cCondition || cCondition->Evaluate(nullptr); }

void Action::Invoke() {
  InvokeIfConditionMet();
  InvokeNext();
}

// The condition is tested now, before the wait, and not again when the timer fires. With fDelay 3
// an action whose condition holds at this moment does its work 3 seconds later even if the
// condition has failed by then.
void Action::InvokeIfConditionMet() {
  if (!IsConditionMet()) return;
  if (fDelay == 0.0f) {
    InvokeAction();
    return;
  }
  CallMethodIn(&g_ActionInvokeActionWithDelayMethod, fDelay);
}

void Action::InvokeActionWithDelay() { InvokeAction(); }

// Runs whether or not this action's condition held. Take two actions with fDelay 2: without
// bDelayWaits both do their work at 2 seconds; with it on the first, the second is invoked at 2
// and works at 4.
void Action::InvokeNext() {
  if (!m_Next) return;
  if (!bDelayWaits) {
    m_Next->Invoke();
    return;
  }
  // Through the timer even with no delay: the next action never runs inside this call.
  m_Next->CallMethodIn(&g_ActionInvokeMethod, fDelay);
}

void Action::OnCreate() {
  GameObject::OnCreate();
  // A delay that is not a number would never come due, nor fail to: no wait at all.
  if (std::isnan(fDelay)) {
    CrashLogWarning("[Action::OnCreate] %s: fDelay is not a number; the action does not wait\n", GetName());
    fDelay = 0.0f;
  }
  SetMarks(SaveMarks::kSaveable);
  m_Level = GetLevel();
}

// Timed calls are disabled first, so that none is left to reach an action being torn down.
void Action::OnDestroy() {
  DisableCallMethods();
  Condition::DeleteOwned(cCondition);
  GameObject::OnDestroy();
}

int Action::GetStatusEditor(const char* fieldName) {
  const bool whole = !fieldName;
  const std::string field = fieldName ? fieldName : "";
  int status = 0;
  if (whole || field == "cCondition") status = Condition::GetTreeStatusEditor(cCondition);
  // An error outranks whatever the condition tree reported, so for the whole object this test has
  // to come second.
  if ((whole || field == "fDelay") && fDelay < 0.0f) status = 2;
  return status;
}

void Action::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  SgSaveObjectRef(&chunk, m_Next);
}

void Action::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  // The cast gives null when the restored object is not an Action, and the chain then ends here.
  m_Next = dynamic_cast<Action*>(SgLoadObjectRef(&chunk));
}

// ---- ActionChain ----

CRTTIGameScript<ActionChain> ActionChain::s_RTTI("ActionChain", ActionChain::kClassId, &ActionChain::RegisterFields,
                                                 &GameObject::s_RTTI);

void ActionChain::RegisterFields() {
  RTTIFields<ActionChain> fields(s_RTTI);
  fields.Pointer<Condition>(&ActionChain::cCondition, Condition::s_RTTI, "cCondition",
                            "f:EDIT;c:ACTION;d:Condition to start the action chain;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointers<ActionList, Action>(&ActionChain::aChain, Action::s_RTTI, "aChain",
                                      "f:EDIT;e:EXPANDABLE;c:ACTION;d:Actions to run;");
}

// No condition means the list runs. Since links are rebuilt inside RunActionChain, edits to aChain
// count from the next run.
void ActionChain::Run() {
  if (cCondition && !cCondition->Evaluate(nullptr)) return;
  RunActionChain(aChain);
}

void ActionChain::OnDestroy() {
  Condition::DeleteOwned(cCondition);
  GameObject::OnDestroy();
}

// ---- ActionWait ----

CRTTIAbstract<ActionWait> ActionWait::s_RTTI("ActionWait", ActionWait::kClassId, &ActionWait::RegisterFields,
                                             &Action::s_RTTI);

void ActionWait::RegisterFields() {
  RTTIFields<ActionWait> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&ActionWait::bWait, "bWait",
                               "f:EDIT;d:When set to true next action will be wait for finish this action;")
      .Compress<bool>(4, false, true, 2, "bool");
}

const CRTTIVoidMethod g_ActionWaitActionFinishedMethod(&ActionWait::s_RTTI, "ActionFinished",
                                                       &ScriptMethod<ActionWait, &ActionWait::ActionFinished>);

// With bWait the chain moves on only through ActionFinished, so a subclass that waits must see to
// it that ActionFinished is reached, directly or through FinishIn.
void ActionWait::Invoke() {
  InvokeIfConditionMet();
  if (!bWait) InvokeNext();
}

void ActionWait::InvokeIfConditionMet() {
  if (!IsConditionMet()) {
    // A waiting action whose condition fails must not stall its chain.
    if (bWait) ActionFinished();
    return;
  }
  if (fDelay == 0.0f) {
    InvokeAction();
    return;
  }
  CallMethodIn(&g_ActionInvokeActionMethod, fDelay);
}

// Zero still goes through the timer; only a negative time hands over inside this call.
void ActionWait::FinishIn(float seconds) {
  if (seconds < 0.0f) {
    ActionFinished();
    return;
  }
  CallMethodIn(&g_ActionWaitActionFinishedMethod, seconds);
}

void ActionWait::ActionFinished() {
  if (m_Next) m_Next->Invoke();
}

// ---- act_Wait ----

CRTTIGameScript<act_Wait> act_Wait::s_RTTI("act_Wait", act_Wait::kClassId, &act_Wait::RegisterFields,
                                           &Action::s_RTTI);

void act_Wait::RegisterFields() {
  RTTIFields<act_Wait> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&act_Wait::fRandomDelayAdd, "fRandomDelayAdd",
                                "f:EDIT;d:Random time interval change (in plus);");
}

const CRTTIVoidMethod g_ActWaitInvokeActionMethod(&act_Wait::s_RTTI, "InvokeAction",
                                                  &ScriptMethod<act_Wait, &act_Wait::InvokeAction>);

// Always timed when the condition holds, even with a total of zero. When it fails, the random
// extra is dropped and InvokeNext decides, so bDelayWaits can still hold the next action for
// fDelay.
void act_Wait::InvokeIfConditionMet() {
  if (!IsConditionMet()) {
    InvokeNext();
    return;
  }
  CallMethodIn(&g_ActWaitInvokeActionMethod, fDelay + RandomFloat(fRandomDelayAdd));
}

// Handing over is this action's whole work. The inherited InvokeNext is not used here, as it could
// add fDelay a second time.
void act_Wait::InvokeAction() {
  if (m_Next) m_Next->Invoke();
}
