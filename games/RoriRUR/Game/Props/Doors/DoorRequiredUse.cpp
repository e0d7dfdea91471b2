/*
 * Runs a hinged door that can be opened, closed, locked, kicked in, broken off or left to shut by
 * itself. A use goes from GetUseType, which picks the kind, through HandleUse to Open, Close or
 * OpenWithForce; scripts and kicks join at the same points. Nearly every decision reads
 * m_eDoorState, bLocked and whether the body is being simulated, and a leaf in motion refuses most
 * requests. Open also arms a timed call to TryToAutoClose, which Close cancels. On creation the
 * hinge has to be made while the leaf is in its closed pose, or its angles would be measured from
 * the wrong place.
 */
#include "games/RoriRUR/Game/Props/Doors/DoorRequiredUse.h"

#include <cmath>
#include <cstdio>

#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<DoorRequiredUse> DoorRequiredUse::s_RTTI("DoorRequiredUse", DoorRequiredUse::kClassId,
                                                         &DoorRequiredUse::RegisterFields, &BrimelASP::s_RTTI);

// This object also identifies the pending timed call: ScheduleAutoClose passes its address and
// CancelAutoClose passes the same one to withdraw it.
const CRTTIVoidMethod g_DoorTryToAutoCloseMethod(&DoorRequiredUse::s_RTTI, "TryToAutoClose",
                                                 &ScriptMethod<DoorRequiredUse, &DoorRequiredUse::TryToAutoClose>);
const CRTTIVoidMethod g_DoorPlayBreakingOffSound3DMethod(
    &DoorRequiredUse::s_RTTI, "PlayBreakingOffSound3D",
    &ScriptMethod<DoorRequiredUse, &DoorRequiredUse::PlayBreakingOffSound3D>);
const CRTTIVoidMethod g_DoorPlayBreakingOffSound2DMethod(
    &DoorRequiredUse::s_RTTI, "PlayBreakingOffSound2D",
    &ScriptMethod<DoorRequiredUse, &DoorRequiredUse::PlayBreakingOffSound2D>);
const CRTTIVoidMethod g_DoorBreakJointMethod(&DoorRequiredUse::s_RTTI, "BreakJoint",
                                             &ScriptMethod<DoorRequiredUse, &DoorRequiredUse::BreakJoint>);

