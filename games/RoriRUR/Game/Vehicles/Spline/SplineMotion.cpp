// The spline mover's travel: the curve through its waypoints and the
// measure along it, the per-frame step, the chase of another mover, the
// ground and water probes its subclasses stand on, and the movement sound.
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Debug/DebugMarkers.h"
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "games/RoriRUR/Game/Vehicles/Spline/ObjectMovedAlongSpline.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Action.h"

// ---- the curve ----

namespace {
constexpr const char* kSegmentMarkerMesh = "marker.msh";
}  // namespace

namespace spline_curve {
namespace {

// Holds the weights for t^3, t^2 and t. The constant term is left out because it vanishes in the
// derivative, which is all the speed needs.
struct Coefficients {
  vec3 a, b, c;
};

// Catmull-Rom weights in power form. Four points evenly spaced on a line at 0, 1, 2 and 3 give a =
// 0, b = 0 and c = 1, so the speed is 1 at every t.
Coefficients CoefficientsOf(const SSplineSegment& s) {
  return {(s.p0 * -1.0f + s.p1 * 3.0f - s.p2 * 3.0f + s.p3) * 0.5f, s.p0 - s.p1 * 2.5f + s.p2 * 2.0f - s.p3 * 0.5f,
          (s.p2 - s.p0) * 0.5f};
}

// The squared speed as a polynomial in t, its factors taken once per
// segment: a step's bisection integrates the segment a dozen times over,
// and each of its 65 points used to work the factors out again.
struct SpeedPolynomial {
  float t4, t3, t2, t1, t0;
  // The derivative is 3a t^2 + 2b t + c; its dot product with itself gives these five factors.
  explicit SpeedPolynomial(const SSplineSegment& s) {
    const Coefficients k = CoefficientsOf(s);
    t4 = 9.0f * Dot(k.a, k.a);
    t3 = 12.0f * Dot(k.a, k.b);
    t2 = 4.0f * Dot(k.b, k.b) + 6.0f * Dot(k.a, k.c);
    t1 = 4.0f * Dot(k.b, k.c);
    t0 = Dot(k.c, k.c);
  }
  float SpeedAt(float t) const {
    const float radicand = t4 * t * t * t * t + t3 * t * t * t + t2 * t * t + t1 * t + t0;
    // Rounding can push the sum below zero where the curve nearly stops, and a NaN fails the
    // comparison too; both give speed 0.
    return radicand > 0.0f ? std::sqrt(radicand) : 0.0f;
  }
};

// Must stay even for the Simpson weights in IntegrateLength, and a multiple of four for the vector
// loop, which writes four speeds a turn into an array of this size.
constexpr int kIntervals = 64;

// The speeds at t0 + h * i for i below kIntervals, four points at a time:
// each lane takes SpeedAt's own steps in SpeedAt's order, so every speed is
// the float SpeedAt gives, and a wagon's bisections (a dozen integrals a
// step) spend a quarter of the square roots' time.
void SpeedsAlong(const SpeedPolynomial& speed, float t0, float h, float* out) {
#if defined(__SSE2__)
  const __m128 k4 = _mm_set1_ps(speed.t4), k3 = _mm_set1_ps(speed.t3), k2 = _mm_set1_ps(speed.t2);
  const __m128 k1 = _mm_set1_ps(speed.t1), k0 = _mm_set1_ps(speed.t0);
  const __m128 start = _mm_set1_ps(t0), step = _mm_set1_ps(h), zero = _mm_setzero_ps();
  for (int i = 0; i < kIntervals; i += 4) {
    // _mm_set_ps takes the highest lane first, so i lands in the lowest lane and is stored at
    // out[i].
    const __m128 index = _mm_set_ps(static_cast<float>(i + 3), static_cast<float>(i + 2), static_cast<float>(i + 1),
                                    static_cast<float>(i));
    const __m128 t = _mm_add_ps(start, _mm_mul_ps(step, index));
    __m128 r = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_mul_ps(k4, t), t), t), t);
    r = _mm_add_ps(r, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(k3, t), t), t));
    r = _mm_add_ps(r, _mm_mul_ps(_mm_mul_ps(k2, t), t));
    r = _mm_add_ps(r, _mm_mul_ps(k1, t));
    r = _mm_add_ps(r, k0);
    // Not above zero (or not a number): no speed, as SpeedAt says.
    _mm_storeu_ps(out + i, _mm_and_ps(_mm_sqrt_ps(r), _mm_cmpgt_ps(r, zero)));
  }
