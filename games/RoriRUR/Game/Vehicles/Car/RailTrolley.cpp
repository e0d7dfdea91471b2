/*
 * Moves the trolley in two halves around the physics step. Before the step, impulses, slope and
 * motor update the speeds, which then become movement along the path. After it, a position-moved
 * trolley is put back where the path left it. The mode decides what counts as its speed: body
 * velocity in the free modes, m_fMotorSpeed plus m_fPushSpeed in the motored ones. Physics must
 * exist before a mode is applied to the bodies, and the waypoint pointers and their indices into
 * m_Path have to change together.
 */
#include "games/RoriRUR/Game/Vehicles/Car/RailTrolley.h"
#include "games/GameEngine/FrameEndCall.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/physics/physics_vehicle.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<RailTrolley> RailTrolley::s_RTTI("RailTrolley", RailTrolley::kClassId, &RailTrolley::RegisterFields,
                                                 &ODEVehicle::s_RTTI);

// A const at namespace scope is local to its file unless declared extern first, hence the pair of
// lines. The method objects take the address of s_RTTI and stand below it, so they are also
// constructed after it.
extern const CRTTIVoidMethod g_RailTrolleyInvokeActionsMethod;
const CRTTIVoidMethod g_RailTrolleyInvokeActionsMethod(&RailTrolley::s_RTTI, "InvokeActions",
                                                       &ScriptMethod<RailTrolley, &RailTrolley::InvokeActions>);
extern const CRTTIVoidMethod g_RailTrolleyDelayedDamageMethod;
const CRTTIVoidMethod g_RailTrolleyDelayedDamageMethod(&RailTrolley::s_RTTI, "DelayedDamage",
                                                       &ScriptMethod<RailTrolley, &RailTrolley::DelayedDamage>);
extern const CRTTIVoidMethod g_RailTrolleyUpdateSoundsMethod;
const CRTTIVoidMethod g_RailTrolleyUpdateSoundsMethod(&RailTrolley::s_RTTI, "UpdateSounds",
                                                      &ScriptMethod<RailTrolley, &RailTrolley::UpdateSounds>);

void RailTrolley::RegisterFields() {
  RTTIFields<RailTrolley> f(s_RTTI);
  f.Interface(IGetInOutVehicle::s_RTTI);
  // The level's trolley control names the trolley through this face.
  f.Interface(IRailTrolley::s_RTTI);
  f.Pointers<ActionList, Action>(&RailTrolley::aCollisionActions, Action::s_RTTI, "aCollisionActions",
                                 "f:EDIT;e:EXPANDABLE;c:TROLLEY;d:actions performed when colliding with given object;");
  f.Pointer(&RailTrolley::cActionObject, ControlObject::s_RTTI, "cActionObject",
            "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:TROLLEY;d:collision with this object invokes actions;")
      .Compress<int>(1, -1, 1000, 0, "int");
  // CheckDerailment compares the cosine of this angle with the trolley's tilt from the path's up;
  // a value of exactly 90 turns the check off.
  f.Value<CRTTIFieldFloat>(&RailTrolley::fDerailmentAngleDEG, "fDerailmentAngleDEG",
                           "f:EDIT;e:EDIT;c:TROLLEY;d:angle from up to derailment;");
  // HoldToRails takes this value times the step length off the speed along the rail; zero or less
  // leaves the speed alone.
  f.Value<CRTTIFieldFloat>(&RailTrolley::fResistance, "fResistance",
                           "f:EDIT;e:EDIT;c:TROLLEY;d:resistance of trolley (push, accel etc.) [0 .. 1000 cN];");
  f.Value<CRTTIFieldBool>(&RailTrolley::bStaticOnStart, "bStaticOnStart",
                          "f:EDIT;e:CHECKBOX;c:TROLLEY;d:if true set initial mode to STATIC;")
      .Compress<bool>(4, false, true, 2, "bool");
}

RailTrolley::RailTrolley() {
  // CreatePhysics reads this member for both the bodies and the wheel radius, so it has to be set
  // before the first build.
  m_sPhysicsScript = qrv::string(kPhysicsScript);
  eIconUse = EIconUse::GET_IN;
  ActiveElement = qrv::string("");
  m_fFlammability = 0.0f;
}

