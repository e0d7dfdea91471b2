/*
 * Carries a race from preparation to its recorded result, with a countdown that can force the end.
 * A finisher or the approaching time limit sets m_ForcedRaceFinishCountdown, and OnPostUpdate then
 * runs the time down outside network games. When it drops below zero, m_ForcedFinish is set and
 * the remaining racers are finished. OnRaceEnd reads that flag to choose between storing the
 * standings and storing an empty table. StartCountdown has to run before each race, since it
 * refills the time and reopens the recording.
 */
#include "race/GameModes/GameModeKelvoSimpleRace.h"

#include <algorithm>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/HUD/Widgets/Status/HUDKelvoDragTimer.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/GameModes/TimeLeftPanel.h"
#include "race/HUD/Widgets/Campaign/HUDMissionCountdown.h"

CRTTIGameScript<GameModeKelvoSimpleRace> GameModeKelvoSimpleRace::s_RTTI("GameModeKelvoSimpleRace",
                                                                         GameModeKelvoSimpleRace::kClassId,
                                                                         &GameModeKelvoSimpleRace::RegisterFields,
                                                                         &GameModeKelvo::s_RTTI);

void GameModeKelvoSimpleRace::RegisterFields() {
  RTTIFields<GameModeKelvoSimpleRace> f(s_RTTI);
  using Self = GameModeKelvoSimpleRace;
  // The field is inherited, so the plain member pointer has the base class's type; the cast turns
  // it into one of this class, as it does for the flag below.
  f.Value<CRTTIFieldFloat>(static_cast<float Self::*>(&Self::m_TimeLeftToForcedRaceFinish),
                           "m_TimeLeftToForcedRaceFinish", "f:S_REPLICATE;");
  f.Value<CRTTIFieldBool>(static_cast<bool Self::*>(&Self::m_ForcedRaceFinishCountdown), "m_ForcedRaceFinishCountdown",
                          "f:S_REPLICATE;")
      .Compress<bool>(4, false, true, 2, "bool");
}

namespace {

// Each character outside ASCII becomes one question mark, so "Zoë" gives "Zo?". Different names
// can therefore end up the same, and the result should not serve as a unique key.
std::string NarrowName(const std::wstring& wide) {
  std::string narrow;
  for (wchar_t c : wide) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}
}  // namespace

GameModeKelvoSimpleRace::GameModeKelvoSimpleRace() {
  CrashLog("GameModeKelvoSimpleRace Created!\n");
  m_GameModeType = 0;
  m_ForcedRaceFinishLength = 60.0f;
  m_TimeLeftToForcedRaceFinish = 60.0f;
  m_GameInterval = 600.0f;
  IModuleRaceInfo* race = GetSelectedRace();
  // Looked up by class name among live objects. Without such an object or a selected race, nothing
  // is remembered and the race still goes ahead.
  auto* series = dynamic_cast<IRaceSeriesMemory*>(FindLiveObjectOfClass(m_RaceClasses.seriesMemory.c_str()));
  if (race && series) series->Remember(race->GetGameMode(), race->GetMutators());
}

namespace {
void SetClockRed(HUDManagerKelvo* hud, bool red) {
  if (HUDKelvoDragTimer* clock = hud ? hud->GetDragTimer() : nullptr) clock->SetRed(red);
}
}  // namespace

// In a network game only the server changes the race state, while every machine resets its clock
// and racers. The sound and horns below belong to offline races.
void GameModeKelvoSimpleRace::StartPreparing() {
  if (!IsNetworkGame() || IsServerSide()) SetRaceState(race_mode::kPreparing);
  SetClockRed(GetHUDManager(), false);
  m_CountdownStarted = false;
  m_Preparation = true;
  for (IRaceModeRacer* racer : m_Racers) racer->Respawn(race_mode::kRespawnReset, false, false);
  if (IsNetworkGame()) return;
  // Reads m_Restarted before it is cleared below: a restart gets the shorter delay of 0.5, a first
  // start 1.0.
  ScheduleMethod("PlayCommentatorStartSound", m_Restarted ? 0.5f : 1.0f);
  PlayStartRaceHorns();
  // The level script ends the preparation of a simple race.
  m_Restarted = false;
}

