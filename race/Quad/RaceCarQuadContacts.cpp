// The quad's collision callback: inside the physics step it only sees one
// contact at a time, so it decides what is plain from that contact (lying
// upside down, tipping over slowly, a flexible surface on its back), marks
// side barriers for the next pre-step, ends flights on touch-down, bounces
// the rider's quad off what it hits head-on, and keeps every contact for the
// handling after the step.

#include <algorithm>
#include <cmath>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/media/debug_draw.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Props/CylinderCollisionObject.h"
#include "games/RoriRUR/Game/World/Barriers/Barriers.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/filesystem/crash_log.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Quad/QuadCrashRecord.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/RaceCar/RespawnReason.h"
#include "race/RaceCar/RaceCarCasts.h"
#include "race/Vehicle/Wheel.h"

namespace quad_contacts {

bool IsOfClass(IControlObject* other, const char* className) {
  return race_casts::IsOfClassLive(other, className);
}

// A field of a class this game may not have built: the default without it.
template <typename T>
T ReadField(IControlObject* other, const char* name, T fallback) {
  // A null object, a class without RTTI, a missing field and a field of another type all end in
  // the fallback, so callers need no checks of their own.
  auto* object = dynamic_cast<IGSObject*>(other);
  const CRTTIField* field = object && object->GetRTTI() ? object->GetRTTI()->FindField(name) : nullptr;
  const auto* typed = dynamic_cast<const CRTTIFieldTyped<T>*>(field);
  return typed ? typed->GetValue(object) : fallback;
}

// The elevation of a direction in degrees: 90 straight up.
float Elevation(const vec3& v) {
  // A horizontal length of zero is handled apart to avoid the division; a zero vector then counts
  // as -90. For (1, 1, 0) the ratio is 1 and the result 45.
  const float flat = std::sqrt(v.x * v.x + v.z * v.z);
  if (flat == 0.0f) return v.y > 0.0f ? 90.0f : -90.0f;
  return std::atan2(v.y / flat, 1.0f) * 57.29578f;
}

// Linear between the two points and held flat outside them, so callers needn't clamp x. It needs
// x0 below x1. Remap(2000, 1000, 0.7, 3000, 0.5) gives 0.6.
float Remap(float x, float x0, float y0, float x1, float y1) {
  if (x <= x0) return y0;
  if (x >= x1) return y1;
  return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

vec3 Unit(vec3 v) {
  v.Normalize();
  return v;
}

// A barrier's hits are of the material it was placed with, whatever the
// contact says.
int ContactMaterial(IControlObject* other, int material) {
  const auto* barrier = race_casts::LiveCast<BarrierWithMaterial>(other);
  return barrier ? static_cast<int>(barrier->m_MaterialID) : material;
}

}  // namespace quad_contacts

namespace quad_contacts {
bool HasSeatedRider(RaceCarQuad* quad) {
  auto* rider = race_casts::LiveCast<RaceCarDriver>(quad->GetDriver());
  return rider && rider->IsSeated();
}
}  // namespace quad_contacts

// Geometries and bodies are numbered apart: only with one chassis box does a
// wheel's geometry share its body's number.
int RaceCarQuad::GetContactSlot(int geometry) { return ContactSlotOfGeom(geometry); }

// A negative slot means the chassis was hit, zero or more a wheel. The list grows through the
// physics step and HandleCollision empties it afterwards.
void RaceCarQuad::AddContact(const vec3& position, const vec3& normal, float strength, int geometry, int slot,
                             int material, uint32_t flags) {
  QuadContact contact;
  contact.geometry = geometry;
  contact.isWheel = slot >= 0;
  contact.geometryFlag = false;
  contact.notWheel = slot < 0;
  contact.slot = slot;
  contact.position = position;
  contact.normal = normal;
  // The velocity is sampled now because the step may change it before HandleCollision reads the
  // record; the impact values and the edge-hang test need the speed at the moment of contact.
  contact.velocity = HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody) : vec3();
  contact.strength = strength;
  contact.material = material;
  contact.flags = flags;
  m_Contact.contacts.push_back(contact);
}