RailTrolley::~RailTrolley() = default;

// The id finds the object first: a deleted actor's pointer is only compared,
// never converted, since reaching its engine base would read through it.
bool RailTrolley::IsLive(const Actor* actor, int id) {
  if (!actor) return false;
  IGSObject* found = engine::ObjectManager().FindObjectByID(id);
  // An id that now belongs to another object fails this comparison, so it does not pass for the
  // old actor.
  return found && dynamic_cast<const Actor*>(found) == actor;
}

IOdePhysicsBind* RailTrolley::Bind() { return OdePhysicsBind(); }

// Gives -1 when there is no physics or it is not a vehicle; callers test for a negative index
// before they touch the body.
int RailTrolley::ChassisBody() {
  IOdePhysicsBind* bind = Bind();
  return bind && bind->IsVehicle() ? bind->GetChassisBody() : -1;
}

int RailTrolley::WheelBody(int wheel) {
  IOdePhysicsBind* bind = Bind();
  return bind && bind->IsVehicle() ? bind->GetWheelBody(wheel) : -1;
}

bool RailTrolley::HasChassis() { return ChassisBody() >= 0; }

void RailTrolley::PostAtFrameEnd(const CRTTIVoidMethod* method) {
  CallAtFrameEnd(this, method);
}

// ---- life ----

void RailTrolley::OnCreate() {
  ActiveElement = qrv::string("");
  m_Rng = RandomStream(GetStableSeed() * 0x9E3779B97F4A7C15ULL + 0x224C0ULL);
  // The actor's creation draws chances: from the trolley's own stream, so
  // that a trolley in a level moves no racer.
  m_Rng.Run([this] { ODEVehicle::OnCreate(); });
  CallMethodEvery(&g_RailTrolleyUpdateSoundsMethod, 0.2f, 0.0f);
  // The mode starts as kFreeNoPath, so a trolley placed as static is switched here and its bodies
  // are stopped and held at once, not at its first step.
  if (bStaticOnStart) {
    m_eMode = kStatic;
    ApplyModeToBodies();
  }
  LoadFx();
}

void RailTrolley::OnDeactivateOnModule() {
  // The passenger leaves first, before the effects and sound go and the base class deactivates the
  // trolley.
  if (Actor* passenger = m_Passenger) GetOut(passenger);
  StopFx();
  UnloadFx();
  StopRollSound();
  m_vVelocity = vec3();
  DisableCallMethod(&g_RailTrolleyUpdateSoundsMethod);
  ODEVehicle::OnDeactivateOnModule();
}

void RailTrolley::OnDestroy() {
  // The running instance is released before the emitter and particle definitions it was created
  // from.
  StopFx();
  UnloadFx();
  StopRollSound();
  ODEVehicle::OnDestroy();
}

void RailTrolley::CreatePhysics() {
  SetPhysicsType(kPhysicsTypeVehicle, m_sPhysicsScript.c_str(), true);
  SVehicleDescription description;
  // When the description fails to load or lists no wheels, the former radius stays (20 at the
  // start). SpinWheels divides by it, so it must not become zero.
  if (engine::LoadVehicleDescription(m_sPhysicsScript.c_str(), description) && !description.wheels.empty()) {
    m_fWheelRadius = description.wheels.front().radius;
  }
  ApplyModeToBodies();
  IOdePhysicsBind* bind = Bind();
  for (int axis : {0, 2, 1}) bind->SetSwitch(axis, false);
  // Moved by position, the trolley's bodies follow the path alone: the step
  // neither drops nor pushes them. (The motor of modes 4 and 5 is the
  // trolley's own speed, kept across a rebuild: the bodies hold no motor.)
  if (m_eMode == kOnPathMotoredByPosition) {
    for (int axis : {0, 2, 1}) bind->SetSwitch(axis, true);
  }
  HoldBodies();
}

