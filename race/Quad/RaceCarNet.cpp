/*
 * Keeps a quad in step across a network game. CollectReplicatedState packs the chassis body's
 * motion and the rider's inputs; on a copy, ApplyReplicatedState stores what arrives, and the
 * first state places the copy outright. From then on each physics pre-step steers the body toward
 * the latest stored state by setting its velocities. A copy far from the camera loses its
 * collisions and is snapped into place when it comes near again. Race events run through the base
 * class, and the owner alone reports them to the player record.
 */
#include "race/Quad/RaceCarNet.h"
#include "race/Track/Sensors/TrackAreas.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/GameModes/RaceModeFaces.h"

CRTTIGameScript<RaceCarNet> RaceCarNet::s_RTTI("RaceCarNet", RaceCarNet::kClassId, &NoRTTIFields, &RaceCar::s_RTTI);

namespace race_car_net {
constexpr float kDegreesPerRadian = 57.29578f;
// The angular gap is closed in a tenth of a second.
constexpr float kCloseRate = 0.17453294f;
constexpr float kAngularSpeedCap = 30.0f;
constexpr float kTeleportLift = 100.0f;
constexpr int kHighlighterKey = 8;

bool Finite(const vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Angles in degrees of a rotation, the x angle from the negated second row's
// first element; all three negated.
vec3 DecomposeDelta(const mtx43& m) {
  // Rounding can push the element just past 1, where asin would give NaN.
  const float s = std::clamp(-m.m[1][0], -1.0f, 1.0f);
  const float z = std::asin(s);
  float x = 0.0f, y = 0.0f;
  // Near 90 degrees x and y turn about the same axis, so x takes the whole turn and y stays zero.
  // asin keeps z within 90 degrees either way, so the cosine needs no fabs.
  if (std::cos(z) < 1e-10f) {
    x = std::atan2(-m.m[2][1], m.m[2][2]);
  } else {
    x = std::atan2(m.m[1][2], m.m[1][1]);
    y = std::atan2(m.m[2][0], m.m[0][0]);
  }
  return vec3(-x, -y, -z) * kDegreesPerRadian;
}

// The first view that has a camera decides; in a level with several views, distance is measured
// from that one.
IBaseCamera* ViewCamera(const ILevel* level) {
  if (!level) return nullptr;
  for (int view = 0; view < level->GetViewCount(); ++view) {
    if (IBaseCamera* camera = level->GetViewCamera(view)) return camera;
  }
  return nullptr;
}
}  // namespace race_car_net

// One highlighter is shared by all quads, so the pointer lives outside the class.
IGSObject*& RaceCarNetHighlighter() {
  static IGSObject* highlighter = nullptr;
  return highlighter;
}

int& RaceCarNetHighlighterId() {
  static int id = 0;
  return id;
}

// A single NaN or infinity rejects the whole state, before ApplyReplicatedState has changed
// anything.
bool RaceCarNetState::IsFinite() const {
  for (const auto& row : transform.m) {
    for (float value : row) {
      if (!std::isfinite(value)) return false;
    }
  }
  return race_car_net::Finite(linearVelocity) && race_car_net::Finite(angularVelocity) && std::isfinite(throttle) &&
         std::isfinite(brake) && std::isfinite(steering) && std::isfinite(pressure);
}

RaceCarNet::RaceCarNet() {
  // In a network game the race car draws its own wheel effects and tracks.
  if (g_pGame && g_pGame->IsNetGame()) {
    m_bWheelEffectsOff = true;
    m_bTracksOff = true;
  }
}

// Null without a player, and also when the player object does not carry the record interface, so
// callers test the result.
IRaceCarNetRecord* RaceCarNet::GetNetRecord() const { return dynamic_cast<IRaceCarNetRecord*>(m_NetPlayer); }

void RaceCarNet::OnCreate() {
  RaceCar::OnCreate();
  // The vehicle's motion crosses the network inside the player record only.
  EnablePositionNativeReplication(m_NativePositionReplication);
  // The next state to arrive places the vehicle outright again.
  m_HasReplicatedState = false;
}

void RaceCarNet::OnDestroy() {
  // Each goes by the id it was made under: a level going away may have
  // deleted it first.
  auto& manager = engine::ObjectManager();
  if (IGSObject* phantom = m_PhantomId > 0 ? manager.FindObjectByID(m_PhantomId) : nullptr) manager.DeleteObject(phantom);
  m_Phantom = nullptr;
  m_PhantomId = 0;
  if (IGSObject* highlighter = RaceCarNetHighlighterId() > 0 ? manager.FindObjectByID(RaceCarNetHighlighterId()) : nullptr) {
    manager.DeleteObject(highlighter);
  }
  RaceCarNetHighlighter() = nullptr;
  RaceCarNetHighlighterId() = 0;
  RaceCar::OnDestroy();
}

void RaceCarNet::OnODEPreStep(float step) {
  RaceCar::OnODEPreStep(step);
  // Runs after the base pre-step so that the velocities set here are the ones left standing.
  // Before the first state there is nothing to steer toward, and the owner's own quad is left to
  // its physics.
  if (m_HasReplicatedState && !IsNetOwner()) UpdateNetPosition();
}

bool RaceCarNet::OnInputKey(int key, bool pressed) {
  // The base sees the key first and its answer is returned unchanged, so creating the highlighter
  // does not mark the key as used.
  const bool used = RaceCar::OnInputKey(key, pressed);
  if (g_DeveloperOptions.EnableDebugKeys && pressed && key == race_car_net::kHighlighterKey) CreateHighlighter();
  return used;
}

void RaceCarNet::CreateHighlighter() {
  IGSObject*& highlighter = RaceCarNetHighlighter();
  if (highlighter) return;
  CRTTI* record = FindGameClass("DebugHighlighter");
  highlighter = record ? CreateObject(record, false, nullptr) : nullptr;
  if (!highlighter) return;
  RaceCarNetHighlighterId() = highlighter->GetID();
  highlighter->ActivateOnModule();
  PlaceDebugHighlighter(dynamic_cast<IControlObject*>(highlighter), GetWorldPosition(), GetForwardVector());
}

// The first call builds the phantom from this vehicle; later calls flip its rendering and keep the
// object.
void RaceCarNet::TogglePhantom() {
  if (!g_DeveloperOptions.EnableDebugKeys || IsNetOwner()) return;
  if (!m_Phantom) {
    CRTTI* record = FindGameClass("CarPhantom");
    m_Phantom = record ? CreateObject(record, true, nullptr) : nullptr;
    m_PhantomId = m_Phantom ? m_Phantom->GetID() : 0;
    if (auto* phantom = dynamic_cast<IRaceCarPhantom*>(m_Phantom)) phantom->InitFromVehicle(this);
    return;
  }
  if (auto* model = dynamic_cast<IModelObject*>(m_Phantom)) model->EnableRendering(!model->IsRenderable());
}

// ---- race events ----

std::wstring RaceCarNet::GetRacerName() const {
  if (const IRaceCarNetRecord* record = GetNetRecord()) return record->GetRecordNick();
  return RaceCar::GetRacerName();
}

// A quad without a network player counts as owned, so outside a network game it drives itself.
bool RaceCarNet::IsNetOwner() { return !m_NetPlayer || m_NetPlayer->GetNetIsOwner(); }

void RaceCarNet::SetFinishTime(float time) {
  IRaceCarNetRecord* record = GetNetRecord();
  // Limited to the owner so that the copies on other machines do not report the same finish again.
  if (record && IsNetOwner()) record->SendEndRaceTime(time);
  RaceCar::SetFinishTime(time);
}

void RaceCarNet::Die() {
  RaceCar::Die();
  SendDeath();
}

void RaceCarNet::Wreck(bool explode) {
  RaceCar::Wreck(explode);
  SendDeath();
}

void RaceCarNet::SendDeath() {
  IRaceCarNetRecord* record = GetNetRecord();
  // Die and Wreck call this after their base versions, so IsDead() reports the state those left
  // behind.
  if (record && IsNetOwner()) record->SendCrash(IsDead());
}

void RaceCarNet::RespawnAt(const vec3& point, const vec3& forward) {
  RaceCar::RespawnAt(point, forward);
  // The owner's state starts crossing once the race has placed the racer.
  if (IsNetOwner()) m_ReplicatePhysics = true;
}

// Standing on its start slot, the owner's quad is ready to race: the server
// waits for every player's ready flag before it counts the race down.
void RaceCarNet::OnPlaced() {
  RaceCar::OnPlaced();
  if (IsNetOwner()) m_ReplicatePhysics = true;
}

// True while the record still points at this vehicle, compared by id. Otherwise the link is
// dropped, and the nick has to be copied before that because GetRacerName reads it through the
// record.
bool RaceCarNet::CheckNetPlayer() {
  const IRaceCarNetRecord* record = GetNetRecord();
  if (!record) return false;
  const IGSObject* vehicle = record->GetRecordVehicle();
  if (vehicle && vehicle->GetID() == GetID()) return true;
  // The player has gone: the racer keeps the name it raced under.
  SetDriverName(record->GetRecordNick());
  m_NetPlayer = nullptr;
  return false;
}

// ---- collisions of a far copy ----

void RaceCarNet::DisableCollisions() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  // UpdateNetPosition calls this on each step while the copy is far; storing again would overwrite
  // the saved values with the zeros set below.
  if (!m_CollisionsStored) {
    m_StoredCategory = bind->GetCollisionCategory();
    m_StoredMask = bind->GetCollisionMask();
    m_CollisionsStored = true;
  }
  bind->SetCollisionCategory(0);
  bind->SetCollisionMask(0);
}

