/*
 * Turns presses on the main menu into a screen, a question or the end of the game by matching the
 * button's name. Single-player and achievements first pass CheckSignedInFor, which keeps the
 * choice in m_nPendingAction; the answer to the sign-in question, or OnSystemUIClosed, reads it
 * back and carries on. Show sets the screen up afresh in a fixed order and starts the timed button
 * refresh, and HideScreen stops it. Quitting after a confirmed question and joining an invited
 * game from Show are both queued for the end of the frame.
 */
#include "ui/Menus/MenuMain.h"

#include <algorithm>
#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuCommon.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/ui/ui_timeline.h"
#include "platform/filesystem/fs.h"
#include "ui/Menus/MenuInGame.h"
#include "ui/Menus/Story/MenuUnlock.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

// The parent given here is the quick-load base, not the interfaces MenuMain also implements; the
// class adds no fields of its own to the table.
CRTTIGameScript<MenuMain> MenuMain::s_RTTI("MenuMain", MenuMain::kClassId, &NoRTTIFields,
                                           &MenuQuickLoadShortcut::s_RTTI);

// The first argument gives both the g_MenuMain...Method symbol and the name scripts use; the
// second is the member that runs, so the two may differ.
#define MENU_MAIN_METHOD(name, member)                                                                 \
  const CRTTIVoidMethod g_MenuMain##name##Method(&MenuMain::s_RTTI, #name,                             \
                                                 &ScriptMethod<MenuMain, &MenuMain::member>)
MENU_MAIN_METHOD(Quit, Quit);
MENU_MAIN_METHOD(OnQuickNewGameFade, OnQuickNewGameFade);
MENU_MAIN_METHOD(OnStartGameFade, OnStartGameFade);
// The script name leads to the wrapper without arguments, because the real
// SetJoinOnInviteOnNextShow takes a bool and these entries pass none.
MENU_MAIN_METHOD(SetJoinOnInviteOnNextShow, SetJoinOnInviteOnNextShowTrue);
MENU_MAIN_METHOD(TryToJoinOnInvite, TryToJoinOnInvite);
MENU_MAIN_METHOD(CheckNewProgressInfo, CheckNewProgressInfo);
MENU_MAIN_METHOD(UpdateButtonsDependedOnProfile, UpdateButtonsDependedOnProfile);
MENU_MAIN_METHOD(AnimTransInBlockClbk, AnimTransInBlockClbk);
#undef MENU_MAIN_METHOD
// Written out by hand because OnQuickLoad is called through MenuQuickLoadShortcut, while the macro
// fits methods of MenuMain only.
const CRTTIVoidMethod g_MenuMainOnQuickLoadMethod(&MenuMain::s_RTTI, "OnQuickLoad",
                                                  &ScriptMethod<MenuQuickLoadShortcut, &MenuQuickLoadShortcut::OnQuickLoad>);

namespace {

constexpr const char* kVersionTextName = "T_GameVersion";
constexpr const char* kAchievementsLayout = "MenuAchivments.xui";
constexpr const char* kOnlineMenuLayout = "MenuMpl.xui";
constexpr const char* kMultiplayerJoinLayout = "GameMultiplayerJoin.xui";
constexpr const char* kFullDashboardClassName = "FullInternalDashboard";
constexpr float kButtonsRefreshSeconds = 1.0f;
constexpr int kSwitchMode = 17;

// Null when no game runs or the game is of another class, so callers test the result before use.
BrimelGame* MainMenuBrimel() { return dynamic_cast<BrimelGame*>(g_pGame); }

bool IsButtonNamed(const char* name, const char* a, const char* b = nullptr) {
  return std::strcmp(name, a) == 0 || (b && std::strcmp(name, b) == 0);
}

// A developer's configuration file was read: profiles are the developer's.
bool DeveloperConfigurationLoaded() {
  auto* game = dynamic_cast<Game*>(g_pGame);
  return game && game->IsDebugConfigLoaded();
}

}  // namespace

