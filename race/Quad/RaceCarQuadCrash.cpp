// The quad's contact handling after each physics step: the hardest hit of
// the step, surface rules, edge hangs, and the crash check that decides from
// the quad's recent velocities whether a hit threw the rider off.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeatProgress.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/Quad/QuadCrashRecord.h"
#include "race/RaceCar/RespawnReason.h"
#include "race/Quad/QuadRatings.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/RaceCar/BoostFeatClient.h"
#include "race/RaceCar/Effects/RaceCarFXHelpers.h"
#include "race/RaceCar/RaceCarParams.h"

namespace quad_crash {

constexpr float kKmh = 27.777779f;

CarCameraOffRoad* ViewCamera() {
  return CamerasManagerKelvo::GetRaceCamera();
}

vec3 Unit(vec3 v) {
  v.Normalize();
  return v;
}

// Very large values can exceed the 96 characters; snprintf then cuts the text short but still ends
// it properly.
std::string Vec(const vec3& v) {
  char text[96];
  std::snprintf(text, sizeof(text), "%f %f %f", v.x, v.y, v.z);
  return text;
}

}  // namespace quad_crash

// The quad's up vector is the one after the step, while the velocity inside the record is from the
// moment of contact.
float RaceCarQuad::ImpactValue(const QuadContact& contact, bool landing) {
  return quad_rating::ImpactValue(contact, GetUpVector(), landing, GetVehicleParams().EvaluationFunction);
}

int RaceCarQuad::GetCrashRating(bool strict) { return quad_rating::GetCrashRating(m_VelocityHistory, strict); }

// Kills nothing by itself: it stores the velocity and a fall type, and the next CheckCrash asks
// for the respawn once it sees a type other than kNone. While the quad lives, a later call
// overwrites an earlier one.
void RaceCarQuad::SetForceFall(const char* reason) {
  if (IsDead()) return;
  m_Contact.fallVelocity = HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody) : vec3();
  const vec3 forward = GetForwardVector();
  const vec3 left = GetLeftVector();
  // The first match wins: nose more than about 53 degrees up, then left side down, then left side
  // up, and anything else is backward. A quad with its nose up and its side down is therefore
  // kForward.
  m_Contact.fallType = forward.y > 0.8f   ? quad_fall::kForward
                       : left.y < -0.25f  ? quad_fall::kLeft
                       : left.y > 0.25f   ? quad_fall::kRight
                                          : quad_fall::kBackward;
  DieInfo(std::string("[RaceCar::SetForceFallType] Vehicle crashed; reason : ") + reason + "\n");
}

// The first reason wins: while one is set, later requests do nothing and return false. True means
// that Respawn really took this reason over.
bool RaceCarQuad::RequestRespawn(int reason, bool die, bool dieArgument) {
  if (m_RespawnReason != kRespawnReason_NONE) return false;
  Respawn(reason, die, dieArgument);
  return m_RespawnReason == reason;
}

// Looks for a wheel touched on its inner side, towards the middle of the quad, as when the chassis
// straddles an edge. It must be found in three calls in close succession before it counts.
bool RaceCarQuad::IsHangingOnEdge() {
  if (m_Contact.contacts.empty() || !HasPhysicsBind()) return false;
  IOdePhysicsBind* bind = OdePhysicsBind();
  vec3 wheelLocal[4];
  vec3 centre;
  int wheels = 0;
  for (int i = 0; i < 4; ++i) {
    if (!m_apWheels[i]) continue;
    // Wheel positions are taken in the quad's own frame, so the test is the same at any attitude.
    // The centre is the mean of the wheels that exist.
    wheelLocal[i] = PointWorldToLocal(bind->GetBodyPosition(m_ahWheelBody[i]));
    centre += wheelLocal[i];
    ++wheels;
  }
  if (wheels == 0) return false;
  centre = centre * (1.0f / static_cast<float>(wheels));
  IOdeManagerBind* physics = OdeManagerBind();
  // Without a physics manager the step is 0 and the contact points are used where they were met.
  const float step = physics ? physics->GetStepTime() : 0.0f;
  bool found = false;
  for (const QuadContact& contact : m_Contact.contacts) {
    if (!contact.isWheel || contact.geometryFlag || contact.slot < 0 || contact.slot > 3 || !m_apWheels[contact.slot]) {
      continue;
    }
    const vec3 w = wheelLocal[contact.slot];
    const vec3 toCentre = quad_crash::Unit(centre - w);
    // The point was met before the step that has moved the wheel on since:
    // it rides along with the quad as it was going then, or a fast quad
    // would seem to touch the ground behind and inside each wheel.
    const vec3 met = contact.position + contact.velocity * step;
    const vec3 toContact = quad_crash::Unit(PointWorldToLocal(met) - w);
    // 0.642 is a cone of about 50 degrees around the line from the wheel to the centre. A tyre
    // resting on flat ground is touched from below, well outside it.
    if (Dot(toCentre, toContact) > 0.642f) {
      found = true;
      break;
    }
  }
  if (!found) return false;
  const float now = static_cast<float>(GetTime());
  // A finding within 0.1 of the last adds one, a longer gap starts again at 1; a negative time
  // means there was none before. The third in a row returns true and clears both values.
  m_Crash.edgeHangCount = m_Crash.edgeHangTime >= 0.0f && now - m_Crash.edgeHangTime < 0.1f ? m_Crash.edgeHangCount + 1 : 1;
  m_Crash.edgeHangTime = now;
  if (m_Crash.edgeHangCount <= 2) return false;
  m_Crash.edgeHangCount = 0;
  m_Crash.edgeHangTime = -1.0f;
  return true;
}

