/*
 * Runs a race against a countdown that starts from a time listed for the start point, falls with
 * each racing frame and grows when the local racer reaches a checkpoint. The times come from a
 * script read at construction and are looked up by point name and time column. When the countdown
 * drops below zero the race is marked failed and the local racer is finished with a time of -1.
 * What is left on the clock then decides the stars, the statistics upload and whether a tournament
 * series is set aside for a restart. A warning sound follows the last seconds and is stopped or
 * put on hold wherever the countdown ends or pauses.
 */
#include "race/GameModes/Challenges/GameModeKelvoTimeChallenge.h"
#include "race/Menus/KelvoMenu.h"

#include <algorithm>
#include <cstdio>

#include "foundation/RuntimeRand.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs_file.h"
#include "race/AI/TarskPathPoint.h"
#include "race/GameModes/Challenges/RaceChallengeFaces.h"
#include "race/GameModes/RaceEndTime.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "race/HUD/Widgets/Status/HUDKelvoFETimeLeft.h"
#include "race/HUD/Widgets/Popups/HUDKelvoIndicators.h"
#include "race/HUD/Widgets/Status/HUDKelvoRank.h"
#include "race/HUD/Widgets/Modes/HUDKelvoTCTimer.h"

CRTTIGameScript<GameModeKelvoTimeChallenge> GameModeKelvoTimeChallenge::s_RTTI(
    "GameModeKelvoTimeChallenge", GameModeKelvoTimeChallenge::kClassId, &GameModeKelvoTimeChallenge::RegisterFields,
    &GameModeKelvoSimpleRace::s_RTTI);

namespace time_challenge {
constexpr const char* kWarningWave = "detonator_countdown.wav";
constexpr int kWarningSoundGroup = 3;
// The warning is cut to the last seconds of its wave.
constexpr float kWarningOffset = 5.0f;
constexpr const char* kReportPrefix = "out/TC_CP_Report_";

// One key form serves two tables: in m_CheckpointTimes the number is a time column, in
// m_ReachedCheckpoints it is a lap.
std::string KeyOf(const std::string& name, int number) { return name + "@" + std::to_string(number); }

std::string UpToFirstDot(const std::string& text) { return text.substr(0, text.find('.')); }
}  // namespace time_challenge

GameModeKelvoTimeChallenge::GameModeKelvoTimeChallenge() {
  CrashLog("GameModeKelvoTimeChallenge Created!\n");
  m_GameModeType = race_mode::kModeTimeChallenge;
  m_EventContinue = false;
  // The information and experience screens come first; the table after them.
  UseOwnResultScreen(g_KelvoMenuScreenIds._UI_RESULT_TIME_CHALLENGE, false);
  if (IModuleRaceInfo* race = GetSelectedRace()) {
    IRaceModeRaceInfo* details = GetSelectedRaceDetails();
    const auto& mutators = race->GetMutators();
    const bool boostMadness = std::find(mutators.begin(), mutators.end(), "BoostMadness") != mutators.end();
    // Difficulties 0, 1 and 2 become 2, 1 and 0 with the BoostMadness mutator, and 5, 4 and 3
    // without it.
    m_DifficultyIndex = 2 - (details ? details->GetDifficultyValue() : 0) + (boostMadness ? 0 : 3);
  }
  LoadCheckpointTimes();
}

void GameModeKelvoTimeChallenge::OnDestroy() {
  StopWarningSound();
  GameModeKelvoSimpleRace::OnDestroy();
}

std::string GameModeKelvoTimeChallenge::TimesFilePath() const {
  IRaceModeRaceInfo* details = GetSelectedRaceDetails();
  const std::string script = details ? details->GetModeScriptPath() : std::string();
  // "Oval.scr" becomes "Oval_times.scr". An empty script path stays empty, so the caller can tell
  // there is no file to read.
  return script.empty() ? std::string() : time_challenge::UpToFirstDot(script) + "_times.scr";
}

void GameModeKelvoTimeChallenge::LoadCheckpointTimes() {
  m_CheckpointTimes.clear();
  if (!GetSelectedRace()) return;
  // Both thresholds go back to zero, so a script without a TimeStars line gives three stars for
  // any finish within the time.
  m_TwoStarThreshold = 0.0f;
  m_ThreeStarThreshold = 0.0f;
  const std::string path = TimesFilePath();
  if (path.empty()) return;
  ScriptRef script = LoadScript(path.c_str());
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("TimeStars")) {
      m_TwoStarThreshold = keyword.GetFloat(0);
      m_ThreeStarThreshold = keyword.GetFloat(1);
      continue;
    }
    if (!keyword.IsKeyword("Lap")) continue;
    for (ScriptRef entry = keyword.Child(); entry; entry = entry.Next()) {
      const std::string name = entry.GetString(0).c_str();
      if (entry.IsKeyword("Checkpoint")) {
        // The entry holds name, column and time. Times are appended in file order, so a point
        // listed in two Lap blocks gets two values, and TimeGainAt uses the position as the lap. A
        // point missing from an earlier block would shift its later laps forward.
        m_CheckpointTimes[time_challenge::KeyOf(name, entry.GetInt(1))].push_back(entry.GetFloat(2));
      } else if (entry.IsKeyword("CheckpointExt")) {
        // This entry lists the times of all six columns after the name, so column 0 is value 1 and
        // column 5 is value 6.
        for (int column = 0; column < 6; ++column) {
          m_CheckpointTimes[time_challenge::KeyOf(name, column)].push_back(entry.GetFloat(1 + column));
        }
      }
    }
  }
  script.Release();
}

