// Property keys on timelines, read from a layout: the value follows the
// timeline's time linearly between keys, while it plays and on every jump;
// and captures held by kind, keys and the mouse apart.
#include <gtest/gtest.h>

#include "platform/engine/ui/ui_snapshot.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/engine/ui/ui_level.h"
#include "platform/filesystem/crash_log.h"
#include "tests/platform/engine/ui/UITestClasses.h"
#include "tests/support/ui/UIDriver.h"

namespace ui_keys_test {
namespace {

constexpr const char* kFader = ZX_TEST_DATA_DIR "/ui/fader.xui";
constexpr const char* kMenu = ZX_TEST_DATA_DIR "/ui/menu.xui";
constexpr int kEnter = 28, kPadAccept = 0xF00;

class UIPropertyKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    level = dynamic_cast<ILevel*>(engine::ObjectManager().CreateObject(CUILevel::GetNativeClass(), "UI"));
    ASSERT_NE(level, nullptr);
  }
  void TearDown() override { engine::ResetEngine(); }
  static void Units(int frames) { engine::FrameLoop().RunFrames(frames, nullptr); }  // one unit a frame at 1/60 s
  int Id(const char* name) const { return engine::ui::GetNFIdByName(name); }

  ILevel* level = nullptr;
};

TEST_F(UIPropertyKeysTest, OpacityFollowsTheKeysWhilePlayingAndOnJumps) {
  fs::crashlog::Capture log;
  const int id = level->RegisterUIScreen(kFader, 1, -1, "", -1);
  level->ShowUIScreen(id, nullptr);
  IUIScreen* window = level->GetUIScreen(id);
  ASSERT_NE(window, nullptr);
  // Built at its start: the first key holds.
  EXPECT_FLOAT_EQ(window->GetOpacity(), 0.0f);
  ASSERT_GE(window->JumpToNamedFrame(Id("TransIn"), 0.0), 0.0);
  struct Step {
    int frames;
    float opacity;
  };
  for (const Step& step : {Step{3, 0.25f}, Step{3, 0.5f}, Step{20, 1.0f}}) {
    Units(step.frames);
    EXPECT_NEAR(window->GetOpacity(), step.opacity, 1e-5) << window->GetAnimationTime();
  }
  EXPECT_DOUBLE_EQ(window->GetAnimationTime(), 12.0);  // rests at EndTransIn
  struct Jump {
    double time;
    float opacity;
  };
  for (const Jump& jump : {Jump{26.0, 0.5f}, Jump{29.0, 0.25f}, Jump{40.0, 0.0f}, Jump{16.0, 1.0f}}) {
    window->JumpToTime(jump.time);
    EXPECT_NEAR(window->GetOpacity(), jump.opacity, 1e-5) << jump.time;
  }
  // Keys in any order; the label cannot key its colour, and says so once.
  IUIElement* panel = window->FindElement("Panel");
  IUIElement* label = window->FindElement("Label");
  ASSERT_TRUE(panel && label);
  EXPECT_FLOAT_EQ(panel->GetOpacity(), 0.5f);
  EXPECT_FALSE(label->HasPropertyKeys());
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.text().find("key"), std::string::npos) << log.text();

  // Values set by hand go back to the keyed ones throughout the hierarchy.
  panel->SetOpacity(0.9f);
  window->SetOpacity(0.9f);
  window->UpdatePropertiesInHierarchy();
  EXPECT_FLOAT_EQ(window->GetOpacity(), 1.0f);
  EXPECT_FLOAT_EQ(panel->GetOpacity(), 0.5f);
}

