// The race module's screens on the booted game: the bundled Oval loads
// through the menu, the module registers and loads its fade layout, and the
// game's own frames play the fade screen's timeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/rtti.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/filesystem/crash_log.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "ui/Screens/UIScreen.h"

namespace kelvo_test {
namespace {

// The list is a function-local static, so it is built on first use and then shared by every screen
// and test of the process. The fixture's SetUp has to empty it.
std::vector<std::string>& FadeLog() {
  static std::vector<std::string> log;
  return log;
}

// A fade screen that writes down the named frames it hears.
class TestFadeScreen : public UIScreen {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override {
    // A frame id without a name is written as "?", since a std::string must not be built from a
    // null pointer.
    const char* name = engine::ui::GetNFNameById(frame);
    FadeLog().push_back(std::string(name ? name : "?") + " " + timeline->GetName());
  }
};

CRTTIObject* CreateTestFadeScreen() { return new TestFadeScreen; }

// The record lives inside the function, so it is built by whichever call comes first, the constant
// below or an instance's GetRTTI, and both get the same one.
CRTTI* TestFadeScreen::GetNativeClass() {
  static CRTTI record("TestFadeScreen", 0x2F901, nullptr, &UIScreen::s_RTTI, nullptr, nullptr, false,
                      false, static_cast<int>(sizeof(TestFadeScreen)), &CreateTestFadeScreen);
  return &record;
}
// Forces the record into being during static initialization, before a layout can ask for the class
// by name. Without it the first call would need an instance that already exists.
[[maybe_unused]] const CRTTI* const kTestFadeScreenAtLoad = TestFadeScreen::GetNativeClass();

// The timeline runs from TransIn at 0 past FadeHalf at 15 to the stop frame EndTransIn at 30. The
// screen line names the test's own class, so its OnNamedFrame hears the frames.
constexpr const char* kFadeLayout =
    "!screen(s)\n!element(s, s)\n!frame(s, f)\n!stopframe(s, f)\n"
    "screen(\"TestFadeScreen\")\n"
    "frame(\"TransIn\", 0.0)\nframe(\"FadeHalf\", 15.0)\nstopframe(\"EndTransIn\", 30.0)\n"
    "element(\"IUIImage\", \"Black\") { }\n";

class ModuleScreensGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    FadeLog().clear();
  }
};

TEST_F(ModuleScreensGameTest, TheModulesFadeLayoutBuildsItsScreenAndTheGamesFramesPlayIt) {
  CopyBundledData();
  // Written after the copy, so the bundled data cannot replace it, and before the boot, during
  // which the module loads its layout.
  WriteDataFile("Data/menu/scr/Fade.xui", kFadeLayout);
  ASSERT_NE(BootOval(1, 1), nullptr);
  BrimelModule* module = Module();
  ASSERT_NE(module, nullptr);
  // Found by its layout's file name: the module gave no script name of its own.
  const int fade = module->GetUIScreenIdByScriptName("Fade");
  ASSERT_GE(fade, 0);
  // The cast succeeds only if the class named in the layout was created; a plain UIScreen would
  // give null here.
  auto* screen = dynamic_cast<TestFadeScreen*>(module->GetUIScreen(fade));
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->FindElement("Black"), nullptr);
  EXPECT_EQ(screen->FindElement("Black")->GetLevel(), module);

  module->ShowUIScreen(fade, nullptr);
  ASSERT_TRUE(module->IsUIScreenVisible(fade));
  EXPECT_EQ(screen->JumpToNamedFrame(engine::ui::kNFTransIn, 0.0), 0.0);
  Frames(60);
  // Compares the whole list, so order and repeats count too. TransIn, the frame jumped to, is not
  // among the frames heard.
  EXPECT_EQ(FadeLog(), (std::vector<std::string>{"FadeHalf Fade", "EndTransIn Fade"}));
  EXPECT_FALSE(screen->IsAnimationPlaying());
  module->HideUIScreen(fade);
  EXPECT_FALSE(module->IsUIScreenVisible(fade));
}

TEST_F(ModuleScreensGameTest, TheBundledFadeLayoutBuildsTheModulesBlackPictureWithoutComplaint) {
  // Must stand before the boot, because the lines to be checked are written while the layouts
  // load.
  fs::crashlog::Capture capture;
  ASSERT_NE(BootOval(1, 1), nullptr);
  BrimelModule* module = Module();
  ASSERT_NE(module, nullptr);
  const int fade = module->GetUIScreenIdByScriptName("Fade");
  ASSERT_GE(fade, 0);
  IUIScreen* screen = module->GetUIScreen(fade);
  ASSERT_NE(screen, nullptr);
  // An exact match, so a screen of a derived class such as TestFadeScreen would fail.
  EXPECT_TRUE(screen->IsExactClass(&UIScreen::s_RTTI));
  ASSERT_EQ(screen->GetChildren().size(), 1u);
  auto* black = screen->FindElement("Black");
  ASSERT_NE(black, nullptr);
  EXPECT_EQ(black->GetLevel(), module);
  int complaints = 0;
  for (const std::string& line : capture.lines()) {
    // Any captured line naming either layout counts, whatever else it says. A line naming both
    // adds one, as the || yields a single true.
    complaints += line.find("Fade.xui") != std::string::npos || line.find("BlackLoading.xui") != std::string::npos;
  }
  EXPECT_EQ(complaints, 0);
}

}  // namespace
}  // namespace kelvo_test