void DoorRequiredUse::RegisterFields() {
  RTTIFields<DoorRequiredUse> fields(s_RTTI);
  fields.Interface(iact_OpenClose::s_RTTI);
  fields.Interface(iact_LockUnlock::s_RTTI);
  fields.Value<CRTTIFieldBool>(&DoorRequiredUse::bLocked, "bLocked", "f:EDIT;e:CHECKBOX;c:DOOR;d:True if door is locked;")
      .Compress<bool>(4, false, true, 2, "bool");
  // The numbers matter beyond the editor: KickOpen casts 0 to 3 straight to this enum, and
  // GetOpenDirectionFor returns them as plain integers, with 1 for clockwise and 2 for
  // counter-clockwise.
  fields.EnumValue<EOpenDirection>(&DoorRequiredUse::eOpenDirection, "eOpenDirection",
                                   "f:EDIT;e:COMBO;c:DOOR;d:Open direction;",
                                   {{0, "EOpenDirection::AUTO", ""},
                                    {1, "EOpenDirection::CLOCKWISE", ""},
                                    {2, "EOpenDirection::COUNTER_CLOCKWISE", ""},
                                    {3, "EOpenDirection::LEAVE", ""}});
  fields.Value<CRTTIFieldBool>(&DoorRequiredUse::bCheckOnlyPlayerWhenAutoClosing, "bCheckOnlyPlayerWhenAutoClosing",
                               "f:EDIT;e:CHECKBOX;c:DOOR;d:Checking player only or player and AI when auto closing;");
  fields.Value<CRTTIFieldFloat>(&DoorRequiredUse::fAutoCloseCheckingRadius, "fAutoCloseCheckingRadius",
                                "f:EDIT;c:DOOR;d:Radius in which player/AI can't stand if door should auto-close;");
  fields.Value<CRTTIFieldFloat>(&DoorRequiredUse::fTimeToAutoClose, "fTimeToAutoClose",
                                "f:EDIT;c:DOOR;d:-1 - disable auto close;");
  fields.Value<CRTTIFieldBool>(&DoorRequiredUse::bCanBeOpenWithBigForce, "bCanBeOpenWithBigForce",
                               "f:EDIT;e:CHECKBOX;c:DOOR;d:True if door can be broken off;");
  fields.Value<CRTTIFieldFloat>(&DoorRequiredUse::fOpeningSpeed, "fOpeningSpeed", "f:EDIT;c:DOOR;");
  fields.String<qrv::string, &DoorRequiredUse::sDoorLockedSound>(
      "sDoorLockedSound", "f:EDIT;e:BROWSE_SOUND;c:DOOR;d:Sound file played when locked door is used;");
  fields.String<qrv::string, &DoorRequiredUse::sDoorOpeningSound>(
      "sDoorOpeningSound", "f:EDIT;e:BROWSE_SOUND;c:DOOR;d:Sound file played when opening door;");
  fields.String<qrv::string, &DoorRequiredUse::sDoorClosingSoundPart1>(
      "sDoorClosingSoundPart1", "f:EDIT;e:BROWSE_SOUND;c:DOOR;d:Sound file played when closing door started;");
  fields.String<qrv::string, &DoorRequiredUse::sDoorClosingSoundPart2>(
      "sDoorClosingSoundPart2", "f:EDIT;e:BROWSE_SOUND;c:DOOR;d:Sound file played when closing door banged;");
  fields.String<qrv::string, &DoorRequiredUse::sDoorBreakingOffSound>(
      "sDoorBreakingOffSound", "f:EDIT;e:BROWSE_SOUND;c:DOOR;d:Sound file played when breaking off door;");
  fields.Value<CRTTIFieldFloat>(&DoorRequiredUse::fNoiseRange, "fNoiseRange", "f:EDIT;c:DOOR;d:Make noise range;");
  fields.Value<CRTTIFieldFloat>(&DoorRequiredUse::m_HingeLimit, "m_HingeLimit", "f:EDIT;c:DOOR;d:Hinge angle limit;");
  fields.Value<CRTTIFieldBool>(
      &DoorRequiredUse::bHalfOpenedInEditor, "bHalfOpenedInEditor",
      "f:EDIT;e:CHECKBOX;c:DOOR;d:If door is half opened in editor (in game door is half opened);");
  fields.Value<CRTTIFieldFloat>(
      &DoorRequiredUse::fHalfOpenAngleDEG, "fHalfOpenAngleDEG",
      "f:EDIT;e:SPINNER;c:DOOR;s:5;min:-90;max:90;d:half opened angle [DEG] - should be [-90, 90], default 0;");
  // The hinge is the door's own business.
  for (const char* hidden : {"m_eJointType", "m_fJointLowLimit", "m_fJointHighLimit", "m_fJointMotorVelocity",
                             "m_fJointMotorForce", "m_fJointSpringyness"}) {
    s_RTTI.HideField(hidden);
  }
}

DoorRequiredUse::DoorRequiredUse() {
  m_sPhysicsScript = "Data/Physics/Single/Door.scr";
  m_fMass = 10000.0f;
  m_fAutoSizeHalo = -10.0f;
  m_eJointType = EODESingleJointType::HINGE;
  m_eJointPos = EODESingleJointPos::FRONT;
  // Both limits at zero pin the leaf to its closed pose; PlaceHalfOpen widens them for a door that
  // starts open.
  m_fJointLowLimit = 0.0f;
  m_fJointHighLimit = 0.0f;
  m_fJointSpringyness = 100.0f;
  m_fJointMotorVelocity = 0.0f;
  m_fJointMotorForce = kHoldingForce;
  m_bEnableOnStart = false;
  bActiveTrigger = true;
  // Written as a negated test so that zero, negative values and NaN all become -1. Open and
  // TryToAutoClose test for >= 0, so -1 is what turns auto close off.
  if (!(fTimeToAutoClose > 0.0f)) fTimeToAutoClose = -1.0f;
}

