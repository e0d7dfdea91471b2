/*
 * Gives three one-shot orders to a rider: get on or off a horse, set the horse's acceleration
 * time, or take a chase target. Each task acts on its owner inside Perform and ends there, so none
 * of them waits for the ride or the chase to get anywhere. The horse and the target are held
 * through live references that the OnObjectGone handlers clear. Save and Load go through a nested
 * chunk and must handle the fields in the same order.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskHorses.h"

#include <cstdio>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "scripting/LevelScript/SharedFaces.h"

CRTTINative<TaskMount> TaskMount::s_RTTI("TaskMount", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskSetHorseAcc> TaskSetHorseAcc::s_RTTI("TaskSetHorseAcc", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskChaseObject> TaskChaseObject::s_RTTI("TaskChaseObject", kClassId, &NoRTTIFields, &Task::s_RTTI);

// ---- getting on and off ----

TaskMount::TaskMount(IHorse* horse, bool assignOnly, bool assignAndMount)
    : m_AssignOnly(assignOnly), m_AssignAndMount(assignAndMount) {
  // Stored as the game object, not the IHorse face; GetHorse casts back on each call. A null horse
  // leaves the reference empty, which is how a dismount is asked for.
  m_Horse = dynamic_cast<IGSObject*>(horse);
}

IHorse* TaskMount::GetHorse() const { return dynamic_cast<IHorse*>(m_Horse.Get()); }

void TaskMount::Perform() {
  Task::Perform();
  NewAI* pawn = GetOwner();
  IHorse* horse = GetHorse();
  if (pawn && horse) {
    // Tested first, so it wins when both flags are set. The dismount branch below keeps the same
    // order.
    if (m_AssignAndMount) {
      pawn->ApproachHorse(horse);
      pawn->MountHorse(horse);
    } else if (m_AssignOnly) {
      pawn->ApproachHorse(horse);
    } else {
      pawn->MountHorse(horse);
    }
  } else if (pawn && !m_Horse.IsLost()) {
    if (m_AssignAndMount)
      pawn->DismountHorse(true, true);
    else if (m_AssignOnly)
      pawn->ClearLeftHorse();
    else
      pawn->DismountHorse(true, false);
  }
  EndTask();
}

// A horse gone before the step runs is no order to get off.
void TaskMount::OnObjectGone(IGSObject* object) {
  if (object == m_Horse.Get()) m_Horse = nullptr;
}

void TaskMount::GetDescription(std::string& out) const {
  // Prints " NULL" without a horse and "?" for one with an empty name. The flags come out with
  // m_AssignAndMount first, the reverse of the constructor's order.
  const IGSObject* horse = m_Horse.Get();
  out = "Mount(";
  out += horse ? (*horse->GetName() ? horse->GetName() : "?") : " NULL";
  out += std::string(", ") + BoolText(m_AssignAndMount) + ", " + BoolText(m_AssignOnly) + ")";
}

void TaskMount::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Horse.Get()));
    out.WriteBool(m_AssignOnly);
    out.WriteBool(m_AssignAndMount);
  });
}

void TaskMount::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    // Passing through IHorse first turns a reference to anything but a horse into null.
    m_Horse = dynamic_cast<IGSObject*>(dynamic_cast<IHorse*>(SgLoadObjectRef(&chunk)));
    m_AssignOnly = in.ReadBool();
    m_AssignAndMount = in.ReadBool();
  });
}

// ---- the pace ----

void TaskSetHorseAcc::Perform() {
  Task::Perform();
  NewAI* pawn = GetOwner();
  // IsRiding guards the GetHorse call, whose result is used without a null test.
  if (pawn && pawn->IsRiding()) pawn->GetHorse()->SetAccelerationTime(m_Time);
  EndTask();
}

void TaskSetHorseAcc::GetDescription(std::string& out) const {
  char text[48];
  std::snprintf(text, sizeof text, "SetHorseAccTime(%.2f)", static_cast<double>(m_Time));
  out = text;
}

void TaskSetHorseAcc::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) { out.WriteFloat(m_Time); });
}

void TaskSetHorseAcc::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) { m_Time = in.ReadFloat(); });
}

// ---- the chase ----

void TaskChaseObject::Perform() {
  if (NewAI* pawn = GetOwner()) {
    // The target is handed on even when it is null, and before IsChasing is asked, so the test
    // below sees the body as it is after the change.
    pawn->SetChaseTarget(m_Target.Get());
    if (!pawn->IsChasing()) pawn->SetChaseDistances(m_Near, m_Wanted, m_Far, false);
  }
  Task::Perform();
  EndTask();
}

void TaskChaseObject::OnObjectGone(IGSObject* object) {
  if (object == m_Target.Get()) m_Target = nullptr;
}

void TaskChaseObject::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Target.Get()));
    out.WriteFloat(m_Near);
    out.WriteFloat(m_Wanted);
    out.WriteFloat(m_Far);
  });
}

void TaskChaseObject::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Target = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_Near = in.ReadFloat();
    m_Wanted = in.ReadFloat();
    m_Far = in.ReadFloat();
  });
}
