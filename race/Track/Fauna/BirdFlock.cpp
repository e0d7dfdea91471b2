/*
 * A spawner builds its flock once at creation, keeps it off the module until Start or Toggle shows
 * it, and sends it along a linked chain of waypoints on Invoke. Each bird copies the spawner's
 * settings before its own creation is completed, then switches between two states: Land makes it
 * stand, TakeOff makes it fly, and its frame handler moves it through Fly. Fly picks a target near
 * the current waypoint and steps to the next link on arrival. Positions and sizes come from seeded
 * streams, and each Load must read its fields in exactly the order Save wrote them.
 */
#include "race/Track/Fauna/BirdFlock.h"

#include <algorithm>
#include <cmath>

#include "foundation/RuntimeRand.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/world_limits.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/filesystem/crash_log.h"
#include "race/Track/Props/LevelValueChecks.h"
#include "race/Track/Fauna/RunningAnimal.h"

namespace {

// Used for both the birds' and the spawner's frame handlers.
constexpr uint32_t kBirdFrameMask = 0x200000u;
// The game's ground-trace word; the engine's terrain answers only with its
// static bit, which every ground trace of the game carries.
constexpr uint32_t kBirdGroundTrace = 157u | kTraceStatic;
constexpr float kBirdFlyRateFactor = 30.0f;

// Reaches 1 when the draw is kRuntimeRandMax, unlike the centred draw below, whose divisor is one
// larger.
float BirdDraw01(RuntimeRandStream& draws) {
  return static_cast<float>(draws.Next()) / static_cast<float>(kRuntimeRandMax);
}
// [-0.5, 0.5).
float BirdDrawCentred(RuntimeRandStream& draws) {
  return static_cast<float>(draws.Next()) / (kRuntimeRandMax + 1.0f) - 0.5f;
}

// Speeds (cm/s), accelerations and speed factors past any flight.
bool IsSavedBirdRate(float value) { return std::isfinite(value) && std::fabs(value) <= 100000.0f; }

// A target within a centimetre of the origin on all three axes stands for no target chosen;
// TakeOff and Fly write a zero vector to ask for a new one.
bool BirdNearlyZero(const vec3& v) { return std::fabs(v.x) < 1.0f && std::fabs(v.y) < 1.0f && std::fabs(v.z) < 1.0f; }

// Degrees are turned to radians by 180/pi and y is kept. A positive angle turns +Z towards +X: (0,
// 0, 1) by 90 gives (1, 0, 0).
vec3 TurnedAboutY(const vec3& v, float degrees) {
  const float a = degrees / 57.29577951308232f;
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// Writes the listed entries in the order given, not by index, so the lists in Save and Load must
// match one for one.
void WriteTuning(ISGChunk* out, const BirdTuning& tuning, std::initializer_list<int> which) {
  for (int i : which) out->WriteFloat(tuning[static_cast<size_t>(i)]);
}

void ReadTuning(ISGChunk* in, BirdTuning& tuning, std::initializer_list<int> which) {
  for (int i : which) tuning[static_cast<size_t>(i)] = in->ReadFloat();
}

}  // namespace

// ---- WanderingBirdWaypoint ----

void WanderingBirdWaypoint::OnCreate() {
  EditorRenderableObject::OnCreate();
  using level_values::Bounded;
  constexpr float kReach = 100000.0f;
  m_DesiredSpeed = Bounded(*this, "m_DesiredSpeed", m_DesiredSpeed, 0.0f, kReach, 500.0f);
  m_DesiredSpread = Bounded(*this, "m_DesiredSpread", m_DesiredSpread, 0.0f, kReach, 1000.0f);
  // Only the height may be negative. NewTarget multiplies it by a draw centred on zero, so the
  // sign merely mirrors the spread of heights.
  m_DesiredHeight = Bounded(*this, "m_DesiredHeight", m_DesiredHeight, -kReach, kReach, 100.0f);
}

CRTTIGameScript<WanderingBirdWaypoint> WanderingBirdWaypoint::s_RTTI("WanderingBirdWaypoint",
                                                                     WanderingBirdWaypoint::kClassId,
                                                                     &WanderingBirdWaypoint::RegisterFields,
                                                                     &EditorRenderableObject::s_RTTI);

void WanderingBirdWaypoint::RegisterFields() {
  using Self = WanderingBirdWaypoint;
  RTTIFields<Self> fields(s_RTTI);
  fields.Pointer<Self>(&Self::m_Next, s_RTTI, "m_Next",
                       "f:EDIT;e:BROWSE_OBJECT;c:WanderingBirdWaypoint;d:Next waypoint on the flock's escaping route;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldFloat>(&Self::m_DesiredSpeed, "m_DesiredSpeed",
                                "f:EDIT;d:The desired speed of the flock at this waypoint;");
  fields.Value<CRTTIFieldFloat>(&Self::m_DesiredSpread, "m_DesiredSpread",
                                "f:EDIT;d:The desired spread of the flock at this waypoint;");
  fields.Value<CRTTIFieldFloat>(&Self::m_DesiredHeight, "m_DesiredHeight",
                                "f:EDIT;d:The desired height of the flock at this waypoint;");
  fields.Value<CRTTIFieldBool>(&Self::m_Terminal, "m_Terminal",
                               "f:EDIT;e:CHECKBOX;d:Whether the flock should vanish after reaching this waypoint;")
      .Compress<bool>(4, false, true, 2, "bool");
}

WanderingBirdWaypoint::WanderingBirdWaypoint() { editorMeshName = "trackpoint.msh"; }

// The designer lays the route out by its links.
void WanderingBirdWaypoint::OnRenderVis() {
  // Drawn only in the editor, and only from a waypoint that has a successor; the last one draws
  // nothing.
  if (!g_pGame || !g_pGame->IsGameInEditor() || !m_Next) return;
  DebugRenderer::DrawLine(GetWorldPosition(), m_Next->GetWorldPosition(), vec4(0.3f, 0.6f, 1.0f, 1.0f));
}

// ---- WanderingBird ----

CRTTIGameScript<WanderingBird> WanderingBird::s_RTTI("WanderingBird", WanderingBird::kClassId, &NoRTTIFields,
                                                     &ModelObject::s_RTTI);

// Copies all a bird needs, so it flies without asking the spawner again. It must run before the
// creation is completed, because OnCreate calls Place, which uses the position, radius, height
// bias and draws set here.
void WanderingBird::Configure(const BirdSpawner& spawner, float speedFactor, float scale, uint32_t drawSeed) {
  m_Draws.state = drawSeed;
  m_SpawnerPosition = spawner.GetWorldPosition();
  m_FlockHeading = spawner.GetHeading();
  m_Goal = spawner.GetGoal();
  m_Radius = spawner.m_Radius;
  m_Inertia = spawner.m_Inertia;
  m_EscapingAcceleration = spawner.m_EscapingAcceleration;
  m_ModelHeightBias = spawner.m_ModelHeightBias;
  m_Tuning = spawner.GetTuning();
  m_sMeshName = spawner.m_MeshName;
  m_SpeedFactor = speedFactor;
  m_Scale = scale;
  SetLocalScale(vec3(scale, scale, scale));
}

void WanderingBird::OnCreate() {
  ModelObject::OnCreate();
  Place();
  SetPhysicsType(0, nullptr, true);
  SetFlag(kModelControlFlag | 0x101B8000u);
  ClearFlag(0x40000024u);
  EnableRendering(true);
  // The flock does not stay visible from here: BirdSpawner::OnCreate ends with Stop, which takes
  // the birds off the module again.
  ActivateOnModule();
}

void WanderingBird::OnActivateOnModule() {
  ModelObject::OnActivateOnModule();
  // The frame handler is held only while the bird is on the module; Load restores the same
  // pairing.
  RegisterFrameHandler(kBirdFrameMask);
}

void WanderingBird::OnDeactivateOnModule() {
  ModelObject::OnDeactivateOnModule();
  UnregisterFrameHandler();
}

// Puts the bird at a random point around the spawner and drops it to the ground. Each call draws
// anew, so a bird landing again stands somewhere else.
void WanderingBird::Place() {
  vec3 way(BirdDrawCentred(m_Draws), 0.0f, BirdDrawCentred(m_Draws));
  // Two draws near zero leave no direction to scale, so +Z stands in.
  if (way.Normalize() < 1e-6f) way = vec3(0.0f, 0.0f, 1.0f);
  // The distance is uniform, not the area, so birds stand denser near the spawner.
  const float distance = m_Radius * BirdDraw01(m_Draws);
  const vec3 from = m_SpawnerPosition + way * distance + vec3(0.0f, 100.0f, 0.0f);
  // The trace runs from 100 above the spawner's height to 900 below it, so ground outside that
  // band is not found.
  vec3 to = from - vec3(0.0f, 1000.0f, 0.0f);
  vec3 at = from;
  SCollision hit;
  ILevel* level = GetLevel();
  // Without a level or a hit the bird stays at the trace's start, 100 above the spawner's height
  // plus the bias.
  if (level && level->Raytrace(255, &hit, from, to, kBirdGroundTrace, this, 9, 0)) at = hit.position;
  SetWorldPosition(at + vec3(0.0f, m_ModelHeightBias, 0.0f));
}

// Also the way back from flight: a bird that vanished while flying is placed and set standing when
// it is shown again.
void WanderingBird::Land() {
  Place();
  vec3 offset = GetWorldPosition() - m_SpawnerPosition;
  // Only the level offset counts as the bird's place in the flock; NewTarget draws the height
  // separately.
  offset.y = 0.0f;
  // Turned back by the flock's yaw, which expresses the offset relative to the flock's heading.
  m_FlockOffset = TurnedAboutY(offset, -wildlife::YawOf(m_FlockHeading));
  SetWorldDir(m_FlockHeading);
  m_State = kStanding;
  ModelPlayAnimByName(this, "STAND", nullptr);
}

void WanderingBird::TakeOff(WanderingBirdWaypoint* first) {
  // Set before the state test, so a bird already in flight gets the new waypoint but keeps its
  // speed, heading and present target.
  m_Waypoint = first;
  if (m_State != kStanding) return;
  m_Heading = GetForwardVector();
  m_FlyingTime = 0.0f;
  m_Speed = 0.0f;
  // The zero target makes the first Fly call choose one.
  m_Target = vec3();
  m_State = kFlying;
  ModelPlayAnimByName(this, "fly mode", nullptr);
  // The rate is in frames a second; the engine's clips take a multiple of their own.
  const int fly = GetAnimID(0, "fly mode");
  const float freq = GetAnimFreq(fly);
  // With a speed factor of 1 and a clip of 15 frames a second the multiple is 30 / 15 = 2. A clip
  // without a positive rate keeps its speed, which also avoids dividing by zero.
  if (freq > 0.0f) SetAnimSpeed(fly, m_SpeedFactor * kBirdFlyRateFactor / freq, true);
}

void WanderingBird::OnFrame() {
  ModelObject::OnFrame();
  // A bird off the module may be in the flying state, as TakeOff does not ask whether it is shown;
  // it must not move.
  if (m_State == kFlying && IsActiveOnModule()) Fly(GetTimeDelta());
  // Load reads m_Scale without applying it, so this is also where a loaded scale takes effect.
  SetLocalScale(vec3(m_Scale, m_Scale, m_Scale));
}

// A flock without a radius has no shape to spread out: its birds make for
// the waypoint itself.
void WanderingBird::NewTarget(const WanderingBirdWaypoint& waypoint) {
  // Scales the standing formation to the waypoint's spread: radius 500 and spread 1000 double it,
  // so an offset of (100, 0, -50) becomes (200, height, -100).
  const float spread = m_Radius > 0.0f ? waypoint.m_DesiredSpread / m_Radius : 0.0f;
  // Half the desired height up or down: 100 gives -50 to 50 around the waypoint.
  const float height = (BirdDraw01(m_Draws) - 0.5f) * waypoint.m_DesiredHeight;
  m_Target = waypoint.GetWorldPosition() + vec3(m_FlockOffset.x * spread, height, m_FlockOffset.z * spread);
  // The path the bird may fly before the waypoint counts as reached, 10 percent over the straight
  // line. A target 1000 away allows 1100, so a bird circling its target still moves on.
  m_Budget = 1.1f * (m_Target - GetWorldPosition()).Length();
}

// One flight step: choose a target if needed, adjust speed, turn, move, then test for arrival.
void WanderingBird::Fly(float dt) {
  m_FlyingTime += dt;
  WanderingBirdWaypoint* waypoint = m_Waypoint;
  // With no waypoint, or after the last link, the bird stays in place in the flying state and only
  // its flying time grows.
  if (!waypoint) return;
  if (BirdNearlyZero(m_Target)) NewTarget(*waypoint);
  const float desired = m_SpeedFactor * waypoint->m_DesiredSpeed;
  const float change = m_EscapingAcceleration * dt;
  // Moves towards the desired speed by at most the acceleration times dt and never past it. With
  // 1000 and a frame of 0.02 s that is 20 a frame, so 500 is reached from rest in 25 frames.
  m_Speed += std::clamp(desired - m_Speed, -change, change);
  vec3 towards = m_Target - GetWorldPosition();
  // On top of the target there is no direction to turn to, so the old heading is kept.
  if (towards.Normalize() > 1e-5f) {
    // The share of the turn made this frame: inertia 1 and dt 0.02 turn 2 percent of the way. Zero
    // inertia turns at once, and a long frame is held to a full turn.
    const float f = m_Inertia > 0.0f ? std::clamp(dt / m_Inertia, 0.0f, 1.0f) : 1.0f;
    const float yaw = wildlife::BlendAngle(wildlife::YawOf(m_Heading), wildlife::YawOf(towards), f);
    const float pitch = wildlife::BlendAngle(wildlife::PitchOf(m_Heading), wildlife::PitchOf(towards), f);
    m_Heading = wildlife::FromYawPitch(yaw, pitch);
  }
  const float step = m_Speed * dt;
  const vec3 at = GetWorldPosition() + m_Heading * step;
  // Moves along the blended heading rather than straight at the target, which gives the curved
  // path. Position and orientation are set together.
  FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), m_Heading, at);
  // Charged with the distance flown, not the distance gained on the target.
  m_Budget -= step;
  const float left = (m_Target - at).Length();
  // Arrival is half a second of flight away: at speed 500 the target counts as reached within 250.
  // A spent budget counts as arrival too.
  if (2.0f * left > m_Speed && m_Budget > 0.0f) return;
  // Only hides the bird; the object stays in the spawner's list and can be shown again.
  if (waypoint->m_Terminal) DeactivateOnModule();
  m_Waypoint = waypoint->m_Next;
  // Cleared so that the next frame draws a target for the new waypoint.
  m_Target = vec3();
}