// One flag for the whole program, false until OnSinglePlayer opens the hub; callers get a
// reference and change it in place.
bool& SingleplayerHubEnteredFromMainMenu() {
  static bool entered = false;
  return entered;
}

// Built on first use, so it can be reached during static set-up too. The reference is to the one
// shared list: clearing it in OnUserChanged empties it for the code that fills it as well.
std::vector<std::wstring>& WaitingProgressMessages() {
  static std::vector<std::wstring> messages;
  return messages;
}

// Gives the key a value before OnInit calls RefreshQuickLoadKey.
MenuMain::MenuMain() { m_nQuickLoadKey = kDefaultQuickLoadKey; }

// Null when the screen's level is not a main menu module; the methods that switch screens then do
// nothing.
MainMenuModule* MenuMain::Module() const { return dynamic_cast<MainMenuModule*>(GetLevel()); }

// ---- set-up, showing and hiding -------------------------------------------------------------

void MenuMain::OnInit() {
  UIMainMenuScreen::OnInit();
  RefreshQuickLoadKey();
  // The lookups need the base's OnInit to have run. A layout without one of these elements leaves
  // its pointer null, which ShowVersionText allows for.
  m_pMultiplayerButton = dynamic_cast<UIButton*>(FindElement("B_Multiplayer"));
  m_pAchievementsButton = dynamic_cast<UIButton*>(FindElement("B_Achievements"));
  m_pVersionText = dynamic_cast<IUIText*>(FindElement(kVersionTextName));
  for (const char* name : {"B_Singleplayer", "B_Multiplayer", "B_Achievements"}) EnableButton(name);
  // With a developer's configuration loaded the profile cannot be changed from this menu.
  SetButtonEnabled("B_SelectProfile", !DeveloperConfigurationLoaded());
  ShowDeveloperButtons();
}

// The menu test screen is the developers': its button stands in the column
// only with their keys, reached down from "B_Quit" (up from the first
// button still leads to "B_Quit", as the recorded walks expect), and the
// column stays as it was for everyone else.
void MenuMain::ShowDeveloperButtons() {
  auto* testButton = dynamic_cast<IUIElementControl*>(FindElement("ButtonMenuTest"));
  auto* quit = dynamic_cast<IUIElementControl*>(FindElement("B_Quit"));
  if (!testButton || !g_DeveloperOptions.UseDeveloperKeys) return;
  testButton->SetVisible(true);
  if (quit) quit->SetNewNavigationConnection(1, testButton);
}

// The order matters: the base shows the screen first, then buttons and online state are reset,
// then the waiting flags and the content notice are dealt with, and last comes a requested
// autostart, which may leave for another screen.
void MenuMain::Show(void* data) {
  MenuQuickLoadShortcut::Show(data);
  BrimelGame* game = MainMenuBrimel();
  if (g_BrimelGameState.debug.DisableOptionsMenu) {
    DisableButton("B_Options");
    DisableButton("ButtonOptions");
  }
  ShowVersionText();
  UpdateButtonsDependedOnProfile();
  // The ability to save can change while the menu stays open, so after the direct call above the
  // achievements button is checked again every second until HideScreen stops it.
  CallMethodEvery(&g_MenuMainUpdateButtonsDependedOnProfileMethod, kButtonsRefreshSeconds, 0.0f);
  EnableInputRequests();
  // Drops online state left over from an earlier visit. This must come before the join flags are
  // read, since TryToJoinOnInvite sets the first two again.
  if (game) {
    game->SetOnlineMultiplayerMenus(false);
    game->SetOnlineGameRequested(false);
    game->SetStorageChangeDeferral(0);
  }
  ConsumeOnNextShowFlags();
  if (game && game->GetContentChangeNotice() != BrimelGame::kContentUnchanged) {
    ShowContentChangeInfo(game->GetContentChangeNotice() == BrimelGame::kContentRemoved);
  }
  // Comes after the flags and the notice, which are handled while the mark still stands.
  if (game) game->ClearReturnedAfterProfileChange();
  MainMenuModule* module = Module();
  // An in-game menu made earlier must not send the player back here again.
  if (auto* inGame = module ? dynamic_cast<MenuInGame*>(module->GetMenuScreenById(g_MainMenuScreenIds.inGame)) : nullptr) {
    inGame->ClearMainMenuRequest();
  }
  if (game && game->IsAutostartClientRequested() && module) {
    const int join = module->IdIfShowable(g_MainMenuScreenIds.multiplayerJoin, kMultiplayerJoinLayout);
    if (join >= 0) {
      // The LAN browser. Screens read their data as an IUIData: the holder
      // goes over as one, not as the address of its first base.
      SwitchToUIOwned(join, new UIDataInt(1), 1, false, true);
      // Leaves before the first-show flag is cleared, so the module still counts the menu's first
      // showing as to come.
      return;
    }
  }
  if (module) module->ClearFirstShowFlag();
  FitStartMenuTexts();
}

