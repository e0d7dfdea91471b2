// The trolley on its rails: where the path points, the steps along it, the
// waypoints it passes, and how it leaves the rails and finds them again.
#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Vehicles/Car/RailTrolley.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Vehicles/VehicleActions.h"

namespace {

constexpr float kRailPi = 3.14159265358979f;
// Degrees in one radian: multiplying turns radians into degrees, dividing turns degrees into
// radians.
constexpr float kRailDegrees = 180.0f / kRailPi;
// Beyond this tilt from the path's up the rails turn the trolley back.
const float kRailUprightCos = std::cos(10.0f / kRailDegrees);
constexpr float kRerailDelay = 2.0f;
// A squared distance, compared without a square root: the trolley must be within 30 of the track.
constexpr float kRerailReach2 = 900.0f;
constexpr float kPassCooldown = 1.0f;

vec3 RailUnit(vec3 v) {
  v.Normalize();
  return v;
}

// Both vectors must have unit length. The clamp is needed because rounding can push their dot
// product just past 1, where acos gives NaN.
float RailAngleDeg(const vec3& a, const vec3& b) {
  return std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f)) * kRailDegrees;
}

}  // namespace

// ---- path geometry ----

vec3 RailTrolley::GetSegmentDirection(const Waypoint* from, const Waypoint* to) {
  const vec3 here = GetWorldPosition();
  if (!to) return GetForwardVector();
  vec3 direction;
  if (m_eMode == kOnPathMotoredByPosition) {
    // Moved by position, the trolley aims from where it stands, so small drift corrects itself.
    // Backing up, the direction runs from the waypoint behind to the trolley, and the negative
    // speed then leads straight back to it.
    direction = from && GetSpeed() < 0.0f ? here - from->GetWorldPosition() : to->GetWorldPosition() - here;
  } else {
    // The physics modes use the fixed line between the two waypoints, onto which HoldToRails pulls
    // the trolley.
    direction = to->GetWorldPosition() - (from ? from->GetWorldPosition() : here);
  }
  // Standing on the waypoint itself the rail still has its way on.
  if (direction.Normalize() <= 0.001f) return GetForwardVector();
  return direction;
}

vec3 RailTrolley::GetPathDirection() {
  if (m_NextWaypoint) return GetSegmentDirection(m_PrevWaypoint, m_NextWaypoint);
  if (!m_PrevWaypoint) return GetForwardVector();
  vec3 towards = m_PrevWaypoint->GetWorldPosition() - GetWorldPosition();
  if (towards.Normalize() <= 0.001f) return GetForwardVector();
  // Past the last waypoint, the way on is straight away from the one behind.
  return -towards;
}

// Built from the world's up, so it needs a path that is not vertical. GetPathUp crosses it with
// the direction again, which gives an up tilted with the slope but without roll.
vec3 RailTrolley::GetPathSide() { return RailUnit(Cross(GetPathDirection(), vec3(0.0f, 1.0f, 0.0f))); }

vec3 RailTrolley::GetPathUp() { return RailUnit(Cross(GetPathSide(), GetPathDirection())); }

vec3 RailTrolley::TurnTowardsLimited(const vec3& current, const vec3& target, float maxDegrees) {
  const vec3 from = RailUnit(current);
  const vec3 to = RailUnit(target);
  const float angle = RailAngleDeg(from, to);
  // A target within the limit is returned as it is, so repeated calls settle exactly on it.
  if (angle <= maxDegrees || angle < 1e-4f) return to;
  vec3 axis = Cross(from, to);
  // Parallel or opposite vectors have no usable axis, so the target is returned whole; an exact
  // about-turn thus happens in one call, whatever the limit.
  if (axis.Normalize() <= 1e-6f) return to;
  // Rodrigues' turn of `from` about the axis by the allowed share.
  const float radians = maxDegrees / kRailDegrees;
  const float c = std::cos(radians), s = std::sin(radians);
  return RailUnit(from * c + Cross(axis, from) * s + axis * (Dot(axis, from) * (1.0f - c)));
}

// ---- stepping ----

