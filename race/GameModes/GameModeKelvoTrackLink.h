#pragma once
// The race mode as the track sensors see it. The sensors speak of racers as
// engine objects, the race mode of its racer records, so this small link
// translates between the two instead of the mode taking the sensors'
// interface as a base (both name `GetLocalRacer`, with different types).

#include "race/Track/Script/TrackRaceFaces.h"

class GameModeKelvo;
class IRaceModeRacer;

class GameModeKelvoTrackLink final : public ITrackRaceMode, public ITrackGateChallenge {
 public:
  explicit GameModeKelvoTrackLink(GameModeKelvo& mode) : m_Mode(mode) {}

  bool IsRacing() const override;
  IGSObject* GetLocalRacer() const override;
  int GetRacerCount() const override;
  IGSObject* GetRacerInAddOrder(int index) const override;
  bool HasLocalPlayerFinished() const override;
  int GetGameModeType() const override;
  bool IsGhostRacer(const IGSObject* racer) const override;
  void OnArenaGatePassed(IGSObject* racer, sensor_ArenaGate* gate) override;
  void OnRacerBadgeEvent(IGSObject* racer, int sensorType) override;
  IGSObject* GetBoostFeatManager() const override;
  IGSObject* CreatePathManager() override;
  // Every race hears of collected gates; only the gate challenge counts them.
  void OnGateCollected(sensor_Gate* gate) override;

 private:
  // The race's record of the racer whose engine object this is; null for an
  // object that does not race here.
  IRaceModeRacer* RacerOf(const IGSObject* object) const;

  GameModeKelvo& m_Mode;
};