const char* DoorRequiredUse::StateName(int state) {
  // Indexed by the state number, so the order has to follow the state enum, and a new state needs
  // its name at the matching place.
  static const char* const kNames[] = {"none",    "opening-cw", "opening-ccw", "open",
                                       "closing-low", "closing-high", "closed", "broken-off"};
  return state >= 0 && state <= STATE_BROKEN_OFF ? kNames[state] : "?";
}

// ---- creation and the editor ----

void DoorRequiredUse::OnCreate() {
  // Has to be set before PlaceHalfOpen, which changes it to open for a large enough angle and
  // otherwise tests for closed.
  m_eDoorState = STATE_CLOSED;
  // What the actor draws as it is made (its flammability) comes off the
  // props' stream: a door in the street moves no race and no storm.
  PropRandom([this] { BrimelASP::OnCreate(); });
  PlaceHalfOpen();
  bLocked ? (void)LockDoor() : (void)UnlockDoor();
  SetWakeUpEnabled(false);
}

// The editor leaves the door turned by its half-open angle when asked to;
// the hinge is made at the closed pose, and the leaf turned on it from there.
void DoorRequiredUse::PlaceHalfOpen() {
  // With an angle of 30 and the box ticked, the leaf arrives turned by 30, goes back to 0 here,
  // and is turned to 30 again once the hinge exists. Unticked, it arrives closed and just makes
  // the last turn.
  if (bHalfOpenedInEditor) TurnAboutHinge(-fHalfOpenAngleDEG);
  // Taken between the two turns, so this is the closed pose and not the one the door starts in.
  m_PlacedFrame = GetWorldMatrix();
  CreatePhysics(true);
  TurnAboutHinge(fHalfOpenAngleDEG);
  // The angle can be negative, hence the absolute value. A smaller angle leaves the leaf slightly
  // turned, but the door still counts as closed and its physics are switched off.
  if (std::fabs(fHalfOpenAngleDEG) >= kOpenStartAngle) m_eDoorState = STATE_OPEN;
  if (m_eDoorState == STATE_CLOSED) {
    SwitchPhysicsOff();
    return;
  }
  // Open from the start: the leaf rests on its hinge, free to swing its way.
  if (IOdePhysicsBind* bind = RunningHinge()) {
    m_fJointLowLimit = -m_HingeLimit;
    m_fJointHighLimit = m_HingeLimit;
    bind->SetWorldJointLimits(m_fJointLowLimit, m_fJointHighLimit);
    HandMotorToBinding();
    bind->Sleep();
  }
}

void DoorRequiredUse::OnCreateEditor() {
  BrimelASP::OnCreateEditor();
  // The values as last applied to the leaf; OnUpdateEditorAttributes compares the fields with them
  // to find out what was edited.
  m_bEditorHalfOpen = bHalfOpenedInEditor;
  m_fEditorHalfOpenAngle = fHalfOpenAngleDEG;
}

