// The brain in a save: what it runs and what waits in its queue, so that a
// loaded AI goes on with the task it was on. Each task is a record of its
// own (see Task::SaveRecord). The two task timers are armed again from what
// the chunk says of them, whatever calls the object had before the load.
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

extern const CRTTIVoidMethod g_AICCheckCurrActivityCnd;

namespace {

// The senses' references ride in a chunk of their own after the activities.
constexpr int kSensesChunkId = 1157;

}  // namespace

void AIController::SaveSenses(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSensesChunkId));
  if (!chunk.GetChunk()) return;
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(GetHearingSense()));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(GetPainSense()));
  SgSaveObjectRef(&chunk, GetObjectsSense());
}

void AIController::LoadSenses(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSensesChunkId) return;
  auto* hearing = dynamic_cast<IAIHearingSense*>(SgLoadObjectRef(&chunk));
  auto* pain = dynamic_cast<IAIPainSense*>(SgLoadObjectRef(&chunk));
  auto* sight = dynamic_cast<ObjectsSense*>(SgLoadObjectRef(&chunk));
  SetSenses(hearing, pain, sight);
}

void AIController::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  SgSaveObjectRef(&chunk, m_Pawn);
  out->WriteInt(m_CurrScenario);
  out->WriteInt(m_StartedScenario);
  out->WriteInt(m_ScenarioEvent);
  out->WriteInt(m_AlarmLevel);
  out->WriteBool(m_Frozen);
  out->WriteBool(m_Dead);
  out->WriteInt(m_ApproachStep);
  out->WriteFloat(m_TaskTimerStart);
  out->WriteFloat(m_TaskTimerDuration);
  out->WriteFloat(m_TaskTimerScale);
  out->WriteFloat(m_TaskUpdatePeriod);
  Task::SaveRecord(&chunk, m_CurrentTask);
  out->WriteInt(m_Tasks.Size());
  for (int i = 0; i < m_Tasks.Size(); ++i) Task::SaveRecord(&chunk, m_Tasks.At(i));
  SaveActivities(&chunk);
  SaveSenses(&chunk);
}

void AIController::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  if (auto* pawn = dynamic_cast<NewAI*>(SgLoadObjectRef(&chunk))) m_Pawn = pawn;
  m_CurrScenario = in->ReadInt();
  m_StartedScenario = in->ReadInt();
  m_ScenarioEvent = in->ReadInt();
  m_AlarmLevel = in->ReadInt();
  m_Frozen = in->ReadBool();
  m_Dead = in->ReadBool();
  m_ApproachStep = in->ReadInt();
  m_TaskTimerStart = in->ReadFloat();
  m_TaskTimerDuration = in->ReadFloat();
  m_TaskTimerScale = in->ReadFloat();
  m_TaskUpdatePeriod = in->ReadFloat();
  delete m_CurrentTask;
  m_CurrentTask = Task::LoadRecord(&chunk);
  m_Tasks.Clear();
  // Every record is at least an empty chunk: a count past the bytes left is damage.
  const int count = in->ReadInt();
  if (count < 0 || count > in->DataRemaining()) return;
  for (int i = 0; i < count && !in->Failed(); ++i) m_Tasks.Append(Task::LoadRecord(&chunk));
  if (in->DataRemaining() > 0) LoadActivities(&chunk);
  if (in->DataRemaining() > 0) LoadSenses(&chunk);
}

void AIController::PostLoad() {
  GameObject::PostLoad();
  // The body of a loaded level made a brain of its own, which the load
  // took away again: this one is the body's.
  if (m_Pawn) m_Pawn->AdoptAIController(this);
  // The senses hand the body their faces again.
  if (IAIHearingSense* hearing = GetHearingSense()) hearing->SetOwner(this);
  if (IAIPainSense* pain = GetPainSense()) pain->SetOwner(this);
  if (ObjectsSense* sight = GetObjectsSense()) sight->SetOwner(this);
  // An activity still waiting for its condition goes on checking it.
  if (m_CurrActivity && !m_ActivityDone && m_Pawn && m_Pawn->GetCurrentWaypoint())
    CallMethodEvery(&g_AICCheckCurrActivityCnd, 0.1f, 0.1f * SpreadFraction());
  if (m_TaskUpdatePeriod != -1.0f) {
    StartTaskUpdate(m_TaskUpdatePeriod);
  } else {
    StopTaskUpdate();
  }
  if (m_TaskTimerStart == -1.0f) {
    StopTaskTimer();
    return;
  }
  // The saved clock is the loaded level's: what was left then is left now.
  RescaleTaskTimer();
}
