/*
 * Plays the end of a network level as timed pages: the result, the progress lines, the reward and
 * at last the score table inherited from MenuBattleResults. Show fills the texts and arms the
 * first delayed call; from then on SwitchToNextMode and SetPage pass control to each other through
 * timers until the table is up. The progress page runs a second timer chain of its own to bring
 * its lines in one by one. m_Page is the state they share, and HideScreen cancels all the pending
 * calls.
 */
#include "games/RoriRUR/Game/Network/Menus/MenuNetLevelSummary.h"

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Network/Framework/NetCompetitor.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeTeam.h"
#include "games/RoriRUR/Game/Network/Menus/NetMenuElements.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_timeline.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuNetLevelSummary> MenuNetLevelSummary::s_RTTI("MenuNetLevelSummary", MenuNetLevelSummary::kClassId,
                                                                 &NoRTTIFields, &MenuBattleResults::s_RTTI);
// Delayed calls are armed and cancelled through these method objects, so CallMethodIn and
// DisableCallMethod must be given the same one.
const CRTTIVoidMethod g_MenuNetLevelSummarySwitchToNextModeMethod(
    &MenuNetLevelSummary::s_RTTI, "SwitchToNextMode",
    &ScriptMethod<MenuNetLevelSummary, &MenuNetLevelSummary::SwitchToNextMode>);
const CRTTIVoidMethod g_MenuNetLevelSummaryHideSummaryProgressInfoMethod(
    &MenuNetLevelSummary::s_RTTI, "HideSummaryProgressInfo",
    &ScriptMethod<MenuNetLevelSummary, &MenuNetLevelSummary::HideSummaryProgressInfo>);
const CRTTIVoidMethod g_MenuNetLevelSummarySwitchSummaryProgressInfoMethod(
    &MenuNetLevelSummary::s_RTTI, "SwitchSummaryProgressInfo",
    &ScriptMethod<MenuNetLevelSummary, &MenuNetLevelSummary::SwitchSummaryProgressInfo>);
const CRTTIVoidMethod g_MenuNetLevelSummaryOnQuitGameMethod(
    &MenuNetLevelSummary::s_RTTI, "OnQuitGame", &ScriptMethod<MenuNetLevelSummary, &MenuNetLevelSummary::OnQuitGame>);

namespace {

// Takes four columns, so callers pass four strings even for an empty row.
constexpr const wchar_t* kPlayerRow =
    L"<table width=\"100%\"><tr><td width=\"10%\">%s</td><td width=\"50%\">%s</td><td width=\"20%\">%s</td><td "
    L"width=\"20%\">%s</td></tr></table>";
constexpr const wchar_t* kWinnerHighlight = L"<font color=\"yellow\">%s</font>";
constexpr const char* kLineSound = "Mission_Objective";
constexpr const char* kRewardSound = "reward.wav";
// The four pages, then the whole show.
constexpr float kPageTimes[] = {6.0f, 9.0f, 6.0f, 6.0f, 30.0f};
// Turns the frame distance between two named timeline frames into seconds.
constexpr double kFramesPerSecond = 60.0;

std::wstring SummaryText(const char* key) { return TranslateKeyWide(key); }

}  // namespace

float MenuNetLevelSummary::GetPageTime(int page) {
  // A page outside the range gets -1 instead of a lookup in the table.
  return page >= kPageResults && page <= kPageTotal ? kPageTimes[page] : -1.0f;
}