void DoorRequiredUse::OnUpdateEditorAttributes() {
  BrimelASP::OnUpdateEditorAttributes();
  RecreatePhysics();
  ResetInteractionMap();
  if (editorCreated) {
    // Ticking the box turns the leaf out by the angle, and unticking turns it back by the same
    // amount.
    if (bHalfOpenedInEditor != m_bEditorHalfOpen) {
      TurnAboutHinge(bHalfOpenedInEditor ? fHalfOpenAngleDEG : -fHalfOpenAngleDEG);
      MatrixChangedFromGame();
    } else if (bHalfOpenedInEditor && fHalfOpenAngleDEG != m_fEditorHalfOpenAngle) {
      // The old angle is undone before the new one is applied, since turns add up: going from 20
      // to 35 turns by -20 and then by 35. While the box is unticked, a changed angle moves
      // nothing.
      TurnAboutHinge(-m_fEditorHalfOpenAngle);
      MatrixChangedFromGame();
      TurnAboutHinge(fHalfOpenAngleDEG);
      MatrixChangedFromGame();
    }
  }
  // Updated after the comparison above; done earlier, no edit would ever show as a change.
  m_bEditorHalfOpen = bHalfOpenedInEditor;
  m_fEditorHalfOpenAngle = fHalfOpenAngleDEG;
}

// Where the single-body actor makes its joint: the door turns about the
// point its hinge holds, whatever side the mesh names it.
vec3 DoorRequiredUse::GetHingeAnchor() const {
  vec3 lo, hi;
  GetMeshExtentsLocal(lo, hi);
  const vec3 half = (hi - lo) * 0.5f;
  // Starts from the middle of the mesh box and moves one coordinate out to the side the joint
  // position names.
  vec3 local = (lo + hi) * 0.5f;
  switch (m_eJointPos) {
    case EODESingleJointPos::LEFT: local.x = lo.x; break;
    case EODESingleJointPos::RIGHT: local.x = hi.x; break;
    case EODESingleJointPos::TOP: local.y = hi.y; break;
    case EODESingleJointPos::BOTTOM: local.y = lo.y; break;
    case EODESingleJointPos::FRONT: local.z = hi.z; break;
    case EODESingleJointPos::BACK: local.z = lo.z; break;
    case EODESingleJointPos::CENTER: break;
    default: local = vec3(); break;
  }
  // The shift is measured in half-sizes of the box. For a box from 0 to 100 along x with a LEFT
  // joint, a shift of 0.5 moves the hinge from 0 to 25.
  local = local + vec3(vJointPosNormalizedShift.x * half.x, vJointPosNormalizedShift.y * half.y,
                       vJointPosNormalizedShift.z * half.z);
  return PointLocalToWorld(local);
}

void DoorRequiredUse::TurnAboutHinge(float degrees) {
  if (degrees == 0.0f) return;
  // Turning the frame carries the hinge point along with it, so the point is measured before and
  // after and the frame is moved back by the difference. If it goes from (100, 0, 0) to (0, 100,
  // 0), the correction is (100, -100, 0).
  const vec3 before = GetHingeAnchor();
  const vec3 axis = m_eJointAxis == EODESingleJointAxis::X   ? vec3(1.0f, 0.0f, 0.0f)
                    : m_eJointAxis == EODESingleJointAxis::Y ? vec3(0.0f, 1.0f, 0.0f)
                                                             : vec3(0.0f, 0.0f, 1.0f);
  mtx43 frame = GetWorldMatrix();
  frame.RotateAxis(axis, degrees);
  // The turned frame has to be in place before the second measurement, because GetHingeAnchor
  // works from the current world matrix.
  SetWorldMatrix(frame);
  const vec3 after = GetHingeAnchor();
  frame.SetRow(3, frame.GetRow(3) + (before - after));
  SetWorldXform(frame);
}

// ---- what scripts and users ask ----

void DoorRequiredUse::Open(EOpenDirection direction) {
  if (IsBodySimulated()) return;
  int side = static_cast<int>(direction);
  // There is no user to take a side from, so this gives the door's configured direction, or
  // clockwise if that is AUTO.
  if (direction == EOpenDirection::AUTO || direction == EOpenDirection::LEAVE) side = GetOpenDirectionFor(nullptr);
  // A locked door just makes its sound; the leaf, the noise and the auto-close timer are left
  // alone.
  if (bLocked) {
    PlayDoorSound(sDoorLockedSound);
    return;
  }
  PlayDoorSound(sDoorOpeningSound);
  StartSwing(side, fOpeningSpeed);
  MakeDoorNoise();
  // An earlier call is withdrawn first, so that reopening a closing door starts the wait afresh
  // and leaves one call pending.
  CancelAutoClose();
  if (fTimeToAutoClose >= 0.0f) ScheduleAutoClose(fTimeToAutoClose);
}

