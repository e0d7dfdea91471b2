// The track carousel from its layout in the data, registered on the booted
// game's menu module as a layout naming the class is: the arrows step
// through the logic's races with wrap-around, the three slots show the
// previous, current and next race's picture, and continuing makes the
// middle one the game's race.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/ui_snapshot.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/KelvoSelectTrackMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace kelvo_select_track_test {
namespace {

using namespace front_end_test;

constexpr int kLeft = 203, kRight = 205;

std::string CarouselRaces(int count) {
  std::string text = "!Race(s)\n!StartScript(s)\n!Realm(s)\n!ShowName(s)\n!MenuTexture(s)\n!TrackNum(i)\n!IsUnlocked(i)\n";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    text += "Race(\"Lap" + n + "\")\n{\n  StartScript(\"Data/Maps/Oval/Oval_StartProp.scr\")\n  Realm(\"Vale\")\n" +
            "  ShowName(\"&Race_Oval&\")\n  MenuTexture(\"menu_lap" + n + ".tga\")\n  TrackNum(" + n +
            ")\n  IsUnlocked(1)\n}\n";
  }
  return text;
}

class KelvoSelectTrackMenuGameTest : public FrontEndFixture {
 protected:
  void TearDown() override {
    g_KelvoLogic.currentRace = nullptr;
    FrontEndFixture::TearDown();
  }
  // The game on the main menu, the carousel's layout registered on its menu
  // module and switched to from the main menu; null when it does not stand.
  KelvoSelectTrackMenu* OpenCarousel() {
    KelvoMainMenu* main = BootToMainMenu();
    if (!main) {
      ADD_FAILURE() << "no main menu";
      return nullptr;
    }
    const int id = Menu()->RegisterUIScreen("data\\menu\\scr\\GameSelectTrackMenu.xui", 1, 1, "", -1);
    if (id < 0) {
      ADD_FAILURE() << "the layout does not register";
      return nullptr;
    }
    main->SwitchToUI(id, nullptr, 0, false, true);
    if (!StepUntil([id] { return IsUIScreenVisibleAndIdle(id); })) {
      ADD_FAILURE() << "no carousel; the menu shows screen " << Menu()->GetCurrentScreenId();
      return nullptr;
    }
    Frames(20);
    return dynamic_cast<KelvoSelectTrackMenu*>(Menu()->GetUIScreen(id, false));
  }
  static KelvoLogic* Logic() { return dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic()); }
  static std::vector<std::string> Slots(const KelvoSelectTrackMenu* menu) {
    std::vector<std::string> textures;
    for (const IUIImage* slot : menu->m_pSlots) textures.push_back(slot ? slot->GetTexture() : "<none>");
    return textures;
  }
  static std::vector<bool> Arrows(const KelvoSelectTrackMenu* menu) {
    return {menu->m_pLeftArrow->IsEnabled(), menu->m_pRightArrow->IsEnabled()};
  }
  // The arrow that way by its key, Enter on it, and the focus back on continue.
  void PressArrow(int key) {
    PressKey(key);
    Frames(20);
    PressKey(kEnter);
    Frames(20);
    PressKey(key == kRight ? kLeft : kRight);
    Frames(20);
  }
};

