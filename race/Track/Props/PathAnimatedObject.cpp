/*
 * Moves a model along a linked chain of PathNodes, steering towards one target node at a time and
 * blending its speed towards that node's. Start picks the first target; Step then detects arrival,
 * runs the node's actions, chooses the next target, and passes the new heading to Orient and the
 * new position to Place. Nodes hold only data: links, speed, rotation and a cached orientation.
 * The editor preview drives the same Step in simulated mode, without actions. Saves carry the
 * links, the motion state and the start transform.
 */
#include "race/Track/Props/PathAnimatedObject.h"

#include <algorithm>
#include <cmath>

#include "foundation/Math/Matrix.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/world_limits.h"
#include "platform/filesystem/crash_log.h"

namespace {

// Start and Load both register with this mask, so a loaded object gets its frames as a started one
// does.
constexpr uint32_t kPathFrameMask = 0x200000u;
// Scales both the turn towards the target and the speed blend in Step, per second of frame time.
constexpr float kSteerRate = 2.5f;
// Serves as the threshold below which a vector has no direction, and as the floor for divisors in
// Step.
constexpr float kZeroLength = 0.00001f;

vec4 NormalizedQuat(const vec4& q) {
  const double length = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                                  static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w);
  // A quaternion of no length becomes the identity, which avoids a division by zero.
  if (length < 1e-12) return {0.0f, 0.0f, 0.0f, 1.0f};
  return q * static_cast<float>(1.0 / length);
}

// a ⊗ b: b's turn first, then a's.
vec4 QuatProduct(const vec4& a, const vec4& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

vec4 OrientationOf(const mtx43& world) {
  vec4 rotation;
  world.DecomposeQuaternion(nullptr, &rotation, nullptr);
  return NormalizedQuat(rotation);
}

// Saves store a rotation as axis, then angle in radians. ReadAxisAngle has to read them in the
// same order.
void WriteAxisAngle(ISGChunk* out, vec4 q) {
  vec3 axis;
  float angle = 0.0f;
  QuaternionToAxisAngle(q, axis, angle);
  out->WriteVec3(axis);
  out->WriteFloat(angle);
}

vec4 ReadAxisAngle(ISGChunk* in) {
  const vec3 axis = in->ReadVec3();
  const float angle = in->ReadFloat();
  // A quaternion holds half the angle: a turn of pi about (0, 1, 0) comes back as about (0, 1, 0,
  // 0).
  const float s = std::sin(angle / 2.0f);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2.0f)};
}

bool IsFiniteQuat(const vec4& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A way of travel is a unit vector; a little slack for rounding.
bool IsSavedDirection(const vec3& v) { return engine::IsWorldVector(v) && v.Length() <= 1.01f; }

bool IsNearlyZero(const vec3& v) {
  return std::fabs(v.x) < kZeroLength && std::fabs(v.y) < kZeroLength && std::fabs(v.z) < kZeroLength;
}

}  // namespace

// ---- PathNode ----

// Centimetres a second: 3,600 km/h.
constexpr float kMaxSpeedAtNode = 100000.0f;

CRTTIGameScript<PathNode> PathNode::s_RTTI("PathNode", PathNode::kClassId, &PathNode::RegisterFields,
                                           &EditorRenderableObject::s_RTTI);

