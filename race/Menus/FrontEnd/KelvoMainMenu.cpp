/*
 * Runs the race game's main menu and starts the selected race for the front end. OnInit finds the
 * buttons, Show handles what is waiting from earlier (a network error, an invitation, a running
 * custom tournament), and OnPostUpdate reapplies the button states and the focus. An invitation
 * passes from Show to OnPostUpdate through m_bInvitationWanted, and then to the progress dialog's
 * time-out and cancel handlers. StartSelectedRace and LoadSelectedRace are static and work on
 * g_KelvoLogic.currentRace, so a race must be selected before they are called.
 */
#include "race/Menus/FrontEnd/KelvoMainMenu.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/EverlastingModule.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Tournaments/CustomTournamentState.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/Online/MpFromSpManager.h"
#include "race/Progression/RaceInfo.h"
#include "ui/Menus/EventSeries.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<KelvoMainMenu> KelvoMainMenu::s_RTTI("KelvoMainMenu", KelvoMainMenu::kClassId, &NoRTTIFields,
                                                     &MenuMain::s_RTTI);
const CRTTIVoidMethod g_KelvoMainMenuLoadLevelMethod(&KelvoMainMenu::s_RTTI, "LoadLevel",
                                                     &ScriptMethod<KelvoMainMenu, &KelvoMainMenu::LoadLevel>);
static const FrontEndTransitionMethods g_KelvoMainMenuTransitions(&KelvoMainMenu::s_RTTI);

namespace {

constexpr int kMainMenuSwitchMode = 17;
constexpr int kRaceIntroSwitchMode = 17;
constexpr const char* kRaceIntroCutsceneLayout = "GameRaceIntroCutscene.xui";
constexpr int kMainMenuNetErrorNotEnoughPlayers = 4, kMainMenuNetErrorServerClosed = 10;
constexpr int kMainMenuFlowLeftNetGame = 8, kMainMenuFlowMenu = 1;
constexpr float kMainMenuProgressInfoSeconds = 1.0f;

KelvoGame* MainMenuGame() { return dynamic_cast<KelvoGame*>(g_pGame); }

// The bad-content notice is told once per run of the program.
bool g_bMainMenuContentCheckDone = false;

}  // namespace

// ---- set-up --------------------------------------------------------------------------------------

void KelvoMainMenu::OnInit() {
  // The base class sets itself up first; the lookups that follow search the screen's elements by
  // name.
  MenuMain::OnInit();
  auto button = [this](const char* name) { return dynamic_cast<UIButton*>(FindElement(name, true)); };
  m_pVersionIdText = dynamic_cast<IUIText*>(FindElement("ID_VERSION_TEXT", true));
  m_pSinglePlayerButton = button("ID_SINGLEPLAYER");
  m_pMultiplayerIdButton = button("ID_MULTIPLAYER");
  m_pLeaderboardsButton = button("ID_LEADERBOARDS");
  m_pAchievementsIdButton = button("ID_ACHIEVEMENTS");
  m_pOptionsButton = button("ID_OPTIONS");
  m_pQuickEventButton = button("ID_QUICKEVENT");
  m_pTimeAttackButton = button("ID_TIMEATTACK");
  m_pQuitButton = button("ID_QUIT");
  m_pLivePartyButton = button("ID_LIVEPARTY");
  m_pUnlockQuadsButton = button("ID_UNLOCKQUADS");
  m_pDlcButton = button("ID_DLC");
  m_pFrameworkButton = button("ID_FRAMEWORK");
  // Only this button's absence is logged. The others may be missing from a layout, and the code
  // that uses them checks for null.
  if (!m_pSinglePlayerButton) CrashLog("[KelvoMainMenu::OnInit] No ID_SINGLEPLAYER button\n");
  // The button starts out visible but disabled; RefreshButtons, first called from Show, then hides
  // it.
  if (m_pDlcButton) {
    m_pDlcButton->SetEnable(false);
    m_pDlcButton->SetVisible(true);
  }
  if (m_pAchievementsIdButton) {
    m_pAchievementsIdButton->SetEnable(true);
    m_pAchievementsIdButton->SetVisible(true);
  }
  if (m_pLivePartyButton) {
    m_pLivePartyButton->SetEnable(false);
    m_pLivePartyButton->SetVisible(false);
  }
  RefreshUnlockQuadsButton(true);
  // Each of these buttons follows one developer option for both enabling and visibility.
  // EnsureButtonFocus passes over hidden buttons, so one that is switched off here is not given
  // the focus.
  for (auto [control, on] : {std::pair{m_pTimeAttackButton, g_DeveloperOptions.EnableTimeAttackButton},
                             std::pair{m_pQuickEventButton, g_DeveloperOptions.EnableQuickEventButton},
                             std::pair{m_pFrameworkButton, g_DeveloperOptions.UseDeveloperKeys}}) {
    if (!control) continue;
    control->SetEnable(on);
    control->SetVisible(on);
  }
  if (m_pDlcButton) m_pDlcButton->JumpToNamedFrame(m_pDlcButton->GetNFIdByName("White"), 0.0);
}

