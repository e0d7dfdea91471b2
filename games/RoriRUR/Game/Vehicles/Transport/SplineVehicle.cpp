/*
 * Drives a vehicle along a route of navipoints on a curve that is smooth in plan, while its height
 * moves on its own. SetPath lays out the control points and has ResetMotion clear the motion;
 * UpdateMovement then spends frame time in fixed steps, in which StepMovement settles the speeds,
 * advances m_fSegmentT along the current segment and turns the hull toward its heading. When the
 * segment is used up, OnNavipointReached goes on to the next. A zero m_vTarget means there is
 * nowhere to go. PlanRouteToSpot builds a route that ends at a searched landing spot.
 */
#include "games/RoriRUR/Game/Vehicles/Transport/SplineVehicle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <set>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/AI/TransportSystem.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIAbstract<SplineVehicle> SplineVehicle::s_RTTI("SplineVehicle", SplineVehicle::kClassId,
                                                   &SplineVehicle::RegisterFields, &Actor::s_RTTI);

void SplineVehicle::RegisterFields() {
  using Self = SplineVehicle;
  RTTIFields<Self> fields(s_RTTI);
  fields.Interface(iact_ChangeNavipoint::s_RTTI);
  fields.Value<CRTTIFieldFloat>(&Self::fMaxLinearSpeed, "fMaxLinearSpeed", "f:EDIT;e:EDIT;c:VEHICLE;");
}

