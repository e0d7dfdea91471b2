/*
 * Carries an AI brain from creation to removal. OnCreate prepares the level's shared managers, the
 * scenario table and the periodic calls; SetPawn binds the body, seeds the random streams and
 * schedules StartEvent, which gets activities and tasks going. Timed work runs through the script
 * method objects registered below, so Freeze can halt it by taking the calls off the scheduler
 * with their remaining times, and Unfreeze can put them back. SetDead cancels a named set of those
 * calls instead. The senses are reached through getters that first check that the sense object
 * still exists.
 */
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"

#include <cmath>
#include <cstdio>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Routines/BehaviorQueries.h"
#include "games/RoriRUR/Game/AI/Senses/AIWorkQueues.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/ExecutionInfo.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/World/MaskedNoiseManager.h"
#include "platform/engine/core/scheduler.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/cached_cast.h"

CRTTIGameScript<AIController> AIController::s_RTTI("AIController", AIController::kClassId,
                                                   &AIController::RegisterFields, &GameObject::s_RTTI);
void AIController::RegisterFields() {
  RTTIFields<AIController> fields(s_RTTI);
  fields.Interface(IFreezable::s_RTTI);
  s_RTTI.SetFlags(kRecordFlags);
}

namespace {

// Turns a member function into the plain function a script method object needs. An object that is
// no AIController is ignored, and a virtual method still dispatches, so a derived brain's override
// runs.
template <void (AIController::*Method)()>
void Call(CRTTIObject* object) {
  if (auto* self = engine::CachedCast<AIController>(object)) (self->*Method)();
}
// Needs its own wrapper because PerformNextWaypointActivity returns a bool and so does not match
// the template's void member pointer; the answer is dropped. PerformNextTask below is wrapped for
// the same reason.
void CallPerformNextWaypointActivity(CRTTIObject* object) {
  if (auto* self = engine::CachedCast<AIController>(object)) self->PerformNextWaypointActivity();
}
void CallPerformNextTask(CRTTIObject* object) {
  if (auto* self = engine::CachedCast<AIController>(object)) self->PerformNextTask();
}
// DelFinishedTasks is static, so the object the call was scheduled on plays no part.
void CallDelFinishedTasks(CRTTIObject*) { AIController::DelFinishedTasks(); }
// Keeps a script name callable without any effect on the brain.
void NoBodyYet(CRTTIObject*) {}

}  // namespace

// The 22 script methods, in the order the class registers them. Those whose
// work belongs to senses, fights and activities not in the game yet answer
// nothing until their classes come.
extern const CRTTIVoidMethod g_AICCheckCurrActivityCnd(&AIController::s_RTTI, "CheckCurrActivityCnd",
                                                &Call<&AIController::CheckCurrActivityCnd>);
// A const object at namespace scope is visible just inside its own source unless marked extern.
// The methods marked so can be scheduled or cancelled from other sources through their address.
extern const CRTTIVoidMethod g_AICCheckCurrMicroBehaviorCnd(&AIController::s_RTTI, "CheckCurrMicroBehaviorCnd",
                                                       &Call<&AIController::CheckCurrMicroBehaviorCnd>);
extern const CRTTIVoidMethod g_AICOnTaskUpdate(&AIController::s_RTTI, "OnTaskUpdate", &Call<&AIController::OnTaskUpdate>);
extern const CRTTIVoidMethod g_AICOnTaskTimePassed(&AIController::s_RTTI, "OnTaskTimePassed",
                                            &Call<&AIController::OnTaskTimePassed>);
const CRTTIVoidMethod g_AICUpdateNpcEnemiesRecognition(&AIController::s_RTTI, "UpdateNpcEnemiesRecognition",
                                                       &Call<&AIController::UpdateNpcEnemiesRecognition>);
const CRTTIVoidMethod g_AICUpdatePlayerEnemiesRecognition(&AIController::s_RTTI, "UpdatePlayerEnemiesRecognition",
                                                          &Call<&AIController::UpdatePlayerEnemiesRecognition>);
const CRTTIVoidMethod g_AICUpdateRandomSpeech(&AIController::s_RTTI, "UpdateRandomSpeech",
                                              &Call<&AIController::UpdateRandomSpeech>);