TEST_F(KelvoSelectTrackMenuGameTest, TheArrowsStepTheBundledRacesAndContinueChoosesTheMeadow) {
  KelvoSelectTrackMenu* menu = OpenCarousel();
  ASSERT_NE(menu, nullptr);
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class KelvoSelectTrackMenu \"GameSelectTrackMenu\""), std::string::npos) << dump;
  ASSERT_TRUE(menu->m_pLeftArrow && menu->m_pRightArrow && menu->m_pContinueButton && menu->m_pInfoStrip);
  KelvoLogic* logic = Logic();
  ASSERT_NE(logic, nullptr);
  ASSERT_EQ(menu->GetRaceCount(), logic->GetRaceCount());
  ASSERT_EQ(menu->GetRaceCount(), 4) << "the Oval, the Meadow, the Quarry and the Frontier";
  // The first race: nothing on its left.
  EXPECT_EQ(menu->GetSelectedIndex(), 0);
  EXPECT_EQ(Slots(menu), (std::vector<std::string>{"", "menu_race_oval", "menu_race_meadow"}));
  EXPECT_EQ(Arrows(menu), (std::vector<bool>{false, true}));
  EXPECT_NE(dump.find("texture=\"menu_race_oval\""), std::string::npos) << dump;

  ASSERT_EQ(FocusName(menu), "ID_NAVI_CONTINUE");
  PressArrow(kRight);
  PressArrow(kRight);
  EXPECT_EQ(menu->GetSelectedIndex(), 2);
  EXPECT_EQ(Slots(menu), (std::vector<std::string>{"menu_race_meadow", "menu_race_quarry", "menu_race_frontier"}));
  EXPECT_EQ(Arrows(menu), (std::vector<bool>{true, true}));
  PressArrow(kRight);
  // The last race: nothing on its right.
  EXPECT_EQ(menu->GetSelectedIndex(), 3);
  EXPECT_EQ(Slots(menu), (std::vector<std::string>{"menu_race_quarry", "menu_race_frontier", ""}));
  EXPECT_EQ(Arrows(menu), (std::vector<bool>{true, false}));
  PressArrow(kLeft);
  PressArrow(kLeft);
  EXPECT_EQ(menu->GetSelectedIndex(), 1);
  EXPECT_EQ(Arrows(menu), (std::vector<bool>{true, true}));
  ASSERT_EQ(FocusName(menu), "ID_NAVI_CONTINUE");
  PressKey(kEnter);
  Frames(20);
  ASSERT_NE(g_KelvoLogic.currentRace, nullptr);
  EXPECT_EQ(g_KelvoLogic.currentRace, logic->GetRace(1));
  EXPECT_NE(g_KelvoLogic.currentRace->m_StartScript.find("/Meadow/"), std::string::npos);
}

TEST_F(KelvoSelectTrackMenuGameTest, TheStepsWrapRoundAndContinueWithoutASelectionKeepsTheRace) {
  WriteDataFile("Data/Logic/Modes/SimpleRace/races.scr", CarouselRaces(4));
  KelvoSelectTrackMenu* menu = OpenCarousel();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetRaceCount(), 4);
  struct SStep {
    int from;
    bool next;
    int to;
  };
  const SStep steps[] = {{0, true, 1}, {3, true, 0}, {-1, true, 0}, {0, false, 3}, {-1, false, 3}, {2, false, 1}};
  for (const SStep& step : steps) {
    menu->SelectIndex(step.from);
    step.next ? menu->SelectNext() : menu->SelectPrevious();
    EXPECT_EQ(menu->GetSelectedIndex(), step.to) << step.from << (step.next ? " next" : " previous");
  }
  // Out of range the selection stays; a race out of range is none.
  menu->SelectIndex(2);
  menu->SelectIfValid(4);
  menu->SelectIfValid(-1);
  EXPECT_EQ(menu->GetSelectedIndex(), 2);
  EXPECT_EQ(menu->GetRace(4), nullptr);
  EXPECT_EQ(menu->GetRace(-1), nullptr);

  // Nothing selected: the slots show only the first race on the right.
  RaceInfo* before = Logic()->GetRace(3);
  g_KelvoLogic.currentRace = before;
  menu->ClearSelection();
  EXPECT_EQ(menu->GetSelectedIndex(), -1);
  EXPECT_EQ(Slots(menu), (std::vector<std::string>{"", "", "menu_lap0"}));
  EXPECT_EQ(Arrows(menu), (std::vector<bool>{false, true}));
  ASSERT_EQ(FocusName(menu), "ID_NAVI_CONTINUE");
  PressKey(kEnter);
  Frames(20);
  EXPECT_EQ(g_KelvoLogic.currentRace, before);
}

TEST_F(KelvoSelectTrackMenuGameTest, OneRaceShowsOnlyTheMiddleSlotWithBothArrowsOff) {
  WriteDataFile("Data/Logic/Modes/SimpleRace/races.scr", CarouselRaces(1));
  KelvoSelectTrackMenu* menu = OpenCarousel();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetRaceCount(), 1);
  EXPECT_EQ(Slots(menu), (std::vector<std::string>{"", "menu_lap0", ""}));
  EXPECT_EQ(Arrows(menu), (std::vector<bool>{false, false}));
  menu->SelectNext();
  menu->SelectPrevious();
  EXPECT_EQ(menu->GetSelectedIndex(), 0) << "one race wraps onto itself";
}

}  // namespace
}  // namespace kelvo_select_track_test
