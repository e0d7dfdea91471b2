// The car's steering, throttle and differentials: the parts of the physics
// step that shape the rider's requests before the tyres see them.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "games/RoriRUR/Game/World/SurfaceTables.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"
#include "race/Vehicle/Car.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"

namespace car_drive {

constexpr float kDegToRad = 0.0174533f;
constexpr float kAxleBiasStep = 0.03f;
constexpr float kCentreBiasStep = 0.03f;
// By drive layout (two-wheel, four-wheel) and ground (tarmac, loose).
constexpr float kCentringRate[2][2] = {{1.2f, 2.5f}, {1.2f, 1.4f}};
constexpr float kCounterSteerRate[2][2] = {{3.0f, 2.5f}, {2.0f, 4.0f}};
constexpr float kLooseSlideCorrection = 0.25f;
constexpr float kLooseSlideRateReduction = 0.8f;

float Value(const Curve* curve, float x) { return curve ? curve->GetValue(x) : 1.0f; }

// Moves from `from` toward `to` by at most `step`, never past it.
float MoveToward(float from, float to, float step) {
  if (from < to) return std::min(from + step, to);
  return std::max(from - step, to);
}

}  // namespace car_drive

// Moves m_fSteer toward the rider's input and returns the direction the front wheels should point.
// Analogue input with no turn-rate mode is taken as it is; otherwise a rate built from speed, key
// time and counter-steering limits the move. The result is not unit length when exaggeration is
// set, so UpdateWheelDirections normalises it.
vec3 Car::SteerStep(vec3& out, float dt, const vec3& forward, const vec3& left) {
  out = vec3();
  float rate = 1.0f;
  const bool digital = !ShapeLeftSteerInput() && !ShapeRightSteerInput();
  Wheel* fl = m_apWheels[0];
  Wheel* fr = m_apWheels[1];
  if (!fl || !fr) return out;
  const bool loose = !IsTarmacGroup(fl->m_iSurface) && !IsTarmacGroup(fr->m_iSurface);
  const float s = std::clamp(m_fSteer, -1.0f, 1.0f);
  const bool turnRate = UseTurnRateA() || UseTurnRateB();
  float next = GetSteerInput();
  if (digital || turnRate) {
    // The factor 0.036 turns centimetres per second into km/h: 1000 becomes 36.
    rate = car_drive::Value(loose ? m_pCurveTurnSpeedLoose : m_pCurveTurnSpeedTarmac, std::fabs(m_fWheelSpeed * 0.036f));
    if (digital && m_fSteerKeyTime != -1.0f) rate *= GetKeyTurnFactor(loose, IsFourWheelDrive());
    // Opposite signs mean the rider steers against the current lock, which has its own rate; an
    // input within 0.04 of centre uses the centring rate.
    if (m_fSteerInput * s < 0.0f) rate *= GetCounterSteerRate(loose);
    else if (std::fabs(m_fSteerInput) <= 0.04f) rate *= GetCentringRate(loose);
    rate *= m_fSteerSpeedSetting;
    IOdePhysicsBind* bind = OdePhysicsBind();
    vec3 v = (bind->GetBodyLinearVelocity(m_ahWheelBody[0]) + bind->GetBodyLinearVelocity(m_ahWheelBody[1])) * 0.5f;
    const float frontSpeed = v.Length();
    if (frontSpeed > 0.0f) v.Normalize();
    float in = GetSteerInput();
    if (IsSteeringInvertible() && IsSteeringInverted()) in = -in;
    float target = in, current = s;
    const bool touching = fl->IsGrounded() || fr->IsGrounded();
    if (digital && touching && frontSpeed > 20.0f && Dot(v, forward) > 0.0f && m_bDigitalTurnHelp) {
      const float now = PhysicsNow();
      if (!loose) {
        const float g = (LatGrip(m_bArcadeHandling, fr->GetTyreIndex(), fr->m_iSurface, m_fLongGrip) +
                         LatGrip(m_bArcadeHandling, fl->GetTyreIndex(), fl->m_iSurface, m_fLatGrip)) * 0.5f;
        const vec3 h = fl->m_vHeading;
        const float c = Cross(v, h).y;
        // d is 1 minus the cosine of the angle between travel and wheel heading, so small drifts
        // barely count: 10 degrees gives about 0.015, 60 degrees 0.5. The cross product supplies
        // the side, which d has lost.
        const float d = 1.0f - Dot(v, h);
        const float held = m_fSteerKeyTime != -1.0f ? now - m_fSteerKeyTime : 0.0f;
        float delta = car_drive::Value(m_pCurveTurnHelpSpeedTarmac, frontSpeed * 0.036f) *
                      car_drive::Value(m_pCurveTurnHelpTimeTarmac, held) * d * g;
        if (c > 0.0f) delta = -delta;
        current = std::clamp(s + delta, -1.0f, 1.0f);
      } else {
        vec3 u = GetChassisVelocity();
        target = std::clamp(in, -1.0f, 1.0f);
        if (Dot(u, u) > 0.1f) {
          u.Normalize();
          float a = std::acos(std::clamp(Dot(forward, u), -1.0f, 1.0f)) * 57.295776f;
          if (Cross(forward, u).y > 0.0f) a = -a;
          const float maxAngle = GetMaxTurnAngle(m_fWheelSpeed * 0.036f, loose);
          // The slide angle becomes a share of the largest turn angle, cut to a quarter: 15
          // degrees of 30 gives 0.125, so a centred input aims for -0.125.
          const float r = (maxAngle != 0.0f ? std::clamp(a / maxAngle, -1.0f, 1.0f) : 0.0f) *
                          car_drive::kLooseSlideCorrection;
          const float n = -r;
          if ((n > 0.0f && in > 0.0f && s > n) || (n < 0.0f && in < 0.0f && s < n))
            rate *= car_drive::kLooseSlideRateReduction;
          target = std::clamp(in + n, -1.0f, 1.0f);
        }
      }
    }
    next = car_drive::MoveToward(current, target, m_fSteerRateGain * rate * dt);
  }
  m_fSteerOutput = m_fSteer = next;
  OnSteerValue(next);
  // Plain analogue steering reads the angle curve at speed 0, so its largest angle does not change
  // with speed.
  const float speed = digital || turnRate ? m_fWheelSpeed * 0.036f : 0.0f;
  // Steering is positive to the right while the offset below runs along the left vector, hence the
  // minus: full right at 30 degrees gives -0.52 radians.
  m_fSteerAngle = GetMaxTurnAngle(speed, loose) * m_fSteer * -car_drive::kDegToRad;
  out = forward * std::cos(m_fSteerAngle) + left * ((1.0f + 15.0f * GetSteerExaggeration()) * std::sin(m_fSteerAngle));
  return out;
}

