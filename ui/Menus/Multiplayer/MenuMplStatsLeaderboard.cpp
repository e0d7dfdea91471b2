/*
 * Reads a leaderboard from the online service page by page and lists it. Showing, paging and
 * selector changes go through RequestPage, which shows the loading group, sends the read and
 * starts a timeout. OnStatsRead takes the answer, ProcessResults turns it into m_Rows, and
 * RefillRows puts the rows in the list. m_bRequestPending links these steps: once it is cleared, a
 * late answer no longer reaches the rows and a late timeout shows no dialog. Friends are held
 * whole and paged locally by m_PageOffset. OnPostUpdate handles focus, delayed requests and the
 * connection watch.
 */
#include "ui/Menus/Multiplayer/MenuMplStatsLeaderboard.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/profile_service.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/Online/MpFromSpManager.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Race/UIButtonListBoxKelvo.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuMplStatsLeaderboard> MenuMplStatsLeaderboard::s_RTTI("MenuMplStatsLeaderboard",
                                                                         MenuMplStatsLeaderboard::kClassId,
                                                                         &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
const CRTTIVoidMethod g_MenuMplStatsLeaderboardOnGameTypeChangedMethod(
    &MenuMplStatsLeaderboard::s_RTTI, "OnGameTypeChanged",
    &ScriptMethod<MenuMplStatsLeaderboard, &MenuMplStatsLeaderboard::OnGameTypeChanged>);
const CRTTIVoidMethod g_MenuMplStatsLeaderboardOnFilterChangedMethod(
    &MenuMplStatsLeaderboard::s_RTTI, "OnFilterChanged",
    &ScriptMethod<MenuMplStatsLeaderboard, &MenuMplStatsLeaderboard::OnFilterChanged>);
const CRTTIVoidMethod g_MenuMplStatsLeaderboardOnPageChangedMethod(
    &MenuMplStatsLeaderboard::s_RTTI, "OnPageChanged",
    &ScriptMethod<MenuMplStatsLeaderboard, &MenuMplStatsLeaderboard::OnPageChanged>);
const CRTTIVoidMethod g_MenuMplStatsLeaderboardOnStatsReadTimeoutMethod(
    &MenuMplStatsLeaderboard::s_RTTI, "OnStatsReadTimeout",
    &ScriptMethod<MenuMplStatsLeaderboard, &MenuMplStatsLeaderboard::OnStatsReadTimeout>);

namespace {

BrimelGame* LeaderboardScreenGame() { return dynamic_cast<BrimelGame*>(g_pGame); }

bool LeaderboardGameLevelLoaded() { return g_BrimelGameState.activeGameModule != nullptr; }

// Keyboard presets 0 and 7 are the keyboard-and-mouse layouts: their
// players page with the mouse and need no pad hints.
bool LeaderboardUsesKeyboardAndMouse() {
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  // Without settings the answer is false, so the page group with its pad hints may still show.
  if (!input) return false;
  const int preset = input->GetKeyboardPreset();
  return preset == 0 || preset == 7;
}

const char* LeaderboardButtonName(const UIButton* button) {
  // Gives an empty string in place of null, so callers can pass the result straight to strcmp.
  return button && button->GetName() ? button->GetName() : "";
}

// The rows take the focus back from anything but the back button and the
// chooser list of a derived screen (or a row of either list).
bool LeaderboardFocusStays(const IUIElementControl* focus, const KelvoListBox* rows) {
  // No focus counts as lost focus, so the caller gives it to the rows. The walk below starts at
  // the focused element itself and climbs its parents, so an item nested inside the chooser list
  // counts as the chooser. The rows pointer must not be null.
  if (!focus) return false;
  if (focus == rows || rows->IsListItem(focus)) return true;
  for (const IUIElement* at = focus; at; at = at->GetParent()) {
    const char* name = at->GetName() ? at->GetName() : "";
    if (std::strcmp(name, "ID_BACK") == 0 || std::strcmp(name, "ChangeLBListBox") == 0) return true;
  }
  return false;
}

std::wstring LeaderboardDecimal(int64_t value) { return std::to_wstring(value); }

}  // namespace

MenuMplStatsLeaderboard::~MenuMplStatsLeaderboard() = default;

// ---- creation and showing --------------------------------------------------------------------