void RaceCarNet::RestoreCollisions() {
  if (!HasPhysicsBind() || !m_CollisionsStored) return;
  OdePhysicsBind()->SetCollisionCategory(m_StoredCategory);
  OdePhysicsBind()->SetCollisionMask(m_StoredMask);
  // Lets the next DisableCollisions store the values then in force.
  m_CollisionsStored = false;
}

// ---- the state exchange ----

void RaceCarNet::CollectReplicatedState(RaceCarNetState& out) {
  if (HasPhysicsBind()) {
    IOdePhysicsBind* bind = OdePhysicsBind();
    out.transform = bind->GetBodyTransform(m_hChassisBody);
    // The position is read separately and written into row 3, so that the transform carries both
    // rotation and place.
    out.transform.SetRow(3, bind->GetBodyPosition(m_hChassisBody));
    out.linearVelocity = bind->GetBodyVelocity(m_hChassisBody);
    out.angularVelocity = bind->GetBodyAngularVelocity(m_hChassisBody);
  }
  out.throttle = GetThrottle();
  out.brake = GetBrake();
  out.steering = GetSteerInput();
  out.pressure = GetLeanInput();
  out.nitro = IsNitroActive() ? 1 : 0;
}

bool RaceCarNet::ApplyReplicatedState(const RaceCarNetState& state) {
  if (!state.IsFinite()) return false;
  m_ReplicatedTransform = state.transform;
  m_ReplicatedLinearVelocity = state.linearVelocity;
  m_ReplicatedAngularVelocity = state.angularVelocity;
  m_fThrottle = state.throttle;
  m_fBrake = state.brake;
  SetSteerInput(state.steering);
  // The target is set with the input, so the two agree and the copy holds the received steering.
  m_fSteerTarget = state.steering;
  SetLeanInput(state.pressure);
  BoostHeld = state.nitro != 0;
  // Later states just refresh the stored values; UpdateNetPosition closes the gap smoothly instead
  // of jumping.
  if (m_HasReplicatedState) return true;
  // The first state puts the copy where the owner has it.
  mtx43 world = m_ReplicatedTransform;
  if (HasPhysicsBind()) {
    // The state is the chassis body's; the body sits off the vehicle's
    // origin by the same local offset on every machine.
    const vec3 offset = PointWorldToLocal(OdePhysicsBind()->GetBodyPosition(m_hChassisBody));
    // Takes the rotated offset away from the body's position to get the vehicle's origin. For an
    // unrotated body at height 100 with a local offset of 20 upward, the origin lands at 80.
    const vec3 origin = m_ReplicatedTransform.GetRow(3);
    world.SetRow(3, origin - (m_ReplicatedTransform.TransformPoint(offset) - origin));
  }
  SetWorldXform(world);
  // Gives the copy the owner's speed at once, so it does not start from rest.
  if (HasPhysicsBind()) OdePhysicsBind()->SetBodyVelocity(m_hChassisBody, m_ReplicatedLinearVelocity);
  EnablePositionNativeReplication(m_NativePositionReplication);
  m_HasReplicatedState = true;
  return true;
}

