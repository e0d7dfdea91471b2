#pragma once
// The race a run starts with, chosen on the command line until the menus
// choose races: `-gamemode NAME` and `-mutator NAME` (repeatable). A level
// given with `-level` races its race in that mode with those mutators; a
// hosted game announces that network mode and attaches those mutators.

#include <string>
#include <vector>

class RaceInfo;

struct RaceStartChoice {
  // The single-player game-mode number (0..12), -1 when none was chosen.
  int singleMode = -1;
  // The network game-mode number (0..6), -1 when none was chosen.
  int netMode = -1;
  std::vector<std::string> mutators;
};

namespace race_start {

// Reads the two switches of a run that hosts a network game (`hosting`) or
// plays alone. False with `problem` naming the refused value and the names
// known, when a name matches no mode the run can play or no mutator.
bool ReadChoice(char** arguments, int count, bool hosting, RaceStartChoice& choice, std::string& problem);

// The choice of this run; empty until the game read its command line.
RaceStartChoice& Current();

// The race takes the chosen single-player mode (network races keep theirs:
// the server's mode number decides) and every chosen mutator it lacks.
void ApplyToRace(const RaceStartChoice& choice, RaceInfo& race, bool network);

// The names each switch takes, for the refusal and the README's table.
std::vector<std::string> SinglePlayerModeNames();
std::vector<std::string> NetworkModeNames();

}  // namespace race_start
