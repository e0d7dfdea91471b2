/*
 * Drives the front end: which menu screen stands, what lies behind it, and what happens when the
 * menu is entered or left. An activation picks up a requested entry mode, and RunEntryMode either
 * shows a screen at once or puts a script method off to the end of the frame. The ways of showing
 * a screen meet in ShowMenuScreenWith, which settles the transition, the previous screen, the
 * background and the cursor before the screen itself. Closing works by a count of visible screens:
 * the module deactivates when the last one has gone. Screen ids and the active flag are shared
 * outside the object and outlive it until ResetMenuState.
 */
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"

#include <memory>
#include <set>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/GameInputsConverter.h"
#include "games/RoriRUR/Game/Intro/IntroGameLink.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuBackground.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Menu/Modules/FadeOutModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "games/RoriRUR/Game/Sound/AudioEffects.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_cursor.h"
#include "platform/engine/ui/ui_layout.h"
#include "platform/filesystem/fs.h"
#include "ui/Widgets/UIData.h"

// Must stay above the method objects: statics of one file are built in the order they are defined,
// and each method below is given this object's address.
CRTTIGameScript<MainMenuModule> MainMenuModule::s_RTTI("MainMenuModule", MainMenuModule::kClassId, &NoRTTIFields,
                                                       &MenuModule::s_RTTI);
// The script methods, in their registration order; each reaches the
// virtual operation, so a derived module's override is what runs.
#define MAIN_MENU_METHOD(var, name, op) \
  const CRTTIVoidMethod var(&MainMenuModule::s_RTTI, name, &ScriptMethod<MainMenuModule, &MainMenuModule::op>)
// RunEntryMode and FadeOutModule look some of these methods up by their text, so renaming one here
// also means changing the string at its caller.
MAIN_MENU_METHOD(g_MainMenuModuleAfterNetworkGameDestroyedCallDelayedMethod,
                 "AfterNetworkGameDestroyedCallDelayedMethod", AfterNetworkGameDestroyedCallDelayedMethod);
MAIN_MENU_METHOD(g_MainMenuModuleClientDisconnectedMethod, "ClientDisconnected", ClientDisconnected);
MAIN_MENU_METHOD(g_MainMenuModuleClientDisconnectedDelayedMethod, "ClientDisconnectedDelayed",
                 ClientDisconnectedDelayed);
MAIN_MENU_METHOD(g_MainMenuModuleClientJoinNextLevelMethod, "ClientJoinNextLevel", ClientJoinNextLevel);
MAIN_MENU_METHOD(g_MainMenuModuleDelayedForceDestroyNetworkGameMethod, "DelayedForceDestroyNetworkGame",
                 DelayedForceDestroyNetworkGame);
MAIN_MENU_METHOD(g_MainMenuModuleDestroyActiveGameModuleMethod, "DestroyActiveGameModule", DestroyActiveGameModule);
MAIN_MENU_METHOD(g_MainMenuModuleLoadNextLevelMethod, "LoadNextLevel", LoadNextLevel);
// FadeOutModule::FadeToMenu searches for exactly this name; if it differs, the fade runs with an
// empty callback and the game is not left.
MAIN_MENU_METHOD(g_MainMenuModuleMenuInGameQuitFadeMethod, "MenuInGame_QuitFade", MenuInGame_QuitFade);
MAIN_MENU_METHOD(g_MainMenuModuleOnChangeResolutionMethod, "OnChangeResolution", OnChangeResolution);
MAIN_MENU_METHOD(g_MainMenuModuleOnDelayedYesNoUrgentYesNoDialogMethod, "OnDelayedYesNoUrgentYesNoDialog",
                 OnDelayedYesNoUrgentYesNoDialog);
MAIN_MENU_METHOD(g_MainMenuModuleOnReleaseUrgentYesNoDialogMethod, "OnReleaseUrgentYesNoDialog",
                 OnReleaseUrgentYesNoDialog);
