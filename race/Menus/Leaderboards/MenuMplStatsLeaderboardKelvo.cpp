/*
 * Adds a board selector, a statistics filter and ways to two further leaderboard screens to the
 * base statistics table. OnInit builds both selectors inside one chooser list, and a change in
 * either comes back through OnOptionChanged, which sets the board or the type and refreshes the
 * headers. Page keys are turned into presses of the page buttons, so both routes meet in
 * OnButtonPressed, which then returns the rows to the top. The transition methods hide the rows
 * while the screen comes in and move the background panel when the multiplayer choice is the
 * neighbour.
 */
#include "race/Menus/Leaderboards/MenuMplStatsLeaderboardKelvo.h"

#include <algorithm>
#include <cstring>

#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Online/Leaderboard.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Race/KelvoListBoxTree.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<MenuMplStatsLeaderboardKelvo> MenuMplStatsLeaderboardKelvo::s_RTTI(
    "MenuMplStatsLeaderboardKelvo", MenuMplStatsLeaderboardKelvo::kClassId, &NoRTTIFields,
    &MenuMplStatsLeaderboard::s_RTTI);

namespace {

bool KelvoLeaderboardOffered(const Leaderboard& board) {
  const unsigned int installed = g_pKelvoGame ? g_pKelvoGame->GetInstalledContentMask() : 0u;
  return KelvoListBoxTree::IsContentAvailable(board.content, installed);
}

// General boards count what their type names; the others carry their kind
// in the table.
int KelvoLeaderboardRatingKind(const Leaderboard& board) {
  return board.generalType >= 0 ? board.generalType : board.scoreKind;
}

}  // namespace

void MenuMplStatsLeaderboardKelvo::OnInit() {
  auto button = [this](const char* name) { return dynamic_cast<UIButton*>(FindElement(name, true)); };
  m_pSelectLeaderboardButton = button("ID_SELECT_LEADERBOARD");
  m_pRlcButton = button("ID_RLC");
  m_pMyBestButton = button("ID_MY_BEST");
  m_pSwitchButton = button("ID_SWITCH_LEAD");
  m_pBackButtonLb = button("B_Back");
  // The rows keep the focus: the buttons under them answer their own keys.
  for (UIButton* keyed : {m_pSwitchButton, m_pMyBestButton, m_pRlcButton}) {
    if (keyed) keyed->SetUnfocusedInput(true);
  }
  m_pChooser = dynamic_cast<UIListBox*>(FindElement("ChangeLBListBox", true));
  if (m_pChooser) {
    m_pChooser->ShowScrollBar(false);
    // A template that is missing or of another type leaves the selector null, and the code that
    // fills or reads it then skips it.
    m_pLeaderboardSelector = dynamic_cast<UIOptionTextSelect*>(m_pChooser->AddPlainItem("OptionTextDummy_LB"));
    m_pChooser->AddPlainItem("SpacingDummy");
    m_pFilterSelector = dynamic_cast<UIOptionTextSelect*>(m_pChooser->AddPlainItem("OptionTextDummy_LB2"));
  }
  FillChooserSelectors();
  FillLeaderboardList();
  FillLeaderboardSelector();
  if (m_pFilterSelector) {
    m_pFilterSelector->SetText("&MenuMplStatsLeaderboard_Filter&");
    m_pFilterSelector->SetFrameWidth(m_pFilterSelector->GetWidth() * 0.4f);
    m_pFilterSelector->SetWrap(true);
    m_pFilterSelector->UpdateButtonsState();
    // Each statistics type's text is a whole key already.
    for (size_t i = 0; i < m_StatsType.entries.size(); ++i) {
      // The option carries the entry's index and not its value. OnOptionChanged writes that index
      // straight into m_StatsType.current, and SelectStatsType translates a value into it.
      m_pFilterSelector->AddOptionByKey(m_StatsType.entries[i].textKey.c_str(), new UIDataInt(static_cast<int32_t>(i)));
    }
  }
  MenuMplStatsLeaderboard::OnInit();
}