// The order matters: crash checks and the side-barrier note come before the ghost exit, the wheel
// and flight bookkeeping comes before the bounce, and the barrier push comes last so that it works
// on the velocity the bounce left behind.
void RaceCarQuad::OnODECollision(const vec3& position, const vec3& normal, float strength, IControlObject* other,
                                 int reserved, int geometry, int material, int flags) {
  if (!g_BrimelGameState.activeGameModule || IsBeforeRunning()) return;
  material = quad_contacts::ContactMaterial(other, material);
  const vec3 up = GetUpVector();
  // The normal points from the quad into what it hit, so -1 against up is a surface straight
  // underfoot and the negated product is 1 there. Below 0.7 the surface lies more than about 46
  // degrees away from underfoot.
  if (other && -Dot(up, normal) < 0.7f) m_Contact.uprightContact[0] = false;
  m_Contact.lastContactNormal = normal;
  if (!CheckContactCrashes(normal, other, material)) return;
  auto* otherCar = race_casts::LiveCast<RaceCar>(other);
  if (otherCar == this) return;
  const bool isTree = quad_contacts::IsOfClass(other, "DestroyableTree");
  // Without an object the hit is on the level itself; it counts as terrain only within 10 units of
  // the terrain height at that spot. CheckCrash spares the quad its crash respawn when this is
  // set.
  if (!other) {
    ILevel* level = GetLevel();
    m_Contact.onTerrain = level && std::fabs(level->TerrainHeight(position.x, position.z) - position.y) <= 10.0f;
  } else {
    m_Contact.onTerrain = false;
  }
  const bool sideBarrier = NoteSideBarrier(position, other);
  // Car against car is dropped if either one is a ghost, before sounds, knocks or records.
  // Contacts with anything else go on, even for a ghost.
  if ((otherCar && otherCar->IsGhostMode()) || (otherCar && IsGhostMode())) return;
  RaceCarNet::OnODECollision(position, normal, strength, other, reserved, geometry, material, flags);
  OnImpactEffect(position, strength, strength, other, material, otherCar);
  if (otherCar && !IsDead()) OnRacerContact(otherCar, position, normal, strength);
  // A tree gives way: it is knocked down, wipes the damage effect, and is neither recorded for
  // HandleCollision nor bounced off, since it is no obstacle below.
  if (isTree) {
    if (auto* tree = dynamic_cast<IQuadKnockable*>(other)) tree->KnockDown(this, vec3());
    m_Contact.damageEffect = 0.0f;
  }
  const int slot = GetContactSlot(geometry);
  NoteContactSlot(slot, material, static_cast<uint32_t>(flags), normal);
  GetQuadCrashRecord().lastContactTime = static_cast<float>(GetTime());
  // Leaving before AddContact keeps the RESPAWN flag of such a shape out of the list, so
  // HandleContactSurface won't send an AI rider back for touching it.
  if (IsAI() && (static_cast<uint32_t>(flags) & FSurfaceFlags::RESPAWN) != 0 &&
      quad_contacts::IsOfClass(other, "CollisionShape") &&
      quad_contacts::ReadField<bool>(other, "m_DisabledForAI", false)) {
    return;
  }
  const bool obstacle = !otherCar && !isTree;
  if (obstacle) AddContact(position, normal, strength, geometry, slot, material, static_cast<uint32_t>(flags));
  // Wheel contacts have already ended the flight in NoteContactSlot; this does it for the chassis,
  // except in the editor.
  if (slot < 0 && !(g_pGame && g_pGame->IsGameInEditor())) TouchDown();
  if (obstacle) ObstacleImpact(position, normal, other);
  // With a wheel or more off the ground, the speed along the barrier normal is replaced by 200
  // against it, while the motion along the barrier is kept. If Dot(n, v) is 500, it is -200
  // afterwards. The velocity is read afresh because ObstacleImpact may just have changed it.
  if (sideBarrier && CountWheelsOnGround() <= 3 && HasPhysicsBind()) {
    const vec3 n = m_BarrierNormal;
    const vec3 v = OdePhysicsBind()->GetBodyVelocity(m_hChassisBody);
    OdePhysicsBind()->SetBodyVelocity(m_hChassisBody, v - n * Dot(n, v) - n * 200.0f);
  }
}

