/*
 * Lists the followed boards the installed content offers and fills in rank and movement once a
 * period button is pressed. The press stores the period, rebuilds the rows with titles only and
 * queues ReadStat for the end of the frame. From there the reading is a chain: ReadStat asks for
 * one board and notes its name in m_CurrentLeaderboard, FillLeaderbordsChangesList dresses the
 * matching row, clears the name, advances m_nReadIndex and queues ReadStat again. The chain ends
 * when the index passes the followed boards. Show also starts a one-second poll that can deliver
 * an answer in place of the statistics callback.
 */
#include "race/Menus/Leaderboards/KelvoLeaderboardRLCMenu.h"

#include <cstdlib>
#include <string_view>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "platform/engine/core/rtti.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/Leaderboards/KelvoLeaderboardMyBest.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/Online/LeaderboardStatistics.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Race/KelvoListBoxTree.h"
#include "ui/Widgets/Race/UIButtonListBoxKelvo.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<KelvoLeaderboardRLCMenu> KelvoLeaderboardRLCMenu::s_RTTI("KelvoLeaderboardRLCMenu",
                                                                         KelvoLeaderboardRLCMenu::kClassId,
                                                                         &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

// The address of this object is the handle of the poll: Show starts it and both HideScreen and
// WaitingUpdate stop it through the same one.
const CRTTIVoidMethod g_KelvoLeaderboardRLCWaitingMethod(
    &KelvoLeaderboardRLCMenu::s_RTTI, "WaitingUpdate",
    &ScriptMethod<KelvoLeaderboardRLCMenu, &KelvoLeaderboardRLCMenu::WaitingUpdate>);
const CRTTIVoidMethod g_KelvoLeaderboardRLCReadStatMethod(
    &KelvoLeaderboardRLCMenu::s_RTTI, "ReadStat",
    &ScriptMethod<KelvoLeaderboardRLCMenu, &KelvoLeaderboardRLCMenu::ReadStat>);

namespace {

// The fallback of 1280 lies above both screen limits in FitHeaderText, so without an engine only
// the text's own width decides the scale.
int KelvoRlcScreenWidth() { return g_pGame ? g_pGame->GetScreenWidth() : 1280; }

bool KelvoRlcOffered(const Leaderboard& board) {
  const unsigned int installed = g_pKelvoGame ? g_pKelvoGame->GetInstalledContentMask() : 0u;
  return KelvoListBoxTree::IsContentAvailable(board.content, installed);
}

// A row dressed as a recent-changes line, or the title as plain text on a
// row that cannot show one.
void KelvoRlcDressRow(UIButton* item, int index, const LeadRLCInfo& info, const char* function) {
  if (!item) {
    CrashLog("Add leaderboards button error :/\n");
    return;
  }
  auto* row = dynamic_cast<UIButtonListBoxKelvo*>(item);
  if (!row) {
    CrashLog("[%s] but_lead_rlc doesn't work :(  \n", function);
    item->SetTextExplicit(info.name.c_str());
    return;
  }
  row->m_SpecialIconType = UIButtonListBoxKelvo::kLeadRLCButton;
  // Rows 0, 2, 4 and so on get the white background, so index has to be the row's place in the
  // list for the stripes to alternate.
  row->SetWhiteBackgroundVisible(index % 2 == 0);
  row->RefreshContent();
  row->SetLeadRLCInfo(info);
}

}  // namespace

KelvoLeaderboardRLCMenu::~KelvoLeaderboardRLCMenu() {
  // RequestChangesRead was handed this screen as the receiver of its answer, so the statistics
  // must drop the pointer before the object goes.
  if (LeaderboardStatistics* statistics = KelvoLeaderboardStatistics()) statistics->ForgetScreen(this);
}

void KelvoLeaderboardRLCMenu::OnInit() {
  // An element that is missing or of another type comes out as null, which is why the later uses
  // of these pointers check them first.
  auto text = [this](const char* name) { return dynamic_cast<IUIText*>(FindElement(name, true)); };
  m_pList = dynamic_cast<KelvoListBox*>(FindElement("L_LeaderboardsChanges", true));
  m_pOwnBackButton = dynamic_cast<UIButton*>(FindElement("B_Back", true));
  m_pLoadingText = text("ID_Text_Loading");
  m_pHeadLeaderboard = text("T_HeadLeaderboard");
  m_pHeadPosition = text("T_HeadPosition");
  m_pHeadChange = text("T_HeadChange");
  if (m_pList) {
    m_pList->ClearItems();
    m_pList->SetListMode(1);
    m_pList->FitCapacityToTemplate("LeaderboardButton");
    m_pList->ShowScrollBar(true);
  }
  UIMainMenuScreen::OnInit();
}

