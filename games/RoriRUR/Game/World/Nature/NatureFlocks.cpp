#include <algorithm>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Flocks/Flocks.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/level/control_object.h"

const CRTTIVoidMethod g_NatureCheckFlocksSpawnMethod(&Nature::s_RTTI, "CheckFlocksSpawn",
                                                     &ScriptMethod<Nature, &Nature::CheckFlocksSpawn>);
const CRTTIVoidMethod g_NatureCheckFlocksDespawnMethod(&Nature::s_RTTI, "CheckFlocksDespawn",
                                                       &ScriptMethod<Nature, &Nature::CheckFlocksDespawn>);

namespace {

bool NatureIsFishFlock(const BoidsFlock* flock) { return flock->m_BoidClassName == "FishBoid"; }

const IControlObject* NatureFlocksPlayer(const IGSObject* nature) {
  auto* module = dynamic_cast<BrimelModule*>(nature->GetLevel());
  return module ? dynamic_cast<const IControlObject*>(module->GetPlayer()) : nullptr;
}

}  // namespace

void Nature::RegisterFlock(BoidsFlock* flock) {
  if (!flock || std::find(m_FlockList.begin(), m_FlockList.end(), flock) != m_FlockList.end()) return;
  m_FlockList.push_back(flock);
  if (NatureIsFishFlock(flock)) m_FishFlockList.push_back(flock);
}

void Nature::UnregisterFlock(BoidsFlock* flock) {
  if (!flock) return;
  std::erase(m_FlockList, flock);
  std::erase(m_FishFlockList, flock);
}

void Nature::ForgetFlocks() {
  for (BoidsFlock* flock : m_FlockList) flock->ForgetNature();
  m_FlockList.clear();
  m_FishFlockList.clear();
}

void Nature::StartFlockChecks() {
  DisableCallMethod(&g_NatureCheckFlocksSpawnMethod);
  DisableCallMethod(&g_NatureCheckFlocksDespawnMethod);
  CallMethodEvery(&g_NatureCheckFlocksDespawnMethod, m_FlocksDespawnCheckPeriod, 0.0f);
  CallMethodEvery(&g_NatureCheckFlocksSpawnMethod, m_FlocksSpawnCheckPeriod, 0.0f);
}

void Nature::CheckFlocksDespawn() {
  const IControlObject* player = NatureFlocksPlayer(this);
  if (!player) return;
  const vec3 position = player->GetWorldPosition();
  const vec3 forward = player->GetForwardVector();
  // A flock's hiding never changes the list; copied all the same, for a
  // flock may go with its boids.
  const std::vector<BoidsFlock*> flocks = m_FlockList;
  for (BoidsFlock* flock : flocks) {
    if (flock->CanDespawnAll(position, forward)) flock->Disappear(nullptr);
  }
}

void Nature::CheckFlocksSpawn() {
  const IControlObject* player = NatureFlocksPlayer(this);
  if (!player) return;
  const vec3 position = player->GetWorldPosition();
  const std::vector<BoidsFlock*> flocks = m_FlockList;
  for (BoidsFlock* flock : flocks) {
    if (flock->CanAppear(position, true)) flock->Appear(nullptr);
  }
}
