#pragma once
// The race's standings as text, for the end of a headless run: the program
// talks like a command-line tool, and a race run ends with its results.

#include <string>

class GameModeKelvo;

namespace race_results {

// One row a racer (place, name, laps, finish time, respawns), in place
// order; racers without a place follow in the order they joined. A racer
// still out on the track shows "-" for its time.
std::string FormatResults(const GameModeKelvo& mode);
// The results of the current level's race; empty without one.
std::string ReportCurrentRace();

}  // namespace race_results