void MenuMplStatsLeaderboard::OnCreate() {
  UIMainMenuScreen::OnCreate();
  // A selector's current is an index into its entries, not a value: index 0 is the top table and
  // index 1 the rows around the player. Friends are not among the entries set here.
  m_StatsType.entries = {{kTypeTop, "&MenuMplStatsLeaderboard_StatsTypeTop&"},
                         {kTypeAroundPlayer, "&MenuMplStatsLeaderboard_StatsTypePlayer&"}};
  for (Selector* selector : {&m_StatsType, &m_GameType, &m_Filter, &m_Page}) selector->current = 0;
  FillGameTypes();
  FillFilters();
  FillPages();
}

void MenuMplStatsLeaderboard::OnDestroy() {
  // Stops the timeout and clears the pending flag before the rest of the screen is taken down.
  CancelRead();
  m_pDerivedObject.reset();
  UIMainMenuScreen::OnDestroy();
}

void MenuMplStatsLeaderboard::OnInit() {
  UIMainMenuScreen::OnInit();
  // These lookups give null when the layout lacks the element or has another type under that name.
  // A derived layout can therefore leave parts out, and the code using the pointers tests them.
  auto text = [this](const char* name) { return dynamic_cast<IUIText*>(FindElement(name, true)); };
  auto button = [this](const char* name) { return dynamic_cast<UIButton*>(FindElement(name, true)); };
  m_pListHeader = dynamic_cast<IUIHtml*>(FindElement("H_ListHeader", true));
  m_pHeadPlayerPosition = text("T_HeadPlayerPosition");
  m_pHeadPlayerName = text("T_HeadPlayerName");
  m_pHeadPlayerRating = text("T_HeadPlayerRating");
  m_pSelectedLead = text("T_SelectedLead");
  m_pInfoSelectedLead = text("T_Info_SelectedLead");
  m_pGamerCard = button("ID_GAMERCARDLB");
  m_pList = dynamic_cast<KelvoListBox*>(FindElement("L_LeadStat", true));
  m_pPlayersCount = text("T_PlayersCount");
  m_pPrevPage = button("B_PrevPage");
  m_pNextPage = button("B_NextPage");
  m_pChangeStatsType = button("B_ChangeStatsType");
  m_pPageGroup = FindElement("G_Page", true);
  m_pListBackground = dynamic_cast<IUIImage*>(FindElement("I_LeadStatBckg", true));
  m_pLoadingGroup = FindElement("G_Loading", true);
  if (m_pGamerCard) {
    m_pGamerCard->Hide();
    m_pGamerCard->SetDisabled(true);
  }
  for (IUIElement* group : {m_pPageGroup, m_pLoadingGroup}) {
    if (group) group->Hide();
  }
  // The list shows as many rows as one read asks for, so a full page fits in it.
  if (m_pList) m_pList->SetVisibleRowCount(kRowsPerPage, true);
}

void MenuMplStatsLeaderboard::Show(void* data) {
  // A negative delay means that no delayed request waits; OnPostUpdate counts down from zero or
  // above.
  m_DeferredDelay = -1.0f;
  BrimelGame* game = LeaderboardScreenGame();
  // The leaderboard counts as the multiplayer menus unless a lone race runs
  // under it.
  if (game) game->SetMultiplayerMenuContext(hosting::IsNetGameRunning() || !CurrentRaceMode());
  // An earlier choice of board is kept as long as its name still resolves; otherwise the board
  // with id 1 is taken. If that is missing too, RequestPage returns without sending a read.
  if (!CurrentLeaderboard()) {
    if (const Leaderboard* first = Leaderboard::FindById(1)) m_LeaderboardName = first->name;
  }
  UIMainMenuScreen::Show(data);
  m_bRequestPending = false;
  if (game) {
    // Saved before the mode is forced on below, because HideScreen restores this value. Saving it
    // afterwards would leave the game online after the visit.
    m_bSavedOnlineMode = game->IsOnlineMode();
    if (!LeaderboardGameLevelLoaded() && !m_bSavedOnlineMode) {
      game->SetOnlineMode(true);
      game->RefreshCachedSignInState();
    }
  }
  ClearRows();
  ResetListHeader();
  m_bLocalPlayerFound = false;
  m_RowsPage = m_Page.current;
  m_RowsStatsType = m_StatsType.current;
  // Rank 0 stands for "nothing read yet": UpdatePageButtons then offers neither a previous nor a
  // next page.
  m_FirstRank = m_LastRank = 0;
  m_bConnectionLostShown = false;
  RequestPage(kPageFirst);
  // While no rows have arrived this empties the list, writes a player count of zero and keeps the
  // list from taking the focus.
  RefillRows();
  for (UIButton* page : {m_pNextPage, m_pPrevPage}) {
    if (page) page->Hide();
  }
  if (IUIElement* back = FindElement("ID_BACK", true); back && m_pPageGroup) {
    // Puts the page group on the same height as the back button and keeps its own horizontal
    // place.
    m_pPageGroup->SetRelativePos(m_pPageGroup->GetX(), back->GetY());
  }
  if (m_pListBackground && m_pList) {
    m_pListBackground->SetSize(m_pListBackground->GetWidth(), m_pList->GetHeight());
    if (IUIElement* foot = FindElement("I_LeadStatBckgF", true)) {
      // The foot image goes right below the background: a background at y 100 that is 400 high
      // puts it at 500. The background's height must be set first, as above.
      foot->SetRelativePos(foot->GetX(), m_pListBackground->GetY() + m_pListBackground->GetHeight());
    }
  }
}

