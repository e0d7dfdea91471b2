// The quad's tyre grip and chassis forces: per-wheel tyre forces with the
// lateral grip of the plain and the sliding handling, the contact surfaces,
// the yaw-rate limit, downforce, air drag, the yaw control on the ground and
// the response to the rider's weight shift.

#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/Levels/Level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Quad/QuadHudFaces.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"

namespace quad_grip {
// Body velocities here are in centimetres per second; the factor 0.036 in the methods below is the
// way back, so 1000 cm/s is 36 km/h.
constexpr float kKmhToCms = 27.777779f;
constexpr float kGripConstant = 0.7f;
// Entry j names the surface that takes m_ContactSurfaceValues[j], so the second value belongs to
// surface 6. Reordering the list also changes which surfaces the last body loses in
// SetupContactSurfaces.
constexpr int kSurfaceOrder[6] = {0, 6, 2, 1, 3, 4};
constexpr int kContactMode = 408;
constexpr int kArenaModeType = 8;
// cos 20 degrees.
constexpr float kCosRearSlideAngle = 0.9396926f;

float MapRangeClamped(float y0, float y1, float x, float x0, float x1) {
  if (x1 == x0) return y1;
  const float t = std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
  return y0 + (y1 - y0) * t;
}
float Sign(float x) { return x < 0.0f ? -1.0f : (x > 0.0f ? 1.0f : 0.0f); }
// std::pow gives NaN for a negative base with a fractional exponent, so the size is raised and the
// sign put back: -100 to the power 0.5 becomes -10.
float SignedPow(float x, float e) { return Sign(x) * std::pow(std::fabs(x), e); }
vec3 Normalised(const vec3& v) { return v.Length() > 1e-6f ? v * (1.0f / v.Length()) : v; }
// The longitudinal factor of a driven quad by speed band (km/h).
float LongitudinalBand(float u) {
  if (u < 10.0f) return 1.0f;
  if (u < 20.0f) return 0.5f;
  if (u < 30.0f) return 0.45f;
  if (u < 40.0f) return 0.35f;
  if (u < 50.0f) return 0.45f;
  return 1.4f;
}
}  // namespace quad_grip

using quad_grip::MapRangeClamped;

// ---- sliding switch and grip exponents ----

void RaceCarQuad::SetSlidingHandling(bool on) {
  const float s = m_GarageStats[4];
  // Above zero this value also acts as the switch: ApplyTyreForce then takes its exponent from
  // GetSlideGrip, otherwise from GetLateralGripExponent.
  m_SlideGrip = on ? 0.62f : 0.0f;
  m_Traction = on ? 0.9f + 0.13f * s : 0.93f + 0.17f * s;
  if (auto* level = dynamic_cast<Level*>(GetLevel())) {
    level->ShowDebugMessage(on ? "PHYSICS CHANGED TO _SLIDING_" : "PHYSICS CHANGED TO _NON_SLIDING_");
  }
}

// The result is the power to which the sideways slip speed is raised, so small changes weigh
// heavily: at 100 cm/s, 0.7 gives about 25 and 0.9 about 63.
float RaceCarQuad::GetLateralGripExponent(float speed) {
  const float base = speed < 10.0f ? 0.9f : quad_grip::kGripConstant;
  const float g = IsAI() ? AISlideGrip(base) : PlayerSlideGrip(base);
  return m_VehicleKind ? g * 0.94f : g;
}

// A computer rider's steering counts as hard from the frame it passes 0.7;
// its slide grip waits for that to have lasted.
void RaceCarQuad::TrackAISteeringHardness() {
  const float now = static_cast<float>(GetTime());
  if (std::fabs(GetSteerInput()) > 0.7f) {
    m_SlideLastHard = now;
  } else {
    m_SlideLastSoft = now;
  }
}