// The tuning entries are scattered among the other fields, so a field added or moved here must
// change at the same place in Load.
void WanderingBird::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteVec3(m_Goal);
  out->WriteVec3(m_SpawnerPosition);
  out->WriteVec3(m_ReservedVectors[0]);
  out->WriteVec3(m_Target);
  out->WriteFloat(m_Radius);
  WriteTuning(out, m_Tuning, {7});
  out->WriteInt(m_State);
  WriteTuning(out, m_Tuning, {8, 9});
  out->WriteVec3(m_ReservedVectors[1]);
  out->WriteFloat(m_Reserved[0]);
  out->WriteFloat(m_Reserved[1]);
  WriteTuning(out, m_Tuning, {6, 4, 5});
  out->WriteFloat(m_Speed);
  out->WriteFloat(m_Reserved[2]);
  out->WriteVec3(m_Heading);
  WriteTuning(out, m_Tuning, {kBirdGoalHeight});
  out->WriteFloat(m_EscapingAcceleration);
  out->WriteFloat(m_Reserved[3]);
  out->WriteFloat(m_Reserved[4]);
  out->WriteFloat(m_Inertia);
  out->WriteFloat(m_FlyingTime);
  WriteTuning(out, m_Tuning, {0});
  out->WriteFloat(m_ModelHeightBias);
  out->WriteFloat(m_Scale);
  WriteTuning(out, m_Tuning, {2, 3});
  SgSaveObjectRef(&chunk, m_Waypoint);
  // Past the layout above: what the flight goes on from. Without it a bird
  // loaded in flight would make for its waypoint itself with no way left to
  // spend, and skip it.
  out->WriteVec3(m_FlockOffset);
  out->WriteVec3(m_FlockHeading);
  out->WriteFloat(m_SpeedFactor);
  out->WriteFloat(m_Budget);
  // The stream state is saved as a signed integer and cast back in Load; the bits survive, so
  // later draws continue the same sequence.
  out->WriteInt(static_cast<int32_t>(m_Draws.state));
}

