// What the throwing and go-to tasks ask of any brain: the launch, the
// body's sticks and their fuse, how far off the enemy is. Only a brain that
// can aim a throw launches anything.
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "platform/engine/level/control_object.h"

void AIController::ThrowObject(IGSObject* object, const vec3& from, const vec3& to, float height) {
  (void)object, (void)from, (void)to, (void)height;
}

int AIController::GetGrenadeCount() const { return m_Pawn ? m_Pawn->nGrenades : 0; }

void AIController::UseGrenade() {
  if (!m_Pawn || m_Pawn->nGrenades <= 0) return;
  --m_Pawn->nGrenades;
  if (NewAIData* data = m_Pawn->GetAIData()) data->Grenades = m_Pawn->nGrenades;
}

float AIController::GetGrenadeFuse() const { return m_Pawn ? m_Pawn->fDynamiteLifeTime : -1.0f; }

float AIController::GetActiveEnemyDistance2() const {
  const auto* enemy = dynamic_cast<const IControlObject*>(GetActiveEnemy());
  if (!enemy || !m_Pawn) return -1.0f;
  const vec3 to = enemy->GetWorldPosition() - m_Pawn->GetWorldPosition();
  return Dot(to, to);
}
