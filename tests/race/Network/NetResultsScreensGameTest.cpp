// A hosted FrontierArena's team game: the side the team screen's keys pick
// reaches the match's rules, which check it; the results table lists the
// players by side; the level summary turns its pages; the hold screens'
// respawn line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Network/Framework/NetCompetitor.h"
#include "games/RoriRUR/Game/Network/Framework/PawnArmedNet.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeTeam.h"
#include "games/RoriRUR/Game/Network/Menus/MenuNetResultsScreens.h"
#include "games/RoriRUR/Game/Network/Menus/MenuNetSelectTeam.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/ui/ui_classes.h"
#include "tests/race/Network/HostedArenaFixture.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Text/UINetHtmlResult.h"

namespace net_results_screens_test {
namespace {

// Runs a hosted arena and checks what its team match and result screens hold. Every test first
// calls HostArenaAndWaitForTheChoice, which brings up the team choice with the host already on
// blue. The side then changes either through the keys or through a direct TakeTeamChoice on the
// game mode. Screens are opened by the ids the mode gives out, and read back through their entry
// lists, their list boxes or the HTML source of named elements. A choice is one number: the side
// times sixteen plus the class, so 0x2C is side 2, class 12.
constexpr int kEnter = 28, kUp = 200, kRight = 205;

// Each wide character is cut down to one char, so this suits plain ASCII text only; other letters
// would come out mangled and fail to match.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// What a row of a results list reads: its name, score and wallet cells.
std::string RowName(UIListBox* list, int row) {
  IUIElement* item = list ? list->GetItem(row) : nullptr;
  const auto* html = item ? dynamic_cast<const UINetHtmlResult*>(item->FindElement("H_Info", true)) : nullptr;
  if (!html || html->m_TextElementIds.empty()) return "<none>";
  // Only the first text element is looked up, which is the cell the tests compare with player
  // names.
  const IUIHtml::SCell* cell = html->FindCell(html->m_TextElementIds[0]);
  return cell ? cell->value : "<none>";
}

class NetResultsScreensGameTest : public hosted_arena_test::HostedArenaFixture {
 protected:
  // These three look their object up anew on each call and give null when it is absent or of
  // another type, so tests assert them before use.
  BrimelModuleNet* Module() const { return dynamic_cast<BrimelModuleNet*>(g_BrimelGameState.activeGameModule); }
  NetPlayer* Host() const { return dynamic_cast<NetPlayer*>(session::GetLocalPlayer()); }
  GameModeTeam* Mode() const { return dynamic_cast<GameModeTeam*>(CurrentGameMode()); }

  template <class T>
  T* ShowModeScreen(int id) {
    // A mode without such a screen gives a negative id. Null comes back without a recorded failure
    // here, so the caller has to assert the result.
    if (id < 0 || !Module()) return nullptr;
    Module()->ShowInGameScreen(id);
    // The team screen plays its exit first.
    const bool shown = ui_->RunUntil([this, id] { return Menu()->IsUIScreenVisible(id); }, 120);
    // An ASSERT cannot stand in a function that returns a value, so the failure is recorded here
    // and the null return lets the caller stop.
    EXPECT_TRUE(shown) << "screen " << id << " never showed";
    ui_->Tick(10);
    return shown ? dynamic_cast<T*>(Menu()->GetMenuScreen(id, false)) : nullptr;
  }
};

TEST_F(NetResultsScreensGameTest, TheTeamButtonsKeysTakeTheRedSideAndTheMatchsRulesTakeIt) {
  MenuNetSelectTeam* screen = HostArenaAndWaitForTheChoice();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Host() && Mode());
  // The first show takes the blue side and sends it.
  EXPECT_EQ(Host()->GetChosenTeam(), MenuNetSelectTeam::kBlue);
  // GetTeamById takes the side's number, while the player's GetTeamId is compared with the team
  // object's own GetID. Keep the two kinds of id apart.
  EXPECT_EQ(Host()->GetTeamId(), Mode()->GetTeamById(MenuNetSelectTeam::kBlue)->GetID());

