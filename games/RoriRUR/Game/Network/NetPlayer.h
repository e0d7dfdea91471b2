#pragma once
// One player slot of a network game, on every machine: the server owns the
// whole set and hands a free one to a joining client by changing its owner.
// The object then carries that participant's nick, readiness, latency,
// respawn requests and arbitration and voice-chat registration.
//
// What crosses the wire is outside input: the server takes a nick only from
// the machine that owns the player it names and answers a nick request to
// the asking connection; a client takes nicks, nick requests and the
// arbitration value only from the server.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class BrimelModuleNet;
class GameMode;

class NetPlayer : public GameObject, public INetPlayer {
 public:
  static constexpr int kClassId = 139630;
  static CRTTIGameScript<NetPlayer> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kMsgNickFromClient = 51;
  static constexpr int kMsgNickFromServer = 52;
  static constexpr int kMsgNickRequestFromClient = 56;
  static constexpr int kMsgNickRequestFromServer = 57;
  static constexpr int kMsgArbitrationNonce = 58;
  static constexpr int kLatencySampleCount = 10;
  static constexpr uint32_t kRespawnTryGapMs = 700;
  using AddressRecord = std::array<uint8_t, 76>;

  NetPlayer();

  // ---- INetPlayer ----
  int GetSlotIndex() const override { return m_AssignedSpawnerId; }
  void SetSlotIndex(int index) override { m_AssignedSpawnerId = index; }
  int GetAcquisition() const override { return m_AcquiredId; }
  int GetUseCounter() const override { return m_AcquireCounter; }
  void PrepareSlot() override { ClearObjectFlag(); }
  void Acquired() override { Acquire(); }
  void Release() override;
  std::wstring GetNick() const override;
  bool HasNick() const override { return m_bNickValid; }
  void SetNick(const std::wstring& nick, bool notify) override;
  int GetPlayerState() const override { return m_nState; }
  void SetPlayerState(int state) override { m_nState = state; }
  bool IsMarked() const override { return m_bMarker; }
  bool IsRegisteredInArbitration() const override { return m_bRegisteredInArbitration; }
  bool IsSessionStarted() const override { return m_bSessionStarted; }
  void SetSessionStarted(bool started) override { m_bSessionStarted = started; }
  void RequestArbitration() override;
  float GetRespawnWait() const override { return GetRespawnTimeLeft(); }
  int GetPlaceValue() const override { return m_AssignedSpawnerId; }
  void ClientUpdate() override { UpdateReady(); }
  // Chat typing is shown by the HUD of the team modes, not kept here.
  void SetTyping(bool) override {}

  // ---- the player's own operations ----
  // The points the action match's rules gave the player (the server's,
  // replicated).
  virtual float GetScore() const { return static_cast<float>(m_Score); }
  // Server: the match's rules credit the player.
  void AddScore(int points) { m_Score += points; }
  bool IsReady() const { return m_bReady; }
  void SetForceReady(bool on) { m_bForceReady = on; }
  int GetLatencyToServer() const { return m_LatencyToServer; }
  void SendServerPlayerProfile();
  void CheckNick();
  std::wstring GetDisplayNick(bool highlight) const;
  void BindNetModule(IGSObject* level);
  void SendNickToServer(const std::wstring& nick);
  void SendNickToClients(int client, bool notify);
  void BroadcastNick(bool notify) { SendNickToClients(-1, notify); }
  void RequestNickFromOwner(int client);
  void RequestNickFromServer();
  bool UpdateReady();
  int MeasureLatency();
  bool CanRespawn() const;
  float GetRespawnTimeLeft() const;
  void SetState(int state) { m_nState = state; }
  int GetState() const { return m_nState; }
  virtual bool TryRespawn();
  GameMode* GetGameMode() const;
  void SetMarker(bool on) override { m_bMarker = on; }
  void Acquire();
  void ClearObjectFlag();
  virtual void Reset();
  bool IsHostPlayer() const;
  const AddressRecord& GetOwnerAddress();
  void VoiceChat_CheckClientAddress();
  void VoiceChat_Update();
  bool VoiceChat_Reinit();
  void RunVoiceChatReinit() { VoiceChat_Reinit(); }

  // ---- the side and class the player chose (s25e) ----
  static constexpr int kMsgTeamChoiceFromClient = 59;
  // One byte: the class in bits 0-3, the team (1 blue, 2 red) in bits 4-5;
  // 0 while the player has chosen nothing the server took.
  int GetTeamChoice() const { return m_TeamChoice; }
  int GetChosenTeam() const { return (m_TeamChoice >> 4) & 3; }
  int GetChosenClass() const { return m_TeamChoice & 15; }
  // Server: the game mode took the choice.
  void SetTeamChoice(int packed) { m_TeamChoice = packed & 0x3F; }
  // The owner's choice goes to the server, which checks it before it counts;
  // a listen server's own player is checked at once.
  void SendTeamChoice(int packed);
  // The object id of the chosen team in a team game; -1 otherwise.
  int GetTeamId() const override;
  // ---- end s25e ----