void MenuMain::ShowVersionText() {
  if (!m_pVersionText) return;
  m_pVersionText->SetTextExplicit(GetGameVersionText(kVersion).c_str());
}

// At most one waiting matter is taken per showing, the join first. A lost connection and a failed
// load both pending therefore take two showings: the first tells the connection, the second the
// load.
void MenuMain::ConsumeOnNextShowFlags() {
  if (m_bJoinOnInviteOnNextShow) {
    // The opening transition is ended at once, and the join waits for the end of the frame so that
    // it does not run inside Show. The flag stays set here; TryToJoinOnInvite clears it when the
    // join really goes ahead.
    ForceFinishTransIn();
    if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuMainTryToJoinOnInviteMethod));
  } else if (m_bConnectionLostPending) {
    ShowConnectionLostDialog(true);
    m_bConnectionLostPending = false;
  } else if (m_bLoadingSaveErrorPending) {
    ShowLoadingSaveError(true);
    m_bLoadingSaveErrorPending = false;
  }
}

// Stops the timed calls that work on a visible menu. The delayed SetJoinOnInviteOnNextShow is left
// running on purpose of its effect: firing while hidden, it only sets the flag, and the next Show
// takes it up.
void MenuMain::HideScreen(bool immediate) {
  MenuQuickLoadShortcut::HideScreen(immediate);
  for (const CRTTIVoidMethod* method : {&g_MenuMainTryToJoinOnInviteMethod, &g_MenuMainCheckNewProgressInfoMethod,
                                        &g_MenuMainUpdateButtonsDependedOnProfileMethod,
                                        &g_MenuMainAnimTransInBlockClbkMethod}) {
    DisableCallMethod(method);
  }
}

// ---- buttons and keys -----------------------------------------------------------------------

