// A player fills a menu screen's fields on the booted game: the race game
// starts on its menu module, a menu screen's layout holds a name box, a
// password box and a key-binding row, and keys, Shift, Caps Lock and clicks
// travel the real frame; the UI snapshot and the UI trace show what the
// player sees and what the widgets told the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/UIEditBox.h"
#include "ui/Widgets/Controls/UIOptionKeySelect.h"

namespace edit_box_menu_test {
namespace {

constexpr int kEnter = 28, kShift = 42, kCapsLock = 58, kKeyF = 33;

std::string Field(const char* cls, const char* name, float y, const std::string& extra) {
  return std::string("element(\"") + cls + "\", \"" + name + "\") {\n pos(200.0, " + std::to_string(y) +
         ")\n size(400.0, 40.0)\n" + extra +
         " element(\"IUIText\", \"Text\") {\n  pos(10.0, 5.0)\n  size(300.0, 30.0)\n }\n"
         " element(\"IUIGroup\", \"Cursor\") {\n  frame(\"Blink\", 6.0)\n }\n"
         " element(\"IUIImage\", \"Selector\") {\n  size(0.0, 30.0)\n }\n"
         " element(\"IUIText\", \"T_CapsLocks\") {\n  text(\"CAPS\")\n }\n}\n";
}

// The state control's and the button's saved fields, then the box's: a password box.
const char* const kPasswordFields =
    " fields() {\n  bool(\"m_bMouseSetsFocus\", 1)\n  bool(\"m_bFocusSetSelection\", 0)\n"
    "  byte(\"(uchar)m_eCurrentState\", 0)\n  byte(\"(uchar)m_eNextState\", 0)\n  int(\"\", 512)\n"
    "  byte(\"m_WidthAdjust\", 10)\n  byte(\"m_HeightAdjust\", 5)\n  byte(\"m_OpacityChange\", 100)\n"
    "  string(\"m_sFocusSound\", \"data\\\\sounds\\\\menu\\\\highlight\")\n"
    "  string(\"m_sPressSound\", \"data\\\\sounds\\\\menu\\\\click\")\n  string(\"m_sClickRBSound\", \"\")\n"
    "  byte(\"(uchar)m_eSoundBehaviour\", 7)\n  wstring(\"m_sEditText\", \"\")\n"
    "  string(\"m_ForbiddenChars\", \"&\")\n  string(\"m_AllowedChars\", \"\")\n  int(\"m_nMaxChar\", 16)\n"
    "  bool(\"m_bMouseBtnOutAsEnter\", 1)\n  bool(\"m_bMouseBtnOutAsEscape\", 0)\n  bool(\"m_bCanScroll\", 1)\n"
    "  bool(\"m_bPasswordEdit\", 1)\n }\n";

std::string Layout() {
  return "screen(\"UIMainMenuScreen\")\nframe(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\n"
         "frame(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n" +
         Field("UIEditBox", "Name", 100.0f, " focus()\n nav(1, \"Pass\")\n prop(\"MaxChars\", \"12\")\n") +
         Field("UIEditBox", "Pass", 200.0f, std::string(" nav(1, \"Row\")\n nav(0, \"Name\")\n") + kPasswordFields) +
         "element(\"UIOptionKeySelect\", \"Row\") {\n pos(200.0, 300.0)\n size(400.0, 40.0)\n nav(0, \"Pass\")\n"
         " frame(\"FocusEditing\", 40.0)\n element(\"IUIText\", \"Action\") {\n  text(\"Accelerate\")\n }\n"
         " element(\"IUIText\", \"Key\") {\n }\n}\n";
}

class EditBoxMenuGameTest : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    if (engine::Devices().IsCapsLockOn()) engine::Devices().InjectKey(kCapsLock, true);
    MenuGameFixture::TearDown();
  }
  static std::vector<std::string> UITrace() {
    std::vector<std::string> trace;
    for (const std::string& entry : engine::HostCallLog().Entries()) {
      if (entry.rfind("UI::", 0) == 0) trace.push_back(entry.substr(4));
    }
    return trace;
  }
  // The menu screen's focus; the overlays above it hold none.
  static std::string FocusOf(KelvoMenu* menu) {
    IUIScreen* screen = menu->GetUIScreen(g_MainMenuScreenIds.displayDevice);
    IUIElementControl* focus = screen ? screen->GetFocusElement() : nullptr;
    return focus ? engine::ui::ElementPath(focus) : std::string();
  }
  static bool Traced(const std::string& text) {
    for (const std::string& line : UITrace()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(EditBoxMenuGameTest, PlayerTypesANameAPasswordAndBindsAKeyOnAMenuScreen) {
  CopyBundledData();
  WriteDataFile("Data/menu/scr/MenuDisplayDevice.xui", Layout());
  ASSERT_TRUE(StartGame("-nologos"));
  KelvoMenu* menu = StepUntilMenuRuns();
  ASSERT_NE(menu, nullptr);
  Frames(60);
  menu->ShowMenuScreen(g_MainMenuScreenIds.displayDevice, nullptr, false, -1);
  Frames(60);
  ui_driver::UIDriver ui([this](int frames) { Frames(frames); });
  engine::HostCallLog().Clear();
  ASSERT_EQ(FocusOf(menu), "MenuDisplayDevice/Name") << engine::ui::DumpUI();

  // The name: Enter opens it, a held Shift makes the capital, Enter moves on.
  ui.Key(kEnter);
  engine::Devices().InjectKey(kShift, true);
  ui.Tick();
  ui.Type("r");
  engine::Devices().InjectKey(kShift, false);
  ui.Tick();
  ui.Type("ider one");
  auto* name = dynamic_cast<UIEditBox*>(ui.Find("MenuDisplayDevice/Name"));
  ASSERT_NE(name, nullptr);
  EXPECT_NE(engine::ui::DumpUI().find("edit=\"Rider one\" caret=9 editing"), std::string::npos);
  ui.Key(kEnter);
  EXPECT_EQ(name->GetEditText(), L"Rider one");
  EXPECT_EQ(FocusOf(menu), "MenuDisplayDevice/Pass");
  auto* pass = dynamic_cast<UIEditBox*>(ui.Find("MenuDisplayDevice/Pass"));
  ASSERT_NE(pass, nullptr);
  EXPECT_TRUE(pass->IsEditing());

  // Enter took the focus to the password box, which edits at once. Under
  // Caps Lock its mark shows; its text never does.
  ui.Key(kCapsLock);
  EXPECT_TRUE(pass->FindElement("T_CapsLocks")->IsVisible());
  ui.Type("pw7");
  ui.Key(kCapsLock);
  EXPECT_FALSE(pass->FindElement("T_CapsLocks")->IsVisible());
  ui.Type("x");
  EXPECT_EQ(pass->GetEditText(), L"PW7x");
  const std::string editing = engine::ui::DumpUI();
  EXPECT_NE(editing.find("edit=\"****\" caret=4 editing"), std::string::npos) << editing;
  ui.Key(kEnter);
  EXPECT_EQ(FocusOf(menu), "MenuDisplayDevice/Row");

  // The key row: Enter captures, F becomes the binding, shown in capitals.
  ui.Key(kEnter);
  auto* row = dynamic_cast<UIOptionKeySelect*>(ui.Find("MenuDisplayDevice/Row"));
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->IsCapturing());
  ui.Key(kKeyF);
  EXPECT_FALSE(row->IsCapturing());
  ASSERT_NE(row->GetBinding(), nullptr);
  EXPECT_EQ(row->GetBinding()->GetCode(), kKeyF);

  // A click on the name opens it again; one outside accepts what was typed.
  ASSERT_TRUE(ui.ClickElement("MenuDisplayDevice/Name"));
  EXPECT_TRUE(name->IsEditing());
  ui.Type("x");
  ui.Click(1100.0f, 650.0f);
  EXPECT_FALSE(name->IsEditing());
  EXPECT_EQ(name->GetEditText(), L"Rider onex");

  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("edit=\"Rider onex\" caret=10"), std::string::npos) << dump;
  EXPECT_NE(dump.find("text=\"****\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("action=-1 key=\"F\""), std::string::npos) << dump;
  EXPECT_EQ(dump.find("PW7"), std::string::npos);
  EXPECT_TRUE(Traced("Message 4103 MenuDisplayDevice/Name -> MenuDisplayDevice"));
  EXPECT_TRUE(Traced("EditBox MenuDisplayDevice/Pass \"****\" caret 4"));
  EXPECT_TRUE(Traced("Message 4106 MenuDisplayDevice/Row -> none"));
  EXPECT_TRUE(Traced("Focus MenuDisplayDevice/Row"));
  for (const std::string& line : UITrace()) EXPECT_EQ(line.find("PW7"), std::string::npos) << line;
}

}  // namespace
}  // namespace edit_box_menu_test
