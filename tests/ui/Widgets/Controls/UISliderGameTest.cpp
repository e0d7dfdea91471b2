// The scroll slider on the booted game: a track with its thumb and step
// buttons on the fade screen, stepped by keys and the step buttons, clicked
// on the track and dragged with the mouse through the UI test driver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/ui/Widgets/WidgetGameFixture.h"
#include "platform/engine/services/devices.h"
#include "ui/Widgets/Controls/UISlider.h"

namespace widget_test {
namespace {

constexpr int kScrollHome = 0xC7, kScrollPageUp = 0xC9, kScrollEnd = 0xCF, kScrollPageDown = 0xD1;

// The track spans x 120..380 on screen; the thumb is 60 wide, so its free range is 200.
std::string Scroll(const std::string& props = "", const char* trackSize = "260.0, 20.0") {
  return "element(\"UISlider\", \"Scroll\") {\n pos(100.0, 100.0)\n size(300.0, 20.0)\n" + props +
         " element(\"UIButton\", \"LeftBtn\") {\n  pos(0.0, 0.0)\n  size(20.0, 20.0)\n }\n"
         " element(\"IUIImage\", \"Track\") {\n  pos(20.0, 0.0)\n  size(" + trackSize + ")\n"
         "  element(\"UISlidingButton\", \"SlidingBtn\") {\n   pos(0.0, 0.0)\n   size(60.0, 20.0)\n  }\n }\n"
         " element(\"UIButton\", \"RightBtn\") {\n  pos(280.0, 0.0)\n  size(20.0, 20.0)\n }\n"
         "}\n";
}

class UISliderGameTest : public WidgetGameFixture {
 protected:
  UISlider* Slider() const { return Widget<UISlider>("Scroll"); }
  int Moves(const WidgetTestScreen* screen) const { return static_cast<int>(screen->Received({4102}).size()); }
};

TEST_F(UISliderGameTest, KeysAndStepButtonsMoveTheThumbWithinTheTrackAndReportEveryStep) {
  WidgetTestScreen* screen = Boot(Scroll());
  ASSERT_NE(screen, nullptr);
  UISlider* slider = Slider();
  ASSERT_NE(slider, nullptr);
  UISlidingButton* thumb = slider->GetThumb();
  ASSERT_NE(thumb, nullptr);
  ASSERT_TRUE(slider->SetFocus(true));
  slider->SetPosition(0.95f);
  struct Step {
    const char* what;
    int key;      // 0: call Step(+0.1) as the list box does
    float logic;  // the thumb's fraction after it
  };
  const Step steps[] = {{"past the end", 0, 1.0f},   {"home", kScrollHome, 0.0f},        {"page down", kScrollPageDown, 0.25f},
                        {"page up", kScrollPageUp, 0.0f}, {"page up at 0", kScrollPageUp, 0.0f}, {"end", kScrollEnd, 1.0f}};
  int moves = 0;
  for (const Step& step : steps) {
    if (step.key) {
      ui->Key(step.key);
    } else {
      slider->Step(0.1f);
    }
    EXPECT_FLOAT_EQ(thumb->GetLogicX(), step.logic) << step.what;
    EXPECT_FLOAT_EQ(thumb->GetX(), step.logic * 200.0f) << step.what;
    // A step reports even when the clamp kept the thumb where it was.
    EXPECT_EQ(Moves(screen), ++moves) << step.what;
  }
  ui->Advance(1.0);
  ui->ClickElement("Fade/Scroll/LeftBtn");
  EXPECT_NEAR(thumb->GetLogicX(), 0.9f, 1e-6f);
  ui->Advance(1.0);
  ui->ClickElement("Fade/Scroll/RightBtn");
  EXPECT_NEAR(thumb->GetLogicX(), 1.0f, 1e-6f);
  // The step buttons' presses end at the slider.
  for (const std::string& line : ui->Trace()) {
    if (line.rfind("Message 1 ", 0) == 0) {
      EXPECT_EQ(line.substr(line.find("->")), "-> Fade/Scroll");
    }
  }
}

TEST_F(UISliderGameTest, ATrackClickStepsTowardsThePointOrStartsADrag) {
  WidgetTestScreen* screen = Boot(Scroll());
  ASSERT_NE(screen, nullptr);
  UISlidingButton* thumb = Slider()->GetThumb();
  ASSERT_NE(thumb, nullptr);
  Slider()->SetPosition(0.5f);  // thumb at x 220..280 on screen
  ui->Click(150.0f, 110.0f);
  EXPECT_FLOAT_EQ(thumb->GetLogicX(), 0.25f);
  ui->Click(370.0f, 110.0f);
  EXPECT_FLOAT_EQ(thumb->GetLogicX(), 0.5f);
  EXPECT_EQ(Moves(screen), 2);
}

TEST_F(UISliderGameTest, AutoDragAndThumbDragsFollowTheMouseClampedToTheTrack) {
  WidgetTestScreen* screen = Boot(Scroll(" prop(\"BarClickAutoDrag\", \"true\")\n"));
  ASSERT_NE(screen, nullptr);
  UISlidingButton* thumb = Slider()->GetThumb();
  ASSERT_NE(thumb, nullptr);
  EXPECT_TRUE(thumb->IsProcessingMouse());
  // A press on the track grabs the thumb where it is.
  ui->MouseMove(300.0f, 110.0f);
  engine::Devices().InjectMouseButton(0, true);
  ui->Tick();
  EXPECT_TRUE(thumb->IsDragging());
  EXPECT_FLOAT_EQ(thumb->GetLogicX(), 0.0f);
  ui->MouseMove(350.0f, 110.0f);
  EXPECT_FLOAT_EQ(thumb->GetX(), 50.0f);
  EXPECT_FLOAT_EQ(thumb->GetLogicX(), 0.25f);
  // Far past the track's end the thumb stops at it.
  ui->MouseMove(900.0f, 400.0f);
  EXPECT_FLOAT_EQ(thumb->GetLogicX(), 1.0f);
  EXPECT_FLOAT_EQ(thumb->GetY(), 0.0f);
  // The grab and every mouse event of the drag report; the release ends it.
  const int dragged = Moves(screen);
  EXPECT_GE(dragged, 3);
  engine::Devices().InjectMouseButton(0, false);
  ui->Tick();
  EXPECT_FALSE(thumb->IsDragging());
  ui->MouseMove(200.0f, 110.0f);
  EXPECT_FLOAT_EQ(thumb->GetLogicX(), 1.0f);
  EXPECT_EQ(Moves(screen), dragged);

  // The thumb itself drags the same way.
  ui->MouseMove(350.0f, 110.0f);  // on the thumb, now at 320..380
  engine::Devices().InjectMouseButton(0, true);
  ui->Tick();
  ui->MouseMove(250.0f, 110.0f);
  engine::Devices().InjectMouseButton(0, false);
  ui->Tick();
  EXPECT_FLOAT_EQ(thumb->GetLogicX(), 0.5f);
  EXPECT_FALSE(thumb->IsDragging());
}

TEST_F(UISliderGameTest, TheThumbLengthIsAShareOfTheTrackWithAFloorWhenVertical) {
  ASSERT_NE(Boot(Scroll(" prop(\"ButtonLength\", \"0.1\")\n") +
                 "element(\"UISlider\", \"Up\") {\n pos(500.0, 100.0)\n size(20.0, 300.0)\n"
                 " prop(\"Vertical\", \"true\")\n prop(\"ButtonLength\", \"0.1\")\n"
                 " element(\"IUIImage\", \"Track\") {\n  size(20.0, 300.0)\n"
                 "  element(\"UISlidingButton\", \"SlidingBtn\") {\n   pos(0.0, 250.0)\n   size(20.0, 100.0)\n  }\n }\n}\n"),
            nullptr);
  UISlidingButton* across = Slider()->GetThumb();
  UISlidingButton* up = Widget<UISlider>("Up")->GetThumb();
  ASSERT_TRUE(across && up);
  EXPECT_FLOAT_EQ(across->GetWidth(), 26.0f);
  EXPECT_FLOAT_EQ(up->GetHeight(), 54.0f);
  EXPECT_EQ(up->GetAxisMoveAllowed(), UISlidingButton::kAxisY);
  // A thumb grown past the track's end moves back before it shrinks.
  up->SetHeight(200.0f);
  EXPECT_FLOAT_EQ(up->GetY(), 100.0f);
  EXPECT_FLOAT_EQ(up->GetHeight(), 200.0f);
  EXPECT_FLOAT_EQ(up->GetLogicY(), 1.0f);
  up->SetHeight(400.0f);
  EXPECT_FLOAT_EQ(up->GetY(), 0.0f);
  EXPECT_FLOAT_EQ(up->GetHeight(), 300.0f);
  EXPECT_FLOAT_EQ(up->GetLogicY(), 0.0f);
  Widget<UISlider>("Up")->Step(0.5f);
  EXPECT_FLOAT_EQ(up->GetY(), 0.0f);
}

TEST_F(UISliderGameTest, ATrackWithoutRoomKeepsTheThumbAtItsStart) {
  WidgetTestScreen* screen = Boot(Scroll("", "0.0, 20.0"));
  ASSERT_NE(screen, nullptr);
  UISlidingButton* thumb = Slider()->GetThumb();
  ASSERT_NE(thumb, nullptr);
  Slider()->Step(0.5f);
  ui->Key(kScrollEnd);
  EXPECT_TRUE(std::isfinite(thumb->GetX()));
  EXPECT_FLOAT_EQ(thumb->GetX(), 0.0f);
  EXPECT_TRUE(std::isfinite(thumb->GetLogicX()));
  thumb->SetWidth(60.0f);
  EXPECT_FLOAT_EQ(thumb->GetLogicX(), 0.0f);
}

TEST_F(UISliderGameTest, FieldsRoundTripAndATemplateCopiesOnlyTheOrientation) {
  ASSERT_NE(Boot("template(\"Skin\") {\n prop(\"Vertical\", \"true\")\n prop(\"BarJumpAmount\", \"0.5\")\n"
                 " prop(\"BarClickAutoDrag\", \"true\")\n prop(\"MouseSetsFocus\", \"false\")\n}\n" +
                 Scroll(" skin(\"Skin\")\n prop(\"ButtonJumpAmount\", \"3\")\n prop(\"ButtonLength\", \"-0.5\")\n")),
            nullptr);
  UISlider* slider = Slider();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetOrientation(), UISlider::kVertical);
  EXPECT_FLOAT_EQ(slider->GetBarJumpAmount(), 0.25f);
  EXPECT_FALSE(slider->IsAutoDrag());
  EXPECT_TRUE(slider->IsMouseSetsFocus());
  EXPECT_FLOAT_EQ(slider->GetButtonJumpAmount(), 1.0f);  // clamped
  EXPECT_FLOAT_EQ(slider->GetButtonLengthToSet(), -0.5f);  // not clamped
  slider->GetThumb()->SetLogicY(0.0f);

