// A scripted panel on the booted menus: a menu screen's layout places a
// ScriptedControl, its script beside the layouts says what showing and
// hiding do, and the screen's frames run the sections.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/ui/ui_snapshot.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "ui/Widgets/Controls/ScriptedControl.h"

namespace scripted_control_test {
namespace {

// Boot writes this layout, and for one test a script, into the game's data, starts the game and
// returns the panel that the display device screen then holds. The tests call Show and Hide on it
// and compare the parts' visibility and timeline positions with what the script's sections do. The
// part of the panel's name before the slash picks the script, so "Panel/Left" and "Panel" both ask
// for Panel_script.scr, and the second test simply leaves that file out.
std::string Layout(const char* panelName) {
  return std::string("screen(\"UIMainMenuScreen\")\nframe(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\n"
                     "frame(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n"
                     "element(\"UIButton\", \"ID_BACK\") {\n size(200.0, 40.0)\n focus()\n}\n"
                     "element(\"ScriptedControl\", \"") +
         panelName +
         "\") {\n size(400.0, 300.0)\n hidden(1)\n"
         " element(\"IUIImage\", \"Frame\") {\n  size(400.0, 300.0)\n  stopframe(\"In\", 10.0)\n  stopframe(\"Out\", 20.0)\n }\n"
         " element(\"IUIText\", \"Title\") {\n  size(400.0, 40.0)\n  stopframe(\"In\", 10.0)\n  stopframe(\"Out\", 20.0)\n }\n"
         " element(\"IUIText\", \"Note\") {\n  size(400.0, 40.0)\n  hidden(1)\n }\n"
         "}\n";
}

// Both shows run in file order: the second hides the note the first showed.
const char* const kScript =
    "!OnInit()\n!OnShow()\n!OnHide()\n!FindElement(s)\n!FindAllElements()\n!ClearElements()\n"
    "!ShowElement(s)\n!HideElement(s)\n!ShowElements()\n!HideElements()\n"
    "!JumpToElementNamedFrame(s)\n!JumpToNamedFrame(s)\n!Unknown(i)\n"
    "OnInit() {\n  FindAllElements()\n  HideElement(\"Title\")\n}\n"
    "OnShow() {\n  HideElement(\"NoSuchElement\")\n  ShowElement(\"Title\")\n  ShowElement(\"Note\")\n"
    "  JumpToNamedFrame(\"In\")\n}\n"
    "Unknown(3) {\n  HideElement(\"Frame\")\n}\n"
    "onshow() {\n  HideElement(\"Note\")\n}\n"
    "OnHide() {\n  ClearElements()\n  FindElement(\"Title\")\n  JumpToElementNamedFrame(\"Out\")\n}\n";

class ScriptedControlMenuGameTest : public menu_test::MenuGameFixture {
 protected:
  // Null when the game does not start, the menu never runs, the screen is absent or the named
  // element is no ScriptedControl, so the callers assert on the result first.
  ScriptedControl* Boot(const char* panelName, bool withScript) {
    // The copy goes first so that the test's own layout is what stands at that path afterwards.
    // All files have to be in place before StartGame.
    CopyBundledData();
    WriteDataFile("Data/menu/scr/MenuDisplayDevice.xui", Layout(panelName));
    if (withScript) WriteDataFile("Data/menu/scr/Panel_script.scr", kScript);
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return nullptr;
    Frames(60);
    Menu()->ShowMenuScreen(g_MainMenuScreenIds.displayDevice, nullptr, false, -1);
    Frames(60);
    IUIScreen* screen = Menu()->GetUIScreen(g_MainMenuScreenIds.displayDevice);
    return screen ? dynamic_cast<ScriptedControl*>(screen->FindElement(panelName, true)) : nullptr;
  }
  // Where a part's timeline stands: "In" is at 10, "Out" at 20.
  static double TimeOf(IUIElement* panel, const char* child) {
    // A missing child gives -1, which matches neither frame, so the comparison fails instead of
    // the test crashing.
    IUIElement* element = panel->FindElement(child, true);
    return element ? element->GetAnimationTime() : -1.0;
  }
};

TEST_F(ScriptedControlMenuGameTest, ThePanelsScriptShowsAnimatesAndHidesItsParts) {
  ScriptedControl* panel = Boot("Panel/Left", true);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetBaseName(), "Panel");
  EXPECT_EQ(panel->GetScriptFileName(), "Panel_script.scr");
  ASSERT_TRUE(panel->IsLoaded());
  EXPECT_FALSE(panel->FindElement("Title", true)->IsVisible()) << "the init section hid it";
  // Frame, Title and Note, listed by FindAllElements in the init section. Hiding the title does
  // not take it off the list.
  EXPECT_EQ(panel->GetElements().size(), 3u);

  panel->Show();
  // The first show section also hides an element that does not exist. That must not stop the lines
  // after it, which show the title and jump to "In".
  Frames(1);
  EXPECT_TRUE(panel->FindElement("Title", true)->IsVisible());
  EXPECT_TRUE(panel->FindElement("Frame", true)->IsVisible()) << "an unknown section runs nothing";
  // The second section is spelled "onshow", so this also checks that section names match in any
  // case.
  EXPECT_FALSE(panel->FindElement("Note", true)->IsVisible()) << "the second show section ran after the first";
  EXPECT_EQ(TimeOf(panel, "Frame"), 10.0);
  EXPECT_EQ(TimeOf(panel, "Title"), 10.0);

  // The first hide plays the way out and stays up; the second takes it down.
  panel->Hide();
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_EQ(TimeOf(panel, "Title"), 20.0);
  EXPECT_EQ(TimeOf(panel, "Frame"), 10.0) << "only the listed title jumps";
  // The hide section cleared the list and found only the title again, which is why the frame was
  // left at 10.
  ASSERT_EQ(panel->GetElements().size(), 1u);
  panel->Hide();
  EXPECT_FALSE(panel->IsVisible());
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("ScriptedControl \"Panel/Left\" visible=0"), std::string::npos) << dump;
}

TEST_F(ScriptedControlMenuGameTest, WithoutItsScriptThePanelDoesNothingButStillHidesInTwoSteps) {
  ScriptedControl* panel = Boot("Panel", false);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsLoaded());
  // With no init section to hide it, the title keeps the visibility the layout gave it, and the
  // element list below stays empty.
  EXPECT_TRUE(panel->FindElement("Title", true)->IsVisible());
  EXPECT_TRUE(panel->GetElements().empty());
  panel->Show();
  panel->Hide();
  // The two steps belong to the control itself: with no hide section and nothing to animate, the
  // first call still leaves the panel up.
  EXPECT_TRUE(panel->IsVisible());
  panel->Hide();
  EXPECT_FALSE(panel->IsVisible());
}

}  // namespace
}  // namespace scripted_control_test
