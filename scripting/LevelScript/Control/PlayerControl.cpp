/*
 * Changes the player for level scripts: what the player may do, which weapons are in hand, where
 * the view turns and how far it zooms, and which action is carried out on a horse. InvokeAction
 * takes the player from a BrimelModuleSingle level and does nothing without one. act_PlayerControl
 * then works through four steps, reaching the player through whichever interfaces it supports, and
 * skips each setting left at its neutral value. Where the view goes is delegated to a LookAtTarget
 * object, whose Apply hands targets to the player. OnCreate has to run first, because it fills in
 * a missing target.
 */
#include "scripting/LevelScript/Control/PlayerControl.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "platform/engine/model/model_object.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

// Registered as abstract: it is the common parent for the kinds of target that act_PlayerControl
// can hold in cLookAtTarget.
CRTTIAbstract<LookAtTarget> LookAtTarget::s_RTTI("LookAtTarget", LookAtTarget::kClassId, &NoRTTIFields,
                                                 &GameObject::s_RTTI);
CRTTIGameScript<LookAtLast> LookAtLast::s_RTTI("LookAtLast", LookAtLast::kClassId, &NoRTTIFields,
                                               &LookAtTarget::s_RTTI);
CRTTIGameScript<LookAtNoTarget> LookAtNoTarget::s_RTTI("LookAtNoTarget", LookAtNoTarget::kClassId, &NoRTTIFields,
                                                       &LookAtTarget::s_RTTI);
// Its parent is GameObject and not LookAtTarget. An object of this branch is therefore an entry
// for LookAtObjects::aTargets and cannot itself be set as cLookAtTarget.
CRTTIAbstract<LookAtTargetObject> LookAtTargetObject::s_RTTI("LookAtTargetObject", LookAtTargetObject::kClassId,
                                                             &LookAtTargetObject::RegisterFields,
                                                             &GameObject::s_RTTI);
CRTTIGameScript<LookAtObject> LookAtObject::s_RTTI("LookAtObject", LookAtObject::kClassId, &NoRTTIFields,
                                                   &LookAtTargetObject::s_RTTI);
CRTTIGameScript<LookAtObjects> LookAtObjects::s_RTTI("LookAtObjects", LookAtObjects::kClassId,
                                                     &LookAtObjects::RegisterFields, &LookAtTarget::s_RTTI);
// Registers no fields of its own and is edited through the aTargets list of its parent record.
CRTTIGameScript<LookAtStaticObjects> LookAtStaticObjects::s_RTTI("LookAtStaticObjects", LookAtStaticObjects::kClassId,
                                                                 &NoRTTIFields, &LookAtObjects::s_RTTI);
CRTTIGameScript<act_PlayerControl> act_PlayerControl::s_RTTI("act_PlayerControl", act_PlayerControl::kClassId,
                                                             &act_PlayerControl::RegisterFields, &Action::s_RTTI);

// ---- look-at targets ----

void LookAtNoTarget::Apply(IPlayerControl* player) { player->SetLookAtTargets({}, {}, true); }

// The element name belongs to cObject: when cObject is null, LookAtObjects skips the whole entry
// and the name is not used.
void LookAtTargetObject::RegisterFields() {
  RTTIFields<LookAtTargetObject> fields(s_RTTI);
  fields.Pointer<ControlObject>(&LookAtTargetObject::cObject, ControlObject::s_RTTI, "cObject",
                                "f:EDIT;e:BROWSE_OBJECT;d:Object to look at (null - free look);")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.String<qrv::string, &LookAtTargetObject::sObjectElement>("sObjectElement",
                                                                  "f:EDIT;d:Objects element to look at;");
}

void LookAtObjects::RegisterFields() {
  RTTIFields<LookAtObjects> fields(s_RTTI);
  fields.Pointers<qrv::vector<LookAtTargetObject*>, LookAtTargetObject>(
      &LookAtObjects::aTargets, LookAtTargetObject::s_RTTI, "aTargets", "f:EDIT;e:EXPANDABLE;");
}

