// The Frontier's ford and town objectives on the story HUD, booted as the
// program boots them and ridden by the bundled recording: the race start
// brings the ford's objective up in the objective window, the ride onto the
// ford sets off the ford's sensor, which accomplishes it, switches Main
// Street's sensor on and brings the town's objective up; the objectives tip
// says so, then blinks the key that shows the objectives. The mission
// countdown the level script starts counts down on the time-left panel and
// the panel goes when it ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Campaign/CountdownTimer.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Objectives/Location.h"
#include "games/RoriRUR/Game/Objectives/Objective.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/frame_loop.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/HUDScreen.h"
#include "race/HUD/RaceTimeText.h"
#include "race/HUD/Widgets/Campaign/HUDCampaignTips.h"
#include "race/HUD/Widgets/Status/HUDKelvoFETimeLeft.h"
#include "race/Track/Sensors/TrackSensor.h"
#include "tests/race/Game/FrontierGameFixture.h"
#include "ui/Widgets/Text/UIInfoWindow.h"

namespace frontier_objective_tips_test {
namespace {

class FrontierObjectiveTipsGameTest : public frontier_test::FrontierGameFixture {
 protected:
  void RideTheObjectives() {
    levelSwitch = "-input=Data/Recordings/frontier_objectives.rec -play -level";
    BootFrontier();
  }
  void FramesTo(int frame) {
    while (static_cast<int>(engine::FrameLoop().GetFrameCount()) < frame) Frames(1);
  }
  // The first widget of the class on the level's HUD.
  template <typename T>
  static T* Widget() {
    HUDManager* hud = HUDManager::GetCurrent();
    if (!hud) return nullptr;
    for (HUDScreen* screen : hud->GetHudScreens()) {
      for (HUDComponent* component : screen->GetComponents()) {
        if (auto* typed = dynamic_cast<T*>(component)) return typed;
      }
    }
    return nullptr;
  }
  static BrimelModule* RunningModule() { return dynamic_cast<BrimelModule*>(engine::world::RunningLevel()); }
  static std::wstring Shown(const IUIText* text) { return text ? text->GetShownText() : L"<none>"; }
  static std::wstring ObjectivesKey() { return GetInputActionBindingText(33, g_pGameInputController); }
  // A key of the player's own for the action, as the controls screen
  // binds it: the race's controls give the objectives and logs none.
  static void BindKey(int action, int scanCode) {
    ASSERT_NE(g_pSettings, nullptr);
    ASSERT_NE(g_pSettings->GetInputSettings(), nullptr);
    auto* key = new InputSettingDigital();
    key->m_Device = InputDevices::kKeyboard;
    key->m_Code = scanCode;
    g_pSettings->GetInputSettings()->SetBinding(action, key);
    ASSERT_NE(g_pGameInputController, nullptr);
    g_pGameInputController->RefreshBindings();
  }
  static constexpr int kKeyO = 24;
  static constexpr int kKeyL = 38;
};

TEST_F(FrontierObjectiveTipsGameTest, TheRideOntoTheFordAccomplishesItsObjectiveAndTheTipBlinksTheKey) {
  RideTheObjectives();
  auto* tip = Widget<HUDTipObjectives>();
  auto* window = Widget<HUDObjective>();
  ASSERT_NE(tip, nullptr) << "the HUD layout holds the objectives tip";
  ASSERT_NE(Widget<HUDTipLogs>(), nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(tip->GetText(), nullptr);
  ASSERT_NE(window->GetWindow(), nullptr);
  auto* ford = Find<Objective>("ReachFord");
  auto* town = Find<Objective>("RideThroughTown");
  auto* townSensor = Find<sensor_Track>("TownSensor");
  ASSERT_NE(ford, nullptr);
  ASSERT_NE(town, nullptr);
  ASSERT_NE(townSensor, nullptr);
  EXPECT_FALSE(townSensor->IsEnabled()) << "Main Street's sensor waits for the ford";

  // The race start brings the ford's objective up in the window.
  int frame = 60;
  while (!ford->IsEnabled() && frame < 1200) FramesTo(++frame);
  ASSERT_TRUE(ford->IsEnabled());
  Frames(2);
  EXPECT_TRUE(Find<Location>("FordObjectiveLocation")->IsEnabled()) << "its mark on the map";
  EXPECT_EQ(window->GetShownKey(), "obj_reach_ford");
  EXPECT_TRUE(window->GetWindow()->IsVisible());
  EXPECT_NE(Shown(window->GetWindow()->GetInfoText()).find(L"Reach the ford"), std::wstring::npos)
      << "shown: " << std::string(Shown(window->GetWindow()->GetInfoText()).begin(),
                                  Shown(window->GetWindow()->GetInfoText()).end());

  // The ride gets onto the ford well into the race.
  while (!ford->IsAccomplished() && frame < 60 * 60) FramesTo(++frame);
  ASSERT_TRUE(ford->IsAccomplished()) << "the ride never set the ford's sensor off";
  EXPECT_GT(frame, 60 * 25);
  EXPECT_TRUE(Find<Location>("FordObjectiveLocation")->IsAccomplished());
  EXPECT_TRUE(townSensor->IsEnabled());
  EXPECT_TRUE(town->IsEnabled());
  EXPECT_FALSE(town->IsAccomplished());
  Frames(2);
  EXPECT_EQ(tip->GetTipState(), 2);
  EXPECT_TRUE(tip->IsVisible());
  EXPECT_EQ(Shown(tip->GetText()), L"Objectives updated");
  EXPECT_EQ(window->GetShownKey(), "obj_ride_through_town") << "the town's objective is announced";

  // The announcement's five seconds, then a second: the tip names the key
  // the player's controls file gives the objectives.
  EXPECT_EQ(ObjectivesKey(), L"Tab");
  Frames(60 * 5 + 90);
  EXPECT_EQ(RunningModule()->GetTipObjectives(), 1);
  EXPECT_EQ(tip->GetTipState(), 1);
  EXPECT_EQ(Shown(tip->GetText()), L"Press Tab to show the objectives");
  EXPECT_FALSE(window->GetWindow()->IsVisible()) << "the announcement is over";
}

TEST_F(FrontierObjectiveTipsGameTest, TheMissionCountdownCountsDownOnTheTimeLeftPanelAndItGoesAtTheEnd) {
  BootFrontier();
  auto* module = dynamic_cast<BrimelModuleSingle*>(engine::world::RunningLevel());
  ASSERT_NE(module, nullptr);
  auto* timer = dynamic_cast<CountdownTimer*>(module->GetCountdownTimer());
  ASSERT_NE(timer, nullptr);
  auto* panel = HUDManager::GetCurrent() ? static_cast<HUDManagerKelvo*>(HUDManager::GetCurrent())->GetFETimeLeft()
                                         : nullptr;
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsShowing());
  int frame = 0;
  for (; frame < 60 * 30 && timer->GetRemaining() < 0.0f; ++frame) Frames(1);
  ASSERT_GE(timer->GetRemaining(), 0.0f) << "the level script starts the countdown";
  Frames(60 * 5);
  EXPECT_TRUE(panel->IsShowing());
  EXPECT_TRUE(panel->IsVisible());
  // The panel shows the time of the frame it was refreshed in.
  const float shown = panel->GetLastValue();
  EXPECT_NEAR(shown, timer->GetRemaining(), 0.1f);
  EXPECT_LT(shown, 46.0f);
  EXPECT_EQ(Shown(panel->GetValueText()), std::wstring(FormatRaceTime(shown, 2).c_str()));
  EXPECT_EQ(Shown(panel->GetCaption(0)), L"Time left");
  for (int i = 0; i < 60 * 50 && timer->GetRemaining() >= 0.0f; ++i) Frames(1);
  EXPECT_EQ(timer->GetRemaining(), -1.0f);
  Frames(2);
  EXPECT_FALSE(panel->IsShowing()) << "the panel goes with the countdown";
}

// A tip that names a key waits while the action has none, even after the
// free keys were handed out (a controls file that binds neither the
// objectives nor the logs leaves the race's own keys, all taken), and comes
// up once the player binds one.
TEST_F(FrontierObjectiveTipsGameTest, TheKeyTipWaitsWhileTheActionHasNoKey) {
  CopyBundledData();
  {
    std::ofstream controls(dir_ / "data" / "Data" / "UserControls.scr", std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(controls.good());
    controls << "!ActionKey(s, i)\nActionKey(\"QUICKSAVE\", 63)\nActionKey(\"QUICKLOAD\", 64)\n";
  }
  BootFrontier(700);
  auto* tip = Widget<HUDTipObjectives>();
  ASSERT_NE(tip, nullptr);
  BrimelModule* module = RunningModule();
  ASSERT_NE(module, nullptr);
  ASSERT_TRUE(ObjectivesKey().empty()) << "these controls leave the objectives unbound";
  module->SetTipObjectives(2);
  Frames(2);
  ASSERT_EQ(tip->GetTipState(), 2);
  module->SetTipObjectives(1);
  Frames(5);
  EXPECT_TRUE(ObjectivesKey().empty()) << "no free key to give";
  EXPECT_EQ(tip->GetTipState(), 2) << "the tip keeps its state";
  EXPECT_EQ(Shown(tip->GetText()), L"Objectives updated");
  BindKey(33, kKeyO);
  Frames(2);
  const std::wstring key = ObjectivesKey();
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(tip->GetTipState(), 1);
  EXPECT_EQ(Shown(tip->GetText()), L"Press " + key + L" to show the objectives");
  // The logs tip has its own state and key.
  auto* logs = Widget<HUDTipLogs>();
  ASSERT_NE(logs, nullptr);
  EXPECT_EQ(logs->GetTipState(), 0);
  BindKey(34, kKeyL);
  module->SetTipLogs(1);
  Frames(2);
  EXPECT_EQ(logs->GetTipState(), 1);
  EXPECT_TRUE(logs->IsVisible());
  const std::wstring logsKey = GetInputActionBindingText(34, g_pGameInputController);
  EXPECT_NE(logsKey, key);
  EXPECT_EQ(Shown(logs->GetText()), L"Press " + logsKey + L" to show the logs");
  module->ClearTipLogs();
  Frames(2);
  EXPECT_EQ(logs->GetTipState(), 0);
}

// A save taken before the ford loads the ford's sensor as the level placed
// it: its reach, the player it tests, its budget, and Main Street's still
// off, so a ride onto the ford after the load still accomplishes the
// objective and the town's waits for it.
TEST_F(FrontierObjectiveTipsGameTest, ASaveBeforeTheFordLoadsTheFordsSensorWithItsReach) {
  BootFrontier(900);
  auto* placed = Find<sensor_TrackCylinder>("FordSensor");
  ASSERT_NE(placed, nullptr);
  EXPECT_FLOAT_EQ(placed->GetRadius(), 1200.0f);
  EXPECT_EQ(placed->GetSideState(), sensor_Track::kSidePlayer);
  const std::vector<uint8_t> save = SaveToBytes("beforeford");
  ASSERT_FALSE(save.empty());
  ASSERT_TRUE(LoadInFreshGame("beforeford", save));
  Frames(2);
  auto* loaded = Find<sensor_TrackCylinder>("FordSensor");
  ASSERT_NE(loaded, nullptr);
  EXPECT_FLOAT_EQ(loaded->GetRadius(), 1200.0f) << "the reach comes from the placed scale";
  EXPECT_EQ(loaded->GetSideState(), sensor_Track::kSidePlayer);
  EXPECT_EQ(loaded->nOnEnterTimes, 1);
  auto* town = Find<sensor_TrackCylinder>("TownSensor");
  ASSERT_NE(town, nullptr);
  EXPECT_FLOAT_EQ(town->GetRadius(), 900.0f);
  EXPECT_FALSE(town->IsEnabled());
}

// A tip whose text has no "Blink" frame comes up with its "Show" frame; a
// tip without its text element shows nothing and keeps still.
TEST_F(FrontierObjectiveTipsGameTest, ATipWithoutABlinkFrameShowsWithShow) {
  BootFrontier(700);
  auto* hud = HUDManager::GetCurrent();
  ASSERT_NE(hud, nullptr);
  WriteDataFile("Data/menu/hud/HUD_TipTest.xui", R"(screen("HUDScreen")
size(1280.0, 720.0)
element("HUDTipLogs", "PlainLogsTip") {
  size(500.0, 32.0)
  element("IUIText", "ID_TEXT") {
    size(500.0, 32.0)
    frame("Show", 50.0)
    stopframe("ShowEnd", 60.0)
    frame("Hide", 70.0)
    stopframe("HideEnd", 80.0)
  }
}
element("HUDTipLogs", "TextlessLogsTip") {
  size(500.0, 32.0)
}
)");
  ASSERT_GE(hud->LoadHudScreen("data\\menu\\hud\\HUD_TipTest.xui", 0), 0);
  HUDScreen* screen = hud->GetHudScreens().back();
  auto* plain = dynamic_cast<HUDTipLogs*>(screen->FindElement("PlainLogsTip", true));
  auto* textless = dynamic_cast<HUDTipLogs*>(screen->FindElement("TextlessLogsTip", true));
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(textless, nullptr);
  ASSERT_NE(plain->GetText(), nullptr);
  EXPECT_EQ(textless->GetText(), nullptr);
  BindKey(34, kKeyL);
  RunningModule()->SetTipLogs(1);
  Frames(2);
  EXPECT_EQ(plain->GetTipState(), 1);
  EXPECT_TRUE(plain->IsVisible());
  EXPECT_GE(plain->GetText()->GetAnimationTime(), 50.0) << "played from its Show frame";
  EXPECT_LE(plain->GetText()->GetAnimationTime(), 60.0);
  // The textless tip takes the state, but has nothing to blink.
  EXPECT_EQ(textless->GetTipState(), 1);
  textless->Blink();
  textless->Hide();
  EXPECT_TRUE(textless->IsVisible()) << "no text, no frames: Hide does nothing";
}

}  // namespace
}  // namespace frontier_objective_tips_test
