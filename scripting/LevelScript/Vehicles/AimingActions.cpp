/*
 * Applies two level-script actions to their targets and describes their fields to the type system.
 * InvokeAction of the gun action finds a controller, then changes shooting, player use, target,
 * tuning and facing in that fixed order; the facing step comes last because it overrides the aim
 * mode that the shooting step may have set. Each part has a setting that leaves the gun as it is,
 * so several actions can each change one property of the same gun. The torch action works on the
 * AI itself for a drop and on its torch controller for switching.
 */
#include "scripting/LevelScript/Vehicles/AimingActions.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "scripting/LevelScript/FieldHelpers.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

CRTTIGameScript<act_AimingControl> act_AimingControl::s_RTTI("act_AimingControl", act_AimingControl::kClassId,
                                                             &act_AimingControl::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<act_TorchControl> act_TorchControl::s_RTTI("act_TorchControl", act_TorchControl::kClassId,
                                                           &act_TorchControl::RegisterFields, &Action::s_RTTI);

namespace aiming_actions {

// Gives object-reference fields one set of compression arguments, so they are described alike. The
// template keyword before Compress is required: the type that Pointer returns depends on Owner,
// and without the keyword the < would be read as less-than.
template <typename Owner, typename T>
void Reference(RTTIFields<Owner>& fields, T* Owner::*member, CRTTI& target, const char* name,
               const char* descriptor) {
  fields.Pointer(member, target, name, descriptor).template Compress<int>(1, -1, 1000, 0, "int");
}

constexpr std::initializer_list<RTTIEnumValue> kEnableDisableLeave = {
    {2, "EEnableDisableLeave::_DISABLE", "disable"},
    {1, "EEnableDisableLeave::_ENABLE", "enable"},
    {3, "EEnableDisableLeave::_LEAVE", "leave"}};

// The comparison is exact, so -1 alone is the marker. With 300 held, -1 keeps 300, 0 writes 0 and
// -0.5 writes -0.5.
void CopyUnlessLeft(float value, float& into) {
  if (value != act_AimingControl::kLeave) into = value;
}

}  // namespace aiming_actions

// ---- act_AimingControl ----

void act_AimingControl::RegisterFields() {
  using A = act_AimingControl;
  using aiming_actions::Reference;
  RTTIFields<A> f(s_RTTI);
  Reference(f, &A::cController, IAdvancedAimingController::s_RTTI, "cController",
            "f:EDIT;e:BROWSE_OBJECT;d:AdvancedAimingController;");
  Reference(f, &A::cWeaponHolder, IWeaponHolderMount::s_RTTI, "cWeaponHolder",
            "f:EDIT;e:BROWSE_OBJECT;d:WeaponHolder to set when there is no AimingController;");
  f.EnumValue<EEnableDisableLeave>(&A::eEnabledShooting, "eEnabledShooting", "f:EDIT;d:Enable / disable shooting;",
                                   aiming_actions::kEnableDisableLeave);
  f.EnumValue<EEnableDisableLeave>(&A::eEnabledForPlayer, "eEnabledForPlayer",
                                   "f:EDIT;d:Enable / disable cannon for player's use;",
                                   aiming_actions::kEnableDisableLeave);
  script_fields::Flag(f, &A::bChangeTarget, "bChangeTarget",
                      "f:EDIT;d:If true, cTarget is used as a new cannon target;");
  Reference(f, &A::cTarget, ControlObject::s_RTTI, "cTarget",
            "f:EDIT;e:BROWSE_OBJECT;d:New target (only used if bChangeTarget = true);");
  f.Value<CRTTIFieldFloat>(&A::fMinDistance, "fMinDistance",
                           "f:EDIT;e:EDIT;d:Minimal distance for aiming and shooting with a Aiming[cm] (-1 = don't "
                           "change);");
  f.Value<CRTTIFieldFloat>(&A::fMaxDistance, "fMaxDistance",
                           "f:EDIT;e:EDIT;d:Maximal distance for aiming and shooting with a Aiming [cm] (-1 = don't "
                           "change);");
  f.Value<CRTTIFieldFloat>(&A::fReactionTimeRandomMin, "fReactionTimeRandomMin",
                           "f:EDIT;e:EDIT;d:Min random amount of Reaction time [s] (-1 = don't change);");
  f.Value<CRTTIFieldFloat>(&A::fReactionTimeRandomMax, "fReactionTimeRandomMax",
                           "f:EDIT;e:EDIT;d:Max random amount of Reaction time [s] (-1 = don't change);");
  f.Value<CRTTIFieldFloat>(&A::fTimeBetweenShotsRandomAddMin, "fTimeBetweenShotsRandomAddMin",
                           "f:EDIT;e:EDIT;d:Min random amount of time added to fTimeBetweenShots [s] (-1 = don't "
                           "change);");
  f.Value<CRTTIFieldFloat>(&A::fTimeBetweenShotsRandomAddMax, "fTimeBetweenShotsRandomAddMax",
                           "f:EDIT;e:EDIT;d:Max random amount of time added to fTimeBetweenShots [s] (-1 = don't "
                           "change);");
  f.Value<CRTTIFieldFloat>(&A::fRotateSpeed, "fRotateSpeed",
                           "f:EDIT;e:EDIT;d:Max tower rotation speed [angle/s] (-1 = don't change);");
  Reference(f, &A::cSetDirectionTarget, ControlObject::s_RTTI, "cSetDirectionTarget",
            "f:EDIT;e:BROWSE_OBJECT;d:Tank will turn to stand frontwards to this object;");
}

// Acts only when the state really changes. A gun that already shoots keeps its present aim mode,
// for instance a turn towards a point begun by an earlier run; only a stopped gun is switched to
// kAimEngage and then enabled. Stopping mirrors this with kAimIdle.
void act_AimingControl::ApplyShooting(IAdvancedAimingController& controller) const {
  if (eEnabledShooting == EEnableDisableLeave::_LEAVE) return;
  if (eEnabledShooting == EEnableDisableLeave::_ENABLE) {
    if (controller.IsShootingEnabled()) return;
    controller.SetAimMode(IAdvancedAimingController::kAimEngage);
    controller.EnableShooting();
    return;
  }
  // Anything but enable and leave stops the gun, unknown values included.
  if (!controller.IsShootingEnabled()) return;
  controller.SetAimMode(IAdvancedAimingController::kAimIdle);
  controller.DisableShooting();
}

// Writes into the controller's tuning through the reference it returns. Each limit is copied on
// its own: fMinDistance 500 with fMaxDistance -1 changes the minimum and keeps the maximum the gun
// had.
void act_AimingControl::ApplyTuning(IAdvancedAimingController& controller) const {
  AimingTuning& tuning = controller.Tuning();
  aiming_actions::CopyUnlessLeft(fMinDistance, tuning.m_fMinTargetDistance);
  aiming_actions::CopyUnlessLeft(fMaxDistance, tuning.m_fMaxTargetDistance);
  aiming_actions::CopyUnlessLeft(fReactionTimeRandomMin, tuning.m_fReactionTimeRandomMin);
  aiming_actions::CopyUnlessLeft(fReactionTimeRandomMax, tuning.m_fReactionTimeRandomMax);
  aiming_actions::CopyUnlessLeft(fTimeBetweenShotsRandomAddMin, tuning.m_fTimeBetweenShotsRandomMin);
  aiming_actions::CopyUnlessLeft(fTimeBetweenShotsRandomAddMax, tuning.m_fTimeBetweenShotsRandomMax);
  // One field drives both axes, and the speeds go through setters rather than the tuning block.
  if (fRotateSpeed != kLeave) {
    controller.SetHorizontalRotateSpeed(fRotateSpeed);
    controller.SetVerticalRotateSpeed(fRotateSpeed);
  }
}

void act_AimingControl::InvokeAction() {
  // A holder's controller is kept, so later runs need not ask the holder again.
  if (!cController && cWeaponHolder) cController = cWeaponHolder->GetAimingController();
  // A controller set in the field wins over the holder, which is asked only when there is none.
  // With neither, no other setting has an effect.
  if (!cController) return;
  IAdvancedAimingController& controller = *cController;
  ApplyShooting(controller);
  // A value other than enable and leave withdraws the gun from the player.
  if (eEnabledForPlayer != EEnableDisableLeave::_LEAVE)
    controller.SetUsableByPlayer(eEnabledForPlayer == EEnableDisableLeave::_ENABLE);
  // The separate flag lets a null cTarget be handed over on purpose; without it, null could not be
  // told from "no change".
  if (bChangeTarget) controller.SetTarget(cTarget);
  ApplyTuning(controller);
  // Has to follow ApplyShooting, whose aim mode it replaces: enabling a stopped gun sets
  // kAimEngage first, then this sets kAimTurnToPoint. The target's position is read once per run,
  // so a later move of it is not followed from here.
  if (cSetDirectionTarget) {
    controller.SetDirectionPoint(cSetDirectionTarget->GetWorldPosition());
    controller.SetAimMode(IAdvancedAimingController::kAimTurnToPoint);
  }
}

// ---- act_TorchControl ----

void act_TorchControl::RegisterFields() {
  using A = act_TorchControl;
  RTTIFields<A> f(s_RTTI);
  aiming_actions::Reference(f, &A::cTarget, INewAIHuman::s_RTTI, "cTarget",
                            "f:EDIT;e:BROWSE_OBJECT;d:AI with torch;");
  f.EnumValue<ETorchAction>(&A::eAction, "eAction", "f:EDIT;d:Control torch;",
                            {{1, "ETorchAction::_ENABLE", ""},
                             {2, "ETorchAction::_DISABLE", ""},
                             {3, "ETorchAction::_DROP", ""}});
  f.Value<CRTTIFieldFloat>(&A::fLightSize, "fLightSize", "f:EDIT;d:Size of torch light;");
}

void act_TorchControl::InvokeAction() {
  if (!cTarget) return;
  // Dropping goes to the AI itself, so it does not depend on GetTorchController returning a
  // controller.
  if (eAction == ETorchAction::_DROP) {
    cTarget->DropTorch();
    return;
  }
  // An AI without a brain has no torch to switch: nothing to do.
  IAITorchController* controller = cTarget->GetTorchController();
  if (!controller) return;
  // fLightSize is handed on unchanged, its default of -1 included; it plays no part in disabling
  // or dropping.
  if (eAction == ETorchAction::_ENABLE) controller->EnableTorch(fLightSize);
  if (eAction == ETorchAction::_DISABLE) controller->DisableTorch();
}