float RaceCarQuad::AISlideGrip(float base) {
  if (!SlidingEnabled) return base;
  const float steer = std::fabs(GetSteerInput());
  const float now = static_cast<float>(GetTime());
  if (!(steer > 0.7f) || !(now - m_SlideLastSoft > 0.4f)) {
    m_SlideFirstStep = true;
    m_SlideMode = 0;
    return base;
  }
  if (m_SlideFirstStep) {
    m_SlideFirstStep = false;
    // The mode remembers whether nitro burned when the slide began. A slide started with it takes
    // 90% of the slide value x; nitro lit later takes 40%, since a step without nitro has set the
    // mode to 0. PlayerSlideGrip follows the same rule.
    m_SlideMode = IsNitroActive() ? 1 : 2;
  }
  const float x = (1.0f - std::min(steer * 0.175f, 0.2f)) * GetTractionMod() * m_SideGrip * m_GripScale;
  if (!IsNitroActive()) {
    m_SlideMode = 0;
    return x;
  }
  return m_SlideMode == 1 ? 0.1f * base + 0.9f * x : 0.6f * base + 0.4f * x;
}

float RaceCarQuad::PlayerSlideGrip(float base) {
  m_SlideYawAssist = 0.0f;
  if (!SlidingEnabled) return base;
  const float s = GetSteerInput();
  const float now = static_cast<float>(GetTime());
  // A slide needs more than 0.7 of steering to begin, but once m_SlideHeldSteer is set it lasts
  // until the steering crosses to the other side by 0.2: held at 0.9, it survives -0.1 and ends at
  // -0.2.
  const bool hard = m_SlideHeldSteer == 0.0f ? std::fabs(s) > 0.7f
                    : m_SlideHeldSteer > 0.0f ? s > -0.2f
                                              : s < 0.2f;
  if (hard) {
    m_SlideLastHard = now;
    // Centred steering starts a half-second countdown to the end of the slide, with -1 for not
    // running. Steering hard again does not stop it here; a soft frame does.
    if (std::fabs(s) < 0.1f && m_SlideStart == -1.0f) m_SlideStart = now;
  } else {
    m_SlideLastSoft = now;
    m_SlideStart = -1.0f;
  }
  // Hard steering must last 0.3 s before a slide starts. Until then this reset keeps
  // m_SlideHeldSteer at 0, so the strict 0.7 test above stays in force.
  if (!hard || now - m_SlideLastSoft <= 0.3f || (m_SlideStart != -1.0f && now - m_SlideStart > 0.5f)) {
    m_SlideFirstStep = true;
    m_SlideHeldSteer = 0.0f;
    m_SlideAccumulator = 0.0f;
    m_SlideMode = 0;
    m_SlideUpdateTime = now;
    return base;
  }
  if (m_SlideFirstStep) {
    m_SlideAccumulator = 0.0f;
    m_SlideUpdateTime = now;
    m_SlideHeldSteer = s;
    m_SlideMode = IsNitroActive() ? 1 : 2;
    m_SlideFirstStep = false;
  }
  const float dt = now - m_SlideUpdateTime;
  const bool withHeld = quad_grip::Sign(s) == quad_grip::Sign(m_SlideHeldSteer);
  if (std::fabs(s) > 0.9f && withHeld) {
    m_SlideAccumulator += dt;
  } else {
    // Time at full lock toward the starting side builds up second by second; full lock the other
    // way drains it six times as fast, weaker steering three times.
    m_SlideAccumulator = std::max(m_SlideAccumulator - (std::fabs(s) > 0.9f ? 6.0f : 3.0f) * dt, 0.0f);
  }
  const float x = GetTractionMod() * m_SideGrip * m_GripScale * 0.8f;
  const float w = MapRangeClamped(1.0f, IsNitroActive() ? 1.3f : 3.0f, m_SlideAccumulator, 1.0f, 2.0f);
  // After 1.5 s of build-up without nitro w is 2, so full steering of 1 gives -0.2 * 2 = -0.4. The
  // assist has the opposite sign to the steering.
  m_SlideYawAssist = MapRangeClamped(0.2f, -0.2f, s, -1.0f, 1.0f) * w;
  m_SlideUpdateTime = now;
  if (!IsNitroActive()) {
    m_SlideMode = 0;
    return x;
  }
  return m_SlideMode == 1 ? 0.9f * x + 0.1f * base : 0.4f * x + 0.6f * base;
}