#else
  for (int i = 0; i < kIntervals; ++i) out[i] = speed.SpeedAt(t0 + h * static_cast<float>(i));
#endif
}

// Composite Simpson rule: the ends weigh 1, odd points 4, even ones 2, and the sum is scaled by h
// / 3. A constant speed of 1 from 0 to 1 gives 2 + 32 * 4 + 31 * 2 = 192, and 192 / 64 / 3 = 1.
float IntegrateLength(float t0, float t1, const SpeedPolynomial& speed) {
  const float h = (t1 - t0) / kIntervals;
  float speeds[kIntervals];
  SpeedsAlong(speed, t0, h, speeds);
  float sum = speed.SpeedAt(t0) + speed.SpeedAt(t1);
  for (int i = 1; i < kIntervals; ++i) sum += (i % 2 ? 4.0f : 2.0f) * speeds[i];
  return sum * h / 3.0f;
}

}  // namespace

float SegmentSpeed(float t, const SSplineSegment& s) { return SpeedPolynomial(s).SpeedAt(t); }

float IntegrateLength(float t0, float t1, const SSplineSegment& s) { return IntegrateLength(t0, t1, SpeedPolynomial(s)); }

vec3 PointAt(float t, const SSplineSegment& s) {
  vec3 point, tangent;
  CatmullRomVec3(t, s.p0, s.p1, s.p2, s.p3, &point, &tangent, nullptr);
  return point;
}

namespace {
// Compares exactly, so the smallest move of a point makes a new segment. A NaN coordinate equals
// nothing, not even itself.
bool SameSegment(const SSplineSegment& a, const SSplineSegment& b) {
  const vec3* pa[] = {&a.p0, &a.p1, &a.p2, &a.p3};
  const vec3* pb[] = {&b.p0, &b.p1, &b.p2, &b.p3};
  for (int i = 0; i < 4; ++i) {
    if (!(pa[i]->x == pb[i]->x && pa[i]->y == pb[i]->y && pa[i]->z == pb[i]->z)) return false;
  }
  return true;
}
}  // namespace

// Picks the segment that Find and Keep work on, so it has to run before them. A known segment
// keeps its measured halves; otherwise the one used longest ago gives up its place.
void BisectionMemo::Use(const SSplineSegment& s) {
  ++uses_;
  for (SSegmentHalves& kept : segments_) {
    if (kept.used && SameSegment(kept.segment, s)) {
      kept.lastUse = uses_;
      current_ = &kept;
      return;
    }
  }
  SSegmentHalves& older = segments_[0].lastUse <= segments_[1].lastUse ? segments_[0] : segments_[1];
  older.segment = s;
  older.used = true;
  older.lastUse = uses_;
  // Clearing the flag is enough, since Find tests it before it reads the old bounds.
  for (SHalf& half : older.halves) half.kept = false;
  current_ = &older;
}

// Hashes the floats by their bits, copied with memcpy to respect the aliasing rules. The shift
// leaves 6 bits, 0 to 63, and the mask needs kSlots to be a power of two.
int BisectionMemo::SlotOf(float lo, float mid) {
  uint32_t a = 0, b = 0;
  std::memcpy(&a, &lo, sizeof a);
  std::memcpy(&b, &mid, sizeof b);
  return static_cast<int>(((a * 0x9E3779B1u) ^ (b * 0x85EBCA77u)) >> 26) & (kSlots - 1);
}

