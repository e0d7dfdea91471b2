// The team match's choice of a side and a class on a hosted FrontierArena:
// the level's team game brings it up for the host's player when the round
// opens, with the thirteen classes of the side, the chosen class described
// beside them, and its buttons answering the mouse.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeTeam.h"
#include "games/RoriRUR/Game/Network/Menus/MenuNetLevelFinished.h"
#include "games/RoriRUR/Game/Network/Menus/MenuNetSelectTeam.h"
#include "platform/engine/ui/ui_classes.h"
#include "tests/race/Network/HostedArenaFixture.h"
#include "tests/support/LoadingScreen.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/UIData.h"

namespace net_select_class_test {
namespace {

constexpr int kEnter = 28, kDown = 208;

class NetSelectClassScreenGameTest : public hosted_arena_test::HostedArenaFixture {};

TEST_F(NetSelectClassScreenGameTest, TheArenasTeamGameShowsTheBlueSidesThirteenClassesAndDescribesTheChosenOne) {
  MenuNetSelectTeam* screen = HostArenaAndWaitForTheChoice();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(dynamic_cast<GameModeTeam*>(CurrentGameMode()), nullptr);
  EXPECT_EQ(CurrentGameMode()->GetSelectScreenId(), g_MainMenuScreenIds.netSelectTeam);

  // A first show takes the blue side: its objectives, its classes.
  EXPECT_EQ(screen->GetSelectedTeam(), MenuNetSelectTeam::kBlue);
  EXPECT_EQ(screen->GetViewTeam(), MenuNetSelectTeam::kBlue);
  EXPECT_TRUE(screen->IsTeamGame());
  UIListBox* list = screen->GetClassList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), MenuNetSelectClass::kClassRows);
  // The five classes open from the start take the side's variant at level
  // 0; the locked ones keep the rows they were first filled with, and say so.
  for (int row = 0; row < MenuNetSelectClass::kClassRows; ++row) {
    const auto* data = dynamic_cast<const UIDataInt*>(list->GetItemData(row));
    ASSERT_NE(data, nullptr) << row;
    const bool open = row < 5;
    EXPECT_EQ(data->m_Value, open ? row | 2 << 4 : row) << "row " << row;
    const auto* lock = dynamic_cast<const IUIImage*>(list->GetItem(row)->FindElement("I_Image_4", true));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(std::string(lock->GetTexture()), open ? "" : "hud_locked") << row;
  }
  EXPECT_EQ(screen->GetSelectedClassNameField(), "Net_Gunslinger_Blue_up0");

  // The gunslinger: 500 health is one full bar and a half one, 300 speed
  // one full bar; its upgrade adds half a bar of each.
  EXPECT_EQ(Text("MenuNetSelectTeam/G_ClassInfo/T_CharacterName"), "Gunslinger");
  const auto* health1 = Element<IUIImage>("MenuNetSelectTeam/G_ClassInfo/G_Stats/I_Health_1");
  const auto* health2 = Element<IUIImage>("MenuNetSelectTeam/G_ClassInfo/G_Stats/I_Health_2");
  const auto* speed0 = Element<IUIImage>("MenuNetSelectTeam/G_ClassInfo/G_Stats/I_Speed_0");
  const auto* speed1 = Element<IUIImage>("MenuNetSelectTeam/G_ClassInfo/G_Stats/I_Speed_1");
  ASSERT_TRUE(health1 && health2 && speed0 && speed1);
  EXPECT_TRUE(health1->IsVisible());
  EXPECT_EQ(std::string(health1->GetTexture()), "character_health_half");
  EXPECT_FALSE(health2->IsVisible());
  EXPECT_EQ(std::string(speed0->GetTexture()), "character_speed");
  EXPECT_FALSE(speed1->IsVisible());
  const auto* comparison = Element<IUIHtml>("MenuNetSelectTeam/H_UpgradeInfoLabel");
  ASSERT_NE(comparison, nullptr);
  EXPECT_NE(comparison->GetSourceString().find("character_health_half_update"), std::string::npos);
  EXPECT_NE(comparison->GetSourceString().find("character_speed_half_update"), std::string::npos);

  // Two revolvers: one panel, the count before the name, two icons a
  // quarter and three quarters along the free width, turned -5 and 15.
  EXPECT_EQ(Text("MenuNetSelectTeam/G_ClassInfo/Weapon0/T_Name"), "2 x Revolver");
  const auto* first = Element<IUIImage>("MenuNetSelectTeam/G_ClassInfo/Weapon0/G_Icons/I_Icon_0");
  const auto* second = Element<IUIImage>("MenuNetSelectTeam/G_ClassInfo/Weapon0/G_Icons/I_Icon_1");
  const auto* third = Element<IUIImage>("MenuNetSelectTeam/G_ClassInfo/Weapon0/G_Icons/I_Icon_2");
  ASSERT_TRUE(first && second && third);
  const float free = first->GetParent()->GetWidth() - first->GetWidth();
  EXPECT_FLOAT_EQ(first->GetX(), free / 4.0f);
  EXPECT_FLOAT_EQ(second->GetX(), free * 3.0f / 4.0f);
  EXPECT_FLOAT_EQ(first->GetRotation(), -5.0f);
  EXPECT_FLOAT_EQ(second->GetRotation(), 15.0f);
  EXPECT_FALSE(third->IsVisible());
  EXPECT_FALSE(Element<IUIElement>("MenuNetSelectTeam/G_ClassInfo/Weapon1")->IsVisible());

