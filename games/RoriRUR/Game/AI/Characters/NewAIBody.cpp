// The AI body as a physics body: what it does before each physics step and
// at each contact, and what the brain and fight nodes ask of the space
// around it (room to stand, a step off a wall, fire nearby), jumping over
// an obstacle, the bush it shakes on its way and the fires it puts out.
#include <cmath>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "games/RoriRUR/Game/Weapons/LethalObject.h"
#include "games/RoriRUR/Game/World/FireEmitter.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Instants/PhysicsInstants.h"
#include "platform/engine/core/cached_cast.h"

// Does the body's work before each physics step, records and reacts to contacts, and answers
// questions about free space and fire with traces and radius searches. The step moves or turns the
// body, updates the walk, checks for arrival and last of all removes a body whose state has
// broken. Contacts fill one record in the AI data, which ground contacts let expire. Jumps and
// bush shaking keep their state in members between a start call and later calls: JumpOver needs
// JumpOverEnd to restore the walker physics, and the shake fades on a repeating timer.
extern const CRTTIVoidMethod g_NewAICallDecreaseShakingBushMethod;
extern const CRTTIVoidMethod g_ActorTakeDamageToKillMethod;
extern const CRTTIVoidMethod g_NewAIUpdateExtinguisherMethod;

namespace {

// Lies inside the wider radius below, so one search with the wider radius serves both flags.
constexpr float kFireCloseRadius = 250.0f;
constexpr float kFireAroundRadius = 350.0f;
constexpr float kNatureRadius = 300.0f;
constexpr float kContactExpiry = 0.1f;
constexpr float kFallSoundStrength = 200.0f;
constexpr float kJumpSpeed = 280.0f;
// Half the side of a box around the body, not a radius.
constexpr float kExtinguishReach = 120.0f;
// The trace words the stand and push tests hand the world.
constexpr int kStandTestWord = 256;
constexpr int kPushTraceWord = 512;
constexpr uint8_t kPushTraceKind = 64;

bool IsFiniteVector(const vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The level the stand and push tests look into: the world queries' own
// when it has one, otherwise the level being played, whose traces then
// skip nothing (only the brain's path routine fills an ignore list).
ILevel* DirectTraceLevel() { return GetWorldQueryObject() ? nullptr : g_BrimelGameState.activeGameModule; }

// True means something is in the way.
bool StandTestHits(const vec3& from, const vec3& to) {
  if (ILevel* level = DirectTraceLevel())
    return level->Raytest(kPushTraceKind, from, to, kTraceControlObjects | kTraceStatic, nullptr, 0, kStandTestWord);
  const std::vector<IControlObject*> ignored = GetWayIgnoreList();
  return RaytestIgnoringList(ignored, from, to, 0, kStandTestWord);
}

// The end point is passed by reference because PushOutOfObstacles reads it afterwards as the place
// where the trace stopped.
bool PushTraceHits(const vec3& from, vec3& to, SCollision& hit) {
  if (ILevel* level = DirectTraceLevel())
    return level->Raytrace(kPushTraceKind, &hit, from, to, kTraceControlObjects | kTraceStatic, nullptr, 0,
                           kPushTraceWord);
  const std::vector<IControlObject*> ignored = GetWayIgnoreList();
  return ::RaytraceIgnoring(ignored, from, to, 0, &hit, kPushTraceWord, kPushTraceKind);
}

const CRTTI* FireRecord() {
  // Looked up on the first call and kept, even if null, so the class has to be registered before
  // that.
  static const CRTTI* record = engine::rtti::FindClassByName("FireEmitterCore");
  return record;
}

// A fire the body carries (a torch, or an oil spill on it) is no fire near it.
bool IsCarriedBy(const FireEmitterCore& fire, const IGSObject* body) {
  const IControlObject* parentControl = fire.GetParent();
  const IGSObject* parent = parentControl ? parentControl->GetGSObject() : nullptr;
  if (!parent) return false;
  if (parent == body) return true;
  const CRTTI* spill = engine::rtti::FindClassByName("OilSpill");
  const IControlObject* above = parentControl->GetParent();
  // Two depths count: a fire directly on the body, or one on an oil spill that is itself on the
  // body.
  return spill && parent->GetRTTI()->FromClass(spill) && above && above->GetGSObject() == body;
}

}  // namespace

// ---- the physics step ----

void NewAI::OnODEPreStep(float step) {
  // The data is read just below without a null test, so m_AIDataActive may be set only while
  // m_AIData exists.
  if (!m_AIDataActive || m_Frozen) return;
  // The foot stays hooked to the stirrup as the horse moves on.
  auto* dragger = dynamic_cast<IHorse*>(m_AIData->StirrupJoint);
  auto* horseModel = dragger ? dynamic_cast<IModelObject*>(dragger->GetHorseControlObject()) : nullptr;
  if (horseModel && m_StirrupJoint) {
    const vec3 stirrup = horseModel->GetElementWorldPos(m_AIData->StirrupElement);
    IOdePhysicsBind* bind = OdePhysicsBind();
    const int body = bind->GetJointBody(m_StirrupJoint, 0);
    if (body >= 0) {
      // ODE stores an anchor relative to where the body is at that moment. Moving the body to the
      // stirrup, setting the anchor and moving it back makes the joint pull the body there, where
      // leaving it moved would make it jump.
      const vec3 kept = bind->GetBodyPosition(body);
      bind->SetBodyPosition(body, stirrup);
      bind->SetJointAnchor(m_StirrupJoint, stirrup);
      bind->SetBodyPosition(body, kept);
    }
  }
  // Tested after the stirrup work, so a destroyed body that is being dragged still follows the
  // horse.
  if (IsDestroyed()) return;
  if (m_AnimDrivesBody)
    ApplyRootMotion(step);
  else
    m_BodyTurnSpeed = GetTurnSpeed(m_RequestedMotion, FaceTheWay());
  UpdateWalk();
  // Runs after UpdateWalk so that it judges the destination as that call left it. A zero
  // destination means there is no walk.
  if (m_Walk.destination != vec3() && GetHorizontalDistance(m_Walk.destination) <= m_Walk.radius)
    DestinationPosReached();
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (auto* nature = dynamic_cast<INatureTreeActivation*>(module ? module->GetNature() : nullptr))
    nature->ActivateSimpleObjectsInRadius(GetWorldPosition(), true, this, kNatureRadius);
  // Kept last because it may kill and hide the body, and the steps above expect it in place.
  RemoveIfBroken();
}

// Returns true if the body was removed. The test looks for NaN or infinity in the position and the
// forward vector.
bool NewAI::RemoveIfBroken() {
  vec3 position = GetWorldPosition();
  if (cHorse) {
    IControlObject* horse = cHorse->GetHorseControlObject();
    IOdePhysicsBind* bind = horse && horse->HasPhysicsBind() ? horse->OdePhysicsBind() : nullptr;
    // A rider is judged by his horse's position, taken from its first physics body when it has one
    // and from the model otherwise.
    position = bind && bind->GetBodyCount() > 0 ? bind->GetBodyPosition(0)
                                                : (horse ? horse->GetWorldPosition() : position);
  }
  if (IsFiniteVector(position) && IsFiniteVector(GetForwardVector())) return false;
  // A broken physics state must not spread: no ragdoll, gone from view.
  m_bRagdollOnDeath = false;
  Die();
  Disappear(nullptr);
  return true;
}

void NewAI::OnODECollision(const vec3& position, const vec3& normal, float strength, IControlObject* other, int first,
                           int second, int material, int third) {
  Pawn::OnODECollision(position, normal, strength, other, first, second, material, third);
  if (!m_AIController.Get() || !m_AIData) return;
  auto* lethal = engine::CachedCast<LethalObject>(other);
  // The kill is scheduled with zero delay instead of being run from inside the contact handling.
  if (lethal && lethal->IsLethal() && !lethal->IsRejected(this)) CallMethodIn(&g_ActorTakeDamageToKillMethod, 0.0f);
  // The engine's values: the body's own geometry, then the two it adds.
  const int geometry = second;
  const int seventh = first;
  const int eighth = third;
  NewAIData::ContactRecord& record = m_AIData->LastContact;
  const float now = static_cast<float>(GetTime());
  if (geometry == 0) {
    // Standing on the ground: an older contact with something no longer holds.
    if (now - record.time > kContactExpiry) record.other = nullptr;
  } else {
    RecordContact(normal, other ? other->GetGSObject() : nullptr, material, seventh, eighth);
  }
  PlayFallSound(position, strength, other, seventh);
}

void NewAI::RecordContact(const vec3& normal, IGSObject* other, int material, int seventh, int eighth) {
  NewAIData::ContactRecord& record = m_AIData->LastContact;
  record.seventh = seventh;
  record.material = material;
  record.eighth = eighth;
  record.other = other;
  record.cleared = 0;
  record.normal = normal;
  // The ground branch of OnODECollision measures the age of the contact from this stamp.
  record.time = static_cast<float>(GetTime());
}

void NewAI::PlayFallSound(const vec3& position, float strength, IControlObject* other, int seventh) {
  if (seventh == 3 || static_cast<IControlObject*>(this) == other || m_PlatformMount.platform) return;
  IOdeManagerBind* physics = OdeManagerBind();
  if (!physics || !HasPhysicsBind()) return;
  const float t = static_cast<float>(physics->GetPhysicsTime());
  // At most one sound a second. The time is stored when a sound plays, so weak contacts do not use
  // up the interval.
  if (!(t > m_FallSoundTime + 1.0f)) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const int part = bind->GetBodyAtPoint(position);
  if (part < 0) return;
  const float speed = bind->GetBodyPointVelocity(part, position).Length();
  // Both the contact strength and the speed of the struck part at that point must exceed the
  // limit, so a strong but slow contact stays silent.
  if (!(strength > kFallSoundStrength) || !(speed > kFallSoundStrength)) return;
  PlaySound3D(m_sFallSound.c_str(), position, -1.0f, 1.0f, 1.0f, 1.0f, 0);
  m_FallSoundTime = t;
}

// ---- room around a point ----

bool NewAI::IsStandSpaceFree(const vec3& p) {
  // Needs 180 units of free height above the point.
  if (StandTestHits(p, p + vec3(0.0f, 180.0f, 0.0f))) return false;
  // There must be ground within 100 units below. Starting 10 above lets a point lying exactly on
  // the floor still find it.
  if (!StandTestHits(p + vec3(0.0f, 10.0f, 0.0f), p + vec3(0.0f, -100.0f, 0.0f))) return false;
  const vec3 waist = p + vec3(0.0f, 20.0f, 0.0f);
  // Two diagonals and one straight line cross at waist height. The diagonals reach about 28 units
  // to each side and the straight one 20.
  for (const vec3& d : {vec3(1.0f, 0.0f, 1.0f), vec3(-1.0f, 0.0f, 1.0f), vec3(0.0f, 0.0f, -1.0f)})
    if (StandTestHits(waist - d * 20.0f, waist + d * 20.0f)) return false;
  return true;
}

// Returns true when the point is clear. Otherwise the first direction that hits decides the
// result, and out receives a point moved off that face.
bool NewAI::PushOutOfObstacles(const vec3& p, vec3* out) {
  for (const vec3& d : {vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 0.0f, -1.0f), vec3(1.0f, 0.0f, 0.0f), vec3(-1.0f, 0.0f, 0.0f)}) {
    vec3 end = p + d * 50.0f;
    SCollision hit;
    if (!PushTraceHits(p - d * 50.0f, end, hit)) continue;
    // The normal is flattened so that the push stays horizontal; the length test avoids dividing
    // by zero on a floor or ceiling face.
    vec3 n(hit.normal.x, 0.0f, hit.normal.z);
    if (n.Length() > 0.000001f) n.Normalize();
    // A trace that starts inside the obstacle meets the face it leaves by,
    // whose normal the world gives against the trace: off the face is
    // always towards the point.
    if (Dot(n, p - hit.position) < 0.0f) n = n * -1.0f;
    // Leaves 51 units to the face: with a wall 30 away the point moves 50 - 30 + 1 = 21 back from
    // it.
    if (out) *out = p + n * (50.0f - (end - p).Length() + 1.0f);
    return false;
  }
  return true;
}

