/*
 * Runs level-script actions that change the state of objects already placed in a level. Every
 * class here pairs a RegisterFields, handed to its static s_RTTI together with the class id and
 * the InstantAction parent, with an Execute that reads the registered fields. Execute does all its
 * work in one call and schedules nothing, so the effect lasts only as long as the target object
 * keeps it. Missing targets are skipped silently, and where a field's declared type is broader
 * than the action needs, a dynamic_cast narrows it at run time.
 */
#include "scripting/LevelScript/Instants/ObjectStateInstants.h"

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "scripting/LevelScript/Instants/ModuleInstants.h"

using instant_fields::Flag;

namespace {
// Registers one object pointer with the Compress settings shared by the single references in this
// file. T comes from the member's declared type while target is passed separately, so the two may
// differ: cPlatform is stored as a GameObject pointer but registered with iact_Platform::s_RTTI.
template <typename Owner, typename T>
void Reference(RTTIFields<Owner>& fields, T* Owner::*member, CRTTI& target, const char* name, const char* descriptor) {
  // The template keyword is required because the type of fields depends on Owner; without it the
  // compiler would read the angle bracket as a comparison.
  fields.template Pointer<T>(member, target, name, descriptor).template Compress<int>(1, -1, 1000, 0, "int");
}
}  // namespace

// ---- InstantEnableASP ----

CRTTIGameScript<InstantEnableASP> InstantEnableASP::s_RTTI("InstantEnableASP", InstantEnableASP::kClassId,
                                                           &InstantEnableASP::RegisterFields, &InstantAction::s_RTTI);

// The name strings are passed apart from the member pointers, so renaming a C++ member does not
// rename the registered field.
void InstantEnableASP::RegisterFields() {
  RTTIFields<InstantEnableASP> fields(s_RTTI);
  fields.Pointers<qrv::vector<ActorSinglePhysics*>, ActorSinglePhysics>(
      &InstantEnableASP::m_acObjects, ActorSinglePhysics::s_RTTI, "m_acObjects", "f:EDIT;E:EXPANDABLE|BROWSE_OBJECT;");
  Flag(fields, &InstantEnableASP::m_bEnable, "m_bEnable", "f:EDIT;e:CHECKBOX;");
  Flag(fields, &InstantEnableASP::m_bPermanent, "m_bPermanent",
       "f:EDIT;e:CHECKBOX;d:If not permanent then enable/disable physics only once and old WakeUp param will be valid;");
  Flag(fields, &InstantEnableASP::bOnlyOnce, "bOnlyOnce", "f:EDIT;e:CHECKBOX;");
}

// Sets the wake-up flag to the wanted state, creates or switches the physics, then decides which
// flag value stays behind. With m_bPermanent the flag ends equal to m_bEnable, without it the old
// value returns, and bOnlyOnce overrides both with false.
void InstantEnableASP::Execute() {
  for (ActorSinglePhysics* object : m_acObjects) {
    if (!object) continue;
    // Must be read before the next call overwrites it, since the non-permanent case puts this
    // value back.
    const bool wakeUp = object->m_bWakeUpEnabled;
    object->SetWakeUpEnabled(m_bEnable);
    if (m_bEnable) {
      object->CreatePhysics(true);
    } else {
      object->ChangePhysicsType(0);
    }
    if (!m_bPermanent) object->SetWakeUpEnabled(wakeUp);
    // Has to come last. With m_bEnable, m_bPermanent and bOnlyOnce all true the flag goes to true,
    // stays true past the restore, and is cleared here after the physics has been created.
    if (bOnlyOnce) object->SetWakeUpEnabled(false);
  }
}

// ---- InstantEnableCloth ----

CRTTIGameScript<InstantEnableCloth> InstantEnableCloth::s_RTTI("InstantEnableCloth", InstantEnableCloth::kClassId,
                                                               &InstantEnableCloth::RegisterFields,
                                                               &InstantAction::s_RTTI);

void InstantEnableCloth::RegisterFields() {
  RTTIFields<InstantEnableCloth> fields(s_RTTI);
  fields.Pointers<qrv::vector<Actor*>, Actor>(&InstantEnableCloth::m_Objects, Actor::s_RTTI, "m_Objects",
                                              "f:EDIT;E:EXPANDABLE|BROWSE_OBJECT;");
  Flag(fields, &InstantEnableCloth::m_Enable, "m_Enable", "f:EDIT;e:CHECKBOX;");
  Flag(fields, &InstantEnableCloth::m_Permanent, "m_Permanent",
       "f:EDIT;e:CHECKBOX;d:If not permanent then enable/disable physics only once and old WakeUp param will be significant;");
}

