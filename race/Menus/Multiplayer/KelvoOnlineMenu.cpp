/*
 * Holds the steps that the multiplayer screens share, in kelvo_hub, and the online hub built on
 * them. A quick match opens a query, collects the servers that answer, picks one at random and
 * joins it, or hosts a game when none did. m_nQuickMatchState links the callbacks: the end of a
 * search counts only while searching, and HideScreen closes the query only when idle. The other
 * buttons switch to further screens, open the tournament browser or create a game at once.
 */
#include "race/Menus/Multiplayer/KelvoOnlineMenu.h"

#include <cstring>
#include <string>

#include "foundation/ConfigScriptParser.h"
#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/display_mode.h"
#include "platform/engine/net/net_client.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_timeline.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/DLCManager.h"
#include "race/Progression/Online/MpFromSpManager.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/StatisticKeys.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "ui/Menus/Multiplayer/MenuMultiplayerCreateGame.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

namespace kelvo_hub {
namespace {
// kFirstPack is a bit position, not a mask, hence the shift.
constexpr uint32_t kFirstPackBit = 1u << DLCManager::kFirstPack;
constexpr const char* kTournamentBrowserLayout = "GameTournamentMenu.xui";

float HubScreenWidth() { return static_cast<float>(engine::display::ModeWidth(engine::display::GetDisplayMode())); }
float HubScreenHeight() { return static_cast<float>(engine::display::ModeHeight(engine::display::GetDisplayMode())); }

// Switches visibility and input together, so a hidden control cannot still be used. An element
// that is no control only changes its visibility.
void HubShowEnabled(IUIElement* element, bool on) {
  if (!element) return;
  element->SetVisible(on);
  if (auto* control = dynamic_cast<IUIElementControl*>(element)) control->SetEnable(on);
}
}  // namespace

bool HasFirstPack() { return (DLCManager::GetInstalledMask() & kFirstPackBit) != 0; }

// Reads the mask from its fixed place in the server's record.
uint32_t ServerContentMask(const Server& server) {
  return static_cast<uint32_t>(net::discovery::GetInt32(server, net::discovery::kContentOffset));
}

// Without a KelvoGame the mask is 0, as if no content were installed.
uint32_t InstalledContentMask() {
  auto* game = dynamic_cast<KelvoGame*>(g_pGame);
  return game ? game->GetInstalledContentMask() : 0;
}

int32_t ServerVersion(const Server& server) { return net::discovery::GetInt32(server, net::discovery::kVersionOffset); }

// Leaves the map and the game type at -1, which is "any"; the installed content in the last entry
// still limits who answers.
net::discovery::Filter QuickSearchFilter() {
  return {1, -1, -1, -1, -1, -1, 1, static_cast<int32_t>(InstalledContentMask())};
}

// The progress dialog goes first, so the message does not share the screen with it. Callers come
// here only when the versions differ; 10001 selects the first text, 10003 the second.
void ShowJoinVersionMismatch(UIMainMenuScreen& screen, int32_t version) {
  screen.UIMenuScreen::HideProgressDialog(false);
  screen.ShowYesNoDialog(kDlgVersionMismatch, MenuYesNoDialogInfo::kOneButton, "&X_NoServerFound_DlgTitle&",
                         version < 10002 ? "&TU_Updated_Client_Cannot_Join_$&" : "&TU_NotUpdated_Client_Cannot_Join_$&");
}

std::string HandOverNick() {
  std::string nick = g_pSettings ? ScriptWideToAnsi(g_pSettings->m_NetNick) : std::string();
  // Cut after the conversion to narrow characters, because the limit applies to the string that is
  // handed over.
  if (nick.size() > static_cast<size_t>(session::kMaxNickLength)) nick.resize(static_cast<size_t>(session::kMaxNickLength));
  return nick;
}

// Joins the server, or shows the version message, and returns the state the caller has to store:
// joining once the request is out, idle for a null server or another version. The profile and the
// server description are handed over before the request. With cancellable false the joining dialog
// loses its cancel.
int JoinChosenServer(UIMainMenuScreen& screen, const Server* server, bool cancellable) {
  if (!server) return kStateIdle;
  const std::string map = net::discovery::GetText(*server, net::discovery::kShortMapNameOffset, 32);
  const std::string nick = HandOverNick();
  auto* stats = dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  // The best time is the one for the server's own map, so the map name is read from the record
  // first.
  const uint32_t best = stats ? stats->GetMapStatistic(STAT_BEST_TIME, map, kStatisticAll, kStatisticAll) : 0;
  const uint32_t ranking = stats ? stats->GetStatistic(STAT_RANKING_POINTS, kStatisticAll) : 0;
  engine::SetLocalNetworkProfile(nick, g_KelvoLogic.currentLogicIndex, static_cast<int>(best),
                                 static_cast<int>(ranking), 0, -1);
  auto* game = dynamic_cast<KelvoGame*>(g_pGame);
  if (game) game->SetServerDescription(server->data());
  int state = kStateIdle;
  const int32_t version = ServerVersion(*server);
  if (version == kNetworkVersion) {
    state = kStateJoining;
    screen.ShowProgressDialogWithTimes(kDlgJoining, "&DlgText_JoiningServer_$&", kDialogPoll, kDialogTimeOut);
    // Comes after the dialog is shown, since it acts on the dialog that is up.
    if (!cancellable) screen.DisableProgressDialogCancel();
    if (game) game->PrepareClientJoin();
    engine::JoinFoundServer(*server, 0, 0);
  } else {
    ShowJoinVersionMismatch(screen, version);
  }
  engine::AfterJoinRequest();
  return state;
}

// Returns false, with nothing changed, if the browser screen cannot be shown or is of another
// class. Otherwise the browser's mode and the tournament group are set before the switch, so the
// screen comes up with them in place.
bool OpenCustomTournament(UIMainMenuScreen& screen, int browserMode, bool dlc) {
  auto* module = dynamic_cast<MainMenuModule*>(screen.GetLevel());
  const int id = module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, kTournamentBrowserLayout) : -1;
  // An id of 0 or more implies a module, so the pointer needs no test of its own here.
  auto* browser = id >= 0 ? dynamic_cast<IKelvoTournamentBrowser*>(module->GetMenuScreenOfClass(id, true)) : nullptr;
  if (!browser) return false;
  browser->SetBrowserMode(browserMode);
  if (TournamentManager* manager = GetTournamentManager()) {
    manager->SetEventsMode(false);
    // Group 1 is taken only if it exists: with a single group, a request for the pack's
    // tournaments falls back to group 0.
    manager->SelectGroup(dlc && manager->GetGroupCount() >= 2 ? 1 : 0);
    manager->UpdateCounters();
    manager->RefreshUnlocks(true);
  }
  screen.SwitchToUI(id, nullptr, kSwitchMode, false, true);
  return true;
}

