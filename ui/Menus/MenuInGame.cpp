/*
 * Runs the pause menu over a level: resuming, restarting, options, saving and loading, and leaving
 * for the main menu. Show keeps the engine's time scale and sets it to 1, and a resume puts it
 * back. Buttons, keys and dialog answers mostly do not act on the spot: they schedule a method for
 * the end of the frame or hand it to the fade window, which is why so many steps are registered as
 * script methods. PerformResume is the common way back into the level, for resuming as well as for
 * both kinds of restart. Without a fade window the next step is called directly.
 */
#include "ui/Menus/MenuInGame.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/Menus/MenuBackgroundOverlay.h"
#include "ui/Menus/MenuQuickLoadShortcut.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuInGameBase> MenuInGameBase::s_RTTI("MenuInGameBase", MenuInGameBase::kClassId, &NoRTTIFields,
                                                       &UIMainMenuScreen::s_RTTI);
// Registered so that the fade window can call PerformResume once the fade-out in LeaveMenu is
// over.
const CRTTIVoidMethod g_MenuInGameBasePerformResumeMethod(
    &MenuInGameBase::s_RTTI, "PerformResume", &ScriptMethod<MenuInGameBase, &MenuInGameBase::PerformResume>);

CRTTIGameScript<MenuInGame> MenuInGame::s_RTTI("MenuInGame", MenuInGame::kClassId, &NoRTTIFields,
                                               &MenuInGameBase::s_RTTI);
// The script name is made from the member's name, so the two cannot differ.
#define MENU_IN_GAME_METHOD(var, name) \
  const CRTTIVoidMethod var(&MenuInGame::s_RTTI, #name, &ScriptMethod<MenuInGame, &MenuInGame::name>)
MENU_IN_GAME_METHOD(g_MenuInGameOnResumeMethod, OnResume);
MENU_IN_GAME_METHOD(g_MenuInGameOnContinueMethod, OnContinue);
MENU_IN_GAME_METHOD(g_MenuInGameOnRestartMethod, OnRestart);
MENU_IN_GAME_METHOD(g_MenuInGameOnSaveMethod, OnSave);
MENU_IN_GAME_METHOD(g_MenuInGameOnLoadMethod, OnLoad);
MENU_IN_GAME_METHOD(g_MenuInGameOnOptionsMethod, OnOptions);
MENU_IN_GAME_METHOD(g_MenuInGameOnQuitMethod, OnQuit);
MENU_IN_GAME_METHOD(g_MenuInGameQuitMethod, Quit);
MENU_IN_GAME_METHOD(g_MenuInGameMainMenuMethod, MainMenu);
MENU_IN_GAME_METHOD(g_MenuInGameRestartMethod, Restart);
MENU_IN_GAME_METHOD(g_MenuInGameRestartFadeMethod, RestartFade);
MENU_IN_GAME_METHOD(g_MenuInGameContinueFadeMethod, ContinueFade);
MENU_IN_GAME_METHOD(g_MenuInGameQuitFadeMethod, QuitFade);
#undef MENU_IN_GAME_METHOD

namespace {

// Looked up by name in the level's RTTI. A level that has no method of this name is activated
// again but not told of its return.
constexpr const char* kReturnFromMenuMethod = "ReturnFromMenu";
constexpr const char* kMainMenuLayout = "MenuMain.xui";
constexpr const char* kInGameOptionsLayout = "MenuOptionsInGame.xui";
constexpr int kMusicGroup = 2;
// Turns a stored volume level into a factor: level 20 gives 0.5 and level 40 gives 1.0.
constexpr float kVolumeLevelStep = 0.025f;
constexpr float kScreenNameScale = 0.6f;
// The menu mode the options read to know they stand over a paused race.
constexpr int kMenuModePausedRace = 3;

MainMenuModule* TheMenuModule() { return dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule); }
ILevel* GameLevel() { return g_BrimelGameState.activeGameModule; }
// Null both when no level is active and when the active one is of another class; callers must
// check.
BrimelModuleSingle* SingleModule() { return dynamic_cast<BrimelModuleSingle*>(GameLevel()); }

// The engine's time scale is its "TimeScale" variable; unset reads as 1.
float HostTimeScale() {
  const EngineVariable scale = engine::GetEngineVariable("TimeScale");
  return scale.kind == EngineVariable::Kind::Float ? scale.floatValue : 1.0f;
}
void SetHostTimeScale(float scale) {
  if (g_pGame) g_pGame->SetEngineVariable("TimeScale", scale);
}
// Every answer the player gives a dialog tells the host its input went to
// the menus: the notice the level's break gives as well.
void HostDialogInput() { engine::HostInterruptionNotice(); }
// Before the level hears of its return the host draws once more, so the
// first frame after the menu is the level's own.
void HostPreResume() { engine::Refresh(); }

// Does nothing without a game or an object. The functor gets the method's address, so the method
// must still exist at the end of the frame; a local copy would not do.
void ScheduleOnFrameEnd(IGSObject* object, const CRTTIVoidMethod& method) {
  if (g_pGame && object) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(object, &method));
}