  IUIBinaryStream saved;
  slider->SaveObjectFields(saved);
  UISlider loaded;
  IUIBinaryStream reading(saved.GetBytes());
  loaded.LoadObjectFields(reading);
  EXPECT_TRUE(reading.IsGood());
  EXPECT_EQ(reading.PeekName(), "");
  EXPECT_EQ(loaded.GetOrientation(), UISlider::kVertical);
  EXPECT_FLOAT_EQ(loaded.GetButtonJumpAmount(), 1.0f);
  IUIBinaryStream again;
  loaded.SaveObjectFields(again);
  EXPECT_EQ(again.GetBytes(), saved.GetBytes());

  UISlidingButton* thumb = slider->GetThumb();
  IUIBinaryStream thumbSaved;
  thumb->SaveObjectFields(thumbSaved);
  UISlidingButton thumbLoaded;
  IUIBinaryStream thumbReading(thumbSaved.GetBytes());
  thumbLoaded.LoadObjectFields(thumbReading);
  EXPECT_TRUE(thumbReading.IsGood());
  EXPECT_EQ(thumbReading.PeekName(), "");
  EXPECT_EQ(thumbLoaded.GetAxisMoveAllowed(), UISlidingButton::kAxisY);
  IUIBinaryStream thumbAgain;
  thumbLoaded.SaveObjectFields(thumbAgain);
  EXPECT_EQ(thumbAgain.GetBytes(), thumbSaved.GetBytes());
}

}  // namespace
}  // namespace widget_test