void MenuNetLevelSummary::OnInit() {
  MenuBattleResults::OnInit();
  m_SummaryResults = FindElement("G_SummaryResults", true);
  m_TeamGroup = net_menus::Find<IUIElement>(m_SummaryResults, "G_Team");
  m_TopPlayers = net_menus::Find<IUIElement>(m_SummaryResults, "G_Individual");
  // Index 0 is blue and 1 is red; FillTeamResults relies on this order when it writes points and
  // times.
  const char* sides[] = {"G_Blue", "G_Red"};
  for (size_t i = 0; i < 2; ++i) {
    IUIElement* side = net_menus::Find<IUIElement>(m_TeamGroup, sides[i]);
    m_Points[i] = net_menus::Find<IUIHtml>(side, "H_Points");
    m_Times[i] = net_menus::Find<IUIHtml>(side, "H_Time");
  }
  m_TeamInfo = net_menus::Find<IUIHtml>(m_TeamGroup, "H_Info");
  for (size_t i = 0; i < 3; ++i) {
    m_PlayerRows[i] = net_menus::Find<IUIHtml>(m_TopPlayers, ("H_Player" + std::to_string(i + 1)).c_str());
  }
  m_Progress = FindElement("G_SummaryPlayerProgress", true);
  // There is a separate group for two, three and four lines, kept at index n - 2: G_Info3 with
  // H_Info1 to H_Info3 lands in m_ProgressGroups[1].
  for (size_t n = 2; n <= 4; ++n) {
    IUIElement* group = net_menus::Find<IUIElement>(m_Progress, ("G_Info" + std::to_string(n)).c_str());
    for (size_t line = 1; line <= n; ++line) {
      auto* html = net_menus::Find<IUIHtml>(group, ("H_Info" + std::to_string(line)).c_str());
      // A line that was not found is stored as null too, so that positions in the group still
      // match those in m_ProgressLines. The flat list takes only the lines that exist.
      m_ProgressGroups[n - 2].push_back(html);
      if (html) m_AllProgressLines.push_back(html);
    }
  }
  m_Reward = FindElement("G_SummaryReward", true);
  m_RewardInfo = net_menus::Find<IUIHtml>(m_Reward, "H_Info");
  m_ResultsGroup = FindElement("G_Results", true);
}

void MenuNetLevelSummary::Show(void* data) {
  MenuBattleResults::Show(data);
  FillResults();
  ClearProgressLines();
  // Has to be done before the reward page comes round, because SetPage skips that page when the
  // text is empty.
  FillRewards();
  m_Page = kPageResults;
  SetShown(m_SummaryResults, true);
  SetShown(m_Progress, false);
  SetShown(m_Reward, false);
  SetShown(m_ResultsGroup, false);
  CallMethodIn(&g_MenuNetLevelSummarySwitchToNextModeMethod, GetPageTime(kPageResults));
}

void MenuNetLevelSummary::HideScreen(bool immediate) {
  MenuBattleResults::HideScreen(immediate);
  if (HasModalDialog()) CloseAllYesNoDialogs(true);
  // A call left pending would go on turning pages or playing line sounds after the screen has
  // closed.
  DisableCallMethod(&g_MenuNetLevelSummarySwitchToNextModeMethod);
  DisableCallMethod(&g_MenuNetLevelSummarySwitchSummaryProgressInfoMethod);
  DisableCallMethod(&g_MenuNetLevelSummaryHideSummaryProgressInfoMethod);
}

void MenuNetLevelSummary::SwitchToNextMode() {
  // The table is the last page: no timer is armed for it, and a further call changes nothing.
  if (m_Page < kPageTable) SetPage(m_Page + 1);
}

void MenuNetLevelSummary::SetPage(int page) {
  // Set before the reward check, since SwitchToNextMode counts on from m_Page. With the old value
  // still there, skipping an empty reward page would lead back to the same page without end.
  m_Page = page;
  if (page == kPageReward && m_RewardText.empty()) {
    SwitchToNextMode();
    return;
  }
  SetShown(m_SummaryResults, page == kPageResults);
  ShowProgressPage(page == kPageProgress);
  ShowRewardPage(page == kPageReward);
  SetShown(m_ResultsGroup, page == kPageTable);
  if (page >= kPageResults && page < kPageTable) {
    // Each page before the table arms the call that ends it, so the chain goes on only as long as
    // SetPage gets this far.
    CallMethodIn(&g_MenuNetLevelSummarySwitchToNextModeMethod, GetPageTime(page));
  }
}

