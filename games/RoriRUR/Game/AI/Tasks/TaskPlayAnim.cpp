/*
 * Plays clips on the owner: one clip, by set slot or by name, or random picks from a list. For the
 * single clip m_Count chooses the path: -1 loops, anything else below 1 ends at once, and the rest
 * plays that often with the brain's task timer set to the computed length. The timer, a lost stop
 * object and the stop flags all arrive as the same time-passed notice, where OnNotice restores the
 * morph time and ends the task. The random task instead starts its next clip on each animation-end
 * notice.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnim.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"
#include "games/RoriRUR/Game/AI/Animation/AnimObject.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/SkillPreset.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "scripting/LevelScript/Action.h"

CRTTINative<TaskPlayAnim> TaskPlayAnim::s_RTTI("TaskPlayAnim", TaskPlayAnim::kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskPlayRandomAnims> TaskPlayRandomAnims::s_RTTI("TaskPlayRandomAnims", TaskPlayRandomAnims::kClassId,
                                                             &NoRTTIFields, &Task::s_RTTI);

namespace {

float SkillSpeedOf(const NewAI& ai) {
  const SkillPreset* skill = ai.GetSkillPreset();
  return skill ? skill->m_MovementSpeedMod : 1.0f;
}

// A missing brain or a scale of zero or less counts as 1, because ComputePlayTime divides by the
// result.
float TimeScaleOf(const AIController* brain) { return brain && brain->GetTimeScale() > 0.0f ? brain->GetTimeScale() : 1.0f; }

// A stop object is gone once it was deleted or reports itself destroyed.
bool IsGone(const LiveObjectRef<IGSObject>& ref) {
  if (ref.IsLost()) return true;
  const auto* target = dynamic_cast<const IDestroyTarget*>(ref.Get());
  // An empty reference, or an object without the IDestroyTarget face, doesn't count as gone, so a
  // task without a stop object is never stopped this way.
  return target && target->IsDestroyed();
}

// The slot an object's set entry names; -1 plays it by name.
int SourceSlotOf(const AnimObject& anim) { return anim.cAnimFromSet ? anim.cAnimFromSet->GetSequence() : -1; }

}  // namespace

// ---- TaskPlayAnim ----

const std::string* TaskPlayAnim::InternName(const char* name) {
  // Names are never erased and a std::set keeps its elements in place on insert, so the returned
  // pointer stays valid and clones can share it. A null name becomes the empty string.
  static std::set<std::string> names;
  return &*names.insert(name ? name : "").first;
}

TaskPlayAnim::TaskPlayAnim(int slot, int count, int flags, float length, float timeFactor)
    : m_Slot(slot), m_Count(count), m_Flags(flags), m_Length(length), m_TimeFactor(timeFactor) {
  SetUpdateInterval(kUpdateInterval);
}

TaskPlayAnim::TaskPlayAnim(const char* name, int count, int flags, float timeFactor)
    : m_Count(count), m_Name(InternName(name)), m_Flags(flags), m_TimeFactor(timeFactor) {
  SetUpdateInterval(kUpdateInterval);
}

TaskPlayAnim::TaskPlayAnim(const char* name, IGSObject* stopObject, int flags)
    : m_Count(-1), m_Name(InternName(name)), m_Flags(flags) {
  // Tied to an object the clip loops, with count -1, and Update ends it when that object is gone.
  m_StopObject = stopObject;
  SetUpdateInterval(kUpdateInterval);
}

TaskPlayAnim::TaskPlayAnim(int slot, IGSObject* stopObject, int flags) : m_Slot(slot), m_Count(-1), m_Flags(flags) {
  m_StopObject = stopObject;
  SetUpdateInterval(kUpdateInterval);
}

int TaskPlayAnim::GetAnimId() {
  // The id is cached after the first successful lookup. A result of -1 is not told apart from "not
  // looked up", so the next call tries again.
  if (m_AnimId != -1 || !m_Owner) return m_AnimId;
  // A slot is resolved by the body, a name by the model itself: the qualified call runs
  // IModelObject's own version and skips any override.
  if (m_Slot >= 0)
    m_AnimId = m_Owner->GetSlotAnimId(m_Slot);
  else
    m_AnimId = m_Owner->IModelObject::GetAnimID(m_Name->c_str());
  return m_AnimId;
}

float TaskPlayAnim::AnimFrequency() {
  const int id = GetAnimId();
  return id >= 0 && m_Owner ? m_Owner->GetAnimFreq(id) : 0.0f;
}

void TaskPlayAnim::KeepMorphTime() {
  m_SavedMorphTime = m_Owner->GetDefaultMorphTime();
  m_Owner->SetDefaultMorphTime(0.0f);
}

void TaskPlayAnim::RestoreMorphTime() {
  // Tests the same flag that guards KeepMorphTime, since the saved value means nothing without
  // that call. It may run twice, after a loop starts and again on a cancel, and sets the same
  // value both times.
  if (m_Owner && HasFlag(kZeroMorphTime)) m_Owner->SetDefaultMorphTime(m_SavedMorphTime);
}

void TaskPlayAnim::Perform() {
  Task::Perform();
  if (!m_Owner) {
    EndTask();
    return;
  }
  if (m_Count == -1) {
    PerformLooped();
    return;
  }
  // Zero and counts below -1 end here with nothing played.
  if (m_Count < 1) {
    EndTask();
    return;
  }
  PerformCounted();
}

void TaskPlayAnim::PerformLooped() {
  m_Owner->ApplyMotionState();
  // For a loop the zero morph time covers just the play call, and the old value is put back right
  // after it. A counted play keeps the zero beyond Perform.
  if (HasFlag(kZeroMorphTime)) KeepMorphTime();
  if (m_Slot == -1) {
    m_Owner->PlayLoopedByName(m_Name->c_str(), -1, "");
  } else {
    const auto* human = dynamic_cast<const NewAIHumanData*>(m_Owner->GetAIData());
    const int blocked = HasFlag(kBlockLoopStart) && human ? human->LoopStartBlock : -1;
    m_Owner->PlayLoopedByIndex(m_Slot, 0.0f, blocked, "");
  }
  RestoreMorphTime();
  // Without option 4 the loop runs until a stop condition, a notice or a cancel.
  if (HasFlag(kEndWhenLoopStarts)) EndTask();
}

float TaskPlayAnim::ComputePlayTime() {
  const float frequency = AnimFrequency();
  // Zero also stands for a clip that wasn't found; PerformCounted then plays nothing.
  if (frequency == 0.0f) return 0.0f;
  // Turns the offset from seconds into frames: 0.5 at a frequency of 30 starts at frame 15.
  const float offsetFrames = m_StartOffset * frequency;
  // A clip by name lasts as the set reads it, at the body's speeds.
  const AIAnimations* set = m_Owner->GetAnimations();
  auto length = [&](float fromFrame) {
    return m_Slot == -1 && set ? set->GetNamedAnimDuration(m_Name->c_str(), fromFrame)
                               : m_Owner->GetAnimIdDuration(GetAnimId(), fromFrame);
  };
  const float first = length(offsetFrames);
  const float full = length(0.0f);
  // Only the first play starts at the offset. Three plays of a clip lasting 2, the first lasting
  // 1.5, make 2 * 2 + 1.5 = 5.5; a time scale of 2 with a factor of 1 brings that to 2.75.
  return (static_cast<float>(m_Count - 1) * full + first) / TimeScaleOf(GetController()) * m_TimeFactor;
}

void TaskPlayAnim::PerformCounted() {
  m_Owner->ApplyMotionState();
  // Without the flag, a body whose default morph time is 0 gets kDefaultMorphTime and keeps it;
  // RestoreMorphTime undoes only the flagged case.
  if (HasFlag(kZeroMorphTime))
    KeepMorphTime();
  else if (m_Owner->GetDefaultMorphTime() == 0.0f)
    m_Owner->SetDefaultMorphTime(kDefaultMorphTime);

  const float frequency = AnimFrequency();
  float playTime = ComputePlayTime();
  if (frequency != 0.0f) {
    const float offsetFrames = m_StartOffset * frequency;
    if (m_Slot == -1)
      m_Owner->PlayAnimByName(m_Name->c_str(), m_Count, HasFlag(kPlayFlag), -1, "", offsetFrames, true, 1.0f);
    else
      m_Owner->PlayAnimByIndex(m_Slot, m_Count, HasFlag(kPlayFlag), -1, "", offsetFrames, true, 1.0f);
  }

  if (m_Length == -1.0f || GetAnimId() == -1) {
    // The factor divides the speed here and multiplies the time in ComputePlayTime, so both must
    // change together: a factor of 2 halves the speed and doubles the timer.
    const float speed = TimeScaleOf(GetController()) / m_TimeFactor * m_Owner->GetAnimSpeedFactor() *
                        SkillSpeedOf(*m_Owner) * frequency;
    // A clip with no speed would never finish, so its time becomes 0 and the task ends below
    // instead of setting a timer.
    if (speed != 0.0f)
      m_Owner->SetAnimSpeedFast(speed);
    else
      playTime = 0.0f;
  } else if (playTime > 0.0f && playTime < m_Length) {
    // Stretched: slowed so that the plays fill the wanted length.
    m_Owner->SetAnimSpeedFast(frequency * playTime / m_Length);
    // The timer must follow the slowed clip: a play time of 2 stretched to 4 at frequency 30 runs
    // at 30 * 2 / 4 = 15. A wanted length shorter than the play time changes nothing, so clips are
    // never sped up to fit.
    playTime = m_Length;
  }

  // The task ends without a timer and without stopping the clip it has just started.
  if (HasFlag(kEndAtStart)) {
    EndTask();
    return;
  }
  // A margin larger than the play time gives 0, which ends the task at once.
  if (HasFlag(kEndEarly)) playTime = std::max(0.0f, playTime - (playTime > 1.0f ? kLongEndMargin : kShortEndMargin));
  AIController* brain = GetController();
  if (playTime > 0.0f && brain)
    brain->SetTaskTimer(playTime);
  else
    EndTask();
}

bool TaskPlayAnim::StopConditionMet() {
  AIController* brain = GetController();
  if (!brain) return false;
  if (HasFlag(kStopNearFightNode)) {
    const FightData* fight = brain->GetFightData();
    // No fight data, or a node of another class, leaves this condition unmet.
    const auto* node = fight ? dynamic_cast<const FightNode*>(fight->GetFightNode()) : nullptr;
    if (node && node->GetDistanceToNearest(brain->GetRankedEnemies()) <= kFightNodeEnemyRange2) return true;
  }
  if (HasFlag(kStopWhenEnemyVisible) && brain->GetActiveEnemy() &&
      (brain->IsTargetVisible() || brain->ActiveEnemyVisibleFromGun()))
    return true;
  return false;
}

void TaskPlayAnim::Update() {
  AIController* brain = GetController();
  if (!brain) return;
  // The mark lets the notice go out once; without it each later update would send it again while
  // the object stays gone. This test runs on every update, ahead of the interval that limits the
  // flag checks.
  if (!m_StoppedByObject && IsGone(m_StopObject)) {
    m_StoppedByObject = true;
    brain->NotifyTask(AIController::kNoticeTaskTimePassed);
    return;
  }
  if (!HasFlag(kStopNearFightNode | kStopWhenEnemyVisible)) return;
  const float now = LevelTimeOf(*brain);
  if (now - m_LastCheck < kStopCheckInterval) return;
  m_LastCheck = now;
  if (StopConditionMet()) brain->NotifyTask(AIController::kNoticeTaskTimePassed);
}

void TaskPlayAnim::OnNotice(int notice) {
  if (notice != AIController::kNoticeTaskTimePassed) return;
  RestoreMorphTime();
  EndTask();
}

void TaskPlayAnim::Cancel(int reason) {
  Task::Cancel(reason);
  if (m_Owner) m_Owner->StopCurrentAnimation(false);
  RestoreMorphTime();
}

void TaskPlayAnim::GetDescription(std::string& out) const {
  const std::string count = std::to_string(m_Count);
  if (m_Slot == -1) {
    out = "PlayAnim(" + *m_Name + ", " + count + ")";
    return;
  }
  const AIAnimations* set = m_Owner ? m_Owner->GetAnimations() : nullptr;
  const std::string slot = set ? std::string(set->GetAnimName(m_Slot).c_str()) : std::to_string(m_Slot);
  out = "PlayAnim(" + slot + ", " + count + ")";
}

void TaskPlayAnim::CopyPlayFrom(const TaskPlayAnim& from) {
  CopyBaseFrom(from);
  m_Slot = from.m_Slot;
  m_AnimId = from.m_AnimId;
  m_Count = from.m_Count;
  m_Name = from.m_Name;
  m_StopObject = from.m_StopObject.Get();
  // Copied so that the clone of a task already stopped by its object doesn't send the notice
  // again.
  m_StoppedByObject = from.m_StoppedByObject;
  m_Flags = from.m_Flags;
  m_Length = from.m_Length;
  m_TimeFactor = from.m_TimeFactor;
  m_StartOffset = from.m_StartOffset;
  m_LastCheck = from.m_LastCheck;
  m_SavedMorphTime = from.m_SavedMorphTime;
}

Task* TaskPlayAnim::Clone() const {
  auto* copy = new TaskPlayAnim();
  if (copy) copy->CopyPlayFrom(*this);
  return copy;
}

void TaskPlayAnim::WriteOwnFields(ISaveFile& file, ISGChunk& out) {
  // ReadOwnFields takes these rows in the same order, and the object reference sits between them
  // in the same chunk, so neither side can be reordered alone.
  out.WriteInt(m_Slot);
  out.WriteInt(m_AnimId);
  out.WriteInt(m_Count);
  out.WriteString(m_Name->c_str());
  out.WriteFloat(m_Length);
  out.WriteInt(m_Flags);
  out.WriteFloat(m_LastCheck);
  out.WriteFloat(m_SavedMorphTime);
  out.WriteFloat(m_StartOffset);
  SgSaveObjectRef(&file, dynamic_cast<ISaveGame*>(m_StopObject.Get()));
  // Both margins are written only to fill their rows; the reader steps over them.
  out.WriteFloat(kLongEndMargin);
  out.WriteFloat(kShortEndMargin);
  // After the listed rows: a task queued before its clip starts (a stand-up
  // slowed to three quarters) would otherwise load with the factor of 1.
  out.WriteFloat(m_TimeFactor);
}

void TaskPlayAnim::ReadOwnFields(ISaveFile& file, ISGChunk& in) {
  m_Slot = in.ReadInt();
  m_AnimId = in.ReadInt();
  m_Count = in.ReadInt();
  // Interned again because the string just read is a temporary, while m_Name must point at text
  // that lasts.
  m_Name = InternName(in.ReadString().c_str());
  m_Length = in.ReadFloat();
  m_Flags = in.ReadInt();
  m_LastCheck = in.ReadFloat();
  m_SavedMorphTime = in.ReadFloat();
  m_StartOffset = in.ReadFloat();
  m_StopObject = dynamic_cast<IGSObject*>(SgLoadObjectRef(&file));
  // The margins are the game's own: what a save says of them is not kept.
  in.ReadFloat();
  in.ReadFloat();
  // A save written without it keeps the factor the task was built with.
  if (in.DataRemaining() > 0) m_TimeFactor = in.ReadFloat();
}

void TaskPlayAnim::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& f, ISGChunk& out) { WriteOwnFields(f, out); });
}

void TaskPlayAnim::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& f, ISGChunk& in) { ReadOwnFields(f, in); });
}

// ---- TaskPlayRandomAnims ----

void TaskPlayRandomAnims::Perform() {
  Task::Perform();
  if (m_Anims.empty() || !m_Owner) {
    EndTask();
    return;
  }
  m_Owner->ApplyMotionState();
  PlayNext();
}

void TaskPlayRandomAnims::PlayNext() {
  AIController* brain = GetController();
  if (!m_Owner || !brain || m_Anims.empty()) return;
  // Refilled only when used up, so every entry is drawn once per round. The last clip of one round
  // can still be the first of the next.
  if (m_NotPlayed.empty()) m_NotPlayed = m_Anims;
  const int drawn = brain->ChoiceRandom().Int(static_cast<int32_t>(m_NotPlayed.size()));
  // Keeps the index inside the list whatever the draw returns; the list can't be empty here.
  const size_t index = static_cast<size_t>(std::clamp(drawn, 0, static_cast<int>(m_NotPlayed.size()) - 1));
  AnimObject* anim = m_NotPlayed[index];
  m_NotPlayed.erase(m_NotPlayed.begin() + static_cast<std::ptrdiff_t>(index));
  if (!anim) return;
  // A negative count means the clip repeats practically without end, so the next pick waits until
  // something stops it.
  const int count = anim->nTimes < 0 ? INT_MAX : anim->nTimes;
  // The entry's actions start before its clip does.
  RunActionChain(anim->aActions);
  // The end of each play comes back as notice 101 and starts the next.
  if (const int slot = SourceSlotOf(*anim); slot >= 0)
    m_Owner->PlayAnimByIndex(slot, count, false, -1, "", 0.0f, true, 1.0f);
  else
    m_Owner->PlayAnimByName(anim->sAnimName.c_str(), count, false, -1, "", 0.0f, true, 1.0f);
}

void TaskPlayRandomAnims::OnNotice(int notice) {
  // A clip stopped from outside counts like one that ran out, so the task goes on to its next
  // pick.
  if (notice == AIController::kNoticeAnimEnd || notice == AIController::kNoticeAnimStopped) PlayNext();
}

void TaskPlayRandomAnims::Cancel(int reason) {
  Task::Cancel(reason);
  if (m_Owner) m_Owner->StopCurrentAnimation(false);
}

void TaskPlayRandomAnims::GetDescription(std::string& out) const {
  out = m_Owner && m_Owner->GetAnimations() ? "PlayRandomAnims" : "";
}

Task* TaskPlayRandomAnims::Clone() const {
  auto* copy = new TaskPlayRandomAnims(m_Anims);
  if (!copy) return nullptr;
  copy->CopyBaseFrom(*this);
  // The copy goes on with the same round instead of starting a full one; both tasks point at the
  // same AnimObjects.
  copy->m_NotPlayed = m_NotPlayed;
  return copy;
}

void TaskPlayRandomAnims::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& f, ISGChunk&) {
    SgWriteActorRefs(m_Anims, &f);
    SgWriteActorRefs(m_NotPlayed, &f);
  });
}

void TaskPlayRandomAnims::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& f, ISGChunk&) {
    SgReadActorRefs(&f, m_Anims);
    SgReadActorRefs(&f, m_NotPlayed);
    // References that came back null are dropped from both lists. If m_Anims ends up empty,
    // Perform ends the task and PlayNext does nothing.
    std::erase(m_Anims, nullptr);
    std::erase(m_NotPlayed, nullptr);
  });
}
