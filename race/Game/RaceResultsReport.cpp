#include "race/Game/RaceResultsReport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/net/net_session.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/RaceModeFaces.h"

namespace race_results {
namespace {

struct Row {
  int place = -1;
  int joined = 0;
  std::string name;
  int laps = 0;
  float time = 0.0f;
  int respawns = 0;
  // Finished by the race's forced end: its time is the mode's stand-in.
  bool simulated = false;
};

std::vector<Row> CollectRows(const GameModeKelvo& mode) {
  std::vector<Row> rows;
  int joined = 0;
  // Through the mode's own count: a mode that takes racers out of the race
  // (the eliminator) still counts them, and they keep their places.
  for (int index = 0; index < mode.GetRacerCount(); ++index) {
    IRaceModeRacer* racer = mode.GetRacerOrNull(index);
    if (!racer) continue;
    Row row;
    row.place = racer->GetPlace();
    row.joined = joined++;
    row.name = ScriptWideToAnsi(racer->GetRacerName());
    const IRaceModeController* controller = racer->GetController();
    row.laps = controller ? std::max(controller->GetLapCount(), 0) : 0;
    row.time = racer->GetFinishTime();
    row.simulated = racer->IsTimeSimulated();
    row.respawns = racer->GetRespawnCount();
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    const bool aPlaced = a.place >= 0, bPlaced = b.place >= 0;
    if (aPlaced != bPlaced) return aPlaced;
    if (!aPlaced) return a.joined < b.joined;
    // Racers sharing a place (a team's) are listed by name: each machine of a
    // network race joins them in its own order, and all must print one table.
    return a.place != b.place ? a.place < b.place : a.name < b.name;
  });
  return rows;
}

}  // namespace

std::string FormatResults(const GameModeKelvo& mode) {
  const std::vector<Row> rows = CollectRows(mode);
  char line[160];
  std::snprintf(line, sizeof(line), "Race results: %d laps, %zu racers%s\n", mode.GetLoopsToFinish(), rows.size(),
                mode.IsRaceFinished() ? "" : " (race not over)");
  std::string text = line;
  text += "place  racer                 laps      time  respawns\n";
  for (const Row& row : rows) {
    const std::string place = row.place >= 0 ? std::to_string(row.place + 1) : "-";
    char time[32] = "-";
    if (row.simulated)
      std::snprintf(time, sizeof(time), "DNF");
    else if (row.time > 0.0f) std::snprintf(time, sizeof(time), "%.3f", static_cast<double>(row.time));
    std::snprintf(line, sizeof(line), "%5s  %-20.20s  %4d  %8s  %8d\n", place.c_str(), row.name.c_str(), row.laps, time,
                  row.respawns);
    text += line;
  }
  return text;
}

namespace {
std::string& FinishedRaceResults() {
  static std::string text;
  return text;
}
}  // namespace

std::string ReportCurrentRace() {
  const GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return FinishedRaceResults();
  // A network game that moved on to its next map waits there for the start:
  // the race its players rode last is the one to tell.
  if (engine::Network().IsNetGame() && mode->GetRaceState() < race_mode::kRunning && !FinishedRaceResults().empty()) {
    return FinishedRaceResults();
  }
  return FormatResults(*mode);
}

void KeepFinishedRace(const GameModeKelvo& mode) { FinishedRaceResults() = FormatResults(mode); }

void ForgetFinishedRace() { FinishedRaceResults().clear(); }

}  // namespace race_results
