// Buttons on the booted game: a layout of buttons on the fade screen is
// navigated, clicked, pressed by key and pad and double-pressed through the
// UI test driver, with the messages reaching the screen, the sounds in the
// trace and the states in the dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/devices.h"
#include "platform/filesystem/crash_log.h"
#include "tests/ui/Widgets/WidgetGameFixture.h"

namespace widget_test {
namespace {

using namespace EUIElementState;
using namespace EUIButtonState;

// Each test boots a layout onto the fade screen, acts through the ui driver and compares what the
// screen received, written as "message:sender:parameter". Message 1 is a press and 2 a double
// press; for a plain button the parameter tells mouse (1), key (2) or pad (3), for a navigation
// button with a path it is the id of the screen to show. Timing tests switch to MillisecondFrames
// before they advance the clock, so that the frames spent by a click or key can be counted. The
// double-press mark and the menu transition flag are static on UIButton, hence shared by all
// buttons.
constexpr int kBtnEnter = 28, kBtnUp = 200, kBtnDown = 208, kBtnLeft = 203, kBtnRight = 205, kBtnTab = 15, kBtnLeftShift = 42;
constexpr int kPadAccept = 0xF00, kPadDown = 0xF0B;

// A button covers x 100 to 300 and y to y + 40, which is where the tests' pointer positions come
// from. The body goes in unescaped, and cls swaps in another button class.
std::string Button(const char* name, float y, const std::string& body = "", const char* cls = "UIButton") {
  return std::string("element(\"") + cls + "\", \"" + name + "\") {\n pos(100.0, " + std::to_string(y) +
         ")\n size(200.0, 40.0)\n" + body + "}\n";
}

// Three buttons in a column, linked up and down and by Tab.
std::string Column(const std::string& extra = "") {
  // Link 0 is up, 1 down, 4 Tab and 5 Shift+Tab. The column wraps, so up from A leads to C. Left
  // and right have no link.
  return Button("A", 100.0f, " nav(0, \"C\")\n nav(1, \"B\")\n nav(4, \"B\")\n nav(5, \"C\")\n" + extra) +
         Button("B", 150.0f, " nav(0, \"A\")\n nav(1, \"C\")\n nav(4, \"C\")\n nav(5, \"A\")\n" + extra) +
         Button("C", 200.0f, " nav(0, \"B\")\n nav(1, \"A\")\n nav(4, \"A\")\n nav(5, \"B\")\n" + extra);
}

class UIButtonGameTest : public WidgetGameFixture {};

TEST_F(UIButtonGameTest, ArrowsAndTabNavigateAndEveryPressSendsOneMessageWithItsKind) {
  WidgetTestScreen* screen = Boot(Column());
  ASSERT_NE(screen, nullptr);
  // Navigation starts from the focused element, so one is focused by hand. The steps then run A,
  // B, C by the two downs, A by Tab, C by Shift+Tab, and B, A by the two ups.
  ASSERT_TRUE(Widget("A")->SetFocus(true));
  ui->Key(kBtnDown);
  ui->Pad(kPadDown);
  ui->Key(kBtnTab);
  engine::Devices().InjectKey(kBtnLeftShift, true);
  ui->Key(kBtnTab);
  engine::Devices().InjectKey(kBtnLeftShift, false);
  ui->Tick();
  ui->Key(kBtnUp);
  ui->Key(kBtnUp);
  EXPECT_EQ(ui->FocusPath(), "Fade/A");
  ui->Key(kBtnLeft);   // no link that way: the focus stays
  ui->Key(kBtnRight);
  EXPECT_EQ(ui->FocusPath(), "Fade/A");
  // The frameless press completes at once and is reported once, with the
  // way the player pressed.
  ui->Key(kBtnEnter);
  ui->Pad(kPadAccept);
  ui->Advance(0.5);
  ui->ClickElement("Fade/B");
  // The quick key and pad presses on A stay two single presses, because neither of them is a click
  // that could start a double press.
  EXPECT_EQ(screen->Received({1, 2}), (std::vector<std::string>{"1:A:2", "1:A:3", "1:B:1"}));
  // Navigation that moved the focus stays with its sender; a direction
  // without a link goes on up with its key code.
  EXPECT_EQ(screen->Received({3, 4, 5, 6, 7, 8}), (std::vector<std::string>{"5:A:203", "6:A:205"}));
  // The click on B also took the focus from A.
  EXPECT_EQ(Widget("A")->GetCurrentState(), Normal);
  EXPECT_EQ(Widget("B")->GetCurrentState(), Focus);

  std::vector<std::string> navigation;
  for (const std::string& line : ui->Trace()) {
    // Character 8 is the message number. The blank required after it keeps out two-digit messages
    // such as 12.
    if (line.rfind("Message ", 0) == 0 && line[8] >= '3' && line[8] <= '8' && line[9] == ' ') navigation.push_back(line);
  }
  EXPECT_EQ(navigation, (std::vector<std::string>{"Message 4 Fade/A -> Fade/A", "Message 4 Fade/B -> Fade/B",
                                                  "Message 7 Fade/C -> Fade/C", "Message 8 Fade/A -> Fade/A",
                                                  "Message 3 Fade/C -> Fade/C", "Message 3 Fade/B -> Fade/B",
                                                  "Message 5 Fade/A -> none",
                                                  "Message 6 Fade/A -> none"}));
  // Gaining the focus tells the screen.
  EXPECT_EQ(screen->Received({12}).front(), "12:A:0");
  EXPECT_NE(ui->Dump().find("state=\"EUIElementState::Focus\""), std::string::npos);
}

struct DoublePressCase {
  // Milliseconds between the two clicks on A, counted from button to button.
  int ticksApart;
  // The message expected for the second click on A.
  const char* second;
};
class UIButtonDoublePressTest : public WidgetGameFixture, public ::testing::WithParamInterface<DoublePressCase> {};

TEST_P(UIButtonDoublePressTest, ASecondClickWithin400TicksIsADoublePress) {
  WidgetTestScreen* screen = Boot(Column());
  ASSERT_NE(screen, nullptr);
  // One frame per millisecond lets the test hit the limit exactly: 399 is still a double press,
  // 400 no longer.
  MillisecondFrames();
  ui->Advance(1.0);
  ui->ClickElement("Fade/A");
  // A click on another button in between changes nothing: each keeps its own last click.
  ui->Advance(0.1);
  ui->ClickElement("Fade/B");
  // A click is two frames, the cursor's move and the button.
  ui->Advance((GetParam().ticksApart - 2 - 100 - 2) / 1000.0);
  ui->ClickElement("Fade/A");
  EXPECT_EQ(screen->Received({1, 2}), (std::vector<std::string>{"1:A:1", "1:B:1", GetParam().second}));
}

INSTANTIATE_TEST_SUITE_P(Ticks, UIButtonDoublePressTest,
                         ::testing::Values(DoublePressCase{399, "2:A:1"}, DoublePressCase{400, "1:A:1"}));

TEST_F(UIButtonGameTest, AKeyPressIsADoublePressOnlyWhileAClicksMarkIsUp) {
  WidgetTestScreen* screen =
      Boot(Column() + Button("Go", 300.0f, " prop(\"PressPath\", \"data\\\\menu\\\\scr\\\\Fade.xui\")\n", "UINaviButton"));
  ASSERT_NE(screen, nullptr);
  MillisecondFrames();
  ui->Advance(1.0);
  // Sends nothing, so the expected list begins with A's own press.
  ui->Key(kBtnEnter);  // nothing focused
  ASSERT_TRUE(Widget("A")->SetFocus(true));
  ui->Key(kBtnEnter);
  // A quick double click on a navigation button leaves its mark up...
  ui->ClickElement("Fade/Go");
  ui->Advance(0.1);
  ui->ClickElement("Fade/Go");
  // A navigation button reports both clicks as message 1, so the second click's mark is not used
  // up by a double-press message.
  EXPECT_TRUE(UIButton::IsDoublePressMarked());
  // ...for the next plain press, whatever its kind.
  ASSERT_TRUE(Widget("A")->SetFocus(true));
  // The first Enter takes the mark and arrives as message 2. The second finds it gone and is a
  // plain press again.
  ui->Key(kBtnEnter);
  ui->Key(kBtnEnter);
  const std::string go = std::to_string(fadeId);
  EXPECT_EQ(screen->Received({1, 2}),
            (std::vector<std::string>{"1:A:2", "1:Go:" + go, "1:Go:" + go, "2:A:2", "1:A:2"}));
}

TEST_F(UIButtonGameTest, ClicksASecondApartOverAStoppedLevelTimerAreTwoPresses) {
  WidgetTestScreen* screen = Boot(Column());
  ASSERT_NE(screen, nullptr);
  ui->Advance(1.0);
  ui->ClickElement("Fade/A");
  // A menu over a paused race: the level's timer stands, the clicks' clock runs on.
  Module()->TimerStop();
  // Well over the 400 ms limit. Were the clicks timed by the stopped level timer, they would seem
  // to fall together and the second would arrive as 2:A:1.
  ui->Advance(1.0);
  ui->ClickElement("Fade/A");
  EXPECT_EQ(screen->Received({1, 2}), (std::vector<std::string>{"1:A:1", "1:A:1"}));
}

TEST_F(UIButtonGameTest, ACloneRunsItsFrameWorkSoEachOfItsPressesClicks) {
  WidgetTestScreen* screen = Boot(Button("A", 100.0f, " prop(\"PressSound\", \"press\")\n prop(\"FocusSound\", \"\")\n"));
  ASSERT_NE(screen, nullptr);
  ui->Advance(1.0);
  // The clone keeps the name A, so its presses are reported under the same sender as the
  // original's would be.
  auto* copy = dynamic_cast<UIButton*>(Widget("A")->Clone(screen));
  ASSERT_NE(copy, nullptr);
  // Without frame work the first press would not be followed through, and the second click could
  // not sound or report like the first.
  EXPECT_TRUE(engine::FrameHandlers().IsRegistered(copy));
  // Moved clear of the original, which covers y 100 to 140, so that the clicks at (200, 420), the
  // clone's centre, reach only the clone.
  copy->SetRelativePos(100.0f, 400.0f);
  ui->Click(200.0f, 420.0f);
  // Long enough that the second click is neither a double press nor too close to the first press
  // sound.
  ui->Advance(0.5);
  ui->Click(200.0f, 420.0f);
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"press", "press"}));
  EXPECT_EQ(screen->Received({1, 2}), (std::vector<std::string>{"1:A:1", "1:A:1"}));
}

