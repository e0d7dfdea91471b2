/*
 * Runs an explosion as a small state machine on the script scheduler. StartBlast gathers and sorts
 * the targets, picks the blockers and line origins, guards the objects it holds pointers to, and
 * schedules ExplosionFrame. That method takes the next slice of targets, rates them by line tests,
 * deals the damage and reschedules itself until m_Processed covers both lists. Objects may die
 * between frames, so OnGuardedObjectDestroy nulls their pointers and later steps test for null.
 * The derived blast supplies the target filter and the actual damage call.
 */
#include "games/RoriRUR/Game/World/ExplosionDamager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/physics/collision_world.h"

CRTTIGameScript<ExplosionDamager> ExplosionDamager::s_RTTI("ExplosionDamager", ExplosionDamager::kClassId,
                                                           &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<ExplosionDamagerBlast> ExplosionDamagerBlast::s_RTTI("ExplosionDamagerBlast",
                                                                     ExplosionDamagerBlast::kClassId, &NoRTTIFields,
                                                                     &ExplosionDamager::s_RTTI);

namespace {

// The handle under which ExplosionFrame is scheduled; cancelling a pending call needs this same
// handle.
const CRTTIVoidMethod g_ExplosionFrameMethod(&ExplosionDamager::s_RTTI, "ExplosionFrame",
                                             &ScriptMethod<ExplosionDamager, &ExplosionDamager::ExplosionFrame>);

constexpr uint32_t kLineTraceFlags = kTraceControlObjects | kTraceStatic;
constexpr uint8_t kLineKind = 0;
// Blockers that a blast sees through: small enough to be a crate.
constexpr float kBlockerSmallSide = 55.0f;
constexpr float kBlockerLongSide = 100.0f;

// Clamping the point into the box gives the box's nearest point, so a point inside has distance 0.
float DistanceToBox(const vec3& point, const vec3& lo, const vec3& hi) {
  const vec3 nearest(std::clamp(point.x, lo.x, hi.x), std::clamp(point.y, lo.y, hi.y),
                     std::clamp(point.z, lo.z, hi.z));
  return (point - nearest).Length();
}

// The fallback covers two points that coincide, where dividing by the length would give no
// direction.
vec3 UnitOr(const vec3& v, const vec3& fallback) {
  const float length = v.Length();
  return length > 0.0f ? v * (1.0f / length) : fallback;
}

// Sorting the sides makes the test independent of how the model is laid out: 40 by 90 by 50 fits,
// while 60 by 60 by 40 does not, as its middle side is over 55.
bool FitsSmallBlocker(const vec3& lo, const vec3& hi) {
  std::array<float, 3> sides = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
  std::sort(sides.begin(), sides.end());
  return sides[0] <= kBlockerSmallSide && sides[1] <= kBlockerSmallSide && sides[2] <= kBlockerLongSide;
}

}  // namespace

ExplosionDamager::~ExplosionDamager() = default;

void ExplosionDamager::OnCreate() {
  GameObject::OnCreate();
  m_Created = true;
}

// After this the script manager can report the object's destruction to OnGuardedObjectDestroy.
// Null is ignored, so callers may pass pointers that were already cleared.
void ExplosionDamager::Guard(IGSObject* object) {
  if (CKelvoScriptManager* scripts = ::GetScriptManager(); scripts && object) scripts->AddGuardedPair(object, this);
}

void ExplosionDamager::Unguard(IGSObject* object) {
  if (CKelvoScriptManager* scripts = ::GetScriptManager(); scripts && object) scripts->RemoveGuardedPair(object, this);
}

void ExplosionDamager::DropGuards() {
  for (const std::vector<STarget>* list : {&m_Near, &m_Far}) {
    for (const STarget& record : *list) Unguard(record.target);
  }
  for (ModelObject* blocker : m_Blockers) Unguard(blocker);
  for (IControlObject* blocker : m_OriginBlockers) Unguard(dynamic_cast<IGSObject*>(blocker));
}

// Entries are nulled, not erased. Erasing would shift the targets that m_Processed counts through,
// break the pairing of m_OriginBlockers with m_Origins, and spoil the record pointers held by the
// hits of the current frame.
void ExplosionDamager::OnGuardedObjectDestroy(IGSObject* object) {
  for (std::vector<STarget>* list : {&m_Near, &m_Far}) {
    for (STarget& record : *list) {
      if (record.target && static_cast<IGSObject*>(record.target) == object) record.target = nullptr;
    }
  }
  for (ModelObject*& blocker : m_Blockers) {
    if (blocker && static_cast<IGSObject*>(blocker) == object) blocker = nullptr;
  }
  for (IControlObject*& blocker : m_OriginBlockers) {
    if (blocker && dynamic_cast<IGSObject*>(blocker) == object) blocker = nullptr;
  }
  GameObject::OnGuardedObjectDestroy(object);
}

void ExplosionDamager::DeleteSelf() {
  // The pending call goes first, so that no frame is scheduled for an object on its way out.
  DisableCallMethod(&g_ExplosionFrameMethod);
  if (g_pObjectManager) g_pObjectManager->DeleteObject(this);
}

// Can be called again on the same object: guards and the pending frame of the previous blast are
// dropped before the lists that name them are cleared. With no target in range the damager deletes
// itself here, so a caller must not count on it afterwards.
void ExplosionDamager::StartBlast(const vec3& position, float damage, float radius, float impulse,
                                  float physicsRatio, float originHeight, float originRadius) {
  ActivateOnModule();
  DropGuards();
  DisableCallMethod(&g_ExplosionFrameMethod);
  m_SimpleObjects.clear(), m_Near.clear(), m_Far.clear(), m_Blockers.clear();
  m_Origins.clear(), m_OriginBlockers.clear();
  m_Damage = damage, m_Radius = radius, m_Impulse = impulse, m_PhysicsStrength = 2.0f * physicsRatio;
  m_Centre = position;
  m_BoxMin = position - vec3(radius, radius, radius);
  m_BoxMax = position + vec3(radius, radius, radius);
  m_Processed = 0;

  CollectTargets();
  if (m_Near.empty() && m_Far.empty()) {
    DeleteSelf();
    return;
  }
  CollectBlockers();
  // Blockers lose their flags only while this code traces its own lines; they get them back before
  // any other code runs.
  SetBlockersTransparent(true);
  PlaceOrigins(originHeight, originRadius);
  SetBlockersTransparent(false);
  for (const std::vector<STarget>* list : {&m_Near, &m_Far}) {
    for (const STarget& record : *list) Guard(record.target);
  }
  for (ModelObject* blocker : m_Blockers) Guard(blocker);
  for (IControlObject* blocker : m_OriginBlockers) Guard(dynamic_cast<IGSObject*>(blocker));
  // No damage is dealt inside StartBlast; the first slice waits for the scheduled call.
  CallMethodIn(&g_ExplosionFrameMethod, 0.0f);
}

void ExplosionDamager::CollectTargets() {
  ILevel* level = GetLevel();
  if (!level) return;
  std::vector<ControlObject*> candidates;
  for (IGSObject* object : level->FindObjectsInExtents(&Actor::s_RTTI, m_BoxMin, m_BoxMax)) {
    candidates.push_back(dynamic_cast<ControlObject*>(object));
  }
  // The filter may null entries, and the cast above may give null too, so the loop below tests
  // each one.
  FilterTargets(candidates);
  std::vector<STarget> records;
  for (ControlObject* target : candidates) {
    STarget record;
    if (target && RateAtStart(target, record)) records.push_back(record);
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const STarget& a, const STarget& b) { return a.distance < b.distance; });
  // The split keeps the sorted order within both lists. With radius 400, a target at distance 100
  // rates 0.75 and is near, and one at 300 rates 0.25 and is far. In a net game the rating is
  // squared, so the near zone is smaller.
  for (const STarget& record : records) (record.intensity > kFalloffSplit ? m_Near : m_Far).push_back(record);
}