void PathNode::RegisterFields() {
  RTTIFields<PathNode> fields(s_RTTI);
  // The two links are independent fields: forward travel follows m_Next and backward travel
  // m_Previous. A path used both ways needs both filled in.
  fields.Pointer<PathNode>(&PathNode::m_Next, s_RTTI, "m_Next",
                           "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:PathNode;d:Next PathNode on path;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointer<PathNode>(&PathNode::m_Previous, s_RTTI, "m_Previous",
                           "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:PathNode;d:Previous PathNode on path;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldFloat>(&PathNode::m_SpeedAtNode, "m_SpeedAtNode",
                                "f:EDIT;e:EDIT;c:PathNode;d:Speed that the object will have when reaching this "
                                "PathNode;");
  fields.Pointers<ActionList, Action>(&PathNode::m_OnReach, Action::s_RTTI, "m_OnReach",
                                      "f:EDIT;e:EXPANDABLE;c:PathNode;d:Actions preformed when object has reached "
                                      "this PathNode;");
  // The value is in degrees; Orient converts it to radians.
  fields.Value<CRTTIFieldFloat>(&PathNode::m_RotationSpeed, "m_RotationSpeed",
                                "f:EDIT;e:EDIT;c:ROTATION;d:Rotation speed in angles per second;");
  // The axis may have any length, since Orient normalises a copy of it.
  fields.Value<CRTTIFieldVec3>(&PathNode::m_RotationAxis, "m_RotationAxis", "f:EDIT;c:ROTATION;d:Rotation axis;");
  fields.Value<CRTTIFieldBool>(&PathNode::m_IsRotationEnabled, "m_IsRotationEnabled",
                               "f:EDIT;e:CHECKBOX;c:ROTATION;d:Constant rotation for objects reaching this PathNode;")
      .Compress<bool>(4, false, true, 2, "bool");
}

PathNode::PathNode() { editorMeshName = "helper_object.msh"; }

// Nodes are inert data in the game: only the objects travelling them move.
void PathNode::OnCreate() {
  EditorRenderableObject::OnCreate();
  ClearFlag(0x100000u | 0x10000000u);
  const bool editor = g_pGame && g_pGame->IsGameInEditor();
  // In the game a node leaves the module's active objects, unless debug visualisation brings it
  // back below so that it can be seen.
  if (!editor) DeactivateOnModule();
  const auto* game = dynamic_cast<const Game*>(g_pGame);
  if (game && game->IsDebugVisualisation()) {
    g_pGame->SetRenderDebugVis(true);
    if (!editor) {
      ActivateOnModule();
      ClearFlag(0x1u);
    }
  }
  RefreshOrientation();
  // Objects move at the node's speed each frame; a speed that is not finite
  // or beyond any that is ridden flings them out of the world in one step.
  if (!std::isfinite(m_SpeedAtNode) || std::fabs(m_SpeedAtNode) > kMaxSpeedAtNode) {
    // The limit applies to both signs, and a speed exactly at the limit passes.
    CrashLogWarning("[PathNode::OnCreate] %s has a speed of %g: it stands still\n", GetName(),
                    static_cast<double>(m_SpeedAtNode));
    m_SpeedAtNode = 0.0f;
  }
}

void PathNode::OnCreateEditor() {
  EditorRenderableObject::OnCreateEditor();
  SetWorldMatrix(GetWorldMatrix());
  RefreshOrientation();
}

// The orientation is a cached copy that travelling objects slerp to or restart with. It has to be
// refreshed whenever the node is turned.
void PathNode::RefreshOrientation() { m_Orientation = OrientationOf(GetWorldMatrix()); }

// A copy made while laying out a path continues it from its source.
void PathNode::OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) {
  auto* from = dynamic_cast<PathNode*>(source);
  // The notice may concern another copy; only the copy itself relinks.
  if (!from || copy != this) return;
  // With the flag set, the copy stands alone and the source's link is untouched.
  if (flag) {
    m_Next = nullptr;
    return;
  }
  // Inserts the copy after its source: cloning A in A→B gives A→copy→B. The copy must take the old
  // link before the source's is overwritten. Both nodes changed, so both are marked for saving.
  m_Next = from->m_Next;
  from->m_Next = this;
  EditorMarkAttributeToSave("m_Next");
  from->EditorMarkAttributeToSave("m_Next");
}

void PathNode::OnEditorObjectAdd(IGSObject* added, bool flag) {
  (void)flag;
  if (!dynamic_cast<PathNode*>(added)) return;
  SetWorldMatrix(GetWorldMatrix());
  RefreshOrientation();
}

// ---- PathAnimatedObject ----

CRTTIGameScript<PathAnimatedObject> PathAnimatedObject::s_RTTI("PathAnimatedObject", PathAnimatedObject::kClassId,
                                                               &PathAnimatedObject::RegisterFields,
                                                               &ModelObject::s_RTTI);

