/*
 * Turns a level object into one simulated rigid body and takes it from placed scenery through
 * pushes, blows and carrying to its break. Placement decides whether it may wake; the body is
 * built at once when it starts live, or later when a push or blast calls for it. Then the physics
 * step drives it: the pre-step applies the push and starts a due break, contacts deal damage, and
 * the post-update applies joint breaks and stored velocities. These callbacks meet through state
 * left on the object, such as push time, break flags and the next damage time.
 */
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"

#include <cmath>
#include <cstdio>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Actors/MaterialType.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/host_readiness.h"
#include "scripting/LevelScript/Action.h"

// Defined ahead of the method objects further down, which take its address: within one source file
// statics are constructed in order of definition, so the class description exists before they
// refer to it.
CRTTIGameScript<ActorSinglePhysics> ActorSinglePhysics::s_RTTI("ActorSinglePhysics", ActorSinglePhysics::kClassId,
                                                               &ActorSinglePhysics::RegisterFields, &Actor::s_RTTI);

namespace {

using ASP = ActorSinglePhysics;

// The member is a template argument, so each use names its field at compile time. Bools registered
// through here also get the Compress setting; m_bEnableOnStart and m_bWakeUpEnabled are registered
// directly and do without it.
template <bool ASP::*Member>
void AspBool(RTTIFields<ASP>& fields, const char* name, const char* descriptor) {
  fields.Value<CRTTIFieldBool>(Member, name, descriptor).template Compress<bool>(4, false, true, 2, "bool");
}

void RegisterJointFields(RTTIFields<ASP>& fields) {
  // The numbers must stay equal to the enum's values in the header, since value and label are
  // paired by hand. Adding a joint type means changing both places.
  fields.EnumValue<EODESingleJointType>(&ASP::m_eJointType, "m_eJointType", "f:EDIT;e:COMBO;c:JOINT;",
                                        {{0, "EODESingleJointType::NONE", ""},
                                         {1, "EODESingleJointType::DIGIN", ""},
                                         {2, "EODESingleJointType::BALL", ""},
                                         {3, "EODESingleJointType::HINGE", ""},
                                         {4, "EODESingleJointType::SLIDER", ""},
                                         {5, "EODESingleJointType::FIXED", ""},
                                         {6, "EODESingleJointType::UNIVERSAL", ""}});
  fields.EnumValue<EODESingleJointPos>(&ASP::m_eJointPos, "m_eJointPos", "f:EDIT;e:COMBO;c:JOINT;",
                                       {{0, "EODESingleJointPos::MESH_BASE", ""},
                                        {1, "EODESingleJointPos::LEFT", ""},
                                        {2, "EODESingleJointPos::RIGHT", ""},
                                        {3, "EODESingleJointPos::TOP", ""},
                                        {4, "EODESingleJointPos::BOTTOM", ""},
                                        {5, "EODESingleJointPos::FRONT", ""},
                                        {6, "EODESingleJointPos::BACK", ""},
                                        {7, "EODESingleJointPos::CENTER", ""}});
  // Counted in half extents from the point m_eJointPos picks, not from the mesh's centre;
  // ApplyJoint does the sum.
  fields.Value<CRTTIFieldVec3>(&ASP::vJointPosNormalizedShift, "vJointPosNormalizedShift",
                               "f:EDIT;e:ADVANCED;c:JOINT;d:Normalized joint position shift (-1,-1,-1)..(1,1,1);");
  fields.EnumValue<EODESingleJointAxis>(&ASP::m_eJointAxis, "m_eJointAxis", "f:EDIT;e:COMBO;c:JOINT;",
                                        {{0, "EODESingleJointAxis::X", ""},
                                         {1, "EODESingleJointAxis::Y", ""},
                                         {2, "EODESingleJointAxis::Z", ""}});
  // The defaults of minus and plus 100000000 leave the joint in practice without limits. Both
  // values reach the binding in the unit given here, with no conversion on the way.
  fields.Value<CRTTIFieldFloat>(&ASP::m_fJointLowLimit, "m_fJointLowLimit", "f:EDIT;c:JOINT;d:Low limit (cm or deg);");
  fields.Value<CRTTIFieldFloat>(&ASP::m_fJointHighLimit, "m_fJointHighLimit",
                                "f:EDIT;c:JOINT;d:High limit (cm or deg);");
  // Compared with fHealth after each physics update. The default of -1 stays below a health of
  // zero or more, so such a joint holds.
  fields.Value<CRTTIFieldFloat>(&ASP::m_fJointBreakHealth, "m_fJointBreakHealth",
                                "f:EDIT;c:JOINT;d:Joint breaks when health is below (-1 unbreakable);");
  fields.Value<CRTTIFieldFloat>(&ASP::m_fJointSpringyness, "m_fJointSpringyness",
                                "f:EDIT;e:ADVANCED;c:JOINT;d:Larger is less springy (min 0);");
  fields.Value<CRTTIFieldFloat>(&ASP::m_fJointMotorVelocity, "m_fJointMotorVelocity",
                                "f:EDIT;e:ADVANCED;c:JOINT;d:Linear or angular motor velocity;");
  fields.Value<CRTTIFieldFloat>(&ASP::m_fJointMotorForce, "m_fJointMotorForce",
                                "f:EDIT;e:ADVANCED;c:JOINT;d:Motor force (min 0);");
}

void RegisterBehaviourFields(RTTIFields<ASP>& fields) {
  CRTTI& actions = Action::s_RTTI;
  AspBool<&ASP::m_bCanBeCarried>(fields, "m_bCanBeCarried", "f:EDIT;c:ACTOR;d:Players may carry the object;");
  fields.Pointers<ActionList, Action>(&ASP::aOnCarryObject, actions, "aOnCarryObject",
                                      "f:EDIT;e:EXPANDABLE;c:PHYSICS;d:Actions run when player picks up the object;");
  fields.Pointers<ActionList, Action>(&ASP::aOnCarryStopObject, actions, "aOnCarryStopObject",
                                      "f:EDIT;e:EXPANDABLE;c:PHYSICS;d:Actions run when player throws the object away;");
  // Left null, no contact runs the actions below, not even one with the static world, which also
  // reports a null object.
  fields.Pointer<ControlObject>(&ASP::m_CollisionObj, ControlObject::s_RTTI, "m_CollisionObj",
                                "f:EDIT;e:BROWSE_OBJECT;c:PHYSICS;d:Object whose collisions run the actions below;");
  fields.Pointers<ActionList, Action>(&ASP::aOnCollisionWithObj, actions, "aOnCollisionWithObj",
                                      "f:EDIT;e:EXPANDABLE;c:PHYSICS;d:Actions run on collision with m_CollisionObj;");
  fields.Value<CRTTIFieldFloat>(&ASP::fCreateChunksForceMul, "fCreateChunksForceMul",
                                "f:EDIT;c:PHYSICS;d:Multiplier of the velocities handed to chunk pieces;");
  fields.Value<CRTTIFieldFloat>(&ASP::fCollisionDamageMinSpeed, "fCollisionDamageMinSpeed",
                                "f:EDIT;c:PHYSICS;d:Minimum own speed for collision damage;");
  fields.Value<CRTTIFieldFloat>(&ASP::fCollisionDamageInterval, "fCollisionDamageInterval",
                                "f:EDIT;c:PHYSICS;d:Minimum seconds between collision damages;");
  fields.Value<CRTTIFieldFloat>(&ASP::fCollisionDamage, "fCollisionDamage",
                                "f:EDIT;c:PHYSICS;d:Damage dealt to what it hits (0 disables);");
  fields.String<qrv::string, &ASP::sRollingSound>("sRollingSound", "f:EDIT;e:BROWSE_FILE;c:PHYSICS;p:sounds;");
  fields.String<qrv::string, &ASP::m_sDestroyFX>("m_sDestroyFX", "f:EDIT;c:PHYSICS;d:Destruction sequence effect;");
  fields.String<qrv::string, &ASP::m_sDestroySound>("m_sDestroySound", "f:EDIT;e:BROWSE_SOUND;c:PHYSICS;");
  AspBool<&ASP::m_DisappearAfterDestroy>(fields, "m_DisappearAfterDestroy", "f:EDIT;e:ADVANCED;c:PHYSICS;");
}

}  // namespace

