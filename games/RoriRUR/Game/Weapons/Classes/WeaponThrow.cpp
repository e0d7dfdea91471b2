/*
 * Turns a carried weapon into a flying body that hurts what it hits. PerformAttack launches it
 * through Throw and LaunchThrow, then copies controller, holder and owner into the throw record,
 * whose non-null thrower marks the weapon as in flight. A trace-simulated launch stays pending
 * until the physics pre-step settles it, and collisions are not judged before that. JudgeImpact
 * then deals damage or lets the weapon fly on. ClearThrow ends the flight and gives back the
 * resting collision category.
 */
#include "games/RoriRUR/Game/Weapons/Classes/WeaponThrow.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Inventory/PlatformMount.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"

CRTTIAbstract<WeaponThrow> WeaponThrow::s_RTTI("WeaponThrow", WeaponThrow::kClassId, &NoRTTIFields, &Weapon::s_RTTI);

namespace {
// The two damage types that OnTakeDamage reduces to zero while the weapon flies.
constexpr int kDamageCollisionFromScript = 7;
constexpr int kDamageCollisionFromPhysics = 8;
constexpr int kMaterialFlesh = 9;
bool ThrowInNetGame() { return g_pGame && g_pGame->IsNetGame(); }
// A game without a network counts as the server, so the server-side steps also run in single play.
bool ThrowOnServer() { return !ThrowInNetGame() || g_pGame->IsServer(); }
float LengthSquared(const vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
vec3 Normalized(const vec3& v) {
  const float length = std::sqrt(LengthSquared(v));
  // A zero vector comes back unchanged, which avoids a division by zero.
  return length > 0.0f ? v * (1.0f / length) : v;
}
}  // namespace

// ---- the throw record -----------------------------------------------------------

void WeaponThrow::ClearThrow() { SetThrowState(nullptr, nullptr, nullptr, false, -1); }

// The old flight's category is given back before the new one is saved. A second throw without a
// ClearThrow between would otherwise store the flying category as the resting one. A null thrower
// clears the whole record, whatever the other arguments are.
void WeaponThrow::SetThrowState(IWeaponController* newThrower, IWeaponHolder* holder, GameObject* owner,
                                bool alternative, int index) {
  // The engine's binding keeps no per-geom exceptions: a flying weapon's
  // meeting with its thrower is judged in the collision handler instead.
  if (throwerHolder && ThrowOnServer() && HasPhysicsBind()) OdePhysicsBind()->SetCollisionCategory(restingCategory);
  if (!newThrower) {
    thrower = nullptr;
    throwerHolder = nullptr;
    throwerOwner = nullptr;
    throwAlternative = false;
    throwIndex = -1;
    return;
  }
  thrower = newThrower;
  throwerOwner = owner;
  throwerHolder = holder;
  throwAlternative = alternative;
  throwIndex = index;
  if (throwerHolder && ThrowOnServer() && HasPhysicsBind()) {
    restingCategory = OdePhysicsBind()->GetCollisionCategory();
    // As an unsigned mask, -1025 has every bit set except the one worth 1024.
    OdePhysicsBind()->SetCollisionCategory(static_cast<uint32_t>(kFlyingCategory));
  }
}

const WpnAttackThrow* WeaponThrow::ThrowAttack() const {
  const WpnAttack* attack = GetAttack(throwAlternative, throwIndex);
  // The kind test must come before the static_cast, which checks nothing itself.
  return attack && attack->IsThrowAttack() ? static_cast<const WpnAttackThrow*>(attack) : nullptr;
}

// ---- launching --------------------------------------------------------------------

vec3 WeaponThrow::GetHolderVelocity() const {
  // While carried, the weapon moves with its carrier; afterwards its first physics body is asked.
  // Without either the velocity is zero.
  if (carrier) return carrier->GetCarrierVelocity();
  const IOdePhysicsBind* bind = HasPhysicsBind() ? const_cast<WeaponThrow*>(this)->OdePhysicsBind() : nullptr;
  return bind && bind->HasBody(0) ? bind->GetBodyVelocity(0) : vec3();
}

// The attack pair gives the muzzle position and the aim, the throw pair below the weapon bone and
// the muzzle direction. LaunchThrow starts its trace at the first position and the body's flight
// near the second.
vec3 WeaponThrow::GetAttackOrigin() const {
  return controller ? controller->GetMuzzlePosition(const_cast<WeaponThrow*>(this)) : GetWorldPosition();
}
vec3 WeaponThrow::GetAttackDirection() const {
  return controller ? controller->GetAimDirection() : GetForwardVector();
}
vec3 WeaponThrow::GetThrowOrigin() const {
  return controller ? controller->GetWeaponBonePosition(const_cast<WeaponThrow*>(this)) : GetWorldPosition();
}
vec3 WeaponThrow::GetThrowDirection() const {
  return controller ? controller->GetMuzzleDirection() : GetForwardVector();
}

void WeaponThrow::Throw(const WpnAttackThrow* attack, bool forced) {
  // The controller's points are read here as arguments, before LaunchThrow drops the weapon and
  // the controller is forgotten.
  LaunchThrow(attack, GetAttackOrigin(), GetAttackDirection(), GetThrowOrigin(), GetThrowDirection(), forced);
}

void WeaponThrow::LaunchThrow(const WpnAttackThrow* attack, const vec3& trace, const vec3& aimDirection,
                              const vec3& start, const vec3& direction, bool forced) {
  (void)aimDirection;
  if (!attack) return;
  // A network game throws on the owning client; the server hears of the flight.
  if (ThrowInNetGame() && !forced && (g_pGame->IsServer() || !controller || !controller->IsNetOwner())) return;
  // The holder's velocity and the controller are taken before Drop, since both are reached through
  // links that the weapon loses as it leaves the hands.
  const vec3 inherited = GetHolderVelocity() * attack->m_fOwnerSpeedCoeff;
  IWeaponController* adjuster = controller;
  Drop(false);
  vec3 from = GetWorldPosition();
  // A weapon within 25 units of the start keeps its own position; one further away is moved to the
  // start. The controller may then adjust either result.
  if (LengthSquared(from - start) > kStartReach * kStartReach) from = start;
  if (adjuster) from = adjuster->AdjustThrowStart(this, from);
  SetWorldPosition(from);
  const float mass = GetThrowMass();
  // The velocity below is momentum divided by mass, so a massless weapon is dropped and placed but
  // gets no launch velocity.
  if (mass == 0.0f) return;
  // The limits act on momentum, so they bind light and heavy weapons differently. With mass 2 and
  // speed 10 the momentum is 20; a minimum of 30 raises it, and the weapon leaves at 15.
  float momentum = mass * attack->m_fLinSpeed;
  if (momentum < attack->m_fMinMomentum) momentum = attack->m_fMinMomentum;
  if (momentum > attack->m_fMaxMomentum) momentum = attack->m_fMaxMomentum;
  // The lift is added before normalizing, so it tilts the throw without changing its speed:
  // direction (0, 0, 1) with a lift of 1 becomes about (0, 0.71, 0.71).
  const vec3 lifted = Normalized(vec3(direction.x, direction.y + attack->m_fDirY, direction.z));
  SetBodyVelocities(lifted * (momentum / mass) + inherited, VectorLocalToWorld(attack->m_vAngVelocity));
  if (!ThrowOnServer()) {
    SetLocallySimulated(true);
    ApplyFlyingReplication();
  }
  if (attack->m_TraceSimulation) {
    if (HasPhysicsBind()) OdePhysicsBind()->SetSwitch(kLaunchSwitch, true);
    tracePending = true;
    tracePoint = trace;
  }
}

float WeaponThrow::GetThrowMass() const {
  // A positive mass set on the weapon wins over the sum of its bodies.
  if (m_fMass > 0.0f) return m_fMass;
  const IOdePhysicsBind* bind = HasPhysicsBind() ? const_cast<WeaponThrow*>(this)->OdePhysicsBind() : nullptr;
  float mass = 0.0f;
  for (int body = 0; bind && body < bind->GetBodyCount(); ++body) mass += bind->GetBodyMass(body);
  return mass;
}

vec3 WeaponThrow::GetPointVelocity(const vec3& point) const {
  const IOdePhysicsBind* bind = HasPhysicsBind() ? const_cast<WeaponThrow*>(this)->OdePhysicsBind() : nullptr;
  vec3 velocity;
  for (int body = 0; bind && body < bind->GetBodyCount(); ++body) velocity = velocity + bind->GetBodyPointVelocity(body, point);
  return velocity;
}

void WeaponThrow::SetBodyVelocities(const vec3& linear, const vec3& angular) {
  IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  for (int body = 0; bind && body < bind->GetBodyCount(); ++body) {
    // All bodies get the same velocities, so a weapon of several parts starts out moving together.
    bind->SetBodyVelocity(body, linear);
    bind->SetBodyAngularVelocity(body, angular);
  }
}

float WeaponThrow::GetTraceTorpor(const WpnAttackThrow* attack) const {
  return attack ? attack->m_TraceSimulationTorpor : 0.0f;
}

void WeaponThrow::PerformAttack(bool alternative, int index, bool silent) {
  const WpnAttack* attack = GetAttack(alternative, index);
  if (attack && attack->IsThrowAttack()) {
    // These three are kept because the throw drops the weapon, and SetThrowState needs them
    // afterwards.
    IWeaponController* keptController = controller;
    IWeaponHolder* keptHolder = carrier;
    GameObject* keptOwner = instigator;
    // The silent flag is passed as forced, so a silent attack also launches in a network game on a
    // machine that does not own the controller.
    Throw(static_cast<const WpnAttackThrow*>(attack), silent);
    SetThrowState(keptController, keptHolder, keptOwner, alternative, index);
  }
  Weapon::PerformAttack(alternative, index, silent);
}

// ---- carried and flying replication -------------------------------------------------

void WeaponThrow::ApplyCarriedReplication() {
  SetReplPosMaxInterpDist(300.0f);
  SetReplPosTVelMax(700.0f);
  SetReplPosTMinXZ(0.02f);
  SetReplPosTMaxXZ(5.0f);
  SetReplPosTNoVel(0.02f);
  SetReplPosVelMax(2950.0f);
  SetReplPosTMinY(0.02f);
  SetReplPosTMaxY(0.5f);
}

// Differs from the carried settings in four values: larger interpolation distance and velocity
// limits, and a horizontal maximum time of 0.5 instead of 5. OnPickedUp puts the carried values
// back.
void WeaponThrow::ApplyFlyingReplication() {
  SetReplPosMaxInterpDist(3000.0f);
  SetReplPosTVelMax(2500.0f);
  SetReplPosTMinXZ(0.02f);
  SetReplPosTMaxXZ(0.5f);
  SetReplPosTNoVel(0.02f);
  SetReplPosVelMax(3500.0f);
  SetReplPosTMinY(0.02f);
  SetReplPosTMaxY(0.5f);
}

void WeaponThrow::OnPickedUp() {
  // The base method is named outright: OnTaken is overridden to call OnPickedUp, so a virtual call
  // would recurse without end.
  Weapon::OnTaken();
  ClearThrow();
  ApplyCarriedReplication();
  tracePending = false;
  tracePoint = vec3();
  locallySimulated = false;
}

// ---- in flight ------------------------------------------------------------------------

bool WeaponThrow::IsUsableBy(IUsingActor* player) { return !thrower && Weapon::IsUsableBy(player); }

void WeaponThrow::Die() {
  Weapon::Die();
  ClearThrow();
}

// Settles a pending trace. The step predicts where the body and the trace point will be, blends
// the two, and asks IsTraceDone. The version in this class answers true, so the first pre-step
// ends the trace; an override answering false keeps it pending with the blended point.
void WeaponThrow::OnODEPreStep(float step) {
  Weapon::OnODEPreStep(step);
  if (!tracePending) return;
  IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  if (bind && (GetNetIsOwner() || locallySimulated)) {
    const WpnAttackThrow* attack = ThrowAttack();
    if (thrower && attack && bind->HasBody(0)) {
      const IOdeManagerBind* manager = OdeManagerBind();
      const vec3 gravity(0.0f, manager ? -manager->GetGravity() : 0.0f, 0.0f);
      const vec3 velocity = bind->GetBodyVelocity(0);
      // The distance fallen in one step, half of gravity times the step squared: gravity 980 and a
      // step of 0.02 give 0.196 down.
      const vec3 fall = gravity * (0.5f * step * step);
      const vec3 bodyAhead = bind->GetBodyPosition(0) + velocity * step + fall;
      const vec3 traceAhead = tracePoint + velocity * step + fall;
      const float torpor = GetTraceTorpor(attack);
      // Torpor is the body's share of the blend: 0 follows the trace alone, 1 the body alone, and
      // 0.25 takes three quarters from the trace.
      const vec3 blended = traceAhead * (1.0f - torpor) + bodyAhead * torpor;
      if (!IsTraceDone(attack, tracePoint, blended)) {
        tracePoint = blended;
        return;
      }
      // The body moves to the last accepted trace point, not to the blended one, and keeps its
      // velocity.
      bind->SetBodyPosition(0, tracePoint);
      if (ThrowOnServer()) bind->SetSwitch(kLaunchSwitch, false);
    } else if (GetNetIsOwner()) {
      bind->SetSwitch(kLaunchSwitch, false);
    }
  }
  // Reached also on machines that do not simulate the flight, so there the pending trace is simply
  // dropped and collisions can be judged by role.
  tracePending = false;
  tracePoint = vec3();
}

void WeaponThrow::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                                 int first, int second, int material, int third) {
  Weapon::OnODECollision(position, normal, speed, other, first, second, material, third);
  if (tracePending || GetRole() <= 3 || !thrower) return;
  const WpnAttackThrow* attack = ThrowAttack();
  if (attack) JudgeImpact(*attack, position, normal, other, material);
}

