// The transitions every front-end screen shares, on the booted main menu:
// the background's calls by script name end a running entry or exit at
// once and nothing else; Back waits until the screen stands; the leaving
// mark outlives the exit's end.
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
  for (int i = 0; i < 12 && FocusName(menu) != "ID_OPTIONS"; ++i) PressKey(kDown);
  PressKey(kEnter);
  const int options = Menu()->GetMenuScreenId("GameOptionsMenu.xui");
  ASSERT_TRUE(StepUntil([options] { return IsUIScreenVisibleAndIdle(options); }));
  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([menu] { return menu->IsActuallyVisible() && menu->IsInTransition(); }));
  ASSERT_FALSE(menu->IsTransitionOut());
  Call(menu, "ForceFinishTransIn");
  Frames(1);
  EXPECT_TRUE(Idle(menu));
}

}  // namespace
}  // namespace front_end_transitions_test