void ActorSinglePhysics::RegisterFields() {
  RTTIFields<ActorSinglePhysics> fields(s_RTTI);
  fields.String<qrv::string, &ActorSinglePhysics::m_sPhysicsScript>("m_sPhysicsScript",
                                                                    "f:EDIT;e:BROWSE_FILE;c:PHYSICS;p:all;");
  // The values jump from 3 to 10 just as the enum does, so an entry's position in the list can't
  // stand in for its value.
  fields.EnumValue<EODESingleVolume>(&ActorSinglePhysics::m_eVolumeType, "m_eVolumeType", "f:EDIT;e:COMBO;c:PHYSICS;",
                                     {{0, "EODESingleVolume::SPHERE", ""},
                                      {1, "EODESingleVolume::BOX", ""},
                                      {2, "EODESingleVolume::CAPSULE", ""},
                                      {3, "EODESingleVolume::CYLINDER", ""},
                                      {10, "EODESingleVolume::HAT", ""},
                                      {11, "EODESingleVolume::BARREL", ""},
                                      {12, "EODESingleVolume::PYRAMID", ""},
                                      {13, "EODESingleVolume::FROM_MESH_HELPERS", ""},
                                      {14, "EODESingleVolume::SIMPLE_CHAIR", ""}});
  fields.Value<CRTTIFieldFloat>(
      &ActorSinglePhysics::m_fMass, "m_fMass",
      "f:EDIT;c:PHYSICS;d:Body mass (0 - mass will be computed from volume with default density of 200);");
  fields.Value<CRTTIFieldFloat>(&ASP::m_fAutoSizeHalo, "m_fAutoSizeHalo", "f:EDIT;e:ADVANCED;c:PHYSICS;");
  fields.Value<CRTTIFieldVec3>(&ActorSinglePhysics::m_vMassTranslation, "m_vMassTranslation",
                               "f:EDIT;e:ADVANCED;c:PHYSICS;");
  fields.Pointers<qrv::vector<ControlObject*>, ControlObject>(&ASP::aNotCollidedObjects, ControlObject::s_RTTI,
                                                              "aNotCollidedObjects",
                                                              "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT|ADVANCED;c:PHYSICS;");
  fields.Value<CRTTIFieldFloat>(&ASP::m_fRollingFrictionMul, "m_fRollingFrictionMul", "f:EDIT;e:ADVANCED;c:PHYSICS;");
  AspBool<&ASP::m_bThresholdAwaking>(fields, "m_bThresholdAwaking", "f:EDIT;e:ADVANCED;c:PHYSICS;");
  fields.Value<CRTTIFieldBool>(&ActorSinglePhysics::m_bEnableOnStart, "m_bEnableOnStart",
                               "f:EDIT;e:ADVANCED;c:PHYSICS;");
  fields.Value<CRTTIFieldBool>(&ActorSinglePhysics::m_bWakeUpEnabled, "m_bWakeUpEnabled", "f:EDIT;c:PHYSICS;");
  AspBool<&ASP::m_bDontEnablePhysicsJustDestroy>(fields, "m_bDontEnablePhysicsJustDestroy", "f:EDIT;c:PHYSICS;");
  // -1 means no deadline. Other values are the delay the pre-step hands to the scheduled
  // DisableWakeUp call.
  fields.Value<CRTTIFieldFloat>(&ASP::m_fWakeUpDeadline, "m_fWakeUpDeadline", "f:EDIT;e:ADVANCED;c:PHYSICS;");
  AspBool<&ASP::bLadder>(fields, "bLadder", "f:EDIT;e:ADVANCED;c:PHYSICS;");
  RegisterJointFields(fields);
  RegisterBehaviourFields(fields);
}