// Counts the entries that CollectObjects and CollectElements would add. The three methods share
// one filter, an entry that is set and has an object, and it has to stay the same in each.
int LookAtObjects::CountTargets() const {
  int count = 0;
  for (const LookAtTargetObject* target : aTargets) count += target && target->cObject ? 1 : 0;
  return count;
}

// Appends without clearing, so the caller passes an empty list if it wants just these objects.
void LookAtObjects::CollectObjects(qrv::vector<IGSObject*>& objects) const {
  for (const LookAtTargetObject* target : aTargets) {
    if (target && target->cObject) objects.push_back(target->cObject);
  }
}

// Filters by the object and not by the name, to keep element i paired with object i. For the
// entries {A, "head"}, null, {no object, "arm"} and {B, "hand"}, the lists become A, B and "head",
// "hand".
void LookAtObjects::CollectElements(qrv::vector<qrv::string>& elements) const {
  for (const LookAtTargetObject* target : aTargets) {
    if (target && target->cObject) elements.push_back(target->sObjectElement);
  }
}

// Passes two parallel lists of equal length. If no entry has an object both are empty, the same
// lists that LookAtNoTarget sends. The player must not be null; act_PlayerControl checks that
// before it gets here.
void LookAtObjects::Apply(IPlayerControl* player) {
  qrv::vector<IGSObject*> objects;
  qrv::vector<qrv::string> elements;
  CollectObjects(objects);
  CollectElements(elements);
  player->SetLookAtTargets(objects, elements, IsStatic());
}

// ---- act_PlayerControl ----

namespace {

using Setting = EEnableDisableLeave;

// One value table for each of the three-way fields. At namespace scope the array behind the
// initializer list lives as long as the program, so the list can be passed around freely.
constexpr std::initializer_list<RTTIEnumValue> kSettings = {
    {1, "EEnableDisableLeave::_ENABLE", ""}, {2, "EEnableDisableLeave::_DISABLE", ""},
    {3, "EEnableDisableLeave::_LEAVE", ""}};

// _LEAVE means that the player keeps the present state, so no call may be made for it.
bool IsSet(Setting value) { return value != Setting::_LEAVE; }
// Must follow an IsSet check: on its own it gives false for _LEAVE as well as for _DISABLE, and a
// setting meant to be left alone would be switched off.
bool On(Setting value) { return value == Setting::_ENABLE; }

// Runs the call just when the object offers the interface. A null player or one without that
// interface is skipped silently, so callers need no checks of their own.
template <typename Face, typename Call>
void With(IGSObject* player, Call call) {
  if (auto* face = dynamic_cast<Face*>(player)) call(*face);
}

}  // namespace

