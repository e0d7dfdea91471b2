// Skippable movies, the end of a mission and the ways out of a
// single-player level: level break, level end and the return to the menu.
// Fades of the HUD layers end in their callbacks after their time; the
// module schedules those calls itself.

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "foundation/ConfigScriptParser.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeWindowLinks.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Sound/AudioEffects.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Menus/MenuMissionEnd.h"

extern const CRTTIVoidMethod g_BrimelModuleSingleSkipMovieInfoShowMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleOnSkipMovieFadeOutEndMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleLevelEndMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleLevelEndFadeMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleCallTimerStopMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleDisableTimeHandlersMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleDelayedMissionContinueMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleDelayedMenuLevelFinishedActivateMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleDelayedOnMissionEndMuteMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleDelayedLevelBreakMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleDelayedLevelBreakQuickLoadWarningMethod;

namespace {

constexpr float kSkipInfoDelay = 1.5f;
constexpr float kSkipFadeTime = 0.5f;
// The fade module's window for the single-player level's movies.
constexpr int kSkipFadeWindow = 2;
constexpr float kDefaultFastForward = 50.0f;
constexpr int kSoundMaskMissionEnd = 3;
constexpr const char* kSingleMissionEndScreen = "MenuMissionEnd.xui";
constexpr const char* kSingleMainMenuScreen = "MenuMain.xui";
// Menu reasons the level hands its menu module.
constexpr int kReasonMissionEnd = -1;
constexpr int kReasonLevelEnd = 0;
constexpr int kReasonLevelBreak = 1;
constexpr int kReasonLevelFinished = 3;
constexpr int kReasonQuickLoadWarning = 8;

IModuleSkippableMovie* SkipSettings(IGSObject* movie) { return dynamic_cast<IModuleSkippableMovie*>(movie); }

}  // namespace

// ---- skippable movies ----------------------------------------------------------------

void BrimelModuleSingle::BeginSkippableMovie(IGSObject* movie) {
  m_SkippableMovie = movie;
  m_SkipRequested = false;
  CallMethodIn(&g_BrimelModuleSingleSkipMovieInfoShowMethod, kSkipInfoDelay);
}

void BrimelModuleSingle::SkipMovieInfoShow() {
  if (!GetUIScreen(m_MovieBackgroundScreen)) return;
  ShowMovieText(true, "&X_SKIP_MOVIE_INFO&");
}

void BrimelModuleSingle::HideSkipMovieInfo() {
  if (GetUIScreen(m_MovieBackgroundScreen)) ShowMovieText(false, "");
}

IFadeWindowLink* BrimelModuleSingle::GetSkipFadeScreen() const {
  auto* windows = dynamic_cast<IFadeWindowsLink*>(g_GameMenuModules.fadeOutModule);
  return windows ? windows->GetFadeWindowLink(kSkipFadeWindow) : nullptr;
}

void BrimelModuleSingle::OnSkipMovieAction() {
  if (!CanProcessInput() || IsGameplayBlocked() || IsMissionEndScreenVisible() || IsHintScreenVisible()) return;
  if (IsMovieBackgroundBusy() && !IsSkippableMoviePlaying()) return;
  if (IsSkippableMoviePlaying()) RequestMovieSkip();
}

void BrimelModuleSingle::RequestMovieSkip() {
  HideSkipMovieInfo();
  m_SkipRequested = true;
  if (!m_SkippableMovie) return;
  IModuleSkippableMovie* settings = SkipSettings(m_SkippableMovie);
  if (settings && !settings->MayBeSkipped()) {
    // It ends at once: nothing was faded out, so nothing fades back in.
    m_SkipRequested = false;
    EndSkippableMovie();
    return;
  }
  IFadeWindowLink* fade = GetSkipFadeScreen();
  const CRTTIVoidFunctor fadedOut(this, &g_BrimelModuleSingleOnSkipMovieFadeOutEndMethod);
  if (!fade || m_NoFadeOnSkip) {
    if (g_pGame) g_pGame->CallOnFrameEnd(fadedOut);
    return;
  }
  fade->FadeOut(fadedOut, "", kSkipFadeTime, false);
}