namespace {
// Wraps a member function as the plain function a method object stores. An object of another class
// fails the cast and nothing happens. The call goes through a member pointer, so a derived class's
// override of a virtual method still runs.
template <void (ASP::*Method)()>
void AspEntry(CRTTIObject* object) {
  if (auto* self = dynamic_cast<ActorSinglePhysics*>(object)) (self->*Method)();
}
void AspDieEntry(CRTTIObject* object) {
  if (auto* self = dynamic_cast<ActorSinglePhysics*>(object)) self->Die();
}
}  // namespace

// Each object binds a method name to its entry function. The pre-step schedules DisableWakeUp
// through one of them, so they serve timed calls inside the class as well as calls by name.
const CRTTIVoidMethod g_ActorSinglePhysicsDeactivateMeMethod(&ASP::s_RTTI, "DeactivateMe",
                                                             &AspEntry<&ASP::DeactivateMe>);
const CRTTIVoidMethod g_ActorSinglePhysicsDisableWakeUpMethod(&ASP::s_RTTI, "DisableWakeUp",
                                                              &AspEntry<&ASP::DisableWakeUp>);
const CRTTIVoidMethod g_ActorSinglePhysicsDieMethod(&ASP::s_RTTI, "Die", &AspDieEntry);
const CRTTIVoidMethod g_ActorSinglePhysicsCheckDisableSoundsMethod(&ASP::s_RTTI, "CheckDisableSounds",
                                                                   &AspEntry<&ASP::CheckDisableSounds>);
