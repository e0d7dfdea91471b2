// The picture strip of a horizontal list box on the booted menus: its
// timeline, played by the engine's frames, tells the owner screen when the
// pictures change and when the scroll rests, each frame as named, and
// nothing at all while no screen owns the strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "ui/Widgets/Lists/HorzListBoxElement.h"

namespace horz_list_box_test {
namespace {

// Every frame the strip reported to it, as "change+", "stop-" ...
class HorzStripOwnerRecorder : public IScreenWithHorzListBox {
 public:
  void OnHorzListBoxChangeTextures(HorzListBoxElement* element, bool increase) override {
    calls.push_back(std::string(element ? "change" : "?") + (increase ? "+" : "-"));
  }
  void OnHorzListBoxStop(HorzListBoxElement* element, bool increase) override {
    calls.push_back(std::string(element ? "stop" : "?") + (increase ? "+" : "-"));
  }
  std::vector<std::string> calls;
};

// The scroll one way and back, then a plain stop at the end.
const char* const kStripLayout =
    "screen(\"UIMainMenuScreen\")\nframe(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\n"
    "frame(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n"
    "element(\"UIButton\", \"ID_BACK\") {\n size(200.0, 40.0)\n focus()\n}\n"
    "element(\"HorzListBoxElement\", \"I_Strip\") {\n size(600.0, 120.0)\n"
    " frame(\"ChangeTexturesInc\", 100.0)\n stopframe(\"StopIncrease\", 110.0)\n"
    " frame(\"ChangeTexturesDec\", 120.0)\n stopframe(\"StopDecrease\", 130.0)\n"
    " frame(\"Other\", 135.0)\n stopframe(\"Stop\", 140.0)\n}\n";

class HorzListBoxElementMenuGameTest : public menu_test::MenuGameFixture {};

TEST_F(HorzListBoxElementMenuGameTest, TheStripReportsItsFramesToItsOwnerAndToNoOneWithout) {
  IUIScreen* screen = ShowLayoutScreen(kStripLayout);
  ASSERT_NE(screen, nullptr);
  auto* strip = dynamic_cast<HorzListBoxElement*>(screen->FindElement("I_Strip", true));
  ASSERT_NE(strip, nullptr) << "the layout builds the strip by its class name";
  EXPECT_EQ(strip->GetOwner(), nullptr);
  ASSERT_GE(strip->GetNFIdByName("ChangeTexturesInc"), 0);
  // Each play runs from just after a rest up to the next one.
  auto play = [&](double from) {
    strip->JumpToTime(from);
    strip->PlayAnimation();
    Frames(30);
  };
  HorzStripOwnerRecorder owner;
  play(95.0);  // no owner: the frames pass unheard
  strip->SetOwner(&owner);
  play(95.0);
  play(111.0);
  play(131.0);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"change+", "stop+", "change-", "stop-", "stop+"}));
  strip->SetOwner(nullptr);
  owner.calls.clear();
  play(95.0);
  EXPECT_TRUE(owner.calls.empty());
}

}  // namespace
}  // namespace horz_list_box_test