float Car::GetKeyTurnFactor(bool loose, bool fourWheelDrive) {
  const Curve* curve = loose ? (fourWheelDrive ? m_pCurveKeyTurnLoose4WD : m_pCurveKeyTurnLoose2WD) : m_pCurveKeyTurnTarmac;
  return car_drive::Value(curve, PhysicsNow() - m_fSteerKeyTime);
}

float Car::GetCentringRate(bool loose) { return car_drive::kCentringRate[IsFourWheelDrive() ? 1 : 0][loose ? 1 : 0]; }

float Car::GetCounterSteerRate(bool loose) {
  return car_drive::kCounterSteerRate[IsFourWheelDrive() ? 1 : 0][loose ? 1 : 0];
}

float Car::GetMaxTurnAngle(float speedKmh, bool loose) {
  return car_drive::Value(loose ? m_pCurveMaxTurnAngleLoose : m_pCurveMaxTurnAngleTarmac, speedKmh);
}

void Car::ApplyThrottle() {
  if (!m_pEngine) return;
  const float d = GetDriveInput();
  float b = d;
  if (m_pGearbox) {
    const float p = m_pGearbox->GetShiftProgress();
    if (d != 0.0f && m_pGearbox->GetEffectiveRatio() != 0.0f && p < 1.0f && !m_pGearbox->IsClutchOpen() &&
        m_pGearbox->GetGear() != 1)
      b = p * d;
    // An automatic in reverse drives on the brake input, which GetDriveInput returns negative;
    // flipping it gives the engine a positive pedal.
    if (!m_pGearbox->IsManual() && m_pGearbox->IsReverseGear()) b = -b;
  }
  m_pEngine->UpdatePressure(b);
  m_pEngine->SetPedal(b);
  // Only the throttle passes the limiter; pressure and pedal see the unlimited request.
  // EngineLimiterFactor also changes its own state, so an extra call would move the limiter twice
  // in a step.
  m_pEngine->SetThrottle(b * EngineLimiterFactor());
}