void RailTrolley::HoldBodies() {
  IOdePhysicsBind* bind = Bind();
  const bool held = m_eMode == kStatic || m_eMode == kOnPathMotoredByPosition;
  // The hold is written for each body whether on or off, so leaving kStatic or
  // kOnPathMotoredByPosition also frees the bodies again.
  for (int body = 0; body < bind->GetBodyCount(); ++body) bind->SetBodyHeld(body, held);
}

void RailTrolley::ApplyModeToBodies() {
  IOdePhysicsBind* bind = Bind();
  // Velocities are cleared in static mode only. OnODEPreStep repeats this each step, so speed
  // gained from a hit does not build up.
  if (m_eMode == kStatic) {
    for (int body = 0; body < bind->GetBodyCount(); ++body) {
      bind->SetBodyVelocity(body, vec3());
      bind->SetBodyAngularVelocity(body, vec3());
    }
  }
  HoldBodies();
}

// ---- modes and path ----

void RailTrolley::SetControlMode(int mode) {
  // A mode outside 1 to 5 is ignored and the old one stays. A valid one rebuilds the physics, even
  // if it equals the current mode.
  if (mode < kStatic || mode > kOnPathMotoredByPosition) return;
  m_eMode = mode;
  CreatePhysics();
  // In a free mode GoToPath stores a waypoint without building a path; the path is built here once
  // the mode can follow it.
  if (m_NextWaypoint && !IsOnPath(m_NextWaypoint) && mode >= kOnPathFree) BuildPath(m_NextWaypoint);
}

void RailTrolley::GoToPath(IWaypoint* waypoint) { GoToPath(dynamic_cast<Waypoint*>(waypoint)); }

void RailTrolley::GoToPath(Waypoint* start) {
  CreatePhysics();
  if (HasChassis()) Bind()->Wake();
  if (m_eMode >= kOnPathFree) BuildPath(start);
  // A target still on the path is kept. If the trolley heads for B and the path becomes A, B, X,
  // it reaches B before X.
  if (!m_NextWaypoint || !IsOnPath(m_NextWaypoint)) {
    m_NextWaypoint = start;
    m_iNextIndex = PathIndexOf(start);
    m_bForwardBlocked = false;
    m_bBackwardBlocked = false;
  }
  // Lets StopAtPathEnd keep the speeds when a waypoint's action sends the trolley on while that
  // waypoint is being passed.
  m_bRetargeted = true;
  if (!IsOnPath(m_PrevWaypoint)) {
    m_PrevWaypoint = nullptr;
    m_iPrevIndex = -1;
  }
}

// Joins the chain from start onto the part of the path already in use, cut after the waypoint the
// trolley is moving to. With path A, B, C, D, moving forward to B (index 1), a start X followed by
// Y gives A, B, X, Y. A start already on the path changes nothing, and null empties the path.
void RailTrolley::BuildPath(Waypoint* start) {
  if (!start) {
    m_Path.clear();
    return;
  }
  if (IsOnPath(start)) return;
  const int keep = GetSignedSpeed() > 0.0f ? m_iNextIndex : m_iPrevIndex;
  if (keep >= 0 && keep < static_cast<int>(m_Path.size())) {
    m_Path.resize(static_cast<uint32_t>(keep) + 1, nullptr);
  } else {
    m_Path.clear();
  }
  // Stopping at a waypoint already listed ends the loop on a closed chain and keeps the list free
  // of duplicates, which PathIndexOf relies on.
  for (Waypoint* waypoint = start; waypoint && !IsOnPath(waypoint); waypoint = waypoint->cNext) {
    m_Path.push_back(waypoint);
  }
}

bool RailTrolley::IsOnPath(const Waypoint* waypoint) const { return PathIndexOf(waypoint) >= 0; }

int RailTrolley::PathIndexOf(const Waypoint* waypoint) const {
  if (!waypoint) return -1;
  const auto it = std::find(m_Path.begin(), m_Path.end(), waypoint);
  return it == m_Path.end() ? -1 : static_cast<int>(it - m_Path.begin());
}

// ---- speed ----

