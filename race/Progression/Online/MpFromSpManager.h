#pragma once
// Moves a lone racer's race online: it looks for a session of the game in
// the background, joins one or hosts one, asks the player once enough riders
// are there, and falls back to the single-player race on any failure.
// Blocking matchmaking calls run on one short-lived worker at a time; the
// state machine runs on the main thread, which alone changes the state: a
// worker's outcome is handed over when the main thread ends its job.

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/net/net_discovery.h"
#include "race/Game/KelvoGameHooks.h"

class IMatchmaking;
class MultiplayerServerSettings;
class HUDKelvoMpFromSp;

class MpFromSpManager : public GameObject, public IMpFromSpManager, public IServerSearchListener {
 public:
  static constexpr int kClassId = 164197;
  static CRTTIGameScript<MpFromSpManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static void RegisterFields() {}

  enum EState : int {
    NONE = 0,
    SEARCHING_SERVERS_MULTI,
    SEARCHING_SERVERS_SINGLE,
    SEARCHING_SERVERS_MULTI__END,
    SEARCHING_SERVERS_SINGLE__END,
    SERVER__WAITING_FOR_SERVER,
    SERVER__WAITING_FOR_SESSION,
    SERVER__WAITING_FOR_OTHER_PLAYERS,
    SERVER__WAITING_FOR_DECISION,
    SERVER__READY,
    SERVER__WAITING_FOR_SESSION_END,
    SERVER__WAITING_FOR_SESSION_DELETE,
    SERVER__WAITING_FOR_SHUTTINGDOWN,
    CLIENT__JOINING,
    CLIENT__WAITING_FOR_DECISION,
    CLIENT__DELAY_RELOAD,
    CLIENT__DELETING,
    CLIENT__DELETED,
    CLIENT__WAITING_FOR_SESSION_DELETE,
    RELOAD,
    STOP_AND_RELOAD,
    SERVER__FROM_MP,
    CREATE_SERVER,
    kStateCount
  };
  enum EJob : int { kNoJob = 0, kSearchJob = 1, kSignOutJob = 2, kCreateServerJob = 3, kShutDownJob = 4 };
  static const char* StateName(int state);

  static constexpr float kNextSearchDelay = 25.0f;
  static constexpr float kForgetTriedAfter = 10.0f;
  static constexpr float kReadyTimeout = 14.0f;
  static constexpr float kMinWait = 15.0f;
  static constexpr float kMaxWait = 40.0f;
  static constexpr float kRefreshInterval = 2.0f;
  static constexpr float kPromptSeconds = 10.0f;
  // The rider's action that takes the offer, and the choice an offer that
  // ran out makes.
  static constexpr int kReadyAction = 24;
  static constexpr int kOfferRanOut = 2;
  static constexpr int32_t kSessionValueId = 0x800B;
  static constexpr int kNetworkCableEvent = 22;
  static constexpr int kTimedOutBoxKind = 92;
  // The track a hosted session's race description names.
  static constexpr const char* kHostedTrack = "mp_tropic_01";

  MpFromSpManager() = default;
  ~MpFromSpManager() override;

  // GameObject part.
  void OnCreate() override;
  void OnDestroy() override;

  // IMpFromSpManager.
  int GetMainState() const override { return m_State; }
  int GetMultiplayerState() const override { return m_State == NONE ? 0 : 1; }
  // The game's one switch stands for both: remember the server and clear
  // the reload flag, or neither.
  void Stop(bool reload) override { Stop(reload, reload); }
  void SetReloadFlag(bool reload) override { m_Reload = reload ? 1 : 0; }
  void OnNetworkEvent(int code) override { OnNetEvent(code); }
  void DecisionStep() override { ShowDecisionPrompt(); }
  void OnDecision(int choice) override;
  bool IsDecisionPending() const override { return m_DecisionPending; }
  void NotEnoughPlayersStep() override { StopAndReload(); }
  void SetGameMode(int) override {}
  void Update() override;

  // IServerSearchListener.
  void OnServerFound(const net::discovery::Record& record) override;
  void OnServerFoundEnd() override;

  void StartSearching();
  void Stop(bool remember, bool clearReload);
  void OnNetEvent(int event);
  void ShowDecisionPrompt();
  void StopAndReload();
  void Cancel();
  void UpdateFromMp();
  void SetMpFromSpJoinOptions(int a, int b, int c, int d, int e, int f, int g);
  // For the menus: an invitation that waited too long, told on the top screen.
  static void ShowInviteTimedOutDialog();
  static int JoinOptionMask(const int (&values)[7]);
  static std::string FormatAddress(uint32_t address);