void MenuMplStatsLeaderboard::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  if (BrimelGame* game = LeaderboardScreenGame()) {
    game->SetOnlineMode(m_bSavedOnlineMode);
    game->RefreshCachedSignInState();
  }
  if (m_pLoadingGroup) m_pLoadingGroup->Hide();
  // RequestPage turned this off for the time of the read. Hiding cancels the read, so no answer
  // would turn it on again.
  if (m_pList) m_pList->SetCanFocus(true);
  CancelRead();
  m_DeferredDelay = -1.0f;
}

IUIElementControl* MenuMplStatsLeaderboard::GetDefaultFocusElement() const { return m_pList; }

const Leaderboard* MenuMplStatsLeaderboard::CurrentLeaderboard() const {
  // Looked up by name on each call, with null for an empty or unknown name; callers have to test
  // the result.
  return m_LeaderboardName.empty() ? nullptr : Leaderboard::FindByName(m_LeaderboardName);
}

// ---- reading -----------------------------------------------------------------------------------

void MenuMplStatsLeaderboard::RequestPage(int direction) {
  // Without a board nothing is touched: no loading group, no timeout, no pending read.
  if (!CurrentLeaderboard()) return;
  const int type = m_StatsType.Value();
  const bool paging = direction == kPagePrevious || direction == kPageNext;
  if (type == kTypeFriends && paging) {
    // The friends came whole: their pages need no read.
    if (direction == kPagePrevious && m_PageOffset > 0) m_PageOffset = std::max(0, m_PageOffset - kRowsPerPage);
    // With pages of 10 and 25 friends the offset goes 0, 10, 20 and stops there, since 20 + 10 is
    // not below 25. The step back is held at 0.
    if (direction == kPageNext && m_PageOffset + kRowsPerPage < m_RowCount) m_PageOffset += kRowsPerPage;
    RefillRows();
    UpdatePageButtons();
    return;
  }
  // The rows around the player have no pages of their own: paging goes on
  // in the top table from where they stand.
  if (type == kTypeAroundPlayer && paging) SelectStatsType(kTypeTop);
  // Fetched before SendRead, which needs it for the rows around the player; OnStatsRead uses it
  // later to look for the player in the answer.
  m_LocalUserId = engine::Online().GetLocalPlayerId();
  // Forgets the arrivals of earlier reads, so that only an answer to come can mark a type as
  // arrived.
  std::fill(std::begin(m_bArrived), std::end(m_bArrived), false);
  if (m_pLoadingGroup) m_pLoadingGroup->Show();
  if (m_pList) m_pList->SetCanFocus(false);
  // The type is read from the selector again, because paging from the rows around the player has
  // just switched it to the top table while the local variable still holds the old one.
  SendRead(direction, m_StatsType.Value());
  UpdatePageButtons();
  m_LastDirection = m_LastDirectionAlt = direction;
  // Restarts the clock, so time left over from an earlier read cannot cut this one short.
  DisableCallMethod(&g_MenuMplStatsLeaderboardOnStatsReadTimeoutMethod);
  CallMethodIn(&g_MenuMplStatsLeaderboardOnStatsReadTimeoutMethod, kReadTimeout);
}