void GameModeKelvoSimpleRace::OnRaceStart() {
  GameModeKelvo::OnRaceStart();
  // A restart begins on the plain clock whatever the last run left.
  SetClockRed(GetHUDManager(), false);
}

// Refills what the previous run used up. A leftover m_ResultsRecorded would keep OnRaceEnd from
// recording this race, and a leftover countdown flag would start the forced finish at once.
void GameModeKelvoSimpleRace::StartCountdown() {
  GameModeKelvo::StartCountdown();
  m_TimeLeftToForcedRaceFinish = m_ForcedRaceFinishLength;
  m_ResultsRecorded = false;
  m_ForcedRaceFinishCountdown = false;
}

void GameModeKelvoSimpleRace::OnRacerFinished(IRaceModeRacer* racer, float time) {
  GameModeKelvo::OnRacerFinished(racer, time);
  // Asked after the base call, which may itself have ended the race; a finished race needs no
  // countdown.
  if (IsRaceFinished()) return;
  if (IsNetworkGame()) {
    m_ForcedRaceFinishCountdown = true;
    return;
  }
  if (m_GameModeType == race_mode::kModeTimeAttack || m_GameModeType == race_mode::kModeEliminator) return;
  // The gates are the race here: AI quads coming home end nothing, the
  // countdown covers the last seconds of the time limit.
  if (m_GameModeType == race_mode::kModeGateChallenge) return;
  // Offline, the countdown waits for the AI racers: with three of them and two home nothing
  // starts, and the third one's finish starts it. With no AI racers any_of is false, so the first
  // finisher starts it.
  const bool aiLeft = std::any_of(m_Racers.begin(), m_Racers.end(), [](IRaceModeRacer* each) {
    return each->IsAIRacer() && !each->HasFinished();
  });
  if (!aiLeft) m_ForcedRaceFinishCountdown = true;
}

void GameModeKelvoSimpleRace::AfterLocalFinish() {
  if (m_LocalRacer && m_Preparation) UploadRaceStatistic(1);
  GameModeKelvo::AfterLocalFinish();
}

void GameModeKelvoSimpleRace::OnPostUpdate() {
  // With the default factor 0.9 and interval 600 this starts at 540, and the default 60 of
  // countdown then runs out at 600. No mode is exempt here, unlike in OnRacerFinished.
  if (!IsNetworkGame() && GetRaceTime() >= GetCountdownStartFactor() * m_GameInterval && !IsRaceFinished()) {
    m_ForcedRaceFinishCountdown = true;
  }
  // The network modes run their own end-of-race countdown.
  if (!IsNetworkGame() && m_GameModeType != race_mode::kModeTimeChallenge) UpdateForcedFinishCountdown();
  if (m_GameModeType == race_mode::kModeStuntChallenge) UpdateHurryUpHints();
  GameModeKelvo::OnPostUpdate();
}

