// What the brain's fights ask of its enemy knowledge: how long between hits
// at a target, whether the player was seen round a corner, and the actions
// the body runs once it has detected an enemy.
#include <cmath>

#include "games/RoriRUR/Game/AI/AIDifficulty.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/control_object.h"
#include "scripting/LevelScript/Action.h"

extern const CRTTIVoidMethod g_AICCallOnEnemyDetectedActions;

namespace {

constexpr int kGatlingHitsRow = 7;
constexpr int kBowHitsRow = 8;
constexpr int kRifleIndianHitsRow = 9;
constexpr int kRifleHitsRow = 10;
constexpr int kPistolHitsRow = 11;
constexpr int kDetectionDelayRow = 12;
// The line the body says as it goes for a detected enemy.
constexpr int kEnemyDetectedSpeech = 3;

float ShotsDifficultyValue(int row) {
  const int difficulty = g_pSettings ? std::clamp(g_pSettings->GetDifficulty(), 0, 2) : 1;
  return AIDifficultyTable[static_cast<size_t>(row)][static_cast<size_t>(difficulty)];
}

vec3 ShotsPositionOf(const IGSObject* object) {
  const auto* placed = dynamic_cast<const IControlObject*>(object);
  return placed ? placed->GetWorldPosition() : vec3();
}

// The sign of p against the line from s to e, in the ground plane.
bool OnPositiveSide(const vec3& p, const vec3& s, const vec3& e) {
  return (p.x - s.x) * (e.z - s.z) - (p.z - s.z) * (e.x - s.x) > 0.0f;
}

}  // namespace

bool AIController::GetLastDeathSeenPos(vec3& out) const {
  if (!m_LastDeathSeen) return false;
  out = ShotsPositionOf(m_LastDeathSeen);
  return true;
}

vec3 AIController::GetDeadFriendPos(vec3& out) const {
  out = m_DeadFriendSeen ? ShotsPositionOf(m_DeadFriendSeen) : vec3();
  return out;
}

float AIController::GetTimeBetweenHits(const AIController& controller, const IGSObject* target, int weaponClass,
                                       bool alternate, bool override) {
  (void)override;
  int row = kPistolHitsRow;
  if (weaponClass == 1) row = alternate ? kRifleIndianHitsRow : kRifleHitsRow;
  if (weaponClass == 3) row = kBowHitsRow;
  if (weaponClass == 4) row = kGatlingHitsRow;
  const float t = ShotsDifficultyValue(row);
  // Two guns at once and the slowing motion states come with the body's
  // weapons in hand; until then a body fires one gun at its plain pace.
  const float e = GetHitDistanceFactor(weaponClass, controller, target);
  const float f = controller.GetShotDeviation(target);
  const float g = controller.GetTargetDeviationFactor(target);
  return g * f * e * t;
}

bool AIController::CheckTargetSightingAtCorner(const vec3& corner, const vec3& edgeA, const vec3& edgeB) const {
  const EnemyInfo* record = GetTargetInfo();
  if (!record || !record->m_bIsPlayer || !m_Pawn) return true;
  const vec3 at = m_Pawn->GetWorldPosition();
  const vec3 d = at - corner;
  if (d.x * d.x + d.y * d.y + d.z * d.z > 5000.0f * 5000.0f) return true;
  if (OnPositiveSide(at, corner, corner + edgeA) || OnPositiveSide(at, corner + edgeB, corner)) return true;
  const float now = static_cast<float>(GetTime());
  const float dx = record->m_vLastSeenPos.x - corner.x, dz = record->m_vLastSeenPos.z - corner.z;
  return !(now - record->m_fLastSeenTime <= 10.0f && dx * dx + dz * dz <= 250.0f * 250.0f);
}

void AIController::ClearTargetSightingAtCorner(const vec3& corner, const vec3& direction, const vec3& edge) {
  EnemyInfo* record = GetTargetInfo();
  if (!record || !record->m_bIsPlayer || !m_Pawn) return;
  const vec3 at = m_Pawn->GetWorldPosition();
  if (OnPositiveSide(at, corner, corner + direction) || OnPositiveSide(at, corner + edge, corner)) return;
  record->m_fLastSeenTime = -100.0f;
  record->m_vLastSeenPos = vec3();
}

// Once per alarm episode: the flag falls only with the alarm.
void AIController::ScheduleEnemyDetectedActions() {
  if (m_EnemyDetectedActionsPending) return;
  m_EnemyDetectedActionsPending = true;
  const float delay = ShotsDifficultyValue(kDetectionDelayRow) * (m_Pawn ? m_Pawn->fDetectionDelay : 0.0f);
  CallMethodIn(&g_AICCallOnEnemyDetectedActions, delay);
}

void AIController::CallOnEnemyDetectedActions() {
  DisableCallMethod(&g_AICCallOnEnemyDetectedActions);
  if (!m_Pawn || m_Pawn->IsDead()) return;
  if (!m_Pawn->aOnEnemyDetected.empty()) RunActionChain(m_Pawn->aOnEnemyDetected);
  m_Pawn->PlayScreamEvent(kEnemyDetectedSpeech, false);
}

void AIController::NoteClearShot(float time, IGSObject* object) {
  if (!object || object != GetActiveEnemy()) return;
  m_ClearShotTime = time;
  m_ClearShotPosition = ShotsPositionOf(object);
}

// Faster than a brisk walk: a target the shots have to lead.
bool AIController::IsMovingFast(const IGSObject* object) {
  const auto* body = dynamic_cast<const ActorSinglePhysics*>(object);
  return body && body->GetAverageLinearVelocity().Length() > 100.0f;
}