// The cover test comes before the traces. False does not mean out was written: only the last check
// fills it, with a point 50 units above s.
bool NewAI::CanStandAtFightNode(const FightNode& node, const vec3& s, const vec3& from, vec3* out) {
  if (!node.IsBehindCoverEdge(s)) return false;
  const vec3 knee(0.0f, 40.0f, 0.0f);
  if (StandTestHits(from + knee, s + knee)) return false;
  if (StandTestHits(s, s + vec3(0.0f, 150.0f, 0.0f))) return false;
  return PushOutOfObstacles(s + vec3(0.0f, 50.0f, 0.0f), out);
}

// ---- fire ----

void NewAI::CheckStandingInFireAndSmoke() {
  if (!m_AIData) return;
  const float now = static_cast<float>(GetTime());
  // Looks again after more than a second; until then the flags keep their last answer.
  if (!(now - m_AIData->FireSmokeTime > 1.0f)) return;
  m_AIData->FireSmokeTime = now;
  bool& close = m_AIData->FireSmokeFlags[0];
  bool& around = m_AIData->FireSmokeFlags[1];
  close = around = false;
  ILevel* level = GetLevel();
  if (!level || !FireRecord()) return;
  const vec3 here = GetWorldPosition();
  for (IGSObject* object : level->FindObjectsInRadius(FireRecord(), here, kFireAroundRadius)) {
    auto* fire = dynamic_cast<FireEmitterCore*>(object);
    if (!fire || !fire->IsBurning() || IsCarriedBy(*fire, this)) continue;
    // A fire that does not harm the AI can still count as close but not as around. A harmful one
    // 300 away sets around alone, one 200 away sets both.
    if (!fire->DoesNotDamageAI()) around = true;
    if ((fire->GetWorldPosition() - here).Length() <= kFireCloseRadius) {
      close = true;
      // Nothing further on can change the close flag, so the search ends here.
      break;
    }
  }
}

