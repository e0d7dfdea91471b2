/*
 * Implements boids that are pooled by a BoidsFlock and carry their own steering state. The methods
 * here supply forces (bounds, noise, obstacles) and accumulators, and SetVelocity turns a wished
 * velocity into an allowed one. Show puts a boid into the world; Hide strips its links, state and
 * timed calls and returns it to the pool for another use. Leaders and followers point at each
 * other, so both sides must be undone before a boid is reset or destroyed. Birds differ from the
 * base in death: they stay visible as a ragdoll until the player is far off and looking away.
 */
#include "games/RoriRUR/Game/World/Flocks/Boids.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Flocks/Flocks.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIInterface IBoid::s_RTTI("IBoid");
CRTTIGameScript<Boid> Boid::s_RTTI("Boid", Boid::kClassId, &Boid::RegisterFields, &BrimelActor::s_RTTI);
CRTTIGameScript<FishBoid> FishBoid::s_RTTI("FishBoid", FishBoid::kClassId, nullptr, &Boid::s_RTTI);
CRTTIGameScript<BirdBoid> BirdBoid::s_RTTI("BirdBoid", BirdBoid::kClassId, &BirdBoid::RegisterFields,
                                           &Boid::s_RTTI);
CRTTIGameScript<VultureBirdBoid> VultureBirdBoid::s_RTTI("VultureBirdBoid", VultureBirdBoid::kClassId, nullptr,
                                                         &BirdBoid::s_RTTI);

const CRTTIVoidMethod g_BoidClearNoiseMessagesMethod(&Boid::s_RTTI, "ClearNoiseMessages",
                                                     &ScriptMethod<Boid, &Boid::ClearNoiseMessages>);
const CRTTIVoidMethod g_BirdBoidStartFlyAnimMethod(&BirdBoid::s_RTTI, "StartFlyAnim",
                                                   &ScriptMethod<BirdBoid, &BirdBoid::StartFlyAnim>);
const CRTTIVoidMethod g_BirdBoidCheckDespawnMethod(&BirdBoid::s_RTTI, "CheckDespawn",
                                                   &ScriptMethod<BirdBoid, &BirdBoid::CheckDespawnNow>);

namespace {

// Every boid alive in the process: a boid that goes takes itself out of every
// other's followers, whichever flock or pool they stand in now (a pool is
// shared between flocks, and a level torn down deletes boids in any order).
std::vector<Boid*>& LiveBoids() {
  // Holds plain pointers without owning them. OnCreate adds a boid and OnDestroy must take it out,
  // or later sweeps would touch a deleted object.
  static std::vector<Boid*> boids;
  return boids;
}

constexpr uint32_t kBoidClearedFlags = 0x40000024;
constexpr uint32_t kBoidSetFlags = 0x101B8000;
constexpr uint32_t kBoidNetClearedFlags = 0x40000029;
constexpr uint32_t kBirdFlyClearedFlag = 4;
// In a net game OnTakeDamage drops every hit below this amount, which leaves boids practically
// unkillable there.
constexpr float kBoidNetDamageThreshold = 1000000.0f;
constexpr float kObstacleMemory = 2.0f;
constexpr int kFlutterOneIn = 20;

float BoidDraw(float a, float b) { return Nature::Random().FloatInRange(a, b); }

bool BoidInNetGame() { return g_pGame && g_pGame->IsNetGame(); }

float BoidLength2(const vec3& v) { return Dot(v, v); }

vec3 BoidNormalised(vec3 v) {
  v.Normalize();
  return v;
}

// The player of a single-player module, with where he stands and looks.
bool BoidPlayerView(const IGSObject* self, vec3& position, vec3& forward) {
  auto* module = dynamic_cast<BrimelModule*>(self->GetLevel());
  // Net modules yield no view, and position and forward are then left unset, so callers must test
  // the result before using them.
  if (!module || !module->IsSinglePlayerModule()) return false;
  const auto* player = dynamic_cast<const IControlObject*>(module->GetPlayer());
  if (!player) return false;
  position = player->GetWorldPosition();
  forward = player->GetForwardVector();
  return true;
}

}  // namespace

void Boid::RegisterFields() {
  RTTIFields<Boid> fields(s_RTTI);
  fields.Interface(IBoid::s_RTTI);
}

