#pragma once
// The plan of a burst at a target: it picks a fire pose from which one or
// both hands have a line to the target, stages the pose, one shot and one
// shot clip per round with the pauses between them, then the steps that put
// the body back, and ends so that the plan runs next. It fires nothing
// itself. A body with no target looks round where it last suspected one.

#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class AIController;
class NewAI;

class TaskFire : public Task {
 public:
  static constexpr int kClassId = 140597;
  static constexpr int kSaveChunkId = 1109;
  static constexpr int kFirstPose = 70;
  static constexpr int kPoseCount = 35;
  static CRTTINative<TaskFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // For a load: no target, the shot flag on.
  TaskFire() = default;
  TaskFire(bool shotFlag, bool cachedTest, int burstOverride)
      : m_ShotFlag(shotFlag), m_CachedTest(cachedTest), m_BurstOverride(burstOverride) {}
  TaskFire(IGSObject* target, bool directAim, bool shotFlag, bool cachedTest, int burstOverride)
      : m_ShotFlag(shotFlag), m_CachedTest(cachedTest), m_BurstOverride(burstOverride), m_DirectAim(directAim) {
    m_Target = target;
  }

  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "TaskFire"; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // True when a plan was staged in full; false leaves the fallback to Perform.
  bool ChooseFirePose(int first, int last);
  void BuildFirePlan(bool hand0, bool hand1, int pose, IGSObject* target, IGSObject* fightNode, bool rapid);

 private:
  void Plan(AIController& brain);
  int CountShots(AIController& brain, bool hand0, bool hand1, IGSObject* fightNode, bool rapid);
  void QueueShots(AIController& brain, bool hand0, bool hand1, int pose, IGSObject* target, bool followsEnemy,
                  int count, float speed);

  LiveObjectRef<IGSObject> m_Target;
  bool m_ShotFlag = true;
  bool m_CachedTest = false;
  int m_BurstOverride = -1;
  bool m_DirectAim = false;
};

// What every fire plan shares.
namespace fire_plan {
// The motion kinds a plan switches between.
inline constexpr int kSpeedDuck = 3, kSpeedWalk = 4, kSpeedRun = 5, kSpeedHideoutRun = 6;
// The weapon type of the bow, and the weapon stance of a rifle held in both hands.
inline constexpr int kBowType = 5;
inline constexpr int kRifleStance = 1;
// The pose table: per pose index, whether hand 0 and hand 1 reach the target.
struct PoseHands {
  bool hand0 = false;
  bool hand1 = false;
};
PoseHands* PoseTable();
void ClearPoseTable();
// The target's point to shoot at: its reference position, else its place.
vec3 TargetPointOf(const IGSObject* target);
// Seconds the body remembers where it last suspected its enemy, by the
// game's difficulty (clamped to 0-4).
float EnemyMemoryTime(int difficulty);
// With no target: the hide-out run kept, a turn toward the last suspected
// place while the body still remembers it, a wait of a second.
void QueueNoTargetFallback(Task& task, AIController& brain);
// The first pose index (0-4, 9-15) whose blocking object is light, near and
// small enough to kick out of the line; -1 for none.
int FindPushableBlockerPose(AIController& brain);
// Which hands reach the target from pose index k (pose k + 70, 70 past 34).
PoseHands TestPose(NewAI& pawn, int k, IGSObject* target, const vec3& targetPoint, const vec3& ownPoint,
                   bool cachedTest);
// The far pose (index 4) needs the target within 1200 and three rounds loaded.
bool IsFarPoseRefused(const AIController& brain, int k, const vec3& targetPoint, const vec3& ownPoint);
// Down behind low cover: blend slow, duck, blend back (the last kept when asked).
void QueueDuck(Task& task, bool keepLast);
// The fewest rounds loaded in the hands (the second only when it holds a gun).
int LoadedRounds(const AIController& brain);
// The clip of one hand's shot in a fire pose (70-104), at the rapid pace or not.
int ShotAnimOf(int pose, int hand, bool rapid);
// The plan's steps: the pawn's weapon in hand, else readying or a short wait.
bool QueueReadyOrWait(Task& task, AIController& brain);
}  // namespace fire_plan
