/*
 * Finds a race by name within the selected race's realm and settles how many laps a race runs.
 */
#include "race/Progression/RegionRaces.h"

#include "race/Game/KelvoGame.h"
#include "race/Progression/RaceInfo.h"

namespace region_races {
namespace {
// What a definition drives when its script names no laps.
constexpr int kDefaultLaps = 3;
}  // namespace

RaceInfo* FindRegionRace(const std::string& name) {
  const RaceInfo* selected = g_KelvoLogic.currentRace;
  IKelvoLogicRecord* logic = selected ? KelvoGame::GetKelvoLogic() : nullptr;
  if (!logic) return nullptr;
  for (int i = 0; i < logic->GetRaceCount(); ++i) {
    RaceInfo* race = logic->GetRace(i);
    if (race && race->m_Realm == selected->m_Realm && race->GetName() == name) return race;
  }
  return nullptr;
}

int RegionRaceLaps(const RaceInfo& race) {
  // An event's count is returned as it is; the fallback below applies only to races without an
  // event.
  if (const IModuleTournamentRace* event = race.GetTournamentRace()) return event->GetLoops();
  // A count of 0 gives 3 laps, a count of 1 stays 1.
  return race.m_Loops >= 1 ? race.m_Loops : kDefaultLaps;
}

}  // namespace region_races