// Enabling raises the actor's wake-up flag around the cloth setup; disabling deletes the clothes
// and leaves that flag as it was. m_Permanent therefore means two things: keep the raised flag
// when enabling, and do not rebuild the clothes when disabling.
void InstantEnableCloth::Execute() {
  for (Actor* actor : m_Objects) {
    if (!actor) continue;
    if (m_Enable) {
      // Saved so that a non-permanent enable can set up the clothes with the flag raised and still
      // hand the actor back with its former setting.
      const bool wakeUp = actor->m_MpcWakeUpEnabled;
      actor->m_MpcWakeUpEnabled = true;
      actor->SetupMeshPartClothes(false, true);
      if (!m_Permanent) actor->m_MpcWakeUpEnabled = wakeUp;
      continue;
    }
    actor->DeleteAllClothes();
    // Not for good: the parts come back, asleep.
    if (!m_Permanent) actor->SetupMeshPartClothes(false, false);
  }
}

// ---- a walker's alternate collisions ----

CRTTIGameScript<InstantPhysicsWalkAltCollisions> InstantPhysicsWalkAltCollisions::s_RTTI(
    "InstantPhysicsWalkAltCollisions", InstantPhysicsWalkAltCollisions::kClassId,
    &InstantPhysicsWalkAltCollisions::RegisterFields, &InstantAction::s_RTTI);

void InstantPhysicsWalkAltCollisions::RegisterFields() {
  RTTIFields<InstantPhysicsWalkAltCollisions> fields(s_RTTI);
  Flag(fields, &InstantPhysicsWalkAltCollisions::bOn, "bOn",
       "f:EDIT;e:CHECKBOX;d:Turn on/off alternate collisions in place;");
  Flag(fields, &InstantPhysicsWalkAltCollisions::bLockPosition, "bLockPosition",
       "f:EDIT;e:CHECKBOX;d:Lock position of object;");
  Flag(fields, &InstantPhysicsWalkAltCollisions::bLockRotation, "bLockRotation",
       "f:EDIT;e:CHECKBOX;d:Lock rotation of object;");
  Reference(fields, &InstantPhysicsWalkAltCollisions::cObjectWithPhysicsWalk, ControlObject::s_RTTI,
            "cObjectWithPhysicsWalk", "f:EDIT;e:BROWSE_OBJECT;d:object with WALKFLY physics;");
  fields.String<qrv::string, &InstantPhysicsWalkAltCollisions::sAlternateCollisionsScript>(
      "sAlternateCollisionsScript", "f:EDIT;e:BROWSE_FILE;d:script with alternate geoms description;");
}

// Applies both locks first and then switches the collision shapes, all on the walker's physics
// bind.
void InstantPhysicsWalkAltCollisions::Execute() {
  ControlObject* walker = cObjectWithPhysicsWalk;
  // The type test comes before the bind is fetched, so an object working under any other physics
  // type keeps its locks and shapes untouched.
  if (!walker || walker->GetWorkingPhysicsType() != IControlObject::kPhysicsTypeWalk) return;
  IOdePhysicsBind* bind = walker->OdePhysicsBind();
  // The locks do not follow bOn. With bOn false and both lock fields at their default of true, the
  // walker is switched out of the alternate shapes but is still told to lock; releasing it takes
  // false in the lock fields as well.
  bind->SetLockPosition(bLockPosition);
  bind->SetLockRotation(bLockRotation);
  // A description that cannot be read leaves the walker in the shapes it
  // had; the engine's crash log names the file.
  bind->SetAlternateCollisions(bOn, sAlternateCollisionsScript.c_str());
}

// ---- attaching ----

CRTTIGameScript<InstantAttachTo> InstantAttachTo::s_RTTI("InstantAttachTo", InstantAttachTo::kClassId,
                                                         &InstantAttachTo::RegisterFields, &InstantAction::s_RTTI);
CRTTIGameScript<InstantDetach> InstantDetach::s_RTTI("InstantDetach", InstantDetach::kClassId,
                                                     &InstantDetach::RegisterFields, &InstantAction::s_RTTI);

void InstantAttachTo::RegisterFields() {
  RTTIFields<InstantAttachTo> fields(s_RTTI);
  Reference(fields, &InstantAttachTo::cParentObject, ModelObject::s_RTTI, "cParentObject", "f:EDIT;e:BROWSE_OBJECT;");
  Reference(fields, &InstantAttachTo::cChildObject, ModelObject::s_RTTI, "cChildObject", "f:EDIT;e:BROWSE_OBJECT;");
  fields.String<qrv::string, &InstantAttachTo::sParentsElement>("sParentsElement", "f:EDIT;e:EDIT;");
  fields.String<qrv::string, &InstantAttachTo::sChildsElement>("sChildsElement", "f:EDIT;e:EDIT;");
  Flag(fields, &InstantAttachTo::bKeepWorldPos, "bKeepWorldPos", "f:EDIT;e:CHECKBOX;");
}

