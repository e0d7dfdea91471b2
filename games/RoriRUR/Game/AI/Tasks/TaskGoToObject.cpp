/*
 * Sends a body to an object and keeps it aimed there until a notice, a timer, a clip event or the
 * loss of the target ends the walk. Perform fixes the start time, goal and time limit and runs the
 * first Update; later updates compare the goal with the last one and send a new move command when
 * needed, or in jump mode wait for the distance at which the clip can take over. The fight-node
 * walk reuses this flow by overriding the goal and distance, and adds a dive on top. The jump
 * clips' reaches live in one table shared by the whole process, which Perform fills before the
 * first Update reads it.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskGoToObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/ObstacleAvoidance.h"
#include "games/RoriRUR/Game/AI/Routines/ProgressChecks.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/control_object.h"

CRTTINative<TaskGoToObject> TaskGoToObject::s_RTTI("TaskGoToObject", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskGoToFightNode> TaskGoToFightNode::s_RTTI("TaskGoToFightNode", kClassId, &NoRTTIFields,
                                                         &TaskGoToObject::s_RTTI);

static_assert(sizeof(TaskGoToObject) <= 256 && sizeof(TaskGoToFightNode) <= 256,
              "the go-to tasks come from the largest task pool");

namespace {

constexpr float kFollowInterval = 0.1f;
// Compared with a squared length: a limit of two units would be written 4.
constexpr float kGoalMoved2 = 1.0f;
// How far beyond the object a jump run is aimed.
constexpr float kRunThrough = 400.0f;
constexpr float kJumpHeightOffset = 90.0f;
constexpr float kClipFrameSeconds = 1.0f / 30.0f;
constexpr int kFirstJumpSlot = 240;
// The measuring loop stops here; slot 247 has fixed figures, yet it still counts as a jump clip
// when events are matched.
constexpr int kLastMeasuredJumpSlot = 246;
constexpr int kFixedJumpSlot = 247;
constexpr int kLastJumpSlot = 247;
constexpr int kEventJumpEnd = 1;
constexpr int kEventLanding = 2;
constexpr int kEventEnd = 666;
constexpr int kDiveFireEvent = 100;
constexpr uint8_t kSpeedDuck = 3;

// The jump kinds and their clips, and the key frame each clip reaches at.
const std::map<int, std::vector<int>> kJumpKinds = {{0, {240, 246}}, {1, {240}}, {2, {246}}, {3, {241}},
                                                   {4, {242}},      {5, {243}}, {6, {244}}, {7, {245}}};
// Each slot from 240 to 246 needs an entry, because BuildJumpTables looks it up with at(), which
// throws on a missing key. The -1 of slot 247 is not read there.
const std::map<int, int> kJumpKeyFrames = {{240, 30}, {241, 45}, {242, 42}, {243, 50},
                                           {244, 45}, {245, 30}, {246, 38}, {247, -1}};

// Measured once for the process from the first walker's model and kept to
// the end: every later walk only reads them.
std::map<int, TaskGoToObject::JumpReach>& JumpTables() {
  static std::map<int, TaskGoToObject::JumpReach> tables;
  return tables;
}
bool& JumpTablesBuilt() {
  static bool built = false;
  return built;
}

// Distance on the ground plane; height is left out.
float Horizontal(const vec3& a, const vec3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// ---- TaskGoToObject ----

TaskGoToObject::TaskGoToObject() { SetFollowUp(kFollowInterval); }

// Jump mode ignores the given minDist and uses kJumpMinDist.
TaskGoToObject::TaskGoToObject(const vec3& offset, IGSObject* target, float endTime, float minDist, bool checkPath,
                               float reserved, bool smoothRun, bool stopWhenReached, bool updateMotionWhenReached,
                               bool jumpMode, int jumpKind)
    : m_EndTime(endTime),
      m_MinDist(jumpMode ? kJumpMinDist : minDist),
      m_CheckPath(checkPath),
      m_Reserved(reserved),
      m_SmoothRun(smoothRun),
      m_StopWhenReached(stopWhenReached),
      m_UpdateMotionWhenReached(updateMotionWhenReached),
      m_JumpMode(jumpMode),
      m_JumpKind(jumpKind),
      m_Offset(offset) {
  m_Target = target;
  SetFollowUp(kFollowInterval);
}

// The turn adds nothing for a goal straight ahead, half a second at right angles and a full second
// straight behind. For 600 units at speed 300, the run part is 600 / 300 * 4 = 8, so a goal behind
// gets 9 seconds.
float TaskGoToObject::ComputeEndTime(const vec3& forward, const vec3& toGoal, float distance, float speed) {
  const vec3 to(toGoal.x, 0.0f, toGoal.z);
  const vec3 ahead(forward.x, 0.0f, forward.z);
  const float lengths = to.Length() * ahead.Length();
  // A zero-length direction counts as straight ahead, which avoids dividing by zero; the clamp
  // holds back rounding just past 1.
  const float w = lengths > 0.0f ? std::clamp(Dot(to, ahead) / lengths, -1.0f, 1.0f) : 1.0f;
  // The floor keeps a standing body from dividing by zero; its limit just becomes very long.
  const float v = std::max(std::fabs(speed), 0.1f);
  return 0.5f - 0.5f * w + distance / v * 4.0f;
}

// A reach of 150 at speed 250 takes 0.6 seconds; a run of 150 at speed 300 takes 0.5, so the
// factor is 1.2 and the clip plays faster. The result is never zero, which UpdateJump relies on
// when it divides by it.
float TaskGoToObject::JumpSpeedFactor(float reachDistance, float reachSpeed, float distance, float speed) {
  // Written as negated comparisons so that a NaN also falls back to normal speed.
  if (!(reachSpeed > 0.0f) || !(distance > 0.0f) || !(std::fabs(speed) > 0.0f)) return 1.0f;
  const float factor = reachDistance / reachSpeed / (distance / std::fabs(speed));
  return std::clamp(factor, kMinJumpFactor, kMaxJumpFactor);
}

// Null for a slot with no measured clip, and for the -1 of a walk that has no jump slot. Entries
// are not erased, so the pointer stays good.
const TaskGoToObject::JumpReach* TaskGoToObject::FindJumpReach(int slot) {
  auto found = JumpTables().find(slot);
  return found == JumpTables().end() ? nullptr : &found->second;
}

void TaskGoToObject::BuildJumpTables(NewAI* model) {
  if (JumpTablesBuilt()) return;
  // Raised before measuring, so there is one attempt per process: a clip the first body lacks
  // stays without a reach for later bodies too.
  JumpTablesBuilt() = true;
  for (int slot = kFirstJumpSlot; model && slot <= kLastMeasuredJumpSlot; ++slot) {
    const int clip = model->GetSlotAnimId(slot);
    const int keyFrame = kJumpKeyFrames.at(slot);
    mtx43 first;
    mtx43 key;
    mtx43 last;
    // Seconds to frames at 30 a second: a clip of 1.5 seconds has its last frame at 45.
    const float frames = model->GetSlotAnimLength(slot) / kClipFrameSeconds;
    // All three marker positions are needed; a slot that misses one gets no entry.
    if (clip < 0 || !model->GetBoneTransformAtFrame(clip, "OffsetHelper", 0.0f, first) ||
        !model->GetBoneTransformAtFrame(clip, "OffsetHelper", static_cast<float>(keyFrame), key) ||
        !model->GetBoneTransformAtFrame(clip, "OffsetHelper", frames, last))
      continue;
    JumpReach reach;
    reach.reachDistance = Horizontal(first.GetRow(3), key.GetRow(3));
    // The average speed up to the key frame. For slot 241, frame 45 is 1.5 seconds in, so a reach
    // of 300 would give 200 units a second.
    reach.reachSpeed = reach.reachDistance / (static_cast<float>(keyFrame) * kClipFrameSeconds);
    reach.fullDistance = Horizontal(first.GetRow(3), last.GetRow(3));
    JumpTables()[slot] = reach;
  }
  JumpTables()[kFixedJumpSlot] = JumpReach{150.0f, 250.0f, 500.0f};
}

// Without a placed target the goal is where the body stands. The offset is not added here; it goes
// to the move command separately.
vec3 TaskGoToObject::GetGoalPosition() const {
  if (auto* placed = dynamic_cast<IControlObject*>(m_Target.Get())) return placed->GetWorldPosition();
  return m_Owner ? m_Owner->GetWorldPosition() : vec3();
}

float TaskGoToObject::GetDistance() const {
  auto* placed = dynamic_cast<IControlObject*>(m_Target.Get());
  return placed && m_Owner ? m_Owner->GetHorizontalDistance(placed->GetWorldPosition()) : 0.0f;
}

void TaskGoToObject::MoveTo(const vec3& goal, float radius) {
  MoveAITo(m_Owner, goal, m_Target.Get(), m_Offset, vec3(), radius, m_SmoothRun, m_StopWhenReached,
           m_UpdateMotionWhenReached);
  // Counts the commands sent through here; the closing GoTo in Perform goes straight to the body
  // and is not counted.
  ++m_MoveCommands;
}

void TaskGoToObject::Perform() {
  AIController* brain = GetController();
  // Taken before anything else, since Update works out the time left from it.
  m_StartTime = BrainTime();
  // This walk is no go-to-position move of the body's own.
  if (brain) brain->SetUseOwnMove(false);
  Task::Perform();
  if (!brain || !m_Owner || !m_Target.Get()) {
    if (m_Owner) m_Owner->ResetMoveProgress();
    EndTask();
    return;
  }
  // Must come before the first Update, where UpdateJump looks up the reach.
  BuildJumpTables(m_Owner);
  brain->PrepareWaypointApproach(brain->GetCurrWaypoint(), m_Owner);
  if (m_JumpMode) {
    auto kind = kJumpKinds.find(m_JumpKind);
    // The body's own stream, drawn afresh at each start: the race's riders
    // never see a jump chosen.
    RandomStream stream(m_Owner->GetStableSeed() ^ static_cast<uint64_t>(m_StartTime * 1000.0f));
    // Kind 0 draws between slots 240 and 246, the others have one clip each. An unknown kind
    // leaves the slot as it was; with -1 no reach is found and the body just runs on.
    if (kind != kJumpKinds.end())
      m_JumpSlot = kind->second[static_cast<size_t>(stream.Int(static_cast<int>(kind->second.size())))];
  }
  // Goal and distance are virtual, so a fight-node walk gets its node's place here.
  m_Goal = GetGoalPosition();
  const float d = GetDistance();
  if (d < m_MinDist && !m_JumpMode) {
    // Already there: the walk is over before it began. A body still on its
    // way is handed the goal, so its walk closes there.
    m_Owner->ResetMoveProgress();
    m_Owner->SetWaypointTarget(m_Target.Get());
    if (m_Owner->RequestedMotion().IsMoving())
      m_Owner->GoTo(m_Goal, m_Offset, vec3(), dynamic_cast<GameObject*>(m_Target.Get()), m_MinDist, m_SmoothRun,
                    m_StopWhenReached, m_UpdateMotionWhenReached);
    else
      m_Owner->GoToFinished(false);
    EndTask();
    return;
  }
  // Jump mode replaces whatever limit was given. In other walks a positive end time is kept, and
  // zero or less asks for an estimate from turn and distance.
  if (m_JumpMode) m_EndTime = kJumpTimeLimit;
  if (m_EndTime <= 0.0f)
    m_EndTime = ComputeEndTime(m_Owner->GetForwardVector(), m_Goal - m_Owner->GetWorldPosition(), d,
                               m_Owner->GetMotionSpeed(m_Owner->RequestedMotion()));
  // Movement must be allowed before the Update below, which sends a command only while CanMove
  // holds.
  brain->AllowMove(true);
  brain->SetTaskTimer(m_EndTime);
  Update();
}

void TaskGoToObject::Update() {
  AIController* brain = GetController();
  if (!brain || !m_Owner) return;
  if (!m_JumpMode) brain->CheckMoveProgress(m_StartTime + m_EndTime - BrainTime());
  // A detour queued ahead of a copy of this walk ends this one (notice 118).
  if (m_CheckPath && !m_JumpStarted && brain->AvoidObstacles(m_Goal)) return;
  // OnObjectGone clears the target, and the next update ends the walk here.
  if (!m_Target.Get()) {
    m_Owner->GoToFinished(true);
    EndTask();
    return;
  }
  // When the body is not following a moving target, the goal worked out in Perform stays in force.
  const vec3 goal = m_Owner->FollowsMovingTarget() ? GetGoalPosition() : m_Goal;
  if (brain->CanMove()) {
    if (m_JumpMode) {
      UpdateJump(goal);
    } else {
      const vec3 moved = goal - m_LastGoal;
      // The body is headed somewhere other than the goal, so the command is needed again even if
      // the goal stood still.
      const bool lost = !vec3::IsNearlyEqual(m_Owner->GetDestination(), goal, 1.0f);
      // A goal that moved 0.9 gives 0.81 and sends nothing; one that moved 1.1 gives 1.21 and
      // re-aims the body.
      if (!m_LastGoalSet || Dot(moved, moved) > kGoalMoved2 || lost) MoveTo(goal, m_MinDist);
    }
  }
  m_Goal = goal;
  m_LastGoal = goal;
  m_LastGoalSet = true;
}

void TaskGoToObject::UpdateJump(const vec3& goal) {
  // From here on the clip carries the body, and a new move command would pull against it.
  if (m_JumpStarted) return;
  const float dist = Horizontal(m_Owner->GetWorldPosition(), goal);
  const JumpReach* reach = FindJumpReach(m_JumpSlot);
  // Too far for the clip, or no reach known: keep running and try again on the next update.
  if (!reach || reach->reachDistance < dist) {
    // Run on through the object, so the run keeps its pace into the jump.
    vec3 through = goal - m_Owner->GetWorldPosition();
    through.y = 0.0f;
    const float length = through.Length();
    // With the goal 500 units ahead, the run is aimed 900 ahead. A body exactly at the goal has no
    // direction to extend, so it gets the goal itself.
    MoveTo(length > 0.0f ? goal + through * (kRunThrough / length) : goal, m_MinDist);
    return;
  }
  // For a goal 150 above the body this is 60, and JumpOver gets 60 and -60.
  const float height = goal.y - m_Owner->GetWorldPosition().y - kJumpHeightOffset;
  m_Owner->JumpOver(m_Target.Get(), height, -height, dist);
  const int clip = m_Owner->PlayAnimByIndex(m_JumpSlot, 1, false, -1, "", 0.0f, true, 1.0f);
  const float factor = JumpSpeedFactor(reach->reachDistance, reach->reachSpeed, dist,
                                       m_Owner->GetMotionSpeed(m_Owner->RequestedMotion()));
  if (clip >= 0) m_Owner->SetAnimSpeed(clip, m_Owner->GetAnimSpeed() * factor, true);
  // The timer must shrink or grow with the clip: 1.2 seconds at factor 1.5 last 0.8.
  if (AIController* brain = GetController()) brain->SetTaskTimer(m_Owner->GetSlotAnimLength(m_JumpSlot) / factor);
  // Also turns off obstacle avoidance in Update, so a detour can't break into the jump.
  m_JumpStarted = true;
}

void TaskGoToObject::OnNotice(int notice) {
  switch (notice) {
    case AIController::kNoticeDestPos:
    case AIController::kNoticeObstacleAvoiding:
      EndTask();
      break;
    case AIController::kNoticeTaskTimePassed:
      // A body still on its way, with no clip of its own playing, may be
      // given another second.
      if (m_Owner && m_Owner->CanExtendMove() && m_Owner->RequestedMotion().IsMoving() && m_Owner->GetAIData() &&
          m_Owner->GetAIData()->CurrentAnimation < 0) {
        // The task stays alive, and the same conditions are asked again when this second has run
        // out.
        if (AIController* brain = GetController()) brain->SetTaskTimer(1.0f);
        return;
      }
      if (m_JumpMode) {
        if (m_Owner) m_Owner->JumpOverEnd();
      } else if (m_Owner) {
        m_Owner->GoToFinished(true);
      }
      EndTask();
      break;
    default:
      break;
  }
}

// The upper 16 bits of the key hold the clip's id. Every jump slot is compared, not just the
// chosen one, and slots without a clip are skipped so their negative id can't match.
bool TaskGoToObject::OnAnimEvent(int animKey, float time, int event) {
  (void)time;
  if (!m_Owner) return false;
  bool jumpClip = false;
  for (int slot = kFirstJumpSlot; slot <= kLastJumpSlot && !jumpClip; ++slot)
    jumpClip = m_Owner->GetSlotAnimId(slot) >= 0 && (animKey >> 16) == m_Owner->GetSlotAnimId(slot);
  if (!jumpClip) return false;
  // This event only closes the vault; the task lives on until the end event, a notice or the
  // timer.
  if (event == kEventJumpEnd) m_Owner->JumpOverEnd();
  if (event == kEventEnd) EndTask();
  (void)kEventLanding;
  return true;
}

void TaskGoToObject::OnObjectGone(IGSObject* object) {
  if (object && object == m_Target.Get()) m_Target = nullptr;
}

// Ends the walk itself before the shared clean-up, because Stop calls GoToFinished only in jump
// mode.
void TaskGoToObject::Cancel(int reason) {
  (void)reason;
  if (m_Owner) {
    m_Owner->ResetMoveProgress();
    m_Owner->JumpOverEnd();
    m_Owner->EnableUpdateMotionAnim(0, 3);
    m_Owner->EnableUpdateMotionAnim(0, 2);
    m_Owner->GoToFinished(false);
  }
  Stop();
}

void TaskGoToObject::Stop() {
  Task::Stop();
  if (!m_Owner) return;
  // Undoes what a jump may have left on the body, whether or not the clip had started.
  if (m_JumpMode) {
    m_Owner->JumpOverEnd();
    for (int index : {3, 2, 0}) m_Owner->EnableUpdateMotionAnim(0, index);
    if (m_StopWhenReached) m_Owner->GoToFinished(true);
  }
  if (AIController* brain = GetController()) brain->StepCount() = 0;
  // The jump moved the body by its clip: its motion is worked out afresh.
  if (m_JumpStarted) m_Owner->ForceMotionUpdate();
}

void TaskGoToObject::GetDescription(std::string& out) const {
  const IGSObject* target = m_Target.Get();
  char text[192];
  // Longer text is cut to fit the buffer, and a missing target prints as NULL.
  std::snprintf(text, sizeof text,
                "GoToObject(%s, end_time: %.2f, min_dist: %.2f, stop_when_reached: %s, smooth_run: %s, "
                "update_motion_when_reached: %s)",
                target ? target->GetName() : "NULL", static_cast<double>(m_EndTime), static_cast<double>(m_MinDist),
                BoolText(m_StopWhenReached), BoolText(m_SmoothRun), BoolText(m_UpdateMotionWhenReached));
  out = text;
}

// Carries over the running state that the constructor doesn't set; both Clone methods use it.
void TaskGoToObject::CopyGoToFrom(const TaskGoToObject& from) {
  CopyBaseFrom(from);
  m_StartTime = from.m_StartTime;
  m_EndTime = from.m_EndTime;
  m_JumpStarted = from.m_JumpStarted;
  m_Goal = from.m_Goal;
  m_JumpSlot = from.m_JumpSlot;
  // The copy aims afresh: its first update sends a move command.
  m_LastGoalSet = false;
}

Task* TaskGoToObject::Clone() const {
  auto* copy = new TaskGoToObject(m_Offset, m_Target.Get(), m_EndTime, m_MinDist, m_CheckPath, m_Reserved,
                                  m_SmoothRun, m_StopWhenReached, m_UpdateMotionWhenReached, m_JumpMode, m_JumpKind);
  if (!copy) return nullptr;
  copy->CopyGoToFrom(*this);
  return copy;
}

// Object references go through the file interface, plain values through the chunk. LoadGoTo must
// read in exactly this order.
void TaskGoToObject::SaveGoTo(ISaveFile& chunk, ISGChunk& out) const {
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Target.Get()));
  out.WriteVec3(m_Goal);
  out.WriteVec3(m_Offset);
  out.WriteFloat(m_EndTime);
  out.WriteFloat(m_StartTime);
  out.WriteFloat(m_MinDist);
  out.WriteVec3(m_LastGoal);
  out.WriteBool(m_JumpStarted);
  out.WriteFloat(m_Reserved);
  out.WriteBool(m_SmoothRun);
  out.WriteBool(m_JumpMode);
  out.WriteBool(m_StopWhenReached);
  out.WriteBool(m_UpdateMotionWhenReached);
}

void TaskGoToObject::LoadGoTo(ISaveFile& chunk, ISGChunk& in) {
  m_Target = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_Goal = in.ReadVec3();
  m_Offset = in.ReadVec3();
  m_EndTime = in.ReadFloat();
  m_StartTime = in.ReadFloat();
  m_MinDist = in.ReadFloat();
  // Read to keep the stream in step; with m_LastGoalSet cleared below, the next update re-aims
  // whatever it holds.
  m_LastGoal = in.ReadVec3();
  m_JumpStarted = in.ReadBool();
  m_Reserved = in.ReadFloat();
  m_SmoothRun = in.ReadBool();
  m_JumpMode = in.ReadBool();
  m_StopWhenReached = in.ReadBool();
  m_UpdateMotionWhenReached = in.ReadBool();
  // A loaded walk aims afresh.
  m_LastGoalSet = false;
}

void TaskGoToObject::Save(ISaveFile* file) {
  // The body is a separate method so that the fight-node walk can nest the same data in its own
  // chunk.
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) { SaveGoTo(chunk, out); });
}

void TaskGoToObject::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) { LoadGoTo(chunk, in); });
}

// ---- TaskGoToFightNode ----

bool TaskGoToFightNode::ShouldDive(bool dove, float diveDistance, float left, float enemyDistance2) {
  // The enemy distance is squared: 360000 is 600 units. With a reach of 450 and 420 left, an enemy
  // 700 away (490000) allows the dive and one 500 away (250000) forbids it. A reach of -1, meaning
  // unmeasured, never dives.
  return !dove && diveDistance > 0.0f && left < diveDistance && enemyDistance2 > kNoDiveEnemy2;
}

vec3 TaskGoToFightNode::GetGoalPosition() const {
  auto* node = dynamic_cast<FightNode*>(m_Target.Get());
  AIController* brain = GetController();
  // A walk that stops at the node heads for the place the node gives this controller; one that
  // passes through aims at the node itself.
  if (node && brain && m_StopWhenReached) return node->GetDestination(brain, true);
  return TaskGoToObject::GetGoalPosition();
}

float TaskGoToFightNode::GetDistance() const {
  return m_Owner ? Horizontal(GetGoalPosition(), m_Owner->GetWorldPosition()) : 0.0f;
}

void TaskGoToFightNode::Perform() {
  // Unless it ends early, the base Perform already calls this class's Update once, before the
  // dive's reach is measured below.
  TaskGoToObject::Perform();
  // A body reaching its fight node comes to a stand ready to fight.
  if (m_Owner) m_Owner->SetUpperStopAllowed(false);
  if (!m_RunIn || !m_Owner) return;
  m_EndTime = kJumpTimeLimit;
  // The dive's reach: what the clip's marker covers from its first frame to its last.
  m_Reserved = -1.0f;
  const int clip = m_Owner->GetSlotAnimId(kDiveSlot);
  mtx43 first;
  mtx43 last;
  const float frames = m_Owner->GetSlotAnimLength(kDiveSlot) * 30.0f;
  // If the clip or its marker is missing, m_Reserved stays -1 and ShouldDive refuses. This class
  // uses that field as the dive's reach.
  if (clip >= 0 && m_Owner->GetBoneTransformAtFrame(clip, "OffsetHelper", 0.0f, first) &&
      m_Owner->GetBoneTransformAtFrame(clip, "OffsetHelper", frames, last))
    m_Reserved = Horizontal(first.GetRow(3), last.GetRow(3));
}

void TaskGoToFightNode::Update() {
  AIController* brain = GetController();
  if (!brain || !m_Owner) return;
  const float d = GetDistance();
  IGSObject* enemy = brain->GetActiveEnemy();
  const float enemy2 = brain->GetActiveEnemyDistance2();
  const float now = BrainTime();
  if (m_RunIn && ShouldDive(m_Dove, m_Reserved, d, enemy2)) {
    // Set before the length check, so the one chance is spent either way: with 280 left no clip
    // plays, and no later update tries again.
    m_Dove = true;
    if (d > kMinDiveLeft) {
      m_Owner->RequestedMotion().SpeedKind = kSpeedDuck;
      // From here on a value of zero or more means a dive is under way; OnNotice and Cancel test
      // for that.
      m_DiveEnd = now + m_Owner->GetSlotAnimLength(kDiveSlot);
      m_Owner->PlayAnimByIndex(kDiveSlot, 1, false, -1, "", 0.0f, true, 1.0f);
    }
  } else if (enemy && m_Owner->RequestedMotion().SpeedKind != MotionState::kSpeedRun && m_DiveEnd < 0.0f &&
             brain->GetHeadTrackObject() != enemy) {
    brain->HeadTrackObject(enemy);
  }
  // The dive's end closes the task before the base update could send another move command.
  if (m_DiveEnd >= 0.0f && now > m_DiveEnd) {
    EndTask();
    return;
  }
  TaskGoToObject::Update();
}

void TaskGoToFightNode::OnNotice(int notice) {
  // A dive runs to its own end: reaching the point does not cut it short.
  if (m_DiveEnd >= 0.0f) {
    if (m_Owner) m_Owner->ResetMoveProgress();
    // Only the arrival notice is held back; others, such as the task timer's, still reach the base
    // class.
    if (notice == AIController::kNoticeDestPos) return;
  }
  TaskGoToObject::OnNotice(notice);
}

bool TaskGoToFightNode::OnAnimEvent(int animKey, float time, int event) {
  const bool handled = TaskGoToObject::OnAnimEvent(animKey, time, event);
  if (event != kDiveFireEvent || !m_Owner) return handled;
  AIController* brain = GetController();
  // The fire event counts for clips in slots 297 to 300, not for the dive in 296, and shoots with
  // both hands.
  for (int slot = 297; slot <= 300; ++slot) {
    if (m_Owner->GetSlotAnimId(slot) < 0 || (animKey >> 16) != m_Owner->GetSlotAnimId(slot)) continue;
    if (brain) {
      brain->FireWeapon(0, true);
      brain->FireWeapon(1, true);
    }
    return true;
  }
  return handled;
}

void TaskGoToFightNode::Cancel(int reason) {
  TaskGoToObject::Cancel(reason);
  // Only a dive has a clip of this task's own to break off; a plain walk leaves the current
  // animation alone.
  if (m_Owner && m_DiveEnd >= 0.0f) m_Owner->StopCurrentAnimation(false);
}

void TaskGoToFightNode::Stop() { TaskGoToObject::Stop(); }

void TaskGoToFightNode::GetDescription(std::string& out) const {
  const IGSObject* target = m_Target.Get();
  char text[160];
  std::snprintf(text, sizeof text,
                "TaskGoToFigthNode(%s, end_time: %.2f, min_dist: %.2f, stop_when_reached: %s, smooth_run: %s)",
                target ? target->GetName() : "NULL", static_cast<double>(m_EndTime), static_cast<double>(m_MinDist),
                BoolText(m_StopWhenReached), BoolText(m_SmoothRun));
  out = text;
}

Task* TaskGoToFightNode::Clone() const {
  auto* copy = new TaskGoToFightNode(m_Offset, m_Target.Get(), m_EndTime, m_MinDist, m_CheckPath, m_Reserved,
                                     m_SmoothRun, m_StopWhenReached, m_UpdateMotionWhenReached, m_JumpMode,
                                     m_JumpKind, m_RunIn);
  if (!copy) return nullptr;
  copy->CopyGoToFrom(*this);
  // Without the dive's state, a copy made in mid-dive could dive a second time and would not know
  // when to end.
  copy->m_Dove = m_Dove;
  copy->m_DiveEnd = m_DiveEnd;
  return copy;
}

void TaskGoToFightNode::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    {
      // The walk's own chunk, closed before the dive's values follow it.
      FileChunk inner(SgCreateChunk(&chunk, TaskGoToObject::kSaveChunkId));
      if (inner) SaveGoTo(inner, *inner.GetChunk());
    }
    out.WriteBool(m_Dove);
    out.WriteBool(m_RunIn);
    out.WriteFloat(m_DiveEnd);
  });
}

void TaskGoToFightNode::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    {
      FileChunk inner(SgOpenChunk(&chunk));
      // An inner chunk with another id leaves the walk's values as they are, and the dive's values
      // are still read after it.
      if (inner.GetID() == TaskGoToObject::kSaveChunkId) LoadGoTo(inner, *inner.GetChunk());
    }
    m_Dove = in.ReadBool();
    m_RunIn = in.ReadBool();
    m_DiveEnd = in.ReadFloat();
  });
}