bool DeveloperKeysOn() { return g_DeveloperOptions.UseDeveloperKeys; }

// The last change of the level file, from the file system; false when the
// file is not a plain file there.
bool LevelModificationTime(const std::string& levelFile, std::tm& out) {
  if (levelFile.empty()) return false;
  return fs::modification_time(levelFile, out);
}

}  // namespace

// ---- MenuInGameBase --------------------------------------------------------------------------

float MenuInGameBase::LeaveMenu(int mode, float delay) {
  // Stored before anything else, because PerformResume takes no arguments and may run only later,
  // from the fade's callback.
  m_fResumeDelay = delay;
  m_nResumeMode = mode;
  HostDialogInput();
  for (MenuYesNoDialog* dialog : GetYesNoDialogs()) {
    // An open question keeps the menu up: -1 is returned and no resume is started.
    if (dialog && dialog->IsVisible()) return -1.0f;
  }
  if (mode != kResumeNoFade) {
    if (FadeOutWindow* fade = GetFadeWindow(0)) {
      // The result is the time until the level goes on: the delay plus what FadeOut returns.
      // PerformResume runs when the fade is done.
      return delay + fade->FadeOut(CRTTIVoidFunctor(this, &g_MenuInGameBasePerformResumeMethod), "",
                                   FadeOutWindow::kDefaultDuration, true);
    }
  }
  PerformResume();
  return delay;
}

// Gives control back to the level. The flag is raised before the level is activated, and the level
// is active before the menu's own level is switched off. Then the level's "ReturnFromMenu" is
// called, after the delay or at the end of the frame, and the fade window is treated according to
// the mode LeaveMenu stored.
void MenuInGameBase::PerformResume() {
  BrimelModuleSingle::s_ReturnFromInGameMenu = true;
  ILevel* game = GameLevel();
  if (game) game->Activate(true);
  if (ILevel* menu = GetLevel()) menu->Deactivate();
  // This is a method of the base class, so the pause menu is looked up by its screen id instead of
  // being taken to be this object. It may be absent.
  MainMenuModule* module = TheMenuModule();
  auto* pause = module ? dynamic_cast<MenuInGame*>(module->GetMenuScreenOfClass(g_MainMenuScreenIds.inGame, false))
                       : nullptr;
  if (game) {
    if (const CRTTIVoidMethod* back = game->GetRTTI()->FindMethod(kReturnFromMenuMethod)) {
      // A negative delay means at once, which is what GetResumeDelay gives while m_bResumeNow is
      // set. That case skips the extra draw and calls the level at the end of the frame.
      if (m_fResumeDelay >= 0.0f && !(pause && pause->IsResumeNow())) {
        HostPreResume();
        game->CallMethodIn(back, m_fResumeDelay);
      } else {
        ScheduleOnFrameEnd(game, *back);
      }
    }
  }
  FadeOutWindow* fade = GetFadeWindow(0);
  if (!fade) return;
  if (m_nResumeMode == kResumeFadeIn) fade->FadeIn(CRTTIVoidFunctor(), FadeOutWindow::kDefaultDuration, true);
  if (m_nResumeMode == kResumeHideFade) fade->HideScreen(true);
}

// ---- MenuInGame: showing ---------------------------------------------------------------------