void MenuMplStatsLeaderboard::SendRead(int direction, int type) {
  const Leaderboard* board = CurrentLeaderboard();
  if (!board) return;
  int32_t startRank = 1;
  uint64_t userId = 0;
  // A first page starts at rank 1 with no user, or for the rows around the player at rank 0 with
  // the local user's id. An empty row list takes this path for any direction, because front() and
  // back() below need at least one row.
  if (direction == kPageFirst || m_Rows.empty()) {
    if (type == kTypeAroundPlayer) {
      startRank = 0;
      userId = m_LocalUserId;
    }
  } else if (direction == kPagePrevious) {
    const LeaderboardPlayerInfo& first = *m_Rows.front();
    userId = first.playerId;
    // With pages of 10, a first rank of 21 asks from 11. A first rank smaller than the page gives
    // 0 instead of a negative start.
    startRank = first.rank >= kRowsPerPage ? first.rank - kRowsPerPage : 0;
  } else {
    const LeaderboardPlayerInfo& last = *m_Rows.back();
    userId = last.playerId;
    // Starts one past the last row held, so after ranks 1 to 10 the read begins at 11 and repeats
    // no row.
    startRank = last.rank + 1;
  }
  // Set before the request goes out, so an answer delivered from within the call would still be
  // accepted.
  m_bRequestPending = true;
  COnlineService& online = engine::Online();
  if (type == kTypeFriends) {
    // Friends are asked for from rank 0 whatever the direction, since their pages are cut locally.
    // The type passed last is what OnStatsRead gets to tell the kinds of read apart.
    online.RequestRows(board->onlineId, 0, userId, kRowsPerPage, this, type);
  } else if (UseExtendedRead()) {
    online.RequestRowsExtended(GetExtendedReadArgument(), board->onlineId, startRank, userId, kRowsPerPage, this,
                               type);
  } else {
    online.RequestRows(board->onlineId, startRank, userId, kRowsPerPage, this, type);
  }
}

void MenuMplStatsLeaderboard::OnStatsRead(int readKind, const engine::online::StatsResults& results) {
  // The leaderboards' first read also asks around the player through this
  // screen: its rows set the boards' offsets as on every other menu.
  if (readKind == kTypeAroundPlayer) UIMainMenuScreen::OnStatsRead(readKind, results);
  DisableCallMethod(&g_MenuMplStatsLeaderboardOnStatsReadTimeoutMethod);
  // An answer that comes after the screen was hidden or the read cancelled is dropped here.
  if (!IsVisible() || !m_bRequestPending) return;
  const Leaderboard* board = CurrentLeaderboard();
  if (!board) return;
  // Once the local player has been found, 0 is passed as the user id, which makes ProcessResults
  // skip the search.
  const bool found = ProcessResults(results, readKind, board->onlineId, m_bLocalPlayerFound ? 0 : m_LocalUserId);
  if (found) m_bLocalPlayerFound = true;
  // The kind indexes a three-element array, so values outside 0 to 2 are not recorded.
  if (readKind >= 0 && readKind < 3) m_bArrived[readKind] = true;
  const int current = m_StatsType.Value();
  // The wait ends when the type now selected has arrived. An answer of another type leaves the
  // loading group up and the request pending.
  if (current >= 0 && current < 3 && m_bArrived[current]) {
    m_bRequestPending = false;
    RedrawRows();
    if (m_pLoadingGroup) m_pLoadingGroup->Hide();
    if (m_pList) m_pList->SetCanFocus(true);
  }
  UpdatePageButtons();
}