void GameModeKelvoTimeChallenge::StartPreparing() {
  GameModeKelvoSimpleRace::StartPreparing();
  if (HUDKelvoTCTimer* timer = GetHUDManager() ? GetHUDManager()->GetTCTimer() : nullptr) timer->Hide();
}

// The first path point flagged as a start wins. An empty answer matches no named entry, and
// StartRace then keeps the start time it had.
std::string GameModeKelvoTimeChallenge::StartPointName() {
  auto* points = dynamic_cast<ITrackPathManager*>(GetPathManager());
  if (!points) return std::string();
  for (int i = 0; i < points->GetPathPointCount(); ++i) {
    const auto* point = dynamic_cast<const TarskPathPoint*>(points->GetPathPoint(i));
    if (point && point->IsStartPoint()) return point->GetName();
  }
  return std::string();
}

void GameModeKelvoTimeChallenge::StartRace() {
  GameModeKelvoSimpleRace::StartRace();
  if (m_SeriesBackupPending) {
    // A restart after the time ran out in a tournament event: the series
    // that ended goes on.
    auto* series = dynamic_cast<IRaceSeriesMemory*>(FindLiveObjectOfClass(m_RaceClasses.seriesMemory.c_str()));
    if (series) series->RestoreSnapshot(m_SeriesBackup);
    if (IRaceModeRaceInfo* details = GetSelectedRaceDetails()) details->SetTournamentEvent(m_SavedTournamentEvent);
    // Cleared so that the restored series is not put back again at the next start, and
    // BackUpSeries can take a fresh snapshot.
    m_SeriesBackupPending = false;
  }
  // Checkpoints left from an earlier run would count as already reached and add no time.
  m_ReachedCheckpoints.clear();
  // The start time stands in the same table as the checkpoint gains, under the start point's name;
  // only its first value is used.
  const auto found = m_CheckpointTimes.find(time_challenge::KeyOf(StartPointName(), GetTimeColumn()));
  if (found != m_CheckpointTimes.end() && !found->second.empty()) m_StartTime = found->second.front();
  m_TimeLeftToForcedRaceFinish = m_StartTime;
  if (HUDKelvoTCTimer* timer = GetHUDManager() ? GetHUDManager()->GetTCTimer() : nullptr) timer->ShowTimer();
}

// A point without a table entry falls back on its own time gain. A single listed time holds for
// every lap; several are taken by lap count, so with 8 and 6 listed, count 0 gives 8, count 1
// gives 6 and count 2 gives nothing. The checkpoint must not be null.
float GameModeKelvoTimeChallenge::TimeGainAt(IRaceModeRacer* racer, IGSObject* checkpoint) const {
  const auto found = m_CheckpointTimes.find(time_challenge::KeyOf(checkpoint->GetName(), GetTimeColumn()));
  if (found == m_CheckpointTimes.end() || found->second.empty()) {
    const auto* point = dynamic_cast<const TarskPathPoint*>(checkpoint);
    return point ? point->GetTimeGain(GetTimeColumn()) : 0.0f;
  }
  const std::vector<float>& times = found->second;
  if (times.size() == 1) return times.front();
  const int lap = GetRacerLapCount(racer);
  return lap >= 0 && lap < static_cast<int>(times.size()) ? times[static_cast<size_t>(lap)] : 0.0f;
}

void GameModeKelvoTimeChallenge::OnRacerPathEvent(IRaceModeRacer* racer, IGSObject* checkpoint) {
  if (!checkpoint) return;
  GameModeKelvoSimpleRace::OnRacerPathEvent(racer, checkpoint);
  if (!IsRacing() || !racer || racer != m_LocalRacer) return;
  // A checkpoint counts once per lap.
  const std::string reached = time_challenge::KeyOf(checkpoint->GetName(), GetRacerLapCount(racer) + 1);
  // emplace adds nothing when the key is already there, so crossing the same checkpoint again in
  // one lap gains no time. The stored race time is what the report prints.
  if (!m_ReachedCheckpoints.emplace(reached, GetRaceTime()).second) return;
  const float gain = TimeGainAt(racer, checkpoint);
  // The time is added before the HUD is asked for, so the countdown is right without one.
  m_TimeLeftToForcedRaceFinish += gain;
  if (!GetHUDManager()) return;
  if (HUDKelvoTCTimer* timer = GetHUDManager()->GetTCTimer()) timer->ShowTimeAdded(gain);
  if (HUDCheckpoint* flash = GetHUDManager()->GetCheckpoint()) flash->Hide();
}