void RailTrolley::StepAlongPath(float dt) {
  if (!IsOnRails()) return;
  if (m_eMode == kOnPathMotoredByPosition) {
    PlaceOnPathByPosition(dt);
  } else if (m_eMode == kOnPathFree || m_eMode == kOnPathMotoredByPhysics) {
    HoldToRails(dt);
  }
}

void RailTrolley::PlaceOnPathByPosition(float dt) {
  const vec3 direction = GetPathDirection();
  const float speed = GetSpeed();
  const vec3 velocity = direction * speed;
  m_vVelocity = velocity;
  const vec3 position = GetWorldPosition() + velocity * dt;
  // The allowed turn grows with the distance covered, up to 3 degrees a step: speed 120 at a step
  // of 0.02 gives 2 degrees, and a trolley at rest does not turn.
  const float turn = std::min(3.0f, std::fabs(dt * speed * 50.0f) / 60.0f);
  // A trolley backing up keeps facing the way it came.
  const vec3 heading = Dot(GetForwardVector(), direction) < 0.0f ? -direction : direction;
  const vec3 forward = TurnTowardsLimited(GetForwardVector(), heading, turn);
  const vec3 right = RailUnit(Cross(forward, vec3(0.0f, 1.0f, 0.0f)));
  const vec3 up = RailUnit(Cross(right, forward));
  mtx43 world;
  world.SetFromDirectionUp(forward, up, position);
  SetWorldXform(world);
  // Kept for OnODEPostUpdate, which gives these velocities back to the bodies after the step.
  m_vChassisLinVel = velocity;
  m_vChassisAngVel = vec3();
  SpinWheels(Dot(velocity, forward), dt, right);
}

void RailTrolley::SpinWheels(float speed, float dt, const vec3& right) {
  IOdePhysicsBind* bind = Bind();
  const mtx43 chassis = GetWorldMatrix();
  for (int wheel = 0; wheel < 4; ++wheel) {
    const int body = WheelBody(wheel);
    if (body < 0) continue;
    float& angle = m_WheelAngles[wheel];
    // Distance over circumference, in degrees: at radius 20 a roll of 31.4 is a quarter turn, 90
    // degrees. The fmod keeps the angle small, so precision does not fade on a long ride.
    angle = std::fmod(angle + speed * dt * 180.0f / (m_fWheelRadius * kRailPi), 360.0f);
    const float turn = (wheel % 2 == 0 ? -angle : angle) / kRailDegrees;
    // The chassis' axes turned about the right axis, the hub kept where it is.
    const float c = std::cos(turn), s = std::sin(turn);
    auto spin = [&](const vec3& v) { return v * c + Cross(right, v) * s + right * (Dot(right, v) * (1.0f - c)); };
    mtx43 transform = chassis;
    // Row 0 stays the chassis' own, as the turn is about the sideways axis; only the other two
    // axes rotate.
    transform.SetRow(1, spin(chassis.GetRow(1)));
    transform.SetRow(2, spin(chassis.GetRow(2)));
    transform.SetRow(3, bind->GetBodyPosition(body));
    bind->SetBodyTransform(body, transform);
  }
}