// Places the hub's buttons for the screen's shape and for the first pack. Positions are worked out
// from the display mode and from ID_CREATE_CUSTOM, not from the moved elements' own last places,
// so calling this at every Show does not make them drift.
void LayoutHubButtons(UIMainMenuScreen& screen, IUIElement* buttons, IUIElement* options) {
  const bool pack = HasFirstPack();
  const float width = HubScreenWidth(), height = HubScreenHeight();
  if (buttons) {
    // 0.5625 is 9/16, so the first term is 0 on a 16:9 screen. 1280 by 800 gives 0.4 * (800 - 720)
    // = 32, and without the pack another 0.2 * 800 = 160.
    const float y = 0.4f * (height - 0.5625f * width) + (pack ? 0.0f : 0.2f * height);
    buttons->SetRelativePos(vec3(0.0f, y, 0.0f));
  }
  IUIElement* custom = screen.FindElement("ID_CREATE_CUSTOM", true);
  IUIElement* customText = screen.FindElement("T_CreateCustom", true);
  IUIElement* core = screen.FindElement("ID_CREATE_CUSTOM_CORE", true);
  IUIElement* dlc = screen.FindElement("ID_CREATE_CUSTOM_DLC", true);
  // The swap needs all four elements; with one missing, the layout's own visibility stays. With
  // the pack a caption and two buttons replace the single button.
  if (custom && customText && core && dlc) {
    HubShowEnabled(custom, !pack);
    for (IUIElement* other : {customText, core, dlc}) HubShowEnabled(other, pack);
  }
  if (!custom || !options) return;
  const float step = custom->GetSize().y;
  const vec3 at = custom->GetRelativePos();
  // The distance is counted in button heights. With the custom button at y 300 and 50 high,
  // options go to 500 with the pack and 375 without, and Back one height further, to 550 or 425.
  options->SetRelativePos(vec3(at.x, at.y + (pack ? 4.0f : 1.5f) * step, at.z));
  if (screen.m_pBackButton) {
    const vec3 below = options->GetRelativePos();
    screen.m_pBackButton->SetRelativePos(vec3(below.x, below.y + step, below.z));
  }
}

