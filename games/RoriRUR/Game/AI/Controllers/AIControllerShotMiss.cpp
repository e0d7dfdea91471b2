// Whether a shot must go wide. An AI never shoots the player at once: the
// first shot after ten quiet seconds misses, and after that a target is hit
// no more often than its time between hits allows for the weapon's class.
// The times are the level's, shared by every AI and kept in the save.
#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/AIDifficulty.h"
#include "games/RoriRUR/Game/AI/AISharedState.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponOld.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"

namespace {

constexpr int kDuelHitRow = 4;
constexpr float kQuietSpell = 10.0f;

float MissDifficultyValue(int row) {
  const int difficulty = g_pSettings ? std::clamp(g_pSettings->GetDifficulty(), 0, 2) : 1;
  return AIDifficultyTable[static_cast<size_t>(row)][static_cast<size_t>(difficulty)];
}

}  // namespace

bool AIController::ShouldShotMiss(IGSObject* target, int weaponClass, bool alternate) {
  const auto* object = dynamic_cast<const GameObject*>(target);
  if (!object) return false;
  const bool player = object->IsPlayer() || IsLevelPlayer(target);
  if (!player && !object->IsNewAI()) return false;
  const float now = static_cast<float>(GetTime());
  // A duel is decided by its own odds, drawn as the duel's other chances are.
  if (const auto* module = dynamic_cast<const BrimelModule*>(GetLevel()); module && module->IsDuelActive())
    return !(RandomFloat(100.0f) < MissDifficultyValue(kDuelHitRow));
  if (player) {
    const float lastShot = ai_shared::State().LastHostileEventTime;
    if (lastShot < 0.0f || now - lastShot >= kQuietSpell) {
      ai_shared::SetPlayerEventTime(weaponClass, now);
      return true;
    }
  }
  const float between = GetTimeBetweenHits(*this, target, weaponClass, alternate, false);
  if (now - ai_shared::GetEventTime(weaponClass, target) < between) return true;
  if (IsInMissGracePeriod(target)) return true;
  if (!player) {
    const auto* actor = dynamic_cast<const BrimelActor*>(target);
    if (actor) ai_shared::SetSideEventTime(weaponClass, actor->GetConflictSide(), now);
  }
  return false;
}

int AIController::GetWeaponKind(int hand) const {
  const Weapon* weapon = m_Pawn && hand >= 0 && hand < 2 ? m_Pawn->GetHandWeapon(hand) : nullptr;
  if (const auto* classic = dynamic_cast<const WeaponOld*>(weapon)) return classic->GetMagazine();
  return weapon ? weapon->GetTotalAmmo() : -1;
}

void AIController::ReloadWeapon(int hand) { ReloadHand(hand); }