  // What tests and the game read.
  int GetPreviousState() const { return m_PreviousState; }
  int GetReloadFlag() const { return m_Reload; }
  float GetClock() const { return m_Clock; }
  float GetNextSearchTime() const { return m_NextSearchTime; }
  float GetTimeout() const { return m_Timeout; }
  // An offer made without the race HUD's panel is open until then; below 0
  // when none is.
  float GetOfferEnd() const { return m_OfferEnd; }
  bool IsIdle() const { return m_Idle.load(); }
  const std::optional<net::discovery::Record>& GetChosenServer() const { return m_Chosen; }
  bool WasTriedRecently(const std::string& name) const { return m_Tried.count(name) != 0; }
  int GetJoinOptionMask() const { return m_JoinOptionMask; }
  int GetParamMaxPlayers() const { return m_ParamMaxPlayers; }
  int GetParamMap() const { return m_ParamMap; }
  int GetParamRanked() const { return m_ParamRanked; }
  // The settings this manager hosts with; null until it first hosts.
  MultiplayerServerSettings* GetServerSettings() const;
  // Blocks until a running worker has done its job (not until it is ended:
  // that stays the frame's). Tests step frames after it, so that what a
  // worker does lands in a known frame.
  void WaitForWorker();
  // The states entered, in order, since the manager was made.
  const std::vector<int>& GetStateLog() const { return m_StateLog; }

 private:
  void SetState(int state);
  bool RaceAllows() const;
  bool IsBlocked() const;
  void ForgetOldServers();
  void UpdateState();
  void UpdateHostStates();
  void Search(int kind);
  void ChooseServer();
  void JoinServer();
  void CreateServerIfOffline();
  void StartGame();
  void ShowNotEnoughPlayers();
  // False when the game has no menu to show it on.
  static bool ShowTopScreenBox(const char* textKey);
  static void ShowWaitingTip();
  void RememberChosen();
  // The race HUD's offer panel; null when the HUD has none.
  static HUDKelvoMpFromSp* Panel();
  void HidePanel();
  // A HUD without the offer panel: the offer is told on the log, and runs
  // out as the panel's would.
  void OfferWithoutPanel(const std::wstring& text);
  void LogOffer(const std::wstring& text);
  // The session this manager opened stays out of the race's way.
  void KeepRaceAlone();
  // Leaves the server this manager joined and the game has not taken over.
  void LeaveJoinedServer();
  float DrawTimeout();
  int PlayersPresent() const;
  void ShutDownOwnSession();
  void EndHostedSessionAtExit();
  void BlockWaitScreen(bool block);
  void ReadParams();
  void SetUpHostedServer();
  void HandSettingsToGame();
  // Workers.
  bool StartJob(EJob job, int startState);
  void FinishJob();
  void RunJob(EJob job);
  void SignOutJob();
  void ShutDownJob();
  void CreateServerJob();

  int m_State = NONE;
  int m_PreviousState = NONE;
  std::vector<int> m_StateLog;
  std::optional<net::discovery::Record> m_Chosen;
  std::vector<net::discovery::Record> m_Found;
  std::map<std::string, float> m_Tried;
  float m_Clock = 0.0f;
  float m_WaitStart = 0.0f;
  float m_JoinTime = 0.0f;
  float m_DecisionTime = 0.0f;
  float m_Timeout = 0.0f;
  float m_NextSearchTime = 0.0f;
  float m_LastRefresh = -1000.0f;
  float m_OfferEnd = -1.0f;
  bool m_JoinedServer = false;
  int m_Reload = 0;
  bool m_DecisionPending = false;
  int m_JoinOptionMask = 0;
  int m_ParamMaxPlayers = 6;
  int m_ParamMap = 1;
  int m_ParamRanked = 0;
  // Held by id as well: the engine may have deleted it with its level.
  IGSObject* m_ServerSettings = nullptr;
  int m_ServerSettingsId = 0;

  // The worker. Its outcome waits in m_Job* until the main thread ends the job.
  std::mutex m_JobLock;
  std::condition_variable m_StartEvent;
  std::condition_variable m_DoneEvent;
  bool m_StartSignalled = false;
  std::thread m_Worker;
  std::atomic<bool> m_Idle{true};
  std::atomic<bool> m_Done{false};
  EJob m_JobKind = kNoJob;
  int m_JobPreviousState = NONE;
  int m_JobState = -1;
  int m_JobReload = -1;
};
