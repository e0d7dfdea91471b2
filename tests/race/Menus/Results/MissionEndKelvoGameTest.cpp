// The race game's mission end on the booted game: a level whose script fails
// the mission shows it over the track with the mission's texts; a rider who
// has not finished gets no buttons, and leaves by the keys the key line names
// (the race's in-game menu key, its restart key) or the pad's back; Quit,
// once the rider is in, leads to the main menu too.
#include <gtest/gtest.h>

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/Results/MenuInGameResultBase.h"
#include "race/Menus/Results/MenuMissionEndKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/ui/Menus/FailingMissionLevel.h"
#include "tests/support/RaceStart.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace mission_end_kelvo_test {
namespace {

constexpr int kKeyEscape = 1;
constexpr int kKeyBackspace = 14;
constexpr int kPadBack = 0xF01;

class MissionEndKelvoGameTest : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    ui.reset();
    MenuGameFixture::TearDown();
  }
  static MenuMissionEndKelvo* Screen() {
    return Menu() ? dynamic_cast<MenuMissionEndKelvo*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds.missionEnd))
                  : nullptr;
  }
  static bool ScreenShown() { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds.missionEnd); }
  bool BootUntilTheMissionEnds() {
    WriteDataFile("Data/Maps/Oval/Oval.exp", failing_mission_level::FailingOval());
    CopyBundledData();
    if (!StartGame("-nologos -level Oval")) return false;
    ui = std::make_unique<ui_driver::UIDriver>([this](int n) { Frames(n); });
    return ui->RunUntil([] { return ScreenShown(); }, 60 * 60) && Screen();
  }
  bool RunUntilMainMenu() {
    return ui->RunUntil([] { return Menu()->GetCurrentScreenId() == g_MainMenuScreenIds._UI_MAIN; }, 60 * 10);
  }
  static RaceCar* Player() {
    GameModeKelvo* mode = CurrentRaceMode();
    return mode ? dynamic_cast<RaceCar*>(mode->GetPlayerVehicle()) : nullptr;
  }
  static bool AnyButtonVisible(const MenuMissionEndKelvo& screen) {
    for (UIButton* button : {screen.GetRestartButton(), screen.GetReplayButton(), screen.GetQuitButton()}) {
      if (button && button->IsVisible()) return true;
    }
    return false;
  }
  static std::wstring Label(UIButton* button) {
    auto* label = button ? dynamic_cast<IUIText*>(button->FindElement("Label")) : nullptr;
    return label ? label->GetShownText() : L"?";
  }
  std::unique_ptr<ui_driver::UIDriver> ui;
};

static std::wstring RaceKeyName(int action) { return GetInputActionBindingText(action, g_pGameInputController); }

TEST_F(MissionEndKelvoGameTest, AFailedMissionShowsTheRaceScreenWithoutButtonsAndThePadsBackQuitsToTheMainMenu) {
  ASSERT_TRUE(BootUntilTheMissionEnds());
  MenuMissionEndKelvo* screen = Screen();
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class MenuMissionEndKelvo \"MenuMissionEnd\""), std::string::npos) << dump;
  EXPECT_EQ(std::wstring(screen->m_pTextTitle->GetShownText()), L"Mission failed");
  EXPECT_EQ(std::wstring(screen->m_pTextComment->GetShownText()), L"You were knocked out.");
  ASSERT_TRUE(screen->GetRestartButton() && screen->GetReplayButton() && screen->GetQuitButton());
  EXPECT_EQ(Label(screen->GetRestartButton()), L"Restart") << "no network game: the restart reads restart";
  ASSERT_NE(Player(), nullptr);
  ASSERT_FALSE(Player()->HasFinishTime());
  EXPECT_FALSE(AnyButtonVisible(*screen)) << "the rider has not finished";

  ui->Pad(kPadBack);
  ASSERT_TRUE(RunUntilMainMenu());
  EXPECT_EQ(CurrentRaceMode(), nullptr) << "the level went with the quit";
  EXPECT_NE(engine::ui::DumpUI().find("\"MenuMain\""), std::string::npos) << engine::ui::DumpUI();
}

