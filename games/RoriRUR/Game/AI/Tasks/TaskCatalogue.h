#pragma once
// The small tasks every scenario is made of: set a value, wait for a
// notice, end the batch, move the body on along its path. Most end in
// their own Perform; the others end on a notice or the task timer.
// Whatever they reach of another subsystem (a horse, a scream, a head to
// track) is reached through its face and left alone when it is missing.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class IWaypoint;

// Closes a scenario's batch: the brain chooses again, and the next task
// waits for the next frame.
class TaskTerminator : public Task {
 public:
  static constexpr int kClassId = 140180;
  static CRTTINative<TaskTerminator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Perform() override;
  bool CanChainNext() const override { return false; }
  void GetDescription(std::string& out) const override { out = "Terminator"; }
};

class TaskDriveStop : public Task {
 public:
  static constexpr int kClassId = 139957;
  static CRTTINative<TaskDriveStop> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Perform() override;
  void GetDescription(std::string& out) const override { out = "Task Drive Stop"; }
};

// The last step of an order's plan: the order leaves the brain's queue.
class TaskOrderEnd : public Task {
 public:
  static constexpr int kClassId = 139877;
  static CRTTINative<TaskOrderEnd> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Perform() override;
  void GetDescription(std::string& out) const override { out = "TaskOrderEnd"; }
};

// The gunman's draw: the level's duel goes from standing ready to running.
class TaskStartDuel : public Task {
 public:
  static constexpr int kClassId = 139890;
  static CRTTINative<TaskStartDuel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Perform() override;
  void GetDescription(std::string& out) const override { out = "TaskStartDuel() {generic info}"; }
};

class TaskWaitForExternalNotice : public Task {
 public:
  static constexpr int kClassId = 139974;
  static CRTTINative<TaskWaitForExternalNotice> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnNotice(int notice) override;
  void GetDescription(std::string& out) const override { out = "TaskWaitForExternalNotice"; }
};

class TaskSetWantedHorseSpeed : public Task {
 public:
  static constexpr int kClassId = 139888;
  static constexpr int kSaveChunkId = 1222;
  static CRTTINative<TaskSetWantedHorseSpeed> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskSetWantedHorseSpeed(int speed = -1) : m_Speed(speed) {}
  void Perform() override;
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  int m_Speed = -1;
};

class TaskSetConfusionState : public Task {
 public:
  static constexpr int kClassId = 139882;
  static constexpr int kSaveChunkId = 1207;
  static CRTTINative<TaskSetConfusionState> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskSetConfusionState(int state = 0) : m_State(state) {}
  void Perform() override;
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  int m_State = 0;
};

class TaskSetCanFire : public Task {
 public:
  static constexpr int kClassId = 139880;
  static constexpr int kSaveChunkId = 1145;
  static CRTTINative<TaskSetCanFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskSetCanFire(bool canFire = true) : m_CanFire(canFire) {}
  void Perform() override;
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  bool m_CanFire = true;
};

// Head tracking of an object, else of a point; with neither it stops.
class TaskHeadTrack : public Task {
 public:
  static constexpr int kClassId = 139963;
  static constexpr int kSaveChunkId = 1220;
  static CRTTINative<TaskHeadTrack> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  TaskHeadTrack() = default;
  explicit TaskHeadTrack(IGSObject* object) { m_Object = object; }
  explicit TaskHeadTrack(const vec3& position) : m_Position(position) {}
  void Perform() override;
  void Cancel(int reason) override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  LiveObjectRef<IGSObject> m_Object;
  vec3 m_Position;
};

// Waits until the brain has not fired for `time` seconds.
class TaskWaitFire : public Task {
 public:
  static constexpr int kClassId = 139972;
  static constexpr int kSaveChunkId = 1119;
  static CRTTINative<TaskWaitFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskWaitFire(float time = 0.0f) : m_Time(time) {}
  void Perform() override;
  void Update() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  float m_Time = 0.0f;
};

