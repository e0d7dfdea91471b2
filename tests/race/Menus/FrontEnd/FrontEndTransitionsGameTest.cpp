// The transitions every front-end screen shares, on the booted main menu:
// the background's calls by script name end a running entry or exit at
// once and nothing else; Back waits until the screen stands; the leaving
// mark outlives the exit's end; a key that moved the focus is the last one
// heard for the menu's key delay.
#include <gtest/gtest.h>

#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"

namespace front_end_transitions_test {
namespace {

using namespace front_end_test;

class FrontEndTransitionsGameTest : public FrontEndFixture {
 protected:
  static void Call(KelvoMainMenu* menu, const char* name) {
    const CRTTIVoidMethod* method = menu->GetRTTI()->FindMethod(name);
    ASSERT_NE(method, nullptr) << name;
    method->Invoke(menu);
  }
  static bool Idle(const KelvoMainMenu* menu) { return !menu->IsInTransition() && menu->IsShown(); }
  // Pressed and let go at once, without waiting for the menu to listen.
  void Tap(int key) {
    engine::Devices().InjectKey(key, true);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
};

TEST_F(FrontEndTransitionsGameTest, TheForcedEndsActOnlyOnTheirOwnTransitionAndLeavingOutlivesTheExit) {
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(Idle(menu));
  // Idle: neither forced end changes anything.
  Call(menu, "ForceFinishTransIn");
  Call(menu, "ForceFinishTransOut");
  Frames(1);
  EXPECT_TRUE(Idle(menu));
  EXPECT_TRUE(menu->IsActuallyVisible());
  // Leaving for the options: the entry's end does nothing to the exit.
  for (int i = 0; i < 12 && FocusName(menu) != "ID_OPTIONS"; ++i) PressKey(kDown);
  PressKey(kEnter);
  ASSERT_TRUE(menu->IsInTransition() && menu->IsTransitionOut());
  Call(menu, "ForceFinishTransIn");
  Frames(1);
  EXPECT_TRUE(menu->IsInTransition()) << "the exit runs on";
  // Back during the exit is not taken.
  const int current = Menu()->GetCurrentScreenId();
  menu->OnBack();
  Frames(1);
  EXPECT_EQ(Menu()->GetCurrentScreenId(), current);
  // The exit's own forced end: over at once, and the screen still counts as leaving.
  Call(menu, "ForceFinishTransOut");
  Frames(1);
  EXPECT_FALSE(menu->IsInTransition());
  EXPECT_FALSE(menu->IsShown());
  EXPECT_TRUE(menu->IsTransitionOut());
  // Its end by the script name every screen answers to changes nothing more.
  Call(menu, "ForceTransOutEnd");
  EXPECT_TRUE(menu->IsTransitionOut());
  EXPECT_FALSE(menu->IsInTransition());
}

TEST_F(FrontEndTransitionsGameTest, TheEntrysForcedEndShowsTheScreenAtOnce) {
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(OpenOptions(menu));
  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([menu] { return menu->IsActuallyVisible() && menu->IsInTransition(); }));
  ASSERT_FALSE(menu->IsTransitionOut());
  Call(menu, "ForceFinishTransIn");
  Frames(1);
  EXPECT_TRUE(Idle(menu));
}

TEST_F(FrontEndTransitionsGameTest, AKeyThatMovedTheFocusCannotAlsoPressWhatItLandedOn) {
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(Idle(menu));
  ASSERT_EQ(FocusName(menu), "ID_SINGLEPLAYER");
  // Up round the column lands on quit; the Enter and the Down hard behind it
  // fall into the key delay: no quit question, the focus stays.
  Tap(kUp);
  ASSERT_EQ(FocusName(menu), "ID_QUIT");
  EXPECT_FALSE(menu->IsProcessingKb());
  Tap(kEnter);
  Tap(kDown);
  Frames(2);
  EXPECT_EQ(VisibleDialog(), nullptr);
  EXPECT_EQ(FocusName(menu), "ID_QUIT");
  ui_driver::UIDriver ui([this](int frames) { Frames(frames); });
  ui.Advance(0.15);
  EXPECT_FALSE(menu->IsProcessingKb()) << "still inside the key delay";
  // Once it is over the menu listens again and the same Enter asks to quit.
  ui.Advance(0.15);
  EXPECT_TRUE(menu->IsProcessingKb());
  Tap(kEnter);
  ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; }));
  EXPECT_EQ(FocusName(menu), "ID_QUIT");
}

}  // namespace
}  // namespace front_end_transitions_test