// The option decides whether the button is seen, and allowed decides whether it can still be
// pressed. With the option on and allowed false, the button stays visible but is disabled and
// carries the "Disable" text, which is its state after UnlockAllQuads.
void KelvoMainMenu::RefreshUnlockQuadsButton(bool allowed) {
  if (!m_pUnlockQuadsButton) return;
  const bool on = g_DeveloperOptions.EnableUnlockAllQuadsButton;
  m_pUnlockQuadsButton->SetVisible(on);
  m_pUnlockQuadsButton->SetEnable(on && allowed);
  m_pUnlockQuadsButton->SetText(on && allowed ? "&MMainUnlockQuadsEnable&" : "&MMainUnlockQuadsDisable&");
}

// ---- showing and hiding ------------------------------------------------------------------------

void KelvoMainMenu::Show(void* data) {
  MenuMain::Show(data);
  KelvoGame* game = MainMenuGame();
  if (m_pVersionIdText) m_pVersionIdText->SetTextExplicit(GetGameVersionText(kVersion).c_str());
  if (game) game->ResetNetworkNotice();
  // Sets the button states before the notices below; the focus is checked again at the end of
  // Show.
  RefreshButtons();
  if (m_pDlcButton) m_pDlcButton->JumpToNamedFrame(m_pDlcButton->GetNFIdByName("White"), 0.0);
  if (KelvoMenuBackground* background = KelvoMenuBackground::Current(); background && background->m_pBlack) {
    background->m_pBlack->SetVisible(false);
  }
  AdvanceCustomTournamentOnShow();
  if (GetSoundtrackManager()) SetSoundtrackState(1);
  ShowLastNetworkError();
  // Only notes the wish. The dialog is opened by OnPostUpdate once the screen is actually visible.
  if (game && (game->HasPendingInvitation() || game->IsInvitePending())) m_bInvitationWanted = true;
  CPlatformService& platform = engine::Platform();
  if (!platform.QueryPlatform(1)) {
    // The repeated check runs at one-second intervals until HideScreen disables it. The direct
    // call that follows makes one check at once instead of waiting for the timer.
    CallMethodEvery(&g_MenuMainCheckNewProgressInfoMethod, kMainMenuProgressInfoSeconds, kMainMenuProgressInfoSeconds);
    CheckNewProgressInfo();
  }
  if (!g_bMainMenuContentCheckDone) {
    // Set before the status is looked at, so the check belongs to the first Show of the run and
    // later visits to the menu skip it, whatever it found.
    g_bMainMenuContentCheckDone = true;
    if (platform.GetContentStatus()[2] != 0 && game) game->OnContentCorrupted();
  }
  EnsureButtonFocus();
}

void KelvoMainMenu::AdvanceCustomTournamentOnShow() {
  // The menu may be shown with no custom tournament running, and then nothing is advanced.
  if (CustomTournamentState().active) AdvanceCustomTournament(GetEventRaceCount());
}