class TaskEnableBiting : public Task {
 public:
  static constexpr int kClassId = 139973;
  static CRTTINative<TaskEnableBiting> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Made for a load, biting is on; a scenario says which it wants.
  TaskEnableBiting() = default;
  TaskEnableBiting(bool enable, float delay) : m_Enable(enable), m_Delay(delay) {}
  // Only an animal bites; any other AI is left alone.
  void Perform() override;
  void GetDescription(std::string& out) const override;
  bool m_Enable = true;
  float m_Delay = 0.0f;
};

class TaskAppear : public Task {
 public:
  static constexpr int kClassId = 139857;
  static constexpr int kSaveChunkId = 1089;
  static CRTTINative<TaskAppear> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskAppear(IGSObject* reference = nullptr, bool appear = true) : m_Appear(appear) { m_Reference = reference; }
  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "TaskAppear"; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  LiveObjectRef<IGSObject> m_Reference;
  bool m_Appear = true;
};

// ---- the second half of the catalogue ----

class TaskSetAlarmLevel : public Task {
 public:
  static constexpr int kClassId = 139970;
  static constexpr int kSaveChunkId = 1231;
  static CRTTINative<TaskSetAlarmLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskSetAlarmLevel(int level = -1) : m_Level(level) {}
  // Only raises: 0 and the loaded -1 change nothing.
  void Perform() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  int m_Level = -1;
};

// A shout the team's scream manager may refuse; the task lasts the shout
// only when told to wait for it.
class TaskScream : public Task {
 public:
  static constexpr int kClassId = 140603;
  static constexpr int kSaveChunkId = 1107;
  static CRTTINative<TaskScream> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskScream(int type = 0, bool wait = false) : m_Type(type), m_Wait(wait) {}
  void Perform() override;
  void OnNotice(int notice) override { EndOnTimer(notice); }
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  int m_Type = 0;
  bool m_Wait = false;
  int m_Skip = 0;
  // Whether the last Perform played a sound (the scream manager let it).
  bool m_Played = false;
};

class TaskTeamMsg : public Task {
 public:
  static constexpr int kClassId = 140613;
  static CRTTINative<TaskTeamMsg> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The message a body sends when it calls its friends to cover it.
  static constexpr int kCallForCover = 8;
  explicit TaskTeamMsg(int message = 0) : m_Message(message) {}
  void Perform() override;
  void GetDescription(std::string& out) const override { out = "TeamMsg"; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  // The scream type the message plays, -1 for none.
  static int ScreamOf(int message);
  int m_Message = 0;
};

// Ends a waypoint's move once the body is within the radius of the target,
// height not counted.
class TaskMTMoveEnd : public Task {
 public:
  static constexpr int kClassId = 139965;
  static CRTTINative<TaskMTMoveEnd> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskMTMoveEnd(IGSObject* target = nullptr, float radius = 0.0f) : m_Radius(radius) { m_Target = target; }
  void Perform() override;
  void OnNotice(int notice) override { EndOnTimer(notice); }
  void OnObjectGone(IGSObject* object) override;
  // The target and radius go into saves: a move ending loaded without them
  // would never reach its waypoint, and the AI would walk it again.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void GetDescription(std::string& out) const override;
  // Whether the last Perform found the body there.
  bool m_Reached = false;
  LiveObjectRef<IGSObject> m_Target;
  float m_Radius = 0.0f;
};

// Ends the activity it was queued for, when that is still the brain's
// current activity: the brain then takes up the next one of the waypoint.
// Queued for an activity gone meanwhile, it only finishes. One queued by a
// scenario names the scenario by its number instead, and ends the activity
// only while that scenario is the brain's current one.
class TaskEditorActivityEnd : public Task {
 public:
  static constexpr int kClassId = 140181;
  static CRTTINative<TaskEditorActivityEnd> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskEditorActivityEnd(IGSObject* activity = nullptr) { m_Activity = activity; }
  static TaskEditorActivityEnd* ForScenario(int scenarioIndex) {
    auto* task = new TaskEditorActivityEnd();
    task->m_ScenarioIndex = scenarioIndex;
    return task;
  }
  int GetScenarioIndex() const { return m_ScenarioIndex; }
  void Perform() override;
  void OnNotice(int notice) override { EndOnTimer(notice); }
  void OnObjectGone(IGSObject* object) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void GetDescription(std::string& out) const override { out = "TaskEditorActivityEnd"; }
  IGSObject* GetActivity() const { return m_Activity.Get(); }