void RailTrolley::Push(float speed) {
  // The push replaces the former one and is not added to it. In the motored modes it stays here,
  // where GetSpeed adds it to the motor's speed.
  m_fPushSpeed = speed;
  if (m_eMode == kFreeNoPath || m_eMode == kOnPathFree) {
    if (!HasChassis()) CreatePhysics();
    const int chassis = ChassisBody();
    if (chassis >= 0) {
      IOdePhysicsBind* bind = Bind();
      const vec3 forward = GetForwardVector();
      const vec3 velocity = bind->GetBodyVelocity(chassis);
      // Just the forward part of the velocity is replaced. With forward (0,0,1), velocity (3,0,5)
      // and speed 10 the chassis gets (3,0,10).
      bind->SetBodyVelocity(chassis, velocity - forward * Dot(velocity, forward) + forward * speed);
      bind->Wake();
    }
    // The chassis now carries the push itself, so both stored speeds are cleared lest they act
    // again after a change to a motored mode.
    m_fMotorSpeed = 0.0f;
    m_fPushSpeed = 0.0f;
  }
  m_fLastPushTime = Now();
}

void RailTrolley::PushFrom(float speed, IGSObject* pusher) {
  auto* body = dynamic_cast<IControlObject*>(pusher);
  // The push leads away from the pusher. One standing 50 ahead of the trolley gives a dot product
  // of -50, so a speed of 100 becomes -100. A pusher without a position leaves the sign as given.
  if (body && Dot(GetForwardVector(), GetWorldPosition() - body->GetWorldPosition()) < 0.0f) speed = -speed;
  Push(speed);
}

void RailTrolley::SetSpeed(float speed, float distance) {
  SetTargetSpeed(speed);
  // A negative rate tells UpdateMotor to jump straight to the target; it also avoids dividing by a
  // distance near zero.
  if (distance < 0.1f) {
    m_fAccelRate = -1.0f;
    return;
  }
  const float now = GetSpeed();
  // From v² = u² + 2ad: going from 0 to 200 over a distance of 100 needs 40000 / 200 = 200 per
  // second.
  m_fAccelRate = std::fabs(speed * speed - now * now) / (2.0f * distance);
}

void RailTrolley::AccelerateToWaypoint(float speed, IWaypoint* waypoint) {
  AccelerateToWaypoint(speed, dynamic_cast<Waypoint*>(waypoint));
}

void RailTrolley::AccelerateToWaypoint(float speed, Waypoint* waypoint) {
  // A null waypoint, or one the cast above rejects, gives a distance of 0, so the motor takes the
  // new speed at once.
  SetSpeed(speed, GetPathDistanceTo(waypoint));
}

float RailTrolley::GetPathDistanceTo(const Waypoint* waypoint) {
  if (!waypoint) return 0.0f;
  Waypoint* first = m_PrevWaypoint ? m_PrevWaypoint : m_NextWaypoint;
  const vec3 here = GetWorldPosition();
  if (!first) return (waypoint->GetWorldPosition() - here).Length();
  float distance = (first->GetWorldPosition() - here).Length();
  qrv::vector<const Waypoint*> seen;
  for (const Waypoint* at = first; at; at = at->cNext) {
    if (at == waypoint) return distance;
    // Waypoints may form a loop that does not contain the goal. Meeting one twice ends the walk,
    // and the straight distance is returned instead.
    if (std::find(seen.begin(), seen.end(), at) != seen.end()) break;
    seen.push_back(at);
    if (at->cNext) distance += (at->cNext->GetWorldPosition() - at->GetWorldPosition()).Length();
  }
  return (waypoint->GetWorldPosition() - here).Length();
}

// Reading the speed also updates the end stops: a blocked direction yields 0, and moving the other
// way lifts the block. Without a waypoint behind, the trolley cannot back up while it has a next
// one.
float RailTrolley::GetSpeed() {
  float speed = m_fPushSpeed + m_fMotorSpeed;
  if (m_bForwardBlocked && speed > 0.0f) speed = 0.0f;
  if (speed < 0.0f && (m_bBackwardBlocked || (m_NextWaypoint && !m_PrevWaypoint))) speed = 0.0f;
  if (speed < 0.0f) m_bForwardBlocked = false;
  if (speed > 0.0f) m_bBackwardBlocked = false;
  return speed;
}

