/*
 * Throws physics objects and trees about, either in timed steps or by handing a force to the
 * objects. The two impulse actions work alike: Execute resets the running state and makes the
 * first step at once, and the step books its successor through CallMethodIn and a file-level
 * method object until a count or an end time is reached. Steps look up the source position and the
 * objects in range afresh, so a moving source carries later steps with it. InstantPush keeps no
 * running state: it computes one force per object and passes it on with a duration.
 */
#include "scripting/LevelScript/Instants/PhysicsInstants.h"

#include <algorithm>
#include <vector>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Instants/ModuleInstants.h"

namespace {

// Stands in as the direction when two points coincide or a direction field is left at zero.
const vec3 kUp(0.0f, 1.0f, 0.0f);

// Returns the vector scaled to length 1, or the fallback when its length is 0.01 or less, which
// avoids dividing by nearly zero. (3, 0, 4) has length 5 and gives (0.6, 0, 0.8). The fallback is
// returned unscaled, so it must already have length 1.
vec3 DirectionOr(const vec3& vector, const vec3& fallback) {
  return Dot(vector, vector) > 0.0001f ? vector * (1.0f / vector.Length()) : fallback;
}

float RandomFraction() { return RandomFloat(1.0f); }

}  // namespace

// ---- InstantPhysicsImpulse ----

CRTTIGameScript<InstantPhysicsImpulse> InstantPhysicsImpulse::s_RTTI("InstantPhysicsImpulse",
                                                                     InstantPhysicsImpulse::kClassId,
                                                                     &InstantPhysicsImpulse::RegisterFields,
                                                                     &InstantAction::s_RTTI);
// Defined after s_RTTI on purpose of order: statics in one source file are initialized from top to
// bottom, so the class object exists before this method refers to it.
const CRTTIVoidMethod g_InstantPhysicsImpulseApplyOneImpulseMethod(
    &InstantPhysicsImpulse::s_RTTI, "ApplyOneImpulse",
    &ScriptMethod<InstantPhysicsImpulse, &InstantPhysicsImpulse::ApplyOneImpulse>);

void InstantPhysicsImpulse::RegisterFields() {
  RTTIFields<InstantPhysicsImpulse> fields(s_RTTI);
  using Self = InstantPhysicsImpulse;
  fields.Value<CRTTIFieldFloat>(&Self::fExtractionHalfBoxSide, "fExtractionHalfBoxSide", "f:EDIT;e:EDIT;");
  fields.EnumValue(&Self::eType, "eType", "f:EDIT;e:COMBO;",
                   {{RADIAL, "EPhysicsImpulseType::RADIAL", ""}, {PARALLEL, "EPhysicsImpulseType::PARALLEL", ""}});
  fields.Pointer<ControlObject>(&Self::cSourceObject, ControlObject::s_RTTI, "cSourceObject", "f:EDIT;e:BROWSE_OBJECT;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointers<qrv::vector<ActorSinglePhysics*>, ActorSinglePhysics>(
      &Self::m_aExcludedObjects, ActorSinglePhysics::s_RTTI, "m_aExcludedObjects", "f:EDIT;E:EXPANDABLE|BROWSE_OBJECT;");
  fields.Value<CRTTIFieldFloat>(&Self::fDirX, "fDirX", "f:EDIT;e:EDIT;");
  fields.Value<CRTTIFieldFloat>(&Self::fDirY, "fDirY", "f:EDIT;e:EDIT;");
  fields.Value<CRTTIFieldFloat>(&Self::fDirZ, "fDirZ", "f:EDIT;e:EDIT;");
  fields.Value<CRTTIFieldFloat>(&Self::fForce, "fForce", "f:EDIT;e:EDIT;");
  fields.Value<CRTTIFieldFloat>(&Self::fForceRandomValueDev, "fForceRandomValueDev", "f:EDIT;e:EDIT;");
  instant_fields::Flag(fields, &Self::bForceIsMassDependent, "bForceIsMassDependent", "f:EDIT;e:EDIT;");
  fields.Value<CRTTIFieldFloat>(&Self::fDamage, "fDamage", "f:EDIT;e:EDIT;");
  fields.Value<CRTTIFieldFloat>(&Self::fImpulsesInterval, "fImpulsesInterval", "f:EDIT;e:EDIT;");
  fields.Value<CRTTIFieldInt>(&Self::iImpulses, "iImpulses", "f:EDIT;e:EDIT;");
}

// Starts a series from zero. The negated comparison also turns away a box side that is not a
// number, which a plain "<= 0" would let through.
void InstantPhysicsImpulse::Execute() {
  if (!cSourceObject || !(fExtractionHalfBoxSide > 0.0f) || iImpulses <= 0) return;
  // Without this reset a second run would carry on from the old count: after a series of three,
  // m_Given would go to 4 and the new series would stop after one blow.
  m_Given = 0;
  ApplyOneImpulse();
}

