// The achievements screen on the booted game: the main menu's button opens
// it on the icons of the bundled achievements, the focused one's name,
// description and progress show under the grid, and the arrows walk the
// grid and down to Back and up again to the icon left.
#include <gtest/gtest.h>

#include <string>

#include "games/GameEngine/LocalisedText.h"
#include "platform/engine/ui/ui_input.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Statistics/KelvoAchievementsMenu.h"
#include "race/Progression/Achievements/Achievements.h"
#include "race/Progression/Achievements/AchievementsManager.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "ui/Widgets/Race/KelvoRaceIcons.h"

namespace kelvo_achievements_menu_test {
namespace {

using namespace front_end_test;

constexpr int kAchRight = 205;

class KelvoAchievementsMenuGameTest : public FrontEndFixture {
 protected:
  static KelvoAchievementsMenu* Screen() {
    return dynamic_cast<KelvoAchievementsMenu*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_ACHIEVEMENTS_MENU, false));
  }
  static CAchievementsManager* Manager() {
    return dynamic_cast<CAchievementsManager*>(g_KelvoManagers.achievementsManager);
  }
  // Down the main menu to the achievements and Enter, as a player goes there.
  KelvoAchievementsMenu* OpenAchievements() {
    KelvoMainMenu* main = BootToMainMenu();
    for (int i = 0; main && i < 12 && FocusName(main) != "ID_ACHIEVEMENTS"; ++i) PressKey(kDown);
    if (FocusName(main) != "ID_ACHIEVEMENTS") return nullptr;
    PressKey(kEnter);
    if (!StepUntil([] {
          IUIElementControl* keys = engine::ui::KeyFocusControl(false);
          return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_ACHIEVEMENTS_MENU) && keys &&
                 keys->GetScreen() == Screen();
        })) {
      return nullptr;
    }
    return Screen();
  }
  static std::wstring Shown(KelvoAchievementsMenu* screen, const char* name) {
    auto* text = dynamic_cast<IUIText*>(screen->FindElement(name, true));
    return text ? text->GetShownText() : L"<missing>";
  }
  static int FocusedIcon(KelvoAchievementsMenu* screen) {
    const auto& icons = screen->GetIcons();
    for (size_t i = 0; i < icons.size(); ++i) {
      if (icons[i] == screen->GetFocusElement()) return static_cast<int>(i);
    }
    return -1;
  }
  static std::wstring ProgressOf(int index) {
    const CAchievementsManager* manager = Manager();
    for (size_t i = 0; manager && i < manager->GetLoadedCount(); ++i) {
      const CAchievementBase* achievement = manager->GetAchievementAt(static_cast<int>(i));
      if (!achievement || achievement->GetIndex() != index) continue;
      int current = 0, target = 0;
      achievement->GetProgress(current, target);
      if (achievement->IsUnlocked()) current = target;
      return std::to_wstring(current) + L" / " + std::to_wstring(target);
    }
    return L"<none>";
  }
};

TEST_F(KelvoAchievementsMenuGameTest, TheMainMenuOpensTwelveIconsWithTheFocusedOnesDetails) {
  KelvoAchievementsMenu* screen = OpenAchievements();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(Manager(), nullptr);
  ASSERT_FALSE(IsFirstPackInstalled());
  ASSERT_EQ(screen->GetIcons().size(), 15u);
  int visible = 0;
  for (size_t i = 0; i < screen->GetIcons().size(); ++i) {
    EXPECT_EQ(screen->GetIcons()[i]->IsVisible(), i < 12) << i;
    visible += screen->GetIcons()[i]->IsVisible() ? 1 : 0;
  }
  EXPECT_EQ(visible, Manager()->GetAchievementCount());
  // Rows of five: icon 5 stands under icon 0, icon 1 beside it.
  const auto& icons = screen->GetIcons();
  EXPECT_FLOAT_EQ(icons[5]->GetRelativePos().x, icons[0]->GetRelativePos().x);
  EXPECT_GT(icons[5]->GetRelativePos().y, icons[0]->GetRelativePos().y);
  EXPECT_GT(icons[1]->GetRelativePos().x, icons[0]->GetRelativePos().x);

  EXPECT_EQ(FocusedIcon(screen), 0);
  EXPECT_EQ(Shown(screen, "T_Ach_Name"), TranslateKeyWide("&Ach_126_Name&"));
  EXPECT_EQ(Shown(screen, "T_Ach_Progress"), ProgressOf(0));
  PressKey(kAchRight);
  EXPECT_EQ(FocusedIcon(screen), 1);
  EXPECT_EQ(Shown(screen, "T_Ach_Name"), TranslateKeyWide("&Ach_127_Name&"));
  EXPECT_EQ(Shown(screen, "T_Ach_Desc"), TranslateKeyWide("&Ach_127_Desc&"));

  // Unlocked, an achievement reads its target twice.
  Manager()->UnlockAll();
  screen->ShowAchievementDetails(3);
  const std::wstring progress = Shown(screen, "T_Ach_Progress");
  const size_t slash = progress.find(L" / ");
  ASSERT_NE(slash, std::wstring::npos);
  EXPECT_EQ(progress.substr(0, slash), progress.substr(slash + 3));

  PressKey(kEscape);
  EXPECT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); }));
}

TEST_F(KelvoAchievementsMenuGameTest, DownFromTheBottomRowReachesBackAndUpReturnsToTheIconLeft) {
  KelvoAchievementsMenu* screen = OpenAchievements();
  ASSERT_NE(screen, nullptr);
  PressKey(kAchRight);
  PressKey(kAchRight);
  PressKey(kDown);
  EXPECT_EQ(FocusedIcon(screen), 7);
  PressKey(kDown);
  // Icon 12 is hidden without a pack: the way down goes on to Back.
  EXPECT_EQ(FocusName(screen), "ID_BACK");
  EXPECT_EQ(screen->GetLastFocusedIcon(), nullptr);
  PressKey(kUp);
  EXPECT_EQ(FocusedIcon(screen), 7);
  PressKey(kDown);
  PressKey(kUp);
  EXPECT_EQ(FocusedIcon(screen), 7);
}

}  // namespace
}  // namespace kelvo_achievements_menu_test