const CRTTIVoidMethod g_AICUpdateObjectToThrowBack(&AIController::s_RTTI, "UpdateObjectToThrowBack",
                                                   &Call<&AIController::UpdateObjectToThrowBack>);
const CRTTIVoidMethod g_AICStartEvent(&AIController::s_RTTI, "StartEvent", &Call<&AIController::StartEvent>);
extern const CRTTIVoidMethod g_AICPerformNextWaypointActivity(&AIController::s_RTTI, "PerformNextWaypointActivity",
                                                       &CallPerformNextWaypointActivity);
const CRTTIVoidMethod g_AICUpdateStopAndWait(&AIController::s_RTTI, "UpdateStopAndWait",
                                             &Call<&AIController::UpdateStopAndWait>);
const CRTTIVoidMethod g_AICCheckForAnyDying(&AIController::s_RTTI, "CheckForAnyDying",
                                            &Call<&AIController::CheckForAnyDying>);
extern const CRTTIVoidMethod g_AICCallRequestEventUndefined(&AIController::s_RTTI, "CallRequestEventUndefined",
                                                     &Call<&AIController::CallRequestEventUndefined>);
extern const CRTTIVoidMethod g_AICCallRequestEventEnemyRecognized(&AIController::s_RTTI, "CallRequestEventEnemyRecognized",
                                                           &Call<&AIController::CallRequestEventEnemyRecognized>);
extern const CRTTIVoidMethod g_AICCallRequestEventEnemyNotRecognized(
    &AIController::s_RTTI, "CallRequestEventEnemyNotRecognized", &Call<&AIController::CallRequestEventEnemyNotRecognized>);
const CRTTIVoidMethod g_AICHeadTrackPlayer(&AIController::s_RTTI, "HeadTrackPlayer", &NoBodyYet);
const CRTTIVoidMethod g_AICHeadStopTracking(&AIController::s_RTTI, "HeadStopTracking", &NoBodyYet);
extern const CRTTIVoidMethod g_AICCallOnEnemyDetectedActions(&AIController::s_RTTI, "CallOnEnemyDetectedActions",
                                                     &Call<&AIController::CallOnEnemyDetectedActions>);
const CRTTIVoidMethod g_AICMissionFailed(&AIController::s_RTTI, "MissionFailed", &NoBodyYet);
extern const CRTTIVoidMethod g_AICDelFinishedTasks(&AIController::s_RTTI, "DelFinishedTasks", &CallDelFinishedTasks);
extern const CRTTIVoidMethod g_AICPerformNextTask(&AIController::s_RTTI, "PerformNextTask", &CallPerformNextTask);
// A script's "fire at will" holds only for a body with a gun in its hand.
static void CallSetCanFire(CRTTIObject* object) {
  auto* self = dynamic_cast<AIController*>(object);
  NewAI* pawn = self ? self->GetPawn() : nullptr;
  if (pawn && pawn->GetHandWeapon(0)) self->EnableFiring(true);
}
const CRTTIVoidMethod g_AICSetCanFire(&AIController::s_RTTI, "SetCanFire", &CallSetCanFire);
extern const CRTTIVoidMethod g_AICProcessPendingReactions(&AIController::s_RTTI, "ProcessPendingReactions",
                                                          &Call<&AIController::ProcessPendingReactions>);

namespace {

// The level's tactical advisor, made by the first brain of a level; kept
// by id, so one gone with its level reads as none.
int g_TacticalAdvisorId = 0;

// Id 0 means none. Looking the object up by id each time avoids holding a pointer that could
// dangle once the object is gone.
IGSObject* LiveObject(int id) { return id && g_pObjectManager ? g_pObjectManager->FindObjectByID(id) : nullptr; }

// The one a brain of `level` shares, created when there is none in it. Ids
// start over with each game, so a kept id may now name another object of a
// new level: only one of the manager's own class counts.
void EnsureLevelManager(AIController& brain, const char* className, int& id) {
  CRTTI* record = engine::rtti::FindClassByName(className);
  IGSObject* current = LiveObject(id);
  // The kept object is reused just when it is in this brain's level and of exactly the named
  // class; a derived class does not count, since the records are compared for identity.
  if (current && record && current->GetLevel() == brain.GetLevel() && current->GetRTTI() == record) return;
  // Cleared before the attempt, so an unknown class or a failed creation leaves no stale id behind
  // and the next brain tries again.
  id = 0;
  if (!record) return;
  IGSObject* made = brain.CreateObject(record, true, nullptr);
  if (!made) return;
  id = made->GetID();
  made->ActivateOnModule();
}

// The face and Sense are reached by a run-time cast; a missing sense stays null and ForEachSense
// skips it.
Sense* AsSense(IAIHearingSense* sense) { return dynamic_cast<Sense*>(sense); }
Sense* AsSense(IAIPainSense* sense) { return dynamic_cast<Sense*>(sense); }

// Each of the brain's senses, as the sense it is.
template <class Visit>
void ForEachSense(IAIHearingSense* hearing, IAIPainSense* pain, ObjectsSense* sight, Visit visit) {
  for (Sense* sense : {AsSense(hearing), AsSense(pain), static_cast<Sense*>(sight)}) {
    if (sense) visit(*sense);
  }
}

}  // namespace