void DoorRequiredUse::Close(EOpenDirection direction) {
  (void)direction;  // the side the leaf closes from is the hinge's to say
  // Refused while the leaf is still moving under physics, so a Toggle during the opening swing
  // comes here and does nothing.
  if (!IsOpenOrOpening() || IsBodySimulated()) return;
  PlayDoorSound(sDoorClosingSoundPart1);
  CancelAutoClose();
  StartClosing();
  MakeDoorNoise();
}

void DoorRequiredUse::Toggle(EOpenDirection direction) {
  if (IsOpenOrOpening()) {
    Close(direction);
  } else {
    Open(direction);
  }
}

bool DoorRequiredUse::IsOpened() const {
  // Wider than IsOpenOrOpening: a door forced open or broken off also counts as opened, though it
  // can't be closed from there.
  return m_bForcedOpen || IsOpenOrOpening() || m_eDoorState == STATE_BROKEN_OFF;
}

void DoorRequiredUse::KickOpen(int direction, bool withForce, bool byPlayer) {
  if (m_eDoorState == STATE_BROKEN_OFF || bLocked || !IsClosedOrClosing()) return;
  // A kick hard enough to break it: the player hears it at his ear.
  if (withForce && bCanBeOpenWithBigForce) {
    // Only counter-clockwise is taken from the caller; any other value leaves the side to the
    // door's own setting.
    OpenWithForce(direction == 2 ? 2 : GetOpenDirectionFor(nullptr), false, byPlayer);
    return;
  }
  // A door still settling shut takes the kick all the same.
  if (IsBodySimulated()) {
    // Open turns back while the body is simulated, so without this stop a kick at a door that is
    // still closing would be lost.
    if (IOdePhysicsBind* bind = RunningHinge()) StopBody(bind);
  }
  // A direction outside 0 to 3 falls back to AUTO, so 5 is treated as 0.
  Open(static_cast<EOpenDirection>(direction >= 0 && direction <= 3 ? direction : 0));
}

bool DoorRequiredUse::LockDoor() {
  // True means the door was already locked; a lock made by this call returns false.
  if (bLocked) return true;
  bLocked = true;
  // The lock counts at once, but while a close is still requested wake-up is left alone and the
  // rest is noted as pending.
  if (m_bCloseRequested) {
    m_bLockPending = true;
    return false;
  }
  SetWakeUpEnabled(false);
  return false;
}

bool DoorRequiredUse::UnlockDoor() {
  if (!bLocked) return false;
  m_bLockPending = false;
  bLocked = false;
  return false;
}

// Relies on the enum keeping the two opening states and open next to each other, as the closing
// states and closed are for IsClosedOrClosing. Broken-off lies outside both ranges.
bool DoorRequiredUse::IsOpenOrOpening() const { return m_eDoorState >= STATE_OPENING_CW && m_eDoorState <= STATE_OPEN; }

bool DoorRequiredUse::IsClosedOrClosing() const {
  return m_eDoorState >= STATE_CLOSING_FROM_LOW && m_eDoorState <= STATE_CLOSED;
}

bool DoorRequiredUse::CanBeForcedBy(IUsingActor* user) const {
  if (!bCanBeOpenWithBigForce || !user) return false;
  // For a door that can be broken, a new-AI user passes at once; any other has to be a creature
  // with a value above zero.
  if (const auto* game = dynamic_cast<const GameObject*>(user); game && game->IsNewAI()) return true;
  const auto* creature = dynamic_cast<const ICreature*>(user);
  return creature && creature->GetCreatureValue() > 0.0f;
}