// Attaches the child either as it stands or by named elements. For example, with bKeepWorldPos
// false, an empty sParentsElement and a sChildsElement that resolves to 4, parentElement is -1,
// the child's pivot is taken from element 4, and the child is attached to the whole parent.
void InstantAttachTo::Execute() {
  if (!cParentObject || !cChildObject) return;
  // This branch returns before the element names are read, so both names have no effect when
  // bKeepWorldPos is set.
  if (bKeepWorldPos) {
    cParentObject->AttachChild(cChildObject);
    return;
  }
  // An empty name and a name that resolves to -1 end up the same, which lets the attach step below
  // test a single value.
  const int parentElement = sParentsElement.empty() ? -1 : cParentObject->GetElementID(sParentsElement.c_str());
  if (!sChildsElement.empty()) {
    // The pivot is changed before attaching, so the attach call already meets the child with its
    // new pivot. A name that resolves to -1 leaves the pivot as it was and the attachment still
    // goes ahead.
    const int childElement = cChildObject->GetElementID(sChildsElement.c_str());
    if (childElement != -1) cChildObject->SetPivotPointFromElement(childElement);
  }
  // An element the parent does not have: the child hangs on the parent as a whole.
  if (parentElement == -1) {
    cParentObject->AttachChild(cChildObject);
  } else {
    cParentObject->AttachChildToMeshElement(cChildObject, parentElement, false);
  }
}

void InstantDetach::RegisterFields() {
  RTTIFields<InstantDetach> fields(s_RTTI);
  Reference(fields, &InstantDetach::cChildToDetach, ModelObject::s_RTTI, "cChildToDetach", "f:EDIT;e:BROWSE_OBJECT;");
  Flag(fields, &InstantDetach::bKeepWorldPos, "bKeepWorldPos", "f:EDIT;e:CHECKBOX;");
}

// A child without a parent is left alone, so a script need not know whether the object is attached
// at the moment.
void InstantDetach::Execute() {
  if (cChildToDetach && cChildToDetach->GetParent()) cChildToDetach->DetachFromParent();
}

// ---- fire ----

CRTTIGameScript<InstantIgnite> InstantIgnite::s_RTTI("InstantIgnite", InstantIgnite::kClassId,
                                                     &InstantIgnite::RegisterFields, &InstantAction::s_RTTI);
CRTTIGameScript<InstantExtinguish> InstantExtinguish::s_RTTI("InstantExtinguish", InstantExtinguish::kClassId,
                                                             &InstantExtinguish::RegisterFields,
                                                             &InstantAction::s_RTTI);