// Different intervals can share a slot, so both bounds must match exactly. On a miss left is not
// written and the caller has to integrate.
bool BisectionMemo::Find(float lo, float mid, float& left) const {
  if (!current_) return false;
  const SHalf& half = current_->halves[SlotOf(lo, mid)];
  if (!half.kept || half.lo != lo || half.mid != mid) return false;
  left = half.left;
  ++hits_;
  return true;
}

void BisectionMemo::Keep(float lo, float mid, float left) {
  if (!current_) return;
  current_->halves[SlotOf(lo, mid)] = SHalf{lo, mid, left, true};
}

// Each turn measures only the left half of what is left.
float ParameterAtDistance(float distance, const SSplineSegment& s, float length, float tolerance, float iterations,
                          BisectionMemo* memo) {
  if (distance <= 0.0f) return 0.0f;
  if (distance >= length) return 1.0f;
  const SpeedPolynomial speed(s);
  if (memo) memo->Use(s);
  float lo = 0.0f, hi = 1.0f, mid = 0.5f;
  for (int turn = 0;; ++turn) {
    mid = (lo + hi) * 0.5f;
    // Once lo and hi are neighbouring floats, their middle rounds onto one of them. This ends the
    // loop however large the iteration limit is.
    if (mid == lo || mid == hi) return mid;
    float left = 0.0f;
    if (!memo || !memo->Find(lo, mid, left)) {
      left = IntegrateLength(lo, mid, speed);
      if (memo) memo->Keep(lo, mid, left);
    }
    // distance counts from lo, so the measured half is taken off when lo moves. On a straight,
    // evenly run segment of 10 with distance 7 and a small tolerance, the first left half is 5: lo
    // becomes 0.5 and 2 remain.
    if (distance >= left + tolerance) {
      lo = mid;
      distance -= left;
    } else {
      hi = mid;
    }
    // Tested after the halving, so at least one turn is made; a limit of 1 gives 0.5 for every
    // distance inside the segment.
    if (static_cast<float>(turn + 1) >= iterations) return mid;
    if (distance >= left - tolerance && distance <= left + tolerance) return mid;
  }
}

}  // namespace spline_curve

// ---- the trace-collision flag table ----

namespace spline_flag_table {
namespace {

// One table serves all callers. It borrows the pointers, so a lifted object has to stay alive
// until Restore.
IControlObject* g_Lifted[kCapacity];
int g_Count = 0;

}  // namespace

// Records an object just when its flag was set, so Restore cannot switch on a flag that was off
// before. With the table full the flag is left alone, since clearing it unrecorded would lose it.
void Lift(IControlObject* object) {
  if (!object || g_Count >= kCapacity || !object->IsFlagSet(BrimelActor::kTraceCollisionControlFlag)) return;
  object->ClearFlag(BrimelActor::kTraceCollisionControlFlag);
  g_Lifted[g_Count++] = object;
}

void Restore() {
  for (int i = 0; i < g_Count; ++i) g_Lifted[i]->SetFlag(BrimelActor::kTraceCollisionControlFlag);
  g_Count = 0;
}

int Count() { return g_Count; }

}  // namespace spline_flag_table

void ObjectMovedAlongSpline::LiftFlagsBelow(IControlObject* control) {
  if (!control) return;
  spline_flag_table::Lift(control);
  for (IControlObject* child : control->GetChildren()) LiftFlagsBelow(child);
}

// The mover and its riders do not meet their own ground traces during a step.
void ObjectMovedAlongSpline::ClearHierarchyFlag8() {
  LiftFlagsBelow(this);
  for (const auto* list : {&m_Mounted, &m_ExpectedRiders}) {
    for (iact_PlatformMountedObject* rider : *list)
      LiftFlagsBelow(dynamic_cast<IControlObject*>(rider->GetMountedObject()));
  }
}

// ---- the step ----