bool MenuMplStatsLeaderboard::ProcessResults(const engine::online::StatsResults& results, int type,
                                             int32_t leaderboardId, uint64_t userId) {
  // Only the view of the board asked for is read.
  const auto view = std::find_if(results.begin(), results.end(),
                                 [&](const engine::online::StatsResultSet& set) { return set.boardId == leaderboardId; });
  // An answer without the board asked for leaves the rows on screen untouched.
  if (view == results.end()) return false;
  bool found = false;
  if (userId != 0) {
    for (const engine::online::StatsRow& row : view->rows) found = found || engine::Online().IsSamePlayer(row.playerId, userId);
  }
  // The player was searched for in either case, but rows of a type no longer selected must not
  // replace the current ones.
  if (type != m_StatsType.Value()) return found;
  ClearRows();
  m_RowCount = static_cast<int>(view->rows.size());
  m_PageOffset = 0;
  // A negative total from the service counts as 0, so the header and the page buttons get a usable
  // number.
  m_TotalRows = std::max(view->totalRows, 0);
  m_RowsPage = m_Page.current;
  m_RowsStatsType = m_StatsType.current;
  // Taking the first and last row needs at least one, so an empty answer leaves both ranks as they
  // were.
  if (!view->rows.empty()) {
    m_FirstRank = view->rows.front().rank;
    m_LastRank = view->rows.back().rank;
  }
  for (const engine::online::StatsRow& row : view->rows) m_Rows.push_back(CreatePlayerInfo(row));
  if (type == kTypeFriends) {
    // Puts the friends in rank order; friends with equal ranks keep the order in which the service
    // sent them.
    std::stable_sort(m_Rows.begin(), m_Rows.end(),
                     [](const auto& a, const auto& b) { return a->rank < b->rank; });
  }
  return found;
}

std::unique_ptr<LeaderboardPlayerInfo> MenuMplStatsLeaderboard::CreatePlayerInfo(
    const engine::online::StatsRow& row) const {
  // The row is copied into an object the screen owns, so m_Rows does not depend on the results
  // after the call.
  auto info = std::make_unique<LeaderboardPlayerInfo>();
  info->playerId = row.playerId;
  // The service's names are outside input: never more than their field.
  info->name = engine::online::BoundName(row.name);
  info->rank = row.rank;
  info->value = row.value;
  return info;
}

std::unique_ptr<LeaderboardPlayerInfo> MenuMplStatsLeaderboard::CreateTestPlayerInfo(int rank) const {
  // Static, so the generator is seeded once and successive rows draw from one sequence.
  static std::mt19937 draw(std::random_device{}());
  auto info = std::make_unique<LeaderboardPlayerInfo>();
  info->playerId = std::uniform_int_distribution<uint64_t>(10000000, 999999999 - 1)(draw);
  info->name = "Player_" + std::to_string(rank);
  info->rank = rank;
  // The made-up scores fall by 10 a rank, matching the order of a real table: rank 1 gets 999990
  // and rank 3 gets 999970.
  info->value = 1000000 - 10 * static_cast<int64_t>(rank);
  return info;
}

void MenuMplStatsLeaderboard::CancelRead() {
  DisableCallMethod(&g_MenuMplStatsLeaderboardOnStatsReadTimeoutMethod);
  // The service is not told. Clearing the flag is enough for OnStatsRead to ignore the answer when
  // it comes.
  m_bRequestPending = false;
}

void MenuMplStatsLeaderboard::ClearRows() {
  // The first and last rank are left alone here; Show resets them and ProcessResults replaces them
  // when new rows arrive.
  m_Rows.clear();
  m_RowCount = 0;
  m_PageOffset = 0;
  m_TotalRows = 0;
}

void MenuMplStatsLeaderboard::OnStatsReadTimeout() {
  // The list is made usable again before the pending test, so this happens even if the read has
  // been settled in the meantime and no dialog follows.
  if (m_pLoadingGroup) m_pLoadingGroup->Hide();
  if (m_pList) m_pList->SetCanFocus(true);
  if (!m_bRequestPending) return;
  // Clears the pending flag before the dialog opens, so an answer arriving behind it cannot fill
  // the list. Its yes button leaves the screen.
  CancelRead();
  ShowYesNoDialog(kDlgReadTimeout, MenuYesNoDialogInfo::kOneButton, "&MenuMplStatsLeaderboard_TimeoutTitle&",
                  "&MenuMplStatsLeaderboard_TimeoutMsg&");
  if (m_pList) m_pList->ClearItems();
}

// ---- the rows ----------------------------------------------------------------------------------

