// The engine's UI layer driven the way the game drives it: a level registers
// and loads a layout, shows its screen by id, and the engine frame advances
// the timelines and reports their named frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/ui/ui_level.h"
#include "platform/filesystem/crash_log.h"
#include "tests/platform/engine/ui/UITestClasses.h"

namespace ui_test {
namespace {

// The paths are joined from neighbouring string literals at compile time, so the macro must itself
// be a string literal.
constexpr const char* kPanel = ZX_TEST_DATA_DIR "/ui/panel.xui";
constexpr const char* kSkins = ZX_TEST_DATA_DIR "/ui/skins.scr";

int Id(const char* name) { return engine::ui::GetNFIdByName(name); }

class UIScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine is reset first and the log emptied after it, so a test reads only its own
    // entries.
    engine::ResetEngine();
    UILog().clear();
    level = dynamic_cast<ILevel*>(engine::ObjectManager().CreateObject(CUILevel::GetNativeClass(), "UI"));
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // the level unchecked.
    ASSERT_NE(level, nullptr);
  }
  void TearDown() override { engine::ResetEngine(); }

  // The panel's screen, loaded with its skins and shown.
  UITestScreen* ShowPanel() {
    // The skins are loaded before the screen is, because the layout's button takes its properties
    // from templates while it is being built.
    level->RegisterUISkin("Base", kSkins);
    EXPECT_TRUE(level->LoadUISkin("Base"));
    screen = level->RegisterUIScreen(kPanel, 1, -1, "", -1);
    level->ShowUIScreen(screen, &data);
    auto* shown = dynamic_cast<UITestScreen*>(level->GetUIScreen(screen));
    // ASSERT macros return without a value and cannot be used in a function that returns a
    // pointer, so a failed cast is reported here and null goes back to the caller.
    EXPECT_NE(shown, nullptr);
    // Drops the lines logged while the screen was created and activated, leaving the caller with
    // an empty log.
    UILog().clear();
    return shown;
  }
  // At speed 1 a frame moves a playing timeline on by one unit, so frame counts and timeline times
  // can be compared directly.
  static void Frames(int count) { engine::FrameLoop().RunFrames(count, nullptr); }

  ILevel* level = nullptr;
  int screen = -1;
  // Only its address matters: it is passed along when the screen is shown and compared on the
  // other side.
  int data = 7;
};

TEST_F(UIScreensTest, ALayoutBuildsItsTreeThenInitialisesChildrenFirstAndActivatesParentsFirst) {
  level->RegisterUISkin("Base", kSkins);
  ASSERT_TRUE(level->LoadUISkin("Base"));
  const int id = level->RegisterUIScreen(kPanel, 1, -1, "", -1);
  EXPECT_EQ(level->GetUIScreen(id), nullptr);  // not loaded until asked
  // The second argument asks for the screen to be loaded if it is not yet. Loading does not show
  // it, as the visibility check confirms.
  auto* root = dynamic_cast<UITestScreen*>(level->GetUIScreen(id, true));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetScreenId(), id);
  EXPECT_FALSE(level->IsUIScreenVisible(id));
  // The template's own line, then the template it names, then the element's.
  EXPECT_EQ(UILog(), (std::vector<std::string>{"create Button", "prop glow=1", "prop tone=warm", "prop label=Go",
                                               "init Button", "init screen", "activate screen", "activate Button"}));

  IUIElement* panel = root->FindElement("Panel", false);
  ASSERT_NE(panel, nullptr);
  // With false the search stops at the direct children; left out, it goes through the whole
  // subtree.
  EXPECT_EQ(root->FindElement("Button", false), nullptr);  // a grandchild
  auto* button = dynamic_cast<UITestControl*>(root->FindElement("Button"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(panel->FindElement("Panel"), nullptr);  // never itself
  EXPECT_EQ(root->GetElementByObjectId(button->GetID()), button);
  EXPECT_EQ(button->GetParent(), panel);
  EXPECT_EQ(button->GetLevel(), level);
  EXPECT_FLOAT_EQ(button->GetScreenX(), 15.0f);
  EXPECT_FLOAT_EQ(button->GetScreenY(), 25.0f);
  EXPECT_TRUE(button->IsDisabled());
  EXPECT_EQ(button->GetNavigationLink(1), "Title");
  // A direction without a link answers an empty name.
  EXPECT_EQ(button->GetNavigationLink(2), "");
  auto* title = dynamic_cast<IUIText*>(root->FindElement("Title"));
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->GetFont(), "Big");
  EXPECT_EQ(title->GetShownText(), L"&Hello&");  // no texts table: the key as written
  auto* logo = dynamic_cast<IUIImage*>(root->FindElement("Logo"));
  ASSERT_NE(logo, nullptr);
  EXPECT_STREQ(logo->GetTexture(), "logo.tga");
  EXPECT_FALSE(logo->IsVisible());
  EXPECT_EQ(panel->GetTimeBetweenNamedFrames(Id("Show"), Id("EndShow")), 30.0);
  EXPECT_EQ(root->GetNamedFrameTime(engine::ui::kNFEndTransIn), 30.0);
}

