/*
 * Runs the server browser as a small state machine: hidden, idle, refreshing, joining. A refresh
 * starts an engine search that reports back through OnServerFound, which stores a private copy of
 * each record behind its list row, and OnServerFoundEnd returns the screen to idle once a minimum
 * time has passed. Joining starts from idle, takes the record of the selected row and hands it to
 * the engine. Quick match takes the same path on timers and moves to another row when a join
 * fails. Buttons, dialogs and errors steer by m_State, so the order in which it changes matters.
 */
#include "ui/Menus/Multiplayer/MenuMultiplayerJoin.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuProgressDialog.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/net/net_client.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/Levels/NetLevelsManager.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/StatisticKeys.h"
#include "ui/Widgets/Lists/UIListBoxExcludable.h"
#include "ui/Widgets/Race/KelvoServerIcon.h"
#include "ui/Widgets/Race/KelvoTextButtons.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuMultiplayerJoin> MenuMultiplayerJoin::s_RTTI("MenuMultiplayerJoin", MenuMultiplayerJoin::kClassId,
                                                                 &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
// These objects stand for methods in delayed calls: CallMethodIn, DisableCallMethod and
// CallOnFrameEnd take the object's address, so cancelling a call needs the same object that
// scheduled it. Virtual methods bound here still reach a derived screen's override, because a
// pointer to a virtual member dispatches on the object.
const CRTTIVoidMethod g_MenuMultiplayerJoinOnRefreshServersFinishedMethod(
    &MenuMultiplayerJoin::s_RTTI, "OnRefreshServersFinished",
    &ScriptMethod<MenuMultiplayerJoin, &MenuMultiplayerJoin::OnRefreshServersFinished>);
const CRTTIVoidMethod g_MenuMultiplayerJoinJoinServerInQuickMatchModeMethod(
    &MenuMultiplayerJoin::s_RTTI, "JoinServerInQuickMatchMode",
    &ScriptMethod<MenuMultiplayerJoin, &MenuMultiplayerJoin::JoinServerInQuickMatchMode>);
const CRTTIVoidMethod g_MenuMultiplayerJoinUpdateButtonsMethod(
    &MenuMultiplayerJoin::s_RTTI, "UpdateButtons", &ScriptMethod<MenuMultiplayerJoin, &MenuMultiplayerJoin::UpdateButtons>);
const CRTTIVoidMethod g_MenuMultiplayerJoinFakeRefreshMethod(
    &MenuMultiplayerJoin::s_RTTI, "FakeRefresh", &ScriptMethod<MenuMultiplayerJoin, &MenuMultiplayerJoin::FakeRefresh>);
const CRTTIVoidMethod g_MenuMultiplayerJoinRestoreRefreshServersOptionMethod(
    &MenuMultiplayerJoin::s_RTTI, "RestoreRefreshServersOption",
    &ScriptMethod<MenuMultiplayerJoin, &MenuMultiplayerJoin::RestoreRefreshServersOption>);

namespace {
// Not 0x22043: the map rotation screen holds that id.
CRTTINative<AdvFilteringData> s_AdvFilteringDataRTTI("AdvFilteringData", 0x22F43, &NoRTTIFields, nullptr);

constexpr const char* kServerRowTemplate = "ListButtonV4_ServerList";
// The order must match ServerSortColumn: HeaderColumn returns an index into this table and
// OnButtonPressed casts it straight to the enum. Index 5, for example, is Ping in both.
constexpr const char* kHeaderNames[MenuMultiplayerJoin::kColumnCount] = {
    "Btn_Sort_Server", "Btn_Sort_GameType", "Btn_Sort_Track", "Btn_Sort_Mutators", "Btn_Sort_Players", "Btn_Sort_Ping"};
constexpr int kPauseWait = 2;
constexpr float kRefreshLeast = 1.0f, kRefreshLonger = 0.2f;
constexpr int kNetErrorConnection = 21, kNetErrorCouldNotConnect = 15;
// Counts the developer's fake reports, so each one is told apart in a log.
int g_FakeRefreshCount = 0;

// Gives null both when no element has that name and when the element is of another type, which is
// why the users of the bound pointers test them first.
template <typename T>
T* BindJoin(IUIElement* screen, const char* name) {
  return dynamic_cast<T*>(screen->FindElement(name, true));
}

BrimelGame* JoinGame() { return dynamic_cast<BrimelGame*>(g_pGame); }
}  // namespace

bool g_bJoinedFromServerBrowser = false;

CRTTI* AdvFilteringData::GetNativeClass() { return &s_AdvFilteringDataRTTI; }

MenuMultiplayerJoin::MenuMultiplayerJoin() { m_SearchFilter.fill(-1); }

MenuMultiplayerJoin::~MenuMultiplayerJoin() {
  // The search holds this object as its listener, so it is cancelled before the object goes away.
  engine::Discovery().CancelSearch(this);
  delete m_pMapCatalogue;
}

