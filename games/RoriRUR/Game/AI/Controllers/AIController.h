#pragma once
// The brain of one AI body. The body creates it during its set-up and hands
// itself over; from then on the brain keeps a queue of tasks and runs them
// one at a time, and picks the scenario the body follows whenever something
// happens to it. It is a game object of its own in the body's level and
// works only through timed calls, so freezing it stops it whole.
// AIController.cpp: registration, creation, freezing, the dump;
// AIControllerTasks.cpp: the queue, its timers and the finished set;
// AIControllerScenarios.cpp: the scenario table, the choice and events;
// AIControllerSave.cpp: the queue in a save.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/AISharedRoutines.h"
#include "games/RoriRUR/Game/AI/Controllers/AIBrainFaces.h"
#include "games/RoriRUR/Game/AI/Controllers/ScenarioMask.h"
#include "games/RoriRUR/Game/AI/Controllers/TaskList.h"
#include "games/RoriRUR/Game/AI/Orders/Orders.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/physics/collision_world.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Instants/AIInstants.h"
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"

class Actor;
class AIMotionState;
class Lamp;
class Condition;
class EnemyInfo;
class ExecutionInfo;
class FileChunk;
class FightData;
class FightNode;
struct LeanSpot;
class ControlObject;
class FriendInfo;
class IAIHearingSense;
class IAIPainSense;
class ISaveGame;
class ObjectsSense;
class MotionType;
class mt_Boxing;
class MaskedNoiseManager;
class MicroBehavior;
class NewAI;
class Task;
class SeatInfo;
class TriggerObject;
class ISeatVehicle;
class IDrivenVehicle;

// Where the next rotating sweep over one of the two enemy lists starts.
struct EnemyCursor {
  const std::vector<IGSObject*>* list = nullptr;
  int index = 0;
};

