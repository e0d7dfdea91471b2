#pragma once
// The rules object of every race: the race's state machine and clocks, its
// racers with their grid, laps, finishes and places, the respawn rules, the
// boost-feat queue, the tutorial card and its fade, camera targets, input,
// developer keys and the race's save chunk. Every race mode derives from it
// and changes behaviour only through its virtual operations.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Input/InputActions.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Modules/ModuleSingleLinks.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "race/Cameras/CameraHooks.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/Game/InputSettingsKelvo.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/HUD/HUDManager.h"
#include "race/GameModes/GameModeKelvoTrackLink.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/GameModes/RaceNetPlayer.h"

class BrimelModule;
class HUDKelvoBoostFeat;
class HUDKelvoTutorial;
class CarCameraOffRoad;
class RaceCar;
class IRaceExperienceBadges;
class GameModeKelvo;
class MutatorBase;
class Spawner;

// The race mode of the running level; null when none.
GameModeKelvo* CurrentRaceMode();

namespace race_mode {
// m_RaceState values.
enum ERaceState : int {
  kIdle = 0,
  kPreparing = 1,
  kCountdown = 2,
  kFinalCountdownInProgress = 3,
  kFinalCountdown = 4,
  kRunning = 5,
  kFinishing = 6,
  kFinished = 7,
};
const char* RaceStateName(int state);
// The finish time a racer gets when the race must end at once, before its
// index in the place list.
inline constexpr float kSimulatedFinishTime = 212400.0f;
// Mode type ids the running race modes report.
inline constexpr int kModeStuntChallenge = 2;
inline constexpr int kModeTimeChallenge = 3;
inline constexpr int kModeFreeRace = 4;
inline constexpr int kModeTimeAttack = 5;
inline constexpr int kModeArena = 8;
inline constexpr int kModeEliminator = 9;
inline constexpr int kModeEliminatorMultiplayer = 10;
inline constexpr int kModeFlag = 6;
inline constexpr int kModeGateChallenge = 11;
inline constexpr int kModeGhostChallenge = 12;
// The rumble channel a network lap end pauses and the next start resumes.
inline constexpr uint32_t kRumbleLapEnd = 2;
// The race modes' network messages.
enum ENetMessage : int {
  kMsgStartCountdown = 79,
  kMsgFinalCountdownNow = 80,
  kMsgStartRace = 81,
  kMsgRaceEnd = 82,
  kMsgFeatShown = 83,
  kMsgRacerEvent = 85,
  kMsgBoostFeat = 89,
  kMsgAskMutators = 90,
  kMsgMutator = 91,
  kMsgAskMapPath = 92,
  kMsgLapStarted = 93,
  kMsgMapPath = 94,
  kMsgAskFreeRaceState = 95,
  kMsgFreeRaceState = 96,
  kMsgResetBestLap = 97,
  kMsgLapCompleted = 98,
  kMsgSimulatedFinish = 99,
  kMsgClientList = 103,
  kMsgTakedown = 104,
  kMsgPingProbe = 105,
  kMsgPingProbeAnswer = 106,
  kMsgStartFinalCountdown = 107,
  kMsgGiveFlag = 109,
  kMsgDropFlag = 110,
};
// One entry of the lobby's client list.
struct ClientRecord {
  std::wstring name;
  uint8_t kind = 255;
  int32_t bestTime = -1;
  int32_t rank = -1;
  uint8_t ready = 0;
  uint64_t playerId = 0;
};
inline constexpr int kClientListRecords = 12;
// Names of the players who left, for the multiplayer menus.
std::vector<std::wstring>& PlayersWhoLeft();
// The rotation's map indices, five bits each from the lowest up; 0 when the
// rotation cannot be encoded.
uint64_t EncodeMapRotation(const std::vector<std::string>& rotation, const std::vector<std::string>& mapList);
}  // namespace race_mode

