// The campaign's episode end on the booted game, played as a player plays
// it: new game on the hub, the Frontier's campaign race ridden to its end at
// the keyboard, its results left with Enter; the episode's name stands over
// black while the music and the screen fade, and the campaign's next level,
// the Oval, loads once. A race left before its end leads to no episode end.
#include <fstream>
#include <sstream>

#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalAutopilot.h"
#include "tests/support/RaceStart.h"
#include "tests/ui/Menus/Story/SingleplayerHubFixture.h"
#include "ui/Menus/Story/MenuEpisodeFinished.h"

namespace singleplayer_hub_test {
namespace {

std::string BundledLevelText(const char* path) {
  std::ifstream in(std::string(ZX_TEST_DATA_DIR "/../../data/Zephyrix/") + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class MenuEpisodeFinishedGameTest : public MenuSingleplayerGameTest {
 protected:
  void TearDown() override {
    pilot.Release();
    MenuSingleplayerGameTest::TearDown();
  }
  static MenuEpisodeFinished* EpisodeEnd() {
    return ScreenOf<MenuEpisodeFinished>(g_MainMenuScreenIds.episodeFinished);
  }
  static bool EpisodeEndShown() {
    MenuEpisodeFinished* screen = EpisodeEnd();
    return screen && screen->IsVisible();
  }
  // New game on medium from the hub: the campaign's first level races.
  GameModeKelvo* StartCampaign() {
    MenuSingleplayer* hub = WalkToHub();
    if (!hub) return nullptr;
    g_pSettings->m_Difficulty = 1;
    PressKey(kEnter);
    if (!StepUntil([hub] { return hub->IsDifficultyMode(); }, 60)) return nullptr;
    PressKey(kEnter);
    GameModeKelvo* mode = nullptr;
    StepUntil([&mode] { return (mode = CurrentRaceMode()) != nullptr; }, test_support::kRaceStartFrameLimit);
    return mode;
  }
  // The rider at the keyboard along the Frontier's racing line to the flag.
  bool RideToTheFinish(GameModeKelvo& mode, RaceCar& player) {
    for (int i = 0; i < 60 * 420 && !player.HasFinished(); ++i) {
      pilot.Step(mode, player);
      Frames(1);
    }
    pilot.Release();
    return player.HasFinished();
  }
  test_support::OvalAutopilot pilot{BundledLevelText("Data/Maps/Frontier/Frontier.exp")};
};

TEST_F(MenuEpisodeFinishedGameTest, TheFrontiersRaceRiddenToItsEndShowsTheEpisodeEndAndLoadsTheOvalOnce) {
  ASSERT_TRUE(pilot.HasLine());
  GameModeKelvo* mode = StartCampaign();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(StartedMap(), "Data/Maps/Frontier/Frontier.exp");
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(RideToTheFinish(*mode, *player)) << "laps " << mode->GetLoopsToFinish();

  // Enter through the race's own results until the episode's end stands.
  for (int i = 0; i < 60 * 90 && !EpisodeEndShown(); ++i) {
    if (i % 45 == 44) PressKey(kEnter);
    Frames(1);
  }
  MenuEpisodeFinished* screen = EpisodeEnd();
  ASSERT_TRUE(EpisodeEndShown());
  EXPECT_EQ(screen->GetEndKind(), MenuEpisodeFinished::kEpisode);
  auto* text = dynamic_cast<IUIText*>(screen->FindElement("T_EpisodeEnd", true));
  auto* gameEnd = dynamic_cast<IUIText*>(screen->FindElement("T_GameEnd", true));
  ASSERT_TRUE(text && gameEnd);
  // The episode's text comes in with the fade, the game's end stays hidden.
  ASSERT_TRUE(StepUntil([text] { return text->IsVisible(); }, 30));
  EXPECT_STREQ(text->GetText(), "&Episode_Frontier&");
  EXPECT_EQ(text->GetShownText(), L"The Frontier");
  EXPECT_FALSE(gameEnd->IsVisible());
  EXPECT_TRUE(screen->IsGameMusicFading() || BrimelModule::GetCurrentMusic() == nullptr);

  // The eight seconds of the text and the three of the fade: the campaign
  // goes on with its second level, and only once.
  GameInitInfoSingle* info = StartedInfo();
  ASSERT_NE(info, nullptr);
  Frames(60 * 6);
  EXPECT_EQ(info->GetLevelsManager()->GetCurrentIndex(), 0) << "nothing moves on before the text's time";
  ASSERT_TRUE(StepUntil([] { return StartedMap() == "Data/Maps/Oval/Oval.exp" && CurrentRaceMode(); }, 60 * 30));
  EXPECT_EQ(info, StartedInfo()) << "the campaign's own start goes on";
  EXPECT_EQ(info->GetLevelsManager()->GetCurrentIndex(), 1);
  EXPECT_FALSE(EpisodeEndShown());
  Frames(60 * 15);
  EXPECT_EQ(info->GetLevelsManager()->GetCurrentIndex(), 1) << "the next level was started once";
  EXPECT_EQ(StartedMap(), "Data/Maps/Oval/Oval.exp");
}

}  // namespace
}  // namespace singleplayer_hub_test
