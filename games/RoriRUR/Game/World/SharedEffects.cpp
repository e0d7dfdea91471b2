/*
 * Loads and lists the shared effect files and holds the flies' handles in one global. Loading and
 * listing build the same two file names, so a change to one must be made in the other.
 */
#include "games/RoriRUR/Game/World/SharedEffects.h"

#include "games/RoriRUR/Game/Being/BulletTime.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Water.h"

namespace shared_effects {
namespace {
HeadFliesDefs g_HeadFlies;
}  // namespace
}  // namespace shared_effects

void LoadSharedEffectDefs(FXDefsManager* manager) {
  if (!manager) return;
  LoadWaterEffectDefs(manager);
  // A null name must be caught here, as a std::string cannot be built from a null pointer.
  const std::string flies = g_HeadFliesEffectName ? g_HeadFliesEffectName : "";
  if (flies.empty()) return;
  shared_effects::g_HeadFlies.emitter = manager->LoadEmitterDef(flies + "_emiter.fx");
  shared_effects::g_HeadFlies.particle = manager->LoadParticleDef(flies + "_particle.fx");
}

void ListSharedEffectFiles(std::vector<std::string>& list) {
  const std::string flies = g_HeadFliesEffectName ? g_HeadFliesEffectName : "";
  if (flies.empty()) return;
  list.push_back(flies + "_emiter.fx");
  list.push_back(flies + "_particle.fx");
}

void ClearSharedEffectHandles() {
  ClearWaterEffectHandles();
  shared_effects::g_HeadFlies = HeadFliesDefs{};
}

// Returns a reference to the global, so a caller that keeps it sees zeros after
// ClearSharedEffectHandles, while a copy would keep the old handles.
const HeadFliesDefs& GetHeadFliesDefs() { return shared_effects::g_HeadFlies; }