// Steps that may end the quad's ride at once; false when the callback ends.
bool RaceCarQuad::CheckContactCrashes(const vec3& normal, IControlObject* other, int material) {
  const vec3 up = GetUpVector();
  // An up.y below 0.5 means the quad leans more than 60 degrees from upright.
  if (material == static_cast<int>(EMaterialType::FLEXIBLE) && up.y < 0.5f && !IsDead()) {
    CreditTakedown();
    DieInfo("[RaceCarQuad::OnODECollision] Vehicle crashed on Flexible surface! GetUpVector.y value: " +
                           std::to_string(up.y) + "\n");
    RequestRespawn(kRespawnReason_SURFACE, true, false);
  }
  if (-Dot(up, normal) < 0.72f) m_Contact.uprightContact[1] = false;
  m_Contact.contactThisStep = true;
  if (other && other == static_cast<IControlObject*>(this)) return false;
  const vec3 local = VectorWorldToLocal(normal);
  if (local.z > m_Contact.frontalHitThreshold) m_Contact.frontalHit = true;
  const bool trick = quad_contacts::IsOfClass(other, "EvoTrickObject");
  // For the first half second after a respawn the quad can't be judged as crashed by its attitude;
  // CheckLyingOver and CheckForcedFallSurface keep the same grace time.
  const bool settled = !IsDead() && static_cast<float>(GetTime()) - m_RespawnTime > 0.5f;
  if (quad_contacts::HasSeatedRider(this) && up.y < -0.1f && settled && !IsAirborne() && !trick) {
    DieInfo("[RaceCarQuad::OnODECollision] Vehicle crashed upside down! car_up.y value: " +
                           std::to_string(up.y) + "\n");
    RequestRespawn(kRespawnReason_UPSIDEDOWN, true, false);
    // The request may be turned down, for instance when another respawn reason is already set. If
    // the quad is still alive, the fall is noted instead, and CheckCrash asks for the respawn
    // after the step.
    if (!IsDead()) SetForceFall("UPSIDEDOWN");
  }
  CheckLyingOver(trick);
  CheckForcedFallSurface(other);
  return true;
}

void RaceCarQuad::CheckLyingOver(bool trick) {
  // At least one wheel of the pair 0 and 1 and one of the pair 2 and 3 must touch; a quad resting
  // on a single pair isn't judged here.
  if (!((WheelTouches(0) || WheelTouches(1)) && (WheelTouches(2) || WheelTouches(3)))) return;
  if (!quad_contacts::HasSeatedRider(this) || IsDead() || static_cast<float>(GetTime()) - m_RespawnTime <= 0.5f) return;
  const float speed = HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody).Length() : 0.0f;
  // Tilt is 0 when upright, 90 on its side and 180 upside down.
  const float tilt = 90.0f - quad_contacts::Elevation(GetUpVector());
  float angle = 150.0f;
  float base = 10.0f;
  float perDegree = 8.0f;
  // Inside a no-fall zone (the race car looks for one every half second) the
  // zone's barrier stands in for the quad's own.
  if (m_InArea) {
    angle = m_AreaValues[0];
    base = m_AreaValues[1];
    perDegree = m_AreaValues[2];
  }
  // The speed limit rises with the tilt past the angle, in km/h turned into velocity units by
  // 27.777779. With the quad's own values a tilt of 155 gives 10 + 8 * 5 = 50 km/h, so it falls
  // below about 1389 units and rides on above that. Trick objects are exempt.
  if (!(tilt > angle) || !((base + perDegree * (tilt - angle)) * 27.777779f > speed) || trick) return;
  if (!IsDead()) SetForceFall("FORCEFALL");
  m_fDownForceAllWheels = 0.0f;
  DieInfo("[RaceCarQuad::OnODECollision] m_ForceFall angle_barrier " + std::to_string(angle) +
                         " my_angle " + std::to_string(tilt));
}

