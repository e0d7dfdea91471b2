// The brain in a save: what it runs and what waits in its queue, so that a
// loaded AI goes on with the task it was on. Each task is a record of its
// own (see Task::SaveRecord). The periodic task update and the activity
// check come back with the object's own calls, in their phase; only a record
// without them has them armed again. The task timer is armed again from what
// the chunk says of it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/Random.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/scheduler.h"

extern const CRTTIVoidMethod g_AICOnTaskTimePassed;
extern const CRTTIVoidMethod g_AICCheckCurrActivityCnd;
extern const CRTTIVoidMethod g_AICOnTaskUpdate;

namespace {

// The senses' references ride in a chunk of their own after the activities.
constexpr int kSensesChunkId = 1157;
// The enemy and friend records, the alarm's times and the active enemy ride
// in one more after the senses; each record is an object of its own.
constexpr int kEnemiesChunkId = 1085;

// Whether the object's record brought the call back (the engine's part of
// every record keeps its pending calls with their due times).
bool IsCallPending(const IGSObject& object, const CRTTIVoidMethod* method) {
  for (const SScheduledCall& call : engine::Scheduler().GetCalls(&object))
    if (call.method == method) return true;
  return false;
}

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

void AIController::SaveEnemies(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kEnemiesChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  out->WriteInt(static_cast<int>(m_EnemyOrder.size()));
  for (EnemyInfo* record : m_EnemyOrder) SgSaveObjectRef(&chunk, record);
  out->WriteInt(static_cast<int>(m_FriendOrder.size()));
  for (FriendInfo* record : m_FriendOrder) SgSaveObjectRef(&chunk, record);
  // Where each sweep stands, and which of the records it is recognising.
  out->WriteInt(m_NpcCursor.index);
  out->WriteInt(m_PlayerCursor.index);
  int recognizing = -1;
  for (size_t i = 0; i < m_EnemyOrder.size(); ++i)
    if (m_EnemyOrder[i] == m_RecognizedEntry) recognizing = static_cast<int>(i);
  out->WriteInt(recognizing);
  out->WriteFloat(m_RecognitionDelay);
  out->WriteFloat(m_RecognitionLostTime);
  out->WriteFloat(m_LastEnemyNoticeTime);
  out->WriteVec3(m_LastKnownEnemyPos);
  out->WriteFloat(m_LastKnownEnemyPosTime);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_ActiveEnemy.Get()));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_PrevActiveEnemy.Get()));
  out->WriteFloat(m_ActiveEnemyLostTime);
  out->WriteBool(m_ShootFlag);
  out->WriteInt(m_AlarmRaisedFlag);
  for (float value : {m_CalmSince, m_Alarm1Since, m_Alarm2Since, m_AlarmSetTime, m_LastAlarmRaise})
    out->WriteFloat(value);
  out->WriteBool(m_bUpsetNeedsForce);
  out->WriteBool(m_EnemyDetectedActionsPending);
  for (float value : {m_LastEnemyShotTime, m_LastFriendShotTime, m_LastBulletHitTime, m_LastExplosionTime,
                      m_LastDangerTime, m_LastNoiseTime, m_LastScreamTime, m_LastSquadShotTime})
    out->WriteFloat(value);
  SaveReactions(&chunk);
}