void WeaponThrow::JudgeImpact(const WpnAttackThrow& attack, const vec3& position, const vec3& normal,
                              IControlObject* other, int material) {
  vec3 impact = GetPointVelocity(position);
  // A nearly still weapon gets a unit upward vector, so the damage has a direction. Its length of
  // 1 still passes a threshold of 1 or less.
  if (LengthSquared(impact) < 1.0f) impact = vec3(0.0f, 1.0f, 0.0f);
  // Squares are compared to spare a root. With a threshold of 200, an impact at 150 gives 22500
  // against 40000, and the throw ends without damage.
  if (LengthSquared(impact) < attack.m_fSpeedThreshold * attack.m_fSpeedThreshold) return ClearThrow();
  // Its own thrower is no target: the weapon flies on, still harmful.
  const Pawn* holderPawn = throwerHolder ? throwerHolder->GetHolderPawn() : nullptr;
  // The null test on the object comes first, because either cast may give null and a hit on
  // nothing would then pass for the thrower.
  if (other && (other == dynamic_cast<const IControlObject*>(holderPawn) ||
                other == dynamic_cast<IControlObject*>(throwerOwner))) {
    return;
  }
  auto* target = other ? dynamic_cast<GameObject*>(other) : nullptr;
  if (target) {
    // A mounted object that is an inventory item does not stop the flight either; the record
    // stays.
    if (dynamic_cast<iact_PlatformMountedObject*>(target) && target->IsInvObject()) return;
    if (target->IsPawn()) material = kMaterialFlesh;
  } else if (material == kMaterialFlesh) {
    // Flesh that belongs to no game object ends the throw with no damage dealt.
    return ClearThrow();
  }
  IGSObject* source = throwerOwner ? static_cast<IGSObject*>(throwerOwner) : static_cast<IGSObject*>(this);
  if (other) {
    other->TakeDamage(attack.m_fDamage, attack.m_fPhysicsEffectRatio, source, position, impact, -1,
                      attack.m_eDamageType);
  }
  if (attack.m_fHitNoise > 0.0f) MakeNoiseAt(position, attack.m_fHitNoise, attack.m_eHitNoiseType, source);
  const float self = attack.m_fSelfDamageCoeff * attack.m_fDamage;
  // The weapon's own share of the damage comes from the opposite direction: 0.1 of 50 costs it 5.
  if (self > 0.0f) TakeDamage(self, attack.m_eDamageType, dynamic_cast<IGSObject*>(other), position, impact * -1.0f, -1);
  (void)normal;
  lastCollisionMaterial = material;
  // Clearing the record last means one throw damages at most one target; later contacts return
  // early in OnODECollision.
  ClearThrow();
}

