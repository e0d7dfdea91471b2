// What the brain offers the fight from nodes: its line-of-fire tests, the
// aim point, and the tasks that take the body to a node.
#include <cmath>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskGoToObject.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"

namespace {

constexpr float kLegPassSq = 500.0f * 500.0f;
constexpr float kNearEndSq = 300.0f * 300.0f;
constexpr float kSeenRecently = 7.0f;
// The speed kinds a move to a node takes: running, or the crouched run between covers.
constexpr int kSpeedRun = 5, kSpeedHideoutRun = 6;

}  // namespace

bool AIController::GetFightDataFlag() const { return m_FightData && m_FightData->m_bMakingProgress; }

bool AIController::IsInFireLine(const FightNode* from, const FightNode* to) const {
  if (from && from == to && IsLastRouteNode(this, to)) return true;
  IGSObject* target = GetActiveEnemy();
  if (!target || !to || !m_Pawn) return false;
  const vec3 t = FightPositionOf(target), end = to->GetWorldPosition();
  if (SquaredLength(t - end) > SquaredLength(m_Pawn->GetWorldPosition() - end)) return false;
  if (from) {
    const vec3 a = from->GetWorldPosition();
    const float dx = end.x - a.x, dz = end.z - a.z;
    const float lengthSq = dx * dx + dz * dz;
    const float along = lengthSq > 0.0f ? ((t.x - a.x) * dx + (t.z - a.z) * dz) / lengthSq : -1.0f;
    if (along > 0.0f && along < 1.0f && FlatDistanceSq(t, vec3(a.x + dx * along, 0.0f, a.z + dz * along)) < kLegPassSq)
      return true;
  }
  return FlatDistanceSq(t, end) < kNearEndSq;
}

bool AIController::IsLineOfFireClear(const vec3& from, const vec3& to, IGSObject* enemy,
                                     const std::vector<ControlObject*>& through) const {
  std::vector<IControlObject*> ignored{m_Pawn, dynamic_cast<IControlObject*>(enemy)};
  ignored.insert(ignored.end(), through.begin(), through.end());
  return !RaytestIgnoringList(ignored, from, to, 0, 0);
}

vec3 AIController::GetAimPoint(vec3& out) const {
  // A scripted step's target or a single shot's takes the enemy's place while it is set.
  IGSObject* target = GetTarget();
  out = vec3();
  if (!target) return out;
  // Where the sight saw it: a shot goes where the eyes found the enemy,
  // or beside and above it when the shot is to go wide.
  out = SightPointOf(target);
  if (m_ScatterAim) out += m_ScatterOffset;
  return out;
}

bool AIController::WasEnemySeenRecently(const IGSObject* pawn) const {
  if (!pawn) return false;
  const auto* actor = dynamic_cast<const Actor*>(pawn);
  if (actor && actor->IsDead()) return false;
  const float seen = GetEnemyTraceTime(pawn);
  return seen > 0.0f && static_cast<float>(GetTime()) - seen < kSeenRecently;
}

void AIController::PlanMoveToFightNode(FightNode* node, bool mayFire) {
  if (!node || !m_Pawn) return;
  node->SetReservedFor(m_Pawn);
  const auto* previous = dynamic_cast<const FightNode*>(m_FightData->m_PreviousNode);
  // A climb or a jump down is the body's own move, started at the node.
  if (node->bClimb && previous && previous->GetHeight() < node->GetHeight()) return;
  if (!node->bClimb && node->bJumpDown && previous && previous->GetHeight() > node->GetHeight()) return;
  IGSObject* target = GetActiveEnemy();
  const vec3 dest = node->GetDestination(this, true);
  const vec3 at = m_Pawn->GetWorldPosition();
  const float dE = target ? (FightPositionOf(target) - at).Length() : 0.0f;
  const float dP = (dest - at).Length(), dT = target ? (FightPositionOf(target) - dest).Length() : 0.0f;
  const bool seen = WasEnemySeenRecently(target);
  bool run = 2000.0f < dE && 1500.0f < dP && 2000.0f < dT && node->CountActiveHideouts() > 0;
  bool strafe = false;
  if (node->bForceStrafe) {
    strafe = true;
    run = node->bForceTurnover && dP >= 300.0f;
  } else if (node->bForceNOTStrafe || !seen || run) {
    run = true;
  } else {
    strafe = true;
    run = node->bForceTurnover && dP >= 300.0f;
  }
  if (target) {
    if (run || !strafe || !mayFire) {
      AddTask(new TaskSetCanFire(false));
      HeadStopTracking();
    } else {
      if (seen) HeadTrackObject(target);
      AddTask(new TaskSetCanFire(true));
    }
  }
  if (CosAngleXZ(node->GetWorldPosition() - at, m_Pawn->GetForwardVector()) < 0.0f)
    AddTask(new TaskTurnAtPos(node->GetWorldPosition(), -1, false));
  // The pace is taken as the walk starts, after any turn on the spot.
  AddTask(new TaskMotionStateChange(run ? kSpeedRun : kSpeedHideoutRun, true, true, 0.7f, true));
  const float radius = node->GetArrivalRadius(this) - 2.0f;
  AddTask(new TaskGoToFightNode(vec3(), node, -1.0f, radius, node->bAvoidObstacles, 120.0f, true, true, true,
                                node->bJumpOver, node->eJumpOverType, false));
  m_FightData->m_bMovedOn = false;
}
