// The render counters and the engine's measurements for performance reports.

#include "platform/engine/media/counters_system.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"

// Looks up with find because operator[] would add an entry for each index asked about, and cannot
// be used on a const map.
float CCountersSystem::GetValue(int index) const {
  const auto found = values_.find(index);
  return found == values_.end() ? 0.0f : found->second;
}

namespace engine {

// One instance, built at the first call; values set on it are what the game reads through
// IGame::GetCountersSystem.
CCountersSystem& CountersSystem() {
  static CCountersSystem counters;
  return counters;
}

}  // namespace engine

ICountersSystem* IGame::GetCountersSystem() { return &engine::CountersSystem(); }

void IGame::UpdateSpy(SpyEngineValues& values) {
  constexpr uint64_t kIntMax = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  values.stats[4] = engine::ObjectManager().GetObjects().size() > kIntMax
                        ? std::numeric_limits<int32_t>::max()
                        : static_cast<int32_t>(engine::ObjectManager().GetObjects().size());
  // Capped while still 64 bits wide: 3,000,000,000 frames report 2,147,483,647, where a bare cast
  // would not keep the value.
  values.stats[5] = static_cast<int32_t>(std::min<uint64_t>(engine::FrameLoop().GetFrameCount(), kIntMax));
  values.engineFloat1 = static_cast<float>(engine::FrameLoop().GetStep() * 1000.0);
}