TEST_F(UIScreensTest, ShownScreensPlayTheirFramesInOrderOfTimeThenTreeAndRestOnStopFrames) {
  UITestScreen* root = ShowPanel();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->shownWith, &data);
  EXPECT_EQ(level->GetVisibleUIScreens(), std::vector<int>{screen});
  IUIElement* panel = root->FindElement("Panel");
  auto* button = dynamic_cast<UITestControl*>(root->FindElement("Button"));
  auto* logo = dynamic_cast<IUIImage*>(root->FindElement("Logo"));
  panel->SetAnimationSupervisor(root);
  // The hidden logo gets a supervisor too, so its silence later comes from its timeline standing
  // still and not from having nobody to report to.
  logo->SetAnimationSupervisor(root);
  // A jump lands without a report.
  EXPECT_EQ(panel->JumpToNamedFrame(Id("Show"), 0.0), 0.0);
  EXPECT_EQ(button->JumpToNamedFrame(Id("Show"), 0.0), 0.0);
  EXPECT_EQ(logo->JumpToNamedFrame(Id("Show"), 0.0), 0.0);
  EXPECT_EQ(root->JumpToNamedFrame(engine::ui::kNFTransIn, 0.0), 0.0);
  // One frame short of the first reports, which come at 15. Landing on the start frames has logged
  // nothing either, and the progress is 14 of 30 units.
  Frames(14);
  EXPECT_TRUE(UILog().empty());
  EXPECT_NEAR(panel->GetAnimationProgress(Id("Show"), Id("EndShow")), 14.0 / 30.0, 1e-9);
  Frames(1);
  // Both at 15: the panel comes before the button it holds.
  EXPECT_EQ(UILog(), (std::vector<std::string>{"frame Blink Panel", "frame EndShow Button"}));
  Frames(60);
  // "panel" is the screen and "Panel" the element inside it. Both reach a frame at 30, and the
  // screen's report comes first because it stands higher in the tree. The 60 further frames add
  // nothing after that.
  EXPECT_EQ(UILog(), (std::vector<std::string>{"frame Blink Panel", "frame EndShow Button", "frame EndTransIn panel",
                                               "frame EndShow Panel"}));
  // The stop frames hold; the hidden logo never moved.
  EXPECT_FALSE(button->IsAnimationPlaying());
  EXPECT_EQ(button->GetAnimationTime(), 15.0);
  EXPECT_EQ(logo->GetAnimationTime(), 0.0);

  level->HideUIScreen(screen);
  EXPECT_FALSE(level->IsUIScreenVisible(screen));
  EXPECT_TRUE(level->GetVisibleUIScreens().empty());
  UILog().clear();
  // The jump itself still works on a hidden screen: it takes the panel from its resting place back
  // to 0, and the 40 frames then leave it there.
  panel->JumpToNamedFrame(Id("Show"), 0.0);
  Frames(40);
  EXPECT_TRUE(UILog().empty());  // a hidden screen's timelines stand
  EXPECT_EQ(panel->GetAnimationTime(), 0.0);
}