void BrimelModuleSingle::OnSkipMovieFadeOutEnd() {
  for (int i = 0; i < 3; ++i) engine::Refresh();
  IModuleSkippableMovie* settings = SkipSettings(m_SkippableMovie);
  if (settings && settings->ShowsPleaseWaitAfterSkip()) ShowPause(_PAUSE_PLEASE_WAIT);
  SetMovieSkipMode(true);
}

void BrimelModuleSingle::SetMovieSkipMode(bool on) {
  if (on) {
    MuteLevelSounds();
    MuteLevelStreams();
    if (!m_NoFadeOnSkip) FXEnable(false);
    IModuleSkippableMovie* settings = SkipSettings(m_SkippableMovie);
    const float factor = m_SkippableMovie ? (settings ? settings->GetFastForwardFactor() : kDefaultFastForward)
                                          : kDefaultFastForward;
    TimerSetSpeedUp(factor);
    return;
  }
  TimerSetSpeedUp(1.0f);
  FXEnable(true);
  UnMuteLevelStreams();
  UnMuteLevelSounds();
}

void BrimelModuleSingle::EndSkippableMovie() {
  HidePause();
  if (m_SkipRequested) {
    StopMovieBoundObjects();
    SetMovieSkipMode(false);
    // From where it stands: a skip that faded nothing out fades nothing in.
    if (IFadeWindowLink* fade = GetSkipFadeScreen()) fade->FadeIn(CRTTIVoidFunctor(), kSkipFadeTime, true);
    if (IModuleSkippableMovie* settings = SkipSettings(m_SkippableMovie)) settings->RunSkipActions();
    m_SkipRequested = false;
  } else {
    m_MovieBoundObjects.clear();
  }
  HideSkipMovieInfo();
  m_SkippableMovie = nullptr;
  auto* menu = dynamic_cast<IModuleMainMenuState*>(g_GameMenuModules.mainMenuModule);
  if (menu && menu->IsInOverlayState()) menu->LeaveOverlayState();
}

void BrimelModuleSingle::LeaveMovieSkipMode(bool keepMuted) {
  HideSkipMovieInfo();
  m_MovieBoundObjects.clear();
  m_SkipRequested = false;
  m_SkippableMovie = nullptr;
  if (IFadeWindowLink* fade = GetSkipFadeScreen()) fade->ForceFadeIn();
  if (GetTimerSpeedUp() > 1.0f) TimerSetSpeedUp(1.0f);
  FXEnable(true);
  if (!keepMuted) {
    UnMuteLevelStreams();
    UnMuteLevelSounds();
  }
}

void BrimelModuleSingle::StopMovieBoundObjects() {
  for (IGSObject* object : m_MovieBoundObjects) {
    if (auto* bound = dynamic_cast<IModuleMovieBound*>(object)) bound->StopForMovieSkip();
  }
  m_MovieBoundObjects.clear();
}

void BrimelModuleSingle::AddMovieBoundObject(IGSObject* object) {
  if (object && IsSkippableMoviePlaying()) m_MovieBoundObjects.push_back(object);
}

bool BrimelModuleSingle::SetTimeSpeedUp(float factor) {
  if (m_SkipRequested) return false;
  return BrimelModule::SetTimeSpeedUp(factor);
}

void BrimelModuleSingle::SetControllersFlag(bool flag) {
  BrimelModule::SetControllersFlag(flag);
  EndSkippableMovie();
}

void BrimelModuleSingle::OnMovieEnded(void* movie) { BrimelModule::OnMovieEnded(movie); }

void BrimelModuleSingle::OnMovieFadeIn() {
  BrimelModule::OnMovieFadeIn();
  RemoveFlyingBullets();
  m_MovieRunning = true;
  m_LevelRunning = false;
  if (IModulePlayerPawn* player = PlayerPawn()) player->SetFrozen(true);
}

void BrimelModuleSingle::OnMovieFadeOut() {
  BrimelModule::OnMovieFadeOut();
  m_MovieRunning = false;
  m_LevelRunning = true;
  if (IModulePlayerPawn* player = PlayerPawn()) player->SetFrozen(false);
}

// ---- the level state after a death --------------------------------------------------------

