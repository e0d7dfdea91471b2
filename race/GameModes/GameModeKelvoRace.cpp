// Laps, finishes, places, the race end and the statistics of the race.
#include <algorithm>
#include <cmath>
#include <limits>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/Widgets/Status/HUDTimer.h"
#include "race/Menus/Results/MenuInGameResultSimpleRace.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "race/GameModes/Challenges/RaceChallengeFaces.h"
#include "race/GameModes/Mutators/Mutators.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/RegionRaces.h"

namespace {
// Seconds per world unit at 100 km/h.
constexpr float kSecondsPerUnit = 0.00036f;
// The estimate of a racer's finish without any reference.
constexpr float kNoReferenceEstimate = 7.0f;
// Above this many racers the sort gives equal keys no order.
constexpr size_t kStableSortLimit = 32;
// Distance statistics are written in batches of this much race time.
constexpr float kDistanceFlushSeconds = 5.0f;

// The result table when it is the menu's current screen.
MenuInGameResultSimpleRace* CurrentResultTable() {
  auto* screens = dynamic_cast<IKelvoMenuScreens*>(g_GameMenuModules.mainMenuModule);
  return screens ? dynamic_cast<MenuInGameResultSimpleRace*>(screens->GetCurrentScreen()) : nullptr;
}

// A simulated or uncounted finish is not done, so RanksBefore places that racer by progress among
// those still driving, whatever finish time it carries.
bool IsDone(const IRaceModeRacer* racer) {
  return racer->GetFinishTime() > 0.0f && !racer->IsTimeSimulated() && !racer->AreResultsNotCounted();
}
}  // namespace

// Later sources override earlier ones: the argument, then offline the lap count of the region race
// found for this map, and last a single lap for the arena mode or the developer option, which also
// applies in network games.
void GameModeKelvo::SetLoopsToFinish(int laps) {
  m_LoopsToFinish = laps;
  if (!IsNetworkGame()) {
    if (const RaceInfo* race = region_races::FindRegionRace(GetStatisticsMapName())) {
      m_LoopsToFinish = region_races::RegionRaceLaps(*race);
    }
  }
  if (m_GameModeType == race_mode::kModeArena || g_DeveloperOptions.SingleLapRace) m_LoopsToFinish = 1;
}

float GameModeKelvo::GetRacerProgress(IRaceModeRacer* racer) const {
  IRaceModeController* controller = racer ? racer->GetController() : nullptr;
  return controller ? controller->GetRaceProgress() : 0.0f;
}

// Returns -1 without a controller, so callers can tell that from a racer with no laps yet.
int GameModeKelvo::GetRacerLapCount(IRaceModeRacer* racer) const {
  IRaceModeController* controller = racer ? racer->GetController() : nullptr;
  return controller ? controller->GetLapCount() : -1;
}

// Only the player's laps count here, and none in free race. With three laps to finish, lap 1 plays
// the next-lap sound and the lap-two call, lap 2 the next-lap sound and the lap-three call, and
// lap 3 only the horns. A count of 0 plays nothing, though the badges still hear of it.
void GameModeKelvo::OnRacerLap(IRaceModeRacer* racer) {
  if (!IsPlayerVehicle(racer)) return;
  if (m_GameModeType == race_mode::kModeFreeRace) return;
  IRaceModeController* controller = racer->GetController();
  if (!controller) return;
  if (IRaceExperienceBadges* badges = GetExperienceBadges()) badges->OnBadgeLap();
  const int laps = controller->GetLapCount();
  if (laps >= m_LoopsToFinish) {
    PlayRaceSound("finish_race_horns.wav");
  } else if (laps > 0) {
    PlayRaceSound("next_lap.wav");
  }
  if (!g_bAnnouncerOn || laps >= m_LoopsToFinish) return;
  if (laps == 1) PlayRaceSound("commentator_lap_two.wav");
  if (laps == 2) PlayRaceSound("commentator_lap_three.wav");
}