  // Up from the first class reaches the blue button, Right the red one,
  // Enter presses it.
  for (int key : {kUp, kRight, kEnter}) ui_->Key(key);
  ui_->Tick(5);
  EXPECT_EQ(screen->GetSelectedTeam(), MenuNetSelectTeam::kRed);
  EXPECT_EQ(Host()->GetChosenTeam(), MenuNetSelectTeam::kRed);
  EXPECT_EQ(Host()->GetChosenClass(), 0);
  NetTeam* red = Mode()->GetTeamById(MenuNetSelectTeam::kRed);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(Host()->GetTeamId(), red->GetID());
  // The host is the only player, so a count of one shows he was entered on red exactly once.
  EXPECT_EQ(red->GetMemberCount(), 1);
}

// The host plays too: the side his keys took puts his pawn at its base once
// the round runs, and his score is what the score table's row reads.
TEST_F(NetResultsScreensGameTest, TheHostsKeysPutHisPawnAtABaseOfHisSideAndTheTableReadsHisScore) {
  ASSERT_NE(HostArenaAndWaitForTheChoice(), nullptr);
  ASSERT_TRUE(Host() && Mode());
  // The host alone is enough to start a round.
  Mode()->m_PlayersToStart = 1;
  for (int key : {kUp, kRight, kEnter}) ui_->Key(key);
  // The wait's result is dropped on purpose: the pawn assertion below fails on a timeout and also
  // prints the state the mode is stuck in.
  ui_->RunUntil([this] { return Mode()->IsRoundInProgress() && Mode()->FindPlayerPawn(Host()); }, 60 * 10);
  auto* pawn = dynamic_cast<PawnArmedNet*>(Mode()->FindPlayerPawn(Host()));
  ASSERT_NE(pawn, nullptr) << "the host never spawned; the game stands in state " << Mode()->m_State;
  // 0x20 is side 2, class 0, the same packing as the choice the keys made.
  EXPECT_EQ(pawn->GetClassId(), 0x20);
  const IGSObject* point = pawn->GetSpawnPoint();
  ASSERT_NE(point, nullptr);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test; a name with RedBase further in gives npos.
  EXPECT_EQ(std::string(point->GetName()).rfind("RedBase", 0), 0u) << point->GetName();
  // The spawn point's name alone would not show that the pawn was really placed there, so its
  // position is checked as well.
  EXPECT_GT(pawn->GetWorldPosition().z, 11000.0f) << "at the saloon's end of the street";

  // The score has to be added before the screen opens. The expected "3" also relies on the host
  // starting from zero.
  Host()->AddScore(3);
  auto* results = ShowModeScreen<MenuNetRoundResults>(Mode()->GetResultsScreenId());
  ASSERT_NE(results, nullptr);
  ASSERT_EQ(results->GetRedEntries().size(), 1u);
  EXPECT_EQ(Narrow(results->GetRedEntries()[0].value1), "3");
}

TEST_F(NetResultsScreensGameTest, TheMatchsRulesRefuseASideOrClassTheGameHasNot) {
  ASSERT_NE(HostArenaAndWaitForTheChoice(), nullptr);
  ASSERT_TRUE(Host() && Mode());
  // A valid choice goes in first, so that each refusal below has a known value to leave untouched.
  ASSERT_TRUE(Mode()->TakeTeamChoice(Host(), 0x2C)) << "the red side's last class";
  struct Case {
    int packed;
    const char* what;
  };
  // Classes run from 0 to 12 and sides are 1 or 2. 0x2D is side 2 with class 13, one past the
  // last; 0x00 has a valid class but side 0.
  for (const Case& c : {Case{0x00, "no side"}, Case{0x2D, "class 13"}, Case{0x1F, "class 15"},
                        Case{0x30, "side 3"}, Case{0x40, "past the byte's bits"}, Case{-1, "negative"}}) {
    EXPECT_FALSE(Mode()->TakeTeamChoice(Host(), c.packed)) << c.what;
    EXPECT_EQ(Host()->GetTeamChoice(), 0x2C) << c.what << ": the player keeps the side it had";
  }
  // After six refusals a good choice is still taken: 0x15 splits into side 1, blue, and class 5.
  EXPECT_TRUE(Mode()->TakeTeamChoice(Host(), 0x15));
  EXPECT_EQ(Host()->GetChosenTeam(), MenuNetSelectTeam::kBlue);
  EXPECT_EQ(Host()->GetChosenClass(), 5);
}

TEST_F(NetResultsScreensGameTest, TheRoundResultsListThePlayersBySideWithTheirBlankAndOverflowRows) {
  ASSERT_NE(HostArenaAndWaitForTheChoice(), nullptr);
  ASSERT_TRUE(Host() && Mode());
  // 0x20 moves the host from the default blue to red, which is why the blue entries below must be
  // empty.
  ASSERT_TRUE(Mode()->TakeTeamChoice(Host(), 0x20));
  auto* results = ShowModeScreen<MenuNetRoundResults>(Mode()->GetResultsScreenId());
  ASSERT_NE(results, nullptr) << "the team game's score table is the round results";
  ASSERT_TRUE(results->IsTeamLayout());
  ASSERT_EQ(results->GetRedEntries().size(), 1u);
  EXPECT_TRUE(results->GetBlueEntries().empty());
  const std::string nick = Narrow(Host()->GetNick());
  EXPECT_EQ(Narrow(results->GetRedEntries()[0].name), nick);
  EXPECT_TRUE(results->GetRedEntries()[0].selected) << "the only player's row is the chosen one";

  auto* red = dynamic_cast<UIListBox*>(ui_->Find("MenuBattleResults/G_Results/G_Red/G_Data/L_Players"));
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->GetCount(), MenuBattleResults::kMinRows);
  EXPECT_EQ(RowName(red, 0), nick);
  EXPECT_EQ(RowName(red, 1), " ") << "the rows past the players are blank";