void MenuMplStatsLeaderboardKelvo::FillLeaderboardList() {
  m_LeaderboardList.clear();
  // Takes every definition, offered or not, so an index into this list is no index into the
  // selector, which leaves some out. The selector's options carry the board's id for that reason.
  for (const Leaderboard* board : Leaderboard::GetDefinitions()) m_LeaderboardList.emplace_back(board->onlineId, board->name);
}

void MenuMplStatsLeaderboardKelvo::FillLeaderboardSelector() {
  if (!m_pLeaderboardSelector) return;
  m_pLeaderboardSelector->ClearOptions();
  m_pLeaderboardSelector->SetTextExplicit(L"");
  m_pLeaderboardSelector->SetFrameWidth(m_pLeaderboardSelector->GetWidth() * 0.85f);
  m_pLeaderboardSelector->SetWrap(true);
  m_pLeaderboardSelector->UpdateButtonsState();
  for (const Leaderboard* board : Leaderboard::GetDefinitions()) {
    if (!KelvoLeaderboardOffered(*board)) continue;
    // The board's name is part of the text key: a board named "X" looks up "&Leaderboard_X&".
    const std::string key = "&Leaderboard_" + board->name + "&";
    m_pLeaderboardSelector->AddOptionByKey(key.c_str(), new UIDataInt(board->onlineId));
  }
}

void MenuMplStatsLeaderboardKelvo::UpdateRatingHeader() {
  if (!m_pLeaderboardSelector || !m_pHeadPlayerRating) return;
  const auto* id = dynamic_cast<const UIDataInt*>(m_pLeaderboardSelector->GetSelectedData());
  const Leaderboard* board = id ? Leaderboard::FindById(id->m_Value) : nullptr;
  // With no board selected the header keeps the text it had.
  if (!board) return;
  static constexpr const char* kHeaders[] = {"&MenuMplStatsLeaderboard_Xp&", "&MenuMplStatsLeaderboard_Won&",
                                             "&MenuMplStatsLeaderboard_Podium&",
                                             "&MenuMplStatsLeaderboard_StuntPoints&"};
  const int kind = KelvoLeaderboardRatingKind(*board);
  // The order of kHeaders is the numbering of the kinds: 0 is experience, 2 is podiums. Anything
  // outside 0 to 3, negative kinds included, is shown as a time.
  m_pHeadPlayerRating->SetText(kind >= 0 && kind < 4 ? kHeaders[kind] : "&MenuMplStatsLeaderboard_Time&");
}

void MenuMplStatsLeaderboardKelvo::Show(void* data) {
  m_LeaderboardListIndex = 0;
  MenuMplStatsLeaderboard::Show(data);
}

void MenuMplStatsLeaderboardKelvo::OnHide() {
  if (m_pList) m_pList->ClearItems();
  SetShowFlag(false);
  MenuMplStatsLeaderboard::OnHide();
}

bool MenuMplStatsLeaderboardKelvo::RowsHaveFocus() const {
  if (!m_pList) return false;
  const IUIElementControl* focus = GetFocusElement();
  // Focus may sit on the list itself or on one of its rows; both count.
  return focus && (focus == m_pList || m_pList->IsListItem(focus));
}

bool MenuMplStatsLeaderboardKelvo::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (message && RowsHaveFocus() && (message->type == kMsgNextPage || message->type == kMsgPreviousPage)) {
    UIButton* page = message->type == kMsgNextPage ? m_pNextPage : m_pPrevPage;
    // The message is consumed even when the page button is hidden, so at either end of the table
    // the key does nothing further.
    if (page && page->IsVisible()) OnButtonPressed(page, 0);
    return true;
  }
  // Goes straight to UIMenuScreen, past the direct base class.
  return UIMenuScreen::ProcessMessage(message);
}