void WanderingBird::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another ID leaves the bird as it is.
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_Goal = in->ReadVec3();
  m_SpawnerPosition = in->ReadVec3();
  m_ReservedVectors[0] = in->ReadVec3();
  m_Target = in->ReadVec3();
  m_Radius = in->ReadFloat();
  ReadTuning(in, m_Tuning, {7});
  // Anything but the flying value is read as standing, so the state cannot take a third value.
  m_State = in->ReadInt() == kFlying ? kFlying : kStanding;
  ReadTuning(in, m_Tuning, {8, 9});
  m_ReservedVectors[1] = in->ReadVec3();
  m_Reserved[0] = in->ReadFloat();
  m_Reserved[1] = in->ReadFloat();
  ReadTuning(in, m_Tuning, {6, 4, 5});
  m_Speed = in->ReadFloat();
  m_Reserved[2] = in->ReadFloat();
  m_Heading = in->ReadVec3();
  ReadTuning(in, m_Tuning, {kBirdGoalHeight});
  m_EscapingAcceleration = in->ReadFloat();
  m_Reserved[3] = in->ReadFloat();
  m_Reserved[4] = in->ReadFloat();
  m_Inertia = in->ReadFloat();
  m_FlyingTime = in->ReadFloat();
  ReadTuning(in, m_Tuning, {0});
  m_ModelHeightBias = in->ReadFloat();
  m_Scale = in->ReadFloat();
  ReadTuning(in, m_Tuning, {2, 3});
  // A reference to an object of another class becomes null, which Fly accepts.
  m_Waypoint = dynamic_cast<WanderingBirdWaypoint*>(SgLoadObjectRef(&chunk));
  // A chunk that ends at the waypoint reference is accepted; the flight fields then keep their
  // present values.
  if (in->DataRemaining() > 0) {
    m_FlockOffset = in->ReadVec3();
    m_FlockHeading = in->ReadVec3();
    m_SpeedFactor = in->ReadFloat();
    m_Budget = in->ReadFloat();
    m_Draws.state = static_cast<uint32_t>(in->ReadInt());
  }
  // These move the bird every frame: a damaged or forged save would fling it
  // out of the world, so the whole save is refused and the bird stands.
  const bool placed = engine::IsWorldVector(m_Goal) && engine::IsWorldVector(m_SpawnerPosition) &&
                      engine::IsWorldVector(m_Target) && engine::IsWorldVector(m_Heading) &&
                      engine::IsWorldVector(m_FlockOffset) && engine::IsWorldVector(m_FlockHeading);
  if (!placed || !IsSavedBirdRate(m_Speed) || !IsSavedBirdRate(m_EscapingAcceleration) ||
      !IsSavedBirdRate(m_SpeedFactor) || !engine::IsWorldCoordinate(m_Budget)) {
    CrashLogWarning("[WanderingBird::Load] %s: saved speed %g or flight out of range\n", GetName(),
                    static_cast<double>(m_Speed));
    SgController::GetInstance().NoteRecordFailure();
    m_Speed = 0.0f;
    m_State = kStanding;
    UnregisterFrameHandler();
    return;
  }
  // Loading does not go through activation, so the handler is matched here to whether the bird is
  // on the module.
  if (IsActiveOnModule()) RegisterFrameHandler(kBirdFrameMask);
  else UnregisterFrameHandler();
}