int DoorRequiredUse::GetUseType(IUsingActor* player) {
  if (IsBodySimulated()) return TriggerObject::kUseTypeNone;
  // Checked ahead of the open and closed states, so a user strong enough is offered breaking
  // instead of a locked handle. Others still get kUseOpen on a locked door, and using it plays the
  // locked sound.
  if (bLocked && CanBeForcedBy(player)) return kUseBreakOff;
  if (IsOpenOrOpening()) return kUseClose;
  if (IsClosedOrClosing()) return kUseOpen;
  return TriggerObject::kUseTypeNone;
}

bool DoorRequiredUse::HandleUse(IUsingActor* player, int type, bool queryOnly) {
  // A query gets its answer from the type alone, without looking at the door's state. That is why
  // UseOpen, UseClose and UseForce each check again before acting.
  switch (type) {
    case kUseOpen:
      if (!queryOnly) UseOpen(player);
      return true;
    case kUseClose:
      if (!queryOnly) UseClose(player);
      return true;
    case kUseBreakOff:
      if (!queryOnly) UseForce(player);
      return true;
    case TriggerObject::kUseTypeAny: return true;
    default: return type >= 0 && type <= 3 ? BrimelASP::HandleUse(player, type, queryOnly) : false;
  }
}

int DoorRequiredUse::GetCantUseReason(IUsingActor* player) { return !bLocked || CanBeForcedBy(player) ? 1 : 2; }

int DoorRequiredUse::GetIconUse(IUsingActor* player) {
  switch (GetUseType(player)) {
    // The use type is the same for a locked door, so the lock shows just in the tip.
    case kUseOpen: return bLocked ? kTipLocked : kTipOpen;
    case kUseClose: return kTipClose;
    case kUseBreakOff: return kTipBreakOff;
    default: return -1;
  }
}

bool DoorRequiredUse::IsUsableBy(IUsingActor* player) {
  if (m_eDoorState == STATE_BROKEN_OFF || IsBodySimulated()) return false;
  return BrimelASP::IsUsableBy(player);
}

void DoorRequiredUse::UseOpen(IUsingActor* user) {
  if (IsClosedOrClosing()) Open(static_cast<EOpenDirection>(GetOpenDirectionFor(user)));
}

void DoorRequiredUse::UseClose(IUsingActor* user) {
  if (IsOpenOrOpening()) Close(static_cast<EOpenDirection>(GetOpenDirectionFor(user)));
}

void DoorRequiredUse::UseForce(IUsingActor* user) {
  if (CanBeForcedBy(user)) ForceOpenBy(user, false);
}

void DoorRequiredUse::ForceOpenBy(IUsingActor* user, bool push) {
  // A door without a joint has nothing to break and is left alone.
  if (m_eJointType == EODESingleJointType::NONE) return;
  const auto* game = dynamic_cast<const GameObject*>(user);
  OpenWithForce(GetOpenDirectionFor(user), push, game && game->IsReservedKind4());
}

vec3 DoorRequiredUse::GetHingeSideVector() const {
  switch (m_eJointPos) {
    case EODESingleJointPos::LEFT: return GetForwardVector() * -1.0f;
    case EODESingleJointPos::RIGHT: return GetForwardVector();
    case EODESingleJointPos::FRONT: return GetLeftVector();
    // BACK shares this direction with every position not named above, including TOP, BOTTOM and
    // CENTER.
    default: return GetLeftVector() * -1.0f;
  }
}

