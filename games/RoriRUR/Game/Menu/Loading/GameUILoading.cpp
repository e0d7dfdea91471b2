/*
 * Takes the player from a chosen level to its first running frame: progress bar, briefing speech
 * and music, an optional wait for a key, then a fade into the level. Show prepares everything from
 * the level's content and, when a load is asked for, queues the load for the end of the frame.
 * Once the level is there, OnLevelLoaded picks a direct fade, a key wait or a wait for the net
 * game. These meet in StartMissionFade, which covers the picture and hands over to
 * InitStartMissionFade to set the level going. Steps that meet a modal dialog leave a bit in
 * m_nPending, and RunPendingActions takes them up again.
 */
#include "games/RoriRUR/Game/Menu/Loading/GameUILoading.h"

#include <string>

#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "games/RoriRUR/Game/Input/GameInputsConverter.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/BackgroundLoadingModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_advanced_image.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Widgets/Text/UIProgressBar.h"

// Stands before the method objects below, which are given its address: objects in one source file
// are constructed in the order they are written.
CRTTIGameScript<GameUILoading> GameUILoading::s_RTTI("GameUILoading", GameUILoading::kClassId, &NoRTTIFields,
                                                     &UIMainMenuScreen::s_RTTI);

namespace {

// The address of each method object is also its identity in the scheduler, so a call must be
// cancelled with the same object it was scheduled with.
const CRTTIVoidMethod s_FadeMusicUpdate(&GameUILoading::s_RTTI, "FadeMusicUpdate",
                                        &ScriptMethod<GameUILoading, &GameUILoading::FadeMusicUpdate>);
const CRTTIVoidMethod s_FadeMusicFinished(&GameUILoading::s_RTTI, "FadeMusicFinished",
                                          &ScriptMethod<GameUILoading, &GameUILoading::FadeMusicFinished>);
const CRTTIVoidMethod s_LoadLevelAfterFade(&GameUILoading::s_RTTI, "LoadLevelAfterFade",
                                           &ScriptMethod<GameUILoading, &GameUILoading::LoadLevelAfterFade>);
const CRTTIVoidMethod s_OnUserInput(&GameUILoading::s_RTTI, "OnUserInput",
                                    &ScriptMethod<GameUILoading, &GameUILoading::OnUserInput>);
const CRTTIVoidMethod s_InitStartMissionFade(&GameUILoading::s_RTTI, "InitStartMissionFade",
                                             &ScriptMethod<GameUILoading, &GameUILoading::InitStartMissionFade>);
const CRTTIVoidMethod s_SpeechFinished(&GameUILoading::s_RTTI, "SpeechFinished",
                                       &ScriptMethod<GameUILoading, &GameUILoading::SpeechFinished>);
const CRTTIVoidMethod s_ShowProperEndingHintText(&GameUILoading::s_RTTI, "ShowProperEndingHintText",
                                                 &ScriptMethod<GameUILoading, &GameUILoading::ShowProperEndingHintText>);
const CRTTIVoidMethod s_ForceInitStartMission(&GameUILoading::s_RTTI, "ForceInitStartMission",
                                              &ScriptMethod<GameUILoading, &GameUILoading::ForceInitStartMission>);
const CRTTIVoidMethod s_CheckIsNetGameOn(&GameUILoading::s_RTTI, "CheckIsNetGameOn",
                                         &ScriptMethod<GameUILoading, &GameUILoading::CheckIsNetGameOn>);

constexpr int kKeyEscape = 1;
constexpr int kKeySpace = 57;
// Both ends belong to the range, and the accept and start codes lie inside it, so a test for pad
// codes covers them too.
constexpr int kPadFirst = 0xF00;
constexpr int kPadLast = 0xF0D;
constexpr int kPadAccept = 0xF00;
constexpr int kPadStart = 0xF07;

// The picture behind is drawn a little larger than the screen, about its centre.
IUIImageAdvancedTexture::Matrix ScaleAboutCentre(float scale) {
  // Entries 0 and 5 scale, 3 and 7 shift so that the centre stays put: 0.5 * scale + 0.5 - 0.5 *
  // scale is 0.5 for any scale. With 1/1.1 the shift is about 0.045, so the range 0 to 1 becomes
  // about 0.045 to 0.955.
  IUIImageAdvancedTexture::Matrix matrix = IUIImageAdvancedTexture::Identity();
  matrix[0] = scale;
  matrix[5] = scale;
  matrix[3] = 0.5f - 0.5f * scale;
  matrix[7] = 0.5f - 0.5f * scale;
  return matrix;
}

std::wstring Translate(const char* key) {
  // Without the tools service the key itself, widened character by character, serves as the text.
  if (!g_pTools) return std::wstring(key, key + std::char_traits<char>::length(key));
  return std::wstring(g_pTools->TranslateText(key).c_str());
}

ILevel* GameLevel() { return g_BrimelGameState.activeGameModule; }

bool LevelWaitsForKey() {
  // False without a level, and also for a level module that does not offer this interface, so such
  // a module counts as one that starts by itself.
  const auto* wait = dynamic_cast<const ILevelStartKeyWait*>(GameLevel());
  return wait && wait->WaitsForKeyOnStart();
}

MainMenuModule* MenuModuleOf() { return dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule); }