// Runs through the step's contacts once, with two separate winners: the greatest speed along a
// normal feeds the landing record, the greatest impact value feeds the crash check. CheckCrash is
// reached even without contacts, since it also counts down the cooldowns and carries out a noted
// fall.
void RaceCarQuad::HandleCollision() {
  if (m_Crash.contactSurfaceRefresh != 0.0f) {
    SetupContactSurfaces();
    m_Crash.contactSurfaceRefresh = 0.0f;
  }
  if (IsHangingOnEdge()) RequestRespawn(kRespawnReason_ONEDGEHANG, false, false);
  const VehicleParams& params = GetVehicleParams();
  const vec3 up = GetUpVector();
  const vec3 forward = GetForwardVector();
  float best = 0.0f;
  bool hasBest = false;
  float stepDirection = 0.0f;
  float stepTilt = 0.0f;
  float candidateValue = 0.0f;
  const QuadContact* candidate = nullptr;
  float landingImpact = 0.0f;
  for (const QuadContact& record : m_Contact.contacts) {
    const float h = std::fabs(Dot(record.velocity, record.normal));
    // The flag lets the first contact win even at a speed of zero, so that direction and tilt
    // always come from a real contact.
    if (!hasBest || h > best) {
      hasBest = true;
      best = h;
      vec3 direction = record.velocity;
      direction.Normalize();
      stepDirection = Dot(direction, record.normal);
      // A surface on the quad's upper side gives the full 1; otherwise the value tells how far the
      // nose points away from the surface.
      stepTilt = Dot(up, record.normal * -1.0f) < 0.0f ? 1.0f : Dot(forward, record.normal * -1.0f);
    }
    float c = ImpactValue(record, false);
    // No-ride surfaces weigh differently for wheels, index 0, and for the body, index 1. The
    // scaling comes before the comparison and so can change which contact wins.
    if ((record.flags & FSurfaceFlags::NO_RIDE) != 0) c *= params.TreesCollisionMult[record.isWheel ? 0 : 1];
    if (!candidate || c > candidateValue) {
      // This points into the contact list, so the list must not grow or be cleared before
      // CheckCrash has used it.
      candidate = &record;
      candidateValue = c;
    }
    // Only hits with strength over 100 count as landing impact, and only while the air time is
    // below 0.1.
    if (m_AirTime < 0.1f && record.strength > 100.0f) {
      landingImpact = std::max(landingImpact, ImpactValue(record, true));
    }
    if (!HandleContactSurface(record)) {
      // The list has to be emptied on this way out as well, or the same surface would be handled
      // again after the next step. Crash check and rumble are skipped.
      m_Contact.contacts.clear();
      return;
    }
  }
  UpdateLandingRecord(best, stepDirection, stepTilt);
  // A durability of 1 leaves the value as it is, 1.2 cuts it to 0.8 of it and 0.8 raises it to
  // 1.2.
  const float crashValue = candidateValue * (2.0f - GetCrashDurabilityMod());
  if (IsLocalPlayerCar() && crashValue > 100.0f) {
    // Half a percent per point, added up and capped at 1: a value of 150 adds 0.75. The time
    // stamped here is what GetDamageTimer counts from.
    m_Contact.damageEffect = std::min(1.0f, m_Contact.damageEffect + crashValue * 0.005f);
    m_Crash.lastDamageTime = static_cast<float>(GetTime());
  }
  CheckCrash(candidate, crashValue, landingImpact);
  CollisionRumble();
  m_Contact.contacts.clear();
}