// Ties each member to its name and editor descriptor. Several fields matter only together with
// another: the look-at motion values need a target, the zoom values need a positive fZoom, and the
// distance and speed need m_MoveToTargetObject.
void act_PlayerControl::RegisterFields() {
  RTTIFields<act_PlayerControl> f(s_RTTI);
  using A = act_PlayerControl;
  // Takes a member pointer, so the three-way fields go through one line and cannot end up with
  // differing value tables.
  const auto setting = [&f](Setting A::*member, const char* name, const char* descriptor) {
    f.EnumValue<Setting>(member, name, descriptor, kSettings);
  };
  setting(&A::ePlayerMovement, "ePlayerMovement", "f:EDIT;d:Enable / disable player movement;");
  f.Value<CRTTIFieldBool>(&A::bInstantStop, "bInstantStop",
                          "f:EDIT;e:ADVANCED;d:forces instant stop player while disabling player movement;")
      .Compress<bool>(4, false, true, 2, "bool");
  setting(&A::ePlayerSquint, "ePlayerSquint", "f:EDIT;d:Enable / disable player squint;");
  f.EnumValue<EHolsterWeapons>(&A::eHolsterWeapons, "eHolsterWeapons",
                               "f:EDIT;d:Holster / restore last hostered weapons;",
                               {{1, "EHolsterWeapons::_HOLSTER_WEAPONS", ""},
                                {2, "EHolsterWeapons::_RESTORE_HOLSTERED_WEAPONS", ""},
                                {3, "EHolsterWeapons::_LEAVE", ""}});
  f.Value<CRTTIFieldFloat>(&A::fHolsterWeaponsDelay, "fHolsterWeaponsDelay",
                           "f:EDIT;e:ADVANCED;d:Delay of hosterweapons execution;");
  setting(&A::eWeaponChange, "eWeaponChange", "f:EDIT;d:Enable / disable changing weapons;");
  // Values from 0 upwards go to PutWeaponInHands as they are; the negative ones are commands that
  // ApplyMovementAndWeapons translates. Note that -1 means "leave" here, while
  // PutWeaponInHands(-1) is the call made for _NONE, which is -3.
  f.EnumValue<EWeaponToPutInHands>(&A::ePutWeaponInHand, "ePutWeaponInHand", "f:EDIT;e:ADVANCED;d:Forces change weapon;",
                                   {{-3, "EWeaponToPutInHands::_NONE", ""},
                                    {-2, "EWeaponToPutInHands::_BOTH_PISTOLS", ""},
                                    {-1, "EWeaponToPutInHands::_LEAVE", ""},
                                    {0, "EWeaponToPutInHands::_RIFLE", ""},
                                    {1, "EWeaponToPutInHands::_PISTOL_RIGHT", ""},
                                    {2, "EWeaponToPutInHands::_PISTOL_LEFT", ""},
                                    {4, "EWeaponToPutInHands::_DYNAMITE", ""},
                                    {5, "EWeaponToPutInHands::_BOW", ""},
                                    {7, "EWeaponToPutInHands::_HANDS", ""}});
  setting(&A::ePlayerShooting, "ePlayerShooting", "f:EDIT;e:ADVANCED;d:Enable / disable player shooting;");
  setting(&A::ePlayerConcentrationMode, "ePlayerConcentrationMode",
          "f:EDIT;e:ADVANCED;d:Enable / disable Concentration Mode;");
  setting(&A::ePlayerPunching, "ePlayerPunching", "f:EDIT;e:ADVANCED;d:Enable / disable player punching;");
  setting(&A::ePlayerKicking, "ePlayerKicking", "f:EDIT;e:ADVANCED;d:Enable / disable player kicking;");
  setting(&A::ePlayerClimbing, "ePlayerClimbing", "f:EDIT;e:ADVANCED;d:Enable / disable player climbing;");
  setting(&A::ePlayerGetInOut, "ePlayerGetInOut",
          "f:EDIT;e:ADVANCED;d:Enable / disable player get in / out (for cannon, wagon, etc.);");
  f.EnumValue<EStartStopLeave>(&A::eBulletTime, "eBulletTime", "f:EDIT;d:Start/stop bullet time;",
                               {{1, "EStartStopLeave::_START", ""},
                                {2, "EStartStopLeave::_STOP", ""},
                                {3, "EStartStopLeave::_LEAVE", ""}});
  // A reference left empty does not stay null: OnCreate puts a LookAtLast in its place.
  f.Pointer<LookAtTarget>(&A::cLookAtTarget, LookAtTarget::s_RTTI, "cLookAtTarget",
                          "f:EDIT;d:Object to look at (null - free look);")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldFloat>(&A::fLookAtRotAccel, "fLookAtRotAccel", "f:EDIT;e:ADVANCED;d:look at rotation acceleration;");
  f.Value<CRTTIFieldFloat>(&A::fLookAtRotDecel, "fLookAtRotDecel", "f:EDIT;e:ADVANCED;d:look at rotation deceleration;");
  f.Value<CRTTIFieldFloat>(&A::fLookAtMaxAngSpeed, "fLookAtMaxAngSpeed",
                           "f:EDIT;e:ADVANCED;d:look at maximum rotation speed;");
  f.Value<CRTTIFieldFloat>(&A::fLookAtAngleEpsilon, "fLookAtAngleEpsilon", "f:EDIT;e:ADVANCED;d:look at angle epsilon;");
  f.Value<CRTTIFieldBool>(&A::bLookAtSmooth, "bLookAtSmooth", "f:EDIT;e:ADVANCED;d:new version;")
      .Compress<bool>(4, false, true, 2, "bool");
  f.Value<CRTTIFieldFloat>(&A::m_LookAtFreedom, "m_LookAtFreedom", "f:EDIT;e:ADVANCED;d:look at angle freedom;");
  f.Value<CRTTIFieldFloat>(&A::m_LookAtFreedomReturnSpeed, "m_LookAtFreedomReturnSpeed",
                           "f:EDIT;e:ADVANCED;d:look at angle freedom return speed;");
  // Any value that is not above zero leaves the zoom alone, 0 as well as -1, and fZoomSpeed is
  // then unused too.
  f.Value<CRTTIFieldFloat>(&A::fZoom, "fZoom", "f:EDIT;d:Zoom factor (-1 - don't change zoom params);");
  f.Value<CRTTIFieldFloat>(&A::fZoomSpeed, "fZoomSpeed", "f:EDIT;e:ADVANCED;d:zoom in/out speed;");
  f.Value<CRTTIFieldFloat>(&A::fDelayBtwDirAndZoom, "fDelayBtwDirAndZoom",
                           "f:EDIT;e:ADVANCED;d:Time between setting direction and zooming;");
  f.Value<CRTTIFieldFloat>(&A::fMaxTargetAngleDiffToStartZoom, "fMaxTargetAngleDiffToStartZoom",
                           "f:EDIT;e:ADVANCED;d:maximum angle [DEG] to cLookAtTarget when zoom may start;");
  f.Value<CRTTIFieldFloat>(&A::fBulletTimeChargeLevel, "fBulletTimeChargeLevel",
                           "f:EDIT;e:ADVANCED;d:bullet time charge level (-1.0 - default, 1.0 - fully charged);");
  // Kept as a plain int and passed on unchanged, -1 included. It has an effect just when
  // eBulletTime is _START.
  f.EnumValue<int>(&A::eBulletTimeType, "eBulletTimeType",
                   "f:EDIT;d:Force certain bullet time (Concentration Mode) type;",
                   {{-1, "_LEAVE", "Auto"}, {0, "BULLETTIME_CLASSIC", "CM1"}, {1, "BULLETTIME_AIM", "CM2"},
                    {2, "BULLETTIME_AUTO", "CM3"}});
  setting(&A::eRemoveAllInventoryOnWeaponThrow, "eRemoveAllInventoryOnWeaponThrow",
          "f:EDIT;d:Enable / disable removing all inventory on WeaponThrow action;");
  setting(&A::eAllowDamageIfCantMove, "eAllowDamageIfCantMove", "f:EDIT;d:Enable / disable damage when player can't move;");
  setting(&A::eRender, "eRender", "f:EDIT;e:ADVANCED;d:Enable / disable rendering player;");
  setting(&A::m_ForceDuck, "m_ForceDuck", "f:EDIT;d:Enable / disable forcing player to duck;");
  setting(&A::m_CoverSystem, "m_CoverSystem", "f:EDIT;d:Enable / disable Cover System;");
  f.Pointer<ControlObject>(&A::m_MoveToTargetObject, ControlObject::s_RTTI, "m_MoveToTargetObject",
                           "f:EDIT;e:BROWSE_OBJECT;d:Object to move to;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldFloat>(&A::m_MoveToTargetDistance, "m_MoveToTargetDistance",
                           "f:EDIT;e:ADVANCED;d:Object to move distance;");
  f.EnumValue<EBeingSpeedStates>(&A::m_MoveToTargetSpeed, "m_MoveToTargetSpeed", "f:EDIT;d:Move to object speed;",
                                 {{0, "EBeingSpeedStates::_SPEED_WALK", ""},
                                  {1, "EBeingSpeedStates::_SPEED_TROT", ""},
                                  {2, "EBeingSpeedStates::_SPEED_RUN", ""},
                                  {3, "EBeingSpeedStates::_SPEED_SPRINT", ""}});
}