void BrimelModuleSingle::SetLevelState(const char* name) {
  if (name && std::string(name) == "FadeSceneAfterDeath") {
    m_LevelState = kStateFadeSceneAfterDeath;
    RunLevelStateAction();
    return;
  }
  BrimelModule::SetLevelState(name);
}

void BrimelModuleSingle::RunLevelStateAction() {
  if (m_LevelState == kStateFadeSceneAfterDeath) {
    ApplyLevelMenuDelay();
    return;
  }
  BrimelModule::RunLevelStateAction();
}

// The scene fades out over the menu delay while the mission-end screen is up.
void BrimelModuleSingle::ApplyLevelMenuDelay() { FadeToBlack(m_MenuDelay); }

void BrimelModuleSingle::OnFadeToBlackDone() {
  if (m_LevelState == kStateFadeSceneAfterDeath) ResetTimeSpeed();
  BrimelModule::OnFadeToBlackDone();
}

bool BrimelModuleSingle::IsFading() const {
  return m_LevelState == kStateFadeSceneAfterDeath || BrimelModule::IsFading();
}

void BrimelModuleSingle::ResetTimeSpeed() { TimerSetSpeedUp(1.0f); }

// ---- mission end ----------------------------------------------------------------------------

bool BrimelModuleSingle::IsGameplayBlocked() const {
  IModuleSingleGameMode* mode = SingleGameMode();
  if (mode && mode->IsInEndState()) return true;
  return GetPlayer() != nullptr && !IsPlayerControllerActive();
}

bool BrimelModuleSingle::HasGameModeResult() const {
  IModuleSingleGameMode* mode = SingleGameMode();
  return mode && mode->HasGameModeResult();
}

void BrimelModuleSingle::ClearGameModeEndState() {
  if (IModuleSingleGameMode* mode = SingleGameMode()) mode->ClearEndState();
}

bool BrimelModuleSingle::IsMissionEndScreenVisible() const {
  IModuleMenuHost* host = MainMenuHost();
  return host && IsMenuScreenVisible(host->GetMenuScreenId(kSingleMissionEndScreen));
}

bool BrimelModuleSingle::IsHintScreenVisible() const { return IsHintScreenShown(); }

bool BrimelModuleSingle::IsMovieBackgroundBusy() const {
  const IModuleMovieBackground* background = GetMovieBackground();
  return (background && background->AreSubtitlesVisible()) || (m_MovieRunning && IsMovieBackgroundShown());
}

void BrimelModuleSingle::ShowMissionEnd(const std::string& title, const std::string& text) {
  m_MissionEndBits &= ~2;
  IModuleMenuHost* host = MainMenuHost();
  if (!host || host->IsMenuShown()) return;
  StopMovie();
  DisableLightningFlash();
  // The menu keeps the record while the screen shows it.
  auto* info = new MenuMissionEndInfo(title.c_str(), text.c_str());
  info->SetAutoDelete(true);
  host->ShowMenuScreenData(host->GetMenuScreenId(kSingleMissionEndScreen), info);
  m_MenuReason = kReasonMissionEnd;
  if (auto* menu = dynamic_cast<IModuleMenuHost*>(m_MenuModule)) menu->SetMenuReason(kReasonMissionEnd);
  g_GameMenuModules.mainMenuModule->Activate(true);
}

void BrimelModuleSingle::HideMissionEnd() {
  m_MissionEndBits &= ~2;
  IModuleMenuHost* host = MainMenuHost();
  if (host && IsMissionEndScreenVisible()) host->CloseMenu(true);
}

void BrimelModuleSingle::OnPlayerDied() {
  SetLevelState("FadeSceneAfterDeath");
  ShowMissionEnd("&MissionEnd_FailureTitle&", "&MissionEnd_PlayerDeadComment&");
}

void BrimelModuleSingle::OnMissionFailed(const std::string& text) {
  if (IModuleHudLayers* layers = HudLayers()) {
    layers->HideLayer(0);
    layers->HideLayer(1);
  }
  SetLevelState("FadeSceneAfterDeath");
  ShowMissionEnd("&MissionEnd_FailureTitle&", text);
}

