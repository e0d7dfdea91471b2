// Where a brain stands in a scripted behaviour's list of steps, the check of
// each step's start condition, and the target the steps fire at. The
// scenario moves the brain from step to step; this keeps the state, waits
// for the step's condition and lets the step post its tasks.
#include <string>

#include "games/RoriRUR/Game/AI/Activities/ScriptedBehavior.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "scripting/LevelScript/Condition.h"

extern const CRTTIVoidMethod g_AICCheckCurrMicroBehaviorCnd;

namespace scripted_sequence {

constexpr int kScriptedChunkId = 1344;
constexpr float kMicroBehaviorCheckPeriod = 0.1f;

}  // namespace scripted_sequence

using namespace scripted_sequence;

void AIController::ResetMicroBehaviorSequence() {
  StopMicroBehaviorCheck();
  m_MicroBehaviorId = -1;
  m_CurrMicroBehavior = nullptr;
  m_MicroBehaviorCnd = nullptr;
  // The steps' target is the sequence's: a behaviour that ends leaves the
  // brain aiming at its own enemy again.
  m_Target = nullptr;
  m_TargetMiss = false;
}

void AIController::EnterMicroBehavior(MicroBehavior* micro, int index) {
  m_MicroBehaviorId = index;
  m_CurrMicroBehavior = micro;
  m_MicroBehaviorCnd = micro ? micro->m_EnterCondition : nullptr;
  StartMicroBehaviorCheck();
  // Run at once only when it can start the step: a step whose condition
  // fails is skipped by the timed check, so a list whose every step is
  // skipped goes round once per check instead of recursing without end.
  CheckMicroBehaviorCnd(false);
}

void AIController::StartMicroBehaviorCheck() {
  DisableCallMethod(&g_AICCheckCurrMicroBehaviorCnd);
  CallMethodEvery(&g_AICCheckCurrMicroBehaviorCnd, kMicroBehaviorCheckPeriod * m_TimeScale,
                  kMicroBehaviorCheckPeriod * SpreadFraction());
  m_MicroBehaviorChecking = true;
}

void AIController::StopMicroBehaviorCheck() {
  DisableCallMethod(&g_AICCheckCurrMicroBehaviorCnd);
  m_MicroBehaviorChecking = false;
}

void AIController::EndMicroBehavior(MicroBehavior* micro) {
  m_EndedMicroBehavior = micro;
  RequestEvent(kEventMicroBehaviorEnd, true);
}

void AIController::CheckCurrMicroBehaviorCnd() { CheckMicroBehaviorCnd(true); }

void AIController::CheckMicroBehaviorCnd(bool maySkip) {
  MicroBehavior* micro = m_CurrMicroBehavior.Get();
  Condition* condition = m_MicroBehaviorCnd.Get();
  if (condition && !condition->Evaluate(m_Pawn)) {
    if (maySkip && micro && micro->m_FailedConditionSkipsBehavior) EndMicroBehavior(micro);
    return;
  }
  StopMicroBehaviorCheck();
  if (!micro) return;
  if (!m_ScriptedRandomSeeded && m_Pawn) {
    m_ScriptedRandom = RandomStream(rnd::SeedState(static_cast<int64_t>(m_Pawn->GetStableSeed() & rnd::kMask)));
    m_ScriptedRandomSeeded = true;
  }
  m_ScriptedRandom.Run([&] { micro->Perform(this); });
  if (!m_CurrentTask) PerformNextTask();
}

IGSObject* AIController::GetCurrentStep() const { return m_CurrMicroBehavior.Get(); }

void AIController::DescribeScripted(std::string& out) const {
  const MicroBehavior* micro = m_CurrMicroBehavior.Get();
  if (m_MicroBehaviorId < 0 || !micro) return;
  out += " micro " + std::to_string(m_MicroBehaviorId) + " " + micro->GetRTTI()->GetClassNameA();
  if (micro == m_EndedMicroBehavior.Get()) out += " done";
  const IGSObject* target = m_Target.Get();
  if (target && target->GetName() && *target->GetName()) out += std::string(" target ") + target->GetName();
}

void AIController::SaveScripted(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kScriptedChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Target.Get()));
  out->WriteBool(m_TargetMiss);
  out->WriteBool(m_MicroBehaviorChecking);
  out->WriteBool(m_ScriptedRandomSeeded);
  out->WriteInt64(static_cast<int64_t>(m_ScriptedRandom.GetState()));
}

void AIController::LoadScripted(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kScriptedChunkId) return;
  m_Target = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_TargetMiss = in->ReadBool();
  // The check's call is armed again after the load (PostLoad).
  m_MicroBehaviorChecking = in->ReadBool();
  m_ScriptedRandomSeeded = in->ReadBool();
  m_ScriptedRandom = RandomStream(static_cast<uint64_t>(in->ReadInt64()));
}