void RailTrolley::HoldToRails(float dt) {
  const int chassis = ChassisBody();
  if (chassis < 0) return;
  IOdePhysicsBind* bind = Bind();
  const vec3 rail = GetPathDirection();
  const vec3 here = GetWorldPosition();
  vec3 velocity = bind->GetBodyVelocity(chassis);
  float along = Dot(velocity, rail);
  // Here the motor and push speeds overrule whatever speed the physics left along the rail; in
  // kOnPathFree the body's own speed carries on.
  if (m_eMode == kOnPathMotoredByPhysics) along = GetSpeed();
  // Resistance never reverses the motion, as it takes at most the speed there is: 500 at a step of
  // 0.02 takes 10, and a speed of 6 becomes 0.
  if (fResistance > 0.0f) along -= std::copysign(std::min(std::fabs(along), fResistance * dt), along);
  velocity = rail * along;
  if (m_PrevWaypoint && m_NextWaypoint) {
    // Pulled back onto the line between the two waypoints, one step's worth.
    const vec3 base = m_PrevWaypoint->GetWorldPosition();
    vec3 offset = here - base;
    offset -= rail * Dot(offset, rail);
    // The sideways offset is closed in a single step: 2 off the line at a step of 0.02 adds 100
    // back towards it. A zero step would divide by zero, hence the test.
    if (dt > 0.0f) velocity -= offset * (1.0f / dt);
  }
  bind->SetBodyVelocity(chassis, velocity);
  vec3 up = GetUpVector();
  const vec3 pathUp = GetPathUp();
  const float tilt = Dot(up, pathUp);
  // Turns back by twice the tilt beyond 10 degrees: a tilt of 15 is cut by 10 to leave 5, and from
  // 20 on the trolley comes fully upright.
  if (tilt < kRailUprightCos) up = TurnTowardsLimited(up, pathUp, 2.0f * (RailAngleDeg(up, pathUp) - 10.0f));
  const vec3 heading = Dot(GetForwardVector(), rail) < 0.0f ? -rail : rail;
  // At most 3 degrees a step, reached at a speed of 240.
  const vec3 forward = TurnTowardsLimited(GetForwardVector(), heading, std::min(3.0f, std::fabs(along) * 0.0125f));
  mtx43 world;
  world.SetFromDirectionUp(forward, up, here);
  bind->SetBodyTransform(chassis, world);
}

// ---- passing waypoints ----

void RailTrolley::RunTrolleyActions(Waypoint* waypoint) {
  if (!waypoint) return;
  for (Action* action : waypoint->aActions) {
    auto* control = dynamic_cast<act_RailTrolleyControl*>(action);
    // A control that names no trolley answers whichever one passes; one that names another trolley
    // is skipped.
    if (!control || (control->cTrolley && control->cTrolley != this)) continue;
    IRailTrolley* kept = control->cTrolley;
    control->cTrolley = this;
    control->InvokeAction();
    // The waypoint's action is shared, so its own setting is put back; otherwise it would stay
    // bound to this trolley and ignore the next.
    control->cTrolley = kept;
  }
}

void RailTrolley::StopAtPathEnd() {
  // An action gave a new path during this pass, so the speeds it may have set must survive.
  if (m_bRetargeted) return;
  // The target speed is left alone and the motor may rise again; the blocked flag read by GetSpeed
  // is what holds the trolley at the end.
  m_fMotorSpeed = 0.0f;
  m_fPushSpeed = 0.0f;
  m_fCollisionImpulse = 0.0f;
}

void RailTrolley::PassForward() {
  // Cleared before the actions run, so that a GoToPath among them can set it again for
  // StopAtPathEnd.
  m_bRetargeted = false;
  Waypoint* passed = m_NextWaypoint;
  RunTrolleyActions(passed);
  // An action may have sent the trolley elsewhere: its path and indices hold.
  if (m_NextWaypoint != passed) return;
  m_PrevWaypoint = passed;
  m_iPrevIndex = m_iNextIndex;
  m_iPassCooldownDir = 1;
  m_fPassCooldownUntil = Now() + kPassCooldown;
  // Read after the actions, since they may have extended the path. Passing B in A, B, C makes B
  // the previous waypoint and C (index 2) the next.
  const int next = m_iNextIndex + 1;
  if (next >= 0 && next < static_cast<int>(m_Path.size())) {
    m_NextWaypoint = m_Path[next];
    m_iNextIndex = next;
    return;
  }
  m_NextWaypoint = nullptr;
  m_iNextIndex = -1;
  m_bForwardBlocked = true;
  StopAtPathEnd();
}

void RailTrolley::PassBackward() {
  m_bRetargeted = false;
  Waypoint* passed = m_PrevWaypoint;
  RunTrolleyActions(passed);
  if (m_PrevWaypoint != passed) return;
  // The mirror of PassForward: the waypoint just passed becomes the next one, and the one before
  // it in the path the previous.
  m_NextWaypoint = passed;
  m_iNextIndex = m_iPrevIndex;
  m_iPassCooldownDir = -1;
  m_fPassCooldownUntil = Now() + kPassCooldown;
  const int previous = m_iPrevIndex - 1;
  if (previous >= 0 && previous < static_cast<int>(m_Path.size())) {
    m_PrevWaypoint = m_Path[previous];
    m_iPrevIndex = previous;
    return;
  }
  m_PrevWaypoint = nullptr;
  m_iPrevIndex = -1;
  m_bBackwardBlocked = true;
  StopAtPathEnd();
}