void PathAnimatedObject::RegisterFields() {
  using Self = PathAnimatedObject;
  RTTIFields<Self> fields(s_RTTI);
  fields.Interface(iact_Invoke::s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  fields.Value<CRTTIFieldBool>(&Self::m_IsFacing, "m_IsFacing", "f:EDIT;e:CHECKBOX;d:Face the movement direction;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&Self::m_IsAnimated, "m_IsAnimated", "f:EDIT;e:CHECKBOX;d:Enable animations;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&Self::m_IsBackwards, "m_IsBackwards", "f:EDIT;e:CHECKBOX;d:Move backwards;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Pointer<PathNode>(&Self::m_FirstWaypoint, PathNode::s_RTTI, "m_FirstWaypoint",
                           "f:EDIT;e:BROWSE_OBJECT;c:PathNode;d:First of the waypoints guiding the object movement;")
      .Compress<int>(1, -1, 1000, 0, "int");
  // This choice matters only at the end of the chain, where Step branches on it.
  fields.EnumValue(&Self::m_State, "m_State", "f:EDIT;e:COMBO;d:Type of movement;",
                   {{EPathObjectState::Looped, "EPathObjectState::Looped", "Looped"},
                    {EPathObjectState::LoopedWithRestart, "EPathObjectState::LoopedWithRestart", "LoopedWithRestart"},
                    {EPathObjectState::Single, "EPathObjectState::Single", "Single"},
                    {EPathObjectState::SingleAndDie, "EPathObjectState::SingleAndDie", "SingleAndDie"}});
  fields.Value<CRTTIFieldBool>(&Self::m_IsTesting, "m_IsTesting", "f:EDIT;e:CHECKBOX;c:TEST;")
      .Compress<bool>(4, false, true, 2, "bool");
}

// Stopped and out of the frame until a level action starts it.
void PathAnimatedObject::OnCreate() {
  ModelObject::OnCreate();
  // Finds the last node, which Start needs for backward travel, and deactivates the object if it
  // is active.
  ResetPath();
  SetGSOFlags(1);
  ReadStartTransform();
  // Where it travels and how it is turned go into saved games.
  SetMarks(SaveMarks::kSaveable);
}

void PathAnimatedObject::ReadStartTransform() {
  const mtx43 world = GetWorldMatrix();
  // Row 3 of the matrix is the position. Scale is kept apart because Place builds its matrix from
  // rotation and position alone.
  m_StartPosition = world.GetRow(3);
  m_StartOrientation = OrientationOf(world);
  m_StartScale = GetLocalScale();
}

// A→B→C and the closed A→B→C→A both give C, and an empty path gives null. The chain must end in
// null or close on the first node, as those are the only two stops of this walk.
PathNode* PathAnimatedObject::FindLastNode() const {
  PathNode* last = m_FirstWaypoint;
  // A chain closed on itself has no end: its last node is the one before the first.
  for (PathNode* node = m_FirstWaypoint; node && node->m_Next && node->m_Next != m_FirstWaypoint;) {
    node = node->m_Next;
    last = node;
  }
  return last;
}

bool PathAnimatedObject::IsOnChain(const PathNode* wanted) const {
  for (const PathNode* node = m_FirstWaypoint; node; node = node->m_Next) {
    // Only pointers are compared and the wanted node is never read. A null node is on no chain.
    if (node == wanted) return true;
    if (node->m_Next == m_FirstWaypoint) break;
  }
  return false;
}

bool PathAnimatedObject::IsChainEnd(const PathNode* node) const {
  // On a closed chain the last node still has a next one, so it is recognised by m_LastNode.
  // Travelling backwards, the first node is the end.
  return m_IsBackwards ? node == m_FirstWaypoint : (!node->m_Next || node == m_LastNode);
}

// A direction of no length keeps the one the object already has.
void PathAnimatedObject::AimAt(const vec3& from, const PathNode* node) {
  if (!node) return;
  vec3 towards = node->GetWorldPosition() - from;
  if (towards.Normalize() > kZeroLength) m_Direction = towards;
}

void PathAnimatedObject::ResetPath() {
  m_LastNode = FindLastNode();
  Stop();
}

// Sets off from wherever the object stands, with its start orientation; the position is not reset.
// An empty path gives a null target, and Step then does nothing.
void PathAnimatedObject::Start() {
  if (!IsActiveOnModule()) ActivateOnModule();
  RegisterFrameHandler(kPathFrameMask);
  m_Orientation = m_StartOrientation;
  m_Target = m_IsBackwards ? m_LastNode : m_FirstWaypoint;
  AimAt(GetWorldPosition(), m_Target);
  m_Running = true;
}

void PathAnimatedObject::Stop() {
  // An object that is already inactive is left as it is, with m_Running unchanged.
  if (!IsActiveOnModule()) return;
  m_Running = false;
  DeactivateOnModule();
}

void PathAnimatedObject::Toggle() {
  if (IsActiveOnModule()) {
    Stop();
  } else {
    Start();
  }
}

// Sets only the flag: it neither activates the object nor picks a target, and Step still returns
// while m_Target is null.
void PathAnimatedObject::Invoke() { m_Running = true; }

void PathAnimatedObject::OnDeactivateOnModule() {
  ModelObject::OnDeactivateOnModule();
  // Drops the handler that Start registered; Start registers it anew each time.
  UnregisterFrameHandler();
}

void PathAnimatedObject::Place(const vec3& position) {
  mtx43 world;
  world.FromQuaternion(NormalizedQuat(m_Orientation));
  world.SetRow(3, position);
  SetWorldMatrix(world);
  // The matrix above carries no scale, so the scale is put back after it is set.
  SetLocalScale(m_StartScale);
}

void PathAnimatedObject::RestartFromOtherEnd() {
  PathNode* end = OtherEnd();
  if (!end) return;
  // An end node with no next becomes its own target. If the end is A in A→B→C, the object is put
  // on A and heads for B at A's speed.
  m_Target = end->m_Next ? end->m_Next : end;
  AimAt(end->GetWorldPosition(), m_Target);
  // Has to be set before Place, which builds the matrix from m_Orientation.
  m_Orientation = end->GetOrientation();
  m_Speed = end->m_SpeedAtNode;
  Place(end->GetWorldPosition());
}

void PathAnimatedObject::Step(bool simulated) {
  if (!m_Running || m_Finished || !m_Target) return;
  // The rest of this step keeps steering by the node it began with, even when m_Target changes
  // below; the new target counts from the next step.
  PathNode* target = m_Target;
  // Nodes can be turned while the preview runs, so their cached orientation is renewed here.
  if (simulated) target->RefreshOrientation();
  const vec3 position = GetWorldPosition();
  vec3 towards = target->GetWorldPosition() - position;
  const float dist = towards.Length();
  if (dist > kZeroLength) towards = towards * (1.0f / dist);
  else towards = m_Direction;  // standing on the node: no way to turn to
  if (dist < kReachDistance) {
    // Actions run on arrival, before the next target is chosen, and never in the preview.
    if (!simulated) RunActionChain(target->m_OnReach);
    if (IsChainEnd(target)) {
      switch (m_State) {
        case EPathObjectState::Looped:
          m_Target = OtherEnd();
          break;
        case EPathObjectState::Single:
          m_Finished = true;
          break;
        case EPathObjectState::SingleAndDie:
          m_Finished = true;
          // The preview skips this, because it must stay active to play again.
          if (!simulated) Stop();
          break;
        case EPathObjectState::LoopedWithRestart:
          RestartFromOtherEnd();
          // The object has already been placed on the other end. Going on would move it back near
          // the position read at the top.
          return;
      }
    } else {
      // A missing link leaves the target null, and the following steps return at once.
      m_Target = m_IsBackwards ? target->m_Previous : target->m_Next;
    }
  }
  const float dt = static_cast<float>(GetTimeDelta());
  // Steering tightens as the node gets near. At speed 500 and distance 100, k is 5, and a frame of
  // 0.02 s turns a quarter of the way (0.02 * 5 * 2.5). At distance 2000, k is held at 1 and the
  // share is 0.05.
  const float k = std::clamp(m_Speed / std::max(dist, kZeroLength), 1.0f, 1000.0f);
  const float t = std::clamp(dt * k * kSteerRate, 0.0f, 1.0f);
  vec3 direction = vec3::InterpolateDirection(m_Direction, towards, t);
  // If the blended direction has no length, the old one is kept.
  if (direction.Normalize() <= kZeroLength) direction = m_Direction;
  const float half = (m_Speed + target->m_SpeedAtNode) / 2.0f;
  // The node's speed weighs more the closer it is, by the square of average speed over distance.
  // At speed 100, node speed 300 and distance 400, w is (200 / 400)² = 0.25; a 0.02 s frame blends
  // 0.0125, giving 102.5 on a straight course.
  const float w = std::clamp(half * half / std::max(dist * dist, kZeroLength), 0.001f, 1.0f);
  const float blend = w * dt * kSteerRate;
  // The dot product makes turning cost speed: a 60 degree change of heading in one step halves it.
  // It compares the old heading with the new, so m_Direction may only be updated afterwards.
  m_Speed = Dot(m_Direction, direction) * (m_Speed * (1.0f - blend) + target->m_SpeedAtNode * blend);
  const vec3 moved = position + direction * (dt * m_Speed);
  m_Direction = direction;
  // Orient reads the new m_Direction and Place reads the m_Orientation that Orient leaves, so this
  // order matters.
  Orient(*target, position, moved, dt);
  Place(moved);
}

// Applies one of three rules in order of precedence: the target node's constant rotation, facing
// the way of travel, or an even turn to the node's orientation.
void PathAnimatedObject::Orient(const PathNode& target, const vec3& oldPosition, const vec3& newPosition, float dt) {
  if (target.m_IsRotationEnabled) {
    vec3 axis = target.m_RotationAxis;
    axis.Normalize();
    const float angle = dt * target.m_RotationSpeed * 3.14159265358979f / 180.0f;
    // The small turn is applied after the present orientation, so the axis is a world axis. At 90
    // degrees per second, a 0.02 s frame turns 1.8 degrees.
    m_Orientation = QuatProduct(NormalizedQuat(QuaternionFromAxisAngle(axis, angle)), m_Orientation);
  } else if (m_IsFacing) {
    vec3 up(0.0f, 1.0f, 0.0f);
    // Moving straight up or down is parallel to the usual up vector and would leave the facing
    // undefined, so a perpendicular one is used.
    if (IsNearlyZero(Cross(m_Direction, up))) up = GetPerpendicular(m_Direction);
    mtx43 facing;
    facing.SetFromDirectionUp(m_Direction, up, vec3());
    m_Orientation = facing.ToQuaternion();
  } else {
    // On the node itself the turn is complete: there is nothing left to share out.
    const float left = (target.GetWorldPosition() - oldPosition).Length();
    // Each step turns by the share of the remaining way it covers: 10 of 40 units gives a quarter,
    // the next 10 of 30 gives a third of what is left. The turn is thus spread evenly and ends at
    // the node.
    const float f = left > kZeroLength ? std::clamp((newPosition - oldPosition).Length() / left, 0.0f, 1.0f) : 1.0f;
    m_Orientation = QuaternionSlerp(m_Orientation, target.GetOrientation(), f);
  }
  // Renormalised every step so that rounding does not build up over repeated products.
  m_Orientation = NormalizedQuat(m_Orientation);
}

// ---- Editor preview ----

void PathAnimatedObject::PutBackToStart() {
  m_Orientation = m_StartOrientation;
  Place(m_StartPosition);
}

void PathAnimatedObject::ResetPreview() {
  // Takes the present pose as the new start, so an object moved by the preview must be put back
  // before this is called.
  ReadStartTransform();
  m_LastNode = FindLastNode();
  m_Target = m_IsBackwards ? m_LastNode : m_FirstWaypoint;
  AimAt(GetWorldPosition(), m_Target);
  m_Orientation = m_StartOrientation;
  m_Running = true;
  m_Finished = false;
}

void PathAnimatedObject::OnUpdateEditorAttributes() {
  ModelObject::OnUpdateEditorAttributes();
  // When testing is first switched on, the object stands where the designer left it, so nothing is
  // put back.
  if (m_IsTesting && !m_TestRunning) {
    ResetPreview();
    m_TestRunning = true;
  } else if (m_IsTesting) {
    // An edit during the test restarts the preview from the stored start. Without this step the
    // pose reached midway would become the new start.
    PutBackToStart();
    ResetPreview();
  } else if (m_TestRunning) {
    PutBackToStart();
    ResetPreview();
    m_TestRunning = false;
  }
}

void PathAnimatedObject::OnTestEditor() {
  if (!m_IsTesting) return;
  // The path can be edited while the preview runs. If the first node is gone, or the last node or
  // the target no longer fits the chain, the preview starts over.
  if (!m_FirstWaypoint || !IsOnChain(m_LastNode) || !IsOnChain(m_Target) || m_LastNode != FindLastNode()) {
    PutBackToStart();
    ResetPreview();
  }
  // Six full steps per call play the preview faster than one step per call would.
  for (int i = 0; i < 6; ++i) Step(true);
  // Once finished, the preview returns to the start and plays again.
  if (!m_Finished) return;
  PutBackToStart();
  ResetPreview();
}

// ---- Saves ----

void PathAnimatedObject::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  // Load reads these values back in the same order, so a change here needs the same change there.
  SgSaveObjectRef(&chunk, m_FirstWaypoint);
  SgSaveObjectRef(&chunk, m_LastNode);
  SgSaveObjectRef(&chunk, m_Target);
  ISGChunk* out = chunk.GetChunk();
  out->WriteFloat(m_Speed);
  out->WriteVec3(m_Direction);
  WriteAxisAngle(out, m_Orientation);
  out->WriteBool(m_Running);
  out->WriteBool(m_IsFacing);
  out->WriteBool(m_IsBackwards);
  out->WriteVec3(m_StartPosition);
  WriteAxisAngle(out, m_StartOrientation);
  out->WriteVec3(m_StartScale);
}