// ---- set-up -----------------------------------------------------------------------------------

void MenuMultiplayerJoin::OnInit() {
  UIMainMenuScreen::OnInit();
  BuildModeTitleOrder();
  // The catalogue belongs to this screen and the destructor deletes it; the test keeps a second
  // OnInit from replacing and leaking the first.
  if (!m_pMapCatalogue) m_pMapCatalogue = new NetLevelsManager;
  m_pServerList = BindJoin<UIListBoxExcludable>(this, "L_ServersList");
  m_pPlayButton = BindJoin<UIButton>(this, "B_Play");
  m_pBackButtonJoin = BindJoin<UIButton>(this, "B_Back");
  m_pRefreshButton = BindJoin<UIButton>(this, "B_Refresh");
  m_pFiltersButton = BindJoin<UIButton>(this, "B_Filters");
  m_pCurtain = BindJoin<IUIImage>(this, "I_Curtain");
  // The curtain is stretched over the whole screen, 1280 by 720 when there is no game to ask.
  // SetListShown uses it to cover the list.
  if (m_pCurtain) {
    m_pCurtain->SetPos(0.0f, 0.0f);
    m_pCurtain->SetSize(static_cast<float>(g_pGame ? g_pGame->GetScreenWidth() : 1280), static_cast<float>(g_pGame ? g_pGame->GetScreenHeight() : 720));
  }
  // Selection is made in OnButtonPressed instead, which has to tell a press on the row already
  // selected from a press on a new one.
  if (m_pServerList) m_pServerList->SetSelectOnPress(false);
  if (m_pRefreshButton) m_pRefreshButton->SetText("&MenuNetJoin_RefreshList&");
  if (m_pFiltersButton) m_pFiltersButton->SetText("&MenuGameList_SpecyfiFilters...&");
  m_pBottomInfo = BindJoin<IUIText>(this, "T_BottomInfo");
  for (int column = 0; column < kColumnCount; ++column) {
    m_apHeaderButtons[column] = BindJoin<ButtonTextKelvo>(this, kHeaderNames[column]);
  }
}

// The pointer must have been passed as an IUIData*, because the cast from void* adjusts nothing
// and AdvFilteringData has IUIData as its second base. Null or another data type ends in the last
// branch, with no flags and no advanced filter.
void MenuMultiplayerJoin::ReadModeFlags(void* data) {
  auto* holder = static_cast<IUIData*>(data);
  if (const auto* flags = dynamic_cast<const UIDataInt*>(holder)) {
    m_ModeFlags = flags->m_Value;
    return;
  }
  // The screen that showed this one keeps its data: a copy is ours for as
  // long as we read it.
  if (const auto* advanced = dynamic_cast<const AdvFilteringData*>(holder)) {
    m_pAdvFilter = std::make_unique<AdvFilteringData>();
    m_pAdvFilter->m_ModeFlags = advanced->m_ModeFlags;
    std::memcpy(m_pAdvFilter->m_FilterValues, advanced->m_FilterValues, sizeof(advanced->m_FilterValues));
    m_ModeFlags = advanced->m_ModeFlags;
    return;
  }
  m_pAdvFilter.reset();
  m_ModeFlags = 0;
}

// May be entered off the main thread, in which case the pause screen is queued rather than shown
// directly. The mode flags are read first because IsLanMode and the other queries depend on them.
// The state must be idle before the refresh, since RefreshServerList returns at once in any other
// state.
void MenuMultiplayerJoin::Show(void* data) {
  BrimelGame* game = JoinGame();
  const bool mainThread = game_thread::IsMainThread();
  if (game) mainThread ? game->ShowPauseScreen(kPauseWait) : game->QueueShowPauseScreen(kPauseWait);
  ReadModeFlags(data);
  if (m_pFiltersButton) m_pFiltersButton->SetEnable(!IsLanMode());
  UIMainMenuScreen::Show(data);
  m_bRefreshAllowed = true;
  m_State = kStateIdle;
  m_nQuickMatchCandidate = -1;
  // The tried names last for one showing of the screen; a refresh does not clear them, so quick
  // match keeps its count across refreshes.
  m_TriedServers.clear();
  g_bJoinedFromServerBrowser = true;
  BuildMapTitleOrder();
  SetListShown(true);
  // An invitation skips the browser's own client and search: the game joins directly, and the
  // state goes to joining instead of refreshing.
  if (IsJoinInviteMode() && game && game->HasPendingInvitation()) {
    JoinInvitedGame();
  } else {
    ReopenNetworkClient();
    RefreshServerList(true);
    UpdateButtons();
  }
  SetColumnHeaderTexts();
  UpdateNavigationHints();
  if (game) mainThread ? game->HidePauseScreen() : game->QueueHidePauseScreen();
}

