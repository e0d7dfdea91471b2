/*
 * Ranks a race by stunt points instead of by track position. Feats add points to a racer's score,
 * and once the race is finishing, those still riding lose points with time, while the first
 * finisher and everyone already home keep theirs. When the race is cut short, SimulateAITimes
 * estimates the missing finishes and charges each racer for the time it would still have needed.
 * Places come from the scores through UpdatePlaces, and the score widget follows the viewed racer.
 */
#include "race/HUD/Widgets/Popups/HUDKelvoWarnings.h"
#include "race/GameModes/Challenges/GameModeKelvoStuntChallenge.h"
#include "race/GameModes/Challenges/StuntChallengeShared.h"
#include "race/Menus/KelvoMenu.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Status/HUDKelvoStandings.h"
#include "race/GameModes/RacerRanking.h"
#include "race/HUD/Widgets/Status/HUDKelvoDragTimer.h"
#include "race/HUD/Widgets/Modes/HUDKelvoSCScore.h"

CRTTIGameScript<GameModeKelvoStuntChallenge> GameModeKelvoStuntChallenge::s_RTTI(
    "GameModeKelvoStuntChallenge", GameModeKelvoStuntChallenge::kClassId, &GameModeKelvoStuntChallenge::RegisterFields,
    &GameModeKelvoSimpleRace::s_RTTI);


GameModeKelvoStuntChallenge::GameModeKelvoStuntChallenge() {
  CrashLog("GameModeKelvoStuntChallenge Created!\n");
  m_GameModeType = race_mode::kModeStuntChallenge;
  if (IRaceModeRaceInfo* details = GetSelectedRaceDetails()) m_PointDrain = details->GetPointDrain();
  UseOwnResultScreen(g_KelvoMenuScreenIds._UI_RESULT_STUNT_CHALLENGE, true);
}

HUDKelvoSCScore* GameModeKelvoStuntChallenge::GetScoreWidget() const {
  HUDManagerKelvo* hud = GetHUDManager();
  return hud ? hud->GetSCScore() : nullptr;
}

void GameModeKelvoStuntChallenge::StartPreparing() {
  GameModeKelvoSimpleRace::StartPreparing();
  // A first finisher kept from an earlier race would be spared the drain in this one.
  m_FirstFinisher = nullptr;
  for (IRaceModeRacer* racer : m_Racers) racer->SetScore(0.0f);
  if (HUDKelvoSCScore* widget = GetScoreWidget()) {
    widget->ResetScore();
    widget->Hide();
  }
}

void GameModeKelvoStuntChallenge::StartRace() {
  GameModeKelvo::StartRace();
  if (HUDKelvoSCScore* widget = GetScoreWidget()) widget->ShowScore();
}

void GameModeKelvoStuntChallenge::ResetForRestart() {
  GameModeKelvo::ResetForRestart();
  m_FirstFinisher = nullptr;
  for (IRaceModeRacer* racer : m_Racers) racer->SetScore(0.0f);
}

bool GameModeKelvoStuntChallenge::ScoresBefore(IRaceModeRacer* a, IRaceModeRacer* b) const {
  if (IsRaceFinished()) {
    // A racer whose finish was only estimated ran out of time: it goes last.
    const bool aOut = a->IsTimeSimulated();
    const bool bOut = b->IsTimeSimulated();
    if (aOut != bOut) return bOut;
  }
  if (a->GetScore() != b->GetScore()) return a->GetScore() > b->GetScore();
  // On equal points the rider is ahead of the AI.
  return !a->IsAIRacer();
}

void GameModeKelvoStuntChallenge::UpdatePlaces(bool reset) {
  (void)reset;
  racer_ranking::RankRacers(m_Racers, [this](IRaceModeRacer* a, IRaceModeRacer* b) { return ScoresBefore(a, b); });
}

// Tells the place the viewed racer has by the base class's ranking, which the score ranking
// normally hides.
int GameModeKelvoStuntChallenge::GetViewedPlace() {
  GameModeKelvo::UpdatePlaces(false);
  IRaceModeRacer* viewed = GetViewedRacer();
  if (!viewed) return 0;
  const int place = viewed->GetPlace();
  // The base ranking has just overwritten the places, so the order by score is put back before
  // anyone else reads them.
  UpdatePlaces(false);
  return place;
}

float GameModeKelvoStuntChallenge::GetScoreLead() const {
  return racer_ranking::ScoreLead(m_Racers, GetViewedRacer());
}

void GameModeKelvoStuntChallenge::OnRacerFinished(IRaceModeRacer* racer, float time) {
  GameModeKelvoSimpleRace::OnRacerFinished(racer, time);
  // Later finishers leave the entry alone; it holds until the next preparation or restart.
  if (!m_FirstFinisher && racer) m_FirstFinisher = racer;
}