GameInputsConverter* MenuInputsConverter() {
  MainMenuModule* menu = MenuModuleOf();
  return menu ? dynamic_cast<GameInputsConverter*>(menu->GetInputsConverter()) : nullptr;
}

std::string MapNameOfLevelFile(const std::string& path) {
  // The folder is cut off first, so a dot in a folder name does no harm; then only the last
  // extension goes. "maps/a.b/track1.x.lvl" gives "track1.x".
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

}  // namespace

// ---- helpers --------------------------------------------------------------------------------

BackgroundLoadingModule* GameUILoading::LoadingModule() {
  return dynamic_cast<BackgroundLoadingModule*>(g_GameMenuModules.backgroundLoadingModule);
}

BackgroundLoadingScreen* GameUILoading::LoadingModuleScreen() {
  BackgroundLoadingModule* module = LoadingModule();
  return module ? module->GetLoadingScreen() : nullptr;
}

int GameUILoading::SecondInputPreset() {
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  // The pad preset, or 0 without settings. The key and mouse handlers count 0 among the presets
  // where any key will do, so missing settings still let the player go on.
  return input ? input->GetPadPreset() : 0;
}

int GameUILoading::FirstInputPreset() {
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  return input ? input->GetKeyboardPreset() : 0;
}

void GameUILoading::HidePauseScreenAnyThread() {
  if (g_pBrimelGame) g_pBrimelGame->HidePauseScreenOnAnyThread();
}

void GameUILoading::CallAtFrameEnd(const CRTTIVoidMethod& method) {
  // The method runs once the current event or Show has returned. Without a game object the call is
  // dropped.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(static_cast<IGSObject*>(this), &method));
}

bool GameUILoading::IsCaptureRun() { return g_pBrimelGame && g_pBrimelGame->IsCommandLineInputCapture(); }

bool GameUILoading::NeedsNoKeyPress() const {
  // Any one of these is enough. The last needs a level to be there: with none, nothing is known of
  // its wishes and a key press is still expected.
  return m_bNetLevel || (m_nLevelFlags2 & LevelContent::kNoPressAnyKey) ||
         g_BrimelGameState.debug.SkipPressAnyKeyOnStart || (GameLevel() && !LevelWaitsForKey());
}

// ---- engine and base operations ---------------------------------------------------------------

void GameUILoading::OnInit() {
  UIMainMenuScreen::OnInit();
  FindProgressBars();
  for (int i = 0; i < kBarCount; ++i) {
    // Element names count from 1 and the array from 0, so slot 0 holds ID_KEYHINT_1. An element
    // the layout lacks leaves a null pointer, which is why the users of these arrays test each
    // entry.
    const std::string name = "ID_KEYHINT_" + std::to_string(i + 1);
    m_pKeyHints[i] = dynamic_cast<IUIText*>(FindElement(name.c_str(), true));
    if (m_pKeyHints[i]) m_pKeyHints[i]->SetFont("BackgroundLoadingModule");
  }
  m_pBackFakeImage = dynamic_cast<IUIImageAdvancedTexture*>(FindElement("BackFakeImage", true));
  if (m_pBackFakeImage) {
    m_pBackFakeImage->SetMatrixConst(0, ScaleAboutCentre(1.0f / 1.1f));
    m_pBackFakeImage->SetMatrixConst(1, IUIImageAdvancedTexture::Identity());
    m_pBackFakeImage->SetConst(5, vec4(0.05f, 0.05f, 0.0f, 0.0f));
    m_pBackFakeImage->SetConst(6, vec4(1.0f, 0.0f, 0.0f, 0.0f));
  }
  m_sMenuLoading = Translate("&MenuLoading&");
  m_sMissionStartKeyHint = Translate("&MissionStart_KeyHint_$&");
  m_sPleaseWait = Translate("&PleaseWait&");
  m_sXMissionStartKeyHint = Translate("&X_MissionStart_KeyHint&");
  m_sStartGlyph = Translate("&[Start]&");
  m_sSelectGlyph = Translate("&[Button_Select]&");
}