MAIN_MENU_METHOD(g_MainMenuModuleQuitGameMethod, "QuitGame", QuitGame);
MAIN_MENU_METHOD(g_MainMenuModuleReleaseDashboardModeMethod, "ReleaseDashboardMode", ReleaseDashboardMode);
MAIN_MENU_METHOD(g_MainMenuModuleRevertResolutionChangeMethod, "RevertResolutionChange", RevertResolutionChange);
MAIN_MENU_METHOD(g_MainMenuModuleServerCreateNextLevelMethod, "ServerCreateNextLevel", ServerCreateNextLevel);
MAIN_MENU_METHOD(g_MainMenuModuleShowDialogOnChangeResolutionOrRefreshMethod, "ShowDialogOnChangeResolutionOrRefresh",
                 ShowDialogOnChangeResolutionOrRefresh);
MAIN_MENU_METHOD(g_MainMenuModuleTryToShowUrgentYesNoDialogMethod, "TryToShowUrgentYesNoDialog",
                 TryToShowUrgentYesNoDialog);
MAIN_MENU_METHOD(g_MainMenuModuleUnblockTimedOutMenuMethod, "OnUnblockInputProcessingTimedOut_Menu",
                 OnUnblockInputProcessingTimedOut_Menu);
MAIN_MENU_METHOD(g_MainMenuModuleUnblockTimedOutGameMethod, "OnUnblockInputProcessingTimedOut_Game",
                 OnUnblockInputProcessingTimedOut_Game);
MAIN_MENU_METHOD(g_MainMenuModuleUnblockTimedOutGameSkipMovieMethod, "OnUnblockInputProcessingTimedOut_GameSkipMovie",
                 OnUnblockInputProcessingTimedOut_GameSkipMovie);
MAIN_MENU_METHOD(g_MainMenuModuleDelayedShowCurtainMethod, "DelayedShowCurtain", DelayedShowCurtain);
#undef MAIN_MENU_METHOD

// Shared by all the code that shows menu screens. A negative id stands for a screen that is not
// registered, hence the tests for >= 0 before use.
MainMenuScreenIds g_MainMenuScreenIds;

namespace {

constexpr int kLayerMenus = 1, kLayerDialogs = 3;
constexpr float kMenuFadeInSeconds = 0.2f;
// The packs of the front end (SwitchUIPacks).
constexpr int kPackStateFrontEnd = 2;

// Kept outside the object so that the static IsMenuActive can answer without a module.
bool g_bMenuActive = false;

void SetOutBufferVariable(const char* name, int value) {
  if (g_pGame) g_pGame->SetEngineVariable(name, value);
}

// A developer's configuration file stands for a run that is not a player's first.
bool DebugConfigWasRead() {
  auto* game = dynamic_cast<Game*>(g_pGame);
  return game && !game->GetDebugConfigPath().empty() && fs::exists(game->GetDebugConfigPath());
}
// Entry methods a build does not have yet are named once, not every entry.
std::set<std::string> g_missingEntryMethods;
// The in-game menu reads its entry's data as it shows and keeps none of it:
// the menu holds the last one until the next entry replaces it.
std::unique_ptr<IUIData> g_inGameEntryData;

}  // namespace

MainMenuModule::MainMenuModule() = default;

// Clears the shared pointer only if it still means this object, so a module that has registered
// itself since is not cut off.
MainMenuModule::~MainMenuModule() {
  if (g_GameMenuModules.mainMenuModule == this) g_GameMenuModules.mainMenuModule = nullptr;
}

bool MainMenuModule::IsMenuActive() { return g_bMenuActive; }

// Puts back the state that lives outside the module and would otherwise carry over into the next
// one.
void MainMenuModule::ResetMenuState() {
  g_MainMenuScreenIds = MainMenuScreenIds{};
  g_bMenuActive = false;
  g_missingEntryMethods.clear();
  g_inGameEntryData.reset();
  ResetUrgentDialogReport();
}

// ---- life ------------------------------------------------------------------------------------

void MainMenuModule::OnCreate() {
  if (!IsResourcePackLoaded("menu_common.rpack")) SetResourcePackState(kPackCommon, true);
  MenuModule::OnCreate();
  SetName(GetRTTI()->GetClassNameA());
  // From here on the static IsScreenShown and the fade module reach the menu through this pointer;
  // the destructor takes it back.
  g_GameMenuModules.mainMenuModule = this;
  TimerStart();
  RegisterUINamedFrames(this);
  InitUI();
  // The mode a later change of the resolution is confirmed against.
  UpdateScreenSize();
  engine::SelectSoundSet("main_menu");
}

