// The developers' AI debug menu over the booted Frontier, opened as they
// open it: the developer keys on, Alt held and the pad's right shoulder
// (the cheat action). Its keys switch the townspeople's debug displays for
// the AIs the target choice names, freeze all but the named one, and its
// choices come back on the next visit and from the saved profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuAIDebug.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/devices.h"
#include "tests/race/Game/DeveloperMenuFixture.h"
#include "ui/Widgets/Controls/UIEditBox.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace frontier_ai_debug_menu_test {
namespace {

constexpr int kKey1 = 2, kKeyD = 32, kKeyN = 49, kKeyZ = 44;

class FrontierAIDebugMenuGameTest : public frontier_test::DeveloperMenuFixture {
 protected:
  static MenuAIDebug* Screen() { return MenuScreen<MenuAIDebug>(g_MainMenuScreenIds.aiDebug); }
  void Open() { PressShoulder(&Screen, true, "Alt and the right shoulder open the AI debug menu"); }
  void Close() { CloseByEscape(&Screen); }
  static std::vector<NewAI*> AIs() {
    std::vector<NewAI*> ais;
    for (IGSObject* object : engine::world::RunningLevel()->GetObjectsOfClass(&NewAI::s_RTTI)) {
      if (auto* ai = dynamic_cast<NewAI*>(object)) ais.push_back(ai);
    }
    return ais;
  }
  // The AIs with AI data, which are the ones a display can show on.
  static int WithDisplays() {
    int count = 0;
    for (NewAI* ai : AIs()) count += ai->GetAIData() ? 1 : 0;
    return count;
  }
  static int WaypointShown() {
    int shown = 0;
    for (NewAI* ai : AIs()) shown += ai->IsDebugDisplayOn(NewAI::kDbgWaypoint) ? 1 : 0;
    return shown;
  }
  static int Target() { return Screen()->GetTargetMode(); }
  void Boot() {
    ASSERT_NO_FATAL_FAILURE(BootWithDeveloperKeys());
    ASSERT_GE(AIs().size(), 3u) << "the town has its people";
  }
};

TEST_F(FrontierAIDebugMenuGameTest, ADisplaySwitchedUnderNoneReachesEveryAIOnceTheTargetIsAll) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Target(), MenuAIDebug::kTargetNone);
  Press(kKey1);
  EXPECT_EQ(Screen()->GetSwitchRow(AIDebugSettings::kWaypoint)->GetSelectedIndex(), 1) << "1 switches the waypoints on";
  EXPECT_EQ(WaypointShown(), 0) << "no AI is a target of None";

  const std::vector<int> expected = {MenuAIDebug::kTargetCoop, MenuAIDebug::kTargetAll, MenuAIDebug::kTargetSpecific,
                                     MenuAIDebug::kTargetNone};
  std::vector<int> seen;
  std::vector<int> shown;
  for (size_t i = 0; i < expected.size(); ++i) {
    Press(kKeyD);
    seen.push_back(Target());
    shown.push_back(WaypointShown());
  }
  EXPECT_EQ(seen, expected) << "D steps through the choices and back to None";
  const int all = WithDisplays();
  ASSERT_GE(all, 3);
  EXPECT_EQ(shown, (std::vector<int>{0, all, 0, 0})) << "Coop and an empty name match no AI, All every one";

  Press(kKeyD);
  Press(kKeyD);
  ASSERT_EQ(Target(), MenuAIDebug::kTargetAll);
  std::string line;
  for (NewAI* ai : AIs()) {
    if (!ai->GetAIData()) continue;
    ai->DescribeState(line);
    break;
  }
  EXPECT_NE(line.find(" debug=waypoint"), std::string::npos) << line;
}

TEST_F(FrontierAIDebugMenuGameTest, TheNamedAIIsMatchedByItsExactNameAndFreezingANameNoAIBearsFreezesThemAll) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(Open());
  Press(kKey1);
  UIEditBox* specific = Screen()->GetSpecificBox();
  ASSERT_NE(specific, nullptr);
  // "Set specific as nearest" with nothing typed in the nearest box.
  specific->SetEditText(L"Sheriff");
  Press(kKeyN);
  EXPECT_EQ(specific->GetEditText(), L"");
  EXPECT_EQ(Target(), MenuAIDebug::kTargetSpecific);
  EXPECT_EQ(WaypointShown(), 0);

  struct Case {
    const wchar_t* name;
    int shown;
  };
  for (const Case& c : {Case{L"sheriff", 0}, Case{L"Sheriff", 1}, Case{L"Sheriff ", 0}}) {
    specific->SetEditText(c.name);
    Screen()->OnOptionChanged(Screen()->GetModeRow());
    EXPECT_EQ(WaypointShown(), c.shown) << "name '" << std::string(c.name, c.name + wcslen(c.name)) << "'";
  }

  specific->SetEditText(L"Nobody");
  Press(kKeyZ);
  for (NewAI* ai : AIs()) EXPECT_TRUE(ai->IsFrozen()) << ai->GetName();
  specific->SetEditText(L"Bartender");
  Press(kKeyZ);
  for (NewAI* ai : AIs()) EXPECT_EQ(ai->IsFrozen(), std::string(ai->GetName()) != "Bartender") << ai->GetName();
}

TEST_F(FrontierAIDebugMenuGameTest, TheChoicesComeBackOnTheNextVisitAndFromTheSavedProfile) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(Open());
  Press(kKey1);
  Press(kKeyD);
  Press(kKeyD);
  Screen()->GetSpecificBox()->SetEditText(L"Courier");
  ASSERT_NO_FATAL_FAILURE(Close());
  ASSERT_NE(g_pSettings, nullptr);
  const AIDebugSettings stored = g_pSettings->m_AIDebug;
  EXPECT_EQ(stored.targetIndex, MenuAIDebug::kTargetAll);
  EXPECT_EQ(stored.switches[AIDebugSettings::kWaypoint], 1);
  EXPECT_EQ(stored.specificName, "Courier");

  // Another visit: the rows read what was stored and apply it at once.
  for (NewAI* ai : AIs()) ai->SetWaypointDebug(false);
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Target(), MenuAIDebug::kTargetAll);
  EXPECT_EQ(Screen()->GetSwitchRow(AIDebugSettings::kWaypoint)->GetSelectedIndex(), 1);
  EXPECT_EQ(Screen()->GetSpecificBox()->GetEditText(), L"Courier");
  EXPECT_EQ(WaypointShown(), WithDisplays());
  ASSERT_NO_FATAL_FAILURE(Close());

  // The profile the hide saved holds them for the next start.
  g_pSettings->m_AIDebug = AIDebugSettings{};
  g_pSettings->LoadSettings(true);
  EXPECT_EQ(g_pSettings->m_AIDebug.targetIndex, MenuAIDebug::kTargetAll);
  EXPECT_EQ(g_pSettings->m_AIDebug.switches, stored.switches);
  EXPECT_EQ(g_pSettings->m_AIDebug.specificName, "Courier");
}

}  // namespace
}  // namespace frontier_ai_debug_menu_test
