// The quad's physics pre-step: it shapes the raw rigid-body motion into the
// quad's handling before the world integrates it. The top speed is capped,
// bounces and sudden reversals damped, a barrier contact kept from turning
// into a wall ride, the rider's input applied through the race car's own
// step, the speed kept across landings, and a crashed quad's wreck tumbled.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/RaceCar/RaceCarParams.h"
#include "race/RaceCar/RespawnReason.h"
#include "race/Vehicle/Wheel.h"

namespace quad_step {
constexpr float kKmhToCms = 27.777779f;
constexpr float kHorizontalReversalSpeed = 555.55554f;
constexpr float kStillSpeedSq = 100.0f;
constexpr float kCamDistanceForContacts = 2000.0f;

vec3 Normalised(const vec3& v) { return v.Length() > 1e-6f ? v * (1.0f / v.Length()) : vec3(); }
float Remap(float x, float x0, float x1, float y0, float y1) {
  if (x1 == x0) return y1;
  const float t = std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
  return y0 + (y1 - y0) * t;
}
}  // namespace quad_step

bool RaceCarQuad::WheelTouches(int i) const { return m_apWheels[i] && m_apWheels[i]->m_bContactFlag; }

int RaceCarQuad::CountWheelContacts() const {
  int n = 0;
  for (int i = 0; i < 4; ++i) n += WheelTouches(i) ? 1 : 0;
  return n;
}

bool RaceCarQuad::AcceleratorPushes() const {
  const vec3& a = m_AcceleratorAccel;
  return std::fabs(a.x) > 0.001f || std::fabs(a.y) > 0.001f || std::fabs(a.z) > 0.001f;
}