// Closes the client this screen holds, if any, and opens a fresh one for LAN or online play. The
// member is set to -1 before the close, so code reached from inside that call finds no handle to
// close a second time.
void MenuMultiplayerJoin::ReopenNetworkClient() {
  if (m_nClientHandle >= 0) {
    const int handle = m_nClientHandle;
    m_nClientHandle = -1;
    engine::CloseNetworkClient(handle);
  }
  m_nClientHandle = engine::OpenNetworkClient(kNetworkVersion, IsLanMode(), 1, 0);
}

// While a join is under way the client has to outlive the screen, so nothing is closed in that
// state. Otherwise the search is cancelled first, then the connection is dropped, then the handle
// is closed.
void MenuMultiplayerJoin::CloseNetworkClientUnlessJoining() {
  if (m_State == kStateJoining || m_nClientHandle < 0) return;
  engine::Discovery().CancelSearch(this);
  engine::DisconnectNetworkClient(1);
  const int handle = m_nClientHandle;
  m_nClientHandle = -1;
  engine::CloseNetworkClient(handle);
}

// The client must be closed before m_State becomes hidden, because CloseNetworkClientUnlessJoining
// looks for the joining state; the other way round, a join in progress would lose its client. The
// delayed calls are cancelled so that they don't run on a hidden screen.
void MenuMultiplayerJoin::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  DisableCallMethod(&g_MenuMultiplayerJoinJoinServerInQuickMatchModeMethod);
  DisableCallMethod(&g_MenuMultiplayerJoinRestoreRefreshServersOptionMethod);
  UIMenuScreen::HideProgressDialog(immediate);
  CloseNetworkClientUnlessJoining();
  m_State = kStateHidden;
  // The selection points into the data of a list row, so it is dropped before the rows are.
  m_pSelectedServer = nullptr;
  if (m_pServerList) m_pServerList->RemoveAllItems();
}

void MenuMultiplayerJoin::BackToPreviousUI(int id, void* data, bool sceneSwitch) {
  UIMainMenuScreen::BackToPreviousUI(id, data, sceneSwitch);
  DisableCallMethod(&g_MenuMultiplayerJoinJoinServerInQuickMatchModeMethod);
  CloseNetworkClientUnlessJoining();
}

IUIElementControl* MenuMultiplayerJoin::GetDefaultFocusElement() const { return m_pServerList; }

void MenuMultiplayerJoin::GetResourcesUsed(std::vector<std::string>& list) const {
  UIMainMenuScreen::GetResourcesUsed(list);
  list.emplace_back("menu_region_flags.dds");
}

void MenuMultiplayerJoin::GetMenuTitle(std::string& out, const char* suffix) const {
  // The flags are compared whole, not bit by bit: 1 is LAN, 18 is find game and 546 is quick match
  // with option 9. A value with one more bit, such as 4098 for an invitation, takes the base
  // title. With a null suffix LAN gives "&MenuTitle_UI_LAN_JOIN&".
  const char* mode = m_ModeFlags == kModeLan                         ? "_UI_LAN_JOIN&"
                     : m_ModeFlags == (kModeOnline | kModeFindGame)  ? "_UI_MPL_FIND_GAME&"
                     : m_ModeFlags == (kModeOnline | kModeQuickMatch | kModeQuickOption9) ? "_UI_MPL_QUICK_GAME&"
                                                                                          : nullptr;
  if (!mode) {
    UIMainMenuScreen::GetMenuTitle(out, suffix);
    return;
  }
  out = std::string("&MenuTitle") + (suffix ? suffix : "") + mode;
}

// ---- the search -------------------------------------------------------------------------------

void MenuMultiplayerJoin::RefreshServerList(bool longer) {
  // Works only from idle, so a second request during a refresh or a join is ignored.
  if (m_State != kStateIdle) return;
  m_State = kStateRefreshing;
  m_pSelectedServer = nullptr;
  if (m_pServerList) m_pServerList->RemoveAllItems();
  UpdateButtons();
  m_SearchFilter = {1, -1, -1, -1, -1, -1, 1, 0};
  if (m_pAdvFilter) {
    // The first two values cross over: value 0 goes to slot 2 and value 1 to slot 1, while value 2
    // goes to slot 3.
    m_SearchFilter[1] = m_pAdvFilter->m_FilterValues[1];
    m_SearchFilter[2] = m_pAdvFilter->m_FilterValues[0];
    m_SearchFilter[3] = m_pAdvFilter->m_FilterValues[2];
  }
  auto* kelvo = dynamic_cast<KelvoGame*>(g_pGame);
  m_SearchFilter[7] = static_cast<int32_t>(kelvo ? kelvo->GetInstalledContentMask() : 0);
  ApplyExtraFilters(m_SearchFilter);
  // Set again after ApplyExtraFilters, so an override can change the other slots but not this one.
  m_SearchFilter[0] = 1;
  // Each search starts with quick match disarmed: both flags down, no candidate row, and a timer
  // left from the previous list cancelled.
  m_bQuickJoinPendingNew = m_bQuickJoinPendingUpdate = false;
  m_nQuickMatchCandidate = -1;
  DisableCallMethod(&g_MenuMultiplayerJoinJoinServerInQuickMatchModeMethod);
  engine::SearchServers(this, IsLanMode(), kSearchTimeLimit, m_SearchFilter, 0);
  // The earliest moment the refresh may end, 1.0 second from now or 1.2 with the longer wait.
  // OnServerFoundEnd holds back a quicker result until then, so the dialog doesn't merely flash.
  m_fEarliestRefreshEnd = static_cast<float>(GetTime()) + kRefreshLeast + (longer ? kRefreshLonger : 0.0f);
  ShowProgressDialog(kDlgRefreshing, "&DlgText_RefreshingServers&");
}

