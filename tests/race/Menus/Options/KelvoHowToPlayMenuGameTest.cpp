// How to play on the booted game: the options hub's first button opens the
// topics, which name stunts, game modes and gameplay hints and never offer the
// fourth; Back returns to the hub. From a paused race the topics stop the
// rumble and Back goes to the hub, then to the pause menu, which gets the
// rumble back.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Options/KelvoHowToPlayMenu.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/LoadingScreen.h"
#include "tests/support/RaceStart.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace how_to_play_test {
namespace {

using namespace front_end_test;

class KelvoHowToPlayMenuGameTest : public FrontEndFixture {
 protected:
  static KelvoHowToPlayMenu* Topics() {
    return dynamic_cast<KelvoHowToPlayMenu*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_HOW_TO_PLAY_MENU, false));
  }
  static bool Stands(int id) { return IsUIScreenVisibleAndIdle(id); }
  // From the options hub, whose first button is how to play.
  bool OpenTopicsFromHub() {
    auto* hub = dynamic_cast<IUIElementControl*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU, false));
    if (!hub) return false;
    // The hub holds its first keys back a moment after it came in.
    Frames(20);
    for (int i = 0; i < 6 && FocusName(hub) != "ID_HOW_TO_PLAY"; ++i) {
      PressKey(kUp);
      Frames(20);
    }
    EXPECT_EQ(FocusName(hub), "ID_HOW_TO_PLAY");
    PressKey(kEnter);
    const bool stands = StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_HOW_TO_PLAY_MENU); });
    EXPECT_TRUE(stands) << "current screen " << Menu()->GetCurrentScreenId();
    return stands;
  }
  static std::wstring TopicLabel(const KelvoHowToPlayMenu* topics, int topic) {
    const UIButton* button = topics->m_TopicButtons[static_cast<size_t>(topic)];
    const IUIText* label = button ? const_cast<UIButton*>(button)->FindTextPresenter(0, true) : nullptr;
    return label ? label->GetShownText() : L"<none>";
  }
};

TEST_F(KelvoHowToPlayMenuGameTest, TheHubOpensTheThreeTopicsAndBackReturnsToTheHub) {
  KelvoMainMenu* main = BootToMainMenu();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(OpenOptions(main));
  ASSERT_TRUE(OpenTopicsFromHub());
  KelvoHowToPlayMenu* topics = Topics();
  ASSERT_NE(topics, nullptr);
  EXPECT_FALSE(topics->m_bInGame);
  const wchar_t* labels[] = {L"Stunts", L"Game modes", L"Gameplay hints"};
  for (int topic = 0; topic < 3; ++topic) {
    ASSERT_NE(topics->m_TopicButtons[static_cast<size_t>(topic)], nullptr);
    EXPECT_EQ(TopicLabel(topics, topic), labels[topic]);
    EXPECT_TRUE(topics->m_TopicButtons[static_cast<size_t>(topic)]->IsVisible());
  }
  UIButton* fourth = topics->m_TopicButtons[KelvoHowToPlayMenu::kUnofferedTopic];
  ASSERT_NE(fourth, nullptr);
  EXPECT_FALSE(fourth->IsVisible());
  EXPECT_FALSE(fourth->IsEnabled());
  // The walk round the column passes the fourth by.
  EXPECT_EQ(FocusName(topics), "B_Button_1");
  std::string walk;
  for (int i = 0; i < 4; ++i) {
    Frames(20);
    PressKey(kDown);
    walk += FocusName(topics) + " ";
  }
  EXPECT_EQ(walk, "B_Button_2 B_Button_3 B_Button_1 B_Button_2 ");

  PressKey(kEscape);
  EXPECT_TRUE(StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_OPTIONS_MENU); }));
  EXPECT_FALSE(topics->IsVisible());
}

TEST_F(KelvoHowToPlayMenuGameTest, FromAPausedRaceTheTopicsStopTheRumbleAndBackLeadsToThePauseMenu) {
  CopyBundledData();
  ASSERT_TRUE(StartGame("-nologos -level Oval"));
  Frames(1);
  test_support::RunThroughLoadingScreen([this](int frames) { Frames(frames); });
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
  Frames(60);
  ForceFeedbackManagerBase* rumble = g_RunningLevel.forceFeedback;
  ASSERT_NE(rumble, nullptr);
  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([] { return Stands(g_MainMenuScreenIds.inGame); }, 1200));
  auto* pause = dynamic_cast<IUIElementControl*>(Menu()->GetUIScreen(g_MainMenuScreenIds.inGame, false));
  ASSERT_NE(pause, nullptr);
  for (int i = 0; i < 8 && FocusName(pause) != "ID_OPTIONS"; ++i) PressKey(kDown);
  ASSERT_EQ(FocusName(pause), "ID_OPTIONS");
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_OPTIONS_MENU); }));
  // The hub blocked the rumble already: lift it to see the topics block it.
  rumble->Resume(2u);
  ASSERT_EQ(rumble->GetPauseMask() & 2u, 0u);
  ASSERT_TRUE(OpenTopicsFromHub());
  KelvoHowToPlayMenu* topics = Topics();
  ASSERT_NE(topics, nullptr);
  EXPECT_TRUE(topics->m_bInGame);
  EXPECT_NE(rumble->GetPauseMask() & 2u, 0u);

  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_OPTIONS_MENU); }));
  PressKey(kEscape);
  EXPECT_TRUE(StepUntil([] { return Stands(g_MainMenuScreenIds.inGame); }));
  EXPECT_NE(CurrentRaceMode(), nullptr);
  EXPECT_EQ(rumble->GetPauseMask() & 2u, 0u) << "back on the pause menu the rumble is free again";
}

}  // namespace
}  // namespace how_to_play_test