int DoorRequiredUse::GetOpenDirectionFor(IUsingActor* user) const {
  // Any fixed setting wins over where the user stands, and that includes LEAVE, so the result can
  // be 3 as well as 1 or 2.
  if (eOpenDirection != EOpenDirection::AUTO) return static_cast<int>(eOpenDirection);
  const auto* where = dynamic_cast<const IControlObject*>(user);
  if (!where) return static_cast<int>(EOpenDirection::CLOCKWISE);
  const vec3 towardsDoor = GetWorldPosition() - where->GetWorldPosition();
  // With the side vector along +x and the door at x = 100, a user at 40 gives +60 and clockwise,
  // and one at 150 gives -50 and counter-clockwise. A user exactly in line gets clockwise.
  return Dot(towardsDoor, GetHingeSideVector()) < 0.0f ? static_cast<int>(EOpenDirection::COUNTER_CLOCKWISE)
                                                       : static_cast<int>(EOpenDirection::CLOCKWISE);
}

vec3 DoorRequiredUse::GetPushVector(IUsingActor* user) const {
  const vec3 side = GetHingeSideVector();
  // For an AUTO door this points away from the user: in the example of GetOpenDirectionFor, the
  // user at 40 pushes towards +x and the one at 150 towards -x.
  return GetOpenDirectionFor(user) == 2 ? side * -1.0f : side;
}

// ---- auto close ----

void DoorRequiredUse::ScheduleAutoClose(float seconds) {
  CallMethodIn(&g_DoorTryToAutoCloseMethod, seconds);
  // Kept as a point in game time, not a remaining wait: 5 seconds asked for at 12 gives 17. The
  // value -1 means that no call is pending.
  m_fAutoCloseDue = static_cast<float>(GetTime()) + seconds;
}

void DoorRequiredUse::CancelAutoClose() {
  DisableCallMethod(&g_DoorTryToAutoCloseMethod);
  m_fAutoCloseDue = -1.0f;
}

void DoorRequiredUse::TryToAutoClose() {
  // The call has just fired, so nothing is pending until it is scheduled again below.
  m_fAutoCloseDue = -1.0f;
  if (CanAutoClose()) {
    Close(static_cast<EOpenDirection>(GetOpenDirectionFor(nullptr)));
    return;
  }
  // Someone in the way doesn't cancel the closing; the door tries again a second later, whatever
  // the configured wait was.
  if (fTimeToAutoClose >= 0.0f) ScheduleAutoClose(1.0f);
}

bool DoorRequiredUse::CanAutoClose() const {
  const ILevel* level = GetLevel();
  if (!level || !IsOpenOrOpening()) return false;
  if (!bCheckOnlyPlayerWhenAutoClosing) {
    // Here any pawn in the radius, player or AI, holds the door open. The radius is measured from
    // the door's world position.
    return level->FindObjectsInRadius(&Pawn::s_RTTI, GetWorldPosition(), fAutoCloseCheckingRadius).empty();
  }
  // The AI characters are armed pawns too: only those that are no AI count.
  for (IGSObject* found : level->FindObjectsInRadius(&PawnArmed::s_RTTI, GetWorldPosition(), fAutoCloseCheckingRadius)) {
    const auto* pawn = dynamic_cast<const GameObject*>(found);
    if (pawn && !pawn->IsNewAI()) return false;
  }
  return true;
}

// ---- sounds, noise, resources ----

void DoorRequiredUse::PlayDoorSound(const qrv::string& name) {
  if (!name.empty()) PlaySound3DAt(name.c_str(), false, 1.0f, -1.0f, vec3(), 1.0f);
}

void DoorRequiredUse::MakeDoorNoise() { MakeNoise(fNoiseRange, static_cast<int>(kNoiseKind), nullptr); }

void DoorRequiredUse::PlayBreakingOffSound2D() {
  if (!sDoorBreakingOffSound.empty()) PlaySound2D(sDoorBreakingOffSound.c_str(), false, 1.0f, 0.0f, 0.0f, 0);
}

void DoorRequiredUse::PlayBreakingOffSound3D() { PlayDoorSound(sDoorBreakingOffSound); }