namespace {

constexpr float kSplineDegrees = 57.29577951308232f;
constexpr float kSplineRadians = 0.017453292519943295f;

bool SplineIsZero(const vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

float SplineLength(const vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

vec3 SplineNormalised(const vec3& v) {
  const float length = SplineLength(v);
  return length > 0.0f ? vec3(v.x / length, v.y / length, v.z / length) : v;
}

vec3 SplineFlat(const vec3& v) { return vec3(v.x, 0.0f, v.z); }

float SplineFlatDistance(const vec3& a, const vec3& b) { return SplineLength(SplineFlat(b - a)); }

float SplineDot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The angle between the two vectors' horizontal directions, in degrees.
float SplineFlatAngle(const vec3& a, const vec3& b) {
  // A vector with no horizontal part stays zero, which makes the dot product 0 and the angle 90
  // degrees.
  const vec3 na = SplineNormalised(SplineFlat(a));
  const vec3 nb = SplineNormalised(SplineFlat(b));
  // Rounding can push the dot product just past 1, where acos returns NaN; hence the clamp.
  return std::acos(std::clamp(SplineDot(na, nb), -1.0f, 1.0f)) * kSplineDegrees;
}

// Turns the vector about the world's up axis.
vec3 SplineRotateAboutUp(const vec3& v, float degrees) {
  // A positive angle turns +z toward +x: (0, 0, 1) by 90 degrees gives (1, 0, 0).
  const float c = std::cos(degrees * kSplineRadians);
  const float s = std::sin(degrees * kSplineRadians);
  return vec3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}

// The curve runs from p1 at t = 0 to p2 at t = 1, with p0 and p3 shaping only its bends. Height is
// a straight blend, so it cannot overshoot between two navipoints.
vec3 SplineCatmullRom(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  auto axis = [&](float a, float b, float c, float d) {
    return 0.5f * (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 + (3.0f * b - a - 3.0f * c + d) * t3);
  };
  return vec3(axis(p0.x, p1.x, p2.x, p3.x), p1.y + (p2.y - p1.y) * t, axis(p0.z, p1.z, p2.z, p3.z));
}

// The spot search's record, shared by every vehicle: one search at a time draws.
std::vector<vec3>& SplineSearchedSpots() {
  static std::vector<vec3> spots;
  return spots;
}
std::vector<bool>& SplineSearchedVerdicts() {
  static std::vector<bool> verdicts;
  return verdicts;
}
// The breadth-first walk's queue and set, shared and cleared on each walk.
std::deque<Navipoint*>& SplineWalkQueue() {
  static std::deque<Navipoint*> queue;
  return queue;
}
std::set<Navipoint*>& SplineReachable() {
  static std::set<Navipoint*> reachable;
  return reachable;
}

}  // namespace

const char* DescribeNavipointAction(int action) {
  switch (action) {
    case static_cast<int>(ENavipointAction::_LAND): return "landing";
    case static_cast<int>(ENavipointAction::_TAKEOFF): return "departing";
    default: return "none";
  }
}

const std::vector<vec3>& SplineVehicle::GetSearchedSpots() { return SplineSearchedSpots(); }
const std::vector<bool>& SplineVehicle::GetSearchedVerdicts() { return SplineSearchedVerdicts(); }

SplineVehicle::SplineVehicle() {
  bActiveTrigger = true;
  SetGSOFlags(1);
}

SplineVehicle::~SplineVehicle() = default;

TransportSystem* SplineVehicle::GetTransportSystem() const {
  return dynamic_cast<TransportSystem*>(FindLiveObjectOfClass("TransportSystem"));
}

// ---- engine hooks ----

void SplineVehicle::OnPostCreate() {
  Actor::OnPostCreate();
  m_CurrentNavipoint = nullptr;
  m_eAction = static_cast<int>(ENavipointAction::_NONE);
  m_iSegment = 0;
  m_vSegmentStart = vec3();
  m_fSegmentT = 0.0f;
  m_fSpeed = m_fTargetSpeed = m_fVerticalSpeed = m_fTargetVerticalSpeed = 0.0f;
  m_fTurnRate = m_fTargetTurnRate = m_fBank = m_fTargetBank = m_fHeadingError = 0.0f;
  const vec3 forward = GetForwardVector();
  m_vSegmentDelta = m_vSegmentDir = m_vHeading = m_vForward = forward;
  m_vUp = GetUpVector();
  m_vTarget = m_vPosition = m_vPlacedPosition = GetWorldPosition();
}

void SplineVehicle::OnActivateOnModule() {
  Actor::OnActivateOnModule();
  RegisterFrameHandler(kFrameHandlerMask);
}

// The result is above zero in both cases, which UpdateMovement relies on: a step of 0 would keep
// its loop from ending.
float SplineVehicle::MovementStep() const {
  auto* self = const_cast<SplineVehicle*>(this);
  if (IOdePhysicsBind* physics = self->OdePhysicsBind()) {
    const float step = physics->GetStepTime();
    if (step > 0.0f) return step;
  }
  return 1.0f / 60.0f;
}

void SplineVehicle::WriteTransform(const vec3& up, const vec3& forward, const vec3& position) {
  FromUpForwardPos(up, forward, position);
}

vec3 SplineVehicle::ProjectToGround(const vec3& position) const {
  const ILevel* level = GetLevel();
  if (!level || !level->HasTerrain()) return position;
  return vec3(position.x, level->TerrainHeight(position.x, position.z), position.z);
}

// ---- movement ----

void SplineVehicle::UpdateMovement() {
  // Whole steps are taken and the rest is kept: a frame of 0.04 s with steps of 1/60 s makes two
  // steps and leaves about 0.0067 s for the next frame.
  if (SplineIsZero(m_vTarget) || m_Path.empty()) return;
  m_fStepAccumulator += GetTimeDelta();
  const float h = MovementStep();
  while (h <= m_fStepAccumulator) {
    // A step can finish the route and zero the target, so this is tested before each one.
    if (SplineIsZero(m_vTarget) || m_Path.empty()) break;
    StepMovement(h);
    m_fStepAccumulator -= h;
    // Written after each step, as the next one reads the position and forward vector back from the
    // object.
    WriteTransform(m_vUp, m_vForward, m_vPlacedPosition);
  }
}

void SplineVehicle::StepMovement(float dt) {
  if (dt == 0.0f) return;
  const bool acting = m_eAction != static_cast<int>(ENavipointAction::_NONE);
  if (SplineIsZero(m_vTarget) && !acting) return;
  if (acting)
    m_fSpeed = 0.0f;
  else
    UpdateHorizontalSpeed(dt);
  m_fTargetVerticalSpeed = 0.0f;
  UpdateVerticalSpeed(dt);
  if (acting) {
    PerformNavipointAction(dt);
    UpdateOrientation(dt);
    return;
  }
  // The curve supplies x and z only; the old height is put back after the advance, and
  // UpdateOrientation then moves it by the vertical speed.
  const float y0 = GetPosition().y;
  m_vTarget = m_Path[m_iSegment]->GetWorldPosition();
  vec3 e = SplineFlat(m_vSegmentDelta);
  float L = SplineLength(e);
  if (L <= 0.0f) L = 1.0f;  // a segment of no length is reached at once
  e = SplineNormalised(e);
  // A single navipoint has no control points, so the vehicle goes straight: at speed 300 a step of
  // 1/60 s covers 5 units, which adds 0.005 on a segment of 1000.
  if (m_Path.size() == 1) {
    const vec3 s = e * (dt * m_fSpeed);
    m_fSegmentT += SplineLength(s) / L;
    m_vPosition = GetPosition() + s;
  } else {
    const vec3 f = SplineNormalised(SplineFlat(GetForwardVector()));
    float h = std::clamp(dt * m_fSpeed * SplineDot(f, e), 0.0f, 1.0f);
    // A vehicle facing away from the segment has its advance clamped to 0; this floor keeps the
    // probe ahead of it so that it still moves off.
    if (h < 0.0001f * L) h = 0.0001f * L;
    const float probeT = std::clamp(m_fSegmentT + h / L, 0.0f, 1.0f);
    const vec3 probe = GetSplinePoint(m_iSegment, probeT);
    // The probe shows how much ground h / L covers on the curve, and the advance is scaled to the
    // distance really due. With h / L = 0.001, a probe 2 units away and 5 units to travel, the
    // parameter grows by 0.0025.
    const float d = SplineFlatDistance(GetPosition(), probe);
    if (d > 0.0f)
      m_fSegmentT += (h / L) * (dt * m_fSpeed / d);
    else
      m_fSegmentT = 1.0f;
    m_fSegmentT = std::min(m_fSegmentT, 1.0f);
    const vec3 before = m_vPosition;
    if (!SplineIsZero(m_vTarget)) m_vPosition = GetSplinePoint(m_iSegment, m_fSegmentT);
    if (m_fLookAhead > 0.0f)
      m_vHeading = GetSplinePoint(m_iSegment, m_fSegmentT + GetParamForDistance(m_fLookAhead)) - m_vPosition;
    else
      m_vHeading = SplineFlat(probe - before);
  }
  m_vPosition.y = y0;
  if (m_fSegmentT >= 1.0f) {
    // Taken before OnNavipointReached raises m_iSegment, so it is the action of the navipoint just
    // reached.
    m_eAction = static_cast<int>(m_Path[m_iSegment]->eAction);
    OnNavipointReached(m_CurrentNavipoint);
  }
  UpdateOrientation(dt);
}

void SplineVehicle::UpdateHorizontalSpeed(float dt) {
  // Distance needed to slow to the target speed: from 600 to 200 at a deceleration of 200 it is
  // (360000 - 40000) / 400 = 800 units.
  const float braking = (m_fTargetSpeed * m_fTargetSpeed - m_fSpeed * m_fSpeed) / (-2.0f * m_fLinearDecel);
  const vec3 position = GetPosition();
  const float distance = SplineFlatDistance(position, m_vTarget);
  if (braking >= distance) {
    m_fSpeed -= m_fLinearDecel * dt;
    OnBrake(dt);
  } else if (std::fabs(m_fHeadingError) <= m_fAccelHeadingLimit && m_vTarget.y - position.y < 10.0f) {
    // Reached only when the heading is close enough and the target less than 10 above; when
    // neither branch applies, the speed is held.
    m_fSpeed += m_fLinearAccel * dt;
    OnAccelerate(dt);
  }
  m_fSpeed = std::clamp(m_fSpeed, 0.0f, std::max(fMaxLinearSpeed, 0.0f));
}

void SplineVehicle::UpdateVerticalSpeed(float dt) {
  const float target = std::fabs(m_fTargetVerticalSpeed);
  const float speed = std::fabs(m_fVerticalSpeed);
  // This speed has no sign; UpdateOrientation picks up or down. At the target height the remaining
  // distance is 0, so braking brings it to rest.
  const float braking = (target * target - speed * speed) / (-2.0f * m_fVerticalDecel);
  if (braking >= std::fabs(m_vTarget.y - GetPosition().y)) {
    m_fVerticalSpeed -= m_fVerticalDecel * dt;
    OnVerticalBrake(dt);
  } else {
    m_fVerticalSpeed += m_fVerticalAccel * dt;
    OnVerticalAccelerate(dt);
  }
  m_fVerticalSpeed = std::clamp(m_fVerticalSpeed, 0.0f, m_fMaxVerticalSpeed);
}

void SplineVehicle::UpdateTurnRate(float dt) {
  const float error = std::fabs(m_fHeadingError);
  // Close to the heading the rate drops to 0 at once rather than being braked. The rate is
  // unsigned; m_bTurnPositive gives its side.
  if (error < m_fMinHeadingError) {
    m_fTurnRate = 0.0f;
    return;
  }
  const float stopping = (m_fTargetTurnRate * m_fTargetTurnRate - m_fTurnRate * m_fTurnRate) / (-2.0f * m_fTurnDecel);
  if (error <= stopping)
    m_fTurnRate -= m_fTurnDecel * dt;
  else
    m_fTurnRate += m_fTurnAccel * dt;
  m_fTurnRate = std::clamp(m_fTurnRate, 0.0f, m_fMaxTurnRate);
}

void SplineVehicle::UpdateBank(float dt) {
  if (m_fBank > m_fTargetBank) {
    // The target is one bound of the clamp, so a step cannot pass it: from 10 toward 8 with a step
    // of 3 the bank stops at 8, not 7.
    m_fBank = std::clamp(m_fBank - m_fBankRateDown * dt, m_fTargetBank, std::max(m_fTargetBank, m_fMaxBank));
    OnBankDecrease(dt);
  } else if (m_fBank < m_fTargetBank) {
    m_fBank = std::clamp(m_fBank + m_fBankRateUp * dt, std::min(-m_fMaxBank, m_fTargetBank), m_fTargetBank);
    OnBankIncrease(dt);
  }
}

float SplineVehicle::ApproachValue(float& rate, float target, float current, float maxRate, float accel,
                                   float minValue, float maxValue, float dt) {
  // The rate lives with the caller and carries its momentum from call to call. With rate 0,
  // maxRate 2, accel 10 and dt 0.1, a value of 4.95 would go to 5.05 and is held at a target of 5.
  if (target > current)
    rate = std::min(rate + accel * dt, maxRate);
  else
    rate = std::max(rate - accel * dt, -maxRate);
  float moved = current + rate * dt;
  if ((rate > 0.0f && moved > target) || (rate < 0.0f && moved < target)) moved = target;
  return std::clamp(moved, minValue, maxValue);
}

void SplineVehicle::UpdateOrientation(float dt) {
  m_vUp = vec3(0.0f, 1.0f, 0.0f);
  const float climb = dt * m_fVerticalSpeed;
  if (GetPosition().y > m_vTarget.y)
    m_vPosition.y = std::max(m_vPosition.y - climb, m_vTarget.y);
  else
    m_vPosition.y = std::min(m_vPosition.y + climb, m_vTarget.y);
  const vec3 f = GetForwardVector();
  const vec3 c = SplineNormalised(m_vHeading);
  // The up component of forward cross heading: facing +z with +x wanted gives 1, a positive turn,
  // which is the side SplineRotateAboutUp turns to.
  const float side = f.z * c.x - c.z * f.x;
  m_bTurnPositive = side > 0.0f;
  const float angle = SplineIsZero(SplineFlat(c)) ? 0.0f : SplineFlatAngle(f, c);
  m_fHeadingError = side > 0.0f ? angle : -angle;
  m_fTargetTurnRate = 0.0f;
  UpdateTurnRate(dt);
  // Never past the heading: the turn would swing back and forth around it.
  const float turn = std::min(dt * m_fTurnRate, angle);
  vec3 forward = SplineRotateAboutUp(SplineFlat(f), m_bTurnPositive ? turn : -turn);
  if (SplineIsZero(forward)) forward = m_vForward;
  m_vForward = SplineNormalised(forward);
  m_vPlacedPosition = m_vPosition;
}

// ---- path and segments ----

void SplineVehicle::SetPath(const std::vector<Navipoint*>& path, bool startAtFirst) {
  if (path.empty()) return;
  m_Path = path;
  const size_t n = m_Path.size();
  // Starting at the first navipoint places the vehicle on it and heads for the second, if there is
  // one; otherwise the first leg runs from where the vehicle stands to the first navipoint.
  if (startAtFirst) {
    m_iSegment = n > 1 ? 1 : 0;
    m_vSegmentStart = m_vPosition = m_Path[0]->GetWorldPosition();
    m_vTarget = m_Path[n > 1 ? 1 : 0]->GetWorldPosition();
  } else {
    m_iSegment = 0;
    m_vSegmentStart = m_vPosition = GetWorldPosition();
    m_vTarget = m_Path[0]->GetWorldPosition();
  }
  SetWorldPosition(m_vPosition);
  m_vSegmentDelta = m_vTarget - m_vSegmentStart;
  m_vSegmentDir = SplineNormalised(m_vSegmentDelta);
  m_ControlPoints.clear();
  if (n >= 2) {
    // Navipoint k sits at k + 2, so segment i reads points i to i + 3 and ends at m_Path[i]. Three
    // navipoints make six points and segments 0 to 2.
    m_ControlPoints.resize(n + 3);
    if (startAtFirst) {
      m_ControlPoints[0] = vec3();
      // Mirrors the second navipoint through the first to give the curve a point before its start:
      // 100 and 300 on an axis yield -100.
      m_ControlPoints[1] = m_Path[0]->GetWorldPosition() * 2.0f - m_Path[1]->GetWorldPosition();
    } else {
      m_ControlPoints[0] = m_vSegmentStart * 2.0f - m_Path[0]->GetWorldPosition();
      m_ControlPoints[1] = m_vSegmentStart;
    }
    for (size_t k = 0; k < n; ++k) m_ControlPoints[k + 2] = m_Path[k]->GetWorldPosition();
    m_ControlPoints[n + 2] = m_Path[n - 1]->GetWorldPosition() * 2.0f - m_Path[n - 2]->GetWorldPosition();
  }
  // Comes last, as it reads the segment, its direction and the path set above.
  ResetMotion();
}

vec3 SplineVehicle::GetSplinePoint(int segment, float t) const {
  // Segment 2 with t = 1.25 becomes segment 3 with t = 0.25; exactly 1 stays, as the segment's
  // end.
  while (t > 1.0f) {
    t -= 1.0f;
    segment += 1;
  }
  const int count = static_cast<int>(m_ControlPoints.size());
  if (count < 3) return m_vPosition;
  if (segment >= 0 && segment <= count - 4)
    return SplineCatmullRom(m_ControlPoints[segment], m_ControlPoints[segment + 1], m_ControlPoints[segment + 2],
                            m_ControlPoints[segment + 3], t);
  // Past the route's end the answer is a point 10 units beyond the last navipoint, so a look-ahead
  // heading still has a direction.
  const vec3& last = m_ControlPoints[count - 2];
  return last + SplineNormalised(last - m_ControlPoints[count - 3]) * 10.0f;
}

float SplineVehicle::GetCornerSpeed(int index, std::vector<Navipoint*> path) const {
  const int count = static_cast<int>(path.size());
  // The last navipoint, and any index past it, asks for a stop.
  if (index >= count - 1) return 0.0f;
  if (index == 0) return fMaxLinearSpeed;
  const vec3 here = path[index]->GetWorldPosition();
  const vec3 a = path[index - 1]->GetWorldPosition() - here;
  const vec3 b = path[index + 1]->GetWorldPosition() - here;
  const float turn = 180.0f - SplineFlatAngle(a, b);
  if (turn < 0.1f) return fMaxLinearSpeed;
  const float cosine = std::fabs(SplineDot(SplineNormalised(a), SplineNormalised(b)));
  // Sharper turns and shorter next legs slow the vehicle down. Level legs 120 degrees apart turn
  // by 60 with a cosine of 0.5; a next leg of 3000 and a factor of 1 give 0.5 * (30 / 60) = 0.25
  // of the maximum.
  const float speed = cosine * (0.01f * SplineLength(b) / turn) * m_fCornerFactor * fMaxLinearSpeed;
  return std::clamp(speed, 0.0f, std::max(fMaxLinearSpeed, 0.0f));
}

float SplineVehicle::GetSegmentTargetSpeed() const {
  const float c0 = GetCornerSpeed(m_iSegment, m_Path);
  const float c1 = GetCornerSpeed(m_iSegment + 1, m_Path);
  // The corner after this one can only lower the result: 400 then 0 gives 200, while 200 then 600
  // stays 200.
  return std::min(c0, (c0 + c1) * 0.5f);
}

float SplineVehicle::GetParamForDistance(float distance) const {
  const int count = static_cast<int>(m_ControlPoints.size());
  if (count < 4) return 0.0f;
  int k = m_iSegment;
  // Distances are measured along straight chords, not the curve. Halfway along a chord of 1000
  // with 800 to go, 500 uses up 0.5; the other 300 on a next chord of 600 add 0.5, so the result
  // is 1.0.
  auto chord = [&](int at) { return SplineFlatDistance(m_ControlPoints[at + 1], m_ControlPoints[at + 2]); };
  if (k + 2 >= count) return 0.0f;
  float length = chord(k);
  if (length <= 0.0f) return 0.0f;
  float available = length * (1.0f - m_fSegmentT);
  float result = 0.0f;
  while (distance > available) {
    result += available / length;
    distance -= available;
    ++k;
    if (k + 2 >= count - 1) return result;
    length = chord(k);
    if (length <= 0.0f) return result;
    available = length;
  }
  return result + distance / length;
}

void SplineVehicle::ResetMotion() {
  m_fSegmentT = 0.0f;
  if (m_iSegment < 0 || m_iSegment >= static_cast<int>(m_Path.size())) return;
  m_CurrentNavipoint = m_Path[m_iSegment];
  m_eAction = static_cast<int>(m_CurrentNavipoint->eAction);
  vec3 flat = SplineNormalised(SplineFlat(m_vSegmentDir));
  if (SplineIsZero(flat)) flat = SplineNormalised(SplineFlat(GetForwardVector()));
  m_vForward = m_vHeading = flat;
  m_vUp = vec3(0.0f, 1.0f, 0.0f);
  m_fSpeed = m_fTargetSpeed = m_fVerticalSpeed = m_fTargetVerticalSpeed = 0.0f;
  m_fTurnRate = m_fTargetTurnRate = m_fBank = m_fTargetBank = m_fHeadingError = 0.0f;
  m_fTargetSpeed = GetSegmentTargetSpeed();
}

void SplineVehicle::OnNavipointReached(Navipoint* navipoint) {
  (void)navipoint;
  if (!HasNextNavipoint()) {
    // A last navipoint with an action keeps its target, because UpdateMovement returns on a zero
    // one and the action would not run.
    if (m_eAction != static_cast<int>(ENavipointAction::_NONE)) return;
    m_CurrentNavipoint = nullptr;
    m_fVerticalSpeed = m_fSpeed = 0.0f;
    m_vTarget = vec3();
    return;
  }
  m_fSegmentT = 0.0f;
  m_vSegmentStart = m_vTarget;
  m_iSegment += 1;
  m_CurrentNavipoint = m_Path[m_iSegment];
  m_vTarget = m_CurrentNavipoint->GetWorldPosition();
  m_vSegmentDelta = m_vTarget - m_vSegmentStart;
  m_vSegmentDir = SplineNormalised(m_vSegmentDelta);
  m_fSegmentStartSpeed = m_fSpeed;
  m_fTargetSpeed = GetSegmentTargetSpeed();
}

void SplineVehicle::SnapToCurrentNavipoint() {
  m_eAction = static_cast<int>(ENavipointAction::_NONE);
  if (m_iSegment >= 0 && m_iSegment < static_cast<int>(m_Path.size()))
    m_Path[m_iSegment]->SetWorldPosition(GetWorldPosition());
  if (m_iSegment + 1 < static_cast<int>(m_ControlPoints.size())) m_ControlPoints[m_iSegment + 1] = m_vPosition;
  m_vTarget = m_vPosition;
  // Anything from 1 up makes the next step along the route count the navipoint as reached.
  m_fSegmentT = 100.0f;
}

void SplineVehicle::ChangeNavipoint(Navipoint* navipoint, bool setInNavipoint) {
  m_CurrentNavipoint = navipoint;
  if (!navipoint) return;
  Navipoint* end = FindRouteEnd(navipoint);
  std::vector<Navipoint*> path;
  // Without a transport system, a reachable last navipoint or a route between the two, the old
  // path stays in force.
  if (TransportSystem* system = GetTransportSystem(); system && end) system->FindRoute(navipoint, end, path);
  if (!path.empty()) SetPath(path, setInNavipoint);
}

// ---- route planning ----

void SplineVehicle::PlaceSpotNavipoint(Navipoint* previousNavipoint, Navipoint* navipoint) {
  vec3 forward = SplineNormalised(m_vSpot - previousNavipoint->GetWorldPosition());
  // The spot may coincide with the navipoint before it; world +z then serves as the facing.
  if (SplineIsZero(forward)) forward = vec3(0.0f, 0.0f, 1.0f);
  navipoint->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), forward, m_vSpot);
}