bool ExplosionDamager::RateAtStart(ControlObject* target, STarget& record) const {
  vec3 lo, hi;
  target->GetMeshExtentsInWorld(lo, hi);
  record.target = target;
  record.distance = DistanceToBox(m_Centre, lo, hi);
  record.intensity = (m_Radius - record.distance) / m_Radius;
  // Written as a negated comparison so that NaN fails as well: radius 0 with the centre inside the
  // box divides 0 by 0.
  if (!(record.intensity >= 0.0f)) return false;
  // Squaring has to follow the range test, since it would turn a negative rating positive.
  if (engine::Network().IsNetGame()) record.intensity *= record.intensity;
  record.minIntensity =
      target->IsActorSinglePhysics() ? static_cast<const ActorSinglePhysics*>(target)->GetMinBlastIntensity() : 0.0f;
  if (record.intensity < record.minIntensity) return false;
  record.height = hi.y - lo.y;
  // Kept for comparison in RateInFrame, which skips an actor whose value has changed since the
  // blast began.
  record.actorState = target->IsActor() ? static_cast<const Actor*>(target)->GetAcquired() : 0;
  return true;
}

void ExplosionDamager::CollectBlockers() {
  ILevel* level = GetLevel();
  if (!level) return;
  for (IGSObject* object : level->FindObjectsInExtents(&ModelObject::s_RTTI, m_BoxMin, m_BoxMax)) {
    auto* model = dynamic_cast<ModelObject*>(object);
    if (!model || !model->IsFlagSet(kBlockerFlags)) continue;
    vec3 lo, hi;
    // Local extents measure the model's own box, so a turned crate does not seem larger than it
    // is.
    model->GetMeshExtentsLocal(lo, hi);
    if (model->IsNewAI() || model->IsInvObject() || FitsSmallBlocker(lo, hi)) m_Blockers.push_back(model);
  }
}

