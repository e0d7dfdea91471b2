// The screen base on the booted game: the race module's fade screen is
// built from a layout of the test's own on a screen of the base's kind; its
// entry and exit play on the game's frames, turn round half-way, hand over
// to the screen that follows, keep the focus on a usable button and close
// up hidden elements; its layout record round-trips through the field stream.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Screens/UIScreen.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace screen_test {
namespace {

using engine::ui::kNFEndTransOut;
using engine::ui::kNFTransIn;
using engine::ui::kNFTransOut;

constexpr int kEnter = 28;

// A screen of the base with a default focus and a record of its presses.
class TestBaseScreen : public UIScreen {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  IUIElementControl* GetDefaultFocusElement() const override {
    return dynamic_cast<IUIElementControl*>(const_cast<TestBaseScreen*>(this)->FindElement("C"));
  }
  void OnElementPressed(const EUIMessage::SUIMessage* message, IUIElement* element) override {
    pressed.push_back(std::to_string(message->type) + ":" + (element ? element->GetName() : "?"));
  }
  std::vector<std::string> pressed;
};
CRTTIObject* CreateTestBaseScreen() { return new TestBaseScreen; }
CRTTI* TestBaseScreen::GetNativeClass() {
  static CRTTI record("TestBaseScreen", 0x2FF33, nullptr, &UIScreen::s_RTTI, nullptr, nullptr, false, false,
                      static_cast<int>(sizeof(TestBaseScreen)), &CreateTestBaseScreen);
  return &record;
}
[[maybe_unused]] const CRTTI* const kTestBaseScreenAtLoad = TestBaseScreen::GetNativeClass();

std::string Button(const char* name, float y, const char* chain) {
  std::string body = std::string("element(\"UIButton\", \"") + name + "\") {\n pos(100.0, " + std::to_string(y) +
                     ")\n size(200.0, 40.0)\n";
  if (*chain) body += std::string(" nav(6, \"") + chain + "\")\n";
  return body + "}\n";
}

// Entry and exit of ten timeline units each; the focus chain runs A to B.
std::string Layout() {
  return "screen(\"TestBaseScreen\")\n"
         "frame(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 10.0)\n"
         "frame(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 30.0)\n" +
         Button("A", 100.0f, "B") + Button("B", 150.0f, "") + Button("C", 200.0f, "");
}

class UIScreenGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UIButton::ResetSharedState();
  }
  void TearDown() override {
    ui.reset();
    UIButton::ResetSharedState();
    OvalRaceFixture::TearDown();
  }
  TestBaseScreen* Boot(const std::string& layout = Layout()) {
    ownDataFiles.emplace_back("Data/menu/scr/Fade.xui", layout);
    if (!BootOval(1, 1) || !Module()) return nullptr;
    RunThroughIntroFilm();
    fadeId = Module()->GetUIScreenIdByScriptName("Fade");
    blackId = Module()->GetUIScreenIdByScriptName("BlackLoading");
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    return dynamic_cast<TestBaseScreen*>(Module()->GetUIScreen(fadeId, true));
  }
  UIButton* Find(const char* name) const { return dynamic_cast<UIButton*>(ui->Find((std::string("Fade/") + name).c_str())); }
  // Runs frames until the screen's transition is over.
  void Settle(TestBaseScreen* screen) {
    ui->RunUntil([screen] { return !screen->IsInTransition(); }, 120);
  }

  std::unique_ptr<ui_driver::UIDriver> ui;
  int fadeId = -1;
  int blackId = -1;
};

TEST_F(UIScreenGameTest, TheEntryAndTheExitPlayOnTheFramesAndTurnRoundFromWhereTheyStand) {
  TestBaseScreen* screen = Boot();
  ASSERT_NE(screen, nullptr);
  Module()->ShowUIScreen(fadeId, nullptr);
  EXPECT_TRUE(screen->IsInTransition());
  EXPECT_FALSE(screen->IsTransitionOut());
  EXPECT_FALSE(screen->IsProcessingKb()) << "no input while the entry plays";
  Settle(screen);
  EXPECT_TRUE(screen->IsShown());
  EXPECT_TRUE(screen->IsProcessingKb());

  // Showing a shown screen changes nothing.
  Module()->ShowUIScreen(fadeId, nullptr);
  EXPECT_FALSE(screen->IsInTransition());

  // At 30 % of the exit the entry takes over at 70 % of its length.
  screen->HideScreen(false);
  EXPECT_TRUE(screen->IsTransitionOut());
  EXPECT_TRUE(screen->IsProcessingKb()) << "input stays on while the exit plays";
  screen->JumpToTime(screen->GetNamedFrameTime(kNFTransOut) + 3.0);
  screen->RunTransIn();
  EXPECT_TRUE(screen->IsInTransition());
  EXPECT_FALSE(screen->IsTransitionOut());
  EXPECT_DOUBLE_EQ(screen->GetAnimationTime(), screen->GetNamedFrameTime(kNFTransIn) + 7.0);
  Settle(screen);
  EXPECT_TRUE(screen->IsShown());
  EXPECT_TRUE(screen->IsVisible());
}