const CRTTIVoidMethod g_ActorSinglePhysicsAnihilateMethod(&ASP::s_RTTI, "Anihilate", &AspEntry<&ASP::Anihilate>);
const CRTTIVoidMethod g_ActorSinglePhysicsRestoreCollisionsMethod(&ASP::s_RTTI, "RestoreCollisions",
                                                                  &AspEntry<&ASP::RestoreCollisions>);
const CRTTIVoidMethod g_ActorSinglePhysicsDisableStaticMethod(&ASP::s_RTTI, "DisableCollisionWithStaticEnvironment",
                                                              &AspEntry<&ASP::DisableCollisionWithStaticEnvironment>);

// Called for a contact of the body. Bookkeeping and the water response come first, because the
// damage part leaves early for several reasons and must not keep them from running.
void ActorSinglePhysics::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                                        int first, int second, int material, int third) {
  (void)first, (void)second, (void)third;
  // The null test matters: the static world arrives as a null other, and without it an unset
  // m_CollisionObj would match every contact with the ground. The cast brings both pointers to the
  // same base before they are compared.
  if (m_CollisionObj && other == static_cast<IControlObject*>(m_CollisionObj)) RunActionChain(aOnCollisionWithObj);
  const auto kind = static_cast<EMaterialType>(material);
  const double now = OdeManagerBind() ? OdeManagerBind()->GetPhysicsTime() : 0.0;
  // Contacts with these four materials don't count as solid, so the time of the last solid contact
  // stays as it was while the object lies in water or snow.
  if (kind != EMaterialType::FLEXIBLE && kind != EMaterialType::FIRE && kind != EMaterialType::WATER &&
      kind != EMaterialType::SNOW) {
    m_LastSolidContact = static_cast<float>(now);
  }
  m_LastMaterial = material;
  if (kind == EMaterialType::WATER) OnWaterContact(position, speed);
  // The waiting time belongs to this object, not to what it hits: with an interval of 0.04, a hit
  // at 10.00 blocks damage to anything else until 10.04. A contact with the static world has no
  // one to hurt and stops here.
  if (!(fCollisionDamage > 0.0f) || !other || static_cast<float>(GetTime()) < m_NextDamageTime) return;
  if (!HasPhysicsBind() || !OdePhysicsBind()->HasBody(0)) return;
  // Measures how fast this body itself moves at the contact point, spin included, not the closing
  // speed passed in. A body at rest that something runs into therefore deals no damage.
  if (OdePhysicsBind()->GetBodyPointVelocity(0, position).Length() < fCollisionDamageMinSpeed) return;
  other->TakeDamage(fCollisionDamage, static_cast<int>(EDamageType::COLLISION_FROM_GAME_SCRIPT),
                    static_cast<IGSObject*>(this), position, normal, -1);
  // Set only after damage was dealt, so a contact that was too slow doesn't use up the interval.
  m_NextDamageTime = static_cast<float>(GetTime()) + fCollisionDamageInterval;
  (void)speed;
}

int ActorSinglePhysics::Wake() {
  // Something that may only be destroyed is never woken by a push.
  if (m_bDontEnablePhysicsJustDestroy) return GetPhysicsType();
  // An existing body is left alone, so repeated pushes don't rebuild it and lose its motion.
  if (!HasPhysicsBind() || !OdePhysicsBind()->HasBody(0)) CreatePhysics(true);
  return GetPhysicsType();
}

// A crate standing as scenery has no body yet: the push it is given makes one.
void ActorSinglePhysics::SetPush(const vec3& force, float seconds) {
  // A new push replaces the one still acting; forces and times don't add up. Zero seconds ends the
  // push and wakes nothing.
  m_PushForce = force;
  m_PushTimeLeft = seconds;
  if (seconds > 0.0f) Wake();
}