void MenuMplStatsLeaderboardKelvo::ScrollRowsToTop() {
  if (!m_pList) return;
  m_pList->ScrollToItem(0, false);
  m_pList->SetSelected(0);
}

void MenuMplStatsLeaderboardKelvo::OnButtonPressed(UIButton* button, int parameter) {
  // The press is not used up here: it still runs on to the base class below.
  if (button && button == m_pSelectLeaderboardButton) OnSelectLeaderboardHook();
  // A screen whose layout this build lacks counts as not registered.
  auto* menu = dynamic_cast<MainMenuModule*>(GetLevel());
  const int target =
      !menu                       ? -1
      : button == m_pRlcButton    ? menu->IdIfShowable(g_KelvoMenuScreenIds._UI_LEADERBOARD_RLC_MENU, "GameLeaderboardRLCMenu.xui")
      : button == m_pMyBestButton ? menu->IdIfShowable(g_KelvoMenuScreenIds._UI_LEADERBOARD_MY_BEST, "GameLeaderboardMyBest.xui")
                                  : -1;
  // The null check matters beyond the press itself: if the layout has no such button, its pointer
  // is null and a null press would match it above.
  if (button && target >= 0) {
    SwitchToUI(target, nullptr, kSwitchMode, false, true);
    return;
  }
  // Taken before the base class handles the press, so it tells where the focus was when the button
  // was pressed.
  const bool rowsFocused = RowsHaveFocus();
  MenuMplStatsLeaderboard::OnButtonPressed(button, parameter);
  // A page key arrives with parameter 0 but only while the rows hold the focus, so it scrolls to
  // the top as well. Parameter 1 does so wherever the focus is.
  if (button && (button == m_pNextPage || button == m_pPrevPage) && (rowsFocused || parameter == 1)) ScrollRowsToTop();
}

void MenuMplStatsLeaderboardKelvo::OnOptionChanged(UIOptionTextSelect* option) {
  if (option && option == m_pLeaderboardSelector) {
    const auto* id = dynamic_cast<const UIDataInt*>(option->GetSelectedData());
    if (const Leaderboard* board = id ? Leaderboard::FindById(id->m_Value) : nullptr) {
      SetLeaderboardName(board->name);
      // A newly chosen board starts from its first page. If the option leads to no board, nothing
      // is requested, yet the headers below are still refreshed.
      RequestPage(kPageFirst);
    }
    ResetListHeader();
    UpdateRatingHeader();
  } else if (option && option == m_pFilterSelector) {
    if (const auto* index = dynamic_cast<const UIDataInt*>(option->GetSelectedData())) {
      m_StatsType.current = index->m_Value;
      OnStatsTypeChanged();
    }
    ResetListHeader();
  }
  MenuMplStatsLeaderboard::OnOptionChanged(option);
}

void MenuMplStatsLeaderboardKelvo::OnBack() {
  // During a race the forced target is dropped. At -1 it also fails the test in OnTransOutStart,
  // which then leaves the background panel alone.
  if (CurrentRaceMode()) m_nForcePreviousUI = -1;
  // Visible and idle: neither coming in nor going.
  if (!IsActuallyVisible() || IsInTransition() || !IsShown()) return;
  BackToPreviousUI(-1, nullptr, true);
}

void MenuMplStatsLeaderboardKelvo::OnPostUpdate() {
  if (IUIElement* loading = FindElement("G_Loading", true); loading && m_pList) {
    if (loading->IsVisible()) {
      m_pList->SetEnable(false);
    } else if (m_pList->IsDisabled()) {
      // Reached only in the frame where loading has ended and the list is still disabled, so the
      // selection is set once and not in every frame.
      m_pList->SetEnable(true);
      if (RowsHaveFocus() && m_pList->GetCount() > 0) {
        // Brings the selection into the new row count: with 10 rows, -1 becomes 0 and 12 becomes
        // 9. The count check above is needed because std::clamp requires its upper bound not to
        // lie below the lower.
        m_pList->SetSelected(std::clamp(m_pList->GetSelected(), 0, m_pList->GetCount() - 1));
      }
    }
  }
  MenuMplStatsLeaderboard::OnPostUpdate();
}