// Calls come in pairs, true and then false. The first pass drops models whose flags are already
// off, because the second would otherwise switch on flags that other code had cleared.
void ExplosionDamager::SetBlockersTransparent(bool transparent) {
  for (ModelObject*& blocker : m_Blockers) {
    if (!blocker) continue;
    if (!transparent) {
      blocker->SetFlag(kBlockerFlags);
    } else if (blocker->IsFlagSet(kBlockerFlags)) {
      blocker->ClearFlag(kBlockerFlags);
    } else {
      // Something else took its flags since the blast began: it blocks no more.
      Unguard(blocker);
      blocker = nullptr;
    }
  }
  std::erase(m_Blockers, nullptr);
}

// The centre always goes in first, so m_Origins is never empty and RateInFrame never divides by
// zero. Three more points follow at 120 degree steps around it. Each push adds to both lists,
// because ClearLines looks up an origin's blocker by the same index.
void ExplosionDamager::PlaceOrigins(float originHeight, float originRadius) {
  m_Origins.push_back(m_Centre);
  m_OriginBlockers.push_back(nullptr);
  ILevel* level = GetLevel();
  for (int k = 0; k < 3; ++k) {
    const float angle = static_cast<float>(k) * 2.0943951f;
    const vec3 p = m_Centre + vec3(originRadius * std::cos(angle), originHeight, originRadius * std::sin(angle));
    const vec3 d = UnitOr(p - m_Centre, vec3(0.0f, 1.0f, 0.0f));
    vec3 origin = p;
    IControlObject* blocker = nullptr;
    // The trace runs 5 units past the point, so a wall just behind it also counts. For radius 30
    // and height 40 the point lies 50 away and the trace is 55 long; a hit at 20 puts the origin
    // at 15.
    vec3 end = p + d * kPullBack;
    SCollision hit;
    if (level && level->Raytrace(kLineKind, &hit, m_Centre, end, kLineTraceFlags, nullptr, kLineGroup, kLineFlags)) {
      origin = (hit.position - m_Centre).Length() <= kPullBack ? m_Centre : hit.position - d * kPullBack;
      blocker = hit.object;
    }
    // Origins that nearly coincide would count the same line twice. One that fell back to the
    // centre is dropped here.
    const bool taken = std::any_of(m_Origins.begin(), m_Origins.end(),
                                   [&](const vec3& o) { return (o - origin).Length() <= kPullBack; });
    if (taken) continue;
    m_Origins.push_back(origin);
    m_OriginBlockers.push_back(blocker);
  }
}

