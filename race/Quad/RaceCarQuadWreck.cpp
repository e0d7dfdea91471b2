// The wreck of a crashed quad: while the rider is off, the quad tumbles on
// along its slide, throws its wheels when the hard impact took it head-on or
// tail-first, and counts the rolls that break it further apart.

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Quad/QuadCrashRecord.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/RaceCar/Effects/RaceCarFXHelpers.h"

namespace quad_wreck {
constexpr float kCos45 = 0.70710677f;
constexpr float kCos30 = 0.8660254f;
constexpr float kMaxSpin = 8.0f;
// In cm/s; times 0.036 this is 5 km/h.
constexpr float kStillSpeed = 138.88889f;
constexpr float kCmsToKmh = 0.036f;

// Rises from 0 at x0 to 1 at x1 and is clamped outside that range. The two bounds must differ,
// since their difference is the divisor.
float Ramp(float x, float x0, float x1) { return std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f); }
float Sign(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }
vec3 Normalised(const vec3& v) { return v.Length() > 1e-6f ? v * (1.0f / v.Length()) : vec3(); }
}  // namespace quad_wreck

vec3 RaceCarQuad::WreckSpin(const vec3& forward, const vec3& d, float speedKmh, float sinceCrash, float sinceContact,
                            float step) {
  using quad_wreck::Ramp;
  // Fresh from the crash and still scraping along: the slide rolls the wreck.
  const float k1 = 1.0f - Ramp(sinceCrash, 0.5f, 3.0f);
  const float sideways = 1.0f - std::fabs(Dot(forward, d));
  const float k2 = Ramp(sinceContact, 0.5f, 2.0f);
  // With no velocity d is zero and so is this sign, which keeps a still wreck from being spun
  // although sideways is then 1.
  const float side = quad_wreck::Sign(Dot(Cross(vec3(0.0f, 1.0f, 0.0f), forward), d));
  return forward * (300.0f * step * side * Ramp(speedKmh, 2.0f, 50.0f) * sideways * k1 * (1.0f - k2));
}

void RaceCarQuad::WreckTumble(float step) {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const QuadCrashRecord& record = GetQuadCrashRecord();
  const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  const float s = v.Length();
  const vec3 d = quad_wreck::Normalised(v);
  const float now = static_cast<float>(GetTime());
  const vec3 forward = GetForwardVector();
  const vec3 spin =
      WreckSpin(forward, d, s * quad_wreck::kCmsToKmh, now - record.lastCrashTime, now - record.lastContactTime, step);
  // Must stay behind the bind check above, because detaching wheels uses the bind without testing
  // for it.
  UpdateWreckMarkers(now, 1.0f - std::fabs(Dot(forward, d)));
  vec3 w = bind->GetBodyAngularVelocity(m_hChassisBody) + spin;
  // Scaling the whole vector limits the turn rate but keeps its axis.
  if (w.Length() > quad_wreck::kMaxSpin) w = w * (quad_wreck::kMaxSpin / w.Length());
  bind->SetBodyAngularVelocity(m_hChassisBody, w);
  if (s < quad_wreck::kStillSpeed) {
    if (auto* fx = dynamic_cast<CarCollisionFXHelper*>(m_CollisionFX)) fx->StopEffectB();
  }
}

void RaceCarQuad::SetWreckMarkers() {
  // Several conditions can call this in one update and again in later steps; the flag lets the
  // parts break off once until RepairWreck clears it.
  if (!m_BreakApart) BreakOffParts();
  m_BreakApart = true;
  m_Wrecked = true;
}

void RaceCarQuad::UpdateWreckMarkers(float now, float sideways) {
  QuadCrashRecord& record = GetQuadCrashRecord();
  const vec3 forward = GetForwardVector();
  const vec3 u = GetUpVector();
  // Compares the nose as it points now with the velocity stored at the hard impact: near 1 is
  // head-on, near -1 tail-first.
  const float c = Dot(forward, quad_wreck::Normalised(record.hardImpactContact.velocity));
  const bool freshHardImpact = now - 0.5f < record.lastHardImpactTime;
  auto detach = [this](int first) {
    IOdePhysicsBind* bind = OdePhysicsBind();
    for (int i = first; i < first + 2; ++i) {
      if (m_apWheels[i]) bind->SetWheelState(i, 1);
    }
  };
  if (c > quad_wreck::kCos45 && freshHardImpact) {
    detach(0);
    SetWreckMarkers();
  }
  if (u.y < 0.0f && now - 0.2f < record.lastChassisImpactTime) SetWreckMarkers();
  // Passes when the cosine between nose and slide is under about 0.134, so within about 8 degrees
  // of square on.
  if (sideways > quad_wreck::kCos30 && freshHardImpact) SetWreckMarkers();
  if (-c > quad_wreck::kCos45 && freshHardImpact) {
    detach(2);
    SetWreckMarkers();
  }
  // A roll counts when the wreck lands on its back: upside down with the
  // chassis hitting the ground just now.
  if (u.y < -0.4f && !record.rollLatch && now - 0.3f < record.lastChassisImpactTime) {
    ++record.rollCounter;
    // The latch holds until the up vector points above the horizon again, so a wreck bouncing on
    // its back counts one roll.
    record.rollLatch = true;
    if (record.rollCounter == 2 || record.rollCounter == 3) SetWreckMarkers();
  } else if (u.y > 0.0f && record.rollLatch) {
    record.rollLatch = false;
  }
}

void RaceCarQuad::RepairWreck() {
  if (HasPhysicsBind()) {
    IOdePhysicsBind* bind = OdePhysicsBind();
    for (int i = 0; i < 4; ++i) {
      if (m_apWheels[i] && bind->GetWheelState(i) != 0) bind->SetWheelState(i, 0);
    }
  }
  if (m_BreakApart) RestoreBrokenParts();
  m_BreakApart = false;
  m_Wrecked = false;
}
