// The twelve-row result screen on a booted game: a hosted network free race
// on Quarry shows it at a lap's end with the time left counting, the rows
// coming in one after another, and Continue back to the free race.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/core/frame_loop.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/net/net_enet.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/net/net_program.h"
#include "platform/engine/ui/ui_element.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFreeRaceMultiplayer.h"
#include "race/HUD/RaceTimeText.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Results/ResultTableText.h"
#include "race/Menus/Results/Tarsk2MenuInGameResultSimpleRace.h"
#include "race/Network/NetPlayerKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/GameModes/Multiplayer/NetRaceTestClasses.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/LoadingScreen.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace twelve_row_result_test {
namespace {

using Screen = Tarsk2MenuInGameResultSimpleRace;

int TwelveRowFirstPort() { return 37000 + (static_cast<int>(::getpid()) % 400) * 8; }

class TwelveRowResultGameTest : public menu_test::MenuGameFixture {
 protected:
  void SetUp() override {
    MenuGameFixture::SetUp();
    engine::Discovery().SetPortRange(TwelveRowFirstPort(), 4);
  }
  void TearDown() override {
    engine::CloseProgramNetwork();
    MenuGameFixture::TearDown();
  }
  // The free race hosted as "-server -level Quarry -gamemode freerace"
  // would, alone on the server, racing.
  GameModeKelvoFreeRaceMultiplayer* HostFreeRace(const std::string& layout = "") {
    CopyBundledData();
    WriteDataFile("alone_mp.scr", "");
    if (!layout.empty()) WriteDataFile(std::string("Data/menu/scr/") + Screen::kLayout, layout);
    if (!StartGame("-nologos -server -level Quarry -port 0 -gamemode freerace")) return nullptr;
    test_support::RunThroughLoadingScreen([this](int n) { Frames(n); });
    GameModeKelvoFreeRaceMultiplayer* mode = nullptr;
    for (int i = 0; i < 60 * 60 && !(mode && mode->IsRacing()); ++i) {
      Frames(1);
      mode = dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(CurrentRaceMode());
    }
    return mode && mode->IsRacing() ? mode : nullptr;
  }
  static Screen* Results() {
    return Menu() ? dynamic_cast<Screen*>(Menu()->GetMenuScreenById(g_KelvoMenuScreenIds._UI_NET_RESULT_TWELVE_ROWS))
                  : nullptr;
  }
  static bool ResultsShown() { return MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_NET_RESULT_TWELVE_ROWS); }
  static std::wstring Shown(const IUIText* text) { return text ? text->GetShownText() : L"<none>"; }
  static std::wstring Translated(const char* key) { return result_text::Translated(key); }
  // The rows whose texts have come in: their timelines have left HideAnim.
  static int RevealedRows(const Screen& screen) {
    int revealed = 0;
    for (int i = 0; i < Screen::kRowCount; ++i) {
      const IUIText* text = screen.GetRow(i).position;
      if (text && text->GetAnimationTime() > 0.0) ++revealed;
    }
    return revealed;
  }
};

