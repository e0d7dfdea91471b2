/*
 * Describes the fields of the object actions and carries out each action when it is invoked. Every
 * class has one s_RTTI record, built from its name, class id, RegisterFields and the Action record
 * as parent; RegisterFields then describes the members to that record. InvokeAction reads those
 * members later: all but act_Accomplish hand ApplyToTargets a lambda that makes one interface call
 * per target, picked by cType where the class has one. act_Appear also works earlier, in
 * OnPostCreate, where it marks its targets for saving.
 */
#include "scripting/LevelScript/ObjectActions.h"

#include "games/GameEngine/EngineServices.h"

namespace {

// Registers both target members under the fixed names cTarget and aTargets, so an action supplies
// only its member pointers, the record of the interface and two descriptors. T is deduced from
// both member pointers, so the single target and the array must hold the same interface type or
// the call does not compile.
template <typename Owner, typename T>
void Targets(RTTIFields<Owner>& fields, T* Owner::*target, qrv::vector<T*> Owner::*targets, CRTTI& face,
             const char* targetDescriptor, const char* targetsDescriptor) {
  // The template keyword is needed because the type of fields depends on Owner; without it the
  // angle bracket would parse as less-than. The lone pointers registered outside this helper
  // repeat the same Compress arguments, so keep them in step.
  fields.template Pointer<T>(target, face, "cTarget", targetDescriptor).template Compress<int>(1, -1, 1000, 0, "int");
  fields.template Pointers<qrv::vector<T*>, T>(targets, face, "aTargets", targetsDescriptor);
}

// Used by act_Invoke, act_Appear and act_Accomplish; new wording here changes all three.
constexpr const char* kModifiedTarget = "f:EDIT;e:BROWSE_OBJECT;d:Object that state is to be modified;";
constexpr const char* kModifiedTargets = "f:EDIT;E:EXPANDABLE|BROWSE_OBJECT;d:Objects that state is to be modified;";
// Used by the actions whose cType has a description; act_LockUnlock and act_OpenClose pass a bare
// descriptor instead.
constexpr const char* kActionType = "f:EDIT;d:Type of action;";

}  // namespace

