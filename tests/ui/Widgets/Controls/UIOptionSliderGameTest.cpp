// The option slider on the booted game: a volume slider with its bar group
// and hover marker on the fade screen, driven by held keys, the wheel and
// clicks on the bar through the UI test driver and the game's frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/services/devices.h"
#include "tests/ui/Widgets/WidgetGameFixture.h"
#include "ui/Widgets/Controls/UIOptionSlider.h"

namespace widget_test {
namespace {

// Drives one slider through direct calls, held keys, the wheel and the mouse, and checks its
// position, the animation time of its bar and the number of 4098 messages. The slider starts at 5
// in a range of 0 to 20, and the bar's time is the position as a percentage, so each step is worth
// 5. Message counts run from boot, so each expected number includes the earlier changes in that
// test.
constexpr int kSliderLeftKey = 203, kSliderRightKey = 205;

// The bar group spans x 150..350 on screen.
std::string Volume(const char* groupSize = "200.0, 40.0") {
  // Both groups get the same place and size, so the hover marker covers the bar exactly; a width
  // of 0 gives the bar no length to measure a click against.
  return std::string("element(\"UIOptionSlider\", \"Vol\") {\n pos(100.0, 100.0)\n size(300.0, 40.0)\n") +
         " element(\"IUIGroup\", \"SubSliderGroup\") {\n  pos(50.0, 0.0)\n  size(" + groupSize + ")\n"
         "  element(\"IUIImage\", \"Bar\") {\n  }\n }\n"
         " element(\"IUIGroup\", \"SliderFocusGroup\") {\n  pos(50.0, 0.0)\n  size(" + groupSize + ")\n }\n"
         "}\n";
}

class UIOptionSliderGameTest : public WidgetGameFixture {
 protected:
  // The held direction is static and outlives a slider, so without the reset a direction left by
  // one test could reach the next.
  void SetUp() override {
    WidgetGameFixture::SetUp();
    UIOptionSlider::ResetHeldDirection();
  }
  UIOptionSlider* Slider() const { return Widget<UIOptionSlider>("Vol"); }
  double BarTime() const { return ui->Find("Fade/Vol/SubSliderGroup")->GetAnimationTime(); }
  int Changes(const WidgetTestScreen* screen) const { return static_cast<int>(screen->Received({4098}).size()); }
};

TEST_F(UIOptionSliderGameTest, StartingReportsNothingAndTheBarShowsThePosition) {
  WidgetTestScreen* screen = Boot(Volume());
  ASSERT_NE(screen, nullptr);
  UIOptionSlider* slider = Slider();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetPosition(), 5);
  EXPECT_DOUBLE_EQ(BarTime(), 25.0);
  EXPECT_FALSE(ui->Find("Fade/Vol/SliderFocusGroup")->IsVisible());
  EXPECT_EQ(Changes(screen), 0);
  struct Step {
    int set;
    int position;
    int changes;
  };
  // Only a move that survives the clamp counts: 21 is clamped to 20, where the slider already is,
  // so the count stays 1, while -3 becomes 0 and raises it to 2.
  const Step steps[] = {{5, 5, 0}, {20, 20, 1}, {21, 20, 1}, {-3, 0, 2}, {0, 0, 2}};
  for (const Step& step : steps) {
    slider->SetPosition(step.set, true);
    EXPECT_EQ(slider->GetPosition(), step.position) << step.set;
    EXPECT_EQ(Changes(screen), step.changes) << step.set;
    EXPECT_NEAR(BarTime(), step.position * 5.0, 1e-4) << step.set;
  }
  ASSERT_TRUE(slider->SetFocus(true));
  ui->MouseMove(250.0f, 120.0f);
  ui->Wheel(-1.0f);  // wheel down at 0
  EXPECT_EQ(slider->GetPosition(), 0);
  ui->Wheel(1.0f);
  EXPECT_EQ(slider->GetPosition(), 1);
  EXPECT_EQ(Changes(screen), 3);
}

TEST_F(UIOptionSliderGameTest, AHeldArrowStepsAtOnceThenOncePerTenthOfASecond) {
  WidgetTestScreen* screen = Boot(Volume());
  ASSERT_NE(screen, nullptr);
  UIOptionSlider* slider = Slider();
  ASSERT_NE(slider, nullptr);
  // With frames of 0.01 s, ten ticks make one repeat interval of a tenth of a second.
  engine::FrameLoop().SetStep(0.01);
  ASSERT_TRUE(slider->SetFocus(true));
  engine::Devices().InjectKey(kSliderRightKey, true);
  // One step on the first frame and three repeats after 10, 20 and 30 more frames: 5 + 4 = 9.
  ui->Tick(31);  // the first frame, then three more tenths
  EXPECT_EQ(slider->GetPosition(), 9);
  engine::Devices().InjectKey(kSliderLeftKey, true);  // both held: nothing
  // Thirty frames would be enough for three repeats if either key won over the other.
  ui->Tick(30);
  EXPECT_EQ(slider->GetPosition(), 9);
  engine::Devices().InjectKey(kSliderRightKey, false);
  // With only the left key down the timing starts afresh: one step at once and one ten frames
  // later, 9 to 7.
  ui->Tick(11);
  EXPECT_EQ(slider->GetPosition(), 7);
  engine::Devices().InjectKey(kSliderLeftKey, false);
  ui->Tick(20);
  EXPECT_EQ(slider->GetPosition(), 7);
  // Four steps right and two left.
  EXPECT_EQ(Changes(screen), 6);
  // The arrow keys' own press goes to the screen as its direction.
  EXPECT_EQ(screen->Received({5, 6}), (std::vector<std::string>{"6:Vol:0", "5:Vol:0"}));
}

TEST_F(UIOptionSliderGameTest, AClickOnTheBarSetsTheNearestStepAndSilentSlidersStaySilent) {
  WidgetTestScreen* screen = Boot(Volume());
  ASSERT_NE(screen, nullptr);
  UIOptionSlider* slider = Slider();
  ASSERT_NE(slider, nullptr);
  ui->Advance(1.0);
  // (270 - 150) / 200 = 0.6 of the bar, and 0.6 * 20 = 12.
  ui->Click(270.0f, 120.0f);  // 60% of the bar
  EXPECT_EQ(slider->GetPosition(), 12);
  EXPECT_NEAR(BarTime(), 60.0, 1e-4);
  EXPECT_TRUE(ui->Find("Fade/Vol/SliderFocusGroup")->IsVisible());
  // The slider begins at x 100 but its bar only at 150, so 120 lies on the first and not on the
  // second.
  ui->MouseMove(120.0f, 120.0f);  // on the slider, off its bar
  EXPECT_FALSE(ui->Find("Fade/Vol/SliderFocusGroup")->IsVisible());

  const size_t before = SoundsPlayed().size();
  slider->SetPlaySoundOnChange(false);
  ASSERT_TRUE(slider->SetFocus(true));
  ui->Advance(0.5);
  engine::Devices().InjectKey(kSliderRightKey, true);
  // A single frame with the key down is enough for one step, 12 to 13.
  ui->Tick();
  engine::Devices().InjectKey(kSliderRightKey, false);
  ui->Tick();
  EXPECT_EQ(slider->GetPosition(), 13);
  EXPECT_EQ(SoundsPlayed().size(), before);
  // The click and the key step both report; switching the sound off does not silence the message.
  EXPECT_EQ(Changes(screen), 2);
}

TEST_F(UIOptionSliderGameTest, NoRangeAndNoBarWidthNeverDivideByZero) {
  WidgetTestScreen* screen = Boot(Volume("0.0, 40.0"));
  ASSERT_NE(screen, nullptr);
  UIOptionSlider* slider = Slider();
  ASSERT_NE(slider, nullptr);
  ui->Click(150.0f, 120.0f);
  // The click lands on the zero-width bar's own start, where no fraction can be worked out, so the
  // position stays.
  EXPECT_EQ(slider->GetPosition(), 5);
  // With a maximum of 0 the 3 is clamped to 0, and the fraction must come out as 0 rather than the
  // NaN of 0 / 0.
  slider->SetMaxPosition(0);
  slider->SetPosition(3, true);
  EXPECT_EQ(slider->GetPosition(), 0);
  EXPECT_FLOAT_EQ(slider->GetPositionFraction(), 0.0f);
  EXPECT_TRUE(std::isfinite(BarTime()));
  EXPECT_DOUBLE_EQ(BarTime(), 0.0);
}

TEST_F(UIOptionSliderGameTest, DraggingWithTheLeftButtonHeldFollowsTheCursorAlongTheBar) {
  WidgetTestScreen* screen = Boot(Volume());
  ASSERT_NE(screen, nullptr);
  ui->MouseMove(210.0f, 120.0f);  // 30 % along the bar
  engine::Devices().InjectMouseButton(0, true);
  ui->Tick();
  EXPECT_EQ(Slider()->GetPosition(), 6);
  ui->MouseMove(270.0f, 120.0f);  // 60 %, the button still down
  EXPECT_EQ(Slider()->GetPosition(), 12);
  engine::Devices().InjectMouseButton(0, false);
  // This frame lets the slider see the release before the cursor moves on.
  ui->Tick();
  ui->MouseMove(330.0f, 120.0f);  // released: hovering moves only the marker
  // A drag still active would have given 0.9 * 20 = 18.
  EXPECT_EQ(Slider()->GetPosition(), 12);
  // One change for the press, 5 to 6, and one for the drag, 6 to 12.
  EXPECT_EQ(Changes(screen), 2);
}

}  // namespace
}  // namespace widget_test
