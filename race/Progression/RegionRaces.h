#pragma once
// The races of the region being raced in: the current logic's race
// definitions that share the selected race's realm. A race's laps come from
// its entry there, so an event run of a track drives the event's laps.

#include <string>

class RaceInfo;

namespace region_races {
// The race of the current region named `name` (exact); null without a
// selected race, a logic or such a race.
RaceInfo* FindRegionRace(const std::string& name);
// Laps of a race of the region: its event's when it was started from one,
// else its own when it has any, else a definition's default.
int RegionRaceLaps(const RaceInfo& race);
}  // namespace region_races