void GameModeKelvoTimeChallenge::OnRacerFinished(IRaceModeRacer* racer, float time) {
  GameModeKelvoSimpleRace::OnRacerFinished(racer, time);
  if (racer && racer == m_LocalRacer) EndRace();
}

void GameModeKelvoTimeChallenge::OnPostUpdate() {
  if (!IsRacing()) {
    GameModeKelvoSimpleRace::OnPostUpdate();
    return;
  }
  // This frame's race step, as the core is about to count it.
  m_TimeLeftToForcedRaceFinish -= std::max(GetTimeDelta(), 0.0f);
  GameModeKelvoSimpleRace::OnPostUpdate();
  if (m_TimeLeftToForcedRaceFinish < 0.0f) {
    // The forced and failed marks are set before the finish is reported, so whatever handles the
    // finish already finds them. The countdown has to be below zero: at exactly zero the race
    // still goes on.
    m_ForcedFinish = true;
    StopWarningSound();
    SetFailed(true);
    if (m_LocalRacer) OnRacerFinished(m_LocalRacer, -1.0f);
  } else if (m_TimeLeftToForcedRaceFinish < kWarningSeconds) {
    // The handle test starts the sound once, not every frame. A checkpoint that lifts the clock to
    // the limit or above stops it through the branch below.
    if (m_WarningSound < 0) StartWarningSound();
  } else {
    StopWarningSound();
  }
  // The wave has played out by itself. Dropping the handle lets the next frame start it from the
  // beginning of the warning if the clock is still under the limit.
  if (m_WarningSound >= 0 && g_pTools && !g_pTools->IsSoundPlaying(m_WarningSound)) {
    m_WarningSound = -1;
    m_SavedWarningPosition = 0.0f;
  }
}

void GameModeKelvoTimeChallenge::StartWarningSound() {
  if (m_WarningSound >= 0) StopSound(m_WarningSound, 0.0f);
  // The saved position counts from the start of the warning, not of the wave: a saved 2 s starts
  // the wave at 7 s.
  const int handle = PlaySound2D(time_challenge::kWarningWave, false, 1.0f,
                                 m_SavedWarningPosition + time_challenge::kWarningOffset, 0.0f,
                                 time_challenge::kWarningSoundGroup);
  // A handle of zero or less means the sound did not start; -1 lets the next racing frame try
  // again.
  m_WarningSound = handle > 0 ? handle : -1;
}

// May be called at any time, with or without a sound playing. It also forgets the saved position,
// so a later resume does not bring the warning back.
void GameModeKelvoTimeChallenge::StopWarningSound() {
  if (m_WarningSound >= 0) StopSound(m_WarningSound, 0.0f);
  m_WarningSound = -1;
  m_SavedWarningPosition = 0.0f;
}

// Puts the warning on hold. StopWarningSound would not do here, as it clears the position the
// resume needs. A wave position of 7.5 s is saved as 2.5 s.
void GameModeKelvoTimeChallenge::OnDeactivateModule() {
  if (m_WarningSound < 0 || !g_pTools || !g_pTools->IsSoundPlaying(m_WarningSound)) return;
  // The engine tells the place in the wave; the start adds the offset again.
  m_SavedWarningPosition = std::max(g_pTools->GetSoundPosition(m_WarningSound) - time_challenge::kWarningOffset, 0.0f);
  StopSound(m_WarningSound, 0.0f);
  m_WarningSound = -1;
}

void GameModeKelvoTimeChallenge::OnActivateModule() {
  if (m_SavedWarningPosition > 0.0f) StartWarningSound();
}

void GameModeKelvoTimeChallenge::EnterPause() {
  GameModeKelvoSimpleRace::EnterPause();
  // If the module is deactivated during the pause as well, the second call finds no handle and
  // leaves the saved position alone.
  OnDeactivateModule();
}

void GameModeKelvoTimeChallenge::ResumeLevel() {
  GameModeKelvoSimpleRace::ResumeLevel();
  OnActivateModule();
}