void ActorSinglePhysics::OnODEPreStep(float step) {
  // The water's contact of this step says again whether it floats.
  m_InWater = false;
  // OnCreate sets this flag for a ladder; once the body takes part in physics steps, it is dropped
  // again.
  if (bLadder) ClearCollFlags(0x2000000u);
  if (m_fWakeUpDeadline != -1.0f) CallMethodIn(&g_ActorSinglePhysicsDisableWakeUpMethod, m_fWakeUpDeadline);
  if (m_PushTimeLeft > 0.0f) {
    // The time is taken off before the force is applied, and the last step gets the full force. A
    // push of 0.05 s at steps of 0.02 s runs 0.05, 0.03, 0.01, so it acts for three steps, or 0.06
    // s.
    m_PushTimeLeft -= step;
    if (HasPhysicsBind() && OdePhysicsBind()->HasBody(0)) OdePhysicsBind()->AddBodyForce(0, m_PushForce);
  }
  // Needs both flags. One set since the last post-update isn't armed yet, so the object goes
  // through a whole step before it breaks.
  if (m_bBreakPending && m_bBreakArmed) BreakApart();
}

void ActorSinglePhysics::OnODEPostUpdate() {
  if (!HasPhysicsBind()) return;
  UpdateWaterFX();
  // Arms a break that is pending by now. If Die is called between steps, the next pre-step finds
  // it unarmed, this line arms it after that step, and the pre-step after that breaks the object.
  m_bBreakArmed = m_bBreakPending;
  IOdePhysicsBind* bind = OdePhysicsBind();
  // The comparison is strict: with a break health of 30 the joint holds at 30 and goes at 29.9.
  // BreakJoint then sets the type to NONE, which keeps this from running again.
  if (m_eJointType != EODESingleJointType::NONE && bind->HasWorldJoint() && m_fJointBreakHealth > fHealth) {
    BreakJoint();
  }
  // Zero stands for nothing pending, so a stored velocity can't be used to stop the bodies. It is
  // handed to every body once and cleared, or it would override the simulation after each step.
  if (m_PendingVelocity != vec3()) {
    for (int i = 0; i < bind->GetBodyCount(); ++i) bind->SetBodyVelocity(i, m_PendingVelocity);
    m_PendingVelocity = vec3();
  }
  ApplyBlastVelocity();
  ApplyRandomSpin();
}

bool ActorSinglePhysics::IsRoundVolume(EODESingleVolume volume) {
  return volume == EODESingleVolume::SPHERE || volume == EODESingleVolume::CAPSULE ||
         volume == EODESingleVolume::CYLINDER || volume == EODESingleVolume::BARREL;
}

bool ActorSinglePhysics::WakeUpAllowed() const {
  // An object created in the editor without a parent may wake whatever its two switches say; with
  // a parent it follows them like the rest.
  return (m_bWakeUpEnabled && !m_bDontEnablePhysicsJustDestroy) || (editorCreated && !GetParent());
}

// The binding keeps its own copy of the permission, so this must be called after a change to any
// value WakeUpAllowed reads.
void ActorSinglePhysics::ApplyWakeUpEnabled() { OdePhysicsBind()->SetSwitch(0, WakeUpAllowed()); }

void ActorSinglePhysics::ApplyVolumeAndFriction() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  EODESingleVolume volume = m_eVolumeType;
  // Only cylinders are checked again against their mesh; the other shapes are taken as the field
  // gives them.
  if (volume == EODESingleVolume::CYLINDER) {
    vec3 lo, hi;
    GetMeshExtentsLocal(lo, hi);
    // Each test below asks whether one half extent is more than about 3.3 times the sum of the
    // other two. Half extents of 0.1, 0.1 and 1.0 give 0.2 against 0.3 and become a box; 0.5, 0.5
    // and 1.0 stay a cylinder. The first test includes equality, so a mesh with no extents also
    // becomes a box.
    const vec3 h = (hi - lo) * 0.5f;
    // A thin rod rolls no better than a plank, and a flat disc is a box too.
    if (h.x + h.y <= 0.3f * h.z || 0.3f * h.x > h.y + h.z || 0.3f * h.y > h.x + h.z) volume = EODESingleVolume::BOX;
  }
  // The corrected shape is written back to the field because CreatePhysics asks it afterwards
  // whether the body is round. A cylinder turned into a box then keeps its centre of mass
  // unshifted.
  m_eVolumeType = volume;
  bind->SetVolumeType(static_cast<int>(volume));
  float rolling = 0.0f;
  // A body jointed to the world gets no rolling friction, and neither do boxes and the other
  // shapes not named here.
  if (m_eJointType == EODESingleJointType::NONE) {
    if (volume == EODESingleVolume::SPHERE) rolling = 350.0f;
    if (volume == EODESingleVolume::FROM_MESH_HELPERS) rolling = 70.0f;
    if (volume == EODESingleVolume::CAPSULE || volume == EODESingleVolume::CYLINDER ||
        volume == EODESingleVolume::BARREL) {
      rolling = 122.5f;
    }
  }
  // The field scales the value of the shape: a capsule with a multiplier of 2 gets 245, while a
  // box stays at 0 whatever the multiplier.
  bind->SetRollingFriction(rolling * m_fRollingFrictionMul);
}