 private:
  LiveObjectRef<IGSObject> m_Activity;
  // -1: the activity decides.
  int m_ScenarioIndex = -1;
};

// The body's motion kind (walk, duck, run ...); a kind it already has
// ends at once.
class TaskMotionStateChange : public Task {
 public:
  static constexpr int kClassId = 140591;
  static constexpr int kSaveChunkId = 1102;
  static CRTTINative<TaskMotionStateChange> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskMotionStateChange(int kind = 0, bool motionUpdate = true, bool instant = false,
                                 float timeMultiplier = -1.0f, bool slowDuck = false)
      : m_Kind(kind), m_MotionUpdate(motionUpdate), m_Instant(instant), m_TimeMultiplier(timeMultiplier),
        m_SlowDuck(slowDuck) {}
  void Perform() override;
  void OnNotice(int notice) override { EndOnTimer(notice); }
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  int m_Kind = 0;
  int m_PreviousKind = -1;
  bool m_MotionUpdate = true;
  bool m_Instant = false;
  float m_TimeMultiplier = -1.0f;
  bool m_SlowDuck = false;
};

// Moves the body on to another waypoint of its path.
class TaskChangeWaypoint : public Task {
 public:
  static constexpr int kClassId = 139860;
  static CRTTINative<TaskChangeWaypoint> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskChangeWaypoint(IWaypoint* waypoint = nullptr, bool stopActivity = false, bool instant = false)
      : m_Waypoint(waypoint), m_StopActivity(stopActivity), m_Instant(instant) {}
  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  IWaypoint* m_Waypoint = nullptr;
  bool m_StopActivity = false;
  bool m_Instant = false;
};

class TaskCurrWaypointInProcess : public Task {
 public:
  static constexpr int kClassId = 139863;
  static constexpr int kSaveChunkId = 1209;
  static CRTTINative<TaskCurrWaypointInProcess> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskCurrWaypointInProcess(IWaypoint* waypoint = nullptr) : m_Waypoint(waypoint) {}
  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  // The catalogue gives this class the drive-stop text.
  void GetDescription(std::string& out) const override { out = "Task Drive Stop"; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  IWaypoint* m_Waypoint = nullptr;
};

class TaskEnableHitReaction : public Task {
 public:
  static constexpr int kClassId = 140607;
  static constexpr int kSaveChunkId = 1093;
  static CRTTINative<TaskEnableHitReaction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskEnableHitReaction(bool enable = false, int value = -1) : m_Enable(enable), m_Value(value) {}
  void Perform() override;
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  bool m_Enable = false;
  int m_Value = -1;
};

// Holds a gunner at the gun an editor activity put him at, hit reactions
// off, until he is told to get out.
class TaskCannonControl : public Task {
 public:
  static constexpr int kClassId = 139859;
  static constexpr int kNoticeGetOut = 115;
  static CRTTINative<TaskCannonControl> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Perform() override;
  void OnNotice(int notice) override;
  void Stop() override;
  void GetDescription(std::string& out) const override { out = "TaskCannonControl() {generic info}"; }
};

class TaskSetCanEngageFight : public Task {
 public:
  static constexpr int kClassId = 139879;
  static CRTTINative<TaskSetCanEngageFight> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskSetCanEngageFight(bool canEngage = false) : m_CanEngage(canEngage) {}
  void Perform() override;
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  bool m_CanEngage = false;
};

class TaskEnableRendering : public Task {
 public:
  static constexpr int kClassId = 140614;
  static constexpr int kSaveChunkId = 1089;
  static CRTTINative<TaskEnableRendering> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskEnableRendering(bool show = false) : m_Show(show) {}
  void Perform() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  bool m_Show = false;
};

// Records of the catalogue's classes whose work comes with their own kinds
// of AI, scenario or weapon: registered under their names and ids, so a save
// names them, but nothing makes them yet.
int CountUnbuiltTaskRecords();