void GameUILoading::Show(void* data) {
  if (m_pBackFakeImage) m_pBackFakeImage->Hide();
  UIMainMenuScreen::Show(data);
  // Whatever an earlier showing left undone is dropped, so that an old pending step or stored
  // callback cannot act on the new level.
  m_nPending = 0;
  m_DeferredCall = CRTTIVoidFunctor();
  m_bDeferredCallAllowed = false;
  PrepareFromLevel(data);
  BrimelGame::LevelLoadState& load = BrimelGame::GetLevelLoadState();
  // The flag is a request to load, used up here and cleared below, so showing the screen again
  // does not start the same load twice. PrepareFromLevel has run before, because the queued
  // LoadLevelAfterFade needs the speech it picked.
  if (load.loadingScreenActive) {
    HidePauseScreenAnyThread();
    if (BackgroundLoadingModule* module = LoadingModule()) {
      module->Activate(true);
      module->SetLoadingReason(_PREPARE_LOADING_CUTSCENE);
    }
    if (FadeOutWindow* fade = GetFadeWindow(0)) fade->ForceFadeIn();
    CallAtFrameEnd(s_LoadLevelAfterFade);
    const auto* content = dynamic_cast<const LevelContent*>(static_cast<IUIData*>(data));
    // Only a level with this flag lets RunPendingActions run the fade callback that
    // OnYesNoDialogShown puts aside.
    if (content && (content->m_LevelFlags3 & LevelContent::kSpecialBlackLoading)) m_bDeferredCallAllowed = true;
  }
  load.loadingScreenActive = false;
}

void GameUILoading::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  if (BackgroundLoadingScreen* screen = LoadingModuleScreen()) {
    // Withdraws only its own registration; another starter set in the meantime stays.
    if (screen->GetSpeechStarter() == this) screen->SetSpeechStarter(nullptr);
  }
  HideProgressBar();
  StopLoadingSounds();
  HideLoadingElements();
  // StartMissionFade normally gives the converter back. This covers a screen hidden while it still
  // waits for a key, which would otherwise leave the converter off.
  if (m_bInputConverterWasOn) {
    if (GameInputsConverter* converter = MenuInputsConverter()) converter->SetEnabled(true);
    m_bInputConverterWasOn = false;
  }
  DisableCallMethod(&s_FadeMusicUpdate);
}

void GameUILoading::OnFrame() {
  // In a net game the start is looked for in every frame, ahead of the timed check that
  // CheckIsNetGameOn sets up for itself.
  if (g_pGame && g_pGame->IsNetGame()) CheckIsNetGameOn();
}

void GameUILoading::OnLoadingProgress(float fraction) {
  if (!m_pProgressBar) return;
  ShowProgressBar();
  // The bar is set up with 100 steps, so a fraction of 0.456 shows as 45. The bar is shown first,
  // as showing a hidden one puts its value back to 0.
  m_pProgressBar->SetValue(static_cast<int>(fraction * 100.0f));
}

bool GameUILoading::OnKeyPressed(int key, wchar_t character) {
  (void)character;
  // With presets 0 and 7 any key but a pad code counts; with the others only pad accept and pad
  // start do. Escape and space count with each preset. So 0xF07 goes on with preset 3 but not with
  // preset 0. A press before the wait has begun is ignored later, in OnUserInput.
  const int preset = SecondInputPreset();
  const bool padCode = key >= kPadFirst && key <= kPadLast;
  const bool anyKeyPreset = preset == 0 || preset == 7;
  if ((anyKeyPreset && !padCode) || (!anyKeyPreset && (key == kPadAccept || key == kPadStart)) || key == kKeyEscape ||
      key == kKeySpace) {
    CallAtFrameEnd(s_OnUserInput);
  }
  return false;
}

