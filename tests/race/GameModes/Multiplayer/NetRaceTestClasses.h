#pragma once
// Test doubles for a network race: a network player that keeps the race
// record as replicated fields, a client machine's level, and a transport that
// records every packet a machine sends.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/race/GameModes/RaceModeTestClasses.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_transport.h"
#include "race/GameModes/RaceNetPlayer.h"

class CNetSession;

namespace kelvo_test {

class TestRaceNetPlayer : public GameObject, public INetPlayer, public IRaceNetPlayer {
 public:
  static CRTTIGameScript<TestRaceNetPlayer> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // INetPlayer
  int GetSlotIndex() const override { return slotIndex; }
  void SetSlotIndex(int index) override { slotIndex = index; }
  int GetAcquisition() const override { return acquisition; }
  int GetUseCounter() const override { return useCounter; }
  void PrepareSlot() override {}
  void Acquired() override;
  void Release() override;
  std::wstring GetNick() const override { return std::wstring(nick.begin(), nick.end()); }
  bool HasNick() const override { return !nick.empty(); }
  void SetNick(const std::wstring& value, bool) override { nick.assign(value.begin(), value.end()); }
  int GetPlayerState() const override { return playerState; }
  void SetPlayerState(int state) override { playerState = state; }
  bool IsMarked() const override { return false; }
  bool IsRegisteredInArbitration() const override { return false; }
  bool IsSessionStarted() const override { return false; }
  void SetSessionStarted(bool) override {}
  void RequestArbitration() override {}
  float GetRespawnWait() const override { return 0.0f; }
  int GetPlaceValue() const override { return 0; }
  void ClientUpdate() override {}
  void SetTyping(bool) override {}
  void OnReplicateResolve() override;
  void OnDestroy() override;

  // IRaceNetPlayer
  IRaceModeRacer* GetRaceVehicle() const override { return vehicle; }
  bool HasSelectedVehicle() const override { return selectedVehicle >= 0; }
  void SelectVehicle(int index) override { selectedVehicle = index; }
  int GetVehicleKind() const override { return selectedVehicle < 0 ? 255 : selectedVehicle; }
  bool IsReadyToRace() const override { return ready; }
  int64_t GetPlayerId() const override { return playerId; }
  float GetBestTimeOnMap() const override { return bestOnMap; }
  int GetReplicatedRank() const override { return m_ReplicatedRank; }
  float GetBestTime() const override { return m_BestTime; }
  void SetBestTime(float seconds) override { m_BestTime = seconds; }
  float GetLastLapStartTime() const override { return m_LastLapStartTime; }
  void SetLastLapStartTime(float seconds) override { m_LastLapStartTime = seconds; }
  bool HasRanOutOfTime() const override { return m_RanOutOfTime; }
  void SetRanOutOfTime(bool on) override { m_RanOutOfTime = on; }
  float GetPoints() const override { return m_Points; }
  void SetPoints(float points) override { m_Points = points; }
  int GetPassedGates() const override { return m_PassedGates; }
  void SetPassedGates(int gates) override { m_PassedGates = gates; }
  int GetCurrentGate() const override { return m_CurrentGate; }
  void SetCurrentGate(int gate) override { m_CurrentGate = gate; }
  float GetFlagTime() const override { return m_FlagTime; }
  void SetFlagTime(float seconds) override { m_FlagTime = seconds; }
  bool IsRaceFinished() const override { return raceFinished; }
  void SetRaceFinished(bool finished) override { raceFinished = finished; }
  void SetResultsNotCounted(bool on) override { notCounted = on; }
  bool IsWritingStats() const override { return writingStats; }
  int GetPlayerKind() const override { return kind; }
  void SetNetSubState(int state) override { subState = state; }
  void SetRankingPoints(float points) override { rankingPoints = points; }
  void StartLobbyCountdown() override { ++lobbyCountdowns; }
  bool StartsRaceAtOnce() const override { return startsAtOnce; }
  bool IsRespawning() const override { return respawning; }

  int slotIndex = -1;
  int acquisition = 0;
  int useCounter = 1;
  std::string nick;
  int playerState = 0;
  IRaceModeRacer* vehicle = nullptr;
  int selectedVehicle = -1;
  bool ready = false;
  int64_t playerId = 0;
  float bestOnMap = -1.0f;
  bool raceFinished = false;
  bool notCounted = false;
  bool writingStats = false;
  int kind = 0;
  int subState = -1;
  bool respawning = false;
  float rankingPoints = -1.0f;
  int lobbyCountdowns = 0;
  bool startsAtOnce = true;
  // Replicated race record.
  int m_ReplicatedRank = -1;
  float m_BestTime = 3599.999f;
  float m_LastLapStartTime = 0.0f;
  bool m_RanOutOfTime = false;
  float m_Points = 0.0f;
  int m_PassedGates = 0;
  int m_CurrentGate = 0;
  float m_FlagTime = 0.0f;
};

// A racer that keeps what the flag mode puts on it.
class TestFlagRacer : public TestRacer {
 public:
  static CRTTIGameScript<TestFlagRacer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetNitroAllowed(bool allowed) override { nitroAllowed = allowed; }
  void SetThrottleReduction(float fraction) override { throttleReduction = fraction; }
  int GetRespawnReasonInProgress() const override { return respawnReason; }
  bool nitroAllowed = true;
  float throttleReduction = 0.0f;
  int respawnReason = 0;
};

// The level a client machine replicates the server's objects into.
// A client machine's level. One process runs one game, so the client's
// level stands in for its network module: each frame it drives the game
// flow of the mode that replication brought, in the client's network.
class NetRaceClientLevel : public ILevel {
 public:
  static CRTTIGameScript<NetRaceClientLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The mode's frame each frame, as a level module runs it.
  void RunModeFrames(CNetSession* machine);
  // And the mode's game flow too.
  void DriveGameFlow(CNetSession* machine);
  void OnFrame() override;

 private:
  CNetSession* machine_ = nullptr;
  bool drivesGameFlow_ = false;
};

// Every object message a machine sends: "<type> to <destination>".
class RecordingTransport : public INetTransport {
 public:
  explicit RecordingTransport(std::unique_ptr<INetTransport> inner, std::vector<std::string>* log)
      : inner_(std::move(inner)), log_(log) {}
  bool Send(int connection, const uint8_t* bytes, size_t size) override;
  void Poll(std::vector<SNetEvent>& events) override;
  void Disconnect(int connection) override { inner_->Disconnect(connection); }
  // A muted endpoint's sends are lost.
  bool muted = false;
  // When set, every message sent and every event polled, bytes and all.
  std::vector<std::string>* wire = nullptr;

 private:
  std::unique_ptr<INetTransport> inner_;
  std::vector<std::string>* log_;
};

}  // namespace kelvo_test
