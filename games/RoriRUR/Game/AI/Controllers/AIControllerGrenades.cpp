// The brain's grenade rhythm and what its hands hold: when the timer lets
// it throw, whether a throw at the enemy would hurt a friend standing by,
// and how many rounds its guns have left.
#include <cmath>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/AILineTests.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponOld.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/level.h"

namespace {
// Points are compared at chest height.
constexpr float kGrenadeEyeHeight = 120.0f;
// Both limits apply to distance over the ground and are inclusive: at exactly 800 or 3000 a throw
// is still possible.
constexpr float kGrenadeMinDistance = 800.0f;
constexpr float kGrenadeMaxDistance = 3000.0f;
constexpr float kGrenadeLineDistance = 1200.0f;
constexpr float kGrenadeFriendRadius = 1200.0f;
// A decision holds this long before the line is looked at again.
constexpr float kGrenadeDecisionHold = 2.0f;
// A fraction of the interval, applied both ways: an interval of 10 puts the next check 8 to 12
// after now.
constexpr float kGrenadeSpread = 0.2f;
}  // namespace

// The current node's own interval wins over the body's unless it is -1, so a 0 on the node still
// counts as an override. A result of -1 switches grenades off in ShouldThrowGrenade.
float AIController::GetTimeBetweenGrenades() const {
  const auto* node = m_FightData ? dynamic_cast<const FightNode*>(m_FightData->GetFightNode()) : nullptr;
  if (node && node->fForceTimeBTWDynamiteThrows != -1.0f) return node->fForceTimeBTWDynamiteThrows;
  return m_Pawn ? m_Pawn->fTimeBTWDynamiteThrows : -1.0f;
}

// Not const, because each draw advances m_GrenadeRandom. A negative interval returns -1, the same
// value that marks the timer as not yet set.
float AIController::GetNextGrenadeTime() {
  const float interval = GetTimeBetweenGrenades();
  if (interval < 0.0f) return -1.0f;
  const float spread = kGrenadeSpread * interval;
  return static_cast<float>(GetTime()) + interval + m_GrenadeRandom.FloatInRange(-spread, spread);
}

bool AIController::ShouldThrowGrenade() {
  IGSObject* enemy = GetActiveEnemy();
  auto* enemyPlaced = dynamic_cast<IControlObject*>(enemy);
  if (!enemyPlaced || !m_Pawn || !m_FightData || GetTimeBetweenGrenades() == -1.0f) return false;
  FightData& fight = *m_FightData;
  // The first call only arms the timer, so a fight starts with a wait instead of a throw. This
  // comes before the distance test, so the wait also runs while the enemy is out of range.
  if (fight.m_fNextGrenadeCheck == -1.0f) {
    fight.m_fNextGrenadeCheck = GetNextGrenadeTime();
    return false;
  }
  const vec3 up(0.0f, kGrenadeEyeHeight, 0.0f);
  const vec3 from = enemyPlaced->GetWorldPosition() + up;
  const vec3 to = m_Pawn->GetWorldPosition() + up;
  const float d = std::hypot(to.x - from.x, to.z - from.z);
  if (d < kGrenadeMinDistance || d > kGrenadeMaxDistance) return false;
  const float now = static_cast<float>(GetTime());
  if (now < fight.m_fNextGrenadeCheck) return false;
  // Distance and timer are tested again on each call; only the line and friend tests are spared. A
  // decision made at 10 is repeated up to and including 12.
  if (fight.m_fGrenadeDecisionUntil != -1.0f && now <= fight.m_fGrenadeDecisionUntil) return fight.m_bGrenadeDecision;
  // A blocked line leaves without storing a decision, so the next call that gets this far tests
  // the line afresh.
  if (IsLineBlockedWide(this, to, from, kGrenadeLineDistance)) return false;
  fight.m_fGrenadeDecisionUntil = now + kGrenadeDecisionHold;
  fight.m_bGrenadeDecision = !IsFriendNearEnemy(*this, kGrenadeFriendRadius);
  return fight.m_bGrenadeDecision;
}

int AIController::GetLoadedRounds(int hand) const { return GetWeaponAmmo(hand); }

int AIController::GetRoundsCapacity(int hand) const {
  const Weapon* weapon = m_Pawn && hand >= 0 && hand < 2 ? m_Pawn->GetHandWeapon(hand) : nullptr;
  // The cast of a null weapon is null too, so an empty hand or a hand outside 0 and 1 falls
  // through to -1.
  if (const auto* classic = dynamic_cast<const WeaponOld*>(weapon)) return classic->GetMagazineCapacity();
  return weapon ? weapon->GetTotalMaxAmmo() : -1;
}

bool AIController::HasLoadedRounds(int hand) const { return GetLoadedRounds(hand) > 0; }

bool AIController::HandHasLoadedWeapon(int hand) const {
  return m_Pawn && m_Pawn->GetHandWeapon(hand) && HasLoadedRounds(hand);
}

int GetFewestLoadedRounds(const AIController& controller) {
  const int right = controller.GetLoadedRounds(0);
  const int left = controller.GetLoadedRounds(1);
  // The left count is taken only when it is not negative and no larger than the right: 6 right and
  // 2 left give 2, while 6 right and -1 left give 6.
  return left >= 0 && right >= left ? left : right;
}

bool BothHandsArmed(const AIController& controller) {
  const NewAI* pawn = controller.GetPawn();
  return pawn && pawn->GetHandWeapon(0) && pawn->GetHandWeapon(1);
}

// The radius is measured around the enemy, not around the thrower. Without an enemy, a body or a
// level the answer is false, which reads as no friend near.
bool IsFriendNearEnemy(const AIController& controller, float radius) {
  const auto* enemy = dynamic_cast<const IControlObject*>(controller.GetActiveEnemy());
  const NewAI* pawn = controller.GetPawn();
  const ILevel* level = controller.GetLevel();
  if (!enemy || !pawn || !level) return false;
  for (IGSObject* object : level->FindObjectsInRadius(&BrimelActor::s_RTTI, enemy->GetWorldPosition(), radius)) {
    const auto* actor = dynamic_cast<const BrimelActor*>(object);
    if (!actor || actor == pawn || IsPawnDead(actor)) continue;
    // Neutrals hold back a throw just as the body's own side does.
    if (IsConflictNeutral(pawn, actor->GetConflictSide()) || actor->GetConflictSide() == pawn->GetConflictSide()) {
      return true;
    }
  }
  return false;
}
