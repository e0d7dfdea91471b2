// What a race answers the single-player level module: the in-game menu, the
// race's result and its paused end, and which vehicle the player rides.

#include <algorithm>
#include <string>

#include "race/GameModes/GameModeKelvo.h"

// A race never holds the in-game menu back itself; the module's own gates
// (movies, mission end, pending saves) decide.
bool GameModeKelvo::MayOpenIngameMenu() const { return true; }

bool GameModeKelvo::HasGameModeResult() const { return IsRaceFinished(); }

// A level outcome pauses the race; that pause is the end state that blocks
// game play for the module.
bool GameModeKelvo::IsInEndState() const { return IsLevelOver(); }

// The module clears the end state when a save made during it is loaded; the
// module resumes itself, so the level is not told again.
void GameModeKelvo::ClearEndState() { m_Paused = false; }

void GameModeKelvo::OnMissionFailed(const std::string& text, float delay) {
  (void)text;
  FailLevel(0, delay);
}

// The player takes over the racer that rides the vehicle; a vehicle no racer
// rides leaves the race without a local racer.
void GameModeKelvo::SetPlayerVehicle(IGSObject* vehicle) {
  const auto rides = [vehicle](IRaceModeRacer* racer) { return vehicle && racer->GetRacerObject() == vehicle; };
  const auto found = std::find_if(m_Racers.begin(), m_Racers.end(), rides);
  SetLocalRacer(found != m_Racers.end() ? *found : nullptr);
}