TEST_F(TwelveRowResultGameTest, AFreeRaceLapEndShowsTheRunningResultsWithTheTimeLeftAndContinueRacesOn) {
  GameModeKelvoFreeRaceMultiplayer* mode = HostFreeRace();
  ASSERT_NE(mode, nullptr);
  ASSERT_GE(mode->GetRacerCount(), 1);
  // What a lap's end schedules a second after the line.
  mode->ShowResultsOnLapEnd();
  for (int i = 0; i < 60 * 5 && !ResultsShown(); ++i) Frames(1);
  ASSERT_TRUE(ResultsShown());
  Screen* screen = Results();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->HasRows());
  EXPECT_EQ(screen->GetDisplayState(), Screen::kRunningFreeRace);
  EXPECT_GT(screen->GetAutoContinueTime(), 0.0f);

  // The rows come in one after another, top first, over several frames.
  int steps = 0;
  int revealed = RevealedRows(*screen);
  bool inOrder = true;
  for (int i = 0; i < 120 && revealed < Screen::kRowCount; ++i) {
    Frames(1);
    const int now = RevealedRows(*screen);
    for (int row = 0; row < now; ++row) inOrder = inOrder && screen->GetRow(row).position->GetAnimationTime() > 0.0;
    if (now > revealed) ++steps;
    revealed = now;
  }
  EXPECT_EQ(revealed, Screen::kRowCount);
  EXPECT_TRUE(inOrder);
  EXPECT_GT(steps, 2) << "the rows do not all come at once";

  IUIText* timeLeft = dynamic_cast<IUIText*>(screen->FindElement("TIME_LEFT_TEXT", true));
  ASSERT_NE(timeLeft, nullptr);
  const std::wstring first = Shown(timeLeft);
  EXPECT_FALSE(first.empty());
  Frames(60);
  EXPECT_NE(Shown(timeLeft), first) << "the time left counts down";

  // The host's row is its own row; the rest of the table is empty.
  EXPECT_EQ(screen->GetOwnRow(), 0);
  EXPECT_EQ(Shown(screen->GetRow(0).ownPosition), L"1");
  EXPECT_EQ(Shown(screen->GetRow(0).ownTime), L"---") << "no lap yet";
  for (int i = mode->GetRacerCount(); i < Screen::kRowCount; ++i) {
    EXPECT_EQ(Shown(screen->GetRow(i).driver), L"") << "row " << i;
  }

  UIButton* proceed = dynamic_cast<UIButton*>(screen->FindElement("B_Continue", true));
  ASSERT_NE(proceed, nullptr);
  EXPECT_TRUE(proceed->IsEnabled());
  screen->OnButtonPressed(proceed, UIButton::kPressMouse);
  Frames(2);
  EXPECT_FALSE(ResultsShown());
  EXPECT_FALSE(screen->IsShown());
  EXPECT_TRUE(mode->IsWaitingForLapStart()) << "back to the free race's next lap";
}


// A machine that joined the hosted race over the loopback address, its
// session pumped by the engine's frames like the host's own.
struct TwelveRowJoiner {
  CNetSession session;
  std::unique_ptr<INetTransport> link;
  kelvo_test::NetRaceClientLevel* level = nullptr;
};

class TwelveRowShortOfPlayersGameTest : public TwelveRowResultGameTest {
 protected:
  void TearDown() override {
    for (auto& joiner : joiners) {
      joiner->session.DetachFromFrameLoop();
      joiner->session.Stop();
    }
    joiners.clear();
    TwelveRowResultGameTest::TearDown();
  }
  TwelveRowJoiner* JoinHost() {
    const int port = engine::GetListenPort();
    if (port <= 0) return nullptr;
    joiners.push_back(std::make_unique<TwelveRowJoiner>());
    TwelveRowJoiner& joiner = *joiners.back();
    joiner.link = CEnetTransport::Connect(static_cast<uint16_t>(port));
    if (!joiner.link) return nullptr;
    joiner.level = dynamic_cast<kelvo_test::NetRaceClientLevel*>(
        engine::ObjectManager().CreateObject(&kelvo_test::NetRaceClientLevel::s_RTTI, "JoinerLevel"));
    if (!joiner.level) return nullptr;
    joiner.session.SetReplicationLevel(joiner.level);
    if (!joiner.session.StartClient(joiner.link.get())) return nullptr;
    joiner.session.AttachToFrameLoop(engine::FrameLoop());
    return &joiner;
  }
  static NetPlayerKelvo* HostRecordOf(int owner) {
    return dynamic_cast<NetPlayerKelvo*>(session::FindNetPlayerByOwnerID(owner));
  }
  static NetPlayerKelvo* LocalRecordOn(TwelveRowJoiner& joiner) {
    engine::CNetworkScope scope(joiner.session);
    return dynamic_cast<NetPlayerKelvo*>(session::GetLocalPlayer());
  }
  std::vector<std::unique_ptr<TwelveRowJoiner>> joiners;
};

