// The twelve-row result screen on a booted game: a hosted network free race
// on Quarry shows it at a lap's end with the time left counting, the rows
// coming in one after another, and Continue back to the free race.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/net/net_program.h"
#include "platform/engine/ui/ui_element.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/GameModeKelvoFreeRaceMultiplayer.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Tarsk2MenuInGameResultSimpleRace.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/LoadingScreen.h"
#include "ui/Widgets/UIButton.h"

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
  GameModeKelvoFreeRaceMultiplayer* HostFreeRace() {
    CopyBundledData();
    WriteDataFile("alone_mp.scr", "");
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
  EXPECT_TRUE(mode->IsWaitingForLapStart()) << "back to the free race's next lap";
}

}  // namespace
}  // namespace twelve_row_result_test