// The result points at the copy owned by the row's data and is valid only as long as that row
// exists. Null means no list, or row data of another type.
const MenuMultiplayerJoin::Record* MenuMultiplayerJoin::RecordOfRow(int index) const {
  auto* holder = m_pServerList ? dynamic_cast<UIDataVoid*>(m_pServerList->GetItemData(index)) : nullptr;
  return holder ? static_cast<const Record*>(holder->m_pData) : nullptr;
}

// Without a list GetServerCount is -1, so the loop is skipped and the answer is -1.
int MenuMultiplayerJoin::FindRowOf(const Record& record) const {
  for (int i = 0; i < GetServerCount(); ++i) {
    const Record* row = RecordOfRow(i);
    if (row && row->SameServer(record)) return i;
  }
  return -1;
}

// Arms the single quick-match timer, replacing one already running. The wait is the larger of
// `least` and the time left to the earliest refresh end plus 0.1. With an end 0.9 seconds away and
// a least of 2.5, that is max(2.5, 1.0), so 2.5 seconds.
void MenuMultiplayerJoin::ScheduleQuickJoin(float least) {
  const float remaining = m_fEarliestRefreshEnd - static_cast<float>(GetTime()) + 0.1f;
  DisableCallMethod(&g_MenuMultiplayerJoinJoinServerInQuickMatchModeMethod);
  CallMethodIn(&g_MenuMultiplayerJoinJoinServerInQuickMatchModeMethod, std::max(least, remaining));
}

void MenuMultiplayerJoin::AddServerRow(const Record& record) {
  // The record is built in place inside a block from UIDataVoid's own allocator, and the holder
  // then takes charge of it. If the list makes no item, nobody else has the holder and it is
  // deleted here; if an item of another type comes back, the holder stays with that item.
  void* block = UIDataVoid::AllocateBlock(sizeof(Record));
  auto* copy = new (block) Record(record);
  auto* holder = new UIDataVoid(copy, true);
  holder->SetAutoDelete(true);
  const std::wstring name = ScriptAnsiToWide(record.Name());
  UIButton* item = m_pServerList->AddTextItem(name.c_str(), holder, kServerRowTemplate);
  auto* row = dynamic_cast<KelvoServerIcon*>(item);
  if (!row) {
    if (!item) delete holder;
    return;
  }
  FillServerRow(*copy, *row);
  // Gives the rows at odd indices, the second, fourth and so on, the white background.
  row->SetWhiteBackgroundVisible(m_pServerList->IndexOfItem(row) % 2 == 1);
}

// Takes one report from the search. The raw record is copied first, then matched against the rows:
// an unknown server gets a new row, a known one is updated in place. A game mode outside 0 to 6 is
// logged and dropped, so it never reaches the code that fills the rows.
void MenuMultiplayerJoin::OnServerFound(const net::discovery::Record& report) {
  if (!m_pServerList) return;
  Record copy;
  std::memcpy(copy.bytes.data(), report.data(), Record::kSize);
  const int known = FindRowOf(copy);
  if (copy.GameMode() < 0 || copy.GameMode() >= kNetGameModeCount) {
    CrashLog("[%s] EGameMode >= _Cnt (%d), server not added to the list!\n", "MenuMultiplayerJoin::OnServerFound",
             copy.GameMode());
    return;
  }
  if (known < 0) {
    // New servers are accepted only while refreshing; a late report can still update a row that is
    // already there.
    if (m_State != kStateRefreshing) return;
    AddServerRow(copy);
    if (GetServerCount() == 1) {
      m_pServerList->SetFocus(true);
      m_pServerList->SetSelected(0);
    }
    // Only the first new server of a search arms the timer. Without the flag each report would
    // push the join back by another 5 seconds.
    if (IsQuickMatchMode() && !m_bQuickJoinPendingNew) {
      ScheduleQuickJoin(5.0f);
      m_bQuickJoinPendingNew = true;
    }
  } else {
    auto* holder = dynamic_cast<UIDataVoid*>(m_pServerList->GetItemData(known));
    auto* row = dynamic_cast<KelvoServerIcon*>(m_pServerList->GetItem(known));
    // Overwrites the record within its existing block, so pointers from RecordOfRow,
    // m_pSelectedServer among them, stay valid and see the new values.
    if (holder && holder->m_pData) *static_cast<Record*>(holder->m_pData) = copy;
    if (row) FillServerRow(copy, *row);
    SortServerList(static_cast<int>(m_SortColumn), m_nSortDirection);
    // The first update of a known server shortens the wait. A server found at 0.3 seconds sets the
    // join for 5.3; an update at 0.8 replaces that with 3.3.
    if (IsQuickMatchMode() && !m_bQuickJoinPendingUpdate) {
      ScheduleQuickJoin(2.5f);
      m_bQuickJoinPendingUpdate = true;
    }
  }
  UpdateButtons();
}