// The same start as OnCreate, but without the common pack, the name, the screen size and the sound
// set.
void MainMenuModule::OnCreateEditor() {
  MenuModule::OnCreate();
  g_GameMenuModules.mainMenuModule = this;
  TimerStart();
  RegisterUINamedFrames(this);
  InitUI();
}

void MainMenuModule::InitUI() {
  OnBeforeInitUI();
  Level::InitUI();
}

// Null when there is no converter or it is of another class; callers have to test it.
GameInputsConverter* MainMenuModule::InputsConverter() const {
  return dynamic_cast<GameInputsConverter*>(GetInputsConverter());
}

void MainMenuModule::OnActivate() {
  // Read before the base class runs, as that call may change the answer. Only a real entry runs
  // OnMenuEntered; a repeated activation just sets the flags and the output buffer again.
  const bool wasActive = IsModuleActive();
  // -1 means no request. A request is taken once and cleared, so the next activation does not
  // repeat it: a value of 3 becomes the entry mode, and OnMenuEntered then schedules
  // LoadNextLevel. If the module was active already, the mode waits in m_nEntryMode for the next
  // real entry.
  if (g_iMainMenuStartActionRequest != -1) {
    m_nEntryMode = g_iMainMenuStartActionRequest;
    g_iMainMenuStartActionRequest = -1;
  }
  g_bMenuActive = true;
  m_bOutBufferOn = true;
  SetOutBufferVariable("i_out_buffer_on", 1);
  MenuModule::OnActivate();
  if (!wasActive) OnMenuEntered();
  if (!wasActive) {
    if (GameInputsConverter* converter = InputsConverter()) converter->Reset();
  }
}

void MainMenuModule::OnDeactivate() {
  const bool wasActive = IsModuleActive();
  g_bMenuActive = false;
  // The output buffer stays on when the menu goes because a level is being loaded from it;
  // otherwise it is switched off.
  m_bOutBufferOn = BrimelGame::GetLevelLoadState().loadingFromMenu;
  SetOutBufferVariable("i_out_buffer_on", m_bOutBufferOn ? 1 : 0);
  // Cleared before any screen is hidden: OnUIScreenHidden would otherwise see the count reach zero
  // with this flag set and call Deactivate again from inside the deactivation.
  m_bDeactivateWhenHidden = false;
  engine::Refresh();
  MenuModule::OnDeactivate();
  if (g_MainMenuScreenIds._UI_MENU_BACKGROUND >= 0) HideUIScreen(g_MainMenuScreenIds._UI_MENU_BACKGROUND);
  m_nPreviousScreen = m_nCurrentScreen;
  HideMenuScreens(true);
  // What follows undoes a real entry, so a module that was not active skips it.
  if (!wasActive) return;
  m_nPreviousScreen = m_nCurrentScreen;
  TimerStop();
  if (GameInputsConverter* converter = InputsConverter()) converter->Disable();
  if (g_BrimelGameState.activeGameModule) AudioFXOnMainMenuDeactivated();
  StopBackgroundMovie();
  // A forced end of the network game waits for nobody once the menu goes.
  if (m_bForceDestroyNetworkGamePending) DelayedForceDestroyNetworkGame();
}

// Sends the value last chosen by OnActivate or OnDeactivate once more, for when something else has
// changed the variable.
void MainMenuModule::RestoreOutputBuffer() { SetOutBufferVariable("i_out_buffer_on", m_bOutBufferOn ? 1 : 0); }

// ---- coming back to the menu -----------------------------------------------------------------

void MainMenuModule::OnMenuEntered() {
  TimerStart();
  if (FadeOutModule* fades = GetFadeModule()) fades->Reactivate();
  if (GameInputsConverter* converter = InputsConverter()) converter->SetEnabled(true);
  const int mode = m_nEntryMode;
  // Cleared before the mode runs, so an activation that comes out of it does not start the same
  // mode again.
  m_nEntryMode = -1;
  AudioFXOnMainMenuActivated();
  // A recording made of the menus starts where the player first meets them.
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) game->StartMenuInputPlayback();
  RunEntryMode(mode);
}

