// The per-frame motion of the chase camera: sampling the target, the chase
// geometry with its heading filter, random shakes and drifts, the attached
// views with their bump shake, and the watchdog of the cinematic views.

#include <algorithm>
#include <cmath>

#include "foundation/Random.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "race/Cameras/CameraMath.h"
#include "race/Cameras/CarCamera.h"

namespace {

constexpr float kChaseRadToDeg = 57.29578f;
// The heading filter advances in fixed steps of a millisecond, so its result depends little on the
// frame rate. A larger step would need a new m_TurnGain, which is applied once per step.
constexpr float kChaseHeadingStep = 0.001f;
constexpr float kChaseDriftStep = 0.01f;

vec3 ChaseFlat(vec3 v) {
  v.y = 0.0f;
  return cam::Normalized(v);
}

// A chance of 1 in the whole part of 1 / (frameTime * rate); every frame once
// that reaches 1 or less.
bool ChaseDriftDraw(float frameTime, float rate) {
  const float span = frameTime * rate;
  // Capping at 2.0e9 keeps the cast within the range of int when the span is tiny. With a frame of
  // 0.02 s and a rate of 0.05 the chance is about 1 in 1000, so a draw comes every 20 s on
  // average, whatever the frame rate.
  const int n = span > 0.0f ? static_cast<int>(std::min(1.0f / span, 2.0e9f)) : 0;
  return ViewRandom().Int(n) == 0;
}

}  // namespace

void CarCamera::FollowTarget() {
  IControlObject* control = TargetControl();
  if (!control) return;
  const float now = PhysicsTime();
  // The first call only records the time, as there is no earlier sample to compare with. A second
  // call at the same physics time must not get in either, or the division by the elapsed time
  // would be by zero.
  if (m_SampleTime != now && m_SampleTime != -1.0f) {
    m_PrevTargetVelocity = m_TargetVelocity;
    const vec3 v = TargetChassisVelocity();
    // Projecting on the vehicle's axes means the acceleration below is a change seen from the
    // vehicle: one that turns at a steady speed along its nose reads close to zero.
    m_TargetVelocity = vec3(Dot(v, control->GetLeftVector()), Dot(v, control->GetUpVector()),
                            Dot(v, control->GetForwardVector()));
    m_TargetAcceleration = (m_TargetVelocity - m_PrevTargetVelocity) * (1.0f / (now - m_SampleTime));
  }
  UpdateWatchdog();
  m_SampleTime = now;
}

void CarCamera::UpdateWatchdog() {
  struct Timer {
    float* time;
    bool (CarCamera::*condition)();
  };
  // The null condition stands for the negated IsTargetInView test, because here a timer must run
  // while the test fails. The calls through member pointers stay virtual, so overrides are
  // honoured.
  const Timer timers[] = {{&m_OutOfViewTime, nullptr},
                          {&m_OccludedTime, &CarCamera::RaytraceObstacle},
                          {&m_FogTime, &CarCamera::IsTargetBeyondFog}};
  for (const Timer& timer : timers) {
    if (*timer.time < 0.0f) continue;
    const bool holds = timer.condition ? (this->*timer.condition)() : !IsTargetInView();
    *timer.time = holds ? *timer.time + m_FrameTime : 0.0f;
  }
  // The timer restarts before the switch: the next view's set-up decides
  // whether it keeps watching, so a view without a watchdog stays put.
  for (const Timer& timer : timers) {
    if (*timer.time > kWatchdogLimit) {
      *timer.time = 0.0f;
      SwitchToNextView();
    }
  }
}

bool CarCamera::IsTargetInView() {
  IControlObject* control = TargetControl();
  if (!control) return false;
  vec3 d = control->GetWorldPosition() - GetPosition();
  // With the camera practically on the target there is no direction to normalise, so it counts as
  // seen.
  if (Dot(d, d) < 1e-6f) return true;
  d.Normalize();
  // The camera's forward vector points from the scene back to the camera, hence the minus sign.
  // The clamp keeps a rounding error just above 1 from turning acos into NaN.
  const float angle = std::fabs(std::acos(std::clamp(Dot(-GetForwardVector(), d), -1.0f, 1.0f)));
  // The angle is measured from the view axis, so a field of view of 90 degrees allows 45 to each
  // side. The test uses the target's position alone, not its size.
  return angle <= std::fabs(GetFOV() * 0.017453292f * 0.5f);
}

