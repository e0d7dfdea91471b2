// The network lobby on the booted quarry server: shown the way the race
// mode shows it, filled from the client list the mode refreshes every two
// seconds, and driven by the mode's players and the local player's countdown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "race/Menus/Multiplayer/MenuNetPrepareRace.h"
#include "tests/race/Network/NetPlayerKelvoFixture.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Race/UIButtonListBoxKelvo.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace kelvo_test {
namespace {

// Each wide character is cut to a char, which is faithful for ASCII only. Names and texts beyond
// that would be mangled, so compare narrowed text with narrowed text or with ASCII literals.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// "<missing>" covers a null parent, an element not found and an element that is no text, so a
// check for an empty text cannot pass just because the element is absent.
std::string Shown(IUIElement* parent, const char* name) {
  auto* text = parent ? dynamic_cast<IUIText*>(parent->FindElement(name)) : nullptr;
  return text ? Narrow(text->GetShownText()) : "<missing>";
}

class MenuNetPrepareRaceGameTest : public NetPlayerKelvoFixture {
 protected:
  // The menu layouts and texts are copied before BootQuarry() so that they are in place when the
  // server comes up. The result is also kept in the fixture for ShowLobby(), and null means the
  // boot failed.
  GameModeKelvo* Boot() {
    std::filesystem::create_directories(dir_ / "data/Data/menu");
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/menu", dir_ / "data/Data/menu", options);
    std::filesystem::copy_file(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/texts.scr", dir_ / "data/Data/texts.scr",
                               std::filesystem::copy_options::overwrite_existing);
    server = BootQuarry();
    return server;
  }
  // The lobby as the race mode shows it to a waiting player.
  MenuNetPrepareRace* ShowLobby() {
    auto* module = dynamic_cast<BrimelModule*>(server->GetLevel());
    const auto* menus = dynamic_cast<const IModuleMenuHost*>(g_GameMenuModules.mainMenuModule);
    if (!module || !menus) return nullptr;
    const int id = menus->GetMenuScreenId(GameModeKelvo::kPrepareRaceLayout);
    // A negative id means the layout is not registered. Null then ends the calling test at its
    // assertion instead of asking the module to show a screen that does not exist.
    if (id < 0) return nullptr;
    module->ShowInGameUi(id, false, false);
    Frames(2);
    return FindShownPrepareRace();
  }
  // Players' rows, in list order: visible rows that carry an id.
  static std::vector<std::string> PlayerRows(MenuNetPrepareRace* lobby) {
    std::vector<std::string> names;
    KelvoListBox* list = lobby->GetPlayerList();
    // A lobby without a list yields no names. Filler rows are told from player rows by their null
    // data, so the result holds three names for three players however many rows pad the list.
    for (int i = 0; list && i < list->GetCount(); ++i) {
      UIButton* row = list->GetItem(i);
      if (row && row->GetData()) names.push_back(Shown(row, "T_PlayerName"));
    }
    return names;
  }
  void ChooseVehicle(Client& owner) {
    // The selection runs through On() for the given client, so that the current race mode and the
    // local player are looked up on that client's side rather than the server's.
    On(owner, [] { CurrentRaceMode()->SelectDefaultVehicle(session::GetLocalPlayer()); });
  }
  // Slightly longer than the two-second refresh period, so at least one refresh falls inside the
  // wait wherever in the period it begins.
  void RefreshClientList() { Seconds(2.1); }