void RaceCarNet::UpdateNetPosition() {
  if (!HasPhysicsBind()) return;
  const IBaseCamera* camera = race_car_net::ViewCamera(GetLevel());
  // Without a camera the gap is zero, so the copy counts as near and keeps its collisions.
  const vec3 gap = camera ? GetWorldPosition() - camera->GetPosition() : vec3();
  const bool far = Dot(gap, gap) > kFarDistanceSq;
  bool snap = false;
  if (far) {
    DisableCollisions();
  } else if (m_WasFar) {
    RestoreCollisions();
    snap = true;
  }
  SteerTowardReceivedOrientation(snap);
  SteerTowardReceivedPosition(snap);
  // Written last, because the test above needs the value of the previous step.
  m_WasFar = far;
}

void RaceCarNet::SteerTowardReceivedOrientation(bool snap) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (snap) {
    // Takes the received rotation but keeps the body's current position; the position snap that
    // follows moves it.
    mtx43 rotation = m_ReplicatedTransform;
    rotation.SetRow(3, bind->GetBodyPosition(m_hChassisBody));
    bind->SetBodyTransform(m_hChassisBody, rotation);
    return;
  }
  // The received orientation advanced by one step of its own spin.
  const vec3 spin = VectorWorldToLocal(m_ReplicatedAngularVelocity) * (kCorrectionStep * race_car_net::kDegreesPerRadian);
  mtx43 target;
  target.RotateX(spin.x);
  target.RotateY(spin.y);
  target.RotateZ(spin.z);
  target *= m_ReplicatedTransform;
  mtx43 current = bind->GetBodyTransform(m_hChassisBody);
  // With both translations cleared, delta holds rotation alone.
  current.SetRow(3, vec3());
  target.SetRow(3, vec3());
  mtx43 inverse;
  current.GetInverse(inverse);
  mtx43 delta = target;
  // Target times the inverse of current is the turn still missing.
  delta *= inverse;
  // The gap is in degrees and the result in radians per second: 9 degrees missing give about 1.57.
  vec3 w = VectorLocalToWorld(race_car_net::DecomposeDelta(delta)) * race_car_net::kCloseRate;
  // Scales the length and keeps the axis; the cap is reached at a gap of about 172 degrees.
  if (w.Length() > race_car_net::kAngularSpeedCap) w = w * (race_car_net::kAngularSpeedCap / w.Length());
  bind->SetBodyAngularVelocity(m_hChassisBody, w);
}