void AIController::LoadEnemies(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kEnemiesChunkId) return;
  ClearEnemyRecords();
  ClearFriendRecords();
  const int enemies = in->ReadInt();
  if (enemies < 0 || enemies > in->DataRemaining()) return;
  for (int i = 0; i < enemies && !in->Failed(); ++i) {
    auto* record = dynamic_cast<EnemyInfo*>(SgLoadObjectRef(&chunk));
    // A record whose pawn did not come back is of no use to the brain.
    if (!record || !record->m_Reference || FindEnemyInfo(record->m_Reference)) {
      m_EnemyOrder.push_back(nullptr);
      continue;
    }
    InsertEnemyRecord(record);
    (record->m_bIsPlayer ? m_PlayerEnemies : m_NpcEnemies).push_back(record->m_Reference);
  }
  const int friends = in->ReadInt();
  if (friends < 0 || friends > in->DataRemaining()) return;
  for (int i = 0; i < friends && !in->Failed(); ++i) {
    auto* record = dynamic_cast<FriendInfo*>(SgLoadObjectRef(&chunk));
    if (record && record->m_Reference && !FindFriendInfo(record->m_Reference)) InsertFriendRecord(record);
  }
  m_NpcCursor.index = in->ReadInt();
  m_PlayerCursor.index = in->ReadInt();
  const int recognizing = in->ReadInt();
  m_RecognizedEntry = recognizing >= 0 && recognizing < static_cast<int>(m_EnemyOrder.size())
                          ? m_EnemyOrder[static_cast<size_t>(recognizing)]
                          : nullptr;
  std::erase(m_EnemyOrder, nullptr);
  m_RecognitionDelay = in->ReadFloat();
  m_RecognitionLostTime = in->ReadFloat();
  m_LastEnemyNoticeTime = in->ReadFloat();
  m_LastKnownEnemyPos = in->ReadVec3();
  m_LastKnownEnemyPosTime = in->ReadFloat();
  m_ActiveEnemy = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_PrevActiveEnemy = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_ActiveEnemyLostTime = in->ReadFloat();
  m_ShootFlag = in->ReadBool();
  m_AlarmRaisedFlag = static_cast<uint8_t>(in->ReadInt());
  for (float* value : {&m_CalmSince, &m_Alarm1Since, &m_Alarm2Since, &m_AlarmSetTime, &m_LastAlarmRaise})
    *value = in->ReadFloat();
  m_bUpsetNeedsForce = in->ReadBool();
  m_EnemyDetectedActionsPending = in->ReadBool();
  for (float* value : {&m_LastEnemyShotTime, &m_LastFriendShotTime, &m_LastBulletHitTime, &m_LastExplosionTime,
                       &m_LastDangerTime, &m_LastNoiseTime, &m_LastScreamTime, &m_LastSquadShotTime})
    *value = in->ReadFloat();
  // A save from before the reactions ends here.
  if (in->DataRemaining() > 0) LoadReactions(&chunk);
  m_RankedEnemies.clear();
  for (EnemyInfo* record : m_EnemyOrder) m_RankedEnemies.push_back(record);
  std::sort(m_RankedEnemies.begin(), m_RankedEnemies.end(),
            [](const EnemyInfo* a, const EnemyInfo* b) { return a->m_fPriority > b->m_fPriority; });
}

// What the reactions stamp and keep: the times, places and loudness of the
// last stimuli, the throttles of their events, the dangerous object and the
// dead seen. Delayed reactions are not kept: a loaded brain starts without.
void AIController::SaveReactions(FileChunk* chunk) {
  ISGChunk* out = chunk->GetChunk();
  for (float value : {m_LastSuspicionTime, m_LastAlertTime, m_LastDamageAmount, m_LastEnemyShotNotice,
                      m_LastFriendShotNotice, m_LastBulletHitNotice, m_LastExplosionNotice, m_LastStepsNotice,
                      m_LastScreamNotice, m_LastDangerNotice, m_LastSquadAlarmTime, m_LastAlertActionsTime,
                      m_LastEnemyShotLoudness, m_LastBulletHitLoudness, m_LastExplosionLoudness, m_LastDyingCheck,
                      m_LastPassageCheck, m_LastPassageNotice, m_LastMeleeRangeCheck, m_LastDamageTime})
    out->WriteFloat(value);
  for (const vec3& value : {m_LastEnemyShotPos, m_LastBulletHitPos, m_LastNoisePos, m_LastExplosionPos,
                            m_LastFriendShotPos, m_FriendShotTargetPos, m_LastPassagePos})
    out->WriteVec3(value);
  out->WriteBool(m_HasFriendShotTarget);
  out->WriteBool(m_DangerCoinFlip);
  out->WriteBool(m_EnemyInMeleeRange);
  SgSaveObjectRef(chunk, dynamic_cast<ISaveGame*>(m_DangerousObject.Get()));
  SgSaveObjectRef(chunk, dynamic_cast<ISaveGame*>(m_LastDeathSeen));
  SgSaveObjectRef(chunk, dynamic_cast<ISaveGame*>(m_DeadFriendSeen));
}