struct SoundSpacingCase {
  // Seconds between the two presses.
  double apart;
  std::vector<std::string> sounds;
};
class UIButtonSoundSpacingTest : public WidgetGameFixture, public ::testing::WithParamInterface<SoundSpacingCase> {};

TEST_P(UIButtonSoundSpacingTest, PressSoundsOfButtonsPressedTogetherAreSpacedByATenthOfASecond) {
  ASSERT_NE(Boot(Button("A", 100.0f, " prop(\"PressSound\", \"a-click\")\n") +
                 Button("B", 150.0f, " prop(\"PressSound\", \"b-click\")\n")),
            nullptr);
  MillisecondFrames();
  ui->Advance(1.0);
  // Focus given directly plays no sound, so the list holds press sounds only.
  Widget("A")->SetFocus(true);
  ui->Key(kBtnEnter);
  Widget("B")->SetFocus(true);
  // The key press itself takes the last millisecond. At 0.05 the second sound is dropped rather
  // than delayed, although it belongs to another button: the spacing is shared.
  ui->Advance(GetParam().apart - 0.001);
  ui->Key(kBtnEnter);
  EXPECT_EQ(SoundsPlayed(), GetParam().sounds);
}

INSTANTIATE_TEST_SUITE_P(Apart, UIButtonSoundSpacingTest,
                         ::testing::Values(SoundSpacingCase{0.05, {"a-click"}},
                                           SoundSpacingCase{0.11, {"a-click", "b-click"}}));