// The player's pad answers the first hit of the body, not of the wheels.
void RaceCarQuad::CollisionRumble() {
  if (!IsLocalPlayerCar() || !(GetSpeedKmh() > 25.0f)) return;
  for (const QuadContact& record : m_Contact.contacts) {
    if (record.isWheel) continue;
    if (auto* feedback = dynamic_cast<KelvoForceFeedbackManager*>(GetForceFeedbackManager())) {
      feedback->PlayImpactRumble(kCollisionFeedbackScale * record.strength * 0.1f);
    }
    return;
  }
}

float RaceCarQuad::GetDamageTimer() const { return static_cast<float>(GetTime()) - m_Crash.lastDamageTime; }

void RaceCarQuad::CrashShake(float fallFactor, float impact, float landingImpact) {
  // Shakes only for the car the camera watches, more than 1 after a respawn and once the cooldown
  // has dropped below zero.
  if (GetSoundDetail(false) != 2 || !IsCameraTarget() || IsDead() || !(m_Crash.crashShakeCooldown < 0.0f) ||
      !(static_cast<float>(GetTime()) - m_RespawnTime > 1.0f)) {
    return;
  }
  const VehicleParams& params = GetVehicleParams();
  const float threshold = params.CollisionShakeTreshold;
  const float damageTimer = GetDamageTimer();
  // A forward fall shakes with the fall factor itself, however soft the contact was. Fresh damage
  // lifts a weaker hit to the threshold on the next line, so that it shakes too.
  float c = m_Contact.fallType == quad_fall::kForward ? fallFactor : std::max(impact, landingImpact);
  if (c < threshold && !m_Contact.airFlag && damageTimer < 0.2f) c = threshold;
  if (!(c >= threshold)) return;
  m_Crash.crashShakeCooldown = 1.0f;
  if (damageTimer > 0.2f && !(m_Crash.heavyCrashCooldown > 0.0f)) m_Crash.heavyCrashCooldown = 1.0f;
  // A hit of half the FallFactor shakes with 0.25; the cap of 0.35 is reached at 0.7 of it.
  StartCrashCameraShake(std::min(0.35f, c / params.FallFactor * 0.5f), 0.0f, 0.0f);
  ++m_CrashShakes;
  if (auto* fx = dynamic_cast<CarCollisionFXHelper*>(m_CollisionFX)) {
    fx->PlaySurfaceEffect(static_cast<int>(EMaterialType::GROUND), GetWorldPosition(), c, m_ImpactFXScale);
  }
}

// The surface rules of one contact; false when the contact ended the
// handling (the quad is gone or respawning).
bool RaceCarQuad::HandleContactSurface(const QuadContact& record) {
  if (record.isWheel && !record.geometryFlag) {
    if ((record.flags & FSurfaceFlags::NO_RIDE) != 0) {
      const float speed = record.velocity.Length();
      // 1700 is about 61 km/h; a slower wheel may cross the surface without a fall, as may one
      // with an air time of 0.3 or more.
      if (m_AirTime < 0.3f && speed > 1700.0f) {
        SetForceFall("FORCEFALL");
        DieInfo("[RaceCarQuad::OnODECollision] m_ForceFall FSurfaceFlags::NO_RIDE");
      }
    } else if (record.material == static_cast<int32_t>(EMaterialType::WOOD) && (record.slot == 0 || record.slot == 1) &&
               GetSpeedKmh() > 25.0f && IsLocalPlayerCar() && (GetCameraDistance() < 20000.0f)) {
      if (auto* feedback = dynamic_cast<KelvoForceFeedbackManager*>(GetForceFeedbackManager())) {
        feedback->PlayRumble(0.0f, 0.1f, 0.0f, 0.036f * record.strength * 0.05f);
      }
    }
  }
  if ((record.flags & FSurfaceFlags::DESTROY) != 0) {
    CreditTakedown();
    DieInfo("[RaceCarQuad::HandleCollision] Vehicle crashed on Destroy surface!\n");
    RequestRespawn(kRespawnReason_SURFACE, true, true);
    return false;
  }
  GameModeKelvo* mode = GetRaceMode();
  // The flag counts only while the race mode has respawn surfaces on; otherwise the contact is
  // treated like any other.
  if ((record.flags & FSurfaceFlags::RESPAWN) != 0 && mode && mode->IsRespawnSurfaceOn()) {
    DieInfo("[RaceCarQuad::HandleCollision] FSurfaceFlags::RESPAWN!\n");
    RequestRespawn(kRespawnReason_OUTOFTRACK, false, false);
    CreditTakedown();
    return false;
  }
  return true;
}