// ---- BirdSpawner ----

CRTTIGameScript<BirdSpawner> BirdSpawner::s_RTTI("BirdSpawner", BirdSpawner::kClassId, &BirdSpawner::RegisterFields,
                                                 &EditorRenderableObject::s_RTTI);

void BirdSpawner::RegisterFields() {
  using Self = BirdSpawner;
  RTTIFields<Self> fields(s_RTTI);
  fields.Interface(iact_Invoke::s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  fields.Value<CRTTIFieldInt>(&Self::m_NumberOfBirds, "m_NumberOfBirds", "f:EDIT;d:Number of birds within the flock;");
  fields.Value<CRTTIFieldFloat>(&Self::m_ScaleRandomization, "m_ScaleRandomization", "f:EDIT;d:Scale randomization;");
  fields.Value<CRTTIFieldFloat>(&Self::m_SpeedRandomization, "m_SpeedRandomization", "f:EDIT;d:Speed randomization;");
  fields.Value<CRTTIFieldFloat>(&Self::m_EscapingAcceleration, "m_EscapingAcceleration",
                                "f:EDIT;d:Acceleration for the escaping phase;");
  fields.Value<CRTTIFieldFloat>(&Self::m_Inertia, "m_Inertia", "f:EDIT;d:Inertia parameter for flocking;");
  fields.Value<CRTTIFieldFloat>(&Self::m_Radius, "m_Radius",
                                "f:EDIT;d:Walking radius (should be lower than available (non-occluded) radius);");
  fields.Value<CRTTIFieldBool>(&Self::m_KillOnFlight, "m_KillOnFlight",
                               "f:EDIT;e:CHECKBOX;d:Kill birds after FlyingLifeTime seconds of flight;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&Self::m_FlyingLifeTime, "m_FlyingLifeTime",
                                "f:EDIT;d:Life time for the birds - active if they are flying and KillOnFlight equals "
                                "true;");
  fields.Value<CRTTIFieldFloat>(&Self::m_ModelScale, "m_ModelScale", "f:EDIT;d:Model scale;");
  fields.Value<CRTTIFieldFloat>(&Self::m_ModelHeightBias, "m_ModelHeightBias",
                                "f:EDIT;d:Bias to avoid drawing the model beneath the ground;");
  fields.String<qrv::string, &Self::m_MeshName>("m_MeshName", "f:EDIT;e:BROWSE_FILE;p:all;d:Mesh file;");
  fields.Pointer<WanderingBirdWaypoint>(
            &Self::m_FirstWaypoint, WanderingBirdWaypoint::s_RTTI, "m_FirstWaypoint",
            "f:EDIT;e:BROWSE_OBJECT;c:WanderingBirdWaypoint;d:First waypoint on the flock's escaping route;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

BirdSpawner::BirdSpawner() { editorMeshName = "trackpoint.msh"; }

namespace {
// Centimetres, and centimetres a second: a flock wider, faster or further off
// than a kilometre has left the track.
constexpr float kMaxBirdReach = 100000.0f;
constexpr float kMaxBirdAcceleration = 1.0e6f;
constexpr float kMaxBirdSeconds = 1.0e6f;
constexpr float kMaxBirdScale = 1000.0f;
}  // namespace

// The order matters: values are bounded and heading and goal computed before CreateFlock, because
// each bird copies them in Configure.
void BirdSpawner::OnCreate() {
  EditorRenderableObject::OnCreate();
  using level_values::Bounded;
  m_ScaleRandomization = Bounded(*this, "m_ScaleRandomization", m_ScaleRandomization, 0.0f, 10.0f, 0.2f);
  m_SpeedRandomization = Bounded(*this, "m_SpeedRandomization", m_SpeedRandomization, 0.0f, 10.0f, 0.1f);
  m_EscapingAcceleration =
      Bounded(*this, "m_EscapingAcceleration", m_EscapingAcceleration, 0.0f, kMaxBirdAcceleration, 1000.0f);
  m_Inertia = Bounded(*this, "m_Inertia", m_Inertia, 0.0f, kMaxBirdSeconds, 1.0f);
  // A negative radius is allowed. Place then puts birds on the opposite side of the drawn
  // direction, and CreateFlock uses its absolute value.
  m_Radius = Bounded(*this, "m_Radius", m_Radius, -kMaxBirdReach, kMaxBirdReach, 500.0f);
  m_FlyingLifeTime = Bounded(*this, "m_FlyingLifeTime", m_FlyingLifeTime, 0.0f, kMaxBirdSeconds, 10.0f);
  m_ModelScale = Bounded(*this, "m_ModelScale", m_ModelScale, 0.0f, kMaxBirdScale, 1.0f);
  m_ModelHeightBias = Bounded(*this, "m_ModelHeightBias", m_ModelHeightBias, -kMaxBirdReach, kMaxBirdReach, 5.0f);
  ClearFlag(0x100000u | 0x10000000u);
  m_Heading = GetForwardVector();
  m_Goal = GetWorldPosition() + vec3(0.0f, m_Tuning[kBirdGoalHeight], 0.0f) + m_Heading * m_GoalDistance;
  CreateFlock();
  RegisterFrameHandler(kBirdFrameMask);
  SetMarks(SaveMarks::kSaveable);
  // The flock is made in advance but starts hidden; Start or Toggle brings it out.
  Stop();
  m_Created = true;
}

// Makes all birds at once. A flock too large or reaching past the world is refused whole rather
// than cut down, while a count of zero or less simply runs no loop.
void BirdSpawner::CreateFlock() {
  if (m_NumberOfBirds > kMaxBirds) {
    CrashLogWarning("[BirdSpawner::OnCreate] %s asks for %d birds, more than %d: none made\n", GetName(),
                    m_NumberOfBirds, kMaxBirds);
    return;
  }
  // Birds are placed anywhere within the radius of the spawner: a radius
  // reaching past the world would put them where nothing can be stepped.
  const vec3 at = GetWorldPosition();
  // The sign is dropped so that the edge test covers the full reach: a spawner at x = -900 with
  // radius -500 is tested at 1400.
  const float reach = std::fabs(m_Radius);
  if (!engine::IsWorldCoordinate(std::fabs(at.x) + reach) || !engine::IsWorldCoordinate(std::fabs(at.z) + reach)) {
    CrashLogWarning("[BirdSpawner::OnCreate] %s has a radius of %g, past the world's edge: no birds made\n", GetName(),
                    static_cast<double>(m_Radius));
    return;
  }
  // One draw of the shared stream seeds the flock; the birds draw from their own.
  RuntimeRandStream draws{static_cast<uint32_t>(RuntimeRand())};
  for (int i = 0; i < m_NumberOfBirds; ++i) {
    auto* bird = dynamic_cast<WanderingBird*>(CreateObjectUncreated(&WanderingBird::s_RTTI, nullptr));
    // A failed bird is skipped in both lists, so m_Birds and m_BirdIds keep matching indices.
    if (!bird) continue;
    // Centred on 1: a randomization of 0.1 gives factors from 0.95 to 1.05.
    const float speed = 1.0f + (BirdDraw01(draws) - 0.5f) * m_SpeedRandomization;
    const float scale = (1.0f + (BirdDraw01(draws) - 0.5f) * m_ScaleRandomization) * m_ModelScale;
    // Two draws build one seed per bird. The shift binds tighter than the or, so high 3 and low 5
    // give 3 * 65536 + 5 = 196613.
    const auto high = static_cast<uint32_t>(draws.Next());
    const auto low = static_cast<uint32_t>(draws.Next());
    bird->Configure(*this, speed, scale, high << 16 | low);
    bird->CompleteCreation(false);
    bird->InitObject(nullptr);
    m_Birds.push_back(bird);
    // Kept beside the pointer so OnDestroy can ask whether the bird still lives without touching
    // it.
    m_BirdIds.push_back(bird->GetID());
  }
}

// Brings out one bird, then hides it again if it stands too close to a bird earlier in the list.
void BirdSpawner::ShowBird(size_t index) {
  WanderingBird* bird = m_Birds[index];
  if (!bird) return;
  // A bird already on the module is not landed again, so showing the flock twice does not move it
  // or break off its flight.
  if (!bird->IsActiveOnModule()) {
    bird->ActivateOnModule();
    bird->Land();
  }
  vec3 lo, hi;
  bird->GetMeshExtentsLocal(lo, hi);
  // Twice the largest upper extent of the mesh: extents of 10, 15 and 30 keep birds 60 apart.
  const float reach = 2.0f * std::max({hi.x, hi.y, hi.z});
  // Compares with lower indices only, so the first bird is never hidden here and the later of two
  // crowding birds gives way.
  for (size_t j = 0; j < index; ++j) {
    if (!m_Birds[j]) continue;
    if ((m_Birds[j]->GetWorldPosition() - bird->GetWorldPosition()).Length() < reach) {
      // Not lost for good: the next Start finds the bird off the module and lands it at a newly
      // drawn place.
      bird->DeactivateOnModule();
      break;
    }
  }
}

void BirdSpawner::Start() {
  if (!IsActiveOnModule()) ActivateOnModule();
  // In index order, because ShowBird measures each bird against those before it.
  for (size_t i = 0; i < m_Birds.size(); ++i) ShowBird(i);
}

// Hides the spawner and all birds but deletes none, so Start can show the same flock again.
void BirdSpawner::Stop() {
  DeactivateOnModule();
  for (WanderingBird* bird : m_Birds) {
    if (bird) bird->DeactivateOnModule();
  }
}

void BirdSpawner::Toggle() {
  if (IsActiveOnModule()) {
    DeactivateOnModule();
  } else {
    ActivateOnModule();
  }
  for (size_t i = 0; i < m_Birds.size(); ++i) {
    // The spawner has been switched above, so this reads its new state and brings the birds into
    // line with it.
    if (IsActiveOnModule()) ShowBird(i);
    else if (m_Birds[i]) m_Birds[i]->DeactivateOnModule();
  }
}

// Starts the escape. The timer begins again even if birds are already flying, which gives the
// whole flock a full life time from this call.
void BirdSpawner::Invoke() {
  m_FlightTimer = 0.0f;
  for (WanderingBird* bird : m_Birds) {
    if (bird) bird->TakeOff(m_FirstWaypoint);
  }
}

void BirdSpawner::OnFrame() {
  EditorRenderableObject::OnFrame();
  if (!IsActiveOnModule()) return;
  // Time counts only while at least one shown bird is in flight; a standing or vanished flock
  // leaves the timer alone.
  const bool flying = std::any_of(m_Birds.begin(), m_Birds.end(), [](const WanderingBird* bird) {
    return bird && bird->IsActiveOnModule() && bird->GetState() == WanderingBird::kFlying;
  });
  if (!flying) return;
  m_FlightTimer += GetTimeDelta();
  // Past the life time the whole flock is hidden, birds still standing included. Without
  // m_KillOnFlight the timer runs on with no effect.
  if (m_FlightTimer > m_FlyingLifeTime && m_KillOnFlight) Stop();
}

void BirdSpawner::GetResourcesUsed(qrv::vector<qrv::string>& resources) const { resources.push_back(m_MeshName); }

void BirdSpawner::OnDestroy() {
  // A level going down may have taken the birds first.
  for (size_t i = 0; i < m_Birds.size(); ++i) {
    // The stored ID is looked up first and the pointer only compared, never followed, so a bird
    // already deleted is skipped. The comparison also covers an ID that now belongs to another
    // object.
    IGSObject* live = engine::ObjectManager().FindObjectByID(m_BirdIds[i]);
    if (live && live == static_cast<IGSObject*>(m_Birds[i])) engine::ObjectManager().DeleteObject(m_Birds[i]);
  }
  m_Birds.clear();
  m_BirdIds.clear();
  EditorRenderableObject::OnDestroy();
}

// Holds the flock's settings and references to the birds; each bird's own state is written by
// WanderingBird::Save.
void BirdSpawner::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  EditorRenderableObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  WriteTuning(out, m_Tuning, {0, 1, 2, 3, 4, 5, 6});
  out->WriteFloat(m_Inertia);
  out->WriteFloat(m_Radius);
  WriteTuning(out, m_Tuning, {8, 9});
  out->WriteInt(m_NumberOfBirds);
  out->WriteFloat(m_ModelHeightBias);
  out->WriteString(m_MeshName.c_str());
  out->WriteFloat(m_ModelScale);
  WriteTuning(out, m_Tuning, {7});
  out->WriteBool(m_KillOnFlight);
  out->WriteFloat(m_FlyingLifeTime);
  out->WriteFloat(m_EscapingAcceleration);
  WriteTuning(out, m_Tuning, {10, 11});
  out->WriteFloat(m_GoalDistance);
  out->WriteVec3(m_Goal);
  // The count goes before the references so Load knows how many to read; null birds are counted as
  // well.
  out->WriteInt(static_cast<int32_t>(m_Birds.size()));
  for (WanderingBird* bird : m_Birds) SgSaveObjectRef(&chunk, bird);
  // Past the layout above, so a flock loaded in flight still vanishes on time.
  out->WriteFloat(m_FlightTimer);
}

void BirdSpawner::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  EditorRenderableObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  ReadTuning(in, m_Tuning, {0, 1, 2, 3, 4, 5, 6});
  m_Inertia = in->ReadFloat();
  m_Radius = in->ReadFloat();
  ReadTuning(in, m_Tuning, {8, 9});
  m_NumberOfBirds = in->ReadInt();
  m_ModelHeightBias = in->ReadFloat();
  m_MeshName = in->ReadString().c_str();
  m_ModelScale = in->ReadFloat();
  ReadTuning(in, m_Tuning, {7});
  m_KillOnFlight = in->ReadBool();
  m_FlyingLifeTime = in->ReadFloat();
  m_EscapingAcceleration = in->ReadFloat();
  ReadTuning(in, m_Tuning, {10, 11});
  m_GoalDistance = in->ReadFloat();
  m_Goal = in->ReadVec3();
  const int32_t count = in->ReadInt();
  // A count no flock can have is damage: the birds stay as they are.
  if (count < 0 || count > kMaxBirds) return;
  std::vector<WanderingBird*> birds;
  // A reference that is missing or of another class stays in the list as null, which is why the
  // loops over m_Birds test each entry.
  for (int32_t i = 0; i < count; ++i) birds.push_back(dynamic_cast<WanderingBird*>(SgLoadObjectRef(&chunk)));
  m_Birds = birds;
  // A chunk without the timer keeps the present value.
  if (in->DataRemaining() > 0) m_FlightTimer = in->ReadFloat();
  m_BirdIds.clear();
  // Rebuilt from the loaded pointers to keep indices matching. The 0 for a null bird is harmless,
  // since OnDestroy deletes only when a live object equals the stored pointer.
  for (WanderingBird* bird : m_Birds) m_BirdIds.push_back(bird ? bird->GetID() : 0);
}