bool CarCamera::IsTargetBeyondFog() {
  IControlObject* control = TargetControl();
  const ILevel* level = GetLevel();
  if (!control || !level) return true;
  if (level->FogGetType() == 0) return false;
  const float distance = (control->GetWorldPosition() - GetPosition()).Length();
  // The target counts as lost at four fifths of the way through the fog: with near 1000 and far
  // 6000, beyond 5000.
  return distance > level->FogGetNear() + (level->FogGetFar() - level->FogGetNear()) * 0.8f;
}

void CarCamera::ResetHeading() {
  SetFOVAndTop();
  ResetViewState();
  IControlObject* control = TargetControl();
  if (!control) return;
  vec3 h = control->GetForwardVector();
  // A nose pointing almost straight up has next to no horizontal part. The vehicle's up vector
  // then points backwards, so its negative gives the direction the vehicle had before it reared
  // up.
  if (h.y <= 0.99f) {
    h.y = 0.0f;
  } else {
    h = -control->GetUpVector();
  }
  h.Normalize();
  m_Heading = m_AverageHeading = h;
  // Filling the whole ring makes the average equal the new heading at once. Old entries would
  // otherwise swing the camera round over the next ten updates.
  if (h != vec3()) {
    for (vec3& entry : m_HeadingHistory) entry = h;
  }
}

void CarCamera::TurnHeading(const vec3& average) {
  const vec3 flat = ChaseFlat(average);
  const bool frozen = camera_hooks::IsLevelFrozen(this);
  for (float used = 0.0f; used < m_FrameTime; used += kChaseHeadingStep) {
    // acos gives the size of the angle only; the sign comes from the vertical part of the cross
    // product, so the heading turns the shorter way.
    float angle = std::acos(std::clamp(Dot(m_Heading, flat), -1.0f, 1.0f)) * kChaseRadToDeg;
    if (Cross(m_Heading, flat).y < 0.0f) angle = -angle;
    // Past the soft angle the gain grows with the square of the error: with a soft angle of 10, an
    // error of 20 degrees gives b = 2 and four times the gain.
    const float b = m_TurnSoftAngle > 0.0f ? std::max(std::fabs(angle) / m_TurnSoftAngle, 1.0f) : 1.0f;
    const float limit = m_MaxTurnRate * kChaseHeadingStep;
    // With the default gain of 0.003 and limit of 150 degrees per second, an error of 90 would ask
    // for 0.27 degrees but gets 0.15. Below 50 degrees the limit no longer bites and the turn
    // eases out.
    const float step = std::clamp(b * b * m_TurnGain * angle, -limit, limit);
    m_Heading = cam::Normalized(cam::Rotate(m_Heading, step, vec3(0, 1, 0)));
    // A frozen level stops the orbit, while the heading above still settles.
    if (frozen) continue;
    m_OrbitAngle += m_OrbitSpeed * kChaseHeadingStep;
    if (m_OrbitAngle > 360.0f) m_OrbitAngle -= 360.0f;
  }
}