void WeaponThrow::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                               const vec3& direction, int element) {
  // A flying weapon is not broken by the knocks of its own flight.
  if (thrower && (damageType == kDamageCollisionFromScript || damageType == kDamageCollisionFromPhysics)) amount = 0.0f;
  // The base is called even with the amount at zero, so it still receives the hit.
  Weapon::OnTakeDamage(amount, damageType, attacker, point, direction, element);
}

// ---- save -----------------------------------------------------------------------------

void WeaponThrow::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Weapon::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // Load reads these values in exactly this order, so a change here needs the same change there.
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(thrower));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(throwerHolder));
  SgSaveObjectRef(&chunk, throwerOwner);
  out->WriteBool(throwAlternative);
  out->WriteInt(throwIndex);
  out->WriteBool(tracePending);
  out->WriteVec3(tracePoint);
}

void WeaponThrow::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the weapon's state untouched.
  if (chunk.GetID() != kSaveChunkId) return;
  Weapon::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  thrower = dynamic_cast<IWeaponController*>(SgLoadObjectRef(&chunk));
  throwerHolder = dynamic_cast<IWeaponHolder*>(SgLoadObjectRef(&chunk));
  throwerOwner = dynamic_cast<GameObject*>(SgLoadObjectRef(&chunk));
  throwAlternative = in->ReadBool();
  throwIndex = in->ReadInt();
  tracePending = in->ReadBool();
  tracePoint = in->ReadVec3();
}

void WeaponThrow::DescribeState(std::string& out) {
  Weapon::DescribeState(out);
  if (!thrower) return;
  char text[64];
  // Adds, for example, " flying=alt:2" for the alternative attack with index 2.
  std::snprintf(text, sizeof text, " flying=%s:%d", throwAlternative ? "alt" : "normal", throwIndex);
  out += text;
}