class AIController : public GameObject,
                     public IFreezable,
                     public IAIController,
                     public IAIScriptedController,
                     public IAIAlarmController,
                     public IAITaskBrain {
 public:
  static constexpr int kClassId = 0x221DD;
  static constexpr int kSaveChunkId = 1083;
  static constexpr uint32_t kRecordFlags = 2;

  // AI events (what may change the plan) and notices (for the running task).
  enum Event {
    kEventUndefined = 0,
    kEventStart = 1,
    kEventPain = 6,
    kEventScenarioEnd = 8,
    kEventEditorActivity = 17,
    kEventRegenerateDuel = 24,
    kEventEnemyRecognized = 25,
    kEventEnemyNotRecognized = 26,
    kEventOrderChanged = 27,
    kEventCriticalHit = 29,
    kEventMicroBehaviorEnd = 31,
  };
  enum Notice {
    kNoticeEndTask = 100,
    kNoticeAnimEnd = 101,
    kNoticeAngleReached = 102,
    kNoticeDestPos = 103,
    kNoticeTaskTimePassed = 105,
    kNoticeWaitForExternal = 107,
    kNoticeActorRequest = 108,
    kNoticeAnimStopped = 110,
    kNoticeObstacleAvoiding = 118,
  };

  static CRTTIGameScript<AIController> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AIController();
  ~AIController() override;

  void OnCreate() override;
  void OnDestroy() override;
  void DescribeState(std::string& out) override;
  // Chunk 1083 with GameObject's inside it, then the brain's whole state in
  // a fixed order (AIControllerSave.cpp); a subclass nests it in its own.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  // ---- orders (AIControllerTasks.cpp) ----
  // What another gives the body to do, outside its own choice of plan: the
  // first order to arrive makes the brain choose again; one behind it waits
  // its turn. The brain's queue owns the orders; an order leaving the head
  // is deleted.
  virtual void AddOrder(Order* order);
  // The head order goes; the next, if any, becomes current.
  virtual bool PopOrder();
  // As PopOrder, and the brain chooses again at once.
  virtual bool DropOrder();
  virtual Order* GetCurrentOrder() const { return m_Orders.Front(); }
  // What an order's closing task runs: the order leaves without a new choice.
  void EndOrder() { PopOrder(); }
  int GetOrderCount() const { return m_Orders.GetCount(); }
  OrdersQueue& GetOrders() { return m_Orders; }
  // When the current order started (-1: not yet); the order scenarios set it.
  void SetOrderTimer(float start) { m_OrderTimer = start; }
  float GetOrderTimer() const { return m_OrderTimer; }

  // ---- flags scripts and tasks keep on the brain ----
  virtual void SetScriptFlag(bool flag) { m_ScriptFlag = flag; }
  virtual bool GetScriptFlag() const { return m_ScriptFlag; }
  virtual bool IsConfusionStateOne() const { return m_ConfusionState == 1; }
  virtual bool IsConfusionStateTwo() const { return m_ConfusionState == 2; }

  // ---- binding ----
  virtual void SetPawn(NewAI* pawn);
  virtual NewAI* GetPawn() const { return m_Pawn; }
  virtual void StartEvent();

  // ---- freezing and death (IFreezable) ----
  void Freeze() override;
  void Unfreeze() override;
  void FreezePhysicsOnly() override;
  void UnfreezePhysicsOnly() override;
  virtual bool IsFrozen() const { return m_Frozen; }
  void SetDead() override;
  virtual void ClearDead();
  bool IsDead() const override { return m_Dead; }

  // ---- senses ----
  // The senses a kind of brain makes for its body (the human brain: hearing,
  // pain and sight); they freeze, die and revive with the brain.
  // Each is none once its object has gone (the level takes objects down in
  // an order of its own).
  IAIHearingSense* GetHearingSense() const { return m_SenseObjects[0].Get() ? m_HearingSense : nullptr; }
  IAIPainSense* GetPainSense() const { return m_SenseObjects[1].Get() ? m_PainSense : nullptr; }
  ObjectsSense* GetObjectsSense() const { return m_SenseObjects[2].Get() ? m_ObjectsSense : nullptr; }
  MaskedNoiseManager* GetMaskedNoises() const { return m_MaskedNoises; }
  // Whether the candidate is anything but the brain's own body.
  virtual bool IsNotOwnPawn(const IGSObject* candidate) const;
  // A noise the hearing passes on after its reaction time (`delayed`); the
  // reactions by kind of noise are the brain's noise handling.
  virtual void OnNoise(Actor* source, float loudness, int type, bool delayed);
  // A hit the pain sense passes on.
  virtual void OnDamagedBy(float amount, int damageType, IGSObject* attacker, const vec3& point,
                           const vec3& direction, int element);
  // The pawns sight hands over; a plain brain registers none.
  virtual void ProcessSeenObjects(const std::vector<IGSObject*>& objects) { (void)objects; }
  // ---- animal AI ----
  // An actor the brain's kind takes notice of at once; a plain brain takes none.
  virtual bool ReactToActor(IGSObject* object) { return (void)object, false; }
  // ---- end animal AI ----
  // A pawn seen at `time`: a hostile one gets an enemy record, any other a
  // friend record (AIControllerEnemies.cpp).
  virtual void RegisterSeenPawn(IGSObject* pawn, float time);
  // The per-refresh update sight runs each time it refreshed what it sees.
  virtual void UpdateSenses();

  // ---- the queue ----
  virtual void AddTask(Task* task);
  virtual void AddKeptTask(Task* task);
  void AppendTask(Task* task) { AddTask(task); }
  void AppendKeptTask(Task* task) { AddKeptTask(task); }
  virtual void InsertTaskAfter(Task* task, Task* after);
  virtual void InsertTasksAfter(Task* after, const std::vector<Task*>& tasks);
  virtual void ReplaceTask(Task* old, Task* replacement);
  virtual void InsertTaskAt(Task* task, int index);
  virtual void ClearTasks(int reason);
  virtual bool PerformNextTask();
  virtual bool StartNextTask();
  void OnNotice(int notice) override;
  bool OnAnimEvent(int animKey, float time, int event) override;
  void NotifyTask(int notice) { OnNotice(notice); }
  virtual void NotifyAnimEnd() { OnNotice(kNoticeAnimEnd); }
  virtual void NotifyAnimStopped() { OnNotice(kNoticeAnimStopped); }
  virtual void OnTaskUpdate();
  virtual void OnTaskTimePassed() { OnNotice(kNoticeTaskTimePassed); }
  TaskList& GetTasks() { return m_Tasks; }
  Task* GetCurrentTask() const { return m_CurrentTask; }
  // The finished set: deleted at the end of the frame, never under its own code.
  void AddFinishedTask(Task* task);
  static void DelFinishedTasks();
  static size_t FinishedTaskCount();

  // ---- task timers ----
  virtual void StartTaskTimer(float duration);
  virtual void StopTaskTimer();
  virtual void RescaleTaskTimer();
  virtual void StartTaskUpdate(float period);
  virtual void StopTaskUpdate();
  virtual void RescaleTaskUpdate();
  void SetTaskTimer(float duration) { StartTaskTimer(duration); }
  void CancelTaskTimer() { StopTaskTimer(); }
  void StartTaskUpdates(float period) { StartTaskUpdate(period); }
  void StopTaskUpdates() { StopTaskUpdate(); }
  float GetTimeScale() const { return m_TimeScale; }
  float GetTaskTimerDuration() const { return m_TaskTimerDuration; }
  float GetTaskUpdatePeriod() const { return m_TaskUpdatePeriod; }

  // ---- scenarios (AIControllerScenarios.cpp) ----
  // The level's table: one instance of every class derived from "Scenario".
  // Collected again only for another level.
  static void CollectScenarios(const ILevel* level);
  static void DeleteScenarios();
  static int GetScenarioCount();
  // Test seam: a table of scenarios the caller keeps, until DeleteScenarios.
  static void InstallScenariosForTest(const std::vector<IAIScenario*>& scenarios);
  IAIScenario* GetScenario(int index) const;
  IAIScenario* GetCurrScenario() const { return GetScenario(m_CurrScenario); }
  int GetCurrScenarioIndex() const { return m_CurrScenario; }
  virtual void InitGenerators();
  virtual void DeleteGenerators();
  virtual void EvaluateGenerators();
  virtual ScenarioMask RecalcGenerators();
  virtual int ChooseScenario(const ScenarioMask& mask);
  virtual void PrintScenarioSet(const char* title, const ScenarioMask& mask);
  virtual void RequestEvent(int event, bool force);
  virtual void CallRequestEventUndefined() { RequestEvent(kEventUndefined, false); }
  virtual void CallRequestEventEnemyRecognized();
  virtual void CallRequestEventEnemyNotRecognized() { RequestEvent(kEventEnemyNotRecognized, false); }
  void AddGenerator(IScenarioGenerator* generator) { m_Generators.push_back(generator); }
  // The scenario generators by class name: each kind registers how it is
  // made for one brain; a name nothing registered makes none.
  using GeneratorFactory = IScenarioGenerator* (*)(AIController* controller);
  static void RegisterGeneratorClass(const char* name, GeneratorFactory factory);
  static IScenarioGenerator* CreateGenerator(const char* name, AIController* controller);
  void ForceReselect() { m_ForceReselect = true; }

  // ---- what the scenario choice asks (AIControllerChoiceQueries.cpp) ----
  // Whether each kind of event happened within the brain's memory window.
  bool JustSpottedEnemy() const { return EnemyNoticedWithin2s(); }
  bool JustHeardEnemyShot() const { return EnemyShotWithin5s(); }
  bool JustHeardExplosion() const { return ExplosionWithin5s(); }
  bool JustHeardRicochet() const { return BulletHitWithin5s(); }
  bool JustHeardDangerousObject() const { return DangerWithin5s(); }
  bool JustHeardScream() const;
  bool JustHeardEnemySteps() const;
  bool JustNoticedSomethingStrange() const;
  // A suspect is a thing seen, not heard; no sight keeps one yet.
  bool IsSuspectValid() const { return false; }
  bool IsDangerousObjectStillValid() const { return IsDangerStillActive(); }
  // The alarm level's change not yet answered by a scenario (+ up, - down).
  int AlarmLevelChange() const { return static_cast<int8_t>(GetAlarmRaisedFlag()); }
  void ClearAlarmLevelChange() { ClearAlarmRaised(); }
  void ChangeAlarmLevel(int delta) { ChangeAlarmLevelBy(delta); }
  // A neutral side keeps to the designer's activities.
  bool IsOnNeutralSide() const;
  bool ShouldReactOnAlarmLevelChange() const { return !IsOnNeutralSide(); }
  // Where something strange was last noticed, and when (-100: never).
  const vec3& GetLastSuspectPos() const { return m_LastSuspectPos; }
  float GetLastSuspectPosTime() const { return m_LastSuspectPosTime; }
  void SetLastSuspectPos(const vec3& position);
  float GetLastEnemyKnownPosTime() const { return GetLastKnownEnemyPosTime(); }
  // The seek check's target and its height over the AI.
  void SetSeekTarget(const vec3& target, float height) {
    m_SeekTarget = target;
    m_SeekHeight = height;
  }
  const vec3& GetSeekTarget() const { return m_SeekTarget; }
  // The chance in percent that the AI goes looking for its enemy.
  int GetSeekChance() const;
  bool ShouldPerformEditorActivity() const;
  virtual bool InsideVehicle() const { return false; }
  virtual bool InsideCannon() const { return false; }
  bool IsStopAndWaitLocked() const;
  bool IsMoving() const;
  bool HasAIWithin(float radius) const;
  bool IsActiveEnemyInMeleeRange() const { return IsEnemyInMeleeRange(); }
  bool CanMelee() const;
  // The brain's own tests of its weapons and throws; a brain that cannot
  // throw, shoot a flying object down or follow an explosive's flight
  // answers no.
  virtual bool CanThrowGrenadeNow() { return false; }
  // The throw-back test: a lit explosive of a foe's (or its own) lying
  // within 400 that the hand can reach, with time left on its fuse.
  virtual bool CanThrowBackNow() const;
  // Breaks the whole panes in the body's way towards the object: it turns
  // to them and strikes; nothing when every pane there is broken already.
  virtual void BreakGlassAhead(IGSObject* object);
  // Picks the object up and throws it at the active enemy, every step kept.
  virtual void ThrowBackObject(IGSObject* object);
  bool GetDangerCoinFlip() const { return m_DangerCoinFlip; }
  virtual bool IsExplosiveClosingIn(IGSObject* explosive) const { return (void)explosive, false; }
  virtual bool IsObservingEnemy() const { return false; }
  bool IsThrowerHostile(IGSObject* explosive) const;
  float GetLastAvoidTime() const { return m_LastAvoidTime; }
  void SetLastAvoidTime(float time) { m_LastAvoidTime = time; }
  int GetPrevScenarioIndex() const { return m_PrevScenario; }
  // Whether a scenario of the game carries out the current activity.
  bool HasActivityScenario() const;
  // Whether the body stands on a waypoint or was given an activity: what
  // it was handed outside the scenario choice.
  bool HasPlaceOrActivity() const;
  // Where the last noise came from; none before any noise.
  const vec3* GetLastNoisePos() const { return m_LastNoisePos ? &*m_LastNoisePos : nullptr; }
  // The suspect seen (none until sight keeps one).
  IGSObject* GetSuspect() const { return nullptr; }
  // Whether the fight lets the AI leave its place.
  bool CanMove() const { return m_CanMove; }
  void AllowMove(bool allow) { m_CanMove = allow; }
  bool SitsOnCarrier() const { return InsideVehicle(); }
  // An animal brain's reach and the pause before its bite.
  virtual float GetAttackRange() const { return 0.0f; }
  virtual float GetBiteDelay() const { return 0.0f; }
  // The choice's own draws: a brain choosing never moves the riders' stream.
  RandomStream& ChoiceRandom() { return m_ChoiceRandom; }

  // ---- waypoint activities (AIControllerWaypoints.cpp) ----
  // Ends the current activity and takes the next of the waypoint chain: the
  // waypoint's motion type, then its behaviours in turn, then the next
  // waypoint's motion. Answers whether the new activity started at once.
  virtual bool PerformNextWaypointActivity();
  // The current activity's start condition, checked every 0.1 s until it holds.
  virtual void CheckCurrActivityCnd();
  GameObject* GetCurrActivity() const { return m_CurrActivity; }
  // The behaviour taken last while the waypoint's behaviours are walked.
  GameObject* GetCurrentBehavior() const;
  GameObject* GetNextActivity();
  // The motion type of the next waypoint, made as a plain move when it has none.
  GameObject* GetNextWaypointMotion();
  virtual bool IsActivityDone() const;
  bool IsActivityStarted() const { return m_ActivityDone; }
  // The designer's targets handed over by the target motion types, each with
  // whether it is an editor target (one the brain may not lose).
  struct EditorTarget {
    int id;
    bool editor;
  };
  void RegisterEditorEnemy(IGSObject* enemy, bool editor);
  void ForgetEditorTargets(bool editor);
  const std::vector<EditorTarget>& GetEditorTargets() const { return m_EditorTargets; }
  // Set while the body sits in a car (the get-in and get-out motions keep it).
  void SetDriving(bool driving) { m_VehicleFlag = driving; }
  bool IsInCar() const { return m_VehicleFlag; }
  // The human brain also keeps its boxing clips in step with the boxer.
  virtual void SetBoxingMode(bool on) { m_BoxingMode = on; }
  // Whether the brain mans a stationary gun: the human brain keeps it (and
  // then chooses only the gun's own scenario); a plain brain mans none, so
  // it has nothing to clear.
  virtual void SetOnStationaryGun(bool onGun) { (void)onGun; }
  virtual bool IsOnStationaryGun() const { return false; }
  void SetInCannon(bool inCannon) { SetOnStationaryGun(inCannon); }
  // ---- seats and vehicles: a plain brain takes no seat and drives nothing ----
  // The seat of a vehicle the body is to take (kind: 0 driver, 1 passenger,
  // 2 any); a delay above 0 gets him out again that many seconds later.
  virtual void SetVehicleSeat(ISeatVehicle* vehicle, int kind, float delay) { (void)vehicle, (void)kind, (void)delay; }
  virtual SeatInfo* GetSeat() const { return nullptr; }
  // The body reached its seat, or leaves it.
  virtual void OnGotIn() {}
  virtual void GotOut() {}
  virtual bool IsInVehicle() const { return false; }
  virtual void SetDrivenVehicle(IDrivenVehicle* vehicle) { (void)vehicle; }
  virtual IDrivenVehicle* GetDrivenVehicle() const { return nullptr; }
  virtual IGSObject* GetVehicleWaypointTarget() { return nullptr; }
  virtual void OnVehicleReachedWaypoint() {}
  virtual void OnVehicleWaitDone() {}
  // The body is thrown off what it sat on (a gun blown up under him).
  virtual void OnThrownFromVehicle(const vec3& point, const vec3& direction) { (void)point, (void)direction; }
  // Mans a stationary gun: walks to its seat (or is put there at once),
  // climbs on, operates it for `time` seconds (negative: until told to
  // leave, or `endObject` is gone) and gets down again. Answers how many
  // tasks it queued; none for an object that is no stationary gun.
  virtual int MountGun(GameObject* gun, float time, IGSObject* endObject, bool immediate);
  // The same seat operations as the get-in motion and task name them.
  void AssignSeat(ISeatVehicle* vehicle, int kind) { SetVehicleSeat(vehicle, kind, -1.0f); }
  SeatInfo* GetVehicleSeat() const { return GetSeat(); }
  // False, and nothing changes, without a seat of a vehicle.
  bool EnterVehicle() {
    if (!GetSeat()) return false;
    OnGotIn();
    return IsInVehicle();
  }
  bool IsBoxingMode() const { return m_BoxingMode; }
  // What a script's new waypoint asks of the brain: the activity it runs
  // stops, its default walk starts over, and the tasks that end an editor
  // activity go. A brain with scenarios restarts on its own.
  virtual void StopCurrentBehavior();
  virtual void RestartDefaultBehavior();
  virtual bool RunsEditorMount() const;
  virtual bool RestartsOnItsOwn() const { return GetCurrScenario() != nullptr; }
  void RemoveEditorActivityEnds();
  // The body's current waypoint changed: a walk along the path takes it up.
  virtual void OnWaypointChanged() {}
  // The motion type the brain carries out now; null while a behaviour (or
  // nothing) is the current activity.
  MotionType* GetCurrentMotion() const;
  // Whether the body halts at its current waypoint, or walks on through it
  // towards the next one.
  virtual bool ShouldStopAtWaypoint() const;
  // Whether the body may be put back at a position recorded for it.
  virtual bool AcceptsReturnPosition(const vec3& position) const;

  // ---- what the body's walks and requests leave with the brain ----
  // Where the body's last walk ended.
  void SetLastDestination(const vec3& position) { m_LastDestination = position; }
  const vec3& GetLastDestination() const { return m_LastDestination; }
  // An object and a value another actor handed the body (notice 108 follows).
  void StoreActorRequest(IGSObject* object, int value) {
    m_RequestObject = object;
    m_RequestValue = value;
  }
  IGSObject* GetRequestObject() const { return m_RequestObject.Get(); }
  // What a used trigger object reports back with: both objects kept, then
  // the running task hears of it (notice 108).
  void SetTriggerNotification(IGSObject* object, IGSObject* value) {
    m_TriggerNotification = object;
    m_TriggerNotificationValue = value;
    OnNotice(kNoticeActorRequest);
  }
  // An object used in steps hands the body each step (none after the
  // last): kept with the object, then the running task hears of it.
  void HandUseStep(TriggerObject* trigger, ExecutionInfo* step);
  // The step handed last, null when there is none (or its object is gone).
  ExecutionInfo* GetUseStep() const;
  IGSObject* GetTriggerNotification() const { return m_TriggerNotification.Get(); }
  IGSObject* GetTriggerNotificationValue() const { return m_TriggerNotificationValue.Get(); }
  int GetRequestValue() const { return m_RequestValue; }

  // ---- what tasks ask; the senses and fights that answer otherwise come later ----
  int GetAlarmLevel() const override { return m_AlarmLevel; }
  virtual bool WasHurtRecently() const;
  // Whether the pawn may speak the sound event now: the squad's pause for it
  // is over and, for a cry of alarm, 3 s have passed since the last one.
  virtual bool CanSpeak(int event) const;
  // The body cried out in alarm (an enemy spotted, a noise or a sight that raises it).
  void NoteAlarmSpeech(float time) { m_LastAlarmSpeechTime = time; }
  static bool IsAlarmSpeechEvent(int event) { return event == 3 || (event >= 8 && event <= 10); }
  virtual IGSObject* GetActiveEnemy() const { return m_ActiveEnemy.Get(); }
  virtual bool ActiveEnemyVisibleFromGun() const { return false; }
  virtual bool IsAtWaypoint() const;
  virtual bool IsAtDestination() const;
  virtual void SetConfusionState(int state) { m_ConfusionState = state; }
  int GetConfusionState() const { return m_ConfusionState; }
  // Raises the alarm level, never lowers it.
  virtual void RaiseAlarmLevel(int level);
  void SetCanFireFlag(bool canFire) { m_CanFire = canFire; }
  bool GetCanFireFlag() const { return m_CanFire; }
  // Riding comes with horses; the brain keeps what a task wants meanwhile.
  void SetWantedHorseSpeed(int speed) { m_WantedHorseSpeed = speed; }
  int GetWantedHorseSpeed() const { return m_WantedHorseSpeed; }
  // The head's target; turning the head comes with the human body.
  virtual void HeadTrackObject(IGSObject* object);
  virtual void HeadTrackPosition(const vec3& position);
  virtual void HeadStopTracking();
  IGSObject* GetHeadTrackObject() const { return m_HeadTrackTarget.Get(); }
  bool IsHeadTrackingPoint() const { return m_HeadTrackingPoint; }
  bool IsHeadTracking() const { return m_HeadTrackTarget.Get() || m_HeadTrackingPoint; }
  // When the brain last fired; -100 for never.
  float GetLastShotTime() const { return m_LastShotTime; }
  void NoteShot(float time) { m_LastShotTime = time; }
  IWaypoint* GetWaypointInProcess() const { return m_WaypointInProcess; }
  void SetWaypointInProcess(IWaypoint* waypoint) { m_WaypointInProcess = waypoint; }
  void SetUseOwnMove(bool own) { m_UseOwnMove = own; }
  // ---- what the go-to tasks ask of the brain (the walk routines' own work) ----
  // Clears the can-move flag when the body gets nowhere with `timeLeft` to go.
  void CheckMoveProgress(float timeLeft);
  // True when a detour and a copy of the running walk were queued (notice 118 sent).
  bool AvoidObstacles(const vec3& goal);
  // Whether the ground just past the waypoint is free to run out on.
  void PrepareWaypointApproach(IWaypoint* waypoint, NewAI* body);
  // ---- end of what the go-to tasks ask ----
  // ---- a walk's upper-body stop ----
  // The go-to-position task's own-move setting, copied in: while it holds no
  // upper-body stop is timed.
  bool GetGoToFlag() const { return m_UseOwnMove; }
  // The upper-body clip the brain's posture ends a walk with (empty for
  // none), and whether it wants to fire while stopping.
  virtual std::string GetStopAnimName(bool* fireWhileStopping) const;
  // ---- end of a walk's upper-body stop ----
  int& StepCount() { return m_ApproachStep; }
  virtual void UpdateRandomSpeech() {}
  virtual void UpdateNpcEnemiesRecognition();
  virtual void UpdatePlayerEnemiesRecognition();
  // Ten times a second: whether the walk along the waypoints halts for the
  // player standing in its way; the event goes out once as the halt begins.
  virtual void UpdateStopAndWait();
  bool ShouldStopAndWait() const { return m_ShouldStopAndWait; }
  // A flank round the enemy from the node held, when the body may flank and
  // no route is under way: the route is built and reserved, the body calls
  // out and the brain hears it.
  bool TryStartFlanking();
  // ---- editor activity scenarios ----
  // Whether a lead's look at the led object may still run its actions in
  // this wait.
  void SetLeadAction(bool pending) { m_LeadAction = pending; }
  bool GetLeadAction() const { return m_LeadAction; }
  bool m_LeadAction = false;
  // Whether the brain chooses scenarios at all, and so can carry out an
  // order: a plain brain only walks what it is given.
  bool CarriesOutOrders() const { return !m_Generators.empty() && !m_Frozen && !m_Dead; }
  // ---- sitting at a designer's waypoint ----
  // A seated body takes no hit reactions.
  void SetSitting(bool sitting);
  bool IsSitting() const { return m_Sitting; }
  bool m_Sitting = false;
  // ---- end of sitting at a designer's waypoint ----
  // ---- end of editor activity scenarios ----
  // "<curr: " the current task's text (or "<null>") "> " and the queue's.
  std::string GetDebugText() const;
  // Every 0.2 s while something endangers the body: the nearest explosive
  // lying still by it becomes the one to throw back.
  void UpdateObjectToThrowBack();

  // ---- faces the scripts and the body use ----
  bool CanSee(IGSObject* target, float range) override;
  IGSObject* GetEnemy() const override { return GetActiveEnemy(); }
  // A clear line to the object at the time: for the current enemy, where it stood then.
  virtual void NoteClearShot(float time, IGSObject* object);
  float GetClearShotTime() const { return m_ClearShotTime; }
  const vec3& GetClearShotPosition() const { return m_ClearShotPosition; }
  float GetLastSeenTime(IGSObject* enemy) const override;
  // The scripted step the brain stands at, for the steps' synchronisation.
  IGSObject* GetCurrentStep() const override;
  bool HasEnemyInfo(IGSObject* enemy) const override;
  void SetActiveEnemy(IGSObject* enemy) override;
  // A script's "think again" is an AI event.
  void Reconsider(int reason, bool now) override { RequestEvent(reason, now); }
  void SetDynamiteTimer(float seconds) override { (void)seconds; }
  // The change itself, with its reactions (AIControllerAlarm.cpp).
  void SetAlarmLevel(int level) override;
  // What a level script or task asks: it overrides the body's block.
  void ForceAlarmLevel(int level) override;
  // The level without its reactions (a body's default level).
  void SetAlarmLevelRaw(int level) override;
  void ClearAlarmReason() override {}
  void DescribeTasks(std::string& out) const override;

  static IGSObject* GetLevelNoiseManager();
  static IGSObject* GetLevelTacticalAdvisor();

  // ---- enemy and friend records, recognition (AIControllerEnemies.cpp) ----
  // The record of a living, active enemy of the body, made when missing.
  EnemyInfo* GetEnemyInfo(IGSObject* pawn);
  EnemyInfo* FindEnemyInfo(const IGSObject* pawn) const;
  FriendInfo* FindFriendInfo(const IGSObject* pawn) const;
  void AddEnemyFlagged(IGSObject* pawn, bool flag);
  bool IsEnemyForced(const EnemyInfo* record) const;
  void ClearForcedEnemies(bool remove);
  void RemoveEnemy(IGSObject* pawn, bool erase);
  void DeleteEnemyRecord(IGSObject* pawn, bool erase);
  void DeleteFriendRecord(IGSObject* pawn);
  void ClearEnemyRecords();
  void ClearFriendRecords();
  void ProcessSeenObjectsEntry(const std::vector<IGSObject*>& objects) { ProcessSeenObjects(objects); }
  void ResetRecognition(EnemyInfo* record);
  bool NoticeEnemy(EnemyInfo* record);
  void MarkEnemySeen(IGSObject* pawn);
  void TargetPlayer();
  bool IsOnCombatSide() const;
  void SetLastKnownEnemyPos(const vec3& position);
  const vec3& GetLastKnownEnemyPos() const { return m_LastKnownEnemyPos; }
  float GetLastKnownEnemyPosTime() const { return m_LastKnownEnemyPosTime; }
  float GetDistanceToLastKnownEnemyPos() const;
  // One sweep over one of the two enemy lists: it handles at most one due
  // enemy, starting where the last sweep stopped.
  void UpdateEnemiesRecognition(EnemyCursor& cursor, bool players);
  bool CanSeeEnemy(EnemyInfo* record, float range);
  float GetSightRange(float range, const IGSObject* enemy) const;
  bool IsInViewCone(EnemyInfo* record);
  bool HasSightOf(EnemyInfo* record);
  bool HasSightOfPawn(EnemyInfo* record);
  float GetSightCheckPeriod(const EnemyInfo* record) const;
  void StartRecognition(EnemyInfo* record);
  void StopRecognition(EnemyInfo* record);
  void ConfirmRecognition(EnemyInfo* record);
  bool IsRecognizing() const;
  EnemyInfo* GetRecognizedEntry() const { return m_RecognizedEntry; }
  float GetFacingCos(const IGSObject* object) const;
  bool IsInFrontHalf(const IGSObject* object) const;
  bool IsInViewAngle(const IGSObject* object) const;
  virtual void StoreSighting(EnemyInfo* record, float time, const vec3& position);
  bool CheckSightOfObject(IGSObject* object);
  bool IsLineToObjectClear(IGSObject* object, const vec3& from, const vec3& to);
  // Where the eyes look for an object: a pawn's eyes, else a little above its place.
  static vec3 SightPointOf(const IGSObject* object);
  void RefreshEnemies();
  void ScoreEnemies();
  virtual float GetExtraEnemyScore(EnemyInfo* record) { return (void)record, 0.0f; }
  EnemyInfo* FindBestEnemy(const IGSObject* excluded) const;
  void SelectActiveEnemy();
  bool IsTargetVisible();
  bool CheckPawnVisible(IGSObject* pawn);
  bool CheckEnemyVisible(EnemyInfo* record);
  float GetTargetLastSeenTime() const;
  EnemyInfo* GetTargetInfo() const { return FindEnemyInfo(GetActiveEnemy()); }
  bool HasSightOfTarget();
  float GetEnemyTraceTime(const IGSObject* pawn) const;
  float GetTargetTraceTime() const;
  bool IsInMissGracePeriod(const IGSObject* target) const;
  vec3 GetLastKnownEnemyPosOfTarget() const;
  FriendInfo* GetDeadFriendInfo() const { return FindFriendInfo(m_DeadFriendSeen); }
  // The level's player, fetched once it is there.
  IGSObject* GetPlayer();
  const std::vector<EnemyInfo*>& GetRankedEnemies() const { return m_RankedEnemies; }
  size_t GetEnemyRecordCount() const { return m_EnemyOrder.size(); }
  size_t GetFriendRecordCount() const { return m_FriendOrder.size(); }
  float GetRecognitionLostTime() const { return m_RecognitionLostTime; }
  float GetLastEnemyNoticeTime() const { return m_LastEnemyNoticeTime; }

  // ---- the active enemy, ranges and shot timing ----
  bool IsActiveEnemyFar() const;
  bool IsActiveEnemyNear() const;
  bool IsActiveEnemyClose() const;
  void SetShootFlag(bool flag) { m_ShootFlag = flag; }
  bool GetShootFlag() const { return m_ShootFlag; }
  IGSObject* GetPrevActiveEnemy() const { return m_PrevActiveEnemy.Get(); }
  float GetActiveEnemyLostTime() const { return m_ActiveEnemyLostTime; }
  float GetDistance2ToActiveEnemy() const;
  vec3 GetDirectionToActiveEnemy(vec3& out, bool normalise) const;
  float GetSightCheckInterval(bool player) const;
  float GetShotReactionDelay(const IGSObject* target) const;
  IGSObject* GetDeadFriendSeen() const { return m_DeadFriendSeen; }
  int GetGrenadesLeft() const;
  float GetHealth() const;
  float GetMaxHealth() const;
  float GetHealthFraction() const;
  vec3 GetDirectionFrom(vec3& out, const IGSObject* object) const;
  static float GetHitDistanceFactor(int weaponClass, const AIController& controller, const IGSObject* target);

  // ---- the alarm level and the reaction times (AIControllerAlarm.cpp) ----
  virtual void RaiseAlarm(bool force);
  virtual void RaiseAlarmToMax();
  virtual void OnAlarmLevelChanged() {}
  virtual bool IsCalmForLong() const;
  virtual void ChangeAlarmLevelBy(int delta);
  bool EnemyShotWithin5s() const;
  bool EnemyShotWithin10s() const;
  bool EnemyShotWithin30s() const;
  bool FriendShotWithin5s() const;
  bool FriendShotWithin30s() const;
  bool BulletHitWithin5s() const;
  bool ExplosionWithin5s() const;
  bool DangerWithin5s() const;
  bool NoiseWithin5s() const;
  bool ScreamWithin5s() const;
  bool DamagedWithin5s() const;
  bool EnemyNoticedWithin2s() const;
  bool SquadShotWithin60s() const;
  virtual void OnDamageFromEnemy(EnemyInfo* record, float damage);
  virtual void OnAlarmLevelIncreased(int change);
  virtual void OnAlarmLevelDecreased(int change);
  // Seconds of quiet before an alarm winds down, by the difficulty.
  float GetCalmDownDelay() const;
  uint8_t GetAlarmRaisedFlag() const { return m_AlarmRaisedFlag; }
  void ClearAlarmRaised() { m_AlarmRaisedFlag = 0; }
  float GetAlarm1Since() const { return m_Alarm1Since; }
  float GetAlarm2Since() const { return m_Alarm2Since; }
  float GetCalmSince() const { return m_CalmSince; }
  bool GetUpsetNeedsForce() const { return m_bUpsetNeedsForce; }
  void SetUpsetNeedsForce(bool force) { m_bUpsetNeedsForce = force; }
  // What the hearing and the fights stamp, read back.
  vec3 GetLastEnemyShotPos() const { return m_LastEnemyShotPos; }
  float GetLastEnemyShotLoudness() const { return m_LastEnemyShotLoudness; }
  vec3 GetLastBulletHitPos() const { return m_LastBulletHitPos.value_or(vec3{}); }
  float GetLastBulletHitLoudness() const { return m_LastBulletHitLoudness; }
  float GetLastBulletHitTime() const { return m_LastBulletHitTime; }
  float GetLastExplosionLoudness() const { return m_LastExplosionLoudness; }
  IGSObject* GetLastDeathSeen() const { return m_LastDeathSeen; }
  bool GetLastDeathSeenPos(vec3& out) const;
  vec3 GetDeadFriendPos(vec3& out) const;
  // The weapon's distances: a brain with weapons reads them here.
  virtual void UpdateWeaponParams() {}
  void RefreshWeaponParams() { UpdateWeaponParams(); }
  // How far off the brain's shots go at the target, and how the target's
  // own motion adds to it: 1 for a plain brain.
  virtual float GetShotDeviation(const IGSObject* target) const { return (void)target, 1.0f; }
  virtual float GetTargetDeviationFactor(const IGSObject* target) const { return (void)target, 1.0f; }
  static float GetTimeBetweenHits(const AIController& controller, const IGSObject* target, int weaponClass,
                                  bool alternate, bool override);
  static bool IsMovingFast(const IGSObject* object);
  // ---- whether a shot must miss (AIControllerShotMiss.cpp) ----
  // True when this shot at the target is to go wide: the first shot at the
  // player after a quiet spell, or one before the target's time between
  // hits with this weapon class (1, 3, 4 or any other) has passed.
  bool ShouldShotMiss(IGSObject* target, int weaponClass, bool alternate);
  // The scatter added to the aim while the aim is scattered, drawn by the
  // brain that fires.
  void SetScatterOffset(const vec3& offset) { m_ScatterOffset = offset; }
  // ---- end of whether a shot must miss ----
  // ---- what the fire tasks ask of the brain (AIControllerShotMiss.cpp) ----
  // The rounds loaded in the hand's weapon; -1 without one.
  int GetWeaponAmmo(int hand) const { return GetWeaponKind(hand); }
  // The loaded rounds summed over the weapon's magazines, -1 for an empty hand.
  virtual int GetWeaponKind(int hand) const;
  // The hand's weapon filled from the body's rounds.
  virtual void ReloadWeapon(int hand);
  // The reloads a reload task carried out (its clip played out, at once, or
  // cut short), as the body's brain line counts them.
  void NoteTaskReload() { ++m_TaskReloads; }
  int GetTaskReloads() const { return m_TaskReloads; }
  // One shot of the hand at the enemy, after the miss decision; true when
  // it went off. A plain brain has no gun to fire.
  virtual bool FireWeapon(int hand, bool directAim) { return (void)hand, (void)directAim, false; }
  // The pause before the hand's next shot, as after a shot.
  virtual void EndShot(int hand) { (void)hand; }
  // ---- what the fire plans ask of the brain (AIControllerFirePlans.cpp) ----
  // Whether the enemy stands behind low cover from here (re-tested at most
  // every 0.2 s at a node with hideouts).
  bool HasLowCoverToEnemy() { return HasCoverFromEnemy(); }
  // Now and then a shout as the body ducks or fails to find a line.
  void MaybeScream();
  // The speed of the clip that ends a pose.
  virtual float GetPoseExitValue() const { return 1.0f; }
  // What the fight plans call the reload: the brain's StartReload.
  bool TryReload(IGSObject* enemy) { return StartReload(enemy); }
  // A plan starts with neither hand's last shot counted as blocked.
  void ClearShotMarkers();
  // The fire plans' draws: a brain planning shots never moves the riders' stream.
  RandomStream& FirePlanRandom() { return m_ChoiceRandom; }
  // ---- end of what the fire plans ask ----
  // ---- end of what the fire tasks ask ----
  // ---- the aimed single shot and the lean out of cover (AIControllerLean.cpp) ----
  // Whether this shot at the target is to go wide, by the brain's weapon
  // class and its alternate flag.
  virtual bool ShouldMissShot(IGSObject* target, int stance, bool weaponFlag);
  // What the next shots aim at: mode 0 the target itself, mode 1 beside and
  // above it. Null goes back to the active enemy.
  virtual void SetTarget(IGSObject* target, int mode);
  // The object the shots aim at: the one set, else the active enemy.
  IGSObject* GetTarget() const;
  // Whether the hand's gun has a free line to the point.
  virtual bool CanHitPoint(int hand, const vec3& point) { return (void)hand, (void)point, false; }
  // One shot of the hand at the target set, with no miss decision of its own.
  virtual bool FireWeapon(int hand, bool firstFlag, bool secondFlag) {
    return (void)hand, (void)firstFlag, (void)secondFlag, false;
  }
  // The lean spot beside the node's cover toward the enemy's position,
  // worked out again at most once a second per node; null when neither
  // side of the cover has a line to it.
  const LeanSpot* UpdateLeanSpot(FightNode* node, const vec3& enemyPosition);
  // The node no longer serves: its stay is over or an enemy came too close.
  bool ShouldLeaveFightNode() const;
  // The node of the route's end that the body heads for; the node held when
  // there is no better one.
  FightNode* ChooseBestFightNode();
  // The neighbour of the node held to move on to; null for none.
  FightNode* ChooseNextFightNode();
  // Gives the node held up for `node` and walks there.
  void SwitchToFightNode(FightNode* node);
  // ---- end of the aimed shot and the lean ----
  bool CheckTargetSightingAtCorner(const vec3& corner, const vec3& edgeA, const vec3& edgeB) const;
  void ClearTargetSightingAtCorner(const vec3& corner, const vec3& direction, const vec3& edge);
  void ScheduleEnemyDetectedActions();
  void CallOnEnemyDetectedActions();
  void StampReaction(float& stamp) { stamp = static_cast<float>(GetTime()); }

  // ---- what the brain hears, suffers and sees of dead friends (AIControllerReactions.cpp) ----
  // Once a second: the nearest dead friend in view, not spotted before, alarms the brain.
  virtual void CheckForAnyDying();
  virtual void OnDeathSeen(IGSObject* object, bool markKiller);
  // From the fight's update: back to calm once every stimulus is older than the delay.
  virtual void CalmDown();
  virtual void UpdateMeleeRange();
  bool IsEnemyInMeleeRange() const { return m_EnemyInMeleeRange; }
  void NoteSuspicion(float time);
  bool WasRecentlySuspicious() const;
  bool IsAlertOld() const;
  virtual void RunAlertActions();
  virtual bool CanScream(int kind) const;
  bool GetAlarmRaised() const { return m_AlarmRaisedFlag != 0; }
  // A shot heard while calm waits its reaction time here, then is heard again at once.
  void AddPendingReaction(IGSObject* source, float loudness, int kind);
  void ProcessPendingReactions();
  size_t GetPendingReactionCount() const { return m_PendingReactions.size(); }
  void OnGuardedObjectDestroy(IGSObject* object) override;
  // The bookkeeping of the body's current fight, made with the brain.
  FightData* GetFightData() const { return m_FightData; }
  IGSObject* GetDangerousObject() const { return m_DangerousObject.Get(); }
  float GetLastDamageAmount() const { return m_LastDamageAmount; }
  float GetLastEnemyShotTime() const { return m_LastEnemyShotTime; }
  float GetLastExplosionTime() const { return m_LastExplosionTime; }
  float GetLastNoiseTime() const { return m_LastNoiseTime; }
  float GetLastAlertTime() const { return m_LastAlertTime; }
  float GetLastSuspicionTime() const { return m_LastSuspicionTime; }
  float GetLastDangerTime() const { return m_LastDangerTime; }
  float GetLastScreamTime() const { return m_LastScreamTime; }
  float GetLastFriendShotTime() const { return m_LastFriendShotTime; }
  float GetBodySpottedCheckTime() const { return m_LastDyingCheck; }
  // When the enemy-shot and bullet-hit events last went out.
  float GetLastEnemyShotNotice() const { return m_LastEnemyShotNotice; }
  float GetLastBulletHitNotice() const { return m_LastBulletHitNotice; }

  // ---- fighting from fight nodes (AIControllerFight.cpp) ----
  IGSObject* GetPlayerReference() const { return m_Player; }
  // Whether the fight is making progress, as its stuck detection last judged.
  virtual bool GetFightDataFlag() const;
  // Whether the leg from one node to the next passes the enemy, or ends near it.
  virtual bool IsInFireLine(const FightNode* from, const FightNode* to) const;
  // The controller's line of fire at the enemy, passing through the cover given.
  bool IsLineOfFireClear(const vec3& from, const vec3& to, IGSObject* enemy,
                         const std::vector<ControlObject*>& through) const;
  virtual vec3 GetAimPoint(vec3& out) const;
  bool WasEnemySeenRecently(const IGSObject* pawn) const;
  // The tasks that take the body to a fight node: where it stands there, at
  // what pace, facing where; a body that holds its fire runs there without
  // shooting.
  void PlanMoveToFightNode(FightNode* node, bool mayFire = true);
  // The sight's refresh: an alarmed body with an enemy takes a fight node
  // and walks its route there; a calm one gives its node up.
  virtual void UpdateFightNode() {}
  // ---- lines of fire per hand and the firing switch (AIControllerFireLines.cpp) ----
  // The sight's refresh: both hands' lines to the active enemy, then the
  // choice of the enemy again.
  virtual void UpdateFight();
  void UpdateFireLines();
  // Whether the hand's gun reaches the active enemy from the eyes; traced
  // again only once the target's shot reaction delay has passed.
  bool UpdateFireLine(int hand);
  bool UpdateThrowLine(int hand) { return UpdateFireLine(hand); }
  bool HasFireLine() { return UpdateFireLine(0) || UpdateFireLine(1); }
  bool CanAttackTarget() { return HasFireLine(); }
  void OnFireLineClear(float time, IGSObject* object);
  bool IsFireLineClear(int hand) const { return hand >= 0 && hand < 2 && m_FireLineClear[hand]; }
  float GetFireLineChangeTime(int hand) const { return hand >= 0 && hand < 2 ? m_FireLineChangeTime[hand] : -100.0f; }
  // The brain with guns starts and stops its shot decisions here; a plain brain only keeps the flag.
  virtual void EnableFiring(bool enable) { m_CanFire = enable; }
  bool IsFiringEnabled() const { return m_CanFire; }

  // ---- grenades and loaded rounds (AIControllerGrenades.cpp) ----
  // Whether to throw dynamite at the active enemy now; the human brain has its own rule.
  virtual bool ShouldThrowGrenade();
  // The next time the grenade timer allows a throw: -1 when this AI throws none.
  virtual float GetNextGrenadeTime();
  // The fight node's forced rhythm when it has one, else the body's.
  virtual float GetTimeBetweenGrenades() const;
  virtual bool HasLoadedRounds(int hand) const;
  bool HandHasLoadedWeapon(int hand) const;
  // Rounds loaded in the hand's weapon (a classic gun's magazine, else summed
  // over its barrels) and how many it takes; -1 empty-handed.
  int GetLoadedRounds(int hand) const;
  int GetRoundsCapacity(int hand) const;
  bool IsShotBlocked(int hand) const { return hand >= 0 && hand < 2 && m_ShotBlocked[hand]; }
  bool IsOutOfFireCone(int hand) const { return hand >= 0 && hand < 2 && m_OutOfFireCone[hand]; }
  void SetScatterAim(bool scatter) { m_ScatterAim = scatter; }
  // The explosive to throw back, with whether the aim at it scatters; the
  // last one given stays known after it is cleared.
  void SetObjectToThrowBack(IGSObject* object, bool scatter);
  IGSObject* GetObjectToThrowBack() const { return m_ObjectToThrowBack.Get(); }
  IGSObject* GetLastObjectToThrowBack() const { return m_LastObjectToThrowBack.Get(); }
  bool GetScatterAim() const { return m_ScatterAim; }
  // " fireline r:clear|blocked l:clear|blocked".
  void DescribeFireLines(std::string& out) const;
  float m_FireLineCheckTime[2] = {-100.0f, -100.0f};
  float m_FireLineChangeTime[2] = {-100.0f, -100.0f};
  bool m_FireLineClear[2] = {false, false};
  bool m_ShotBlocked[2] = {false, false};
  bool m_OutOfFireCone[2] = {false, false};
  bool m_ScatterAim = false;
  // The throw lines' own caches, one per hand, beside the fire lines'.
  float m_ThrowLineCheckTime[2] = {-100.0f, -100.0f};
  bool m_ThrowLineClear[2] = {false, false};
  vec3 m_ScatterOffset;
  // ---- end of lines of fire ----
  // ---- walking the chain: arrival, obstacles, progress (AIControllerAvoidance.cpp) ----
  IWaypoint* GetCurrWaypoint() const;
  // The arrival distance of the current waypoint's motion; -1 without one.
  float GetActivityRadius() const;
  bool IsAtActivityPlace() const;
  // Whether a go-to task may judge and redirect the walk now (not while
  // the body rides).
  virtual bool CanBeInterrupted() const;
  // The body's first motion state, the one its brain asks for; null without a body.
  virtual AIMotionState* GetPawnMotionState() const;
  // What the obstacle check of the walking tasks keeps between calls.
  int m_AvoidanceStage = 0;
  SCollision m_ObstacleHit{};
  float m_ObstacleDistance = 0.0f;
  bool m_ObstacleRetry = true;
  float m_LastAvoidanceCheck = -100.0f;
  bool m_Avoiding = false;
  bool m_AvoidanceOff = false;
  bool m_ShouldStopAndWait = false;
  bool IsPlayerInTheWay();
  void SaveAvoidance(ISaveFile* file);
  // The waypoint walked to and the obstacle stage, for the world dump.
  void DescribeWalk(std::string& out) const;
  void LoadAvoidance(ISaveFile* file);
  // ---- end of walking the chain ----

  // ---- what the throwing and go-to tasks ask (AIControllerThrowTasks.cpp) ----
  // Sends the object from `from` on an arc `height` above it to `to`; a
  // brain that cannot throw leaves it where it is.
  virtual void ThrowObject(IGSObject* object, const vec3& from, const vec3& to, float height);
  // The body's grenade count as it stands: negative is unlimited.
  int GetGrenadeCount() const;
  // One stick fewer, unless the count is unlimited or spent.
  void UseGrenade();
  // The body's own fuse for the dynamite it throws; 0 or less keeps the stick's.
  float GetGrenadeFuse() const;
  // The nearest explosive lying by the body that it could throw back: the
  // search rewrites it every 0.2 s while something endangers the body, and
  // a stick dropped from a falling hand becomes it at once.
  void SetThrowableObject(IGSObject* object) { GuardRef(m_ThrowableObject, object); }
  IGSObject* GetThrowableObject() const { return m_ThrowableObject.Get(); }
  // The explosive the throw-back has in hand; cleared once it is let go.
  void SetObjectBeingThrown(IGSObject* object) { GuardRef(m_ObjectBeingThrown, object); }
  IGSObject* GetObjectBeingThrown() const { return m_ObjectBeingThrown.Get(); }
  void SetThrowBackRunning(bool running) { m_ThrowBackRunning = running; }
  bool IsThrowBackRunning() const { return m_ThrowBackRunning; }
  LiveObjectRef<IGSObject> m_ThrowableObject;
  LiveObjectRef<IGSObject> m_ObjectBeingThrown;
  // The explosive to throw back and the last one given (guarded).
  LiveObjectRef<IGSObject> m_ObjectToThrowBack;
  LiveObjectRef<IGSObject> m_LastObjectToThrowBack;
  // While set the search for something to throw back does nothing.
  bool m_bThrowBackDisabled = false;
  bool m_ThrowBackRunning = false;
  // The squared distance to the active enemy; -1 without one.
  float GetActiveEnemyDistance2() const;
  // ---- end of what the throwing tasks ask ----

  // When the body last cried out in alarm; long ago at the start and after a load.
  float m_LastAlarmSpeechTime = -1.0e6f;

 protected:
  void OnPassageNoise(IGSObject* source, float now);
  void OnDangerNoise(IGSObject* source, const vec3& position, float now);
  // What a kind of brain adds when it notices a lit explosive; nothing here.
  virtual void OnDangerNoticed() {}


 public:
  // ---- scripted sequences (AIControllerScripted.cpp) ----
  // Where the brain stands in a scripted behaviour's list of steps: the
  // index (-1 before the first), the step now current, its start condition,
  // and the step last recorded as finished.
  void ResetMicroBehaviorSequence();
  int GetMicroBehaviorIndex() const { return m_MicroBehaviorId; }
  MicroBehavior* GetCurrMicroBehavior() const { return m_CurrMicroBehavior.Get(); }
  MicroBehavior* GetEndedMicroBehavior() const { return m_EndedMicroBehavior.Get(); }
  Condition* GetMicroBehaviorCnd() const { return m_MicroBehaviorCnd.Get(); }
  // Makes `micro` the current step at `index` and checks its condition now
  // and every 0.1 s until it holds.
  void EnterMicroBehavior(MicroBehavior* micro, int index);
  // The step is done: recorded as finished, and the brain told (forced).
  void EndMicroBehavior(MicroBehavior* micro);
  // Script method "CheckCurrMicroBehaviorCnd".
  void CheckCurrMicroBehaviorCnd();
  // Whether the shots at the target set (SetTarget) go wide.
  bool GetTargetMissFlag() const { return m_TargetMiss; }
  // The dump's words on the sequence: the step and what it fires at.
  void DescribeScripted(std::string& out) const;
  // ---- end of scripted sequences ----

  // ---- the designer's attack from fight nodes (AIControllerNodeAttack.cpp) ----
  // The attack's questions and steps; the routes and the node choice they
  // lean on are the fight-node routines'.
  // Seen less than 7 s ago and not dead.
  bool EnemySeenRecently(IGSObject* enemy) const { return WasEnemySeenRecently(enemy); }
  // Whether the body must turn before it sets off for the node: never while
  // it is still turning, else when the node lies more than 45 degrees off.
  bool NeedsTurnToNode(const FightNode* node) const;
  // The walk to the node, paced and with its fire switch as the fight has it
  // (off all the way for a body holding its fire).
  void FightFromNode(FightNode* node, bool mayFire = true) { PlanMoveToFightNode(node, mayFire); }
  // The node to move on to from `node`: the route's first toward the best
  // node round it, `node` itself when the body is to stay.
  FightNode* ChooseNextFightNode(FightNode* node);
  // With no nodes planned: a flank now and then, else now and then a route
  // toward the enemy when it stands farther than the body likes to fight.
  void PlanNodeRoute(const vec3& enemyPosition);
  FightNode* GetPlannedNodeAfter(FightNode* node);
  bool IsLastPlannedNode(const FightNode* node) const;
  // Whether moving from `node` on to `candidate` takes the body by the enemy.
  bool IsRouteTowardsEnemy(const FightNode* node, const FightNode* candidate) const {
    return IsInFireLine(node, candidate);
  }
  // The enemy is there: where it stands is known now and the body is alarmed.
  void NoticeEnemyPresence(IGSObject* enemy);
  // At most every 3 s: a lit explosive by the body to throw at the enemy.
  IGSObject* ChooseThrowObject();
  void GrabAndThrow(IGSObject* object);
  // The right hand's gun is a bow (type 5) / a gun of type 12.
  bool IsRightWeaponType5() const;
  bool IsRightWeaponType12() const;
  // The shots from the node: crouched behind low cover, in sequence from
  // cover, else a plain burst; none while the body burns.
  void QueueNodeFire(IGSObject* enemy);
  // ---- end of the designer's attack ----
  // ---- the close fight: blows, boxing and explosives thrown back (AIControllerCloseFight.cpp) ----
  // The body's melee-attack flag, which a blow's plan raises and lowers; a
  // brain whose body deals no blows has nothing to set.
  virtual void MeleeAttack(bool attacking) { (void)attacking; }
  // A boxing match: the waypoint the body stands on boxes.
  const mt_Boxing* GetBoxingMotion() const;
  // The boxer's health over its full health, within 0..1; 1 without a body.
  float GetBoxingValue() const;
  // The explosive this brain threw back last: its fuse is lengthened once.
  void SetLastThrownBack(IGSObject* object) { m_LastThrownBack = object; }
  IGSObject* GetLastThrownBack() const { return m_LastThrownBack.Get(); }
  LiveObjectRef<IGSObject> m_LastThrownBack;
  // ---- end of the close fight ----

  // ---- reloading, cover, the danger, dynamite and lamps (AIControllerWeaponSteps.cpp) ----
  // The cover check from the node held toward the enemy, re-tested at most every 0.2 s.
  virtual bool HasCoverFromEnemy();
  // Squared distance from the active enemy to the node held; -1 without either.
  float GetActiveEnemyDistance2ToFightNode() const;
  // The hand holds a gun that is not full and the body has rounds to put in.
  virtual bool CanReload(int hand) const;
  virtual bool HasSpareAmmo() const;
  // Queues the reload of both hands (with its clip when the body plays one);
  // false when neither hand can reload, or the body burns and waits instead.
  virtual bool StartReload(IGSObject* target);
  // The hand's gun filled from the body's rounds at once.
  virtual void ReloadHand(int hand);
  // Whether the dangerous object still threatens: an explosive until it went off.
  virtual bool IsDangerStillActive() const;
  // Turns to the active enemy and throws a stick of dynamite at it.
  virtual void ThrowGrenadeAtEnemy();
  // At most every 3 s: a burning lamp by the body to throw at an enemy that
  // stands with no friend by it and not far above.
  virtual Lamp* FindLampToThrowAtEnemy();
  // The first lit lamp within reach, free, at the body's height and throwable.
  virtual Lamp* FindLampNearby() const;
  // ---- end of reloading, cover, the danger, dynamite and lamps ----

 protected:
  void StartPeriodicCalls();
  void CreateLevelManagers();
  void QueueWaypointLeg();
  float SpreadFraction() const;
  // Whether a loaded record brought the call back (the engine's part of
  // every record keeps its pending calls with their due times).
  bool IsCallPending(const CRTTIVoidMethod* method) const;
  // A waypoint reached for the first time without a motion type gets a plain
  // move of its own, kept in it.
  GameObject* MotionOf(IWaypoint* waypoint, bool fromStart);
  void TakeActivity(GameObject* activity, Condition* condition);
  void SaveActivities(ISaveFile* file);
  void LoadActivities(ISaveFile* file);
  // What the brain keeps beside chunk 1083's fixed rows, in a chunk of its
  // own after them: the draws of its own streams, the walk's obstacle stage,
  // the scripted step's target and the recognition's limit.
  void SaveKept(ISaveFile* file);
  void LoadKept(ISaveFile* file);
  // The friend and enemy records and the two pawn lists; false for a
  // damaged chunk.
  bool LoadRecords(FileChunk* chunk);
  // A guarded reference: the script manager tells the brain when its object
  // goes (OnGuardedObjectDestroy). The old value's pair leaves, the new one's
  // enters; none for null.
  void GuardRef(LiveObjectRef<IGSObject>& ref, IGSObject* object);
  // " enemy <name> <recognised|recognising d.dd s|unrecognised> enemies <n> friends <n>".
  void DescribeEnemies(std::string& out) const;
  // " stimuli noise <t> shot <t> ...": the reaction times the brain has stamped.
  void DescribeReactions(std::string& out) const;
  void InsertEnemyRecord(EnemyInfo* record);
  void InsertFriendRecord(FriendInfo* record);
  bool IsLevelPlayer(const IGSObject* object) const;
  void ScheduleCall(const char* method);
  // The senses as the game objects they are (none for a missing one).
  void SetSenses(IAIHearingSense* hearing, IAIPainSense* pain, ObjectsSense* sight);
  void DeleteSenses();
  // ---- the body brains' senses and generators (AIControllerBodySenses.cpp) ----
  // Hearing, pain and a sight of the body's own ranges, named after the body
  // and private to the brain (the animal and the aircraft brains).
  struct BodySight {
    float range = 0.0f;
    float minRecognition = 0.0f;
    float maxRecognition = 0.0f;
    float viewAngle = 0.0f;
  };
  void CreateBodySenses(const BodySight* sight);
  // Every scenario allowed (the debug filter's mask with the AI debug switch
  // on), then the generators of the names already registered, in order.
  void CreateNamedGenerators(const char* debugFilter, const char* const* names, size_t count);
  // ---- end of the body brains' block ----

  NewAI* m_Pawn = nullptr;
  IAIHearingSense* m_HearingSense = nullptr;
  IAIPainSense* m_PainSense = nullptr;
  ObjectsSense* m_ObjectsSense = nullptr;
  LiveObjectRef<IGSObject> m_SenseObjects[3];
  TaskList m_Tasks;
  Task* m_CurrentTask = nullptr;
  int m_ConfusionState = 0;
  GameObject* m_CurrActivity = nullptr;
  Condition* m_ActivityCnd = nullptr;
  int m_ActivityIndex = 0;
  bool m_InActivityList = false;
  IWaypoint* m_ListWaypoint = nullptr;
  bool m_ActivityDone = false;
  bool m_ActivityStarted = false;
  bool m_VehicleFlag = false;
  bool m_BoxingMode = false;
  std::vector<EditorTarget> m_EditorTargets;
  int m_CurrScenario = -1;
  int m_StartedScenario = -1;
  int m_ScenarioEvent = -1;
  bool m_ForceReselect = false;
  std::vector<IScenarioGenerator*> m_Generators;
  ScenarioMask m_AllowedScenarios;
  ScenarioMask m_ChosenScenarios;
  ScenarioMask m_DebugMask;
  // ---- the scenario choice's memory ----
  vec3 m_LastSuspectPos;
  float m_LastSuspectPosTime = -100.0f;
  vec3 m_SeekTarget;
  float m_SeekHeight = -1.0f;
  float m_LastAvoidTime = -100.0f;
  int m_PrevScenario = -1;
  bool m_CanMove = true;
  bool m_InPerform = false;
  int m_DeferredEvent = -1;
  bool m_DeferredForce = false;
  RandomStream m_ChoiceRandom;
  // What the body says as its alarm changes draws from here (the speech's
  // variant and its pause), so a cry moves neither the brain's senses nor
  // anyone else's stream.
  RandomStream m_SpeechRandom;
  void SpeakForAlarm(int group);
  MaskedNoiseManager* m_MaskedNoises = nullptr;
  std::vector<IGSObject*> m_NpcEnemies;
  std::vector<IGSObject*> m_PlayerEnemies;
  EnemyCursor m_NpcCursor;
  EnemyCursor m_PlayerCursor;
  OrdersQueue m_Orders;
  float m_OrderTimer = -1.0f;
  bool m_ScriptFlag = true;
  int m_AlarmLevel = 0;
  float m_LastDamageTime = -100.0f;
  // Enemy and friend records: owned, looked up by pawn, kept in insertion order.
  std::unordered_map<const IGSObject*, EnemyInfo*> m_Enemies;
  std::vector<EnemyInfo*> m_EnemyOrder;
  std::vector<EnemyInfo*> m_RankedEnemies;
  std::unordered_map<const IGSObject*, FriendInfo*> m_Friends;
  std::vector<FriendInfo*> m_FriendOrder;
  std::vector<FriendInfo*> m_FriendList;
  EnemyInfo* m_RecognizedEntry = nullptr;
  // The limit the last recognition sweep drew, for the dump.
  float m_RecognitionDelay = 0.0f;
  float m_RecognitionLostTime = -100.0f;
  float m_LastEnemyNoticeTime = -100.0f;
  vec3 m_LastKnownEnemyPos;
  float m_LastKnownEnemyPosTime = -100.0f;
  LiveObjectRef<IGSObject> m_ActiveEnemy;
  // The last clear shot at the enemy; a second's note the body renews as it aims, not saved.
  float m_ClearShotTime = -100.0f;
  vec3 m_ClearShotPosition;
  LiveObjectRef<IGSObject> m_PrevActiveEnemy;
  float m_ActiveEnemyLostTime = -100.0f;
  IGSObject* m_Player = nullptr;
  IGSObject* m_DeadFriendSeen = nullptr;
  bool m_ShootFlag = false;
  uint8_t m_AlarmRaisedFlag = 0;
  float m_CalmSince = -100.0f;
  float m_Alarm1Since = -100.0f;
  float m_Alarm2Since = -100.0f;
  float m_AlarmSetTime = -100.0f;
  float m_LastAlarmRaise = -100.0f;
  bool m_bUpsetNeedsForce = true;
  bool m_EnemyDetectedActionsPending = false;
  float m_LastEnemyShotTime = -100.0f, m_LastFriendShotTime = -100.0f, m_LastBulletHitTime = -100.0f;
  float m_LastExplosionTime = -100.0f, m_LastDangerTime = -100.0f, m_LastNoiseTime = -100.0f;
  float m_LastScreamTime = -100.0f, m_LastSquadShotTime = -100.0f;
  vec3 m_LastEnemyShotPos;
  // Each known only once something happened there.
  std::optional<vec3> m_LastBulletHitPos;
  float m_LastEnemyShotLoudness = 0.0f, m_LastBulletHitLoudness = 0.0f, m_LastExplosionLoudness = 0.0f;
  IGSObject* m_LastDeathSeen = nullptr;
  float m_LastSuspicionTime = -100.0f, m_LastAlertTime = -100.0f, m_LastDamageAmount = 0.0f;
  // When each kind of heard event last went out to the scenario choice.
  float m_LastEnemyShotNotice = -100.0f, m_LastFriendShotNotice = -100.0f, m_LastBulletHitNotice = -100.0f;
  float m_LastExplosionNotice = -100.0f, m_LastStepsNotice = -100.0f, m_LastScreamNotice = -100.0f;
  float m_LastDangerNotice = -100.0f, m_LastSquadAlarmTime = -100.0f, m_LastAlertActionsTime = -100.0f;
  std::optional<vec3> m_LastNoisePos, m_FriendShotTargetPos;
  vec3 m_LastExplosionPos, m_LastFriendShotPos;
  LiveObjectRef<IGSObject> m_DangerousObject;
  bool m_DangerCoinFlip = false;
  float m_LastDyingCheck = -100.0f;
  float m_PassageCheckPeriod = 0.5f, m_PassageNoticePeriod = 1.0f;
  float m_LastPassageCheck = -100.0f, m_LastPassageNotice = -100.0f;
  vec3 m_LastPassagePos;
  float m_PassageExtentMargin = 200.0f;
  bool m_EnemyInMeleeRange = false;
  float m_LastMeleeRangeCheck = -100.0f;
  float m_MeleeRangeCheckPeriod = 0.3f;
  struct PendingReaction {
    IGSObject* source;
    float loudness;
    int kind;
    float due;
  };
  std::vector<PendingReaction> m_PendingReactions;
  FightData* m_FightData = nullptr;
  // The grenade timer's spread draws from the brain's own stream, so that a
  // thrower moves no rider of the race.
  RandomStream m_GrenadeRandom{0x6E4A7ull};
  bool m_Frozen = false;
  bool m_Dead = false;
  bool m_ActivityDoneWhileFrozen = false;
  bool m_UseOwnMove = false;
  int m_ApproachStep = 0;
  float m_FrontalCosine = 0.0f;
  bool m_CanFire = false;
  int m_WantedHorseSpeed = -1;
  LiveObjectRef<IGSObject> m_HeadTrackTarget;
  // The scripted sequence (AIControllerScripted.cpp).
  int m_MicroBehaviorId = -1;
  LiveObjectRef<MicroBehavior> m_CurrMicroBehavior;
  LiveObjectRef<MicroBehavior> m_EndedMicroBehavior;
  LiveObjectRef<Condition> m_MicroBehaviorCnd;
  // What the shots aim at in place of the active enemy (SetTarget): a
  // scripted step's target or a single shot's; saved with the sequence.
  LiveObjectRef<IGSObject> m_Target;
  bool m_TargetMiss = false;
  bool m_MicroBehaviorChecking = false;
  // The steps' delays draw from a stream of the act's own, seeded from the
  // body and carried by the save, so a loaded act waits as the saved one.
  RandomStream m_ScriptedRandom;
  bool m_ScriptedRandomSeeded = false;
  void StartMicroBehaviorCheck();
  void StopMicroBehaviorCheck();
  void CheckMicroBehaviorCnd(bool maySkip);
  void SaveScripted(ISaveFile* file);
  void LoadScripted(ISaveFile* file);
  vec3 m_HeadTrackPoint;
  bool m_HeadTrackingPoint = false;
  float m_LastShotTime = -100.0f;
  IWaypoint* m_WaypointInProcess = nullptr;
  vec3 m_LastDestination;
  LiveObjectRef<IGSObject> m_RequestObject;
  // The two objects a used trigger object reported back with last.
  LiveObjectRef<IGSObject> m_TriggerNotification;
  // The handed step's place in its object's list of steps; -1 for none.
  int m_UseStepIndex = -1;
  LiveObjectRef<IGSObject> m_TriggerNotificationValue;
  // Mirrored into the body when its posture is set.
  bool m_PostureFlag = false;
  // Kept in their places in a save and read back, with no other use; the
  // go-to-object task compares its target point with m_KeptPoint.
  int m_KeptScenarioValue = 0;
  LiveObjectRef<IGSObject> m_KeptObject;
  vec3 m_KeptPoint;
  float m_KeptAlarmValue = 0.0f;
  int m_KeptAlarmNumber = 0;
  float m_KeptNoticeTime = -100.0f;
  float m_KeptShotTime = -100.0f;
  float m_KeptFightTime = -1.0f;
  int m_RequestValue = 0;
  float m_TaskTimerStart = -1.0f;
  float m_TaskTimerDuration = -1.0f;
  float m_TaskTimerScale = -1.0f;
  float m_TaskUpdatePeriod = -1.0f;
  float m_TimeScale = 1.0f;
  bool m_InTaskUpdate = false;
  bool m_InTaskStart = false;
  bool m_NextTaskRequested = false;
  // The calls a freeze took off the clock, with the time each had left.
  struct FrozenCall {
    const CRTTIVoidMethod* method;
    float left;
    float period;
    bool repeating;
  };
  std::vector<FrozenCall> m_FrozenCalls;
  int m_TaskReloads = 0;
};

// The fewest rounds either hand holds: the left hand's when it holds as few
// or fewer, else the right hand's (-1 for an empty hand).
int GetFewestLoadedRounds(const AIController& controller);
bool BothHandsArmed(const AIController& controller);
// A friend or a neutral still alive within the radius of the active enemy.
bool IsFriendNearEnemy(const AIController& controller, float radius);
// The right hand holds a gun of a single round.
bool IsSingleShotWeapon(const AIController& controller);
// The target stands at most 400 above the body.
bool IsEnemyNotFarAbove(const AIController& controller, const IGSObject* target);
// Whether the body may shoot the object down: a foe's explosive at least
// 700 off the body and 300 off whoever threw it, in a clear line from the
// gun, or a lit lamp that neither burns nor is held.
bool CanShootDownExplosive(const AIController* controller, IGSObject* object);
// The line from `from` to the object hits nothing but the body, the object
// and the body's two hand weapons.
bool IsThrowPathClear(const vec3& from, IGSObject* object, const AIController* controller);
// Held by a body or the player: not the lamp's own any more.
bool IsLampHeld(const Lamp& lamp);