TEST_F(UIButtonGameTest, FocusAndPressSoundsPlayInTheMenuGroupAndStaySilentInATransition) {
  ASSERT_NE(Boot(Column(" prop(\"FocusSound\", \"hover\")\n prop(\"PressSound\", \"press\")\n") +
                 Button("Mute", 300.0f, " prop(\"FocusSound\", \"\")\n prop(\"PressSound\", \"\")\n")),
            nullptr);
  ui->Advance(1.0);
  ASSERT_TRUE(Widget("A")->SetFocus(true));  // given directly: no focus sound
  // One hover for B, then its press sound right after it. A press sound is not held back by a
  // focus sound just before it.
  ui->Key(kBtnDown);
  ui->Key(kBtnEnter);
  UIButton::SetMenuTransition(true);
  ui->Key(kBtnDown);
  // Longer than the tenth of a second between press sounds, so the silence that follows comes from
  // the transition and not from the spacing.
  ui->Advance(0.2);
  ui->Key(kBtnEnter);
  // The flag is static: left on, it would also silence the last hover this test expects.
  UIButton::SetMenuTransition(false);
  ui->MouseMove(150.0f, 320.0f);  // the silent button
  ui->Advance(0.2);
  ui->ClickElement("Fade/Mute");
  // Focus by mouse does sound, unlike SetFocus. This gives the second hover in the list.
  ui->MouseMove(150.0f, 120.0f);
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"hover", "press", "hover"}));
  // An empty sound name does not just play nothing: it also clears the matching bit of the sound
  // behaviour.
  EXPECT_EQ(Widget("Mute")->GetSoundBehaviour() & (UIButton::kFocusSoundOn | UIButton::kPressSoundOn), 0);
  // Each is tracked in the menu effects' group, so its volume follows that group.
  for (int handle : SoundHandles()) EXPECT_NE(SoundFindTracked(SoundGroups::kMenuSfx, handle), nullptr) << handle;
}