// Compares the player's progress with the best rival still riding, then leaves at most one of the
// two hints on. Progress is handled as a share of the race, with 1 as its end.
void GameModeKelvoSimpleRace::UpdateHurryUpHints() {
  // Once a second is often enough to tell a rider he lags behind.
  m_HurryUpTimer += GetTimeDelta();
  if (m_HurryUpTimer <= 1.0f) return;
  m_HurryUpTimer = 0.0f;
  HUDManagerKelvo* hud = GetHUDManager();
  HUDKelvoHints* hints = hud ? hud->GetHints() : nullptr;
  if (!hints || !m_LocalRacer || !m_LocalRacer->GetController()) return;
  const float progress = GetRacerProgress(m_LocalRacer);
  bool someoneFinished = false;
  float lead = 0.0f;
  for (IRaceModeRacer* racer : m_Racers) {
    if (IsPlayerVehicle(racer) || !racer->GetController()) continue;
    if (racer->HasFinished()) {
      someoneFinished = true;
    } else {
      // Finished rivals do not raise the lead. If all of them are home it stays 0, and the time
      // estimate below falls back to -1.
      lead = std::max(lead, GetRacerProgress(racer));
    }
  }
  // Turns the gap into race time at the leader's average pace: lead 0.5, progress 0.35 and race
  // time 90 give 0.15 * 90 / 0.5 = 27. That exceeds the offline limit of 20 but not the network
  // limit of 30. The 0.1 floor avoids dividing by almost nothing.
  const float behind = lead > 0.1f ? (lead - progress) * GetRaceTime() / lead : -1.0f;
  const float factor = IsNetworkGame() ? 1.5f : 1.0f;
  const bool running = lead > 0.5f && progress < 0.98f;
  // Compares the distances left. With lead 0.8 and progress 0.6 offline, 0.4 is more than 0.2 *
  // 1.7 = 0.34, so the player is far behind. At progress 0.7 the 0.3 left passes only the near
  // test's 0.26, which does not count for a racer in last place.
  const bool far = running && 1.0f - progress > (1.0f - lead) * factor * 1.7f;
  // Takes places as counted from zero, so with six racers the last is 5.
  const bool last = m_LocalRacer->GetPlace() == GetRacerCount() - 1;
  const bool near = running && 1.0f - progress > (1.0f - lead) * factor * 1.3f && !last;
  // The new hint goes on before the other goes off, so the box never empties between them.
  if ((progress > 0.15f || lead > 0.15f) && someoneFinished) {
    hints->SetHintActive(kHudHintHurryUpSomeoneFinished, true);
    hints->SetHintActive(kHudHintHurryUp, false);
  } else if ((progress > 0.15f || lead > 0.15f) && (far || near || behind > factor * 20.0f)) {
    hints->SetHintActive(kHudHintHurryUp, true);
    hints->SetHintActive(kHudHintHurryUpSomeoneFinished, false);
  } else {
    hints->SetHintActive(kHudHintHurryUpSomeoneFinished, false);
    hints->SetHintActive(kHudHintHurryUp, false);
  }
}

bool GameModeKelvoSimpleRace::ShowsCountdownToViewer() const {
  const IRaceModeRacer* viewed = GetViewedRacer();
  return GetHUDManager() && viewed && !viewed->HasFinished() && !m_Spectating && IsRacing();
}

void GameModeKelvoSimpleRace::UpdateCountdownPanel() {
  // The free race shows its time limit on the panel, the eliminators their
  // count, and the flag race its own panels.
  if (m_GameModeType == race_mode::kModeFreeRace || m_GameModeType == race_mode::kModeEliminator ||
      m_GameModeType == race_mode::kModeEliminatorMultiplayer || m_GameModeType == race_mode::kModeFlag) {
    return;
  }
  HUDManagerKelvo* hud = GetHUDManager();
  // The mission countdown is updated only if the viewer may see a countdown at all; if either call
  // returns false the panel is hidden.
  if (!m_ForcedRaceFinishCountdown || IsRaceFinished()) {
    // A story level's mission countdown takes the panel the race leaves free.
    if (!(ShowsCountdownToViewer() && UpdateMissionCountdownHud(hud, GetLevel()))) time_left_panel::Hide(hud);
    return;
  }
  const bool shown = ShowsCountdownToViewer();
  if (m_TimeLeftPanel) {
    shown ? time_left_panel::Show(hud) : time_left_panel::Hide(hud);
  } else if (!IsNetworkGame()) {
    SetClockRed(hud, shown);
  }
  // Written only while time is left, so the panel is not handed the negative remainder of the last
  // step.
  if (m_TimeLeftPanel && m_TimeLeftToForcedRaceFinish > 0.0f && IsRacing()) {
    time_left_panel::SetTime(hud, m_TimeLeftToForcedRaceFinish, true);
  }
}

void GameModeKelvoSimpleRace::UpdateForcedFinishCountdown() {
  // Comes before the early returns, because the panel must also be hidden when no countdown is
  // running.
  UpdateCountdownPanel();
  if (!m_ForcedRaceFinishCountdown || IsRaceFinished() || !IsRacing()) return;
  // A countdown that has gone below zero stops here on later frames, so the finish is not forced
  // again until the time is refilled.
  if (m_TimeLeftToForcedRaceFinish <= 0.0f) return;
  m_TimeLeftToForcedRaceFinish -= m_RaceStep;
  if (m_TimeLeftToForcedRaceFinish >= 0.0f) return;
  // Set before the racers are finished, so an OnRaceEnd reached from inside that call already sees
  // a forced finish.
  m_ForcedFinish = true;
  FinishUnfinishedRacers();
}

