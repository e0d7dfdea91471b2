/*
 * Keeps the process-wide tournament record and steps it to the next race, clearing its races and
 * mutators after the last.
 */
#include "race/Progression/Tournaments/CustomTournamentState.h"

#include "race/Game/KelvoGame.h"

CustomTournamentRecord& CustomTournamentState() {
  static CustomTournamentRecord record;
  return record;
}

void AdvanceCustomTournament(int raceCount) {
  CustomTournamentRecord& state = CustomTournamentState();
  if (!state.active) return;
  ++state.currentRace;
  // With a raceCount of 3, successive calls take currentRace from 0 to 1, 2 and back to 0.
  if (state.currentRace >= raceCount) {
    state.currentRace = 0;
    state.races.clear();
    state.mutators.clear();
  } else if (!KelvoGame::GetCurrentCarInfo()) {
    g_KelvoLogic.currentCar = state.rememberedCar;
  }
}
