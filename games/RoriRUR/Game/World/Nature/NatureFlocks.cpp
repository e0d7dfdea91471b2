/*
 * Keeps the nature's register of flocks and shows or hides them by where the player stands. Flocks
 * are held as object ids in two lists, the full one and the fish among them, and are looked up
 * again at each use, so a flock that is gone drops out of the results. StartFlockChecks schedules
 * two repeating script methods, which ask the registered flocks whether they may disappear or
 * appear and then tell them to.
 */
#include <algorithm>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Flocks/Flocks.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/control_object.h"

const CRTTIVoidMethod g_NatureCheckFlocksSpawnMethod(&Nature::s_RTTI, "CheckFlocksSpawn",
                                                     &ScriptMethod<Nature, &Nature::CheckFlocksSpawn>);
const CRTTIVoidMethod g_NatureCheckFlocksDespawnMethod(&Nature::s_RTTI, "CheckFlocksDespawn",
                                                       &ScriptMethod<Nature, &Nature::CheckFlocksDespawn>);

namespace {

bool NatureIsFishFlock(const BoidsFlock* flock) { return flock->m_BoidClassName == "FishBoid"; }

// Id 0 means no flock, and an object of another class gives null through the cast.
BoidsFlock* NatureFlockById(int id) {
  return id ? dynamic_cast<BoidsFlock*>(engine::ObjectManager().FindObjectByID(id)) : nullptr;
}

std::vector<BoidsFlock*> NatureFlocksOf(const std::vector<int>& ids) {
  std::vector<BoidsFlock*> flocks;
  for (int id : ids) {
    if (BoidsFlock* flock = NatureFlockById(id)) flocks.push_back(flock);
  }
  return flocks;
}

const IControlObject* NatureFlocksPlayer(const IGSObject* nature) {
  auto* module = dynamic_cast<BrimelModule*>(nature->GetLevel());
  return module ? dynamic_cast<const IControlObject*>(module->GetPlayer()) : nullptr;
}

}  // namespace

// A second registration of the same flock changes nothing. The boid class is looked at only here,
// so it must be set before the flock registers.
void Nature::RegisterFlock(BoidsFlock* flock) {
  if (!flock) return;
  const int id = flock->GetID();
  if (std::find(m_Flocks.begin(), m_Flocks.end(), id) != m_Flocks.end()) return;
  m_Flocks.push_back(id);
  if (NatureIsFishFlock(flock)) m_FishFlockList.push_back(id);
}

void Nature::UnregisterFlock(BoidsFlock* flock) {
  if (!flock) return;
  std::erase(m_Flocks, flock->GetID());
  std::erase(m_FishFlockList, flock->GetID());
}

std::vector<BoidsFlock*> Nature::GetFlocks() const { return NatureFlocksOf(m_Flocks); }

std::vector<BoidsFlock*> Nature::GetFishFlocks() const { return NatureFlocksOf(m_FishFlockList); }

void Nature::ForgetFlocks() {
  // The flocks are told while the lists still hold them. GetFlocks returns a copy, so a flock may
  // unregister itself without upsetting the loop.
  for (BoidsFlock* flock : GetFlocks()) flock->ForgetNature();
  m_Flocks.clear();
  m_FishFlockList.clear();
}

void Nature::StartFlockChecks() {
  // Both are disabled first, so a restart does not leave two schedules running side by side.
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
  // Resolved afresh: a flock may go with its boids while the others hide.
  for (BoidsFlock* flock : GetFlocks()) {
    if (flock->CanDespawnAll(position, forward)) flock->Disappear(nullptr);
  }
}

void Nature::CheckFlocksSpawn() {
  const IControlObject* player = NatureFlocksPlayer(this);
  if (!player) return;
  const vec3 position = player->GetWorldPosition();
  for (BoidsFlock* flock : GetFlocks()) {
    if (flock->CanAppear(position, true)) flock->Appear(nullptr);
  }
}