// Unlike the timed check above, this also counts fires the body itself carries, and it searches on
// every call.
bool NewAI::IsFireNear(const vec3& position, float radius) const {
  ILevel* level = GetLevel();
  if (!level || !FireRecord()) return false;
  for (IGSObject* object : level->FindObjectsInRadius(FireRecord(), position, radius)) {
    const auto* fire = dynamic_cast<const FireEmitterCore*>(object);
    if (fire && fire->IsBurning()) return true;
  }
  return false;
}

void NewAI::SetExtinguishFire(bool enable) {
  bEnableExtinguishFire = enable;
  // Cancelled first, so enabling twice does not leave two timers. While timers are not running,
  // just the flag is stored.
  DisableCallMethod(&g_NewAIUpdateExtinguisherMethod);
  if (enable && m_TimersRunning) CallMethodEvery(&g_NewAIUpdateExtinguisherMethod, 1.5f, 1.5f);
}

void NewAI::UpdateExtinguisher() {
  ILevel* level = GetLevel();
  const CRTTI* actors = engine::rtti::FindClassByName("Actor");
  if (!level || !actors) return;
  const vec3 reach(kExtinguishReach, kExtinguishReach, kExtinguishReach);
  const vec3 here = GetWorldPosition();
  for (IGSObject* object : level->FindObjectsInExtents(actors, here - reach, here + reach)) {
    auto* actor = dynamic_cast<Actor*>(object);
    if (!actor || actor == this) continue;
    // A lamp that is not lit is left as it is; one that burns goes out.
    const auto* prop = dynamic_cast<const BrimelASP*>(actor);
    if (actor->IsInvObject() && prop && prop->IsLamp() && !actor->IsBurning()) continue;
    // Flammability is taken just from actors that burn; the others keep theirs, though StopBurning
    // is called on them too.
    if (actor->IsBurning()) actor->m_fFlammability = 0.0f;
    actor->StopBurning();
  }
}

