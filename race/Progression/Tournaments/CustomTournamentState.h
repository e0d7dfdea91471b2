#pragma once
// The custom tournament the player is riding: the races chosen in the map
// chooser, the mutators and loops of the set-up, which race is next, and
// the vehicle taken into it. One record for the whole process; the set-up
// screens write it, the results and the main menu move it on.

#include <string>
#include <vector>

class CarInfo;

struct CustomTournamentRace {
  std::string startScript;
  int track = 0;
};

struct CustomTournamentRecord {
  int currentRace = 0;
  int aiCount = 0;
  bool active = false;
  std::vector<CustomTournamentRace> races;
  std::vector<std::string> mutators;
  int loops = 0;
  // The vehicle the tournament started with; not owned.
  CarInfo* rememberedCar = nullptr;
};

CustomTournamentRecord& CustomTournamentState();

// Back at the main menu after a race of a running tournament: the next race,
// or, after the last of `raceCount`, the tournament over. A game that lost
// its current vehicle takes the remembered one again.
void AdvanceCustomTournament(int raceCount);