bool SplineVehicle::FindSpotNear(const vec3& position) {
  SplineSearchedSpots().clear();
  SplineSearchedVerdicts().clear();
  if (IsValidSpot(position)) {
    m_vSpot = position;
    return true;
  }
  bool found = false;
  for (float r = 200.0f; r < 5000.0f; r += 200.0f) {
    // The angle whose sine is 100 / r spaces candidates about 100 apart on each ring: 30 degrees
    // at r = 200, about 5.7 at r = 1000.
    const float step = std::asin(std::min(100.0f / r, 1.0f)) * kSplineDegrees;
    const int candidates = static_cast<int>(360.0f / step) + 1;
    vec3 direction(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < candidates; ++i) {
      direction = SplineRotateAboutUp(direction, step);
      if (SplineLength(direction) > 1e-6f) direction = SplineNormalised(direction);
      const vec3 candidate = ProjectToGround(position + direction * r);
      // Ground 200 or more above the asked position is refused, lower ground is not; the height
      // test comes first and spares the IsValidSpot call.
      const bool valid = candidate.y - position.y < 200.0f && IsValidSpot(candidate);
      if (m_bDebugSpotSearch) {
        SplineSearchedSpots().push_back(candidate);
        SplineSearchedVerdicts().push_back(valid);
      }
      if (!valid) continue;
      m_vSpot = candidate;
      found = true;
      // With the debug flag on, the search runs through the remaining candidates and rings to fill
      // the record.
      if (!m_bDebugSpotSearch) return true;
    }
  }
  return found;
}

