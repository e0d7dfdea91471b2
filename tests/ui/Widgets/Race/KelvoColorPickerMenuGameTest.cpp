// The paint colour picker on the booted menus: a menu screen's layout holds
// the picker, the mouse drags on its ring and in its square and the pad's
// sticks turn and shade it, all through the game's frames; the screen
// updates it every frame as the garage's paint screen will.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Race/KelvoColorPicker.h"

namespace color_picker_test {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int kLeftMouse = 0;

class PaintScreen : public UIMainMenuScreen {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  void OnPostUpdate() override {
    UIMainMenuScreen::OnPostUpdate();
    if (auto* picker = dynamic_cast<KelvoColorPicker*>(FindElement("Picker", true))) picker->UpdatePicker();
  }
};
CRTTIObject* CreatePaintScreen() { return new PaintScreen; }
CRTTI* PaintScreen::GetNativeClass() {
  static CRTTI record("ColorPickerTestPaintScreen", 0x2FF64, nullptr, &UIMainMenuScreen::s_RTTI, nullptr, nullptr,
                      false, false, static_cast<int>(sizeof(PaintScreen)), &CreatePaintScreen);
  return &record;
}
[[maybe_unused]] const CRTTI* const kPaintScreenAtLoad = PaintScreen::GetNativeClass();

// The picker at (300, 100), its square 200 wide at (100, 100) inside it with
// its pivot in the middle: the square's centre stands at (500, 300) on screen.
const char* const kLayout =
    "screen(\"ColorPickerTestPaintScreen\")\nframe(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\n"
    "frame(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n"
    "element(\"KelvoColorPicker\", \"Picker\") {\n pos(300.0, 100.0)\n size(400.0, 400.0)\n focus()\n"
    " element(\"IUIImage\", \"ID_SQUARE\") {\n  pos(100.0, 100.0)\n  size(200.0, 200.0)\n  pivot(100.0, 100.0)\n }\n"
    " element(\"IUIImage\", \"ID_CURSOR1\") {\n  size(20.0, 20.0)\n }\n"
    " element(\"IUIImage\", \"ID_CURSOR2\") {\n  size(10.0, 10.0)\n }\n"
    "}\n";

class KelvoColorPickerMenuGameTest : public menu_test::MenuGameFixture {
 protected:
  void SetUp() override {
    MenuGameFixture::SetUp();
    IUIScreen* screen = ShowLayoutScreen(kLayout);
    picker_ = screen ? dynamic_cast<KelvoColorPicker*>(screen->FindElement("Picker", true)) : nullptr;
    ASSERT_NE(picker_, nullptr);
  }
  void Press(float x, float y) {
    ui_.MouseMove(x, y);
    engine::Devices().InjectMouseButton(kLeftMouse, true);
    ui_.Tick();
  }
  void Release() {
    engine::Devices().InjectMouseButton(kLeftMouse, false);
    ui_.Tick();
  }
  IUIElement* Part(const char* name) const { return picker_->FindElement(name, true); }