void BirdBoid::RegisterFields() {
  RTTIFields<BirdBoid> fields(s_RTTI);
  fields.Interface(IAutoAiming::s_RTTI);
}

Boid::Boid() {
  bIsAITarget = false;
  cConflictSide = EConflictSide::_NEUTRAL_TOUCHABLE;
  m_HitKind = 3;
  m_AllowConcentrationTarget = false;
  SetMeshName("Fish.msh");
  ResetState();
}

// OnDestroy makes the same call; repeating it here covers a boid destroyed without passing through
// OnDestroy.
Boid::~Boid() { BoidsFlock::ForgetBoid(this); }

FishBoid::FishBoid() { m_HitKind = 2; }

BirdBoid::BirdBoid() { SetMeshName("Eagle.msh"); }

VultureBirdBoid::VultureBirdBoid() {
  SetMeshName("Vulture.msh");
  m_RagdollScript = "Data/Physics/Ragdoll/VultureRagdoll.phx";
}

void Boid::ResetState() {
  // Returns a boid to its starting state for reuse from the pool. It clears m_Owner and
  // m_Followers on this side only, so ReleaseLinks has to run first or other boids would keep
  // pointing here.
  ResetAccumulators();
  m_Leader = false;
  m_Owner = nullptr;
  m_Followers.clear();
  m_Velocity = vec3(0.0f, 0.0f, 10.0f);
  m_NextUpdateTime = 0.0f;
  SetHealth(kStartHealth, kStartHealth);
  fHealth = fMaxHealth = kStartHealth;
  m_BoundsVector = vec3();
  m_BoundsDistance = 0.0f;
  m_NoiseMemory.clear();
  dead = false;
}

float Boid::DistanceTo(const IControlObject* object) const {
  // A null object yields 0, the same as an object at this very spot.
  return object ? (object->GetWorldPosition() - GetWorldPosition()).Length() : 0.0f;
}

void Boid::ClearNoiseMessages() {
  const float now = Now();
  // Uses the same expiry test as GetNoiseFleeForce, which skips stale records by itself. Clearing
  // late therefore costs memory but never changes the force.
  std::erase_if(m_NoiseMemory, [now](const std::unique_ptr<NoiseRecord>& record) { return record->expiry <= now; });
}

void Boid::OnCreate() {
  BrimelActor::OnCreate();
  if (bIsAITarget) SetFlag(kAITargetControlFlag);
  ClearFlag(kBoidClearedFlags);
  SetFlag(kBoidSetFlags);
  m_NoiseMemory.clear();
  SetHearsNoises(true);
  LiveBoids().push_back(this);
}

void Boid::OnDestroy() {
  SetHearsNoises(false);
  // Leaves the list before the sweep, so the loop visits only other boids and this one's own links
  // remain for ReleaseLinks to undo.
  std::erase(LiveBoids(), this);
  for (Boid* other : LiveBoids()) {
    std::erase(other->m_Followers, static_cast<IBoid*>(this));
    if (other->m_Owner == this) other->m_Owner = nullptr;
  }
  ReleaseLinks();
  if (m_Flock) m_Flock->RemoveBoid(this);
  BoidsFlock::ForgetBoid(this);
  BrimelActor::OnDestroy();
  m_NoiseMemory.clear();
}

// ---- hearing ----

void Boid::OnHearNoise(IGSObject* source, const vec3& position, float loudness, int type) {
  (void)position, (void)loudness, (void)type;
  if (!m_Flock) return;
  const auto* placed = dynamic_cast<const IControlObject*>(source);
  if (!placed) return;
  // The place of the source object is remembered, not the position passed in, so a noise without a
  // placed source is ignored.
  const vec3 from = placed->GetWorldPosition();
  // Both sides are squared distances, which saves a square root for each noise heard.
  if (BoidLength2(from - GetWorldPosition()) > m_Flock->m_MaxNoiseDist2) return;
  auto record = std::make_unique<NoiseRecord>();
  record->source = from;
  // strength is the drawn duration in seconds; it sets the expiry, and the flee force merely
  // checks that it is positive.
  record->strength = BoidDraw(m_Flock->GetNoiseDurationMin(), m_Flock->GetNoiseDurationMax());
  record->expiry = Now() + record->strength;
  m_NoiseMemory.push_back(std::move(record));
  m_LastNoiseTime = Now();
}

