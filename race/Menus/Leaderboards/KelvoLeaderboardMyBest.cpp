/*
 * Shows the player's best and current position on a followed leaderboard. Show fills the list, and
 * pressing a row stores that board's name, starts a one-second poll and asks the statistics for
 * the player's row. The answer reaches FillBestResultInfo either through OnRankRead or through the
 * poll, which stops itself once no read is pending; a time-out brings up a message instead. The
 * statistics are given this screen's pointer with the request, so the destructor has them forget
 * it.
 */
#include "race/Menus/Leaderboards/KelvoLeaderboardMyBest.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/Online/LeaderboardStatistics.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Race/KelvoListBoxTree.h"
#include "ui/Widgets/Race/UIButtonListBoxKelvo.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<KelvoLeaderboardMyBest> KelvoLeaderboardMyBest::s_RTTI("KelvoLeaderboardMyBest",
                                                                       KelvoLeaderboardMyBest::kClassId,
                                                                       &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

const CRTTIVoidMethod g_KelvoLeaderboardMyBestFillMethod(
    &KelvoLeaderboardMyBest::s_RTTI, "FillBestResultInfo",
    &ScriptMethod<KelvoLeaderboardMyBest, &KelvoLeaderboardMyBest::FillBestResultInfo>);
// CallMethodEvery starts the poll with this object and DisableCallMethod stops it with the same
// one.
const CRTTIVoidMethod g_KelvoLeaderboardMyBestWaitingMethod(
    &KelvoLeaderboardMyBest::s_RTTI, "WaitingUpdate",
    &ScriptMethod<KelvoLeaderboardMyBest, &KelvoLeaderboardMyBest::WaitingUpdate>);

float KelvoLeaderboardDisplayScale(int screenWidth, float maxScale) {
  const float width = static_cast<float>(std::max(1, screenWidth));
  // Averages 1280 / width with 1, then clamps. A width of 640 gives (2 + 1) / 2 = 1.5, 320 gives
  // 2.5 and is cut to 1.65, and 1920 gives 0.83 and is raised to 1. maxScale must be at least 1,
  // because std::clamp needs its bounds in order.
  return std::clamp((1280.0f / width + 1.0f) / 2.0f, 1.0f, maxScale);
}

std::wstring KelvoLeaderboardDateText(const LeaderboardDate& date) {
  char month[32];
  std::snprintf(month, sizeof month, "&Month%02dShort&", date.month);
  wchar_t day[8], year[8];
  std::swprintf(day, 8, L"%02d", date.day);
  // The statistics keep only the year's last four bits: the date is never in
  // the future, so it is the latest year with those bits.
  const int thisYear = engine::Online().GetDate().year;
  // Counts back from this year by the difference of the low four bits, modulo 16. In 2025 the low
  // bits are 9; stored bits of 15 give (9 - 15) & 15 = 10, so the year is 2015. Equal bits mean
  // this year, and the reach is 15 years back.
  const int fullYear = thisYear - (((thisYear & 0xF) - (date.year & 0xF)) & 0xF);
  // Keeps the last two digits, as the "20" is added as fixed text below. Adding 100 before the
  // second remainder keeps a negative year from giving a negative number.
  std::swprintf(year, 8, L"%02d", ((fullYear % 100) + 100) % 100);
  return std::wstring(day) + L" " + TranslateKeyWide(month) + L" 20" + year;
}

LeaderboardStatistics* KelvoLeaderboardStatistics() {
  return dynamic_cast<LeaderboardStatistics*>(g_KelvoManagers.leaderboardStatistics);
}

LeaderboardStatistics* KelvoFollowingLeaderboardStatistics() {
  LeaderboardStatistics* statistics = KelvoLeaderboardStatistics();
  // A profile made this session was never loaded from the store, so nothing
  // set the statistics on the settings' board yet: they follow it from first use.
  if (statistics && !statistics->IsResetDone()) statistics->Reset();
  return statistics;
}

