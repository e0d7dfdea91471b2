// The objective pop-up over the running Frontier, booted as the program
// boots it: a pausing objective's message stands the race under its text
// and the press-any-key prompt, clears the fades under it, and only a key
// press, a left click or the platform's accept button takes it down, at the
// frame's end, with the race's clock going on from where it stood.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuObjective.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_element.h"
#include "tests/race/Game/FrontierGameFixture.h"
#include "ui/Widgets/UIData.h"

namespace frontier_objective_popup_test {
namespace {

constexpr int kKeyW = 17;

class FrontierObjectivePopupGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static BrimelModuleSingle* Module() { return dynamic_cast<BrimelModuleSingle*>(engine::world::RunningLevel()); }
  static MenuObjective* Popup() {
    auto* menu = dynamic_cast<ILevel*>(g_GameMenuModules.mainMenuModule);
    const int id = g_MainMenuScreenIds.objectivePopup;
    return menu && id >= 0 ? dynamic_cast<MenuObjective*>(menu->GetUIScreen(id)) : nullptr;
  }
  static double LevelTime() { return Module() ? Module()->GetLevelTime() : -1.0; }
  static std::wstring Shown(const IUIText* text) { return text ? std::wstring(text->GetShownText()) : L"<none>"; }
  // The level shows a pausing objective's message as its change comes in.
  void ShowTheFordsObjective() {
    ASSERT_NE(Module(), nullptr);
    Module()->ShowObjectiveMessage("obj_reach_ford");
    Frames(12);
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(Popup()->IsActuallyVisible()) << "the objective pops up";
  }
  void UntilHidden() {
    for (int i = 0; i < 120 && Popup()->IsActuallyVisible(); ++i) Frames(1);
  }
};

TEST_F(FrontierObjectivePopupGameTest, TheObjectiveStandsTheRaceUntilAKeyPressTakesItDown) {
  BootFrontier(60 * 10);
  ASSERT_NO_FATAL_FAILURE(ShowTheFordsObjective());
  MenuObjective* popup = Popup();
  EXPECT_EQ(Shown(popup->GetObjectiveText()), L"Reach the ford");
  ASSERT_NE(popup->GetKeyText(), nullptr);
  EXPECT_TRUE(popup->GetKeyText()->IsVisible()) << "the prompt shows at once";
  EXPECT_EQ(Shown(popup->GetKeyText()), L"Press any key to go on");
  const double stopped = LevelTime();
  Frames(90);
  EXPECT_EQ(LevelTime(), stopped) << "the race stands under the objective";

  // Data that is no text keeps what the pop-up shows.
  UIDataInt notText(3);
  // Screens take their data as the menu module hands it: as the data face.
  popup->Show(static_cast<IUIData*>(&notText));
  EXPECT_EQ(Shown(popup->GetObjectiveText()), L"Reach the ford");
  EXPECT_TRUE(popup->GetKeyText()->IsVisible());

  // A key's release alone does not take it down.
  engine::Devices().InjectKey(kKeyW, false);
  Frames(20);
  EXPECT_TRUE(popup->IsActuallyVisible());

  engine::Devices().InjectKey(kKeyW, true);
  Frames(1);
  engine::Devices().InjectKey(kKeyW, false);
  UntilHidden();
  EXPECT_FALSE(popup->IsActuallyVisible()) << "a key press takes it down";
  EXPECT_FALSE(popup->GetKeyText()->IsVisible()) << "the prompt goes with it";
  const double resumed = LevelTime();
  EXPECT_LT(resumed - stopped, 0.5) << "the clock goes on from where it stood";
  Frames(60);
  EXPECT_GT(LevelTime(), resumed + 0.9);
}

// The pad's accept button closes it, and only that one: the platform names
// which of the first two buttons accepts.
TEST_F(FrontierObjectivePopupGameTest, OnlyThePlatformsAcceptButtonClosesItFromThePad) {
  BootFrontier(60 * 10);
  struct Case {
    int acceptButton;
    int otherButton;
  };
  const Case cases[] = {{0xF01, 0xF00}, {0xF00, 0xF01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "accept " << std::hex << c.acceptButton);
    engine::Tools().SetPadAcceptButton(c.acceptButton);
    ASSERT_NO_FATAL_FAILURE(ShowTheFordsObjective());
    engine::Devices().InjectJoyButton(0, c.otherButton, true);
    Frames(1);
    engine::Devices().InjectJoyButton(0, c.otherButton, false);
    Frames(20);
    EXPECT_TRUE(Popup()->IsActuallyVisible()) << "the other button leaves it";
    engine::Devices().InjectJoyButton(0, c.acceptButton, true);
    Frames(1);
    engine::Devices().InjectJoyButton(0, c.acceptButton, false);
    UntilHidden();
    EXPECT_FALSE(Popup()->IsActuallyVisible()) << "the accept button takes it down";
    Frames(10);
  }
  engine::Tools().SetPadAcceptButton(0xF00);
}

}  // namespace
}  // namespace frontier_objective_popup_test