void RaceCarQuad::UpdateLandingRecord(float best, float direction, float tilt) {
  if (IsAirborne()) {
    // Every flight clears the record, and -1 stands for nothing recorded yet.
    m_Crash.highestImpact = m_Crash.impactDirection = m_Crash.landingTilt = -1.0f;
    return;
  }
  if (m_Crash.landingRecordLock) return;
  m_Crash.highestImpact = std::max(m_Crash.highestImpact, best);
  // The highest impact keeps growing on the ground, but direction and tilt stay with the first
  // contact whose direction isn't negative. A tilt of -0.9 becomes -1.035 and is clamped to -1.
  if (m_Crash.impactDirection < 0.0f) {
    m_Crash.impactDirection = direction;
    m_Crash.landingTilt = std::clamp(tilt < 0.0f ? tilt * 1.15f : tilt, -1.0f, 1.0f);
  }
}

void RaceCarQuad::CheckCrash(const QuadContact* contact, float impact, float landingImpact) {
  const VehicleParams& params = GetVehicleParams();
  QuadCrashRecord& record = GetQuadCrashRecord();
  const float p = PhysicsNow();
  const float now = static_cast<float>(GetTime());
  float fallFactor = params.FallFactor;
  if (m_LastBarrierTime >= 0.0f && now - m_LastBarrierTime < 0.04f) {
    fallFactor *= params.FallFactorBarrierMult;
  }
  // Comes before the cooldowns are reduced, so a shake started here already loses this step's
  // time.
  CrashShake(fallFactor, impact, landingImpact);
  const float elapsed = p - record.lastCrashPhysicsTime;
  m_Crash.crashShakeCooldown -= elapsed;
  m_Crash.heavyCrashCooldown -= elapsed;
  m_Crash.thirdCooldown -= elapsed;
  record.lastCrashPhysicsTime = p;
  // A noted fall goes first and shuts out the velocity check below, which only looks at a player's
  // own quad just after a landing.
  if (m_Contact.fallType != quad_fall::kNone) {
    if (!IsDead()) {
      RequestRespawn(kRespawnReason_FORCEFALL, true, false);
      DieInfo("[RaceCarQuad::CheckCrash] ForceFall " + std::to_string(m_Contact.fallType) + "!\n");
    }
  } else if (!IsAI() && p - m_Contact.lastWheelLandingTime < 0.099999994f && !IsDead() && !IsGhostMode() &&
             IsNetOwner() && m_Crash.crashImmunityTime <= 0.0f && !m_Crash.respawnLock) {
    // The angle between the surface last hit and flat ground: a normal straight down gives 0, an
    // upright wall 90.
    const float alpha = std::acos(std::clamp(-m_Contact.lastContactNormal.y, -1.0f, 1.0f)) * 57.29578f;
    // Strict when the hardest contact lies more than about 63 degrees off the nose.
    const bool strict = contact && Dot(GetForwardVector(), contact->normal) < 0.45f;
    const int rating = GetCrashRating(strict);
    // The rating alone isn't enough: the last contact must also be off the terrain and steeper
    // than 50 degrees, so a hard landing on open ground isn't a crash here.
    if (rating == 4 && !m_Contact.onTerrain && alpha > 50.0f) {
      if (IsLocalPlayerCar()) StartCrashCameraShake(0.6f, 1.0f, 3.0f);
      DieInfo("[RaceCarQuad::CheckCrash] Vehicle crashed! " + std::to_string(GetCrashRating(false)));
      RequestRespawn(kRespawnReason_DAMAGE, true, impact >= params.ExplodeFactor);
      CreditTakedown();
      if (contact) {
        record.lastHardImpactTime = record.lastCrashTime = now;
      m_LastHardImpactTime = now;
        // The contact is copied by value because HandleCollision empties the list right after this
        // check.
        record.crashContact = record.hardImpactContact = *contact;
      }
    } else if (impact >= params.LooseControlFactor) {
      record.lastHardImpactTime = now;
      m_LastHardImpactTime = now;
      if (contact) record.hardImpactContact = *contact;
    }
  }
  m_HitFlag = false;
}