// Finds the method by name through the object's own class information and runs it at the end of
// the frame, after the activation that asked for it is through. Without a game the call is
// dropped.
void MainMenuModule::ScheduleEntryMethod(const char* name) {
  const CRTTIVoidMethod* method = GetRTTI()->FindMethod(name);
  if (!method) {
    // insert reports true only for a new name, so a missing method is logged the first time and
    // passed over quietly after that.
    if (g_missingEntryMethods.insert(name).second) CrashLog("MainMenuModule: no '%s' in this build\n", name);
    return;
  }
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, method));
}

// Carries out what the menu was entered for. Modes that show a screen do it here and end with a
// refresh; modes that need a level or a network game put their work off to the end of the frame.
// Unlisted values, -1 among them, only refresh.
void MainMenuModule::RunEntryMode(int mode) {
  const MainMenuScreenIds& ids = g_MainMenuScreenIds;
  switch (mode) {
    case 0:
      // The game module goes at the end of the frame, while the network game's start data is
      // dropped at once.
      if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MainMenuModuleDestroyActiveGameModuleMethod));
      hosting::DestroyNetGameInitInfo();
      break;
    case 1:
      g_inGameEntryData = std::make_unique<UIDataBool>(true);
      ShowMenuScreenWith(ids.inGame, g_inGameEntryData.get(), true, -1);
      break;
    case 2: break;
    // Modes 3 to 7 return at once and leave out the refresh below.
    case 3: ScheduleEntryMethod("LoadNextLevel"); return;
    case 4: ScheduleEntryMethod("ServerCreateNextLevel"); return;
    case 5: ScheduleEntryMethod("ClientJoinNextLevel"); return;
    case 6:
    case 7: ScheduleEntryMethod("ClientDisconnected"); return;
    case 8: ShowMenuScreenWith(-1, nullptr, true, -1); break;
    case 9:
      // Bit 2 says that the first start is still to be handled; AfterFirstStart stops early
      // without it.
      m_Flags |= 2u;
      AfterFirstStart();
      break;
    case 10:
      // Going straight to the main screen drops the waiting first start, so a later
      // AfterFirstStart only sets its own bit.
      m_Flags &= ~2u;
      ShowMenuScreenWith(ids._UI_MAIN, nullptr, false, -1);
      break;
    default: break;
  }
  engine::Refresh();
}

// Bit 4 records that this point was reached, bit 2 that the first-run step is still due. Called
// with 2, the flags go to 6 and then 4 and the step runs; called again with 4, it returns at the
// test.
void MainMenuModule::AfterFirstStart() {
  m_Flags |= 4u;
  if (!(m_Flags & 2u)) return;
  m_Flags &= ~2u;
  if (fs::exists(kFirstRunFile) && !DebugConfigWasRead()) {
    ContinueFirstRun(true);
    return;
  }
  // The gamma screen knows the first-run call by this marker in place of data.
  ShowMenuScreenWith(g_MainMenuScreenIds.gamma, reinterpret_cast<void*>(static_cast<uintptr_t>(kFirstRunMarker)),
                     false, -1);
}

// The main screen is asked for before the fade clears, so ShowMainMenuAfterIntro gets false and
// does not ask for it again.
void MainMenuModule::ContinueFirstRun(bool showMain) {
  if (showMain) ShowMenuScreenWith(g_MainMenuScreenIds._UI_MAIN, nullptr, false, -1);
  ShowMainMenuAfterIntro(false);
}

void MainMenuModule::ShowMainMenuAfterIntro(bool show) {
  if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeIn(CRTTIVoidFunctor(), kMenuFadeInSeconds, true);
  if (show) ShowMenuScreenWith(g_MainMenuScreenIds._UI_MAIN, nullptr, false, -1);
}

// Any reason other than 0 is passed on as true.
void MainMenuModule::LeaveActiveGame(int reason) {
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) game->DestroyActiveGameModule(reason != 0);
  if (MenuBackground* background = GetMenuBackground()) background->StopFilm();
  m_bInGameMenuFlag = false;
}