// Every finish, driven or simulated, comes through here. A negative time means the current race
// time. A racer that has finished and is marked is ignored, so repeated reports do no harm to
// places or statistics.
void GameModeKelvo::OnRacerFinished(IRaceModeRacer* racer, float time) {
  if (!racer || (racer->HasFinished() && racer->IsFinishedMarked())) return;
  racer->SetFinishedMark(true);
  {
    // Iterates over a copy, so a mutator that changes m_Mutators from its callback does not
    // invalidate the loop. The mutators are told before FinishRacer runs and get -1 in place of a
    // time.
    const std::vector<MutatorBase*> mutators = m_Mutators;
    for (MutatorBase* mutator : mutators) mutator->OnRacerFinished(racer, -1.0f);
  }
  racer->FinishRacer(time < 0.0f ? GetRaceTime() : time);
  racer->ClearLapTimer();
  if (IsPlayerVehicle(racer)) {
    racer->OnFinishReaction();
    AnnounceResult();
    FlushDistanceStatistics();
    if (!IsNetworkGame()) {
      // OnRaceEnd cancels this by the same name, so the two strings must stay alike.
      ScheduleMethod("SimulateAITimes", 6.0f);
      m_ScreenFade = 1.0f;
      // The table waits for the others with its drum.
      if (MenuInGameResultSimpleRace* table = CurrentResultTable()) table->ShowWaitIndicator();
    }
    AfterLocalFinish();
  }
  // On a network client the work ends with the racer's own finish; the race state is moved on only
  // by the server side.
  if (IsNetworkGame() && !IsServerSide()) return;
  // The finish of a racer out of the race is recorded above, but it neither starts the finishing
  // phase nor ends the race.
  if (racer->IsOutOfRace()) return;
  // Only the first finisher gets in here, as the state then leaves kRunning; m_RaceFinishTime
  // therefore keeps the time at which finishing began.
  if (m_RaceState == race_mode::kRunning) {
    SetRaceState(race_mode::kFinishing);
    m_RaceFinishTime = GetRaceTime();
  }
  const bool allFinished =
      std::all_of(m_Racers.begin(), m_Racers.end(), [](IRaceModeRacer* each) { return each->HasFinished(); });
  if (allFinished) {
    // Offline this is also how SimulateAITimes ends the race: the last racer it finishes makes the
    // test true.
    EndRace();
  } else if (IsNetworkGame()) {
    m_AllFinishedCheck = true;
  }
}

void GameModeKelvo::AfterLocalFinish() {
  // The result takes the screen from here.
  if (HUDManagerKelvo* hud = GetHUDManager()) hud->DisableHud(false);
  if (!IsNetworkGame()) StopReplayRecording();
  m_FadePending = false;
  if (m_GameModeType == race_mode::kModeArena || m_GameModeType == race_mode::kModeFreeRace) return;
  // A best time needs time left before the forced finish and a finish that was really driven.
  if (m_TimeLeftToForcedRaceFinish <= 0.0f || !m_LocalRacer || m_LocalRacer->IsTimeSimulated()) return;
  if (IRaceStatistics* statistics = GetStatistics()) {
    // Stored in hundredths as a whole number: a finish time of 83.456 becomes 8345.6 and is
    // written as 8346.
    statistics->SetMapStatistic(GetStatisticsMapName(), GetStatisticsModeByte(), "BEST_TIME",
                                std::round(m_LocalRacer->GetFinishTime() * 100.0f));
  }
}

// Keys in order: done before not done, then the lower finish time, then in network games the lower
// owner id, and for two racers not done the higher progress. That last comparison goes through
// mode, so mode may be null only when it can't be reached.
bool GameModeKelvo::RanksBefore(IRaceModeRacer* a, IRaceModeRacer* b, const GameModeKelvo* mode) {
  const bool aDone = IsDone(a);
  const bool bDone = IsDone(b);
  if (aDone && bDone) {
    if (a->GetFinishTime() != b->GetFinishTime() || !mode || !mode->IsNetworkGame()) {
      // Offline, equal times make this false both ways round, which leaves the order to the sort.
      return a->GetFinishTime() < b->GetFinishTime();
    }
    // Owners report their finish times by their own clocks, so two can tie;
    // each machine lists its racers in its own order, the owner ids alike.
    return OwnerOfRacer(a, mode) < OwnerOfRacer(b, mode);
  }
  if (aDone != bDone) return aDone;
  return mode->GetRacerProgress(a) > mode->GetRacerProgress(b);
}