// Our level files cannot tell an unset reference from an empty one: a
// target left out keeps the player's look (a private LookAtLast); free look
// is a LookAtNoTarget.
void act_PlayerControl::OnCreate() {
  // A target chosen in the level is kept. If creation fails, last is null, the cast gives null and
  // cLookAtTarget stays empty, which ApplyLookAndZoom treats as free look.
  if (!cLookAtTarget) {
    IGSObject* last = CreateObject(&LookAtLast::s_RTTI, true, nullptr);
    if (last) last->MakePrivate(this);
    cLookAtTarget = dynamic_cast<LookAtTarget*>(last);
  }
  // Called after the target has been filled in, so the base class already finds the field set.
  Action::OnCreate();
}

// Handles movement, squint and weapons through interfaces other than IPlayerControl, so it also
// works for a player that lacks that one.
void act_PlayerControl::ApplyMovementAndWeapons(IGSObject* player) {
  if (IsSet(ePlayerMovement)) {
    With<IControlledBeing>(player, [this](IControlledBeing& being) {
      being.EnableMovement(On(ePlayerMovement));
      // The instant stop accompanies taking movement away; when movement is enabled or left alone,
      // bInstantStop has no effect.
      if (bInstantStop && !On(ePlayerMovement)) being.StopInstantly();
    });
  }
  if (IsSet(ePlayerSquint)) With<IControlledBeing>(player, [this](IControlledBeing& b) { b.EnableSquint(On(ePlayerSquint)); });
  With<IBeingWeaponController>(player, [this](IBeingWeaponController& weapons) {
    // Enabling comes first and disabling last in this block, so that the holstering and the forced
    // weapon run after a lock is lifted and before a new one is set.
    if (eWeaponChange == Setting::_ENABLE) weapons.EnableWeaponChange(true);
    if (eHolsterWeapons == EHolsterWeapons::_HOLSTER_WEAPONS) weapons.HolsterWeapons();
    if (eHolsterWeapons == EHolsterWeapons::_RESTORE_HOLSTERED_WEAPONS) weapons.RestoreHolsteredWeapons(fHolsterWeaponsDelay);
    // This choice comes after the holster or restore step, so a forced weapon is requested last
    // and follows whatever that step asked for.
    if (ePutWeaponInHand == EWeaponToPutInHands::_NONE) {
      weapons.PutWeaponInHands(-1);
    } else if (ePutWeaponInHand == EWeaponToPutInHands::_BOTH_PISTOLS) {
      // Two requests for one setting: first 2, the value of _PISTOL_LEFT, then 1, the value of
      // _PISTOL_RIGHT.
      weapons.PutWeaponInHands(2);
      weapons.PutWeaponInHands(1);
    } else if (ePutWeaponInHand != EWeaponToPutInHands::_LEAVE) {
      // The remaining values need no translation: _BOW, for example, is sent as 5.
      weapons.PutWeaponInHands(static_cast<int>(ePutWeaponInHand));
    }
    if (eWeaponChange == Setting::_DISABLE) weapons.EnableWeaponChange(false);
  });
}