  // ---- the fire key of the player's pawn ----
  static constexpr int kMsgShotFromClient = 60;
  // The owner's fire key: a request with nothing in it, since where the shot
  // goes is the server's to find; a listen server's own player fires at once.
  void SendShot();
  // Server: when the player's pawn last fired (game seconds, -1 never).
  float GetLastShotTime() const { return m_LastShotTime; }
  void SetLastShotTime(float time) { m_LastShotTime = time; }

  // ---- the use key of the player's pawn ----
  static constexpr int kMsgUseFromClient = 61;
  // The owner's use key: a request with nothing in it, since what lies in
  // reach of his pawn is the server's to find; a listen server's own player
  // uses at once.
  void SendUse();
  // Server: when the player's pawn last used something (game seconds, -1 never).
  float GetLastUseTime() const { return m_LastUseTime; }
  void SetLastUseTime(float time) { m_LastUseTime = time; }

  // ---- engine ----
  void OnCreate() override;
  void OnDestroy() override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;
  void OnMessage() override;
  // The server tells every player of a client that joined.
  void OnClientConnected(int ownerId) override;
  void OnClientArbitrated(int ownerId, bool arbitrated) override;

  // Registered, in the engine's order.
  int m_AssignedSpawnerId = 0;
  int repl_nNetObjectAcquired = 0;
  int m_nState = 4;
  int m_NetPlayerReadyState = 0;
  int m_LocalClientID = -1;
  uint64_t m_nMPLUID = 0;
  int m_LatencyToServer = -1;
  bool m_bRegisteredInArbitration = false;
  bool m_bSessionStarted = false;
  bool m_IsTalking = false;
  bool m_IsHeadsetConnected = false;
  float repl_LobbyCountdown = 0.0f;
  bool repl_IsLobbyCountdown = false;
  bool m_ShowBlackScreen = false;
  int m_TakenParkingSpot = -1;
  int m_ReinitRemotely = 0;
  // Registered after the engine's own (s25e).
  int m_TeamChoice = 0;
  int m_Score = 0;

  // Local state.
  BrimelModuleNet* m_NetModule = nullptr;
  bool m_bReady = false;
  bool m_bForceReady = false;
  bool m_bArbitrationRequested = false;
  AddressRecord m_VoiceAddress{};
  AddressRecord m_OwnerAddress{};
  float m_NickCheckPeriod = 2.0f;
  int m_bNickCheckStarted = 0;
  std::wstring m_Nick;
  bool m_bNickValid = false;
  float m_LatencyPeriod = 1.5f;
  float m_LastLatencyTime = 0.0f;
  std::vector<int> m_LatencySamples;
  int m_LatencySamplePos = 0;
  bool m_bRespawnRequested = false;
  bool m_bMarker = false;
  bool m_bVoiceRegistered = false;
  uint32_t m_LastRespawnTryMs = 0;
  bool m_bWasOwner = false;
  int m_AcquiredId = 0;
  int m_AcquireCounter = 1;
  bool m_bLobbyCountdownRunning = false;
  float m_LobbyCountdownTime = 0.0f;
  int m_LastReinitRemotely = 0;
  float m_LastShotTime = -1.0f;
  float m_LastUseTime = -1.0f;

 protected:
  // The race game's player clears its own record as a slot is taken.
  virtual void OnAcquired();

 private:
  void FollowAcquisition();
  void OnNickFromClient();
  void OnNickFromServer();
  void OnNickRequestedByServer();
  void OnNickRequestedByClient();
  void SendArbitrationNonce(uint64_t value);
  void OnArbitrationNonce();
  void OnTeamChoiceFromClient();
  // The fire and use keys ask alike: an empty request of the owner's
  // machine, which the mode takes on the server.
  using PawnRequest = bool (GameMode::*)(INetPlayer*);
  void SendPawnRequest(int message, PawnRequest take);
  void OnPawnRequestFromClient(PawnRequest take);
  void UnregisterTalker();
  void FillVoiceAddress();
  void ScheduleAtFrameEnd(const class CRTTIVoidMethod& method);
  std::wstring ProfileNick() const;
  std::wstring MakeNickUnique(const std::wstring& nick) const;
  bool IsOwnerHere() const;
};