void MenuMplStatsLeaderboardKelvo::SelectStatsType(int value) {
  if (m_pFilterSelector) {
    for (size_t i = 0; i < m_StatsType.entries.size(); ++i) {
      // Turns the type's value into the option's index: if entry 2 has the value 7, asking for 7
      // selects option 2. Should two entries share a value, the later one stays selected.
      if (m_StatsType.entries[i].value == value) m_pFilterSelector->SelectOptionByValue(static_cast<int>(i));
    }
  }
  MenuMplStatsLeaderboard::SelectStatsType(value);
}

void MenuMplStatsLeaderboardKelvo::SetListHeaderTexts(int page) {
  MenuMplStatsLeaderboard::SetListHeaderTexts(page);
  // Runs after the base class has set its texts, so that the board's own rating header is the one
  // that remains.
  UpdateRatingHeader();
}

std::unique_ptr<LeaderboardPlayerInfo> MenuMplStatsLeaderboardKelvo::CreatePlayerInfo(
    const engine::online::StatsRow& row) const {
  auto info = std::make_unique<LeaderboardPlayerInfoKelvo>();
  std::unique_ptr<LeaderboardPlayerInfo> base = MenuMplStatsLeaderboard::CreatePlayerInfo(row);
  // Copies just the base part into the derived object, whose own fields keep their initial values.
  // The base class must return an object here, as it is dereferenced unchecked.
  static_cast<LeaderboardPlayerInfo&>(*info) = *base;
  return info;
}

void MenuMplStatsLeaderboardKelvo::OnNoRows() {
  // With no rows to hold the focus it moves to the selectors, where another board or filter can be
  // picked.
  if (m_pChooser) FocusControl(m_pChooser, true);
}

// ---- transitions -------------------------------------------------------------------------------

namespace {

// Coming from or going back to the multiplayer choice, the background's
// panel follows the screen.
bool KelvoLeaderboardNextToChoice(int screenId) {
  // The test for 0 or more keeps an unset id of -1 from matching a menu id that is itself
  // negative. A current background is part of the condition because OnTransInStart passes it on
  // without a check.
  return screenId >= 0 && screenId == g_KelvoMenuScreenIds._UI_MULTIPLAYER_MENU && KelvoMenuBackground::Current();
}

}  // namespace

void MenuMplStatsLeaderboardKelvo::OnTransInStart() {
  // The rows stay hidden until OnTransInEnd shows the list and starts their animation.
  if (m_pList) m_pList->Hide();
  if (KelvoLeaderboardNextToChoice(GetPreviousUI())) {
    KelvoMenuBackground::RunPanelIn(true);
    KelvoMenuBackground::SetScreenName(KelvoMenuBackground::Current(), "&LEADERBOARDS&");
  }
  MenuMplStatsLeaderboard::OnTransInStart();
}

void MenuMplStatsLeaderboardKelvo::OnTransInEnd() {
  if (m_pList) {
    m_pList->ShowWithItemsHidden();
    m_pList->StartItemsAnimation();
    // Hidden while the screen came in, the rows could not take the focus then.
    FocusControl(m_pList, true);
  }
  MenuMplStatsLeaderboard::OnTransInEnd();
}

void MenuMplStatsLeaderboardKelvo::OnTransOutStart() {
  // m_bBackPending tells going back from moving on to another screen; only a return to the
  // multiplayer choice takes the panel out and stops the row animation.
  if (m_bBackPending && KelvoLeaderboardNextToChoice(m_nForcePreviousUI)) {
    KelvoMenuBackground::RunPanelOut(true);
    if (m_pList) m_pList->StopItemsAnimation(true);
  }
  MenuMplStatsLeaderboard::OnTransOutStart();
}
