// The campaign's ends on the booted game, played as a player plays it: new
// game on the hub, the campaign race ridden to its end at the keyboard, its
// results left with Enter. After the Frontier the episode's name stands over
// black while the music and the screen fade, and the campaign's next level,
// the Oval, loads once. After the Oval, the campaign's last race, the game's
// end leads to the closing pictures, which a key ends with one fade, and the
// credits follow.
#include <fstream>
#include <sstream>

#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalAutopilot.h"
#include "tests/support/RaceStart.h"
#include "tests/ui/Menus/Story/SingleplayerHubFixture.h"
#include "games/RoriRUR/Game/Menu/Loading/BackgroundLoadingScreen.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/BackgroundLoadingModule.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "ui/Menus/Story/MenuEpisodeFinished.h"
#include "ui/Menus/Story/MenuFinalArtworks.h"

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
  GameModeKelvo* StartCampaign(const std::string& switches = "-nologos") {
    MenuSingleplayer* hub = WalkToHub("!UseDeveloperKeys()\nUseDeveloperKeys()\n", switches);
    if (!hub) return nullptr;
    g_pSettings->m_Difficulty = 1;
    PressKey(kEnter);
    if (!StepUntil([hub] { return hub->IsDifficultyMode(); }, 60)) return nullptr;
    PressKey(kEnter);
    GameModeKelvo* mode = nullptr;
    StepUntil([&mode] { return (mode = CurrentRaceMode()) != nullptr; }, test_support::kRaceStartFrameLimit);
    return mode;
  }
  // The rider at the keyboard along the level's racing line to the flag.
  bool RideToTheFinish(GameModeKelvo& mode, RaceCar& player) {
    for (int i = 0; i < 60 * 420 && !player.HasFinished(); ++i) {
      pilot.Step(mode, player);
      Frames(1);
    }
    pilot.Release();
    return player.HasFinished();
  }
  // Enter through the race's own results until the episode's end stands.
  bool LeaveTheResults() {
    for (int i = 0; i < 60 * 90 && !EpisodeEndShown(); ++i) {
      if (i % 45 == 44) PressKey(kEnter);
      Frames(1);
    }
    return EpisodeEndShown();
  }
  // The campaign's first race ridden to its flag; its results then stand
  // in the menus.
  bool RideTheFrontierToItsResults() {
    GameModeKelvo* mode = pilot.HasLine() ? StartCampaign() : nullptr;
    auto* player = mode ? dynamic_cast<RaceCar*>(mode->GetLocalRacer()) : nullptr;
    if (!player || !RideToTheFinish(*mode, *player)) return false;
    return StepUntil([] { return Menu()->IsModuleActive(); }, 60 * 10);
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

  ASSERT_TRUE(LeaveTheResults());
  MenuEpisodeFinished* screen = EpisodeEnd();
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

// A finished race quit for the menu is a quit like any other: the main
// menu, no episode's end, the campaign stays where it was.
TEST_F(MenuEpisodeFinishedGameTest, AFinishedRaceQuitForTheMenuGoesToTheMainMenuNotOnToTheNextLevel) {
  ASSERT_TRUE(RideTheFrontierToItsResults());
  GameInitInfoSingle* info = StartedInfo();
  ASSERT_NE(info, nullptr);
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  ASSERT_NE(game, nullptr);

  // The level is quit from over its results, as the game quits a
  // single-player level for the menu.
  game->QuitSinglePlayerGame();
  EXPECT_TRUE(game->IsQuitToMenu()) << "the player's quit is noted until the main menu stands";

  const int mainId = g_MainMenuScreenIds._UI_MAIN;
  bool episodeEndSeen = false;
  for (int i = 0; i < 60 * 20 && !IsUIScreenVisibleAndIdle(mainId); ++i) {
    episodeEndSeen = episodeEndSeen || EpisodeEndShown();
    Frames(1);
  }
  ASSERT_TRUE(IsUIScreenVisibleAndIdle(mainId));
  EXPECT_FALSE(episodeEndSeen);
  EXPECT_FALSE(game->IsQuitToMenu()) << "the main menu clears the quit";
  EXPECT_EQ(g_BrimelGameState.activeGameModule, nullptr) << "the quit race is gone";
  Frames(60 * 15);
  EXPECT_EQ(CurrentRaceMode(), nullptr) << "no next level starts";
  EXPECT_EQ(info->GetLevelsManager()->GetCurrentIndex(), 0);
  EXPECT_TRUE(IsUIScreenVisibleAndIdle(mainId));
}

// A question the game has waiting when the episode's end begins is put
// first; the end starts over once the player answers it No.
TEST_F(MenuEpisodeFinishedGameTest, AWaitingQuestionComesBeforeTheEpisodesEndWhichStartsOverOnItsNo) {
  ASSERT_TRUE(RideTheFrontierToItsResults());
  // A question reaches the menus in the frame the episode's end is shown,
  // as the menus show it after the results.
  auto* info = new MenuYesNoDialogInfo();
  info->m_nType = MenuEpisodeFinished::kRestartEndDialog;
  info->m_nButtons = MenuYesNoDialogInfo::kTwoButtons;
  info->m_Title = L"Storage";
  info->m_Question = L"The storage device was removed.";
  Menu()->QueueUrgentYesNoDialog(info, CRTTIVoidFunctor(), CRTTIVoidFunctor(), CRTTIVoidFunctor());
  Menu()->ShowMenuScreen(g_MainMenuScreenIds.episodeFinished, nullptr, false, -1);
  MenuEpisodeFinished* screen = EpisodeEnd();
  ASSERT_TRUE(screen && screen->IsVisible());
  EXPECT_FALSE(Menu()->IsUrgentDialogPending()) << "the waiting question is shown at once";
  auto* text = dynamic_cast<IUIText*>(screen->FindElement("T_EpisodeEnd", true));
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; }, 60));
  EXPECT_EQ(VisibleDialog()->m_nType, MenuEpisodeFinished::kRestartEndDialog);
  Frames(60 * 14);
  EXPECT_NE(VisibleDialog(), nullptr) << "the question waits for its answer";
  EXPECT_EQ(StartedMap(), "Data/Maps/Frontier/Frontier.exp") << "nothing moves on under the question";
  AnswerDialog(false);
  ASSERT_TRUE(StepUntil([text] { return text->IsVisible(); }, 60)) << "the end starts over";
  EXPECT_EQ(screen->GetEndKind(), MenuEpisodeFinished::kEpisode);
  ASSERT_TRUE(StepUntil([] { return StartedMap() == "Data/Maps/Oval/Oval.exp" && CurrentRaceMode(); }, 60 * 30));
}

