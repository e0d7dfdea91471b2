// The brain in a save: what it runs and what waits in its queue, so that a
// loaded AI goes on with the task it was on. Each task is a record of its
// own (see Task::SaveRecord). The periodic task update and the activity
// check come back with the object's own calls, in their phase; only a record
// without them has them armed again. The task timer is armed again from what
// the chunk says of it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include "foundation/Random.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/AI/Activities/ScriptedBehavior.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/MaskedNoiseManager.h"
#include "platform/engine/core/scheduler.h"
#include "scripting/LevelScript/Condition.h"

extern const CRTTIVoidMethod g_AICOnTaskTimePassed;
extern const CRTTIVoidMethod g_AICCheckCurrActivityCnd;
extern const CRTTIVoidMethod g_AICOnTaskUpdate;

namespace {

// What the brain keeps beside the fixed rows rides in a chunk of its own
// after the last of them.
constexpr int kKeptChunkId = 1345;

ISaveGame* AsSaved(const IGSObject* object) { return dynamic_cast<ISaveGame*>(const_cast<IGSObject*>(object)); }

template <typename T>
T* LoadRef(FileChunk* chunk) {
  return dynamic_cast<T*>(SgLoadObjectRef(chunk));
}

// A bool that says whether the vector exists, then the vector only when it does.
void SaveOptional(ISGChunk* out, const std::optional<vec3>& value) {
  out->WriteBool(value.has_value());
  if (value) out->WriteVec3(*value);
}

void LoadOptional(ISGChunk* in, std::optional<vec3>& value) {
  if (in->ReadBool()) {
    value = in->ReadVec3();
  } else {
    value.reset();
  }
}

// Per-hand arrays: their count, then the entries from the first. A longer
// array than the brain's keeps its first two; every value is read so the
// rows after it stay in step.
void SaveHands(ISGChunk* out, const float (&values)[2]) {
  out->WriteInt(2);
  for (float value : values) out->WriteFloat(value);
}

void SaveHands(ISGChunk* out, const bool (&values)[2]) {
  out->WriteInt(2);
  for (bool value : values) out->WriteBool(value);
}

void LoadHands(ISGChunk* in, float (&values)[2]) {
  const int count = in->ReadCount(ESGValue::Float);
  for (int i = 0; i < count && !in->Failed(); ++i) {
    const float value = in->ReadFloat();
    if (i < 2) values[i] = value;
  }
}

void LoadHands(ISGChunk* in, bool (&values)[2]) {
  const int count = in->ReadCount(ESGValue::Bool);
  for (int i = 0; i < count && !in->Failed(); ++i) {
    const bool value = in->ReadBool();
    if (i < 2) values[i] = value;
  }
}

// A list of references: the count, then each.
template <typename T>
void SaveRefs(FileChunk* chunk, const std::vector<T*>& objects) {
  chunk->GetChunk()->WriteInt(static_cast<int>(objects.size()));
  for (T* object : objects) {
    if constexpr (std::is_convertible_v<T*, ISaveGame*>) {
      SgSaveObjectRef(chunk, object);
    } else {
      SgSaveObjectRef(chunk, AsSaved(object));
    }
  }
}

}  // namespace

void AIController::SaveKept(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kKeptChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  SaveActivities(&chunk);
  SaveAvoidance(&chunk);
  SaveScripted(&chunk);
  out->WriteFloat(m_RecognitionDelay);
  out->WriteBool(m_ShootFlag);
  out->WriteBool(m_bUpsetNeedsForce);
  // The brain's own streams: a loaded brain chooses and plans on where the
  // saving one had got to, not from its first draw again.
  out->WriteInt64(static_cast<int64_t>(m_ChoiceRandom.GetState()));
  out->WriteInt64(static_cast<int64_t>(m_SpeechRandom.GetState()));
  // Where something suspect was last placed, and when: a guard upset on a
  // walk that minds nothing turns there once the walk is over, loaded or not.
  out->WriteVec3(m_LastSuspectPos);
  out->WriteFloat(m_LastSuspectPosTime);
}