// A racer leaves the free race while a player who has not chosen a quad yet
// stays: too few racers are left, and the next running results the host is
// shown say so in their one-button question.
TEST_F(TwelveRowShortOfPlayersGameTest, ARacerLeavingWithOnlyAChoosingPlayerLeftShowsTheNotEnoughPlayersQuestion) {
  GameModeKelvoFreeRaceMultiplayer* mode = HostFreeRace();
  ASSERT_NE(mode, nullptr);
  // The lone-host file let the host race by itself; from here the race
  // counts who is left, as any hosted race does.
  std::filesystem::remove(dir_ / "data" / "alone_mp.scr");

  TwelveRowJoiner* racerMachine = JoinHost();
  ASSERT_NE(racerMachine, nullptr);
  for (int i = 0; i < 60 * 10 && session::GetPlayerList().size() < 2; ++i) Frames(1);
  TwelveRowJoiner* choosingMachine = JoinHost();
  ASSERT_NE(choosingMachine, nullptr);
  for (int i = 0; i < 60 * 10 && session::GetPlayerList().size() < 3; ++i) Frames(1);
  ASSERT_EQ(session::GetPlayerList().size(), 3u);
  NetPlayerKelvo* racerLocal = nullptr;
  for (int i = 0; i < 60 * 10 && !(racerLocal = LocalRecordOn(*racerMachine)); ++i) Frames(1);
  ASSERT_NE(racerLocal, nullptr);
  const int racerOwner = racerMachine->session.GetLocalOwnerID();

  // The joined racer takes a quad as its lobby's choice does; the host
  // builds it.
  {
    engine::CNetworkScope scope(racerMachine->session);
    racerLocal->SelectVehicle(0);
  }
  for (int i = 0; i < 60 * 10 && !(HostRecordOf(racerOwner) && HostRecordOf(racerOwner)->GetRaceVehicle()); ++i) {
    Frames(1);
  }
  ASSERT_NE(HostRecordOf(racerOwner), nullptr);
  ASSERT_NE(HostRecordOf(racerOwner)->GetRaceVehicle(), nullptr);
  const int choosingOwner = choosingMachine->session.GetLocalOwnerID();
  ASSERT_NE(HostRecordOf(choosingOwner), nullptr);
  EXPECT_EQ(HostRecordOf(choosingOwner)->GetRaceVehicle(), nullptr) << "the other joiner has chosen nothing";
  EXPECT_EQ(mode->GetRacerCount(), 2);
  EXPECT_FALSE(mode->IsTooFewPlayers());

  // Two racers on the track: a lap's end asks nothing, and the host races on.
  mode->ShowResultsOnLapEnd();
  for (int i = 0; i < 60 * 5 && !ResultsShown(); ++i) Frames(1);
  ASSERT_TRUE(ResultsShown());
  Screen* screen = Results();
  ASSERT_NE(screen, nullptr);
  Frames(2);
  EXPECT_TRUE(screen->GetYesNoDialogs().empty());
  UIButton* proceed = dynamic_cast<UIButton*>(screen->FindElement("B_Continue", true));
  ASSERT_NE(proceed, nullptr);
  screen->OnButtonPressed(proceed, UIButton::kPressMouse);
  for (int i = 0; i < 60 && ResultsShown(); ++i) Frames(1);
  ASSERT_FALSE(ResultsShown());
  for (int i = 0; i < 60 * 20 && !mode->IsRacing(); ++i) Frames(1);
  ASSERT_TRUE(mode->IsRacing()) << "the next lap starts";

  // The racer's program quits: its link closes, and the host hears it.
  racerMachine->session.DetachFromFrameLoop();
  racerMachine->session.Stop();
  racerMachine->link.reset();
  for (int i = 0; i < 60 * 10 && session::GetPlayerList().size() > 2; ++i) {
    Frames(1);
    ::usleep(2000);
  }
  ASSERT_EQ(session::GetPlayerList().size(), 2u) << "the host and the player still choosing";
  EXPECT_EQ(mode->GetRacerCount(), 1) << "the leaver's quad is gone";
  EXPECT_TRUE(mode->IsTooFewPlayers());
  EXPECT_TRUE(mode->IsRacing()) << "the free race goes on for the host";

  // The host's lap ends: the running results come with the question.
  mode->ShowResultsOnLapEnd();
  for (int i = 0; i < 60 * 5 && !ResultsShown(); ++i) Frames(1);
  ASSERT_TRUE(ResultsShown());
  ASSERT_EQ(Results(), screen);
  Frames(2);
  const std::vector<MenuYesNoDialog*> dialogs = screen->GetYesNoDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->m_nType, Screen::kDialogNotEnoughPlayers);
  EXPECT_EQ(dialogs[0]->m_nButtons, MenuYesNoDialogInfo::kOneButton);
  EXPECT_EQ(dialogs[0]->m_Title, Translated("&NotEnoughPlayers&"));
  EXPECT_EQ(screen->GetDisplayState(), Screen::kRunningFreeRace);
}