void PathAnimatedObject::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  // A reference to anything but a PathNode becomes null, and a null target keeps Step from moving
  // the object.
  m_FirstWaypoint = dynamic_cast<PathNode*>(SgLoadObjectRef(&chunk));
  m_LastNode = dynamic_cast<PathNode*>(SgLoadObjectRef(&chunk));
  m_Target = dynamic_cast<PathNode*>(SgLoadObjectRef(&chunk));
  ISGChunk* in = chunk.GetChunk();
  // The values go into locals first, so a bad number never reaches the fields that move the
  // object.
  const float speed = in->ReadFloat();
  const vec3 direction = in->ReadVec3();
  const vec4 orientation = ReadAxisAngle(in);
  const bool running = in->ReadBool();
  const bool facing = in->ReadBool();
  const bool backwards = in->ReadBool();
  const vec3 startPosition = in->ReadVec3();
  const vec4 startOrientation = ReadAxisAngle(in);
  const vec3 startScale = in->ReadVec3();
  // The speed moves the object every frame and the rest places it: a damaged
  // or forged save would fling it out of the world, so the whole save is refused.
  if (!std::isfinite(speed) || std::fabs(speed) > kMaxSpeedAtNode || !IsSavedDirection(direction) ||
      !IsFiniteQuat(orientation) || !IsFiniteQuat(startOrientation) || !engine::IsWorldVector(startPosition) ||
      !engine::IsWorldVector(startScale)) {
    CrashLogWarning("[PathAnimatedObject::Load] %s: saved speed %g or placement out of range\n", GetName(),
                    static_cast<double>(speed));
    SgController::GetInstance().NoteRecordFailure();
    return;
  }
  m_Speed = speed;
  m_Direction = direction;
  m_Orientation = orientation;
  m_Running = running;
  m_IsFacing = facing;
  m_IsBackwards = backwards;
  m_StartPosition = startPosition;
  m_StartOrientation = startOrientation;
  m_StartScale = startScale;
  m_Finished = false;
  // The handler registration is not in the chunk. An object active at this point needs it here,
  // because Start is not called.
  if (IsActiveOnModule()) RegisterFrameHandler(kPathFrameMask);
}