  KelvoColorPicker* picker_ = nullptr;
  ui_driver::UIDriver ui_{[this](int frames) { Frames(frames); }};
};

TEST_F(KelvoColorPickerMenuGameTest, TheMouseTurnsTheRingAndShadesTheSquare) {
  picker_->SetColorRGB(1.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(picker_->GetHue(), 2.0f * kPi);
  // A press 0.69 of the square's width right of its centre misses the ring
  // (and lies outside the square); one at 0.7 takes it.
  Press(500.0f + 0.69f * 200.0f, 300.0f);
  EXPECT_EQ(picker_->GetDragMode(), KelvoColorPicker::kDragNone);
  Release();
  Press(500.0f + 0.7f * 200.0f, 300.0f);
  EXPECT_EQ(picker_->GetDragMode(), KelvoColorPicker::kDragRing);
  // Dragged straight down from the centre: a half turn from the top.
  ui_.MouseMove(500.0f, 300.0f + 150.0f);
  EXPECT_NEAR(picker_->GetHue(), kPi, 1e-4f);
  // Dragged too far out, the hue stays.
  ui_.MouseMove(500.0f + 400.0f, 300.0f);
  EXPECT_NEAR(picker_->GetHue(), kPi, 1e-4f);
  Release();
  EXPECT_EQ(picker_->GetDragMode(), KelvoColorPicker::kDragNone);
  // The hue cursor stands on the ring below the centre, cursor centred.
  const vec3 cursor = Part("ID_CURSOR1")->GetRelativePos();
  EXPECT_NEAR(cursor.x, 200.0f - 10.0f, 1e-3f);
  EXPECT_NEAR(cursor.y, 200.0f + 0.82f * 200.0f - 10.0f, 1e-3f);

  // In the square: a quarter from its left and top is saturation and value 0.75.
  Press(400.0f + 50.0f, 200.0f + 50.0f);
  EXPECT_EQ(picker_->GetDragMode(), KelvoColorPicker::kDragSquare);
  ui_.MouseMove(400.0f + 150.0f, 200.0f + 50.0f);
  Release();
  EXPECT_NEAR(picker_->GetSaturation(), 0.25f, 1e-4f);
  EXPECT_NEAR(picker_->GetValue(), 0.75f, 1e-4f);
  const vec3 rgb = picker_->GetColorRGB();
  EXPECT_NEAR(rgb.x, 0.5625f, 1e-3f);  // hue π: cyan side, red lowest
  EXPECT_NEAR(rgb.y, 0.75f, 1e-3f);
  EXPECT_NEAR(rgb.z, 0.75f, 1e-3f);
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("KelvoColorPicker \"Picker\""), std::string::npos) << dump;
}

TEST_F(KelvoColorPickerMenuGameTest, TheSticksTurnTheHueTowardsThemAndShadeOnlyPastTheirDeadZones) {
  picker_->SetColorRGB(0.5f, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(picker_->GetHue(), 0.0f);
  EXPECT_FLOAT_EQ(picker_->GetSaturation(), 0.0f);
  EXPECT_FLOAT_EQ(picker_->GetValue(), 0.5f);
  const vec3 grey = picker_->GetColorRGB();
  EXPECT_FLOAT_EQ(grey.x, 0.5f);
  EXPECT_FLOAT_EQ(grey.z, 0.5f);

  // A stick held to the right at 0.75 leaves the hue; at 1 it turns it on
  // towards the right (a quarter turn from the top).
  engine::Devices().InjectJoyAxis(0, 0, 0.75f);
  ui_.Tick(30);
  EXPECT_FLOAT_EQ(picker_->GetHue(), 0.0f);
  engine::Devices().InjectJoyAxis(0, 0, 1.0f);
  ui_.Tick(240);
  EXPECT_NEAR(picker_->GetHue(), kPi / 2.0f, 0.01f);
  engine::Devices().InjectJoyAxis(0, 0, 0.0f);

  // The right stick: its response is squared, so 0.3 (0.09) stays in the
  // dead zone; pushed up, saturation falls and value rises.
  engine::Devices().InjectJoyAxis(0, 3, 0.3f);
  engine::Devices().InjectJoyAxis(0, 4, 0.3f);
  ui_.Tick(30);
  EXPECT_FLOAT_EQ(picker_->GetSaturation(), 0.0f);
  EXPECT_FLOAT_EQ(picker_->GetValue(), 0.5f);
  engine::Devices().InjectJoyAxis(0, 3, -1.0f);
  engine::Devices().InjectJoyAxis(0, 4, 1.0f);
  ui_.Tick(30);
  EXPECT_GT(picker_->GetSaturation(), 0.5f);
  EXPECT_FLOAT_EQ(picker_->GetValue(), 1.0f);
  // The square carries the hue to its material in red.
  EXPECT_NEAR(dynamic_cast<IUIElementView*>(Part("ID_SQUARE"))->GetColor().x, picker_->GetHue() / (2.0f * kPi), 1e-5f);
}

}  // namespace
}  // namespace color_picker_test