vec3 Boid::GetNoiseFleeForce() const {
  vec3 force;
  const float now = Now();
  for (const auto& record : m_NoiseMemory) {
    if (record->expiry <= now || record->strength <= 0.0f) continue;
    vec3 away = GetWorldPosition() - record->source;
    // A noise at the boid's own position gives no direction; the tiny vector is left unnormalised
    // and adds practically nothing.
    if (away.Length() > 1e-6f) away.Normalize();
    // Each remembered noise pushes with full maximum speed whatever its distance, so two noises on
    // the same side push twice as hard.
    force += away * GetMaxSpeed();
  }
  return force;
}

// ---- the forces and the step ----

float Boid::GetMaxSpeed() const { return (m_Flock ? m_Flock->GetMaxSpeed() : 0.0f) * m_SpeedFactor; }

vec3 Boid::GetBoundsForce() const {
  if (!m_Flock) return vec3();
  // Up to 0.85 there is no push, from there to 1 it grows with the square of the gain, and beyond
  // 1 it is full. A boid outside gets 1 * 0.02 * 500 = 10 units in a frame of 0.02 seconds.
  const float r = m_BoundsDistance;
  float gain;
  if (r > 1.0f) {
    gain = 1.0f;
  } else if (r > 0.85f) {
    gain = LinearStep(0.85f, 1.0f, r);
  } else {
    return vec3();
  }
  const vec3 local = BoidNormalised(-m_BoundsVector) * (gain * gain * GetTimeDelta() * 500.0f);
  // m_BoundsVector is in the flock's local space, so the push is built there and turned into world
  // space last.
  return m_Flock->VectorLocalToWorld(local);
}

vec3 Boid::GetObstacleAvoidance() {
  if (!m_Flock) return vec3();
  const vec3 from = GetWorldPosition();
  const vec3 to = from + GetForwardVector() * m_Flock->GetLookAhead();
  SCollision hit;
  if (!RaytraceIgnoring(this, from, to, &hit)) return vec3();
  // Another boid in the way is no obstacle, and it must not start the obstacle memory set below.
  if (dynamic_cast<IBoid*>(hit.object)) return vec3();
  // For the next two seconds this time makes CanMove cast its own ray.
  m_LastObstacleTime = Now();
  // The push along the normal, and the way across the hit plane to where a
  // line through the look-ahead end, pushed out along the normal, meets it.
  vec3 result = hit.normal * m_Flock->GetAvoidancePush();
  const vec3 pushed = to + hit.normal * (2.0f * m_Flock->GetLookAhead());
  const vec3 line = pushed - from;
  const float across = Dot(line, hit.normal);
  // A line almost parallel to the hit plane never properly meets it, and dividing by across would
  // blow up; only the push along the normal is returned then.
  if (std::fabs(across) > 0.001f) {
    const float t = Dot(hit.position - from, hit.normal) / across;
    result += (from + line * t) - hit.position;
  }
  return result;
}

bool Boid::CanMove(const vec3& steering) const {
  // The ray is spent only while an obstacle was met within the last two seconds; otherwise the way
  // counts as free.
  if (Now() - m_LastObstacleTime >= kObstacleMemory || !m_Flock) return true;
  const vec3 from = GetWorldPosition();
  const vec3 to = from + BoidNormalised(m_Velocity + steering) * m_Flock->GetLookAhead();
  SCollision hit;
  // Any hit blocks the move here, even another boid, unlike in GetObstacleAvoidance.
  return !RaytraceIgnoring(this, from, to, &hit);
}