bool GameUILoading::OnInputMouseButton(int button, bool pressed, float x, float y) {
  (void)button, (void)x, (void)y;
  const int preset = SecondInputPreset();
  // Only the press counts, so the release of the same button does not ask a second time.
  if (pressed && (preset == 0 || preset == 7)) CallAtFrameEnd(s_OnUserInput);
  return false;
}

void GameUILoading::OnPadAccept() { CallAtFrameEnd(s_OnUserInput); }

void GameUILoading::OnYesNoDialogShown(MenuYesNoDialog* dialog) {
  (void)dialog;
  HidePauseScreenAnyThread();
  if (BackgroundLoadingModule* module = LoadingModule()) module->Activate(false);
  FadeOutWindow* menuFade = GetFadeWindow(0);
  // Taken before the fade-in below, which is started with an empty callback. RunPendingActions may
  // still run the stored one after the dialog.
  m_DeferredCall = menuFade ? menuFade->m_OnFadeDone : CRTTIVoidFunctor();
  for (int kind : {0, 1}) {
    if (FadeOutWindow* fade = GetFadeWindow(kind)) fade->FadeIn(CRTTIVoidFunctor(), kDialogFadeSeconds, false);
  }
}

void GameUILoading::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  UIMenuScreen::OnYesNoDialogNo(typeCode, dialog);
  if (typeCode == kCodeDisplayChange) {
    if (MainMenuModule* menu = MenuModuleOf()) menu->CallMethodIn(&g_MainMenuModuleRevertResolutionChangeMethod, 0.0f);
  }
  RunPendingActions();
}

void GameUILoading::ShowLoadingSaveError(bool show) {
  StartMusicFade();
  UIMainMenuScreen::ShowLoadingSaveError(show);
}

// ---- preparing for a level ----------------------------------------------------------------------

void GameUILoading::PrepareFromLevel(void* data) {
  HideLoadingElements();
  m_pProgressBar = m_pProgressBars[0];
  m_pKeyHint = m_pKeyHints[0];
  const auto* content = dynamic_cast<const LevelContent*>(static_cast<IUIData*>(data));
  std::string speech;
  std::string music;
  // Cleared first, so that a showing without level content does not go by the flags of the level
  // before.
  m_nLevelFlags2 = 0;
  const BrimelGame::LevelLoadState& load = BrimelGame::GetLevelLoadState();
  if (content) {
    const auto* info = dynamic_cast<const IGameInitInfo*>(g_BrimelGameState.currentInitInfo);
    m_bNetLevel = info && info->IsNetGameInitInfo();
    m_nLevelFlags2 = content->m_LevelFlags2;
    speech = content->GetDescriptionWave();
    music = content->GetDescriptionMusic();
    if (load.loadInProgress) {
      // A level reloaded while it runs has had its briefing.
      if (!load.loadingFromMenu) speech.clear();
    } else if (content->GetDescription().empty() && (content->ShouldLoadPlayerState() || !m_bNetLevel)) {
      speech.clear();
    }
    if (content->GetModeMapTitle().empty()) {
      engine::SelectSoundSet("music_only");
      // A map file "maps/track1.lvl" leads to the sound set "track1_speech". An empty name is
      // skipped, as it would ask for a set called just "_speech".
      const std::string map = MapNameOfLevelFile(content->GetMapBaseName());
      if (!map.empty()) engine::LoadAndSelectSoundSet((map + "_speech").c_str());
    }
  } else {
    m_bNetLevel = false;
  }
  m_sSpeechWave = speech;
  // Music that already plays is kept: starting another wave would overwrite the handle, and the
  // first could no longer be stopped from here.
  if (!music.empty() && m_hMusic == 0) m_hMusic = PlayWave2D(music.c_str(), true, 0.0f, 1.0f, 1.0f, 0);
  if (m_pKeyHint) {
    m_pKeyHint->SetTextExplicit(m_sMenuLoading.c_str());
    m_pKeyHint->Hide();
  }
  if (load.newLevel && m_pProgressBar) {
    m_pProgressBar->SetValue(0);
    ShowProgressBar();
  }
  // Input stays closed during the load; WaitForUserInput opens it again.
  DisableInputRequests();
  m_bWaitingForInput = false;
}