void MenuMultiplayerJoin::OnServerFoundEnd() {
  if (m_State != kStateRefreshing) return;
  const float now = static_cast<float>(GetTime());
  // A search that ends early waits out the rest: ending at 0.4 seconds with a minimum of 1.2
  // delays the finish by 0.8.
  if (now >= m_fEarliestRefreshEnd) {
    OnRefreshServersFinished();
  } else {
    CallMethodIn(&g_MenuMultiplayerJoinOnRefreshServersFinishedMethod, m_fEarliestRefreshEnd - now);
  }
}

void MenuMultiplayerJoin::ShowNoServerDialog() {
  ShowYesNoDialog(kDlgNoServer, MenuYesNoDialogInfo::kOneButton, "&X_NoServerFound_DlgTitle&",
                  "&X_NoServerFound_DlgInfo&");
}

void MenuMultiplayerJoin::OnRefreshServersFinished() {
  if (m_State != kStateRefreshing) return;
  SortServerList(static_cast<int>(m_SortColumn), m_nSortDirection);
  // Idle has to be set before UpdateButtons, which enables Play in that state only.
  m_State = kStateIdle;
  UpdateButtons();
  // Quick match has a join on its timer, so the progress dialog stays up until
  // JoinServerInQuickMatchMode runs and takes it down.
  if (IsQuickMatchMode() && m_bQuickJoinPendingNew) return;
  UIMenuScreen::HideProgressDialog(false);
  DisableCallMethod(&g_MenuMultiplayerJoinJoinServerInQuickMatchModeMethod);
  if (GetServerCount() > 0) {
    m_pServerList->SetFocus(true);
    m_pServerList->SetSelected(0);
    BrimelGame* game = JoinGame();
    // Without an autostart request the refresh ends here, with the first row selected. With one,
    // the list is searched for the exact server name and that server is joined; if it isn't there,
    // control falls through to the no-server dialog.
    if (!game || !game->IsAutostartClientRequested()) return;
    const std::string& wanted = game->GetAutostartServerName();
    for (int i = 0; i < GetServerCount(); ++i) {
      const Record* record = RecordOfRow(i);
      if (!record || record->GetText(Record::kNameOffset, Record::kNameSize) != wanted) continue;
      m_pServerList->SetSelected(i);
      m_pSelectedServer = record;
      JoinSelectedServer();
      return;
    }
  }
  ShowNoServerDialog();
}

bool MenuMultiplayerJoin::HasMapName(int32_t mapId) const {
  const BrimelGame* game = JoinGame();
  return game && !game->LookUpMapName(mapId).empty();
}

// Passes over servers whose name has been tried, whose map the game cannot name, or which are
// full: 8 players of 8 is skipped, 7 of 8 is taken. Tried servers are known by name, so two with
// the same name count as one.
int MenuMultiplayerJoin::NextQuickMatchRow(int start) const {
  for (int i = std::max(start, 0); i < GetServerCount(); ++i) {
    const Record* record = RecordOfRow(i);
    if (!record) continue;
    const std::string name = record->Name();
    if (std::find(m_TriedServers.begin(), m_TriedServers.end(), name) != m_TriedServers.end()) continue;
    if (!HasMapName(record->MapId()) || record->Players() >= record->MaxPlayers()) continue;
    return i;
  }
  return -1;
}

