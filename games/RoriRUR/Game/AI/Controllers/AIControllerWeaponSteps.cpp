// What the fights ask of the brain about its weapons and what lies about:
// whether and how the body reloads, the cover it has from its enemy, whether
// the danger it fled is still one, and the dynamite or burning lamp it may
// throw at its enemy.
#include <cmath>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeChoice.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskReload.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskThrowing.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Props/Fire/Lamp.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponExplosive.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"

namespace {
// A reload queued without its clip tops the gun up at once.
constexpr int kReloadMinAmmo = 2;
// A burning body flails instead of reloading.
constexpr float kBurningWait = 1.0f;
constexpr float kBurningWaitUpdate = 0.2f;
constexpr int kTeamMsgReloading = 9;
constexpr int kTeamMsgThrowing = 4;
constexpr int kTurnAnimated = 2;
constexpr int kThrowMotionIndex = 10;
constexpr float kGrenadeThrowHeight = 220.0f;
// The lamp search: how far round the body, how far above or below it.
constexpr float kLampReach = 250.0f;
constexpr float kLampHeightSpan = 150.0f;
constexpr float kLampCheckPeriod = 3.0f;
constexpr float kLampFriendRadius = 300.0f;
constexpr float kEnemyFarAbove = 400.0f;
constexpr char kExplosiveExploded = 2;

// Null without a pawn, so the weapon type tests below come out false for a brain with no body.
const Weapon* RightWeapon(const AIController& controller) {
  const NewAI* pawn = controller.GetPawn();
  return pawn ? pawn->GetHandWeapon(0) : nullptr;
}

}  // namespace

// Only the direct parent is looked at. A lamp with no parent, or with one that is not a
// GameObject, casts to null and counts as free.
bool IsLampHeld(const Lamp& lamp) {
  const auto* parent = dynamic_cast<const GameObject*>(lamp.GetParent());
  return parent && (parent->IsNewAI() || parent->IsPlayer() || parent->IsPawn());
}

bool AIController::HasCoverFromEnemy() { return UpdateCoverCheck(this); }

// The distance stays squared: points 3 apart in x and 4 in z give 25. A missing enemy or node, or
// one that is no control object, gives -1, so check for a negative result before comparing.
float AIController::GetActiveEnemyDistance2ToFightNode() const {
  const IGSObject* enemy = GetActiveEnemy();
  const IGSObject* node = m_FightData ? m_FightData->GetFightNode() : nullptr;
  if (!dynamic_cast<const IControlObject*>(enemy) || !dynamic_cast<const IControlObject*>(node)) return -1.0f;
  const vec3 d = FightPositionOf(enemy) - FightPositionOf(node);
  return Dot(d, d);
}

bool AIController::HasSpareAmmo() const { return m_Pawn && m_Pawn->GetSpareAmmo() > 0; }

// Negative loaded rounds rule the hand out. With a capacity of 6, a gun holding 3 can reload and
// one holding 6 cannot; an empty gun passes whatever its capacity reads.
bool AIController::CanReload(int hand) const {
  if (GetLoadedRounds(hand) < 0 || !HasSpareAmmo()) return false;
  const int loaded = GetLoadedRounds(hand);
  return loaded == 0 || loaded < GetRoundsCapacity(hand);
}

void AIController::ReloadHand(int hand) {
  if (m_Pawn) m_Pawn->RefillWeapon(hand, -1);
}

// True means a reload was queued. A burning body is given a wait and still gets false, so false
// does not mean that no task was added.
bool AIController::StartReload(IGSObject* target) {
  // CanReload is false without a pawn, so m_Pawn can be used unchecked from here on.
  if (!CanReload(0) && !CanReload(1)) return false;
  if (m_Pawn->IsBurning()) {
    AddTask(new TaskWait(kBurningWait, 0, kBurningWaitUpdate));
    return false;
  }
  if (!m_Pawn->bPlayReloadAnim) {
    AddTask(new TaskGoToFinished(true));
    AddTask(new TaskReload(0, false, false, true, kReloadMinAmmo));
    if (BothHandsArmed(*this)) AddTask(new TaskReload(1, false, false, true, kReloadMinAmmo));
    return true;
  }
  MaybeScream();
  // Hit reactions go off ahead of the reload and come back through the kept task further down;
  // keep the two paired, or nothing here restores them. The left gun's refill is a direct call,
  // made at once and not as a task.
  AddTask(new TaskEnableHitReaction(false));
  AddTask(new TaskGoToFinished(true));
  AddTask(new TaskReload(0, false, false, IsRightWeaponType5(), kReloadMinAmmo));
  // The left gun is filled with the right one's clip.
  if (BothHandsArmed(*this)) ReloadHand(1);
  if (m_FightData && !m_FightData->m_bLeaning && target) AddTask(new TaskTrackingStart(target, false, true));
  AddKeptTask(new TaskEnableHitReaction(true));
  // Out in the open the body calls for its friends to cover it.
  if (!HasCoverFromEnemy()) AddKeptTask(new TaskTeamMsg(kTeamMsgReloading));
  return true;
}