// The race binds no mission action: the key line names the race's in-game
// menu and restart keys, and those keys do what it says, with no button up.
TEST_F(MissionEndKelvoGameTest, TheKeyLineNamesTheRacesOwnKeysAndEscapeQuitsToTheMainMenu) {
  ASSERT_TRUE(BootUntilTheMissionEnds());
  MenuMissionEndKelvo* screen = Screen();
  const std::wstring quitKey = RaceKeyName(MenuMissionEndKelvo::kRaceActionInGameMenu);
  const std::wstring retryKey = RaceKeyName(MenuMissionEndKelvo::kRaceActionRestart);
  ASSERT_FALSE(quitKey.empty());
  ASSERT_FALSE(retryKey.empty());
  EXPECT_TRUE(RaceKeyName(MenuMissionEnd::kActionMissionEnd).empty()) << "the race has no slot for it";
  EXPECT_EQ(std::wstring(screen->m_pTextKey->GetShownText()),
            L"Press " + quitKey + L" - quit to menu, " + retryKey + L" - try again.");
  EXPECT_EQ(std::wstring(screen->m_pTextKey->GetShownText()), screen->BuildKeyLine());

  ui->Key(kKeyEscape);
  EXPECT_TRUE(ScreenShown()) << "the quit waits for the frame's end";
  ASSERT_TRUE(RunUntilMainMenu());
  EXPECT_EQ(CurrentRaceMode(), nullptr) << "the level went with the quit";
}

TEST_F(MissionEndKelvoGameTest, TheRestartKeyTriesTheRaceAgainWithoutAFinishTime) {
  ASSERT_TRUE(BootUntilTheMissionEnds());
  ASSERT_NE(Player(), nullptr);
  ASSERT_FALSE(Player()->HasFinishTime());
  ui->Advance(5.0);
  ASSERT_NE(CurrentRaceMode(), nullptr);
  ASSERT_FALSE(CurrentRaceMode()->IsRacing()) << "the ended mission holds the race";

  ui->Key(kKeyBackspace);
  ASSERT_TRUE(ui->RunUntil([] { return !ScreenShown() && CurrentRaceMode() && Player(); }, 60 * 20));
  EXPECT_TRUE(CurrentRaceMode()->IsBeforeStart()) << "the race again, from before its start";
  EXPECT_NE(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
  GameModeKelvo* again = CurrentRaceMode();
  test_support::RunUntilRacing(*again, [this](int n) { Frames(n); });
  EXPECT_TRUE(again->IsRacing());
}

TEST_F(MissionEndKelvoGameTest, OnceThePlayerHasFinishedQuitAndRestartAreOfferedAndQuitLeavesForTheMainMenu) {
  ASSERT_TRUE(BootUntilTheMissionEnds());
  MenuMissionEndKelvo* screen = Screen();
  ASSERT_NE(Player(), nullptr);
  Player()->SetFinishTime(30.0f);
  // The buttons are chosen as the screen comes in.
  screen->Show(nullptr);
  ui->Advance(0.5);
  EXPECT_TRUE(screen->GetQuitButton()->IsVisible());
  EXPECT_TRUE(screen->GetRestartButton()->IsVisible());
  EXPECT_EQ(screen->GetReplayButton()->IsVisible(), CurrentRaceMode()->IsRaceOver())
      << "the replay waits for the race's end";

  ASSERT_TRUE(ui->ClickElement("MenuMissionEnd/G_Menu/ButtonQuit"));
  EXPECT_TRUE(ScreenShown()) << "the quit waits for the frame's end";
  ASSERT_TRUE(RunUntilMainMenu());
  EXPECT_EQ(CurrentRaceMode(), nullptr);
}

// Trying again from the mission's end: Restart takes the race back before
// its start, with a rider who has no time yet and the screen gone, and the
// countdown then starts the race again.
TEST_F(MissionEndKelvoGameTest, RestartTakesTheRaceBackBeforeItsStartAndRacesAgain) {
  ASSERT_TRUE(BootUntilTheMissionEnds());
  MenuMissionEndKelvo* screen = Screen();
  ASSERT_NE(Player(), nullptr);
  Player()->SetFinishTime(30.0f);
  screen->Show(nullptr);
  ui->Advance(0.5);
  ASSERT_TRUE(screen->GetRestartButton()->IsVisible());
  ASSERT_TRUE(ui->ClickElement("MenuMissionEnd/G_Menu/ButtonRestart"));
  ASSERT_TRUE(ui->RunUntil([] { return !ScreenShown() && CurrentRaceMode() && Player(); }, 60 * 20));
  EXPECT_FALSE(Player()->HasFinishTime()) << "the restarted race has no time yet";
  EXPECT_FALSE(CurrentRaceMode()->IsRacing()) << "back before the start";
  EXPECT_TRUE(CurrentRaceMode()->IsBeforeStart());
  GameModeKelvo* again = CurrentRaceMode();
  test_support::RunUntilRacing(*again, [this](int n) { Frames(n); });
  EXPECT_TRUE(again->IsRacing()) << "the restarted race stays before its start";
  Frames(30);
  EXPECT_GT(again->GetRaceTime(), 0.0f) << "the restarted race's clock runs";
}

}  // namespace
}  // namespace mission_end_kelvo_test
