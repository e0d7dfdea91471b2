// A started jeep drives itself along its chain of waypoints: it steers at
// an aim point that slides towards the following waypoint shortly before it
// arrives, chooses its speed from the sharpness of the turn and holds it
// with its pedals, as a driver would.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Vehicles/Car/Jeep.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/AI/CarDriverParams.h"

// Drives a leg in two halves, run in order by UpdateDriving: UpdateDriveToTarget steers at
// m_vTarget and sets the wanted speed, then UpdateSpeedControl moves the pedals towards it in the
// same step. GoToWaypoint starts a leg and moves cWaypoint on, so during the leg m_PrevWaypoint is
// the waypoint being approached and cWaypoint the one after it. On arrival ScheduleGoToWaypoint
// posts the next leg, until cWaypoint is null and the controls are let go. The turn angle measured
// in one step sets the corner window of the next.
extern const CRTTIVoidMethod g_JeepGoToWaypointMethod;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kFullSteerAngle = 30.0f;
constexpr float kPedalRate = 0.5f;
constexpr float kHandbrakeSpeed = 200.0f;
constexpr float kCruiseRampSeconds = 3.0f;
constexpr float kSpeedBandLow = 0.85f;
constexpr float kSpeedBandHigh = 1.15f;
constexpr float kSpeedFactorScale = 0.0005f;

}  // namespace

void Jeep::GoToWaypoint() {
  if (!cWaypoint) {
    StopControls();
    return;
  }
  SetTarget(cWaypoint->GetWorldPosition(), m_fGotoPrecision, cWaypoint->cNext == nullptr);
  // This keeps the waypoint's own position, because the corner code in UpdateDriveToTarget moves
  // m_vTarget away from it.
  m_vSegmentStart = m_vTarget;
  m_PrevWaypoint = cWaypoint;
  cWaypoint = cWaypoint->cNext;
}

void Jeep::SetTarget(const vec3& point, float radius, bool last) {
  (void)last;
  m_vTarget = point;
  m_bDriving = true;
  m_fArrivalRadius = radius;
}

void Jeep::ScheduleGoToWaypoint() {
  if (m_PrevWaypoint) RunActionChain(m_PrevWaypoint->aActions);
  // The next leg waits for the end of the frame: started here, it would replace the target while
  // UpdateDriveToTarget is still working with it, and the stop calls there would then act on the
  // new leg.
  PostAtFrameEnd(&g_JeepGoToWaypointMethod);
}

void Jeep::StopControls() {
  ReleaseThrottle(false);
  ReleaseBrake(false);
  ReleaseSteerLeft();
  ReleaseSteerRight();
}

void Jeep::UpdateDriving() {
  UpdateDriveToTarget();
  UpdateSpeedControl();
}

void Jeep::Steer(float x) {
  if (x == 0.0f) {
    ReleaseSteerLeft();
    ReleaseSteerRight();
  } else if (x > 0.0f) {
    SteerRight(x);
  } else {
    SteerLeft(-x);
  }
}

float Jeep::GetSpeedFactor() {
  if (!HasPhysicsBind() || m_hChassisBody < 0) return 0.0f;
  return OdePhysicsBind()->GetBodyLinearVelocity(m_hChassisBody).Length() * kSpeedFactorScale;
}

std::vector<float> Jeep::ForwardVehicleQuery(const std::string& key) {
  return HasPhysicsBind() ? OdePhysicsBind()->GetVehicleValue(key) : std::vector<float>();
}

void Jeep::SetThrottle(float x) {
  m_fThrottleSpeed = fMoveSpeed * x;
  if (x > 0.0f) {
    Accelerate(x, false);
    ReleaseBrake(false);
  } else {
    ReleaseThrottle(false);
  }
}

void Jeep::SetTargetSpeed(float speed, float seconds) {
  m_fCtrlTargetSpeed = speed;
  if (speed != 0.0f) HandbrakeOff();
  m_bSpeedReached = false;
  m_fCtrlDeadline = Now() + seconds;
}

float Jeep::GetAngleToTargetClamped() {
  vec3 to = m_vTarget - GetWorldPosition();
  // Rounding can take the cosine just past 1, where acos gives NaN, hence the clamp.
  return std::acos(std::clamp(CosAngleXZ(to, GetForwardVector()), -1.0f, 1.0f)) * kDegreesPerRadian;
}

vec3 Jeep::GetFlatDirectionTo(IControlObject* object) {
  // The jeep's position is recorded even when there is no object to point at.
  m_vLastPos = GetWorldPosition();
  if (!object) return vec3();
  vec3 out = object->GetWorldPosition() - m_vLastPos;
  out.y = 0.0f;
  out.Normalize();
  return out;
}

int Jeep::SteerTowards(const vec3& direction) {
  const vec3 local = VectorWorldToLocal(direction);
  const float a = std::atan2(local.x, local.z) * kDegreesPerRadian;
  // Steering grows with the angle up to full lock: 15 degrees off gives 0.5, and 30 or more gives
  // 1. A positive angle steers left and returns -1; inside the dead zone the wheel is centred.
  const float e = std::fabs(a) <= kFullSteerAngle ? LinearStep(0.0f, kFullSteerAngle, std::fabs(a)) : 1.0f;
  if (m_fSteerDeadZone < a && a < 180.0f) {
    Steer(-e);
    return -1;
  }
  if (-180.0f < a && a < -m_fSteerDeadZone) {
    Steer(e);
    return 1;
  }
  Steer(0.0f);
  return 0;
}