TEST_F(UIButtonGameTest, APressAnimationRunsToItsEndAndFollowsTheFocus) {
  const std::string press =
      " frame(\"LookState24\", 0.0)\n frame(\"LookState25\", 20.0)\n"
      " frame(\"KillFocus\", 30.0)\n frame(\"EndKillFocus\", 40.0)\n";
  WidgetTestScreen* screen = Boot(Column(press));
  ASSERT_NE(screen, nullptr);
  UIButton* a = Widget("A");
  ASSERT_TRUE(a->SetFocus(true));
  ui->Key(kBtnEnter);
  EXPECT_EQ(a->GetCurrentState(), Press);
  // 25 ticks outlast the press animation, which spans frames 0 to 20. The button still has the
  // focus, so it returns to Focus.
  ui->Tick(25);
  EXPECT_EQ(a->GetCurrentState(), Focus);

  ui->Key(kBtnEnter);
  // The focus leaves during the press; the arrows are swallowed while it runs.
  ui->Key(kBtnDown);
  EXPECT_EQ(ui->FocusPath(), "Fade/A");
  // SetFocus goes past the swallowed navigation and takes the focus away in the middle of the
  // press.
  ASSERT_TRUE(Widget("B")->SetFocus(true));
  EXPECT_EQ(a->GetCurrentState(), PressNormal);
  EXPECT_TRUE(a->IsFocusLostInPress());
  // Only changes of state are recorded, so the check is on the order and not on how many ticks
  // each state lasts. The 40 ticks cover the rest of the press and the ten frames of KillFocus.
  std::vector<int> states{a->GetCurrentState()};
  for (int i = 0; i < 40; ++i) {
    ui->Tick();
    if (a->GetCurrentState() != states.back()) states.push_back(a->GetCurrentState());
  }
  EXPECT_EQ(states, (std::vector<int>{PressNormal, KillFocus, Normal}));
  EXPECT_FALSE(a->IsFocusLostInPress());
  // The press whose focus was lost is still reported, and only once.
  EXPECT_EQ(screen->Received({1, 2}), (std::vector<std::string>{"1:A:2", "1:A:2"}));
}