void GameUILoading::LoadLevelAfterFade() {
  // With a loading screen in place, starting the speech is handed to it by registering this
  // object; without one the speech starts here. Either is done before the load begins.
  if (BackgroundLoadingScreen* screen = LoadingModuleScreen()) {
    screen->SetSpeechStarter(this);
  } else {
    StartSpeech();
  }
  BrimelGame::LoadLevelAfterFade();
}

void GameUILoading::HideLoadingElements() {
  for (UIProgressBar* bar : m_pProgressBars) {
    if (bar) bar->Hide();
  }
  for (IUIText* hint : m_pKeyHints) {
    if (hint) hint->Hide();
  }
}

void GameUILoading::ShowProgressBar() {
  // A bar already on screen is left alone, so its progress does not jump back to 0.
  if (!m_pProgressBar || m_pProgressBar->IsVisible()) return;
  m_pProgressBar->SetValue(0);
  m_pProgressBar->Show();
}

void GameUILoading::HideProgressBar() {
  if (m_pProgressBar && m_pProgressBar->IsVisible()) m_pProgressBar->Hide();
}

UIProgressBar* GameUILoading::FindProgressBar(const char* name) {
  auto* bar = dynamic_cast<UIProgressBar*>(FindElement(name, true));
  if (bar) bar->Setup(bar->GetData(), 100);
  return bar;
}

void GameUILoading::FindProgressBars() {
  for (int i = 0; i < kBarCount; ++i) {
    m_pProgressBars[i] = FindProgressBar(("ID_PROGRESS_" + std::to_string(i + 1)).c_str());
  }
}

void GameUILoading::StopLoadingSounds() {
  for (int* handle : {&m_hSpeech, &m_hMusic}) {
    // The handle is cleared along with the wave, since 0 means "nothing playing" to the code that
    // starts speech and music.
    if (*handle) StopWave(*handle);
    *handle = 0;
  }
  DisableCallMethod(&s_FadeMusicUpdate);
}

void GameUILoading::StartSpeech() {
  // A finish call left from an earlier speech would otherwise come too early for this one.
  DisableCallMethod(&s_SpeechFinished);
  if (m_sSpeechWave.empty()) return;
  if (m_hSpeech == 0) m_hSpeech = PlayWave2D(m_sSpeechWave.c_str(), false, 0.0f, 1.0f, 1.0f, 0);
  // One second is left after the end of the wave: a speech of 12.5 seconds is reported finished
  // after 13.5.
  CallMethodIn(&s_SpeechFinished, GetWaveDuration(m_sSpeechWave.c_str()) + 1.0f);
}

void GameUILoading::SpeechFinished() {
  if (BackgroundLoadingScreen* screen = LoadingModuleScreen()) {
    if (screen->GetSpeechStarter() == this) screen->SetSpeechStarter(nullptr);
  }
}

// ---- after the load -----------------------------------------------------------------------------

void GameUILoading::PauseLevelForStart() {
  if (HasModalDialog()) {
    m_nPending |= kPendingPauseLevelForStart;
    return;
  }
  engine::NotifyLevelStart();
  if (ILevel* level = GameLevel()) {
    // The timer is stopped after the activation, so the level ends up active but with its time
    // standing still.
    if (!level->IsActive()) level->Activate(true);
    level->TimerStop();
  }
}

