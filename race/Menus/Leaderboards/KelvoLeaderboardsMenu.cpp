#include "race/Menus/Leaderboards/KelvoLeaderboardsMenu.h"

#include <algorithm>
#include <cstring>

#include "foundation/qrv_string.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/online_service.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/SettingsKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Online/Leaderboard.h"
#include "ui/Widgets/Lists/UIListBoxFixed.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<KelvoLeaderboardsMenu> KelvoLeaderboardsMenu::s_RTTI("KelvoLeaderboardsMenu",
                                                                     KelvoLeaderboardsMenu::kClassId, &NoRTTIFields,
                                                                     &UIMainMenuScreen::s_RTTI);

namespace {

// A player's name is the platform's, not ours: it goes into the row's markup
// as text, never as markup or as a text key.
std::wstring KelvoHubEscapedName(const std::string& name) {
  const qrv::wstring wide = ToWideString(name.c_str());
  std::wstring out;
  out.reserve(wide.length());
  for (size_t i = 0; i < wide.length(); ++i) {
    const wchar_t c = wide.c_str()[i];
    switch (c) {
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'&': out += L"&amp;"; break;
      case L'"': out += L"&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::wstring KelvoHubDecimal(int64_t value) {
  const std::string text = std::to_string(value);
  return std::wstring(text.begin(), text.end());
}

bool KelvoHubIsButton(const UIButton* button, const char* id) {
  return button && button->GetName() && std::strcmp(button->GetName(), id) == 0;
}

}  // namespace

std::wstring KelvoLeaderboardsMenu::RowText(const Row& row) {
  // The markup goes through the translation as every text of the list does;
  // the name joins it afterwards so that no "&" of a name reads as a key.
  const std::wstring head = TranslateKeyWide("<table width=\"100%\" height=\"100%\"><tr><td width=\"10%\">");
  const std::wstring nameCell = TranslateKeyWide("</td><td width=\"60%\">");
  const std::wstring valueCell = TranslateKeyWide("</td><td width=\"30%\">");
  const std::wstring tail = TranslateKeyWide("</td></tr></table>");
  return head + KelvoHubDecimal(row.rank) + nameCell + KelvoHubEscapedName(row.name) + valueCell +
         KelvoHubDecimal(row.value) + tail;
}

const Leaderboard* KelvoLeaderboardsMenu::ResolveBoard(const std::string& name) {
  if (name.empty()) return nullptr;
  if (const Leaderboard* board = Leaderboard::FindByName(name)) return board;
  std::string full = name;
  if (const Leaderboard* board = Leaderboard::FindMapLeaderboard(full)) return board;
  // A race hands its own name: its boards are numbered from 00.
  std::string first = name + "_00";
  return Leaderboard::FindMapLeaderboard(first);
}

const Leaderboard* KelvoLeaderboardsMenu::GetBoard() const {
  return m_BoardId >= 0 ? Leaderboard::FindById(m_BoardId) : nullptr;
}

void KelvoLeaderboardsMenu::OnInit() {
  m_pList = dynamic_cast<UIListBoxFixed*>(FindElement("L_Leaderboards", true));
  m_pSelectLeaderboardButton = dynamic_cast<UIButton*>(FindElement("ID_SELECT_LEADERBOARD", true));
  if (m_pList) {
    m_pList->SetSelectOnPress(false);
    m_pList->SetFocusSetsSelection(true);
    m_pList->FitCapacityToTemplate("");
    m_pList->ShowScrollBar(false);
    // A page is all the list holds: Page Up / Page Down turn the table's page
    // through the page buttons instead of moving the focus inside the list.
    m_pList->SetPageKeysEnabled(false);
  }
  // The page buttons turn the list's page: their keys press them while the
  // rows hold the focus, and they never take the focus from the rows.
  for (const char* id : {"ID_LEFT", "ID_RIGHT"}) {
    if (auto* page = dynamic_cast<UIButton*>(FindElement(id, true))) {
      page->SetCanFocus(false);
      page->SetUnfocusedInput(true);
    }
  }
  UIMainMenuScreen::OnInit();
}

void KelvoLeaderboardsMenu::Show(void* data) {
  UIMainMenuScreen::Show(data);
  m_nFirstRow = 0;
  m_bAroundPlayer = false;
  const auto* handed = data ? dynamic_cast<const UIDataString*>(static_cast<IUIData*>(data)) : nullptr;
  const std::string name = handed ? std::string(handed->m_Value.c_str()) : std::string();
  if (m_pList) {
    const qrv::wstring text = ToWideString(handed ? name.c_str() : kNoBoardText);
    m_pList->SetTextExplicit(text.c_str());
  }
  const Leaderboard* board = ResolveBoard(name);
  if (!board) {
    const auto* settings = dynamic_cast<const SettingsKelvo*>(g_pSettings);
    board = settings ? Leaderboard::FindByName(settings->GetLeaderboardName()) : nullptr;
  }
  m_BoardId = board ? board->onlineId : -1;
  FillPage(0);
}

void KelvoLeaderboardsMenu::OnHide() {
  // Answers due to a hidden screen would fill a page nobody sees.
  engine::Online().Withdraw(static_cast<engine::online::IStatsReadListener*>(this));
  m_bReadPending = false;
  m_FocusAfterRead = FocusAfterRead::kNone;
  UIMainMenuScreen::OnHide();
}

void KelvoLeaderboardsMenu::FillPage(int firstRow) {
  m_Rows.clear();
  ShowRows();
  RequestRows(engine::online::kRowsFromRank, firstRow + 1);
}

void KelvoLeaderboardsMenu::RequestRows(int readKind, int32_t startRank) {
  if (m_BoardId < 0) return;
  COnlineService& online = engine::Online();
  const uint64_t player = readKind == engine::online::kRowsAroundPlayer ? online.GetLocalPlayerId() : 0;
  // A page asked for while another is out replaces it.
  online.Withdraw(static_cast<engine::online::IStatsReadListener*>(this));
  m_bReadPending = online.RequestRows(m_BoardId, startRank, player, kRowsPerPage, this, readKind);
}

void KelvoLeaderboardsMenu::OnStatsRead(int readKind, const engine::online::StatsResults& results) {
  if (readKind == engine::online::kRowsAroundPlayer) UIMainMenuScreen::OnStatsRead(readKind, results);
  if (!m_bReadPending) return;
  const auto view = std::find_if(results.begin(), results.end(),
                                 [this](const engine::online::StatsResultSet& set) { return set.boardId == m_BoardId; });
  if (view == results.end()) return;
  m_bReadPending = false;
  m_TotalRows = view->totalRows;
  m_Rows.clear();
  for (const engine::online::StatsRow& row : view->rows) {
    if (static_cast<int>(m_Rows.size()) == kRowsPerPage) break;
    m_Rows.push_back(Row{row.rank, row.name, row.value});
  }
  // The page around the player starts wherever the player stands.
  if (readKind == engine::online::kRowsAroundPlayer && !m_Rows.empty()) m_nFirstRow = m_Rows.front().rank - 1;
  ShowRows();
  if (m_pList && m_pList->GetCount() > 0) {
    if (m_FocusAfterRead == FocusAfterRead::kFirst) m_pList->SetFocused(0, true);
    if (m_FocusAfterRead == FocusAfterRead::kLast) m_pList->SetFocused(m_pList->GetCount() - 1, true);
  }
  m_FocusAfterRead = FocusAfterRead::kNone;
}

void KelvoLeaderboardsMenu::ShowRows() {
  if (!m_pList) return;
  // Emptying the list drops the focus it held: the new rows take it back.
  const bool focused = ListHasFocus();
  m_pList->ClearItems();
  for (const Row& row : m_Rows) {
    const std::wstring text = RowText(row);
    if (m_pList->AddRecord(text.c_str()) < 0) CrashLog("Add leaderboards button error :/\n");
  }
  m_pList->SetSelectOnPress(true);
  for (int i = 0; i < m_pList->GetPoolSize(); ++i) {
    if (UIButton* element = m_pList->GetPoolElement(i)) element->SetFocusSetSelection(false);
  }
  if (focused && !ListHasFocus()) FocusControl(m_pList, true);
}

bool KelvoLeaderboardsMenu::ListHasFocus() const {
  if (!m_pList) return false;
  const IUIElementControl* focus = GetFocusElement();
  return focus && (focus == m_pList || m_pList->IsListItem(focus));
}

int KelvoLeaderboardsMenu::SwitchTarget(const UIButton* button) const {
  // A screen whose layout this build lacks counts as not registered.
  auto* menu = dynamic_cast<MainMenuModule*>(GetLevel());
  if (!menu || !button) return -1;
  const KelvoMenuScreenIds& ids = g_KelvoMenuScreenIds;
  if (button == m_pSelectLeaderboardButton) {
    return menu->IdIfShowable(ids._UI_LEADERBOARDS_SELECT_MENU, "GameLeaderboardsSelectMenu.xui");
  }
  if (KelvoHubIsButton(button, "ID_RLC")) return menu->IdIfShowable(ids._UI_LEADERBOARD_RLC_MENU, "GameLeaderboardRLCMenu.xui");
  if (KelvoHubIsButton(button, "ID_MY_BEST")) return menu->IdIfShowable(ids._UI_LEADERBOARD_MY_BEST, "GameLeaderboardMyBest.xui");
  return -1;
}

void KelvoLeaderboardsMenu::OnButtonPressed(UIButton* button, int parameter) {
  if (KelvoHubIsButton(button, "ID_RIGHT")) {
    const bool more = m_nFirstRow + kRowsPerPage < m_TotalRows;
    if (ListHasFocus() && more) {
      m_nFirstRow += kRowsPerPage;
      m_FocusAfterRead = FocusAfterRead::kLast;
      FillPage(m_nFirstRow);
      button->JumpToNamedFrame(kFramePaged, 0.0);
    } else {
      button->JumpToNamedFrame(kFrameRefused, 0.0);
    }
  } else if (KelvoHubIsButton(button, "ID_LEFT")) {
    if (ListHasFocus() && m_nFirstRow != 0) {
      m_nFirstRow = std::max(0, m_nFirstRow - kRowsPerPage);
      m_FocusAfterRead = FocusAfterRead::kFirst;
      FillPage(m_nFirstRow);
      button->JumpToNamedFrame(kFramePaged, 0.0);
    } else {
      button->JumpToNamedFrame(kFrameRefused, 0.0);
    }
  } else if (KelvoHubIsButton(button, "ID_SWITCH_LEAD")) {
    // Between the top of the table and the page around the player.
    m_bAroundPlayer = !m_bAroundPlayer;
    m_Rows.clear();
    ShowRows();
    if (m_bAroundPlayer) {
      RequestRows(engine::online::kRowsAroundPlayer, 0);
    } else {
      m_nFirstRow = 0;
      RequestRows(engine::online::kRowsFromRank, 1);
    }
  } else if (const int target = SwitchTarget(button); target >= 0) {
    SwitchToUI(target, nullptr, kSwitchMode, false, true);
    return;
  }
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