TEST_F(UIScreensTest, SpeedAndTimeJumpsMoveTheTimelineAndAnElementThatCannotUpdateStands) {
  UITestScreen* root = ShowPanel();
  IUIElement* panel = root->FindElement("Panel");
  panel->SetAnimationSupervisor(root);
  panel->JumpToTime(10.0);
  panel->SetAnimationSpeed(2.0);
  Frames(3);  // 10 + 3 x 2 passes Blink at 15
  EXPECT_EQ(panel->GetAnimationTime(), 16.0);
  EXPECT_EQ(UILog(), std::vector<std::string>{"frame Blink Panel"});
  // The timeline is only held, not stopped: once updating is allowed again it goes on from 16
  // without another jump.
  panel->SetCanUpdate(false);
  Frames(10);
  EXPECT_EQ(panel->GetAnimationTime(), 16.0);
  panel->SetCanUpdate(true);
  panel->SetAnimationSpeed(-1.0);
  // Two frames lead from 16 over 15 to 14. The frame at 15 is reported once, on arrival, and not
  // again when the timeline leaves it.
  Frames(2);  // backwards over Blink again
  EXPECT_EQ(UILog(), (std::vector<std::string>{"frame Blink Panel", "frame Blink Panel"}));
  // Called on the screen, it stops the panel below it, which stays at 14 and does not go back to a
  // start.
  root->StopAnimationInHierarchy();
  Frames(5);
  EXPECT_EQ(panel->GetAnimationTime(), 14.0);
}

TEST_F(UIScreensTest, ReportsAHandlerDropsOrWhoseElementItDeletesNeverArrive) {
  UITestScreen* root = ShowPanel();
  IUIElement* panel = root->FindElement("Panel");
  auto* button = dynamic_cast<UITestControl*>(root->FindElement("Button"));
  panel->SetAnimationSupervisor(root);
  button->SetAnimationSupervisor(root);
  // Both pass a frame at 15; the panel's report comes first and its handler
  // drops the button's.
  panel->JumpToNamedFrame(Id("Show"), 0.0);
  button->JumpToNamedFrame(Id("Show"), 0.0);
  // Runs from the panel's report, while the button's is still waiting. Timelines move before the
  // reports go out, so dropping one takes back the message but not the movement.
  root->afterFrame = [&] { IUIElementTimeLine::RemoveAwaitingNamedFrames(nullptr, button, -1); };
  Frames(15);
  EXPECT_EQ(UILog(), std::vector<std::string>{"frame Blink Panel"});
  EXPECT_FALSE(button->IsAnimationPlaying());  // it still moved and rests

  UILog().clear();
  // The jumps set both timelines going again from 0, the button's too, though it had come to rest
  // at 15.
  panel->JumpToNamedFrame(Id("Show"), 0.0);
  button->JumpToNamedFrame(Id("Show"), 0.0);
  // Kept beforehand, since the button's pointer must not be used once the handler has deleted it.
  const int buttonId = button->GetID();
  root->afterFrame = [&] {
    // The button is looked up on each call and not captured, so a later report would find null
    // instead of a deleted element.
    if (IUIElement* doomed = root->FindElement("Button")) doomed->DeleteThisRecursive();
  };
  Frames(15);
  EXPECT_EQ(UILog(), std::vector<std::string>{"frame Blink Panel"});
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(buttonId), nullptr);
}

TEST_F(UIScreensTest, WithoutFramesStatesAreInstant) {
  UITestScreen* root = ShowPanel();
  auto* title = dynamic_cast<IUIText*>(root->FindElement("Title"));
  title->SetAnimationSupervisor(root);
  // A negative answer says that there is no such frame, so a caller has nothing to wait for. Zero
  // could not say this, being a real time on a timeline.
  EXPECT_LT(title->JumpToNamedFrame(Id("Show"), 0.0), 0.0);
  EXPECT_LT(title->JumpToNamedFrame(engine::ui::kNFTransIn, 0.0), 0.0);
  EXPECT_LT(title->GetTimeBetweenNamedFrames(Id("Show"), Id("EndShow")), 0.0);
  EXPECT_LT(title->GetAnimationProgress(Id("Show"), Id("EndShow")), 0.0);
  EXPECT_FALSE(title->IsAnimationPlaying());
  Frames(60);
  EXPECT_TRUE(UILog().empty());
}

