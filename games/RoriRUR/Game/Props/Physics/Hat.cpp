/*
 * Keeps a hat in one of two states: worn, when it rides on a model's head element, or free, when
 * it is a light physics prop. GetWearer tells them apart, and heat, carrying and knocking off
 * depend on its answer. PutOn enters the worn state and KnockOff leaves it. A shot on a worn hat
 * goes through OnTakeDamage, which traces on past the hat, hands the damage to the wearer if the
 * trace meets it, and then lets KnockOffByShot free the hat before it pushes and twists the new
 * body.
 */
#include "games/RoriRUR/Game/Props/Physics/Hat.h"

#include <cmath>
#include <cstdio>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"
#include "games/RoriRUR/Game/Weapons/WeaponHitContext.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<Hat> Hat::s_RTTI("Hat", Hat::kClassId, &Hat::RegisterFields, &BrimelASP::s_RTTI);

namespace {

// The trace kind of the look past the hat for the head under it.
constexpr uint8_t kHatProbeKind = 2;
constexpr float kHatShortest = 0.001f;
// Bits of the control flags a hat changes at creation.
constexpr uint32_t kHatControlSet = 1u << 20;
constexpr uint32_t kHatControlClear = 1u << 30;
// Sides that stand with the player: a shot through their hat is not passed on.
bool OnPlayersSide(const BrimelActor* actor) {
  const int side = actor->GetConflictSide();
  return side == 1 || side == 2;
}

}  // namespace

Hat::Hat() { m_sMeshName = qrv::string(kDefaultMesh); }

// The live reference vouches for the raw model pointer beside it. Once the wearer is gone the
// result is null, so the hat counts as free even though KnockOff never ran.
IModelObject* Hat::GetWearer() const { return m_pWearer.Get() ? m_WearerModel : nullptr; }

void Hat::OnCreate() {
  // The physics script, mass, joint and volume are set before the base creation so that it works
  // with the hat's values.
  m_sPhysicsScript = qrv::string(kPhysicsScriptName);
  m_fMass = kHatMass;
  m_eJointType = EODESingleJointType::NONE;
  m_eVolumeType = EODESingleVolume::HAT;
  // Not the engine's water type: a hat stops the shot that meets it.
  SetTraceCollType(kHatTraceCollType);
  SetFlag(kHatControlSet);
  ClearFlag(kHatControlClear);
  BrimelASP::OnCreate();
  const char* skin = GetSkinName();
  // A null or empty skin name falls back to "default", so the skins precached are then "default",
  // "default_highlight" and "default_marked".
  const std::string base = skin && *skin ? skin : "default";
  PrecacheMeshAndSkin(GetLevel(), GetMeshName(), base.c_str());
  PrecacheMeshAndSkin(GetLevel(), GetMeshName(), (base + "_highlight").c_str());
  PrecacheMeshAndSkin(GetLevel(), GetMeshName(), (base + "_marked").c_str());
}

void Hat::PutOn(IModelObject* model) {
  if (!model) return;
  IControlObject* holder = model->GetControlObject();
  // The wearer is recorded before the element is looked up, so a model with a control object but
  // no holder element still counts as wearing the hat.
  m_pWearer = holder ? holder->GetGSObject() : nullptr;
  m_WearerModel = model;
  m_KnockedOff = false;
  const int element = model->GetElementID(kHolderElement);
  // A head without its holder keeps the hat where it was made.
  if (element < 0) return;
  model->AttachChildToMeshElement(this, element, false);
  SetPhysicsType(0, "", true);
  SetWakeUpEnabled(false);
}

void Hat::KnockOff() {
  if (IsFree()) return;
  DetachFromParent();
  // The human is told after the hat has left its head but before m_pWearer is cleared, since the
  // call goes through that reference.
  if (auto* human = dynamic_cast<NewAIHuman*>(m_pWearer.Get())) human->OnHatKnockedOff(this);
  m_pWearer = nullptr;
  m_WearerModel = nullptr;
  m_KnockedOff = true;
  SetWakeUpEnabled(true);
  // The body must exist before KnockOffByShot applies its force, because PushBody and TwistBody do
  // nothing without one.
  CreatePhysics(true);
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->Enable(true);
  bind->Wake();
}

void Hat::Fling() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  // A hat without a body only gets one from this call; the push needs a body that is already
  // there.
  if (!bind->HasBody(0)) {
    CreatePhysics(true);
    return;
  }
  const vec3 push = PropRandom([] {
    // Each component is drawn in its own statement, because C++ leaves the evaluation order of
    // arguments open and the same random stream could otherwise give different vectors.
    const float x = RandomFloatInRange(kFlingMin, kFlingMax);
    const float y = RandomFloatInRange(kFlingMin, kFlingMax);
    const float z = RandomFloatInRange(kFlingMin, kFlingMax);
    return vec3(x, y, z);
  });
  PushBody(push);
}

void Hat::RandomizeDirection(vec3& out, const vec3& v) { out = RandomDirectionOfLength(PropsRandom(), v); }

vec3 Hat::RandomDirectionOfLength(RandomStream& stream, const vec3& v) {
  const float x = stream.FloatInRange(-1.0f, 1.0f);
  const float y = stream.FloatInRange(-1.0f, 1.0f);
  const float z = stream.FloatInRange(-1.0f, 1.0f);
  const vec3 direction(x, y, z);
  const float length = direction.Length();
  // The drawn vector is rescaled to v's length: a draw of (0, 0.3, 0.4) has length 0.5, so for a v
  // of length 10 it is multiplied by 20 and gives (0, 6, 8). The lower bound avoids dividing by
  // almost zero.
  return length < kHatShortest ? v : direction * (v.Length() / length);
}