void MenuMplStatsLeaderboard::RefillRows() {
  if (!m_pList) return;
  // Read before the list is emptied, so the selection can be kept below if it still fits.
  const int previous = m_pList->GetSelected();
  m_pList->ClearItems();
  UpdateStatsHeader(m_StatsType.current, m_TotalRows);
  // The heading texts are set again only when the page differs from the cached one;
  // ResetListHeader sets the cache to -1 to force it.
  if (m_HeaderPageCache != m_RowsPage) SetListHeaderTexts(m_RowsPage);
  const Leaderboard* board = CurrentLeaderboard();
  const std::string localName = g_pSettings ? g_pSettings->GetProfileName() : std::string();
  const int localRow = FindLocalPlayerRow();
  // Limits the rows to one page from the offset on: 25 friends at offset 20 with pages of 10 end
  // at 25 and give five rows. For other types the offset is 0 after each read.
  const int end = std::min(m_RowCount, m_PageOffset + kRowsPerPage);
  int shown = 0;
  for (int i = m_PageOffset; i < end && i < static_cast<int>(m_Rows.size()); ++i) {
    const LeaderboardPlayerInfo& info = *m_Rows[static_cast<size_t>(i)];
    auto* row = dynamic_cast<UIButtonListBoxKelvo*>(m_pList->AddItem(UIListBox::kLeaderboardTemplate, "", nullptr));
    // A row the list could not make in the expected class is skipped and not counted, so the
    // selection limit below matches the rows really filled.
    if (!row) continue;
    ++shown;
    row->m_SpecialIconType = UIButtonListBoxKelvo::kLeaderboardButton;
    LeaderboardInfo record;
    record.rank = info.rank;
    const qrv::wstring wide = ToWideString(info.name.c_str());
    record.name.assign(wide.c_str(), wide.length());
    record.value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(info.value)));
    record.timeBased = board && board->IsTimeValue();
    record.statisticKind = board ? board->scoreKind : 0;
    // The local player is recognised by profile name or by the service's id. An empty profile name
    // matches nobody, and localRow is an index into m_Rows, as i is, not a position within the
    // page.
    record.highlighted = (!localName.empty() && info.name == localName) || i == localRow;
    row->SetLeaderboardsInfo(record);
  }
  m_pList->SetCanFocus(shown > 0);
  if (shown > 0) {
    // The old selection survives if that row still exists; an old index of 7 with five rows goes
    // back to 0.
    if (previous < 0 || previous >= shown) m_pList->SetSelected(0);
    // Rows count as shown once a read has arrived, not on the empty refill during Show. For the
    // rows around the player the hook gets the player's own index, or -1 if the player is not
    // among them.
    if (m_bArrived[0] || m_bArrived[1] || m_bArrived[2]) {
      OnRowsShown(m_StatsType.Value() == kTypeAroundPlayer ? localRow : 0);
    }
  } else {
    m_pList->SetFocus(false);
    OnNoRows();
  }
}

int MenuMplStatsLeaderboard::FindLocalPlayerRow() const {
  const uint64_t local = engine::Online().GetLocalPlayerId();
  for (size_t i = 0; i < m_Rows.size(); ++i) {
    // Ids are compared through the service, not directly. The first match wins, and -1 means the
    // player is not in the rows held.
    if (engine::Online().IsSamePlayer(m_Rows[i]->playerId, local)) return static_cast<int>(i);
  }
  return -1;
}

void MenuMplStatsLeaderboard::UpdateStatsHeader(int typeIndex, int total) {
  const int saved = m_StatsType.current;
  // Text() works on the current entry, so the index is swapped in for this one call and restored
  // right after, leaving the player's selection unchanged.
  m_StatsType.current = typeIndex;
  if (m_pStatsTypeText) m_pStatsTypeText->SetText(m_StatsType.Text().c_str());
  m_StatsType.current = saved;
  if (m_pRowsShownElement) m_pRowsShownElement->SetVisible(total > 0);
  if (m_pPlayersCount) {
    const std::wstring line = TranslateKeyWide("&MenuMplStatsLeaderboard_PlayersCntTitle&") + L": " +
                              LeaderboardDecimal(total);
    m_pPlayersCount->SetTextExplicit(line.c_str());
  }
}

void MenuMplStatsLeaderboard::SetListHeaderTexts(int page) {
  // Remembers which page the headings belong to, so RefillRows can skip this call until the page
  // changes.
  m_HeaderPageCache = page;
  if (m_pHeadPlayerPosition) m_pHeadPlayerPosition->SetText("&MenuMplStatsLeaderboard_PlayerIdx&");
  if (m_pHeadPlayerName) m_pHeadPlayerName->SetText("&MenuMplStatsLeaderboard_PlayerName&");
}