// Runs once per touching wheel and changes shared slide state, so the first wheel's call sets the
// mode and times that the later ones read. The result is an exponent, as in
// GetLateralGripExponent.
float RaceCarQuad::GetSlideGrip(float speed, float throttle, int wheel) {
  float f = MapRangeClamped(m_SlideGripLow, m_SlideGripHigh, speed, 10.0f, 15.0f);
  const float steer = GetSteerInput();
  const float now = static_cast<float>(GetTime());
  if (SlidingEnabled && std::fabs(steer) > 0.7f) {
    const bool sameSide = quad_grip::Sign(steer) == quad_grip::Sign(m_SlideLastSteer);
    // Steering thrown to the other side within the flick window of the last slide uses
    // m_SlideFlickGrip until m_SlideDelay has passed and the new slide takes over.
    const float o = sameSide || now - m_SlideFlickTime > m_SlideFlickWindow ? f : m_SlideFlickGrip;
    if (now - m_SlideLastSoft > m_SlideDelay) {
      if (m_SlideGrip > 0.0f && !IsAI()) m_SlideRearFactor = 0.3f;
      if (m_SlideFirstStep) {
        m_SlideLastSteer = steer;
        m_SlideMode = IsNitroActive() ? 1 : 2;
        m_SlideFirstStep = false;
      }
      m_SlideFlickTime = now;
      float k = MapRangeClamped(1.1f, 1.0f, throttle, 0.0f, 1.0f) * m_SideGrip;
      if (!IsNitroActive()) {
        m_SlideMode = 0;
      } else if (m_SlideMode == 1) {
        k = 0.1f * f + 0.9f * k;
        m_SlideRearFactor = 0.5f;
      } else {
        k = 0.6f * f + 0.4f * k;
        if (!IsAI() && m_SlideGrip > 0.0f) m_SlideRearFactor = 0.6f;
      }
      if (m_VehicleKind) m_SlideRearFactor *= 1.33f;
      f = k;
    } else {
      m_SlideMode = 0;
      m_SlideFirstStep = true;
      f = o;
    }
  } else {
    m_SlideMode = 0;
    m_SlideFirstStep = true;
  }
  float r = GetTractionMod() * m_GripScale * f;
  // Wheels 2 and 3 are the rear pair. Their factor fades in with speed: 0.6 counts as 1 at 10
  // km/h, 0.8 at 12.5 and 0.6 from 15, so the tail grips less than the front.
  if (wheel >= 2) r *= MapRangeClamped(1.0f, m_SlideRearFactor, speed, 10.0f, 15.0f);
  return r;
}

// On the rear wheels with the nose off the line of travel: a wheelie, or a
// quad thrown sideways onto its back wheels.
bool RaceCarQuad::IsSlidingOnRearWheels() {
  if (WheelTouches(0) || WheelTouches(1) || !(WheelTouches(2) || WheelTouches(3)) || !HasPhysicsBind()) return false;
  const vec3 direction = quad_grip::Normalised(OdePhysicsBind()->GetBodyVelocity(m_hChassisBody));
  // The dot product is below cos 20 when nose and travel differ by more than 20 degrees. A quad at
  // rest on its rear wheels passes as well, since its direction has almost no length.
  return Dot(GetForwardVector(), direction) < quad_grip::kCosRearSlideAngle;
}

// ---- tyre forces ----