// Shows the error kept by the game in a one-button dialog and then clears it, so that coming back
// to the menu does not repeat it. The code and the text have to be read before the clearing.
void KelvoMainMenu::ShowLastNetworkError() {
  KelvoGame* game = MainMenuGame();
  if (!game) return;
  const int code = game->GetLastUnhandledNetError();
  CrashLog("[KelvoMainMenu::Show] Last Unhandled Network Error %d %d\n", code, 0);
  // Zero counts as an error; kNoNetworkError is -1 and skips the dialog.
  if (code >= 0) {
    m_nNoticeDialog = kDlgNetworkError;
    m_nNoticeValue = 0;
    m_sNoticeKey = game->GetLastUnhandledNetErrorText();
    // Two codes replace the game's own text with a fixed key. For code 10 the key becomes
    // "&NetError_Client_ServerClosed_Sold&", while code 7, for example, keeps the text the game
    // gave.
    if (code == kMainMenuNetErrorNotEnoughPlayers) m_sNoticeKey = "&NotEnoughPlayers&";
    if (code == kMainMenuNetErrorServerClosed) m_sNoticeKey = "&NetError_Client_ServerClosed_Sold&";
    CrashLog("[KelvoMainMenu::Show] Scheduling showing of Last Unhandled Network Error = %s %d %d\n", m_sNoticeKey.c_str(),
             m_nNoticeDialog, m_nNoticeValue);
    CrashLog("[KelvoMainMenu::Show] Showing Last Unhandled Network Error = %s\n", m_sNoticeKey.c_str());
    // Widens the key character by character as a fallback; the player sees this raw key only when
    // g_pTools is not there to translate it.
    std::wstring text(m_sNoticeKey.begin(), m_sNoticeKey.end());
    if (g_pTools) text = std::wstring(g_pTools->TranslateText(m_sNoticeKey.c_str()).c_str());
    ShowYesNoDialogExplicit(kDlgNetworkError, MenuYesNoDialogInfo::kOneButton, L"", text, L"", L"", "", L"", false);
  }
  // Runs without an error too, so the game and the platform both leave this method with their
  // error state reset.
  game->ClearLastUnhandledNetError();
  engine::Platform().ResetNetworkErrorState();
}

void KelvoMainMenu::HideScreen(bool immediate) {
  UIMenuScreen::HideProgressDialog(true);
  UIMainMenuScreen::HideScreen(immediate);
  // These methods can be waiting on a timer or for a repeat. Left enabled, they could still run
  // after the menu has gone, so a method newly scheduled by this screen belongs in this list as
  // well.
  for (const CRTTIVoidMethod* method : {&g_MenuMainTryToJoinOnInviteMethod, &g_MenuMainCheckNewProgressInfoMethod,
                                        &g_MenuMainUpdateButtonsDependedOnProfileMethod,
                                        &g_MenuMainAnimTransInBlockClbkMethod}) {
    DisableCallMethod(method);
  }
}

void KelvoMainMenu::OnTransInStart() {
  UIMainMenuScreen::OnTransInStart();
  // RunLogoIn does nothing without a background, so the blocked flag is the only test needed here.
  if (!m_bTransInBlocked) KelvoMenuBackground::RunLogoIn();
}

void KelvoMainMenu::OnTransOutStart() { UIMainMenuScreen::OnTransOutStart(); }

void KelvoMainMenu::PlayButtonsTransOut(bool full) {
  if (full) KelvoMenuBackground::RunLogoIn();
  MenuMain::PlayButtonsTransOut(full);
}

// ---- every frame -------------------------------------------------------------------------------