// Excluded objects are matched by address.
bool InstantPhysicsImpulse::IsHit(const ActorSinglePhysics& object) const {
  if (std::find(m_aExcludedObjects.begin(), m_aExcludedObjects.end(), &object) != m_aExcludedObjects.end()) return false;
  // A weapon in someone's hands moves with them, not with the blast.
  const auto* weapon = dynamic_cast<const Weapon*>(&object);
  return !weapon || !weapon->GetHolder();
}

// Damages the object, makes sure it has physics, then applies the impulse. The damage comes before
// the body test, so an object that ends up without a body is still hurt.
void InstantPhysicsImpulse::Blow(ActorSinglePhysics& object, const vec3& source, const vec3& parallel) {
  object.ApplyDamage(fDamage);
  const bool wakeUp = object.m_bWakeUpEnabled;
  // The flag is raised just for CreatePhysics and then put back, so a blow does not change the
  // object's own wake-up setting.
  object.SetWakeUpEnabled(true);
  object.CreatePhysics(true);
  object.SetWakeUpEnabled(wakeUp);
  // Asked only after CreatePhysics, because the bind may not have existed before that call.
  IOdePhysicsBind* bind = object.HasPhysicsBind() ? object.OdePhysicsBind() : nullptr;
  if (!bind || !bind->HasBody(0)) return;
  float force = bForceIsMassDependent ? bind->GetMass() * fForce : fForce;
  // Spreads the radial force evenly about its base value. With a deviation of 0.2, a fraction of
  // 0.75 gives 1 + 0.2 * 0.5 = 1.1 times the force, and the limits are 0.8 and 1.2.
  if (fForceRandomValueDev != 0.0f) force *= 1.0f + fForceRandomValueDev * (2.0f * RandomFraction() - 1.0f);
  vec3 impulse;
  if (eType == RADIAL) impulse = DirectionOr(object.GetWorldPosition() - source, kUp) * force;
  // This vector arrives ready with fForce in it, so the mass and the random spread worked out
  // above affect radial blows only.
  if (eType == PARALLEL) impulse = parallel;
  if (Dot(impulse, impulse) <= 0.1f) return;
  // Off the centre by a few centimetres, so that the objects also tumble.
  for (int i = 0; i < 3; ++i) RandomFraction();
  // One draw serves all three axes, so the point shifts along a diagonal: a fraction of 0.8 gives
  // an offset of 3 on each axis. The three draws before it are discarded.
  const float offset = 10.0f * RandomFraction() - 5.0f;
  const vec3 at = bind->GetBodyPosition(0) + vec3(offset, offset, offset);
  bind->AddBodyImpulseAtPoint(0, impulse, at);
}

// Strikes everything in a box around the source and books the next blow. Source and level are
// tested again here because later blows arrive from the scheduler, not from Execute; a failed test
// ends the series, since nothing more is booked.
void InstantPhysicsImpulse::ApplyOneImpulse() {
  ILevel* level = GetLevel();
  if (!cSourceObject || !level) return;
  const vec3 source = cSourceObject->GetWorldPosition();
  // The box is wider than the field says by about the square root of two: 500 becomes roughly 707
  // in each direction from the source.
  const float h = fExtractionHalfBoxSide * 1.4142f;
  const vec3 half(h, h, h);
  const vec3 parallel = DirectionOr(vec3(fDirX, fDirY, fDirZ), kUp) * fForce;
  for (IGSObject* found : level->FindObjectsInExtents(&ActorSinglePhysics::s_RTTI, source - half, source + half)) {
    auto* object = dynamic_cast<ActorSinglePhysics*>(found);
    if (object && IsHit(*object)) Blow(*object, source, parallel);
  }
  // Counting before comparing makes the total exact. With iImpulses at 3 the count reaches 1 and
  // 2, which book another blow, and then 3, which does not.
  if (++m_Given < iImpulses) CallMethodIn(&g_InstantPhysicsImpulseApplyOneImpulseMethod, fImpulsesInterval);
}

// ---- InstantPhysicsTreeImpulse ----

CRTTIGameScript<InstantPhysicsTreeImpulse> InstantPhysicsTreeImpulse::s_RTTI("InstantPhysicsTreeImpulse",
                                                                             InstantPhysicsTreeImpulse::kClassId,
                                                                             &InstantPhysicsTreeImpulse::RegisterFields,
                                                                             &InstantAction::s_RTTI);
const CRTTIVoidMethod g_InstantPhysicsTreeImpulseApplyMethod(
    &InstantPhysicsTreeImpulse::s_RTTI, "ApplyImpulse",
    &ScriptMethod<InstantPhysicsTreeImpulse, &InstantPhysicsTreeImpulse::ApplyImpulse>);