  // Null until Boot() has run. ShowLobby() dereferences it unchecked, so a test has to assert
  // Boot() first.
  GameModeKelvo* server = nullptr;
};

TEST_F(MenuNetPrepareRaceGameTest, TheClientListFillsTheRowsPadsThemAndFollowsPlayersWhoLeaveOrMove) {
  ASSERT_NE(Boot(), nullptr);
  MenuNetPrepareRace* lobby = ShowLobby();
  ASSERT_NE(lobby, nullptr) << "the lobby is the menus' current screen";
  // Two racers, and a third player still without a quad.
  Client& a = Join();
  Client& b = Join();
  Client& c = Join();
  ChooseVehicle(a);
  ChooseVehicle(b);
  RefreshClientList();

  // A copy taken while all three players are present. It stays unchanged when one leaves, so the
  // later checks can still look up the old order.
  const std::vector<race_mode::ClientRecord> list = server->GetClientList();
  ASSERT_EQ(list.size(), 3u);
  std::vector<std::string> expected;
  // The expected names come from the server's own list, so the rows must follow that order and not
  // the order of joining.
  for (const race_mode::ClientRecord& record : list) expected.push_back(Narrow(record.name));
  EXPECT_EQ(PlayerRows(lobby), expected);
  KelvoListBox* rows = lobby->GetPlayerList();
  ASSERT_EQ(rows->GetCount(), MenuNetPrepareRace::kListRows);
  for (int i = 3; i < rows->GetCount(); ++i) {
    EXPECT_FALSE(rows->GetItem(i)->IsVisible()) << "filler " << i;
    EXPECT_FALSE(rows->GetItem(i)->IsEnabled()) << "filler " << i;
  }
  const std::vector<uint64_t>& ids = lobby->GetRowPlayerIds();
  ASSERT_GE(ids.size(), 12u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ids[i], list[i].playerId) << i;
  // Zero marks a row without a player: with three players, indexes 3 to 11 must hold it.
  for (size_t i = 3; i < 12; ++i) EXPECT_EQ(ids[i], 0u) << i;

  // A player with a quad is ready; one without shows the loading text and no
  // best result.
  for (int i = 0; i < 3; ++i) {
    UIButton* row = rows->GetItem(i);
    // The expected text follows the state the lobby itself reports for that name, so the loop ties
    // text to state without assuming which row belongs to the player still lacking a quad.
    const bool ready = lobby->GetReadyStateByName(list[static_cast<size_t>(i)].name, 0) == 1;
    EXPECT_EQ(Shown(row, "T_Status"), ready ? "Ready" : "Loading...") << i;
    if (!ready) {
      EXPECT_EQ(Shown(row, "T_BestTime"), "") << i;
    }
  }

  // The player without a quad leaves: its row goes, the others keep theirs.
  const std::wstring leaving = session::FindNetPlayerByOwnerID(3)->GetNick();
  // The pointer is kept to compare the row object itself after the refresh; equal text alone would
  // not show that the row was kept rather than rebuilt.
  UIButton* firstRow = rows->GetItem(0);
  c.session.Stop();
  RefreshClientList();
  // Checked before the rows, so that a player still on the server is not mistaken for a row the
  // lobby failed to remove.
  ASSERT_EQ(session::GetPlayerList().size(), 2u) << "the server dropped the player who left";
  const std::vector<std::string> left = PlayerRows(lobby);
  EXPECT_EQ(left.size(), 2u);
  EXPECT_EQ(std::count(left.begin(), left.end(), Narrow(leaving)), 0);
  EXPECT_EQ(rows->GetCount(), MenuNetPrepareRace::kListRows);
  // The leaver may stand first in the list. Row 0 then has no kept player to hold it, and the
  // comparison would prove nothing.
  if (Narrow(list[0].name) != Narrow(leaving)) {
    EXPECT_EQ(rows->GetItem(0), firstRow) << "a kept player keeps its row";
  }
}

TEST_F(MenuNetPrepareRaceGameTest, TheStateLineCountsTheMissingPlayersAndTheServerOffersOnlyAForcedStart) {
  ASSERT_NE(Boot(), nullptr);
  MenuNetPrepareRace* lobby = ShowLobby();
  ASSERT_NE(lobby, nullptr);
  Client& a = Join();
  ChooseVehicle(a);
  Frames(10);
  // The texts below depend on this count: with one player ready, 3 needed leaves 2 missing, and 2
  // needed leaves 1, which takes the singular wording.
  ASSERT_EQ(server->CountReadyPlayers(), 1);
  struct Case {
    int needed;
    std::string status;
  };
  for (const Case& c : {Case{3, "Waiting for 2 more players to start the race"},
                        Case{2, "Waiting for one more player to start the race"}}) {
    server->SetPlayersToStart(c.needed);
    // The new requirement is set on the server while the text is read from the lobby, so the lobby
    // gets time to update its line.
    Seconds(0.3);
    EXPECT_EQ(Narrow(lobby->GetStatusText()), c.status) << c.needed;
    EXPECT_FALSE(lobby->AreSplitTextsShown());
  }
  // One ready player cannot be forced to race: the server's Continue is the
  // forced start, shown and disabled.
  EXPECT_EQ(lobby->GetContinueMode(), 2);
  auto* button = dynamic_cast<UIButton*>(lobby->FindElement("ID_CONTINUE"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->IsVisible());
  EXPECT_FALSE(button->IsEnabled());
  EXPECT_FALSE(lobby->FindElement("ID_KICK")->IsVisible()) << "a server without a ready player of its own kicks nobody";
}

TEST_F(MenuNetPrepareRaceGameTest, TheCountdownHidesBackFromTwoUntilItStopsAndBlocksTheKick) {
  ASSERT_NE(Boot(), nullptr);
  MenuNetPrepareRace* lobby = ShowLobby();
  ASSERT_NE(lobby, nullptr);
  auto* back = dynamic_cast<UIButton*>(lobby->FindElement("ID_BACK"));
  IUIElement* menuButton = lobby->FindElement("B_MenuStatic");
  ASSERT_TRUE(back && menuButton);
  // The display is started directly on the lobby, so the test needs no ready players and no real
  // race start.
  lobby->StartCountdownDisplay(6);
  Frames(1);
  EXPECT_EQ(Shown(lobby, "T_TimeToStartCenter"), "6") << "the first frame may show 6";
  EXPECT_TRUE(lobby->FindElement("T_TimeToStartCenter")->IsVisible());
  EXPECT_FALSE(lobby->FindElement("T_TimeToStart")->IsVisible());
  EXPECT_FALSE(back->IsVisible()) << "no leaving while the countdown runs";
  EXPECT_FALSE(menuButton->IsVisible());
  EXPECT_EQ(lobby->GetContinueMode(), 5);
  // Called directly because the Back button is hidden at this point and could not be clicked.
  lobby->AskQuit();
  EXPECT_FALSE(lobby->HasModalDialog()) << "no quit question during the countdown";
  // The display is moved on from 6 to 2 before it is stopped, so the stop has to restore the
  // buttons from the middle of a countdown.
  lobby->SetCountdownTexts(2);
  lobby->StopCountdownDisplay();
  Frames(1);
  EXPECT_TRUE(back->IsVisible()) << "shown again once the countdown stopped";
  EXPECT_TRUE(menuButton->IsVisible());
  // -1 is the value when no countdown runs. The texts swap back as well: the centred one served
  // the countdown, the other one serves the waiting state.
  EXPECT_EQ(lobby->GetCountdownValue(), -1);
  EXPECT_EQ(Narrow(lobby->GetStatusText()), "Waiting for the other players...");
  EXPECT_TRUE(lobby->FindElement("T_TimeToStart")->IsVisible());
}

TEST_F(MenuNetPrepareRaceGameTest, PlayersWhoLeaveGetOneNoticeAtATimeOnlyAfterTheFirstSeconds) {
  ASSERT_NE(Boot(), nullptr);
  MenuNetPrepareRace* lobby = ShowLobby();
  ASSERT_NE(lobby, nullptr);
  // The assignment goes into the list the lobby collects from, standing in for real departures.
  // The empty second name exercises the fallback wording "Player left the game".
  race_mode::PlayersWhoLeft() = {L"Anna", L""};
  Frames(2);
  EXPECT_EQ(lobby->GetDepartedNames().size(), 2u) << "kept by the lobby, not shown yet";
  EXPECT_TRUE(race_mode::PlayersWhoLeft().empty());
  EXPECT_FALSE(lobby->IsNoticeShowing());
  Seconds(5.6);
  auto* notice = dynamic_cast<IUIText*>(lobby->FindElement("T_PlayerLeftInfo"));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(lobby->IsNoticeShowing());
  EXPECT_EQ(Narrow(notice->GetShownText()), "Anna left the game");
  // A name is taken out when its notice starts, so of the two collected one is still waiting while
  // Anna's is on screen.
  EXPECT_EQ(lobby->GetDepartedNames().size(), 1u) << "one notice at a time";
  // The notice's animation ends at "IdleHide"; the next name follows.
  Seconds(4.0);
  EXPECT_EQ(Narrow(notice->GetShownText()), "Player left the game");
  EXPECT_TRUE(lobby->GetDepartedNames().empty());
}

TEST_F(MenuNetPrepareRaceGameTest, TheStartWaitsOutTheLobbysFirstSeconds) {
  // Alone on the server, the clients count as ready at once.
  WriteDataFile("alone_mp.scr", "");
  ASSERT_NE(Boot(), nullptr);
  MenuNetPrepareRace* lobby = ShowLobby();
  ASSERT_NE(lobby, nullptr);
  // A precondition: without the block at this moment, the unchanged race state below would not
  // show that the block is what holds the start back.
  ASSERT_TRUE(lobby->m_InputBlock);
  server->NotifyOnPreparingEnd();
  Seconds(1.0);
  EXPECT_EQ(server->GetRaceState(), race_mode::kPreparing) << "held back while the lobby blocks its input";
  // Together with the first wait this makes 2.5 seconds. The end of preparing is not announced a
  // second time, so the earlier notification must still take effect.
  Seconds(1.5);
  EXPECT_FALSE(lobby->m_InputBlock);
  // Compared by order rather than with one state, since the race may already have moved past the
  // first state after preparing.
  EXPECT_GT(server->GetRaceState(), race_mode::kPreparing) << "the readiness poll goes on once the block is over";
}

TEST_F(MenuNetPrepareRaceGameTest, LeavingTheListDownwardsReturnsToTheButtonUsedLast) {
  ASSERT_NE(Boot(), nullptr);
  MenuNetPrepareRace* lobby = ShowLobby();
  ASSERT_NE(lobby, nullptr);
  KelvoListBox* list = lobby->GetPlayerList();
  auto* back = dynamic_cast<UIButton*>(lobby->FindElement("ID_BACK"));
  auto* menuButton = dynamic_cast<IUIElementControl*>(lobby->FindElement("B_MenuStatic"));
  ASSERT_TRUE(list && back && menuButton);
  // The cast gives both entries one pointer type, which the braced list needs for its type to be
  // deduced.
  for (IUIElementControl* button : {static_cast<IUIElementControl*>(back), menuButton}) {
    ASSERT_TRUE(lobby->FocusControl(button, false));
    // Focusing a button is enough to redirect the list's downward link to it; no press is needed.
    EXPECT_EQ(list->GetNavigationConnection(engine::ui::kNavDown), button) << button->GetName();
  }
  // A control that is none of the lobby's buttons leaves the link alone.
  ASSERT_TRUE(lobby->FocusControl(list, false));
  // The loop focused Back first and the menu button last, so the link must still name the menu
  // button after the list itself takes the focus.
  EXPECT_EQ(list->GetNavigationConnection(engine::ui::kNavDown), menuButton);
}

}  // namespace
}  // namespace kelvo_test
