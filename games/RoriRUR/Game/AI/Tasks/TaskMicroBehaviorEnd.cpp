/*
 * Reports a scripted step as ended: Perform compares the held micro behaviour with the brain's
 * current one, calls EndMicroBehavior on a match and ends itself either way. The behaviour is held
 * by a live reference, which OnObjectGone clears and which is the one field this class adds to the
 * save.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskMicroBehaviorEnd.h"

#include "games/RoriRUR/Game/AI/Activities/ScriptedBehavior.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

CRTTINative<TaskMicroBehaviorEnd> TaskMicroBehaviorEnd::s_RTTI("TaskMicroBehaviorEnd", kClassId, &NoRTTIFields,
                                                               &Task::s_RTTI);

void TaskMicroBehaviorEnd::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  MicroBehavior* micro = m_Micro.Get();
  // A step the sequence has left behind (a restart, another behaviour) ends
  // nothing.
  if (brain && micro && brain->GetCurrMicroBehavior() == micro) brain->EndMicroBehavior(micro);
  EndTask();
}

void TaskMicroBehaviorEnd::OnObjectGone(IGSObject* object) {
  // The cast gives null for an empty reference, so the test on the argument keeps a null object
  // from matching it.
  if (object && object == dynamic_cast<IGSObject*>(m_Micro.Get())) m_Micro = nullptr;
}

Task* TaskMicroBehaviorEnd::Clone() const {
  auto* copy = new TaskMicroBehaviorEnd(m_Micro.Get());
  if (!copy) return nullptr;
  copy->CopyBaseFrom(*this);
  return copy;
}

void TaskMicroBehaviorEnd::Save(ISaveFile* file) {
  SaveInBaseChunk(file, [this](ISaveFile& chunk, ISGChunk& out) {
    (void)out;
    SgSaveObjectRef(&chunk, m_Micro.Get());
  });
}

void TaskMicroBehaviorEnd::Load(ISaveFile* file) {
  LoadInBaseChunk(file, [this](ISaveFile& chunk, ISGChunk& in) {
    (void)in;
    m_Micro = dynamic_cast<MicroBehavior*>(SgLoadObjectRef(&chunk));
  });
}