void InstantPhysicsTreeImpulse::RegisterFields() {
  RTTIFields<InstantPhysicsTreeImpulse> fields(s_RTTI);
  using Self = InstantPhysicsTreeImpulse;
  fields.Pointer<ControlObject>(&Self::pSourceObject, ControlObject::s_RTTI, "pSourceObject",
                                "f:EDIT;e:BROWSE_OBJECT;d:Impulse source - if NULL position of center of impulse must "
                                "be in vSourcePos;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldVec3>(&Self::vSourcePos, "vSourcePos",
                               "e:EXPANDABLE;f:EDIT;e:EDIT;d:Position of impulse source (in world coordinates);");
  fields.Value<CRTTIFieldVec3>(&Self::vDir, "vDir",
                               "e:EXPANDABLE;f:EDIT;e:EDIT;d:Direction of impulse in world coordinates - if NULL "
                               "direction will be calculated from distance of object to impulse source;");
  fields.Value<CRTTIFieldFloat>(&Self::fForce, "fForce", "f:EDIT;e:EDIT;d:Force given to trees - independent to damage;");
  fields.Value<CRTTIFieldFloat>(&Self::fRadius, "fRadius",
                                "f:EDIT;e:EDIT;d:Radius of sphere where trees will be simulated [cm];");
  fields.Value<CRTTIFieldFloat>(&Self::fImpulseDuration, "fImpulseDuration", "f:EDIT;e:EDIT;d:Duration of impulse [s];");
  fields.Value<CRTTIFieldFloat>(&Self::fDamage, "fDamage", "f:EDIT;e:EDIT;d:Damage given to trees - independent to force;");
}

// The exact world origin counts as "no position given", so a gust centred there needs a source
// object.
void InstantPhysicsTreeImpulse::Execute() {
  const bool atOrigin = vSourcePos.x == 0.0f && vSourcePos.y == 0.0f && vSourcePos.z == 0.0f;
  if (!pSourceObject && atOrigin) return;
  // The end time must be set before the first step, which compares the clock with it.
  m_EndTime = static_cast<float>(GetTime()) + fImpulseDuration;
  // True only during the direct call below. Scheduled steps find it false, which keeps the damage
  // to the first step.
  m_FirstRun = true;
  ApplyImpulse();
  m_FirstRun = false;
}

// One step: turn static trees near the centre live, collect the live ones, book the next step if
// time remains, and push each tree. A level without a suitable nature object ends the gust here.
void InstantPhysicsTreeImpulse::ApplyImpulse() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  auto* nature = dynamic_cast<INatureTreeActivation*>(module ? module->GetNature() : nullptr);
  if (!nature) return;
  const vec3 centre = pSourceObject ? pSourceObject->GetWorldPosition() : vSourcePos;
  // Done before the search so that trees made live in this step can be found by it.
  nature->ActivateSimpleObjectsInRadius(centre, false, this, fRadius);
  CRTTI* treeClass = FindGameClass(IPhysicsTreeImpulse::kClassName);
  constexpr float kUnbounded = 3.4028235e38f;
  // The search area is a square column, not a sphere: height is unlimited and the corners reach
  // beyond fRadius. With a radius of 100, a live tree 90 away on both x and z is about 127 from
  // the centre and still included.
  const std::vector<IGSObject*> trees =
      treeClass ? module->FindObjectsInExtents(treeClass, vec3(centre.x - fRadius, -kUnbounded, centre.z - fRadius),
                                               vec3(centre.x + fRadius, kUnbounded, centre.z + fRadius))
                : std::vector<IGSObject*>();
  // Stays true when the end time has passed. With a duration of 0 the first step is already the
  // last, so trees take damage but their cloth force is set to zero.
  bool final = true;
  if (static_cast<float>(GetTime()) < m_EndTime) {
    CallMethodIn(&g_InstantPhysicsTreeImpulseApplyMethod, kStep);
    final = false;
  }
  for (IGSObject* found : trees) {
    auto* tree = dynamic_cast<Actor*>(found);
    auto* bending = dynamic_cast<IPhysicsTreeImpulse*>(found);
    if (tree && bending) PushTree(*tree, *bending, centre, final);
  }
}

