// The pad on the booted game without a level: the main menu switches its
// pad converter on when it opens, so a recording's D-pad and stick move the
// main menu's focus, a held stick steps it again at the converter's repeat,
// the first face button presses the focused button once, and a dialog over
// the menu hears one answer with nothing left over for the menu under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/GameInputsConverter.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/input_capture.h"
#include "race/Menus/KelvoMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/ui/Menus/FrameworkMainMenuLayout.h"
#include "tests/support/ui/UIDriver.h"

namespace menu_pad_test {
namespace {

constexpr int kPadA = 0xF00, kDpadDown = 0xF0B;
constexpr int kStickVertical = 1;
// A press of any of the main menu's buttons.
constexpr const char* kMenuPress = "Message 1 MenuMain/ID_BUTTONS/";

// A recording of the menus, written frame by frame as the engine writes one.
class MenuRecording {
 public:
  void Button(int frame, int code, bool down) {
    At(frame) += "event 3 0 " + std::to_string(code) + " 0 0 " + (down ? "1" : "0") + "\n";
  }
  void Axis(int frame, int axis, float value) {
    At(frame) += "event 4 0 " + std::to_string(axis) + " " + std::to_string(value) + " 0 0\n";
  }
  std::string Text(int frames) {
    std::string text = "\ngrain 60\n";
    for (int frame = 0; frame < frames; ++frame) {
      if (frame < static_cast<int>(events_.size())) text += events_[static_cast<size_t>(frame)];
      text += "frame\n";
    }
    return text;
  }

 private:
  std::string& At(int frame) {
    if (frame >= static_cast<int>(events_.size())) events_.resize(static_cast<size_t>(frame) + 1);
    return events_[static_cast<size_t>(frame)];
  }
  std::vector<std::string> events_;
};

class MenuPadGameTest : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    g_DeveloperOptions.ForceGamepadInput = false;
    MenuGameFixture::TearDown();
  }
  // The intro's film left out: these are the menu's own keys.
  KelvoMenu* Boot(const std::string& switches) {
    // The framework's main menu, on the layout its buttons are named in.
    WriteDataFile("Data/menu/scr/MenuMain.xui", kFrameworkMainMenuLayout);
    CopyBundledData();
    if (!StartGame("-nologos " + switches)) return nullptr;
    Frames(1);
    return Menu();
  }
  static GameInputsConverter* Converter() {
    return Menu() ? dynamic_cast<GameInputsConverter*>(Menu()->GetInputsConverter()) : nullptr;
  }
  static UIMainMenuScreen* MainScreen() {
    return Menu() ? Menu()->GetMenuScreenById(g_MainMenuScreenIds._UI_MAIN) : nullptr;
  }
  static std::string Focus() {
    UIMainMenuScreen* screen = MainScreen();
    IUIElementControl* focus = screen ? screen->GetFocusElement() : nullptr;
    return focus ? focus->GetName() : "";
  }
  // Frames to step, and the frames (counted from the first) after which the
  // main menu's focus had moved.
  std::vector<int> FocusStepsOver(int frames) {
    std::vector<int> steps;
    std::string focus = Focus();
    for (int frame = 1; frame <= frames; ++frame) {
      Frames(1);
      if (Focus() != focus) steps.push_back(frame);
      focus = Focus();
    }
    return steps;
  }
  static int Count(const char* text) {
    const std::vector<std::string>& entries = engine::HostCallLog().Entries();
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const std::string& entry) {
      return entry.find(text) != std::string::npos;
    }));
  }
};