TEST_F(MenuEpisodeFinishedGameTest, TheOvalAsTheCampaignsLastRaceEndsWithTheClosingPicturesOneFadeAndTheCredits) {
  // A campaign of the Oval alone, with no episode name: its first race is
  // its last.
  ForgetLevelsSingleScriptTree();
  WriteDataFile("Data/LevelsSingle.scr", "!LevelMap(s)\nLevelMap(\"Data/Maps/Oval/Oval.exp\") {\n}\n");
  test_support::OvalAutopilot oval(BundledLevelText("Data/Maps/Oval/Oval.exp"));
  ASSERT_TRUE(oval.HasLine());
  GameModeKelvo* mode = StartCampaign();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(StartedMap(), "Data/Maps/Oval/Oval.exp");
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  pilot = oval;
  ASSERT_TRUE(RideToTheFinish(*mode, *player));
  ASSERT_TRUE(LeaveTheResults());
  MenuEpisodeFinished* end = EpisodeEnd();
  EXPECT_EQ(end->GetEndKind(), MenuEpisodeFinished::kGame);
  auto* gameEnd = dynamic_cast<IUIText*>(end->FindElement("T_GameEnd", true));
  auto* episode = dynamic_cast<IUIText*>(end->FindElement("T_EpisodeEnd", true));
  ASSERT_TRUE(gameEnd && episode);
  ASSERT_TRUE(StepUntil([gameEnd] { return gameEnd->IsVisible(); }, 30));
  EXPECT_STREQ(gameEnd->GetText(), "&Game_End&");
  EXPECT_FALSE(episode->IsVisible());
  EXPECT_STREQ(episode->GetText(), "&MissionEnd_SuccessComment&") << "the words for an episode without a name";

  // Eight seconds of the text and four of the fade: the closing pictures.
  const int artworksId = g_MainMenuScreenIds.finalArtworks;
  ASSERT_TRUE(StepUntil([artworksId] { return IsUIScreenVisibleAndIdle(artworksId); }, 60 * 20));
  auto* artworks = ScreenOf<MenuFinalArtworks>(artworksId);
  ASSERT_NE(artworks, nullptr);
  EXPECT_NE(artworks->GetMusicSound(), 0) << "the description's music plays from the start";
  // A key before the pictures come is taken and does nothing.
  PressKey(kEnter);
  EXPECT_TRUE(artworks->IsVisible());
  EXPECT_FALSE(artworks->AreArtworksRunning());
  ASSERT_TRUE(StepUntil([artworks] { return artworks->AreArtworksRunning(); }, 60 * 6));
  auto* loading = dynamic_cast<BackgroundLoadingModule*>(g_GameMenuModules.backgroundLoadingModule);
  BackgroundLoadingScreen* slides = loading ? loading->GetLoadingScreen() : nullptr;
  ASSERT_NE(slides, nullptr);
  auto* picture = dynamic_cast<IUIImage*>(slides->FindElement("I_ARTWORK", true));
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(StepUntil([slides] { return slides->GetArtworkIndex() == 0; }, 60))
      << "visible " << slides->IsVisible() << " reason " << slides->GetLoadingReason() << " shows "
      << slides->ShowsArtworks();
  EXPECT_TRUE(picture->IsVisible());
  EXPECT_STREQ(picture->GetTexture(), "loading_simple_race.dds");
  // The speech comes a second into the pictures; the second picture follows.
  ASSERT_TRUE(StepUntil([artworks] { return artworks->GetSpeechSound() != 0; }, 60 * 2));
  ASSERT_TRUE(StepUntil([slides] { return slides->GetArtworkIndex() == 1; }, 60 * 7));
  EXPECT_STREQ(picture->GetTexture(), "loading_free_race.dds");

  // Enter twice during the end: one fade of seven seconds for the screen and
  // the speech alike, then the credits.
  PressKey(kEnter);
  EXPECT_FALSE(artworks->AreArtworksRunning());
  const int speech = artworks->GetSpeechSound();
  ASSERT_NE(speech, 0);
  FadeOutWindow* fade = artworks->GetFadeWindow(0);
  ASSERT_NE(fade, nullptr);
  const float startVolume = artworks->GetWaveVolume(speech) / (1.0f - fade->GetOpacity());
  Frames(60 * 3);
  // Halfway through the screen's fade the speech is at half its volume.
  StepUntil([fade] { return fade->GetOpacity() >= 0.5f; }, 60);
  EXPECT_NEAR(artworks->GetWaveVolume(speech), startVolume * (1.0f - fade->GetOpacity()), 0.03f);
  EXPECT_NEAR(fade->GetOpacity(), 0.5f, 0.02f);
  const float beforeSecond = fade->GetOpacity();
  PressKey(kEnter);
  Frames(60);
  // A second fade would have started over from clear.
  EXPECT_GT(fade->GetOpacity(), beforeSecond + 0.07f) << "the one fade goes on";
  EXPECT_TRUE(artworks->IsVisible()) << "the fade takes seven seconds";
  ASSERT_TRUE(StepUntil([fade] { return fade->GetOpacity() >= 0.99f; }, 60 * 5));
  EXPECT_LT(artworks->IsWavePlaying(speech) ? artworks->GetWaveVolume(speech) : 0.0f, 0.05f * startVolume)
      << "the speech is gone with the picture";
  const int credits = g_MainMenuScreenIds.credits;
  ASSERT_TRUE(StepUntil([credits] { return IsUIScreenVisibleAndIdle(credits); }, 60 * 8));
  EXPECT_FALSE(artworks->IsVisible());
  EXPECT_EQ(artworks->GetSpeechSound(), 0);
  EXPECT_FALSE(slides->ShowsArtworks()) << "the pictures go with the screen";
}