void GameUILoading::OnLevelLoaded() {
  if (HasModalDialog()) {
    m_nPending |= kPendingLevelLoaded;
    return;
  }
  m_nPending &= static_cast<uint8_t>(~kPendingLevelLoaded);
  engine::NotifyLevelStart();
  if (ILevel* level = GameLevel()) {
    if (!level->IsActive()) level->Activate(true);
  }
  // A recorded or played-back run must not wait on anything the recording
  // cannot press.
  if (IsCaptureRun()) {
    StartMissionFade();
    return;
  }
  const auto* info = dynamic_cast<const IGameInitInfo*>(g_BrimelGameState.currentInitInfo);
  // No init info at all is treated as a single-player level.
  if (!info || !info->IsNetGameInitInfo()) {
    if (m_nLevelFlags2 & LevelContent::kNoPressAnyKey) {
      StartMissionFade();
    } else {
      WaitForUserInput();
    }
  } else {
    // Nothing starts here for a net level. The mark is read by CheckIsNetGameOn, which shows the
    // hint and starts the fade once the game reports that the net game is on.
    m_bWaitingForNetGame = true;
  }
}

void GameUILoading::ContinueAfterLoad() {
  PauseLevelForStart();
  // A level loaded again while it ran (a restart, a quick load) stands
  // behind this screen with its timer stopped: it goes on down the same road
  // as a level loaded from the menu, or nothing would ever lift the screen.
  OnLevelLoaded();
}

void GameUILoading::ScheduleContinuation() { CallMethodIn(&s_ShowProperEndingHintText, 0.0f); }

void GameUILoading::OnLevelLoadFailed(bool restoreFailed) { ShowLoadingSaveError(restoreFailed); }

void GameUILoading::OnLoadingEnded() {
  // A timed call that came after this would show the hint or start the mission fade again for a
  // load that is over.
  for (const CRTTIVoidMethod* method : {&s_SpeechFinished, &s_ShowProperEndingHintText, &s_OnUserInput,
                                        &s_CheckIsNetGameOn, &s_ForceInitStartMission}) {
    DisableCallMethod(method);
  }
  m_bWaitingForInput = false;
  m_bWaitingForNetGame = false;
  StopLoadingSounds();
  HideLoadingElements();
}

void GameUILoading::CheckIsNetGameOn() {
  if (m_bWaitingForNetGame && g_pGame && g_pGame->IsNetGame()) {
    // The hint is shown directly below, so a scheduled one must not follow it.
    DisableCallMethod(&s_ShowProperEndingHintText);
    DisableCallMethod(&s_CheckIsNetGameOn);
    ShowProperEndingHintText();
    StartMissionFade();
    // May be cleared even if a dialog held up the fade, because the pending bit now carries that
    // step.
    m_bWaitingForNetGame = false;
    return;
  }
  CallMethodIn(&s_CheckIsNetGameOn, kNetCheckSeconds);
}

void GameUILoading::WaitForUserInput() {
  if (HasModalDialog()) {
    m_nPending |= kPendingWaitForInput;
    return;
  }
  m_nPending &= static_cast<uint8_t>(~kPendingWaitForInput);
  if (ILevel* level = GameLevel()) {
    level->PauseLevelSounds();
    level->PauseLevelStreams();
    level->TimerStop();
  }
  EnableAllInputRequests();
  // Must be set before the automatic continuation below can arrive, as OnUserInput does nothing
  // while it is false.
  m_bWaitingForInput = true;
  if (GameInputsConverter* converter = MenuInputsConverter()) {
    converter->Reset();
    const int preset = SecondInputPreset();
    // With the any-key presets the converter is off during the wait. Its former state is
    // remembered, and StartMissionFade or HideScreen turns it on again only if it was on before.
    if (preset == 0 || preset == 7) {
      m_bInputConverterWasOn = converter->IsEnabled();
      converter->SetEnabled(false);
    } else {
      m_bInputConverterWasOn = false;
    }
  }
  if (g_BrimelGameState.debug.SkipPressAnyKeyOnStart || (GameLevel() && !LevelWaitsForKey())) {
    // Nobody has to press here: after a short while the same method runs that a key press would
    // have called.
    CallMethodIn(&s_OnUserInput, kAutoContinueSeconds);
  }
}