void ObjectMovedAlongSpline::StartFromCurrentPosition() {
  if (!cWaypoint || !cWaypoint->cNext) return;
  m_Segment.p1 = GetWorldPosition();
  m_Segment.p2 = cWaypoint->GetWorldPosition();
  // An invented point behind the mover, as far back as the waypoint is ahead, blends its facing
  // into the start of the curve. At the origin, facing +x, with the waypoint at z = 100, p0 lies
  // at x = -100 and the starting tangent is (50, 0, 50).
  m_Segment.p0 = m_Segment.p1 - GetForwardVector() * (m_Segment.p2 - m_Segment.p1).Length();
  m_Segment.p3 = cWaypoint->cNext->GetWorldPosition();
  m_fSegmentLength = IntegrateSegmentLength(0.0f, 1.0f, m_Segment);
  m_fTravelled = 0.0f;
  m_fWanted = 0.0f;
  m_fLastMoveTime = static_cast<float>(GetTime());
  // If a waypoint action calls this in the middle of a step, a second step must not start inside
  // the first.
  if (!m_bInStep) UpdateMovement();
}

void ObjectMovedAlongSpline::UpdateMovement() {
  m_bInStep = true;
  m_bAbort = false;
  const float now = static_cast<float>(GetTime());
  const float dt = now - m_fLastMoveTime;
  // A last time of -1 means the clock has not started. The form !(dt > 0) stops zero, negative and
  // NaN steps alike.
  if (m_fLastMoveTime == -1.0f || !cWaypoint || !(dt > 0.0f)) {
    m_bInStep = false;
    return;
  }
  // Paired with RestoreHierarchyFlag8 below, which an aborted step reaches as well; a return added
  // between the two would skip it.
  ClearHierarchyFlag8();
  // The speed moves by acceleration times dt and stops at its target: from 300 towards 500 at 100
  // per second, half a second gives 350.
  if (m_fTargetSpeed > m_fCurrentSpeed) m_fCurrentSpeed = std::min(m_fTargetSpeed, m_fCurrentSpeed + m_fAcceleration * dt);
  else if (m_fTargetSpeed < m_fCurrentSpeed)
    m_fCurrentSpeed = std::max(m_fTargetSpeed, m_fCurrentSpeed - m_fAcceleration * dt);
  m_fWanted = m_fTravelled + m_fCurrentSpeed * dt;
  // A standing mover skips the curve, except while both last vectors are zero, when there is no
  // pose to keep yet.
  if (m_fWanted != m_fTravelled || (m_vLastPosition == vec3() && m_vLastDirection == vec3()))
    AdvanceAlongSpline(m_fWanted, m_vLastPosition, m_vLastDirection, true);
  // m_bAbort set during the step means the path was changed under it, so the last vectors are out
  // of date.
  if (!m_bAbort) {
    vec3 direction = m_vLastDirection;
    m_vVelocity = direction.Length() > 0.001f ? (direction.Normalize(), direction * m_fCurrentSpeed) : vec3();
    ApplyPose(m_vLastPosition, m_vLastDirection);
  }
  RestoreHierarchyFlag8();
  UpdateMountedObjects();
  m_fLastMoveTime = now;
  m_bInStep = false;
}