void CarCamera::UpdateChase() {
  IControlObject* control = TargetControl();
  if (!control) return;
  vec3 p;
  GetTargetPosition(p);
  const vec3 forward = control->GetForwardVector();
  const vec3 f = forward.y > 0.99f ? cam::Normalized(-control->GetUpVector()) : ChaseFlat(forward);
  vec3 v = TargetChassisVelocity();
  v.y = 0.0f;
  const vec3 lastEntry = m_HeadingHistory[(m_HeadingIndex + 9) % 10];
  // Below 100 units per second the velocity is too small to give a steady direction, so the
  // previous blended heading stands in for it and a vehicle at rest does not make the camera
  // wander.
  if (v.x * v.x + v.z * v.z < 10000.0f && lastEntry != vec3()) v = vec3(lastEntry.x, 0.0f, lastEntry.z);
  v.Normalize();
  vec3 d = f * (1.0f - m_VelocityWeight) + v * m_VelocityWeight;
  // Nose and velocity can cancel out, for instance when a weight of 0.5 meets a vehicle rolling
  // straight backwards. The nose direction then decides.
  if (d == vec3()) d = f;
  d.Normalize();
  m_HeadingHistory[m_HeadingIndex] = d;
  m_HeadingIndex = (m_HeadingIndex + 1) % 10;
  vec3 sum;
  for (const vec3& entry : m_HeadingHistory) {
    if (entry != vec3()) sum += entry;
  }
  // The factor is fixed at a tenth, so a partly filled ring gives a vector shorter than 1. Only
  // its direction matters, and it is normalised before the camera is placed.
  const vec3 a = sum * 0.1f;
  m_AverageHeading = a;
  vec3 dir = a;
  if (m_FrameTime > 0.0f) {
    TurnHeading(a);
    dir = vec3(m_Heading.x, a.y, m_Heading.z);
  }
  // The orbit angle is added after the filter and never stored in m_Heading; otherwise the filter
  // would keep pulling the orbit back.
  dir = cam::Normalized(cam::Rotate(cam::Normalized(dir), m_OrbitAngle, vec3(0, 1, 0)));
  vec3 camera = p - dir * m_Distance + vec3(0.0f, m_Height, 0.0f);
  const vec3 lookAt = p + vec3(0.0f, m_LookHeight, 0.0f);
  const vec3 shakeDirection = cam::Normalized(camera - lookAt);
  // The clamp has to come before the final look direction, which is then aimed from the corrected
  // position and keeps the target centred.
  ClampToGround(camera, 50.0f);
  m_ShakeSum = UpdateShake(m_FrameTime, shakeDirection);
  m_CrashShake = UpdateCrash(m_FrameTime, shakeDirection);
  const vec3 look = cam::Normalized(camera - lookAt + m_ShakeSum + m_CrashShake);
  FromForwardUpPos(look, vec3(0, 1, 0), camera);
  // The second call turns the view about the left vector set by the first one, so the order of the
  // two matters.
  if (m_SwayRate != 0.0f) FromForwardUpPos(cam::Rotate(look, m_SwayAngle, GetLeftVector()), vec3(0, 1, 0), camera);
}

void CarCamera::LookAtChase(const vec3& lookPoint, const vec3& position) {
  const vec3 direction = cam::Normalized(position - lookPoint);
  // Each call advances both shake channels by a frame, so calling this twice in one frame would
  // make them run faster.
  const vec3 shake = UpdateShake(m_FrameTime, direction) + UpdateCrash(m_FrameTime, direction);
  FromForwardUpPos(cam::Normalized(position - lookPoint + shake), vec3(0, 1, 0), position);
}

float CarCamera::GetViewHalfWidthAtTarget() {
  IControlObject* control = TargetControl();
  if (!control) return 1000.0f;
  return std::tan(GetFOV() * 0.017453292f) * (control->GetWorldPosition() - GetPosition()).Length();
}

vec3 CarCamera::ShakeChannelStep(CarCameraShakeChannel& s, const vec3& direction, bool crash) {
  if (s.frequency <= 0.0f) return vec3();
  bool force = false;
  if (s.rate == 0.0f) s.previous = s.next = vec3(), force = true;
  if (m_Target && !camera_hooks::IsLevelFrozen(this)) s.phase += s.rate * m_FrameTime;
  const bool hardHit = crash && m_TargetAcceleration.Length() > 10000.0f;
  if (s.phase >= 1.0f || force || hardHit) {
    // The lower bound drops by 20 only if it stays at 20 or more: a frequency of 50 draws from 30
    // to 50, whereas 30 stays fixed at 30.
    const float lo = s.frequency - 20.0f >= 20.0f ? s.frequency - 20.0f : s.frequency;
    s.rate = ViewRandom().FloatInRange(lo, s.frequency);
    vec3 point(ViewRandom().FloatInRange(-s.amplitude, s.amplitude), ViewRandom().FloatInRange(-s.amplitude, s.amplitude),
               ViewRandom().FloatInRange(-s.amplitude, s.amplitude));
    if (hardHit) {
      point *= 2.0f, s.rate *= 1.5f;
    } else if (ViewRandom().Int(10) == 0) {
      s.rate *= crash ? 4.0f : 3.0f, point *= crash ? 1.3f : 2.0f;
    } else if (ViewRandom().Int(100) == 0) {
      s.rate *= crash ? 8.0f : 5.0f, point *= crash ? 2.0f : 4.0f;
    }
    s.previous = s.next, s.next = point, s.phase = 0.0f;
  }
  vec3 raw = s.next + s.previous * (1.0f - s.phase);
  // Removes the part along the view direction, which would not move the picture. The direction
  // must have unit length for this.
  raw -= direction * Dot(raw, direction);
  // The shake grows with speed but keeps a fifth of its strength at rest. The normal channel
  // reaches full strength at 2000 units per second, the crash channel already at 500.
  raw *= std::clamp(TargetChassisVelocity().Length() * (crash ? 0.002f : 0.0005f), 0.2f, 1.0f);
  const vec3 out = s.last != vec3() ? raw * s.smoothing + s.last * (1.0f - s.smoothing) : raw;
  s.last = out;
  return out;
}