// A racer without a net record gets the largest int, so it loses a tie against any racer with a
// lower owner id.
int GameModeKelvo::OwnerOfRacer(const IRaceModeRacer* racer, const GameModeKelvo* mode) {
  const IRaceNetPlayer* record = mode->GetNetRecord(racer);
  return record ? OwnerOfRecord(record) : std::numeric_limits<int>::max();
}

void GameModeKelvo::SortRacers(std::vector<IRaceModeRacer*>& racers, const GameModeKelvo* mode) {
  const auto before = [mode](IRaceModeRacer* a, IRaceModeRacer* b) { return RanksBefore(a, b, mode); };
  // Up to the limit equal keys keep their order, as an insertion sort gives.
  if (racers.size() <= kStableSortLimit) {
    std::stable_sort(racers.begin(), racers.end(), before);
  } else {
    std::sort(racers.begin(), racers.end(), before);
  }
}

// Sorts m_Racers itself, so afterwards its front is the leader, which SimulateAITimes and
// EstimateFinishTime rely on. Places count from 0. Frozen places on the local racer hold the whole
// list still, not just that racer.
void GameModeKelvo::UpdatePlaces(bool reset) {
  (void)reset;
  if (m_LocalRacer && m_LocalRacer->ArePlacesFrozen()) return;
  SortRacers(m_Racers, this);
  for (size_t i = 0; i < m_Racers.size(); ++i) m_Racers[i]->SetPlace(static_cast<int>(i));
}

void GameModeKelvo::UpdatePlacesNoReset() {
  // A card shown without pausing the race stops the mode's own timers.
  if (m_TimersFrozen) return;
  UpdatePlaces(false);
  OnPlacesUpdated();
}

void GameModeKelvo::HideResultWaitIndicator() {
  if (IsNetworkGame()) return;
  if (MenuInGameResultSimpleRace* table = CurrentResultTable()) table->HideWaitIndicator();
}

// Gives every racer still on the track an estimated finish, so an offline race can end without
// waiting for them. It works on a copy of the list, so the loop holds even if a finish leads to
// m_Racers being changed or re-sorted.
void GameModeKelvo::SimulateAITimes() {
  if (IsNetworkGame()) return;
  HideResultWaitIndicator();
  const std::vector<IRaceModeRacer*> racers = m_Racers;
  IRaceModeRacer* leader = racers.empty() ? nullptr : racers.front();
  for (IRaceModeRacer* racer : racers) {
    if (racer->HasFinished()) continue;
    // The player still racing here means a replay was started before the
    // finish line: an estimate is no run of theirs, so it earns no best
    // time, no finish credit and no place among those who finished.
    if (IsPlayerVehicle(racer)) racer->SetTimeSimulated(true);
    // The simulated flag has to be set by now: the player's finish runs AfterLocalFinish, which
    // writes BEST_TIME unless that flag is up.
    OnRacerFinished(racer, EstimateFinishTime(leader, racer));
  }
}

// Turns the progress gap to the front racer into time at 100 km/h and adds it to the race time. A
// racer that has already finished keeps its own time. The reference is only tested for null; the
// gap is measured from m_Racers.front().
float GameModeKelvo::EstimateFinishTime(IRaceModeRacer* reference, IRaceModeRacer* racer) {
  if (!reference) return kNoReferenceEstimate;
  if (racer && racer->HasFinished()) return racer->GetFinishTime();
  const float now = GetRaceTime();
  float gap = 0.0f;
  if (m_PathManager && !m_Racers.empty()) {
    const float behind = GetRacerProgress(m_Racers.front()) - GetRacerProgress(racer);
    // Progress is taken as a share of the whole race, hence the lap count. A racer 0.2 behind over
    // 3 laps of 100000 units has 60000 units to make up, which gives 21.6 seconds.
    gap = behind * static_cast<float>(m_LoopsToFinish) * m_PathManager->GetLapLength() * kSecondsPerUnit;
  }
  // The gap is capped at the time raced so far, so an estimate never exceeds twice the race time:
  // at 90 seconds a gap of 21.6 gives 111.6, and a gap of 200 gives 180.
  return now + std::min(now, gap);
}

