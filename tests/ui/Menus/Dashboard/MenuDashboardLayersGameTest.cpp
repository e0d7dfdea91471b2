// The dashboard's layers in the booted race game: the notification strip's
// two panels follow whether the menu runs, its text reaches the panel the
// player sees, and the background ends a trans-out its timeline never ends.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/Menus/Dashboard/DashboardPagesFixture.h"
#include "ui/Menus/Dashboard/MenuDashboardLayers.h"
#include "ui/Widgets/UIData.h"

namespace dashboard_layers_test {
namespace {

using Ids = DashboardScreenIds;

// Each helper looks its object up again through g_GameMenuModules, so it gives the screen the
// dashboard holds at the moment of the call. A failed cast ends in null inside the helper, but the
// tests call through Dashboard() unchecked, so Boot() must have succeeded first.
class MenuDashboardLayersGameTest : public dashboard_pages_test::DashboardPagesFixture {
 protected:
  static DashboardPc* Dashboard() { return dynamic_cast<DashboardPc*>(g_GameMenuModules.dashboard); }
  static MenuDashboardNotification* Notification() {
    return Dashboard() ? dynamic_cast<MenuDashboardNotification*>(Dashboard()->GetDashboardScreen(Ids::kNotification, false))
                       : nullptr;
  }
  // A panel without a text element gives "(no text)", so the checks that expect an empty string
  // fail when the element itself is missing.
  static std::wstring PanelText(const MenuDashboardNotification::Panel& panel) {
    return panel.text ? panel.text->GetShownText() : L"(no text)";
  }
  // A panel without a group counts as hidden. An expectation of false therefore says little alone;
  // the first test sees both panels visible at some point, which proves that their groups exist.
  static bool PanelVisible(const MenuDashboardNotification::Panel& panel) {
    return panel.group && panel.group->IsVisible();
  }
};

TEST_F(MenuDashboardLayersGameTest, TheNotificationShowsItsTextOnThePanelOfWhereThePlayerIs) {
  ASSERT_TRUE(Boot());
  g_GameMenuModules.internalDashboard->ShowNotification(L"Tomas sent you a message.", -1.0f);
  Frames(2);
  MenuDashboardNotification* strip = Notification();
  ASSERT_NE(strip, nullptr) << "the layout names the notification's own class";
  ASSERT_TRUE(strip->IsVisible());
  EXPECT_TRUE(PanelVisible(strip->GetMainPanel()));
  EXPECT_FALSE(PanelVisible(strip->GetInGamePanel()));
  EXPECT_EQ(PanelText(strip->GetMainPanel()), L"Tomas sent you a message.");
  // The hidden panel carries the text too, so a later switch has to change visibility and nothing
  // else.
  EXPECT_EQ(PanelText(strip->GetInGamePanel()), L"Tomas sent you a message.");
  ASSERT_NE(strip->GetMainPanel().html, nullptr);
  EXPECT_EQ(strip->GetMainPanel().html->GetContentBorder(), std::make_pair(15.0f, 10.0f));

  // Off the menu (in a race) the strip moves to the in-game panel, and back
  // within one visibility period once the menu runs again.
  Menu()->Activate(false);
  ASSERT_FALSE(Menu()->IsModuleActive());
  Frames(13);
  EXPECT_FALSE(PanelVisible(strip->GetMainPanel()));
  EXPECT_TRUE(PanelVisible(strip->GetInGamePanel()));
  Menu()->Activate(true);
  Frames(13);
  EXPECT_TRUE(PanelVisible(strip->GetMainPanel()));
  EXPECT_FALSE(PanelVisible(strip->GetInGamePanel()));
}

TEST_F(MenuDashboardLayersGameTest, ANotificationWithoutDataShowsEmptyPanels) {
  ASSERT_TRUE(Boot());
  // An earlier text is put in the strip first, so the empty strings below show that null data
  // clears it, not that nothing was ever written.
  g_GameMenuModules.internalDashboard->ShowNotification(L"Old text", -1.0f);
  Frames(2);
  Dashboard()->HideNotificationNow();
  ASSERT_NE(Dashboard()->ShowScreen(Ids::kNotification, nullptr), nullptr);
  Frames(2);
  ASSERT_NE(Notification(), nullptr);
  EXPECT_EQ(PanelText(Notification()->GetMainPanel()), L"");
  EXPECT_EQ(PanelText(Notification()->GetInGamePanel()), L"");
}

// A background whose leaving frames run for minutes.
constexpr const char* kSlowBackground =
    "screen(\"KelvoMenuBackground\")\n"
    "frame(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 6.0)\n"
    "frame(\"TransOut\", 10.0)\nstopframe(\"EndTransOut\", 60000.0)\n"
    "element(\"IUIImage\", \"background_base\") {\n size(1280.0, 720.0)\n}\n";

TEST_F(MenuDashboardLayersGameTest, TheBackgroundEndsATransOutItsTimelineNeverEnds) {
  // The layout has to be on disk before the game boots. Its TransOut runs from 10.0 to 60000.0, so
  // the 19 frames watched below cannot reach EndTransOut.
  WriteDataFile("Data/menu/scr/MenuBackground.xui", kSlowBackground);
  ASSERT_TRUE(Boot());
  ASSERT_NE(Dashboard()->ShowScreen(Ids::kBackground, nullptr), nullptr);
  Frames(30);
  auto* background = dynamic_cast<MenuDashboardBackground*>(Dashboard()->GetDashboardScreen(Ids::kBackground, false));
  ASSERT_NE(background, nullptr) << "the dashboard's table names the background's class";
  ASSERT_TRUE(background->IsVisible());
  ASSERT_FALSE(background->IsInTransition());
  background->HideScreen(false);
  Frames(12);
  EXPECT_TRUE(background->IsInTransition()) << "0.2 s in, still leaving";
  // 12 + 7 = 19 frames are about 0.317 s, just past the 0.3 s limit, while the check at 0.2 s
  // shows that the screen did not simply vanish.
  Frames(7);
  EXPECT_FALSE(background->IsInTransition()) << "ended 0.3 s after it began";
}

TEST_F(MenuDashboardLayersGameTest, TheSignInPagesBackdropPlaysItsOwnLeavingFrames) {
  ASSERT_TRUE(Boot());
  g_GameMenuModules.dashboard->ShowSignIn(0);
  Frames(60);
  UIDashboardScreen* page = Dashboard()->GetDashboardScreen(Ids::kSignIn, false);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->IsVisible());
  IUIElement* backdrop = page->FindElement("GROUP_BKG", true);
  ASSERT_NE(backdrop, nullptr);
  const int transOut = backdrop->GetNFIdByName("TransOut");
  ASSERT_GE(transOut, 0);
  // Stays negative when no named frame carries the id, so the assertion after the loop also
  // catches a missing frame.
  double leaving = -1.0;
  for (const auto& frame : backdrop->GetNamedFrames()) {
    if (frame.id == transOut) leaving = frame.time;
  }
  ASSERT_GT(leaving, 0.0);
  EXPECT_LT(backdrop->GetAnimationTime(), leaving) << "still standing while shown";
  Dashboard()->CloseDashboard(false);
  // One frame after the close the backdrop's time must have reached TransOut already. The pointer
  // taken before is still used here, so the page has to outlive the start of its closing.
  Frames(1);
  EXPECT_GE(backdrop->GetAnimationTime(), leaving) << "the page leaving takes its backdrop along";
}

}  // namespace
}  // namespace dashboard_layers_test