// The order counts: the physics type comes before the body, the shape before the mass and the
// centre, and the joint and wake-up switch last, when there is a body for them to act on.
void ActorSinglePhysics::CreatePhysics(bool now) {
  SetPhysicsType(kPhysicsTypeSingle, m_sPhysicsScript.c_str(), now);
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->CreateBody();
  bind->SetCollisionCategory(categoryBits);
  bind->SetCollisionMask(collideMask);
  ApplyVolumeAndFriction();
  // The centre of mass sits where the object's description moves it. A round
  // body rolls only about a centre on its axis: left at the mesh's base (the
  // object's origin, on its rim), a barrel given a push rocks up on that
  // weight and back to where it lay.
  vec3 centre = m_vMassTranslation;
  // Relies on ApplyVolumeAndFriction having settled the shape. For a barrel reaching from 0 to 1
  // in height the centre moves up by 0.5, and m_vMassTranslation is added to that rather than
  // replaced by it.
  if (IsRoundVolume(m_eVolumeType)) {
    vec3 lo, hi;
    GetMeshExtentsLocal(lo, hi);
    centre = centre + (lo + hi) * 0.5f;
  }
  // With a mass of zero or less, the binding's own figure is handed back to it, so that the centre
  // can be set without changing the mass.
  bind->SetMass(m_fMass > 0.0f ? m_fMass : bind->GetMass(), vec3(1.0f, 1.0f, 1.0f), centre);
  // Thrown by the blast that broke the whole, a lid thinner than a step's
  // fall would pass through the ground.
  bind->SetKeptAboveGround(m_ParentPiece != nullptr);
  ApplyJoint();
  ApplyWakeUpEnabled();
}

// Works out the joint from the fields and the object's present world matrix, so the anchor lies
// where the object stands at the time of the call. With type NONE it removes a joint left from
// before.
void ActorSinglePhysics::ApplyJoint() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (m_eJointType == EODESingleJointType::NONE) {
    if (bind->HasWorldJoint()) bind->RemoveWorldJoint();
    return;
  }
  vec3 lo, hi;
  GetMeshExtentsLocal(lo, hi);
  const vec3 mid = (lo + hi) * 0.5f;
  // Starts at the middle of the mesh; a side then replaces a single coordinate, which puts the
  // anchor at the centre of that face. MESH_BASE instead takes the object's own origin.
  vec3 local = mid;
  switch (m_eJointPos) {
    case EODESingleJointPos::MESH_BASE: local = vec3(); break;
    case EODESingleJointPos::LEFT: local.x = lo.x; break;
    case EODESingleJointPos::RIGHT: local.x = hi.x; break;
    case EODESingleJointPos::TOP: local.y = hi.y; break;
    case EODESingleJointPos::BOTTOM: local.y = lo.y; break;
    case EODESingleJointPos::FRONT: local.z = hi.z; break;
    case EODESingleJointPos::BACK: local.z = lo.z; break;
    case EODESingleJointPos::CENTER: break;
  }
  const vec3 half = (hi - lo) * 0.5f;
  // For a mesh from (-1,0,-1) to (1,2,1), TOP gives (0,2,0). A shift of (0,-1,0) takes off one
  // half extent and lands at (0,1,0), the middle; reaching the bottom from there takes -2.
  local = local + vec3(vJointPosNormalizedShift.x * half.x, vJointPosNormalizedShift.y * half.y,
                       vJointPosNormalizedShift.z * half.z);
  const mtx43 frame = GetWorldMatrix();
  SWorldJoint joint;
  joint.type = static_cast<int>(m_eJointType);
  joint.anchor = frame.TransformPoint(local);
  // The matrix rows are the object's own axes in world space, so the joint axis turns with the
  // object and not with the level.
  joint.axis = frame.GetRow(m_eJointAxis == EODESingleJointAxis::X ? 0 : m_eJointAxis == EODESingleJointAxis::Y ? 1 : 2);
  joint.low = m_fJointLowLimit;
  joint.high = m_fJointHighLimit;
  joint.springiness = m_fJointSpringyness;
  joint.motorVelocity = m_fJointMotorVelocity;
  joint.motorForce = m_fJointMotorForce;
  bind->SetWorldJoint(joint);
}

