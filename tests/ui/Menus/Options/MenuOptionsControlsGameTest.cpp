// The controls options on the booted race game, reached from the options
// screen by keys: the keyboard view lists fourteen actions with their keys,
// a pressed row takes the next key and takes it from any other listed
// action, nothing reaches the settings before accept, an action left without
// a key refuses the accept, and the pad view follows the stored preset.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/FrontEnd/KelvoMainMenu.h"
#include "race/Progression/RaceInfo.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/support/RaceStart.h"
#include "tests/ui/Menus/Options/OptionsGameFixture.h"
#include "ui/Menus/Options/MenuOptionsControls.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace controls_test {
namespace {

using namespace options_test;
using C = MenuOptionsControls;

constexpr int kForward = 0, kBoost = 7;
constexpr int kKeyG = 34;
constexpr int kLeftShift = 42;

InputSettings* LiveInput() { return g_pSettings ? g_pSettings->GetInputSettings() : nullptr; }
int LiveKey(int action) {
  const InputSetting* binding = LiveInput() ? LiveInput()->GetBinding(action) : nullptr;
  return binding ? binding->GetCode() : -1;
}

// The n-th letter key no action of the settings is bound to.
int FreeKey(int n) {
  for (int key = 16; key < 51; ++key) {
    bool used = false;
    for (int action = 0; action < LiveInput()->GetBindingCount(); ++action) used = used || LiveKey(action) == key;
    if (!used && n-- == 0) return key;
  }
  return -1;
}

class MenuOptionsControlsGameTest : public OptionsGameFixture {
 protected:
  // The game booted, the stored pad preset set, then the screen opened by keys.
  MenuOptionsControls* OpenControls(int padPreset = 0) {
    if (!BootToMainMenu() || !LiveInput()) return nullptr;
    LiveInput()->m_PadPreset = padPreset;
    return OpenFromOptions({kDown}, g_MainMenuScreenIds.optionsControls) ? Screen() : nullptr;
  }
  static MenuOptionsControls* Screen() {
    return dynamic_cast<MenuOptionsControls*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds.optionsControls));
  }
  // Down into the key list until the action's row has the focus.
  void FocusKeyRow(const C* screen, int action) {
    UIOptionKeySelect* row = screen->FindKeyRow(action);
    ASSERT_NE(row, nullptr);
    for (int i = 0; i < 20 && !row->IsFocus(); ++i) ui->Key(kDown);
    ASSERT_TRUE(row->IsFocus()) << ui->FocusPath();
  }
  // Enter on the action's row, then the new key.
  void Rebind(const C* screen, int action, int key) {
    FocusKeyRow(screen, action);
    ui->Key(kEnter);
    ASSERT_TRUE(screen->FindKeyRow(action)->IsCapturing());
    ui->Key(key);
    ui->Tick(20);
  }
  static std::wstring Shown(const C* screen, int action) {
    return screen->FindKeyRow(action)->FindTextPresenter(1)->GetShownText();
  }
  // Up out of the key list to the accept button and Enter; the race game's
  // layout names it "ButtonOk", the framework's keyboard layout "B_Ok".
  void PressOk(const std::string& ok = "/ButtonOk") {
    for (int i = 0; i < 20 && !ui->FocusPath().ends_with(ok); ++i) ui->Key(kDown);
    ASSERT_TRUE(ui->FocusPath().ends_with(ok)) << ui->FocusPath();
    ui->Key(kEnter);
    ui->Tick(30);
  }
};