float Car::GetDriveInput() {
  if (!m_pGearbox) return m_fThrottle;
  const bool manual = m_pGearbox->IsManual();
  if (m_pGearbox->IsNeutral()) return !manual && m_fBrake > m_fThrottle ? -m_fBrake : m_fThrottle;
  if (m_pGearbox->IsReverseGear()) return manual ? m_fThrottle : -m_fBrake;
  return m_fThrottle;
}

// The factor is carried from step to step. Slip of 1.5 times m_fLimiterSlipSpeed gives g = -0.5,
// so with no RPM headroom a factor of 1.0 falls to 0.5 and then to 0. Low slip or spare RPM raises
// it again. m_fLimiterSpan and m_fLimiterSlipSpeed are divisors and must not be zero.
float Car::EngineLimiterFactor() {
  if (!m_bTorqueLimiter || GetGear() <= 0 || !m_pEngine) {
    m_fTorqueLimiter = 1.0f;
    return 1.0f;
  }
  const float h = std::max(0.0f, (m_pEngine->GetMaxRPM() * m_fLimiterGain - m_pEngine->GetRPM()) / m_fLimiterSpan);
  const float g = std::clamp((m_fLimiterSlipSpeed - GetTotalLongSlip()) / m_fLimiterSlipSpeed, -1.0f, 1.0f);
  m_fTorqueLimiter = std::clamp(m_fTorqueLimiter + g + h, 0.0f, 1.0f);
  return m_fTorqueLimiter;
}

// Sets the speed split first, then updates the engine, then turns each driven wheel toward the
// speed the engine and gearing ask of it. The order matters, since GetWheelDriveBias and the
// engine speed are read in the last part.
void Car::UpdateDrivetrain(float dt) {
  const vec3 up = GetUpVector();
  float maxSlide = 0.0f;
  for (int i = 2; i < 4; ++i) {
    if (!m_apWheels[i]) continue;
    vec3 side = engine::Tools().RotateVectorAroundAxis(m_apWheels[i]->m_vHeading, 90.0f, up);
    if (side.Length() > 1e-6f) side.Normalize();
    maxSlide = std::max(maxSlide, std::fabs(Dot(side, GetWheelGroundVelocity(i))));
  }
  const int ground = m_apWheels[0] && IsTarmacGroup(m_apWheels[0]->m_iSurface) ? 0 : 1;
  const float kmh = GetSpeedKmh(), drive = std::fabs(GetDriveInput()), steer = std::fabs(GetSteerInput());
  auto factor = [&](int axle) {
    return EvalDiffCurve(2, ground, axle, maxSlide) * EvalDiffCurve(3, ground, axle, kmh) *
           EvalDiffCurve(1, ground, axle, steer) * EvalDiffCurve(0, ground, axle, drive);
  };
  float axleMean[2] = {0.0f, 0.0f};
  for (int a = 0; a < 2; ++a) {
    Wheel* l = m_apWheels[a * 2];
    Wheel* r = m_apWheels[a * 2 + 1];
    if (!l || !r) continue;
    const float sL = Dot(l->m_vHeading, GetWheelGroundVelocity(a * 2));
    const float sR = Dot(r->m_vHeading, GetWheelGroundVelocity(a * 2 + 1));
    const float m = sL + sR;
    // Wheel speeds of 900 left and 1100 right with a factor of 1 give 1 - 200 / 2000 = 0.9, so
    // each side is asked for the speed it already has. A factor of 0 gives 1, the same speed for
    // both. Near standstill the sum is too small to divide by.
    const float f = std::fabs(m) > 1e-5f ? 1.0f - factor(a) * (sR - sL) / std::fabs(m) : 1.0f;
    SetAxleBias(a, std::clamp(f, 0.0f, 2.0f));
    axleMean[a] = m * 0.5f;
  }
  if (IsFourWheelDrive()) {
    if (IsBraking() || m_bStoppedInNeutral || m_bInputBlocked) {
      // Written directly, without the step limit of SetCentreBias, so the brake balance acts at
      // once: 0.6 gives 0.8 in front and 1.2 behind.
      m_afDiffBias[4] = (1.0f - m_fBrakeBalance) * 2.0f;
    } else {
      const float sum = axleMean[0] + axleMean[1];
      const float f = std::fabs(sum) > 1e-5f ? 1.0f - factor(2) * (axleMean[1] - axleMean[0]) / std::fabs(sum) : 1.0f;
      SetCentreBias(std::clamp(f, 0.0f, 2.0f));
    }
  }
  if (!m_pEngine) return;
  m_pEngine->Update(dt);
  if (!m_pGearbox || m_pGearbox->GetEffectiveRatio() == 0.0f || dt <= 0.0f) return;
  const float ratio = m_pGearbox->GetEffectiveRatio(), driveFactor = m_pGearbox->GetDriveFactor();
  const float p = m_pGearbox->GetShiftProgress();
  const bool brakeInput = m_pGearbox->IsManual() || m_pGearbox->IsForwardGear();
  const float input = brakeInput ? m_fBrake : m_fThrottle;
  const bool landing = PhysicsNow() - m_fLandingTime < 1.1f;
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = m_apWheels[i];
    if (!wheel) continue;
    const float product = driveFactor * ratio;
    float target = product != 0.0f ? GetWheelDriveBias(i) * m_pEngine->GetAngularSpeed() / product : 0.0f;
    const float omega = wheel->GetAngularVelocity();
    if (input > 0.5f && landing) target = std::max(0.0f, omega - dt * omega * 3.0f);
    const float torque = wheel->GetInertia() * (target - omega) / dt * p;
    if (GetWheelDriveShare(i) <= 0.0f) continue;
    wheel->SetDriveTorque(torque);
    wheel->Integrate(dt);
    wheel->SetDriveTorque(0.0f);
  }
}

