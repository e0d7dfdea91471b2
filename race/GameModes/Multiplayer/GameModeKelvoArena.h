#pragma once
// The arena race: the player drives through a chain of gates in an open
// area, one highlighted target at a time; passing the last gate finishes.
// AI racers keep driving laps of the level's path and finish by laps.

#include <map>
#include <vector>

#include "race/GameModes/GameModeKelvoSimpleRace.h"

class sensor_ArenaGate;

class GameModeKelvoArena : public GameModeKelvoSimpleRace {
 public:
  static constexpr int kClassId = 0x28118;
  // Seconds per world unit the time gap charges for distance still to go.
  static constexpr float kGapSecondsPerUnit = 0.00039169606f;
  static CRTTIGameScript<GameModeKelvoArena> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeKelvoArena();

  void OnCreate() override;
  void StartPreparing() override;
  void StartRace() override;
  void OnRaceStart() override;
  void UpdatePlaces(bool reset) override;
  void UpdateHUD() override;
  void OnPostUpdate() override;
  void ResetForRestart() override;
  float EstimateFinishTime(IRaceModeRacer* reference, IRaceModeRacer* racer) override;
  float GetTimeGap(IRaceModeRacer* racer, IRaceModeRacer* other) const override;
  int GetGateCount() const override { return m_GateCount; }
  void OnArenaGatePassed(IRaceModeRacer* racer, IGSObject* gate) override;

  // World units from the racer along the chain to the last gate; 1.0 once
  // every gate is passed, 0 for a negative count.
  float GetDistanceToEnd(IRaceModeRacer* racer) const;
  // The share of the chain the racer has driven (0..1); -1 when the running
  // race is not an arena race.
  static float GetArenaProgress(IRaceModeRacer* racer);

  // A racer's gates: the target it drives for and how many it passed. The
  // network race keeps them in its player records instead.
  virtual int GetRacerGateCount(const IRaceModeRacer* racer) const;
  virtual void SetRacerGateCount(IRaceModeRacer* racer, int count);
  virtual sensor_ArenaGate* GetRacerTargetGate(const IRaceModeRacer* racer) const;
  // The player's new target is highlighted and the old one no longer.
  virtual void SetRacerTargetGate(IRaceModeRacer* racer, sensor_ArenaGate* gate);

  sensor_ArenaGate* GetFirstGate() const { return m_FirstGate; }
  const std::vector<sensor_ArenaGate*>& GetGates() const { return m_Gates; }
  const std::vector<float>& GetDistancesToEnd() const { return m_DistancesToEnd; }

 protected:
  void CollectGates();
  // Entry i: the horizontal length of the chain from gate i to the last.
  void ComputeDistancesToEnd();
  void ResetRacerGates();
  // The 3D distance to the racer's target; -1 without one or once all are passed.
  float DistanceToTargetGate(const IRaceModeRacer* racer) const;
  bool ArenaRanksBefore(IRaceModeRacer* a, IRaceModeRacer* b) const;
  void UpdateGateArrow();

  struct RacerGates {
    sensor_ArenaGate* target = nullptr;
    int passed = 0;
  };
  sensor_ArenaGate* m_FirstGate = nullptr;
  std::vector<sensor_ArenaGate*> m_Gates;
  int32_t m_GateCount = 0;
  std::vector<float> m_DistancesToEnd;
  std::map<const IRaceModeRacer*, RacerGates> m_RacerGates;
};
