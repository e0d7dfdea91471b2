/*
 * Moves an AI's body along with a clip by sampling the clip's marker bone between two frames and
 * adding per-second corrections while the move and turn windows are open. Targets set beforehand
 * stay pending until Perform(), which finds the windows, turns the targets into rates and runs the
 * first step. Update() then advances the clock and hands each time step to ApplyMotion(), and
 * Stop() can apply the remainder before giving the body its former physics type back. The window
 * start times are the shared state: frame checks and animation events both open and close them,
 * and a negative value means closed.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnimWithOffset.h"

#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTINative<TaskPlayAnimWithOffset> TaskPlayAnimWithOffset::s_RTTI("TaskPlayAnimWithOffset",
                                                                   TaskPlayAnimWithOffset::kClassId, &NoRTTIFields,
                                                                   &TaskPlayAnim::s_RTTI);

// Every member added to the class counts against this size, and exceeding it stops the build.
static_assert(sizeof(TaskPlayAnimWithOffset) <= Task::kPoolItemSizes[2], "a root-motion task fits the largest pool");

namespace {

constexpr const char* kOffsetHelper = "OffsetHelper";
constexpr float kDegreesPerRadian = 57.295776f;

// Degrees reduced to [-180, 180).
float Reduced(float degrees) {
  // fmod keeps the sign of its input, so a negative remainder is lifted by a full turn first. 190
  // gives 370, then 10, then -170; -190 gives -10, then 350, then 170. Exactly 180 comes out as
  // -180.
  float reduced = std::fmod(degrees + 180.0f, 360.0f);
  if (reduced < 0.0f) reduced += 360.0f;
  return reduced - 180.0f;
}

vec3 Scaled(const vec3& a, const vec3& b) { return vec3(a.x * b.x, a.y * b.y, a.z * b.z); }

// The forward vector turned by `degrees` about the vertical.
vec3 TurnedBy(const vec3& forward, float degrees) {
  const float r = degrees / kDegreesPerRadian;
  return vec3(forward.x * std::cos(r) + forward.z * std::sin(r), forward.y,
              forward.z * std::cos(r) - forward.x * std::sin(r));
}

}  // namespace

// Only records the wish; ComputeCorrections() uses it from Perform(), so a call made while the
// play is running has no effect on that play.
void TaskPlayAnimWithOffset::SetTargetOffset(const vec3& offset) {
  m_TargetOffset = offset;
  m_TargetPositionPending = true;
}

void TaskPlayAnimWithOffset::SetTargetPosition(const vec3& position) {
  SetTargetOffset(position);
  m_TargetIsWorldPosition = true;
}

// Until Perform() the field holds an absolute angle in degrees, not a rate: (0, 1) gives 90. The
// pending flag tells the two meanings apart, so the field and the flag must be set, copied and
// saved together.
void TaskPlayAnimWithOffset::SetTargetDirection(float x, float z) {
  m_TurnCorrection = std::atan2(z, x) * kDegreesPerRadian;
  m_TargetTurnPending = true;
}

// The start offset is in seconds, so half a second into a clip of 30 frames a second is frame 15.
// A missing clip has frequency 0 and so starts at frame 0.
float TaskPlayAnimWithOffset::StartFrame() { return GetStartOffset() * AnimFrequency(); }

float TaskPlayAnimWithOffset::EndFrame() { return m_Owner && GetAnimId() >= 0 ? m_Owner->GetLastFrame(GetAnimId()) : 0.0f; }

float TaskPlayAnimWithOffset::PlayRate() const {
  return m_Owner ? m_Owner->GetAnimSpeed() * IModelObject::kAnimFramesPerSecond : 0.0f;
}

// Marks that the clip lacks stay at -1, which later reads as open from the start or open to the
// end. If an event occurs more than once, the last mark in the list wins.
void TaskPlayAnimWithOffset::FindWindows() {
  m_MoveWindow[0] = m_MoveWindow[1] = m_TurnWindow[0] = m_TurnWindow[1] = -1.0f;
  if (!m_Owner || GetAnimId() < 0) return;
  for (const IModelObject::SAnimEventMark& mark : m_Owner->GetAnimEvents(GetAnimId())) {
    if (mark.type == kMoveOpens) m_MoveWindow[0] = mark.frame;
    if (mark.type == kMoveCloses) m_MoveWindow[1] = mark.frame;
    if (mark.type == kTurnOpens) m_TurnWindow[0] = mark.frame;
    if (mark.type == kTurnCloses) m_TurnWindow[1] = mark.frame;
  }
}

// Needs FindWindows() to have run and an owner to be set. Each pending target is consumed once,
// since its flag is cleared after the conversion.
void TaskPlayAnimWithOffset::ComputeCorrections() {
  const float rate = PlayRate();
  const float first = StartFrame();
  const float last = EndFrame();
  // A window's span in frames, clipped by where the play starts, as seconds.
  auto windowSeconds = [&](const float window[2]) {
    // With a window of frames 10 to 40, a play starting at frame 20 and a rate of 20 frames a
    // second, 20 frames remain, which is 1 second. A window that closes before the start gives 0,
    // and the callers then use no correction instead of dividing by zero.
    const float open = std::max(window[0] < 0.0f ? 0.0f : window[0], first);
    const float close = window[1] < 0.0f ? last : window[1];
    return rate > 0.0f ? std::max(0.0f, close - open) / rate : 0.0f;
  };
  mtx43 from;
  mtx43 to;
  vec3 animEnd;
  const int id = GetAnimId();
  if (id >= 0 && m_Owner->GetBoneTransformAtFrame(id, kOffsetHelper, first, from) &&
      m_Owner->GetBoneTransformAtFrame(id, kOffsetHelper, last, to))
    animEnd = to.GetRow(3) - from.GetRow(3);
  // The marker's keys carry places only: the clip's own turn is none.
  if (m_TargetTurnPending) {
    const float seconds = windowSeconds(m_TurnWindow);
    // The wanted facing against the AI's own now (the clip adds no turn).
    const vec3 forward = m_Owner->GetForwardVector();
    const float own = std::atan2(forward.z, forward.x) * kDegreesPerRadian;
    m_TurnCorrection = seconds > 0.0f ? Reduced(m_TurnCorrection - own) / seconds : 0.0f;
    m_TargetTurnPending = false;
  }
  if (m_TargetPositionPending) {
    const float seconds = windowSeconds(m_MoveWindow);
    if (m_TargetIsWorldPosition) m_TargetOffset = m_TargetOffset - m_Owner->GetWorldPosition();
    m_TargetIsWorldPosition = false;
    // The correction covers only what the clip's own travel leaves over. If the target is 100
    // units ahead, the clip carries 80 and the window lasts 0.5 seconds, the missing 20 units
    // become 40 units a second. The rate is kept in the AI's frame because ApplyMotion() adds it
    // to the marker's local move.
    const vec3 missing = m_TargetOffset - m_Owner->VectorLocalToWorld(Scaled(animEnd, m_AxisScale));
    m_TranslationCorrection = seconds > 0.0f ? m_Owner->VectorWorldToLocal(missing) * (1.0f / seconds) : vec3();
    m_TargetPositionPending = false;
  }
}

void TaskPlayAnimWithOffset::Perform() {
  if (m_Owner) m_Owner->SetAnimationDrivesBody(false);
  SetUpdateInterval(kFrameInterval);
  TaskPlayAnim::Perform();
  AIController* brain = GetController();
  // A play that ended at once (nothing to play) has nothing to move.
  if (!m_Owner || !brain || brain->GetCurrentTask() != this) return;
  // The task moves the body, not the clip's own travel.
  m_Owner->SetAnimationDrivesBody(false);
  FindWindows();
  ComputeCorrections();
  const float now = LevelTimeOf(*brain);
  // Set back by one interval so that the Update() closing this method has a step above zero;
  // ApplyMotion() ignores a step of zero.
  m_LastUpdate = m_StartTime = now - kFrameInterval;
  const float first = StartFrame();
  // A missing opening event is -1 and passes this test too, so such a window is open from the
  // first step. UpdateWindows() cannot do this, as it opens only windows with a real opening
  // frame.
  if (m_MoveWindow[0] <= first) m_MoveWindowStart = now;
  if (m_TurnWindow[0] <= first) m_TurnWindowStart = now;
  m_EndTime = m_StartTime + m_Owner->GetAnimIdDuration(GetAnimId(), first) * m_TimeFactor;
  // Recorded even when the type is not changed, because Stop() and HoldsBody() compare against it.
  m_SavedPhysicsType = static_cast<int16_t>(m_Owner->GetPhysicsType());
  if (m_UseOwnPhysicsType && m_PhysicsType != m_SavedPhysicsType) {
    m_Owner->ChangePhysicsType(m_PhysicsType);
    // Without its walking body the body's rigid part would still be pushed
    // out of the ground it is placed into; the clip alone moves it now.
    if (HoldsBody() && m_Owner->HasPhysicsBind()) {
      m_Owner->OdePhysicsBind()->SetBodyLinearVelocity(0, vec3());
      m_Owner->FreezePhysicsOnly();
    }
  }
  // Update() returns at once while this is set, so it has to be cleared before the first step.
  m_Stopped = false;
  Update();
}

// Opens and closes both windows for the given frame. A window without a closing event gets a limit
// no frame reaches and stays open. The end of the turn window is noted only the first time it
// closes.
void TaskPlayAnimWithOffset::UpdateWindows(float frame, float now) {
  auto update = [&](const float window[2], float& start) {
    const float close = window[1] < 0.0f ? 1e30f : window[1];
    if (start < 0.0f && window[0] >= 0.0f && frame >= window[0] && frame < close) start = now;
    if (start >= 0.0f && frame >= close) start = -1.0f;
  };
  update(m_MoveWindow, m_MoveWindowStart);
  const bool turnWasOpen = m_TurnWindowStart >= 0.0f;
  update(m_TurnWindow, m_TurnWindowStart);
  if (turnWasOpen && m_TurnWindowStart < 0.0f && m_TurnWindowEnd < 0.0f) m_TurnWindowEnd = now;
}

// Applies the motion of the last dt seconds. The caller must have set m_LastUpdate to the end of
// the step already, since the end frame is worked out from it; a zero or negative step does
// nothing.
void TaskPlayAnimWithOffset::ApplyMotion(float dt) {
  const int id = GetAnimId();
  const float rate = PlayRate();
  if (dt <= 0.0f || id < 0 || rate <= 0.0f || !m_Owner) return;
  const float now = m_LastUpdate;
  const float f1 = StartFrame() + (now - m_StartTime) * rate;
  const float f0 = f1 - rate * dt;
  // The windows are judged by the frame the step begins at. If a step runs from frame 9 to 12 and
  // the window opens at 10, this check opens it on the next step.
  UpdateWindows(f0, now);
  mtx43 before;
  mtx43 after;
  if (!m_Owner->GetBoneTransformAtFrame(id, kOffsetHelper, f0, before) ||
      !m_Owner->GetBoneTransformAtFrame(id, kOffsetHelper, f1, after)) {
    // Without the marker there is no travel to measure, so the step ends here and the corrections
    // are left out as well.
    m_Owner->PushBody(vec3());
    return;
  }
  vec3 local = Scaled(after.GetRow(3) - before.GetRow(3), m_AxisScale);
  float yaw = 0.0f;
  if (IsTurnWindowOpen()) yaw += m_TurnCorrection * dt * m_TurnScale;
  if (IsMoveWindowOpen()) local = local + m_TranslationCorrection * dt;
  // The corrections were worked out for a single pass of the clip. Once a repeated play is past
  // its first pass they are dropped, or each further pass would add the same distance again.
  if (m_Count != 1 && now - m_StartTime > m_Owner->GetAnimIdDuration(id, StartFrame()) * m_TimeFactor) {
    m_TranslationCorrection = vec3();
    m_TurnCorrection = 0.0f;
  }
  // The scale bends the walking body's speed; a body placed directly moves
  // by the clip and its correction alone, so it lands where it is sent.
  if (m_Owner->GetPhysicsType() == NewAI::kWalkerPhysicsType) local = local * m_Scale;
  // The local move is converted with the facing the step began with, so the turn has to come after
  // it.
  m_Owner->SetWorldPosition(m_Owner->GetWorldPosition() + m_Owner->VectorLocalToWorld(local));
  if (yaw != 0.0f) m_Owner->SetWorldDir(TurnedBy(m_Owner->GetForwardVector(), yaw));
}

void TaskPlayAnimWithOffset::Update() {
  AIController* brain = GetController();
  if (!brain || m_Stopped) return;
  const float now = LevelTimeOf(*brain);
  // Repeated plays push the end on by whole clip lengths, counted from frame 0 because only the
  // first pass uses the start offset. The second condition keeps a clip of zero length from
  // looping here forever.
  if (m_Count != 1)
    while (now > m_EndTime && m_EndTime > m_StartTime) m_EndTime += m_Owner->GetAnimIdDuration(GetAnimId(), 0.0f) * m_TimeFactor;
  // The step is cut at the end time. After that time has passed, the result is negative and
  // ApplyMotion() skips it.
  const float dt = std::min(now - m_LastUpdate, m_EndTime - m_LastUpdate);
  m_LastUpdate = now;
  ApplyMotion(dt);
  TaskPlayAnim::Update();
}

bool TaskPlayAnimWithOffset::OnAnimEvent(int animKey, float time, int event) {
  (void)time;
  // The upper 16 bits of the key hold the clip's id: 0x0005000A belongs to clip 5. Events of other
  // clips are refused.
  if ((animKey >> 16) != GetAnimId()) return false;
  if (event == kMoveOpens && m_MoveWindowStart < 0.0f) m_MoveWindowStart = m_LastUpdate;
  if (event == kMoveCloses) m_MoveWindowStart = -1.0f;
  if (event == kTurnOpens && m_TurnWindowStart < 0.0f) m_TurnWindowStart = m_LastUpdate;
  if (event == kTurnCloses && m_TurnWindowEnd < 0.0f) {
    m_TurnWindowEnd = m_LastUpdate;
    m_TurnWindowStart = -1.0f;
  }
  return true;
}

// The body is handled only on the first call, guarded by m_Stopped. The leftover motion must come
// before the physics type is restored, because ApplyMotion() scales its move according to the
// current type.
void TaskPlayAnimWithOffset::Stop() {
  AIController* brain = GetController();
  if (m_Owner && brain && !m_Stopped) {
    // What is left of the motion up to its end lands the AI where the clip ends.
    if (m_FinishOnStop) {
      const float now = std::min(LevelTimeOf(*brain), m_EndTime);
      const float dt = now - m_LastUpdate;
      m_LastUpdate = now;
      ApplyMotion(dt);
    }
    if (m_UseOwnPhysicsType && m_SavedPhysicsType != m_Owner->GetPhysicsType())
      m_Owner->ChangePhysicsType(m_SavedPhysicsType);
    // Known from the saved types alone, so a play loaded from a save lets
    // the body go too.
    if (HoldsBody() && !m_Owner->IsFrozen()) m_Owner->UnfreezePhysicsOnly();
    m_Owner->PushBody(vec3());
  }
  m_Stopped = true;
  TaskPlayAnim::Stop();
}

void TaskPlayAnimWithOffset::Cancel(int reason) {
  m_TurnWindowStart = -1.0f;
  m_TurnWindowEnd = -1.0f;
  // Cleared ahead of the base call so that a Stop() following the cancel leaves the AI where it is
  // instead of carrying it further along the clip.
  m_FinishOnStop = false;
  TaskPlayAnim::Cancel(reason);
}

void TaskPlayAnimWithOffset::GetDescription(std::string& out) const {
  TaskPlayAnim::GetDescription(out);
  // Overwrites the first eight characters, so it relies on the base text starting with PlayAnim.
  // Plays chosen by name keep the base text.
  if (m_Slot != -1) out.replace(0, std::string("PlayAnim").size(), "PlayAnimWithOffset");
}

// m_Stopped is not copied, so a new clone starts out able to run.
void TaskPlayAnimWithOffset::CopyOffsetFrom(const TaskPlayAnimWithOffset& from) {
  CopyPlayFrom(from);
  m_Scale = from.m_Scale;
  m_AxisScale = from.m_AxisScale;
  m_TurnScale = from.m_TurnScale;
  m_TranslationCorrection = from.m_TranslationCorrection;
  m_TurnCorrection = from.m_TurnCorrection;
  m_TargetOffset = from.m_TargetOffset;
  m_SavedPhysicsType = from.m_SavedPhysicsType;
  m_PhysicsType = from.m_PhysicsType;
  m_OffsetMode = from.m_OffsetMode;
  m_UseOwnPhysicsType = from.m_UseOwnPhysicsType;
  m_TargetPositionPending = from.m_TargetPositionPending;
  m_TargetTurnPending = from.m_TargetTurnPending;
  m_TargetIsWorldPosition = from.m_TargetIsWorldPosition;
  m_FinishOnStop = from.m_FinishOnStop;
  m_LastUpdate = from.m_LastUpdate;
  m_EndTime = from.m_EndTime;
  m_StartTime = from.m_StartTime;
  m_MoveWindowStart = from.m_MoveWindowStart;
  m_TurnWindowStart = from.m_TurnWindowStart;
  m_TurnWindowEnd = from.m_TurnWindowEnd;
  std::copy(std::begin(from.m_MoveWindow), std::end(from.m_MoveWindow), m_MoveWindow);
  std::copy(std::begin(from.m_TurnWindow), std::end(from.m_TurnWindow), m_TurnWindow);
}

Task* TaskPlayAnimWithOffset::Clone() const {
  auto* copy = new TaskPlayAnimWithOffset();
  if (copy) copy->CopyOffsetFrom(*this);
  return copy;
}

// The base fields go first, nested in this chunk, and Load() reads everything back in exactly this
// order, so a change here needs the same change there.
void TaskPlayAnimWithOffset::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  TaskPlayAnim::Save(&chunk);
  ISGChunk& out = *chunk.GetChunk();
  out.WriteFloat(m_Scale);
  out.WriteVec3(m_AxisScale);
  // Stored as a vector although only y carries the value; Load() takes y and ignores the rest. The
  // turn correction below is stored the same way.
  out.WriteVec3(vec3(1.0f, m_TurnScale, 1.0f));
  out.WriteVec3(m_TranslationCorrection);
  out.WriteVec3(vec3(0.0f, m_TurnCorrection, 0.0f));
  // The walking body's own flags: this body walks without one.
  for (int flag = 0; flag < 3; ++flag) out.WriteBool(false);
  out.WriteBool(m_UseOwnPhysicsType);
  out.WriteInt(m_SavedPhysicsType);
  out.WriteInt(m_PhysicsType);
  out.WriteFloat(m_LastUpdate);
  out.WriteFloat(m_EndTime);
  out.WriteFloat(m_StartTime);
  out.WriteBool(m_TargetPositionPending);
  out.WriteBool(m_TargetTurnPending);
  out.WriteFloat(m_MoveWindowStart);
  out.WriteFloat(m_TurnWindowStart);
  out.WriteFloat(m_TurnWindowEnd);
  out.WriteBool(m_FinishOnStop);
  out.WriteBool(m_OffsetMode);
}

void TaskPlayAnimWithOffset::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the task's fields as they were.
  if (chunk.GetID() != kSaveChunkId) return;
  TaskPlayAnim::Load(&chunk);
  ISGChunk& in = *chunk.GetChunk();
  m_Scale = in.ReadFloat();
  m_AxisScale = in.ReadVec3();
  m_TurnScale = in.ReadVec3().y;
  m_TranslationCorrection = in.ReadVec3();
  m_TurnCorrection = in.ReadVec3().y;
  // Reads past the three placeholder flags; without this every later field would be read from the
  // wrong place.
  for (int flag = 0; flag < 3; ++flag) in.ReadBool();
  m_UseOwnPhysicsType = in.ReadBool();
  m_SavedPhysicsType = static_cast<int16_t>(in.ReadInt());
  m_PhysicsType = static_cast<int16_t>(in.ReadInt());
  m_LastUpdate = in.ReadFloat();
  m_EndTime = in.ReadFloat();
  m_StartTime = in.ReadFloat();
  m_TargetPositionPending = in.ReadBool();
  m_TargetTurnPending = in.ReadBool();
  m_MoveWindowStart = in.ReadFloat();
  m_TurnWindowStart = in.ReadFloat();
  m_TurnWindowEnd = in.ReadFloat();
  m_FinishOnStop = in.ReadBool();
  m_OffsetMode = in.ReadBool();
}