void BrimelModuleSingle::OnMissionSuccess(const std::string& text, float delay) {
  const bool inEditor = g_pGame && g_pGame->IsGameInEditor();
  if (!inEditor) {
    m_MissionEndText = text;
    if (bFinalLevel) {
      LevelEnd();
      return;
    }
  }
  FadeHudLayerThen(0, delay, &g_BrimelModuleSingleLevelEndMethod);
}

// ---- the game mode's outcomes --------------------------------------------------------

Pawn* BrimelModuleSingle::GetModulePlayerPawn() const { return dynamic_cast<Pawn*>(GetPlayer()); }

bool BrimelModuleSingle::RunEndOfLevel() {
  OnLevelFinishedHandler();
  return true;
}

void BrimelModuleSingle::OnLevelFailed(const std::wstring& text, float delay) {
  (void)delay;
  OnMissionFailed(ScriptWideToAnsi(text));
}

void BrimelModuleSingle::OnLevelCompleted(const std::wstring& text, float delay) {
  OnMissionSuccess(ScriptWideToAnsi(text), delay);
}

// A level ridden to its end is a success with no words of its own.
void BrimelModuleSingle::OnLevelFinished(IGSObject* player, float time) {
  (void)player, (void)time;
  OnMissionSuccess(std::string(), 0.0f);
}

void BrimelModuleSingle::CallMissionFailedHumanKilled() {
  if (IModuleSingleGameMode* mode = SingleGameMode()) mode->OnMissionFailed("&MF_HumanKilled&", 2.0f);
}

void BrimelModuleSingle::OnMissionEndAction() {
  if (!CanProcessInput() || !IsMissionEndScreenVisible() || (m_MissionEndBits & 2)) return;
  ClearControllersFlag();
  LevelEnd();
  m_MissionEndBits |= 2;
}

void BrimelModuleSingle::OnMissionContinueAction() {
  if (!CanProcessInput() || !IsMissionEndScreenVisible() || (m_MissionEndBits & 2)) return;
  ClearControllersFlag();
  FadeHudLayerThen(0, 1.0f, &g_BrimelModuleSingleDelayedMissionContinueMethod);
  engine::HostInterruptionNotice();
  m_MissionEndBits |= 2;
}

void BrimelModuleSingle::OnMissionRestartAction() { (void)CanProcessInput(); }

void BrimelModuleSingle::DelayedMissionContinue() {
  ShowPause(_PAUSE_WAIT);
  Activate(false);
  PerformQuickLoad();
  HideMissionEnd();
}

void BrimelModuleSingle::DelayedOnMissionEndMute() {
  MuteLevelSounds();
  MuteLevelStreams();
  ResumeSoundCategories(kSoundMaskMissionEnd);
}

void BrimelModuleSingle::StopMissionEndMute() {
  DisableCallMethod(&g_BrimelModuleSingleDelayedOnMissionEndMuteMethod);
  UnMuteLevelSounds();
  UnMuteLevelStreams();
}

void BrimelModuleSingle::FreezeForMissionEnd() {
  CallMethodIn(&g_BrimelModuleSingleCallTimerStopMethod, HasGameModeResult() ? 3.5f : 1.0f);
  CallMethodIn(&g_BrimelModuleSingleDisableTimeHandlersMethod, 1.0f);
  if (IModulePlayerPawn* player = PlayerPawn()) player->SetFrozen(true);
}

void BrimelModuleSingle::DisableTimeHandlers() {
  for (IGSObject* object : GetObjects()) {
    if (dynamic_cast<GameObject*>(object) && object != this) object->DisableCallMethods();
  }
}

void BrimelModuleSingle::CallTimerStop() { TimerStop(); }

// A finished level with a next one to go on to, whose end the player
// earned with a success text or that simply continues, shows the
// level-finished screen itself rather than going back to the menu.
bool BrimelModuleSingle::LeadsToNextLevel() const {
  const auto* info = dynamic_cast<const GameInitInfo*>(m_InitInfo);
  const LevelsManager* levels = info ? info->GetLevelsManager() : nullptr;
  if (!levels || !levels->GetNext()) return false;
  const auto* content = dynamic_cast<const IInitInfoLevelContent*>(m_InitInfo);
  const auto* level = dynamic_cast<const LevelContent*>(content ? content->GetLevelContent() : nullptr);
  const bool continuation = level && (level->m_LevelFlags2 & LevelContent::kContinuationLevel) != 0;
  return (m_MissionEndBits & kMissionEndSuccessText) != 0 || continuation;
}

