// What the fire plans ask of the brain beyond its shots: the cover between
// the body and its enemy, a shout now and then, the markers of blocked shots.
#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeChoice.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskReload.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"

bool AIController::HasLowCoverToEnemy() { return UpdateCoverCheck(this); }

void AIController::MaybeScream() {
  if (RandomChancePercent(80)) AppendTask(new TaskScream(4, false));
}

void AIController::ClearShotMarkers() {
  for (int hand = 0; hand < 2; ++hand) {
    m_ShotBlocked[hand] = false;
    m_OutOfFireCone[hand] = false;
  }
}

namespace {
// Below a burst's worth the body reloads before it fires again.
constexpr int kBurstRounds = 3;
}  // namespace

bool AIController::TryReload(IGSObject* enemy) {
  (void)enemy;
  if (!m_Pawn || m_Pawn->GetSpareAmmo() <= 0) return false;
  for (int hand = 0; hand < 2; ++hand) {
    const Weapon* weapon = m_Pawn->GetHandWeapon(hand);
    if (!weapon) continue;
    const int loaded = GetWeaponAmmo(hand);
    if (loaded < 0 || loaded >= kBurstRounds || loaded >= weapon->GetTotalMaxAmmo()) continue;
    AppendTask(new TaskReload(hand, false, false, false, kBurstRounds - 1));
    return true;
  }
  return false;
}