void RailTrolley::UpdateWaypointPassing(float dt) {
  if (m_eMode < kOnPathFree || !m_NextWaypoint) return;
  const float speed = GetSignedSpeed();
  // Twice the distance of one step, so a waypoint cannot slip between two steps: speed 200 at a
  // step of 0.02 moves 4 and reaches 8 either way.
  const float reach = 2.0f * std::fabs(speed) * dt;
  const vec3 here = GetWorldPosition();
  const vec3 axis = GetForwardVector();
  // A waypoint just passed lies behind but still within reach. For a second it cannot be passed
  // the opposite way, so a brief change of sign does not run its actions twice.
  const bool cooling = Now() < m_fPassCooldownUntil;
  if (speed > 0.0f && !(cooling && m_iPassCooldownDir == -1)) {
    if (std::fabs(Dot(m_NextWaypoint->GetWorldPosition() - here, axis)) < reach) PassForward();
  } else if (speed < 0.0f && m_PrevWaypoint && !(cooling && m_iPassCooldownDir == 1)) {
    if (std::fabs(Dot(m_PrevWaypoint->GetWorldPosition() - here, axis)) < reach) PassBackward();
  }
}

// ---- derailing ----

void RailTrolley::CheckDerailment(float dt) {
  (void)dt;
  if ((m_eMode != kOnPathFree && m_eMode != kOnPathMotoredByPhysics) || !m_NextWaypoint) return;
  if (fDerailmentAngleDEG == 90.0f) return;
  const float limit = std::cos(fDerailmentAngleDEG / kRailDegrees);
  // With the default 60 degrees the limit is 0.5, so a tilt of 61 (cosine 0.48) derails. An
  // overturned trolley counts as 0, and a limit angle above 90 has a negative cosine and never
  // derails.
  if (limit > std::max(0.0f, Dot(GetUpVector(), GetPathUp()))) Derail();
}

void RailTrolley::Derail() {
  // Losing both waypoints is what takes the trolley off the rails; m_Path stays, as TryRerail
  // searches it for a way back.
  m_NextWaypoint = nullptr;
  m_PrevWaypoint = nullptr;
  m_iNextIndex = -1;
  m_iPrevIndex = -1;
  m_fDerailTime = Now();
}

void RailTrolley::TryRerail(float dt) {
  (void)dt;
  if (m_eMode != kOnPathFree && m_eMode != kOnPathMotoredByPhysics) return;
  if (IsOnRails() || m_Path.empty() || Now() < m_fDerailTime + kRerailDelay) return;
  const vec3 here = GetWorldPosition();
  for (size_t i = 0; i < m_Path.size(); ++i) {
    Waypoint* from = m_Path[i];
    Waypoint* to = from ? from->cNext : nullptr;
    if (!to) continue;
    const vec3 a = from->GetWorldPosition();
    const vec3 segment = to->GetWorldPosition() - a;
    const float length2 = Dot(segment, segment);
    // Nearest point on the segment, held between its ends. For a segment of 100 with the trolley
    // 25 along and 10 aside, t is 0.25 and the squared gap 100, within reach. A segment without
    // length uses its start.
    const float t = length2 > 0.0f ? std::clamp(Dot(here - a, segment) / length2, 0.0f, 1.0f) : 0.0f;
    const vec3 gap = here - (a + segment * t);
    if (Dot(gap, gap) >= kRerailReach2) continue;
    // The first segment in reach wins, in path order, even if a later one is nearer.
    m_PrevWaypoint = from;
    m_iPrevIndex = static_cast<int>(i);
    m_NextWaypoint = to;
    m_iNextIndex = PathIndexOf(to);
    return;
  }
}
