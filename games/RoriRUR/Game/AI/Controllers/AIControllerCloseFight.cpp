#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponExplosive.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/level.h"

const mt_Boxing* AIController::GetBoxingMotion() const {
  const auto* waypoint = m_Pawn ? dynamic_cast<const Waypoint*>(m_Pawn->GetCurrentWaypoint()) : nullptr;
  return waypoint ? dynamic_cast<const mt_Boxing*>(waypoint->cMotion) : nullptr;
}

float AIController::GetBoxingValue() const {
  if (!m_Pawn || !(m_Pawn->fMaxHealth > 0.0f)) return 1.0f;
  return std::clamp(m_Pawn->fHealth / m_Pawn->fMaxHealth, 0.0f, 1.0f);
}

void AIControllerHuman::SetMeleeAttackFlag(bool value) {
  if (NewAIHuman* body = HumanBody()) body->SetMeleeActive(value);
}

namespace {

// Below this much fuse the stick goes off in the hand that picks it up.
constexpr float kThrowBackMinFuse = 0.8f;
constexpr float kThrowBackRange = 400.0f;

}  // namespace

bool AIController::CanThrowBackNow() const {
  auto* explosive = dynamic_cast<WeaponExplosive*>(GetObjectToThrowBack());
  const FightData* fight = GetFightData();
  if (!m_Pawn || !m_Pawn->bCanThrowBackExplosives || (fight && fight->m_bLeaning) || !explosive) return false;
  if (!(explosive->m_TimeToExplosion > kThrowBackMinFuse)) return false;
  // Its own stick, or a foe's; a friend's throw is left where it lies.
  const GameObject* thrower = explosive->GetThrowerOwner();
  if (!thrower || (thrower != static_cast<const GameObject*>(m_Pawn) && !IsThrowerHostile(explosive))) return false;
  if (!explosive->IsActiveOnModule()) return false;
  const vec3 at = explosive->GetWorldPosition();
  if (!((at - m_Pawn->GetWorldPosition()).Length() < kThrowBackRange)) return false;
  const auto* human = dynamic_cast<const NewAIHuman*>(m_Pawn);
  vec3 hand = human ? human->GetHandPosition(0) : vec3();
  if (hand.x == 0.0f && hand.y == 0.0f && hand.z == 0.0f) hand = m_Pawn->GetEyePosition();
  IControlObject* ignored[2] = {explosive, m_Pawn};
  return !RaytestIgnoringList(ignored, hand, at, 0, 0);
}

namespace {

constexpr float kThrowableSearchRadius = 800.0f;
constexpr float kThrowableMaxHeight = 100.0f;
constexpr float kThrowableMaxSpeed = 200.0f;
// The weapon kind that never throws anything back.
constexpr int kNoThrowWeaponType = 12;

}  // namespace

void AIController::UpdateObjectToThrowBack() {
  if (!m_Pawn || !GetDangerousObject() || !m_Pawn->bCanThrowBackExplosives) return;
  if (const Weapon* right = m_Pawn->GetActiveRightWeapon(); right && right->GetWeaponType() == kNoThrowWeaponType) return;
  ILevel* level = GetLevel();
  if (!level) return;
  IGSObject* before = GetObjectToThrowBack();
  const vec3 at = m_Pawn->GetWorldPosition();
  IGSObject* nearest = nullptr;
  float nearestSq = 0.0f;
  for (IGSObject* found : level->FindObjectsInRadius(&WeaponExplosive::s_RTTI, at, kThrowableSearchRadius)) {
    auto* explosive = dynamic_cast<WeaponExplosive*>(found);
    if (!explosive || explosive->GetParent()) continue;
    const vec3 where = explosive->GetWorldPosition();
    vec3 velocity = explosive->GetPointVelocity(where);
    velocity.y = 0.0f;
    if (std::fabs(where.y - at.y) > kThrowableMaxHeight || velocity.Length() > kThrowableMaxSpeed) continue;
    const vec3 d = where - at;
    const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
    if (!nearest || sq < nearestSq) {
      nearest = found;
      nearestSq = sq;
    }
  }
  SetObjectToThrowBack(nearest);
  if (nearest && nearest != before) RequestEvent(_EV_OBJ_TO_THROW_BACK_CHANGED, true);
}
