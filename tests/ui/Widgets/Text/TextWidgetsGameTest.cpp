// The text and presentation widgets on the booted game: a progress bar, an
// info window, a text telling its frames and a subtitle strip, built from a
// layout on the race module's fade screen and stepped with the game's frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/media/game_requests.h"
#include "tests/ui/Widgets/WidgetGameFixture.h"
#include "ui/Widgets/Text/IUITextNotificationListener.h"
#include "ui/Widgets/Text/UIInfoWindow.h"
#include "ui/Widgets/Text/UIProgressBar.h"
#include "ui/Widgets/Text/UITextWithBackground.h"
#include "ui/Widgets/Text/UiSubtitles.h"

namespace widget_test {
namespace {

// A frame that counts the text changes it hears.
class CountingFrame : public IUIImage, public IUITextNotificationListener {
 public:
  static CRTTI* GetNativeClass();
  // The layout loader builds the frame from its type name, and this override makes the object
  // report the test's own record instead of the one it would inherit from IUIImage.
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  void OnTextChanged() override { ++changes; }
  int changes = 0;
};

CRTTIObject* CreateCountingFrame() { return new CountingFrame; }
// Initialising this constant calls GetNativeClass before the tests run, so the record is
// constructed before a layout names "TestCountingFrame". Nothing else reads the constant, hence
// maybe_unused.
[[maybe_unused]] const CRTTI* const kCountingFrameAtLoad = CountingFrame::GetNativeClass();

CRTTI* CountingFrame::GetNativeClass() {
  // The record is a function-local static: it is built once, on the first call, whichever static
  // initialiser gets here first. Asking IUIImage for its class as an argument makes the base
  // record exist before this one. The name given here must match the one the layouts below use,
  // and the size and the factory must stay those of CountingFrame.
  static CRTTI record("TestCountingFrame", 0x1F140, nullptr, IUIImage::GetNativeClass(), nullptr, nullptr, false,
                      false, static_cast<int>(sizeof(CountingFrame)), &CreateCountingFrame);
  return &record;
}

// An info window whose text starts 10 px in from its corner, with the
// frames the movie overlay's window has.
const char* const kInfoWindow =
    "element(\"UIInfoWindow\", \"Info\") {\n size(600.0, 300.0)\n frame(\"Show\", 0.0)\n stopframe(\"EndShow\", 12.0)\n"
    " frame(\"Hide\", 20.0)\n stopframe(\"EndHide\", 32.0)\n"
    " element(\"IUIImage\", \"IMAGE_2\") { size(600.0, 80.0) }\n"
    " element(\"IUIImage\", \"IMAGE_3\") { size(600.0, 160.0) }\n"
    " element(\"IUIText\", \"T_Info\") { pos(10.0, 10.0) size(580.0, 40.0) }\n}\n";

// Joins the lines with breaks between them and none at the end, so Lines(3) is "line\nline\nline"
// and the widest line has four letters whatever the count. A count of 0 gives an empty text.
std::wstring Lines(int count) {
  std::wstring text;
  for (int i = 0; i < count; ++i) text += i ? L"\nline" : L"line";
  return text;
}

class TextWidgetsGameTest : public WidgetGameFixture {};

TEST_F(TextWidgetsGameTest, AProgressBarStandsItsTimelineAtTheValuesShareOfAHundredUnits) {
  ASSERT_NE(Boot("element(\"UIProgressBar\", \"Bar\") {\n size(200.0, 20.0)\n"
                 " element(\"IUIImage\", \"Progress\") { frame(\"Empty\", 0.0) stopframe(\"Full\", 100.0) }\n}\n"),
            nullptr);
  auto* bar = Widget<UIProgressBar>("Bar");
  ASSERT_NE(bar, nullptr);
  IUIElement* progress = bar->GetProgressElement();
  ASSERT_NE(progress, nullptr);
  EXPECT_DOUBLE_EQ(progress->GetAnimationTime(), 0.0);

  // The bar hands back the pointer it was given, and the check compares the address alone, so a
  // local will do.
  int data = 0;
  bar->Setup(&data, 4);
  // 3 of 4 is 75 units on the 100-unit timeline, and the timeline stands there without playing.
  // The values 7 and -2 below are clamped to the range 0 to 4 before the share is taken.
  bar->SetValue(3);
  EXPECT_EQ(bar->GetData(), &data);
  EXPECT_DOUBLE_EQ(progress->GetAnimationTime(), 75.0);
  EXPECT_FALSE(progress->IsAnimationPlaying());
  bar->SetValue(7);
  EXPECT_EQ(bar->GetValue(), 4);
  EXPECT_DOUBLE_EQ(progress->GetAnimationTime(), 100.0);
  bar->SetValue(-2);
  EXPECT_EQ(bar->GetValue(), 0);
  EXPECT_DOUBLE_EQ(progress->GetAnimationTime(), 0.0);

  // A smaller maximum leaves the value where it stood; a maximum of 0 shows
  // the bar empty instead of dividing by it.
  bar->SetMaximum(8);
  bar->SetValue(6);
  // SetMaximum recomputes the share without clamping the value: 6 of 3 gives 200 units, past the
  // "Full" stop at 100. Clamping happens in SetValue, so with a maximum of 0 the later SetValue(2)
  // ends at 0.
  bar->SetMaximum(3);
  EXPECT_EQ(bar->GetValue(), 6);
  EXPECT_DOUBLE_EQ(progress->GetAnimationTime(), 200.0);
  bar->SetMaximum(0);
  EXPECT_DOUBLE_EQ(progress->GetAnimationTime(), 0.0);
  bar->SetValue(2);
  EXPECT_EQ(bar->GetValue(), 0);
  EXPECT_DOUBLE_EQ(progress->GetAnimationTime(), 0.0);
}

TEST_F(TextWidgetsGameTest, AnInfoWindowFitsItsTextAndTakesTheTallFrameAboveAHundredScaledPixels) {
  struct Case {
    int width, height;  // of the display
    int lines;
    bool tall;
  };
  // Lines of 16 px under a 10 px inset: 5 lines make exactly 100 px.
  const Case cases[] = {{1280, 720, 5, false}, {1280, 720, 6, true}, {2560, 1440, 6, false}, {2560, 1440, 12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " high, " + std::to_string(c.lines) + " lines");
    // The display size is set before Boot so that the window is built and fitted at that size. At
    // 720 high the limit is 100 px: 5 lines give 20 + 80 = 100 and stay short, 6 give 116 and turn
    // tall. At 1440 high the limit doubles to 200: 116 stays short, and 12 lines give 212 and turn
    // tall.
    engine::SetScreenSizeDirect(c.width, c.height);
    ASSERT_NE(Boot(kInfoWindow), nullptr);
    auto* window = Widget<UIInfoWindow>("Info");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsVisible());
    window->GetInfoText()->SetTextExplicit(Lines(c.lines).c_str());
    // The fit reads the text, so the text has to be set first.
    window->FitToText();
    EXPECT_FLOAT_EQ(window->GetHeight(), 20.0f + 16.0f * static_cast<float>(c.lines));
    // The 10 px inset counts on both sides, and four letters of 8 px make 32, so the window is 52
    // wide. The text element itself ends up one pixel wider than its letters, at 33.
    EXPECT_FLOAT_EQ(window->GetWidth(), 20.0f + 4.0f * 8.0f);
    EXPECT_FLOAT_EQ(window->GetInfoText()->GetWidth(), 33.0f);
    EXPECT_EQ(window->GetTallBackground()->IsVisible(), c.tall);
    EXPECT_EQ(window->GetShortBackground()->IsVisible(), !c.tall);
    // Each case needs a freshly booted game, so the fixture is taken down and set up again by
    // hand. Ending on SetUp leaves a live fixture for the TearDown that gtest runs after the body.
    // Pointers from the previous round must not be kept across this.
    TearDown();
    SetUp();
  }
}

TEST_F(TextWidgetsGameTest, AnInfoWindowTurnsARunningShowRoundIntoAHideFromWhereItStands) {
  ASSERT_NE(Boot(kInfoWindow), nullptr);
  auto* window = Widget<UIInfoWindow>("Info");
  ASSERT_NE(window, nullptr);
  window->ShowAnimated();
  EXPECT_TRUE(window->IsVisible());
  EXPECT_TRUE(window->IsMarkedShown());
  Frames(3);  // 3 of the show's 12 units
  ASSERT_TRUE(window->IsAnimationPlaying());
  EXPECT_NEAR(window->GetCurrentanimationProgress(), 0.25, 1e-9);

  // The hide picks up three quarters in, so it ends as soon as the show
  // would have unwound.
  window->HideAnimated();
  // The mark follows the request at once, while the animation still has to run.
  EXPECT_FALSE(window->IsMarkedShown());
  // The hide starts at 20 plus the part of the show not yet played: 20 + (1 - 0.25) * 12 = 29.
  // Turning round again mirrors it: the hide stands at 0.75, so the show resumes at (1 - 0.75) *
  // 12 = 3.
  EXPECT_NEAR(window->GetAnimationTime(), 29.0, 1e-9);
  window->ShowAnimated();
  EXPECT_NEAR(window->GetAnimationTime(), 3.0, 1e-9);
  // The show has 9 units left at one unit a frame, so 20 frames run past its end and the time must
  // hold at the stop frame, 12.
  Frames(20);
  EXPECT_FALSE(window->IsAnimationPlaying());
  EXPECT_DOUBLE_EQ(window->GetAnimationTime(), 12.0);

  // Idle and visible, a hide plays the exit from its start; a second show
  // while shown changes nothing.
  window->HideAnimated();
  EXPECT_DOUBLE_EQ(window->GetAnimationTime(), 20.0);
  EXPECT_TRUE(window->IsAnimationPlaying());
  Frames(20);
  EXPECT_DOUBLE_EQ(window->GetAnimationTime(), 32.0);
  // The two jumps set the end state without playing anything: visibility changes at once, and the
  // show's jump also puts the time at 12.
  UIInfoWindow::JumpToEndHide(window);
  EXPECT_FALSE(window->IsVisible());
  UIInfoWindow::JumpToEndShow(window);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_DOUBLE_EQ(window->GetAnimationTime(), 12.0);
}

TEST_F(TextWidgetsGameTest, AnInfoWindowCentresInItsParent) {
  ASSERT_NE(Boot("element(\"IUIGroup\", \"Holder\") {\n size(400.0, 200.0)\n" + std::string(kInfoWindow) + "}\n"),
            nullptr);
  auto* window = Widget<UIInfoWindow>("Holder/Info");
  ASSERT_NE(window, nullptr);
  // The layout's 600 x 300 window is larger than its 400 x 200 holder, so it is shrunk first.
  // Centring then gives (400 - 100) / 2 = 150 and (200 - 50) / 2 = 75. The odd position 7, 9
  // proves that both coordinates are rewritten.
  window->SetSize(100.0f, 50.0f);
  window->SetRelativePos(7.0f, 9.0f);
  UIInfoWindow::CenterInParent(window);
  EXPECT_FLOAT_EQ(window->GetX(), 150.0f);
  EXPECT_FLOAT_EQ(window->GetY(), 75.0f);
  window->SetRelativePos(7.0f, 9.0f);
  UIInfoWindow::CenterVertically(window);
  // Vertical centring does not keep the old x of 7 but puts the window at the left edge of its
  // parent.
  EXPECT_FLOAT_EQ(window->GetX(), 0.0f);
  EXPECT_FLOAT_EQ(window->GetY(), 75.0f);
}

TEST_F(TextWidgetsGameTest, ATextTellsTheFramesItNamesOfEveryChangeAndKeepsThemInItsRecord) {
  ASSERT_NE(Boot("element(\"TestCountingFrame\", \"First\") { }\n"
                 "element(\"TestCountingFrame\", \"Second\") { }\n"
                 "element(\"IUIImage\", \"Plain\") { }\n"
                 "element(\"UITextWithBackground\", \"Caption\") {\n prop(\"NotifyTarget_A\", \"First\")\n"
                 " prop(\"NotifyTarget_B\", \"Missing\")\n prop(\"NotifyTarget_C\", \"Plain\")\n"
                 " prop(\"Target_D\", \"Second\")\n prop(\"MyNotifyTarget_E\", \"Second\")\n}\n"),
            nullptr);
  auto* caption = Widget<UITextWithBackground>("Caption");
  auto* first = Widget<CountingFrame>("First");
  auto* second = Widget<CountingFrame>("Second");
  ASSERT_NE(caption, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Found listeners from the front, the names that found none left empty.
  const std::vector<IUITextNotificationListener*> expected = {first, second, nullptr, nullptr};
  // Five properties give four entries with Second listed once, so just one of the spellings
  // Target_D and MyNotifyTarget_E counts as a target. "Missing" names no element, and "Plain" is
  // an image that is no listener; both leave a null entry behind the found ones.
  EXPECT_EQ(caption->GetListeners(), expected);
  // The names are dropped once they have been resolved to listeners.
  EXPECT_TRUE(caption->GetNotifyTargetNames().empty());

  caption->SetText("&Anything&");
  caption->SetTextExplicit(L"Explicit");
  // One call for each of the two setters. A listener entered twice would have counted 4.
  EXPECT_EQ(first->changes, 2);
  EXPECT_EQ(second->changes, 2);

  IUIBinaryStream record;
  // The name list was empty after the set-up, so the record takes its names from the listeners.
  // Loading fills the list again, and the two entries without a listener keep their places, so the
  // count stays 4.
  caption->SaveObjectFields(record);
  IUIBinaryStream copy(record.GetBytes());
  caption->LoadObjectFields(copy);
  EXPECT_EQ(caption->GetNotifyTargetNames(), (std::vector<std::string>{"First", "Second", "", ""}));
}

TEST_F(TextWidgetsGameTest, ASubtitleStripLaysItselfOutAlongTheBottomOfTheScreen) {
  ASSERT_NE(Boot("element(\"UiSubtitles\", \"Strip\") {\n size(1280.0, 720.0)\n"
                 " element(\"IUIImage\", \"SubtitleBackground\") { }\n"
                 " element(\"IUIText\", \"SubtitleText\") { }\n}\n"),
            nullptr);
  auto* strip = Widget<UiSubtitles>("Strip");
  ASSERT_NE(strip, nullptr);
  EXPECT_FALSE(strip->IsVisible());
  // 20, 10, 50 and 20 on 800 x 600, at 1280 x 720.
  EXPECT_EQ(strip->GetScaledHorizontalInset(), 32);
  // Horizontal values scale by 1280 / 800 = 1.6 and vertical ones by 720 / 600 = 1.2: 20 becomes
  // 32, 10 becomes 12 and 50 becomes 60.
  EXPECT_EQ(strip->GetScaledVerticalInset(), 12);
  EXPECT_EQ(strip->GetScaledBottomMargin(), 60);
  EXPECT_EQ(strip->GetScaledSideMargin(), 32);
  EXPECT_TRUE(strip->GetText()->GetTextPosFlags() & 0x100);

  strip->ShowSubtitle("Two\nlines");
  EXPECT_TRUE(strip->IsVisible());
  IUIText* text = strip->GetText();
  IUIImage* background = strip->GetBackground();
  // The text loses the side margin and the inset on both sides, 2 * (32 + 32) = 128, while the
  // background loses the margins alone, 64.
  EXPECT_FLOAT_EQ(text->GetWidth(), 1280.0f - 128.0f);
  EXPECT_FLOAT_EQ(text->GetHeight(), 32.0f);
  EXPECT_FLOAT_EQ(background->GetWidth(), 1280.0f - 64.0f);
  // Two lines of 16 px plus the vertical inset of 12 above and below make 56.
  EXPECT_FLOAT_EQ(background->GetHeight(), 56.0f);
  EXPECT_FLOAT_EQ(background->GetScreenX(), 32.0f);
  // The background's lower edge stands 60 px above the screen's, so its top is 720 - 60 - 56 = 604
  // and the text starts at 616.
  EXPECT_FLOAT_EQ(background->GetScreenY(), 720.0f - 32.0f - 24.0f - 60.0f);
  EXPECT_FLOAT_EQ(text->GetScreenX(), 64.0f);
  EXPECT_FLOAT_EQ(text->GetScreenY(), background->GetScreenY() + 12.0f);

  strip->ShowSubtitle("");
  EXPECT_FALSE(strip->IsVisible());
}

}  // namespace
}  // namespace widget_test