TEST_F(UIScreenGameTest, TheEndOfTheExitHidesTheScreenAndShowsTheOneThatFollowsInOneCall) {
  TestBaseScreen* screen = Boot();
  ASSERT_NE(screen, nullptr);
  ASSERT_GE(blackId, 0);
  screen->SetScreenToShowOnHide(blackId);

  // Neither shown nor moving: hidden at once, and nothing follows.
  screen->HideScreen(false);
  EXPECT_FALSE(screen->IsVisible());
  EXPECT_FALSE(Module()->IsUIScreenVisible(blackId));
  EXPECT_EQ(screen->GetScreenToShowOnHide(), blackId);

  Module()->ShowUIScreen(fadeId, nullptr);
  Settle(screen);
  screen->HideScreen(false);
  screen->OnNamedFrame(kNFEndTransOut, screen);
  EXPECT_FALSE(screen->IsInTransition());
  EXPECT_FALSE(screen->IsVisible());
  EXPECT_TRUE(Module()->IsUIScreenVisible(blackId));
  EXPECT_EQ(screen->GetScreenToShowOnHide(), -1);

  // The same through the frames, without a follow-up.
  Module()->HideUIScreen(blackId);
  Module()->ShowUIScreen(fadeId, nullptr);
  Settle(screen);
  screen->HideScreen(false);
  Settle(screen);
  EXPECT_FALSE(screen->IsVisible());
  EXPECT_FALSE(Module()->IsUIScreenVisible(blackId));
}

TEST_F(UIScreenGameTest, TheFocusGoesToTheDefaultAtTheFramesEndAndMovesOnFromAHiddenButton) {
  TestBaseScreen* screen = Boot();
  ASSERT_NE(screen, nullptr);
  Module()->ShowUIScreen(fadeId, nullptr);
  EXPECT_NE(ui->FocusPath(), "Fade/C") << "not before the frame's end";
  ui->Tick();
  EXPECT_EQ(ui->FocusPath(), "Fade/C");
  Settle(screen);

  // Along the focus chain from A, else to the default.
  ASSERT_TRUE(Find("A")->SetFocus(true));
  screen->HideButton("A");
  EXPECT_EQ(ui->FocusPath(), "Fade/B");
  screen->HideButtonByName("B");
  EXPECT_EQ(ui->FocusPath(), "Fade/C");
  // A disabled control moves the focus the same way; the last one leaves it.
  screen->ShowButton("A");
  ASSERT_TRUE(Find("A")->SetFocus(true));
  screen->DisableButton("A");
  EXPECT_EQ(ui->FocusPath(), "Fade/C");
  EXPECT_FALSE(screen->FocusControl(Find("A"), false));
  // Names of no button are ignored.
  screen->HideButton("Nobody");
  screen->SetButtonStateFlag("C", true);
  EXPECT_EQ(Find("C")->GetControlFlags() & IUIElementControl::kControlFlagState, IUIElementControl::kControlFlagState);
  screen->ClearButtonStateFlag("C");
  EXPECT_EQ(Find("C")->GetControlFlags() & IUIElementControl::kControlFlagState, 0);

  // A press through the frame reaches the screen's handler.
  ui->Key(kEnter);
  ui->Advance(0.5);
  EXPECT_EQ(screen->pressed, (std::vector<std::string>{"1:C"}));
}