  // Not yet in the match: spawn, no way back, no previous camera, and the
  // match's upgrades offer the next level, which no cash affords yet.
  EXPECT_EQ(Text("MenuNetSelectTeam/G_Buttons/B_Spawn/Label"), "Spawn");
  EXPECT_TRUE(Element<UIButton>("MenuNetSelectTeam/G_Buttons/B_Spawn")->IsEnabled());
  EXPECT_FALSE(Element<IUIElement>("MenuNetSelectTeam/G_Buttons/B_Cancel")->IsVisible());
  EXPECT_FALSE(Element<IUIElement>("MenuNetSelectTeam/G_Buttons/B_PrevCam")->IsVisible());
  EXPECT_EQ(Text("MenuNetSelectTeam/G_Buttons/B_NextCam/Label"), "Watch the next player");
  EXPECT_TRUE(Element<IUIElement>("MenuNetSelectTeam/B_Upgrade")->IsVisible());
  EXPECT_FALSE(Element<UIButton>("MenuNetSelectTeam/B_Upgrade")->IsEnabled());
  EXPECT_FALSE(Element<IUIElement>("MenuNetSelectTeam/T_MapDesc")->IsVisible())
      << "a viewer on a side reads its objectives, not the description";
}

TEST_F(NetSelectClassScreenGameTest, ClickingTheRedSideAndALockedClassChangesTheListAndWarns) {
  MenuNetSelectTeam* screen = HostArenaAndWaitForTheChoice();
  ASSERT_NE(screen, nullptr);

  ASSERT_TRUE(ui_->ClickElement("MenuNetSelectTeam/G_Team/B_RedTeam"));
  ui_->Tick(2);
  EXPECT_EQ(screen->GetSelectedTeam(), MenuNetSelectTeam::kRed);
  EXPECT_EQ(screen->GetListTeam(), MenuNetSelectTeam::kRed);
  EXPECT_EQ(Text("MenuNetSelectTeam/T_TeamName"), "the red team");
  const auto* data = dynamic_cast<const UIDataInt*>(screen->GetClassList()->GetItemData(0));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->m_Value, 1 << 4) << "the red variant of the first class";
  EXPECT_EQ(screen->GetPackedChoice(), 0 | MenuNetSelectTeam::kRed << 4) << "the first class for red";
  ASSERT_TRUE(ui_->ClickElement("MenuNetSelectTeam/G_Team/B_RedTeam"));
  ui_->Tick(2);
  EXPECT_EQ(screen->GetSelectedTeam(), MenuNetSelectTeam::kRed) << "red again changes nothing";

  for (int expected : {MenuNetSelectTeam::kBlue, MenuNetSelectTeam::kRed, MenuNetSelectTeam::kBlue}) {
    ASSERT_TRUE(ui_->ClickElement("MenuNetSelectTeam/G_Team/B_ChangeTeam"));
    ui_->Tick(2);
    EXPECT_EQ(screen->GetSelectedTeam(), expected) << "the change-team button swaps sides";
  }
  EXPECT_EQ(screen->GetPackedChoice(), 0 | MenuNetSelectTeam::kBlue << 4);
  struct Pack {
    int classNumber, team, packed;
  };
  for (const Pack& p : {Pack{12, 2, 12 | 2 << 4}, Pack{5, 1, 5 | 1 << 4}, Pack{13, 1, 0}, Pack{3, 3, 0}}) {
    EXPECT_EQ(MenuNetSelectTeam::PackTeamAndClass(p.classNumber, p.team), p.packed) << p.classNumber << "/" << p.team;
  }

  // The sixth class is not open from the start: chosen, it cannot be
  // played and the warning blinks. Its row keeps the class as first filled.
  ASSERT_TRUE(ui_->ClickElement("MenuNetSelectTeam/G_Menu/L_ClassList/L_ClassList_ItemGroup/ButtonDummyL_ClassList_5"));
  ui_->Tick(3);
  EXPECT_EQ(screen->GetSelectedClassIdField(), 5);
  const auto* warning = Element<IUIText>("MenuNetSelectTeam/T_WarningNotAvailable");
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(warning->IsVisible());
  EXPECT_FALSE(Element<UIButton>("MenuNetSelectTeam/G_Buttons/B_Spawn")->IsEnabled());
  const std::string shown = warning->GetText();
  ui_->Advance(MenuNetSelectClass::kWarningBlinkPeriod);
  EXPECT_NE(std::string(warning->GetText()), shown) << "the warning blinks";
}