TEST_F(MenuOptionsControlsGameTest, APressedRowTakesTheNextKeyWhichReachesTheSettingsOnlyOnAccept) {
  MenuOptionsControls* screen = OpenControls(0);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetControllerType(), C::kPcController);
  EXPECT_EQ(screen->GetPadViewShown(), 0);
  ASSERT_NE(screen->GetKeyList(), nullptr);
  EXPECT_EQ(screen->GetKeyList()->GetCount(), C::kListedActionCount);
  for (int i = 0; i < C::kListedActionCount; ++i) {
    EXPECT_EQ(static_cast<UIOptionKeySelect*>(screen->GetKeyList()->GetItem(i))->GetActionIndex(),
              C::kListedActions[static_cast<size_t>(i)]);
  }
  const int oldBoost = LiveKey(kBoost);
  ASSERT_GE(oldBoost, 0);
  EXPECT_EQ(screen->GetShownKeys()[6], oldBoost);
  EXPECT_NE(engine::ui::DumpUI().find("Boost"), std::string::npos);

  Rebind(screen, kBoost, kKeyG);
  EXPECT_EQ(Shown(screen, kBoost), L"G");
  EXPECT_EQ(LiveKey(kBoost), oldBoost) << "nothing reaches the settings before accept";
  EXPECT_TRUE(screen->HasChanges());

  PressOk();
  EXPECT_FALSE(MainMenuModule::IsScreenShown(g_MainMenuScreenIds.optionsControls));
  EXPECT_EQ(LiveKey(kBoost), kKeyG);
  EXPECT_EQ(LiveInput()->m_KeyboardPreset, InputPresets::kCustomKeyboard);
  EXPECT_EQ(LiveInput()->m_PadPreset, InputPresets::kCustomPad);
  // The custom slots hold the key too: the next rebuild from them keeps it.
  LiveInput()->RebuildBindings();
  EXPECT_EQ(LiveKey(kBoost), kKeyG);
  const InputSetting* forward = LiveInput()->GetBinding(kForward);
  ASSERT_NE(forward, nullptr);
  EXPECT_GE(forward->GetCode(), 0) << "untouched actions keep their keys";
}

TEST_F(MenuOptionsControlsGameTest, TakingAnotherActionsKeyLeavesItUnassignedAndAcceptIsRefused) {
  MenuOptionsControls* screen = OpenControls(0);
  ASSERT_NE(screen, nullptr);
  const int boostKey = LiveKey(kBoost);
  const int forwardKey = LiveKey(kForward);
  Rebind(screen, kForward, boostKey);
  EXPECT_EQ(screen->GetEditedSettings()->GetBinding(kBoost), nullptr);
  EXPECT_EQ(Shown(screen, kBoost), L"");
  EXPECT_TRUE(screen->HasUnassignedActions());
  PressOk();
  EXPECT_EQ(VisibleDialogType(), C::kUnassignedDialog);
  EXPECT_TRUE(MainMenuModule::IsScreenShown(g_MainMenuScreenIds.optionsControls));
  EXPECT_EQ(LiveKey(kForward), forwardKey);
  EXPECT_EQ(LiveKey(kBoost), boostKey);
}

TEST_F(MenuOptionsControlsGameTest, ClearedRowsNeverTakeEachOthersKeyAndCountAsUnassigned) {
  MenuOptionsControls* screen = OpenControls(0);
  ASSERT_NE(screen, nullptr);
  screen->FindKeyRow(kForward)->ClearBinding();
  screen->FindKeyRow(kBoost)->ClearBinding();
  const InputSetting* forward = screen->GetEditedSettings()->GetBinding(kForward);
  ASSERT_NE(forward, nullptr) << "a key -1 takes nothing from another cleared row";
  EXPECT_EQ(forward->GetCode(), -1);
  EXPECT_TRUE(screen->HasUnassignedActions());
  // Fresh keys for both: accepted, and each keeps its own.
  const int first = FreeKey(0), second = FreeKey(1);
  ASSERT_GE(second, 0);
  Rebind(screen, kForward, first);
  Rebind(screen, kBoost, second);
  EXPECT_FALSE(screen->HasUnassignedActions());
  PressOk();
  EXPECT_EQ(LiveKey(kForward), first);
  EXPECT_EQ(LiveKey(kBoost), second);
}