void KelvoLeaderboardRLCMenu::Show(void* data) {
  UIMainMenuScreen::Show(data);
  // The list stays empty after this until a period is picked; until then a poll tick has nothing
  // to fill.
  m_bChangesRequested = false;
  CallMethodEvery(&g_KelvoLeaderboardRLCWaitingMethod, kPollSeconds, kPollSeconds);
  if (m_pLoadingText) m_pLoadingText->Hide();
  FitHeaderText(m_pHeadLeaderboard, TranslateKeyWide("&LEADERBOARDS&") + L":");
  FitHeaderText(m_pHeadPosition, TranslateKeyWide("&POSITION&"));
  FitHeaderText(m_pHeadChange, TranslateKeyWide("&KelvoLeaderboardsMenu_RecentChanges&") + L":");
}

void KelvoLeaderboardRLCMenu::FitHeaderText(IUIText* text, const std::wstring& shown) {
  if (!text) return;
  text->SetScaleToResolution(false);
  // Back to full size before measuring, as an earlier Show may have left the header shrunk.
  text->SetScale(vec3(1.0f, 1.0f, 1.0f));
  text->SetTextExplicit(shown.c_str());
  float width = 0.0f, height = 0.0f;
  text->GetTextExtent(width, height);
  const float element = text->GetWidth();
  const int screen = KelvoRlcScreenWidth();
  // The first match wins, from the strongest shrink down. For an element 200 wide, a text of 300
  // gets 0.55, 240 gets 0.75, 190 gets 0.9 and 150 stays at 1. A screen narrower than 805 caps the
  // scale at 0.75 and one narrower than 1025 at 0.9, even for short texts. 0.55 is the last step
  // however wide the text is.
  const float scale = width > 1.4f * element                     ? 0.55f
                      : width > 1.15f * element || screen < 805  ? 0.75f
                      : width > 0.9f * element || screen < 1025  ? 0.9f
                                                                 : 1.0f;
  text->SetScale(vec3(scale, scale, 1.0f));
}

void KelvoLeaderboardRLCMenu::OnHide() {
  if (m_pList) {
    m_pList->RemoveAllItems();
    m_pList->ClearItems();
  }
  SetShowFlag(false);
  UIMainMenuScreen::OnHide();
}

void KelvoLeaderboardRLCMenu::HideScreen(bool immediate) {
  DisableCallMethod(&g_KelvoLeaderboardRLCWaitingMethod);
  UIMainMenuScreen::HideScreen(immediate);
  SaveSettings();
}

void KelvoLeaderboardRLCMenu::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  // Closing the timeout message takes the same path as the screen's own back button.
  if (typeCode == kDlgReadTimeout) OnButtonPressed(m_pOwnBackButton, -1);
}

void KelvoLeaderboardRLCMenu::OnButtonPressed(UIButton* button, int parameter) {
  // The framework goes back only by "ID_BACK"; this screen's button is "B_Back".
  if (button && button == m_pOwnBackButton) {
    OnBack();
    return;
  }
  const char* id = button ? button->GetId() : "";
  // The ids are compared letter for letter, so the spelling here has to stay equal to the
  // layout's. A null button gives an empty id and so no period.
  const int period = std::string_view(id) == "ID_LAST_WEEK"     ? kPeriodWeek
                     : std::string_view(id) == "ID_LAST_MOUNTH" ? kPeriodMonth
                                                                : 0;
  if (period != 0) {
    // Stored before the reading starts, because FillLeaderbordsChangesList picks the start rank by
    // it when each answer arrives.
    m_nPeriod = period;
    InitLeaderbordsChangesList();
    m_bChangesRequested = true;
  }
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

void KelvoLeaderboardRLCMenu::InitLeaderbordsChangesList() {
  const LeaderboardStatistics* statistics = KelvoFollowingLeaderboardStatistics();
  if (!statistics || !m_pList) return;
  // At 66 rows the list is still rebuilt; from 67 on its rows stay, along with the board data they
  // were added with, and are only dressed again by position.
  const bool reuse = m_pList->GetCount() > kMostRowsRebuilt;
  if (!reuse) m_pList->ClearItems();
  int counter = 0;
  for (Leaderboard* board : statistics->GetFollowed()) {
    if (!board || !KelvoRlcOffered(*board)) continue;
    UIButton* item = reuse ? m_pList->GetItem(counter) : m_pList->AddTextItem(L"", board, kRowTemplate);
    const int index = reuse || !item ? counter : m_pList->IndexOfItem(item);
    LeadRLCInfo info;
    info.name = Leaderboard::GetTitle(*board);
    KelvoRlcDressRow(item, index, info, "KelvoLeaderboardRLCMenu::InitLeaderbordsChangesList");
    // Counts offered boards only, while m_nReadIndex walks all followed ones. If the first of
    // three followed boards is not offered, the rows are 0 and 1 but the reads run 0, 1, 2.
    ++counter;
  }
  m_nReadIndex = 0;
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_KelvoLeaderboardRLCReadStatMethod));
}