// The time column follows the mode, the name column shrinks a long name to
// the drivers' column and back, and a racer still out is dimmed.
TEST_F(TwelveRowResultGameTest, TheRowRulesFollowTheModeTheNameWidthAndTheRacersState) {
  GameModeKelvoFreeRaceMultiplayer* mode = HostFreeRace();
  ASSERT_NE(mode, nullptr);
  mode->ShowResultsOnLapEnd();
  for (int i = 0; i < 60 * 5 && !ResultsShown(); ++i) Frames(1);
  Screen* screen = Results();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->HasRows());
  auto* racer = dynamic_cast<RaceCar*>(mode->GetRacer(0));
  ASSERT_NE(racer, nullptr);
  Screen::Row row = screen->GetRow(5);
  IUIElement* drivers = screen->FindElement("G_Drivers", true);
  ASSERT_NE(drivers, nullptr);
  EXPECT_FLOAT_EQ(Screen::GetWidestDriverName(), drivers->GetSizeX());

  racer->SetScore(153.9f);
  racer->SetFinishedMark(false);
  screen->FillRacerRow(row, racer, 6, 2, false);
  EXPECT_EQ(Shown(row.position), L"6");
  EXPECT_EQ(Shown(row.time), L"153") << "stunt points are cut, not rounded";
  EXPECT_FLOAT_EQ(row.time->GetTextColor().x, Screen::kStillRacingDim) << "the stunt rider is still out";
  racer->SetFinishedMark(true);
  screen->FillRacerRow(row, racer, 6, 2, false);
  EXPECT_FLOAT_EQ(row.time->GetTextColor().x, 1.0f);

  screen->FillRacerRow(row, racer, 6, 4, false);
  EXPECT_EQ(Shown(row.time), L"---") << "no lap in the free race yet";
  racer->SetFinishTime(0.0f);
  screen->FillRacerRow(row, racer, 6, 1, false);
  EXPECT_EQ(Shown(row.time), Translated("&MResultInfo_StillRacing&"));
  racer->SetFinishTime(61.25f);
  screen->FillRacerRow(row, racer, 6, 1, false);
  EXPECT_EQ(Shown(row.time), std::wstring(FormatRaceTime(61.25f, 2).c_str()));

  // The own texts take the row's place; the normal ones step aside.
  screen->FillRacerRow(row, racer, 6, 1, true);
  EXPECT_TRUE(row.ownTime->IsVisible());
  EXPECT_FALSE(row.time->IsVisible());
  EXPECT_EQ(Shown(row.ownTime), std::wstring(FormatRaceTime(61.25f, 2).c_str()));

  // A column narrower than the name: the name is shrunk to it; a column as
  // wide as the layout's again: back to full size.
  const std::wstring name = racer->GetRacerName();
  ASSERT_FALSE(name.empty());
  float full = 0.0f;
  float height = 0.0f;
  row.driver->GetTextExtentOf(name, full, height);
  ASSERT_GT(full, 4.0f);
  Screen::ResetTableSharedValues(full / 4.0f);
  screen->FillRacerRow(row, racer, 6, 1, false);
  EXPECT_FLOAT_EQ(row.driver->GetFontScale(), 0.25f);
  EXPECT_EQ(Shown(row.driver), name);
  Screen::ResetTableSharedValues(drivers->GetSizeX());
  screen->FillRacerRow(row, racer, 6, 1, false);
  EXPECT_FLOAT_EQ(row.driver->GetFontScale(), 1.0f);
}