void KelvoMainMenu::OnPostUpdate() {
  UIMainMenuScreen::OnPostUpdate();
  // Waits for real visibility so that the dialog does not open over a menu that is still hidden.
  // Clearing the flag afterwards gives one dialog for each request.
  if (IsActuallyVisible() && m_bInvitationWanted) {
    ShowProgressDialogWithTimes(kDlgInvitation, "&InviteDlg_Processing&", kInvitationCheckSeconds,
                                kInvitationTimeOutSeconds);
    m_bInvitationWanted = false;
  }
  // Because this is repeated on each post update, a state set elsewhere for the multiplayer,
  // leaderboards, achievements or DLC button lasts only until the next call.
  RefreshButtons();
}

void KelvoMainMenu::RefreshButtons() {
  for (UIButton* button : {m_pLeaderboardsButton, m_pMultiplayerIdButton}) {
    if (button) button->SetEnable(true);
  }
  if (m_pAchievementsIdButton) {
    m_pAchievementsIdButton->SetEnable(true);
    m_pAchievementsIdButton->SetVisible(true);
  }
  if (m_pDlcButton) {
    m_pDlcButton->SetEnable(false);
    m_pDlcButton->SetVisible(false);
  }
  EnsureButtonFocus();
}

// Gives a button the focus only when none holds it visibly. It prefers the single-player button,
// then the first suitable direct child of the screen, then the first visible button in the
// ID_BUTTONS group. It runs very often, so the early return matters: without it the player's own
// choice would be overwritten.
void KelvoMainMenu::EnsureButtonFocus() {
  IUIElement* group = FindElement("ID_BUTTONS", true);
  // Looks one level deep, which is why the screen and the group are asked separately. A focused
  // button that is hidden does not count, so the focus moves on from it.
  auto focusedButton = [](IUIElement* parent) {
    if (!parent) return false;
    for (IUIElement* child : parent->GetChildren()) {
      auto* button = dynamic_cast<UIButton*>(child);
      if (button && button->IsFocus() && button->IsVisible()) return true;
    }
    return false;
  };
  if (focusedButton(this) || focusedButton(group)) return;
  if (m_pSinglePlayerButton && m_pSinglePlayerButton->IsVisible() && m_pSinglePlayerButton->CanFocus()) {
    FocusControl(m_pSinglePlayerButton, true);
    return;
  }
  for (IUIElement* child : GetChildren()) {
    auto* button = dynamic_cast<UIButton*>(child);
    if (button && button->IsVisible() && button->CanFocus()) {
      FocusControl(button, true);
      return;
    }
  }
  if (!group) return;
  for (IUIElement* child : group->GetChildren()) {
    auto* button = dynamic_cast<UIButton*>(child);
    if (button && button->IsVisible()) {
      // Unlike the passes before, this one does not skip a button that cannot take the focus; it
      // passes that answer on to FocusControl.
      FocusControl(button, button->CanFocus());
      return;
    }
  }
}

// ---- buttons -----------------------------------------------------------------------------------

bool KelvoMainMenu::SwitchToScreen(int id, const char* layout, IUIData* data) {
  // The module comes from the level this screen belongs to. On refusal data is deleted here,
  // otherwise SwitchToUIOwned receives it, so the caller gives it up either way.
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  if (!module || module->IdIfShowable(id, layout) < 0) {
    delete data;
    return false;
  }
  SwitchToUIOwned(id, data, kMainMenuSwitchMode, false, true);
  return true;
}