void KelvoLeaderboardRLCMenu::ReadStat() {
  LeaderboardStatistics* statistics = KelvoLeaderboardStatistics();
  if (!statistics || m_nReadIndex < 0) return;
  const auto& followed = statistics->GetFollowed();
  // Running past the last board is the normal end of the chain; a null entry ends it too.
  if (m_nReadIndex >= static_cast<int>(followed.size()) || !followed[m_nReadIndex]) return;
  const Leaderboard* board = followed[m_nReadIndex];
  // Noted before the request goes out, since an answer that finds no name here is ignored.
  m_CurrentLeaderboard = board->name;
  statistics->RequestChangesRead(board->onlineId, this);
}

void KelvoLeaderboardRLCMenu::FillLeaderbordsChangesList() {
  const LeaderboardStatistics* statistics = KelvoLeaderboardStatistics();
  // The poll and the read's own answer may both come for one board: the
  // second finds it done and moves the reading on no further.
  if (!statistics || m_CurrentLeaderboard.empty()) return;
  if (const Leaderboard* board = Leaderboard::FindByName(m_CurrentLeaderboard); board && m_pList) {
    for (int i = 0; i < m_pList->GetCount(); ++i) {
      const auto* data = dynamic_cast<const Leaderboard*>(m_pList->GetItemData(i));
      // The row is found by the board's id and not by m_nReadIndex, as the two count differently.
      // A board without a row is passed over, and the reading still moves on below.
      if (!data || data->onlineId != board->onlineId) continue;
      LeadRLCInfo info;
      info.name = Leaderboard::GetTitle(*board);
      info.position = 0;
      if (const LeaderboardRankEntry* entry = statistics->FindEntry(board->onlineId)) {
        info.position = entry->lastRank;
        const int start = m_nPeriod == kPeriodWeek    ? entry->weekStartRank
                          : m_nPeriod == kPeriodMonth ? entry->monthStartRank
                                                      : -1;
        // Only the size of the move is kept: from 12 to 7 and from 7 to 12 both give 5. A negative
        // start rank gives 0.
        info.change = start < 0 ? 0 : std::abs(entry->lastRank - start);
      }
      KelvoRlcDressRow(m_pList->GetItem(i), i, info, "KelvoLeaderboardRLCMenu::FillLeaderbordsChangesList");
      break;
    }
  }
  m_CurrentLeaderboard.clear();
  ++m_nReadIndex;
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_KelvoLeaderboardRLCReadStatMethod));
}

void KelvoLeaderboardRLCMenu::WaitingUpdate() {
  const LeaderboardStatistics* statistics = KelvoLeaderboardStatistics();
  // While a read is out the poll keeps ticking. The first tick that finds none pending is the last
  // until the next Show; later answers come through OnRankRead.
  if (!statistics || statistics->IsReadPending()) return;
  if (m_bChangesRequested) FillLeaderbordsChangesList();
  DisableCallMethod(&g_KelvoLeaderboardRLCWaitingMethod);
}

void KelvoLeaderboardRLCMenu::ShowReadTimeout() {
  // No dialog opens over a screen that is hidden or still moving in or out.
  if (IsInTransition() || !IsActuallyVisible()) return;
  ShowYesNoDialogExplicit(kDlgReadTimeout, MenuYesNoDialogInfo::kOneButton,
                          TranslateKeyWide("&MenuMplStatsLeaderboard_TimeoutMsg&"), L"", L"", L"", "", L"", false);
}