  // Five players fill twelve rows; forty take thirty, and the last row in
  // sight says there are more.
  for (int players : {5, 40}) {
    std::vector<MenuBattleResults::Entry> entries(static_cast<size_t>(players));
    for (int i = 0; i < players; ++i) entries[static_cast<size_t>(i)].name = L"P" + std::to_wstring(i);
    // The same list box is filled in both passes, so filling has to replace the old rows: the
    // second pass expects 30, not 12 more than that. MarkOverflow comes after, as it changes a row
    // that must already exist.
    results->FillListBox(entries, red);
    results->MarkOverflow(red);
    const int rows = players == 5 ? 12 : 30;
    ASSERT_EQ(red->GetCount(), rows) << players;
    EXPECT_EQ(RowName(red, 4), "P4") << players;
    // Rows count from zero, so the last one in sight is the visible count less one. With five
    // players the row checked is 5, the first past P4, which must be blank.
    const int lastInSight = red->GetVisibleRowCount() - 1;
    EXPECT_EQ(RowName(red, players == 5 ? 5 : lastInSight), players == 5 ? " " : "...") << players;
  }
  // The row count is the number of players held between 12 and 30: 0 gives 12, 29 stays as it is,
  // and 31 gives 30.
  EXPECT_EQ(MenuBattleResults::RowCountFor(0), 12);
  EXPECT_EQ(MenuBattleResults::RowCountFor(29), 29);
  EXPECT_EQ(MenuBattleResults::RowCountFor(31), 30);
}

TEST_F(NetResultsScreensGameTest, TheChosenRowFallsBackWhenItsPlayerIsGoneOrItsListIsEmpty) {
  ASSERT_NE(HostArenaAndWaitForTheChoice(), nullptr);
  ASSERT_TRUE(Host() && Mode());
  auto* results = ShowModeScreen<MenuNetRoundResults>(Mode()->GetResultsScreenId());
  ASSERT_NE(results, nullptr);
  const int host = Host()->GetID();
  // The selection is held by reference and shared, so writing to it here changes what the next
  // UpdatePlayers works from.
  MenuBattleResults::Selection& selection = MenuBattleResults::SharedSelection();

  // The host plays blue: the red list chosen but empty gives way to blue.
  selection.locked = false;
  selection.list = 2;
  selection.row = 3;
  results->UpdatePlayers();
  EXPECT_EQ(selection.list, 1);
  EXPECT_EQ(selection.row, 0) << "the index is clamped to the list it moved to";
  EXPECT_EQ(selection.playerId, host);

  // Locked to a player who left: the clamped index chooses again.
  selection.locked = true;
  // An id far from the host's, the only player in the match, stands for someone no longer listed.
  // Row 7 is then clamped to 0, and the host is found there.
  selection.playerId = host + 100000;
  selection.row = 7;
  results->UpdatePlayers();
  EXPECT_EQ(selection.playerId, host);
  EXPECT_EQ(selection.row, 0);
}