// Closes the race for whoever has no finish mark yet. The simulated flag and the zero score are
// set first, because OnRacerFinished acts on the racer at once and may end the race within the
// call.
void GameModeKelvo::FinishUnfinishedRacers() {
  const std::vector<IRaceModeRacer*> racers = m_Racers;
  for (size_t i = 0; i < racers.size(); ++i) {
    IRaceModeRacer* racer = racers[i];
    if (racer->IsFinishedMarked()) continue;
    racer->SetTimeSimulated(true);
    racer->SetScore(0.0f);
    // The list index adds thousandths to the shared time, so the racer at index 3 gets 0.003 more
    // than the base.
    OnRacerFinished(racer, race_mode::kSimulatedFinishTime + static_cast<float>(i) * 0.001f);
  }
}

// OnRacerFinished can get here more than once, so m_RaceEnded is set before anything else; a call
// made from a mutator's callback returns at once. The mutators hear of the end while the state is
// not yet kFinished.
void GameModeKelvo::EndRace() {
  if (m_RaceEnded) return;
  m_RaceEnded = true;
  if (HUDManagerKelvo* hud = GetHUDManager()) {
    if (HUDTimer* timer = hud->GetTimer()) timer->StopCountdown();
  }
  NotifyMutators(&MutatorBase::OnRaceEnd);
  SetRaceState(race_mode::kFinished);
  HideSessionMessage(false);
}

void GameModeKelvo::OnRaceEnd() {
  m_ResultsShown = false;
  for (IRaceModeRacer* racer : m_Racers) racer->OnRaceEnd();
  if (m_AIManager) m_AIManager->StopAI();
  if (m_FeatManager) m_FeatManager->StopFeats();
  // Cancels an estimate still waiting for its delay, which would otherwise come due after the race
  // is over.
  StopMethod("SimulateAITimes");
  HideResultWaitIndicator();
  // The race counters and the last distance batch must be written before CommitStatistics, or the
  // commit would go without them. The leaderboard write is built after that, from totals that
  // include this race.
  WriteLocalRaceStatistics();
  FlushDistanceStatistics();
  if (IRaceStatistics* statistics = GetStatistics()) statistics->CommitStatistics();
  // The general boards carry totals, so every race end writes them all; a
  // service that is off refuses the write.
  engine::Online().WriteStats(Leaderboard::BuildStatsWrite());
  if (auto* achievements = dynamic_cast<IRaceAchievements*>(g_KelvoManagers.achievementsManager)) {
    // Places start at 0, so -1 can't be mistaken for a real place.
    const int place = m_LocalRacer ? m_LocalRacer->GetPlace() : -1;
    achievements->CheckProgress(place, m_GameModeType, m_AccumulatedRaceTime, 0.0f);
  }
}

// Unranked races offline and uncounted results online leave before ReportRaceEntered, so from here
// they don't even count as entered.
void GameModeKelvo::WriteLocalRaceStatistics() {
  IRaceStatistics* statistics = GetStatistics();
  if (!m_LocalRacer || !statistics) return;
  if (!IsNetworkGame()) {
    IRaceModeRaceInfo* details = GetSelectedRaceDetails();
    if (details && details->IsUnranked()) return;
  } else if (m_LocalRacer->AreResultsNotCounted()) {
    return;
  }
  ReportRaceEntered();
  // Counts from 0: 0 is a win, 1 second and 2 third.
  const int place = m_LocalRacer->GetPlace();
  if (IsNetworkGame() && place == 0) statistics->AddStatistic("NET_RACES_WON", 1.0f);
  const bool finished = m_LocalRacer->HasFinishedOnTrack();
  // Time attack skips the win, streak and podium counters but still counts towards RACES_FINISHED
  // below. A race not finished on track leaves the winning streak as it was.
  if (m_GameModeType != race_mode::kModeTimeAttack && finished) {
    if (place != 0) {
      statistics->SetStatistic("RACES_WON_IN_ROW", 0.0f);
    } else {
      // A time challenge excluded from best times adds no win, yet it still extends the streak
      // below.
      if (m_GameModeType != race_mode::kModeTimeChallenge || !m_ExcludedFromBestTimes) {
        statistics->AddStatistic("RACES_WON", 1.0f);
      }
      statistics->AddStatistic("RACES_WON_IN_ROW", 1.0f);
      // Read back after the addition, so this win is included: a streak that goes from 3 to 4 with
      // a best of 3 raises the best to 4.
      const float streak = statistics->GetStatistic("RACES_WON_IN_ROW");
      if (statistics->GetStatistic("RACES_WON_IN_ROW_BEST") < streak) {
        statistics->SetStatistic("RACES_WON_IN_ROW_BEST", streak);
      }
    }
    if (place == 1) statistics->AddStatistic("RACES_SECOND", 1.0f);
    if (place == 2) statistics->AddStatistic("RACES_THIRD", 1.0f);
  }
  if (finished) statistics->AddStatistic("RACES_FINISHED", 1.0f);
  if (IRaceExperienceBadges* badges = GetExperienceBadges()) {
    badges->OnBadgesRaceEnd({m_GameModeType, IsNetworkGame(), finished, m_FeatPointsTotal});
  }
}