void MenuInGame::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pResume = dynamic_cast<UIButton*>(FindElement("ID_RESUME"));
  m_pRestartRace = dynamic_cast<UIButton*>(FindElement("ID_RESTARTRACE"));
  m_pAchievements = dynamic_cast<UIButton*>(FindElement("ID_ACHIEVEMENTS"));
  m_pLeaderboards = dynamic_cast<UIButton*>(FindElement("ID_LEADERBOARDS"));
  m_pQuitGame = dynamic_cast<UIButton*>(FindElement("ID_QUIT_GAME"));
  m_pScreenName = dynamic_cast<IUIText*>(FindElement("ScreenName"));
  m_nReturnScreen = 0;
  if (m_pScreenName) m_pScreenName->SetTextScale(kScreenNameScale);
  if (auto* save = dynamic_cast<UIButton*>(FindElement("ButtonSave"))) SetControlEnabled(save, true);
  // Without the developer keys the button stays as the layout has it, and OnButtonPressed tests
  // the keys again.
  if (!DeveloperKeysOn()) return;
  if (auto* developer = dynamic_cast<UIButton*>(FindElement("ID_DEVELOPER_MENU"))) {
    SetControlVisible(developer, true);
    SetControlEnabled(developer, true);
  }
}

void MenuInGame::Show(void* data) {
  if (g_pSettings) SoundSetGroupVolume(kMusicGroup, g_pSettings->m_Volumes[kMusicGroup] * kVolumeLevelStep, false);
  // The scale must be read before it is set to 1, or RestoreLevelClock would have nothing but 1 to
  // put back.
  m_fSavedTimeScale = HostTimeScale();
  SetHostTimeScale(1.0f);
  auto* holder = static_cast<IUIData*>(data);
  const auto* number = dynamic_cast<const UIDataInt*>(holder);
  const auto* flag = dynamic_cast<const UIDataBool*>(holder);
  // A positive number names the screen that Resume goes back to. Zero, or data of another kind,
  // leaves the earlier value standing, which is why the ways out of this menu reset it.
  if (number && number->m_Value != 0) m_nReturnScreen = number->m_Value;
  if (m_pResume) m_pResume->SetText(m_nReturnScreen > 0 ? kResumeBackText : kResumeText);
  MenuInGameBase::Show(data);
  // The sound plays for a true flag or a positive number; with null data the menu opens without
  // it.
  if ((flag && flag->m_Value) || (number && number->m_Value > 0)) {
    SoundPlaySound2D(this, kWhooshSound, false, 1.0f, kMenuSfxGroup, 0);
  }
  const bool resumable = CanResume();
  if (m_pResume) SetControlEnabled(m_pResume, resumable);
  if (m_pQuitGame) {
    SetControlEnabled(m_pQuitGame, true);
    SetControlVisible(m_pQuitGame, true);
  }
  // Once the mission has ended, Resume is disabled and the mute that came with the end is lifted.
  if (!resumable) {
    if (BrimelModuleSingle* single = SingleModule()) single->StopMissionEndMute();
  }
  // Serves a request made while the menu was hidden. RequestMainMenu raises the flag again itself,
  // so it must be cleared after the call; cleared before, it would make the next Show leave once
  // more.
  if (m_bMainMenuRequested) {
    RequestMainMenu(false);
    m_bMainMenuRequested = false;
    return;
  }
  ShowLevelInfo();
}

// Years in std::tm count from 1900 and months from 0, hence the additions. Day and hour are not
// padded: a zeroed time gives "1900-01-0" and "0:00:00", which is what ShowLevelInfo displays when
// the file's time cannot be read.
std::wstring MenuInGame::FormatLevelInfo(const std::string& levelFile, const std::tm& modified) {
  char when[64];
  std::snprintf(when, sizeof(when), "%d-%02d-%d      %d:%02d:%02d", modified.tm_year + 1900, modified.tm_mon + 1,
                modified.tm_mday, modified.tm_hour, modified.tm_min, modified.tm_sec);
  const std::string text = "LEVEL FILE:\n" + levelFile + "\nLAST MODIFICATION:\n" + when;
  return std::wstring(text.begin(), text.end());
}

void MenuInGame::ShowLevelInfo() {
  if (IUIElement* group = FindElement("LevelInfoGrp")) group->SetVisible(DeveloperKeysOn());
  auto* info = dynamic_cast<IUIText*>(FindElement("LevelInfo"));
  ILevel* level = GameLevel();
  if (!info || !level) return;
  const std::string file = level->GetLevelFileName();
  std::tm modified{};
  // Cleared again on failure, so that no partly filled time is displayed.
  if (!LevelModificationTime(file, modified)) modified = std::tm{};
  info->SetTextExplicit(FormatLevelInfo(file, modified).c_str());
}