TEST_F(UIButtonGameTest, DisabledButtonsRestInNormalAndOnlyTheNavigationButtonStillPresses) {
  WidgetTestScreen* screen =
      Boot(Button("Plain", 100.0f, " disabled(1)\n") +
           Button("Go", 200.0f, " disabled(1)\n prop(\"PressPath\", \"data/menu/scr/Fade.xui\")\n", "UINaviButton"));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Widget("Plain")->GetCurrentState(), Normal);
  EXPECT_EQ(Widget("Go")->GetCurrentState(), Normal);
  ui->Advance(1.0);
  ui->ClickElement("Fade/Plain");
  ui->ClickElement("Fade/Go");
  // The plain button's click leaves no message at all.
  EXPECT_EQ(screen->Received({1, 2}), (std::vector<std::string>{"1:Go:" + std::to_string(fadeId)}));
}

TEST_F(UIButtonGameTest, PressPathKeepsTheFileNameWithoutFoldersOrExtension) {
  // The path mixes both separators, and "menu.v2" puts a dot in a folder name: cutting at the last
  // dot of the whole path would turn "data/menu.v2/scr/MovieBackground" into "data/menu". The
  // doubled backslashes remain doubled in the layout text, where they stand inside a quoted
  // string.
  const std::pair<const char*, const char*> cases[] = {
      {"data\\\\menu\\\\scr\\\\MovieBackground.xui", "MovieBackground"},
      {"data/menu.v2/scr/MovieBackground.xui", "MovieBackground"},
      {"data/menu.v2/scr/MovieBackground", "MovieBackground"},
      {"data\\\\menu/scr\\\\Credits.xui", "Credits"},
      {"Options.xui", "Options"},
      {"Options", "Options"}};
  std::string layout;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // All buttons may lie on top of each other at y 0, since this test never points at them.
    layout += Button(("N" + std::to_string(i)).c_str(), 0.0f,
                     std::string(" prop(\"PressPath\", \"") + cases[i].first + "\")\n", "UINaviButton");
  }
  ASSERT_NE(Boot(layout), nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto* button = Widget<UINaviButton>(("N" + std::to_string(i)).c_str());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetScreenToShow(), cases[i].second) << cases[i].first;
  }
}

TEST_F(UIButtonGameTest, MarginsScaleWithTheResolutionAfterCreation) {
  // Set before Boot, because the margins are scaled while the buttons are created.
  engine::SetScreenSizeDirect(1920, 1080);
  ASSERT_NE(Boot(Button("Default", 0.0f) +
                 Button("Given", 50.0f, " prop(\"WidthAdjust\", \"7\")\n prop(\"HeightAdjust\", \"3\")\n") +
                 Button("Wide", 100.0f, " prop(\"WidthAdjust\", \"200\")\n")),
            nullptr);
  struct Case {
    const char* name;
    int width;
    int height;
  };
  // 10 and 5 scaled by OnCreate; the properties come after it, each scaled once.
  const Case cases[] = {{"Default", 15, 7}, {"Given", 10, 4}, {"Wide", 300 & 0xFF, 7}};
  for (const Case& item : cases) {
    EXPECT_EQ(Widget(item.name)->GetWidthAdjust(), item.width) << item.name;
    EXPECT_EQ(Widget(item.name)->GetHeightAdjust(), item.height) << item.name;
  }
}

