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

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/AISharedRoutines.h"
#include "games/RoriRUR/Game/AI/Controllers/AIBrainFaces.h"
#include "games/RoriRUR/Game/AI/Controllers/ScenarioMask.h"
#include "games/RoriRUR/Game/AI/Controllers/TaskList.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Instants/AIInstants.h"
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"

class Condition;
class ISaveGame;
class MotionType;
class MaskedNoiseManager;
class NewAI;
class Task;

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
  // Chunk 1083 around GameObject's: scenario numbers, the task timers, the
  // current task and the queue.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  // ---- orders (AIControllerTasks.cpp) ----
  // What another gives the body to do, outside its own choice of plan: the
  // first order to arrive, and every finished one, make the brain choose
  // again. The brain owns the orders it holds; one popped off belongs to
  // whoever popped it. An order is a saveable object of the order kinds.
  virtual void AddOrder(ISaveGame* order);
  virtual void FinishOrder();
  virtual bool PopOrder();
  virtual ISaveGame* GetCurrentOrder() const { return m_Orders.empty() ? nullptr : m_Orders.front(); }
  virtual bool DropOrder() { return PopOrder(); }
  // What an order's closing task runs: the order leaves without a new choice.
  void EndOrder() { PopOrder(); }
  int GetOrderCount() const { return static_cast<int>(m_Orders.size()); }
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
  virtual void ClearDead() { m_Dead = false; }
  bool IsDead() const override { return m_Dead; }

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
  virtual void ResetGenerators();
  virtual ScenarioMask RecalcGenerators();
  virtual int SelectScenario(const ScenarioMask& mask);
  virtual void DebugPrintScenarioMask(const char* title, const ScenarioMask& mask);
  virtual void RequestEvent(int event, bool force);
  virtual void CallRequestEventUndefined() { RequestEvent(kEventUndefined, false); }
  virtual void CallRequestEventEnemyRecognized();
  virtual void CallRequestEventEnemyNotRecognized() { RequestEvent(kEventEnemyNotRecognized, false); }
  void AddGenerator(IScenarioGenerator* generator) { m_Generators.push_back(generator); }
  void ForceReselect() { m_ForceReselect = true; }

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
  bool IsActivityDone() const;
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
  void SetDriving(bool driving) { m_Driving = driving; }
  bool IsDriving() const { return m_Driving; }
  void SetBoxingMode(bool on) { m_BoxingMode = on; }
  // Whether the brain mans a cannon: the cannon-manning brain keeps it; a
  // plain brain mans none, so it has nothing to clear.
  virtual void SetInCannon(bool inCannon) { (void)inCannon; }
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

  // ---- what tasks ask; the senses and fights that answer otherwise come later ----
  int GetAlarmLevel() const override { return m_AlarmLevel; }
  virtual bool WasHurtRecently() const;
  // Whether the pawn may speak the sound event now: the squad's pause for it is over.
  virtual bool CanSpeak(int event) const;
  virtual IGSObject* GetActiveEnemy() const { return nullptr; }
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
  int& StepCount() { return m_ApproachStep; }
  virtual void UpdateRandomSpeech() {}
  virtual void UpdateNpcEnemiesRecognition() {}
  virtual void UpdatePlayerEnemiesRecognition() {}
  virtual void UpdateStopAndWait() {}
  void UpdateObjectToThrowBack() {}

  // ---- faces the scripts and the body use ----
  bool CanSee(IGSObject* target, float range) override;
  IGSObject* GetEnemy() const override { return GetActiveEnemy(); }
  float GetLastSeenTime(IGSObject* enemy) const override;
  IGSObject* GetCurrentStep() const override { return nullptr; }
  bool HasEnemyInfo(IGSObject* enemy) const override;
  void SetActiveEnemy(IGSObject* enemy) override { (void)enemy; }
  // A script's "think again" is an AI event.
  void Reconsider(int reason, bool now) override { RequestEvent(reason, now); }
  void SetDynamiteTimer(float seconds) override { (void)seconds; }
  void SetAlarmLevel(int level) override;
  void ClearAlarmReason() override {}
  void DescribeTasks(std::string& out) const override;

  static IGSObject* GetLevelNoiseManager();
  static IGSObject* GetLevelTacticalAdvisor();

 protected:
  void StartPeriodicCalls();
  void CreateLevelManagers();
  void QueueWaypointLeg();
  float SpreadFraction() const;
  // A waypoint reached for the first time without a motion type gets a plain
  // move of its own, kept in it.
  GameObject* MotionOf(IWaypoint* waypoint, bool fromStart);
  void TakeActivity(GameObject* activity, Condition* condition);
  void SaveActivities(ISaveFile* file);
  void LoadActivities(ISaveFile* file);

  NewAI* m_Pawn = nullptr;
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
  bool m_Driving = false;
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
  MaskedNoiseManager* m_MaskedNoises = nullptr;
  std::vector<IGSObject*> m_NpcEnemies;
  std::vector<IGSObject*> m_PlayerEnemies;
  EnemyCursor m_NpcCursor;
  EnemyCursor m_PlayerCursor;
  std::vector<ISaveGame*> m_Orders;
  float m_OrderTimer = -1.0f;
  bool m_ScriptFlag = true;
  int m_AlarmLevel = 0;
  float m_LastDamageTime = -100.0f;
  bool m_Frozen = false;
  bool m_Dead = false;
  bool m_ActivityDoneWhileFrozen = false;
  bool m_UseOwnMove = false;
  int m_ApproachStep = 0;
  float m_FrontalCosine = 0.0f;
  bool m_CanFire = false;
  int m_WantedHorseSpeed = -1;
  LiveObjectRef<IGSObject> m_HeadTrackTarget;
  vec3 m_HeadTrackPoint;
  bool m_HeadTrackingPoint = false;
  float m_LastShotTime = -100.0f;
  IWaypoint* m_WaypointInProcess = nullptr;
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
};