// The HUD fades on the engine's clock: the level's timer stops as the level
// ends, and what follows the fade must still come.
void BrimelModuleSingle::CallAfterHudFade(const CRTTIVoidMethod* method, float seconds) {
  engine::Scheduler().CallIn(this, method, CScheduler::ClockTime(0, GetTime()) + seconds, 0);
}

IModuleHudLayers* BrimelModuleSingle::HudLayers() const { return dynamic_cast<IModuleHudLayers*>(m_HUDManager); }

// The HUD layer fades out with an empty text and calls back when it is done;
// without the HUD manager the call still comes after the fade's time.
void BrimelModuleSingle::FadeHudLayerThen(int layer, float seconds, const CRTTIVoidMethod* done) {
  if (IModuleHudLayers* layers = HudLayers()) {
    layers->FadeLayer(layer, seconds, "", this, done);
    return;
  }
  CallAfterHudFade(done, seconds);
}

void BrimelModuleSingle::OnLevelFinishedHandler() {
  ResetSoundSystemState();
  if (IsInGameMenuShown()) HideInGameUi(true, true);
  const bool result = HasGameModeResult();
  const bool nextLevel = result && LeadsToNextLevel();
  if (result && !nextLevel) {
    PauseSoundCategories(kSoundMaskMissionEnd);
  } else {
    MuteLevelSounds();
    MuteLevelStreams();
  }
  if (!result) {
    FreezeForMissionEnd();
    return;
  }
  if (IModulePlayerPawn* player = PlayerPawn()) player->OnLevelFinished();
  if (nextLevel && m_MenuModule) {
    FadeHudLayerThen(0, 0.5f, &g_BrimelModuleSingleDelayedMenuLevelFinishedActivateMethod);
    CallTimerStop();
    return;
  }
  FreezeForMissionEnd();
}

void BrimelModuleSingle::DelayedMenuLevelFinishedActivate() {
  ShowPause(_PAUSE_WAIT);
  SaveMidLevelState();
  FreezeForMissionEnd();
  m_MenuReason = kReasonLevelFinished;
  if (auto* menu = dynamic_cast<IModuleMenuHost*>(m_MenuModule)) menu->SetMenuReason(kReasonLevelFinished);
  if (auto* menu = dynamic_cast<ILevel*>(m_MenuModule)) menu->Activate(true);
}

void BrimelModuleSingle::LevelEnd() {
  StopMovie();
  DisableLightningFlash();
  TimerStop();
  if (m_MenuModule) {
    if (HasGameModeResult() && !LeadsToNextLevel()) {
      auto* host = dynamic_cast<IModuleMenuHost*>(m_MenuModule);
      if (!bFinalLevel && host) host->ShowMenuScreen(-1, 0);
      if (IModuleHudLayers* layers = HudLayers()) {
        layers->HideLayer(1);
        layers->CloseLayer(0);
      }
      Activate(false);
      if (auto* menu = dynamic_cast<ILevel*>(m_MenuModule)) menu->Activate(true);
      if (auto* fade = dynamic_cast<IModuleNamedFade*>(g_GameMenuModules.fadeOutModule)) fade->RunNamedFade("miss_succ5");
      return;
    }
    // With a next level the level-finished handler shows what comes next.
    if (!HasGameModeResult()) FadeHudLayerThen(0, 1.0f, &g_BrimelModuleSingleLevelEndFadeMethod);
  }
  engine::HostLevelChangeNotice();
  ResumeSoundCategories(kSoundMaskMissionEnd);
}

void BrimelModuleSingle::LevelEndFade() {
  engine::HostLevelChangeNotice();
  TimerStop();
  m_MenuReason = kReasonLevelEnd;
  if (auto* menu = dynamic_cast<IModuleMenuHost*>(m_MenuModule)) {
    menu->SetMenuReason(kReasonLevelEnd);
    menu->ShowMenuScreen(menu->GetMenuScreenId(kSingleMainMenuScreen), 0);
  }
  Activate(false);
  if (auto* menu = dynamic_cast<ILevel*>(m_MenuModule)) menu->Activate(true);
  if (IModuleHudLayers* layers = HudLayers()) layers->ResetLayer(0);
}

