// The main menu's news and waits: progress told one dialog at a time, the
// content-pack notice, the lost connection, the invited game's join, and the
// start menu's look.
#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuCommon.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_timeline.h"
#include "race/Game/KelvoGameHooks.h"
#include "ui/Menus/MenuMain.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace {

constexpr float kJoinRetrySeconds = 0.1f;
constexpr float kTransInBlockSeconds = 0.1f;
constexpr float kReferenceWidth = 1280.0f;
constexpr float kSelectorScale = 1.4f;
constexpr int kInviteTimedOutState = 13;

BrimelGame* NewsGame() { return dynamic_cast<BrimelGame*>(g_pGame); }

// The manager that moves a lone race online, when one runs; never made here.
IMpFromSpManager* MpFromSp() {
  // Null when no such manager lives, which IsReadyToJoin takes as nothing standing in the way.
  return dynamic_cast<IMpFromSpManager*>(FindLiveObjectOfClass(kelvo_hooks::kMpFromSpManagerClassName));
}

}  // namespace

// ---- progress news --------------------------------------------------------------------------

void MenuMain::RefreshNewProgressInfo() {
  std::vector<std::wstring>& messages = WaitingProgressMessages();
  // Messages still waiting are kept as they are; collecting happens only once they have all been
  // told.
  if (!messages.empty()) return;
  messages.clear();
  if (g_pSettings) g_pSettings->CollectNewProgress(messages, true, 3);
}

void MenuMain::CheckNewProgressInfo() {
  std::vector<std::wstring>& messages = WaitingProgressMessages();
  // One dialog at a time: with another one open the list is left alone, and the answer to that
  // dialog leads back here.
  if (HasModalDialog() || messages.empty()) return;
  // A player whose progress cannot be saved gets no progress news, so the whole list is dropped.
  if (!CanSaveProgress(0)) {
    messages.clear();
    return;
  }
  // Copied, since the erase below destroys the element. Taking it off before the dialog opens
  // keeps the same message from being told twice.
  const std::wstring message = messages.front();
  messages.erase(messages.begin());
  // A key in the list is shown translated, not as the key itself.
  std::wstring text = message;
  // A key starts and ends with "&"; the length test keeps a lone "&", which would match as both
  // ends, as plain text.
  if (text.size() > 1 && text.front() == L'&' && text.back() == L'&') {
    std::string key;
    // Narrowed to ASCII for the lookup; any other character becomes "?", and the key then no
    // longer matches as written.
    for (wchar_t c : text) key += (c > 0 && c < 0x80) ? static_cast<char>(c) : '?';
    text = TranslateKey(key.c_str()).c_str();
  }
  ShowYesNoDialogExplicit(kDlgProgress, MenuYesNoDialogInfo::kOneButton, L"", text, L"", L"", "", L"", false);
  if (g_pSettings) {
    g_pSettings->MarkDirty();
    g_pSettings->MergeInstalledContent();
  }
}

// ---- content packs --------------------------------------------------------------------------

void MenuMain::ShowContentChangeInfo(bool removed) {
  BrimelGame* game = NewsGame();
  if (game && game->GetContentChangeNotice() != BrimelGame::kContentUnchanged) {
    // Remembered before the reload, which may itself find another change and set a new notice.
    const int notice = game->GetContentChangeNotice();
    game->SetConfigurationReloadPending(false);
    game->ReloadConfiguration(false);
    // A notice that changed while the configuration was read waits for the
    // next showing of the menu, which tells the newer one.
    if (game->GetContentChangeNotice() != notice) return;
    game->SetContentChangeNotice(BrimelGame::kContentUnchanged);
    // The game's notice overrides the caller's argument; the argument counts only when no notice
    // is pending.
    removed = notice == BrimelGame::kContentRemoved;
  }
  // An earlier notice still open is closed first, so two never stand on top of each other.
  CloseYesNoDialogsOfType(kDlgContentChange, true);
  if (g_pSettings && g_pTools) {
    std::vector<std::wstring> installed;
    g_pTools->ListInstalledContent(installed);
    const auto count = static_cast<int32_t>(installed.size());
    if (g_pSettings->m_DlcInstalledCount != count) g_pSettings->m_DlcInstalledCount = count;
  }
  ShowYesNoDialog(kDlgContentChange, MenuYesNoDialogInfo::kOneButton, "",
                  removed ? "&DLC_REMOVED_GENERIC&" : "&MenuInfo_NewDLC&");
}

// ---- the lost connection --------------------------------------------------------------------

void MenuMain::ShowConnectionLostDialog(bool show) {
  if (!IsActuallyVisible()) return;
  // Nothing to do when the dialog is already as asked, so repeated reports open it only once.
  if (HasDialogOfType(kDlgConnectionLost) == show) return;
  if (!show) {
    // Hiding it closes every yes/no dialog on the screen, not just this one.
    CloseAllYesNoDialogs(true);
    return;
  }
  if (MenuYesNoDialog* info = GetServerInfoDialog(); info && info->IsVisible()) HideServerInfoDialog(true);
  ShowYesNoDialog(kDlgConnectionLost, MenuYesNoDialogInfo::kOneButton, "", "&NetError_ConnToXboxLiveHasBeenLost&");
}

// ---- invitations ----------------------------------------------------------------------------

