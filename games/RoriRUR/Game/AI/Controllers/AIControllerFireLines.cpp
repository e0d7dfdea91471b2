// Whether each of the body's guns reaches the enemy it fights. The answer
// is kept per hand and traced again only once the target could have
// reacted to a shot, so a fight of many bodies costs a trace per hand and
// reaction delay, not one per frame.
#include <string>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "platform/engine/level/control_object.h"

namespace {

// Raised when a gun's view of the enemy changed.
constexpr int kEventActiveEnemyVisibleFromGunChange = 16;

bool IsDeadActor(const IGSObject* object) {
  const auto* actor = dynamic_cast<const Actor*>(object);
  return actor && actor->IsDead();
}

}  // namespace

void AIController::UpdateFight() {
  UpdateFireLines();
  CalmDown();
}

void AIController::UpdateFireLines() {
  IGSObject* target = GetActiveEnemy();
  const auto* self = dynamic_cast<const BrimelActor*>(static_cast<IGSObject*>(m_Pawn));
  const auto* enemy = dynamic_cast<const BrimelActor*>(target);
  if (target && self && enemy && AreConflictEnemies(self, enemy) && !IsDeadActor(target) &&
      target->IsActiveOnModule()) {
    UpdateFireLine(0);
    UpdateFireLine(1);
    const float now = static_cast<float>(GetTime());
    if (now == m_FireLineChangeTime[0] || now == m_FireLineChangeTime[1])
      RequestEvent(kEventActiveEnemyVisibleFromGunChange, false);
  }
  // Chosen again only among the records the sweeps ranked: a body without
  // any has nothing to choose from, and an enemy a script named, which no
  // sweep ranked, stays its enemy.
  IGSObject* current = GetActiveEnemy();
  const EnemyInfo* record = FindEnemyInfo(current);
  if (!m_EnemyOrder.empty() && (!current || (record && record->m_fPriority > 0.0f))) SelectActiveEnemy();
}

bool AIController::UpdateFireLine(int hand) {
  if (hand < 0 || hand > 1) return false;
  IGSObject* target = GetActiveEnemy();
  if (!target || !m_Pawn || !m_Pawn->GetHandWeapon(hand)) return false;
  const float now = static_cast<float>(GetTime());
  if (now - m_FireLineCheckTime[hand] <= GetShotReactionDelay(target)) return m_FireLineClear[hand];
  m_FireLineCheckTime[hand] = now;
  const bool before = m_FireLineClear[hand];
  vec3 aim;
  GetAimPoint(aim);
  const bool clear = IsLineToObjectClear(target, m_Pawn->GetEyePosition(), aim);
  m_FireLineClear[hand] = clear;
  if (clear) OnFireLineClear(now, target);
  if (clear != before) m_FireLineChangeTime[hand] = now;
  if (clear) MarkEnemySeen(target);
  return clear;
}

void AIController::OnFireLineClear(float time, IGSObject* object) {
  if (!object || object != GetActiveEnemy()) return;
  EnemyInfo* record = GetTargetInfo();
  const auto* placed = dynamic_cast<const IControlObject*>(object);
  if (record && placed) StoreSighting(record, time, placed->GetWorldPosition());
}

void AIController::DescribeFireLines(std::string& out) const {
  if (!GetActiveEnemy() || !m_Pawn) return;
  out += " fireline";
  for (int hand = 0; hand < 2; ++hand) {
    if (!m_Pawn->GetHandWeapon(hand)) continue;
    out += hand == 0 ? " r:" : " l:";
    out += m_FireLineClear[hand] ? "clear" : "blocked";
  }
}