// ---- level break ------------------------------------------------------------------------------

void BrimelModuleSingle::LevelBreak() {
  if (!m_LevelRunning || !m_MenuModule) return;
  m_Break = true;
  m_ObjectivesRequest = false;
  m_ObjectivesRequestTime = -1.0;
  TakeLevelScreenshot();
  UnregisterKeyRequest();
  DelayedLevelBreak();
}

void BrimelModuleSingle::LevelBreakQuickLoadWarning() {
  if (!m_LevelRunning || !m_MenuModule) return;
  UnregisterKeyRequest();
  DelayedLevelBreakQuickLoadWarning();
}

void BrimelModuleSingle::DelayedLevelBreak() { ApplyDelayedLevelBreak(kReasonLevelBreak); }

void BrimelModuleSingle::DelayedLevelBreakQuickLoadWarning() { ApplyDelayedLevelBreak(kReasonQuickLoadWarning); }

void BrimelModuleSingle::ApplyDelayedLevelBreak(int reason) {
  engine::HostInterruptionNotice();
  m_MenuReason = reason;
  if (auto* menu = dynamic_cast<IModuleMenuHost*>(m_MenuModule)) menu->SetMenuReason(reason);
  Activate(false);
  if (auto* menu = dynamic_cast<ILevel*>(m_MenuModule)) menu->Activate(true);
}

// ---- carry-over between levels ------------------------------------------------------------------

namespace {

const LevelContent* CurrentLevelContent(const IGSObject* initInfo) {
  const auto* content = dynamic_cast<const IInitInfoLevelContent*>(initInfo);
  return dynamic_cast<const LevelContent*>(content ? content->GetLevelContent() : nullptr);
}

}  // namespace

// Only a level whose description names where its player's state goes on to
// hands anything over; race levels name none, so no quad is ever carried
// into a level that places its own.
void BrimelModuleSingle::SaveMidLevelState() {
  s_CarryOverMemory.Free();
  const LevelContent* level = CurrentLevelContent(m_InitInfo);
  if (!level || level->m_SaveStateFile.empty()) return;
  std::vector<IGSObject*> carried;
  for (IGSObject* object : GetObjectsOfClass(&PawnArmed::s_RTTI)) {
    const auto* pawn = dynamic_cast<const PawnArmed*>(object);
    if (pawn && pawn->CanCarryOverToNextLevel()) carried.push_back(object);
  }
  if (carried.empty() && GetPlayer()) carried.push_back(GetPlayer());
  if (m_SecondOwned) carried.push_back(m_SecondOwned);
  SgController::GetInstance().SaveGame(this, "", &s_CarryOverMemory, nullptr, L"midlevel - save to be removed",
                                       &carried);
}

bool BrimelModuleSingle::RestoreMidLevelState() {
  const LevelContent* level = CurrentLevelContent(m_InitInfo);
  if (!level || !level->ShouldLoadPlayerState()) {
    s_CarryOverMemory.Free();
    return false;
  }
  bool restored = false;
  if (!s_CarryOverMemory.IsEmpty()) {
    restored = SgController::GetInstance().LoadGame("", &s_CarryOverMemory, this, true, false) == 0;
    ReinitBarriers();
    // A player carried over on its last breath must not start the level dead.
    if (auto* player = dynamic_cast<Actor*>(GetPlayer()); player && player->fHealth < kCarriedPlayerMinHealth) {
      player->SetHealth(kCarriedPlayerMinHealth, -1.0f);
    }
    ResetCamera();
  }
  s_CarryOverMemory.Free();
  return restored;
}

// The barriers were set up for the level as it loaded; objects put in
// afterwards may now stand in their way.
void BrimelModuleSingle::ReinitBarriers() {
  CRTTI* barrier = FindGameClass("Barrier");
  if (!barrier) return;
  for (IGSObject* object : GetObjectsOfClass(barrier)) {
    if (const CRTTIVoidMethod* reinit = object->GetRTTI()->FindMethod("Reinit")) {
      CRTTIVoidFunctor(object, reinit).Invoke();
    }
  }
}