void RaceCarQuad::UpdateTyreForces() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  // Both values are set afresh before the wheel loop, because GetSlideGrip rewrites the rear
  // factor during it.
  if (m_SlideGrip > 0.0f && !IsAI()) {
    m_SideGrip = m_SlideGrip;
    m_SlideRearFactor = 0.6f;
  } else {
    m_SideGrip = 0.65f;
    m_SlideRearFactor = 1.0f;
  }
  m_fAverageSlipSpeed = 0.0f;
  const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  const float d = GetDriveInput();
  // The factor falls as the drive input grows: 0.21 gives 1 and 0.84 gives 0.5. Zero stands for no
  // drive and makes ApplyTyreForce skip the speed bands.
  float k = d <= 0.0f ? 0.0f : std::sqrt(0.21f / d);
  if (d > 0.0f) k = k < 0.05f ? 0.01f : std::min(k, 1.0f);
  const bool rearTest = IsSlidingOnRearWheels();
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = m_apWheels[i];
    if (!wheel) continue;
    if (wheel->m_bContactFlag) {
      ApplyTyreForce(i, v, k, rearTest);
    } else {
      wheel->SetForceVector(vec3());
    }
    // The car's force step hands the wheel's force to its body.
    AccumulateWheelForce(i, wheel->GetForce());
  }
  if (m_iWheelsContactFlag > 0) m_fAverageSlipSpeed /= static_cast<float>(m_iWheelsContactFlag);
  if (m_PressureAssist) return;
  const float chassisMass = bind->GetBodyMass(m_hChassisBody);
  const vec3 f = GetForwardVector(), l = GetLeftVector();
  const vec3 drive = f - l * (0.5f * m_YawDemand);
  for (Wheel* wheel : m_apWheels) {
    if (!wheel) continue;
    const float m = 0.25f * chassisMass + bind->GetBodyMass(wheel->GetBody());
    bind->AddBodyForce(wheel->GetBody(), vec3(drive.x, 0.0f, drive.z) * (1000.0f * m * (GetThrottle() - GetBrake())));
  }
}

void RaceCarQuad::ApplyTyreForce(int i, const vec3& v, float k, bool rearTest) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  Wheel* wheel = m_apWheels[i];
  const vec3 up = GetUpVector(), forward = GetForwardVector();
  const vec3 h = wheel->m_vHeading.Length() > 1e-6f ? wheel->m_vHeading : forward;
  const vec3 side = quad_grip::Normalised(Cross(up, h));
  m_fAverageSlipSpeed += v.Length();
  const float difference = wheel->GetRollingSpeed() - Dot(v, h);
  const float lateral = -Dot(v, side);
  wheel->m_fLongSlipSpeed = difference;
  wheel->m_fLatSlipSpeed = lateral;
  const float u = v.Length() * 0.036f;
  float m = 1.5f;
  // The bands apply to a quad driven forward between 2 and 60 km/h, two seconds clear of a crash:
  // at 15 km/h with k at 0.5 the factor is 0.5 * 0.5 = 0.25. Otherwise it stays 1.5.
  if (Dot(v, forward) > 0.0f && k > 0.0f && u > 2.0f && u < 60.0f && PhysicsNow() - m_CrashTime > 2.0f) {
    m = std::clamp(quad_grip::LongitudinalBand(u) * k, 0.05f, 1.5f);
  }
  const float e = m_SlideGrip > 0.0f ? GetSlideGrip(u, GetThrottle(), i) : GetLateralGripExponent(u);
  const float a = m_SteerResponse * quad_grip::SignedPow(lateral, e);
  float g = m * quad_grip::SignedPow(difference, 0.7f);
  // A wheel turning slower than the ground passes drags with a fifth of the force unless the brake
  // is pressed.
  if (g < 0.0f && GetBrake() < 0.1f) g *= 0.2f;
  m_LatSlipSmooth = 0.9f * m_LatSlipSmooth + 0.0002f * std::fabs(a);
  vec3 n = wheel->m_vContactNormal;
  // Rear wheels borrow the contact normal of the front wheel two places before them, except in a
  // rear-wheel slide, when the front ones touch nothing.
  if (i >= 2 && !rearTest && m_apWheels[i - 2]) n = m_apWheels[i - 2]->m_vContactNormal;
  vec3 force = h * g + side * a;
  // Grip stays in the contact plane. The press into the ground is added after this and after the
  // traction test, so it remains on a wheel without traction.
  force -= n * Dot(force, n);
  if (wheel->m_bNoTraction) force = vec3();
  force -= n * m_PressForce;
  // A stuck wheel is pulled down out of what holds it.
  if (wheel->m_bStuck) force = vec3(0.0f, -50.0f, 0.0f);
  wheel->SetForceVector(force);
  const float chassisMass = bind->GetBodyMass(m_hChassisBody);
  const float mass = 0.25f * chassisMass + bind->GetBodyMass(wheel->GetBody());
  if (m_PressureAssist && GetLeanInput() > -0.7f) {
    bind->AddBodyForce(wheel->GetBody(),
                       quad_grip::Normalised(v) * (mass * std::fabs(Dot(v, GetLeftVector())) * m_LeanForce));
  }
  if (CountWheelContacts() >= 3) {
    const float lift = mass * (i < 2 ? 1.05f : 0.95f) * std::sqrt(std::max(0.0f, up.y)) * (GetThrottle() - GetBrake()) *
                       1100.0f * (1.0f - std::max(0.0f, (u * 0.01f - 20.0f) * 0.025f));
    bind->AddBodyForce(wheel->GetBody(), vec3(0.0f, lift, 0.0f));
  }
}