// False once the single module has any mission end bit set or its game mode has a result. A level
// of another class can always be resumed.
bool MenuInGame::CanResume() const {
  BrimelModuleSingle* single = SingleModule();
  if (!single) return true;
  return single->GetMissionEndBits() == 0 && !single->HasGameModeResult();
}

// ---- MenuInGame: resuming --------------------------------------------------------------------

float MenuInGame::GetResumeDelay() const { return m_bResumeNow ? -1.0f : kDefaultResumeDelay; }

// Resume has two meanings: back to the screen that opened this menu, or back into the level. Only
// the second restarts the level's clock. The return screen is then forgotten, so the next Show
// starts without it.
void MenuInGame::OnResume() {
  if (!CanResume()) return;
  if (m_nReturnScreen > 0) {
    BackToPreviousUI(m_nReturnScreen, nullptr, true);
  } else {
    ResumeAfter(GetResumeDelay());
    RestoreLevelClock();
  }
  m_nReturnScreen = 0;
}

void MenuInGame::RestoreLevelClock() {
  SetHostTimeScale(m_fSavedTimeScale);
  // Goes together with the time scale: the timers are started again when the level goes on.
  if (g_pGame) g_pGame->TimersStart();
}

// Used by the Resume button and the pad's start button: it resumes a running mission and continues
// after an ended one. m_bResumeNow holds for one request and is cleared last, because
// GetResumeDelay reads it during OnResume.
void MenuInGame::RequestResume() {
  if (CanResume()) {
    OnResume();
  } else {
    OnContinue();
  }
  m_bResumeNow = false;
}

void MenuInGame::OnKeyEscape() {
  // A key press during a transition is dropped, not kept for later.
  if (IsInTransition()) return;
  ScheduleOnFrameEnd(this, g_MenuInGameOnResumeMethod);
}

bool MenuInGame::OnKeyPressed(int key, wchar_t character) {
  // The binding is null without settings or when the table is too short to hold the quick-load
  // entry; the count must be greater than the index.
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  const InputSetting* binding =
      input && input->GetBindingCount() > MenuQuickLoadShortcut::kQuickLoadBinding
          ? input->GetBinding(MenuQuickLoadShortcut::kQuickLoadBinding)
          : nullptr;
  BrimelModuleSingle* level = SingleModule();
  const int warning = g_MainMenuScreenIds.quickLoadWarning;
  // The key opens the warning screen only if it is really bound (a code above 0), the level holds
  // a state to restore, the screen exists and this menu is fully shown. In every other case the
  // key goes on to the base class.
  if (binding && binding->GetCode() > 0 && key == binding->GetCode() && level && level->HoldsStateToRestore() &&
      warning >= 0 && IsShown() && !IsInTransition()) {
    SwitchToUI(warning, nullptr, 17, true, true);
    return true;
  }
  return MenuInGameBase::OnKeyPressed(key, character);
}

bool MenuInGame::OnInputJoyButton(int pad, int code, bool pressed) {
  if (pressed && code == kPadStart && IsShown() && !IsInTransition()) {
    RequestResume();
    return true;
  }
  return MenuInGameBase::OnInputJoyButton(pad, code, pressed);
}

// ---- MenuInGame: buttons and dialogs ---------------------------------------------------------

void MenuInGame::OnButtonPressed(UIButton* button, int parameter) {
  // Only a UINaviButton is handled; a null button fails the cast and ends here too.
  if (!dynamic_cast<UINaviButton*>(button)) return;
  const char* id = button->GetName();
  if (!id) return;
  if (std::strcmp(id, "ID_RESUME") == 0) {
    RequestResume();
  } else if (std::strcmp(id, "ID_QUIT_GAME") == 0) {
    ShowQuitDialog();
  } else if (std::strcmp(id, "ID_RESTARTRACE") == 0) {
    OnRestart();
  } else if (std::strcmp(id, "ID_DEVELOPER_MENU") == 0 && DeveloperKeysOn()) {
    OnDeveloperMenu();
  } else {
    // Options is the one button handled here that is also passed on to the base class. The
    // developer button arrives here as well when the developer keys are off.
    if (std::strcmp(id, "ID_OPTIONS") == 0) OnOptions();
    MenuInGameBase::OnButtonPressed(button, parameter);
  }
}