// Counts clear lines but stops at the number needed, so the share in RateInFrame cannot exceed 1.
// Targets within a fifth of the radius need a single clear line. The record's target must not be
// null, or it would match the centre's null blocker.
int ExplosionDamager::ClearLines(const STarget& record, const vec3& aim) const {
  const int origins = static_cast<int>(m_Origins.size());
  const int needed = kSingleLineShare * m_Radius >= record.distance ? 1 : origins;
  ILevel* level = GetLevel();
  int clear = 0;
  for (int i = 0; i < origins && clear < needed; ++i) {
    // The trace that placed this origin stopped at the target itself, so nothing stands between
    // them.
    if (m_OriginBlockers[static_cast<size_t>(i)] == record.target) {
      ++clear;
      continue;
    }
    vec3 end = aim;
    if (origins > 1) {
      const float h = record.height;
      // Spreads the lines over 90 percent of the target's height, so partial cover blocks only
      // some. With four origins and height 180 the offsets are -81, -27, 27 and 81.
      end.y = aim.y - 0.5f * kAimSpread * h + kAimSpread * h * static_cast<float>(i) / static_cast<float>(origins - 1);
    }
    const vec3& from = m_Origins[static_cast<size_t>(i)];
    if (!level || !level->Raytest(kLineKind, from, end, kLineTraceFlags, record.target, kLineGroup, kLineFlags)) {
      ++clear;
    }
  }
  return clear;
}

bool ExplosionDamager::RateInFrame(STarget& record, SHit& hit) {
  ControlObject* target = record.target;
  if (!target || !target->IsActiveOnModule()) return false;
  if (target->IsActor() && static_cast<const Actor*>(target)->GetAcquired() != record.actorState) return false;
  vec3 lo, hi;
  target->GetMeshExtentsInWorld(lo, hi);
  const vec3 q = (lo + hi) * 0.5f;
  const vec3 d = UnitOr(q - m_Centre, vec3(0.0f, 1.0f, 0.0f));
  // The aim stops 5 units short of the box's middle on the blast's side, or falls back to the
  // centre when the two are closer than that.
  const vec3 aim = (q - m_Centre).Length() > kPullBack ? q - d * kPullBack : m_Centre;
  const int needed = kSingleLineShare * m_Radius >= record.distance ? 1 : static_cast<int>(m_Origins.size());
  // The needed count must follow the same rule as in ClearLines. A rating of 0.6 with 2 of 4 lines
  // clear gives 0.3, which at damage 100 means 30.
  const float exposure = record.intensity * static_cast<float>(ClearLines(record, aim)) / static_cast<float>(needed);
  // With a minimum of 0 this also rejects a target with no clear line. Hits worth 1 point or less
  // are dropped.
  if (exposure <= record.minIntensity || exposure * m_Damage <= 1.0f) return false;
  float strength = m_PhysicsStrength;
  // In a weak hit, a single-physics actor with physics type 0 and no active clothes still takes
  // damage, but with physics strength 0.
  if (exposure < kFalloffSplit) {
    const bool single = target->IsActorSinglePhysics();
    const bool moves = !single || target->GetPhysicsType() != 0 ||
                       static_cast<const ActorSinglePhysics*>(target)->CountActiveClothes() > 0;
    if (!moves) strength = 0.0f;
  }
  // Points into m_Near or m_Far, so those lists must not grow or shrink until the hits are dealt.
  hit.record = &record;
  hit.damage = exposure * m_Damage;
  hit.point = aim + vec3(RandomFloatInRange(-kHitJitter, kHitJitter), RandomFloatInRange(-kHitJitter, kHitJitter),
                         RandomFloatInRange(-kHitJitter, kHitJitter));
  hit.direction = d;
  hit.impulse = d * (exposure * m_Impulse);
  hit.physicsStrength = strength;
  return true;
}