// Works on copies of the waypoint, segment and length. With commit they are written back and the
// actions run; without it the call looks ahead and leaves the mover's path state as it was.
bool ObjectMovedAlongSpline::AdvanceAlongSpline(float distance, vec3& outPosition, vec3& outDirection, bool commit) {
  CProfiler& profiler = engine::Profiler();
  profiler.OpenSection(m_ProfilerCounter);
  Waypoint* waypoint = cWaypoint;
  SSplineSegment segment = m_Segment;
  float length = m_fSegmentLength;
  // One step may cross several segments. With lengths 50 and 30, a distance of 95 passes both and
  // leaves 15 for the third.
  while (waypoint && distance >= length) {
    if (commit) {
      RunActionChain(waypoint->aActions);
      // The action has set up its own path in the members, so the copies are dropped rather than
      // written over it. This exit must close the profiler section too.
      if (m_bAbort) {
        profiler.CloseSection(m_ProfilerCounter);
        return cWaypoint != nullptr;
      }
    }
    // The four points move up by one. When the new waypoint has no next, p3 keeps its value and
    // equals p2, so the curve ends on a doubled point.
    segment.p0 = segment.p1;
    segment.p1 = segment.p2;
    segment.p2 = segment.p3;
    waypoint = waypoint->cNext;
    if (waypoint && waypoint->cNext) segment.p3 = waypoint->cNext->GetWorldPosition();
    const float passed = length;
    length = IntegrateSegmentLength(0.0f, 1.0f, segment);
    distance -= passed;
  }
  if (!waypoint) {
    // Past the last waypoint, even in the first step: it rests on it, facing
    // the way it came, never at a position no step computed.
    outPosition = segment.p1;
    if ((segment.p1 - segment.p0).Length() > 0.001f) outDirection = segment.p1 - segment.p0;
  } else if (distance < length && length > 0.001f) {
    const float t = FindParameterAtDistance(distance, segment, length, m_fBisectionTolerance);
    CatmullRomVec3(t, segment.p0, segment.p1, segment.p2, segment.p3, &outPosition, &outDirection, nullptr);
  }
  if (commit) {
    cWaypoint = waypoint;
    m_Segment = segment;
    m_fSegmentLength = length;
    m_fTravelled = distance;
  }
  profiler.CloseSection(m_ProfilerCounter);
  return waypoint != nullptr;
}

float ObjectMovedAlongSpline::EstimateSegmentLength(const SSplineSegment& points) const {
  return IntegrateSegmentLength(0.0f, 0.3f, points) + IntegrateSegmentLength(0.3f, 0.6f, points) +
         IntegrateSegmentLength(0.6f, 1.0f, points);
}

// Adds up 100 straight chords. A chord is no longer than its arc, so apart from rounding the
// result does not exceed the true length.
float ObjectMovedAlongSpline::MeasureSegmentChordLength(const SSplineSegment& points) const {
  constexpr int kChords = 100;
  float length = 0.0f;
  vec3 last = spline_curve::PointAt(0.0f, points);
  for (int i = 1; i <= kChords; ++i) {
    const vec3 next = spline_curve::PointAt(static_cast<float>(i) / kChords, points);
    length += (next - last).Length();
    last = next;
  }
  return length;
}

void ObjectMovedAlongSpline::ApplyPose(const vec3& position, const vec3& direction) {
  if (direction.Length() > 0.001f) SetWorldDir(direction);
  SetWorldPosition(position);
}

// ---- chase ----

void ObjectMovedAlongSpline::SetChaseDistances(float nearDistance, float farDistance) {
  m_fChaseNear = std::fabs(nearDistance);
  m_fChaseFar = std::max(std::fabs(nearDistance), std::fabs(farDistance));
}

// Looks at the current waypoint and up to maxSteps after it, stopping at the path's end or when a
// ring comes back to its start. On a tie the earlier one wins.
Waypoint* ObjectMovedAlongSpline::FindNearestWaypoint(const vec3& position, int maxSteps) const {
  Waypoint* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  Waypoint* waypoint = cWaypoint;
  for (int step = 0; waypoint && step <= maxSteps; ++step) {
    const float d = (waypoint->GetWorldPosition() - position).Length();
    if (d < bestDistance) bestDistance = d, best = waypoint;
    waypoint = waypoint->cNext;
    if (waypoint == cWaypoint) break;
  }
  return best;
}

// Measures straight legs, not the curve: mover to current waypoint, then waypoint to waypoint. A
// null target gives the first leg alone; one that is not on the path gives the sum to its end.
float ObjectMovedAlongSpline::GetPathDistanceToWaypoint(const Waypoint* target) const {
  if (!cWaypoint) return 0.0f;
  float distance = (cWaypoint->GetWorldPosition() - GetWorldPosition()).Length();
  for (const Waypoint* w = cWaypoint; target && w != target && w->cNext && w->cNext != cWaypoint; w = w->cNext)
    distance += (w->cNext->GetWorldPosition() - w->GetWorldPosition()).Length();
  return distance;
}