void RaceCarQuad::Die(bool explode) {
  if (IsDead()) return;
  EndTrick();
  const GameModeKelvo* mode = GetRaceMode();
  const int state = mode ? mode->GetRaceState() : -1;
  // The wreck goes ahead only in race states 5, 6 and 7 and without immunity; with no race mode
  // the state is -1 and the call stops here. The trick has ended by then in either case, and
  // callers must not take the quad for dead after calling.
  if (m_Crash.crashImmunityTime > 0.0f || (state != 5 && state != 6 && state != 7)) return;
  m_Crashed = true;
  // A crash drops the player's combo unpaid.
  if (IsLocalPlayerCar()) {
    if (IBoostFeatManagerCalls* manager = GetFeatManager()) manager->DiscardCombo();
  }
  const VehicleParams& params = GetVehicleParams();
  if (HasPhysicsBind()) {
    OdePhysicsBind()->SetMass(params.PhysicsMass, params.PhysicsMassScale, params.PhysicsMassShift);
  }
  // Only a camera that is watching this quad is moved; another car's wreck leaves the view alone.
  if (auto* camera = quad_crash::ViewCamera(); camera && camera->GetViewedCar() == camera_hooks::AsCameraTarget(this)) {
    const int reason = m_RespawnReason;
    if (reason == kRespawnReason_USER || reason == kRespawnReason_OUTOFTRACK ||
        reason == kRespawnReason_ONEDGEHANG) {
      camera->SelectView(10);
    } else {
      camera->FocusOnObject(this);
    }
  }
  if (HUDKelvoBoostFeatProgress* meter = GetFeatMeter()) meter->FinishProgress();
  DieInfo("[RaceCarQuad::Die] position = " + quad_crash::Vec(GetWorldPosition()) + "\n", true);
  // Only a few wrecks blow up at once; the pool keeps count.
  if (explode) QueueExplosion();
  RaceCarNet::Wreck(explode);
}

void RaceCarQuad::UpdateForceFallFromModelObjects() {
  if (!IsNetOwner()) return;
  // The ray is cast about twice a second, not every frame. A timer below zero searches at once.
  if (m_Crash.forceFallSearchTimer < 0.0f) {
    m_Crash.forceFallSearchTimer = 0.5f;
    SearchForcedFallSurface();
  }
  m_Crash.forceFallSearchTimer -= GetTimeDelta();
}

void RaceCarQuad::SearchForcedFallSurface() {
  ILevel* level = GetLevel();
  if (!level) return;
  const vec3 up = GetUpVector();
  // The ray follows the quad's own axis, from 50 above its position to 100 below, so it finds what
  // lies under the wheels even when the quad leans.
  const vec3 from = GetWorldPosition() + up * 50.0f;
  vec3 to = from - up * 150.0f;
  SCollision hit;
  if (!level->Raytrace(&hit, from, to, 6u, this, 0u)) return;
  if (auto* model = dynamic_cast<ModelObject*>(hit.object)) {
    const std::string name = model->GetName() ? model->GetName() : "";
    // The same lean test as for a contact, but it also works when nothing touches. Models with
    // dump_a in their name are exempt.
    if (!model->m_ForcedFallSurface || !(std::cos(model->m_ForcedFallAngleThreshold / 57.29578f) > up.y) ||
        name.find("dump_a") != std::string::npos) {
      return;
    }
    DieInfo("[RaceCarQuad::UpdateForceFallFromModelObjects] Vehicle crashed on model! ModelObject name: " +
                        name + "\n");
    RequestRespawn(kRespawnReason_FALLFROMMODELOBJECT, true, false);
    if (!IsDead()) SetForceFall("fall from ModelObject");
    return;
  }
  // Simple objects come without an object pointer, only an id, and zero means none. There is no
  // lean test: having one under the quad is enough.
  if (!hit.object && hit.simpleObjectId != 0) {
    RequestRespawn(kRespawnReason_FALLFROMSIMPLEOBJECT, true, false);
    if (!IsDead()) SetForceFall("fall from SimpleObject");
  }
}