// The frame time argument is ignored here and in UpdateCrash; the channel step reads m_FrameTime
// itself.
vec3 CarCamera::UpdateShake(float, const vec3& direction) { return ShakeChannelStep(m_ShakeA, direction, false); }
vec3 CarCamera::UpdateCrash(float, const vec3& direction) { return ShakeChannelStep(m_ShakeB, direction, true); }

void CarCamera::StepDrift(CarCameraDrift& drift, float& value, bool hardHitRule) {
  // For the field of view, a hard knock sends the target to its minimum, so the picture narrows
  // instead of drifting at random.
  if (hardHitRule && m_TargetAcceleration.Length() > m_HardAcceleration) {
    drift.target = drift.minimum;
  } else if (ChaseDriftDraw(m_FrameTime, drift.rate) || drift.target == -1.0f) {
    drift.target = ViewRandom().FloatInRange(drift.minimum, drift.maximum);
  }
  for (float used = 0.0f; used < m_FrameTime; used += kChaseDriftStep) {
    value = (1.0f - drift.smoothing) * drift.target + drift.smoothing * value;
  }
}

void CarCamera::UpdateFOV() {
  if (camera_hooks::IsLevelFrozen(m_Target) || !(m_FOVDrift.rate > 0.0f)) return;
  StepDrift(m_FOVDrift, m_FOV, true);
  SetFOV(m_FOV);
}

void CarCamera::UpdateHeight() {
  if (camera_hooks::IsLevelFrozen(m_Target) || !(m_HeightDrift.rate > 0.0f)) return;
  // UpdateChase has already run in this frame, so the new height shows in the next one.
  StepDrift(m_HeightDrift, m_Height, false);
}

void CarCamera::UpdateSway() {
  if (!(m_SwayRate > 0.0f)) return;
  if (ChaseDriftDraw(m_FrameTime, m_SwayRate)) {
    m_SwayStart = PhysicsTime();
    m_SwayAmplitude = ViewRandom().FloatInRange(m_SwayMin, m_SwayMax);
  }
  const float t = PhysicsTime() - m_SwayStart;
  if (m_SwayStart > -1.0f && t < m_SwayDuration) {
    // A damped swing: the factor falls from 1 to 0 over the duration, and the sum is reset to 0
    // once it is over.
    m_SwayAngle += std::sin(t * m_SwayFrequency) * (1.0f - t / m_SwayDuration) * m_SwayAmplitude;
  } else {
    m_SwayAngle = 0.0f, m_SwayAmplitude = 0.0f, m_SwayStart = -1.0f;
  }
}

bool CarCamera::CheckObstacle() {
  if (!m_Target) return false;
  const float now = PhysicsTime();
  if (m_LastObstacleCheck >= 0.0f && now - m_LastObstacleCheck <= 0.5f && now >= m_LastObstacleCheck) return false;
  m_LastObstacleCheck = now;
  FollowTarget();
  return false;
}

void CarCamera::UpdateChaseFrame() {
  if (!m_Target) return;
  FollowTarget();
  UpdateChase();
  UpdateFOV();
  UpdateHeight();
  UpdateSway();
  UpdateAttachedObject();
}

void CarCamera::UpdateChaseWithObstacles() {
  UpdateChaseFrame();
  for (int i = 0; i < m_ObstacleIterations && CheckObstacle(); ++i) UpdateChaseFrame();
}

void CarCamera::GetAttachedPosition(vec3& out) {
  IControlObject* control = TargetControl();
  if (!control) return;
  m_TargetUp = control->GetUpVector(), m_TargetLeft = control->GetLeftVector();
  m_TargetForward = control->GetForwardVector();
  out = control->GetWorldPosition() + m_TargetUp * m_OffsetUp + m_TargetLeft * m_OffsetLeft +
        m_TargetForward * m_OffsetForward;
}