// Under the race's map, mode and mutators, as the statistics screen reads it
// back per track.
void GameModeKelvo::ReportRaceEntered() {
  IRaceStatistics* statistics = GetStatistics();
  // Counts the race once, however often this is called. The flag is set only when a statistics
  // object exists, so a call made without one does not use up the entry.
  if (m_RaceEntryReported || !statistics) return;
  m_RaceEntryReported = true;
  statistics->AddMutatorMapStatistic(GetStatisticsMapName(), GetStatisticsModeByte(), BuildMutatorKey(),
                                     "RACES_ENTERED", 1.0f);
}

// Kind 1 writes the best time and kind 2 the points; any other kind writes nothing. Races excluded
// from best times are refused for both kinds.
void GameModeKelvo::UploadRaceStatistic(int kind) {
  IRaceStatistics* statistics = GetStatistics();
  if (!statistics || !m_LocalRacer || m_ExcludedFromBestTimes) return;
  if (m_GameModeType == 9 || m_GameModeType == 10) return;
  if (kind == 1) {
    if (m_LocalRacer->IsTimeSimulated()) return;
    // Under the race's own mode: the profile keeps best times per map and
    // mode, and a value under any other byte would last only this session.
    statistics->SetMapStatistic(GetStatisticsMapName(), GetStatisticsModeByte(), "BEST_TIME",
                                std::round(m_LocalRacer->GetFinishTime() * 100.0f));
  } else if (kind == 2) {
    statistics->SetMapStatistic(GetStatisticsMapName(), m_GameModeType, "MAX_POINTS", m_LocalRacer->GetScore());
  }
}

void GameModeKelvo::RecordBestJump(float value) {
  if (IRaceStatistics* statistics = GetStatistics()) {
    statistics->SetMapStatistic(GetStatisticsMapName(), GetStatisticsModeByte(), "BEST_JUMP", value);
  }
}

// ---- distance statistics of the local racer ----

void GameModeKelvo::ResetDistanceStatistics() {
  // Time and position both get a fresh starting point; from zeroed values the first sample would
  // count the whole race time and the way from the world origin.
  m_Distance = DistanceStats{};
  m_Distance.lastSampleTime = GetRaceTime();
  IControlObject* body = m_LocalRacer ? m_LocalRacer->GetRacerBody() : nullptr;
  if (body) m_Distance.lastPosition = body->GetWorldPosition();
}