void GameModeKelvoSimpleRace::OnFeat(IRaceModeRacer* racer, int feat, int value, bool penalised, bool deferred) {
  // Counts only the player's feats with a kind from 0 to 20, which keeps the array index in range.
  // Other feats still reach the base class.
  if (IsPlayerVehicle(racer) && feat >= 0 && feat < kFeatKinds) ++m_FeatCounts[static_cast<size_t>(feat)];
  GameModeKelvo::OnFeat(racer, feat, value, penalised, deferred);
}

int GameModeKelvoSimpleRace::GetFeatCount(int kind) const {
  return kind >= 0 && kind < kFeatKinds ? m_FeatCounts[static_cast<size_t>(kind)] : 0;
}

// Starts from an empty table on each call, so repeated calls do not pile up entries. Equal places
// keep the order of m_Racers, because the sort is stable.
void GameModeKelvoSimpleRace::BuildResults() {
  m_Results = RaceResults{};
  for (IRaceModeRacer* racer : m_Racers) {
    m_Results.entries.push_back(RaceResults::Entry{NarrowName(racer->GetRacerName()), racer->GetPlace()});
  }
  std::stable_sort(m_Results.entries.begin(), m_Results.entries.end(),
                   [](const RaceResults::Entry& a, const RaceResults::Entry& b) { return a.place < b.place; });
  m_Results.localName = NarrowName(m_LocalRacer ? m_LocalRacer->GetRacerName() : GetLocalPlayerName());
  const int difficulty = g_pSettings ? g_pSettings->m_Difficulty : 0;
  // A difficulty outside 0 to 2 is replaced by 0, not by the nearest limit: 3 becomes 0.
  m_Results.difficulty = difficulty >= 0 && difficulty <= 2 ? difficulty : 0;
}

void GameModeKelvoSimpleRace::EndRaceSeries() {
  if (!GetSelectedRace()) return;
  auto* series = dynamic_cast<IRaceSeriesMemory*>(FindLiveObjectOfClass(m_RaceClasses.seriesMemory.c_str()));
  if (series) series->EndSeries();
}

void GameModeKelvoSimpleRace::OnRaceEnd() {
  // Places must be current before BuildResults copies and sorts by them.
  UpdatePlaces(false);
  IRaceModeRaceInfo* details = GetSelectedRaceDetails();
  if (details && details->IsTournamentEvent() && !IsNetworkGame()) {
    BuildResults();
    if (m_ForcedFinish) {
      EndRaceSeries();
      // Has to follow BuildResults, which replaces the whole table and would wipe the mark.
      m_Results.forcedFinish = true;
    }
    // Keeps a repeated call from recording the event twice. After a forced finish the stored table
    // is left empty and the tournament is told nothing, though m_Results still holds the
    // standings.
    if (!m_ResultsRecorded) {
      auto* tournament = dynamic_cast<IRaceTournament*>(KelvoGame::GetTournamentManager());
      if (m_ForcedFinish) {
        m_StoredResults = RaceResults{};
      } else {
        m_StoredResults = m_Results;
        if (tournament) tournament->RecordEventResults(m_StoredResults, dynamic_cast<IGSObject*>(GetSelectedRace()));
      }
      m_ResultsRecorded = true;
    }
  }
  GameModeKelvo::OnRaceEnd();
  m_ForcedRaceFinishCountdown = false;
}

void GameModeKelvoSimpleRace::RaceModeAfterLoad() {
  GameModeKelvo::RaceModeAfterLoad();
  m_LoadedFromSave = true;
  // A race taken up where it was saved keeps its end-of-race countdown.
  if (!IsResumedFromSave()) {
    m_TimeLeftToForcedRaceFinish = m_ForcedRaceFinishLength;
    m_ForcedRaceFinishCountdown = false;
  }
  IRaceModeRaceInfo* details = GetSelectedRaceDetails();
  // A save made after recording would otherwise count the event again. The tournament is handed
  // the stored table to reset the event, and clearing the flag afterwards lets the race be
  // recorded anew.
  if (m_ResultsRecorded && details && details->IsTournamentEvent()) {
    auto* tournament = dynamic_cast<IRaceTournament*>(KelvoGame::GetTournamentManager());
    if (tournament) tournament->ResetEvent(m_StoredResults, dynamic_cast<IGSObject*>(GetSelectedRace()));
  }
  m_ResultsRecorded = false;
}