TEST_F(UIButtonGameTest, AButtonFitsItsTextAroundTheEdgeItKeeps) {
  const std::string label = " element(\"IUIText\", \"Label\") {\n  text(\"Go\")\n }\n";
  ASSERT_NE(Boot(Button("Centre", 100.0f, " prop(\"AutoAdjustWidth\", \"true\")\n" + label) +
                 Button("Right", 200.0f, " prop(\"AutoAdjustWidth\", \"true\")\n prop(\"AdjustToRight\", \"true\")\n" + label) +
                 Button("Left", 300.0f, " prop(\"AutoAdjustWidth\", \"true\")\n prop(\"AdjustToLeft\", \"true\")\n" + label)),
            nullptr);
  for (const char* name : {"Centre", "Right", "Left"}) {
    UIButton* button = Widget(name);
    ASSERT_NE(button, nullptr);
    // Taken before the text changes; one of the three has to come out the same afterwards,
    // according to the button's name.
    const float centre = button->GetX() + button->GetWidth() / 2.0f;
    const float right = button->GetX() + button->GetWidth();
    const float left = button->GetX();
    button->SetTextExplicit(L"Much longer text");
    float textWidth = 0.0f, textHeight = 0.0f;
    button->FindTextPresenter(0)->GetTextExtent(textWidth, textHeight);
    // The margin counts on both sides. The height stays at the layout's 40, because only the width
    // was set to adjust.
    EXPECT_FLOAT_EQ(button->GetWidth(), textWidth + 2.0f * button->GetWidthAdjust()) << name;
    EXPECT_FLOAT_EQ(button->GetHeight(), 40.0f) << name;
    const std::string which = name;
    if (which == "Centre") {
      EXPECT_FLOAT_EQ(button->GetX() + button->GetWidth() / 2.0f, centre);
    } else if (which == "Right") {
      EXPECT_FLOAT_EQ(button->GetX() + button->GetWidth(), right);
    } else {
      EXPECT_FLOAT_EQ(button->GetX(), left);
    }
  }
}