void MenuNetLevelSummary::OnButtonPressed(UIButton* button, int parameter) {
  MenuBattleResults::OnButtonPressed(button, parameter);
  if (button && std::string(button->GetName()) == "B_QuitGame" && g_pGame) {
    // The quit dialog comes up in two steps, each put off to a frame end: first OnQuitGame, then
    // the ShowQuitGameDialog method it finds by name.
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuNetLevelSummaryOnQuitGameMethod));
  }
}

void MenuNetLevelSummary::OnQuitGame() {
  const CRTTIVoidMethod* dialog = FindMethod("ShowQuitGameDialog");
  if (g_pGame && dialog) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, dialog));
}

void MenuNetLevelSummary::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  MenuBattleResults::OnYesNoDialogNo(typeCode, dialog);
  // Declining the resolution dialog puts the previous resolution back.
  if (typeCode == kResolutionDialog) RevertResolutionChange();
}

// ---- the first page ---------------------------------------------------------------------------

void MenuNetLevelSummary::FillResults() {
  SetShown(m_TeamGroup, IsTeamLayout());
  SetShown(m_TopPlayers, !IsTeamLayout());
  if (IsTeamLayout()) {
    FillTeamResults();
  } else {
    FillIndividualResults();
  }
}

void MenuNetLevelSummary::FillIndividualResults() {
  GatherPlayers();
  for (size_t row = 0; row < 3; ++row) {
    // Takes the first three players in the order GatherPlayers leaves them. With only two players
    // the third row is written blank, which also clears what an earlier show left there.
    const INetPlayer* player = row < m_AllPlayers.size() ? m_AllPlayers[row] : nullptr;
    const std::vector<std::wstring> columns =
        player ? std::vector<std::wstring>{std::to_wstring(row + 1) + L".", player->GetNick(), L" ", L" "}
               : std::vector<std::wstring>{L" ", L" ", L" ", L" "};
    net_menus::SetHtmlSource(m_PlayerRows[row], FillTextPlaceholders(kPlayerRow, columns));
  }
}

void MenuNetLevelSummary::FillTeamResults() {
  const auto* mode = dynamic_cast<const GameModeTeam*>(CurrentGameMode());
  if (!mode) return;
  int rounds[2] = {0, 0};
  float times[2] = {0.0f, 0.0f};
  // Fills the rounds and times of both sides, blue first, and gives null for a draw.
  const NetTeam* winner = mode->GetWinningTeam(rounds[0], rounds[1], times[0], times[1]);
  for (size_t side = 0; side < 2; ++side) {
    // Team ids start at 1, so side 0 is compared with team 1 and side 1 with team 2.
    const bool won = winner && winner->GetTeamId() == static_cast<int>(side) + 1;
    std::wstring points = std::to_wstring(rounds[side]);
    std::wstring time =
        times[side] <= 0.0f ? std::wstring() : std::wstring(FormatTimeInfo(static_cast<unsigned>(times[side]), 2).c_str());
    if (won) {
      points = FillTextPlaceholders(kWinnerHighlight, {points});
      if (!time.empty()) time = FillTextPlaceholders(kWinnerHighlight, {time});
    }
    net_menus::SetHtmlSource(m_Points[side], points);
    net_menus::SetHtmlSource(m_Times[side], time);
  }
  const std::wstring info =
      winner ? FillTextPlaceholders(SummaryText("&MenuNetLevelSummary_TeamXPrevail&"),
                                    {ScriptAnsiToWide(winner->GetDebugName().c_str())})
             : SummaryText("&MenuNetLevelSummary_Draw&");
  net_menus::SetHtmlSource(m_TeamInfo, info);
}

// ---- progress and rewards -----------------------------------------------------------------------