void ActorSinglePhysics::BreakJoint() {
  if (HasPhysicsBind()) OdePhysicsBind()->RemoveWorldJoint();
  // Without this, the next ApplyJoint, for instance when the body is built again, would bring the
  // broken joint back.
  m_eJointType = EODESingleJointType::NONE;
}

void ActorSinglePhysics::SetBodyLocks(bool locked) {
  // A lock asked for before there is a body is not remembered; the caller has to ask again once
  // the body exists.
  if (HasPhysicsBind() && OdePhysicsBind()->HasBody(0)) OdePhysicsBind()->Enable(!locked);
}

void ActorSinglePhysics::ResetBodyState() {
  if (HasPhysicsBind()) OdePhysicsBind()->RemoveWorldJoint();
  // The type is cleared even without a binding, so a body made later also starts without the
  // joint.
  m_eJointType = EODESingleJointType::NONE;
}

void ActorSinglePhysics::NotifyHolder() {
  if (!carrier) return;
  // The carrier hears of it through its guard on this object; the carry ends here.
  DetachFromCarrier();
}

// The flag must change first, since ApplyWakeUpEnabled works out the permission anew from it.
void ActorSinglePhysics::DisableWakeUp() {
  m_bWakeUpEnabled = false;
  ApplyWakeUpEnabled();
}

void ActorSinglePhysics::InvokeOnCarryActions(IGSObject* by) {
  (void)by;
  RunActionChain(aOnCarryObject);
}
void ActorSinglePhysics::InvokeOnCarryStopActions(IGSObject* by) {
  (void)by;
  RunActionChain(aOnCarryStopObject);
}

bool ActorSinglePhysics::IsFreeToCarry(IGSObject* candidate) const {
  // The present carrier counts as free to carry, so asking again for an object already held
  // succeeds instead of being refused.
  return candidate != nullptr && !IsDead() && (carrier == nullptr || carrier == candidate);
}

bool ActorSinglePhysics::CanBeCarriedBy(IGSObject* candidate) const {
  return m_bCanBeCarried && IsFreeToCarry(candidate);
}

bool ActorSinglePhysics::AttachToCarrier(IGSObject* candidate) {
  if (!CanBeCarriedBy(candidate)) return false;
  // Remembered before the carrier is set, so the pick-up actions run once per carry: a second call
  // by the same carrier returns true without running them. The carrier is in place when they run,
  // so they find the object already carried.
  const bool picked = carrier == nullptr;
  carrier = candidate;
  if (picked) InvokeOnCarryActions(candidate);
  return true;
}

qrv::string ActorSinglePhysics::GetGrabInfo() const {
  char text[96];
  // The binding getter isn't const, hence the cast; the object is only read here. HasPhysicsBind
  // is asked first so that a text query doesn't reach for a binding that isn't there.
  const IOdePhysicsBind* bind = HasPhysicsBind() ? const_cast<ActorSinglePhysics*>(this)->OdePhysicsBind() : nullptr;
  if (!bind) return qrv::string("ASP: no body");
  std::snprintf(text, sizeof(text), "ASP: bodies %d mass %.2f", bind->GetBodyCount(),
                static_cast<double>(bind->GetMass()));
  return qrv::string(text);
}