void DoorRequiredUse::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  BrimelASP::GetResourcesUsed(resources);
  // A new sound field has to be added to this list as well to be reported; sounds left blank are
  // skipped.
  for (const qrv::string* sound : {&sDoorLockedSound, &sDoorOpeningSound, &sDoorClosingSoundPart1,
                                   &sDoorClosingSoundPart2, &sDoorBreakingOffSound}) {
    if (!sound->empty()) resources.push_back(*sound);
  }
}

vec3 DoorRequiredUse::GetReferencePosition(bool zero) const {
  (void)zero;
  vec3 lo, hi;
  GetMeshExtentsInWorld(lo, hi);
  return GetWorldPosition() + (hi - lo) * 0.5f;
}

// ---- save ----

void DoorRequiredUse::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // The values carry no names, so Load has to read them in exactly this order and with the same
  // types, starting with the same base class.
  ActorSinglePhysics::Save(&chunk);
  ISGChunk* c = chunk.GetChunk();
  c->WriteBool(bLocked);
  c->WriteBool(bCanBeOpenWithBigForce);
  c->WriteInt(m_eDoorState);
  c->WriteFloat(m_fJointMotorVelocity);
  c->WriteFloat(m_fJointMotorForce);
  c->WriteFloat(m_fAppliedMotorVelocity);
  c->WriteBool(m_bCloseRequested);
  c->WriteBool(m_bLockPending);
  c->WriteBool(m_bForcedOpen);
  c->WriteVec3(m_vBreakPushDir);
}

void DoorRequiredUse::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the door as it was created.
  if (chunk.GetID() != kSaveChunkId) return;
  ActorSinglePhysics::Load(&chunk);
  ISGChunk* c = chunk.GetChunk();
  bLocked = c->ReadBool();
  bCanBeOpenWithBigForce = c->ReadBool();
  // Held in a local so that it can be checked before it becomes the door's state; the reads after
  // it go on in order either way.
  const int state = c->ReadInt();
  m_fJointMotorVelocity = c->ReadFloat();
  m_fJointMotorForce = c->ReadFloat();
  m_fAppliedMotorVelocity = c->ReadFloat();
  m_bCloseRequested = c->ReadBool();
  m_bLockPending = c->ReadBool();
  m_bForcedOpen = c->ReadBool();
  m_vBreakPushDir = c->ReadVec3();
  // A state out of the door's range reads as shut.
  m_eDoorState = state >= STATE_NONE && state <= STATE_BROKEN_OFF ? state : STATE_CLOSED;
}

void DoorRequiredUse::PostLoad() {
  BrimelASP::PostLoad();
  ResetImpactTimes(0.0f);
  // Without a physics binding there is no motor to restore, and the loaded fields are all that is
  // needed.
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  // The saved speed is in radians and the joint takes degrees, so 1 becomes about 57.3.
  bind->SetWorldJointMotorVelocity(m_fAppliedMotorVelocity * kRadToDeg);
  // Reads back the velocity set just above, so that the saved force is applied without changing
  // the speed.
  bind->SetWorldJointMotor(bind->GetWorldJointMotorVelocity(), m_fJointMotorForce);
  // Done just for a body that is awake; a door at rest keeps the hinge it has.
  if (bind->HasBody(0) && bind->IsEnabled()) RebuildHinge();
}

void DoorRequiredUse::DescribeState(std::string& out) {
  BrimelASP::DescribeState(out);
  char text[200];
  // A shut, unlocked door with no timer reads " door=6 closed hinge=0.0 locked=no
  // autoclose=-1.00"; the last number is the game time at which the closing is due.
  std::snprintf(text, sizeof text, " door=%d %s hinge=%.1f locked=%s autoclose=%.2f", m_eDoorState,
                StateName(m_eDoorState), static_cast<double>(GetHingeAngle()), bLocked ? "yes" : "no",
                static_cast<double>(m_fAutoCloseDue));
  out += text;
}