void RaceCarQuad::CheckForcedFallSurface(IControlObject* other) {
  auto* model = race_casts::LiveCast<ModelObject>(other);
  if (!model || !model->m_ForcedFallSurface) return;
  const vec3 up = GetUpVector();
  // The threshold is a lean in degrees: with 60 the cosine is 0.5, and the quad falls once up.y
  // drops below that.
  if (!(std::cos(model->m_ForcedFallAngleThreshold / 57.29578f) > up.y)) return;
  if (IsDead() || static_cast<float>(GetTime()) - m_RespawnTime <= 0.5f) return;
  DieInfo(std::string("[RaceCarQuad::OnODECollision] Vehicle crashed on model! Model name: ") +
                         (model->GetName() ? model->GetName() : "") +
                         ", GetForwardVector.y value: " + std::to_string(GetForwardVector().y) + "\n");
  RequestRespawn(kRespawnReason_FALLFROMMODELOBJECT, true, false);
  if (!IsDead()) SetForceFall("fall from ModelObject");
}

bool RaceCarQuad::NoteSideBarrier(const vec3& position, IControlObject* other) {
  // A corner's side flag is its own, set at creation; a flat barrier's is its field.
  const auto* barrier = race_casts::LiveCast<BarrierCorner>(other);
  if (!barrier || !barrier->IsSideBarrier()) return false;
  const float now = static_cast<float>(GetTime());
  m_BarrierContact = true;
  m_BarrierNormal = other->GetLeftVector();
  m_Contact.barrierPosition = position;
  m_Contact.barrierMaterial = static_cast<int>(barrier->m_MaterialID);
  // Contacts closer together than the reference time leave the count alone, so one long touch
  // isn't counted many times. With a reference of 0.05, a contact 0.1 after the last adds one, and
  // one 0.3 after sets the count back to 0. The last time must be overwritten only after this
  // test.
  if (now - m_Contact.barrierReferenceTime >= m_LastBarrierTime) {
    m_Contact.barrierHits = now - m_LastBarrierTime < 0.2f ? m_Contact.barrierHits + 1 : 0;
  }
  m_LastBarrierTime = now;
  return true;
}

void RaceCarQuad::NoteContactSlot(int slot, int material, uint32_t flags, const vec3& normal) {
  const float now = static_cast<float>(GetTime());
  const float physicsNow = PhysicsNow();
  if (slot < 0) {
    GetQuadCrashRecord().lastChassisImpactTime = now;
    if (m_bAirborne) {
      // The normal is compared with the quad's own up axis: at -0.5 or more, what was hit lies at
      // least 60 degrees away from straight below the chassis, so the quad came down on its body.
      if (Dot(vec3(0.0f, 1.0f, 0.0f), VectorWorldToLocal(normal)) >= -0.5f) m_Contact.bodyLanding = true;
      // Refreshed only once it is over 0.1 old, so a burst of contacts counts as one landing.
      // Chassis hits set it too, and CheckCrash judges crashes only within 0.1 of it.
      if (physicsNow - m_Contact.lastWheelLandingTime > 0.1f) m_Contact.lastWheelLandingTime = physicsNow;
    }
    // The airborne flag is left set here, so that TouchDown, later in the same callback, can still
    // stamp the landing time.
    return;
  }
  if (m_bAirborne) {
    m_Contact.landingTime = now;
    if (physicsNow - m_Contact.lastWheelLandingTime > 0.1f) m_Contact.lastWheelLandingTime = physicsNow;
  }
  m_bAirborne = false;
  if (Wheel* wheel = m_apWheels[slot]) {
    wheel->m_iContactMaterial = material;
    wheel->m_iContactValue = static_cast<int>(flags);
  }
}