// An explosive stops counting once its fuse state reads exploded; other objects count for as long
// as they are the remembered danger.
bool AIController::IsDangerStillActive() const {
  const IGSObject* danger = GetDangerousObject();
  if (!danger) return false;
  if (const auto* explosive = dynamic_cast<const WeaponExplosive*>(danger))
    return explosive->m_ReplFuseState != kExplosiveExploded;
  return true;
}

// The tasks are added in the order of the throw. The last two set the team message and the motion
// setting back to 0, so they have to stay behind the throw.
void AIController::ThrowGrenadeAtEnemy() {
  IGSObject* enemy = GetActiveEnemy();
  if (!enemy) return;
  AddTask(new TaskTurnAtObject(enemy, kTurnAnimated, false, 0.0f));
  AddKeptTask(new TaskEnableUpdateMotionAnim(2, kThrowMotionIndex));
  AddKeptTask(new TaskTrackingStart(enemy, false, true));
  AddKeptTask(new TaskTeamMsg(kTeamMsgThrowing));
  AddKeptTask(new TaskThrowGrenade(enemy, kGrenadeThrowHeight));
  AddKeptTask(new TaskTeamMsg(0));
  AddKeptTask(new TaskEnableUpdateMotionAnim(0, kThrowMotionIndex));
}

// Returns the first lamp that fits in the order the level search yields them, which need not be
// the nearest.
Lamp* AIController::FindLampNearby() const {
  const ILevel* level = GetLevel();
  if (!m_Pawn || !level) return nullptr;
  const vec3 here = m_Pawn->GetWorldPosition();
  for (IGSObject* object : level->FindObjectsInRadius(&Lamp::s_RTTI, here, kLampReach)) {
    auto* lamp = dynamic_cast<Lamp*>(object);
    if (!lamp || IsLampHeld(*lamp) || lamp->IsInUse()) continue;
    if (!(std::fabs(lamp->GetWorldPosition().y - here.y) < kLampHeightSpan)) continue;
    if (lamp->bLighted && !lamp->IsBurning() && lamp->bCanBeThrownByAI) return lamp;
  }
  return nullptr;
}

Lamp* AIController::FindLampToThrowAtEnemy() {
  if (!GetActiveEnemy() || !m_FightData) return nullptr;
  const float now = static_cast<float>(GetTime());
  if (!(now > m_FightData->m_fNextThrowableCheck)) return nullptr;
  // The next check is booked before the search, so a failed search costs the full period too. A
  // check at time 10 books 13, and a call at exactly 13 is still turned away.
  m_FightData->m_fNextThrowableCheck = now + kLampCheckPeriod;
  Lamp* lamp = FindLampNearby();
  if (!lamp || IsFriendNearEnemy(*this, kLampFriendRadius) || !IsEnemyNotFarAbove(*this, GetActiveEnemy()))
    return nullptr;
  return lamp;
}

bool AIController::IsRightWeaponType5() const {
  const Weapon* weapon = RightWeapon(*this);
  return weapon && weapon->GetWeaponType() == 5;
}

bool AIController::IsRightWeaponType12() const {
  const Weapon* weapon = RightWeapon(*this);
  return weapon && weapon->GetWeaponType() == 12;
}

bool IsSingleShotWeapon(const AIController& controller) { return controller.GetRoundsCapacity(0) == 1; }

// The limit is upward only: from height 100 a target at 500 passes and one at 501 fails, while a
// target far below passes. A missing pawn or target gives false.
bool IsEnemyNotFarAbove(const AIController& controller, const IGSObject* target) {
  const NewAI* pawn = controller.GetPawn();
  if (!target || !pawn || !dynamic_cast<const IControlObject*>(target)) return false;
  return FightPositionOf(target).y - pawn->GetWorldPosition().y <= kEnemyFarAbove;
}