void AIController::LoadKept(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kKeptChunkId) return;
  LoadActivities(&chunk);
  LoadAvoidance(&chunk);
  LoadScripted(&chunk);
  m_RecognitionDelay = in->ReadFloat();
  m_ShootFlag = in->ReadBool();
  m_bUpsetNeedsForce = in->ReadBool();
  m_ChoiceRandom = RandomStream(static_cast<uint64_t>(in->ReadInt64()));
  m_SpeechRandom = RandomStream(static_cast<uint64_t>(in->ReadInt64()));
  m_LastSuspectPos = in->ReadVec3();
  m_LastSuspectPosTime = in->ReadFloat();
}

void AIController::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  GameObject::Save(&chunk);
  // The queue: its count, then each task's record; the current task's after it.
  out->WriteInt(m_Tasks.Size());
  for (int i = 0; i < m_Tasks.Size(); ++i) Task::SaveRecord(&chunk, m_Tasks.At(i));
  Task::SaveRecord(&chunk, m_CurrentTask);
  // The senses are objects of the level, saved with it: the brain names them.
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(GetHearingSense()));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(GetPainSense()));
  SgSaveObjectRef(&chunk, GetObjectsSense());
  for (int value : {m_CurrScenario, m_StartedScenario, m_KeptScenarioValue, m_ScenarioEvent}) out->WriteInt(value);
  out->WriteBool(m_ForceReselect);
  SaveRefs(&chunk, m_FriendOrder);
  SaveRefs(&chunk, m_EnemyOrder);
  SaveRefs(&chunk, m_NpcEnemies);
  SaveRefs(&chunk, m_PlayerEnemies);
  SgSaveObjectRef(&chunk, AsSaved(m_ActiveEnemy.Get()));
  SgSaveObjectRef(&chunk, AsSaved(m_PrevActiveEnemy.Get()));
  SgSaveObjectRef(&chunk, m_RecognizedEntry);
  for (float value : {m_LastAlertActionsTime, m_LastSquadAlarmTime, m_LastEnemyShotNotice, m_LastFriendShotNotice,
                      m_LastBulletHitNotice, m_LastExplosionNotice, m_LastStepsNotice, m_LastScreamNotice,
                      m_LastDangerNotice, m_LastDyingCheck})
    out->WriteFloat(value);
  SgSaveObjectRef(&chunk, AsSaved(m_KeptObject.Get()));
  out->WriteVec3(m_KeptPoint);
  SgSaveObjectRef(&chunk, AsSaved(m_DeadFriendSeen));
  for (float value : {m_AlarmSetTime, m_LastSuspicionTime, m_LastEnemyShotTime, m_LastFriendShotTime,
                      m_LastBulletHitTime, m_LastExplosionTime, m_LastDangerTime, m_LastNoiseTime})
    out->WriteFloat(value);
  SaveOptional(out, m_LastNoisePos);
  out->WriteFloat(m_LastScreamTime);
  out->WriteFloat(m_LastDamageTime);
  out->WriteVec3(m_LastEnemyShotPos);
  out->WriteFloat(m_LastEnemyShotLoudness);
  out->WriteVec3(m_LastFriendShotPos);
  SaveOptional(out, m_FriendShotTargetPos);
  SgSaveObjectRef(&chunk, AsSaved(m_LastDeathSeen));
  SgSaveObjectRef(&chunk, AsSaved(m_DangerousObject.Get()));
  out->WriteBool(m_DangerCoinFlip);
  SgSaveObjectRef(&chunk, AsSaved(m_ThrowableObject.Get()));
  SgSaveObjectRef(&chunk, AsSaved(m_ObjectBeingThrown.Get()));
  out->WriteBool(m_bThrowBackDisabled);
  out->WriteInt(m_AlarmLevel);
  out->WriteFloat(m_CalmSince);
  out->WriteFloat(m_KeptAlarmValue);
  out->WriteInt(m_KeptAlarmNumber);
  out->WriteBool(m_Frozen);
  out->WriteInt(m_NpcCursor.index);
  out->WriteInt(m_PlayerCursor.index);
  m_Orders.Save(&chunk);
  out->WriteFloat(m_OrderTimer);
  out->WriteBool(m_EnemyDetectedActionsPending);
  SaveHands(out, m_FireLineCheckTime);
  SaveHands(out, m_ThrowLineCheckTime);
  SaveHands(out, m_FireLineChangeTime);
  SaveHands(out, m_FireLineClear);
  SaveHands(out, m_ThrowLineClear);
  SaveOptional(out, m_LastBulletHitPos);
  out->WriteVec3(m_LastExplosionPos);
  out->WriteFloat(m_LastBulletHitLoudness);
  out->WriteFloat(m_LastExplosionLoudness);
  for (float value : {m_ActiveEnemyLostTime, m_LastAlertTime, m_LastPassageCheck, m_LastPassageNotice})
    out->WriteFloat(value);
  out->WriteVec3(m_LastPassagePos);
  SgSaveObjectRef(&chunk, m_CurrMicroBehavior.Get());
  out->WriteInt(m_MicroBehaviorId);
  SgSaveObjectRef(&chunk, m_MicroBehaviorCnd.Get());
  SgSaveObjectRef(&chunk, m_EndedMicroBehavior.Get());
  SgSaveObjectRef(&chunk, m_CurrActivity);
  SgSaveObjectRef(&chunk, m_ActivityCnd);
  out->WriteInt(m_ActivityIndex);
  out->WriteBool(m_ActivityDone);
  out->WriteBool(m_ActivityDoneWhileFrozen);
  out->WriteBool(m_InActivityList);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_ListWaypoint));
  for (float value : {m_LastEnemyNoticeTime, m_KeptNoticeTime, m_LastSquadShotTime, m_KeptShotTime})
    out->WriteFloat(value);
  out->WriteBool(m_Dead);
  SgSaveObjectRef(&chunk, AsSaved(m_TriggerNotification.Get()));
  SgSaveObjectRef(&chunk, AsSaved(m_TriggerNotificationValue.Get()));
  out->WriteFloat(m_LastDamageAmount);
  out->WriteBool(m_VehicleFlag);
  for (bool value : {m_ShotBlocked[1], m_ShotBlocked[0], m_OutOfFireCone[1], m_OutOfFireCone[0]})
    out->WriteBool(value);
  SgSaveObjectRef(&chunk, AsSaved(m_ObjectToThrowBack.Get()));
  out->WriteBool(m_ScatterAim);
  SgSaveObjectRef(&chunk, AsSaved(m_LastObjectToThrowBack.Get()));
  out->WriteBool(m_EnemyInMeleeRange);
  out->WriteFloat(m_LastMeleeRangeCheck);
  out->WriteInt(m_ConfusionState);
  for (float value : {m_Alarm1Since, m_Alarm2Since, m_LastAlarmRaise}) out->WriteFloat(value);
  out->WriteBool(m_ActivityStarted);
  out->WriteFloat(m_RecognitionLostTime);
  SgSaveObjectRef(&chunk, AsSaved(m_HeadTrackTarget.Get()));
  out->WriteBool(m_PostureFlag);
  out->WriteVec3(m_LastKnownEnemyPos);
  out->WriteFloat(m_LastKnownEnemyPosTime);
  m_FightData->Save(&chunk);
  out->WriteByte(m_AlarmRaisedFlag);
  out->WriteBool(m_ScriptFlag);
  out->WriteFloat(m_KeptFightTime);
  if (m_MaskedNoises) {
    m_MaskedNoises->SaveMasks(out);
  } else {
    MaskedNoiseManager(this).SaveMasks(out);
  }
  out->WriteFloat(m_LastAvoidanceCheck);
  out->WriteBool(m_Avoiding);
  for (float value : {m_TimeScale, m_TaskTimerStart, m_TaskTimerDuration, m_TaskTimerScale, m_TaskUpdatePeriod})
    out->WriteFloat(value);
  out->WriteInt(m_ApproachStep);
  SgSaveObjectRef(&chunk, m_Pawn);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_WaypointInProcess));
  out->WriteBool(m_AvoidanceOff);
  SaveKept(&chunk);
}

