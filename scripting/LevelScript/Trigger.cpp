/*
 * Runs action lists from scheduled calls. Trigger evaluates its condition periodically and runs
 * its list when the condition holds, until nTimes is used up. TriggerCyclic runs a list at random
 * intervals, while a separate periodic check watches for the end condition; a final list follows
 * when the cycles or that condition end it. In both, Enable starts the calls, bEnabled guards
 * against late ones, and PostLoad drops calls that a loaded state no longer needs.
 */
#include "scripting/LevelScript/Trigger.h"

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/object_manager.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Condition.h"

CRTTIGameScript<Trigger> Trigger::s_RTTI("Trigger", Trigger::kClassId, &Trigger::RegisterFields, &GameObject::s_RTTI);

void Trigger::RegisterFields() {
  RTTIFields<Trigger> fields(s_RTTI);
  fields.Interface(iact_EnableDisable::s_RTTI);
  fields.Pointer<Condition>(&Trigger::cCondition, Condition::s_RTTI, "cCondition",
                            "f:EDIT;c:TRIGGER;d:Condition for trigger execution;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointers<ActionList, Action>(&Trigger::aActions, Action::s_RTTI, "aActions", "f:EDIT;e:EXPANDABLE;c:TRIGGER;");
  fields.Value<CRTTIFieldFloat>(&Trigger::fCheckInterval, "fCheckInterval", "f:EDIT;c:TRIGGER;");
  fields.Value<CRTTIFieldInt>(&Trigger::nTimes, "nTimes", "f:EDIT;c:TRIGGER;");
  fields.Value<CRTTIFieldBool>(&Trigger::bEnabled, "bEnabled", "f:EDIT;c:TRIGGER;")
      .Compress<bool>(4, false, true, 2, "bool");
}

const CRTTIVoidMethod g_TriggerEnableMethod(&Trigger::s_RTTI, "Enable", &ScriptMethod<Trigger, &Trigger::Enable>);
// A level author's interval may be far below a frame; a check sees the same
// world however often it looks in one frame, so it looks once.
const CRTTIVoidMethod g_TriggerCheckMethod(&Trigger::s_RTTI, "Check", &ScriptMethod<Trigger, &Trigger::Check>,
                                           EMethodPacing::OncePerFrame);

void Trigger::OnCreate() {
  GameObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  // The first enabling comes from the timer, never inside the creation.
  if (bEnabled) CallMethodIn(&g_TriggerEnableMethod, 0.0f);
}

// Checks once at once and then periodically, so a condition that already holds does not wait for
// the first interval. With nTimes 0 the trigger counts as enabled but schedules nothing.
void Trigger::Enable() {
  if (!HasAuthority()) return;
  // Enabled before the first check, so that check may already run the list.
  bEnabled = true;
  if (nTimes == 0) return;
  if (cCondition) cCondition->Restart();
  // Enabling an enabled trigger must not add a second periodic check.
  DisableCallMethod(&g_TriggerCheckMethod);
  Check();
  // The check just made may have used the last run or switched the trigger off. With nTimes 1 and
  // a condition that holds, Check runs the list and lowers nTimes to 0; scheduling after that
  // would start a needless periodic check.
  if (!bEnabled || nTimes == 0) return;
  CallMethodEvery(&g_TriggerCheckMethod, fCheckInterval, RandomFloat(fCheckInterval));
}

void Trigger::Check() {
  if (!HasAuthority()) return;
  if (!bEnabled) {
    DisableCallMethods();
    return;
  }
  // No condition counts as a met one, so such a trigger runs its list on each check.
  if (!cCondition || cCondition->Evaluate(nullptr)) {
    if (nTimes != 0) RunActionChain(aActions);
    // A negative nTimes is never lowered and so means no limit; 3 goes to 2, 1 and 0, and the
    // calls end there.
    if (nTimes > 0) --nTimes;
  }
  if (nTimes == 0) DisableCallMethods();
}

void Trigger::Disable() {
  if (!HasAuthority()) return;
  DisableCallMethods();
  bEnabled = false;
}

// The trigger owns its condition and deletes it before the base class is torn down.
void Trigger::OnDestroy() {
  Condition::DeleteOwned(cCondition);
  GameObject::OnDestroy();
}

// The order of the three values is the format: Load must read the condition, the count and the
// flag in the same order. The count saved is what is left, not what the level author entered.
void Trigger::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  SgSaveObjectRef(&chunk, cCondition);
  chunk.GetChunk()->WriteInt(nTimes);
  chunk.GetChunk()->WriteBool(bEnabled);
}

void Trigger::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the three fields as they were before.
  if (chunk.GetID() != kSaveChunkId) return;
  cCondition = dynamic_cast<Condition*>(SgLoadObjectRef(&chunk));
  nTimes = chunk.GetChunk()->ReadInt();
  bEnabled = chunk.GetChunk()->ReadBool();
}

void Trigger::PostLoad() {
  if (!bEnabled || nTimes == 0) DisableCallMethods();
}

// ---- TriggerCyclic ----

CRTTIGameScript<TriggerCyclic> TriggerCyclic::s_RTTI("TriggerCyclic", TriggerCyclic::kClassId,
                                                     &TriggerCyclic::RegisterFields, &GameObject::s_RTTI);