void GameUILoading::ShowProperEndingHintText() {
  if (HasModalDialog()) {
    m_nPending |= kPendingEndingHint;
    return;
  }
  m_nPending &= static_cast<uint8_t>(~kPendingEndingHint);
  std::wstring text;
  // Without a key wait the text is "please wait", or empty if the level's flag forbids it.
  // Otherwise the first preset decides: 0 and 5 give the keyboard text, any other, such as 2, the
  // pad text with the start and select glyphs filled in. The developer option forces the pad text.
  if (NeedsNoKeyPress()) {
    if (!(m_nLevelFlags2 & LevelContent::kDontShowEpisodeFinished)) text = m_sPleaseWait;
  } else if (g_DeveloperOptions.ForceGamepadInput || (FirstInputPreset() != 0 && FirstInputPreset() != 5)) {
    text = ReplaceTextArguments2(m_sXMissionStartKeyHint.c_str(), m_sStartGlyph.c_str(), m_sSelectGlyph.c_str()).c_str();
  } else {
    text = m_sMissionStartKeyHint;
  }
  ShowKeyHint(text);
  if (BackgroundLoadingModule* module = LoadingModule()) {
    module->SetLoadingReason(_PAUSE_LOADING_FINISHED);
    module->Activate(true);
  }
}

void GameUILoading::ShowKeyHint(const std::wstring& text) {
  // The text goes to two places, this screen's own hint and the loading module's screen, and
  // either may be absent.
  if (m_pKeyHint) {
    m_pKeyHint->SetTextExplicit(text.c_str());
    m_pKeyHint->Show();
  }
  if (BackgroundLoadingModule* module = LoadingModule()) {
    module->SetLoadingText(text);
    if (BackgroundLoadingScreen* screen = module->GetLoadingScreen()) screen->SetLoadingTextHidden(false);
  }
}

void GameUILoading::OnUserInput() {
  // Several presses in one frame queue several calls. Once StartMissionFade has cleared the flag,
  // the rest end here.
  if (!m_bWaitingForInput) return;
  DisableCallMethod(&s_OnUserInput);
  DisableInputRequests();
  StartMissionFade();
  // The race's own module resumes its rider as the race comes up.
}

void GameUILoading::StartMissionFade() {
  if (HasModalDialog()) {
    m_nPending |= kPendingMissionFade;
    return;
  }
  m_nPending &= static_cast<uint8_t>(~kPendingMissionFade);
  HidePauseScreenAnyThread();
  m_bWaitingForInput = false;
  if (m_bInputConverterWasOn) {
    if (GameInputsConverter* converter = MenuInputsConverter()) converter->SetEnabled(true);
    m_bInputConverterWasOn = false;
  }
  DisableCallMethod(&s_SpeechFinished);
  FadeWindowOutThenInit();
  StartMusicFade();
}

void GameUILoading::FadeWindowOutThenInit() {
  // The callback comes when the picture is fully covered, so the change from loading screen to
  // level takes place out of sight.
  const CRTTIVoidFunctor then(static_cast<IGSObject*>(this), &s_InitStartMissionFade);
  if (FadeOutWindow* fade = GetFadeWindow(0)) {
    fade->FadeOutDefault(then, "", false);
  } else {
    // Without the fade nothing would ever call back.
    CallAtFrameEnd(s_InitStartMissionFade);
  }
}

void GameUILoading::InitStartMissionFade() {
  // A network error holds this step back just as a dialog does.
  if (HasModalDialog() || HasNetworkError()) {
    m_nPending |= kPendingInitMissionFade;
    return;
  }
  m_nPending &= static_cast<uint8_t>(~kPendingInitMissionFade);
  if (BackgroundLoadingModule* module = LoadingModule()) module->Activate(false);
  DisableCallMethod(&s_ForceInitStartMission);
  DisableCallMethod(&s_SpeechFinished);
  DisableCallMethod(&s_ShowProperEndingHintText);
  // Before the level's timer starts: it goes on from the engine's clock.
  BrimelGame::ResumeRestoredClock();
  // Undoes what WaitForUserInput did to the level: sounds and streams go on, then the timer.
  if (ILevel* level = GameLevel()) {
    level->UnPauseLevelSounds();
    level->UnPauseLevelStreams();
    level->TimerStart();
  }
  FinishLoading();
  const auto* content = dynamic_cast<const IInitInfoLevelContent*>(g_BrimelGameState.currentInitInfo);
  const auto* level = content ? dynamic_cast<const LevelContent*>(content->GetLevelContent()) : nullptr;
  // A level that starts on black keeps the game's fade window covered, so that the menu window's
  // fade-in below does not reveal it. Any other level has the game's window cleared at once, and
  // only the menu window's fade is seen.
  const bool onBlack = level && level->HasBlackScreenStart();
  if (FadeOutWindow* gameFade = GetFadeWindow(1)) {
    if (onBlack) {
      gameFade->ShowFaded("");
    } else {
      gameFade->ForceFadeIn();
    }
  }
  if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeIn(CRTTIVoidFunctor(), kLevelFadeInSeconds, false);
}