void MenuMain::OnButtonPressed(UIButton* button, int parameter) {
  // Names decide everything here, so a button without one is ignored. The branches that match do
  // not call the base; other names go on to it.
  const char* name = button ? button->GetName() : nullptr;
  if (!name || !*name) return;
  // A press on the visible menu counts as having seen the last network error; calls made while it
  // is hidden leave the error alone.
  if (IsActuallyVisible()) {
    if (BrimelGame* game = MainMenuBrimel()) game->ClearNetworkError(false);
  }
  if (IsButtonNamed(name, "B_Singleplayer", "ButtonSingleplayer")) {
    OnSinglePlayer(true, 1);
  } else if (IsButtonNamed(name, "B_Multiplayer", "ButtonMultiplayer")) {
    OnMultiplayer(true, 1);
  } else if (IsButtonNamed(name, "B_Options")) {
    OnOptions();
  } else if (IsButtonNamed(name, "B_Achievements")) {
    OnAchievements(true, 1);
  } else if (IsButtonNamed(name, "B_UnlockCharacters")) {
    OpenUnlock(MenuUnlock::kCharacters);
  } else if (IsButtonNamed(name, "B_UnlockWeapons")) {
    OpenUnlock(MenuUnlock::kWeapons);
  } else if (IsButtonNamed(name, "B_SelectProfile", "ButtonLogOut")) {
    // The full profile dashboard comes with its own module; without it the
    // button has nothing to open. Signed in, the player's own page opens;
    // else the sign-in, on the last user's row.
    if (auto* dashboard = dynamic_cast<IFullInternalDashboard*>(FindLiveObjectOfClass(kFullDashboardClassName))) {
      dashboard->OpenDashboard();
    }
  } else if (IsButtonNamed(name, "B_Quit", "ButtonQuit")) {
    ShowExitDialog();
  } else if (IsButtonNamed(name, "B_GameplayMain", "ButtonLogIn")) {
    SwitchToUI(-1, nullptr, kSwitchMode, false, true);
  } else {
    if (IsButtonNamed(name, "TestB")) {
      // Each press grows the group by 20 by 10, so 100 by 50 becomes 120 by 60, and then 140 by
      // 70. The press still reaches the base afterwards.
      if (IUIElement* group = FindElement("TestG")) group->SetSize(group->GetWidth() + 20.0f, group->GetHeight() + 10.0f);
    }
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

void MenuMain::OnKeyEscape() { ShowExitDialog(); }

void MenuMain::OpenUnlock(int itemKind) {
  MainMenuModule* module = Module();
  // Without a module, or with a negative id from it, nothing opens, and the data object is not
  // even created; once created it is handed over with SwitchToUIOwned.
  const int id = module ? module->GetMenuScreenId(MenuUnlock::kLayout) : -1;
  if (id >= 0) SwitchToUIOwned(id, new UIDataInt(itemKind), kSwitchMode, false, true);
}

// Only asks. The type kDlgExit brings the answer back to OnYesNoDialogYes, which queues Quit.
void MenuMain::ShowExitDialog() {
  ShowYesNoDialog(kDlgExit, MenuYesNoDialogInfo::kTwoButtons, "&MenuMain_ExitDlgTitle&",
                  "&MenuMain_ExitDlgQuestion&");
}

void MenuMain::Quit() {
  if (MainMenuModule* module = Module()) module->QuitGame();
}

void MenuMain::OnStartGameFade() {
  BrimelGame* game = MainMenuBrimel();
  // The class is looked up by name at run time, so a build in which it is not registered simply
  // starts nothing.
  CRTTI* record = FindGameClass("GameInitInfoSingle");
  if (!game || !record) return;
  // The description's own default list is the single-player level list.
  game->StartGameWithInitInfo(game->CreateObject(record, false, nullptr), nullptr);
}

// ---- the sign-in check and the choices that wait on it --------------------------------------

bool MenuMain::CheckSignedInFor(int action, int padIndex) {
  // Any older choice is forgotten first, so a choice that may go on at once leaves nothing behind
  // for a later answer to start.
  m_nPendingAction = kActionNone;
  // These go on without asking whether progress can be saved.
  if (action == 1 || action == kActionMultiplayer) return true;
  // Stored before the check, because the sign-in question it may open needs the choice when it is
  // answered.
  m_nPendingAction = action;
  return CheckSaveProgress(0, padIndex != 0, MenuYesNoDialogInfo::kTwoButtons, "",
                           "&MenuDlg_UserNotLoggedInInfo_$&", kDlgSignIn);
}

// Buttons call this with checkSignIn true; after a "no" to the sign-in question it is called with
// false, which keeps the same question from coming up again.
void MenuMain::OnSinglePlayer(bool checkSignIn, int padIndex) {
  if (checkSignIn && !CheckSignedInFor(kActionSinglePlayer, padIndex)) return;
  m_nPendingAction = kActionNone;
  MainMenuModule* module = Module();
  const int id = module ? module->GetMenuScreenId(kSingleplayerHubLayout) : -1;
  if (id < 0) return;
  // Set only once the hub's id is known, so a failed lookup does not leave the flag standing for
  // some later showing.
  SingleplayerHubEnteredFromMainMenu() = true;
  SwitchToUI(id, nullptr, kSwitchMode, false, true);
}

void MenuMain::OnMultiplayer(bool checkSignIn, int padIndex) {
  if (checkSignIn && !CheckSignedInFor(kActionMultiplayer, padIndex)) return;
  m_nPendingAction = kActionNone;
  // Through the virtual table: a derived menu's own multiplayer runs.
  if (checkSignIn) {
    OnMultiplayer(false, 0);
    return;
  }
  MainMenuModule* module = Module();
  const int id = module ? module->IdIfShowable(g_MainMenuScreenIds._UI_MPL, kOnlineMenuLayout) : -1;
  if (id >= 0) SwitchToUI(id, nullptr, kSwitchMode, false, true);
}

void MenuMain::OnAchievements(bool checkSignIn, int padIndex) {
  // Returning here leaves the choice in m_nPendingAction, so a "no" can still open the
  // achievements.
  if (checkSignIn && !CheckSignedInFor(kActionAchievements, padIndex)) return;
  m_nPendingAction = kActionNone;
  MainMenuModule* module = Module();
  const int id = module ? module->GetMenuScreenId(kAchievementsLayout) : -1;
  if (id >= 0) SwitchToUI(id, nullptr, kSwitchMode, false, true);
}

void MenuMain::OnUserChanged() {
  UpdateButtonsDependedOnProfile();
  // Waiting news belongs to the user before, and a refusal to sign in does not bind the new one.
  WaitingProgressMessages().clear();
  m_bSignInDeclined = false;
}

void MenuMain::OnSystemUIClosed() {
  // Returning here keeps the pending choice, unlike the path below.
  if (!g_BrimelGameState.introFinished || HasDialogOfType(kDlgConnectionLost)) return;
  if (IsActuallyVisible()) {
    if (m_nPendingAction == kActionSinglePlayer) {
      // Runs the choice again with its check, now that the player may have signed in; pad index 0
      // tells CheckSaveProgress this is not a fresh press.
      OnSinglePlayer(true, 0);
    } else if (m_nPendingAction == kActionMultiplayer) {
      OnMultiplayer(true, 0);
    }
  }
  // Cleared after the retry, even if that stored the choice again, so closing the system's window
  // later does not start it unasked.
  m_nPendingAction = kActionNone;
  UpdateButtonsDependedOnProfile();
}

void MenuMain::UpdateButtonsDependedOnProfile() { SetButtonEnabled("B_Achievements", CanSaveProgress(0)); }

bool MenuMain::HasDialogOfType(int typeCode) const {
  const std::vector<MenuYesNoDialog*> dialogs = GetYesNoDialogs();
  return std::any_of(dialogs.begin(), dialogs.end(), [typeCode](const MenuYesNoDialog* d) { return d->m_nType == typeCode; });
}

// ---- dialog answers -------------------------------------------------------------------------

void MenuMain::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  switch (typeCode) {
    case kDlgExit:
      // Put off to the end of the frame because the dialog that calls this is still handling its
      // answer.
      if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuMainQuitMethod));
      break;
    // The choice stays pending; OnSystemUIClosed takes it up after the sign-in.
    case kDlgSignIn: break;
    case kDlgConnectionLost:
      // Refill first, then tell: the check shows nothing while the list is empty.
      RefreshNewProgressInfo();
      CheckNewProgressInfo();
      break;
    // Closing one progress message lands here and brings up the next, until the list is empty.
    default: CheckNewProgressInfo(); break;
  }
}

void MenuMain::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogNo(typeCode, dialog);
  switch (typeCode) {
    case kDlgExit: break;
    case kDlgSignIn: {
      // Copied first, because each of the calls below resets m_nPendingAction.
      const int action = m_nPendingAction;
      m_bSignInDeclined = true;
      if (action == kActionSinglePlayer) {
        // Passing false goes on without a sign-in; a pending 2, for example, opens the
        // single-player hub straight away.
        OnSinglePlayer(false, 0);
      } else if (action == kActionMultiplayer) {
        OnMultiplayer(false, 0);
      } else if (action == kActionAchievements) {
        OnAchievements(false, 0);
      }
      break;
    }
    default:
      // The base has already turned the display change back.
      CheckNewProgressInfo();
      break;
  }
}