void TriggerCyclic::RegisterFields() {
  RTTIFields<TriggerCyclic> fields(s_RTTI);
  fields.Interface(iact_EnableDisable::s_RTTI);
  fields.Value<CRTTIFieldBool>(&TriggerCyclic::bEnabled, "bEnabled", "f:EDIT;e:CHECKBOX;c:TRIGGER;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&TriggerCyclic::fCheckInterval, "fCheckInterval", "f:EDIT;e:EDIT;c:TRIGGER;");
  fields.Pointers<ActionList, Action>(&TriggerCyclic::aCyclicActions, Action::s_RTTI, "aCyclicActions",
                                      "f:EDIT;e:EXPANDABLE;c:CYCLIC;");
  fields.Value<CRTTIFieldInt>(&TriggerCyclic::nCyclicTimes, "nCyclicTimes", "f:EDIT;e:EDIT;c:CYCLIC;");
  fields.Pointer<Condition>(&TriggerCyclic::cEndCondition, Condition::s_RTTI, "cEndCondition", "f:EDIT;c:TRIGGER;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointers<ActionList, Action>(&TriggerCyclic::aEndActions, Action::s_RTTI, "aEndActions",
                                      "f:EDIT;e:EXPANDABLE;c:TRIGGER;");
  fields.Value<CRTTIFieldFloat>(&TriggerCyclic::fMinCycleTime, "fMinCycleTime", "f:EDIT;e:EDIT;c:CYCLIC;");
  fields.Value<CRTTIFieldFloat>(&TriggerCyclic::fMaxCycleTime, "fMaxCycleTime", "f:EDIT;e:EDIT;c:CYCLIC;");
}

const CRTTIVoidMethod g_TriggerCyclicEnableMethod(&TriggerCyclic::s_RTTI, "Enable",
                                                  &ScriptMethod<TriggerCyclic, &TriggerCyclic::Enable>);
const CRTTIVoidMethod g_TriggerCyclicCycleMethod(&TriggerCyclic::s_RTTI, "Cycle",
                                                 &ScriptMethod<TriggerCyclic, &TriggerCyclic::Cycle>);
const CRTTIVoidMethod g_TriggerCyclicCheckMethod(&TriggerCyclic::s_RTTI, "Check",
                                                 &ScriptMethod<TriggerCyclic, &TriggerCyclic::Check>,
                                                 EMethodPacing::OncePerFrame);

void TriggerCyclic::OnCreate() {
  GameObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  if (bEnabled) CallMethodIn(&g_TriggerCyclicEnableMethod, 0.0f);
}

// Copies nCyclicTimes into m_CyclesLeft, so the edited number survives and another enabling starts
// a full count. A negative number means no limit.
void TriggerCyclic::Enable() {
  bEnabled = true;
  m_CyclesLeft = nCyclicTimes;
  if (cEndCondition) cEndCondition->Restart();
  // A second enabling restarts the count; it must not add a second check or cycle.
  DisableCallMethod(&g_TriggerCyclicCheckMethod);
  DisableCallMethod(&g_TriggerCyclicCycleMethod);
  CallMethodEvery(&g_TriggerCyclicCheckMethod, fCheckInterval, 0.0f);
  ScheduleNextCycle();
}

void TriggerCyclic::ScheduleNextCycle() {
  const float u = RandomFloat(1.0f);
  CallMethodIn(&g_TriggerCyclicCycleMethod, fMinCycleTime + (fMaxCycleTime - fMinCycleTime) * u);
}

// The end comes one wait after the last run: with nCyclicTimes 2 the first two calls run the list
// and the third goes to End. With 0 the first call ends it without a run.
void TriggerCyclic::Cycle() {
  if (!bEnabled) {
    DisableCallMethods();
    return;
  }
  if (m_CyclesLeft != 0 && (!cEndCondition || !cEndCondition->Evaluate(nullptr))) {
    RunActionChain(aCyclicActions);
    if (m_CyclesLeft > 0) --m_CyclesLeft;
    // Scheduled even if an action has just disabled the trigger; the test of bEnabled at the top
    // then drops that call.
    ScheduleNextCycle();
    return;
  }
  End();
}

void TriggerCyclic::Check() {
  if (!bEnabled) {
    DisableCallMethods();
    return;
  }
  // Catches the end condition between two cycles, which may lie far apart. Without a condition the
  // end is left to Cycle.
  if (cEndCondition && cEndCondition->Evaluate(nullptr)) End();
}

void TriggerCyclic::End() {
  // The end actions run while bEnabled is still true; Disable follows and clears the flag and the
  // remaining calls.
  RunActionChain(aEndActions);
  Disable();
}

void TriggerCyclic::Disable() {
  bEnabled = false;
  DisableCallMethods();
}

void TriggerCyclic::OnDestroy() {
  Condition::DeleteOwned(cEndCondition);
  GameObject::OnDestroy();
}

// Writes the flag first, unlike Trigger, and Load reads in this same order. m_CyclesLeft is saved
// so that a loaded trigger goes on with its remaining cycles.
void TriggerCyclic::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  chunk.GetChunk()->WriteBool(bEnabled);
  SgSaveObjectRef(&chunk, cEndCondition);
  chunk.GetChunk()->WriteInt(m_CyclesLeft);
}

void TriggerCyclic::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  bEnabled = chunk.GetChunk()->ReadBool();
  cEndCondition = dynamic_cast<Condition*>(SgLoadObjectRef(&chunk));
  m_CyclesLeft = chunk.GetChunk()->ReadInt();
}

// A count of 0 is no reason to drop the calls here, as it is in Trigger: the next Cycle call still
// has to run the end actions.
void TriggerCyclic::PostLoad() {
  if (!bEnabled) DisableCallMethods();
}
