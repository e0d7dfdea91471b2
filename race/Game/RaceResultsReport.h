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
// The results of the current level's race; without one, those of the last
// race that came to its end in this game (a run that rode a race and went
// back to the menus still ends with it); else empty. A network race not yet
// under way (the server moved on to its next map) gives way to the last
// race that came to its end.
std::string ReportCurrentRace();
// Called as a race comes to its end: its standings are what the run reports
// once the race has gone.
void KeepFinishedRace(const GameModeKelvo& mode);
// A new game reports no race of an earlier one.
void ForgetFinishedRace();

}  // namespace race_results