class GameModeKelvo : public GameMode,
                      public IBoostFeatListener,
                      public IInputTarget,
                      public IModuleRaceModeSetup,
                      public IKelvoRaceMode,
                      public IRumbleHold,
                      public IModuleSingleGameMode,
                      public IModuleRaceGameMode,
                      public ICameraRaceMode {
 public:
  static constexpr int kClassId = 0x28112;
  static constexpr int kSaveChunkId = 1269;
  static CRTTIGameScript<GameModeKelvo> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The classes the mode creates; racers are a test seam.
  struct RaceClasses {
    std::string playerRacer = "RaceCarQuad";
    std::string aiRacer = "TarskAI";
    std::string carInfo = "CarInfo";
    std::string pathManager = "TarskPathManager";
    std::string aiManager = "TarskAIManager";
    std::string featManager = "BoostFeatManager";
    std::string replay = "Replay";
    std::string seriesMemory = "RaceSeriesMemory";
    std::string parkingSpot = "ParkingSpot";
  };
  static RaceClasses& DefaultRaceClasses();

  struct FeatEvent {
    int feat = 0;
    int value = 0;
    bool combo = false;
    bool showCombo = false;
    IRaceModeRacer* racer = nullptr;
    bool repeated = false;
  };
  struct TutorialEntry {
    std::string name, icon, title, text;
  };

  GameModeKelvo();
  ~GameModeKelvo() override;

  // ---- engine and generic mode (GameModeKelvo.cpp) ----
  void OnCreate() override;
  void OnDestroy() override;
  // While active on its module the race runs its frame, hears the player's
  // keys and pad, and keeps the lobby's client list.
  void OnActivateOnModule() override;
  void OnDeactivateOnModule() override;
  void StartModuleWork();
  void InitGameMode() override;
  std::unique_ptr<NetObjectManager> CreateNetObjectManager(int slotCount) override;
  void Save(ISaveFile* file) override;
  // A rider may always ask for a respawn; the car decides how it goes.
  bool CanPlayerRespawn(INetPlayer*) const override { return true; }
  void Load(ISaveFile* file) override;
  // What a load does to the race, on the race mode of the level.
  virtual void RaceModeAfterLoad();
  // Whether the last load took up a race that was running or finished.
  bool IsResumedFromSave() const { return m_ResumedFromSave; }

  // ---- set-up the level module calls ----
  void AddMutator(IGSObject* mutator) override;
  void SetLoopsToFinish(int laps) override;
  void SetTimeLimit(float seconds) override { m_GameInterval = seconds; }
  // The hosted server's time limit, from its settings.
  void SetTimeLimit(int seconds) override { m_GameInterval = static_cast<float>(seconds); }
  void SetupEventGates(int gates) override { (void)gates; }
  void SetHoldTimeToWin(float seconds) override { (void)seconds; }

  // ---- mutators ----
  virtual void ActivateMutators();
  virtual bool AddMutatorObject(MutatorBase* mutator);
  virtual void RemoveMutator(MutatorBase* mutator);
  virtual void RemoveAllMutators();
  virtual bool HasMutatorNamed(const char* name) const;
  virtual int IndexOfMutator(const MutatorBase* mutator) const;
  const std::vector<MutatorBase*>& GetMutators() const { return m_Mutators; }
  std::string BuildMutatorKey() const;

  // ---- race flow (GameModeKelvoFlow.cpp) ----
  void SetRaceState(int state);
  // The lobby's start requests: a forced start needs two ready players and
  // the ping probing done, and starts the probing when it has not run.
  bool CanForceStart();
  void SetForceStart(bool forced) { m_StartForced = forced; }
  void StartCheckingClients() { CallScriptMethodEvery("CheckClients", 0.5f); }
  // The local player watches instead of racing, while the race is not over.
  void RequestSpectate();
  // The lobby, while it shows, lists the clients as this machine knows them.
  void HandClientListToLobby();
  void ShowLobbyForLocalPlayer(INetPlayer* player);
  void LeaveLobbyForRace();
  // The local network player's record takes its ranking points.
  void CopyRankingPoints();
  int GetRaceState() const override { return m_RaceState; }
  virtual bool IsMultiLap() const { return m_LoopsToFinish > 1; }
  void StartPreparing() override;
  virtual void NotifyOnPreparingEnd();
  // Whether the ready server leaves the start to the lobby's countdown.
  bool WaitsForLobbyCountdown() const;
  static constexpr float kLobbyCountdownDelay = 0.2f;
  virtual void NetStartFinalCountdown(bool showCountdownHud) { (void)showCountdownHud; }
  virtual void StartFinalCountdown(bool showCountdownHud);
  // The length of the start countdown the HUD plays, in seconds.
  void SetCountdownDuration(float seconds) { m_CountdownDuration = seconds; }
  float GetCountdownDuration() const { return m_CountdownDuration; }
  virtual void StartRace();
  virtual void StartCountdown();
  virtual void NotifyOnCountdownEnd();
  virtual void OnRaceStart();
  virtual void ResetRaceClocks();
  static constexpr float kCameraHeightAboveStart = 500.0f;
  void PlaceCameraAboveStart();
  virtual void ResetForRestart();
  virtual bool AutoEndsPreparing() const { return true; }
  void OnFrame() override;
  void OnPostUpdate() override;
  // How much the frame's race step must give or take so that the race clock
  // stays within one physics step of the time the physics ran.
  void MeasurePhysicsTimeDifference(float delta);
  float GetPhysicsTimeDifference() const { return m_PhysicsTimeDifference; }
  void PlayCommentatorStartSound();
  void PlayStartRaceHorns();

  // ---- laps, finishes, places (GameModeKelvoRace.cpp) ----
  virtual void OnRacerLap(IRaceModeRacer* racer);
  virtual void OnRacerFinished(IRaceModeRacer* racer, float time);
  virtual void UpdatePlaces(bool reset);
  virtual void OnPlacesUpdated() {}
  void UpdatePlacesNoReset();
  virtual void SimulateAITimes();
  virtual float EstimateFinishTime(IRaceModeRacer* reference, IRaceModeRacer* racer);
  virtual void EndRace();
  virtual void OnRaceEnd();
  virtual void AfterLocalFinish();
  virtual void UploadRaceStatistic(int kind);
  void RecordBestJump(float value);
  // The achievements hear of a jump of the player's as it lands.
  void ReportLandedJump();
  int GetRacerLapCount(IRaceModeRacer* racer) const;
  float GetRacerProgress(IRaceModeRacer* racer) const;
  // Every racer without the finished mark finishes now with a simulated time.
  void FinishUnfinishedRacers();
  // The ranking: true when a goes before b.
  static bool RanksBefore(IRaceModeRacer* a, IRaceModeRacer* b, const GameModeKelvo* mode);
  static void SortRacers(std::vector<IRaceModeRacer*>& racers, const GameModeKelvo* mode);

  // ---- racers, grid (GameModeKelvoRacers.cpp) ----
  virtual void InitVehicles();
  // The AI opponents the race starts with: as many as the race asks for.
  virtual int GetOpponentsToStart(const IRaceModeRaceInfo& details) const { return details.GetOpponentCount(); }
  virtual IRaceModeRacer* CreateRacer(IGSObject* carInfo, int driver, bool isAI, IGSObject* netPlayer, int aiIndex);
  void ListRacerResources(IGSObject* racer);
  // How the mode puts a racer in front of the player; the plain race shows
  // every racer as it is.
  virtual void ShowRacer(IRaceModeRacer* racer) { (void)racer; }
  // The racer rides another rider of the garage from now on.
  virtual void SetRacerDriver(int driver, IRaceModeRacer* racer);
  virtual void AddRacer(IRaceModeRacer* racer);
  virtual void RemoveRacer(IRaceModeRacer* racer);
  virtual void RemoveAllRacers();
  bool HasRacer(const IRaceModeRacer* racer) const;
  virtual int GetRacerCount() const { return static_cast<int>(m_Racers.size()); }
  virtual IRaceModeRacer* GetRacer(int index) const { return GetRacerOrNull(index); }
  IRaceModeRacer* GetRacerInAddOrder(int index) const;
  // A power play that starts takes every racer off its zone, so none starts it again.
  void ClearPowerPlaySensor(IGSObject* sensor);
  virtual IRaceModeRacer* GetRacerOrNull(int index) const;
  IRaceModeRacer* GetLocalRacer() const { return m_LocalRacer; }
  float GetLocalRacerScore() const { return m_LocalRacer ? m_LocalRacer->GetScore() : 0.0f; }
  void SetLocalRacer(IRaceModeRacer* racer);
  bool IsPlayerVehicle(const IRaceModeRacer* racer) const { return racer && racer == m_LocalRacer; }
  // The hint box's share of the per-frame HUD update: the spectator hints,
  // then the shown hint's clock and texts.
  void UpdateHintsHUD(HUDManagerKelvo* hud);
  const std::vector<IRaceModeRacer*>& GetRacers() const { return m_Racers; }
  virtual void OnRacerAdded(IRaceModeRacer* racer);
  virtual void OnRacerRemoved(IRaceModeRacer* racer);
  virtual void OnRacerRemovedHook(IRaceModeRacer* racer) { (void)racer; }
  virtual void CollectSpawners();
  virtual void CollectParkingSpots();
  virtual void AssignStartSpawners();
  virtual void AssignSpawnerByIndex(IRaceModeRacer* racer, int index);
  Spawner* GetSpawnerByNumber(int number) const;
  virtual void PlaceRacerAtSpawner(IRaceModeRacer* racer);
  Spawner* GetRacerSpawner(const IRaceModeRacer* racer) const;
  // The spawner with the lowest number that no racer was given; null when
  // every spawner is taken.
  Spawner* FindFreeSpawner() const;
  const std::vector<Spawner*>& GetSpawners() const { return m_Spawners; }
  IGSObject* FindNearestFreeParkingSpot(float x, float y, float z) const;
  IGSObject* FindParkingSpotAhead(IControlObject* object) const;
  // The profile name, else the nick, else the system user, else "&YOU&".
  static std::wstring GetLocalPlayerName();
  IRacePathManager* CreatePathManager();
  IRacePathManager* GetPathManager();
  IRaceAIManager* GetAIManager() const { return m_AIManager; }
  // A manager going away before the mode: the racers it leaves behind must
  // not reach it through the mode as they go.
  void ForgetAIManager(const IRaceAIManager* manager) {
    if (!manager || manager != m_AIManager) return;
    m_AIManager = nullptr;
    m_AIManagerObject = nullptr;
  }
  void ForgetFeatManager(const IRaceBoostFeatManager* manager) {
    if (!manager || manager != m_FeatManager) return;
    m_FeatManager = nullptr;
    m_FeatManagerObject = nullptr;
  }
  virtual void SetRacerCollisions(bool enabled, bool force);
  bool AreRacerCollisionsEnabled() const { return m_RacerCollisions; }
  bool IsNearOtherRacer(IRaceModeRacer* racer) const;

  // ---- respawns (GameModeKelvoRespawns.cpp) ----
  void UpdateRespawns();
  bool IsRespawnAllowedFor(IRaceModeRacer* racer) const;
  void SetRespawnsEnabled(bool enabled) { m_RespawnsEnabled = enabled; }
  bool AreRespawnsEnabled() const { return m_RespawnsEnabled; }
  virtual float GetRespawnMinDelay() const { return m_Respawn.minDelay; }
  float GetRespawnPenaltyPerMetre(bool isAI) const;
  virtual void LoadRoadMap();
  // The level's trail points of the race's route, for the effect manager.
  std::string GetTrailsPath() const;
  void LoadTrails();
  virtual void ReleaseRoadMap();
  int GetRoadMapId() const { return m_RoadMapId; }
  void ReadRespawnSettings();
  struct RespawnTuning {
    float mpMaxDelay = 5.0f, spMaxDelay = 5.0f, minDelay = 2.0f, penaltyPerMetre = 0.05f;
    float aiPenaltyPerMetre = 0.05f, delayMul = 1.0f, delayMin = 0.0f, delayMax = 3.0f, delayAdd = 1.0f;
  };
  const RespawnTuning& GetRespawnTuning() const { return m_Respawn; }
  bool AreDeveloperRespawnsOn() const { return m_DeveloperRespawns; }
  // Whether touching a surface marked for respawns puts a racer back.
  bool IsRespawnSurfaceOn() const { return m_RespawnSurface; }
  void SetRespawnSurfaceOn(bool on) { m_RespawnSurface = on; }
  // While set no car respawns and every car shows the black screen.
  bool IsRespawnOverride() const { return m_RespawnOverride; }
  void SetRespawnOverride(bool on) { m_RespawnOverride = on; }
  static float GetPostRespawnVelocity();

  // ---- feats (GameModeKelvoFeats.cpp) ----
  void OnFeat(IRaceModeRacer* racer, int feat, int value, bool penalised, bool deferred) override;
  void OnFeatScored(IRaceModeRacer* racer, int feat, float score, int points) override;
  void ProcessFeatQueue();
  // The HUD's boost-feat pop-up; null without a HUD or one in its layout.
  HUDKelvoBoostFeat* GetBoostFeatPanel() const;
  void PlayBoostfeatSound();
  // The feat's commentator line follows the feat sounds already queued.
  void QueueCommentatorFeat(int feat);
  // Tells the other machines that this one shows a racer's feat; the server
  // leaves out the machine the notice came from.
  void SendFeatShown(int owner, int feat, int value, int except);
  static constexpr int kFeatNoDisplay = 22;
  void HideBoostfeatEffect();
  // The blue and the orange boost screen effects: started by whoever shows
  // them, run by the frame update until their offset reaches 1.
  static constexpr const char* kBlueBoostParameter = "f_pp_boost_blue_offset";
  static constexpr const char* kOrangeBoostParameter = "f_pp_boost_orange_offset";
  void StartBoostScreenEffect(bool orange);
  void UpdateBoostScreenEffects(float step);
  bool IsBoostScreenEffectRunning(bool orange) const { return (orange ? m_OrangeBoostTime : m_BlueBoostTime) >= 0.0f; }
  // The experience manager's badges; null while the game has none.
  IRaceExperienceBadges* GetExperienceBadges();
  void UpdateExperienceBadges();
  void OnRacerSensor(IRaceModeRacer* racer, IGSObject* sensor);
  void OnRacerBadgeEvent(IRaceModeRacer* racer, int kind);
  virtual void OnRacerEvent(IRaceModeRacer* racer, int event);
  bool IsLeadingRacer(IRaceModeRacer* racer) const;
  IRaceBoostFeatManager* GetBoostFeatManager() const { return m_FeatManager; }
  IRaceStatistics* GetRaceStatistics() const { return GetStatistics(); }
  // The level's zones of one kind, in the order of the zone classes; the
  // parameter zones are kind 3.
  static constexpr int kParamsZoneKind = 3;
  const std::vector<IGSObject*>& GetZoneObjects(int kind) const {
    static const std::vector<IGSObject*> none;
    return kind >= 0 && static_cast<size_t>(kind) < m_Zones.size() ? m_Zones[kind] : none;
  }
  size_t GetZoneKindCount() const { return m_Zones.size(); }
  // The mode's evaluator of the level's no-pressure sensors; null before the
  // race is set up.
  IGSObject* GetNoPressureSensorsManager() const;
  // A racer passed a fifth of its lap: the free race shows the split.
  virtual void OnRacerSplitTime(IRaceModeRacer* racer, int mark, float best, float time) {
    (void)racer, (void)mark, (void)best, (void)time;
  }
  // The selected race is an event of the career.
  bool IsTournamentEventRace() const {
    const IRaceModeRaceInfo* details = GetSelectedRaceDetails();
    return details && details->IsTournamentEvent();
  }
  int GetFeatPointsTotal() const { return m_FeatPointsTotal; }
  size_t GetFeatQueueSize() const { return m_FeatQueue.size(); }
  // A crashed rider's held-back combo is never shown.
  void DropDeferredFeats();

  // ---- player-name labels (GameModeKelvoLabels.cpp) ----
  struct NameLabel {
    bool active = false;
    int effect = 0;
    IRaceModeRacer* racer = nullptr;
    float alpha = 0.0f;
  };
  void RebuildPlayerNameLabels();
  void RemovePlayerNameLabels();
  virtual void UpdatePlayerNameFx();
  const std::vector<NameLabel>& GetPlayerNameLabels() const { return m_NameLabels; }

  // ---- pop-ups (GameModeKelvoPopups.cpp) ----
  void QueueAchievementPopup(int id);
  void TickAchievements();
  void ShowPendingAchievement();
  // Whether the offer panel took the text.
  bool ShowSessionMessage(const std::wstring& text);
  void HideSessionMessage(bool force);
  // Sends the offer panel away (the options' switch turned the offers off).
  void CloseHUDPanel(bool force);
  const std::vector<int>& GetPendingAchievements() const { return m_PendingAchievements; }
  // The pop-up's text: the achievement's name and whether it is unlocked.
  static std::wstring AchievementPopupText(int id, bool complete);

  // ---- HUD, tutorial, fade (GameModeKelvoHud.cpp) ----
  virtual void UpdateHUD();
  // For the modes without laps to count: after the core's refresh showed it.
  void HideLapIndicator() const;
  // The power-play marker follows the viewed racer's level; a spectator sees none.
  void UpdatePowerPlayHud(HUDManagerKelvo& hud);
  // The selected race carries the mark that keeps its rank off the HUD.
  bool IsSelectedRaceUnranked() const;
  void ShowTutorialPreCountdownInfo();
  void ShowTutorialInfo(bool pause, const std::string& name, IGSObject* action, int value);
  void OnActionTutorialOk();
  // Hides the tutorial window at once, without its closing frame.
  void HideTutorialWindow();
  // The window started closing: the picture comes back from now on.
  void RestartTutorialFade() { m_FadeTimer = 0.0f; }
  void ReadTutorialTable();
  const std::vector<TutorialEntry>& GetTutorialTable() const { return m_Tutorials; }
  // The text with each "@" and letter replaced by the key of its action.
  static std::wstring ReplaceKeyMarkers(const std::wstring& text, bool gamepad);
  void UpdateScreenFade(float step);
  float GetScreenFade() const { return m_ScreenFade; }
  bool IsTutorialPaused() const { return m_TutorialPause; }

  // ---- camera, input, keys, pause (GameModeKelvoInput.cpp) ----
  IRaceModeRacer* GetViewedRacer() const;
  // The race car the race camera follows; null when it follows none.
  RaceCar* GetViewedVehicle() const;
  bool IsViewedRacer(const IRaceModeRacer* racer) const;
  // The racer is the one under the race camera (both exist).
  bool IsViewedVehicle(const IRaceModeRacer* vehicle) const { return IsViewedRacer(vehicle); }
  void SetViewedRacer(IRaceModeRacer* racer) { SetCameraTarget(racer); }
  // The camera follows the racer from now on.
  void SetCameraTarget(IRaceModeRacer* racer);
  // The race camera of this mode's level (the second one when asked); null
  // when the level has none.
  CarCameraOffRoad* GetOwnRaceCamera(bool second) const;
  void FocusCameraOnLocalRacer();
  void CycleCameraTargetNext() { CycleCameraTarget(true); }
  void CycleCameraTargetPrevious() { CycleCameraTarget(false); }
  int GetInputGroup() const override { return InputSettingsKelvo::kGameGroup; }
  void OnInputAction(int action, float value) override;
  bool OnInputKey(int key, bool pressed) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;
  void StopReplayRecording();
  void FadeOutAndStartReplayPlayback();
  void StartReplayPlayback();
  // Every frame: feeds a recording, and starts a finished playback over.
  void UpdateReplayPlayback();
  virtual void EnterPause();
  bool IsPaused() const { return m_Paused; }
  // The level outcomes of the generic mode mean a pause in a race.
  virtual void FailLevel(int reason, float time);
  virtual void FinishLevel(int reason, float time);
  virtual bool IsLevelOver() const { return m_Paused; }
  virtual void ResumeLevel();
  // Rumble waits while the race is paused.
  bool IsRumbleHeld() const override { return m_Paused; }
  virtual void OnNotEnoughPlayers(bool flag) { (void)flag; }
  virtual float GetTimeGap(IRaceModeRacer* racer, IRaceModeRacer* other) const { return (void)racer, (void)other, 0.0f; }
  virtual int GetRacerCountAgain() const { return GetRacerCount(); }
  virtual float GetRaceTimeAgain() const { return GetRaceTime(); }
  void StopReplayRecordingAgain() { StopReplayRecording(); }
  // The level module's HUD manager when it is the race's own; null without one.
  HUDManagerKelvo* GetHUDManager() const;

  // ---- the result screens (GameModeKelvoResults.cpp) ----
  // The HUD goes and the mode's result information screen comes up through
  // the level module's in-game menu; a paused race only loses its HUD.
  void AnnounceResult() override;
  // The screen the result tables return to: the mode's own when it has one,
  // else the simple-race table of network or single-player games.
  virtual int GetResultScreenId() const;
  bool IsRaceOver() const { return IsRaceFinished(); }
  // Before the menus take the player out of the race.
  virtual void OnLeaveRace();
  // The server of a session that may move on ends this game for the next map.
  virtual void LoadNextMap();
  // The race from its start again, the result screen ready for its next show.
  virtual void RestartRace();
  virtual float GetRacerBestLapTime(IRaceModeRacer* racer) const { return (void)racer, 0.0f; }
  // The local rider failed the race (a time challenge that ran out of time).
  bool IsFailed() const { return m_Failed; }
  void SetFailed(bool failed) { m_Failed = failed; }
  // The result screen that showed last registers itself for the restart.
  void SetResultScreen(IGSObject* screen) { m_ResultScreenId = screen ? screen->GetID() : 0; }
  // A mode with a result screen of its own keeps it for the returns to the
  // result; one that replaces the result information with it ends the race
  // on it. An unregistered screen (-1) changes nothing.
  void UseOwnResultScreen(int screen, bool replacesInfo);
  // The others' times are in: a result table that waited for them with its
  // drum shows them (single player).
  void HideResultWaitIndicator();
  IGSObject* GetResultScreen() const;
  // The racer at a place of the list UpdatePlaces sorts (0 first); null past it.
  IRaceModeRacer* GetRacerAtPlace(int index) const { return GetRacerOrNull(index); }
  float GetPlayerStuntPoints() const { return GetLocalRacerScore(); }
  // An event of several races goes on from the event's own screen, except
  // after a time challenge.
  bool IsEventContinue() const { return m_EventContinue; }
  // A network race that lost too many riders to go on.
  bool IsTooFewPlayers() const { return m_TooFewPlayers; }
  // The time left for the others in a network race, the allowance left in
  // the time challenge.
  float GetRemainingTime() const { return m_TimeLeftToForcedRaceFinish; }

  // ---- the replay bar (GameModeKelvoReplayMenu.cpp) ----
  // Single player, once the race is over: the replay bar comes up over the
  // track in place of the HUD, or goes when it is up.
  void ToggleReplayMenu();
  // The bar comes up whatever the race's state (the developer keys' playback).
  void OpenReplayMenu();
  // The race ends still recording: what the replay bar plays is that
  // recording, from its start, unless a playback already runs.
  void PlayBackRecordedRace();
  bool IsReplayMenuShown() const { return m_ReplayMenuShown; }
  void SetReplayMenuShown(bool shown) { m_ReplayMenuShown = shown; }
  bool IsReplaySpeedControlActive() const { return m_ReplaySpeedControl; }
  void SetReplaySpeedControlActive(bool active) { m_ReplaySpeedControl = active; }
  // Where the bar's way back leads: the race's result screen; -1 when none.
  int GetReturnScreenId() const;
  // The level's replay; null without one.
  IRaceReplay* GetRaceReplay() const { return GetReplay(); }
  // Model objects that roof the track over (tunnels, bridges) with the kind
  // of cover each gives; racers test whether one is above them.
  struct CoverObject {
    int id = 0;
    uint8_t kind = 0;
  };
  void AddCoverObject(IGSObject* object, uint8_t kind) {
    if (object) m_CoverObjects.push_back(CoverObject{object->GetID(), kind});
  }
  const std::vector<CoverObject>& GetCoverObjects() const { return m_CoverObjects; }

  // ---- clocks and state queries ----
  float GetRaceTime() const { return m_AccumulatedRaceTime; }
  virtual void AddRaceTime(float seconds) { m_AccumulatedRaceTime += seconds; }
  float GetFinishTime() const { return m_RaceFinishTime; }
  float GetRaceStartTime() const { return m_RaceStartTime; }
  float GetRaceDuration() const { return m_RaceEndTime - m_RaceStartTime; }
  float GetRaceStep() const { return m_RaceStep; }
  bool IsBeforeStart() const { return m_RaceState >= 0 && m_RaceState <= 4; }
  bool IsCountingDown() const { return m_RaceState >= 2 && m_RaceState <= 4; }
  bool IsInFinalCountdown() const { return m_RaceState == 3 || m_RaceState == 4; }
  bool IsRacing() const { return m_RaceState == 5 || m_RaceState == 6; }
  bool IsFinishing() const { return m_RaceState == 6; }
  // The names the HUD asks by.
  bool IsRaceRunning() const { return IsRacing(); }
  bool IsStartPending() const { return IsInFinalCountdown(); }
  bool IsLeaderFinished() const { return IsFinishing(); }
  bool IsRaceFinished() const { return m_RaceState == 7; }
  int GetLoopsToFinish() const { return m_LoopsToFinish; }
  int GetGameModeType() const override { return m_GameModeType; }
  bool IsSpectating() const { return m_Spectating; }
  // ---- the race as its cameras see it ----
  bool IsPreparingRace() const override { return m_RaceState == race_mode::kPreparing; }
  bool IsFirstPersonForced() const override { return m_ForceFPP; }
  bool IsSpectatingOthers() const override { return m_Spectating; }
  void SetCinematicFlag(bool on) override { m_Cinematic = on; }
  void HideHUDInfo() override;
  virtual float GetRaceTimeLimit() const { return 600.0f; }
  virtual bool IsEliminated(IRaceModeRacer* racer) const { return (void)racer, false; }
  virtual int GetEliminatedCount() const { return 0; }
  virtual int GetGateCount() const { return -1; }
  // The arena's number of targets; -1 outside the arena modes.
  int GetTargetCount() const { return GetGateCount(); }
  virtual void OnArenaGatePassed(IRaceModeRacer* racer, IGSObject* gate) { (void)racer, (void)gate; }
  // Whether the racer is a recorded ghost rather than a rider (the time
  // attack drives one).
  virtual bool IsGhostRacer(const IRaceModeRacer* racer) const { return (void)racer, false; }
  // The race as the track sensors see it.
  ITrackRaceMode* GetTrackRaceMode() { return &m_TrackLink; }
  virtual void OnGateCollected() {}
  virtual void OnRacerPathEvent(IRaceModeRacer* racer, IGSObject* pathPoint) { (void)racer, (void)pathPoint; }
  // A racer's respawn request was taken (resets to its last place are not
  // reported); the plain race has nothing to add.
  virtual void OnRacerRespawnRequest(IRaceModeRacer* racer, int reason) { (void)racer, (void)reason; }
  // A racer's respawn is done; `flag` is false for a reset to the start.
  virtual void OnRacerRespawn(IRaceModeRacer* racer, bool flag);
  // Counts a network player's respawn as its owner announces it, on the
  // owner and on every other machine: the standings then agree.
  void CountRacerRespawn(IRaceModeRacer* racer);
  virtual void OnRacerDied(IRaceModeRacer* racer) { (void)racer; }
  void OnCameraTargetChanged(IGSObject* car) override { (void)car; }
  virtual float GetRacerModeScore(IRaceModeRacer* racer) const { return (void)racer, 0.0f; }
  virtual std::string GetMapName() const { return std::string(); }
  // The race definition's name (the statistics map) and its mode byte.
  std::string GetStatisticsMapName() const;
  int GetStatisticsModeByte() const;
  bool IsRaceFinishForced() const { return m_ForcedFinish; }
  bool IsRestarted() const { return m_Restarted; }
  bool IsCountdownStarted() const { return m_CountdownStarted; }
  // The first race of a tournament event (event points start from nothing).
  bool IsFirstEventRace() const;
  // The HUD timer's caption keys for a race and for replay playback.
  const std::string& GetRaceTimeCaption() const { return m_RaceTimeCaption; }
  const std::string& GetReplayTimeCaption() const { return m_ReplayTimeCaption; }
  void SetTimeCaptions(const std::string& race, const std::string& replay) {
    m_RaceTimeCaption = race;
    m_ReplayTimeCaption = replay;
  }

  // IKelvoRaceMode, and the race level modules' question for the same vehicle
  IControlObject* GetPlayerVehicle() const override;

  // ---- the single-player level module's questions (GameModeKelvoModuleLink.cpp) ----
  bool MayOpenIngameMenu() const override;
  bool HasGameModeResult() const override;
  bool IsInEndState() const override;
  void ClearEndState() override;
  void OnMissionFailed(const std::string& text, float delay) override;
  void SetPlayerVehicle(IGSObject* vehicle) override;
  void SetNetworkErrorCode(int code) override { m_NetworkErrorCode = code; }
  void EndNetworkRace(int reason) override { (void)reason; }
  void ClearOnlineFlag() override { m_OnlineFlag = false; }
  void ToggleVehiclesDebugDraw() override { m_VehiclesDebugDraw = !m_VehiclesDebugDraw; }

  // ---- network race (GameModeKelvoNet.cpp) ----
  void OnMessage() override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;
  void OnHostLeftGame(int ownerId) override;
  bool InitServer() override;
  void RemovePlayer(INetPlayer* player) override;
  void AnnouncePlayerJoined(INetPlayer* player) override;
  void UpdateLocalPlayer(INetPlayer* player) override;
  bool HasPreIntervalPassed() override;
  bool CheckTimeLimit() override;
  bool HasPostIntervalPassed() override;
  // A racer is ready once its player said so in the lobby.
  bool IsPlayerReady(INetPlayer* player) const override;
  void FinishGame() override;
  void BindLevelModule() override;
  int GetResultInfoScreenId() const override;
  void DelayedNetOwnerShowPawnCamera() override;
  void CheckPing();
  int GetPingProbingTimeLeft();
  bool IsPingProbingDone() const { return m_Probe.done; }
  uint32_t GetMaxPing() const { return m_Probe.highest; }
  void UpdateClientsList();
  // Server: kicks as away a player who stays unready through the server's
  // away time of race preparations.
  void KickPlayersNeverReady();
  void CheckClients();
  void EndPreparingWithoutHost();
  void StartLobbyCountdown();
  bool AreClientsReady();
  void RemoveDisconnectedRacers();
  // Tells the players why a game that lost its players before the start ends.
  void ShowNotEnoughPlayersDialog();
  static constexpr int kNotEnoughPlayersDialog = 63;
  static constexpr const char* kNotEnoughPlayersText = "&NotEnoughPlayers&";
  virtual bool IsLocalNetPlayerInLobby() const;
  // The local player's way into and out of the vehicle choice: a player
  // choosing closes it and waits (on the prepare screen before the start);
  // one waiting, racing or watching opens it and chooses.
  bool ShowSelectScreenForLocalPlayer() override;
  static constexpr const char* kSelectVehicleLayout = "MenuNetInGameSelectCar.xui";
  static constexpr const char* kPrepareRaceLayout = "MenuNetInGamePrepareRace.xui";
  virtual void SelectDefaultVehicle(INetPlayer* player);
  bool ChooseInLobby(INetPlayer* player, IRaceNetPlayer& record);
  void StartSpectating();
  void StopSpectating();
  // Every frame while spectating: the black screen follows the respawns of
  // the player watched.
  void UpdateSpectatorBlackScreen();
  bool CanSpectate() const;
  void SetRoundOverRequested() { m_RoundOverRequested = true; }
  bool IsLevelChangeStarted() const { return m_LevelChangeStarted; }
  bool IsNextLevelAllowed() const { return m_NextLevelAllowed; }
  // The network pause menu asked for the next map.
  void RequestNextLevel() { m_NextLevelRequested = true; }
  bool IsNextLevelRequested() const { return m_NextLevelRequested; }
  // The name the race's leaderboards go by; empty where there is none.
  virtual std::string GetLeaderboardTrackName() const { return std::string(); }
  const std::vector<race_mode::ClientRecord>& GetClientList() const { return m_ClientList; }
  // The network record of a racer, of the local player, and a racer's owner.
  IRaceNetPlayer* GetNetRecord(const IRaceModeRacer* racer) const;
  static IRaceNetPlayer* GetLocalNetRecord();
  static int OwnerOfRecord(const IRaceNetPlayer* record);
  // A racer's network owner id; racers without a network player rank last.
  static int OwnerOfRacer(const IRaceModeRacer* racer, const GameModeKelvo* mode);
  IRaceModeRacer* FindRacerOfOwner(int ownerId) const;
  // Opens a message of this mode; false when it cannot go out.
  bool OpenRaceMessage(int type) const;

  // ---- registered fields ----
  uint8_t m_ReplicatedRaceState = 0;
  float m_AccumulatedRaceTime = 0.0f;
  float m_RaceStartTime = 0.0f;
  float m_RaceFinishTime = 0.0f;
  float m_RaceEndTime = 0.0f;
  int m_LoopsToFinish = 3;
  int m_ReplicatedPingProbingTimeLeft = 0;
  uint64_t m_ReplicatedMaplistFlags = 0;

 protected:
  std::vector<CoverObject> m_CoverObjects;
  // The race definition being played, or null.
  IModuleRaceInfo* GetSelectedRace() const;
  IRaceModeRaceInfo* GetSelectedRaceDetails() const;
  IRaceStatistics* GetStatistics() const;
  IRaceReplay* GetReplay() const;
  IGSObject* FindOrCreate(const std::string& className);
  // The HUD's tutorial window; null without a HUD that has one.
  HUDKelvoTutorial* GetTutorialWindow() const;
  void ScheduleMethod(const char* name, float seconds) { CallScriptMethodIn(name, seconds); }
  void CallScriptMethodEvery(const char* name, float seconds) {
    if (const CRTTIVoidMethod* method = FindMethod(name)) CallMethodEvery(method, seconds, seconds);
  }
  void StopMethod(const char* name) { CancelScriptMethod(name); }
  void PlayRaceSound(const char* name);
  void CollectZones();
  void UpdateDistanceStatistics();
  void ResetDistanceStatistics();
  void FlushDistanceStatistics();
  void WriteLocalRaceStatistics();
  void ReportRaceEntered();
  void CycleCameraTarget(bool next);
  // The replay actions 12 to 16; false for any other action.
  bool RunReplayAction(int action, float value);
  // Every frame while the bar is up: the held replay inputs pick the speed.
  void UpdateReplaySpeedControl();
  int GetReplayMenuScreenId() const;
  bool IsReplayMenuUp() const;
  bool RunDeveloperKey(int key);
  bool RunDeveloperSessionKey(int key);
  // F3 with F4 held: the rider animation test screen over the race, or back.
  void ToggleAnimationTestScreen();
  bool RunFeatKey(int key);
  bool RunReplayKey(int key);
  // Keys held and let go while the race camera shows its developer orbit.
  bool RunDebugViewKey(int key, bool pressed);
  void ToggleAIRacersFlag();
  void NotifyMutators(void (MutatorBase::*hook)());
  void RemovePlayerNameLabel(const IRaceModeRacer* racer);
  // The region sounds the final countdown found; `find` looks for them anew.
  IRaceRegionSounds* GetRegionSounds(bool find);
  // A network player whose racer may not join a race under way.
  static bool JoinsFromTheStartOnly(IGSObject* netPlayer);
  bool HasHudPopupLayout() const;
  // Each label's alpha target this frame, seen from `eye`.
  std::vector<float> NameLabelTargets(const vec3& eye, const IBaseCamera& camera, IRaceModeRacer* followed) const;

  RaceClasses m_RaceClasses = DefaultRaceClasses();
  bool m_RacerResourcesListed = false;
  int m_GameModeType = -1;
  int m_RaceState = race_mode::kIdle;
 public:
  // Every finisher takes the losing pose while it is set.
  bool m_LossFlag = false;
  // From a race's end until the next one starts preparing.
  bool IsRaceEnded() const { return m_RaceEnded; }
 protected:
  GameModeKelvoTrackLink m_TrackLink{*this};
  bool m_RaceEnded = false;
  bool m_Preparation = true;
  bool m_ResetPlayerDamage = false;
  bool m_Restarted = false;
  bool m_CountdownStarted = false;
  float m_CountdownDuration = 0.0f;
  bool m_InitialisedRace = false;
  bool m_ForcedFinish = false;
  bool m_Spectating = false;
  bool m_Paused = false;
  bool m_ExcludedFromBestTimes = false;
  // The race's entry has gone to the statistics (a joiner counts it at its
  // start, everyone else at the race's end); one race counts once.
  bool m_RaceEntryReported = false;
  bool m_FadePending = false;
  bool m_ResultsShown = false;
  bool m_CommentatorGetReady = false;
  bool m_AllFinishedCheck = false;
  bool m_BoostMadness = false;
  bool m_ForceFPP = false;
  // Set while the crash view plays its effects.
  bool m_Cinematic = false;
  bool m_RacerCollisions = true;
  bool m_RespawnsEnabled = true;
  bool m_DeveloperRespawns = false;
  bool m_RespawnSurface = false;
  bool m_RespawnOverride = false;
  bool m_VehiclesDebugDraw = false;
  int m_NetworkErrorCode = 0;
  bool m_OnlineFlag = false;
  std::vector<MutatorBase*> m_Mutators;
  IRaceModeRacer* m_LocalRacer = nullptr;
  IRaceModeRacer* m_ViewedRacer = nullptr;
  // The viewed racer's car, cast once each time the camera changes racer.
  mutable const IRaceModeRacer* m_ViewedCastRacer = nullptr;
  mutable RaceCar* m_ViewedCastCar = nullptr;
  // The module and its HUD manager, cast once each time either changes.
  mutable const ILevel* m_HudLevel = nullptr;
  mutable const BrimelModule* m_HudModule = nullptr;
  mutable IGSObject* m_HudObject = nullptr;
  mutable HUDManagerKelvo* m_Hud = nullptr;
  // The selected race's unranked mark, read again only when the race changes.
  mutable const IModuleRaceInfo* m_UnrankedCastRace = nullptr;
  mutable bool m_UnrankedRace = false;
  std::vector<IRaceModeRacer*> m_Racers;
  std::vector<IRaceModeRacer*> m_AllRacers;
  // Each racer's engine object and id, so racers the level took with it
  // are known without touching them.
  std::map<const IRaceModeRacer*, std::pair<IGSObject*, int>> m_RacerObjects;
  std::vector<std::pair<const IRaceModeRacer*, Spawner*>> m_RacerSpawners;
  std::vector<Spawner*> m_Spawners;
  std::vector<IGSObject*> m_ParkingSpots;
  std::vector<std::vector<IGSObject*>> m_Zones;
  int m_RoadMapId = 0;
  RespawnTuning m_Respawn;
  IRaceBoostFeatManager* m_FeatManager = nullptr;
  IGSObject* m_FeatManagerObject = nullptr;
  int m_FeatPointsTotal = 0;
  std::vector<FeatEvent> m_FeatQueue;
  std::vector<int> m_CommentatorFeats;
  bool m_FeatSoundScheduled = false;
  bool m_FeatQueueScheduled = false;
  float m_FeatTickAccumulator = 0.0f;
  float m_AchievementTickAccumulator = 0.0f;
  float m_UnscaledRaceTime = 0.0f;
  float m_LocalReplayTime = 0.0f;
  float m_RaceStep = 0.0f;
  // The physics clock at the last post-update (-1 while not measured; kept
  // whole, as it counts from the engine's start), the frame time physics has
  // not run yet, and this frame's correction of the race step.
  double m_LastPhysicsTime = -1.0;
  float m_PhysicsLag = 0.0f;
  float m_PhysicsTimeDifference = 0.0f;
  IRacePathManager* m_PathManager = nullptr;
  IGSObject* m_PathManagerObject = nullptr;
  IRaceAIManager* m_AIManager = nullptr;
  IGSObject* m_AIManagerObject = nullptr;
  IGSObject* m_NoPressureManagerObject = nullptr;
  // Tutorial card and screen fade.
  std::vector<TutorialEntry> m_Tutorials;
  bool m_TutorialPause = false;
  bool m_FinalCountdownByFade = false;
  bool m_CardWasVisible = false;
  bool m_FadeFrozen = false;
  bool m_TimersFrozen = false;
  float m_ScreenFade = 1.0f;
  float m_FadeTimer = 0.0f;
  float m_SpectatingTimer = 0.0f;
  // The blue boost screen effect: its level, and -1 while it does not run.
  float m_BlueBoostLevel = 0.0f;
  float m_BlueBoostTime = -1.0f;
  float m_OrangeBoostLevel = 0.0f;
  float m_OrangeBoostTime = -1.0f;
  // The end-of-race countdown the simple race runs.
  bool m_ForcedRaceFinishCountdown = false;
  float m_TimeLeftToForcedRaceFinish = 60.0f;
  float m_ForcedRaceFinishLength = 60.0f;
  // Network race.
  struct PingProbe {
    int number = 0;
    uint32_t highest = 0;
    double lastProbeMs = 0.0;
    double startMs = 0.0;
    std::map<int, uint32_t> answers;
    double durationMs = 60000.0;
    bool done = false;
  } m_Probe;
  std::vector<race_mode::ClientRecord> m_ClientList;
  // The label effect's template (-1 none, 0 or less not loaded) and its labels.
  std::vector<int> m_PendingAchievements;
  IGSObject* m_RegionSoundsObject = nullptr;
  int m_RegionSoundsId = 0;
  // The experience manager the race start found; 0 when none.
  int m_ExperienceManagerId = 0;
  int m_NameLabelEffect = -1;
  std::vector<NameLabel> m_NameLabels;
  float m_NameLabelRange = 5000.0f;
  int m_SentCounts[4] = {-1, -1, -1, -1};
  // Seconds of preparation each player (by owner) has stayed unready, and
  // the game time of the last count.
  std::map<int, float> m_UnreadySeconds;
  float m_UnreadyCountedAt = -1.0f;
  bool m_DeferredStart = false;
  bool m_LevelChangeStarted = false;
  bool m_NextLevelAllowed = false;
  bool m_NextLevelRequested = false;
  bool m_RoundOverRequested = false;
  bool m_JoinPending = false;
  bool m_CheckClientsRunning = false;
  int m_LastLocalNetState = -1;
  float m_PreIntervalStart = -1.0f;
  float m_TimeLimitStart = -1.0f;
  // Distance statistics of the local racer.
  struct DistanceStats {
    int total = 0, air = 0, ground = 0, jump = 0;
    float time = 0.0f, airTime = 0.0f, lastSampleTime = 0.0f;
    vec3 lastPosition;
    bool respawning = false, wasInAir = false;
  } m_Distance;
  // What a save keeps of a race under way beyond the registered fields: the
  // state, the clocks and each racer's finish, place and score.
  struct SavedRacer {
    IGSObject* object = nullptr;
    float finishTime = 0.0f;
    int place = -1;
    bool finishedMark = false;
    bool timeSimulated = false;
    float score = 0.0f;
    int respawns = 0;
  };
  struct SavedRace {
    bool present = false;
    int state = race_mode::kIdle;
    float raceTime = 0.0f, unscaledTime = 0.0f, replayTime = 0.0f;
    float featTick = 0.0f, achievementTick = 0.0f;
    bool countdownStarted = false, preparation = true, forcedFinish = false;
    std::vector<SavedRacer> racers;
    // 0 for saves made before the laps were kept: the mode keeps its own.
    int loopsToFinish = 0;
  };
  void WriteSavedRace(FileChunk& chunk);
  static bool ReadSavedRace(FileChunk& chunk, SavedRace& race);
  // Puts a race saved running or finished back as it was; false for a race
  // saved before its start, which starts over.
  bool ResumeSavedRace(const SavedRace& race);
  SavedRace m_LoadedRace;
  bool m_ResumedFromSave = false;
  // The replay bar: up, its speed control taken over, and the held inputs.
  bool m_ReplayMenuShown = false;
  // The developer's playback waits paused under the bar, also when the bar
  // comes up frames later and presses play as it does.
  bool m_ReplayOpensPaused = false;
  bool m_ReplaySpeedControl = false;
  float m_ReplayDirection = 0.0f;
  float m_ReplayLeft = 0.0f;
  float m_ReplayRight = 0.0f;
  bool m_Failed = false;
  bool m_EventContinue = true;
  bool m_TooFewPlayers = false;
  bool m_SettingsSavedOnLeave = false;
  // By id: the menus may unload the screen before the race ends.
  int m_ResultScreenId = 0;
  int m_OwnResultScreenId = -1;
  std::string m_RaceTimeCaption = "&HUD_RACE_TIME&";
  std::string m_ReplayTimeCaption = "&HUD_REPLAY_TIME&";
};