// The callback that FadeToMenu hands to the fade. The order matters: the game goes first, the
// module is made active if it was idle, the main screen is put up, and only then does the fade
// clear, so that the picture comes back on the menu.
void MainMenuModule::MenuInGame_QuitFade() {
  DestroyActiveGameModule();
  if (!IsModuleActive()) Activate(true);
  ShowMenuScreenWith(g_MainMenuScreenIds._UI_MAIN, nullptr, false, -1);
  if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeIn(CRTTIVoidFunctor(), kMenuFadeInSeconds, false);
}

// ---- leaving for the main menu screen ---------------------------------------------------------

void MainMenuModule::KeepLeaveFlag(bool flag) {
  UIMainMenuScreen* main = GetMenuScreenOfClass(g_MainMenuScreenIds._UI_MAIN, false);
  // The flag is written only while the main screen is hidden; one that is on view keeps what it
  // has.
  if (main && !main->IsVisible()) main->m_bCustomFlag = flag;
}

// Returns to the main screen whatever stands now. It does nothing more than switch the packs if
// that screen is already current or not registered.
void MainMenuModule::LeaveForMainMenuScreen() {
  SwitchUIPacks(kPackStateFrontEnd);
  const int mainId = g_MainMenuScreenIds._UI_MAIN;
  if (mainId < 0 || m_nCurrentScreen == mainId) return;
  // A menu screen performs the switch itself and so can play its exit; without one the main screen
  // is shown directly.
  if (UIMainMenuScreen* current = GetMenuScreenOfClass(m_nCurrentScreen, false)) {
    // No fade of its own; one still standing clears once the menu shows.
    current->SwitchToUI(mainId, nullptr, UIMainMenuScreen::kModeClearFade, false, true);
  } else {
    ShowMenuScreen(mainId, nullptr, false, -1);
  }
}

// ---- showing and hiding screens --------------------------------------------------------------

UIMainMenuScreen* MainMenuModule::GetMenuScreenOfClass(int id, bool force) const {
  // Null for a negative id and for a screen of another class, so a cursor or background screen
  // cannot become the current menu screen through ShowMenuScreenWith.
  return id < 0 ? nullptr : dynamic_cast<UIMainMenuScreen*>(GetUIScreen(id, force));
}

IUIScreen* MainMenuModule::GetMenuScreen(int id, bool force) const { return GetMenuScreenOfClass(id, force); }

IUIElementControl* MainMenuModule::GetCurrentMenuScreen(bool force) {
  return GetMenuScreenOfClass(m_nCurrentScreen, force);
}

// An exclusive screen takes the place of all others: ShowMenuScreenWith hides the visible menu
// screens before it shows one.
bool MainMenuModule::IsExclusiveScreen(int id) const {
  const MainMenuScreenIds& ids = g_MainMenuScreenIds;
  for (int exclusive : {ids._UI_MAIN, ids.inGame, ids.loading, ids.cheat, ids.logs, ids.hint, ids.displayDevice,
                        ids.episodeFinished}) {
    if (exclusive >= 0 && id == exclusive) return true;
  }
  return id == -1;
}

void MainMenuModule::ShowMenuScreen(int id, void* data, bool flag, int previousId) {
  ShowMenuScreenWith(id, data, flag, previousId);
}

// The caller gives up an auto-delete holder here, whether or not the screen is shown. For example,
// new UIDataInt(3) for the screen that is already current is released at once, as nothing will
// read it.
void MainMenuModule::ShowMenuScreenOwned(int id, IUIData* holder, bool showFlag, int previousId) {
  // "Show again" of the current screen or a screen that is not there would
  // otherwise leave the holder to nobody.
  if (!ShowMenuScreenWith(id, holder, showFlag, previousId)) {
    ReleaseUIData(holder);
    return;
  }
  // Done after the show, so the holder before it lives until the new screen has its data. A holder
  // without auto-delete stays with the caller.
  if (holder && holder->IsAutoDelete()) m_pShownHolder.reset(holder);
}