// ---- body locks and jumps ----

void NewAI::LockBody(bool lock) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  // All four switches move together, and off means locked.
  for (int kind : {0, 2, 3, 1}) bind->SetSwitch(kind, !lock);
}

void NewAI::JumpOver(IGSObject* target, float a, float b, float c) {
  // A jump in progress refuses a second one until JumpOverEnd clears the target.
  if (!m_AIData || m_Jump.target || !target) return;
  auto* place = dynamic_cast<IControlObject*>(target);
  if (!place) return;
  m_AIData->HitReactionsDisabled() = true;
  m_Jump.target = target;
  m_Jump.values[0] = a, m_Jump.values[1] = b, m_Jump.values[2] = c;
  m_Jump.start = GetWorldPosition();
  // Read before StopTrackingObject, which would otherwise have let go of it.
  m_Jump.tracked = GetTrackedObject();
  StopTrackingObject();
  vec3 direction = place->GetWorldPosition() - GetWorldPosition();
  direction.y = 0.0f;
  // A target straight above or below leaves almost no horizontal direction. It is then not
  // normalized, and the jump speed stays near zero.
  if (direction.Length() > 0.000001f) direction.Normalize();
  m_Jump.velocity = m_Jump.velocityCopy = direction * kJumpSpeed;
  ChangePhysicsType(0);
  SetActivityLock(2, 0);
}