void MenuInGame::ShowQuitDialog() {
  // Only asks. The answer comes to OnYesNoDialogYes with this type code, which must therefore have
  // a case there.
  ShowYesNoDialog(kDialogQuitToMenu, kDialogLayout, "&MenuInGame_DlgQuitTitle&", "&MenuInGame_DlgQuitQuestion&");
}

void MenuInGame::OnQuit() {
  const bool network = g_pGame && g_pGame->IsNetGame();
  ShowYesNoDialog(kDialogExitGame, kDialogLayout, "&MenuInGame_ExitDlgTitle&",
                  network ? "&MenuInGame_ExitDlgQuestionMpl&" : "&MenuInGame_ExitDlgQuestion&");
}

void MenuInGame::OnRestart() {
  // With the mission over there is no progress left to warn about, so the restart begins without a
  // question.
  if (!CanResume()) {
    Restart();
    return;
  }
  ShowYesNoDialog(kDialogRestart, kDialogLayout, "&MenuInGame_RestartEpisode&", "&X_DestructiveWarning_Restart&");
}

// Each action is put off to the end of the frame, so it starts after the dialog's own handling has
// returned instead of tearing down screens in the middle of it.
void MenuInGame::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  HostDialogInput();
  MenuInGameBase::OnYesNoDialogYes(typeCode, dialog);
  switch (typeCode) {
    case kDialogQuitToMenu:
    case kCodeDestructive: ScheduleOnFrameEnd(this, g_MenuInGameMainMenuMethod); break;
    case kDialogExitGame: ScheduleOnFrameEnd(this, g_MenuInGameQuitMethod); break;
    case kDialogRestart: ScheduleOnFrameEnd(this, g_MenuInGameRestartMethod); break;
    default: break;
  }
}

void MenuInGame::OnSave() { SwitchToUI(g_MainMenuScreenIds.saveGame, nullptr, 17, true, true); }

void MenuInGame::OnLoad() { SwitchToUI(g_MainMenuScreenIds.loadGame, nullptr, 17, true, true); }

void MenuInGame::OnOptions() {
  MainMenuModule* module = TheMenuModule();
  // Set before the switch, since the options screen reads the mode.
  if (module) module->SetMenuMode(kMenuModePausedRace);
  // With the developer keys the framework's options over the level take the
  // pause menu's place (as its front end stands beside the game's): the mark
  // tells them their Back leads into the level, not back here.
  const int inGameOptions = module && DeveloperKeysOn()
                                ? module->IdIfShowable(g_MainMenuScreenIds.frameworkOptionsInGame, kInGameOptionsLayout)
                                : -1;
  if (inGameOptions >= 0) {
    // The flag object is allocated here and handed over with the call; this method does not delete
    // it.
    SwitchToUIOwned(inGameOptions, new UIDataBool(true), 17, true, true);
    return;
  }
  // Also the way taken when the in-game layout cannot be shown. Without a module the id is -1.
  SwitchToUI(module ? module->GetOptionsScreenId() : -1, nullptr, 17, true, true);
}

void MenuInGame::OnDeveloperMenu() {
  if (!DeveloperKeysOn()) return;
  // The resume is scheduled first and the level's method after it. A level without
  // "ApplyCheatMenu" gets only the resume.
  OnKeyEscape();
  if (BrimelModuleSingle* single = SingleModule()) {
    if (const CRTTIVoidMethod* cheat = single->GetRTTI()->FindMethod("ApplyCheatMenu")) {
      ScheduleOnFrameEnd(single, *cheat);
    }
  }
}

// ---- MenuInGame: leaving ---------------------------------------------------------------------

void MenuInGame::Restart() {
  // The race mode and its HUD may both be missing. A hint still on display is removed here, before
  // the race starts over.
  GameModeKelvo* mode = CurrentRaceMode();
  if (HUDManagerKelvo* hud = mode ? mode->GetHUDManager() : nullptr) {
    if (hud->GetHudHintState() != 0) hud->RemoveHudHint();
    SetHostTimeScale(1.0f);
  }
  m_nReturnScreen = 0;
  // RestartFade does the real work once the screen is covered.
  if (FadeOutWindow* fade = GetFadeWindow(0)) {
    fade->FadeOutPleaseWait(CRTTIVoidFunctor(this, &g_MenuInGameRestartFadeMethod), false);
  } else {
    RestartFade();
  }
}