// Makes a screen the current one and returns true. For the current screen, or an id that gives no
// menu screen, it returns false before it changes anything. The data pointer is passed on as it is
// and its ownership is not touched.
bool MainMenuModule::ShowMenuScreenWith(int id, void* data, bool showFlag, int previousId) {
  if (id == m_nCurrentScreen) return false;
  UIMainMenuScreen* screen = GetMenuScreenOfClass(id, true);
  if (!screen) return false;
  // Type 1 is the way back and is kept. Any other type becomes 2 for an exclusive screen, and type
  // 2 hides what stands now.
  if (m_nTransitionType != 1 && IsExclusiveScreen(id)) m_nTransitionType = 2;
  if (m_nTransitionType == 2) HideMenuScreens(false);
  // HideMenuScreens sets the current screen to -1, so after a type 2 change the previous one is -1
  // unless the caller names it. With type 0, going from screen 7 to 9 stores 7. An id of 0 passed
  // by the caller counts as a real screen.
  m_nPreviousScreen = previousId > -1 ? previousId : m_nCurrentScreen;
  m_nCurrentScreen = id;
  m_bLastShowFlag = showFlag;
  const MainMenuScreenIds& ids = g_MainMenuScreenIds;
  if (id == ids._UI_MAIN) {
    if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) game->SetQuitToMenu(false);
  }
  if (ids._UI_MENU_BACKGROUND >= 0) {
    SetBackgroundLayout(screen->m_BackgroundFill);
    // No film behind a level that loads or plays.
    AllowBackgroundFilms(id != ids.loading && id != ids.inGame && !showFlag);
    // The screen itself decides by this flag whether the background and the common screens stand
    // with it.
    if (screen->m_aModuleFlags[0]) {
      ShowBackgroundScreen(m_nTransitionType);
      ShowCommonScreens(m_nTransitionType);
    } else {
      HideUIScreen(ids._UI_MENU_BACKGROUND);
      HideCommonScreens();
    }
    m_Flags |= 1u;
  }
  if (screen->ShowsMouseCursor()) {
    ShowCursor();
  } else if (g_MenuModuleScreenIds.cursor >= 0) {
    HideUIScreen(g_MenuModuleScreenIds.cursor);
  }
  // The mode, the previous screen and the switch flag are set before ShowUIScreen, so they are in
  // place when the screen starts to appear.
  screen->SetShowUIMode(m_nTransitionType);
  if (m_nTransitionType == 0) screen->SetActualPreviousUI(m_nPreviousScreen);
  if (m_nTransitionType == 2) OnExclusiveScreenShown();
  screen->SetNaviSwitchFlag(showFlag);
  ShowUIScreen(id, data);
  engine::Refresh();
  // The type holds for one show only; the next one starts from 0 unless SetTransitionType is
  // called first.
  m_nTransitionType = 0;
  return true;
}

// Immediate hiding clears the menu layer in one go. Otherwise the screens may play their exits,
// and the count made here lets OnUIScreenHidden notice when the last has gone. In both cases no
// screen is current afterwards.
void MainMenuModule::HideMenuScreens(bool immediate) {
  m_nCurrentScreen = -1;
  if (immediate) {
    HideAllUIScreens(kLayerMenus);
    return;
  }
  std::vector<int> visible;
  GetVisibleUIScreens(visible, kLayerMenus);
  // Set before the loop, because a screen that hides at once can already count it down through
  // OnUIScreenHidden.
  m_nVisibleScreens = static_cast<int16_t>(visible.size());
  for (int id : visible) {
    if (auto* screen = dynamic_cast<UIScreen*>(GetUIScreen(id))) {
      // Drops the screen that was to follow this one, or hiding it would bring up another menu
      // screen.
      screen->ResetScreenToShowOnHide();
      screen->HideScreen(false);
    } else {
      HideUIScreen(id);
    }
  }
  // Dialogs are counted but not hidden, so an open dialog keeps the menu from deactivating. They
  // are added to what the loop has left of the count.
  GetVisibleUIScreens(visible, kLayerDialogs);
  m_nVisibleScreens = static_cast<int16_t>(m_nVisibleScreens + static_cast<int16_t>(visible.size()));
}

void MainMenuModule::OnUIScreenShown(int screen) {
  MenuModule::OnUIScreenShown(screen);
  std::vector<int> visible;
  GetVisibleUIScreens(visible, kLayerMenus);
  size_t count = visible.size();
  GetVisibleUIScreens(visible, kLayerDialogs);
  m_nVisibleScreens = static_cast<int16_t>(count + visible.size());
}