TEST_F(MenuOptionsControlsGameTest, EveryShowDiscardsUnacceptedEditsAndBackAsksFirst) {
  MenuOptionsControls* screen = OpenControls(0);
  ASSERT_NE(screen, nullptr);
  const int boostKey = LiveKey(kBoost);
  const std::wstring shown = Shown(screen, kBoost);
  ASSERT_FALSE(shown.empty());
  Rebind(screen, kBoost, kKeyG);
  EscapeAndAnswer(true);
  ASSERT_TRUE(BackOnOptions());
  EXPECT_EQ(LiveKey(kBoost), boostKey);
  ui->Tick(30);
  ui->Key(kEnter);  // the focus stays on the controls button
  ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds.optionsControls); }, 300));
  EXPECT_EQ(Shown(screen, kBoost), shown);
  EXPECT_EQ(screen->GetEditedSettings()->GetBinding(kBoost)->GetCode(), boostKey);
  EXPECT_FALSE(screen->HasChanges());
}

// Rebound in the menu by keys and accepted, the Boost key rides into the next
// race the menu starts: the new key spends boost, the old one no longer does.
TEST_F(MenuOptionsControlsGameTest, TheNextRaceRidesWithTheKeyAcceptedInTheMenu) {
  MenuOptionsControls* screen = OpenControls(0);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(LiveKey(kBoost), kLeftShift);
  Rebind(screen, kBoost, kKeyG);
  const std::filesystem::path profile = dir_ / "Profiles" / "root.pro";
  std::filesystem::remove(profile);
  PressOk();
  EXPECT_TRUE(std::filesystem::exists(profile)) << "accepting saves the profile";
  ASSERT_TRUE(BackOnOptions());
  ui->Tick(30);
  ui->Key(kEscape);
  ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_MAIN); }, 300));

  // The race the player chose starts as the main menu starts it.
  auto* main = dynamic_cast<KelvoMainMenu*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds._UI_MAIN));
  ASSERT_NE(main, nullptr);
  IKelvoLogicRecord* logic = KelvoGame::GetKelvoLogic();
  ASSERT_NE(logic, nullptr);
  for (int i = 0; i < logic->GetRaceCount() && !g_KelvoLogic.currentRace; ++i) {
    RaceInfo* race = logic->GetRace(i);
    if (race && race->m_StartScript.find("Oval_StartProp") != std::string::npos) g_KelvoLogic.currentRace = race;
  }
  ASSERT_NE(g_KelvoLogic.currentRace, nullptr);
  const CRTTIVoidMethod* load = main->GetRTTI()->FindMethod("LoadLevel");
  ASSERT_NE(load, nullptr);
  load->Invoke(main);
  g_KelvoLogic.currentRace = nullptr;
  GameModeKelvo* mode = nullptr;
  ASSERT_TRUE(ui->RunUntil([&mode] { return (mode = CurrentRaceMode()) != nullptr; }, test_support::kRaceStartFrameLimit));
  test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
  ASSERT_TRUE(mode->IsRacing());
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);

  // A full tank (earning boost is the feats' business), then each key held.
  auto hold = [this](int key) {
    engine::Devices().InjectKey(key, true);
    Frames(30);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  };
  player->m_Nitro = player->GetNitroCapacity();
  const float full = player->GetNitro();
  ASSERT_GT(full, 0.0f);
  hold(kLeftShift);
  EXPECT_GE(player->GetNitro(), full) << "the old key is bound to nothing now";
  hold(kKeyG);
  EXPECT_LT(player->GetNitro(), full) << "the new key spends boost";
}