void MenuInGame::RestartFade() {
  // The race starts over on its own level: the screen goes with the menu,
  // the level runs again from its start copy and plays its countdown.
  if (GameModeKelvo* mode = CurrentRaceMode()) {
    // The level is brought back before it is restarted, because PerformResume is what activates it
    // and switches the menu's level off.
    PerformResume();
    mode->RestartRace();
  } else if (BrimelModuleSingle* single = SingleModule()) {
    PerformResume();
    single->RestartLevelFromStart();
  }
  // Runs even if there was nothing to restart, so the screen does not stay covered by the
  // fade-out.
  if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeIn(CRTTIVoidFunctor(), FadeOutWindow::kDefaultDuration, true);
}

// Continues after an ended mission in the same two steps as a restart: cover the screen, here with
// the loading text, then run ContinueFade.
void MenuInGame::ShowContinueLoading() {
  if (FadeOutWindow* fade = GetFadeWindow(0)) {
    fade->FadeOutWithText(CRTTIVoidFunctor(this, &g_MenuInGameContinueFadeMethod), "&MenuLoading&");
  } else {
    ContinueFade();
  }
}

void MenuInGame::ContinueFade() {
  BrimelModuleSingle* single = SingleModule();
  if (!single) return;
  // The same order as in RestartFade: resume first, then restart from the start copy.
  PerformResume();
  single->RestartLevelFromStart();
  if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeIn(CRTTIVoidFunctor(), FadeOutWindow::kDefaultDuration, true);
}

void MenuInGame::MainMenu() {
  if (GameModeKelvo* mode = CurrentRaceMode()) {
    // A race left while it runs keeps what the player changed in it.
    const int state = mode->GetRaceState();
    if (state == race_mode::kRunning || state == race_mode::kFinishing) mode->OnLeaveRace();
  }
  // The cast also gives null when there is no game at all, and the mark is then left out.
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) game->SetQuitToMenu(true);
  MainMenuModule* module = TheMenuModule();
  FadeOutWindow* fade = GetFadeWindow(0);
  // The callback belongs to the menu module, not to this screen, so the module carries out the
  // rest. Without a fade window it is called directly, and without a module nothing more happens
  // here.
  if (fade && module) {
    fade->FadeOutPleaseWait(CRTTIVoidFunctor(module, &g_MainMenuModuleMenuInGameQuitFadeMethod), false);
  } else if (module) {
    module->MenuInGame_QuitFade();
  }
}

void MenuInGame::QuitFade() {
  MainMenuModule* module = TheMenuModule();
  if (!module) return;
  // The level is destroyed before the main menu is shown, and the fade-in comes last so that the
  // change happens behind it.
  module->DestroyActiveGameModule();
  module->ShowMenuScreen(module->GetMenuScreenId(kMainMenuLayout), nullptr, false, -1);
  if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeIn(CRTTIVoidFunctor(), FadeOutWindow::kDefaultDuration, false);
}

void MenuInGame::Quit() {
  m_nReturnScreen = 0;
  if (MainMenuModule* module = TheMenuModule()) module->QuitGame();
}

// If the menu is hidden and force is false, only the flag is raised, and the next Show does the
// leaving.
void MenuInGame::RequestMainMenu(bool force) {
  m_bMainMenuRequested = true;
  if (IsVisible() || force) MainMenu();
}

// ---- MenuInGame: the screen's life -----------------------------------------------------------

void MenuInGame::OnTransInStart() {
  // The background is put up before the base class begins the transition, and OnTransOutEnd stops
  // its film when the menu has gone.
  ShowInGameMenuBackground();
  MenuInGameBase::OnTransInStart();
}

void MenuInGame::OnTransOutEnd() {
  StopInGameMenuBackgroundFilm();
  MenuInGameBase::OnTransOutEnd();
}

void MenuInGame::OnPostUpdate() { MenuInGameBase::OnPostUpdate(); }

void MenuInGame::OnDestroy() {
  MenuInGameBase::OnDestroy();
  // Music may still be playing if the menu is destroyed without having been left in the usual way.
  if (IsBackgroundMusicPlaying()) StopBackgroundMusic();
  m_bDestroyed = true;
}