TEST_F(NetResultsScreensGameTest, TheLevelSummaryTurnsItsPagesAndShowsItsProgressLines) {
  ASSERT_NE(HostArenaAndWaitForTheChoice(), nullptr);
  ASSERT_TRUE(Mode());
  auto* summary = ShowModeScreen<MenuNetLevelSummary>(Mode()->GetMatchEndScreenId());
  ASSERT_NE(summary, nullptr) << "a team match ends on the level summary";
  EXPECT_EQ(summary->GetPage(), MenuNetLevelSummary::kPageResults);
  const auto* info = dynamic_cast<const IUIHtml*>(ui_->Find("MenuNetLevelSummary/G_SummaryResults/G_Team/H_Info"));
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->GetSourceString().find("a draw"), std::string::npos) << "no rounds won either side";
  EXPECT_EQ(info->GetSourceString().find("yellow"), std::string::npos);

  // Two lines come 4.5 s apart in the group for two.
  summary->AddProgressLine(L"first line");
  summary->AddProgressLine(L"second line");
  summary->SetPage(MenuNetLevelSummary::kPageProgress);
  EXPECT_FLOAT_EQ(summary->GetProgressInterval(), 4.5f);
  const auto* first = dynamic_cast<const IUIHtml*>(ui_->Find("MenuNetLevelSummary/G_SummaryPlayerProgress/G_Info2/H_Info1"));
  const auto* second = dynamic_cast<const IUIHtml*>(ui_->Find("MenuNetLevelSummary/G_SummaryPlayerProgress/G_Info2/H_Info2"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetSourceString(), "first line");
  EXPECT_EQ(second->GetSourceString(), "");
  // Taking 60 ticks as a second, 280 ticks are about 4.67 s, just past the 4.5 s at which the
  // second line is due.
  ui_->Tick(4 * 60 + 40);
  ASSERT_TRUE(summary->IsVisible()) << "nothing else took the summary's place";
  EXPECT_EQ(second->GetSourceString(), "second line");

  // No reward: the table follows the progress page directly.
  ui_->Tick(5 * 60);
  EXPECT_EQ(summary->GetPage(), MenuNetLevelSummary::kPageTable);
  EXPECT_TRUE(ui_->Find("MenuNetLevelSummary/G_Results")->IsVisible());
  EXPECT_FALSE(ui_->Find("MenuNetLevelSummary/G_SummaryReward")->IsVisible());

  // Five lines have no group of their own: nothing shows.
  const auto* five = dynamic_cast<const IUIHtml*>(ui_->Find("MenuNetLevelSummary/G_SummaryPlayerProgress/G_Info4/H_Info1"));
  ASSERT_NE(five, nullptr);
  // Three more on top of the first two make five. The group for four is watched to see that it is
  // not filled in their place.
  for (int i = 0; i < 3; ++i) summary->AddProgressLine(L"more");
  summary->SetPage(MenuNetLevelSummary::kPageProgress);
  ui_->Tick(10 * 60);
  EXPECT_EQ(five->GetSourceString(), "");
  struct PageTime {
    int page;
    float seconds;
  };
  // Page numbers outside 0 to 4 give -1 rather than a time, on both ends of the range.
  for (const PageTime& c : {PageTime{0, 6.0f}, PageTime{1, 9.0f}, PageTime{2, 6.0f}, PageTime{3, 6.0f},
                            PageTime{4, 30.0f}, PageTime{5, -1.0f}, PageTime{-1, -1.0f}}) {
    EXPECT_FLOAT_EQ(MenuNetLevelSummary::GetPageTime(c.page), c.seconds) << c.page;
  }
}

TEST_F(NetResultsScreensGameTest, TheHoldScreensRespawnLineCountsTheWholeSecondsLeft) {
  ASSERT_NE(HostArenaAndWaitForTheChoice(), nullptr);
  struct Case {
    float seconds;
    std::wstring line;
  };
  // The line shows the whole seconds plus one, not a plain rounding up: 2.3 gives 3, but exactly
  // 1.0 gives 2. Zero or less gives an empty line. The two spaces before the "s" are part of the
  // match.
  for (const Case& c : {Case{2.3f, L"Back in 3  s"}, Case{0.01f, L"Back in 1  s"}, Case{1.0f, L"Back in 2  s"},
                        Case{0.0f, L""}, Case{-4.0f, L""}}) {
    EXPECT_EQ(MenuNetCTFHold::RespawnLine(c.seconds), c.line) << c.seconds;
  }
}

}  // namespace
}  // namespace net_results_screens_test