void AIController::LoadReactions(FileChunk* chunk) {
  ISGChunk* in = chunk->GetChunk();
  for (float* value : {&m_LastSuspicionTime, &m_LastAlertTime, &m_LastDamageAmount, &m_LastEnemyShotNotice,
                       &m_LastFriendShotNotice, &m_LastBulletHitNotice, &m_LastExplosionNotice, &m_LastStepsNotice,
                       &m_LastScreamNotice, &m_LastDangerNotice, &m_LastSquadAlarmTime, &m_LastAlertActionsTime,
                       &m_LastEnemyShotLoudness, &m_LastBulletHitLoudness, &m_LastExplosionLoudness, &m_LastDyingCheck,
                       &m_LastPassageCheck, &m_LastPassageNotice, &m_LastMeleeRangeCheck, &m_LastDamageTime})
    *value = in->ReadFloat();
  for (vec3* value : {&m_LastEnemyShotPos, &m_LastBulletHitPos, &m_LastNoisePos, &m_LastExplosionPos,
                      &m_LastFriendShotPos, &m_FriendShotTargetPos, &m_LastPassagePos})
    *value = in->ReadVec3();
  m_HasFriendShotTarget = in->ReadBool();
  m_DangerCoinFlip = in->ReadBool();
  m_EnemyInMeleeRange = in->ReadBool();
  m_DangerousObject = dynamic_cast<IGSObject*>(SgLoadObjectRef(chunk));
  m_LastDeathSeen = dynamic_cast<IGSObject*>(SgLoadObjectRef(chunk));
  m_DeadFriendSeen = dynamic_cast<IGSObject*>(SgLoadObjectRef(chunk));
  for (const PendingReaction& reaction : m_PendingReactions) {
    if (CKelvoScriptManager* scripts = GetScriptManager(); scripts && reaction.source)
      scripts->RemoveGuardedPair(reaction.source, this);
  }
  m_PendingReactions.clear();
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
  SaveEnemies(&chunk);
  m_FightData->Save(&chunk);
  SaveAvoidance(&chunk);
  m_Orders.Save(&chunk);
  out->WriteFloat(m_OrderTimer);
  SaveScripted(&chunk);
  // The brain's own stream: a loaded brain chooses and plans on where the
  // saving one had got to, not from its first draw again.
  out->WriteInt64(static_cast<int64_t>(m_ChoiceRandom.GetState()));
  out->WriteInt64(static_cast<int64_t>(m_SpeechRandom.GetState()));
  // The explosives the body could throw back and has in hand: a load in the
  // middle of a throw-back finds the same stick.
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_ThrowableObject.Get()));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_ObjectBeingThrown.Get()));
  out->WriteBool(m_bThrowBackDisabled);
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
  if (in->DataRemaining() > 0) LoadEnemies(&chunk);
  if (in->DataRemaining() > 0) m_FightData->Load(&chunk);
  if (in->DataRemaining() > 0) LoadAvoidance(&chunk);
  if (in->DataRemaining() <= 0) return;
  m_Orders.Load(&chunk);
  m_OrderTimer = in->ReadFloat();
  if (in->DataRemaining() > 0) LoadScripted(&chunk);
  if (in->DataRemaining() > 0) m_ChoiceRandom = RandomStream(static_cast<uint64_t>(in->ReadInt64()));
  if (in->DataRemaining() > 0) m_SpeechRandom = RandomStream(static_cast<uint64_t>(in->ReadInt64()));
  if (in->DataRemaining() <= 0) return;
  m_ThrowableObject = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_ObjectBeingThrown = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_bThrowBackDisabled = in->ReadBool();
}

void AIController::PostLoad() {
  GameObject::PostLoad();
  // The body of a loaded level made a brain of its own, which the load
  // took away again: this one is the body's.
  if (m_Pawn) m_Pawn->AdoptAIController(this);
  // The judges of the choice are made, not saved.
  if (m_Pawn && m_Generators.empty()) InitGenerators();
  // The senses hand the body their faces again.
  if (IAIHearingSense* hearing = GetHearingSense()) hearing->SetOwner(this);
  if (IAIPainSense* pain = GetPainSense()) pain->SetOwner(this);
  if (ObjectsSense* sight = GetObjectsSense()) sight->SetOwner(this);
  // A dead brain's calls were cancelled when it died, and its task's
  // periods and timer kept only as they were: armed again, a dead body
  // would take up its walk after the load.
  if (m_Dead) return;
  // An activity still waiting for its condition goes on checking it. A
  // periodic call that came back keeps its phase: armed again from now, the
  // task update would run the walk's obstacle checks on other frames than
  // in the run that saved, and a walker would meet a door a few checks late.
  if (m_CurrActivity && !m_ActivityDone && m_Pawn && m_Pawn->GetCurrentWaypoint() &&
      !IsCallPending(*this, &g_AICCheckCurrActivityCnd))
    CallMethodEvery(&g_AICCheckCurrActivityCnd, 0.1f, 0.1f * SpreadFraction());
  if (m_MicroBehaviorChecking) StartMicroBehaviorCheck();
  if (m_TaskUpdatePeriod == -1.0f) {
    StopTaskUpdate();
  } else if (!IsCallPending(*this, &g_AICOnTaskUpdate)) {
    StartTaskUpdate(m_TaskUpdatePeriod);
  }
  if (m_TaskTimerStart == -1.0f) {
    StopTaskTimer();
    return;
  }
  // The saved clock is the loaded level's: what was left then is left now.
  RescaleTaskTimer();
  // The start was saved as a float, a few of its last bits off the time the
  // timer was set at: half a minute in that is more than the scheduler's
  // tolerance, and a timer due at a frame would go off a frame late. Due a
  // few float steps early, it goes off in the frame it went off in before.
  const float slack = 4.0f * std::numeric_limits<float>::epsilon() * std::fabs(Task::LevelTimeOf(*this));
  DisableCallMethod(&g_AICOnTaskTimePassed);
  CallMethodIn(&g_AICOnTaskTimePassed, std::max(0.0f, m_TaskTimerDuration / m_TimeScale - slack));
}