namespace {

// Without a game object the width is taken as 1280, at which the display scale is exactly 1.
int KelvoMyBestScreenWidth() { return g_pGame ? g_pGame->GetScreenWidth() : 1280; }

void KelvoMyBestSetScale(IUIText* text, float scale) {
  if (text) text->SetScale(vec3(scale, scale, 1.0f));
}

bool KelvoMyBestOffered(const Leaderboard& board) {
  // Without a game object the mask is 0, as if no extra content were installed.
  const unsigned int installed = g_pKelvoGame ? g_pKelvoGame->GetInstalledContentMask() : 0u;
  return KelvoListBoxTree::IsContentAvailable(board.content, installed);
}

}  // namespace

KelvoLeaderboardMyBest::~KelvoLeaderboardMyBest() {
  // A read may still be pending when the screen is destroyed, and its answer must not reach a dead
  // object.
  if (LeaderboardStatistics* statistics = KelvoLeaderboardStatistics()) statistics->ForgetScreen(this);
}

// Texts that are not found stay null. FillBestResultInfo needs all five labels but can do without
// any of the value texts.
void KelvoLeaderboardMyBest::OnInit() {
  auto text = [this](const char* name) { return dynamic_cast<IUIText*>(FindElement(name, true)); };
  m_pList = dynamic_cast<KelvoListBox*>(FindElement("L_LeaderboardsTree", true));
  m_pLeaderboardLabel = text("ID_Text_LEADERBOARD");
  m_pBestLabel = text("ID_Text_BR");
  m_pBestDateLabel = text("ID_Text_BR_DATE");
  m_pCurrentLabel = text("ID_Text_CR");
  m_pCurrentDateLabel = text("ID_Text_CR_DATE");
  m_pLeaderboardValue = text("ID_Text_LEADERBOARD_val");
  m_pBestValue = text("ID_Text_BR_val");
  m_pBestDateValue = text("ID_Text_BR_DATE_val");
  m_pCurrentValue = text("ID_Text_CR_val");
  m_pCurrentDateValue = text("ID_Text_CR_DATE_val");
  m_pOwnBackButton = dynamic_cast<UIButton*>(FindElement("B_Back", true));
  if (m_pList) {
    m_pList->SetListMode(1);
    m_pList->FitCapacityToTemplate(kRowTemplate);
    m_pList->ShowScrollBar(true);
  }
  UIMainMenuScreen::OnInit();
}

void KelvoLeaderboardMyBest::Show(void* data) {
  UIMainMenuScreen::Show(data);
  if (m_pList) {
    InitLeaderboardsList();
    if (UIButton* first = m_pList->GetItem(0)) FocusControl(first, true);
  }
  // The labels and values are blanked and rescaled only if all five value texts exist; a missing
  // label is merely skipped.
  if (m_pLeaderboardValue && m_pBestValue && m_pBestDateValue && m_pCurrentValue && m_pCurrentDateValue) {
    const float scale = KelvoLeaderboardDisplayScale(KelvoMyBestScreenWidth());
    for (IUIText* text : {m_pLeaderboardLabel, m_pBestLabel, m_pBestDateLabel, m_pCurrentLabel, m_pCurrentDateLabel,
                          m_pLeaderboardValue, m_pBestValue, m_pBestDateValue, m_pCurrentValue, m_pCurrentDateValue}) {
      if (!text) continue;
      text->SetTextExplicit(L"");
      KelvoMyBestSetScale(text, scale);
    }
  }
  m_bShowResult = true;
}