// Counts down to the end that CloseMenu waits for. With two screens left, the first call goes from
// 2 to 1 and returns; the second reaches 0 and deactivates the module. The test before the
// decrement keeps the count from going below zero.
void MainMenuModule::OnUIScreenHidden(int screen) {
  MenuModule::OnUIScreenHidden(screen);
  if (m_nVisibleScreens > 0) --m_nVisibleScreens;
  if (m_nVisibleScreens > 0 || !m_bDeactivateWhenHidden) return;
  // Cleared first, so that screens hidden during the deactivation do not start another one.
  m_bDeactivateWhenHidden = false;
  Deactivate();
}

// Type 1 keeps even an exclusive target from hiding the other screens first. The screen being left
// becomes the previous one, so going back twice from B to A ends on B again.
void MainMenuModule::BackToPreviousScreen() {
  SetTransitionType(1);
  ShowMenuScreenWith(m_nPreviousScreen, nullptr, false, -1);
}

void MainMenuModule::ShowBackgroundScreen(int transition) {
  (void)transition;
  if (g_MainMenuScreenIds._UI_MENU_BACKGROUND >= 0) ShowUIScreen(g_MainMenuScreenIds._UI_MENU_BACKGROUND, nullptr);
}

void MainMenuModule::ShowCommonScreens(int transition) {
  (void)transition;
  const MainMenuScreenIds& ids = g_MainMenuScreenIds;
  if (ids._UI_MENU_FOREGROUND >= 0) ShowUIScreen(ids._UI_MENU_FOREGROUND, nullptr);
  if (ids.commonMenu >= 0) ShowUIScreen(ids.commonMenu, nullptr);
}

void MainMenuModule::HideCommonScreens() {
  const MainMenuScreenIds& ids = g_MainMenuScreenIds;
  if (ids._UI_MENU_FOREGROUND >= 0) HideUIScreen(ids._UI_MENU_FOREGROUND);
  if (ids.commonMenu >= 0) HideUIScreen(ids.commonMenu);
}

// Null while the cursor screen is not registered or not there, or when it has no cursor element of
// that name.
IUICursor* MainMenuModule::GetMenuCursor() const {
  const int id = g_MenuModuleScreenIds.cursor;
  IUIScreen* screen = id >= 0 ? GetUIScreen(id, false) : nullptr;
  return screen ? dynamic_cast<IUICursor*>(screen->FindElement("Cursor")) : nullptr;
}

void MainMenuModule::ShowCursor() {
  if (g_MenuModuleScreenIds.cursor >= 0) ShowUIScreen(g_MenuModuleScreenIds.cursor, nullptr);
}

// Only the logs screen blocks; if it is not registered the answer is true.
bool MainMenuModule::AreNoBlockingScreensVisible() const {
  return g_MainMenuScreenIds.logs < 0 || !IsUIScreenVisible(g_MainMenuScreenIds.logs);
}

void MainMenuModule::OnScreenSwitchStarts(int backgroundFill, bool sceneSwitch) {
  (void)sceneSwitch;
  // A negative fill leaves the background as it is.
  if (backgroundFill >= 0) SetBackgroundLayout(backgroundFill);
}

FadeOutModule* MainMenuModule::GetFadeModule() const {
  return dynamic_cast<FadeOutModule*>(g_GameMenuModules.fadeOutModule);
}

FadeOutWindow* MainMenuModule::GetFadeWindow(int kind) const {
  FadeOutModule* fades = GetFadeModule();
  return fades ? fades->GetFadeWindow(kind) : nullptr;
}

// True only once the entrance is over: a screen still in transition does not count. A visible
// screen that is not a UIScreen has no transition to ask about and counts as shown.
bool MainMenuModule::IsScreenShown(int id) {
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  if (!menu || id < 0) return false;
  IUIScreen* root = menu->GetUIScreen(id, true);
  if (!menu->IsUIScreenVisible(id)) return false;
  auto* screen = dynamic_cast<UIScreen*>(root);
  return !screen || (!screen->IsInTransition() && screen->IsShown());
}

// ---- what the level modules ask --------------------------------------------------------------

bool MainMenuModule::IsMenuShown() const { return IsModuleActive() && m_nVisibleScreens > 0; }

