#include "race/Track/Fauna/RunningAnimal.h"

#include <algorithm>
#include <cmath>

#include "foundation/RuntimeRand.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/world_limits.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/filesystem/crash_log.h"
#include "race/Track/Props/LevelValueChecks.h"

namespace {

constexpr uint32_t kAnimalFrameMask = 0x200000u;
// The game's ground-trace word; the engine's terrain answers only with its
// static bit, which every ground trace of the game carries.
constexpr uint32_t kAnimalGroundTrace = 157u | kTraceStatic;
constexpr float kWildlifeDegrees = 57.29577951308232f;
// Centimetres a second: 3,600 km/h, far past any animal.
constexpr float kMaxSavedSpeed = 100000.0f;
// Seconds; a slower turn than this is no turn at all.
constexpr float kMaxInertia = 1000.0f;
// A turning fraction past 2 flips the yaw further every frame.
constexpr float kMaxTurnFraction = 2.0f;

bool IsSavedSpeed(float speed) { return std::isfinite(speed) && std::fabs(speed) <= kMaxSavedSpeed; }

bool InEditorLevel() { return g_pGame && g_pGame->IsGameInEditor(); }

}  // namespace

namespace wildlife {

float YawOf(const vec3& v) { return std::atan2(v.x, v.z) * kWildlifeDegrees; }

float PitchOf(const vec3& v) { return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * kWildlifeDegrees; }

float BlendAngle(float from, float to, float f) {
  if (std::fabs(from - to) > 180.0f && (from < 0.0f) != (to < 0.0f)) {
    if (from < 0.0f) from += 360.0f;
    else to += 360.0f;
  }
  return from + (to - from) * f;
}

vec3 FromYawPitch(float yaw, float pitch) {
  const float y = yaw / kWildlifeDegrees;
  const float p = pitch / kWildlifeDegrees;
  return {std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
}

float Draw01() { return static_cast<float>(RuntimeRand()) / static_cast<float>(kRuntimeRandMax); }

}  // namespace wildlife

// ---- RunningAnimalWaypoint ----

CRTTIGameScript<RunningAnimalWaypoint> RunningAnimalWaypoint::s_RTTI("RunningAnimalWaypoint",
                                                                     RunningAnimalWaypoint::kClassId,
                                                                     &RunningAnimalWaypoint::RegisterFields,
                                                                     &EditorRenderableObject::s_RTTI);

void RunningAnimalWaypoint::RegisterFields() {
  using Self = RunningAnimalWaypoint;
  RTTIFields<Self> fields(s_RTTI);
  fields.Pointer<Self>(&Self::m_Next, s_RTTI, "m_Next",
                       "f:EDIT;e:BROWSE_OBJECT;c:RunningAnimalWaypoing;d:Next waypoint on the animal's running route;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldFloat>(&Self::m_DesiredSpeed, "m_DesiredSpeed",
                                "f:EDIT;d:The desired speed of the animal at this waypoint;");
  fields.Value<CRTTIFieldBool>(&Self::m_Terminal, "m_Terminal",
                               "f:EDIT;e:CHECKBOX;d:Whether the animal should vanish after reaching this waypoint;")
      .Compress<bool>(4, false, true, 2, "bool");
}

RunningAnimalWaypoint::RunningAnimalWaypoint() { editorMeshName = "trackpoint.msh"; }

void RunningAnimalWaypoint::OnCreate() {
  EditorRenderableObject::OnCreate();
  m_DesiredSpeed = level_values::Bounded(*this, "m_DesiredSpeed", m_DesiredSpeed, 0.0f, kMaxSavedSpeed, 500.0f);
}

// The designer lays the route out by its links.
void RunningAnimalWaypoint::OnRenderVis() {
  if (!InEditorLevel() || !m_Next) return;
  DebugRenderer::DrawLine(GetWorldPosition(), m_Next->GetWorldPosition(), vec4(1.0f, 0.5f, 0.0f, 1.0f));
}

// ---- RunningAnimal ----

CRTTIGameScript<RunningAnimal> RunningAnimal::s_RTTI("RunningAnimal", RunningAnimal::kClassId,
                                                     &RunningAnimal::RegisterFields, &ModelObject::s_RTTI);

void RunningAnimal::RegisterFields() {
  using Self = RunningAnimal;
  RTTIFields<Self> fields(s_RTTI);
  fields.Interface(iact_Invoke::s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  fields.Value<CRTTIFieldBool>(&Self::m_UseOffsetHelper, "m_UseOffsetHelper",
                               "f:EDIT;e:CHECKBOX;d:Use offset helper for speed calculation;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&Self::m_AlignWithX, "m_AlignWithX", "f:EDIT;e:CHECKBOX;d:Set the forward vector to X;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&Self::m_Inertia, "m_Inertia", "f:EDIT;d:Inertia of the animal;");
  fields.Value<CRTTIFieldFloat>(&Self::m_OccurenceProbability, "m_OccurenceProbability",
                                "f:EDIT;d:Probability of getting triggered;");
  fields.String<qrv::string, &Self::m_StandingAnimName>("m_StandingAnimName",
                                                        "f:EDIT;d:Name of the standing animation sequence;");
  fields.String<qrv::string, &Self::m_RunningAnimName>("m_RunningAnimName",
                                                       "f:EDIT;d:Name of the running animation sequence;");
  fields.Pointer<RunningAnimalWaypoint>(
            &Self::m_FirstWaypoint, RunningAnimalWaypoint::s_RTTI, "m_FirstWaypoint",
            "f:EDIT;e:BROWSE_OBJECT;c:RunningAnimalWaypoint;d:First of the waypoints guiding the animal movement;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

void RunningAnimal::OnCreate() {
  ModelObject::OnCreate();
  m_Inertia = level_values::Bounded(*this, "m_Inertia", m_Inertia, 0.0f, kMaxInertia, 0.4f);
  m_OccurenceProbability =
      level_values::Bounded(*this, "m_OccurenceProbability", m_OccurenceProbability, 0.0f, 1.0f, 1.0f);
  SetPhysicsType(0, nullptr, true);
  SetFlag(kModelControlFlag);
  ClearFlag(0x40000024u);
  m_StartPosition = GetWorldPosition();
  m_StartDirection = GetForwardVector();
  if (m_FirstWaypoint) {
    vec3 towards = m_FirstWaypoint->GetWorldPosition() - m_StartPosition;
    if (towards.Normalize() > 1e-5f) m_StartDirection = towards;
  }
  m_Direction = m_StartDirection;
  m_RunningAnimId = GetAnimID(0, m_RunningAnimName.c_str());
  m_Scale = GetLocalScale();
  SetMarks(SaveMarks::kSaveable);
  DeactivateOnModule();
}

float RunningAnimal::GroundHeight(const vec3& at, bool& found) const {
  found = false;
  ILevel* level = GetLevel();
  if (!level) return at.y;
  SCollision hit;
  vec3 to = at - vec3(0.0f, 1000.0f, 0.0f);
  found = level->Raytrace(17, &hit, at + vec3(0.0f, 100.0f, 0.0f), to, kAnimalGroundTrace, this, 9, 0);
  return found ? hit.position.y : at.y;
}

void RunningAnimal::Face(const vec3& direction) {
  const vec3 up = GetUpVector();
  const vec3 forward = m_AlignWithX ? -Cross(direction, up) : direction;
  FromUpForwardPos(up, forward, GetWorldPosition());
}

void RunningAnimal::Start() {
  if (wildlife::Draw01() > m_OccurenceProbability) return;
  ActivateOnModule();
  RegisterFrameHandler(kAnimalFrameMask);
  bool found = false;
  vec3 at = m_StartPosition;
  at.y = GroundHeight(m_StartPosition, found);
  SetWorldPosition(at);
  Face(m_StartDirection);
  m_Direction = m_StartDirection;
  m_Speed = 0.0f;
  m_CurrentWaypoint = m_FirstWaypoint;
  m_Running = false;
  ModelPlayAnimByName(this, m_StandingAnimName.c_str(), nullptr);
}

void RunningAnimal::Stop() {
  if (!IsActiveOnModule()) return;
  DeactivateOnModule();
  UnregisterFrameHandler();
}

void RunningAnimal::Toggle() {
  if (IsActiveOnModule()) {
    Stop();
  } else {
    Start();
  }
}

void RunningAnimal::Invoke() {
  m_Running = true;
  ModelPlayAnimByName(this, m_RunningAnimName.c_str(), nullptr);
}

void RunningAnimal::OnFrame() {
  ModelObject::OnFrame();
  if (IsActiveOnModule() && m_Running) Run(GetTimeDelta());
  SetLocalScale(m_Scale);
}

vec3 RunningAnimal::Turn(const vec3& target, float f) const {
  const float yaw = wildlife::BlendAngle(wildlife::YawOf(m_Direction), wildlife::YawOf(target), f);
  return wildlife::FromYawPitch(yaw, wildlife::PitchOf(target));
}

// The helper's way over the next frame of the clip, as far as the animal is
// scaled; false when the clip cannot tell.
bool RunningAnimal::HelperStep(float dt, float& step) const {
  const float t = GetAnimFrame(m_RunningAnimId);
  if (t < 0.0f) return false;
  const float next = t + GetAnimFreq(m_RunningAnimId) * std::max(dt, 0.001f);
  mtx43 at, later;
  if (!GetBoneTransformAtFrame(m_RunningAnimId, "OffsetHelper", t, at) ||
      !GetBoneTransformAtFrame(m_RunningAnimId, "OffsetHelper", next, later)) {
    return false;
  }
  const vec3 moved = later.GetRow(3) - at.GetRow(3);
  step = std::hypot(moved.x * m_Scale.x, moved.z * m_Scale.z);
  return true;
}

void RunningAnimal::Run(float dt) {
  vec3 target = m_Direction;
  float desired = 0.0f;
  if (RunningAnimalWaypoint* waypoint = m_CurrentWaypoint) {
    const vec3 towards = waypoint->GetWorldPosition() - GetWorldPosition();
    vec3 unit = towards;
    if (unit.Normalize() > 1e-5f) target = unit;
    desired = waypoint->m_DesiredSpeed;
    if (std::hypot(towards.x, towards.z) < kReachDistance) {
      if (waypoint->m_Terminal) Stop();
      m_CurrentWaypoint = waypoint->m_Next;
    }
  } else {
    Stop();
  }
  if (!IsActiveOnModule()) return;
  // No inertia at all turns the animal at once. A frame longer than the
  // inertia may turn past the target, but the pace never overshoots the
  // desired speed: blended past it, the speed would grow without end.
  const float f = m_Inertia > 0.0f ? std::min(dt / m_Inertia, kMaxTurnFraction) : 1.0f;
  const float pace = std::min(f, 1.0f);
  const vec3 direction = Turn(target, f);
  float step = 0.0f;
  if (m_UseOffsetHelper && m_RunningAnimId >= 0) {
    // A clip without its helper cannot say how far the animal ran.
    if (!HelperStep(dt, step)) return;
    m_Speed = step;
  } else {
    m_Speed = Dot(direction, m_Direction) * ((1.0f - pace) * m_Speed + pace * desired);
    step = m_Speed * dt;
  }
  vec3 at = GetWorldPosition() + direction * step;
  bool found = false;
  const float ground = GroundHeight(at, found);
  at.y = found ? ground : at.y - m_FallSpeed * dt;
  SetWorldPosition(at);
  m_Direction = direction;
  Face(direction);
}

void RunningAnimal::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  SgSaveObjectRef(&chunk, m_FirstWaypoint);
  SgSaveObjectRef(&chunk, m_CurrentWaypoint);
  ISGChunk* out = chunk.GetChunk();
  out->WriteFloat(m_Speed);
  out->WriteFloat(m_FallSpeed);
  out->WriteVec3(m_Direction);
  out->WriteFloat(m_Inertia);
  out->WriteString(m_RunningAnimName.c_str());
  out->WriteString(m_StandingAnimName.c_str());
  out->WriteFloat(m_OccurenceProbability);
  out->WriteBool(m_Running);
  out->WriteBool(m_AlignWithX);
  out->WriteVec3(m_StartPosition);
  out->WriteVec3(m_StartDirection);
  out->WriteVec3(m_Scale);
  out->WriteBool(m_UseOffsetHelper);
}

void RunningAnimal::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  m_FirstWaypoint = dynamic_cast<RunningAnimalWaypoint*>(SgLoadObjectRef(&chunk));
  m_CurrentWaypoint = dynamic_cast<RunningAnimalWaypoint*>(SgLoadObjectRef(&chunk));
  ISGChunk* in = chunk.GetChunk();
  const float speed = in->ReadFloat();
  const float fallSpeed = in->ReadFloat();
  const vec3 direction = in->ReadVec3();
  m_Inertia = in->ReadFloat();
  m_RunningAnimName = in->ReadString().c_str();
  m_StandingAnimName = in->ReadString().c_str();
  m_OccurenceProbability = in->ReadFloat();
  const bool running = in->ReadBool();
  m_AlignWithX = in->ReadBool();
  const vec3 startPosition = in->ReadVec3();
  const vec3 startDirection = in->ReadVec3();
  const vec3 scale = in->ReadVec3();
  m_UseOffsetHelper = in->ReadBool();
  // The speeds move the animal every frame and the rest places it: a damaged
  // or forged save would fling it out of the world, so the whole save is refused.
  if (!IsSavedSpeed(speed) || !IsSavedSpeed(fallSpeed) || !engine::IsWorldVector(direction) ||
      direction.Length() > 1.01f || !engine::IsWorldVector(startPosition) || !engine::IsWorldVector(startDirection) ||
      !engine::IsWorldVector(scale)) {
    CrashLogWarning("[RunningAnimal::Load] %s: saved speed %g or placement out of range\n", GetName(),
                    static_cast<double>(speed));
    SgController::GetInstance().NoteRecordFailure();
    return;
  }
  m_Speed = speed;
  m_FallSpeed = fallSpeed;
  m_Direction = direction;
  m_Running = running;
  m_StartPosition = startPosition;
  m_StartDirection = startDirection;
  m_Scale = scale;
  m_RunningAnimId = GetAnimID(0, m_RunningAnimName.c_str());
  if (IsActiveOnModule()) RegisterFrameHandler(kAnimalFrameMask);
  else UnregisterFrameHandler();
}