Waypoint* ObjectMovedAlongSpline::FindWaypointNearChaseTarget() {
  return m_ChaseTarget ? FindNearestWaypoint(m_ChaseTarget->GetChasePosition(), 10) : nullptr;
}

float ObjectMovedAlongSpline::GetDistanceToChaseTarget() {
  if (!m_ChaseTarget) return 0.0f;
  const vec3 target = m_ChaseTarget->GetChasePosition();
  const float straight = (target - GetWorldPosition()).Length();
  Waypoint* nearest = FindWaypointNearChaseTarget();
  if (!nearest) return straight;
  m_ChaseWaypoint = nearest;
  if (straight < (nearest->GetWorldPosition() - target).Length()) return straight;
  return GetPathDistanceToWaypoint(nearest);
}

void ObjectMovedAlongSpline::UpdateChase() {
  if (!m_ChaseTarget) return;
  const float now = static_cast<float>(GetTime());
  const float dt = now - m_fLastChaseTime;
  if (dt == 0.0f) return;
  vec3 targetVelocity;
  m_ChaseTarget->GetChaseVelocity(targetVelocity);
  const float vt = targetVelocity.Length(), v = m_fCurrentSpeed;
  // Has to come before the tests on m_ChaseWaypoint, which it updates.
  const float d = GetDistanceToChaseTarget();
  const float rate = (d - m_fPrevChaseDistance) / dt;
  bool ahead = false;
  // Both share a waypoint, so the path cannot tell who leads and the facing decides. The dot
  // product is a cosine: 0 allows 90 degrees to either side, and -0.5, beyond a gap of 3000,
  // allows 120.
  if (m_ChaseWaypoint == cWaypoint && cWaypoint) {
    vec3 toTarget = m_ChaseTarget->GetChasePosition() - GetWorldPosition();
    toTarget.Normalize();
    ahead = Dot(toTarget, GetForwardVector()) >= (d > 3000.0f ? -0.5f : 0.0f);
  } else if (m_ChaseWaypoint) {
    for (Waypoint* w = cWaypoint ? cWaypoint->cNext : nullptr; w && w != cWaypoint; w = w->cNext) {
      if (w == m_ChaseWaypoint) {
        ahead = true;
        break;
      }
    }
  }
  // The share of the target's speed to aim for. With far at 1999, a gap of 1000 gives 0.5 and one
  // of 3000 gives 1.5. The added 1 prevents a division by zero when far is 0.
  float m = d / (m_fChaseFar + 1.0f);
  if (d > m_fPrevChaseDistance && d < m_fChaseFar && v < m_fMinFarChaseSpeed) m = 1.0f;
  // Inside the near distance the share is taken over near instead: a gap of 250 with near at 499
  // gives 0.5. A target at rest gives 0.
  if (d < m_fChaseNear) m = vt > 0.0f ? d / (m_fChaseNear + 1.0f) : 0.0f;
  if (!ahead) m = 0.0f;
  m = std::min(m, 1.6f);
  float w = vt * m;
  // A slow target far off would mean a crawl, so 1000 replaces its speed: a factor of 1.2 gives
  // 1200.
  if (d > 5000.0f && vt < 1000.0f) w = 1000.0f * m;
  w = std::min(std::min(w, v + m_fAcceleration), m_fMaxChaseSpeed);
  if (!(v == 0.0f && w < 1.0f)) SetTargetSpeed(w);
  m_fPrevChaseRate = m_fChaseRate;
  m_fChaseRate = rate;
  m_fPrevChaseDistance = d;
  m_fChaseDistance = d;
  m_fLastChaseTime = now;
}

// ---- ground and water probes ----