// ---- contact surfaces ----

void RaceCarQuad::SetupContactSurfaces() {
  if (!HasPhysicsBind()) return;
  const int bodies = OdePhysicsBind()->GetBodyCount();
  for (int b = 0; b < bodies; ++b) {
    // The wheels grip through their own friction and the tyre forces.
    if (IsWheelBody(b)) continue;
    for (int j = 0; j < 6; ++j) SetContactSurface(quad_grip::kSurfaceOrder[j], b, 0.0f, m_ContactSurfaceValues[j]);
  }
  // These calls must follow the loop, since they switch off pairs it may have just switched on:
  // surface 0 for body 0, and surfaces 0, 6, 2 and 1 for the last body.
  SetContactSurface(0, 0, -1.0f, 0.0f);
  for (int j = 0; j < 4 && bodies > 0; ++j) SetContactSurface(quad_grip::kSurfaceOrder[j], bodies - 1, -1.0f, 0.0f);
}

// Asked of the binding: the surfaces are set up before the car has taken
// its wheels' bodies from it.
bool RaceCarQuad::IsWheelBody(int body) {
  if (!HasPhysicsBind()) return false;
  for (int i = 0; i < IOdePhysicsBind::kVehicleWheelCount; ++i) {
    if (OdePhysicsBind()->GetWheelBody(i) == body) return true;
  }
  return false;
}

void RaceCarQuad::SetContactSurface(int surface, int body, float friction, float value) {
  SContactParams params;
  // The friction argument serves as a switch: below zero turns the pair off, and zero still leaves
  // it on. The coefficient itself arrives in value.
  params.enabled = !(friction < 0.0f);
  if (params.enabled) {
    params.mode = quad_grip::kContactMode;
    params.bounce = 0.0f;
    params.friction = params.friction2 = value;
    params.softness = 0.35f;
    params.slip = 0.00001f;
  }
  OdePhysicsBind()->SetContactParams(surface, body, params);
}

// ---- chassis forces ----

void RaceCarQuad::LimitYawRate() {
  RaceCarNet::LimitYawAcceleration();
  if (!HasPhysicsBind() || !m_MaxAngVelYCurve) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 w = bind->GetBodyAngularVelocity(m_hChassisBody);
  const float l = m_MaxAngVelYCurve->GetValue(bind->GetBodyVelocity(m_hChassisBody).Length());
  const float y = VectorWorldToLocal(w).y;
  if (!(std::fabs(y) > l)) return;
  // Takes off just the excess: with a limit of 3, a rate of 5 gets -2 and a rate of -5 gets +2.
  const float correction = y > l ? -(y - l) : -(y + l);
  bind->SetBodyAngularVelocity(m_hChassisBody, w + VectorLocalToWorld(vec3(0.0f, correction, 0.0f)));
}