// Tries the given screen first and takes it only if it is of the create-game class; a negative id
// skips that step. Returns null if the fallback is not there either, so callers must test the
// result.
MenuMultiplayerCreateGame* FindCreateGameScreen(UIMainMenuScreen& screen, int id) {
  auto* module = dynamic_cast<MainMenuModule*>(screen.GetLevel());
  if (!module) return nullptr;
  if (id >= 0) {
    if (auto* own = dynamic_cast<MenuMultiplayerCreateGame*>(module->GetMenuScreenOfClass(id, true))) return own;
  }
  // Until the race's own create-game screens are in the data the
  // framework's screen of the same kind creates the game.
  const char* framework = id == g_MainMenuScreenIds._UI_LAN_CREATE_GAME ? "MenuLanCreateGame" : "MenuMplCreateGame";
  const int fallback = module->GetUIScreenIdByScriptName(framework);
  return fallback >= 0 ? dynamic_cast<MenuMultiplayerCreateGame*>(module->GetMenuScreenOfClass(fallback, true))
                       : nullptr;
}

namespace {
// Null when the game or its manager is of another class, which both callers below check.
MpFromSpManager* HubMpFromSpManager() {
  auto* game = dynamic_cast<KelvoGame*>(g_pGame);
  return game ? dynamic_cast<MpFromSpManager*>(game->GetMpFromSpManager()) : nullptr;
}
}  // namespace

// Screens pass on whatever dialog was cancelled; types other than kDlgMpFromSp are ignored here,
// so the caller need not sort them.
void CancelMpFromSpMove(int typeCode) {
  if (typeCode != kDlgMpFromSp) return;
  if (MpFromSpManager* manager = HubMpFromSpManager()) manager->Cancel();
}

void TellMpFromSpTimeOut(int typeCode) {
  if (typeCode != kDlgMpFromSp) return;
  MpFromSpManager* manager = HubMpFromSpManager();
  // A time-out is reported as a lost invitation only while the manager is still joining; in its
  // other states nothing is shown.
  if (manager && manager->GetMainState() == MpFromSpManager::CLIENT__JOINING) MpFromSpManager::ShowInviteTimedOutDialog();
}

// Disconnects before closing, and does nothing for a negative handle. The caller's handle is set
// to -1 before the close, so a call that came back here during it would find nothing left to
// close.
void CloseQuery(int& handle) {
  if (handle < 0) return;
  engine::DisconnectNetworkClient(1);
  const int closing = handle;
  handle = -1;
  engine::CloseNetworkClient(closing);
}

}  // namespace kelvo_hub

// ---- the online hub ----------------------------------------------------------------------------

CRTTIGameScript<KelvoOnlineMenu> KelvoOnlineMenu::s_RTTI("KelvoOnlineMenu", KelvoOnlineMenu::kClassId, &NoRTTIFields,
                                                         &MenuMpl::s_RTTI);
// Lets OnServerFoundEnd schedule the handler by delay and StartQuickMatch take back a call still
// pending.
const CRTTIVoidMethod g_KelvoOnlineMenuHandleServerFoundEndMethod(
    &KelvoOnlineMenu::s_RTTI, "HandleServerFoundEnd",
    &ScriptMethod<KelvoOnlineMenu, &KelvoOnlineMenu::HandleServerFoundEnd>);

namespace {
const FrontEndTransitionMethods g_KelvoOnlineMenuTransitionMethods(&KelvoOnlineMenu::s_RTTI);
constexpr const char* kOnlineJoinLayout = "GameMultiplayerJoin.xui";
constexpr const char* kOnlinePlayersSettingsLayout = "GameMenuMultiplayerPlayersSettings.xui";
constexpr const char* kOnlineCreateLayout = "GameEventMultiplayerMenu.xui";
constexpr int kOnlineDebugJoinData = 18;

const char* OnlineButtonId(const UIButton* button) { return button && button->GetName() ? button->GetName() : ""; }

// The field serves to hide the button and then ends up null, whether or not the element was found.
void OnlineHideAndDrop(UIButton*& field, IUIElement* element) {
  field = dynamic_cast<UIButton*>(element);
  if (field) field->Hide();
  field = nullptr;
}
}  // namespace

// The previous screen is forced to the multiplayer menu; OnInit sets it again with the id valid by
// then.
KelvoOnlineMenu::KelvoOnlineMenu() { m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_MULTIPLAYER_MENU; }