void KelvoMainMenu::OnButtonPressed(UIButton* button, int parameter) {
  // Buttons missing from the layout are null members, and a null argument would match the first of
  // them.
  if (!button) return;
  const KelvoMenuScreenIds& ids = g_KelvoMenuScreenIds;
  if (button == m_pSinglePlayerButton) {
    // A successful switch returns at once. If the target cannot be shown, the press falls through
    // to MenuMain at the end.
    if (SwitchToScreen(ids._UI_KELVARA_MENU, "GameKelvaraMenu.xui", nullptr)) return;
  } else if (button == m_pAchievementsIdButton) {
    if (SwitchToScreen(ids._UI_ACHIEVEMENTS_MENU, "GameAchievementMenu.xui", nullptr)) return;
  } else if (button == m_pOptionsButton) {
    if (SwitchToScreen(ids._UI_OPTIONS_MENU, "GameOptionsMenu.xui", nullptr)) return;
  } else if (button == m_pMultiplayerIdButton) {
    // The game is told before the switch, so the mark is already set when the multiplayer screen
    // comes up.
    if (KelvoGame* game = MainMenuGame()) game->SetMultiplayerEntered(true);
    if (SwitchToScreen(ids._UI_MULTIPLAYER_MENU, "GameMultiplayerMenu.xui", nullptr)) return;
  } else if (button == m_pLeaderboardsButton) {
    const CPlatformService& platform = engine::Platform();
    // The order decides which notice is seen: a player who is both restricted and signed out gets
    // the rating notice, not the sign-in one.
    if (platform.IsRatingRestricted()) {
      ShowYesNoDialog(kDlgNotice, MenuYesNoDialogInfo::kOneButton, "", "&Dlg_RatingRestriction_Info&");
    } else if (!platform.IsSignedIn(platform.IsCurrentUserValid() ? platform.GetCurrentUser() : 0)) {
      ShowYesNoDialog(kDlgNotice, MenuYesNoDialogInfo::kOneButton, "", "&Leaderboards_LiveNeed&");
    } else if (SwitchToScreen(ids._UI_LEADERBOARDS_MENU, "GameLeaderboardsMenu.xui", nullptr)) {
      return;
    }
  } else if (button == m_pQuitButton) {
    ShowExitDialog();
  } else if (button == m_pUnlockQuadsButton) {
    UnlockAllQuads();
  } else if (button == m_pQuickEventButton) {
    SwitchToScreen(ids._UI_EVENT_MENU, "GameEventMenu.xui", new UIDataInt(0));
  } else if (button == m_pFrameworkButton) {
    if (SwitchToScreen(g_MainMenuScreenIds.frameworkMain, "FrameworkMenuMain.xui", nullptr)) return;
  } else if (button == m_pTimeAttackButton) {
    SwitchToScreen(ids._UI_TIME_ATTACK_MENU, "GameTimeAttackMenu.xui", nullptr);
  }
  MenuMain::OnButtonPressed(button, parameter);
}

void KelvoMainMenu::UnlockAllQuads() {
  if (GarageDataManager* garage = GetGarageDataManager()) {
    int order = 0;
    for (VehicleSetup& vehicle : garage->m_Vehicles) {
      // Marks each vehicle and renumbers the unlock order by position in the list: three vehicles
      // get 0, 1 and 2, whatever order they had before.
      vehicle.flags[0] = 1;
      vehicle.unlockOrder = order++;
    }
  }
  // Disables the button, since a second press would have nothing left to unlock.
  RefreshUnlockQuadsButton(false);
}

// ---- dialogs -----------------------------------------------------------------------------------

void KelvoMainMenu::CancelInvitation() {
  if (KelvoGame* game = MainMenuGame()) game->CancelInvitation();
}

// The base class sees each time-out first; only the invitation needs more, namely withdrawing it
// from the game and telling the player.
void KelvoMainMenu::OnProgressDialogTimeOut(int typeCode) {
  MenuMain::OnProgressDialogTimeOut(typeCode);
  if (typeCode != kDlgInvitation) return;
  CancelInvitation();
  ShowYesNoDialog(kDlgNotice, MenuYesNoDialogInfo::kOneButton, "", "&InviteDlg_TimedOut&");
}

void KelvoMainMenu::OnProgressDialogCancel(int typeCode) {
  // Cancelling this dialog also has to stop the work behind it, which belongs to the game's
  // MpFromSpManager.
  if (typeCode == kProgressMpFromSp) {
    if (KelvoGame* game = MainMenuGame()) {
      if (auto* manager = dynamic_cast<MpFromSpManager*>(game->GetMpFromSpManager())) manager->Cancel();
    }
  }
  // Closes the progress dialog whatever its code, and before the notice below opens.
  UIMenuScreen::HideProgressDialog(false);
  if (typeCode != kDlgInvitation) return;
  CancelInvitation();
  ShowYesNoDialog(kDlgNotice, MenuYesNoDialogInfo::kOneButton, "", "&InviteDlg_Cancelled&");
}

