/*
 * Applies one setting to the owner's body or brain and finishes within the same Perform call. Each
 * Perform runs the base first, makes its change if the needed objects exist, and then calls
 * EndTask either way, so a missing owner does not hold up the sequence. Saving puts the base chunk
 * first inside the kind's own chunk, and each Load reads its fields in the order Save wrote them.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskBodySettings.h"

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "scripting/LevelScript/SharedFaces.h"

// Naming Task's record as the parent is what lets Task::CreateByTypeId accept these kinds when a
// save is loaded.
CRTTINative<TaskSetPhysicsType> TaskSetPhysicsType::s_RTTI("TaskSetPhysicsType", kClassId, &NoRTTIFields,
                                                           &Task::s_RTTI);
CRTTINative<TaskSetSitting> TaskSetSitting::s_RTTI("TaskSetSitting", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskPlaySound3D> TaskPlaySound3D::s_RTTI("TaskPlaySound3D", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskFastIK> TaskFastIK::s_RTTI("TaskFastIK", kClassId, &NoRTTIFields, &Task::s_RTTI);

// This kind carries two strings, its label and its sound name. Above 256 bytes operator new would
// return null and the task could never be made.
static_assert(sizeof(TaskPlaySound3D) <= Task::kPoolItemSizes[2], "a sound task fits the largest pool");

void TaskSetPhysicsType::Perform() {
  Task::Perform();
  // The change is requested only when the type differs, so a body already in that state is left
  // undisturbed.
  if (m_Owner && m_Owner->GetPhysicsType() != m_Type) m_Owner->ChangePhysicsType(m_Type);
  EndTask();
}

void TaskSetPhysicsType::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) { out.WriteInt(m_Type); });
}

void TaskSetPhysicsType::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) { m_Type = in.ReadInt(); });
}

void TaskSetSitting::Perform() {
  Task::Perform();
  if (AIController* brain = GetController()) brain->SetSitting(m_Sitting);
  // Mode 0 changes the sitting state alone. Mode 1 freezes rider and horse together, and mode 2,
  // for example, releases both; a missing horse, or one that is not a NewAI, is skipped.
  if (m_Owner && m_Mode != 0) {
    auto* horse = dynamic_cast<NewAI*>(m_Owner->GetHorse());
    for (NewAI* body : {m_Owner, horse}) {
      if (!body) continue;
      if (m_Mode == kFreezeBody)
        body->FreezePhysicsOnly();
      else
        body->UnfreezePhysicsOnly();
    }
  }
  EndTask();
}

void TaskSetSitting::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) {
    out.WriteBool(m_Sitting);
    out.WriteInt(m_Mode);
  });
}

void TaskSetSitting::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) {
    m_Sitting = in.ReadBool();
    m_Mode = in.ReadInt();
  });
}

void TaskPlaySound3D::Perform() {
  Task::Perform();
  if (m_Owner && !m_Sound.empty()) m_Owner->PlaySound3DAt(m_Sound.c_str(), false, 1.0f, -1.0f, vec3(), 1.0f);
  EndTask();
}

void TaskPlaySound3D::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) { out.WriteString(m_Sound.c_str()); });
}

void TaskPlaySound3D::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) { m_Sound = in.ReadString(); });
}

void TaskFastIK::Perform() {
  Task::Perform();
  // The object is looked up now, not when the task was made.
  if (m_Owner) m_Owner->SetFastIK(m_Limb, m_Bones[0], m_Bones[1], m_Bones[2], m_Offset, m_Object.Get(), m_Value);
  EndTask();
}

// The copy takes over the limb's values only. Its owner, done flag, follow-up and label start at
// their defaults; queueing it sets the owner.
Task* TaskFastIK::Clone() const {
  return new TaskFastIK(m_Limb, m_Bones[0], m_Bones[1], m_Bones[2], m_Offset, m_Object.Get(), m_Value);
}

void TaskFastIK::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    out.WriteInt(m_Limb);
    for (int bone : m_Bones) out.WriteInt(bone);
    out.WriteVec3(m_Offset);
    // The reference sits between the offset and the last value in the same chunk, so Load has to
    // resolve it at exactly that point.
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Object.Get()));
    out.WriteInt(m_Value);
  });
}

void TaskFastIK::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Limb = in.ReadInt();
    for (int& bone : m_Bones) bone = in.ReadInt();
    m_Offset = in.ReadVec3();
    m_Object = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_Value = in.ReadInt();
  });
}