void MenuMplStatsLeaderboard::ResetListHeader() {
  if (m_pListHeader) m_pListHeader->SetSourceString("");
  if (m_pList) m_pList->ClearItems();
  // No page has index -1, so the next refill writes the heading texts again.
  m_HeaderPageCache = m_HeaderTypeCache = -1;
}

void MenuMplStatsLeaderboard::AppendPlayerInfoTexts(std::vector<std::wstring>& texts,
                                                    const LeaderboardPlayerInfo& info) const {
  // The order is rank, name, value; whoever reads the list of texts by position depends on it.
  texts.push_back(LeaderboardDecimal(info.rank));
  const qrv::wstring wide = ToWideString(info.name.c_str());
  texts.emplace_back(wide.c_str(), wide.length());
  texts.push_back(LeaderboardDecimal(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(info.value)))));
}

// ---- pages and selectors -----------------------------------------------------------------------

void MenuMplStatsLeaderboard::UpdatePageButtons() {
  bool previous = false;
  bool next = false;
  if (m_StatsType.Value() == kTypeFriends) {
    // Friends go by the local offset, since their pages are cut from rows already held.
    previous = m_PageOffset > 0;
    next = m_PageOffset + kRowsPerPage < m_RowCount;
  } else {
    // The others go by rank. Ranks 11 to 20 of 35 offer both directions; ranks 31 to 35 offer just
    // the previous page, because 35 is not below the total.
    previous = m_FirstRank > 1;
    next = m_LastRank > 0 && m_LastRank < m_TotalRows;
  }
  if (m_pPrevPage) m_pPrevPage->SetVisible(previous);
  if (m_pNextPage) m_pNextPage->SetVisible(next);
  if (m_pPageGroup) m_pPageGroup->SetVisible((previous || next) && !LeaderboardUsesKeyboardAndMouse());
}

void MenuMplStatsLeaderboard::MovePage(int direction) {
  for (UIButton* page : {m_pPrevPage, m_pNextPage}) {
    if (page) page->SetDisabled(false);
  }
  if (m_pPageGroup && !LeaderboardUsesKeyboardAndMouse()) m_pPageGroup->Show();
  if (m_pList) {
    // Takes the old page away at once. For friends RequestPage refills the list straight away; the
    // other types wait for the answer.
    m_pList->ClearItems();
    m_pList->SetFocus(true);
  }
  RequestPage(direction);
}

void MenuMplStatsLeaderboard::SelectStatsType(int value) {
  for (size_t i = 0; i < m_StatsType.entries.size(); ++i) {
    // A value that no entry has leaves the selection as it was.
    if (m_StatsType.entries[i].value == value) m_StatsType.current = static_cast<int>(i);
  }
}

void MenuMplStatsLeaderboard::OnStatsTypeChanged() {
  RequestPage(kPageFirst);
  RedrawRows();
  UpdateStatsHeader(m_StatsType.current, m_TotalRows);
}

void MenuMplStatsLeaderboard::OnGameTypeChanged() {
  // A new game type starts from the top table again, whatever type was selected before.
  SelectStatsType(kTypeTop);
  RequestPage(kPageFirst);
  RedrawRows();
}

void MenuMplStatsLeaderboard::OnPageChanged() {
  RequestPage(kPageFirst);
  RedrawRows();
}

bool MenuMplStatsLeaderboard::OnKeyPressed(int key, wchar_t character) {
  if (key == kKeyPageDown || key == kKeyPageUp) {
    UIButton* page = key == kKeyPageDown ? m_pNextPage : m_pPrevPage;
    // A hidden button means there is no page in that direction, so the key does nothing. It still
    // counts as handled and does not reach the base class.
    if (page && page->IsVisible()) MovePage(key == kKeyPageDown ? kPageNext : kPagePrevious);
    return true;
  }
  return UIMainMenuScreen::OnKeyPressed(key, character);
}