void MenuNetLevelSummary::ShowProgressPage(bool on) {
  if (!on) {
    // Only the lines are hidden here; the group around them stays shown until the next Show.
    HideSummaryProgressInfo();
    return;
  }
  SetShown(m_Progress, true);
  if (m_ProgressLines.empty()) return;
  m_ProgressIndex = -1;
  // Shares the page's time evenly among the lines: three lines on a page of 9 seconds come 3
  // seconds apart.
  m_ProgressInterval = GetPageTime(kPageProgress) / static_cast<float>(m_ProgressLines.size());
  SwitchSummaryProgressInfo();
}

void MenuNetLevelSummary::SwitchSummaryProgressInfo() {
  ++m_ProgressIndex;
  const size_t count = m_ProgressLines.size();
  // Only two, three or four lines have a group to go in; with any other count the chain stops
  // here.
  if (count < 2 || count > 4) return;
  const std::vector<IUIHtml*>& lines = m_ProgressGroups[count - 2];
  const size_t index = static_cast<size_t>(m_ProgressIndex);
  if (index < lines.size() && index < count && lines[index]) {
    net_menus::SetHtmlSource(lines[index], m_ProgressLines[index]);
    ShowElement(lines[index], true);
    PlaySound2D(kLineSound, false, 1.0f, 0.0f, 0.0f, 0);
  }
  if (index + 1 < count) {
    CallMethodIn(&g_MenuNetLevelSummarySwitchSummaryProgressInfoMethod, m_ProgressInterval);
    return;
  }
  // After the last line the whole set is hidden early enough for the hide animation to end with
  // the page. With an interval of 3 seconds and 30 frames from "Hide" to "HideEnd", the call comes
  // after 2.5 seconds. Without a measurable animation it waits the full interval.
  double hideTime = 0.0;
  if (index < lines.size() && lines[index]) {
    const double between =
        lines[index]->GetTimeBetweenNamedFrames(engine::ui::GetNFIdByName("Hide"), engine::ui::GetNFIdByName("HideEnd"));
    if (between > 0.0) hideTime = between / kFramesPerSecond;
  }
  CallMethodIn(&g_MenuNetLevelSummaryHideSummaryProgressInfoMethod,
               static_cast<float>(m_ProgressInterval - hideTime));
}

void MenuNetLevelSummary::HideSummaryProgressInfo() {
  for (IUIHtml* line : m_AllProgressLines) ShowElement(line, false);
}

void MenuNetLevelSummary::ShowElement(IUIElement* element, bool show) {
  if (!element) return;
  const int frame = engine::ui::GetNFIdByName(show ? "Show" : "Hide");
  // Prefers the element's own show or hide animation. If the frame name is unknown or the jump
  // reports a negative result, plain visibility is switched instead.
  if (frame >= 0 && element->JumpToNamedFrame(frame, 0.0) >= 0.0) return;
  element->SetVisible(show);
}

void MenuNetLevelSummary::ShowRewardPage(bool on) {
  SetShown(m_Reward, on);
  if (!on) return;
  net_menus::SetHtmlSource(m_RewardInfo, m_RewardText);
  ShowElement(m_RewardInfo, true);
  PlaySound2D(kRewardSound, false, 1.0f, 0.0f, 0.0f, 0);
}

// The profile keeps no list of the network rewards a level earned: only the
// golden and silver rewards the derived summaries set make a reward page.
void MenuNetLevelSummary::FillRewards() {
  // Cleared first so that a reward from an earlier show cannot linger. Gold is tested before
  // silver, so with both flags set only the golden text appears.
  m_RewardText.clear();
  if (m_GoldenReward) {
    m_RewardText = SummaryText("&MenuNetLevelSummary_GoldenReward&");
  } else if (m_SilverReward) {
    m_RewardText = SummaryText("&MenuNetLevelSummary_SilverReward&");
  }
}

std::string MenuNetLevelSummary::GetDebugStateText() const {
  // Large enough for any 32-bit page number: 6 characters of label, at most 11 for the number and
  // the terminator make 18.
  char line[32];
  std::snprintf(line, sizeof line, " page=%d", m_Page);
  return MenuBattleResults::GetDebugStateText() + line;
}
