#pragma once
// The game module of a loaded level: the engine creates one per level by the
// class name the level file names, and it lives as long as the level. Besides
// choosing and owning the race's game mode it carries the framework's level
// services: weather, footstep sounds, objectives, tips and hints, in-game
// menus, movies and fades, effect slots, its save chunk and its precache list.
// Managers of later areas (cameras, HUD, nature, ambient sounds, objectives,
// missiles, weapon parameters) are created or found by class name; every use
// tests them for null.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "games/RoriRUR/Game/Input/InputActions.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Levels/LevelContentInfo.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Modules/FirePoseTable.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Modules/ModuleHints.h"
#include "games/RoriRUR/Game/Modules/ModuleMovieLinks.h"
#include "games/RoriRUR/Game/Modules/ModulePlayerPosition.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/Objectives/ObjectiveLocations.h"
#include "games/RoriRUR/Game/Sound/AudioEffects.h"
#include "games/RoriRUR/Game/Weapons/WpnParam.h"

class IFadeWindowLink;
class IUIData;
class Camera;
class ControlObject;
class IModuleMusic;
class IModuleTimeAndWeather;

// A player that reacts when a scripted dialog's line starts.
class IPlayerDialogListener {
 public:
  virtual ~IPlayerDialogListener() = default;
  virtual void OnDialogLine(IGSObject* dialog) = 0;
};

enum class ELevelDebrisFX : int { NONE = 0, FOREST = 1, MEDITERRENIAN = 2, DESERT = 3, MOUNTAINS = 4 };

