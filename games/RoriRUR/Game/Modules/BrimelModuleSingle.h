#pragma once
// The level module of a level played by one local player. On top of the
// framework's level module it keeps the level in memory to start it again
// (the level-start copy and the last quick save), lets movies be skipped,
// ends missions, opens the in-game menus, and carries the single-player
// services the level's objects reach through it: bullet time, the duel, the
// countdown timer, queued explosions, the human AI list and the aim helpers.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Placed/DuelProgress.h"
#include "games/RoriRUR/Game/Actors/AnimActor.h"
#include "games/RoriRUR/Game/Game/FreeSpaceCheck.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleSingleLinks.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "scripting/LevelScript/Action.h"

class IFadeWindowLink;
class IAutoAiming;

class BrimelModuleSingle : public BrimelModule,
                           public IGameModeModule,
                           public ICheckFreeSpaceOnHddCallback,
                           public ILevelStartMemoryState,
                           public ISpeechLevelModule,
                           public IDuelProgressListener {
 public:
  static constexpr int kClassId = 0x22136;
  static constexpr int kSaveChunkId = 1002;
  static constexpr const char* kSavePicture = "Out/save.tga";
  static constexpr const char* kDuelBell = "power_bell.wav";
  static constexpr const char* kSecretFoundSound = "WUQ2_SecretFound.ogg";
  static constexpr const char* kGameInEditorScript = "GameInEditor.scr";
  // Quick requests, by rank.
  static constexpr int kRequestNone = 0;
  static constexpr int kRequestQuickSave = 1;
  static constexpr int kRequestDuelSave = 2;
  static constexpr int kRequestAutoSave = 3;
  static constexpr int kRequestQuickLoad = 5;
  static constexpr int kRequestQuickLoadAfterFailure = 6;
  // The level state after the player's death or a failed mission.
  static constexpr int kStateFadeSceneAfterDeath = 5;
  // Duel states.
  static constexpr int kDuelStarted = 0;
  static constexpr int kDuelPreparing = 1;
  static constexpr int kDuelReady = 2;
  static constexpr int kDuelFired = 3;
  static constexpr int kDuelNone = 4;
  static constexpr int kRagdollRingSize = 20;
  static constexpr int kCrateRingSize = 400;

  static CRTTIGameScript<BrimelModuleSingle> s_RTTI;
  // The level stage a developer start runs (-1 none), and the game-wide
  // magic-ammunition switch the editor script sets.
  static int s_DebugStartIndex;
  static bool s_MagicAmmo;
  // Set by the in-game menu as it resumes the level; the next activation reads it.
  static bool s_ReturnFromInGameMenu;
  // What one level hands the next.
  static SgMemory s_CarryOverMemory;
  static void RegisterFields();

  BrimelModuleSingle();
  ~BrimelModuleSingle() override;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }

  // ---- life cycle.
  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void RegisterUiElements() override;
  void OnUIScreenPackageTaken() override;
  void UpdateFrame() override;
  // Moves the called transports (and their riders' views) each update.
  void UpdateTransports();
  void CreateGameModeObject() override;
  void GetResourcesUsed(std::vector<std::string>& list) override;
  void AddBulletTimeResources(std::vector<std::string>& list) const;
  virtual void PrecacheCommonEffects();
  virtual void ApplyPlayerVisibilityFlags() {}
  virtual void RefreshSecretsOnLevel();
  virtual void ResetSpawnPoints();
  virtual void ResetDialogs();
  virtual void ApplyLevelEntryTime();
  virtual void OnLevelStarted();
  virtual void StartDebugLevelAction();
  virtual void ReadGameInEditorScript();
  virtual void TakeLevelScreenshot();
  virtual void TakeLevelPreviewScreenshot();
  virtual bool IsBlackLoadingVisible() const;
  bool IsLoadingScreenClosed() const override { return (m_LoadingFlags & 1) != 0; }
  bool IsActiveAgain() const override { return IsActive(); }
  int GetLoadingFlags() const { return m_LoadingFlags; }
  // The objects of the module's level.
  std::vector<IGSObject*> GetObjectList() const { return GetObjects(); }
  double GetCreationTime() const { return m_CreationTime; }

  // ---- the player.
  virtual void SetPlayer(IGSObject* player);
  // Hands the light-visibility switch to the player, when it takes it.
  void ApplyLightVisibility();
  // By id: a load may replace the player's object.
  IGSObject* GetPlayer() const override;
  // Spawned AI copies that disappeared, first to be reused first.
  std::vector<IGSObject*>& GetReusePool() { return m_NewAIs; }
  // Whether someone plays the level: without anyone its clock stays stopped.
  virtual bool HasPlayer() const { return GetPlayer() != nullptr; }
  // How far the level lets its AIs see: a factor on their sight range and
  // a cap on it (1 and no cap unless the level changes them).
  float GetAISightMultiplier() const { return m_AISightMultiplier; }
  float GetAISightLimit() const { return m_AISightLimit; }
  // Remembers an object that reports itself as the player, then hands it to
  // the game mode; false without a game mode.
  virtual bool TellGameModeObject(IGSObject* object);
  virtual bool IsPlayerControllerActive() const;

  // ---- input.
  void HandleInputAction(int action, float value) override;
  bool OnInputKey(int key, bool pressed) override;
  virtual bool HandleDebugFunctionKey(int key, bool pressed);
  // The player's use key: the usable object before him within reach is used
  // the way it offers; false when nothing is there to use.
  virtual bool UseBeforePlayer();
  virtual bool IsDebugKeyAllowed(bool pressed) const;
  virtual void OnQuickLoadAction();
  virtual void OnQuickSaveAction();
  virtual void OnSkipMovieAction();
  virtual void OnMissionEndAction();
  virtual void OnMissionContinueAction();
  virtual void OnMissionRestartAction();

  // ---- in-game menus, logs, cheats and the yes/no dialog.
  virtual bool CanOpenIngameMenu(bool force) const;
  bool CanShowInGameMenu() const { return CanOpenIngameMenu(false); }
  bool ClearMenuRequest() override { return ClearMenuRequestEx(false); }
  virtual bool ClearMenuRequestEx(bool force);
  virtual void ApplyIngameMenuOnFrameEnd();
  virtual void ApplyForcedIngameMenuOnFrameEnd();
  virtual void ApplyLogs();
  virtual void ShowLogsMenuOnFrameEnd();
  void ApplyObjectives() override;
  // The objectives break menu ("MenuObjectives.xui").
  void ShowObjectivesMenu() override;
  // A story level stands still under its break menus.
  bool MayStopTimerForBreakMenu() const override { return true; }
  virtual void ApplyCheatMenu();
  virtual void ApplyActionsMenu();
  void ReturnFromMenu() override;
  void RestoreInGameUi() override;
  virtual void OpenYesNoDialog(IGSObject* dialog);
  virtual IGSObject* GetYesNoDialog() const { return m_YesNoDialog; }
  virtual bool IsYesNoDialogOpen() const { return m_YesNoDialogOpen; }
  virtual void OnYesFromYesNoDialog();
  virtual void OnNoFromYesNoDialog();
  virtual void OnEscFromYesNoDialog();

  // ---- restart, quick save and level-start memory.
  SgMemory* GetStartSaveMemory() override;
  // ILevelStartMemoryState: the restart point holds the player as saved.
  bool HoldsStateToRestore() const override { return !m_StartSaveMemory.IsEmpty(); }
  bool IsSinglePlayerModule() const override { return true; }
  void StartModule() override;
  void OnRestoreFailed(bool showMessage) override;
  virtual SgMemory& GetStartSaveBackup();
  virtual void RestoreStartSaveFromBackup();
  virtual void PerformQuickLoad();
  virtual void RestartLevelFromStart();
  virtual void SaveGame(int kind, bool levelStart, int value);
  virtual void PerformQuickSave();
  virtual void OnFreeSpaceChecked(bool enough);
  void OnCheckFreeSpaceOnHddResult(bool success, int32_t result) override;
  virtual void QuickLoadSaveOnFrameEnd();
  virtual void QuickSaveForDuel();
  void RequestQuickSave();
  void RequestAutoSave();
  // Whether an automatic save may be asked for now.
  bool CanAutoSave() const;
  void RequestQuickLoad();
  void RequestQuickLoadAfterFailure();
  virtual bool CanSave() const;
  virtual bool CanQuickSave() const;
  int GetQuickRequest() const { return m_QuickRequest; }
  bool IsRestarting() const { return m_Restarting != 0; }
  bool IsSaveAllowed() const { return m_SaveAllowed; }
  // The game is over while the mission's end stands (the race ended or the
  // player failed); closing it takes the end screen and its state away.
  bool IsGameOver() const { return IsMissionEndScreenVisible(); }
  void CloseGameOver() {
    HideMissionEnd();
    ClearGameModeEndState();
  }
  // Before a save the player makes from the save screen: the bit the loaded
  // level reads to resume is set as the module's own save of the game sets it.
  void PrepareMenuSave() { m_SaveAllowed = IsHudLayerShown(1); }
  IGSObject* GetGamePlayAnalyzer() const { return m_GamePlayAnalyzer; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  // ---- movies, mission end and leaving the level.
  virtual void BeginSkippableMovie(IGSObject* movie);
  virtual void SkipMovieInfoShow();
  virtual void HideSkipMovieInfo();
  virtual void RequestMovieSkip();
  virtual void OnSkipMovieFadeOutEnd();
  virtual void EndSkippableMovie();
  virtual bool IsSkippableMoviePlaying() const { return m_SkippableMovie != nullptr; }
  virtual bool IsMovieSkipRequested() const { return m_SkipRequested; }
  // Skipping then neither fades nor stops rendering.
  void SetNoFadeOnSkip(bool on) { m_NoFadeOnSkip = on; }
  virtual void LeaveMovieSkipMode(bool keepMuted);
  virtual void SetMovieSkipMode(bool on);
  // The fade module's movie window; null without the module.
  virtual IFadeWindowLink* GetSkipFadeScreen() const;
  virtual void StopMovieBoundObjects();
  virtual void ClearMovieBoundObjects() { m_MovieBoundObjects.clear(); }
  virtual void AddMovieBoundObject(IGSObject* object);
  void OnMovieEnded(void* movie) override;
  void OnMovieFadeIn() override;
  void OnMovieFadeOut() override;
  bool SetTimeSpeedUp(float factor) override;
  void SetControllersFlag(bool flag) override;
  void SetLevelState(const char* name) override;
  void RunLevelStateAction() override;
  void OnFadeToBlackDone() override;
  bool IsFading() const override;
  virtual void ApplyLevelMenuDelay();
  virtual void ResetTimeSpeed();
  virtual bool IsGameplayBlocked() const;
  // The level's input block keeps input from the player's beings.
  bool IsInputAllowed() const override { return !IsInputBlocked(); }
  virtual bool HasGameModeResult() const;
  virtual void ClearGameModeEndState();
  virtual std::string GetMissionEndText() const { return m_MissionEndText; }
  virtual void ShowMissionEnd(const std::string& title, const std::string& text);
  virtual void HideMissionEnd();
  virtual bool IsMissionEndScreenVisible() const;
  virtual bool IsHintScreenVisible() const;
  virtual bool IsMovieBackgroundBusy() const;
  virtual void OnPlayerDied();
  virtual void OnMissionFailed(const std::string& text);
  virtual void OnMissionSuccess(const std::string& text, float delay);
  virtual void OnLevelFinishedHandler();

  // IGameModeModule: the mode's outcomes come to the mission-end handling.
  void SetGameMode(GameMode* mode) override { m_BoundGameMode = mode; }
  GameMode* GetGameMode() const override { return m_BoundGameMode; }
  Pawn* GetModulePlayerPawn() const override;
  bool RunEndOfLevel() override;
  void OnPlayerDeath() override { OnPlayerDied(); }
  void OnLevelFailed(const std::wstring& text, float delay) override;
  void OnLevelCompleted(const std::wstring& text, float delay) override;
  void OnLevelFinished(IGSObject* player, float time) override;
  void ResumeLevel() override { HideMissionEnd(); }
  virtual void CallMissionFailedHumanKilled();
  virtual void FreezeForMissionEnd();
  virtual void DisableTimeHandlers();
  virtual void CallTimerStop();
  virtual void DelayedMenuLevelFinishedActivate();
  virtual void DelayedMissionContinue();
  virtual void DelayedOnMissionEndMute();
  virtual void StopMissionEndMute();
  virtual void LevelEnd();
  bool LeadsToNextLevel() const;
  void CallAfterHudFade(const CRTTIVoidMethod* method, float seconds);
  IModuleHudLayers* HudLayers() const;
  void FadeHudLayerThen(int layer, float seconds, const CRTTIVoidMethod* done);
  virtual void LevelEndFade();
  void LevelBreak() override;
  virtual void LevelBreakQuickLoadWarning();
  virtual void DelayedLevelBreak();
  virtual void DelayedLevelBreakQuickLoadWarning();
  virtual void SaveMidLevelState();
  virtual bool RestoreMidLevelState();
  void ReinitBarriers();
  static constexpr float kCarriedPlayerMinHealth = 0.1f;
  bool IsLevelRunning() const { return m_LevelRunning; }
  int GetMenuReason() const { return m_MenuReason; }
  int GetMissionEndBits() const { return m_MissionEndBits; }

  // ---- gameplay services.
  IGSObject* GetBulletTime() const override { return m_BulletTime; }
  void StartBulletTime() override;
  bool IsBulletTimeChanged() const override;
  void StopBulletTime() override;
  void CancelBulletTime() override;
  float GetBulletTimeFactor() const override;
  float GetBulletTimeScale() const override;
  float GetBulletTimeLeft() const override;
  // Steps the slow motion once a frame while it runs: nothing else does in a
  // race. An inactive module steps no frames, so the menu holds it still.
  void StepBulletTime();
  void StartDuel() override;
  virtual void StartDuelWith(IGSObject* starter);
  void PrepareDuel() override;
  void StartDuelSequence() override;
  void FireDuel() override;
  void EndDuel() override;
  void RingDuelBell() override;
  virtual void OnDuelPrepareFade();
  virtual void OnDuelFadeOutEnd();
  virtual void OnDuelFadeInEnd();
  virtual void OnDuelTimer();
  virtual void DuelDelayedSGUpdate();
  bool IsNoDuel() const override { return m_DuelState == kDuelNone; }
  bool IsDuelActive() const override { return m_DuelState != kDuelNone && m_DuelState >= 0; }
  bool IsDuelPreparing() const override { return IsDuelActive() && m_DuelState > kDuelStarted; }
  bool IsDuelReady() const override { return IsDuelActive() && m_DuelState > kDuelPreparing; }
  bool IsDuelFired() const override { return IsDuelActive() && m_DuelState > kDuelReady; }
  virtual float GetDuelTimeLeft() const;
  float GetDuelStartTime() const { return m_DuelStartTime; }
  virtual void CheckLoadDuelChallengeMode();
  virtual void CheckInitDuelChallengeMode();
  virtual std::vector<std::string> GetDuelChallengeObjects() const;
  int GetDuelState() const { return m_DuelState; }
  void SetDuelFadeTime(float seconds) { m_DuelFadeTime = seconds; }
  IGSObject* GetActiveDuel() const override { return IsDuelActive() ? m_DuelProgress.GetDuel() : nullptr; }
  const DuelProgress& GetDuelProgress() const { return m_DuelProgress; }
  // What the duel in progress tells the module of its steps.
  void OnDuelProgressStarted() override;
  void OnDuelProgressStopped() override;
  void OnDuelProgressPlaced() override;
  void OnDuelProgressDrawn() override;
  void OnDuelProgressRunning() override;
  void RunDuelFadeIn() override;
  // Once a frame while a duel action's duel is on: its steps, its clock and
  // its end when the time is up or no gunman stands.
  void UpdateDuel();
  void ScheduleDuelStart();
  void NoteDuelStep(const char* step, const std::string& more = std::string()) const;
  virtual void QueueDestroyableExplosion(IGSObject* object);
  virtual void RunQueuedExplosions();
  virtual void CollectHumanAIs();
  virtual void AddHumanAI(IGSObject* ai);
  virtual void RemoveHumanAI(IGSObject* ai);
  virtual void ClearHumanAIs() { m_HumanAIs.clear(); }
  virtual int GetHumanAICount() const { return static_cast<int>(m_HumanAIs.size()); }
  // The human AI under the crosshair: `underCrosshair` is what the player's
  // trigger interface names within the aim range (null for none).
  virtual IGSObject* GetAimedHumanAI(IGSObject* underCrosshair);
  static float GetHealthPercent(IGSObject* object);
  virtual void RefreshHumanAISight() {}
  virtual void SetLassoTarget(IGSObject* target) override;
  IGSObject* GetLassoTarget() const { return m_LassoTarget; }
  virtual void DelayedSGUpdate();
  virtual void AddUniqueListedObject(IGSObject* object);
  virtual void RemoveListedObject(IGSObject* object);
  virtual void ResetListedObjects();
  const std::vector<IGSObject*>& GetListedObjects() const { return m_ListedObjects; }
  // The level's stairs volumes, listed when the module was created.
  const std::vector<IGSObject*>& GetStairsBoxes() const { return m_StairsBoxes; }
  virtual void ReinitSoundEmitters();
  virtual void RemoveFlyingBullets();
  virtual void StartAbandonQuestAction() { RunActionChain(m_QuestAbandonAction); }
  virtual void SetQuestText(const std::string& text) { m_QuestText = text; }
  const std::string& GetQuestText() const { return m_QuestText; }
  virtual void RunCountdownFinishedActions() { RunActionChain(cOnFinishCountdownTimer); }
  IGSObject* GetCountdownTimer() const { return m_CountdownTimer; }
  // Bosses the HUD follows; each listed once. Kept by id: a boss may be
  // deleted while listed, and the list then skips it.
  virtual void AddBoss(IGSObject* boss);
  virtual void RemoveBoss(IGSObject* boss);
  virtual void ClearBosses() { m_BossIds.clear(); }
  std::vector<IGSObject*> GetBosses() const;
  virtual bool WasRecentlyLoaded() const;
  virtual IGSObject* GetDialogCharacter(IGSObject* character);
  virtual std::string SpawnObjectByClassName(const char* className, const char* mesh);
  virtual void SpawnObject(const char* className, const char* mesh);
  virtual void SpawnRagdollTest();
  virtual void SpawnTestCrate();
  virtual void PlaceInFrontOfCamera(IGSObject* object, float forward, float up);
  virtual vec3 GetCameraPosition() const;
  virtual vec3 GetCameraBackward() const;
  virtual vec3 GetCameraUp() const;
  virtual vec3 GetCameraLeft() const;
  virtual void StartPhysicsMovieRecording();
  virtual void PlayPhysicsMovie();

  // ---- dialogs and speech (BrimelModuleSingleDialogs.cpp).
  // ISpeechLevelModule: speakers show their subtitles on the module's
  // subtitle lines; a skipped cut-scene silences them.
  void ShowSubtitle(const char* text, bool centred) override;
  void HideSubtitle() override;
  // Whether the speakers' line shown last asked to sit mid-screen.
  bool AreSubtitlesCentred() const { return m_SubtitlesCentred; }
  bool SuppressesSpeech() const override { return IsMovieSkipRequested(); }
  ISpeechDialog* GetCurrentDialog() override;
  // Every dialog of the level loads its speakers' speech.
  virtual void PrepareDialogs();
  virtual bool IsMissionOver() const;
  virtual bool IsOverlayScreenVisible() const;
  // The level script ends the mission: once only; the playing dialog
  // stops and the end screen shows the comment after the fade time.
  virtual void MissionSucceeded(const std::string& comment, float fadeTime);
  virtual void MissionFailed(const std::string& comment, float fadeTime);
  virtual void ShowScriptedMissionEnd();
  // What the camera keeps tracking at the mission end.
  virtual void SetMissionEndCameraTarget(IGSObject* target, const std::string& element);
  IGSObject* GetMissionEndCameraTarget() const { return m_MissionEndCameraTarget.Get(); }
  const std::string& GetMissionEndCameraElement() const { return m_MissionEndCameraElement; }

  // ---- auto-aiming binders.
  class AutoAimingBinder;
  virtual void CreateAutoAimingBinders();
  virtual void DeleteAutoAimingBinders();
  const std::vector<AutoAimingBinder*>& GetOwnedAutoAimingBinders() const { return m_Binders; }

  // ---- registered fields.
  bool bUseLevelLightsForPlayerVisibility = false;
  bool bSunLightInfluenceAIPerception = true;
  bool bFinalLevel = false;
  qrv::string sLevelName;
  int nLockerItemsChance = 50;
  std::vector<GameObject*> aLevelStages;
  ActionList aOnF1, aOnF2, aOnF3, aOnF4, aOnF5, aOnF6, aOnF7, aOnF8, aOnF9, aOnF10, aOnF11, aOnF12;
  ActionList aOnPlayerTransportedOutOfMission;
  int nMaxDestroyableExplosionsPerFrame = 8;
  ActionList cOnFinishCountdownTimer;
  bool bUseLevelVisBarriersForPlayerVisibility = false;
  bool bTrainingLevel = false;
  bool m_ShowGatlingHint = true;
  bool m_ShowBowHint = true;
  ActionList m_QuestAbandonAction;

 protected:
  float m_AISightMultiplier = 1.0f;
  float m_AISightLimit = std::numeric_limits<float>::max();
  // Every object of the class that the level start puts back.
  void ResetLevelObjects(const char* className);
  struct PendingSave {
    std::string name;
    SgMemory* memory = nullptr;
    std::wstring description;
    ILevel* level = nullptr;
    bool levelStart = false;
    int value = 0;
    uint32_t tick = 0;
  };
  void RefreshStartSaveBackup();
  bool CanQuickRequest(int request) const;
  void StoreQuickRequest(int request);
  void DeleteSavePictures(const std::string& name);
  std::string NextQuickSaveName() const;
  // The autosave of the level's campaign kind, the one the story screen
  // continues from.
  std::string AutoSaveName() const;
  void WaitForHostReady(uint32_t startTick);
  // The engine's output buffer while a save is taken.
  static void SetOutBufferEnabled(bool enabled);
  void ShowPause(int reason);
  void HidePause();
  bool InitInfoMaySave() const;
  bool IsHudLayerShown(int layer) const;
  IModuleSingleGameMode* SingleGameMode() const;
  IModulePlayerPawn* PlayerPawn() const;
  void PostLoadOperatedCannon();
  IModuleMenuHost* MainMenuHost() const;
  bool IsMainMenuBusy() const;
  void RunFunctionKeyActions(int index);
  void ApplyDelayedLevelBreak(int reason);
  void SaveListRefs(ISaveFile* file, const std::vector<IGSObject*>& objects);
  std::vector<IGSObject*> LoadListRefs(ISaveFile* file);

  // Save and restart state.
  SgMemory m_StartSaveMemory;
  SgMemory m_StartSaveBackup;
  bool m_StartSaveBackupStale = false;
  PendingSave m_PendingSave;
  int m_QuickRequest = kRequestNone;
  uint8_t m_Restarting = 0;
  bool m_SaveAllowed = true;
  bool m_LoadFailed = false;
  float m_LastLoadTime = -1.0f;
  // The game time at which a save was last loaded into this level.
  double m_LoadGameTime = -1.0;
  bool m_ModuleFlag = false;
  bool m_ModuleFlagBit = false;

  // Movies and mission end.
  IGSObject* m_SkippableMovie = nullptr;
  bool m_SkipRequested = false;
  bool m_SecondMovieBit = false;
  bool m_NoFadeOnSkip = false;
  std::vector<IGSObject*> m_MovieBoundObjects;
  bool m_LevelRunning = false;
  bool m_MovieRunning = false;
  std::string m_MissionEndText;
  // Bit 0: the level description has a success text; bit 1: the mission-end action is done.
  static constexpr int kMissionEndSuccessText = 1;
  int m_MissionEndBits = 0;
  int m_MenuReason = 0;
  bool m_ScriptedMissionOver = false;
  bool m_ScriptedMissionSuccess = false;
  // By id: the target may go before the mission ends.
  LiveObjectRef<IGSObject> m_MissionEndCameraTarget;
  std::string m_MissionEndCameraElement;
  IGSObject* m_YesNoDialog = nullptr;
  bool m_YesNoDialogOpen = false;
  bool m_SubtitlesCentred = false;
  bool m_TimerStopOnDialog = true;
  bool m_ReturnFromMenu = false;
  int m_BlackLoadingScreen = -1;
  uint32_t m_ActivationTick = 0;
  float m_MenuDelay = 1.0f;

  // Gameplay services.
  int m_PlayerId = 0;
  IGSObject* m_AuxActor = nullptr;
  IGSObject* m_BulletTime = nullptr;
  IGSObject* m_CountdownTimer = nullptr;
  std::vector<int> m_BossIds;
  IGSObject* m_TransportSystem = nullptr;
  IGSObject* m_TeamScreamManager = nullptr;
  IGSObject* m_GamePlayAnalyzer = nullptr;
  IGSObject* m_LassoHint = nullptr;
  bool m_BulletTimeFlag = false;
  int m_DuelState = kDuelNone;
  IGSObject* m_DuelStarter = nullptr;
  float m_DuelFadeTime = 0.0f;
  // The current music of the save being loaded, set again once every object has loaded.
  IGSObject* m_LoadedCurrentMusic = nullptr;
  float m_DuelTimeLeft = 0.0f;
  // When the duel standing ready runs by its own timer; 0 before one is set.
  float m_DuelStartTime = 0.0f;
  bool m_DuelChallenge = false;
  // The duel a duel action started; its start delay and length draw from
  // a stream of their own, so a duel moves no rider of the race.
  DuelProgress m_DuelProgress;
  RandomStream m_DuelRandom{0x5D0E1ull};
  bool m_DuelFadeInPending = false;
  std::vector<IGSObject*> m_ExplosionQueue;
  std::vector<IGSObject*> m_HumanAIs;
  IGSObject* m_AimedHumanAI = nullptr;
  double m_AimedTime = 0.0;
  float m_AimHoldTime = 0.75f;
  float m_AimRange = 4000.0f;
  std::vector<IGSObject*> m_DialogCharacters;
  IGSObject* m_LassoTarget = nullptr;
  double m_LassoChangeTime = 0.0;
  bool m_LassoTimeSet = false;
  std::vector<IGSObject*> m_ListedObjects;
  std::vector<IGSObject*> m_AppearingObjects;
  std::vector<IGSObject*> m_StairsBoxes;
  std::vector<IGSObject*> m_FakeTargets;
  std::vector<IGSObject*> m_NewAIs;
  std::string m_QuestText;
  std::vector<IGSObject*> m_RagdollRing;
  std::vector<IGSObject*> m_CrateRing;
  int m_RagdollNext = 0;
  int m_CrateNext = 0;
  static constexpr const char* kPhysicsMovieFile = "test.pmf";
  IGSObject* m_PhysicsMovie = nullptr;
  float m_PhysicsMovieStrength = 8000000.0f;
  double m_CreationTime = 0.0;
  int m_LoadingFlags = 3;
  std::vector<AutoAimingBinder*> m_Binders;
  GameMode* m_BoundGameMode = nullptr;
};