void KelvoMainMenu::OnAllDialogsClosing() { UIMenuScreen::HideProgressDialog(true); }

void KelvoMainMenu::OnProfileDashboardClosed() {
  // Cleared before the focus is restored, because HintButtonsCanFocus answers no while the flag is
  // set.
  m_bSignInDashboardShown = false;
  EnsureButtonFocus();
}

// ---- starting the race -------------------------------------------------------------------------

void KelvoMainMenu::LoadLevel() { LoadSelectedRace(0); }

// Static, so that other screens can start a race without holding a main menu. The switch is made
// from the module's current screen.
void KelvoMainMenu::StartSelectedRace() {
  auto* module = dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule);
  const int cutscene =
      module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_RACE_INTRO_CUTSCENE, kRaceIntroCutsceneLayout) : -1;
  auto* from = module ? dynamic_cast<UIMainMenuScreen*>(module->GetCurrentScreen()) : nullptr;
  // The cutscene needs a showable layout, a current screen to switch from and a selected race. If
  // one of them is missing, the race is loaded directly with track number 0.
  if (cutscene >= 0 && from && g_KelvoLogic.currentRace) {
    from->SwitchToUI(cutscene, nullptr, kRaceIntroSwitchMode, false, true);
    return;
  }
  LoadSelectedRace(0);
}

// Builds a "GameInitInfoSingle" object for the selected race, hands it to the game and loads the
// level. Without a game, a RaceInfo or that class record it returns before anything is created.
void KelvoMainMenu::LoadSelectedRace(int trackNumber) {
  KelvoGame* game = MainMenuGame();
  if (!game) return;
  const int flow = game->GetMenuStartState();
  // Two of the menu start states are replaced with the command-line-level state before loading;
  // any other state is left as it is.
  if (flow == kMainMenuFlowLeftNetGame || flow == kMainMenuFlowMenu) game->SetMenuStartState(KelvoGame::kMenuStartStateCommandLineLevel);
  auto* race = dynamic_cast<RaceInfo*>(g_KelvoLogic.currentRace);
  CRTTI* record = FindGameClass("GameInitInfoSingle");
  if (!race || !record) return;
  IGSObject* info = game->CreateObject(record, false, nullptr);
  // This and the GameInitInfo cast below are two views of the same object; either may be null if
  // the created class does not offer it.
  auto* description = dynamic_cast<IGameInitInfo*>(info);
  // Kept in one flag because it controls three things: whether the level is set, whether the track
  // is loaded, and whether the race is refused below.
  const bool exists = !race->m_StartScript.empty() && fs::exists(race->m_StartScript);
  if (description && exists) description->SetLevel(race->m_StartScript.c_str(), race->GetModeScriptPath().c_str());
  auto* single = dynamic_cast<GameInitInfo*>(info);
  LevelsManager* levels = single ? single->GetLevelsManager() : nullptr;
  // Track number 0 skips this step and leaves the choice to the level set above; another number
  // loads the level list for that track and rewinds it to its start.
  if (levels && exists && trackNumber != 0) {
    levels->Load(race->m_StartScript, false, race->GetModeScriptPath(), trackNumber);
    levels->Rewind();
  }
  // The game must hold the init info before BrimelGame::LoadLevel is called, because the race's
  // path is not passed to that call.
  game->SetCurrentGameInitInfo(info);
  // A race whose start script is missing would only fail behind the loading
  // screen: the player is told which map is missing and stays here.
  if (!exists) {
    game->RefuseUnavailableLevel(BrimelGame::LevelNameOfStartPath(race->m_StartScript));
    return;
  }
  game->UpdateRichPresence();
  BrimelGame::LoadLevel("", nullptr);
}