Navipoint* SplineVehicle::FindNearestRouteNavipoint(const vec3& position, ENavipointLead lead) const {
  TransportSystem* system = GetTransportSystem();
  if (!system) return nullptr;
  Navipoint* best = nullptr;
  float bestDistance = 0.0f;
  const int type = GetTransportType();
  for (Navipoint* navipoint : system->GetAllNavipoints()) {
    if (navipoint->eLead != lead && navipoint->eLead != ENavipointLead::_LEAD_IN_OUT) continue;
    if (navipoint->eTransport != ETransport::_ANY && static_cast<int>(navipoint->eTransport) != type) continue;
    const vec3 d = navipoint->GetWorldPosition() - position;
    const float distance = SplineDot(d, d);
    if (!best || distance < bestDistance) {
      best = navipoint;
      bestDistance = distance;
    }
  }
  return best;
}

Navipoint* SplineVehicle::TrimRouteEnd(std::vector<Navipoint*>& path, const vec3& position) const {
  if (path.empty()) return nullptr;
  if (path.size() < 2) return path.back();
  Navipoint* z = path[path.size() - 1];
  Navipoint* y = path[path.size() - 2];
  const vec3 pz = z->GetWorldPosition();
  const vec3 py = y->GetWorldPosition();
  const float cosine = std::cos(SplineFlatAngle(position - pz, py - pz) * kSplineRadians);
  // -cos(A) equals cos(180 - A), so with a trim angle of 30 the first test holds when the angle at
  // z is under 150, a turn of more than 30. The leg from y to z must be short as well.
  const bool sharp = cosine > -std::cos(m_fTrimAngle * kSplineRadians) && SplineLength(py - pz) <= m_fTrimDistance;
  // Negative when the position lies between the last two navipoints, so that going on to z would
  // mean coming back.
  const bool between = SplineDot(SplineNormalised(SplineFlat(py - position)), SplineNormalised(SplineFlat(pz - position))) < 0.0f;
  if (sharp || between) {
    path.pop_back();
    return y;
  }
  return z;
}

