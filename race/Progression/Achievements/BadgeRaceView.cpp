// The badges' view of the race mode playing now.

#include <cstdint>

#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoRaceSource.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeChallenge.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Progression/Achievements/Badges.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/StatisticKeys.h"
#include "race/Progression/Tournaments/TournamentEventFace.h"
#include "race/RaceCar/RaceCar.h"

namespace {

// Translates the current race mode into the plain values the badges judge by. Nothing is cached:
// the mode is looked up again on each query that needs it, so two calls can differ if the race
// changes between them. Without a mode those queries return neutral values such as -1, 0 or a
// Racer that does not exist, while the event kind and the experience multiplier come from the
// selected race instead.
constexpr uint8_t kAnyRaceMode = 255;

class LiveRaceView : public IBadgeRaceView {
 public:
  bool HasRaceMode() const override { return CurrentRaceMode() != nullptr; }
  int GetModeType() const override {
    const GameModeKelvo* mode = CurrentRaceMode();
    return mode ? mode->GetGameModeType() : -1;
  }
  bool IsNetworkGame() const override { return CurrentRaceMode() && race_car_net::InNetworkGame(); }
  int GetRacerCount() const override {
    const GameModeKelvo* mode = CurrentRaceMode();
    return mode ? mode->GetRacerCount() : 0;
  }
  Racer GetPlayerRacer() const override {
    const GameModeKelvo* mode = CurrentRaceMode();
    return mode ? Describe(*mode, mode->GetLocalRacer()) : Racer{};
  }
  Racer GetViewedRacer() const override {
    const GameModeKelvo* mode = CurrentRaceMode();
    return mode ? Describe(*mode, mode->GetViewedRacer()) : Racer{};
  }
  float GetTimeChallengeResult() const override {
    // dynamic_cast of a null pointer gives null, so no mode and a mode of another class both end
    // at -1, which BadgeRacePlace rejects as below zero.
    const auto* challenge = dynamic_cast<const GameModeKelvoTimeChallenge*>(CurrentRaceMode());
    return challenge ? challenge->GetTimeLeft() : -1.0f;
  }
  int GetTimeChallengeGrade() const override {
    const auto* challenge = dynamic_cast<const GameModeKelvoTimeChallenge*>(CurrentRaceMode());
    return challenge ? challenge->GetResultStars() : 0;
  }
  // A network race plays the server's race; a single-player one the race
  // the menus selected.
  int GetFireGatesPerLap() const override {
    const RaceInfo* race = IsNetworkGame()
                               ? dynamic_cast<const RaceInfo*>(KelvoRaceSource::Instance().GetCurrentRaceInfo())
                               : g_KelvoLogic.currentRace;
    // Zero gates make the base in BadgeFireRing::EvaluateRace zero, and no badge is given.
    return race ? race->m_FireGatesCount : 0;
  }
  int GetEventKind() const override {
    const IKelvoTournamentEvent* event = GetSelectedRaceEvent();
    return event ? event->GetEventKind() : -1;
  }
  float GetExperienceMultiplier() const override { return GetSelectedRaceExperienceMultiplier(); }
  void CountWheelieStunt() override {
    auto* statistics = dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
    // Without a KelvoStatisticsManager the stunt is silently not counted.
    if (statistics) statistics->UpdateModeStatistic(1, STAT_STUNTS, kAnyRaceMode, kAnyPlayer);
  }

 private:
  static Racer Describe(const GameModeKelvo& mode, IRaceModeRacer* racer) {
    Racer out;
    if (!racer) return out;
    out.exists = true;
    out.place = racer->GetPlace();
    out.finished = racer->HasFinishedOnTrack();
    // A finished racer's time stands still at the finish; until then the mode's running clock is
    // used, so a ratio can be judged for an unfinished racer too.
    out.raceTime = out.finished ? racer->GetFinishTime() : mode.GetRaceTime();
    // A racer that is no RaceCar keeps nitroInUse false and so gathers no nitro time.
    if (auto* car = dynamic_cast<RaceCar*>(racer)) {
      out.nitroInUse = car->IsNitroActive();
      out.blocked = car->IsInputBlocked();
    }
    return out;
  }
};

}  // namespace

IBadgeRaceView& LiveBadgeRaceView() {
  // Built on the first call and shared by all callers; badges may keep the reference.
  static LiveRaceView view;
  return view;
}