void GameUILoading::ForceInitStartMission() { FadeWindowOutThenInit(); }

void GameUILoading::FinishLoading() {
  DisableCallMethod(&s_SpeechFinished);
  StopLoadingSounds();
  if (ILevel* level = GameLevel()) {
    // When InitStartMissionFade has already started the timer, it is left as it is.
    if (level->IsTimerFreezed()) level->TimerStart();
  }
  MainMenuModule* menu = MenuModuleOf();
  // The menu module is closed only if it owns this screen and still shows it; otherwise some other
  // menu screen would be closed with it.
  if (menu && GetLevel() == menu && menu->GetCurrentMenuScreen(false) == this) menu->Deactivate();
  if (g_pBrimelGame) g_pBrimelGame->OnLoadingScreenFinished();
}

void GameUILoading::RunPendingActions() {
  // The steps run in the order of a normal start. Each bit is read afresh, so if OnLevelLoaded
  // goes on to WaitForUserInput, which clears its own bit, the wait is not begun a second time
  // below.
  if (m_nPending) {
    if (m_nPending & kPendingPauseLevelForStart) PauseLevelForStart();
    if (m_nPending & kPendingLevelLoaded) OnLevelLoaded();
    if (m_nPending & kPendingEndingHint) ShowProperEndingHintText();
    if (m_nPending & kPendingWaitForInput) WaitForUserInput();
    if (m_nPending & kPendingMissionFade) StartMissionFade();
    // Goes through the fade again instead of straight to InitStartMissionFade, because
    // OnYesNoDialogShown has uncovered the picture in the meantime.
    if (m_nPending & kPendingInitMissionFade) FadeWindowOutThenInit();
    return;
  }
  if (m_DeferredCall.IsValid() && m_bDeferredCallAllowed) {
    if (g_pGame) g_pGame->CallOnFrameEnd(m_DeferredCall);
    return;
  }
  // With nothing held back, the loading module that OnYesNoDialogShown switched off is simply
  // brought back.
  if (BackgroundLoadingModule* module = LoadingModule()) module->Activate(true);
}

// ---- music --------------------------------------------------------------------------------------

void GameUILoading::StartMusicFade() {
  m_fFadeStartTime = static_cast<float>(GetTime());
  m_fFadeDuration = kMusicFadeSeconds;
  // The volumes are noted once at the start, and each step works from them. Scaling the current
  // volume instead would multiply the steps together and fade far too fast.
  m_fMusicStartVolume = GetWaveVolume(m_hMusic);
  m_fSpeechStartVolume = GetWaveVolume(m_hSpeech);
  CallMethodEvery(&s_FadeMusicUpdate, 0.01f, 0.01f);
  FadeMusicUpdate();
}

void GameUILoading::FadeMusicUpdate() {
  if (m_hMusic == 0) return;
  const float t = static_cast<float>(GetTime()) - m_fFadeStartTime;
  // A duration of zero or less ends the fade at once and keeps the division below from dividing by
  // zero.
  if (t > m_fFadeDuration || !(m_fFadeDuration > 0.0f)) {
    FadeMusicFinished();
    return;
  }
  // Falls in a straight line from 1 to 0: halfway through, music that began at 0.8 plays at 0.4,
  // and speech keeps its proportion to it.
  const float left = 1.0f - t / m_fFadeDuration;
  SetWaveVolume(m_hMusic, m_fMusicStartVolume * left);
  if (m_hSpeech) SetWaveVolume(m_hSpeech, m_fSpeechStartVolume * left);
}

void GameUILoading::FadeMusicFinished() {
  // Both waves end together, even if the speech has not been heard to its end.
  for (int* handle : {&m_hSpeech, &m_hMusic}) {
    if (*handle) StopWave(*handle);
    *handle = 0;
  }
  m_BackgroundMusicId = -1;
  DisableCallMethod(&s_FadeMusicUpdate);
}