// Each cursor points at a list inside this same object, so the brain has to stay where it was
// built: a copy's cursors would still sweep the first brain's lists.
AIController::AIController() : m_FightData(new FightData()) {
  m_NpcCursor.list = &m_NpcEnemies;
  m_PlayerCursor.list = &m_PlayerEnemies;
}

// The current task and the masked noises may already be gone through OnDestroy, which nulls both
// pointers, so deleting them here again does nothing. The fight data is made in the constructor
// and released here.
AIController::~AIController() {
  ClearEnemyRecords();
  ClearFriendRecords();
  DeleteGenerators();
  m_Orders.Clear();
  delete m_CurrentTask;
  m_CurrentTask = nullptr;
  delete m_MaskedNoises;
  delete m_FightData;
}

// The leading :: picks the free function; without it this method would call itself without end.
IGSObject* AIController::GetLevelNoiseManager() { return ::GetLevelNoiseManager(); }
IGSObject* AIController::GetLevelTacticalAdvisor() { return LiveObject(g_TacticalAdvisorId); }

void AIController::CreateLevelManagers() {
  EnsureLevelNoiseManager(*this);
  EnsureLevelManager(*this, "TacticalAdvisor", g_TacticalAdvisorId);
}

void AIController::OnCreate() {
  GameObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  CreateLevelManagers();
  CollectScenarios(GetLevel());
  // Deleting first keeps a repeated OnCreate from leaking the earlier manager.
  delete m_MaskedNoises;
  m_MaskedNoises = new MaskedNoiseManager(this);
  StartPeriodicCalls();
}

// The second number is the period, the third the wait before the first run. The random waits keep
// brains created together from doing their sweeps in the same frame: enemy recognition among NPCs
// runs every 0.5 s, but starts somewhere between 0 and 0.3 s.
void AIController::StartPeriodicCalls() {
  CallMethodEvery(&g_AICUpdateNpcEnemiesRecognition, 0.5f, RandomFloatInRange(0.0f, 0.3f));
  CallMethodEvery(&g_AICUpdateStopAndWait, 0.1f, 0.0f);
  CallMethodEvery(&g_AICUpdatePlayerEnemiesRecognition, 0.1f, RandomFloatInRange(0.0f, 0.1f));
  CallMethodEvery(&g_AICUpdateRandomSpeech, 1.0f, 0.0f);
  CallMethodEvery(&g_AICUpdateObjectToThrowBack, 0.2f, RandomFloatInRange(0.0f, 0.2f));
}

void AIController::SetPawn(NewAI* pawn) {
  m_Pawn = pawn;
  SetName((std::string("Controller_of_") + (pawn ? pawn->GetName() : "")).c_str());
  // Seeded by the name, so that every run of a level chooses alike.
  uint64_t seed = 1469598103934665603ULL;
  // Mixes the name in byte by byte; the unsigned product simply wraps at 64 bits. Without a body,
  // or with an empty name, the seed stays at its starting value, so two such brains draw alike.
  // Renaming a body changes its choices.
  for (const char* c = pawn ? pawn->GetName() : ""; c && *c; ++c) seed = (seed ^ static_cast<unsigned char>(*c)) * 1099511628211ULL;
  m_ChoiceRandom = RandomStream(rnd::SeedState(static_cast<int64_t>(seed)));
  // The xor gives speech a different seed from the choice stream, and the two advance separately,
  // so an extra spoken line does not shift the scenario draws.
  m_SpeechRandom = RandomStream(rnd::SeedState(static_cast<int64_t>(seed ^ 0x57eec457eec457eeULL)));
  InitGenerators();
  // 1.2217305 radians are 70 degrees, so this is about 0.342. A direction whose cosine with
  // straight ahead is larger lies within 70 degrees to either side.
  m_FrontalCosine = std::cos(1.2217305f);
  // The first plan waits for a timed call instead of being made inside the binding, as the body is
  // still being set up when it hands itself over.
  CallMethodIn(&g_AICStartEvent, 0.1f);
}