void RaceCarQuad::OnODEPreStep(float step) {
  if (!HasPhysicsBind() || !WakeForStep()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (!IsNetOwner()) {
    m_Contact.contacts.clear();
    bind->SetupOptionA(1);
    bind->SetupOptionB(0);
    RaceCar::OnODEPreStep(step);
    if (m_HasReplicatedState && !IsNetOwner()) UpdateNetPosition();
    return;
  }
  UpdateVelocityHistory(bind->GetBodyVelocity(m_hChassisBody));
  RestorePhysicsXform();
  // Contacts of quads far from the camera and out of play are not worth rating.
  if (IsControlled() || GetCameraDistance() < quad_step::kCamDistanceForContacts) {
    HandleCollision();
  } else {
    m_Contact.contacts.clear();
  }
  vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  m_vChassisVelocity = v;
  const vec3 d = quad_step::Normalised(v);
  const float s = v.Length();
  const bool dead = IsDead();
  if (!dead) {
    BalanceOnFrontWheels(step);
    if (!AcceleratorPushes()) v = CapTopSpeed(d, s, step);
    v = HoldOnGround(v);
    bind->SetBodyVelocity(m_hChassisBody, v);
    DampReversal(v);
  }
  m_PrevStepVelocity = bind->GetBodyVelocity(m_hChassisBody);
  RaceCar::OnODEPreStep(step);
  if (!dead && IsWheelieAvailable()) UpdateWheelie(step);
  if (m_SwingFactor != 0.0f && static_cast<float>(GetTime()) - m_SwingTime > 1.0f) m_SwingFactor = 1.0f;
  if (IsLocalPlayerCar()) HoldPlayerYaw();
  if (m_BarrierContact && !dead) DoBarrierWork(step);
  m_BarrierContact = false;
  if (!IsAI()) ApplyWindForce();
  if (IsDead()) WreckTumble(step);
  if (m_TiltActive) UpdateTilt();
  if (m_WheelRightingEnabled) WheelRighting();
  DecayAirSpin();
  UpdateDebugTrail();
  SteerToPushPoint();
  KeepLandingSpeed();
  if (m_StartSpeedRequest) {
    const vec3 f = GetForwardVector();
    bind->SetBodyVelocity(m_hChassisBody, f * (m_StartSpeedKmh * quad_step::kKmhToCms));
    m_StartSpeedRequest = false;
  }
  if (m_SlideYawAssist != 0.0f) {
    bind->SetBodyAngularVelocity(m_hChassisBody,
                                 bind->GetBodyAngularVelocity(m_hChassisBody) + GetUpVector() * m_SlideYawAssist);
  }
}

void RaceCarQuad::UpdateVelocityHistory(const vec3& v) {
  for (int i = 0; i < 4; ++i) m_VelocityHistory[i] = m_VelocityHistory[i + 1];
  m_VelocityHistory[4] = v;
}

// A quad on its front wheels alone must not pitch over them.
void RaceCarQuad::BalanceOnFrontWheels(float step) {
  if (!(WheelTouches(0) || WheelTouches(1)) || (WheelTouches(2) && WheelTouches(3))) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  vec3 w = VectorWorldToLocal(bind->GetBodyAngularVelocity(m_hChassisBody));
  w.x = -30.0f * step;
  w.z *= std::min(0.018f / step, 0.9f);
  bind->SetBodyAngularVelocity(m_hChassisBody, VectorLocalToWorld(w));
}

namespace quad_step {
// A modifier's value mapped onto 0.95 at its second value and 1.33 at its third.
float AccelerationRatio(const float p[3]) { return Remap(p[0], p[1], p[2], 0.95f, 1.33f); }
}  // namespace quad_step

float RaceCarQuad::GetSpeedLimit() {
  float top = m_MaxSpeed * m_AISpeedFactorA;
  float nitroTop = m_MaxNitroSpeed * m_AISpeedFactorB;
  if (!IsAI()) {
    top *= quad_step::AccelerationRatio(m_Acceleration);
    nitroTop *= quad_step::AccelerationRatio(m_NitroAcceleration);
  }
  return (m_TopSpeedBonus + (IsNitroActive() ? nitroTop : top)) * quad_step::kKmhToCms;
}

// Above the limit the quad loses eight times the excess per second of step,
// never dropping below the limit itself.
vec3 RaceCarQuad::CapTopSpeed(const vec3& d, float s, float step) {
  const float limit = GetSpeedLimit();
  if (!(s > limit)) return d * s;
  return d * std::max(s - (s - limit) * step * 8.0f, limit);
}

// Three wheels on the ground: no bouncing off it, and no creeping at rest.
vec3 RaceCarQuad::HoldOnGround(vec3 v) {
  if (CountWheelContacts() < 3 || AcceleratorPushes()) return v;
  const vec3 u = GetUpVector();
  const float a = std::max(Dot(u, v), 0.0f);
  v -= u * (a * 0.9f);
  if (Dot(v, v) < quad_step::kStillSpeedSq) v = vec3();
  return v;
}

// A velocity that swings round by ninety degrees or more in one step is a
// solver kick, not driving: half of it goes.
void RaceCarQuad::DampReversal(vec3 v) {
  const vec3& p = m_PrevStepVelocity;
  const float hp = std::sqrt(p.x * p.x + p.z * p.z), hv = std::sqrt(v.x * v.x + v.z * v.z);
  if (!(hp > quad_step::kHorizontalReversalSpeed) || !(hv > quad_step::kHorizontalReversalSpeed)) return;
  const vec3 h = quad_step::Normalised(vec3(p.x, 0.0f, p.z));
  if (v.x * v.x + v.z * v.z > 0.5f && Dot(h, h) > 0.5f && h.x * v.x + h.z * v.z < 0.707f) {
    OdePhysicsBind()->SetBodyVelocity(m_hChassisBody, v * 0.5f);
  }
}

void RaceCarQuad::HoldPlayerYaw() {
  if (IsDead() || m_bAirborne) return;
  const float now = static_cast<float>(GetTime());
  if (GetVehicleParams().BarrierEnableSelfTurning && now - m_LastBarrierTime < 0.5f) return;
  if (now - m_LastHardImpactTime < 1.0f) return;
  if (!(std::fabs(GetSteerInput()) < 0.1f)) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  vec3 w = VectorWorldToLocal(bind->GetBodyAngularVelocity(m_hChassisBody));
  w.y = 0.0f;
  bind->SetBodyAngularVelocity(m_hChassisBody, VectorLocalToWorld(w));
}

void RaceCarQuad::DoBarrierWork(float step) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  const VehicleParams& params = GetVehicleParams();
  const vec3 n = m_BarrierNormal;
  if (const vec3 up = GetUpVector(); std::fabs(Dot(up, n)) > std::cos(5.0f * 0.017453292f)) {
    CreditTakedown();
    char line[160];
    std::snprintf(line, sizeof(line), "[RaceCarQuad::OnODECollision] Vehicle crashed on Barrier! GetUpVector value: %f %f %f\n",
                  up.x, up.y, up.z);
    DieInfo(line);
    RequestRespawn(kRespawnReason_BARRIER, true, true);
  }
  const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  float s = v.Length();
  if (s > params.BarrierSpeedLimit) s *= params.BarrierSpeedAbsorber;
  bind->SetBodyVelocity(m_hChassisBody, quad_step::Normalised(v) * s);
  if (!IsLocalPlayerCar()) SteerAlongBarrier(n, step);
  if (GetSoundDetail(false) == 2 && IsCameraTarget()) ScrapeShake(n);
}

