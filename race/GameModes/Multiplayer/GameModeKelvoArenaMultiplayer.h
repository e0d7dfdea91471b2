#pragma once
// The network arena race: the gate chain of the level is shuffled for every
// match with a seed the server draws and hands to each client that asks, so
// that every machine drives the same order. Each machine counts the gates of
// its own racer; the server finishes a racer once its count is complete.

#include <cstdint>
#include <map>
#include <vector>

#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"

class sensor_ArenaGate;

class GameModeKelvoArenaMultiplayer : public GameModeKelvoSimpleRaceMultiplayer {
 public:
  static constexpr int kClassId = 0x28119;
  static constexpr int kMsgGateSeed = 72;
  static constexpr int kDebugPassGateKey = 43;
  static CRTTIGameScript<GameModeKelvoArenaMultiplayer> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeKelvoArenaMultiplayer();

  void OnCreate() override;
  void StartPreparing() override;
  void OnRaceStart() override;
  void UpdatePlaces(bool reset) override;
  void UpdateHUD() override;
  void OnPostUpdate() override;
  void ResetForRestart() override;
  float EstimateFinishTime(IRaceModeRacer* reference, IRaceModeRacer* racer) override;
  float GetTimeGap(IRaceModeRacer* racer, IRaceModeRacer* other) const override;
  int GetGateCount() const override { return static_cast<int>(m_Gates.size()); }
  void OnArenaGatePassed(IRaceModeRacer* racer, IGSObject* gate) override;
  void OnMessage() override;
  bool OnInputKey(int key, bool pressed) override;

  // The order every peer gets from the same seed and the same collected
  // list: the first gate and the last two stay, the others are shuffled.
  static void ShuffleGates(std::vector<sensor_ArenaGate*>& gates, int32_t seed);
  // The chain follows the list; the gates are numbered along it.
  static void RelinkGates(const std::vector<sensor_ArenaGate*>& gates);

  float GetDistanceToEnd(IRaceModeRacer* racer) const;
  // The gate before this one in the chain; null for the first and for
  // gates not in it.
  sensor_ArenaGate* GetPreviousGate(const sensor_ArenaGate* gate) const;
  int GetRacerGateCount(const IRaceModeRacer* racer) const;
  void SetRacerGateCount(IRaceModeRacer* racer, int count);
  sensor_ArenaGate* GetRacerTargetGate(const IRaceModeRacer* racer) const;
  void SetRacerTargetGate(IRaceModeRacer* racer, sensor_ArenaGate* gate);

  int32_t GetSeed() const { return m_Seed; }
  const std::vector<sensor_ArenaGate*>& GetGates() const { return m_Gates; }
  const std::vector<float>& GetDistancesToEnd() const { return m_DistancesToEnd; }

 private:
  void CollectGates();
  void ComputeDistancesToEnd();
  void ResetRacerGates();
  bool IsLocallyControlled(const IRaceModeRacer* racer) const;
  bool ArenaRanksBefore(IRaceModeRacer* a, IRaceModeRacer* b) const;
  float DistanceToTargetGate(const IRaceModeRacer* racer) const;
  // False once a racer without a network player is met.
  bool SyncGateCounts();
  void UpdateGateArrow();
  void OnSeedMessage();

  struct RacerGates {
    sensor_ArenaGate* target = nullptr;
    int passed = 0;
  };
  sensor_ArenaGate* m_FirstGate = nullptr;
  sensor_ArenaGate* m_LastGate = nullptr;
  std::vector<sensor_ArenaGate*> m_Gates;
  std::vector<float> m_DistancesToEnd;
  int32_t m_Seed = -1;
  std::map<const IRaceModeRacer*, RacerGates> m_RacerGates;
};
