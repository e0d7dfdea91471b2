// The engine UI on the booted game: the race module's fade layout is a menu
// of three test buttons; keys and the mouse go in as device events, and the
// game's own frames route them to the focused button and its screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/services/devices.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Screens/UIScreen.h"

namespace kelvo_test {
namespace {

using ui_driver::UITestNavControl;

// The engine tests' counting screen, on the game's screen base: the race
// module registers its fade as a "UIScreen", which a layout may refine.
class UITestMessageScreen : public UIScreen {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override {
    if (!message || message->type != 1) return false;
    ++pressed;
    lastSender = message->senderId;
    return true;
  }
  int pressed = 0;
  int lastSender = 0;
};
CRTTIObject* CreateGameMessageScreen() { return new UITestMessageScreen; }
CRTTI* UITestMessageScreen::GetNativeClass() {
  static CRTTI record("UITestGameMessageScreen", 0x2FF32, nullptr, &UIScreen::s_RTTI, nullptr, nullptr, false, false,
                      static_cast<int>(sizeof(UITestMessageScreen)), &CreateGameMessageScreen);
  return &record;
}
[[maybe_unused]] const CRTTI* const kGameMessageScreenAtLoad = UITestMessageScreen::GetNativeClass();

constexpr int kEnter = 28, kDown = 208, kUp = 200;

std::string MenuLayout() {
  std::ifstream file(ZX_TEST_DATA_DIR "/ui/menu.xui", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::string layout = text.str();
  const std::string engineScreen = "\"UITestMessageScreen\"";
  const size_t at = layout.find(engineScreen);
  if (at != std::string::npos) layout.replace(at, engineScreen.size(), "\"UITestGameMessageScreen\"");
  return layout;
}

class UIControlsGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UITestNavControl::Log().clear();
  }
  // The Oval booted with its fade screen built from the menu and shown.
  UITestMessageScreen* BootWithMenu() {
    CopyBundledData();
    WriteDataFile("Data/menu/scr/Fade.xui", MenuLayout());
    if (!BootOval(1, 1) || !Module()) return nullptr;
    const int fade = Module()->GetUIScreenIdByScriptName("Fade");
    Module()->ShowUIScreen(fade, nullptr);
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    return dynamic_cast<UITestMessageScreen*>(Module()->GetUIScreen(fade));
  }
  std::unique_ptr<ui_driver::UIDriver> ui;
};

TEST_F(UIControlsGameTest, KeysAndTheMouseMoveTheFocusAndAPressReachesTheScreenOnce) {
  UITestMessageScreen* screen = BootWithMenu();
  ASSERT_NE(screen, nullptr);
  auto* top = dynamic_cast<UITestNavControl*>(ui->Find("Fade/Top"));
  auto* middle = dynamic_cast<UITestNavControl*>(ui->Find("Fade/Middle"));
  ASSERT_TRUE(top && middle);
  ASSERT_TRUE(top->SetFocus(true));

  ui->Key(kDown);  // over the disabled middle
  EXPECT_EQ(ui->FocusPath(), "Fade/Bottom");
  middle->SetEnable(true);
  ui->Key(kUp);
  EXPECT_EQ(ui->FocusPath(), "Fade/Middle");
  ASSERT_TRUE(ui->ClickElement("Fade/Top"));
  EXPECT_EQ(ui->FocusPath(), "Fade/Top");
  ui->Key(kEnter);
  EXPECT_EQ(top->presses, 2);  // the click, then Enter
  EXPECT_EQ(screen->pressed, 2);

  const std::vector<std::string> trace = ui->Trace();
  // Navigation messages are taken by their sender, which moves the focus on;
  // the presses travel up to the screen.
  const std::vector<std::string> expected = {"Focus Fade/Top 0",
                                             "Focus Fade/Bottom 2",
                                             "Message 4 Fade/Top -> Fade/Top",
                                             "Focus Fade/Middle 1",
                                             "Message 3 Fade/Bottom -> Fade/Bottom",
                                             "Focus Fade/Top 0",
                                             "Message 1 Fade/Top -> Fade",
                                             "Message 1 Fade/Top -> Fade"};
  std::vector<std::string> ui_lines;
  std::copy_if(trace.begin(), trace.end(), std::back_inserter(ui_lines),
               [](const std::string& line) { return line.rfind("Focus", 0) == 0 || line.rfind("Message", 0) == 0; });
  EXPECT_EQ(ui_lines, expected);

  const std::string dump = ui->Dump();
  EXPECT_EQ(dump, ui->Dump());
  EXPECT_NE(dump.find("class UITestGameMessageScreen \"Fade\" layout \"data\\menu\\scr\\Fade.xui\" focus \"Fade/Top\""),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("UITestNavControl \"Top\" visible=1 enabled=1 focus=1 selected=0"), std::string::npos) << dump;
  EXPECT_NE(dump.find("state=\"presses 2\""), std::string::npos) << dump;
}

TEST_F(UIControlsGameTest, TheHostsInputBlockStopsTheMenuUntilLifted) {
  UITestMessageScreen* screen = BootWithMenu();
  ASSERT_NE(screen, nullptr);
  auto* top = dynamic_cast<UITestNavControl*>(ui->Find("Fade/Top"));
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->SetFocus(true));
  engine::Devices().SetInputBlocked(true);
  ui->Key(kEnter);
  ui->Key(kDown);
  EXPECT_EQ(screen->pressed, 0);
  EXPECT_EQ(ui->FocusPath(), "Fade/Top");
  engine::Devices().SetInputBlocked(false);
  ui->Key(kEnter);
  EXPECT_EQ(screen->pressed, 1);
}

TEST_F(UIControlsGameTest, ACloneOfAButtonIsPressedByTheMouseAndLinksLikeItsOriginal) {
  UITestMessageScreen* screen = BootWithMenu();
  ASSERT_NE(screen, nullptr);
  IUIElement* top = ui->Find("Fade/Top");
  ASSERT_NE(top, nullptr);
  auto* copy = dynamic_cast<UITestNavControl*>(top->Clone(screen));
  ASSERT_NE(copy, nullptr);
  copy->SetRelativePos(100.0f, 300.0f);
  ui->Click(150.0f, 310.0f);
  EXPECT_EQ(copy->presses, 1);
  EXPECT_EQ(screen->lastSender, copy->GetID());
  ui->Key(kDown);  // the original's link: down to the middle, disabled, so to the bottom
  EXPECT_EQ(ui->FocusPath(), "Fade/Bottom");
}

}  // namespace
}  // namespace kelvo_test