// The order matters: an activity is taken first, so the start event already finds one if the
// waypoint chain offers it. A walk is queued just when the event left neither a running nor a
// waiting task.
void AIController::StartEvent() {
  if (m_Pawn && (!m_Pawn->GetCurrentWaypoint() || !m_CurrActivity)) PerformNextWaypointActivity();
  RequestEvent(kEventStart, false);
  // A body placed on a path walks it; the walk is queued tasks.
  if (!m_CurrentTask && m_Tasks.Empty()) QueueWaypointLeg();
  // Tested again because the steps above may already have started a task.
  if (!m_CurrentTask) PerformNextTask();
}

float AIController::SpreadFraction() const { return m_Pawn ? m_Pawn->GetUpdatePhase() : 0.0f; }

// Slots 0, 1 and 2 hold hearing, pain and sight as guarded references beside the typed pointers.
// The getters test the slot before handing out the pointer, so both must be set together; changing
// one alone would yield null or the wrong sense.
void AIController::SetSenses(IAIHearingSense* hearing, IAIPainSense* pain, ObjectsSense* sight) {
  m_HearingSense = hearing;
  m_PainSense = pain;
  m_ObjectsSense = sight;
  m_SenseObjects[0] = dynamic_cast<IGSObject*>(hearing);
  m_SenseObjects[1] = dynamic_cast<IGSObject*>(pain);
  m_SenseObjects[2] = sight;
}

// The level takes its objects down itself when it ends; a brain that goes
// on its own takes its senses along and leaves its body deaf and numb. A
// sense another brain owns now (a loaded game's) is not this brain's to take.
void AIController::DeleteSenses() {
  if (IsLevelShutdown()) return;
  IAIHearingSense* hearing = GetHearingSense();
  IAIPainSense* pain = GetPainSense();
  // The body's pointer is cleared just when it still names this brain's sense; one put there since
  // by another brain stays.
  if (m_Pawn && hearing && m_Pawn->GetHearingSense() == hearing) m_Pawn->SetHearingSense(nullptr);
  if (m_Pawn && pain && m_Pawn->GetPainSense() == pain) m_Pawn->SetPainSense(nullptr);
  for (LiveObjectRef<IGSObject>& ref : m_SenseObjects) {
    IGSObject* sense = ref.Get();
    if (sense && sense->GetPrivateOwner() == this) sense->DeleteThis();
  }
  SetSenses(nullptr, nullptr, nullptr);
}

// The senses go first, while the body can still be told to let go of them. Requests at the level's
// noise manager are withdrawn because it can outlive this brain, and the base class's part comes
// last.
void AIController::OnDestroy() {
  DeleteSenses();
  if (NoiseManager* noises = ::GetLevelNoiseManager()) noises->RemoveRequests(this);
  if (m_MaskedNoises) {
    delete m_MaskedNoises;
    m_MaskedNoises = nullptr;
  }
  delete m_CurrentTask;
  m_CurrentTask = nullptr;
  DelFinishedTasks();
  GameObject::OnDestroy();
}

// ---- freezing and death ----

void AIController::Freeze() {
  // A second freeze would find the scheduler already emptied and replace the kept calls with an
  // empty list, so nothing would resume on the thaw.
  if (m_Frozen) return;
  ForEachSense(GetHearingSense(), GetPainSense(), GetObjectsSense(), [](Sense& sense) { sense.Freeze(); });
  const int clock = CScheduler::ClockOf(this);
  const double now = CScheduler::ClockTime(clock, GetTime());
  m_FrozenCalls.clear();
  // Stores the time left, not the due time, because the clock runs on during the freeze. A call
  // due at 12.4 on a clock showing 12.1 is kept with 0.3 s left. This must come before
  // DisableCallMethods, which takes the calls away.
  for (const SScheduledCall& call : engine::Scheduler().GetCalls(this))
    m_FrozenCalls.push_back({call.method, static_cast<float>(call.due - now), static_cast<float>(call.period),
                             call.repeating});
  DisableCallMethods();
  m_Frozen = true;
}