void Boid::SetVelocity(const vec3& desired) {
  const float limit = m_Flock ? m_Flock->GetMaxTurnAngle() : 10.0f;
  const float angle = AngleBetweenDeg(desired, m_Velocity);
  vec3 velocity = desired;
  if (angle > limit) {
    // Turned by exactly the limit, in the plane of the two directions: a
    // straight blend of the two would turn a sharp wish by less.
    const vec3 current = BoidNormalised(m_Velocity);
    const vec3 wanted = BoidNormalised(desired);
    // The part of the wish at right angles to the current direction. With current (0,0,1), wanted
    // (1,0,0) and a limit of 10 degrees, the new direction is about (0.174, 0, 0.985).
    vec3 across = wanted - current * Dot(wanted, current);
    // A wish straight backwards leaves no such part, so a sideways direction is taken from the
    // vertical; a boid moving straight up or down needs the second fallback.
    if (Dot(across, across) < 1e-8f) across = Cross(current, vec3(0.0f, 1.0f, 0.0f));
    if (Dot(across, across) < 1e-8f) across = vec3(1.0f, 0.0f, 0.0f);
    across.Normalize();
    const float radians = limit * 3.14159265f / 180.0f;
    // A limited turn runs at full maximum speed even when the wish was slower; the length of the
    // wish counts only when the angle is within the limit.
    velocity = (current * std::cos(radians) + across * std::sin(radians)) * GetMaxSpeed();
  }
  if (BoidLength2(velocity) > 0.0f) SetWorldDir(BoidNormalised(velocity));
  const float maximum = GetMaxSpeed();
  if (velocity.Length() > maximum) velocity = BoidNormalised(velocity) * maximum;
  m_Velocity = velocity;
}

void Boid::ConsiderNearest(const vec3& v, float d2) {
  // m_NearestDistance holds a squared distance despite its name. On a tie the first neighbour
  // considered stays.
  if (d2 >= m_NearestDistance) return;
  m_NearestDistance = d2;
  m_Nearest = v;
}

void Boid::ResetAccumulators() {
  m_Separation = m_Cohesion = m_Alignment = m_Nearest = vec3();
  m_Count = 0;
  // The largest float, so the first neighbour offered is accepted.
  m_NearestDistance = 3.4028235e38f;
}

// ---- shown and hidden ----

bool Boid::CanDespawn(const vec3& viewPosition, const vec3& viewDirection) const {
  // A hidden boid can always go. A shown one must be more than 90 degrees off the view direction
  // and beyond the spawn range, so it does not vanish before the player's eyes.
  if (!m_Shown) return true;
  const vec3 d = GetWorldPosition() - viewPosition;
  const float range = m_Flock ? m_Flock->m_SpawnRangeMax : 0.0f;
  return AngleBetweenDeg(viewDirection, d) > 90.0f && BoidLength2(d) > range * range;
}

bool BirdBoid::CanDespawn(const vec3& viewPosition, const vec3& viewDirection) const {
  if (!m_Shown) return true;
  const vec3 d = GetWorldPosition() - viewPosition;
  const float range = m_Flock ? m_Flock->m_SpawnRangeMax : 0.0f;
  // A corpse is measured against its own fixed distance, which is already squared, instead of the
  // flock's spawn range.
  const float threshold = IsDead() ? kDeadBodyDespawnDistance2 : range * range;
  return AngleBetweenDeg(viewDirection, d) > 90.0f && BoidLength2(d) > threshold;
}

void Boid::Show(const vec3& position, const vec3& forward) {
  ActivateOnModule();
  EnableRendering(true);
  FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), forward, position);
  m_Active = m_Shown = true;
  if (BoidInNetGame()) {
    fDamageThreshold = kBoidNetDamageThreshold;
    ClearFlag(kBoidNetClearedFlags);
  }
  // The period is drawn per boid, so a flock shown at once does not clear its noises in the same
  // frame.
  const float period = BoidDraw(1.0f, 2.0f);
  CallMethodEvery(&g_BoidClearNoiseMessagesMethod, period, period);
}

void BirdBoid::Show(const vec3& position, const vec3& forward) {
  Boid::Show(position, forward);
  SetFlag(kFlyControlFlag);
  SetFlyPhysics();
  // The delay spreads the wing beats of birds shown together.
  CallMethodIn(&g_BirdBoidStartFlyAnimMethod, BoidDraw(0.0f, 2.0f));
}

void Boid::CancelShownCalls() {
  DisableCallMethod(&g_BoidClearNoiseMessagesMethod);
  DisableCallMethod(&g_BrimelActorDisableTraceCollisionsMethod);
}

void BirdBoid::CancelShownCalls() {
  Boid::CancelShownCalls();
  // These calls belong to one appearance. Left pending, they could fire on a bird that is back in
  // the pool or already shown again.
  DisableCallMethod(&g_BirdBoidCheckDespawnMethod);
  DisableCallMethod(&g_BirdBoidStartFlyAnimMethod);
}