// Runs from the timer and again from OnNetworkError after a failed quick-match join, so each call
// makes one attempt. It gives up with the no-server dialog after five tried servers, or when no
// row qualifies.
void MenuMultiplayerJoin::JoinServerInQuickMatchMode() {
  DisableCallMethod(&g_MenuMultiplayerJoinJoinServerInQuickMatchModeMethod);
  // JoinServer refuses to work unless the state is idle, so while the search still runs this looks
  // again every 0.1 seconds.
  if (m_State == kStateRefreshing) {
    CallMethodIn(&g_MenuMultiplayerJoinJoinServerInQuickMatchModeMethod, 0.1f);
    return;
  }
  // Raising both flags keeps later reports from arming the timer again; the next refresh lowers
  // them.
  m_bQuickJoinPendingNew = m_bQuickJoinPendingUpdate = true;
  if (GetServerCount() > 0 && IsQuickMatchMode() && static_cast<int>(m_TriedServers.size()) < kQuickMatchMostTries) {
    int start = m_nQuickMatchCandidate + 1;
    // The first attempt sorts by ping and starts at the top row. Later ones go on below the last
    // candidate: after row 0 fails, the search starts at row 1.
    if (m_nQuickMatchCandidate < 0) {
      if (GetServerCount() >= 2) {
        const ServerSortColumn kept = m_SortColumn;
        SortServerList(static_cast<int>(ServerSortColumn::Ping), 1);
        // The player's column is put back, because the ping order is only for choosing and the
        // sort after giving up uses m_SortColumn.
        m_SortColumn = kept;
      }
      start = 0;
    }
    const int found = NextQuickMatchRow(start);
    if (found >= 0) {
      m_nQuickMatchCandidate = found;
      const Record* record = RecordOfRow(found);
      // Noted before the join starts, so a failure that comes back through OnNetworkError doesn't
      // choose this server again.
      m_TriedServers.push_back(record->Name());
      UIMenuScreen::HideProgressDialog(false);
      m_pSelectedServer = record;
      JoinSelectedServer();
      return;
    }
  }
  UIMenuScreen::HideProgressDialog(false);
  ClearFade();
  SortServerList(static_cast<int>(m_SortColumn), m_nSortDirection);
  UpdateButtons();
  ShowNoServerDialog();
}

// ---- joining ----------------------------------------------------------------------------------

void MenuMultiplayerJoin::JoinSelectedServer() {
  ShowJoiningDialog();
  JoinServer();
}

void MenuMultiplayerJoin::JoinInvitedGame() {
  ShowJoiningDialog();
  EnterInvitedGame();
}

void MenuMultiplayerJoin::EnterInvitedGame() {
  m_pSelectedServer = nullptr;
  if (m_pServerList) m_pServerList->RemoveAllItems();
  // The joining state also keeps HideScreen from closing the network client under the join.
  m_State = kStateJoining;
  if (BrimelGame* game = JoinGame()) game->JoinInvitedGame();
}

void MenuMultiplayerJoin::ShowJoiningDialog() {
  ShowProgressDialog(kDlgJoining, "&DlgText_JoiningServer_$&");
  // A join by invitation cannot be cancelled by the player; OnProgressDialogCancel likewise leaves
  // its state alone.
  if (IsJoinInviteMode()) DisableProgressDialogCancel();
}

void MenuMultiplayerJoin::MakeProgressDialogFinal() {
  // Neither the player nor the clock ends it now.
  if (auto* progress = dynamic_cast<MenuProgressDialog*>(GetProgressDialog())) {
    progress->DisableCancelButton();
    progress->StopTimers();
  }
}

void MenuMultiplayerJoin::JoinServer() {
  // Needs a selected record and the idle state; otherwise nothing is sent.
  if (!m_pSelectedServer || m_State != kStateIdle) return;
  // A copy by value, so the rest of the method doesn't depend on the row and its data staying in
  // the list.
  const Record server = *m_pSelectedServer;
  std::string map;
  // The map title serves as the key for the player's best time there. That time goes into the
  // local network profile with the nickname and ranking points, before the join request is made.
  if (m_pMapCatalogue) m_pMapCatalogue->GetMapTitleById(map, server.MapId());
  const std::string nick = g_pSettings ? ScriptWideToAnsi(g_pSettings->m_NetNick) : std::string();
  auto* stats = dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  const uint32_t best = stats ? stats->GetMapStatistic(STAT_BEST_TIME, map, kStatisticAll, kStatisticAll) : 0;
  const uint32_t ranking = stats ? stats->GetStatistic(STAT_RANKING_POINTS, kStatisticAll) : 0;
  engine::SetLocalNetworkProfile(nick, g_KelvoLogic.currentLogicIndex, static_cast<int>(best),
                                 static_cast<int>(ranking), 0, -1);
  // Set before the engine is called, so that an error during the join is treated as a failed join
  // and quick match can try the next server.
  m_State = kStateJoining;
  if (auto* kelvo = dynamic_cast<KelvoGame*>(g_pGame)) kelvo->SetServerDescription(server.bytes.data());
  // Only an equal version is joined. With kNetworkVersion at 10001, a server on 10000 gets the
  // message for an updated client and one on 10003 the message for a client not updated. The state
  // stays at joining until the dialog is answered, and OnYesNoDialogYes sets it back to idle.
  if (server.NetworkVersion() == kNetworkVersion) {
    if (BrimelGame* game = JoinGame()) game->PrepareClientJoin();
    if (!engine::JoinFoundServer(net::discovery::Record(server.bytes), 0, 0)) {
      CrashLogWarning("[MenuMultiplayerJoin::JoinServer] the server \"%.64s\" cannot be reached\n",
                      server.Name().c_str());
    }
  } else {
    UIMenuScreen::HideProgressDialog(false);
    ShowYesNoDialog(kDlgVersionMismatch, MenuYesNoDialogInfo::kOneButton, "&X_NoServerFound_DlgTitle&",
                    server.NetworkVersion() < 10002 ? "&TU_Updated_Client_Cannot_Join_$&"
                                                    : "&TU_NotUpdated_Client_Cannot_Join_$&");
  }
  engine::AfterJoinRequest();
  UpdateButtons();
}

