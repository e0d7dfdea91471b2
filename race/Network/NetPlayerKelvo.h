#pragma once
// The race game's network player: everything other machines need to build,
// show and rank one racer. The owner writes its quad's setup and state into
// replicated fields; the server builds the car from the setup once it has
// checked it, and every other machine builds its copy when the server says
// the car exists. Crash, respawn and finish time travel as messages that
// only the owner may send and the server passes on to the others.

#include <array>
#include <cstdint>
#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "race/GameModes/RaceNetPlayer.h"
#include "race/Quad/RaceCarNet.h"
#include "race/RaceCar/BoostFeatClient.h"
#include "race/RaceCar/RaceCarServiceFaces.h"

class CarInfo;
class GameModeKelvo;
class MenuNetPrepareRace;

class NetPlayerKelvo : public NetPlayer,
                       public IRaceNetPlayer,
                       public IRacerNetRecord,
                       public IRaceCarNetRecord,
                       public IRacerReplicatedValues {
 public:
  static constexpr int kClassId = 164153;
  static CRTTIGameScript<NetPlayerKelvo> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kMsgCrash = 76;
  static constexpr int kMsgRespawn = 77;
  static constexpr int kMsgEndRaceTime = 78;
  static constexpr int kMsgDriverIndex = 101;
  static constexpr int kMsgDriverInquiry = 102;
  static constexpr int kPartFields = 21;
  static constexpr float kCountdownEnd = 5.0f;
  static constexpr float kInquiryPeriod = 1.0f;
  enum CarStatus : int8_t { kCarNotTried = 0, kCarCreated = 1, kCarFailed = 2 };

  NetPlayerKelvo() { m_ReplicatedCarPart.fill(-1); }

  // ---- the race player's own operations ----
  void CreateCar();
  // Only the owner writes its setup, and only while it has no car; null
  // selects no vehicle.
  void SetVehicleSetup(const CarInfo* vehicle);
  bool IsCarCreationOk() const { return m_CarCreationStatus != kCarFailed; }
  void SetBestTimeOnMap(int value) { m_ReplicatedBestTimeOnMap = value; }
  void SetRank(int rank) { m_ReplicatedRank = rank; }
  int GetRank() const { return m_ReplicatedRank; }
  void SendInquiryRepeatedly();
  // Null once the level took the car with it.
  RaceCarNet* GetCar() const;
  int GetDriverIndex() const { return m_DriverIndex; }
  bool IsLobbyCountdownRunning() const { return m_bLobbyCountdownRunning; }
  // The number the prepare-race screen shows for the countdown value.
  static int CountdownNumber(float value);
  void StopLobbyCountdown();
  void SetWritingStats(bool on) { m_WrittingStatsInProgress = on; }
  bool TryRespawn() override;
  void Reset() override;

  // ---- IRaceNetPlayer ----
  IRaceModeRacer* GetRaceVehicle() const override;
  bool HasSelectedVehicle() const override { return m_ReplSelectedCarType != -1; }
  void SelectVehicle(int index) override;
  int GetVehicleKind() const override;
  bool IsReadyToRace() const override { return m_RepliReadyToRace; }
  bool IsVehicleRequestPending() const override {
    return HasSelectedVehicle() && m_CarCreationStatus == kCarNotTried;
  }
  int64_t GetPlayerId() const override { return static_cast<int64_t>(m_nMPLUID); }
  float GetBestTimeOnMap() const override { return static_cast<float>(m_ReplicatedBestTimeOnMap); }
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
  void SetPassedGates(int gates) override { m_PassedGates = static_cast<int8_t>(gates); }
  int GetCurrentGate() const override { return m_CurrentGate; }
  void SetCurrentGate(int gate) override { m_CurrentGate = gate; }
  float GetFlagTime() const override { return m_FlagTime; }
  void SetFlagTime(float seconds) override { m_FlagTime = seconds; }
  bool IsRaceFinished() const override { return m_bRaceFinished; }
  void SetRaceFinished(bool finished) override { m_bRaceFinished = finished; }
  void SetResultsNotCounted(bool on) override { m_bResultsNotCounted = on; }
  bool IsWritingStats() const override { return m_WrittingStatsInProgress; }
  void StartLobbyCountdown() override;
  // The host's start waits for the lobby's countdown to run out.
  bool StartsRaceAtOnce() const override { return m_bCountdownRanOut; }
  void SetNetSubState(int subState) override { (void)subState; }

  // ---- IRacerNetRecord ----
  void SetBlackScreenShown(bool shown) override { m_ShowBlackScreen = shown; }
  void SetCurrentSensorIndex(int index) override { m_CurrentSensorIndex = index; }
  void SendRespawn(float delay, float distance, const vec3& up, const vec3& forward, const vec3& position) override;

  // ---- IRaceCarNetRecord ----
  std::wstring GetRecordNick() const override { return GetNick(); }
  IGSObject* GetRecordVehicle() const override;
  void SendCrash(bool dead) override;
  void SendEndRaceTime(float time) override;

  // ---- IRacerReplicatedValues ----
  float GetRepliNitroLevel() const override { return m_RepliNitroLevel; }
  float GetReplicatedNitroCapacity() const override { return m_ReplicatedNitroCapacity; }
  int GetReplPowerPoints() const override { return m_ReplPowerPoints; }

  // ---- engine ----
  void OnCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;
  void OnMessage() override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;

  // Registered, in the engine's order where it is not NetPlayer's.
  int m_ReplicatedBestTimeOnMap = -1;
  int m_ReplicatedRank = -1;
  int8_t m_CarCreationStatus = kCarNotTried;
  int8_t m_ReplSelectedCarType = -1;
  std::array<int, kPartFields> m_ReplicatedCarPart{};
  int m_ReplicatedCarId = -1;
  int m_ReplicatedCarBaseMeshId = -1;
  int m_ReplicatedSkin = -1;
  vec3 m_ReplicatedPos;
  vec3 m_ReplicatedLinearVel;
  vec3 m_ReplicatedAngularVel;
  vec3 m_ReplicatedBaseX;
  vec3 m_ReplicatedBaseY;
  vec3 m_ReplicatedBaseZ;
  float m_RepliInputFwd = 0.0f;
  float m_RepliInputBwd = 0.0f;
  float m_RepliInputTurn = 0.0f;
  float m_RepliInputGlide = 0.0f;
  bool m_RepliInputNitro = false;
  uint8_t m_ReplicationForcer = 0;
  bool m_RepliReadyToRace = false;
  bool m_IsServer = false;
  uint8_t m_RepliTricksAndInAir = 64;
  int m_ReplicatedLoopsToFinish = 3;
  int8_t m_ReplicatedLap = 0;
  float m_ReplicatedLocation = 0.0f;
  float m_ReplEndRaceTime = 0.0f;
  float m_ReplicatedNitroCapacity = 1.0f;
  float m_RepliNitroLevel = 0.0f;
  int8_t m_ReplPowerPoints = 0;
  int m_ReplicatedTournamentRank = 0;
  float m_Points = 0.0f;
  float m_BestTime = race_net::kNoBestLap;
  bool m_RanOutOfTime = false;
  int m_ReplMapID = 0;
  int m_ReplTrackNum = 0;
  float m_LastLapStartTime = 0.0f;
  bool m_ReplicatedIsDead = false;
  int8_t m_ReplicatedCustomTournamentRunningState = 0;
  int m_ReplicatedCustomTournamentPoints = 0;
  bool m_WrittingStatsInProgress = false;
  int8_t m_PassedGates = 0;
  int m_CurrentGate = 0;
  // Nobody could win the flag mode if no machine kept the carrier's time.
  float m_FlagTime = 0.0f;

  // Local state.
  RaceCarNet* m_Car = nullptr;
  // The car's engine part as it was bound: compared, never followed, since
  // converting a deleted car to it would read the deleted object.
  const IGSObject* m_CarObject = nullptr;
  int m_CarId = 0;
  int m_DriverIndex = -1;
  CarInfo* m_CarInfo = nullptr;
  IGSObject* m_CarInfoObject = nullptr;
  int m_CarInfoId = 0;
  bool m_bEndTimeLocked = false;
  bool m_bRaceFinished = false;
  bool m_bResultsNotCounted = false;
  bool m_bRemoteSetUp = false;
  bool m_bCountdownRanOut = false;
  // What the prepare-race screen is given to show; 0 while hidden.
  int m_ShownCountdown = 0;
  int m_CurrentSensorIndex = -1;

 protected:
  void OnAcquired() override;

 private:
  MenuNetPrepareRace* OwnLobby() const;
  CarInfo* GetCarInfo();
  void ClearSetupFields();
  void FillCarInfoFromFields();
  void PlaceNewCar(GameModeKelvo* mode);
  void CollectOwnerState();
  void ApplyRemoteState();
  void FollowLobbyCountdown();
  void UpdateLobbyCountdown(GameModeKelvo* mode);
  // The owner's race events: checked, applied here and passed on.
  bool AcceptOwnerEvent();
  bool HasCrossedTheLineHere();
  float ServerFinishTime();
  // Two machines time one crossing a frame or so apart; more is no clock's doing.
  static constexpr float kFinishTimeTolerance = 0.25f;
  void OnCrash();
  void OnRespawn();
  void OnEndRaceTime();
  void OnDriverIndex();
  void OnDriverInquiry();
  void SendToOthers();
};