void RaceCarQuad::TouchDown() {
  // Must come before the flag is cleared, or the landing time would never be stamped. Later
  // contacts on the ground renew only groundContactTime.
  if (m_bAirborne) m_Contact.landingTime = static_cast<float>(GetTime());
  m_bAirborne = false;
  m_Contact.airFlag = false;
  m_Contact.groundContactTime = static_cast<float>(GetTime());
}

void RaceCarQuad::OnRacerContact(RaceCar* other, const vec3& position, const vec3& normal, float strength) {
  (void)normal;
  vec3 point = position;
  OnHitByRacer(other, 0, &point, strength);
  if (!IsNetOwner()) return;
  // The player's rider cries out at a knock, whichever side gave it.
  for (RaceCar* car : {static_cast<RaceCar*>(this), other}) {
    if (!car || !car->IsLocalPlayerCar()) continue;
    if (auto* rider = race_casts::LiveCast<RaceCarDriver>(car->GetDriver())) rider->PlayRiderSound(2);
  }
}

// Human riders bounce off what they hit head-on and glance off the rest,
// at most once a second.
void RaceCarQuad::ObstacleImpact(const vec3& position, const vec3& normal, IControlObject* other) {
  using quad_contacts::Remap;
  if (IsAI() || !HasPhysicsBind()) return;
  const float now = static_cast<float>(GetTime());
  if (now - m_Contact.impactTime < 1.0f) return;
  // The barrier's own normal stands in for the contact's when NoteSideBarrier stamped this very
  // moment. The exact compare relies on GetTime reading the same as it did there.
  const bool sameTimeBarrier = m_BarrierContact && m_LastBarrierTime == now;
  const vec3 n = sameTimeBarrier ? m_BarrierNormal : normal;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  float s = v.Length();
  const vec3 d = quad_contacts::Unit(v);
  float c = -Dot(n, d);
  if (c < -1.0f) c = -1.0f;
  // The negated product is below zero only when the quad moves into the surface; sliding along it
  // or moving away is no impact.
  if (c >= 0.0f) return;
  const vec3 up = GetUpVector();
  const bool cylinder = race_casts::LiveCast<CylinderCollisionObject>(other) != nullptr;
  // Surfaces near underfoot are ground to ride on, not obstacles: within 60 degrees of it for most
  // objects, within about 46 for cylinders. Speeds up to 500, or 18 km/h, don't bounce either. A
  // side barrier skips both tests.
  if (other && !sameTimeBarrier) {
    const float t = cylinder ? 0.7f : 0.5f;
    if (-Dot(up, n) >= t || s <= 500.0f) return;
  } else if (!other && !sameTimeBarrier) {
    return;
  }
  // Stamped only after all the exits, so a contact that is turned away doesn't use up the second.
  m_Contact.impactTime = now;
  s = std::clamp(s, 0.0f, 3000.0f);
  // The angle of approach: 90 for straight into the surface, near 0 for a graze. With c at -0.5
  // the arc cosine is 120 degrees and e is 30.
  const float e = std::acos(std::clamp(c, -1.0f, 1.0f)) * 57.29578f - 90.0f;
  const bool negative = Dot(up, Cross(n, GetForwardVector())) > 0.0f;
  const float spin = 4.712389f * Remap(e, 15.0f, 0.4f, 80.0f, 1.0f);
  m_AirSpin = negative ? -spin : spin;
  m_AirSpinTime = now;
  KickCameraOnImpact(s, n);
  const bool headOn = IsHeadOn(position, sameTimeBarrier);
  // The turn takes its sign from the side the quad faces and is capped at 45, so the 1.3 below
  // bends the path by 58.5 degrees at most.
  const float q = negative ? -std::clamp(e, 0.0f, 45.0f) : std::clamp(e, 0.0f, 45.0f);
  float u = m_ObstacleSpeedFactor;
  vec3 direction;
  if (cylinder) {
    u = Remap(s, 1000.0f, 0.7f, 3000.0f, 0.5f);
    direction = CDebugDraw::RotateVectorAxis(d, up, q * 1.3f);
  } else if (headOn) {
    direction = quad_contacts::Unit(GetWorldPosition() - position);
    // The drive stays off while the quad bounces back; the pre-step puts it
    // back once the deadline has passed.
    m_bApplyForces = false;
    // Harder hits keep the drive off longer: 0.2 at a speed of 500, 0.475 at 1750 and 0.75 from
    // 3000 up.
    m_Contact.bounceDeadline = PhysicsNow() + Remap(s, 500.0f, 0.2f, 3000.0f, 0.75f);
    u = s < 2500.0f ? 0.7f : 0.5f;
  } else {
    if (s < 1500.0f) u = 0.7f;
    direction = CDebugDraw::RotateVectorAxis(d, up, q * 1.3f);
  }
  // The whole velocity is replaced, scaled from the real speed and not from the clamped s. A
  // head-on hit at 2000 leaves 1400, pointing from the contact towards the quad's position.
  bind->SetBodyVelocity(m_hChassisBody, direction * (v.Length() * u));
  m_LandingVelocity = vec3();
  m_LandingVelocityTime = -1.0f;
}

