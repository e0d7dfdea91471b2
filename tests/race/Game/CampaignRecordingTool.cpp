// Makes the bundled recording Data/Recordings/FrameworkCampaign.rec: the whole
// campaign played from the menus. The walk of FrameworkNewGame.rec to the
// hub's new game and Enter on medium, played by the game; then, recorded
// by the game, the Frontier's race ridden at the keyboard along its racing
// line to the flag, its results left with Enter until the episode's end
// stands, the Oval (the campaign's next and last level) ridden the same way
// and left the same way, the game's end, the closing pictures watched to
// their second slide and ended with Enter, and the credits. It is disabled:
// run it by hand after a change that moves the player's quad on either
// level or the walk to the hub, then check the recording with
// tests/launcher/campaign_run.sh:
//   build/release/bin/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='CampaignRecordingTool.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Menu/Loading/BackgroundLoadingScreen.h"
#include "games/RoriRUR/Game/Menu/Modules/BackgroundLoadingModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalAutopilot.h"
#include "tests/race/Game/MenusThenPlayRecordingTool.h"
#include "ui/Menus/Story/MenuEpisodeFinished.h"
#include "ui/Menus/Story/MenuFinalArtworks.h"

namespace campaign_tool {
namespace {

constexpr int kEnter = 28;

class CampaignRecordingTool : public recording_tools::MenusThenPlayRecordingTool {
 protected:
  template <typename T>
  static T* ScreenOf(int id) {
    auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
    return menu && id >= 0 ? dynamic_cast<T*>(menu->GetUIScreen(id, false)) : nullptr;
  }
  static std::string StartedMap() {
    auto* info = dynamic_cast<GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo);
    const LevelContent* level = info ? info->GetLevelsManager()->GetCurrent() : nullptr;
    return level ? level->m_MapPath : std::string();
  }
  static bool EpisodeEndShown() {
    auto* screen = ScreenOf<MenuEpisodeFinished>(g_MainMenuScreenIds.episodeFinished);
    return screen && screen->IsVisible();
  }
  bool StepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Frames(1);
    return done();
  }
  void Press(int key) {
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  // The level `map` once its race stands with the player's quad, ridden
  // at the keyboard along the level's racing line to the flag; the frames
  // the ride took, or -1 when there was no race or no finish.
  int RideToTheFlag(const std::string& map) {
    GameModeKelvo* mode = nullptr;
    if (!StepUntil([&] { return StartedMap() == map && (mode = CurrentRaceMode()) && mode->GetLocalRacer(); },
                   60 * 60)) {
      return -1;
    }
    auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
    test_support::OvalAutopilot pilot(BundledDataText(map.c_str()));
    if (!player || !pilot.HasLine()) return -1;
    int frame = 0;
    for (; frame < 60 * 420 && !player->HasFinished(); ++frame) {
      pilot.Step(*mode, *player);
      Frames(1);
    }
    pilot.Release();
    return player->HasFinished() && !player->IsTimeSimulated() ? frame : -1;
  }
  // Enter every three quarters of a second through the race's own results
  // until the episode's end stands.
  bool LeaveTheResults() {
    for (int i = 0; i < 60 * 90 && !EpisodeEndShown(); ++i) {
      if (i % 45 == 44) {
        Press(kEnter);
        ++i;
      }
      Frames(1);
    }
    return EpisodeEndShown();
  }
};

TEST_F(CampaignRecordingTool, DISABLED_WritesTheRecordingOfTheWholeCampaign) {
  ASSERT_NO_FATAL_FAILURE(
      PlayMenusThenRecord("FrameworkNewGame.rec", nullptr, "-nologos -debugconf=Data/debugconf_devkeys.scr"));
  const int frontier = RideToTheFlag("Data/Maps/Frontier/Frontier.exp");
  ASSERT_GE(frontier, 0) << "the Frontier's race was not ridden to its flag";
  ASSERT_TRUE(LeaveTheResults()) << "no episode's end after the Frontier";
  auto* end = ScreenOf<MenuEpisodeFinished>(g_MainMenuScreenIds.episodeFinished);
  ASSERT_EQ(end->GetEndKind(), MenuEpisodeFinished::kEpisode);

  const int oval = RideToTheFlag("Data/Maps/Oval/Oval.exp");
  ASSERT_GE(oval, 0) << "the Oval's race was not ridden to its flag";
  ASSERT_TRUE(LeaveTheResults()) << "no game's end after the Oval";
  ASSERT_EQ(end->GetEndKind(), MenuEpisodeFinished::kGame);

  // The closing pictures, watched until their second slide stands for two
  // seconds, then ended with Enter; the credits follow the fade.
  const int artworksId = g_MainMenuScreenIds.finalArtworks;
  ASSERT_TRUE(StepUntil([artworksId] { return IsUIScreenVisibleAndIdle(artworksId); }, 60 * 20));
  auto* artworks = ScreenOf<MenuFinalArtworks>(artworksId);
  ASSERT_NE(artworks, nullptr);
  ASSERT_TRUE(StepUntil([artworks] { return artworks->AreArtworksRunning(); }, 60 * 30));
  auto* loading = dynamic_cast<BackgroundLoadingModule*>(g_GameMenuModules.backgroundLoadingModule);
  BackgroundLoadingScreen* slides = loading ? loading->GetLoadingScreen() : nullptr;
  ASSERT_NE(slides, nullptr);
  ASSERT_TRUE(StepUntil([slides] { return slides->GetArtworkIndex() == 1; }, 60 * 15));
  Frames(120);
  Press(kEnter);
  const int credits = g_MainMenuScreenIds.credits;
  ASSERT_TRUE(StepUntil([credits] { return IsUIScreenVisibleAndIdle(credits); }, 60 * 10));
  Frames(120);
  std::printf("the Frontier ridden in %d frames, the Oval in %d\n", frontier, oval);
  ASSERT_NO_FATAL_FAILURE(ShipMenusAndPlay("FrameworkCampaign.rec"));
}

}  // namespace
}  // namespace campaign_tool