namespace {

// The downward ground trace from `from` to `end`: hits of collision kind 3
// are passed through, unless one lies within 0.1 of the end.
bool TraceGround(ILevel& level, uint32_t flags, const IControlObject* ignore, vec3 from, const vec3& end,
                 SCollision& ground) {
  // Each new turn starts 0.1 below the surface just hit, so that the trace does not meet it again.
  for (;;) {
    SCollision hit;
    vec3 to = end;
    if (!level.Raytrace(0, &hit, from, to, flags, ignore, 0, 0)) return false;
    if (hit.material != kWaterSurface) {
      ground = hit;
      return true;
    }
    if ((end - hit.position).Length() <= 0.1f) return false;
    from = hit.position - vec3(0.0f, 0.1f, 0.0f);
  }
}

}  // namespace

bool ObjectMovedAlongSpline::FindGroundBelow(vec3& position, float above, float below, const IControlObject* ignore,
                                             bool force) {
  SCollision ground;
  return ProbeGround(position, above, below, ignore, force, ground);
}

bool ObjectMovedAlongSpline::FindGroundBelowWithDebugLines(vec3& position, float above, float below, int& lineId1,
                                                           int& lineId2, const IControlObject* ignore, bool force) {
  const vec3 from = position + vec3(0.0f, above, 0.0f);
  const vec3 end = position - vec3(0.0f, below, 0.0f);
  SCollision ground;
  const bool hit = ProbeGround(position, above, below, ignore, force, ground);
  if (!g_pDebugRenderer || !g_pDebugRenderer->IsDrawingEnabled()) return hit;
  if (hit) {
    g_pDebugRenderer->AddLine(lineId1, from, ground.position, vec4(0.0f, 1.0f, 0.0f, 1.0f));
    g_pDebugRenderer->AddLine(lineId2, ground.position, ground.position + ground.normal * 20.0f,
                              vec4(0.0f, 0.0f, 1.0f, 1.0f));
  } else {
    g_pDebugRenderer->AddLine(lineId1, from, end, vec4(1.0f, 0.0f, 0.0f, 1.0f));
    g_pDebugRenderer->SetItemVisible(lineId2, false);
  }
  return hit;
}

// On a hit position becomes the ground point. On a miss it stays, or with force moves to the lower
// end; the result is false either way, so callers can tell a forced position from found ground.
bool ObjectMovedAlongSpline::ProbeGround(vec3& position, float above, float below, const IControlObject* ignore,
                                         bool force, SCollision& ground) {
  ILevel* level = GetLevel();
  if (!level) return false;
  const uint32_t mask = m_RideOverObjects ? 0x17u : 0x15u;
  const uint32_t flags = mask | kTraceStatic | (m_bTraceFlag ? 512u : 0u);
  const vec3 end = position - vec3(0.0f, below, 0.0f);
  if (TraceGround(*level, flags, ignore, position + vec3(0.0f, above, 0.0f), end, ground)) {
    position = ground.position;
    return true;
  }
  if (force) position = end;
  return false;
}

bool ObjectMovedAlongSpline::FindWaterBelow(vec3& position, float above, float below) {
  const vec3 top = position + vec3(0.0f, above, 0.0f);
  vec3 bottom = position - vec3(0.0f, below, 0.0f);
  if (GameObject::ClipToWaterSurface(this, bottom, top, nullptr)) {
    position = bottom;
    return true;
  }
  // Water volumes answer only for points inside them: walk up the segment
  // in steps finer than any volume's depth.
  constexpr float kStep = 20.0f;
  for (vec3 probe = bottom; probe.y <= top.y; probe.y += kStep) {
    float surface = 0.0f;
    if (!WaterCurrentAt(probe, this, &surface)) continue;
    if (!(surface <= top.y)) return false;
    position.y = surface;
    return true;
  }
  return false;
}

// ---- the movement sound ----