// Enter on the chosen row plays it; the buttons then hold every press for a
// moment, so a second Enter at once is not taken.
TEST_F(NetSelectClassScreenGameTest, EnterOnTheChosenRowPlaysItAndHoldsTheNextPressAMoment) {
  MenuNetSelectTeam* screen = HostArenaAndWaitForTheChoice();
  ASSERT_NE(screen, nullptr);
  ui_->Key(kDown);
  ui_->Tick(2);
  EXPECT_EQ(screen->GetSelectedClassIdField(), 1 | 2 << 4) << "the miner of the blue side";
  EXPECT_FALSE(screen->IsInputBlocked());
  ui_->Key(kEnter);
  ui_->Tick(1);
  EXPECT_TRUE(screen->IsInputBlocked());
  ui_->Key(kEnter);
  ui_->Tick(2);
  int plays = 0;
  for (const std::string& line : ui_->Trace()) plays += line == "FrameEnd MenuNetSelectTeam.OnOK";
  EXPECT_EQ(plays, 1) << "the held press is not taken";
  ui_->Advance(MenuNetSelectClass::kInputBlockSeconds);
  EXPECT_FALSE(screen->IsInputBlocked()) << "the hold ends by its timer";
}

// A network module closing on the server's message shows the level's last
// word: the message in a one-button dialog, whose OK ends the level at once.
TEST_F(NetSelectClassScreenGameTest, TheLevelFinishedDialogShowsTheServersMessageAndItsOkEndsTheLevel) {
  ASSERT_NE(HostArenaAndWaitForTheChoice(), nullptr);
  auto* module = dynamic_cast<BrimelModuleNet*>(g_BrimelGameState.activeGameModule);
  ASSERT_NE(module, nullptr);
  ASSERT_GE(g_MainMenuScreenIds.netLevelFinished, 0);
  EXPECT_EQ(CurrentGameMode()->GetExtraScreenId(), g_MainMenuScreenIds.netLevelFinished);

  module->CloseWithServerMessage(L"The sheriff closes the town");
  const CRTTIVoidMethod* finished = module->FindMethod("ShowLevelFinishedMenu");
  ASSERT_NE(finished, nullptr);
  module->CallMethodIn(finished, 0.0f);
  ASSERT_TRUE(ui_->RunUntil([this] { return Menu()->IsUIScreenVisible(g_MainMenuScreenIds.netLevelFinished); }, 120));
  ui_->Tick(30);
  int dialogType = -1;
  for (int entry = 0; entry < 4; ++entry) {
    MenuYesNoDialog* dialog = Menu()->GetYesNoDialog(entry);
    if (dialog && dialog->IsVisible()) dialogType = dialog->m_nType;
  }
  EXPECT_EQ(dialogType, MenuNetLevelFinished::kLevelEndDialog);
  EXPECT_NE(ui_->Dump().find("The sheriff closes the town"), std::string::npos);

  // Well before the close's own delay runs out.
  ui_->Key(kEnter);
  ui_->Tick(5);
  int levelEnds = 0;
  for (const std::string& line : ui_->Trace()) levelEnds += line.ends_with("Net.LevelEnd");
  EXPECT_EQ(levelEnds, 1);
}

// The upgrade's comparison: a full icon per 300 health or 100 speed gained,
// a half icon for a remainder, nothing for no gain or a loss.
TEST(NetSelectClassUpgradeComparisonTest, CountsFullAndHalfIconsOfTheGain) {
  const std::wstring health = L"<img src=\"character_health\" width=\"30\" height=\"20\">";
  const std::wstring healthHalf = L"<img src=\"character_health_half_update\" width=\"30\" height=\"20\">";
  const std::wstring speed = L"<img src=\"character_speed\" width=\"30\" height=\"20\">";
  const std::wstring speedHalf = L"<img src=\"character_speed_half_update\" width=\"30\" height=\"20\">";
  struct Case {
    float healthGain, speedGain;
    std::wstring html;
  };
  const Case cases[] = {
      {450.0f, 0.0f, L"+ " + health + healthHalf},
      {300.0f, 0.0f, L"+ " + health},
      {0.0f, 150.0f, L"  + " + speed + speedHalf},
      {600.0f, 100.0f, L"+ " + health + health + L"  + " + speed},
      {0.0f, 0.0f, L""},
      {-300.0f, -50.0f, L""},
  };
  for (const Case& c : cases) {
    ObjectProperties current, upgraded;
    upgraded.m_MaxHealth = current.m_MaxHealth + c.healthGain;
    upgraded.m_MoveSpeed = current.m_MoveSpeed + c.speedGain;
    EXPECT_EQ(MenuNetSelectClass::BuildUpgradeComparison(current, upgraded), c.html)
        << "health +" << c.healthGain << ", speed +" << c.speedGain;
  }
}

}  // namespace
}  // namespace net_select_class_test