void Boid::Hide() {
  EnableRendering(false);
  DeactivateOnModule();
  // ReleaseLinks needs m_Leader, m_Owner and m_Followers, which ResetState wipes, so the two must
  // not change places.
  ReleaseLinks();
  ResetState();
  m_Active = m_Shown = false;
  CancelShownCalls();
  // Comes last, so the pool receives a boid that is already reset, inactive and without pending
  // calls.
  if (m_Flock) m_Flock->ReturnToPool(this);
}

void Boid::Remove() {
  ReleaseLinks();
  CallMethodIn(&g_GameObjectDeleteMethod, 0.0f);
}

// A leader's followers and a follower's leader both let go, so that no other
// boid keeps pointing at this one.
void Boid::ReleaseLinks() {
  if (m_Leader) {
    for (IBoid* follower : m_Followers) {
      // A follower that has since joined another leader keeps its new owner.
      if (follower->GetOwner() == this) follower->SetOwner(nullptr);
    }
    m_Followers.clear();
    m_Leader = false;
  } else if (m_Owner) {
    std::erase(m_Owner->GetFollowers(), static_cast<IBoid*>(this));
    m_Owner = nullptr;
  }
}

// ---- damage and death ----

void Boid::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                        int element) {
  (void)damageType, (void)attacker, (void)point, (void)direction, (void)element;
  if (fHealth <= 0.0f) return;
  if (amount < fDamageThreshold) return;
  fHealth -= amount;
  if (fHealth <= 0.0f) Die();
}

void Boid::Die() {
  // The noise radius and the death report both come from the flock, so a boid without one does
  // nothing here.
  if (!m_Flock) return;
  BoidsFlock* flock = m_Flock;
  // MakeNoise takes a plain distance while the flock stores a square: a stored 250000 gives a
  // radius of 500.
  BrimelActor::MakeNoise(std::sqrt(flock->m_MaxNoiseDist2), kDeathNoiseKind, nullptr);
  // The boid is hidden, reset and back in the pool before the flock hears of the death, so
  // OnBoidDied sees its health restored.
  Hide();
  flock->OnBoidDied(this);
}

void BirdBoid::Die() {
  // m_Shown stays true: the corpse remains in the world until CheckDespawn, tried every two
  // seconds, manages to hide it.
  m_Active = false;
  dead = true;
  if (BoidsFlock* flock = m_Flock) {
    BrimelActor::MakeNoise(flock->m_VisionRange, kDeathNoiseKind, nullptr);
    flock->OnBoidDied(this);
  }
  BecomeRagdoll();
  CallMethodEvery(&g_BirdBoidCheckDespawnMethod, 2.0f, 2.0f);
  const float corpse = g_pBrimelGame ? g_pBrimelGame->GetCorpseTraceDelay() : 0.0f;
  // A delay of 0 ends collision tracing at once and a positive one ends it later; a negative one
  // leaves it on.
  if (corpse == 0.0f) {
    ClearFlag(kTraceCollisionControlFlag);
  } else if (corpse > 0.0f) {
    CallMethodIn(&g_BrimelActorDisableTraceCollisionsMethod, corpse);
  }
}

// ---- birds ----

void BirdBoid::StartFlyAnim() {
  m_FlyAnim = PlayAnim(FlyAnimName(), "Bip01", true, 0.0f) ? 1 : -1;
}

void BirdBoid::SetFlyPhysics() {
  SetPhysicsType(0, "", true);
  ClearFlag(kBirdFlyClearedFlag);
}

void BirdBoid::BecomeRagdoll() {
  SetPhysicsType(kRagdollPhysicsType, m_RagdollScript.c_str(), true);
  // Needs the physics bodies set up by the line above; each one gets the same flight velocity, so
  // the corpse carries on as a whole.
  AddRagdollVelocity(m_Velocity);
  // False marks the tumbling phase, in which OnODEPreStep pushes the corpse about; the first
  // accepted contact sets it back to true.
  m_Physical = false;
}

void BirdBoid::AddRagdollVelocity(const vec3& velocity) {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  for (int body = 0; body < bind->GetBodyCount(); ++body) bind->AddBodyVelocity(body, velocity);
}