void InstantIgnite::RegisterFields() {
  RTTIFields<InstantIgnite> fields(s_RTTI);
  fields.Pointers<qrv::vector<Actor*>, Actor>(&InstantIgnite::aTargets, Actor::s_RTTI, "aTargets",
                                              "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
}

// Lights each target at the middle of its mesh box in world space rather than at its origin, which
// may lie elsewhere. Extents of (0, 0, 0) and (100, 200, 40) give the point (50, 100, 20).
void InstantIgnite::Execute() {
  for (Actor* target : aTargets) {
    // Targets not active on the module are passed over for good: nothing remembers them for a
    // later ignition.
    if (!target || !target->IsActiveOnModule()) continue;
    vec3 minimum, maximum;
    target->GetMeshExtentsInWorld(minimum, maximum);
    target->IgniteAt((minimum + maximum) * 0.5f);
  }
}

void InstantExtinguish::RegisterFields() {
  RTTIFields<InstantExtinguish> fields(s_RTTI);
  fields.Pointers<qrv::vector<Actor*>, Actor>(&InstantExtinguish::aTargets, Actor::s_RTTI, "aTargets",
                                              "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
  Flag(fields, &InstantExtinguish::bCanStartBurningAgain, "bCanStartBurningAgain",
       "f:EDIT;e:CHECKBOX;d:Can targets start burning again after extinguish;");
}

// There is no activity test as in InstantIgnite, so a target that has become inactive since it was
// lit is still told to stop burning.
void InstantExtinguish::Execute() {
  for (Actor* target : aTargets) {
    if (!target) continue;
    target->StopBurning();
    if (!bCanStartBurningAgain) target->ClearFireHeat();
  }
}

// ---- the module's clutchables, doors and platforms ----

CRTTIGameScript<InstantChangeClutchable> InstantChangeClutchable::s_RTTI("InstantChangeClutchable",
                                                                         InstantChangeClutchable::kClassId,
                                                                         &InstantChangeClutchable::RegisterFields,
                                                                         &InstantAction::s_RTTI);
CRTTIGameScript<InstantKickDoorOut> InstantKickDoorOut::s_RTTI("InstantKickDoorOut", InstantKickDoorOut::kClassId,
                                                               &InstantKickDoorOut::RegisterFields,
                                                               &InstantAction::s_RTTI);
CRTTIGameScript<InstantPlatformMount> InstantPlatformMount::s_RTTI("InstantPlatformMount",
                                                                   InstantPlatformMount::kClassId,
                                                                   &InstantPlatformMount::RegisterFields,
                                                                   &InstantAction::s_RTTI);

void InstantChangeClutchable::RegisterFields() {
  RTTIFields<InstantChangeClutchable> fields(s_RTTI);
  fields.Pointers<qrv::vector<ControlObject*>, ControlObject>(
      &InstantChangeClutchable::m_ClutchableObjects, ControlObject::s_RTTI, "m_ClutchableObjects",
      "f:EDIT;e:BROWSE_OBJECT;c:START;d:Clutchable objects on level;");
}

// Replaces the module's whole list instead of adding to it, so an empty m_ClutchableObjects clears
// it. The pointers are copied as they are, null entries included, and the objects themselves are
// not touched.
void InstantChangeClutchable::Execute() {
  // The cast yields null both for no level and for a level of another class, and the action then
  // does nothing.
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) {
    module->aClutchableObjects.assign(m_ClutchableObjects.begin(), m_ClutchableObjects.end());
  }
}

void InstantKickDoorOut::RegisterFields() {
  RTTIFields<InstantKickDoorOut> fields(s_RTTI);
  Reference(fields, &InstantKickDoorOut::m_cDoorToKick, GameObject::s_RTTI, "m_cDoorToKick",
            "f:EDIT;e:BROWSE_OBJECT;d:door to kick;");
  // Two values carry two names each: LEFT equals COUNTER_CLOCKWISE (2) and RIGHT equals CLOCKWISE
  // (1). Execute sees only the number, so it cannot tell which of the names was chosen.
  fields.EnumValue(&InstantKickDoorOut::eOpenDirection, "eOpenDirection",
                   "f:EDIT;e:COMBO;d:Open direction - AUTO is not supported here!;",
                   {{0, "EOpenDirection::AUTO", ""},
                    {1, "EOpenDirection::CLOCKWISE", ""},
                    {2, "EOpenDirection::COUNTER_CLOCKWISE", ""},
                    {3, "EOpenDirection::LEAVE", ""},
                    {2, "EOpenDirection::LEFT", ""},
                    {1, "EOpenDirection::RIGHT", ""}});
}

// Casts across from GameObject to the IKickableDoor interface, so an object takes the kick only if
// its class derives from both. Others, and null, are ignored.
void InstantKickDoorOut::Execute() {
  if (auto* door = dynamic_cast<IKickableDoor*>(m_cDoorToKick)) door->KickOpen(eOpenDirection, false, false);
}

void InstantPlatformMount::RegisterFields() {
  RTTIFields<InstantPlatformMount> fields(s_RTTI);
  Reference(fields, &InstantPlatformMount::cPlatform, iact_Platform::s_RTTI, "cPlatform",
            "f:EDIT;e:BROWSE_OBJECT|CONTEXT;d:Platform to mount to;");
  fields.String<qrv::string, &InstantPlatformMount::sPlatformElement>("sPlatformElement",
                                                                      "f:EDIT;e:EDIT;d:Platform element to mount to;");
  // The array holds GameObject pointers while the registered class is iact_PlatformMountedObject,
  // which is why Execute casts every entry before using it.
  fields.Pointers<qrv::vector<GameObject*>, GameObject>(
      &InstantPlatformMount::aMounted, iact_PlatformMountedObject::s_RTTI, "aMounted",
      "f:EDIT;e:BROWSE_OBJECT|CONTEXT;d:Array of objects which shoud be mounted;");
  Flag(fields, &InstantPlatformMount::bUpdateFromPlatform, "bUpdateFromPlatform", "f:EDIT;e:CHECKBOX;");
  Flag(fields, &InstantPlatformMount::m_SetPosAndDir, "m_SetPosAndDir", "f:EDIT;e:CHECKBOX;");
}

// Mounts every entry that is an iact_PlatformMountedObject and skips the rest, null entries
// included.
void InstantPlatformMount::Execute() {
  for (GameObject* entry : aMounted) {
    if (auto* mounted = dynamic_cast<iact_PlatformMountedObject*>(entry)) {
      // A cPlatform that is null or not an iact_Platform arrives in MountOnPlatform as a null
      // platform; an unset element name arrives as an empty string, not as null.
      mounted->MountOnPlatform(dynamic_cast<iact_Platform*>(cPlatform), sPlatformElement.c_str(), bUpdateFromPlatform,
                               m_SetPosAndDir);
    }
  }
}
