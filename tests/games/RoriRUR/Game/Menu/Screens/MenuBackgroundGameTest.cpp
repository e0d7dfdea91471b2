// The menu's background screen on the booted game: its film window plays a
// film once, waits for the window before starting another, falls back to a
// still picture named like a film that cannot play, and the menu module
// stops the film when a level's screen comes up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuBackground.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_movie_window.h"
#include "race/Menus/KelvoMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"

namespace {

class MenuBackgroundGameTest : public menu_test::MenuGameFixture {
 protected:
  // The game on the bundled data, stepped until the menu runs; the
  // background of the menu module, null when it did not come up.
  MenuBackground* BootToMenu() {
    CopyBundledData();
    for (const char* film : {"Data/menu/films/first.bik", "Data/menu/films/second.bik", "Data/menu/films/third.bik",
                             "Data/menu/films/pictured.dds"}) {
      WriteDataFile(film, "film");
    }
    if (!StartGame("-nologos")) return nullptr;
    Frames(1);
    StepUntilMenuRuns();
    MenuBackground* background = Menu() ? Menu()->GetMenuBackground() : nullptr;
    // The race's background has started its own film as the main menu came
    // up; the tests start theirs on a free window.
    if (background) background->StopFilm();
    return background;
  }
  static int Count(const std::string& entry) {
    const auto& entries = engine::HostCallLog().Entries();
    return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
  }
  static std::string Playing(const MenuBackground* background) {
    return background->GetFilmWindow()->Player().IsPlaying() ? background->GetFilmWindow()->Player().GetFile() : "";
  }
};

const std::string kFirst = "data/menu/films/first.bik";
const std::string kSecond = "data/menu/films/second.bik";
const std::string kThird = "data/menu/films/third.bik";

TEST_F(MenuBackgroundGameTest, TheFilmOfTheNameAlreadyPlayingIsNotStartedAgainUntilStopped) {
  MenuBackground* background = BootToMenu();
  ASSERT_NE(background, nullptr);
  ASSERT_NE(background->GetFilmWindow(), nullptr);
  EXPECT_FALSE(background->IsScaledToSafeArea());

  background->PlayFilm(true, kFirst, false, false);
  EXPECT_TRUE(background->IsFilmPlaying());
  EXPECT_EQ(Playing(background), kFirst);
  EXPECT_TRUE(background->GetFilmWindow()->Player().IsLooping());
  background->PlayFilm(true, kFirst, false, false);
  EXPECT_EQ(Count("PlayMovie " + kFirst), 1);

  background->StopFilm();
  EXPECT_FALSE(background->IsFilmPlaying());
  EXPECT_EQ(Playing(background), "");
  background->PlayFilm(true, kFirst, false, false);
  EXPECT_TRUE(background->IsFilmPlaying());
  EXPECT_EQ(Count("PlayMovie " + kFirst), 2);

  // Play false stops it as well; a film start without a name does nothing.
  background->PlayFilm(false, kFirst, false, false);
  EXPECT_FALSE(background->IsFilmPlaying());
  background->PlayFilm(true, "", false, false);
  EXPECT_EQ(Playing(background), "");
  background->ResumeFilm();
  EXPECT_EQ(Playing(background), kFirst);
}

TEST_F(MenuBackgroundGameTest, AStartWhileAFilmPlaysWaitsForTheFramesEndAndAThirdIsDropped) {
  MenuBackground* background = BootToMenu();
  ASSERT_NE(background, nullptr);
  background->PlayFilm(true, kFirst, false, false);
  ASSERT_TRUE(background->IsFilmPlaying());

  background->PlayFilm(true, kSecond, true, false);
  EXPECT_TRUE(background->GetPendingFilm().bActive);
  EXPECT_EQ(background->GetPendingFilm().sFilmName, kSecond);
  EXPECT_TRUE(background->GetPendingFilm().bFilmFlag);
  EXPECT_FALSE(background->IsFilmPlaying());
  background->PlayFilm(true, kThird, false, false);
  EXPECT_EQ(background->GetPendingFilm().sFilmName, kSecond);

  Frames(1);
  EXPECT_FALSE(background->GetPendingFilm().bActive);
  EXPECT_EQ(Playing(background), kSecond);
  EXPECT_TRUE(background->GetFilmWindow()->GetLastFlag());
  EXPECT_EQ(Count("PlayMovie " + kThird), 0);

  // Stopped while one waits, the waiting one goes too and the next start
  // is heard.
  background->PlayFilm(true, kThird, false, false);
  ASSERT_TRUE(background->GetPendingFilm().bActive);
  background->StopFilm();
  Frames(1);
  EXPECT_EQ(Playing(background), "");
  background->PlayFilm(true, kFirst, false, false);
  EXPECT_EQ(Playing(background), kFirst);
}

TEST_F(MenuBackgroundGameTest, AFilmThatCannotPlayShowsTheStillNamedLikeItWhenThereIsOne) {
  MenuBackground* background = BootToMenu();
  ASSERT_NE(background, nullptr);
  auto& tools = dynamic_cast<CTools&>(*g_pTools);
  // The loading hints' pictures stay open between loads.
  const int openBefore = tools.GetOpenFileCount();

  background->PlayFilm(true, "data/menu/films/pictured.bik", false, false);
  EXPECT_FALSE(background->IsFilmPlaying());
  EXPECT_EQ(background->GetStill(), "data/menu/films/pictured");
  EXPECT_EQ(std::string(background->GetFilmWindow()->GetTexture()), "data/menu/films/pictured");
  EXPECT_TRUE(Menu()->IsUITextureLoaded("data/menu/films/pictured"));
  ASSERT_NE(background->GetStillHandle(), 0);
  EXPECT_EQ(tools.GetOpenFilePath(background->GetStillHandle()), "data/menu/films/pictured.dds");
  EXPECT_EQ(background->GetFilm(), "data/menu/films/pictured.bik");

  // A real film takes the still away and hands its file back.
  const int handle = background->GetStillHandle();
  background->PlayFilm(true, kFirst, false, false);
  EXPECT_TRUE(background->IsFilmPlaying());
  EXPECT_EQ(background->GetStill(), "");
  EXPECT_EQ(tools.GetOpenFilePath(handle), "");
  EXPECT_FALSE(Menu()->IsUITextureLoaded("data/menu/films/pictured"));
  EXPECT_EQ(std::string(background->GetFilmWindow()->GetTexture()), "");

  background->StopFilm();
  background->PlayFilm(true, "data/menu/films/unpictured.bik", false, false);
  EXPECT_FALSE(background->IsFilmPlaying());
  EXPECT_EQ(background->GetStill(), "");
  EXPECT_EQ(background->GetStillHandle(), 0);
  EXPECT_EQ(tools.GetOpenFileCount(), openBefore);
}

TEST_F(MenuBackgroundGameTest, TheMenuStopsTheFilmForItsExclusiveScreensAndAllowsItAgainAfter) {
  MenuBackground* background = BootToMenu();
  ASSERT_NE(background, nullptr);
  KelvoMenu* menu = Menu();
  const int options = g_KelvoMenuScreenIds._UI_OPTIONS_MENU;
  const int credits = g_MainMenuScreenIds.credits;
  ASSERT_GE(options, 0);
  ASSERT_GE(credits, 0);
  background->PlayFilm(true, kFirst, false, false);
  ASSERT_TRUE(background->IsFilmPlaying());
  // Shown with the show flag: no film behind it.
  menu->ShowMenuScreen(options, nullptr, true, -1);
  EXPECT_FALSE(background->IsFilmPlaying());
  EXPECT_FALSE(background->AreFilmsEnabled());
  background->PlayFilm(true, kSecond, false, false);
  EXPECT_FALSE(background->IsFilmPlaying());

  menu->ShowMenuScreen(credits, nullptr, false, -1);
  EXPECT_TRUE(background->AreFilmsEnabled());
  // The race's background starts the film of the screen's look at once.
  EXPECT_TRUE(background->IsFilmPlaying());

  // The main menu is exclusive: it stops the film again.
  menu->ShowMenuScreen(g_MainMenuScreenIds._UI_MAIN, nullptr, false, -1);
  EXPECT_FALSE(background->IsFilmPlaying());
}

}  // namespace
