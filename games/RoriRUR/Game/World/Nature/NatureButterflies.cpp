// The nature's side of its butterflies after a load and when something
// makes a noise near them.

#include <algorithm>

#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/World/Nature/NatureCreatures.h"
#include "platform/engine/core/object_manager.h"

void Nature::AddFlyingBug(IGSObject* butterfly) {
  const auto* bug = dynamic_cast<const INatureFlyingBug*>(butterfly);
  if (!bug || std::find(m_ButterflyPool.begin(), m_ButterflyPool.end(), butterfly->GetID()) != m_ButterflyPool.end()) {
    return;
  }
  m_ButterflyPool.push_back(butterfly->GetID());
  if (bug->IsActive()) ++m_ActiveButterflies;
}

void Nature::OnNoiseNearFlyingBugs(IGSObject* source, const vec3& position) {
  const std::vector<int> pool = m_ButterflyPool;
  for (int id : pool) {
    auto* bug = dynamic_cast<INatureFlyingBug*>(engine::ObjectManager().FindObjectByID(id));
    if (bug && bug->IsActive()) bug->HearNoise(source, position);
  }
}