void KelvoLeaderboardMyBest::InitLeaderboardsList() {
  if (!m_pList) return;
  m_pList->ClearItems();
  const LeaderboardStatistics* statistics = KelvoFollowingLeaderboardStatistics();
  if (!statistics) return;
  // Counts only the rows added, so boards left out do not upset the alternating background: rows
  // 0, 2, 4 are white.
  int index = 0;
  for (const Leaderboard* board : statistics->GetFollowed()) {
    if (!board || !KelvoMyBestOffered(*board)) continue;
    const std::wstring title = Leaderboard::GetTitle(*board);
    // The row shows the title but carries the board's name as its data, which OnButtonPressed
    // reads back to find the board.
    UIButton* item = m_pList->AddTextItem(title.c_str(), new UIDataString(board->name.c_str()), kRowTemplate);
    if (auto* row = dynamic_cast<UIButtonListBoxKelvo*>(item)) {
      row->SetWhiteBackgroundVisible(index % 2 == 0);
      row->m_SpecialIconType = UIButtonListBoxKelvo::kRegionName;
      row->RefreshContent();
      row->SetRegionName(title.c_str());
    }
    ++index;
  }
}

void KelvoLeaderboardMyBest::OnHide() {
  // The rows are dropped on hiding because Show builds the list anew.
  if (m_pList) {
    m_pList->RemoveAllItems();
    m_pList->ClearItems();
  }
  SetShowFlag(false);
  UIMainMenuScreen::OnHide();
}

void KelvoLeaderboardMyBest::HideScreen(bool immediate) {
  // Stops the poll so that it does not run on behind a hidden screen. The read itself is not
  // cancelled here.
  DisableCallMethod(&g_KelvoLeaderboardMyBestWaitingMethod);
  UIMainMenuScreen::HideScreen(immediate);
  SaveSettings();
}

void KelvoLeaderboardMyBest::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  // Closing the time-out message takes the same path as pressing the back button.
  if (typeCode == kDlgReadTimeout) OnButtonPressed(m_pOwnBackButton, -1);
}