KelvoOnlineMenu::~KelvoOnlineMenu() = default;

void KelvoOnlineMenu::OnInit() {
  MenuMpl::OnInit();
  m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_MULTIPLAYER_MENU;
  // The platform's invitations are offered elsewhere on this screen: the
  // framework's periodic updates of these two buttons stay off.
  OnlineHideAndDrop(m_pReceiveInvitesButton, FindElement("ID_RECEIVE_INVITES_PS3", true));
  OnlineHideAndDrop(m_pSendInvitesButton, FindElement("ID_SEND_INVITES", true));
  // Without the developer keys the two debug buttons are both hidden and disabled, so neither can
  // be pressed by way of the focus.
  const bool developer = g_DeveloperOptions.UseDeveloperKeys;
  for (const char* id : {"ID_DEBUG_CREATE", "ID_DEBUG_JOIN"}) {
    if (IUIElement* element = FindElement(id, true)) {
      element->SetVisible(developer);
      if (auto* control = dynamic_cast<IUIElementControl*>(element)) control->SetEnable(developer);
    }
  }
  m_pOptionsButton = dynamic_cast<UIButton*>(FindElement("ID_OPTIONS", true));
  m_pButtons = dynamic_cast<IUIGroup*>(FindElement("ID_BUTTONS", true));
}

MenuMultiplayerCreateGame* KelvoOnlineMenu::OnlineCreateGameScreen() const {
  // The lookup takes a screen that is not const, hence the cast; it only searches the module.
  return kelvo_hub::FindCreateGameScreen(*const_cast<KelvoOnlineMenu*>(this), g_MainMenuScreenIds._UI_MPL_CREATE_GAME);
}

// The caller gives the data up in either case: it is deleted here if the screen cannot be shown,
// and otherwise passed to SwitchToUIOwned. It must not be used after this call.
void KelvoOnlineMenu::SwitchToId(int id, const char* layout, IUIData* data) {
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  if (!module || module->IdIfShowable(id, layout) < 0) {
    delete data;
    return;
  }
  SwitchToUIOwned(id, data, kelvo_hub::kSwitchMode, false, true);
}

void KelvoOnlineMenu::Show(void* data) {
  MenuMpl::Show(data);
  m_pChosenServer.reset();
  m_nSearchHandle = -1;
  // Undoes the flag that ID_DEBUG_CREATE sets, so a later game from this hub is not created as a
  // debug one.
  if (MenuMultiplayerCreateGame* create = OnlineCreateGameScreen()) create->SetDebugCreate(false);
  // Done at each showing, so a pack installed in the meantime changes the buttons.
  kelvo_hub::LayoutHubButtons(*this, m_pButtons, m_pOptionsButton);
}

void KelvoOnlineMenu::HideScreen(bool immediate) {
  UIMenuScreen::HideProgressDialog(false);
  // Leaving while joining keeps the query and the server for the game that loads.
  if (m_nQuickMatchState == kelvo_hub::kStateIdle) {
    kelvo_hub::CloseQuery(m_nSearchHandle);
    m_pChosenServer.reset();
  }
  MenuMpl::HideScreen(immediate);
}

