/*
 * Perform checks whether a reload is due and then takes one of three ways: fill the gun at once,
 * play the clip and leave the filling to a delayed call on the body, or play the clip and wait for
 * the task timer. In the last case OnNotice runs two steps, counted by m_State, and the second
 * fills the gun. Cancel fills it early in either clip case, while the abort notice ends the task
 * with the gun as it was.
 */
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskReload.h"

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

extern const CRTTIVoidMethod g_NewAIFinishReloadMethod;

CRTTINative<TaskReload> TaskReload::s_RTTI("TaskReload", kClassId, &NoRTTIFields, &Task::s_RTTI);

namespace {
constexpr float kLastStep = 0.2f;
constexpr float kClipTail = 0.5f;
}  // namespace

TaskReload::TaskReload(int hand, bool ignoreEmpty, bool background, bool instant, int minAmmo)
    : m_Hand(hand), m_IgnoreEmpty(ignoreEmpty), m_Background(background), m_Instant(instant), m_MinAmmo(minAmmo) {
  // Only a reload with all three flags set goes without SetKept; one flag missing is enough to
  // keep the task.
  if (!(instant && background && ignoreEmpty)) SetKept();
}

void TaskReload::Perform() {
  Task::Perform();
  m_State = 0;
  AIController* brain = GetController();
  if (!brain || !m_Owner) {
    EndTask();
    return;
  }
  // Unless told to ignore it, a missing weapon or no spare rounds ends the task before any
  // animation starts.
  if (!m_IgnoreEmpty && (!m_Owner->GetHandWeapon(m_Hand) || m_Owner->GetSpareAmmo() <= 0)) {
    EndTask();
    return;
  }
  // This comes before the ammo limit, so an instant reload fills the gun whatever m_MinAmmo says.
  if (m_Instant) {
    brain->ReloadWeapon(m_Hand);
    brain->NoteTaskReload();
    EndTask();
    return;
  }
  // With a limit of 2, a gun holding 2 rounds is reloaded and one holding 3 is left alone.
  if (!(m_MinAmmo == -1 || brain->GetWeaponAmmo(m_Hand) <= m_MinAmmo)) {
    EndTask();
    return;
  }
  const bool riding = m_Owner->IsOnHorse();
  if (!riding) {
    m_Owner->ApplyMotionState();
    m_Owner->GoToFinished(false);
  }
  m_Owner->BeginReload();
  // A body leaning out of cover reloads once it is back.
  const FightData* fight = brain->GetFightData();
  if (!riding && fight && fight->m_bLeaning) {
    EndTask();
    return;
  }
  const int slot = riding ? kHorseReloadSlot : kReloadSlot;
  m_Owner->PlayAnimByIndex(slot, 1, false, -1, "", 0.0f, true, 1.0f);
  float length = m_Owner->GetSlotAnimLength(slot);
  // Each cut is made only if time is left after it. A 2.0 s clip gives 2.0 - 0.5 - 0.2 = 1.3 s,
  // and OnNotice adds the last 0.2 s, so the rounds go in at 1.5 s. A 0.6 s clip is cut once, to
  // 0.1 s.
  if (length > kClipTail) length -= kClipTail;
  if (length > kLastStep) length -= kLastStep;
  if (m_Background) {
    // The body goes on with its next task; its own call fills the gun.
    m_Owner->EnableUpdateMotionAnim(2, NewAI::kReloadMotionHold);
    m_Owner->SetAimYaw(0.0f);
    // A call still pending from an earlier reload is dropped first, so that only the new one is
    // left to come.
    m_Owner->DisableCallMethod(&g_NewAIFinishReloadMethod);
    m_Owner->CallMethodIn(&g_NewAIFinishReloadMethod, m_Owner->GetSlotAnimLength(kReloadSlot));
    EndTask();
    return;
  }
  brain->SetTaskTimer(length);
}

void TaskReload::OnNotice(int notice) {
  AIController* brain = GetController();
  if (!brain || !m_Owner) return;
  if (notice == kNoticeAbort) {
    EndTask();
    m_Owner->EndReload();
    return;
  }
  if (notice != 105) return;
  // The first of these notices only starts the last step and sets the timer again; the rounds go
  // in at the second.
  if (m_State == 0) {
    m_State = 1;
    m_Owner->BeginReload();
    brain->SetTaskTimer(kLastStep);
    return;
  }
  brain->ReloadWeapon(m_Hand);
  brain->NoteTaskReload();
  EndTask();
  m_Owner->EndReload();
}

void TaskReload::Cancel(int reason) {
  (void)reason;
  Stop();
  if (!m_Owner) return;
  if (m_Background) {
    // The pending call is taken back before the reload is finished here, otherwise it would come a
    // second time later on.
    m_Owner->DisableCallMethod(&g_NewAIFinishReloadMethod);
    m_Owner->FinishReload();
    return;
  }
  if (AIController* brain = GetController()) {
    brain->ReloadWeapon(m_Hand);
    brain->NoteTaskReload();
  }
  m_Owner->EndReload();
}

void TaskReload::Stop() {
  Task::Stop();
  // A background reload goes on behind the next task until its call.
  if (m_Owner && !m_Background) m_Owner->EndReload();
}

Task* TaskReload::Clone() const {
  auto* copy = new TaskReload(m_Hand, m_IgnoreEmpty, m_Background, m_Instant, m_MinAmmo);
  if (!copy) return nullptr;
  copy->CopyBaseFrom(*this);
  return copy;
}

void TaskReload::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) {
    out.WriteInt(m_Hand);
    out.WriteBool(m_IgnoreEmpty);
    out.WriteBool(m_Background);
    out.WriteInt(m_MinAmmo);
  });
}

void TaskReload::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) {
    // Any saved hand other than 1 becomes 0, so the index stays within the two hands.
    m_Hand = in.ReadInt() == 1 ? 1 : 0;
    m_IgnoreEmpty = in.ReadBool();
    m_Background = in.ReadBool();
    m_MinAmmo = in.ReadInt();
  });
}