// Each switch left at _LEAVE makes no call, so what an earlier action set stays in force. The
// control must not be null; InvokeAction checks it.
void act_PlayerControl::ApplyMoves(IPlayerControl* control) {
  if (IsSet(ePlayerShooting)) control->EnableShooting(On(ePlayerShooting));
  if (IsSet(ePlayerConcentrationMode)) control->EnableConcentrationMode(On(ePlayerConcentrationMode));
  if (IsSet(ePlayerPunching)) control->EnablePunching(On(ePlayerPunching));
  if (IsSet(ePlayerKicking)) control->EnableKicking(On(ePlayerKicking));
  if (IsSet(ePlayerClimbing)) control->EnableClimbing(On(ePlayerClimbing));
  if (IsSet(ePlayerGetInOut)) control->EnableGetInOut(On(ePlayerGetInOut));
  // Starting and stopping are separate values of one field, so a single action does at most one of
  // them.
  if (eBulletTime == EStartStopLeave::_START) control->StartBulletTime(eBulletTimeType);
  if (eBulletTime == EStartStopLeave::_STOP) control->StopBulletTime();
}

// Sets the targets first, then how the view moves towards them, and the zoom last. The zoom part
// does not depend on a target being set.
void act_PlayerControl::ApplyLookAndZoom(IPlayerControl* control) {
  if (cLookAtTarget) {
    cLookAtTarget->Apply(control);
    // The smooth variant takes just the maximum speed and the epsilon; fLookAtRotAccel and
    // fLookAtRotDecel are used in the other branch alone.
    if (bLookAtSmooth) {
      control->SetLookAtSmooth(fLookAtMaxAngSpeed, fLookAtAngleEpsilon, 7);
    } else {
      control->SetLookAtMotion(fLookAtRotAccel, fLookAtRotDecel, fLookAtMaxAngSpeed, fLookAtAngleEpsilon, 7);
    }
    // Applies to both variants, and to a LookAtLast target as well, so keeping the present look
    // can still change its motion and freedom values.
    control->SetLookAtFreedom(m_LookAtFreedom, m_LookAtFreedomReturnSpeed);
  } else {
    // Taken when OnCreate could not supply a target. It clears the targets just as LookAtNoTarget
    // does and leaves the motion values as they were.
    control->SetLookAtTargets({}, {}, true);
  }
  if (fZoom > 0.0f) {
    control->SetZoom(fZoom, fMaxTargetAngleDiffToStartZoom, fDelayBtwDirAndZoom);
    control->SetZoomSpeed(fZoomSpeed);
  }
}