// A count read from the chunk that its bytes cannot hold is damage: the load
// stops there and the brain keeps what it had read.
bool AIController::LoadRecords(FileChunk* chunk) {
  ISGChunk* in = chunk->GetChunk();
  ClearFriendRecords();
  const int friends = in->ReadCount(ESGValue::ObjectRef);
  for (int i = 0; i < friends && !in->Failed(); ++i) {
    auto* record = LoadRef<FriendInfo>(chunk);
    if (record && record->m_Reference && !FindFriendInfo(record->m_Reference)) InsertFriendRecord(record);
  }
  ClearEnemyRecords();
  const int enemies = in->ReadCount(ESGValue::ObjectRef);
  for (int i = 0; i < enemies && !in->Failed(); ++i) {
    // A record whose pawn did not come back is of no use to the brain.
    auto* record = LoadRef<EnemyInfo>(chunk);
    if (record && record->m_Reference && !FindEnemyInfo(record->m_Reference)) InsertEnemyRecord(record);
  }
  for (std::vector<IGSObject*>* pawns : {&m_NpcEnemies, &m_PlayerEnemies}) {
    pawns->clear();
    const int count = in->ReadCount(ESGValue::ObjectRef);
    for (int i = 0; i < count && !in->Failed(); ++i) {
      if (auto* pawn = LoadRef<IGSObject>(chunk); pawn && FindEnemyInfo(pawn)) pawns->push_back(pawn);
    }
  }
  return !in->Failed();
}

