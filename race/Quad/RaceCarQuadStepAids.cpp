// The smaller helpers of the quad's physics pre-step: the physics pose put
// back under the drawn slide lean, the camera shake of a barrier scrape, the
// strong wind on a flying rider, the developer's transform trail and the
// push points that nudge the rider's quad at speed.

#include <algorithm>
#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/AI/PushPoint.h"
#include "race/Modules/KelvoModuleSingle.h"
#include "race/Quad/RaceCarQuad.h"

namespace quad_step_aids {
constexpr float kPi = 3.1415927f;

float Remap(float x, float x0, float x1, float y0, float y1) {
  if (x1 == x0) return y1;
  const float t = std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
  return y0 + (y1 - y0) * t;
}

vec3 Normalised(const vec3& v) { return v.Length() > 1e-6f ? v * (1.0f / v.Length()) : vec3(); }

float Sign(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }
}  // namespace quad_step_aids

// The pre-step reads the quad's axes: they must be the body's, not the
// slide lean drawn over them last frame.
void RaceCarQuad::RestorePhysicsXform() {
  if (IsReplayPlaying() || IsAI() || !SlidingEnabled || !m_VisualXformSet) return;
  SetWorldXformNoPhysicsUpdate(m_SavedPhysicsXform);
}

float RaceCarQuad::ScrapeShakeStrength(float speedKmh, const vec3& n, const vec3& v, bool justLanded) {
  using quad_step_aids::Remap;
  if (speedKmh < 50.0f) return 0.0f;
  float base = Remap(speedKmh, 50.0f, 150.0f, 0.1f, 0.3f);
  float factor = 1.0f;
  if (v.Length() > 1.0f) {
    const vec3 d = quad_step_aids::Normalised(v);
    const float a = std::acos(std::clamp(-Dot(n, d), -1.0f, 1.0f)) * 57.29578f;
    // Grazing the barrier shakes less than running square into it.
    factor = Remap(std::fabs(90.0f - a), 15.0f, 60.0f, 0.33f, 1.0f);
  }
  if (justLanded) base *= 5.0f;
  return base * factor;
}

void RaceCarQuad::ScrapeShake(const vec3& n) {
  if (!HasPhysicsBind()) return;
  const vec3 v = OdePhysicsBind()->GetBodyVelocity(m_hChassisBody);
  const bool justLanded = m_bAirborne || static_cast<float>(GetTime()) - m_Contact.landingTime < 0.05f;
  const float strength = ScrapeShakeStrength(GetSpeedKmh(), n, v, justLanded);
  if (strength > 0.0f) StartCrashCameraShake(strength, 0.0f, 0.0f);
}

// ---- strong wind ----

void RaceCarQuad::ApplyWindForce() {
  if (!m_bAirborne) {
    StopWindEffect();
    m_WindForce = vec3();
    return;
  }
  if (!m_WindEffectStarted && !m_WindEffectName.empty() && !m_WindAttachName.empty() && !m_EnteredAreas.empty()) {
    StartWindEffect();
  }
  vec3 force;
  for (const EnteredArea& area : m_EnteredAreas) force += area.direction * (area.strength * kWindForceScale);
  m_WindForce = force;
  if (force.Length() > 0.0f && HasPhysicsBind()) OdePhysicsBind()->AddBodyForce(m_hChassisBody, force);
}

void RaceCarQuad::StartWindEffect() {
  auto& fx = engine::FXManager();
  // The player's race set-up has the templates ready; any other quad loads
  // them the first time it flies through wind and keeps them from then on.
  if (m_WindEmitterTemplate == 0) m_WindEmitterTemplate = fx.LoadTemplate((m_WindEffectName + "_emiter.fx").c_str());
  if (m_WindParticleTemplate == 0) {
    m_WindParticleTemplate = fx.LoadTemplate((m_WindEffectName + "_particle.fx").c_str());
  }
  // Without the body element the wind blows from the quad as a whole.
  const int element = GetElementID(m_WindAttachName.c_str());
  m_WindEffect = fx.CreateAttachedOnElement(GetID(), element, m_WindEmitterTemplate, m_WindParticleTemplate);
  m_WindEffectStarted = true;
}