CRTTIGameScript<act_EnableDisable> act_EnableDisable::s_RTTI("act_EnableDisable", act_EnableDisable::kClassId,
                                                             &act_EnableDisable::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<act_LockUnlock> act_LockUnlock::s_RTTI("act_LockUnlock", act_LockUnlock::kClassId,
                                                       &act_LockUnlock::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<act_OpenClose> act_OpenClose::s_RTTI("act_OpenClose", act_OpenClose::kClassId,
                                                     &act_OpenClose::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<act_Freeze> act_Freeze::s_RTTI("act_Freeze", act_Freeze::kClassId, &act_Freeze::RegisterFields,
                                               &Action::s_RTTI);
CRTTIGameScript<act_Invoke> act_Invoke::s_RTTI("act_Invoke", act_Invoke::kClassId, &act_Invoke::RegisterFields,
                                               &Action::s_RTTI);
CRTTIGameScript<act_Appear> act_Appear::s_RTTI("act_Appear", act_Appear::kClassId, &act_Appear::RegisterFields,
                                               &Action::s_RTTI);
CRTTIGameScript<act_Accomplish> act_Accomplish::s_RTTI("act_Accomplish", act_Accomplish::kClassId,
                                                       &act_Accomplish::RegisterFields, &Action::s_RTTI);

void act_EnableDisable::RegisterFields() {
  RTTIFields<act_EnableDisable> fields(s_RTTI);
  Targets(fields, &act_EnableDisable::cTarget, &act_EnableDisable::aTargets, iact_EnableDisable::s_RTTI,
          "f:EDIT;e:BROWSE_OBJECT;d:Object to be enabled;", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects to be enabled;");
  // The numbers are plain literals that nothing ties to EEnableDisable, so a change to the enum
  // has to be repeated here by hand.
  fields.EnumValue<EEnableDisable>(&act_EnableDisable::cType, "cType", kActionType,
                                   {{1, "EEnableDisable::_ENABLE", ""}, {2, "EEnableDisable::_DISABLE", ""}});
}

// cType is compared with each known value in turn, so a number outside the enum, such as 0, leaves
// every target untouched.
void act_EnableDisable::InvokeAction() {
  ApplyToTargets(cTarget, aTargets, [this](iact_EnableDisable* target, bool) {
    if (cType == EEnableDisable::_ENABLE) target->Enable();
    if (cType == EEnableDisable::_DISABLE) target->Disable();
  });
}

void act_LockUnlock::RegisterFields() {
  RTTIFields<act_LockUnlock> fields(s_RTTI);
  Targets(fields, &act_LockUnlock::cTarget, &act_LockUnlock::aTargets, iact_LockUnlock::s_RTTI,
          "f:EDIT;e:BROWSE_OBJECT;", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
  fields.EnumValue<ELockUnlock>(
      &act_LockUnlock::cType, "cType", "f:EDIT;",
      {{1, "ELockUnlock::_LOCK", ""}, {2, "ELockUnlock::_UNLOCK", ""}, {3, "ELockUnlock::_TOGGLE", ""}});
}

// _TOGGLE is passed on to each target separately; no common state is worked out first, so the
// array is not brought into line by this action.
void act_LockUnlock::InvokeAction() {
  ApplyToTargets(cTarget, aTargets, [this](iact_LockUnlock* target, bool) {
    switch (cType) {
      case ELockUnlock::_LOCK: target->Lock(); break;
      case ELockUnlock::_UNLOCK: target->Unlock(); break;
      case ELockUnlock::_TOGGLE: target->Toggle(); break;
    }
  });
}

void act_OpenClose::RegisterFields() {
  RTTIFields<act_OpenClose> fields(s_RTTI);
  // The entries pair a number with a name, so their order is free: _CLOSE is listed first here and
  // is still 2, as in the header.
  fields.EnumValue<EOpenClose>(
      &act_OpenClose::cType, "cType", "f:EDIT;",
      {{2, "EOpenClose::_CLOSE", ""}, {1, "EOpenClose::_OPEN", ""}, {3, "EOpenClose::_TOGGLE", ""}});
  // Two numbers carry two names each: 1 is CLOCKWISE and RIGHT, 2 is COUNTER_CLOCKWISE and LEFT.
  // The stored number alone therefore cannot tell which of the two names was chosen.
  fields.EnumValue<EOpenDirection>(&act_OpenClose::eOpenDirection, "eOpenDirection", "f:EDIT;",
                                   {{0, "EOpenDirection::AUTO", ""},
                                    {1, "EOpenDirection::CLOCKWISE", ""},
                                    {2, "EOpenDirection::COUNTER_CLOCKWISE", ""},
                                    {3, "EOpenDirection::LEAVE", ""},
                                    {2, "EOpenDirection::LEFT", ""},
                                    {1, "EOpenDirection::RIGHT", ""}});
  Targets(fields, &act_OpenClose::cTarget, &act_OpenClose::aTargets, iact_OpenClose::s_RTTI,
          "f:EDIT;e:BROWSE_OBJECT;", "f:EDIT;e:BROWSE_OBJECT;");
}

// The one eOpenDirection goes to every target and with every operation, closing and toggling
// included. With cTarget A and aTargets holding B, null and C, the calls reach A, B and C in that
// order.
void act_OpenClose::InvokeAction() {
  ApplyToTargets(cTarget, aTargets, [this](iact_OpenClose* target, bool) {
    switch (cType) {
      case EOpenClose::_OPEN: target->Open(eOpenDirection); break;
      case EOpenClose::_CLOSE: target->Close(eOpenDirection); break;
      case EOpenClose::_TOGGLE: target->Toggle(eOpenDirection); break;
    }
  });
}

void act_Freeze::RegisterFields() {
  RTTIFields<act_Freeze> fields(s_RTTI);
  Targets(fields, &act_Freeze::cTarget, &act_Freeze::aTargets, iact_Freeze::s_RTTI,
          "f:EDIT;e:BROWSE_OBJECT;d:Object that state is to be modified;",
          "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects that state is to be modified;");
  fields.EnumValue<EFreeze>(&act_Freeze::cType, "cType", kActionType,
                            {{1, "EFreeze::_FREEZE", ""},
                             {2, "EFreeze::_UNFREEZE", ""},
                             {3, "EFreeze::_FREEZE_PHYSICS_ONLY", ""},
                             {4, "EFreeze::_UNFREEZE_PHYSICS_ONLY", ""}});
}

// The physics-only pair is a separate pair of interface calls, not a flag on Freeze and Unfreeze,
// so a class that implements iact_Freeze has to answer all four.
void act_Freeze::InvokeAction() {
  ApplyToTargets(cTarget, aTargets, [this](iact_Freeze* target, bool) {
    switch (cType) {
      case EFreeze::_FREEZE: target->Freeze(); break;
      case EFreeze::_UNFREEZE: target->Unfreeze(); break;
      case EFreeze::_FREEZE_PHYSICS_ONLY: target->FreezePhysicsOnly(); break;
      case EFreeze::_UNFREEZE_PHYSICS_ONLY: target->UnfreezePhysicsOnly(); break;
    }
  });
}

void act_Invoke::RegisterFields() {
  RTTIFields<act_Invoke> fields(s_RTTI);
  Targets(fields, &act_Invoke::cTarget, &act_Invoke::aTargets, iact_Invoke::s_RTTI, kModifiedTarget,
          kModifiedTargets);
}

// There is no cType here, so the lambda captures nothing and makes the same call on each target.
void act_Invoke::InvokeAction() {
  ApplyToTargets(cTarget, aTargets, [](iact_Invoke* target, bool) { target->Invoke(); });
}

void act_Appear::RegisterFields() {
  RTTIFields<act_Appear> fields(s_RTTI);
  Targets(fields, &act_Appear::cTarget, &act_Appear::aTargets, iact_Appear::s_RTTI, kModifiedTarget,
          kModifiedTargets);
  fields.EnumValue<EAppear>(&act_Appear::cType, "cType", kActionType,
                            {{1, "EAppear::_APPEAR", "Appear"}, {2, "EAppear::_DISAPPEAR", "Disappear"}});
  // Registered directly, not through Targets, because it is a ControlObject with its own field
  // name and not one of the objects acted on.
  fields.Pointer<ControlObject>(&act_Appear::cDestinationObject, ControlObject::s_RTTI, "cDestinationObject",
                                "f:EDIT;e:BROWSE_OBJECT;d:Where object is to be moved during this action;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

// The single target goes to the destination either way; the array appears
// where it stands and only disappears to the destination.
void act_Appear::InvokeAction() {
  // A null cDestinationObject converts to a null IGSObject pointer, so Appear and Disappear can
  // both be handed null even for the single target.
  IGSObject* destination = cDestinationObject;
  ApplyToTargets(cTarget, aTargets, [this, destination](iact_Appear* target, bool single) {
    // ApplyToTargets passes true only for cTarget, and that flag is what keeps the destination
    // from the array. An object named in both gets Appear with the destination first and then
    // Appear with null.
    if (cType == EAppear::_APPEAR) target->Appear(single ? destination : nullptr);
    if (cType == EAppear::_DISAPPEAR) target->Disappear(destination);
  });
}

// Runs the base step first, then marks both cTarget and the array. The marking does not depend on
// cType, and cDestinationObject is left as it is.
void act_Appear::OnPostCreate() {
  Action::OnPostCreate();
  ApplyToTargets(cTarget, aTargets, [](iact_Appear* target, bool) {
    // The interface pointer says nothing about the object behind it, so the cast checks at run
    // time; a target that is not a GameObject yields null and is passed over without a mark.
    if (auto* object = dynamic_cast<GameObject*>(target)) object->SetMarks(SaveMarks::kSaveable);
  });
}

// This action has no aTargets, so the pointer is registered here without the Targets helper.
void act_Accomplish::RegisterFields() {
  RTTIFields<act_Accomplish> fields(s_RTTI);
  fields.Pointer<iact_Accomplish>(&act_Accomplish::cTarget, iact_Accomplish::s_RTTI, "cTarget", kModifiedTarget)
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.EnumValue<EAccomplish>(
      &act_Accomplish::cType, "cType", kActionType,
      {{1, "EAccomplish::_ACCOMPLISH", "Accomplish"}, {2, "EAccomplish::_UNACCOMPLISH", "Unaccomplish"}});
}

// Objectives are the server's to decide; a client hears of them.
void act_Accomplish::InvokeAction() {
  if (!cTarget) return;
  // Only a client in a net game stops here. A server goes on, and so does a game that is not a net
  // game or a call made while g_pGame is null.
  if (g_pGame && g_pGame->IsNetGame() && !g_pGame->IsServer()) return;
  if (cType == EAccomplish::_ACCOMPLISH) cTarget->Accomplish();
  if (cType == EAccomplish::_UNACCOMPLISH) cTarget->Unaccomplish();
}