void SplineVehicle::CollectReachableNavipoints(Navipoint* navipoint) const {
  std::deque<Navipoint*>& queue = SplineWalkQueue();
  std::set<Navipoint*>& reachable = SplineReachable();
  queue.clear();
  reachable.clear();
  if (!navipoint) return;
  queue.push_back(navipoint);
  reachable.insert(navipoint);
  while (!queue.empty()) {
    Navipoint* at = queue.front();
    queue.pop_front();
    // insert reports whether the navipoint is new, which keeps loops in the graph from being
    // walked forever.
    for (Navipoint* next : at->aNeighbours)
      if (next && reachable.insert(next).second) queue.push_back(next);
  }
}

Navipoint* SplineVehicle::FindRouteEnd(Navipoint* navipoint) const {
  CollectReachableNavipoints(navipoint);
  // The set is ordered by address, so of several last navipoints the one returned is not
  // necessarily the nearest.
  for (Navipoint* member : SplineReachable())
    if (member->bIsLast) return member;
  return nullptr;
}

bool SplineVehicle::PlanRouteToSpot(const vec3& position, ENavipointLead lead, std::vector<Navipoint*>& outPath) {
  if (!FindSpotNear(position)) {
    m_vSpot = vec3();
    return false;
  }
  Navipoint* nearest = FindNearestRouteNavipoint(m_vSpot, lead);
  TransportSystem* system = GetTransportSystem();
  if (!nearest || !system) return false;
  Navipoint* start = nullptr;
  // Finds the route that holds the nearest navipoint, whose first navipoint is then where
  // FindRoute starts.
  for (const auto& [first, members] : system->GetRouteMap())
    if (members.count(nearest)) {
      start = first;
      break;
    }
  if (!start) return false;
  outPath.clear();
  system->FindRoute(start, nearest, outPath);
  if (outPath.empty()) return false;
  // Trimmed before the spot is added, so the way in does not double back. outPath is not empty
  // here, so TrimRouteEnd finds an end to return.
  Navipoint* end = TrimRouteEnd(outPath, m_vSpot);
  AddRouteNavipoints(end, m_vSpot, outPath);
  auto* spot = dynamic_cast<Navipoint*>(CreateObject(&Navipoint::s_RTTI, false, "TransportSpot"));
  if (!spot) return false;
  m_SpotNavipoint = spot;
  spot->eAction = ENavipointAction::_LAND;
  PlaceSpotNavipoint(end, spot);
  spot->ActivateOnModule();
  outPath.push_back(spot);
  return true;
}