TEST_F(UIScreensTest, EveryRegistrationIsANewScreenFoundByScriptNameElseByFileName) {
  // The same file registered twice gives two ids. Its name without folder and extension serves as
  // the script name, and where two screens share it the lookup gives the first.
  const int first = level->RegisterUIScreen("data\\menu\\scr\\PressPath.xui", 2, 0, "", -1);
  const int second = level->RegisterUIScreen("data\\menu\\scr\\PressPath.xui", 0, 0, "", -1);
  const int third = level->RegisterUIScreen(kPanel, 1, 0, "UITestScreen", -1);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(third, first + 2);
  EXPECT_EQ(level->GetUIScreenIdByScriptName("PressPath"), first);
  EXPECT_EQ(level->GetUIScreenIdByScriptName("UITestScreen"), third);
  EXPECT_EQ(level->GetUIScreenIdByScriptName("Nothing"), -1);

  // The screen's class: the script name's, else the layout's, else IUIScreen.
  fs::crashlog::Capture capture;
  // A missing layout does not make loading fail: the call succeeds with a bare screen and logs one
  // line.
  ASSERT_TRUE(level->LoadUIScreen(first));
  // The exact comparison matters, since a class derived from IUIScreen would pass an ordinary
  // cast.
  EXPECT_TRUE(level->GetUIScreen(first)->IsExactClass(IUIScreen::GetNativeClass()));
  EXPECT_EQ(capture.lines().size(), 1u);  // the missing layout, once
  ASSERT_TRUE(level->LoadUIScreen(third));
  EXPECT_NE(dynamic_cast<UITestScreen*>(level->GetUIScreen(third)), nullptr);
  capture.clear();
  // An empty path means a screen that has no layout by choice, so unlike the missing file it is
  // not logged.
  const int empty = level->RegisterUIScreen("", 0, -1, "IUIScreen", -1);
  ASSERT_NE(level->GetUIScreen(empty, true), nullptr);
  EXPECT_TRUE(capture.text().empty());

  level->ShowUIScreen(first, nullptr);
  level->ShowUIScreen(third, nullptr);
  EXPECT_EQ(level->GetVisibleUIScreens(), (std::vector<int>{first, third}));
  level->HideAllUIScreens();
  EXPECT_TRUE(level->GetVisibleUIScreens().empty());
  level->UnloadUIScreen(third);
  EXPECT_EQ(level->GetUIScreen(third), nullptr);
  // An id that was never handed out is refused with false.
  EXPECT_FALSE(level->LoadUIScreen(99));
}

TEST_F(UIScreensTest, TheAbsoluteTickCountRoundsTheLevelClockToMilliseconds) {
  Frames(24);  // 24 steps of 1/60 s add up to a hair under 0.4 s
  // Cutting off the fraction instead of rounding would give 399 here.
  EXPECT_EQ(level->GetAbsoluteTickCount(), 400u);
}

TEST_F(UIScreensTest, UnloadingDeletesWhatTheLayoutBuiltAndLeavesOthersAlive) {
  UITestScreen* root = ShowPanel();
  auto* label = dynamic_cast<IUIText*>(engine::ObjectManager().CreateObject(IUIText::GetNativeClass(), "Label"));
  // The label was made by the test and only hung into the layout's panel, so it is not among the
  // things the layout built.
  ASSERT_TRUE(label->AttachToElement(root->FindElement("Panel")));
  // The id is read while the panel still lives and is the only way to ask about it after the
  // unloading.
  const int panelId = root->FindElement("Panel")->GetID();
  level->UnloadUIScreens();
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(panelId), nullptr);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(label->GetID()), label);
  // The label outlives its parent, so the link must be cleared and not left pointing at the
  // deleted panel.
  EXPECT_EQ(label->GetParent(), nullptr);
}

}  // namespace
}  // namespace ui_test