TEST_F(UIButtonGameTest, FieldsRoundTripAndATemplateCopiesOnlyItsListedFields) {
  const std::string skin =
      "template(\"Skin\") {\n prop(\"FocusSound\", \"skin-hover\")\n prop(\"SupressDefaultClick\", \"x\")\n"
      " prop(\"AdjustToRight\", \"true\")\n prop(\"AllowAlternateTextDataAssociation\", \"true\")\n"
      " prop(\"MouseSetsFocus\", \"false\")\n prop(\"AutoAdjustWidth\", \"true\")\n prop(\"WidthAdjust\", \"1\")\n"
      " prop(\"PressPath\", \"data/menu/scr/Other.xui\")\n}\n";
  ASSERT_NE(Boot(skin + Button("Skinned", 0.0f, " skin(\"Skin\")\n", "UINaviButton") +
                 Button("Go", 100.0f, " prop(\"PressPath\", \"data/menu/scr/Fade.xui\")\n prop(\"AutoAdjustHeight\", \"true\")\n"
                                      " prop(\"PressSound\", \"\")\n",
                        "UINaviButton")),
            nullptr);
  auto* skinned = Widget<UINaviButton>("Skinned");
  ASSERT_NE(skinned, nullptr);
  EXPECT_EQ(skinned->GetFocusSound(), "skin-hover");
  // The template gave "x" for SupressDefaultClick, and the flag is set all the same. The three
  // sound bits stay on beside it.
  EXPECT_EQ(skinned->GetSoundBehaviour(), 7 | UIButton::kSupressDefaultClick);
  EXPECT_EQ(skinned->GetAlternateTextIndex(0), 1);
  EXPECT_FALSE(skinned->IsMouseSetsFocus());
  // Sizes, margins and the screen to show are the layout's own, never a template's.
  EXPECT_EQ(skinned->GetWidthAdjust(), 10);
  EXPECT_EQ(skinned->GetScreenToShow(), "");

  for (const char* name : {"Skinned", "Go"}) {
    auto* original = Widget<UINaviButton>(name);
    ASSERT_NE(original, nullptr);
    // Puts the current state at Focus before saving, so that the last check of the loop shows it
    // came from the stream.
    original->SetFocus(true);
    IUIBinaryStream saved;
    original->SaveObjectFields(saved);
    // Starts with defaults, so whatever matches the original later was read from the saved bytes.
    UINaviButton loaded;
    IUIBinaryStream reading(saved.GetBytes());
    loaded.LoadObjectFields(reading);
    EXPECT_TRUE(reading.IsGood()) << name;
    // No name is left to read: loading took exactly as many fields as saving wrote.
    EXPECT_EQ(reading.PeekName(), "") << name;
    IUIBinaryStream again;
    loaded.SaveObjectFields(again);
    // Saving the loaded button again compares every field at once, including those without a
    // getter here.
    EXPECT_EQ(again.GetBytes(), saved.GetBytes()) << name;
    EXPECT_EQ(loaded.GetScreenToShow(), original->GetScreenToShow()) << name;
    EXPECT_EQ(loaded.GetSoundBehaviour(), original->GetSoundBehaviour()) << name;
    EXPECT_EQ(loaded.GetCurrentState(), Focus) << name;
  }
  // The flag word follows the state-control fields, unnamed, before the margins.
  IUIBinaryStream stream;
  Widget<UINaviButton>("Go")->SaveObjectFields(stream);
  IUIBinaryStream walk(stream.GetBytes());
  // Each value has to be read with the loader of its own type. A wrong one would leave the stream
  // off the next field's name.
  enum Kind { kBool, kByte, kFlags, kText };
  const std::pair<const char*, Kind> fields[] = {
      {"m_bMouseSetsFocus", kBool}, {"m_bFocusSetSelection", kBool}, {"(uchar)m_eCurrentState", kByte},
      {"(uchar)m_eNextState", kByte}, {"", kFlags}, {"m_WidthAdjust", kByte}, {"m_HeightAdjust", kByte},
      {"m_OpacityChange", kByte}, {"m_sFocusSound", kText}, {"m_sPressSound", kText}, {"m_sClickRBSound", kText},
      {"(uchar)m_eSoundBehaviour", kByte}};
  for (const auto& [name, kind] : fields) {
    EXPECT_EQ(walk.PeekName(), name);
    if (kind == kBool) walk.LoadBool();
    if (kind == kByte) walk.LoadByte();
    if (kind == kText) walk.LoadString();
    // AutoAdjustHeight (bit 3), PressSoundAllowed (7), ClickSetsFocus (9).
    if (kind == kFlags) {
      // 512 + 128 + 8 = 648. The word is written without a name, so its place in the order is all
      // that identifies it.
      EXPECT_EQ(walk.LoadInt(), (1 << 9) | (1 << 7) | (1 << 3));
    }
  }
  EXPECT_TRUE(walk.IsGood());
  // The navigation button's own field comes after those it shares with the plain button.
  EXPECT_EQ(walk.PeekName(), "m_sScreenToShow");
}