void AIController::Unfreeze() {
  if (!m_Frozen) return;
  ForEachSense(GetHearingSense(), GetPainSense(), GetObjectsSense(), [](Sense& sense) { sense.Unfreeze(); });
  std::vector<FrozenCall> calls;
  // The list is emptied before the calls are scheduled again, so none of them is still held aside
  // once the brain runs.
  calls.swap(m_FrozenCalls);
  for (const FrozenCall& call : calls) {
    if (call.repeating) {
      // The time left becomes the first wait, then the old rhythm returns: a 0.5 s call with 0.2 s
      // left runs 0.2 s after the thaw and again at 0.7 s.
      CallMethodEvery(call.method, call.period, call.left);
    } else {
      CallMethodIn(call.method, call.left);
    }
  }
  // Cleared before the event and the next task below, since code such as CarriesOutOrders refuses
  // while the brain counts as frozen.
  m_Frozen = false;
  // An activity that ended during the freeze is reported now, as a forced event.
  if (m_ActivityDoneWhileFrozen) RequestEvent(kEventEditorActivity, true);
  if (!m_CurrentTask) PerformNextTask();
}

void AIController::FreezePhysicsOnly() {
  if (m_Pawn) m_Pawn->FreezePhysicsOnly();
}

void AIController::UnfreezePhysicsOnly() {
  if (m_Pawn) m_Pawn->UnfreezePhysicsOnly();
}

void AIController::SetDead() {
  if (m_Dead) return;
  ForEachSense(GetHearingSense(), GetPainSense(), GetObjectsSense(), [](Sense& sense) { sense.SetDead(); });
  for (const CRTTIVoidMethod* method :
       {&g_AICStartEvent, &g_AICCheckCurrActivityCnd, &g_AICCheckCurrMicroBehaviorCnd, &g_AICPerformNextWaypointActivity,
        &g_AICOnTaskTimePassed, &g_AICOnTaskUpdate, &g_AICCheckForAnyDying, &g_AICUpdateNpcEnemiesRecognition,
        &g_AICUpdateStopAndWait, &g_AICUpdatePlayerEnemiesRecognition, &g_AICUpdateRandomSpeech}) {
    // Cancels by method, so calls outside this list, such as DelFinishedTasks, stay scheduled.
    DisableCallMethod(method);
    // A frozen brain holds its calls aside; they stay cancelled after a thaw.
    std::erase_if(m_FrozenCalls, [method](const FrozenCall& call) { return call.method == method; });
  }
  m_Dead = true;
}

// Revives the flag and the senses. The timed calls SetDead cancelled are not started again here.
void AIController::ClearDead() {
  m_Dead = false;
  ForEachSense(GetHearingSense(), GetPainSense(), GetObjectsSense(), [](Sense& sense) { sense.ClearDead(); });
}

// ---- senses ----

bool AIController::IsNotOwnPawn(const IGSObject* candidate) const {
  // With a body bound, a null candidate counts as not the own pawn; without one, null equals null
  // and the answer is false.
  return candidate != static_cast<const IGSObject*>(m_Pawn);
}

// ---- faces ----

bool AIController::CanSee(IGSObject* target, float range) {
  (void)target;
  (void)range;
  return false;
}


void AIController::RaiseAlarmLevel(int level) {
  // Requests above 2 are dropped, not cut down to 2. At level 1 a request for 2 goes through,
  // while 0, 1 and 3 change nothing.
  if (level > m_AlarmLevel && level <= 2) SetAlarmLevel(level);
}

// An object and a point exclude each other: setting one clears the other, so the head has a single
// target at a time.
void AIController::HeadTrackObject(IGSObject* object) {
  m_HeadTrackTarget = object;
  m_HeadTrackingPoint = false;
}

void AIController::HeadTrackPosition(const vec3& position) {
  m_HeadTrackTarget = nullptr;
  m_HeadTrackPoint = position;
  m_HeadTrackingPoint = true;
}

