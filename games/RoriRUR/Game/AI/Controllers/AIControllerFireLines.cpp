// Whether each of the body's guns reaches the enemy it fights. The answer
// is kept per hand and traced again only once the target could have
// reacted to a shot, so a fight of many bodies costs a trace per hand and
// reaction delay, not one per frame.
#include <string>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskDuckFight.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFire.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFireSeq.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "platform/engine/level/control_object.h"

namespace {

// Raised when a gun's view of the enemy changed.
constexpr int kEventActiveEnemyVisibleFromGunChange = 16;
// Of the bursts, this share in a hundred ducks behind low cover first.
constexpr int kDuckFirstPercent = 85;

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

IGSObject* AIController::GetAimTarget() const {
  if (IGSObject* object = m_ObjectToThrowBack.Get()) return object;
  return GetActiveEnemy();
}

bool AIController::UpdateThrowLine(int hand) {
  if (hand < 0 || hand > 1) return false;
  IGSObject* aimed = GetAimTarget();
  if (aimed == GetActiveEnemy()) return UpdateFireLine(hand);
  const float now = static_cast<float>(GetTime());
  if (aimed && m_Pawn && now - m_ThrowLineCheckTime[hand] > GetShotReactionDelay(aimed)) {
    m_ThrowLineCheckTime[hand] = now;
    m_ThrowLineClear[hand] = IsLineToObjectClear(aimed, m_Pawn->GetEyePosition(), SightPointOf(aimed));
  }
  return m_ThrowLineClear[hand];
}

bool AIController::CanAttackTarget() {
  if (GetAimTarget() == GetActiveEnemy()) return HasFireLine();
  return UpdateThrowLine(1) || UpdateThrowLine(0);
}

void AIController::SetObjectToThrowBack(IGSObject* object, bool scatter) {
  if (object) m_LastObjectToThrowBack = object;
  m_ScatterAim = scatter;
  m_ObjectToThrowBack = object;
}

void AIController::QueueFireTasks(IGSObject* target) {
  const Weapon* weapon = m_Pawn ? m_Pawn->GetHandWeapon(0) : nullptr;
  const bool gatling = m_Pawn && m_Pawn->IsWeaponInHandOfType12();
  // A gun that holds a single round fires it alone; any other fires bursts.
  const bool burst = (weapon && m_Pawn->IsWeaponInHandOfType5()) ||
                     (weapon && weapon->GetTotalMaxAmmo() != 1 && !gatling) || (!weapon && !gatling);
  if (!burst) {
    AddTask(new TaskFire(target, false, true, false, -1));
    return;
  }
  if (FirePlanRandom().Int(100) < kDuckFirstPercent) {
    AddTask(new TaskConditionalAddTask({new TaskDuckFight(target)}, {new TaskFireSeq(target)},
                                       TaskConditionalAddTask::kLowCover, false));
    return;
  }
  AddTask(new TaskFireSeq(target));
}