bool ObjectMovedAlongSpline::StartMoveSound() {
  const qrv::string& name = GetMoveSoundName();
  // Names that begin with "v" are sound definitions; any other is a wave.
  m_MoveSoundIsWave = name.rfind("v", 0) != 0;
  if (m_bSound2D) {
    // Returning true without a handle makes UpdateMoveSound ask again next period; false would end
    // its attempts before a player gets on.
    if (!IsPlayerMounted()) return true;
    m_MoveSound = m_MoveSoundIsWave ? PlayWave2D(name.c_str(), true, 0.0f, 1.0f, 1.0f, 0)
                                    : PlaySound2D(name.c_str(), true, 1.0f, 0.0f, 0.0f, 0);
  } else {
    m_MoveSound = m_MoveSoundIsWave ? AttachWave(name.c_str(), true, 1.0f, m_fSoundRange, vec3(), 1.0f)
                                    : AttachSoundLooping(name.c_str(), true, 1.0f, m_fSoundRange, vec3(), 1.0f, 0);
  }
  return m_MoveSound != 0;
}

void ObjectMovedAlongSpline::UpdateMoveSound() {
  const float now = static_cast<float>(GetTime());
  if (now < m_fNextSoundTime) return;
  // Set before the start is tried, because a failed start overwrites it with the largest float to
  // end the attempts.
  m_fNextSoundTime = now + m_fSoundPeriod;
  if (m_MoveSound && m_fCurrentSpeed < m_fSoundStartSpeed) StopMoveSound();
  else if (!m_MoveSound && m_fCurrentSpeed >= m_fSoundStartSpeed && !StartMoveSound())
    m_fNextSoundTime = std::numeric_limits<float>::max();
  if (m_MoveSound) ApplyPitch();
}

void ObjectMovedAlongSpline::ApplyPitch() {
  // Clamping first means that speed changes beyond the pitch range cause no further sound calls.
  // std::clamp needs low not above high.
  const float speed = std::clamp(m_fCurrentSpeed, m_fPitchSpeedLow, m_fPitchSpeedHigh);
  if (!(std::fabs(speed - m_fLastPitchSpeed) > m_fPitchThreshold)) return;
  const float s = LinearStep(m_fPitchSpeedLow, m_fPitchSpeedHigh, speed);
  engine::Tools().SetSoundPitch(m_MoveSound, m_fPitchLow + s * (m_fPitchHigh - m_fPitchLow));
  m_fLastPitchSpeed = speed;
}

void ObjectMovedAlongSpline::ShowSegmentMarkers() {
  ILevel* level = GetLevel();
  CRTTI* modelClass = engine::rtti::FindClassByName(kMarkerModelClassName);
  if (!level || !modelClass || m_MarkerCount <= 0) return;
  for (int i = 0; i < m_MarkerCount; ++i) {
    // t stops short of 1: four markers stand at 0, 0.25, 0.5 and 0.75.
    const float t = static_cast<float>(i) / static_cast<float>(m_MarkerCount);
    vec3 point, tangent;
    CatmullRomVec3(t, m_Segment.p0, m_Segment.p1, m_Segment.p2, m_Segment.p3, &point, &tangent, nullptr);
    auto* marker = dynamic_cast<IModelObject*>(level->CreateObject(modelClass, false, nullptr));
    IControlObject* control = marker ? marker->GetControlObject() : nullptr;
    if (!control) continue;
    marker->SetMeshName(kSegmentMarkerMesh);
    marker->LoadMesh();
    if (tangent.Length() > 0.001f) control->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), tangent, point);
    else control->SetWorldPosition(point);
    control->SetLocalScale(vec3(50.0f, 50.0f, 50.0f));
    marker->EnableRendering(true);
    dynamic_cast<IGSObject*>(marker)->ActivateOnModule();
  }
}

void ObjectMovedAlongSpline::StopMoveSound() {
  if (!m_MoveSound) return;
  // Both flags must still hold what they held at the start, since they pick the call that ends the
  // sound.
  if (m_bSound2D) StopWave(m_MoveSound);
  else if (m_MoveSoundIsWave) DetachWave(m_MoveSound);
  else DetachSound(m_MoveSound);
  m_MoveSound = 0;
}