void MenuMultiplayerJoin::ShowHostPlayerCard() {
  if (!m_pSelectedServer) return;
  const uint64_t id = m_pSelectedServer->HostUserId();
  // The 64-bit id is passed as two halves, the high one first: 0x0000000500000007 becomes 5 and 7.
  ShowGamerProfile(static_cast<uint32_t>(id >> 32), static_cast<uint32_t>(id));
}

// ---- buttons ----------------------------------------------------------------------------------

int MenuMultiplayerJoin::GetServerCount() const { return m_pServerList ? m_pServerList->GetCount() : -1; }

// Brings the screen in line with the list and the state, and is the place where m_pSelectedServer
// follows the selected row. Play needs the idle state, a selected record and no join lock, so call
// this after changing any of them.
void MenuMultiplayerJoin::UpdateButtons() {
  if (m_pBottomInfo) {
    const std::wstring text = (g_pTools ? std::wstring(g_pTools->TranslateText("&MenuMultiJoin_ServerCount_$&").c_str())
                                        : std::wstring()) +
                              std::to_wstring(GetServerCount());
    m_pBottomInfo->SetTextExplicit(text.c_str());
  }
  if (m_pServerList) m_pSelectedServer = RecordOfRow(m_pServerList->GetSelected());
  if (m_pPlayButton) m_pPlayButton->SetEnable(m_State == kStateIdle && m_pSelectedServer && !m_bJoinLock);
}

int MenuMultiplayerJoin::HeaderColumn(const UIButton* button) const {
  for (int column = 0; column < kColumnCount; ++column) {
    // The null test matters: a header that was not found is null in the array and would otherwise
    // match a null button.
    if (button && static_cast<const UIButton*>(m_apHeaderButtons[column]) == button) return column;
  }
  return -1;
}

void MenuMultiplayerJoin::OnButtonPressed(UIButton* button, int parameter) {
  UIMainMenuScreen::OnButtonPressed(button, parameter);
  if (!button) return;
  if (m_pServerList && m_pServerList->IsListItem(button)) {
    // A key or pad press on the selected row joins. A mouse press only selects, since with the
    // mouse joining is left to the double press.
    if (button == m_pServerList->GetSelectedItem() && parameter != UIButton::kPressMouse) {
      JoinSelectedServer();
    } else {
      m_pServerList->SelectItemByButton(button);
    }
  } else if (button == m_pPlayButton) {
    JoinSelectedServer();
  } else if (button == m_pRefreshButton) {
    if (m_bRefreshAllowed) RequestRefresh();
  } else if (button == m_pBackButtonJoin) {
    OnBack();
  } else if (const int column = HeaderColumn(button); column >= 0) {
    OnSortButton(static_cast<ServerSortColumn>(column));
  }
  UpdateButtons();
}

void MenuMultiplayerJoin::OnButtonDoublePressed(UIButton* button, int parameter) {
  if (m_pServerList && button && m_pServerList->IsListItem(button)) {
    m_pServerList->SelectItemByButton(button);
    // The selection has just changed, and JoinSelectedServer uses the m_pSelectedServer that this
    // call refreshes.
    UpdateButtons();
    JoinSelectedServer();
    return;
  }
  OnButtonPressed(button, parameter);
}

void MenuMultiplayerJoin::OnListBoxSelectionChanged(IUIElement* listBox) {
  UIMainMenuScreen::OnListBoxSelectionChanged(listBox);
  UpdateButtons();
}

bool MenuMultiplayerJoin::OnKeyPressed(int key, wchar_t character) {
  const bool taken = UIMainMenuScreen::OnKeyPressed(key, character);
  // Put off to the end of the frame, so the buttons reflect the selection after the key has been
  // fully handled.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuMultiplayerJoinUpdateButtonsMethod));
  return taken;
}