// Computer riders are turned along the barrier and held to it; the
// player's own hands do that.
void RaceCarQuad::SteerAlongBarrier(const vec3& n, float step) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  const VehicleParams& params = GetVehicleParams();
  const float q = -Dot(GetLeftVector(), n);
  if (params.BarrierRotationMultiplier != 0.0f) {
    vec3 w = VectorWorldToLocal(bind->GetBodyAngularVelocity(m_hChassisBody));
    const float sign = q > 0.0f ? 1.0f : (q < 0.0f ? -1.0f : 0.0f);
    w.y += sign * (1.0f - std::fabs(q)) * params.BarrierRotationMultiplier * step;
    bind->SetBodyAngularVelocity(m_hChassisBody, VectorLocalToWorld(w));
  }
  if (params.BarrierGlueForce != 0.0f) {
    const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
    if (-(q * params.BarrierGlueForce) > VectorWorldToLocal(v).x) {
      bind->SetBodyVelocity(m_hChassisBody, v + n * params.BarrierGlueForce);
    }
  }
}

void RaceCarQuad::DecayAirSpin() {
  if (PhysicsNow() > m_Contact.bounceDeadline) m_bApplyForces = true;
  if (m_AirSpin == 0.0f) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->SetBodyAngularVelocity(m_hChassisBody, bind->GetBodyAngularVelocity(m_hChassisBody) + GetUpVector() * m_AirSpin);
  m_AirSpin *= 0.8f;
  if (std::fabs(m_AirSpin) < 0.01f) m_AirSpin = 0.0f;
  if (static_cast<float>(GetTime()) - m_AirSpinTime > 0.25f) m_AirSpin = 0.0f;
}

// Landing at speed with the throttle open keeps the speed of the flight.
void RaceCarQuad::KeepLandingSpeed() {
  if (IsAI()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const float now = static_cast<float>(GetTime());
  if (m_bAirborne) {
    const float m = quad_step::Remap(m_FlightTime, 1.0f, 1.5f, 1.0f, 1.15f);
    m_LandingVelocity = bind->GetBodyVelocity(m_hChassisBody) * m;
    m_LandingVelocityTime = now;
    return;
  }
  const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  const float remembered = m_LandingVelocity.Length();
  if (v.Length() > 100.0f && remembered > v.Length() && GetThrottle() > 0.5f) {
    const vec3 hr(m_LandingVelocity.x, 0.0f, m_LandingVelocity.z), hv(v.x, 0.0f, v.z);
    if (hr.Length() > 1.0f && hv.Length() > 1.0f) {
      if (m_LandingAssistStart == -1.0f) m_LandingAssistStart = now;
      if (Dot(quad_step::Normalised(hr), quad_step::Normalised(hv)) > 0.866f && CountWheelContacts() >= 2) {
        bind->SetBodyVelocity(m_hChassisBody, quad_step::Normalised(v) * remembered);
      }
    }
  }
  if (now - m_LandingVelocityTime > 0.5f) m_LandingVelocity = vec3();
  if (m_LandingAssistStart >= 0.0f && now - m_LandingAssistStart <= 0.5f) {
    m_fDownForceAllWheels = m_fDownForceFewWheels = 800.0f / std::max(2, CountWheelContacts());
  } else if (m_LandingAssistStart >= 0.0f) {
    m_LandingAssistStart = -1.0f;
    m_fDownForceAllWheels = 40.0f;
    m_fDownForceFewWheels = 20.0f;
  }
}