float Jeep::GetAngleToTarget() {
  if (!m_bDriving || !cWaypoint) return 0.0f;
  return SafeAcos(CosAngleXZ(m_vTarget - GetWorldPosition(), GetForwardVector())) * kDegreesPerRadian;
}

void Jeep::UpdateDriveToTarget() {
  if (!m_bDriving) return;
  const vec3 p = GetWorldPosition();
  // Measured from the waypoint being approached, so it shrinks during the leg, and dividing it by
  // the speed gives the seconds left to arrival.
  const float travelled = (p - m_vSegmentStart).Length();
  if (cWaypoint) {
    const float v = GetChassisSpeed();
    const float t = v == 0.0f ? -1.0f : travelled / v;
    // The window is 0.75 seconds for turns up to 90 degrees and grows to 1.5 at 180. At the
    // waypoint itself (t = 0) b is 0.5 / 3, so the aim lies a sixth of the way to the next one.
    const float k = std::clamp(LinearStep(0.0f, 180.0f, m_fTurnAngle), 0.5f, 1.0f);
    const float window = 1.5f * k;
    if (t < window) {
      // Standing still (t = -1) this is 0: the aim goes back to the waypoint.
      const float b = LinearStep(0.0f, window, t + 0.5f * window) / 3.0f;
      const vec3 next = cWaypoint->GetWorldPosition();
      m_vTarget.x = m_vSegmentStart.x + (next.x - m_vSegmentStart.x) * b;
      m_vTarget.z = m_vSegmentStart.z + (next.z - m_vSegmentStart.z) * b;
      m_vTarget.y = m_vSegmentStart.y;
    }
  }
  m_vLastPos = p;
  m_vFlatDir = m_vTarget - p;
  m_vFlatDir.y = 0.0f;
  const float length = m_vFlatDir.Length();
  if (m_fGotoPrecision >= travelled) {
    if (length < m_fArrivalRadius) {
      // A length is at least 0, so with -1 the arrival cannot fire again before SetTarget gives a
      // new radius.
      m_fArrivalRadius = -1.0f;
      ScheduleGoToWaypoint();
    }
    OnTargetReached();
    StopControls();
    StopDriving();
    return;
  }
  if (length <= m_fArrivalRadius) {
    m_fArrivalRadius = -1.0f;
    ScheduleGoToWaypoint();
  }
  if (length > 0.0f) m_vFlatDir = m_vFlatDir * (1.0f / length);
  SteerTowards(m_vFlatDir);
  m_fTurnAngle = GetAngleToTarget();
  // A near target raises the turn's speed and a far one lowers it: the factor is 2 up to 750
  // units, 1 at 1500 and 0.5 from 3000.
  const float f = std::clamp(length > 0.0f ? 1500.0f / length : 2.0f, 0.5f, 2.0f);
  const float s = DriverParams().GetSpeedAtTurn(m_fTurnAngle) * f;
  if (s < fMoveSpeed) {
    // No time is allowed here, so the speed control goes straight to full throttle or full brake
    // outside its band.
    SetTargetSpeed(s, 0.0f);
  } else {
    SetTargetSpeed(fMoveSpeed, kCruiseRampSeconds);
  }
}

void Jeep::UpdateSpeedControl() {
  if (m_fCtrlTargetSpeed == -1.0f) return;
  const float target = m_fCtrlTargetSpeed;
  const float v = GetChassisSpeed();
  // The controller runs once a physics step: its time is the step's, which
  // a frame's length (or a load's first frame) does not change.
  float dt = HasPhysicsBind() ? OdePhysicsBind()->GetStepTime() : GetTimeDelta();
  const float remaining = m_fCtrlDeadline - Now();
  m_fSpeedChange = v - m_fLastSpeed;
  float acc = 0.0f;
  if (dt > 0.0f) {
    acc = m_fSpeedChange / dt;
  } else {
    dt = 0.02f;
  }
  const float pedal = m_fPedal;
  auto throttle = [this](float amount) {
    ReleaseBrake(false);
    Accelerate(amount, false);
    m_fPedal = amount;
  };
  // For a target of 1000 the band is 850 to 1150, where the pedals stay as they are. Once it has
  // been reached, falling below adds throttle just while the speed drops, and rising above means
  // coasting.
  if (v < kSpeedBandLow * target) {
    if (m_bSpeedReached) {
      if (m_fSpeedChange < 0.0f) throttle(pedal + kPedalRate * dt);
    } else if (remaining > 0.0f) {
      // With 600 still to gain in 3 seconds the need is 200 a second; if the jeep gains less, the
      // pedal goes down by 0.01 in a step of 0.02 seconds.
      const float need = (target - v) / remaining;
      throttle(std::clamp(need > acc ? pedal + kPedalRate * dt : pedal - kPedalRate * dt, 0.0f, 1.0f));
    } else {
      throttle(1.0f);
    }
  } else if (target == 0.0f && v < kHandbrakeSpeed) {
    ReleaseThrottle(false);
    ReleaseBrake(false);
    HandbrakeOn();
  } else if (v > kSpeedBandHigh * target) {
    if (m_bSpeedReached) {
      ReleaseThrottle(false);
      ReleaseBrake(false);
    } else {
      // m_fPedal holds throttle as a positive value and brake as a negative one, so the sign is
      // turned for Brake.
      float brake = -1.0f;
      if (remaining > 0.0f) {
        const float need = (target - v) / remaining;
        brake = std::clamp(need > acc ? pedal - kPedalRate * dt : pedal + kPedalRate * dt, -1.0f, 0.0f);
      }
      ReleaseThrottle(false);
      Brake(-brake, false);
      m_fPedal = brake;
    }
  } else {
    m_bSpeedReached = true;
  }
  m_fLastSpeed = v;
}
