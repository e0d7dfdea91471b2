/*
 * Boots the game to its menu and checks the foreground screen that lies over it: the title of the
 * current menu screen, the achievement pop-up and the music pop-up. The two pop-ups share one
 * place, so while either is up the other is refused, and the tests have to clear one before they
 * can show the next. Achievements come from a small fake, and the results are read back by element
 * name from the loaded layout. Time is counted in frames, 60 to the second, so a pop-up's three
 * seconds are 180 frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Menu/Screens/MenuForeground.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/Track/Sound/SoundtrackManager.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"

namespace {

// The icon texture repeats the key it was asked for, so a test can tell from the picture which key
// the foreground built: number 7 has to come out as icons/achieve7.
class FakeAchievement : public IMenuAchievement {
 public:
  FakeAchievement(int number, unsigned current, unsigned goal) : number_(number), current_(current), goal_(goal) {}
  int GetAchievementNumber() const override { return number_; }
  std::string GetIconTexture(const std::string& key) const override { return "icons/" + key; }
  void GetProgress(unsigned& current, unsigned& goal) const override {
    current = current_;
    goal = goal_;
  }

 private:
  int number_;
  unsigned current_;
  unsigned goal_;
};

class MenuForegroundGameTest : public menu_test::MenuGameFixture {
 protected:
  // The menus on the bundled data, past the first start's screens, with the
  // menu's music stopped and its pop-up gone; null when they never stand.
  MenuForeground* BootToForeground() {
    CopyBundledData();
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return nullptr;
    Frames(60);
    // The menu's own track puts up the music pop-up, and a test's first achievement would be
    // refused while that is showing.
    if (SoundtrackManager* soundtrack = SoundtrackManager::Get()) soundtrack->Stop();
    Frames(1);
    // A music pop-up that is still up counts as a failed boot, so a test stops at its first assert
    // and not at a confusing text later on.
    return Foreground() && !Foreground()->IsMusicInfoShown() ? Foreground() : nullptr;
  }
  static MenuForeground* Foreground() {
    return Menu() ? dynamic_cast<MenuForeground*>(Menu()->GetScreenByClass(kelvo_hooks::kForegroundScreenClassName))
                  : nullptr;
  }
  template <typename T>
  static T* Element(const char* name) {
    // The cast gives null for an element of another type, and the callers use the result directly,
    // so both the name and T have to match the layout.
    return dynamic_cast<T*>(Foreground()->FindElement(name, true));
  }
  static std::wstring Shown(const char* name) { return Element<IUIText>(name)->GetShownText(); }
};

TEST_F(MenuForegroundGameTest, TheTitleFollowsTheCurrentScreenAndItsGroupHidesWhenThereIsNone) {
  MenuForeground* foreground = BootToForeground();
  ASSERT_NE(foreground, nullptr);
  EXPECT_TRUE(foreground->IsShown());
  Menu()->ShowMenuScreen(g_MainMenuScreenIds._UI_MAIN, nullptr, false, -1);
  // The change of screen runs over several frames; the current screen and the title are read once
  // it has settled.
  Frames(60);
  ASSERT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
  EXPECT_FALSE(Element<IUIGroup>("G_MenuTitle")->IsShown());  // the main menu has no title

  Menu()->ShowMenuScreen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU, nullptr, false, -1);
  Frames(60);
  EXPECT_TRUE(Element<IUIGroup>("G_MenuTitle")->IsShown());
  EXPECT_STREQ(Element<IUIText>("T_MenuTitle")->GetText(), "&MenuTitle_UI_OPTIONS_MENU&");
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class MenuForeground \"MenuForeground\" layout \"data\\menu\\scr\\MenuForeground.xui\""),
            std::string::npos)
      << dump;
}

// One achievement's progress and what the pop-up should make of it. The fill time is the progress
// in percent, current * 100 / goal and no more than 100, so 30 of 60 gives 50.
struct ProgressCase {
  unsigned current;
  unsigned goal;
  bool barShown;
  double fillTime;
  const wchar_t* info;
};

TEST_F(MenuForegroundGameTest, AnAchievementShowsItsNameIconAndProgressAndAOneStepOneHidesTheBar) {
  ASSERT_NE(BootToForeground(), nullptr);
  // A goal of 0 or 1 has no steps to show, so the bar is hidden and the info text is not written.
  // Past the goal the bar stops at 100, while the text still gives the real count of 150.
  const ProgressCase cases[] = {
      {0, 0, false, 0.0, L""},         {1, 1, false, 0.0, L""},
      {30, 60, true, 50.0, L"30 / 60"}, {150, 100, true, 100.0, L"150 / 100"},  // past the goal: a full bar
  };
  for (const ProgressCase& c : cases) {
    MenuForeground* foreground = Foreground();
    // Emptied first, so the text read below can only come from this case and not from the one
    // before.
    Element<IUIText>("T_ProgressInfo")->SetTextExplicit(L"");
    foreground->ShowAchievement(FakeAchievement(7, c.current, c.goal), L"SPEED DEMON UNLOCKED");
    EXPECT_EQ(Shown("T_AchName"), L"SPEED DEMON UNLOCKED");
    EXPECT_STREQ(Element<IUIImage>("I_Icon")->GetTexture(), "icons/achieve7");
    EXPECT_EQ(Element<IUIGroup>("G_Progress")->IsShown(), c.barShown) << c.goal;
    if (c.barShown) {
      // The fill picture's animation serves as a gauge: it is set to the percentage and left
      // standing there, which is why it must not be playing.
      EXPECT_DOUBLE_EQ(Element<IUIImage>("I_ProgressFill")->GetAnimationTime(), c.fillTime) << c.goal;
      EXPECT_FALSE(Element<IUIImage>("I_ProgressFill")->IsAnimationPlaying());
    }
    EXPECT_EQ(Shown("T_ProgressInfo"), c.info) << c.goal;
    EXPECT_TRUE(foreground->IsAchievementShowing());
    // One frame more than the 180 of the pop-up; if it were still up, the next case's achievement
    // would be refused.
    Frames(181);  // its three seconds
    EXPECT_FALSE(foreground->IsAchievementShowing());
  }
}

TEST_F(MenuForegroundGameTest, OneAchievementAtATimeAndNoMusicOverIt) {
  MenuForeground* foreground = BootToForeground();
  ASSERT_NE(foreground, nullptr);
  foreground->ShowAchievement(FakeAchievement(1, 0, 1), L"FIRST");
  Frames(60);
  // Only 60 of the 180 frames have passed, so this one is dropped, not queued: SECOND has to be
  // sent again further down.
  foreground->ShowAchievement(FakeAchievement(2, 0, 1), L"SECOND");
  EXPECT_EQ(Shown("T_AchName"), L"FIRST");
  // Empty texts make the check below meaningful: a refused pop-up must not have written the stored
  // title.
  foreground->SetMusicTexts(L"", L"", L"");
  foreground->StoreMusicInfo(L"Album", L"Band", L"Title");
  // True means that the pop-up was held back; the same call returns false further down, when
  // nothing is in the way.
  EXPECT_TRUE(foreground->ShowMusicInfo());  // refused
  EXPECT_FALSE(foreground->IsMusicInfoShown());
  EXPECT_EQ(Shown("MusicTitle"), L"");
  Frames(121);  // the first one's three seconds are over
  foreground->ShowAchievement(FakeAchievement(2, 0, 1), L"SECOND");
  EXPECT_EQ(Shown("T_AchName"), L"SECOND");
  Frames(181);
  // The music pop-up holds an achievement back the same way.
  EXPECT_FALSE(foreground->ShowMusicInfo());
  foreground->ShowStoredMusicInfo();
  EXPECT_EQ(Shown("MusicTitle"), L"Title");
  EXPECT_EQ(Shown("MusicBand"), L"Band");
  EXPECT_EQ(Shown("MusicAlbum"), L"Album");
  // The name still reads SECOND because an achievement that has ended leaves its text behind; only
  // a new one that is let in overwrites it.
  foreground->ShowAchievement(FakeAchievement(3, 0, 1), L"THIRD");
  EXPECT_EQ(Shown("T_AchName"), L"SECOND");
  EXPECT_FALSE(foreground->IsAchievementShowing());
  foreground->HideMusicInfo(false);
  EXPECT_FALSE(foreground->IsMusicInfoShown());
}

TEST_F(MenuForegroundGameTest, HidingTheScreenEndsThePopUpsAndCancelsTheEarlierAchievementsEnd) {
  MenuForeground* foreground = BootToForeground();
  ASSERT_NE(foreground, nullptr);
  foreground->ShowAchievement(FakeAchievement(1, 0, 1), L"FIRST");
  Frames(60);
  foreground->HideScreen(true);
  Frames(2);
  EXPECT_FALSE(foreground->IsShown());
  EXPECT_FALSE(foreground->IsAchievementShowing());
  EXPECT_FALSE(foreground->IsMusicInfoShown());
  foreground->Show(nullptr);
  Frames(2);
  ASSERT_TRUE(foreground->IsShown());
  // The first achievement had run about 64 frames by now, so its end, were it still pending, would
  // come some 116 frames on, well within the 150 stepped next. The second one's own end is due
  // after 180, between the two checks at 150 and 190.
  foreground->ShowAchievement(FakeAchievement(2, 0, 1), L"SECOND");
  // The first one's end would have come two seconds from here.
  Frames(150);
  EXPECT_TRUE(foreground->IsAchievementShowing());
  Frames(40);
  EXPECT_FALSE(foreground->IsAchievementShowing());
}

// The soundtrack names the menu's track on the foreground as it starts, and
// sends the pop-up away three seconds later.
TEST_F(MenuForegroundGameTest, TheSoundtrackStartingAMenuTrackShowsItsTextsAndHidesThemAfterThreeSeconds) {
  MenuForeground* foreground = BootToForeground();
  ASSERT_NE(foreground, nullptr);
  SoundtrackManager* soundtrack = SoundtrackManager::Get();
  ASSERT_NE(soundtrack, nullptr);
  soundtrack->Stop();
  Frames(2);
  // The texts are checked without stepping a frame, so the change of state itself has to put the
  // pop-up on the foreground.
  soundtrack->SetState(SoundtrackManager::kMenu);
  ASSERT_TRUE(foreground->IsMusicInfoShown());
  EXPECT_EQ(Shown("MusicTitle"), L"Main Theme");
  EXPECT_EQ(Shown("MusicBand"), L"Zephyrix Band");
  EXPECT_EQ(Shown("MusicAlbum"), L"");
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("IUIText \"MusicTitle\" visible=1 text=\"Main Theme\""), std::string::npos) << dump;
  // 170 frames are just short of the three seconds and 190 just past them, which pins the end
  // between the two.
  Frames(170);
  EXPECT_TRUE(foreground->IsMusicInfoShown());
  Frames(20);
  EXPECT_FALSE(foreground->IsMusicInfoShown());
}

}  // namespace