// The control may be null here, unlike in ApplyMoves and ApplyLookAndZoom. The first three
// settings go through other interfaces and are applied before that is checked.
void act_PlayerControl::ApplyRest(IGSObject* player, IPlayerControl* control) {
  if (IsSet(eRemoveAllInventoryOnWeaponThrow)) {
    With<IBeingWeaponController>(player, [this](IBeingWeaponController& weapons) {
      weapons.SetRemoveAllInventoryOnWeaponThrow(On(eRemoveAllInventoryOnWeaponThrow));
    });
  }
  if (IsSet(eAllowDamageIfCantMove)) {
    With<IPlayerDamage>(player, [this](IPlayerDamage& d) { d.AllowDamageIfCantMove(On(eAllowDamageIfCantMove)); });
  }
  if (IsSet(eRender)) With<IModelObject>(player, [this](IModelObject& model) { model.EnableRendering(On(eRender)); });
  if (!control) return;
  // An exact comparison works because -1.0 has an exact float form. A charge of 0.0 is a real
  // value and is sent.
  if (fBulletTimeChargeLevel != -1.0f) control->SetBulletTimeCharge(fBulletTimeChargeLevel);
  if (IsSet(m_ForceDuck)) control->ForceDuck(On(m_ForceDuck));
  // The call takes the opposite sense of the setting: _DISABLE gives true and _ENABLE gives false.
  // Using On() as in the lines around it would reverse the result.
  if (IsSet(m_CoverSystem)) control->DisableCoverSystem(m_CoverSystem == Setting::_DISABLE);
  // Without a target object, the distance and speed are ignored and any movement already under way
  // is not touched.
  if (m_MoveToTargetObject) {
    control->MoveToTarget(m_MoveToTargetObject, m_MoveToTargetDistance, static_cast<int>(m_MoveToTargetSpeed));
  }
}