bool AIController::IsCallPending(const CRTTIVoidMethod* method) const {
  for (const SScheduledCall& call : engine::Scheduler().GetCalls(this))
    if (call.method == method) return true;
  return false;
}

void AIController::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  m_Tasks.Clear();
  // Every record is at least an empty chunk.
  const int count = in->ReadCount(ESGValue::Chunk);
  for (int i = 0; i < count && !in->Failed(); ++i) m_Tasks.Append(Task::LoadRecord(&chunk));
  delete m_CurrentTask;
  m_CurrentTask = Task::LoadRecord(&chunk);
  auto* hearing = LoadRef<IAIHearingSense>(&chunk);
  auto* pain = LoadRef<IAIPainSense>(&chunk);
  auto* sight = LoadRef<ObjectsSense>(&chunk);
  SetSenses(hearing, pain, sight);
  for (int* value : {&m_CurrScenario, &m_StartedScenario, &m_KeptScenarioValue, &m_ScenarioEvent})
    *value = in->ReadInt();
  m_ForceReselect = in->ReadBool();
  if (!LoadRecords(&chunk)) return;
  GuardRef(m_ActiveEnemy, LoadRef<IGSObject>(&chunk));
  GuardRef(m_PrevActiveEnemy, LoadRef<IGSObject>(&chunk));
  // The entry being recognised is one of the brain's own records or none.
  auto* recognized = LoadRef<EnemyInfo>(&chunk);
  m_RecognizedEntry =
      std::find(m_EnemyOrder.begin(), m_EnemyOrder.end(), recognized) != m_EnemyOrder.end() ? recognized : nullptr;
  for (float* value : {&m_LastAlertActionsTime, &m_LastSquadAlarmTime, &m_LastEnemyShotNotice, &m_LastFriendShotNotice,
                       &m_LastBulletHitNotice, &m_LastExplosionNotice, &m_LastStepsNotice, &m_LastScreamNotice,
                       &m_LastDangerNotice, &m_LastDyingCheck})
    *value = in->ReadFloat();
  m_KeptObject = LoadRef<IGSObject>(&chunk);
  m_KeptPoint = in->ReadVec3();
  m_DeadFriendSeen = LoadRef<IGSObject>(&chunk);
  for (float* value : {&m_AlarmSetTime, &m_LastSuspicionTime, &m_LastEnemyShotTime, &m_LastFriendShotTime,
                       &m_LastBulletHitTime, &m_LastExplosionTime, &m_LastDangerTime, &m_LastNoiseTime})
    *value = in->ReadFloat();
  LoadOptional(in, m_LastNoisePos);
  m_LastScreamTime = in->ReadFloat();
  m_LastDamageTime = in->ReadFloat();
  m_LastEnemyShotPos = in->ReadVec3();
  m_LastEnemyShotLoudness = in->ReadFloat();
  m_LastFriendShotPos = in->ReadVec3();
  LoadOptional(in, m_FriendShotTargetPos);
  m_LastDeathSeen = LoadRef<IGSObject>(&chunk);
  GuardRef(m_DangerousObject, LoadRef<IGSObject>(&chunk));
  m_DangerCoinFlip = in->ReadBool();
  GuardRef(m_ThrowableObject, LoadRef<IGSObject>(&chunk));
  GuardRef(m_ObjectBeingThrown, LoadRef<IGSObject>(&chunk));
  m_bThrowBackDisabled = in->ReadBool();
  m_AlarmLevel = in->ReadInt();
  m_CalmSince = in->ReadFloat();
  m_KeptAlarmValue = in->ReadFloat();
  m_KeptAlarmNumber = in->ReadInt();
  m_Frozen = in->ReadBool();
  m_NpcCursor.index = in->ReadInt();
  m_PlayerCursor.index = in->ReadInt();
  m_Orders.Load(&chunk);
  m_OrderTimer = in->ReadFloat();
  m_EnemyDetectedActionsPending = in->ReadBool();
  LoadHands(in, m_FireLineCheckTime);
  LoadHands(in, m_ThrowLineCheckTime);
  LoadHands(in, m_FireLineChangeTime);
  LoadHands(in, m_FireLineClear);
  LoadHands(in, m_ThrowLineClear);
  LoadOptional(in, m_LastBulletHitPos);
  m_LastExplosionPos = in->ReadVec3();
  m_LastBulletHitLoudness = in->ReadFloat();
  m_LastExplosionLoudness = in->ReadFloat();
  for (float* value : {&m_ActiveEnemyLostTime, &m_LastAlertTime, &m_LastPassageCheck, &m_LastPassageNotice})
    *value = in->ReadFloat();
  m_LastPassagePos = in->ReadVec3();
  m_CurrMicroBehavior = LoadRef<MicroBehavior>(&chunk);
  m_MicroBehaviorId = in->ReadInt();
  m_MicroBehaviorCnd = LoadRef<Condition>(&chunk);
  m_EndedMicroBehavior = LoadRef<MicroBehavior>(&chunk);
  m_CurrActivity = LoadRef<GameObject>(&chunk);
  m_ActivityCnd = LoadRef<Condition>(&chunk);
  m_ActivityIndex = in->ReadInt();
  m_ActivityDone = in->ReadBool();
  m_ActivityDoneWhileFrozen = in->ReadBool();
  m_InActivityList = in->ReadBool();
  m_ListWaypoint = LoadRef<IWaypoint>(&chunk);
  for (float* value : {&m_LastEnemyNoticeTime, &m_KeptNoticeTime, &m_LastSquadShotTime, &m_KeptShotTime})
    *value = in->ReadFloat();
  m_Dead = in->ReadBool();
  m_TriggerNotification = LoadRef<IGSObject>(&chunk);
  m_TriggerNotificationValue = LoadRef<IGSObject>(&chunk);
  m_LastDamageAmount = in->ReadFloat();
  m_VehicleFlag = in->ReadBool();
  for (bool* value : {&m_ShotBlocked[1], &m_ShotBlocked[0], &m_OutOfFireCone[1], &m_OutOfFireCone[0]})
    *value = in->ReadBool();
  GuardRef(m_ObjectToThrowBack, LoadRef<IGSObject>(&chunk));
  m_ScatterAim = in->ReadBool();
  GuardRef(m_LastObjectToThrowBack, LoadRef<IGSObject>(&chunk));
  m_EnemyInMeleeRange = in->ReadBool();
  m_LastMeleeRangeCheck = in->ReadFloat();
  m_ConfusionState = in->ReadInt();
  for (float* value : {&m_Alarm1Since, &m_Alarm2Since, &m_LastAlarmRaise}) *value = in->ReadFloat();
  m_ActivityStarted = in->ReadBool();
  m_RecognitionLostTime = in->ReadFloat();
  m_HeadTrackTarget = LoadRef<IGSObject>(&chunk);
  m_PostureFlag = in->ReadBool();
  m_LastKnownEnemyPos = in->ReadVec3();
  m_LastKnownEnemyPosTime = in->ReadFloat();
  m_FightData->Load(&chunk);
  m_AlarmRaisedFlag = in->ReadByte();
  m_ScriptFlag = in->ReadBool();
  m_KeptFightTime = in->ReadFloat();
  if (m_MaskedNoises) {
    m_MaskedNoises->LoadMasks(in);
  } else {
    MaskedNoiseManager(this).LoadMasks(in);
  }
  m_LastAvoidanceCheck = in->ReadFloat();
  m_Avoiding = in->ReadBool();
  for (float* value : {&m_TimeScale, &m_TaskTimerStart, &m_TaskTimerDuration, &m_TaskTimerScale, &m_TaskUpdatePeriod})
    *value = in->ReadFloat();
  m_ApproachStep = in->ReadInt();
  if (auto* pawn = LoadRef<NewAI>(&chunk)) m_Pawn = pawn;
  m_WaypointInProcess = LoadRef<IWaypoint>(&chunk);
  m_AvoidanceOff = in->ReadBool();
  if (in->Failed()) return;
  LoadKept(&chunk);
  m_RankedEnemies.clear();
  for (EnemyInfo* record : m_EnemyOrder) m_RankedEnemies.push_back(record);
  std::sort(m_RankedEnemies.begin(), m_RankedEnemies.end(),
            [](const EnemyInfo* a, const EnemyInfo* b) { return a->m_fPriority > b->m_fPriority; });
}

void AIController::PostLoad() {
  GameObject::PostLoad();
  // The body of a loaded level made a brain of its own, which the load
  // took away again: this one is the body's.
  if (m_Pawn) m_Pawn->AdoptAIController(this);
  // The judges of the choice are made, not saved.
  if (m_Pawn && m_Generators.empty()) InitGenerators();
  // Delayed reactions are not kept: a loaded brain starts without.
  for (const PendingReaction& reaction : m_PendingReactions) {
    if (CKelvoScriptManager* scripts = GetScriptManager(); scripts && reaction.source)
      scripts->RemoveGuardedPair(reaction.source, this);
  }
  m_PendingReactions.clear();
  m_FrontalCosine = std::cos(1.2217305f);
  GetPlayer();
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
      !IsCallPending(&g_AICCheckCurrActivityCnd))
    CallMethodEvery(&g_AICCheckCurrActivityCnd, 0.1f, 0.1f * SpreadFraction());
  if (m_MicroBehaviorChecking) StartMicroBehaviorCheck();
  if (m_TaskUpdatePeriod == -1.0f) {
    StopTaskUpdate();
  } else if (!IsCallPending(&g_AICOnTaskUpdate)) {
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