void Hat::PushBody(const vec3& v) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (bind->HasBody(0)) bind->AddBodyForce(0, v);
}

void Hat::TwistBody(const vec3& v) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (bind->HasBody(0)) bind->AddBodyTorque(0, v);
}

void Hat::Heat(float amount, int value, bool force, IGSObject* source) {
  if (IsFree()) BrimelASP::Heat(amount, value, force, source);
}

bool Hat::CanBeCarriedBy(IGSObject* carrier) const { return IsFree() && BrimelASP::CanBeCarriedBy(carrier); }

float Hat::ShotImpulseRatio() {
  const SWeaponHitContext& hit = GetCurrentAttackInfo();
  const auto* fire = hit.IsActive() ? dynamic_cast<const WpnAttackFire*>(hit.attack) : nullptr;
  // An active hit by an attack of another kind also gives 1.
  return fire ? fire->m_fPhysicsEffectRatio : 1.0f;
}

void Hat::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                       int element) {
  (void)element;
  BrimelASP::OnTakeDamage(amount, damageType, attacker, point, direction, element);
  IGSObject* wearer = m_pWearer.Get();
  auto* body = dynamic_cast<IControlObject*>(wearer);
  // A free hat stops here with the base class's handling alone.
  if (!body) return;
  const float ratio = ShotImpulseRatio();
  vec3 d = direction;
  d.Normalize();
  SCollision probe;
  vec3 end = point + d * kShotProbeLength;
  ILevel* level = GetLevel();
  // Static geometry is part of the trace, so something solid between hat and head keeps the damage
  // from the wearer, yet the hat is still knocked off.
  const bool found = level && level->Raytrace(kHatProbeKind, &probe, point, end, kTraceControlObjects | kTraceStatic,
                                              this, 0, 0);
  if (found && probe.object == body) {
    auto* actor = dynamic_cast<Actor*>(wearer);
    const auto* side = dynamic_cast<const BrimelActor*>(wearer);
    // Leaving here also skips the knock-off, so these wearers keep their hats on.
    if (!actor || (side && OnPlayersSide(side))) return;
    // The head's own record of its last hit stays the hit it took itself.
    auto* pawn = dynamic_cast<Pawn*>(wearer);
    const Pawn::SHit lastHit = pawn ? pawn->GetLastHit() : Pawn::SHit{};
    const float before = actor->fHealth;
    // The ID is read now because the wearer may no longer be there to ask after TakeDamage.
    const int id = wearer->GetID();
    body->TakeDamage(amount, ratio, attacker, probe.position, direction, probe.element, damageType);
    // The shot may have ended the wearer and its level with it.
    if (!IsLiveObjectRef(wearer, id)) return;
    if (pawn) pawn->RestoreLastHit(lastHit);
    // An arrow hurts the wearer but leaves the hat on.
    if (damageType == static_cast<int>(EDamageType::ARROW)) return;
    // The hat stays unless the hit lowered the health and left it under the maximum. With a
    // maximum of 100, going from 100 to 60 knocks it off, while staying at 100 does not.
    if (!(actor->fHealth < before) || !(actor->fHealth < actor->fMaxHealth)) return;
  }
  KnockOffByShot(amount, ratio, direction);
}

void Hat::KnockOffByShot(float amount, float ratio, const vec3& direction) {
  KnockOff();
  vec3 push = direction;
  // The shot's own vertical part is replaced by a fifth of the size of z, so the push never points
  // down. A direction of (0, 0, 1) becomes (0, 0.2, 1) before it is normalized; with amount 10,
  // ratio 1 and factor 3000 the force is 30000 long.
  push.y = std::fabs(direction.z * 0.2f);
  if (push.Length() > 0.0f) push.Normalize();
  push = push * (ratio * amount * m_fShotImpulseFactor);
  PushBody(push);
  vec3 twist;
  // The twist has the push's length, so a stronger shot also spins the hat harder.
  RandomizeDirection(twist, push);
  TwistBody(twist);
}

// Chunk 1004 around the single-body data: who wears it.
void Hat::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kHatChunkId));
  if (!chunk) return;
  // The base data sit inside the hat's own chunk, followed by the wearer and the flag; Load reads
  // them in this order.
  ActorSinglePhysics::Save(&chunk);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_pWearer.Get()));
  chunk.GetChunk()->WriteBool(m_KnockedOff);
}

void Hat::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kHatChunkId) return;
  ActorSinglePhysics::Load(&chunk);
  IGSObject* wearer = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_pWearer = wearer;
  m_WearerModel = dynamic_cast<IModelObject*>(wearer);
  // A saved wearer that is not a model is dropped, so that the reference and the model pointer
  // agree.
  if (!m_WearerModel) m_pWearer = nullptr;
  const bool knocked = chunk.GetChunk()->ReadBool();
  // A failed read keeps the flag's present value.
  if (!chunk.GetChunk()->Failed()) m_KnockedOff = knocked;
}

void Hat::PostLoad() {
  ActorSinglePhysics::PostLoad();
  ResetImpactTimes(0.0f);
}

void Hat::DescribeState(std::string& out) {
  BrimelASP::DescribeState(out);
  const IGSObject* wearer = m_pWearer.Get();
  if (wearer) {
    out += " worn-by=";
    out += *wearer->GetName() ? wearer->GetName() : wearer->GetClassNameA();
  } else {
    // Without a wearer the flag separates a hat that was knocked off from one that was not.
    out += m_KnockedOff ? " knocked-off" : " free";
  }
}