// The pad ends the closing pictures as the keys do: its Start button, taken
// by the screen that holds the pad, once the pictures run; any other button
// does nothing.
TEST_F(MenuEpisodeFinishedGameTest, ThePadsStartButtonEndsTheClosingPicturesOnceTheyRun) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  const int artworksId = g_MainMenuScreenIds.finalArtworks;
  Menu()->ShowMenuScreen(artworksId, nullptr, false, -1);
  ASSERT_TRUE(StepUntil([artworksId] { return IsUIScreenVisibleAndIdle(artworksId); }, 60 * 5));
  auto* artworks = ScreenOf<MenuFinalArtworks>(artworksId);
  ASSERT_NE(artworks, nullptr);
  ASSERT_TRUE(StepUntil([artworks] { return artworks->AreArtworksRunning(); }, 60 * 6));
  auto press = [this](int button) {
    engine::Devices().InjectJoyButton(0, button, true);
    Frames(1);
    engine::Devices().InjectJoyButton(0, button, false);
    Frames(1);
  };
  press(0xF00);
  EXPECT_TRUE(artworks->AreArtworksRunning()) << "the pad's A button is no way out";
  press(0xF07);
  EXPECT_FALSE(artworks->AreArtworksRunning()) << "its Start button ends the pictures";
  FadeOutWindow* fade = artworks->GetFadeWindow(0);
  ASSERT_NE(fade, nullptr);
  Frames(60);
  EXPECT_GT(fade->GetOpacity(), 0.1f) << "the screen fades out";
}

}  // namespace
}  // namespace singleplayer_hub_test