// Pushes one tree by whichever means it offers: an impulse on a simulated trunk, or a start of its
// simulation, plus a force on its cloth parts.
void InstantPhysicsTreeImpulse::PushTree(Actor& tree, IPhysicsTreeImpulse& bending, const vec3& centre, bool final) {
  if (m_FirstRun) tree.ApplyDamage(fDamage);
  vec3 direction = vDir;
  if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) {
    const vec3 at = tree.GetWorldPosition();
    // A zero vDir means away from the centre, level with the ground. From a centre at the origin,
    // a tree at (30, 50, 40) gives (30, 0, 40), which becomes (0.6, 0, 0.8).
    direction = vec3(at.x - centre.x, 0.0f, at.z - centre.z);
  }
  // A tree standing right on the centre keeps its near-zero direction and so gets practically no
  // push.
  if (direction.Length() > 1e-6f) direction = direction * (1.0f / direction.Length());
  vec3 low;
  vec3 high;
  tree.GetMeshExtentsInWorld(low, high);
  // The middle of the mesh box at its highest point; pushing there rather than at the root gives
  // the force leverage to tip the trunk.
  const vec3 top((low.x + high.x) * 0.5f, high.y, (low.z + high.z) * 0.5f);
  IOdePhysicsBind* bind = tree.HasPhysicsBind() ? tree.OdePhysicsBind() : nullptr;
  if (tree.GetWorkingPhysicsType() == IPhysicsTreeImpulse::kTrunkSimulated && bind && bind->HasBody(0)) {
    // Multiplying by the mass gives heavy and light trunks the same change of speed. This branch
    // does not look at final, so the last step pushes too.
    bind->AddBodyImpulseAtPoint(0, direction * fForce * bind->GetMass(), top);
  } else if (!final && !bending.IsSimulationStarted()) {
    // A tree started here gets no trunk impulse in the same step, and the last step starts none.
    bending.StartSimulation(true);
  }
  if (bending.HasActiveClothPart()) bending.SetClothForce(final ? vec3(0.0f, 0.0f, 0.0f) : direction * fForce);
}

// ---- InstantPush ----

CRTTIGameScript<InstantPush> InstantPush::s_RTTI("InstantPush", InstantPush::kClassId, &InstantPush::RegisterFields,
                                                 &InstantAction::s_RTTI);

void InstantPush::RegisterFields() {
  RTTIFields<InstantPush> fields(s_RTTI);
  fields.Pointers<qrv::vector<Actor*>, Actor>(&InstantPush::m_acObjectsToPush, Actor::s_RTTI, "m_acObjectsToPush",
                                              "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
  fields.EnumValue(&InstantPush::m_eMode, "m_eMode", "f:EDIT;e:COMBO;",
                   {{WORLD_DIR, "EPushMode::WORLD_DIR", ""},
                    {LOCAL_DIR, "EPushMode::LOCAL_DIR", ""},
                    {OBJECT_IS_TARGET, "EPushMode::OBJECT_IS_TARGET", ""}});
  fields.Value<CRTTIFieldFloat>(&InstantPush::fDuration, "fDuration", "f:EDIT;e:EDIT;d:Duration of force effect [s];");
  fields.Value<CRTTIFieldFloat>(&InstantPush::m_fDirX, "m_fDirX", "f:EDIT;e:EDIT;");
  fields.Value<CRTTIFieldFloat>(&InstantPush::m_fDirY, "m_fDirY", "f:EDIT;e:EDIT;");
  fields.Value<CRTTIFieldFloat>(&InstantPush::m_fDirZ, "m_fDirZ", "f:EDIT;e:EDIT;");
  fields.Pointer<ControlObject>(&InstantPush::m_cTargetObject, ControlObject::s_RTTI, "m_cTargetObject",
                                "f:EDIT;e:BROWSE_OBJECT;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldFloat>(&InstantPush::m_fForce, "m_fForce", "f:EDIT;e:EDIT;");
}

// World and local directions are not normalized, so their length scales the force: (0, 0, 2) with
// 300000 gives 600000. Towards a target only m_fForce counts, the direction fields are ignored,
// and a target at the object's own position pushes it upwards.
vec3 InstantPush::ForceOn(const Actor& object) const {
  const vec3 direction(m_fDirX, m_fDirY, m_fDirZ);
  switch (m_eMode) {
    case WORLD_DIR:
      return direction * m_fForce;
    case LOCAL_DIR:
      return object.VectorLocalToWorld(direction) * m_fForce;
    case OBJECT_IS_TARGET:
      if (!m_cTargetObject) return vec3();
      return DirectionOr(m_cTargetObject->GetWorldPosition() - object.GetWorldPosition(), kUp) * m_fForce;
    default:
      return vec3();
  }
}

// Null entries and actors that are not IPushable both fail the cast and are skipped.
void InstantPush::Execute() {
  for (Actor* object : m_acObjectsToPush) {
    auto* pushable = dynamic_cast<IPushable*>(object);
    if (!pushable) continue;
    if (object->HasPhysicsBind() && object->OdePhysicsBind()->GetState() == 1) pushable->Wake();
    // The force is worked out once, at this moment. In LOCAL_DIR mode an object that turns during
    // fDuration is not given a new vector from here.
    pushable->SetPush(ForceOn(*object), fDuration);
  }
}