// Goes from the file's path to the screen's script name and then to its id. A null or empty path
// gives -1, as does a screen whose layout cannot be used.
int MainMenuModule::GetMenuScreenId(const char* screenFile) const {
  if (!screenFile || !*screenFile) return -1;
  const std::string name = UINaviButton::ScreenNameOfPath(screenFile);
  return IdIfShowable(GetUIScreenIdByScriptName(name.c_str()), LayoutOfScreen(name).c_str());
}

// Passes the id through only if its layout can be used. The check runs once per layout and the
// answer is kept, bad ones included, so a file changed later is not noticed by this object.
int MainMenuModule::IdIfShowable(int id, const char* layout) const {
  if (id < 0 || !layout) return -1;
  auto known = m_LayoutPresent.find(layout);
  if (known == m_LayoutPresent.end()) {
    // An empty or cut-short layout is as good as none: its bare screen
    // would never finish its entrance (its build said what is wrong).
    const std::string path = std::string("data/menu/scr/") + layout;
    known = m_LayoutPresent.emplace(layout, engine::ui::IsUILayoutUsable(path.c_str())).first;
  }
  return known->second ? id : -1;
}

void MainMenuModule::ShowMenuScreen(int screen, int param) {
  // A negative param means no data, while 0 is a real value: 0 makes a UIDataInt(0), -1 passes
  // null.
  ShowMenuScreenOwned(screen, param >= 0 ? new UIDataInt(param) : nullptr, false, -1);
}

void MainMenuModule::ShowMenuScreenData(int screen, IUIData* data) {
  // Auto-delete data changes hands here; other data stays with the caller, who must keep it for as
  // long as the screen reads it.
  if (data && data->IsAutoDelete()) {
    ShowMenuScreenOwned(screen, data, false, -1);
  } else {
    ShowMenuScreenWith(screen, data, false, -1);
  }
}

void MainMenuModule::ShowMenuText(int screen, const std::string& text) {
  ShowMenuScreenOwned(screen, new UIDataString(text.c_str()), false, -1);
}

// Hides the screens first, as that makes the count the next test relies on. With none left the
// module deactivates here; otherwise OnUIScreenHidden does it later.
void MainMenuModule::CloseMenu(bool flag) {
  (void)flag;
  HideMenuScreens(false);
  if (!IsModuleActive()) return;
  // Screens still playing their exits keep the menu up until the last goes.
  if (m_nVisibleScreens > 0) {
    m_bDeactivateWhenHidden = true;
    return;
  }
  Deactivate();
}

// ---- the level module's in-game screens -----------------------------------------------------

bool MainMenuModule::IsCurrentScreenVisible() const {
  return m_nCurrentScreen >= 0 && IsUIScreenVisible(m_nCurrentScreen);
}

bool MainMenuModule::IsCurrentScreenInTransition() const {
  auto* screen = dynamic_cast<UIScreen*>(m_nCurrentScreen >= 0 ? GetUIScreen(m_nCurrentScreen, false) : nullptr);
  return screen && screen->IsInTransition();
}

// Stricter than IsScreenShown: a screen that is not a UIScreen gives false here, and the screen is
// looked up without the force flag.
bool MainMenuModule::IsScreenVisibleAndIdle(int screen) const {
  if (screen < 0 || !IsUIScreenVisible(screen)) return false;
  auto* root = dynamic_cast<UIScreen*>(GetUIScreen(screen, false));
  return root && !root->IsInTransition() && root->IsShown();
}

void MainMenuModule::HandRequestToCurrentScreen(int request) {
  // A screen asked for again while it stands stays as it is.
  if (request == m_nCurrentScreen) return;
  ShowScreenFromCurrent(request, 17, true, true);
}

// Without a menu screen to switch from, the request is shown directly, and options, keep and
// animate have no effect.
void MainMenuModule::ShowScreenFromCurrent(int screen, int options, bool keep, bool animate) {
  UIMainMenuScreen* current = GetMenuScreenOfClass(m_nCurrentScreen, false);
  if (!current) {
    ShowRequestScreen(screen);
    return;
  }
  // A request carries no data of its own: the screens read none from it.
  current->SwitchToUI(screen, nullptr, options, keep, animate);
}

// The show flag is true, so ShowMenuScreenWith allows no background films behind the requested
// screen.
void MainMenuModule::ShowRequestScreen(int request) { ShowMenuScreenWith(request, nullptr, true, -1); }