void RaceCarQuad::ApplyDownforce() {
  if (!m_DownforceOn || !HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const bool flying = m_bAirborne;
  const float d = flying ? 1300.0f : m_DownforceValue;
  const vec3 down = flying ? vec3(0.0f, -1.0f, 0.0f) : GetUpVector() * -1.0f;
  // In flight the pull is straight down; on the ground it runs along the quad's own axis, pressing
  // it onto a slope. Multiplying by each body's mass below gives wheels and chassis the same
  // acceleration.
  const vec3 per = down * (m_DownforceScale * d);
  for (Wheel* wheel : m_apWheels) {
    if (wheel) bind->AddBodyForce(wheel->GetBody(), per * bind->GetBodyMass(wheel->GetBody()));
  }
  bind->AddBodyForce(m_hChassisBody, per * bind->GetBodyMass(m_hChassisBody));
}

void RaceCarQuad::ApplyFlightDrag() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  // Vertical speed decides here, not wheel contact: a quad that is level or rising gets a time
  // stamp and no drag.
  if (v.y >= 0.0f) {
    m_LastGroundTime = PhysicsNow();
    return;
  }
  const float fall = v.y * 0.036f;
  v.y += fall * fall * 0.0000325f * quad_grip::kKmhToCms;
  const vec3 horizontal(v.x, 0.0f, v.z);
  if (horizontal.Length() > 1.0f) {
    float q = horizontal.Length() * 0.036f;
    if (q > 70.0f) {
      const GameModeKelvo* mode = GetRaceMode();
      const float a = mode && mode->GetGameModeType() == quad_grip::kArenaModeType ? m_ArenaDrag : 0.0f;
      // This drag starts above 70 km/h and grows with the square of the speed: at 100 km/h with no
      // arena drag each call takes off 0.14 km/h.
      q -= q * (q * (a * 100.0f + 1.0f)) * 0.000014f;
    }
    const vec3 h = horizontal * (q * quad_grip::kKmhToCms / horizontal.Length());
    v.x = h.x;
    v.z = h.z;
  }
  bind->SetBodyVelocity(m_hChassisBody, v);
}