void NewAI::JumpOverEnd() {
  // Without a jump in progress this does nothing, so an extra call cannot reset the physics type.
  if (!m_Jump.target) return;
  if (m_AIData) m_AIData->HitReactionsDisabled() = false;
  m_Jump.target = nullptr;
  ChangePhysicsType(kWalkerPhysicsType);
  // Set after the change of physics type so that the walker body receives the speed. PushBody
  // takes the same velocity in local space.
  OdePhysicsBind()->SetBodyLinearVelocity(0, m_Jump.velocity);
  PushBody(VectorWorldToLocal(m_Jump.velocity));
}

// ---- bushes ----

void NewAI::StartShakingBush(IModelObject* bush, const char* sound) {
  // The earlier bush is set to rest first; its shake would otherwise freeze at the last value,
  // since the member now points to the new one.
  if (m_ShakenBush) StopShakingBush(m_ShakenBush);
  m_ShakenBush = bush;
  if (bush) {
    float duration = 1.0f;
    if (sound && *sound) {
      duration = GetWaveDuration(sound);
      PlaySound3DAt(sound, false, 1.0f, -1.0f, vec3(), 1.0f);
      // A wave without a usable length counts as one second, which keeps the division below from
      // failing.
      if (!(duration > 0.0f)) duration = 1.0f;
    }
    m_BushShake = 1.0f;
    // Loss per tick of 0.1 seconds: a sound of 2 seconds loses 0.05 a tick and reaches zero after
    // 20.
    m_BushShakeLoss = 0.1f / duration;
    bush->SetMeshAttribute(2, vec4(1.0f, 1.0f, 1.0f, 1.0f));
  }
  DisableCallMethod(&g_NewAICallDecreaseShakingBushMethod);
  CallMethodEvery(&g_NewAICallDecreaseShakingBushMethod, 0.1f, 0.1f);
}

void NewAI::DecreaseShakingBush(IModelObject* bush) {
  if (!bush) return;
  // What rounding leaves after the last tick is no shake.
  m_BushShake -= m_BushShakeLoss;
  // Also catches negative values, so ticks that come after the end hold the shake at zero.
  if (m_BushShake < m_BushShakeLoss * 0.5f) m_BushShake = 0.0f;
  bush->SetMeshAttribute(2, vec4(m_BushShake, m_BushShake, m_BushShake, m_BushShake));
}

// Leaves the repeating timer and m_ShakenBush alone; later ticks simply keep the strength at zero.
void NewAI::StopShakingBush(IModelObject* bush) {
  if (!bush) return;
  m_BushShake = 0.0f;
  bush->SetMeshAttribute(2, vec4(0.0f, 0.0f, 0.0f, 0.0f));
}

// ---- senses and shape ----

bool NewAI::CanSeeThroughLeavesNow() const {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  const auto* player = dynamic_cast<const IControlObject*>(module ? module->GetPlayer() : nullptr);
  if (!player) return bCanSeeThroughLeaves;
  const vec3 d = player->GetWorldPosition() - GetWorldPosition();
  // Compares squared distances: nearer than 500 units to the player, leaves do not block the view
  // whatever the flag says. Without a player the flag decides alone.
  return d.x * d.x + d.y * d.y + d.z * d.z < 250000.0f || bCanSeeThroughLeaves;
}

void NewAI::SetStandardExtents() { SetExtents(vec3(-100.0f, -100.0f, -100.0f), vec3(100.0f, 200.0f, 100.0f)); }