// Adds the time and way since the previous sample to the running batch. It depends on
// lastSampleTime and lastPosition being moved on together at each normal sample.
void GameModeKelvo::UpdateDistanceStatistics() {
  if (!IsRacing() || !m_LocalRacer || m_LocalRacer->HasFinished()) return;
  IControlObject* body = m_LocalRacer->GetRacerBody();
  if (!body) return;
  const vec3 position = body->GetWorldPosition();
  // Nothing is sampled during a respawn. The first sample after it starts from the new position,
  // so the move to the respawn point adds no distance, while the time passed is included in that
  // sample's step.
  if (m_LocalRacer->IsInRespawnState()) {
    m_Distance.respawning = true;
    return;
  }
  if (m_Distance.respawning) {
    m_Distance.respawning = false;
    m_Distance.lastPosition = position;
  }
  const float now = GetRaceTime();
  const float step = now - m_Distance.lastSampleTime;
  m_Distance.time += step;
  m_Distance.lastSampleTime = now;
  // A body that jumped further than any quad goes in a frame was placed, not
  // driven (a replay's samples, a teleport): it adds no distance, and the
  // conversion below stays within an int.
  constexpr float kLongestFrameStep = 10000.0f;
  const float travelled = (position - m_Distance.lastPosition).Length();
  // The cast drops the fraction, so 12.7 units count as 12.
  const int units = travelled < kLongestFrameStep ? static_cast<int>(travelled) : 0;
  m_Distance.total += units;
  // Both air and jump grow in flight, but jump is also cleared at each landing, while air goes on
  // adding up until the next flush.
  if (m_LocalRacer->IsInAir()) {
    m_Distance.air += units;
    m_Distance.jump += units;
    m_Distance.airTime += step;
  } else {
    m_Distance.ground += units;
    // The report reads m_Distance.jump, so it has to come before the reset. As the reset follows
    // on every ground sample, a jump is reported only on the first sample after landing.
    if (m_Distance.jump > 0 && GetRaceState() == race_mode::kRunning) ReportLandedJump();
    m_Distance.jump = 0;
  }
  m_Distance.lastPosition = position;
  if (m_Distance.time > kDistanceFlushSeconds) FlushDistanceStatistics();
}

void GameModeKelvo::ReportLandedJump() {
  auto* achievements = dynamic_cast<IRaceAchievements*>(g_KelvoManagers.achievementsManager);
  if (achievements) achievements->OnJump(static_cast<float>(m_Distance.air), static_cast<float>(m_Distance.jump));
}

// Adds the batch to the statistics and starts a new one. It runs every few seconds of driving, at
// the player's finish and at the race end; an empty batch writes nothing, so overlapping calls
// don't count anything twice. The batch is cleared even when there is no statistics object.
void GameModeKelvo::FlushDistanceStatistics() {
  IRaceStatistics* statistics = GetStatistics();
  if (statistics && (m_Distance.total > 0 || m_Distance.time > 0.0f)) {
    // Distances are scaled down and times up by 100: 12345 units are added as 123.45, and 5.02
    // seconds as 502.
    statistics->AddStatistic("TRAVELLED_DIST", static_cast<float>(m_Distance.total) * 0.01f);
    statistics->AddStatistic("TRAVELLED_DIST_IN_AIR", static_cast<float>(m_Distance.air) * 0.01f);
    statistics->AddStatistic("TRAVELLED_DIST_ON_GROUND", static_cast<float>(m_Distance.ground) * 0.01f);
    statistics->AddStatistic("TIME_TOTAL", m_Distance.time * 100.0f);
    statistics->AddStatistic("TIME_IN_AIR", m_Distance.airTime * 100.0f);
    // Ground time is what air time leaves over: 5.0 seconds with 1.5 in the air adds 350.
    statistics->AddStatistic("TIME_ON_GROUND", (m_Distance.time - m_Distance.airTime) * 100.0f);
  }
  // The sampling point has to survive the reset. With lastSampleTime back at 0, a flush 90 seconds
  // into the race would make the next step add all 90 seconds again.
  const vec3 last = m_Distance.lastPosition;
  const float sampleTime = m_Distance.lastSampleTime;
  m_Distance = DistanceStats{};
  m_Distance.lastSampleTime = sampleTime;
  m_Distance.lastPosition = last;
  IControlObject* body = m_LocalRacer ? m_LocalRacer->GetRacerBody() : nullptr;
  // With a body present the new batch starts from where it is now; without one the saved position
  // stands.
  if (body) m_Distance.lastPosition = body->GetWorldPosition();
}

// True only for a tournament event whose race counter is still 0; without selected race details it
// is false.
bool GameModeKelvo::IsFirstEventRace() const {
  IRaceModeRaceInfo* details = GetSelectedRaceDetails();
  return details && details->IsTournamentEvent() && details->GetEventRaceCounter() == 0;
}