// The player's camera is thrown at the hit, much harder off a jump.
void RaceCarQuad::KickCameraOnImpact(float s, const vec3& n) {
  using quad_contacts::Remap;
  auto* camera = IsLocalPlayerCar() ? dynamic_cast<CarCameraOffRoad*>(GetCamera()) : nullptr;
  if (!camera) return;
  float amount = Remap(s, 500.0f, 12.0f, 3000.0f, 18.0f);
  float rise = 0.5f;
  float fall = Remap(s, 500.0f, 0.92f, 3000.0f, 0.95f);
  // The landing time has to be asked as well: earlier in the same callback NoteContactSlot or
  // TouchDown may have cleared the airborne flag. At a speed of 1750 the kick is 15 on the ground
  // and 225 off a jump.
  if (m_bAirborne || static_cast<float>(GetTime()) - m_Contact.landingTime < 0.05f) {
    amount *= 15.0f;
    rise = 0.1f;
    fall = Remap(s, 500.0f, 0.9f, 3000.0f, 0.95f);
  }
  const vec3 away = GetWorldPosition() - camera->GetPosition();
  // Closer than 1 unit the direction would be unreliable or zero, so the quad's forward vector is
  // used.
  const vec3 direction = away.Length() < 1.0f ? GetForwardVector() : quad_contacts::Unit(away);
  camera->AddPushKick(amount, direction, rise, fall);
  ScrapeShake(n);
}

// Compares the heading with the direction to the contact on the ground plane; 0.96 is a cone of
// about 16 degrees. A contact outside it counts as head-on only for a side barrier.
bool RaceCarQuad::IsHeadOn(const vec3& position, bool sameTimeBarrier) {
  const vec3 here = GetWorldPosition();
  const auto flat = [](vec3 v) {
    v.y = 0.0f;
    return quad_contacts::Unit(v);
  };
  const vec3 forward = flat(GetForwardVector());
  float p = Dot(forward, flat(position - here));
  if (!(p > 0.96f)) return sameTimeBarrier;
  ILevel* level = GetLevel();
  if (!level) return true;
  float best = (position - here).Length();
  const vec3 up = GetUpVector();
  // Rays as long as the contact distance are swept to both sides. If one meets something over 1
  // unit nearer, that point takes the contact's place, so the verdict rests on the nearest thing
  // found. A hit 30 degrees off a contact dead ahead gives 0.87 and turns the hit into a glance.
  for (float angle : {-30.0f, -15.0f, 15.0f, 30.0f}) {
    vec3 to = here + CDebugDraw::RotateVectorAxis(position - here, up, angle);
    SCollision hit;
    if (!level->Raytrace(&hit, here, to, 255u, this, 0u)) continue;
    const float distance = (hit.position - here).Length();
    if (distance < best - 1.0f) {
      best = distance;
      p = Dot(forward, flat(hit.position - here));
    }
  }
  return p > 0.96f;
}
