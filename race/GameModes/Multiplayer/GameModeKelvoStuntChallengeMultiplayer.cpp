/*
 * Runs a network stunt race in which the server's scores are the ones that count. Each update ends
 * in SyncScores, where the server drains late racers and copies scores into the network records,
 * while a client overwrites its racers' scores from those records. Places follow from
 * ScoresBefore, so points outrank race progress. The first finisher, noted in OnRacerFinished, is
 * spared the drain and must be forgotten before a new run. SimulateAITimes closes the race for
 * racers still driving, charging them the drain for the time they would have needed.
 */
#include "race/HUD/Widgets/Popups/HUDKelvoWarnings.h"
#include "race/GameModes/Multiplayer/GameModeKelvoStuntChallengeMultiplayer.h"
#include "race/GameModes/Challenges/StuntChallengeShared.h"
#include "race/Menus/KelvoMenu.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Status/HUDKelvoStandings.h"
#include "race/GameModes/RacerRanking.h"
#include "race/HUD/Widgets/Status/HUDKelvoDragTimer.h"
#include "race/HUD/Widgets/Modes/HUDKelvoSCScore.h"

CRTTIGameScript<GameModeKelvoStuntChallengeMultiplayer> GameModeKelvoStuntChallengeMultiplayer::s_RTTI(
    "GameModeKelvoStuntChallengeMultiplayer", GameModeKelvoStuntChallengeMultiplayer::kClassId,
    &GameModeKelvoStuntChallengeMultiplayer::RegisterFields, &GameModeKelvoSimpleRaceMultiplayer::s_RTTI);

namespace stunt_net {
// Passed as the place by calls that only bring a new score; OnPostUpdate supplies the real place.
constexpr int kKeepPlace = -1;
}  // namespace stunt_net

GameModeKelvoStuntChallengeMultiplayer::GameModeKelvoStuntChallengeMultiplayer() {
  CrashLog("GameModeKelvoStuntChallengeMultiplayer Created!\n");
  m_GameModeType = race_mode::kModeStuntChallenge;
  // Without selected race details the drain stays at kDefaultPointDrain.
  if (IRaceModeRaceInfo* details = GetSelectedRaceDetails()) m_PointDrain = details->GetPointDrain();
  UseOwnResultScreen(g_KelvoMenuScreenIds._UI_NET_RESULT_STUNT_CHALLENGE, true);
}

HUDKelvoSCScore* GameModeKelvoStuntChallengeMultiplayer::GetScoreWidget() const {
  HUDManagerKelvo* hud = GetHUDManager();
  return hud ? hud->GetSCScore() : nullptr;
}

void GameModeKelvoStuntChallengeMultiplayer::StartPreparing() {
  GameModeKelvoSimpleRaceMultiplayer::StartPreparing();
  // A racer left here from an earlier run would be exempt from the drain and would keep the new
  // first finisher from being recorded.
  m_FirstFinisher = nullptr;
  for (IRaceModeRacer* racer : m_Racers) {
    racer->SetScore(0.0f);
    // The record is zeroed along with the racer, since SyncScores on a client would otherwise
    // bring the old points back.
    if (IRaceNetPlayer* record = GetNetRecord(racer)) record->SetPoints(0.0f);
  }
  if (HUDKelvoSCScore* widget = GetScoreWidget()) {
    widget->SetScore(0, stunt_net::kKeepPlace);
    widget->Hide();
  }
}

void GameModeKelvoStuntChallengeMultiplayer::StartRace() {
  // Names GameModeKelvo directly, so an override of StartRace in a class between the two does not
  // run from here.
  GameModeKelvo::StartRace();
  if (HUDKelvoSCScore* widget = GetScoreWidget()) widget->ShowScore();
}

void GameModeKelvoStuntChallengeMultiplayer::ResetForRestart() {
  GameModeKelvo::ResetForRestart();
  m_FirstFinisher = nullptr;
  for (IRaceModeRacer* racer : m_Racers) racer->SetScore(0.0f);
}

// Strict ordering for the ranking: two racers equal in every test give false both ways. With 300
// points against 250 the first goes ahead however far behind it is on the track, unless the race
// is over and only it ran out of time.
bool GameModeKelvoStuntChallengeMultiplayer::ScoresBefore(IRaceModeRacer* a, IRaceModeRacer* b) const {
  if (IsRaceFinished()) {
    const auto outOfTime = [this](IRaceModeRacer* racer) {
      IRaceNetPlayer* record = GetNetRecord(racer);
      return racer->IsTimeSimulated() || (record && record->HasRanOutOfTime());
    };
    const bool aOut = outOfTime(a);
    const bool bOut = outOfTime(b);
    // When just one of them is out of time, a goes first exactly if b is that one.
    if (aOut != bOut) return bOut;
  }
  if (a->GetScore() != b->GetScore()) return a->GetScore() > b->GetScore();
  return GetRacerProgress(a) > GetRacerProgress(b);
}