// A layout's fields block reaches the widget's own loader, in its order; a
// block with a bad line would shift every later value, so it is refused whole.
TEST_F(UIButtonGameTest, ALayoutFieldsBlockLoadsTheWidgetsFieldsInOrderAndABadLineSkipsTheBlock) {
  // The fields stand in the order the widget loads them, with the flag word as an int without a
  // name.
  const std::string full =
      " fields() {\n  bool(\"m_bMouseSetsFocus\", 0)\n  bool(\"m_bFocusSetSelection\", 0)\n"
      "  byte(\"(uchar)m_eCurrentState\", 0)\n  byte(\"(uchar)m_eNextState\", 0)\n  int(\"\", 0)\n"
      "  byte(\"m_WidthAdjust\", 25)\n  byte(\"m_HeightAdjust\", 6)\n  byte(\"m_OpacityChange\", 40)\n"
      "  string(\"m_sFocusSound\", \"hover\")\n  string(\"m_sPressSound\", \"press\")\n"
      "  string(\"m_sClickRBSound\", \"\")\n  byte(\"(uchar)m_eSoundBehaviour\", 3)\n"
      "  string(\"m_sScreenToShow\", \"Options\")\n }\n";
  const std::string shortBlock = " fields() {\n  bool(\"m_bMouseSetsFocus\", 0)\n }\n";
  // 300 does not fit a byte. The valid line before it is there to show that nothing of the block
  // is applied.
  const std::string badLine = " fields() {\n  bool(\"m_bMouseSetsFocus\", 0)\n  byte(\"m_WidthAdjust\", 300)\n }\n";
  // Opened before Boot, since the lines it has to catch are written while the layout loads.
  fs::crashlog::Capture capture;
  ASSERT_NE(Boot(Button("Full", 0.0f, full, "UINaviButton") + Button("Short", 50.0f, shortBlock, "UINaviButton") +
                 Button("Bad", 100.0f, badLine, "UINaviButton") +
                 "element(\"IUIImage\", \"Picture\") {\n" + shortBlock + "}\n" + Button("After", 150.0f)),
            nullptr);

  auto* full_ = Widget<UINaviButton>("Full");
  ASSERT_NE(full_, nullptr);
  EXPECT_FALSE(full_->IsMouseSetsFocus());
  EXPECT_EQ(full_->GetWidthAdjust(), 25);
  EXPECT_EQ(full_->GetHeightAdjust(), 6);
  EXPECT_EQ(full_->GetOpacityChange(), 40);
  EXPECT_EQ(full_->GetFocusSound(), "hover");
  EXPECT_EQ(full_->GetPressSound(), "press");
  EXPECT_EQ(full_->GetSoundBehaviour(), 3);
  EXPECT_EQ(full_->GetScreenToShow(), "Options");

  // A short block sets what it lists; the rest keeps its defaults.
  auto* shortOne = Widget<UINaviButton>("Short");
  auto* after = Widget<UIButton>("After");
  ASSERT_NE(shortOne, nullptr);
  ASSERT_NE(after, nullptr);
  EXPECT_FALSE(shortOne->IsMouseSetsFocus());
  // Compared with an untouched button instead of fixed numbers, so the check follows the defaults
  // if they change.
  EXPECT_EQ(shortOne->GetWidthAdjust(), after->GetWidthAdjust());
  EXPECT_EQ(shortOne->GetFocusSound(), after->GetFocusSound());

  auto* bad = Widget<UINaviButton>("Bad");
  ASSERT_NE(bad, nullptr);
  // The block's first line asked for false. True shows that it was dropped together with the bad
  // one.
  EXPECT_TRUE(bad->IsMouseSetsFocus());
  EXPECT_EQ(bad->GetWidthAdjust(), after->GetWidthAdjust());

  // One line each for the bad block and for an image, which keeps no fields.
  size_t layoutLines = 0;
  // Adds one for each line that names the layout file. The total of two also means that the short
  // block was accepted without a line.
  for (const std::string& line : capture.lines()) layoutLines += line.find("Fade.xui") != std::string::npos;
  EXPECT_EQ(layoutLines, 2u) << capture.text();
  // The refused block costs the image only its fields; the element itself is still created.
  EXPECT_NE(ui->Find("Fade/Picture"), nullptr);

  // The loaded fields act: the mouse no longer focuses the button that said so.
  ui->MouseMove(150.0f, 20.0f);
  ui->Tick(2);
  EXPECT_NE(ui->FocusPath(), "Fade/Full");
  // The same move over a button without a fields block does take the focus, so the check above did
  // not pass just because the mouse was ignored.
  ui->MouseMove(150.0f, 170.0f);
  ui->Tick(2);
  EXPECT_EQ(ui->FocusPath(), "Fade/After");
}

}  // namespace
}  // namespace widget_test