// The module's keyboard controls layout is the same screen with the key
// list alone: it lists the fourteen actions and takes a key by the keys.
TEST_F(MenuOptionsControlsGameTest, TheKeyboardLayoutIsTheControlsScreenWithItsKeyListAlone) {
  ASSERT_TRUE(BootToMainMenu());
  ASSERT_GE(g_MainMenuScreenIds.optionsKeyboard, 0);
  Menu()->ShowMenuScreen(g_MainMenuScreenIds.optionsKeyboard, nullptr, false, -1);
  ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds.optionsKeyboard); }, 300));
  ui->Tick(30);
  auto* screen = dynamic_cast<C*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds.optionsKeyboard));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetControllerTypeControl(), nullptr);
  EXPECT_TRUE(screen->GetPadLabels().empty());
  ASSERT_NE(screen->GetKeyList(), nullptr);
  EXPECT_EQ(screen->GetKeyList()->GetCount(), C::kListedActionCount);
  Rebind(screen, kBoost, kKeyG);
  EXPECT_EQ(Shown(screen, kBoost), L"G");
  PressOk("/B_Ok");
  EXPECT_FALSE(MainMenuModule::IsScreenShown(g_MainMenuScreenIds.optionsKeyboard));
  EXPECT_EQ(LiveKey(kBoost), kKeyG);
}

std::vector<std::wstring> LabelTexts(const C* screen) {
  std::vector<std::wstring> texts;
  for (const C::PadLabel& label : screen->GetPadLabels()) texts.push_back(label.text->IsShown() ? label.text->GetShownText() : L"-");
  return texts;
}

// Right on the controller row turns to the pad view, whose labels follow the
// preset row; Enter there accepts, and the stored pad preset opens the pad
// view the next time, where Left turns back to the keyboard.
TEST_F(MenuOptionsControlsGameTest, ThePadViewFollowsTheControllerRowAndItsPresetIsStoredOnAccept) {
  MenuOptionsControls* screen = OpenControls(0);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->GetControllerTypeControl()->IsFocus()) << ui->FocusPath();
  ui->Key(kRight);
  EXPECT_EQ(screen->GetControllerType(), C::kPadController);
  EXPECT_EQ(screen->GetPadViewShown(), 1);
  EXPECT_EQ(screen->GetVibrationControl()->GetSelectedOptionInfo()->GetValueInt(), 1);
  EXPECT_FALSE(screen->HasUnassignedActions());
  EXPECT_TRUE(screen->HasChanges());
  ASSERT_EQ(screen->GetPadLabels().size(), 16u);
  EXPECT_FLOAT_EQ(screen->GetPadPresetControl()->GetFrameWidth(), C::kViewFrameWidthShare * 800.0f);
  const std::vector<std::wstring> preset1 = LabelTexts(screen);
  EXPECT_NE(std::count(preset1.begin(), preset1.end(), L"-"), 16) << "preset 1 names some buttons";
  for (const C::PadLabel& label : screen->GetPadLabels()) {
    if (label.arrow) {
      EXPECT_EQ(label.arrow->IsShown(), label.text->IsShown());
    }
  }
  for (int i = 0; i < 4 && !screen->GetPadPresetControl()->IsFocus(); ++i) ui->Key(kDown);
  ASSERT_TRUE(screen->GetPadPresetControl()->IsFocus()) << ui->FocusPath();
  ui->Key(kRight);
  EXPECT_EQ(screen->GetPadPresetControl()->GetSelectedOptionInfo()->GetValueInt(), 2);
  EXPECT_NE(LabelTexts(screen), preset1) << "the left-handed layout labels other buttons";
  ui->Key(kEnter);  // on a row: accept
  ui->Tick(30);
  EXPECT_EQ(LiveInput()->m_PadPreset, 2);
  EXPECT_EQ(LiveInput()->m_KeyboardPreset, 1);
  EXPECT_EQ(LiveInput()->m_Vibration, 1);
  ASSERT_TRUE(BackOnOptions());

  ui->Tick(30);
  ui->Key(kEnter);
  ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds.optionsControls); }, 300));
  ui->Tick(30);
  EXPECT_EQ(screen->GetControllerType(), C::kPadController);
  EXPECT_FALSE(screen->HasChanges());
  ui->Key(kLeft);
  EXPECT_EQ(screen->GetControllerType(), C::kPcController);
  EXPECT_EQ(screen->GetPadViewShown(), 0);
  EXPECT_EQ(screen->GetVibrationControl()->GetSelectedOptionInfo()->GetValueInt(), 0);
  EXPECT_TRUE(screen->HasChanges());
}

}  // namespace
}  // namespace controls_test