void MenuMultiplayerJoin::RestoreRefreshServersOption() {
  // Drops a scheduled call to this same method, so calling it directly doesn't lead to a second
  // run later.
  DisableCallMethod(&g_MenuMultiplayerJoinRestoreRefreshServersOptionMethod);
  m_bRefreshAllowed = true;
  UpdateButtons();
}

void MenuMultiplayerJoin::SetListShown(bool shown) {
  m_bListShown = shown;
  if (m_pCurtain) m_pCurtain->SetVisible(!shown);
}

void MenuMultiplayerJoin::FakeRefresh() {
  const int count = GetServerCount();
  if (count <= 0) return;
  const int index = count == 1 ? 0 : std::rand() % (count - 1);
  const Record* record = RecordOfRow(index);
  if (!record) return;
  Record copy = *record;
  copy.SetPing(static_cast<float>(std::rand() % 300));
  // The test for a positive maximum avoids a remainder by zero. With 8 places the result lies
  // between 0 and 7, so the made-up server is never full.
  copy.SetPlayers(copy.MaxPlayers() > 0 ? std::rand() % copy.MaxPlayers() : 0);
  ++g_FakeRefreshCount;
  // Sent through the normal report path, so the fake values go through the same update and sort as
  // real ones.
  OnServerFound(net::discovery::Record(copy.bytes));
}

// ---- dialogs and errors -----------------------------------------------------------------------

void MenuMultiplayerJoin::OnProgressDialogCancel(int typeCode) {
  UIMainMenuScreen::OnProgressDialogCancel(typeCode);
  if (typeCode == kDlgRefreshing) {
    // The second case is quick match after its search has ended: the state is already idle, but
    // the refreshing dialog is still up while the join waits on its timer.
    if (m_State == kStateRefreshing || (m_State == kStateIdle && IsQuickMatchMode() && m_bQuickJoinPendingNew)) {
      m_State = kStateIdle;
      engine::Discovery().CancelSearch(this);
      if (!m_bListShown) OnBack();
    }
  } else if (typeCode == kDlgJoining) {
    BrimelGame* game = JoinGame();
    // Cancelling a join counts only while no multiplayer map is pending in the game and the join
    // did not come from an invitation. Reopening the client abandons the attempt.
    if (!(game && game->HasPendingMultiplayerMap()) && m_State == kStateJoining && !IsJoinInviteMode()) {
      m_State = kStateIdle;
      if (!m_bListShown) {
        OnBack();
      } else {
        ReopenNetworkClient();
        RefreshServerList(false);
      }
    }
  }
  UIMenuScreen::HideProgressDialog(false);
  UpdateButtons();
}

void MenuMultiplayerJoin::OnProgressDialogTimeOut(int typeCode) {
  UIMenuScreen::HideProgressDialog(false);
  // The state is left untouched here, because OnNetworkError reads it: a timeout while joining in
  // quick match then leads to the next server, not to an error message.
  if (typeCode == kDlgRefreshing && m_State == kStateRefreshing) {
    OnNetworkError(kNetErrorConnection, "&NetError_NetworkConnectionProblem_$&");
  } else if (typeCode == kDlgJoining && m_State == kStateJoining) {
    OnNetworkError(kNetErrorCouldNotConnect, "&NetMsg_CouldntConnectToServer&");
  } else {
    SetListShown(true);
  }
}

void MenuMultiplayerJoin::OnNetworkError(int type, const std::string& text) {
  // Must be worked out before the state is reset below. The reset is needed as well, since
  // JoinServer accepts only the idle state.
  const bool quietRetry = IsQuickMatchMode() && m_State == kStateJoining;
  m_State = kStateIdle;
  ReopenNetworkClient();
  if (quietRetry) {
    JoinServerInQuickMatchMode();
    return;
  }
  UIMainMenuScreen::OnNetworkError(type, text);
}

void MenuMultiplayerJoin::LeaveAfterNetworkError() {
  // The base class is named on purpose: this class's LeaveNetworkGame calls this method, so an
  // unqualified call would recurse without end.
  UIMainMenuScreen::LeaveNetworkGame();
  if (m_bListShown) RefreshServerList(false);
}

void MenuMultiplayerJoin::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kDlgNoServer) {
    if (IsQuickMatchMode()) {
      OnBack();
    } else if (m_pRefreshButton) {
      m_pRefreshButton->SetFocus(true);
    }
  } else if (typeCode == kDlgVersionMismatch) {
    // JoinServer left the state at joining when it showed the mismatch; RefreshServerList would
    // return at once without this.
    m_State = kStateIdle;
    ReopenNetworkClient();
    RefreshServerList(false);
  } else {
    return;
  }
  // Reached only for the two dialogs above. With the list covered by the curtain there is nothing
  // to go back to here, so the screen is left.
  if (m_bListShown) {
    UpdateButtons();
  } else {
    OnBack();
  }
}