void ExplosionDamager::ExplosionFrame() {
  const float dt = GetTimeDelta();
  // No time has passed, so the blast waits without using up any targets.
  if (!(dt > 0.0f)) {
    CallMethodIn(&g_ExplosionFrameMethod, 0.0f);
    return;
  }
  const int nearCount = static_cast<int>(m_Near.size());
  const bool nearTurn = m_Processed < nearCount;
  std::vector<STarget>& list = nearTurn ? m_Near : m_Far;
  const int first = nearTurn ? m_Processed : m_Processed - nearCount;
  const float spread = nearTurn ? kNearSpread : kFarSpread;
  const int left = static_cast<int>(list.size()) - first;
  // The slice is the list's share of the elapsed time plus one, so even a tiny step advances.
  // Twelve near targets at 0.03 s give 1.8, cut to 1, plus 1, so 2. A long frame counts as 0.04 s,
  // which makes 3 at most and keeps a stutter from dealing everything at once.
  const int n = std::min(left, static_cast<int>(std::min(dt, kFrameTimeCap) * static_cast<float>(list.size()) / spread) + 1);
  m_Processed += std::max(n, 0);

  // The whole slice is rated before any damage is dealt. Blockers are solid again by the time
  // DamageTarget runs other code, and a death in this slice does not alter the ratings of the
  // rest.
  SetBlockersTransparent(true);
  m_Hits.clear();
  for (int i = first; i < first + n; ++i) {
    SHit hit;
    if (RateInFrame(list[static_cast<size_t>(i)], hit)) m_Hits.push_back(hit);
  }
  SetBlockersTransparent(false);
  for (const SHit& hit : m_Hits) {
    // An earlier hit of this frame may have destroyed it.
    if (ControlObject* target = hit.record->target) {
      BeginTargetDamage();
      DamageTarget(hit.damage, hit.direction, hit.impulse, target, hit.physicsStrength, m_Centre);
      EndTargetDamage();
    }
  }
  m_Hits.clear();

  if (m_Processed >= static_cast<int>(m_Near.size() + m_Far.size())) {
    // The guards are found through the lists, so they are dropped before the lists are emptied.
    DropGuards();
    m_Near.clear(), m_Far.clear(), m_Blockers.clear(), m_OriginBlockers.clear();
    DeleteSelf();
    return;
  }
  CallMethodIn(&g_ExplosionFrameMethod, 0.0f);
}

// ---- the level explosions' damager ----

void ExplosionDamagerBlast::Explode(GameObject* weapon, float damage, float radius, float physicsRatio,
                                    const vec3& position, float originHeight, float originRadius, int damageType,
                                    IGSObject* instigator, bool keepWeaponOut) {
  // The old pair is released before the pointers are overwritten, since afterwards nothing would
  // name it.
  Unguard(m_Weapon);
  Unguard(m_Instigator);
  m_Weapon = weapon;
  m_Instigator = instigator;
  m_DamageType = damageType;
  m_KeepWeaponOut = keepWeaponOut;
  Guard(m_Weapon);
  Guard(m_Instigator);
  StartBlast(position, damage, radius, 0.0f, physicsRatio, originHeight, originRadius);
}

void ExplosionDamagerBlast::DamageTarget(float damage, const vec3& direction, const vec3& impulse,
                                         IControlObject* target, float physicsStrength, const vec3& centre) {
  (void)impulse;
  // The weapon may have been destroyed since the bang, in which case null is passed. The impulse
  // is left out; Explode starts the blast with 0 for it.
  target->TakeDamage(damage, physicsStrength, m_Weapon, centre, direction, -1, m_DamageType);
}

void ExplosionDamagerBlast::FilterTargets(std::vector<ControlObject*>& list) {
  for (ControlObject*& entry : list) {
    IGSObject* object = entry;
    // The instigator is always left out, the weapon only when the caller asked for it. Nulling
    // keeps the list's length while CollectTargets walks past the gaps.
    if (object && (object == m_Instigator || (m_KeepWeaponOut && object == static_cast<IGSObject*>(m_Weapon)))) {
      entry = nullptr;
    }
  }
}

void ExplosionDamagerBlast::OnGuardedObjectDestroy(IGSObject* object) {
  if (object && object == static_cast<IGSObject*>(m_Weapon)) m_Weapon = nullptr;
  if (object && object == m_Instigator) m_Instigator = nullptr;
  // The same object may also be a target or blocker, so the base clears its own lists too.
  ExplosionDamager::OnGuardedObjectDestroy(object);
}