void CarCamera::GetDriverPosition(vec3& out) { GetAttachedPosition(out); }

void CarCamera::GetWheelPosition(vec3& out) {
  IControlObject* control = TargetControl();
  if (!control) return;
  vec3 p = control->GetWorldPosition();
  vec3 wheel;
  if (const ICameraTarget* vehicle = TargetVehicle(); vehicle && vehicle->GetWheelWorldPosition(m_WheelIndex, wheel)) {
    vec3 local = control->PointWorldToLocal(wheel);
    // Dropping the local height keeps the wheel's place along and across the vehicle but ignores
    // suspension travel, which would otherwise bounce the camera.
    local.y = 0.0f;
    p = control->PointLocalToWorld(local);
  }
  // Even wheel indices use the offset to the left as given and odd ones mirror it, so one setting
  // serves both sides.
  const float side = m_WheelIndex % 2 == 0 ? 1.0f : -1.0f;
  out = p + control->GetUpVector() * m_OffsetUp + control->GetForwardVector() * m_OffsetForward +
        control->GetLeftVector() * (m_OffsetLeft * side);
}

void CarCamera::LookAtAttached(const vec3& lookPoint, const vec3& position) {
  vec3 p = position;
  ClampToGround(p, 30.0f);
  vec3 up(0, 1, 0);
  GetTargetUp(up);
  FromForwardUpPos(cam::Normalized(p - lookPoint), up, p);
}

void CarCamera::UpdateAttached() {
  IControlObject* control = TargetControl();
  if (!control) return;
  FollowTarget();
  vec3 anchor;
  GetViewPosition(anchor);
  m_AnchorPosition = m_LookPoint = anchor;
  float tilt = m_Tilt;
  float turn = m_Turn;
  if (m_BumpSensitivity > 0.0f) {
    const float now = PhysicsTime();
    // Higher sensitivity lowers the threshold and raises the gain. At 0.5 the threshold of 400
    // stands; at the default 0.3 it becomes 560 and the gain 0.008. An acceleration of 760 then
    // gives 1.6 times the random factor, capped at 1.5.
    const float low = m_BumpThreshold * (1.0f - 2.0f * (m_BumpSensitivity - 0.5f));
    const float gain = (m_BumpSensitivity + 0.5f) * m_BumpGain;
    const float acc = m_TargetAcceleration.Length();
    const bool idle = m_BumpStart == -1.0f || now - m_BumpStart > m_BumpDuration;
    // A bump starts only above 500 units per second and never while another is running, so rough
    // ground does not restart the swing every frame.
    if (acc > low && Dot(m_TargetVelocity, m_TargetVelocity) > 250000.0f && idle) {
      m_BumpStart = now;
      m_BumpAmplitude = std::clamp(ViewRandom().FloatInRange(0.5f, 1.2f) * (acc - low) * gain, 0.0f, m_BumpMax);
      m_BumpFreqX = ViewRandom().FloatInRange(0.5f, 3.0f);
      m_BumpFreqY = ViewRandom().FloatInRange(0.5f, 3.0f);
    }
    const float t = now - m_BumpStart;
    if (m_BumpStart != -1.0f && t < m_BumpDuration) {
      const float f = 1.0f - t / m_BumpDuration;
      // Each axis swings with its own frequency but is scaled by the other's, so the faster axis
      // gets the smaller movement.
      tilt += 0.4f * f * m_BumpAmplitude * m_BumpFreqY * std::sin(t * m_BumpFrequency * m_BumpFreqX);
      turn += 0.4f * f * m_BumpAmplitude * m_BumpFreqX * std::sin(t * m_BumpFrequency * m_BumpFreqY);
    } else {
      m_BumpAmplitude = 0.0f, m_BumpStart = -1.0f;
    }
  }
  // The tilt about the left axis comes first and the turn about the up axis second; swapped, the
  // turned view would tilt about an axis no longer at right angles to it.
  vec3 dir = cam::Normalized(cam::Rotate(control->GetForwardVector(), tilt, control->GetLeftVector()));
  dir = cam::Rotate(dir, turn, control->GetUpVector());
  m_LookPoint += dir * 100.0f;
  LookFrom(m_LookPoint, m_AnchorPosition);
  UpdateAttachedObject();
}