void GameModeKelvoStuntChallenge::AddRaceTime(float seconds) {
  GameModeKelvoSimpleRace::AddRaceTime(seconds);
  if (!IsFinishing()) return;
  // No floor here: the next frame's drain brings a negative score back to 0.
  for (IRaceModeRacer* racer : m_Racers) {
    if (racer == m_FirstFinisher || racer->HasFinished()) continue;
    // With a drain of 10 points a second, 3 added seconds cost a racer 30 points.
    racer->SetScore(racer->GetScore() - seconds * m_PointDrain);
  }
}

void GameModeKelvoStuntChallenge::ShowViewedScore() {
  IRaceModeRacer* viewed = GetViewedRacer();
  HUDKelvoSCScore* widget = viewed ? GetScoreWidget() : nullptr;
  // Places count from 0 and are shown from 1; the cast drops the fraction of a score. A widget is
  // fetched only for an existing viewed racer, so testing it covers both pointers.
  if (widget) widget->SetScore(static_cast<int>(viewed->GetScore()), viewed->GetPlace() + 1);
}

void GameModeKelvoStuntChallenge::OnFeatScored(IRaceModeRacer* racer, int feat, float score, int points) {
  GameModeKelvoSimpleRace::OnFeatScored(racer, feat, score, points);
  // The score is settled at the finish: feats reported after it add nothing.
  if (!racer || racer->HasFinished()) return;
  racer->SetScore(racer->GetScore() + static_cast<float>(points));
  if (racer == GetViewedRacer()) ShowViewedScore();
}

void GameModeKelvoStuntChallenge::SimulateAITimes() {
  HideResultWaitIndicator();
  IRaceModeRacer* reference = nullptr;
  for (IRaceModeRacer* racer : m_Racers) {
    // Without a break, this ends on the last finished racer in list order.
    if (racer->HasFinished()) reference = racer;
  }
  if (!reference) reference = m_LocalRacer;
  // A copy, because finishing a racer below may change the list being walked.
  const std::vector<IRaceModeRacer*> racers = m_Racers;
  for (IRaceModeRacer* racer : racers) {
    if (racer->HasFinished()) continue;
    const float t = EstimateFinishTime(reference, racer);
    // A racer estimated at 100 seconds when the clock shows 90, with a drain of 10 a second, is
    // charged 100 points times the simulated share.
    const float lost = (t - GetRaceTime()) * m_PointDrain * kSimulatedDrainShare;
    // The score is settled before the finish is reported, so whatever reacts to the finish already
    // sees the reduced points.
    racer->SetScore(std::max(0.0f, racer->GetScore() - lost));
    OnRacerFinished(racer, t);
    // Each estimated racer becomes the reference for the next, so the estimates build on one
    // another.
    reference = racer;
  }
}

void GameModeKelvoStuntChallenge::AfterLocalFinish() {
  if (m_LocalRacer && m_Preparation) UploadRaceStatistic(2);
  GameModeKelvoSimpleRace::AfterLocalFinish();
}

void GameModeKelvoStuntChallenge::OnRaceEnd() {
  GameModeKelvoSimpleRace::OnRaceEnd();
  if (HUDKelvoSCScore* widget = GetScoreWidget()) widget->Hide();
}

void GameModeKelvoStuntChallenge::OnRacerAdded(IRaceModeRacer* racer) {
  GameModeKelvoSimpleRace::OnRacerAdded(racer);
  stunt_challenge::AddToStandings(GetHUDManager(), racer);
}

void GameModeKelvoStuntChallenge::OnRacerRemoved(IRaceModeRacer* racer) {
  GameModeKelvoSimpleRace::OnRacerRemoved(racer);
  stunt_challenge::RemoveFromStandings(GetHUDManager(), racer);
}

void GameModeKelvoStuntChallenge::UpdateHUD() {
  GameModeKelvoSimpleRace::UpdateHUD();
  // The base HUD update still runs in the editor; the stunt part is left out there.
  if (!GetHUDManager() || (g_pGame && g_pGame->IsGameInEditor())) return;
  stunt_challenge::UpdateHUD(*GetHUDManager(), GetRaceTime(), IsSpectating());
}

void GameModeKelvoStuntChallenge::DrainScores(float seconds) {
  for (IRaceModeRacer* racer : m_Racers) {
    if (racer == m_FirstFinisher || racer->HasFinished()) continue;
    const int lost = stunt_challenge::DrainPoints(*racer, m_PointDrain, seconds);
    // The points are already taken at this point, so other racers are drained too, but without the
    // count and the sound.
    if (lost == 0 || !IsPlayerVehicle(racer)) continue;
    ++m_PointsLost;
    if (lost % stunt_challenge::kPointLostSoundEvery == 0) {
      PlaySound2D(stunt_challenge::kPointLostSound, false, stunt_challenge::kPointLostVolume, 0.0f, 0.0f,
                  stunt_challenge::kPointLostSoundGroup);
    }
  }
}

void GameModeKelvoStuntChallenge::OnPostUpdate() {
  GameModeKelvoSimpleRace::OnPostUpdate();
  // Shown before the drain, so points lost in this frame reach the widget with the next update.
  ShowViewedScore();
  if (IsFinishing()) DrainScores(m_RaceStep);
}