void BirdBoid::OnODEPreStep(float step) {
  (void)step;
  if (m_Physical || !HasPhysicsBind()) return;
  const uint64_t state = Nature::Random().Step();
  const int draw = static_cast<int>(state >> 17);
  // A zero force means none was drawn yet. After that the same push is repeated each step and
  // replaced about once in twenty.
  if (draw % kFlutterOneIn == 0 || BoidLength2(m_FlutterForce) == 0.0f) {
    vec3 direction(BoidDraw(-1.0f, 1.0f), BoidDraw(-1.0f, 1.0f), BoidDraw(-1.0f, 1.0f));
    direction.Normalize();
    m_FlutterForce = direction * BoidDraw(20.0f, 100.0f);
  }
  if (OdePhysicsBind()->GetBodyCount() > 0) OdePhysicsBind()->AddBodyForce(0, m_FlutterForce);
}

void BirdBoid::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                              int second, int material, int third) {
  (void)position, (void)normal, (void)speed, (void)other, (void)first, (void)material, (void)third;
  // Contacts with a second value of 1 or 2 do not end the tumbling.
  if (second != 1 && second != 2) m_Physical = true;
}

bool BirdBoid::CheckDespawn() {
  vec3 position, forward;
  // With no single-player view to judge by, the corpse stays; the repeating call tries again
  // later.
  if (!BoidPlayerView(this, position, forward)) return false;
  if (!CanDespawn(position, forward)) return false;
  Hide();
  return true;
}

vec3 BirdBoid::GetAimPoint() const {
  vec3 minimum, maximum;
  // Aims at the middle of the bounding box, or at the object's position when no extents can be
  // had.
  if (!GetElementExtentsInWorld(-1, minimum, maximum)) return GetWorldPosition();
  return (minimum + maximum) * 0.5f;
}

// A dead bird is still shown, so the shown flag alone would leave corpses as aiming targets.
bool BirdBoid::IsAimable() const { return m_Shown && !IsDead() && IsActiveOnModule() && IsRenderingEnabled(); }

void BirdBoid::OnActivateOnModule() {
  Boid::OnActivateOnModule();
  // Paired with the removal in OnDeactivateOnModule, so birds in the pool do not stay registered
  // for auto aiming.
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) module->AddAutoAimingBinder(this);
}

void BirdBoid::OnDeactivateOnModule() {
  Boid::OnDeactivateOnModule();
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) module->RemoveAutoAimingBinder(this);
}

// ---- save and state ----

void Boid::PostLoad() {
  BrimelActor::PostLoad();
  // Boids never outlive a load: their flock makes new ones.
  DisableCallMethods();
  DeactivateOnModule();
  SetHearsNoises(false);
  BoidsFlock::ForgetBoid(this);
  // Cleared after ForgetBoid, so the OnDestroy that follows the queued deletion no longer calls
  // RemoveBoid on the flock.
  m_Flock = nullptr;
  CallMethodIn(&g_GameObjectDeleteMethod, 0.0f);
}

void Boid::DescribeState(std::string& out) {
  char text[200];
  // A boid with neither followers nor owner also reads "follower", but without the " of" and the
  // leader's id.
  const char* role = m_Leader ? "leader" : "follower";
  IGSObject* owner = m_Owner ? m_Owner->GetBoidObject() : nullptr;
  char leader[48] = "";
  if (owner) std::snprintf(leader, sizeof(leader), " of %d", owner->GetID());
  std::snprintf(text, sizeof(text), "velocity=(%.0f,%.0f,%.0f) %s%s shown=%s dead=%s", m_Velocity.x, m_Velocity.y,
                m_Velocity.z, role, leader, m_Shown ? "yes" : "no", IsDead() || fHealth <= 0.0f ? "yes" : "no");
  out += text;
  if (m_LastNoiseTime > 0.0f) {
    std::snprintf(text, sizeof(text), " heard=%.2f", m_LastNoiseTime);
    out += text;
  }
}

void BirdBoid::DescribeState(std::string& out) {
  Boid::DescribeState(out);
  // Shown only while the corpse tumbles; after landing just dead=yes tells it from a living bird.
  if (!m_Physical) out += " ragdoll";
}