// The recording's pad, frame by frame: D-pad Down held for a second steps
// once (a button clicks once), the stick held down for 0.95 s steps at once
// and again every 0.1 s after 0.5 s, and the first face button presses the
// focused button once.
TEST_F(MenuPadGameTest, ARecordedPadMovesTheMainMenusFocusAndPressesItsButton) {
  constexpr int kDpadAt = 100, kStickAt = 200, kPressAt = 320;
  MenuRecording recording;
  recording.Button(kDpadAt, kDpadDown, true);
  recording.Button(kDpadAt + 60, kDpadDown, false);
  recording.Axis(kStickAt, kStickVertical, -1.0f);
  recording.Axis(kStickAt + 57, kStickVertical, 0.0f);
  recording.Button(kPressAt, kPadA, true);
  recording.Button(kPressAt + 6, kPadA, false);
  WriteDataFile("menu.rec", recording.Text(500));
  ASSERT_NE(Boot("-input=menu.rec -play"), nullptr);
  // The recording plays from the menu's first entry, after the intro.
  for (int i = 0; i < 400 && engine::capture::Capture().frames < kDpadAt - 1; ++i) Frames(1);
  ASSERT_EQ(engine::capture::Capture().frames, kDpadAt - 1);
  ASSERT_TRUE(Menu()->IsModuleActive());
  ASSERT_NE(Converter(), nullptr);
  EXPECT_TRUE(Converter()->IsEnabled()) << "the menu's activation switches the pad converter on";
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
  ASSERT_EQ(Focus(), "B_Singleplayer");

  EXPECT_EQ(FocusStepsOver(kStickAt - kDpadAt).size(), 1u);
  EXPECT_EQ(Focus(), "B_Multiplayer") << "D-pad Down moves the focus one button";

  const std::vector<int> stick = FocusStepsOver(kPressAt - kStickAt);
  // The press, then the repeat of 0.5 s; of the repeats every 0.1 s after
  // it the menu takes the first that comes once its key delay of 0.25 s
  // after the last focus move is over (0.6 and 0.7 s fall inside it, 0.8 s
  // is taken; the stick is let go before 1.1 s).
  std::string seen;
  for (int step : stick) seen += std::to_string(step) + " ";
  ASSERT_EQ(stick.size(), 3u) << seen;
  const int held = 30, keyDelay = 15, repeat = 6;
  EXPECT_LE(stick[0], 3) << seen;
  EXPECT_GE(stick[1] - stick[0], held - 1) << seen;
  EXPECT_LE(stick[1] - stick[0], held + 1) << seen;
  EXPECT_GE(stick[2] - stick[1], keyDelay) << seen;
  EXPECT_LE(stick[2] - stick[1], keyDelay + repeat) << seen;
  const std::string focused = Focus();
  ASSERT_FALSE(focused.empty());

  engine::HostCallLog().Clear();
  Frames(60);
  EXPECT_EQ(Count(kMenuPress), 1) << "one press of the face button presses once";
  EXPECT_EQ(Count((std::string(kMenuPress) + focused + " -> MenuMain").c_str()), 1) << "the focused button is the one pressed";
}

// A dialog over the main menu reads the pad itself as well; with the
// converter on, the face button answers it once and the converter's key
// that follows presses nothing on the menu under it, whether the dialog's
// buttons take the focus (keyboard layout) or not (pad layout).
TEST_F(MenuPadGameTest, AFaceButtonAnswersADialogOverTheMenuOnceAndPressesNothingUnderIt) {
  ASSERT_NE(Boot(""), nullptr);
  Frames(120);
  ASSERT_TRUE(Converter() && Converter()->IsEnabled());
  UIMainMenuScreen* main = MainScreen();
  ASSERT_NE(main, nullptr);
  for (bool padLayout : {true, false}) {
    SCOPED_TRACE(padLayout ? "pad layout" : "keyboard layout");
    g_DeveloperOptions.ForceGamepadInput = padLayout;
    MenuYesNoDialog* dialog = main->ShowYesNoDialog(200, MenuYesNoDialogInfo::kTwoButtons, "", "Sure?");
    ASSERT_NE(dialog, nullptr);
    Frames(30);
    engine::HostCallLog().Clear();
    engine::Devices().InjectJoyButton(0, kPadA, true);
    Frames(3);
    engine::Devices().InjectJoyButton(0, kPadA, false);
    Frames(60);
    EXPECT_TRUE(main->GetYesNoDialogs().empty()) << "the dialog was answered";
    EXPECT_EQ(dialog->m_pOwner, nullptr);
    EXPECT_EQ(Count(kMenuPress), 0);
    EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
    // The menu under it is the pad's again.
    const std::string focus = Focus();
    ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
    engine::Devices().InjectJoyButton(0, kDpadDown, true);
    Frames(3);
    engine::Devices().InjectJoyButton(0, kDpadDown, false);
    Frames(3);
    EXPECT_NE(Focus(), focus);
  }
  g_DeveloperOptions.ForceGamepadInput = false;
}

// A level takes the menu down and the converter with it: the pad is the
// game's again, and the UI hears no converted keys.
TEST_F(MenuPadGameTest, ALevelGivenAtStartUpLeavesTheConverterOff) {
  ASSERT_NE(Boot("-level Oval"), nullptr);
  Frames(120);
  ASSERT_NE(g_BrimelGameState.activeGameModule, nullptr);
  ASSERT_NE(Converter(), nullptr);
  EXPECT_FALSE(Converter()->IsEnabled());
  EXPECT_FALSE(engine::Devices().ArePadKeysConverted());
}

}  // namespace
}  // namespace menu_pad_test
