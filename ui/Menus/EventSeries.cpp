/*
 * Counts races by finding the live series object afresh on each call and sizing its map snapshot,
 * so no count is cached here.
 */
#include "ui/Menus/EventSeries.h"

#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/gs_object.h"
#include "race/GameModes/RaceModeFaces.h"

uint8_t EventSeriesSetting = 0;

namespace {
constexpr const char* kSeriesMemoryClass = "RaceSeriesMemory";
}  // namespace

int GetEventRaceCount() {
  auto* series = dynamic_cast<IRaceSeriesMemory*>(FindLiveObjectOfClass(kSeriesMemoryClass));
  return series ? static_cast<int>(series->TakeSnapshot().maps.size()) : 0;
}