class BrimelModule : public Level,
                     public IInputTarget,
                     public IBrimelGameModule,
                     public IModuleMapObject,
                     public IModuleCaptureView,
                     public IModuleHints,
                     public IModulePlayerPosition,
                     public IObjectivesManagerOwner,
                     public IObjectivesManagerLevel,
                     public IWpnParamModule,
                     public IPawnLevelModule,
                     public IScriptSoundFilterModule,
                     public IMovieBackgroundLevel,
                     public IAudioLevelServices,
                     public IModuleWaterVolumes {
 public:
  static constexpr int kClassId = 0x22135;
  static constexpr int kSaveChunkId = 1001;
  static constexpr int kHudSlotCount = 123;
  static constexpr int kEffectSlotCount = 5;
  static constexpr int kSurfaceCount = 20;
  static constexpr int kStepKinds = 3;
  static constexpr int kStepEntries = kSurfaceCount * kStepKinds;
  // Level states of the movie and fade machine.
  static constexpr int kStateNone = -1;
  static constexpr int kStatePrepareToMission = 0;
  static constexpr int kStateFadeScene = 1;
  static constexpr int kStateIdle = 2;
  static constexpr int kStateMovie = 3;
  static constexpr const char* kPrecachedSoundsList = "Data/Sounds/PrecachedSounds.ini";
  static constexpr const char* kAlarmMusicFile = "Data/Music/g_ai_alarmed_loop.ogg";

  static CRTTIGameScript<BrimelModule> s_RTTI;
  static void RegisterFields();

  BrimelModule();
  ~BrimelModule() override;

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }

  // ---- creation, frame, activation, destruction.
  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnCreateEditor() override;
  void OnFrame() override;
  void OnPostUpdate() override;
  void OnPrecache() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void InitUI() override;
  void RegisterUiElements() override;
  void OnUIScreenPackageTaken() override;
  virtual void UpdateFrame();
  virtual void UpdateListenerPosition();
  void ClaimSoundState();
  // Where the level's sounds are heard from this frame.
  const vec3& GetListenerPosition() const { return m_ListenerPosition; }
  vec3 GetSoundListenerPosition() const override { return m_ListenerPosition; }
  virtual bool IsActive() const { return m_Active; }
  virtual bool IsActiveAgain() const { return m_Active; }
  virtual void CreateFXDefsManager();
  virtual void DeleteFXDefsManager();
  virtual void CreateCamerasManager();
  virtual void CreateHUDManager();
  void CreateAlarmMusic();
  virtual void CreateForceFeedbackManager();
  virtual void CreateNature();
  virtual void CreateAmbientSoundManager();
  // The level's ambient sounds by their names in its ambient script; nothing
  // happens without a manager. An empty name stops every ambient track.
  void StartAmbientSound(const std::string& id);
  void StopAmbientSound(const std::string& id);
  void ToggleAmbientSound(const std::string& id);
  IGSObject* GetAmbientSoundManager() const { return m_AmbientSoundManager; }
  // The game information the level was loaded from, or null.
  IGSObject* GetInitInfo() const { return m_InitInfo; }
  virtual void CreateMissilesManager();
  virtual IGSObject* GetFXDefsManager() const { return m_FXDefsManager; }
  virtual IGSObject* GetLogsManager() const { return m_LogsManager; }
  virtual IGSObject* GetCamerasManager() const { return m_CamerasManager; }
  IGSObject* GetForceFeedbackManager() const { return m_ForceFeedbackManager; }
  IGSObject* GetHUDManager() const { return m_HUDManager; }
  // The game's current music while it lives (a "Music"), else null.
  static IModuleMusic* GetCurrentMusic();
  // Whether the object manager still holds the object (never read through it).
  static bool IsLiveObject(const IGSObject* object);
  // The level's time-and-weather controller, or null.
  IModuleTimeAndWeather* GetTimeAndWeather() const;
  // The time of day (0..1) of a start daytime of a level description or entry.
  static float TimeOfDayFromDaytime(float daytime);
  void SetLevelTimeOfDay(float timeOfDay, float weather);
  virtual IGSObject* GetMissilesManager() const { return m_MissilesManager; }
  // The level's nature; found again when a load replaced the one the module made.
  virtual IGSObject* GetNature() const;
  virtual void SetLogsManager(IGSObject* manager) { m_LogsManager = manager; }
  virtual void NetLevelLoaded();
  virtual void DelayedRainSoundInit() {}
  virtual void CallRegisterKeyRequest();
  virtual void ReapplyEngineState();
  void PublishRunningLevel();
  void WithdrawRunningLevel();

  // ---- the game mode.
  virtual void CreateGameModeObject() { InitGameModeObject(); }
  virtual void InitGameModeObject();
  virtual void DestroyGameModeObject();
  // Set and cleared by the game mode itself when it binds to its module.
  void SetCurrentGameMode(IGSObject* mode);
  IGSObject* GetCurrentGameMode() const { return m_GameMode; }
  virtual bool AskGameMode(int value);
  virtual bool TellGameMode(int value);
  virtual void ForwardToGameModeAndCameras(int value);
  virtual void CamerasManagerHookA();
  virtual void CamerasManagerHookB();
  virtual void CamerasManagerHookC();
  virtual void CamerasManagerHookD(int value);

  // ---- weather and sounds.
  virtual void EnableRandomLightnings(bool on);
  virtual void RandomLightning();
  virtual void StartLightning(float duration, float thunderDelay, float preDelay);
  virtual void StartLightningCapped(float duration, float thunderDelay);
  virtual void SchedulePreLightning(float until);
  virtual void ExecPreLightning();
  virtual void ExecLightning();
  virtual void Flash(float duration);
  virtual void LightningFlashOn();
  virtual void DisableLightningFlash();
  virtual void ShowLightningFlash();
  virtual void DisableLightningFlashEffect();
  virtual void ActivateThunder();
  virtual void DeactivateThunder();
  virtual void DeactivateLighting();
  virtual qrv::string GetRandomThunderSound();
  virtual bool IsLightningActive() const { return m_LightningActive; }
  virtual void SetLightningActive(bool on) { m_LightningActive = on; }
  virtual bool IsThunderActive() const { return m_ThunderActive; }
  virtual void SetThunderActive(bool on) { m_ThunderActive = on; }
  virtual void CreateLightningLight();
  virtual void ReadSunColor();
  virtual void DisableFog();
  virtual void RestoreFog();
  virtual void CountStepSounds();
  virtual void CountHorseStepSounds();
  virtual std::string GetStepSound(int surface, int kind, IGSObject* pawn);
  virtual std::string GetHorseStepSound(int surface, int kind, IGSObject* horse);
  virtual std::string GetSpurSound(IGSObject* rider);
  virtual void StartAlarmMusic();
  virtual void StopAlarmMusic();
  virtual void SGReinitializeSoundEmitters();
  virtual void ResetSoundState();
  void PauseSoundCategories(int mask);
  // Type 0 takes the channel's filter of that kind off; channels past 4 are
  // ignored.
  void SetScriptSoundFilter(int channel, int type, float cutoff, float resonance, bool script) override;
  // The global audio effects' low-pass goes into the game's own filter
  // table, so a level script's filter stays on beside it.
  void SetChannelLowPassFilter(int channel, bool on, float cutoffHz, float resonance, float gain) override;
  // The records of the room the listener stands in (the smallest, when rooms
  // nest).
  bool AppendAcousticRoomEffects(const vec3& position, AudioEffectChains& chains) override;
  static constexpr int kFilteredChannels = 5;
  struct SoundFilter {
    int type = 0;
    float cutoff = 0.0f;
    float resonance = 0.0f;
  };
  void ResumeSoundCategories(int mask);
  virtual void AddProximityListener(IGSObject* listener) { m_ProximityListeners.push_back(listener); }
  virtual void RemoveProximityListener(IGSObject* listener);
  virtual void NotifyProximityListeners(const vec3& point);
  void SetEffectSlot(int index, int id, float a, float b, bool firstLayer);
  virtual void ApplyScreenEffect(int index);
  virtual void ApplyScreenEffects();
  const std::array<int, kStepEntries>& GetStepCounts() const { return m_StepCounts; }
  const std::array<int, kStepEntries>& GetHorseStepCounts() const { return m_HorseStepCounts; }
  int GetSpurCount() const { return m_SpurCount; }
  // The name of a footstep table entry (surface × 3 + kind); "" for none.
  static const char* GetStepTableName(int entry, bool horse);

  // ---- objectives, tips and hints.
  IGSObject* GetObjectivesManager() const override { return m_ObjectivesManager; }
  virtual void CreateObjectivesManager();
  // The class of the objectives manager the module makes.
  virtual const char* ObjectivesManagerClass() const { return "ObjectivesManager"; }
  virtual void DeleteObjectivesManager();
  virtual void SetActiveObjective(const std::string& text, bool pressKey);
  virtual void SetActiveObjectiveNull();
  virtual const std::string& GetActiveObjective() const { return m_ActiveObjective; }
  virtual bool TestAndMarkObjectiveSeen();
  virtual void ClearActiveObjectiveIfSet();
  virtual void SetTipObjectivesPressKey() { SetTipObjectives(1); }
  virtual void PlayObjectiveTip();
  virtual void SetTipObjectives(int kind);
  virtual void ClearTipObjectives();
  virtual int GetTipObjectives() const { return m_TipObjectives; }
  virtual bool TrySetTipLogs(int kind);
  virtual void TryToSetTipLogs();
  virtual void SetTipLogs(int kind);
  virtual void ClearTipLogs();
  virtual int GetTipLogs() const { return m_TipLogs; }
  virtual void SetLogEntry(const std::string& text, bool flag);
  virtual void ClearLogEntry() { SetLogEntry("", false); }
  virtual const std::string& GetLogEntry() const { return m_LogEntry; }
  virtual bool IsLogEntryFlagged() const { return m_LogEntryFlag; }
  virtual void ShowObjectivesMenu();
  virtual void HideObjectives();
  virtual void ShowHintScreen(IGSObject* hint);
  // Level scripts' debug lines; only a network game has somewhere to show them.
  virtual void ShowDebugText(const qrv::string& text) { (void)text; }
  virtual void HideHintScreen();
  virtual bool IsHintScreenShown() const;
  // The mission-end screen stands over the stopped level: the module's movie
  // background and fade screens would cover it.
  virtual void SetMissionEndScreenShown(bool shown);
  bool IsMissionEndScreenShown() const { return m_MissionEndScreenShown; }
  // The HUD that shows tutorial hints, null without one.
  IHudHintDisplay* GetHudHintDisplay() const;
  // Takes the tutorial hint off the HUD, at once when it may go, else after
  // a while so the player can finish reading it.
  virtual void RemoveHudHint();
  void RemoveHudHintNow();
  virtual int QueryObjectives(int value);
  virtual void ForwardToObjectives(IGSObject* object);
  virtual void OnObjectiveChanged(IGSObject* objective, bool silent);
  virtual void ShowObjectiveMessage(const std::string& text);
  // The objective pop-up over the level: it stores the pop-up flag and
  // makes both fade windows clear, so the pop-up is not shown under black.
  virtual void ClearScreenFades(bool flag);
  virtual void ClearFadeFlag() { m_PopupFlag = false; }
  bool GetPopupFlag() const { return m_PopupFlag; }
  // IObjectivesManagerOwner.
  void ObjectiveChanged(IGSObject* objective) override { OnObjectiveChanged(objective, false); }
  void ObjectiveTip() override { PlayObjectiveTip(); }
  IGSObject* GetOwnerModule() override { return this; }
  // IModuleHints.
  void ShowHint(const std::string& text, float seconds, int kind,
                const std::vector<std::wstring>* parameters) override;
  void ClearHint() override;
  // Takes down the text the module shows, when it shows one, with its timer.
  virtual void ClearMessageText();
  const std::string& GetHintText() const override { return m_HintText; }
  const std::vector<std::wstring>& GetHintParameters() const override { return m_HintParameters; }
  float GetHintTimeLeft() const override { return m_HintTimeLeft; }
  int GetHintKind() const override { return m_HintKind; }

  // ---- menus and input.
  virtual void ShowInGameBreakMenu(int menu, int param);
  // The same over data for the screen: an auto-delete holder becomes the menu's.
  virtual void ShowInGameBreakMenuData(int menu, IUIData* data);
  virtual void ShowInGameMenu(int menu) { ShowInGameBreakMenu(menu, 0); }
  virtual void HideInGameBreakMenu();
  // Whether a break menu stops the level timer while it is up.
  virtual bool MayStopTimerForBreakMenu() const { return false; }
  virtual void ShowCheatMenu();
  virtual bool CanProcessInput() const;
  virtual bool IsInputBlocked() const { return m_InputBlocked; }
  virtual void SetInputBlocked(bool blocked) { m_InputBlocked = blocked; }
  virtual bool IsInputEnabled() const { return true; }
  // Whether input may reach the player's controlled beings.
  virtual bool IsInputAllowed() const { return true; }
  virtual bool IsMenuShown() const;
  virtual void HandleInputAction(int action, float value);
  virtual void ApplyObjectives();
  virtual void RefreshControllerState();
  virtual void PauseForSystemUi();
  virtual void ResumeFromSystemUi();
  bool HasObjectivesRequest() const { return m_ObjectivesRequest; }
  virtual void ShowInGameMenuDefault(int param) { ShowInGameBreakMenu(-1, param); }
  virtual void ShowAIDebugMenu();
  virtual void ApplyShowAIDebugMenu();
  virtual void ShowActionsMenu();
  virtual void ShowIngameDialogMenu();
  // A dialog's line starts: the player hears of it when it listens.
  virtual void OnDialogLine(IGSObject* dialog);
  virtual void ShowLogsMenu();
  virtual void ShowInGameUi(int request, bool fromObjectives, bool remember);
  virtual void HideInGameUi(bool flag, bool forget);
  virtual void RestoreInGameUi();
  bool IsInGameMenuShown() const;
  bool IsInGameMenuScreen(int screen) const;
  virtual bool IsMenuScreenVisible(int screen) const;
  virtual bool IsMenuScreenVisibleAndIdle(int screen) const;
  virtual void HideFadeOutWindow() { RefreshControllerState(); }
  virtual void OnInputLost(bool flag);
  virtual void TryToApplyIngameMenu();
  virtual void TryToApplyIngameMenuEx(bool apply);
  virtual void OnControllerStateChanged(bool on);
  // The race's side of a change of the controllers: whether the final
  // countdown or the race runs, and whether the local racer has finished.
  // The race modules answer for the running race mode.
  virtual bool IsRaceCountdownOrRacing() const { return false; }
  virtual bool HasLocalRacerFinished() const { return false; }
  virtual bool ClearMenuRequest() { return true; }
  virtual IModulePadState* GetPadState(int index) const;
  virtual bool IsPadButtonDown(bool bothPads, int button) const;
  virtual void SetControllersFlag(bool flag);
  virtual void ClearControllersFlag() { SetControllersFlag(false); }
  virtual bool GetControllersFlag() const { return m_ControllersFlag; }
  virtual void OpenDefaultInventoryMenu() { OpenInventoryMenu("BrimelInventoryMenu"); }
  virtual void OpenDefaultInventoryMenuAgain() { OpenDefaultInventoryMenu(); }
  virtual void OpenInventoryMenu(const std::string& name) { SetInventoryMenu(name, true); }
  virtual void SetInventoryMenu(const std::string& name, bool flag);
  virtual void ClearInventoryMenu();
  virtual void ClearInventoryMenuAgain() { ClearInventoryMenu(); }
  // Empty here: the derived modules have an inventory, a PDA and belts.
  virtual void InventoryMenu() {}
  virtual void ReturnFromMenu() {}
  virtual void TogglePDA() {}
  virtual void UpdateBeltPos() {}
  const std::string& GetInventoryMenuName() const { return m_InventoryMenu; }
  bool IsInGameUiRemembered() const { return m_UiRequest >= 0; }
  // IInputTarget.
  int GetInputGroup() const override { return 2; }
  bool IsInputActive() override { return !IsMenuShown(); }
  void OnInputAction(int action, float value) override;
  void OnInputReleased() override;
  void OnInputResetBegin() override { SetInputBlocked(true); }
  void OnInputActionsReset() override { SetInputBlocked(false); }

  // ---- movies, fades and subtitles.
  virtual void SetLevelState(const char* name);
  int GetLevelState() const { return m_LevelState; }
  virtual void RunLevelStateAction();
  virtual void BeginMovie();
  virtual void StartMovieWithFade();
  virtual void PlayCurrentMovie();
  virtual void OnBlackScreenReached();
  virtual void SetIdleState();
  virtual void FadeOutMovieBeforeEnd();
  virtual void SkipMovie();
  virtual void StopMovie();
  int PlayMovie(IGSObject* movie) override;
  void OnMovieStarted(void* movie) override;
  void OnMovieEnded(void* movie) override;
  void OnMovieViewChange(bool ending) override;
  virtual void OnMovieFadeIn();
  void SetPlayerHiddenForMovie(bool hidden);
  void FreezeMovieActors(IGSObject* movie, bool frozen);
  virtual void OnMovieFadeOut();
  virtual void ShowMovieBackground(float time);
  virtual void HideMovieBackground();
  virtual void SetMovieBorder(bool show, float height, float time);
  // The belts alone, at the height they have: the crash view's restore
  // takes them away without touching the movie border.
  void ShowBlackBelts(bool show, float moveTime, float time);
  virtual bool IsMovieBackgroundShown() const { return m_BarsShown; }
  // The overlay of the movie background screen; null without one.
  IModuleMovieBackground* GetMovieBackground() const;
  // The overlay's black, for the level scripts' fades; nothing without one.
  virtual void MovieBackgroundFadeOut(float time, bool fromCurrent);
  virtual void MovieBackgroundFadeIn(float time, bool fromCurrent);
  // The fade module's window over the running level; null without one.
  virtual IFadeWindowLink* GetFrontFadeWindow() const;
  float GetMovieBackgroundTimeScale() const override;
  void OnMovieBeltsClosed() override { m_BarsShown = false; }
  virtual void ShowMovieText(bool show, const std::string& text);
  virtual void ShowLogEntryText() { ShowMovieText(true, m_LogEntry); }
  const std::string& GetMovieBackgroundText() const { return m_MovieBackgroundText; }
  virtual void FadeOpaque() { SetFadeOpacity(1.0f); }
  virtual void SetFadeOpacity(float value);
  virtual bool IsFadeVisible() const;
  virtual void SetFadeVisible(bool visible);
  virtual void FadeFromBlack(float time) { FadeFromBlackEx(time, true); }
  virtual void FadeFromBlackEx(float time, bool notify);
  virtual void FadeFromBlackQuiet(float time) { FadeFromBlackEx(time, false); }
  virtual void FadeToBlack(float time) { FadeToBlackEx(time, true); }
  virtual void FadeToBlackEx(float time, bool notify);
  virtual void FadeToBlackQuiet(float time) { FadeToBlackEx(time, false); }
  virtual void UpdateFade();
  virtual bool IsFading() const;
  virtual void OnFadeFromBlackDone();
  virtual void OnFadeToBlackDone();
  virtual void ShowInfoScreen(const std::string& text, const std::string& text2);
  virtual void OnShowSubtitle(const char* text, int speaker, IGSObject* speakerObject);
  // Shows the line without logging it: for a line its speaker has already
  // handed over (and so logged) once.
  void PresentSubtitle(const char* text, int speaker, IGSObject* speakerObject);
  virtual void OnHideSubtitle(int speaker);
  virtual void ShowTextLine(const char* text) { OnShowSubtitle(text, -2, nullptr); }
  virtual void HideTextLine() { OnHideSubtitle(-2); }
  using CLevelWorld::SetViewCamera;
  virtual void SetViewCamera(IBaseCamera* camera);
  virtual IBaseCamera* GetMainCamera() const;
  virtual vec3 GetOffsetToCamera(const vec3& point) const;
  virtual float DistanceToCamera(const vec3& point) const;
  virtual float DistanceToCameraSquared(const vec3& point) const;
  float GetFadeOpacity() const { return m_FadeOpacity; }
  float GetMovieBorderHeight() const { return m_MovieBorderHeight; }
  IGSObject* GetLightningLight() const { return m_LightningLight; }
  // What the movie background holds: negated while a load left it hidden.
  float GetBackgroundBorderHeight() const { return m_BackgroundBorderHeight; }
  float GetBarValue(int index) const { return index >= 0 && index < 3 ? m_BarValues[index] : 0.0f; }
  IGSObject* GetCurrentMovie() const;
  // The live object the engine's movie callback names, or null.
  IGSObject* FindMovieObject(void* movie) const;
  static int GetSubtitleMovieCount();
  static void ResetSubtitleMovieCount();
  int GetMainViewId() const override { return m_MainView; }
  IGSObject* GetAlarmMusic() const { return m_AlarmMusic; }
  // The subtitle lines the movie background shows, by speaker.
  const std::vector<std::pair<std::wstring, int>>& GetSubtitleLines() const { return m_SubtitleLines; }

  // ---- what level scripts ask of the HUD: element switches, their own
  // subtitle line and the cut-scene belts.
  // Keeps the flag and switches the HUD manager's components of that index.
  virtual void SetHudComponentEnabled(int element, bool enable);
  virtual void ShowSubtitles(const std::string& text, bool background);
  virtual void HideSubtitles() { m_ScriptSubtitles.clear(); }
  const std::string& GetScriptSubtitles() const { return m_ScriptSubtitles; }
  bool HasScriptSubtitlesBackground() const { return m_ScriptSubtitlesBackground; }
  virtual void ShowMovieBelts(bool show, float time);
  float GetMovieBeltsTime() const { return m_MovieBeltsTime; }

  // ---- save chunk.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  virtual void OnPostLoadState();

  // ---- resources, registries, queries and debugging.
  void GetResourcesUsed(std::vector<std::string>& list) override;
  // The speech and music of the game's level descriptions of this level.
  void AddLevelDescriptionSounds(const std::string& levelBase, std::vector<std::string>& list) const;
  virtual void SetHudSlotByte(int slot, uint8_t value);
  // The module's flag of a HUD component index; false outside the table.
  virtual bool IsHudComponentEnabled(int slot) const;
  virtual qrv::string GetInGameMapName() const { return sInGameMap; }
  virtual IGSObject* GetPlayer() const { return nullptr; }
  vec3 GetPlayerPosition() override;
  IGSObject* GetPlayerVehicleObject() override { return nullptr; }
  virtual bool SetTimeSpeedUp(float factor);
  virtual void TranslateKey(qrv::wstring& out, const char* key) const;
  virtual void AutoDumpUsedFiles();
  virtual void AutotestSchedule();
  virtual void AutotestProc();
  // The game's frame-rate instrumentation (script method StopInstrumentation).
  virtual bool CreateInstrumentation(bool automatic) { return (void)automatic, false; }
  virtual void StopInstrumentation();
  virtual bool IsInstrumentationActive() const;
  virtual bool IsInstrumentationRecording() const;
  virtual void InstrumentationTick();
  // The race modules' frame step: the instrumentation appears once the
  // telemetry collector asks for frame rates, then it gets the frame.
  void RunInstrumentationStep(bool automatic);
  virtual void SendMissionStartEvent() { SendMissionEvent(0); }
  virtual void SendMissionEndEvent() { SendMissionEvent(1); }
  virtual void TakeScreenshot();
  virtual void LevelBreak();
  virtual void DumpCollision();
  virtual void DeleteObject(IGSObject* object);
  virtual void SetWaterRendering(bool on);
  // The far clip distance of the module's main view.
  virtual void SetClipFar(float distance);
  float GetClipFar() const { return m_ClipFar; }
  virtual void SetWaterLevel(float level);
  virtual vec3 GetViewForward() const { return vec3(0.0f, 0.0f, 1.0f); }
  virtual vec3 GetViewUp() const { return vec3(0.0f, 1.0f, 0.0f); }

  // ---- registries: weapon parameters, event boxes, clutchables, rooms, AI.
  virtual WpnParam* GetWeaponParam(CRTTI* record);
  virtual WpnParam* GetWeaponLogic(CRTTI* record) { return GetWeaponView(record, "WpnLogic"); }
  virtual WpnParam* GetWeaponVisual(CRTTI* record) { return GetWeaponView(record, "WpnVisual"); }
  virtual WpnParam* GetWeaponAttack(CRTTI* record) { return GetWeaponView(record, "WpnAttack"); }
  virtual WpnParam* GetWeaponAmmo(CRTTI* record) { return GetWeaponView(record, "WpnAmmo"); }
  virtual WpnParam* GetWeaponAI(CRTTI* record) { return GetWeaponView(record, "WpnAI"); }
  virtual WpnParam* CreateWeaponParam(CRTTI* record);
  virtual void ClearWeaponParams();
  virtual void OnDestroyWeaponParams();
  // IWpnParamModule: the level's effect definitions, null before the module made them.
  FXDefsManager* GetFXDefsManager() override;
  // The level's pools of oil: a broken lamp registers each one it leaves; a
  // pool that goes out or goes away leaves the list.
  void RegisterOilSpill(IGSObject* spill) {
    if (spill && std::find(m_OilSpills.begin(), m_OilSpills.end(), spill) == m_OilSpills.end()) m_OilSpills.push_back(spill);
  }
  void OnOilSpillOut(IGSObject* spill) { ForgetOilSpill(spill); }
  void ForgetOilSpill(IGSObject* spill) {
    m_OilSpills.erase(std::remove(m_OilSpills.begin(), m_OilSpills.end(), spill), m_OilSpills.end());
  }
  const std::vector<IGSObject*>& GetOilSpills() const { return m_OilSpills; }
  bool GetWaterVolumes(const vec3& low, const vec3& high, std::vector<IGSObject*>& out) const override;
  WpnParam* GetParamOfClass(CRTTI* record) override { return GetWeaponParam(record); }
  WpnParam* FindParam(const char* name) override;
  virtual void CollectEventBoxes();
  // A pawn's attack or leaning reaches the boxes that track it inside.
  virtual void ReportAttack(IGSObject* pawn);
  virtual void ReportLeaning(IGSObject* pawn);
  // Noises of actors (or of nobody) reach the boxes they are made in.
  void OnHearNoise(IGSObject* maker, const vec3& position, float value) override;
  virtual void ApplyClutchableInteractions(IGSObject* object);
  virtual IGSObject* FindAcousticRoom(const vec3& point) const;
  virtual void PauseAllAI();
  virtual void ResumeAllAI();
  // The level's AI characters that are switched on, in the level's order.
  virtual std::vector<IGSObject*> GetEnabledAICharacters() const;
  virtual void ResetRaceCarPhysics();
  void AddAutoAimingBinder(IGSObject* binder);
  void RemoveAutoAimingBinder(IGSObject* binder);
  const std::vector<IGSObject*>& GetAutoAimingBinders() const { return m_AutoAimingBinders; }
  // The human AI's fire poses, read when first asked for; freed with the module.
  FirePoseTable& GetFirePoseTable();
  // When set, calm AI keep their weapons in their hands too.
  bool IsKeepAIWeaponsDrawn() const { return m_KeepAIWeaponsDrawn; }
  void SetKeepAIWeaponsDrawn(bool keep) { m_KeepAIWeaponsDrawn = keep; }
  // Level objects that should attract the player's aim; null entries allowed.
  void AddAutoAimingCandidate(IGSObject* object) { m_AutoAimingCandidates.push_back(object); }
  const std::vector<IGSObject*>& GetAutoAimingCandidates() const { return m_AutoAimingCandidates; }
  virtual void ResetCamera();
  // The AI's search cache rides on the module (AI code attaches it); the
  // module deletes it when it goes.
  void SetAISearchCache(IGSObject* cache) { m_AISearchCache = cache; }
  virtual void DeleteAISearchCache() { DeleteChild(m_AISearchCache); }
  virtual void SetStateValue(uint8_t value) { m_StateValue = value; }
  virtual uint8_t GetStateValue() const { return m_StateValue; }
  virtual bool IsLoadingScreenClosed() const { return true; }
  // What this class answers for the derived modules' bullet time, duels and
  // lasso: none of them here.
  virtual IGSObject* GetBulletTime() const { return nullptr; }
  virtual void StartBulletTime() {}
  virtual bool IsBulletTimeChanged() const { return false; }
  virtual void StopBulletTime() {}
  virtual void CancelBulletTime() {}
  virtual float GetBulletTimeFactor() const { return 1.0f; }
  virtual float GetBulletTimeScale() const { return 1.0f; }
  virtual float GetBulletTimeLeft() const { return -1.0f; }
  virtual IGSObject* GetActiveDuel() const { return nullptr; }
  virtual void StartDuel() {}
  virtual void FireDuel() {}
  virtual void EndDuel() {}
  virtual void StartDuelSequence() {}
  virtual void PrepareDuel() {}
  virtual void ClearBulletTimeStartValue() {}
  virtual void RingDuelBell() {}
  virtual bool IsNoDuel() const { return true; }
  virtual bool IsDuelActive() const { return false; }
  virtual bool IsDuelPreparing() const { return false; }
  virtual bool IsDuelReady() const { return false; }
  virtual bool IsDuelFired() const { return false; }
  virtual void SetLassoTarget(IGSObject* target) { (void)target; }

  // IBrimelGameModule.
  void StartModule() override;
  void ResumeModule() override;
  void OnRestoreFailed(bool showMessage) override { (void)showMessage; }
  void ShutdownModule(int how, int flags) override;
  void LeaveModule() override;
  void ApplyModuleSettings() override { ReapplyEngineState(); }
  bool IsSinglePlayerModule() const override { return false; }
  void SetLoadedSave(const char* name) override { m_LoadedSave = name ? name : ""; }
  SgMemory* GetStartSaveMemory() override { return nullptr; }
  // IModuleMapObject.
  bool HasMapObject() const override { return !sInGameMap.empty(); }
  std::string GetMapName() const override { return sInGameMap.c_str() ? sInGameMap.c_str() : ""; }
  // IPawnLevelModule: the pawns' footsteps and the player's collisions.
  Pawn* GetModulePlayerPawn() const override;
  IBaseCamera* GetActiveCamera() const override { return GetMainCamera(); }
  void GetStepSoundName(qrv::string& out, int material, int stepKind, Pawn* pawn) override;
  void GetSecondStepSoundName(qrv::string& out, Pawn* pawn) override;
  bool ConsumePlayerCollisionRestore() override;
  // The player pawn takes its collisions back at its next ground check.
  void RequestPlayerCollisionRestore() { m_PlayerCollisionRestore = true; }
  // IModuleCaptureView.
  IGSObject* GetPlayerPawn() const override { return GetPlayer(); }
  IBaseCamera* GetModuleViewCamera() const override { return GetMainCamera(); }
  void SetRenderWater(bool on) override { SetWaterRendering(on); }
  std::string GetLoadedSaveName() const override { return m_LoadedSave; }

  // Read by tests and derived modules.
  IGSObject* GetMenuModule() const { return m_MenuModule; }
  IGSObject* GetFreeCamera() const;
  bool IsBreakSet() const { return m_Break; }
  float GetLastSpeedUp() const { return m_SpeedUp; }
  void SetTimeFactor(float factor);
  float GetTimeFactor() const { return m_TimeFactor; }

  // ---- registered fields.
  qrv::string sInGameMap;
  float fFliesMinTime = -1.0f;
  float fFliesMaxTime = -1.0f;
  int nMapMargin = 0;
  float fTerrainError = 8.0f;
  std::vector<ControlObject*> aClutchableObjects;
  std::vector<GameObject*> cStartAction;
  float m_fRainMinLightningDuration = 0.1f;
  float m_fRainMaxLightningDuration = 0.5f;
  float m_fRainMinLightningDelay = 10.0f;
  float m_fRainMaxLightningDelay = 15.0f;
  bool m_bRainLightningShowFlash = true;
  float m_fRainMinThunderDelay = 0.0f;
  float m_fRainMaxThunderDelay = 0.0f;
  float m_fRainMinThunderVolume = 100.0f;
  float m_fRainMaxThunderVolume = 100.0f;
  qrv::string m_sRainThunderSound1 = "distant_thunder_st_00.wav";
  qrv::string m_sRainThunderSound2 = "distant_thunder_st_01.wav";
  qrv::string m_sRainThunderSound3 = "distant_thunder_st_00.wav";
  qrv::string m_sRainThunderSound4 = "distant_thunder_st_01.wav";
  GameObject* cNatureParams = nullptr;
  ELevelDebrisFX m_DebrisFX = ELevelDebrisFX::NONE;
  qrv::string m_TutorialInfo;

 protected:
  void OpenBreakMenu(int menu, int param, IUIData* data);
  IGSObject* CreateChild(const char* className, bool activate);
  void FindTimeAndWeather();
  void DeleteChild(IGSObject*& object);
  // The object the world queries trace from (their level); made at level
  // start unless one stands, deleted at level end. Never saved: a load makes
  // its own.
  void CreateWorldQueryObject();
  void DeleteWorldQueryObject();
  void SendMissionEvent(int which);
  WpnParam* GetWeaponView(CRTTI* record, const char* viewClass);
  IGSObject* FindMenuScreenOwner() const;
  void OpenMenuModule(int screen, int param);
  void CloseMenuModule(bool flag);

  // Links.
  IGSObject* m_MenuModule = nullptr;
  IGSObject* m_InitInfo = nullptr;
  IGSObject* m_GameMode = nullptr;
  // The mode's game flow, cast once when the mode binds.
  IModuleGameModeFlow* m_GameModeFlow = nullptr;
  int m_GameModeId = 0;
  int m_MainView = -1;
  int m_FreeCameraId = 0;
  int m_TimeAndWeatherId = 0;
  vec3 m_ListenerPosition;
  vec3 m_MovieCameraPosition;
  std::vector<IGSObject*> m_Barriers;
  // By id: a volume deleted since is skipped, not followed. Listed when the
  // module is made and again when a saved game has made them anew.
  void CollectWaterCurrents();
  std::vector<int> m_WaterCurrents;
  std::vector<IGSObject*> m_AcousticRooms;
  std::array<SoundFilter, kFilteredChannels> m_GameSoundFilters{};
  std::array<SoundFilter, kFilteredChannels> m_ScriptSoundFilters{};
  std::vector<IGSObject*> m_EventBoxes;
  IGSObject* m_FXDefsManager = nullptr;
  IGSObject* m_LogsManager = nullptr;
  IGSObject* m_CamerasManager = nullptr;
  IGSObject* m_HUDManager = nullptr;
  IGSObject* m_ForceFeedbackManager = nullptr;
  IGSObject* m_MissilesManager = nullptr;
  mutable IGSObject* m_Nature = nullptr;
  mutable int m_NatureId = 0;
  IGSObject* m_WorldQueryObject = nullptr;
  IGSObject* m_AmbientSoundManager = nullptr;
  IGSObject* m_SecondOwned = nullptr;
  IGSObject* m_AlarmMusic = nullptr;
  IGSObject* m_ReplacedMusic = nullptr;
  bool m_Active = false;
  std::string m_LoadedSave;

  // Weather.
  IGSObject* m_LightningLight = nullptr;
  vec4 m_SunColor{-1.0f, -1.0f, -1.0f, -1.0f};
  float m_FlashDuration = 0.1f;
  bool m_LightningActive = false;
  bool m_ThunderActive = false;
  bool m_FlashShown = false;
  int m_SavedFogType = -1;
  std::array<int, kStepEntries> m_StepCounts{};
  std::array<int, kStepEntries> m_HorseStepCounts{};
  int m_SpurCount = 0;
  std::vector<IGSObject*> m_ProximityListeners;
  struct EffectSlot {
    int id = 0;
    float a = 0.0f;
    float b = 1.0f;
  };
  std::array<std::array<EffectSlot, kEffectSlotCount>, 2> m_EffectSlots{};

  // Objectives, tips, logs and hints.
  IGSObject* m_ObjectivesManager = nullptr;
  bool m_PopupFlag = false;
  std::string m_ActiveObjective;
  bool m_PressKey = false;
  bool m_ObjectiveSeen = false;
  std::string m_LogEntry;
  bool m_LogEntryFlag = false;
  int m_TipObjectives = 0;
  int m_TipLogs = 0;
  std::string m_HintText;
  std::vector<std::wstring> m_HintParameters;
  float m_HintTimeLeft = 0.0f;
  int m_HintKind = 0;

  // Menus and input.
  bool m_UiShown = false;
  bool m_UiFromObjectives = false;
  bool m_InputBlocked = false;
  bool m_MenuStoppedTimer = false;
  bool m_MenuBusyAtSystemUi = false;
  // The remembered in-game UI request (CurrentIngameUiInfo): -1 for none.
  int m_UiRequest = -1;
  bool m_UiRequestFromObjectives = false;
  bool m_MenuRequest = false;
  bool m_ControllersFlag = false;
  bool m_MenuRetry = false;
  std::string m_InventoryMenu;
  bool m_InventoryMenuFlag = false;
  bool m_Break = false;
  bool m_PlayerCollisionRestore = false;
  bool m_ObjectivesRequest = false;
  double m_ObjectivesRequestTime = -1.0;

  // Movies and fades.
  int m_CurrentMovieId = 0;
  int m_MovieBackgroundScreen = -1;
  int m_FadeScreen = -1;
  bool m_MissionEndScreenShown = false;
  int m_LevelState = kStateNone;
  bool m_MovieStartPending = false;
  bool m_MovieEnding = false;
  bool m_MovieViewActive = false;
  bool m_MovieNotBreakable = true;
  bool m_SubtitlesShown = false;
  bool m_Fading = false;
  bool m_FadingFromBlack = false;
  bool m_FadingToBlack = false;
  double m_FadeStart = 0.0;
  float m_FadeDuration = 0.0f;
  float m_FadeOpacity = 0.0f;
  float m_FadeFourth = 0.01f;
  bool m_FadeNotify = false;
  bool m_FadeBusy = false;
  bool m_BarsShown = false;
  std::array<float, 3> m_BarValues{};
  float m_MovieBorderHeight = 0.0f;
  float m_BackgroundBorderHeight = 0.0f;
  std::string m_InfoText;
  std::string m_InfoText2;
  std::string m_MovieBackgroundText;
  std::vector<std::pair<std::wstring, int>> m_SubtitleLines;
  int m_SubtitleSpeaker = -1;
  std::string m_ScriptSubtitles;
  bool m_ScriptSubtitlesBackground = false;
  float m_MovieBeltsTime = 0.0f;
  bool m_WaterRendering = true;
  float m_ClipFar = 0.0f;
  float m_WaterLevel = 0.0f;

  // Registries.
  std::map<CRTTI*, WpnParam*> m_WeaponParams;
  // The same components as engine objects, taken while they live: a dead
  // one is only compared, never read.
  std::map<CRTTI*, IGSObject*> m_WeaponParamObjects;
  std::map<std::string, std::map<CRTTI*, WpnParam*>> m_WeaponViews;
  std::vector<IGSObject*> m_AutoAimingBinders;
  std::unique_ptr<FirePoseTable> m_FirePoseTable;
  bool m_KeepAIWeaponsDrawn = false;
  std::vector<IGSObject*> m_AutoAimingCandidates;
  uint8_t m_StateValue = 0;
  IGSObject* m_AISearchCache = nullptr;
  std::array<uint8_t, kHudSlotCount> m_HudSlots{};
  std::vector<IGSObject*> m_OilSpills;
  std::vector<IGSObject*> m_Explosives;
  int m_ProfilerCounter = -1;
  bool m_LastDumpRequest = false;
  float m_SpeedUp = 1.0f;
  float m_TimeFactor = 1.0f;
};

extern const CRTTIVoidMethod g_BrimelModuleNetLevelLoadedMethod;