void MenuMplStatsLeaderboard::OnButtonPressed(UIButton* button, int parameter) {
  const char* name = LeaderboardButtonName(button);
  // The button is tested for null first: with no next button in the layout, a null press would
  // otherwise equal the null member and turn the page.
  if (button && button == m_pNextPage) {
    MovePage(kPageNext);
  } else if (button && button == m_pPrevPage) {
    MovePage(kPagePrevious);
  } else if (std::strcmp(name, "ID_SWITCH_LEAD") == 0) {
    NextStatsType();
    OnStatsTypeChanged();
  } else if (std::strcmp(name, "B_ChangeGameType") == 0) {
    NextGameType();
    UpdateStatsHeader(m_StatsType.current, m_TotalRows);
    // Each press restarts the delay, so stepping quickly through several game types sends one
    // read, for the last of them. The header text follows at once.
    DisableCallMethod(&g_MenuMplStatsLeaderboardOnGameTypeChangedMethod);
    CallMethodIn(&g_MenuMplStatsLeaderboardOnGameTypeChangedMethod, kGameTypeDelay);
  } else if (std::strcmp(name, "B_ChangeFilter") == 0) {
    NextFilter();
    OnFilterChanged();
  }
  // The base class gets the presses handled above too, not just the rest.
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

// ---- dialogs and the frame ---------------------------------------------------------------------

void MenuMplStatsLeaderboard::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kDlgReadTimeout || typeCode == kDlgConnectionLost) OnBack();
}

void MenuMplStatsLeaderboard::OnProgressDialogCancel(int typeCode) {
  UIMainMenuScreen::OnProgressDialogCancel(typeCode);
  if (typeCode == kDlgMpFromSp) {
    auto* game = dynamic_cast<KelvoGame*>(g_pGame);
    // Cancelling reaches the manager only for this dialog type, and either cast may give null. The
    // dialog is hidden and the read dropped for every type.
    if (auto* manager = game ? dynamic_cast<MpFromSpManager*>(game->FindMpFromSpManager()) : nullptr) manager->Cancel();
  }
  UIMenuScreen::HideProgressDialog(false);
  CancelRead();
}

void MenuMplStatsLeaderboard::OnPostUpdate() {
  UIMainMenuScreen::OnPostUpdate();
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  // Stands before the visibility test, so the first read of the boards can also be asked for while
  // this screen is hidden. Its answer comes back through OnStatsRead.
  if (menu && menu->GetMenuState() == 2) Leaderboard::RequestInitialRead(this);
  if (!IsActuallyVisible()) return;
  const IUIElementControl* focus = GetFocusElement();
  // During a read the list cannot take the focus, so nothing is pulled to it until RefillRows or
  // the end of the wait allows it again.
  if (m_pList && m_pList->CanFocus() && !LeaderboardFocusStays(focus, m_pList)) m_pList->SetFocus(true);
  if (m_DeferredDelay >= 0.0f) {
    m_DeferredDelay -= engine::Tools().GetTimeDelta();
    if (m_DeferredDelay <= 0.0f) {
      // Cleared before the request, so it is sent once. A delay of 0.05 s with frames of 0.02 s
      // runs out on the third frame.
      m_DeferredDelay = -1.0f;
      RequestPage(m_DeferredDirection);
    }
  }
  WatchConnection();
}

void MenuMplStatsLeaderboard::WatchConnection() {
  BrimelGame* game = LeaderboardScreenGame();
  // The watch needs a loaded game module and stops after one message; Show clears the flag for the
  // next visit.
  if (!game || !LeaderboardGameLevelLoaded() || m_bConnectionLostShown) return;
  if (hosting::IsNetGameRunning() && game->IsOnlineMultiplayerMenus()) return;
  const uint32_t now = engine::Online().GetMilliseconds();
  // The checks below run once a period rather than every frame.
  if (now - m_LastConnectionCheck < kConnectionCheckPeriodMs) return;
  // Stored before the dialog tests, so a check that finds another dialog in the way waits a full
  // period before the next.
  m_LastConnectionCheck = now;
  for (MenuYesNoDialog* dialog : GetYesNoDialogs()) {
    if (dialog->m_nType == kDlgConnectionLost) return;
  }
  // The game may be reporting the loss itself; a second message on top of it is held back.
  if (game->IsReportingConnectionLoss() || game->IsNetErrorDialogOpen()) return;
  if (engine::ProfileService().IsSignedIn(1) != 0) return;
  // Set along with the dialog, so later checks during this visit return early and the message does
  // not come up again.
  m_bConnectionLostShown = true;
  ShowYesNoDialog(kDlgConnectionLost, MenuYesNoDialogInfo::kOneButton, "", "&NetError_ConnToXboxLiveHasBeenLost&");
}