// ---- save and load ----

void SplineVehicle::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // The field order here is the format: Load reads the same sequence and must change with it.
  Actor::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(m_bTurnPositive);
  out->WriteVec3(m_vSegmentStart);
  SgWriteActorRefs(m_Path, &chunk);
  out->WriteVec3(m_vTarget);
  out->WriteInt(m_iSegment);
  SgSaveObjectRef(&chunk, m_CurrentNavipoint);
  out->WriteVec3(m_vSpot);
  out->WriteVec3(m_vSegmentDir);
  out->WriteVec3(m_vSegmentDelta);
  out->WriteFloat(m_fSegmentT);
  SgWriteVec3Vector(&chunk, m_ControlPoints);
  out->WriteInt(m_eAction);
  for (float value : {m_fBank, m_fSpeed, m_fSegmentStartSpeed, m_fAuxiliary, m_fVerticalSpeed, m_fTargetBank,
                      m_fTargetVerticalSpeed, m_fTargetSpeed, m_fHeadingError})
    out->WriteFloat(value);
  for (const vec3& value : {m_vHeading, m_vUp, m_vForward, m_vPosition}) out->WriteVec3(value);
}

void SplineVehicle::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Actor::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_bTurnPositive = in->ReadBool();
  m_vSegmentStart = in->ReadVec3();
  SgReadActorRefs(&chunk, m_Path);
  // A navipoint gone from the level leaves no hole in the route.
  m_Path.erase(std::remove(m_Path.begin(), m_Path.end(), nullptr), m_Path.end());
  m_vTarget = in->ReadVec3();
  m_iSegment = in->ReadInt();
  m_CurrentNavipoint = dynamic_cast<Navipoint*>(SgLoadObjectRef(&chunk));
  m_vSpot = in->ReadVec3();
  m_vSegmentDir = in->ReadVec3();
  m_vSegmentDelta = in->ReadVec3();
  m_fSegmentT = in->ReadFloat();
  SgReadVec3Vector(&chunk, m_ControlPoints);
  m_eAction = in->ReadInt();
  for (float* value : {&m_fBank, &m_fSpeed, &m_fSegmentStartSpeed, &m_fAuxiliary, &m_fVerticalSpeed, &m_fTargetBank,
                       &m_fTargetVerticalSpeed, &m_fTargetSpeed, &m_fHeadingError})
    *value = in->ReadFloat();
  for (vec3* value : {&m_vHeading, &m_vUp, &m_vForward, &m_vPosition}) *value = in->ReadVec3();
  // Checked against the path after lost navipoints are gone, since their removal can shorten it.
  if (m_iSegment < 0 || m_iSegment >= static_cast<int>(m_Path.size())) {
    // A damaged route: stand still rather than index past it.
    m_Path.clear();
    m_iSegment = 0;
    m_vTarget = vec3();
  }
}

void SplineVehicle::PostLoad() {
  Actor::PostLoad();
  // Time gathered before the load is not spent on the loaded state.
  m_fStepAccumulator = 0.0f;
  vec3 forward = m_vSegmentDir;
  if (SplineIsZero(forward)) forward = GetForwardVector();
  WriteTransform(m_vUp, forward, m_vSegmentStart);
}

void SplineVehicle::DescribeState(std::string& out) {
  Actor::DescribeState(out);
  char line[256];
  std::snprintf(line, sizeof line, " navipoint=%s speed=%.1f vspeed=%.1f bank=%.2f action=%s",
                m_CurrentNavipoint && *m_CurrentNavipoint->GetName() ? m_CurrentNavipoint->GetName() : "-", m_fSpeed,
                m_fVerticalSpeed, m_fBank, DescribeNavipointAction(m_eAction));
  out += line;
}