float RailTrolley::GetSignedSpeed() {
  if (m_eMode == kOnPathMotoredByPosition) return GetSpeed();
  const int chassis = ChassisBody();
  if (chassis < 0) return 0.0f;
  const vec3 velocity = Bind()->GetBodyVelocity(chassis);
  // Off the rails there is no direction to measure against, so the result is the plain length and
  // never negative.
  if (!IsOnRails()) return velocity.Length();
  return Dot(velocity, GetPathDirection());
}

void RailTrolley::UpdateMotor(float dt) {
  if (m_fAccelRate < 0.0f) {
    m_fMotorSpeed = m_fTargetSpeed;
  } else {
    const float step = m_fAccelRate * dt;
    if (m_fMotorSpeed < m_fTargetSpeed) {
      // The clamp stops the motor exactly on its target: at rate 200 and a step of 0.02 it gains 4
      // a step, and from 198 it ends on 200, not 202.
      m_fMotorSpeed = std::min(m_fTargetSpeed, m_fMotorSpeed + step);
    } else {
      m_fMotorSpeed = std::max(m_fTargetSpeed, m_fMotorSpeed - step);
    }
  }
}

void RailTrolley::ApplyGravity(float dt) {
  if (m_eMode != kOnPathMotoredByPhysics && m_eMode != kOnPathMotoredByPosition) return;
  const float slope = GetForwardVector().y;
  // Forward's y is positive uphill, so climbing lowers the push and descending raises it. On a
  // slope of -0.5 with coefficient 1000 and a step of 0.02, the push gains 10.
  if (m_fGravityCoeff > 0.0f && std::fabs(slope) > m_fSlopeThreshold) m_fPushSpeed -= slope * m_fGravityCoeff * dt;
  // Damping acts once per step, not per second, so it depends on the step rate. With the gain
  // above, the push levels out near 490.
  m_fPushSpeed *= m_fPushDamping;
}

void RailTrolley::DecayCollisionImpulse() {
  // The impulse feeds the push a little at a time as it decays: at the starting factor, 1000000
  // adds 5 in the first step.
  if (m_eMode == kOnPathMotoredByPosition) m_fPushSpeed += m_fCollisionImpulse * m_fImpulseFactor * 0.0001f;
  m_fCollisionImpulse *= m_fImpulseDecay;
}

// ---- the physics step ----

void RailTrolley::OnODEPreStep(float step) {
  if (m_eMode == kStatic) {
    ApplyModeToBodies();
    return;
  }
  // The order matters: the speeds are settled before StepAlongPath uses them, waypoints are tested
  // at the new place, and the last snapshot records the placement that RestoreBodies returns to.
  SnapshotBodiesAndVelocity();
  DecayCollisionImpulse();
  ApplyGravity(step);
  UpdateMotor(step);
  StepAlongPath(step);
  UpdateWaypointPassing(step);
  TryRerail(step);
  CheckDerailment(step);
  if (m_Passenger && HasChassis()) Bind()->Wake();
  SnapshotBodies();
}

void RailTrolley::SnapshotBodiesAndVelocity() {
  IOdePhysicsBind* bind = Bind();
  m_BodiesBefore.clear();
  m_LinearBefore.clear();
  m_AngularBefore.clear();
  for (int body = 0; body < bind->GetBodyCount(); ++body) {
    m_BodiesBefore.push_back({bind->GetBodyPosition(body), bind->GetBodyTransform(body)});
    m_LinearBefore.push_back(bind->GetBodyVelocity(body));
    m_AngularBefore.push_back(bind->GetBodyAngularVelocity(body));
  }
  if (IsFreeMode() && !m_LinearBefore.empty()) m_vPrevVelocity = m_LinearBefore[0];
}

void RailTrolley::SnapshotBodies() {
  IOdePhysicsBind* bind = Bind();
  m_BodiesAfter.clear();
  m_PlacedWorld = GetWorldMatrix();
  for (int body = 0; body < bind->GetBodyCount(); ++body) {
    m_BodiesAfter.push_back({bind->GetBodyPosition(body), bind->GetBodyTransform(body)});
  }
}