// Matches the button by its name. The invitation and quick match buttons go on to the base after
// their own action; the debug, options and create buttons end here, and unknown names are left to
// the base entirely.
void KelvoOnlineMenu::OnButtonPressed(UIButton* button, int parameter) {
  const char* id = OnlineButtonId(button);
  if (std::strcmp(id, "ID_DEBUG_JOIN") == 0) {
    SwitchToId(g_MainMenuScreenIds.multiplayerJoin, kOnlineJoinLayout, new UIDataInt(kOnlineDebugJoinData));
  } else if (std::strcmp(id, "ID_DEBUG_CREATE") == 0) {
    if (MenuMultiplayerCreateGame* create = OnlineCreateGameScreen()) create->SetDebugCreate(true);
    SwitchToId(g_MainMenuScreenIds._UI_MPL_CREATE_GAME, kOnlineCreateLayout, new UIDataInt(1));
  } else if (std::strcmp(id, "ID_OPTIONS") == 0) {
    SwitchToId(g_MainMenuScreenIds.playersSettings, kOnlinePlayersSettingsLayout, new UIDataInt(1));
  } else if (std::strcmp(id, "ID_RECEIVE_INVITES") == 0) {
    ShowReceivedInvites();
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  } else if (std::strcmp(id, "ID_SEND_INVITES") == 0) {
    SendInvites();
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  } else if (std::strcmp(id, "ID_QUICK_PLAYER_MATCH") == 0) {
    StartQuickMatch();
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  } else if (std::strcmp(id, "ID_CREATE_RANDOM") == 0) {
    CreateQuickOnlineGame();
  } else if (std::strcmp(id, "ID_CREATE_CUSTOM") == 0 || std::strcmp(id, "ID_CREATE_CUSTOM_CORE") == 0) {
    kelvo_hub::OpenCustomTournament(*this, kBrowserModeOnline, false);
  } else if (std::strcmp(id, "ID_CREATE_CUSTOM_DLC") == 0) {
    // The pack is checked again at the press and not just when the button was shown.
    if (kelvo_hub::HasFirstPack()) kelvo_hub::OpenCustomTournament(*this, kBrowserModeOnline, true);
  } else {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

// Does nothing if no create-game screen is found. The online flag is set before StartCreate, which
// starts the creation.
void KelvoOnlineMenu::CreateQuickOnlineGame() {
  MenuMultiplayerCreateGame* create = OnlineCreateGameScreen();
  if (!create) return;
  create->SetOnlineFlag(1);
  create->StartCreate(true);
}

// ---- quick match -------------------------------------------------------------------------------

void KelvoOnlineMenu::OpenServerQuery() {
  // Every quick match asks afresh.
  kelvo_hub::CloseQuery(m_nSearchHandle);
  m_nSearchHandle = engine::OpenNetworkClient(kelvo_hub::kNetworkVersion, false, 1, 0);
}

// Clears what the last quick match left before the new search can report anything: the query, the
// chosen server, the list and a pending delayed end. The delayed call matters most, as it would
// see the searching state and end this search too soon.
void KelvoOnlineMenu::StartQuickMatch() {
  OpenServerQuery();
  m_pChosenServer.reset();
  m_SearchFilter = kelvo_hub::QuickSearchFilter();
  m_nQuickMatchState = kelvo_hub::kStateSearching;
  m_aFoundServers.clear();
  DisableCallMethod(&g_KelvoOnlineMenuHandleServerFoundEndMethod);
  engine::SearchServers(this, false, kSearchSeconds, m_SearchFilter, 0);
  m_fSearchStartTime = static_cast<float>(GetTime());
  ShowProgressDialogWithTimes(kelvo_hub::kDlgScanning, "&X_MenuMultiplayerJoin_ScanningServers&",
                              kelvo_hub::kDialogPoll, -1.0f);
}

void KelvoOnlineMenu::OnServerFound(const net::discovery::Record& server) {
  // A search the player cancelled keeps nothing.
  if (IsProgressDialogShown()) m_aFoundServers.push_back(server);
}

// Waits out the rest of the least scanning time, as the quick join does, before the outcome is
// acted on.
void KelvoOnlineMenu::OnServerFoundEnd() {
  DisableCallMethod(&g_KelvoOnlineMenuHandleServerFoundEndMethod);
  const float elapsed = static_cast<float>(GetTime()) - m_fSearchStartTime;
  if (elapsed < kelvo_hub::kLeastScanSeconds) {
    CallMethodIn(&g_KelvoOnlineMenuHandleServerFoundEndMethod, kelvo_hub::kLeastScanSeconds - elapsed);
  } else {
    HandleServerFoundEnd();
  }
}

void KelvoOnlineMenu::HandleServerFoundEnd() {
  // After a cancel the state is idle, and a delayed call still on its way must not join or host.
  if (m_nQuickMatchState != kelvo_hub::kStateSearching) return;
  if (!m_aFoundServers.empty()) {
    // The size goes in as the bound, and the result is used as an index: for three servers it has
    // to be 0, 1 or 2. An empty list never gets here.
    const int32_t pick = RandomInt(static_cast<int32_t>(m_aFoundServers.size()));
    // A copy of its own, because the list is emptied on the next line while the join still needs
    // the record.
    m_pChosenServer = std::make_unique<net::discovery::Record>(m_aFoundServers[static_cast<size_t>(pick)]);
    m_aFoundServers.clear();
  }
  UIMenuScreen::HideProgressDialog(false);
  if (!m_pChosenServer) {
    m_nQuickMatchState = kelvo_hub::kStateIdle;
    // Shown before the creation starts and without a cancel. If no game comes of it, the time-out
    // of this dialog reports the failure.
    ShowProgressDialogWithTimes(kelvo_hub::kDlgCreating, "&MenuTitle_InGame_UI_NET_PREP&", kelvo_hub::kDialogPoll,
                                kelvo_hub::kDialogTimeOut);
    DisableProgressDialogCancel();
    CreateQuickOnlineGame();
    return;
  }
  JoinChosenServer();
}

void KelvoOnlineMenu::JoinChosenServer() {
  // Stores joining or idle as returned; after a version mismatch it is idle, so HideScreen closes
  // the query.
  m_nQuickMatchState = kelvo_hub::JoinChosenServer(*this, m_pChosenServer.get(), false);
}

void KelvoOnlineMenu::OnServiceLookupSuccess() {
  // The query is closed before the game is created, so it does not stay open beside the hosted
  // game.
  kelvo_hub::CloseQuery(m_nSearchHandle);
  CreateQuickOnlineGame();
}

void KelvoOnlineMenu::OnServiceLookupFailure() {
  UIMenuScreen::HideProgressDialog(false);
  ShowYesNoDialog(kelvo_hub::kDlgLookupFailed, MenuYesNoDialogInfo::kOneButton, "", "&NetError_LIVEConnect&");
}

// The query stays open here; the hidden dialog and the idle state make later results count for
// nothing, and the next search or HideScreen closes it.
void KelvoOnlineMenu::OnProgressDialogCancel(int typeCode) {
  kelvo_hub::CancelMpFromSpMove(typeCode);
  UIMenuScreen::HideProgressDialog(false);
  // A join under way goes on.
  if (m_nQuickMatchState != kelvo_hub::kStateJoining) m_nQuickMatchState = kelvo_hub::kStateIdle;
}

void KelvoOnlineMenu::OnProgressDialogTimeOut(int typeCode) {
  kelvo_hub::TellMpFromSpTimeOut(typeCode);
  UIMenuScreen::HideProgressDialog(false);
  if (typeCode == kelvo_hub::kDlgJoining) {
    m_nQuickMatchState = kelvo_hub::kStateIdle;
    OnNetworkError(kelvo_hub::kNetErrorCouldNotConnect, "&NetMsg_CouldntConnectToServer&");
  } else if (typeCode == kelvo_hub::kDlgCreating) {
    OnNetworkError(kelvo_hub::kNetErrorCreateFailed, "&MenuDlgCreateServerFailed&");
  }
}

// ---- transitions -------------------------------------------------------------------------------

void KelvoOnlineMenu::PlayButtonsFrame(int frame, double time) {
  if (!m_pButtons) return;
  for (IUIElement* child : m_pButtons->GetChildren()) {
    if (child) child->JumpToNamedFrame(frame, time);
  }
}

void KelvoOnlineMenu::OnTransInStart() {
  PlayButtonsFrame(engine::ui::kNFTransIn, 0.0);
  const int previous = GetPreviousUI();
  // The logo is brought in only when coming from the join or the create-game screen. The test for
  // a negative id keeps "no previous screen" from equalling a screen id that is itself negative.
  if (previous >= 0 && (previous == g_MainMenuScreenIds.multiplayerJoin || previous == g_MainMenuScreenIds._UI_MPL_CREATE_GAME)) {
    KelvoMenuBackground::RunLogoIn();
  }
  MenuMpl::OnTransInStart();
}

void KelvoOnlineMenu::OnTransOutStart() {
  // Going back leaves the logo where it is; going on to another screen sends it out.
  if (!m_bBackPending) KelvoMenuBackground::RunLogoOut(CRTTIVoidFunctor());
  if (m_nNextUI != 0) PlayButtonsFrame(engine::ui::kNFTransOut, 0.0);
  MenuMpl::OnTransOutStart();
}

// Acts only during a transition in: the buttons jump to its last frame and the base finishes the
// rest. At other times the jump would disturb buttons at rest or on their way out.
void KelvoOnlineMenu::ForceFinishTransIn() {
  if (!IsInTransition() || IsTransitionOut()) return;
  PlayButtonsFrame(engine::ui::kNFEndTransIn, 0.0);
  MenuMpl::ForceFinishTransIn();
}

// The counterpart for going out, with the opposite test, so the two cannot both act on one
// transition.
void KelvoOnlineMenu::ForceFinishTransOut() {
  if (!IsInTransition() || !IsTransitionOut()) return;
  PlayButtonsFrame(engine::ui::kNFEndTransOut, 0.0);
  MenuMpl::ForceFinishTransOut();
}
