#include <algorithm>

#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"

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