void RaceCarNet::SteerTowardReceivedPosition(bool snap) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  vec3 target = m_ReplicatedTransform.GetRow(3);
  if (snap) {
    bind->SetBodyPosition(m_hChassisBody, target);
    return;
  }
  const vec3 current = bind->GetBodyPosition(m_hChassisBody);
  const vec3 gap = target - current;
  // A gap this wide is jumped instead of steered across, with the body set above the received
  // place along its up axis.
  if (Dot(gap, gap) > kTeleportDistanceSq) {
    vec3 up = m_ReplicatedTransform.GetRow(1);
    if (up.Length() > 1e-6f) up.Normalize();
    target += up * race_car_net::kTeleportLift;
    mtx43 placed = m_ReplicatedTransform;
    placed.SetRow(3, target);
    bind->SetBodyTransform(m_hChassisBody, placed);
  }
  const vec3 v = m_ReplicatedLinearVelocity;
  const float speed = v.Length();
  // How far ahead to aim, in seconds, growing with speed: 1000 units per second give 0.6. An owner
  // at rest needs no lead, so one correction step is used.
  const float horizon = speed > 0.000001f ? 0.5f + 0.0001f * speed : kCorrectionStep;
  const vec3 offset = target + v * horizon - current;
  const float length = offset.Length();
  // Written as a negated test so that NaN is caught along with zero, before the division by
  // length.
  if (!(length > 0.0f)) {
    bind->SetBodyVelocity(m_hChassisBody, vec3());
    return;
  }
  // At 1000 units per second with no gap the aim point is 600 ahead, and 600 / 0.6 matches the
  // owner's speed. Trailing by 60 gives 660 / 0.6 = 1100, which catches up gently.
  const float steer = std::min(length / horizon, kMaxSteerSpeed);
  bind->SetBodyVelocity(m_hChassisBody, offset * (steer / length));
}