TEST_F(UIPropertyKeysTest, ACloneKeepsTheKeysAndABadKeyIsRefused) {
  const int id = level->RegisterUIScreen(kFader, 1, -1, "", -1);
  IUIScreen* window = level->GetUIScreen(id, true);
  ASSERT_NE(window, nullptr);
  IUIElement* copy = window->FindElement("Panel")->Clone(window);
  ASSERT_NE(copy, nullptr);
  copy->JumpToTime(5.0);
  EXPECT_FLOAT_EQ(copy->GetOpacity(), 0.75f);
  EXPECT_FALSE(copy->SetPropertyKey("opacity", -1.0, 1.0f));
  EXPECT_FALSE(copy->SetPropertyKey("opacity", 1.0, std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(copy->SetPropertyKey("size", 1.0, 1.0f));
  // A key at a keyed time replaces it.
  EXPECT_TRUE(copy->SetPropertyKey("opacity", 10.0, 0.0f));
  copy->JumpToTime(5.0);
  EXPECT_FLOAT_EQ(copy->GetOpacity(), 0.25f);
}

// Width and height key like opacity (a picture grown into its frame); the
// dump lists what an element keys.
TEST_F(UIPropertyKeysTest, WidthAndHeightKeyLikeOpacityAndTheDumpNamesTheKeys) {
  const int id = level->RegisterUIScreen(kFader, 1, -1, "", -1);
  level->ShowUIScreen(id, nullptr);
  IUIScreen* window = level->GetUIScreen(id, true);
  ASSERT_NE(window, nullptr);
  IUIElement* panel = window->FindElement("Panel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->SetPropertyKey("width", 0.0, 100.0f));
  ASSERT_TRUE(panel->SetPropertyKey("width", 10.0, 200.0f));
  ASSERT_TRUE(panel->SetPropertyKey("height", 0.0, 50.0f));
  ASSERT_TRUE(panel->SetPropertyKey("height", 10.0, 10.0f));
  panel->JumpToTime(5.0);
  EXPECT_FLOAT_EQ(panel->GetWidth(), 150.0f);
  EXPECT_FLOAT_EQ(panel->GetHeight(), 30.0f);
  panel->JumpToTime(20.0);
  EXPECT_FLOAT_EQ(panel->GetWidth(), 200.0f);
  EXPECT_EQ(panel->GetKeyedProperties(), (std::vector<std::string>{"opacity", "width", "height"}));
  EXPECT_NE(engine::ui::DumpUI().find("\"Panel\" visible=1 keys=opacity,width,height"), std::string::npos)
      << engine::ui::DumpUI();
}

TEST_F(UIPropertyKeysTest, ACaptureOfOneKindTakesOnlyItsOwnInput) {
  const int id = level->RegisterUIScreen(kMenu, 1, -1, "", -1);
  level->ShowUIScreen(id, nullptr);
  IUIScreen* menu = level->GetUIScreen(id);
  auto* top = dynamic_cast<ui_driver::UITestNavControl*>(menu->FindElement("Top"));
  auto* bottom = dynamic_cast<ui_driver::UITestNavControl*>(menu->FindElement("Bottom"));
  ASSERT_TRUE(top && bottom);
  ASSERT_TRUE(top->SetFocus(true));
  ui_driver::UIDriver ui([](int frames) { engine::FrameLoop().RunFrames(frames, nullptr); });
  bottom->CaptureKeyboard();
  top->ClearCaptureKeyboard();  // not the holder: nothing changes
  bottom->ClearCaptureMouse();  // holds no mouse capture
  EXPECT_TRUE(bottom->HasCapture());
  ui_driver::UITestNavControl::Log().clear();
  ui.Key(kEnter);
  ui.Pad(kPadAccept);
  ui.ClickElement("menu/Top");
  EXPECT_EQ(ui_driver::UITestNavControl::Log(),
            (std::vector<std::string>{"press Bottom", "press Top", "enter Top", "click Top"}));
  bottom->ClearCaptureKeyboard();
  EXPECT_FALSE(bottom->HasCapture());
  ui.Key(kEnter);
  EXPECT_EQ(ui_driver::UITestNavControl::Log().back(), "press Top");
}

}  // namespace
}  // namespace ui_keys_test