void MenuMain::SetJoinOnInviteOnNextShow(bool join) {
  // A delayed request still waiting is overtaken by this call and must not fire after it.
  DisableCallMethod(&g_MenuMainSetJoinOnInviteOnNextShowMethod);
  if (IsActuallyVisible() && join) {
    // A visible menu joins at once; otherwise the wish is kept for the next Show. Passing false
    // only takes the wish back.
    TryToJoinOnInvite();
  } else {
    m_bJoinOnInviteOnNextShow = join;
  }
}

void MenuMain::ScheduleJoinOnInviteIn(float seconds) {
  // Without this a second request would leave the first timer running and join too early.
  DisableCallMethod(&g_MenuMainSetJoinOnInviteOnNextShowMethod);
  CallMethodIn(&g_MenuMainSetJoinOnInviteOnNextShowMethod, seconds);
}

bool MenuMain::IsReadyToJoin() const {
  BrimelGame* game = NewsGame();
  // A join must wait while a level is active or loading, a network game runs, or a network error
  // is on screen.
  if (!game || g_BrimelGameState.activeGameModule || game->IsNetGame() || game->IsNetworkErrorShown()) return false;
  if (BrimelGame::IsLevelLoading()) return false;
  IMpFromSpManager* manager = MpFromSp();
  // A manager at work, in any state but 0, also holds the join back.
  return !manager || manager->GetMainState() == 0;
}

void MenuMain::TryToJoinOnInvite() {
  DisableCallMethod(&g_MenuMainSetJoinOnInviteOnNextShowMethod);
  DisableCallMethod(&g_MenuMainTryToJoinOnInviteMethod);
  if (!IsReadyToJoin()) {
    // Tries again every tenth of a second until the way is free, keeping the flags as they are.
    // Both timers were stopped above, so only one retry is ever waiting.
    CallMethodIn(&g_MenuMainTryToJoinOnInviteMethod, kJoinRetrySeconds);
    return;
  }
  // Needs no null test: IsReadyToJoin is false without a game.
  BrimelGame* game = NewsGame();
  if (!game->HasPendingInvitation()) return;
  // Dialogs and the award popup go first, so nothing covers the joining progress that follows.
  if (MainMenuModule* module = Module()) module->CloseAllDialogs();
  if (MenuCommon* common = MenuCommon::Find()) common->CloseAwardPopup();
  // The join replaces all three waiting matters, so the next showing does not bring up an old
  // error.
  m_bJoinOnInviteOnNextShow = false;
  m_bConnectionLostPending = false;
  m_bLoadingSaveErrorPending = false;
  game->SetOnlineGameRequested(true);
  game->SetOnlineMultiplayerMenus(true);
  JoinInvitedGame();
}

void MenuMain::JoinInvitedGame() {
  BrimelGame* game = NewsGame();
  if (!game || !game->HasPendingInvitation()) return;
  // The progress dialog is up before the join starts, and the player cannot cancel it.
  if (ShowProgressDialog(kDlgJoining, "&DlgText_JoiningServer_$&")) DisableProgressDialogCancel();
  game->JoinInvitedGame();
}

void MenuMain::OnProgressDialogCancel(int typeCode) {
  if (typeCode == kDlgJoining) {
    ShowNetworkError(kNetErrorCouldntConnect, "&NetMsg_CouldntConnectToServer&");
  } else if (typeCode == kDlgInviteSearch) {
    IMpFromSpManager* manager = MpFromSp();
    // Cancelling an invitation search is silent unless the search had already timed out.
    if (manager && manager->GetMainState() == kInviteTimedOutState) {
      ShowYesNoDialog(92, MenuYesNoDialogInfo::kOneButton, "", "&InviteDlg_TimedOut&");
    }
  }
  // Names the base class to run its version directly, even if a derived menu overrides it.
  UIMenuScreen::HideProgressDialog(false);
}

// ---- the start menu's look ------------------------------------------------------------------

float MenuMain::StartMenuTextScale(float screenWidth) {
  // Keeps a missing or zero width from dividing by zero.
  if (screenWidth <= 0.0f) return 1.0f;
  // Narrower screens get larger text: 640 gives (2 + 1) * 0.45 = 1.35, 1280 gives 0.9 and is
  // raised to 1, and 320 gives 2.25 and is cut to 1.55.
  const float scale = (kReferenceWidth / screenWidth + 1.0f) * 0.45f;
  return std::clamp(scale, 1.0f, 1.55f);
}

void MenuMain::FitStartMenuTexts() {
  const float width = g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : kReferenceWidth;
  // The selectors are enlarged on top of that, so a width of 640 ends at 1.35 * 1.4 = 1.89.
  // Without a game the reference width is used, giving 1.4.
  const float scale = StartMenuTextScale(width) * kSelectorScale;
  for (const char* name : {"START_MENU_DUMMY", "START_MENU_DUMMY_BIG"}) {
    if (auto* selector = dynamic_cast<UIOptionTextSelect*>(FindElement(name))) selector->SetOptionFontScale(scale);
  }
}

void MenuMain::PlayButtonsTransOut(bool full) {
  if (full) {
    OnButtonsTransOut(engine::ui::GetNFIdByName("ButtonsEndTransOut"), 0.0f);
    if (IUIElement* background = FindElement("ID_NAVI_BACKGROUND")) background->SetVisible(false);
    if (IUIElement* quit = FindElement("ButtonQuit")) quit->SetVisible(false);
  }
  // Both kinds of transition set the block; AnimTransInBlockClbk lifts it a tenth of a second
  // later.
  m_bTransInBlocked = true;
  CallMethodIn(&g_MenuMainAnimTransInBlockClbkMethod, kTransInBlockSeconds);
}