void KelvoLeaderboardMyBest::OnButtonPressed(UIButton* button, int parameter) {
  // The framework goes back only by "ID_BACK"; this screen's button is "B_Back".
  if (button && button == m_pOwnBackButton) {
    OnBack();
    return;
  }
  // Stays -1 for a null button or one outside the list; such presses skip the selection and go
  // straight to the base class.
  const int row = button && m_pList && m_pList->IsListItem(button) ? m_pList->IndexOfItem(button) : -1;
  if (const auto* name = row >= 0 ? dynamic_cast<const UIDataString*>(m_pList->GetItemData(row)) : nullptr) {
    m_SelectedLeaderboard = name->m_Value.c_str();
    // The tree's root entry is no board, so it starts neither a poll nor a read.
    if (m_SelectedLeaderboard != KelvoListBoxTree::kRootData) {
      m_bShowResult = true;
      CallMethodEvery(&g_KelvoLeaderboardMyBestWaitingMethod, kPollSeconds, kPollSeconds);
      LeaderboardStatistics* statistics = KelvoLeaderboardStatistics();
      if (const Leaderboard* board = statistics ? Leaderboard::FindByName(m_SelectedLeaderboard) : nullptr) {
        statistics->RequestBestRead(board->onlineId, this);
      }
    }
  }
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

void KelvoLeaderboardMyBest::WaitingUpdate() {
  const LeaderboardStatistics* statistics = KelvoLeaderboardStatistics();
  // While the read is pending the poll simply comes round again in a second.
  if (!statistics || statistics->IsReadPending()) return;
  // OnRankRead may have filled the texts already; a second fill rebuilds them from the same
  // statistics.
  if (m_bShowResult) FillBestResultInfo();
  DisableCallMethod(&g_KelvoLeaderboardMyBestWaitingMethod);
}

void KelvoLeaderboardMyBest::FillBestResultInfo() {
  const LeaderboardStatistics* statistics = KelvoLeaderboardStatistics();
  if (!statistics) return;
  if (statistics->IsReadPending() && m_pLeaderboardValue) m_pLeaderboardValue->SetText("&MenuLoading&");
  const Leaderboard* board = Leaderboard::FindByName(m_SelectedLeaderboard);
  if (!board || !m_pLeaderboardLabel || !m_pBestLabel || !m_pBestDateLabel || !m_pCurrentLabel ||
      !m_pCurrentDateLabel) {
    return;
  }
  const int screenWidth = KelvoMyBestScreenWidth();
  const float scale = KelvoLeaderboardDisplayScale(screenWidth);
  m_pLeaderboardLabel->SetText("&Leaderboard:&");
  if (m_pLeaderboardValue) {
    // Set back to 1 before measuring, so that the fit chosen for the previous board does not
    // affect this one.
    KelvoMyBestSetScale(m_pLeaderboardValue, 1.0f);
    m_pLeaderboardValue->SetTextExplicit(Leaderboard::GetTitle(*board).c_str());
    float width = 0.0f, height = 0.0f;
    m_pLeaderboardValue->GetTextExtent(width, height);
    // A zero extent would divide by zero, so scale and position are then left alone.
    if (width != 0.0f) {
      // Shrinks a title that is too wide for its control. A text 400 wide in a control of 300
      // gives a fit of 0.75, and the 0.85 margin makes the final scale about 0.64.
      const float fit = std::min(scale, m_pLeaderboardValue->GetWidth() / width);
      KelvoMyBestSetScale(m_pLeaderboardValue, fit * 0.85f);
      // On narrow screens the drop below the label shrinks with the title: a fit of 0.75 gives 24
      // instead of 32.
      float down = screenWidth < 1280 ? fit * 32.0f : 32.0f;
      std::string language = g_pTools && g_pTools->GetLanguageCode() ? g_pTools->GetLanguageCode() : "";
      std::transform(language.begin(), language.end(), language.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      // Longer titles in the other languages wrap under a taller label.
      if (language != "en" && language != "it") down += 6.0f;
      // Placed from the label and not from the value's own position, so repeated fills do not push
      // the title further down.
      const vec3 label = m_pLeaderboardLabel->GetRelativePos();
      m_pLeaderboardValue->SetRelativePos(label.x, label.y + down);
    }
  }
  const LeaderboardRankEntry* entry = statistics->FindEntry(board->onlineId);
  m_pBestLabel->SetText("&BEST_POSITION&");
  m_pBestDateLabel->SetText("&BEST_RESULT_DATE&");
  m_pCurrentLabel->SetText("&CURRENT_RESULT&");
  // A missing entry or a negative rank means no result. The test covers both ranks together, so if
  // either is missing all three values show the no-results text.
  const bool known = entry && entry->bestRank >= 0 && entry->lastRank >= 0;
  // Callers must build the shown text under the same test, because entry may be null when known is
  // false.
  auto set = [&](IUIText* text, const std::wstring& shown) {
    if (!text) return;
    if (known) {
      text->SetTextExplicit(shown.c_str());
    } else {
      text->SetText("&NO_RESULTS&");
    }
  };
  set(m_pBestValue, known ? std::to_wstring(entry->bestRank) : L"");
  set(m_pBestDateValue, known ? KelvoLeaderboardDateText(entry->bestDate) : L"");
  set(m_pCurrentValue, known ? std::to_wstring(entry->lastRank) : L"");
  // The current position is shown without a date, so that label and its value are emptied.
  m_pCurrentDateLabel->SetTextExplicit(L"");
  if (m_pCurrentDateValue) m_pCurrentDateValue->SetTextExplicit(L"");
}

void KelvoLeaderboardMyBest::ShowReadTimeout() {
  // A time-out that arrives while the screen is hidden or in transition is dropped, not shown
  // later.
  if (IsInTransition() || !IsActuallyVisible()) return;
  ShowYesNoDialogExplicit(kDlgReadTimeout, MenuYesNoDialogInfo::kOneButton,
                          TranslateKeyWide("&MenuMplStatsLeaderboard_TimeoutMsg&"), L"", L"", L"", "", L"", false);
}