void AIController::HeadStopTracking() {
  m_HeadTrackTarget = nullptr;
  m_HeadTrackingPoint = false;
}

bool AIController::WasHurtRecently() const {
  // A negative stamp means no hit yet. For a hit at 20 s the answer is true at 24.9 s and false
  // from 25 s on.
  return m_LastDamageTime >= 0.0f && static_cast<float>(GetTime()) - m_LastDamageTime < 5.0f;
}

void AIController::CallRequestEventEnemyRecognized() {
  const IAIScenario* running = GetCurrScenario();
  // The designer's attack is not interrupted by a recognised enemy. The names are compared as
  // text, since equal class names need not share an address.
  if (running && std::string(running->GetScenarioClassName()) == "EditorAttack") return;
  RequestEvent(kEventEnemyRecognized, false);
}

// ---- the dump ----

void AIController::DescribeTasks(std::string& out) const {
  const IAIScenario* scenario = GetCurrScenario();
  out += " scenario ";
  out += scenario ? scenario->GetShortName() : "NONE!";
  std::string current = "none";
  if (m_CurrentTask) m_CurrentTask->GetDescription(current);
  out += " task " + current + " queue " + std::to_string(m_Tasks.Size());
}

void AIController::DescribeState(std::string& out) {
  static constexpr const char* kLevels[] = {"calm", "upset", "alarmed"};
  const IAIScenario* scenario = GetCurrScenario();
  char text[160];
  // The range test guards the array index; a level outside 0 to 2 prints as a question mark.
  std::snprintf(text, sizeof text, "alarm %s scenario %s", m_AlarmLevel >= 0 && m_AlarmLevel <= 2 ? kLevels[m_AlarmLevel] : "?",
                scenario ? scenario->GetShortName() : "NONE!");
  out += text;
  std::string current = "none";
  if (m_CurrentTask) current = m_CurrentTask->GetRTTI()->GetClassNameA();
  out += " task " + current + " queue " + std::to_string(m_Tasks.Size());
  if (m_Frozen) out += " frozen";
  if (m_Dead) out += " dead";
  out += " activity ";
  out += m_CurrActivity ? m_CurrActivity->GetRTTI()->GetClassNameA() : "none";
  DescribeEnemies(out);
  DescribeReactions(out);
  DescribeWalk(out);
  DescribeScripted(out);
  // What the waypoint's first behaviour holds in store, once it may start.
  std::string clip;
  if (!GetBehaviorAnimName(clip, this).empty()) out += " behaviour-clip " + clip;
  if (QueryBehaviorFlag(this)) out += " behaviour-fights-from-nodes";
  const IGSObject* look = GetBehaviorLookTarget(this);
  // Objects with an empty name are left out of the dump.
  if (look && *look->GetName()) out += std::string(" look-ahead ") + look->GetName();
}

std::string AIController::GetStopAnimName(bool* fireWhileStopping) const {
  // No posture a brain of ours takes names a clip of its own to stop with.
  if (fireWhileStopping) *fireWhileStopping = false;
  return std::string();
}

// ---- an object used in steps ----

void AIController::HandUseStep(TriggerObject* trigger, ExecutionInfo* step) {
  // The step is kept by its place in the object's list: the object owns its
  // steps and may build them anew for the next use.
  m_UseStepIndex = -1;
  if (trigger && step) {
    const auto& steps = trigger->GetSteps();
    // The search runs to the end, so a step listed twice is kept under its last place.
    for (uint32_t i = 0; i < steps.size(); ++i)
      if (steps[i] == step) m_UseStepIndex = static_cast<int>(i);
  }
  // Sent last, because the running task is told at once and may ask for GetUseStep right away.
  // With no step the index is already -1, so the task learns that the use is over.
  SetTriggerNotification(trigger, nullptr);
}

ExecutionInfo* AIController::GetUseStep() const {
  const auto* trigger = dynamic_cast<const TriggerObject*>(m_TriggerNotification.Get());
  if (!trigger || m_UseStepIndex < 0) return nullptr;
  const auto& steps = trigger->GetSteps();
  // The list may have been rebuilt shorter since the step was handed over: a kept index of 3 in a
  // list of 2 steps gives null, not a read past the end.
  return static_cast<uint32_t>(m_UseStepIndex) < steps.size() ? steps[static_cast<uint32_t>(m_UseStepIndex)] : nullptr;
}