void RaceCarQuad::StopWindEffect() {
  if (!m_WindEffectStarted) return;
  auto& fx = engine::FXManager();
  if (m_WindEffect > 0) {
    fx.SetAttachedEmitting(m_WindEffect, false);
    fx.ReleaseAttached(m_WindEffect);
  }
  m_WindEffect = 0;
  m_WindEffectStarted = false;
}

// ---- developer's trail ----

void RaceCarQuad::UpdateDebugTrail() {
  if (!g_DeveloperOptions.DebugVisualiseMatrices || !IsLocalPlayerCar() || !HasPhysicsBind()) return;
  m_DebugTrail.push_back(DebugTrailEntry{OdePhysicsBind()->GetBodyTransform(m_hChassisBody), GetWorldPosition()});
  if (m_DebugTrail.size() > kDebugTrailLength) {
    m_DebugTrail.erase(m_DebugTrail.begin(), m_DebugTrail.end() - static_cast<std::ptrdiff_t>(kDebugTrailLength));
  }
}

// ---- push points ----

float RaceCarQuad::PushPointWeight(float distance, float alignment, float speed) {
  using quad_step_aids::Remap;
  return Remap(distance, 600.0f, 2000.0f, 0.0f, 1.0f) + Remap(alignment, 0.96f, 1.0f, 0.0f, 1.0f) +
         Remap(speed, 2000.0f, 3000.0f, 0.0f, 1.0f);
}

float RaceCarQuad::PushStrengthFactor(int strength) {
  switch (static_cast<EForceStrength>(strength)) {
    case EForceStrength::LOW:
      return 0.5f;
    case EForceStrength::HIGH:
      return 2.0f;
    default:
      return 1.0f;
  }
}

PushPoint* RaceCarQuad::GetPushTarget() const {
  if (m_PushTargetId <= 0) return nullptr;
  return dynamic_cast<PushPoint*>(engine::ObjectManager().FindObjectByID(m_PushTargetId));
}

// The nearest push point within the cone ahead, and no farther than 20 m.
void RaceCarQuad::ChoosePushTarget(const vec3& forward) {
  m_PushTargetTime = static_cast<float>(GetTime());
  m_PushTargetId = 0;
  const auto* module = dynamic_cast<const KelvoModuleSingle*>(GetLevel());
  if (!module) return;
  const vec3 here = GetWorldPosition();
  float best = 0.0f;
  int bestId = 0;
  for (IGSObject* object : module->GetPushPoints()) {
    const auto* point = dynamic_cast<const PushPoint*>(object);
    if (!point) continue;
    const vec3 to = point->GetWorldPosition() - here;
    const float distance = to.Length();
    if (!(Dot(quad_step_aids::Normalised(to), forward) > 0.96f)) continue;
    if (bestId == 0 || distance < best) {
      best = distance;
      bestId = point->GetID();
    }
  }
  if (bestId != 0 && best <= 2000.0f) m_PushTargetId = bestId;
}

void RaceCarQuad::SteerToPushPoint() {
  if (!IsLocalPlayerCar() || !HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const float s = bind->GetBodyVelocity(m_hChassisBody).Length();
  if (s < 2000.0f) return;
  const vec3 forward = GetForwardVector();
  const float now = static_cast<float>(GetTime());
  if (m_PushTargetTime < 0.0f || now - m_PushTargetTime >= 0.2f || now < m_PushTargetTime) ChoosePushTarget(forward);
  const PushPoint* target = GetPushTarget();
  if (!target) return;
  const vec3 to = target->GetWorldPosition() - GetWorldPosition();
  const vec3 direction = quad_step_aids::Normalised(to);
  float push = PushPointWeight(to.Length(), Dot(direction, forward), s) * 0.33f;
  if (VectorWorldToLocal(direction).x > 0.0f) push = -push;
  const vec3 targetForward = target->GetForwardVector();
  const float facing = Dot(targetForward, forward);
  if (facing > 0.707f) return;
  if (facing >= -0.707f) {
    const vec3 side = Cross(VectorWorldToLocal(targetForward), vec3(0.0f, 1.0f, 0.0f));
    push = std::fabs(push) * quad_step_aids::Sign(side.y);
  }
  push *= PushStrengthFactor(static_cast<int>(target->m_ForceStrength));
  if (push == 0.0f) return;
  const vec3 w = bind->GetBodyAngularVelocity(m_hChassisBody) + GetUpVector() * (push * quad_step_aids::kPi * 0.25f);
  bind->SetBodyAngularVelocity(m_hChassisBody, w);
}