void RailTrolley::RestoreBodies() {
  if (m_BodiesAfter.empty()) return;
  // Held bodies still travel with their velocity through the step: the
  // trolley goes back to where the path put it, and its bodies with it.
  SetWorldXform(m_PlacedWorld);
  IOdePhysicsBind* bind = Bind();
  // The physics may have been rebuilt since the snapshot, so the smaller of the two counts bounds
  // the loop.
  const int count = std::min(bind->GetBodyCount(), static_cast<int>(m_BodiesAfter.size()));
  for (int body = 0; body < count; ++body) bind->SetBodyTransform(body, m_BodiesAfter[body].transform);
}

void RailTrolley::OnODEPostUpdate() {
  ODEVehicle::OnODEPostUpdate();
  if (m_eMode == kOnPathMotoredByPosition && HasChassis()) {
    RestoreBodies();
    IOdePhysicsBind* bind = Bind();
    bind->SetBodyVelocity(ChassisBody(), m_vChassisLinVel);
    bind->SetBodyAngularVelocity(ChassisBody(), m_vChassisAngVel);
    for (int wheel = 0; wheel < 4; ++wheel) {
      const int body = WheelBody(wheel);
      if (body < 0) continue;
      bind->SetBodyVelocity(body, m_vChassisLinVel);
      // The wheels get no spin of their own, as SpinWheels already turns them through their
      // transforms.
      bind->SetBodyAngularVelocity(body, vec3());
    }
  }
  UpdatePassenger();
  vec3 move = GetPathDirection() * GetSpeed();
  // At a standstill m_vMoveDir keeps the last direction of travel.
  if (move.Length() > 1e-6f) {
    move.Normalize();
    m_vMoveDir = move;
  }
  if (Now() > m_fLastContactTime + 0.2f) m_bInContact = false;
}

// ---- effects ----

void RailTrolley::LoadFx() {
  if (m_sSeparationFx.empty()) return;
  const std::string name = m_sSeparationFx.c_str();
  m_EmitterFx = LoadEffectDefOf(this, name + "_emiter.fx", FXDefEntry::kEmitter);
  m_ParticleFx = LoadEffectDefOf(this, name + "_particle.fx", FXDefEntry::kParticle);
}

void RailTrolley::UnloadFx() {
  ReleaseEffectDefOf(m_EmitterFx, FXDefEntry::kEmitter);
  ReleaseEffectDefOf(m_ParticleFx, FXDefEntry::kParticle);
}

void RailTrolley::StartFx(const vec3& position, const vec3& direction) {
  // One instance at a time: the handle is about to be overwritten, and the old effect could then
  // no longer be released.
  StopFx();
  if (m_EmitterFx <= 0 || m_ParticleFx <= 0) return;
  IFXManager& fx = engine::FXManager();
  m_FxInstance = fx.CreateAttached(GetID(), m_EmitterFx, m_ParticleFx);
  if (m_FxInstance <= 0) return;
  fx.SetAttachedOnce(m_FxInstance);
  fx.PlaceAttached(m_FxInstance, PointWorldToLocal(position), VectorWorldToLocal(direction), vec3(0.0f, 1.0f, 0.0f));
}

void RailTrolley::StopFx() {
  if (m_FxInstance > 0) engine::FXManager().ReleaseAttached(m_FxInstance);
  m_FxInstance = 0;
}

void RailTrolley::GetResourcesUsed(qrv::vector<qrv::string>& out) {
  // These names have to match the ones LoadFx builds, spelling included.
  if (m_sSeparationFx.empty()) return;
  out.push_back(qrv::string((std::string(m_sSeparationFx.c_str()) + "_emiter.fx").c_str()));
  out.push_back(qrv::string((std::string(m_sSeparationFx.c_str()) + "_particle.fx").c_str()));
}

void RailTrolley::InvokeActions() {
  if (!aCollisionActions.empty()) RunActionChain(aCollisionActions);
}