void ActorSinglePhysics::OnCreate() {
  Actor::OnCreate();
  // Bolted down for good: it can still be smashed, never knocked loose.
  if (m_eJointType == EODESingleJointType::FIXED && m_fJointBreakHealth < 0.0f) m_bDontEnablePhysicsJustDestroy = true;
  m_bCreated = true;
  // Taken at creation, before physics can move the object, so that the place the level gave it
  // stays known.
  m_PlacedFrame = GetWorldMatrix();
  if (bLadder) SetCollFlags(0x2000000u);
  ActivateOnModule();
  ApplyWakeUpEnabled();
  ResetInteractionMap();
  // Records already filled in are kept; the mesh's file is read only when there are none.
  if (chunkInfo.empty()) ReadChunkScript(GetMeshName(), chunkInfo);
  LoadSequenceFx();
  // A plain prop is a body of the physics from the start, asleep: no body
  // steps until something wakes it, so standing by the track it changes no
  // race. The classes built on this one set their bodies up their own way.
  if (GetRTTI() == &s_RTTI && !m_bEnableOnStart && WakeUpAllowed() && !editorCreated) {
    // Applies to this very class only: GetRTTI is compared by address, so a derived class with its
    // own description is passed over. No call to CreatePhysics is made here; objects meant to be
    // live get theirs in OnPostCreate.
    SetPhysicsType(kPhysicsTypeSingle, m_sPhysicsScript.c_str(), false);
  }
}

void ActorSinglePhysics::OnPostCreate() {
  Actor::OnPostCreate();
  // A body placed to be live from the start falls and collides from the first
  // step; classes that place themselves have made theirs by now.
  if (!m_bEnableOnStart || !WakeUpAllowed() || editorCreated) return;
  // Skips an object that already has bodies, since building them a second time would undo what a
  // derived class set up.
  if (!HasPhysicsBind() || OdePhysicsBind()->GetBodyCount() == 0) CreatePhysics(true);
}

void ActorSinglePhysics::OnGuardedObjectDestroy(IGSObject* object) {
  // The carrier is a plain pointer that this object doesn't own. It must be cleared while the
  // carrier is going away, or IsCarried would stay true and later comparisons would use a dead
  // address.
  if (object && object == carrier) carrier = nullptr;
  Actor::OnGuardedObjectDestroy(object);
}

void ActorSinglePhysics::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                                      const vec3& direction, int element) {
  // A zero point is taken to mean that the damage has no place, so the last real hit point is
  // kept.
  if (point != vec3()) m_LastHitPoint = point;
  const bool collision = damageType == static_cast<int>(EDamageType::COLLISION_FROM_GAME_SCRIPT) ||
                         damageType == static_cast<int>(EDamageType::COLLISION_FROM_PHYSICS);
  // Something that may only be destroyed ignores damage from collisions, whether dealt by a script
  // or by the physics. The hit point above has been stored by then even so.
  if (m_bDontEnablePhysicsJustDestroy && collision) return;
  Actor::OnTakeDamage(amount, damageType, attacker, point, direction, element);
  ApplyTakenDamage(amount, damageType);
  // A prop standing asleep as scenery wakes to the blast that hits it, in
  // time for the blast's push (threshold awaking: nothing less wakes it).
  const bool blast = damageType == static_cast<int>(EDamageType::BLAST) ||
                     damageType == static_cast<int>(EDamageType::BLAST_SPECIAL);
  if (blast && m_bThresholdAwaking && WakeUpAllowed() && !editorCreated &&
      (!HasPhysicsBind() || OdePhysicsBind()->GetBodyCount() == 0)) {
    // The damage has been applied by now, so the body is made after the object's health has
    // changed. One that already has bodies isn't built again.
    CreatePhysics(true);
  }
}

void ActorSinglePhysics::ApplyTakenDamage(float amount, int damageType) {
  // Refused damage types leave before the chance below is drawn, so they don't move the object's
  // random stream on. Neither do damage other than blasts and objects without pieces.
  if (!CanBeDamagedBy(damageType)) return;
  const bool blast = damageType == static_cast<int>(EDamageType::BLAST) ||
                     damageType == static_cast<int>(EDamageType::BLAST_SPECIAL);
  // Eight blasts in ten leave a breakable object a tenth of their damage.
  if (blast && !chunkInfo.empty() && BreakRandom().Int(10) <= 7) {
    const float before = fHealth;
    // Health is raised first so that ApplyDamage sees the reduced loss at once. At health 50 and
    // damage 40 it goes up to 86, and taking the full 40 leaves 46, a net loss of 4; lowering it
    // first could let the object die of damage it was meant to shrug off.
    fHealth += 0.9f * amount;
    ApplyDamage(amount);
    // If ApplyDamage takes off less than the nine tenths added, the blast would heal the object;
    // this holds it at its former health.
    if (fHealth > before) fHealth = before;
    return;
  }
  ApplyDamage(amount);
}