void Car::SetAxleBias(int axle, float x) {
  if (axle < 0 || axle > 1) return;
  const float range = m_afDiffBias[axle + 2];
  const float moved = car_drive::MoveToward(m_afDiffBias[axle], x, car_drive::kAxleBiasStep);
  // Slots 0 and 1 hold the axle biases, 2 and 3 their allowed distance from 1, 4 the centre bias
  // and 5 its distance. From 1.0 toward 1.5 with a range of 0.02, the step reaches 1.03 and is
  // held at 1.02.
  m_afDiffBias[axle] = std::clamp(moved, 1.0f - range, 1.0f + range);
}

void Car::SetCentreBias(float x) {
  const float range = m_afDiffBias[5];
  const float moved = car_drive::MoveToward(m_afDiffBias[4], x, car_drive::kCentreBiasStep);
  m_afDiffBias[4] = std::clamp(moved, 1.0f - range, 1.0f + range);
}

float Car::GetWheelDriveBias(int i) {
  if (i < 0 || i > 3) return 0.0f;
  float b = m_afDiffBias[i / 2];
  if (i == 1 || i == 3) b = 2.0f - b;
  if (IsFourWheelDrive()) b *= i <= 1 ? m_afDiffBias[4] : 2.0f - m_afDiffBias[4];
  return b;
}

float Car::GetWheelDriveShare(int i) {
  const bool front = i <= 1;
  // The handbrake moves the drive to the front wheels, except in a car driven by the rear wheels
  // alone.
  if (m_bHandbrake && m_fDriveSplit != 0.0f) return front ? 1.0f : 0.0f;
  return front ? m_fDriveSplit : 1.0f - m_fDriveSplit;
}

void Car::SetDiffCurve(int kind, int ground, int axle, Curve* curve) {
  const int index = axle + ground * 3 + kind * 6;
  if (index >= 0 && index < 24) m_apDiffCurves[index] = curve;
}

Curve* Car::GetDiffCurve(int kind, int ground, int axle) {
  const int index = axle + ground * 3 + kind * 6;
  return index >= 0 && index < 24 ? m_apDiffCurves[index] : nullptr;
}

float Car::EvalDiffCurve(int kind, int ground, int axle, float x) {
  const Curve* curve = GetDiffCurve(kind, ground, axle);
  return curve ? curve->GetValue(x) : 1.0f;
}

float Car::GetSlideFactor() {
  int n = 0;
  float sum = 0.0f;
  for (Wheel* wheel : m_apWheels) {
    if (!wheel || !wheel->IsGrounded()) continue;
    ++n;
    sum += std::fabs(wheel->m_fLatSlipSpeed);
  }
  const float m = n > 0 ? sum / static_cast<float>(n) : 0.0f;
  if (n == 0 || m < 100.0f) return 0.3f;
  if (m >= 800.0f) return 0.05f;
  // Falls in a line from 0.3 at a mean slip of 100 to 0.05 at 800; 450 gives 0.3 - 0.5 * 0.25 =
  // 0.175.
  return 0.3f - (m - 100.0f) / 700.0f * 0.25f;
}