void GameModeKelvoStuntChallengeMultiplayer::UpdatePlaces(bool reset) {
  (void)reset;
  racer_ranking::RankRacers(m_Racers, [this](IRaceModeRacer* a, IRaceModeRacer* b) { return ScoresBefore(a, b); });
}

int GameModeKelvoStuntChallengeMultiplayer::GetViewedPlace() {
  // Ranks by the base rules just long enough to read the place, then ranks by score again, because
  // the places live in the racers and other code reads them there.
  GameModeKelvo::UpdatePlaces(false);
  IRaceModeRacer* viewed = GetViewedRacer();
  if (!viewed) return 0;
  const int place = viewed->GetPlace();
  UpdatePlaces(false);
  return place;
}

float GameModeKelvoStuntChallengeMultiplayer::GetScoreLead() const {
  return racer_ranking::ScoreLead(m_Racers, GetViewedRacer());
}

void GameModeKelvoStuntChallengeMultiplayer::OnRacerFinished(IRaceModeRacer* racer, float time) {
  GameModeKelvoSimpleRaceMultiplayer::OnRacerFinished(racer, time);
  if (!racer) return;
  // Only the first call after a reset sets this; later finishers leave it alone.
  if (!m_FirstFinisher) m_FirstFinisher = racer;
  // The tiny score puts a pointless finisher ahead of racers with 0, yet the widget still shows 0
  // because ShowViewedScore truncates to int.
  if (racer->GetScore() == 0.0f) racer->SetScore(kLeastFinishScore);
}

void GameModeKelvoStuntChallengeMultiplayer::ShowViewedScore(int place) {
  IRaceModeRacer* viewed = GetViewedRacer();
  HUDKelvoSCScore* widget = viewed ? GetScoreWidget() : nullptr;
  if (widget) widget->SetScore(static_cast<int>(viewed->GetScore()), place);
}

void GameModeKelvoStuntChallengeMultiplayer::RelayBoostFeat(IRaceModeRacer* racer, int kind, float value,
                                                             int points) {
  GameModeKelvoSimpleRaceMultiplayer::RelayBoostFeat(racer, kind, value, points);
  if (!racer) return;
  // Only the server adds the points; a client's racer gets them through its record in SyncScores.
  // The value is scaled by m_StuntPointsPerUnit, and the points argument is not used for the
  // score. Feats after the finish add nothing.
  if (IsServerSide() && !racer->HasFinished()) racer->SetScore(racer->GetScore() + value * m_StuntPointsPerUnit);
  if (racer == GetViewedRacer()) ShowViewedScore(stunt_net::kKeepPlace);
}

// Estimates a finish for each racer still driving, each one measured from the racer handled before
// it, so the order of m_Racers affects the times.
void GameModeKelvoStuntChallengeMultiplayer::SimulateAITimes() {
  IRaceModeRacer* reference = nullptr;
  for (IRaceModeRacer* racer : m_Racers) {
    // No break here: the last finished racer in list order becomes the reference, and the local
    // racer stands in when nobody has finished.
    if (racer->HasFinished()) reference = racer;
  }
  if (!reference) reference = m_LocalRacer;
  const bool authority = !IsNetworkGame() || IsServerSide();
  // The loop walks a copy, so a change to m_Racers while a finish is handled cannot disturb it.
  const std::vector<IRaceModeRacer*> racers = m_Racers;
  for (IRaceModeRacer* racer : racers) {
    if (racer->HasFinished()) continue;
    const float t = EstimateFinishTime(reference, racer);
    IRaceNetPlayer* record = GetNetRecord(racer);
    if (IsServerSide()) {
      // Charges the drain for the time still to drive. With 500 points, a race time of 100, an
      // estimate of 110 and a drain of 5, 500 - 10 * 5 leaves 450. This comes before
      // OnRacerFinished, which raises a score of exactly 0 to the least finish score.
      racer->SetScore(std::max(0.0f, racer->GetScore() - (t - GetRaceTime()) * m_PointDrain));
      if (record) record->SetPoints(racer->GetScore());
    }
    if (authority) {
      OnRacerFinished(racer, t);
      if (IsNetworkGame() && record && OpenRaceMessage(race_mode::kMsgSimulatedFinish)) {
        // The owner id goes first and the time second; the receiver has to read them in that
        // order. Racers without a network record are not announced.
        engine::Network().GetMessageWriter().WriteInt32(OwnerOfRecord(record));
        engine::Network().GetMessageWriter().WriteFloat(t);
        engine::Network().SendToAll();
      }
    }
    reference = racer;
  }
}