// A layout short of one template text builds no rows: the table stays
// empty, and the screen still stands and leaves.
TEST_F(TwelveRowResultGameTest, ALayoutWithoutTheWholeTemplateRowShowsAnEmptyTable) {
  const std::string layout =
      "screen(\"Tarsk2MenuInGameResultSimpleRace\")\n"
      "element(\"IUIText\", \"SingleResult.Position\") {\n  size(90.0, 32.0)\n}\n"
      "element(\"IUIText\", \"SingleResult.Driver\") {\n  size(420.0, 32.0)\n}\n"
      "element(\"IUIText\", \"SingleResult.Time\") {\n  size(200.0, 32.0)\n}\n"
      "element(\"IUIText\", \"SingleResult.Position_Player\") {\n  size(90.0, 32.0)\n}\n"
      "element(\"IUIText\", \"SingleResult.Driver_Player\") {\n  size(420.0, 32.0)\n}\n";
  GameModeKelvoFreeRaceMultiplayer* mode = HostFreeRace(layout);
  ASSERT_NE(mode, nullptr);
  mode->ShowResultsOnLapEnd();
  for (int i = 0; i < 60 * 5 && !ResultsShown(); ++i) Frames(1);
  ASSERT_TRUE(ResultsShown());
  Screen* screen = Results();
  ASSERT_NE(screen, nullptr);
  Frames(60);
  EXPECT_FALSE(screen->HasRows());
  for (int i = 0; i < Screen::kRowCount; ++i) EXPECT_EQ(screen->GetRow(i).position, nullptr) << i;
  auto* sole = dynamic_cast<IUIText*>(screen->FindElement("SingleResult.Position", true));
  ASSERT_NE(sole, nullptr);
  EXPECT_EQ(Shown(sole), L"") << "nothing is written into a half row";
}

// The rows stand 0.75 of a text height apart, each row's own texts exactly
// over its normal ones.
TEST_F(TwelveRowResultGameTest, TheTwelveRowsAreClonedFromTheTemplateAndSpacedByThreeQuartersOfATextHeight) {
  GameModeKelvoFreeRaceMultiplayer* mode = HostFreeRace();
  ASSERT_NE(mode, nullptr);
  mode->ShowResultsOnLapEnd();
  for (int i = 0; i < 60 * 5 && !ResultsShown(); ++i) Frames(1);
  Screen* screen = Results();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->HasRows());
  const Screen::Row& first = screen->GetRow(0);
  const float step = first.driver->GetSizeY() * Screen::kRowSpacing;
  for (int i = 0; i < Screen::kRowCount; ++i) {
    const Screen::Row& row = screen->GetRow(i);
    ASSERT_TRUE(row.position && row.driver && row.time && row.ownPosition && row.ownDriver && row.ownTime) << i;
    EXPECT_NEAR(row.driver->GetRelativePos().y - first.driver->GetRelativePos().y, step * static_cast<float>(i), 1e-3f);
    EXPECT_EQ(row.ownDriver->GetRelativePos().y, row.driver->GetRelativePos().y);
    EXPECT_EQ(row.ownTime->GetRelativePos().x, row.time->GetRelativePos().x);
    if (i > 0) {
      EXPECT_NE(row.driver, first.driver) << "each row has texts of its own";
    }
  }
}

// The event's points by name: a race run again (a restart) replaces its own
// entry instead of counting twice; a name never scored starts with none.
TEST(EventRacerPointsTest, ARaceRunAgainReplacesItsOwnEntryAndAnUnknownNameHasNone) {
  ResetEventRacerPoints();
  EXPECT_TRUE(EventRacerPoints(L"Nobody").empty());
  RecordEventRacerPoints(L"Ann", 0, 3);
  RecordEventRacerPoints(L"Ann", 1, 1);
  RecordEventRacerPoints(L"Ann", 1, 2);
  RecordEventRacerPoints(L"Ann", -1, 9);
  EXPECT_EQ(EventRacerPoints(L"Ann"), (std::vector<int>{3, 2}));
  ResetEventRacerPoints();
  EXPECT_TRUE(EventRacerPoints(L"Ann").empty());
}

}  // namespace
}  // namespace twelve_row_result_test
