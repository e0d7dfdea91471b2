/*
 * Keeps a script chain waiting while a duel, or a look, zoom or walk of the player, is still
 * running. Both actions send Invoke through InvokeHolding, which starts the work without handing
 * over, so InvokeNext is left to CheckInvokeNext or an early exit. The duel action asks the level
 * again on a timer, whereas the player action signs up in the player's waiter slots and is called
 * back.
 */
#include "scripting/LevelScript/Control/WaitActions.h"

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

CRTTIGameScript<act_DuelFinishWait> act_DuelFinishWait::s_RTTI("act_DuelFinishWait", act_DuelFinishWait::kClassId,
                                                               &NoRTTIFields, &act_DuelFinish::s_RTTI);
CRTTIGameScript<act_PlayerControlWait> act_PlayerControlWait::s_RTTI("act_PlayerControlWait",
                                                                     act_PlayerControlWait::kClassId, &NoRTTIFields,
                                                                     &act_PlayerControl::s_RTTI);

const CRTTIVoidMethod g_DuelFinishWaitCheckInvokeNextMethod(
    &act_DuelFinishWait::s_RTTI, "CheckInvokeNext",
    &ScriptMethod<act_DuelFinishWait, &act_DuelFinishWait::CheckInvokeNext>);

namespace {

// The waiting actions take the place of the plain hand-over: a failed
// condition passes the chain on at once, else the work starts after the delay.
void InvokeHolding(Action& action) {
  if (!action.IsConditionMet()) {
    action.InvokeNext();
    return;
  }
  if (action.fDelay != 0.0f) {
    action.CallMethodIn(action.FindMethod("InvokeAction"), action.fDelay);
    return;
  }
  action.InvokeAction();
}

// The player being of the single-player level, or null.
IGSObject* ScenePlayerBeing(ILevel* level) {
  auto* module = dynamic_cast<BrimelModuleSingle*>(level);
  IGSObject* player = module ? module->GetPlayer() : nullptr;
  const auto* being = dynamic_cast<const GameObject*>(player);
  return being && being->IsPlayer() ? player : nullptr;
}

}  // namespace

// ---- act_DuelFinishWait ----

void act_DuelFinishWait::InvokeIfConditionMet() { InvokeHolding(*this); }

void act_DuelFinishWait::InvokeAction() {
  act_DuelFinish::InvokeAction();
  CheckInvokeNext();
}

void act_DuelFinishWait::CheckInvokeNext() {
  // Drops a poll still pending, so starting the action again does not leave two polls that would
  // each hand the chain on.
  DisableCallMethod(&g_DuelFinishWaitCheckInvokeNextMethod);
  const auto* module = dynamic_cast<const BrimelModule*>(m_Level);
  // A level that is no BrimelModule has no duel to wait for and passes on at once.
  if (module && module->IsDuelActive()) {
    CallMethodIn(&g_DuelFinishWaitCheckInvokeNextMethod, kCheckPeriod);
    return;
  }
  InvokeNext();
}

// ---- act_PlayerControlWait ----

void act_PlayerControlWait::InvokeIfConditionMet() { InvokeHolding(*this); }

void act_PlayerControlWait::InvokeAction() {
  if (!dynamic_cast<BrimelModuleSingle*>(m_Level)) return;
  IGSObject* player = ScenePlayerBeing(m_Level);
  if (!player) {
    InvokeNext();
    return;
  }
  // The waiters go in before the base action starts the work, so an operation that ends or is
  // replaced at once already finds whom to call.
  if (dynamic_cast<IPlayerControl*>(player)) {
    if (auto* waiters = dynamic_cast<IPlayerControlWaiters*>(player)) {
      if (cLookAtTarget) waiters->SetWaiter(IPlayerControlWaiters::LOOK_AT, this);
      if (fZoom > 0.0f) waiters->SetWaiter(IPlayerControlWaiters::ZOOM, this);
      if (m_MoveToTargetObject) waiters->SetWaiter(IPlayerControlWaiters::MOVE_TO, this);
    }
  }
  act_PlayerControl::InvokeAction();
}

void act_PlayerControlWait::CheckInvokeNext() {
  IGSObject* player = ScenePlayerBeing(m_Level);
  const auto* waiters = dynamic_cast<const IPlayerControlWaiters*>(player);
  if (waiters && dynamic_cast<IPlayerControl*>(player)) {
    for (auto slot : {IPlayerControlWaiters::LOOK_AT, IPlayerControlWaiters::ZOOM, IPlayerControlWaiters::MOVE_TO}) {
      // With a look and a zoom both set, the end of the look still finds this action in the ZOOM
      // slot and returns; the chain goes on when no slot names it.
      if (waiters->GetWaiter(slot) == this) return;
    }
  }
  InvokeNext();
}