// Runs the four steps in a fixed order, with movement and weapons first. A level that is not a
// BrimelModuleSingle, or one without a player, leaves before anything is changed.
void act_PlayerControl::InvokeAction() {
  auto* module = dynamic_cast<BrimelModuleSingle*>(GetLevel());
  IGSObject* player = module ? module->GetPlayer() : nullptr;
  if (!player) return;
  // A scene that takes the player's movement away holds the game's
  // interactive state off while it switches the rest.
  const bool sequence = ePlayerMovement == Setting::_DISABLE;
  // The begin call must be matched by the end call at the bottom, both under the same condition. A
  // return added between them would leave the sequence open.
  if (sequence && g_pGame) g_pGame->NonInteractiveSequenceBegin();
  ApplyMovementAndWeapons(player);
  auto* control = dynamic_cast<IPlayerControl*>(player);
  if (control) {
    ApplyMoves(control);
    ApplyLookAndZoom(control);
  }
  // Called even when the player has no IPlayerControl, because part of its work does not need one.
  ApplyRest(player, control);
  // Ends within the same call, so the sequence spans the switching itself and not the time during
  // which movement stays disabled.
  if (sequence && g_pGame) g_pGame->NonInteractiveSequenceEnd();
}

// ---- act_PlayerOnHorse ----

CRTTIGameScript<act_PlayerOnHorse> act_PlayerOnHorse::s_RTTI("act_PlayerOnHorse", act_PlayerOnHorse::kClassId,
                                                             &act_PlayerOnHorse::RegisterFields, &Action::s_RTTI);

// An empty cHorse is allowed and stands for the horse the player reports at the moment of the
// action.
void act_PlayerOnHorse::RegisterFields() {
  RTTIFields<act_PlayerOnHorse> fields(s_RTTI);
  fields.Pointer<IHorse>(&act_PlayerOnHorse::cHorse, IHorse::s_RTTI, "cHorse", "f:EDIT;e:BROWSE_OBJECT;d:Horse;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.EnumValue<EHorseActions>(&act_PlayerOnHorse::eAction, "eAction", "f:EDIT;d:Action to execute;",
                                  {{0, "EHorseActions::_ACTION_UNTIE", ""},
                                   {1, "EHorseActions::_ACTION_SADDLE", ""},
                                   {2, "EHorseActions::_ACTION_MOUNT", ""},
                                   {3, "EHorseActions::_ACTION_DISMOUNT", ""},
                                   {4, "EHorseActions::_ACTION_PAT", ""}});
}

// Translates the script's action into the number that TriggerObject::Use takes. The two numberings
// run differently, so a cast would not do: _ACTION_MOUNT is 2 here and becomes 19, while
// _ACTION_PAT is 4 and becomes 18.
int act_PlayerOnHorse::UseTypeOf(EHorseActions action) {
  switch (action) {
    case EHorseActions::_ACTION_UNTIE: return 22;
    case EHorseActions::_ACTION_SADDLE: return 21;
    case EHorseActions::_ACTION_MOUNT: return 19;
    case EHorseActions::_ACTION_DISMOUNT: return 20;
    case EHorseActions::_ACTION_PAT: return 18;
  }
  // Marks a value outside the enum; InvokeAction then makes no call.
  return -1;
}

// Carries out the action by using the horse as a trigger, with the player as the user. It needs a
// player that is an IHorseRider, even when cHorse names the horse.
void act_PlayerOnHorse::InvokeAction() {
  auto* module = dynamic_cast<BrimelModuleSingle*>(GetLevel());
  IGSObject* player = module ? module->GetPlayer() : nullptr;
  const auto* rider = dynamic_cast<const IHorseRider*>(player);
  if (!rider) return;
  // The horse set in the level wins over the player's own. For _ACTION_DISMOUNT with cHorse empty,
  // the horse from GetHorse() is used with type 20.
  IHorse* horse = cHorse ? cHorse : rider->GetHorse();
  auto* trigger = dynamic_cast<TriggerObject*>(horse);
  const int useType = UseTypeOf(eAction);
  // A missing horse, or one that is not a TriggerObject, leaves trigger null, and the action ends
  // without effect.
  if (trigger && useType >= 0) trigger->Use(dynamic_cast<IUsingActor*>(player), useType);
}