// The yaw control on the ground: the quad turns by its steering in
// proportion to its speed and holds its heading otherwise.
void RaceCarQuad::UpdateYawControl() {
  if (!m_apWheels[0] || !m_apWheels[1] || !HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  const float q = v.Length();
  const vec3 F = GetForwardVector(), L = GetLeftVector(), U = GetUpVector();
  const bool rear = IsSlidingOnRearWheels();
  const float raw = GetSteerInput();
  const float s = rear ? std::clamp(raw * 5.0f, -1.0f, 1.0f) : raw;
  const float A = m_GroundSteerFactor;
  const float c = 0.3f * GetThrottle() + std::min(0.001f * q, 1.0f);
  // Steering enters twice, so half steering asks for a quarter of the turn and keeps its sign;
  // travelling backwards flips it. Averaging with the last demand smooths the change.
  m_YawDemand = (m_YawDemand + std::fabs(s) * A * s * c * Dot(F, v) * 0.0004f) * 0.5f;
  // With no flight time, steering that matches its smoothed value gives 1 and the memory takes the
  // present heading; a difference of 1 gives 0 and the memory is held.
  const float r = 1.0f - std::min(std::fabs(s * A - m_SmoothedSteer) - m_FlightTime, 1.0f);
  const float m = 0.7f * (1.0f - std::fabs(s)) * Dot(m_HeadingMemory, L);
  const float y = GetAngularVelocityAbout(U);
  const float k = rear ? 3.0f : 0.9f;
  // The terms here rest on the smoothed steering, heading memory and steer strength of the last
  // call, so their updates must stay below. Under 500 cm/s the rate shrinks with speed, to nothing
  // at rest.
  SetAngularVelocityAbout(U, k * std::min(0.002f * q, 1.0f) * (y - m_YawDemand + (1.0f - m_SteerStrength) * m * c));
  m_SmoothedSteer = 0.95f * m_SmoothedSteer + 0.05f * A * raw;
  m_HeadingMemory = quad_grip::Normalised((m_HeadingMemory * (1.0f - r)) + quad_grip::Normalised(F * 100.0f + v) * r);
  m_SteerStrength = 0.95f * m_SteerStrength + 0.05f * std::sqrt(std::fabs(A * s));
  SetAngularVelocityAbout(F, GetAngularVelocityAbout(F) * 0.5f);
}

void RaceCarQuad::OnAfterContactStep() {
  RaceCarNet::OnAfterContactStep();
  ApplyPressure();
}

void RaceCarQuad::ApplyPressure() {
  if (!HasPhysicsBind() || IsDead()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  float q = v.Length();
  vec3 d = quad_grip::Normalised(v);
  const float mass = bind->GetBodyMass(m_hChassisBody);
  const vec3 n = GetUpVector() + vec3(0.0f, 1.0f, 0.0f);
  const float P = GetLeanInput(), A = m_PitchBoost, k = m_PressurePush;
  const bool airborne = m_bAirborne;
  const GameModeKelvo* mode = GetRaceMode();
  const float arena = mode && mode->GetGameModeType() == quad_grip::kArenaModeType ? m_ArenaDrag : 0.0f;
  if (P >= 0.0f) {
    vec3 push = n * (P * A * k);
    if (airborne) push = push * std::clamp(100.0f * arena, 1.0f, 100.0f);
    d -= push;
  } else {
    d -= n * (P * A * k);
    if (airborne) q *= 1.0f + 0.01f * arena;
  }
  m_WreckSlideFactor = 0.5f;
  const vec3 horizontal(v.x, 0.0f, v.z);
  if (airborne && horizontal.Length() > 1.0f && m_DriftPowerTransferCurve) {
    const vec3 f(GetForwardVector().x, 0.0f, GetForwardVector().z);
    // Rounding can push the dot product past 1, where acos returns NaN.
    const float c = std::clamp(Dot(quad_grip::Normalised(horizontal), quad_grip::Normalised(f)), -0.999999f, 0.99999f);
    const float side = Cross(f, horizontal).y < 0.0f ? -1.0f : 1.0f;
    const float angle = side * std::acos(c) * 57.29578f;
    m_WreckSlideFactor = std::clamp(m_DriftPowerTransferCurve->GetValue(angle), 0.0f, 1.0f);
  }
  // The lean turns the velocity without adding speed, because the bent direction is normalised
  // before q is put back; q itself is scaled only in flight with a negative lean.
  if (q > 0.0f) bind->SetBodyVelocity(m_hChassisBody, quad_grip::Normalised(d) * q);
  if (m_FlightTime > 0.05f) {
    // After 0.05 s of flight the store drains by 0.001 a call, or by 0.01 with the lean at -1;
    // otherwise it refills by 0.1 a call up to 1.3.
    m_PitchBoostStore += P > -0.1f ? -0.001f : 0.01f * P;
  } else {
    m_PitchBoostStore += 0.1f;
  }
  m_PitchBoostStore = std::clamp(m_PitchBoostStore, 0.0f, 1.3f);
  // Lift fades with time in the air: half is left after 0.1 s. A negative lean gives none.
  const float lift = std::max(P, 0.0f) * A * m_LiftValue * mass / (10.0f * m_FlightTime + 1.0f);
  for (Wheel* wheel : m_apWheels) {
    if (wheel && lift != 0.0f) bind->AddBodyForce(wheel->GetBody(), n * lift);
  }
  m_PressureMemory = std::clamp(P / (5.0f * m_FlightTime + 0.5f) + 0.9f * m_PressureMemory, 0.0f, 10.0f);
  if (std::fabs(P) > 0.9f && mode) {
    if (auto* hint = dynamic_cast<IRaceHudPressureHint*>(mode->GetHUDManager())) hint->TriggerPressureHint();
  }
}