void GameModeKelvoStuntChallengeMultiplayer::AfterLocalFinish() {
  // Both uploads come before the base class handles the finish, and neither happens without a
  // local racer and a preparation.
  if (m_LocalRacer && m_Preparation) {
    UploadRaceStatistic(2);
    UploadRaceStatistic(1);
  }
  GameModeKelvoSimpleRaceMultiplayer::AfterLocalFinish();
}

void GameModeKelvoStuntChallengeMultiplayer::OnRaceEnd() {
  GameModeKelvoSimpleRaceMultiplayer::OnRaceEnd();
  if (HUDKelvoSCScore* widget = GetScoreWidget()) widget->Hide();
}

void GameModeKelvoStuntChallengeMultiplayer::OnRacerAdded(IRaceModeRacer* racer) {
  GameModeKelvoSimpleRaceMultiplayer::OnRacerAdded(racer);
  stunt_challenge::AddToStandings(GetHUDManager(), racer);
}

void GameModeKelvoStuntChallengeMultiplayer::OnRacerRemoved(IRaceModeRacer* racer) {
  GameModeKelvoSimpleRaceMultiplayer::OnRacerRemoved(racer);
  stunt_challenge::RemoveFromStandings(GetHUDManager(), racer);
}

void GameModeKelvoStuntChallengeMultiplayer::UpdateHUD() {
  GameModeKelvoSimpleRaceMultiplayer::UpdateHUD();
  if (!GetHUDManager() || (g_pGame && g_pGame->IsGameInEditor())) return;
  stunt_challenge::UpdateHUD(*GetHUDManager(), GetRaceTime(), IsSpectating());
}

void GameModeKelvoStuntChallengeMultiplayer::DrainScore(IRaceModeRacer* racer, float seconds) {
  // The first finisher is tested on its own as well as through HasFinished, so it never pays.
  if (racer == m_FirstFinisher || racer->HasFinished()) return;
  const int lost = stunt_challenge::DrainPoints(*racer, m_PointDrain, seconds);
  if (lost == 0 || !IsPlayerVehicle(racer)) return;
  ++m_PointsLost;
  if (lost % stunt_challenge::kPointLostSoundEvery == 0) {
    PlaySound2D(stunt_challenge::kPointLostSound, false, stunt_challenge::kPointLostVolume, 0.0f, 0.0f,
                stunt_challenge::kPointLostSoundGroup);
  }
}

// Carries scores between racers and network records, one way on the server and the other way on
// clients. Racers without a record are skipped on both sides.
void GameModeKelvoStuntChallengeMultiplayer::SyncScores() {
  const bool server = IsServerSide();
  for (IRaceModeRacer* racer : m_Racers) {
    IRaceNetPlayer* record = GetNetRecord(racer);
    if (!record) continue;
    if (!server) {
      // Replaces whatever the client had, so a score changed locally lasts only until the next
      // sync.
      racer->SetScore(record->GetPoints());
      continue;
    }
    // Draining before the copy lets the record carry this step's loss at once.
    if (IsFinishing()) DrainScore(racer, m_RaceStep);
    record->SetPoints(racer->GetScore());
  }
}

void GameModeKelvoStuntChallengeMultiplayer::OnPostUpdate() {
  GameModeKelvoSimpleRaceMultiplayer::OnPostUpdate();
  // Places count from zero, so the leader's 0 is shown as 1.
  if (IRaceModeRacer* viewed = GetViewedRacer()) ShowViewedScore(viewed->GetPlace() + 1);
  SyncScores();
}

void GameModeKelvoStuntChallengeMultiplayer::OnCameraTargetChanged(IGSObject* car) {
  auto* racer = dynamic_cast<IRaceModeRacer*>(car);
  CRTTI* quad = FindGameClass(m_RaceClasses.playerRacer.c_str());
  // A null car fails the cast above, so the first test keeps car->GetRTTI() from being reached.
  // Only cars of the configured player racer class, or derived from it, move the widget.
  if (!racer || !quad || !car->GetRTTI()->FromClass(quad) || !GetHUDManager()) return;
  if (HUDKelvoSCScore* widget = GetScoreWidget()) widget->JumpToScore(static_cast<int>(racer->GetScore()));
}