void GameModeKelvoTimeChallenge::UpdateHUD() {
  GameModeKelvoSimpleRace::UpdateHUD();
  if (!GetHUDManager() || (g_pGame && g_pGame->IsGameInEditor())) return;
  // Hidden after the base update, so this mode has the last word on the rank panel.
  if (HUDKelvoRank* rank = GetHUDManager()->GetRank()) rank->Hide();
  HUDKelvoFETimeLeft* panel = GetHUDManager()->GetFETimeLeft();
  if (!panel) return;
  if (GetViewedRacer() && IsRacing() && !IsPaused()) {
    if (!panel->IsVisible()) panel->Show();
    panel->SetChallengeTime(m_TimeLeftToForcedRaceFinish);
  } else if (panel->IsVisible()) {
    panel->Hide();
  }
}

void GameModeKelvoTimeChallenge::BuildResults() {
  GameModeKelvoSimpleRace::BuildResults();
  if (m_TimeLeftToForcedRaceFinish < 0.0f) return;
  // The larger count is kept, so time stars never lower what the base awarded. A run that is out
  // of time keeps the base's result.
  m_Results.stars = std::max(m_Results.stars, GetResultStars());
}

// With thresholds of 10 and 20 s, 25 s left gives three stars, 12 s two, 4 s one, and a countdown
// below zero none. The higher threshold has to be tested first, or 25 s would stop at two.
int GameModeKelvoTimeChallenge::GetResultStars() const {
  const float left = m_TimeLeftToForcedRaceFinish;
  if (left < 0.0f) return 0;
  if (left >= m_ThreeStarThreshold) return 3;
  return left >= m_TwoStarThreshold ? 2 : 1;
}

void GameModeKelvoTimeChallenge::WriteCheckpointReport() const {
  IRaceModeRaceInfo* details = GetSelectedRaceDetails();
  if (!details) return;
  const std::string name = details->GetRaceName();
  const std::string base = time_challenge::UpToFirstDot(name);
  fs::file out;
  if (!out.open(time_challenge::kReportPrefix + base + "_" + std::to_string(RuntimeRand()) + ".txt", fs::kModeWrite)) {
    return;
  }
  std::string text = "Map: " + name + " FileName: " + base + "_times.scr" + "\n";
  std::vector<std::pair<std::string, float>> entries(m_ReachedCheckpoints.begin(), m_ReachedCheckpoints.end());
  // Puts the checkpoints in the order they were reached, which the time differences below rely on.
  // Points reached at 12.5 s and 20 s print a dt of 0 and 7.5.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  float previous = 0.0f;
  for (size_t i = 0; i < entries.size(); ++i) {
    char numbers[96];
    const float delta = i == 0 ? 0.0f : entries[i].second - previous;
    std::snprintf(numbers, sizeof numbers, " t: %.4f dt: %.4f\n", entries[i].second, delta);
    text += entries[i].first + numbers;
    previous = entries[i].second;
  }
  out.write(text.data(), text.size());
  out.close();
}

void GameModeKelvoTimeChallenge::BackUpSeries() {
  // A backup still waiting is kept: a second snapshot would be of the series already ended.
  if (m_SeriesBackupPending) return;
  auto* series = dynamic_cast<IRaceSeriesMemory*>(FindLiveObjectOfClass(m_RaceClasses.seriesMemory.c_str()));
  // The snapshot and the tournament mark are taken before EndRaceSeries, because StartRace needs
  // the state from before the end to put it back.
  m_SeriesBackup = series ? series->TakeSnapshot() : IRaceSeriesMemory::Snapshot{};
  IRaceModeRaceInfo* details = GetSelectedRaceDetails();
  m_SavedTournamentEvent = details && details->IsTournamentEvent();
  EndRaceSeries();
  m_SeriesBackupPending = true;
}

void GameModeKelvoTimeChallenge::AfterLocalFinish() {
  if (g_DeveloperOptions.ExportCheckpointTimes) WriteCheckpointReport();
  if (m_Preparation && m_TimeLeftToForcedRaceFinish > 0.0f) {
    m_RaceEndMark = GetTime();
    SetRaceEndTimeMark(static_cast<float>(m_RaceEndMark));
    UploadRaceStatistic(1);
  } else {
    // Out of time: no best time for this run.
    m_Preparation = false;
  }
  if (HUDKelvoTCTimer* timer = GetHUDManager() ? GetHUDManager()->GetTCTimer() : nullptr) timer->Hide();
  IRaceModeRaceInfo* details = GetSelectedRaceDetails();
  if (details && details->IsTournamentEvent() && m_TimeLeftToForcedRaceFinish < 0.0f) BackUpSeries();
  GameModeKelvoSimpleRace::AfterLocalFinish();
}

void GameModeKelvoTimeChallenge::OnRaceEnd() {
  // A race can end while the warning is playing, and no racing frame follows to stop it.
  StopWarningSound();
  GameModeKelvoSimpleRace::OnRaceEnd();
}

void GameModeKelvoTimeChallenge::ResetForRestart() {
  // Also clears the saved position, so the restarted race does not take up the old warning midway.
  StopWarningSound();
  GameModeKelvoSimpleRace::ResetForRestart();
}
