/*
 * Plays one clip and damages the listed panes when that clip reports its blow. Perform starts the
 * clip and a timer of the same length; OnAnimEvent strikes the panes, and the timer's notice ends
 * the task. m_NextPane links these steps: it marks the first pane not yet struck and is copied and
 * saved with the list.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskBreakPanes.h"

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/control_object.h"

CRTTINative<TaskBreakPanes> TaskBreakPanes::s_RTTI("TaskBreakPanes", kClassId, &NoRTTIFields, &Task::s_RTTI);

TaskBreakPanes::TaskBreakPanes(const std::vector<IGSObject*>& panes) {
  m_Panes.resize(panes.size());
  for (size_t i = 0; i < panes.size(); ++i) m_Panes[i] = panes[i];
}

void TaskBreakPanes::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  const float length = m_Owner ? m_Owner->GetSlotAnimLength(kAnimSlot) : 0.0f;
  // A body without the clip has no blow to strike: it breaks nothing.
  if (!brain || length <= 0.0f) {
    EndTask();
    return;
  }
  m_Owner->ApplyMotionState();
  m_Owner->PlayAnimByIndex(kAnimSlot, 1, false, -1, "", 0.0f, true, 1.0f);
  // The timer alone ends the task, so it finishes even if the blow event never arrives.
  brain->SetTaskTimer(length);
}

bool TaskBreakPanes::OnAnimEvent(int animKey, float time, int event) {
  (void)time;
  // The upper bits of the key carry the animation id: 0x00120003 >> 16 gives 0x12. Events of other
  // clips are left unhandled.
  if (!m_Owner || (animKey >> 16) != m_Owner->GetSlotAnimId(kAnimSlot)) return false;
  if (event == kBlowEvent) BreakRemainingPanes();
  return true;
}

void TaskBreakPanes::BreakRemainingPanes() {
  // The blow is the weapon's when the AI has one in hand.
  IGSObject* source = m_Owner->GetHandWeapon(0);
  if (!source) source = m_Owner;
  const vec3 from = m_Owner->GetWorldPosition();
  // A negative index would turn into a huge size_t, hence the clamp. With five panes and
  // m_NextPane at 2, panes 2, 3 and 4 are struck.
  for (size_t i = static_cast<size_t>(std::max(m_NextPane, 0)); i < m_Panes.size(); ++i) {
    auto* pane = dynamic_cast<IControlObject*>(m_Panes[i].Get());
    if (!pane) continue;
    const vec3 at = pane->GetWorldPosition();
    vec3 direction = at - from;
    // The push is kept level: an offset of (3, 2, 4) becomes (3, 0, 4) with length 5, giving (0.6,
    // 0, 0.8). A pane straight above or below gets a zero direction instead of a division by zero.
    direction.y = 0.0f;
    const float length = direction.Length();
    direction = length > 0.0f ? direction * (1.0f / length) : vec3();
    pane->TakeDamage(kDamage, kDamageType, source, at, direction, -1);
  }
  m_NextPane = static_cast<int>(m_Panes.size());
}

// The entry is emptied, not erased, so m_NextPane still points at the same pane.
void TaskBreakPanes::OnObjectGone(IGSObject* object) {
  for (LiveObjectRef<IGSObject>& pane : m_Panes)
    if (pane.Get() == object) pane = nullptr;
}

Task* TaskBreakPanes::Clone() const {
  auto* copy = new TaskBreakPanes();
  if (!copy) return nullptr;
  copy->CopyBaseFrom(*this);
  copy->m_Panes = m_Panes;
  copy->m_NextPane = m_NextPane;
  return copy;
}

void TaskBreakPanes::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    std::vector<ISaveGame*> panes;
    panes.reserve(m_Panes.size());
    // Lost panes stay in the list as null, so the positions m_NextPane counts by do not shift.
    for (const LiveObjectRef<IGSObject>& pane : m_Panes) panes.push_back(dynamic_cast<ISaveGame*>(pane.Get()));
    SgWriteActorRefs(panes, &chunk);
    out.WriteInt(m_NextPane);
  });
}

void TaskBreakPanes::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    std::vector<ISaveGame*> panes;
    SgReadActorRefs(&chunk, panes);
    m_Panes.assign(panes.size(), {});
    for (size_t i = 0; i < panes.size(); ++i) m_Panes[i] = dynamic_cast<IGSObject*>(panes[i]);
    m_NextPane = in.ReadInt();
  });
}