TEST_F(UIScreenGameTest, TwoHiddenNeighboursOpenOneGapMeasuredFromTheFirst) {
  TestBaseScreen* screen = Boot();
  ASSERT_NE(screen, nullptr);
  Module()->ShowUIScreen(fadeId, nullptr);
  Settle(screen);
  // A column that closes up towards its bottom: listed from the bottom up.
  for (const char* name : {"C", "B", "A"}) {
    const vec3 at(100.0f, Find(name)->GetY(), 0.0f);
    screen->RegisterElementPositions(Find(name), at, at);
  }
  screen->RegisterElementPositions(nullptr, vec3(), vec3());
  screen->SetControlVisible(Find("C"), false);
  screen->SetControlVisible(Find("B"), false);
  EXPECT_FLOAT_EQ(Find("A")->GetY(), 200.0f) << "one gap from C's place";
  screen->SetControlVisible(Find("C"), true);
  EXPECT_FLOAT_EQ(Find("A")->GetY(), 150.0f);
  EXPECT_FLOAT_EQ(Find("C")->GetY(), 200.0f);
}

TEST_F(UIScreenGameTest, TheLayoutRecordKeepsOnlyWhatDiffersFromTheDefaults) {
  TestBaseScreen* screen = Boot();
  ASSERT_NE(screen, nullptr);
  struct Case {
    uint32_t mask;
    std::vector<int32_t> values;
    int showOnHide, startIn, endIn, startOut, endOut, hide, showScreen;
    bool flagA, flagB;
  };
  const Case cases[] = {
      {0, {}, -1, 64, 66, 65, 67, 67, 67, false, false},
      {0x100 | 0x10 | 0x02, {5, 70}, 5, 64, 66, 65, 70, 67, 67, true, false},
      {0x1FF, {1, 2, 3, 4, 5, 6, 7}, 1, 2, 3, 4, 5, 6, 7, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    IUIBinaryStream written;
    written.SaveInt("m_uScreenFieldsMask", static_cast<int32_t>(c.mask));
    const char* names[] = {"m_iScreenToShowOnHide", "m_iStartInNF", "m_iEndInNF", "m_iStartOutNF",
                           "m_iEndOutNF", "m_iHideNF", "m_iShowScreenNF"};
    size_t next = 0;
    for (int bit = 0; bit < 7; ++bit) {
      if (c.mask & (0x100u >> bit)) written.SaveInt(names[bit], c.values[next++]);
    }
    IUIBinaryStream read(written.GetBytes());
    screen->LoadObjectFields(read);
    EXPECT_EQ(screen->m_iScreenToShowOnHide, c.showOnHide);
    EXPECT_EQ(screen->m_iStartInNF, c.startIn);
    EXPECT_EQ(screen->m_iEndInNF, c.endIn);
    EXPECT_EQ(screen->m_iStartOutNF, c.startOut);
    EXPECT_EQ(screen->m_iEndOutNF, c.endOut);
    EXPECT_EQ(screen->m_iHideNF, c.hide);
    EXPECT_EQ(screen->m_iShowScreenNF, c.showScreen);
    EXPECT_EQ(screen->m_bLayoutFlagA, c.flagA);
    EXPECT_EQ(screen->m_bLayoutFlagB, c.flagB);
    IUIBinaryStream saved;
    screen->SaveObjectFields(saved);
    EXPECT_EQ(saved.GetBytes(), written.GetBytes()) << "the writer sets exactly the bits that differ";
    // Back to the defaults for the next case.
    IUIBinaryStream none;
    none.SaveInt("m_uScreenFieldsMask", 0);
    IUIBinaryStream reset(none.GetBytes());
    screen->m_iScreenToShowOnHide = -1;
    screen->m_iStartInNF = 64, screen->m_iEndInNF = 66, screen->m_iStartOutNF = 65;
    screen->m_iEndOutNF = 67, screen->m_iHideNF = 67, screen->m_iShowScreenNF = 67;
    screen->LoadObjectFields(reset);
  }
}

TEST_F(UIScreenGameTest, TheBundledFadeAndBlackLoadingLayoutsAreScreensOfTheBase) {
  ASSERT_TRUE(BootOval(1, 1));
  const int fade = Module()->GetUIScreenIdByScriptName("Fade");
  auto* screen = dynamic_cast<UIScreen*>(Module()->GetUIScreen(fade, true));
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsExactClass(&UIScreen::s_RTTI));
  // No entry in the layout: shown at once.
  Module()->ShowUIScreen(fade, nullptr);
  EXPECT_TRUE(screen->IsShown());
  screen->HideScreen(false);
  EXPECT_FALSE(screen->IsVisible());
}

}  // namespace
}  // namespace screen_test
