// The bomb race's lines and bomb event in the single-player detonator race on
// the Oval, chosen as the command line does, and the widgets' part rules on
// the layout's own elements.

#include <gtest/gtest.h>

#include <functional>

#include "race/HUD/Widgets/Modes/HUDKelvoDetonator.h"
#include "tests/race/HUD/OvalHudFixture.h"

namespace hud_test {
namespace {

// Drives the bomb race's two widgets, partly by letting the booted race run and partly by calling
// them directly. Every test calls Boot first, since it fills the widget pointers the test works
// on. StepUntil then runs frames where the outcome depends on the race or on an animation, while
// the other checks read the widgets right after a call.
class HUDDetonatorGameTest : public OvalHudFixture {
 protected:
  // The chain stops at the first failure: hud is not touched when booting fails, and a missing
  // widget makes the result false.
  bool Boot() {
    levelSwitch = "-gamemode detonator -level";
    return BootOvalHud() && (lines = hud->GetDetonator()) && (event = hud->GetBombSkip());
  }
  // Tests done before each frame, so a condition that already holds costs none. It is called again
  // for the result, so it must have no side effects.
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
  static std::wstring Shown(IUIText* text) { return text ? text->GetShownText() : L"<missing>"; }

  HUDKelvoDetonator* lines = nullptr;
  HUDKelvoBombSkip* event = nullptr;
};

TEST_F(HUDDetonatorGameTest, TheRaceFillsTheStatusLineAndFlashesBombEvents) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(StepUntil([&] { return (lines->GetShownParts() & HUDKelvoDetonator::kStatus) != 0; }, 60 * 20));
  EXPECT_TRUE(lines->IsVisible());
  EXPECT_FALSE(Shown(lines->GetStatusText()).empty());
  EXPECT_EQ(Shown(lines->GetCountdownLabel()), L"Next bomb in");
  ASSERT_TRUE(StepUntil([&] { return event->IsVisible(); }, 60 * 30)) << "a bomb changes hands";
}

TEST_F(HUDDetonatorGameTest, PartsTakeTheirTextsInCountdownPassStatusOrder) {
  ASSERT_TRUE(Boot());
  lines->HideParts(HUDKelvoDetonator::kAllParts, true);
  // Texts go to the requested parts in turn, not to fixed slots: 5 is countdown (1) plus pass (4),
  // so they take A and B and C is unused; 4 alone gives pass A.
  struct Case {
    int parts;
    IUIText* text;
    const wchar_t* expected;
  } cases[] = {{5, lines->GetCountdownValue(), L"A"}, {5, lines->GetPassText(), L"B"},
               {4, lines->GetPassText(), L"A"},       {2, lines->GetStatusText(), L"A"}};
  for (const Case& c : cases) {
    lines->ShowParts(c.parts, L"A", L"B", L"C");
    EXPECT_EQ(Shown(c.text), c.expected) << c.parts;
  }
}

TEST_F(HUDDetonatorGameTest, HiddenPartsLeaveOnlyWhenTheirAnimationEnds) {
  ASSERT_TRUE(Boot());
  lines->ShowParts(HUDKelvoDetonator::kAllParts, L"1", L"2", L"3");
  lines->HideParts(HUDKelvoDetonator::kAllParts, false);
  // The shown mask drops at once, while the active mask keeps its bits until the fade ends.
  EXPECT_EQ(lines->GetShownParts(), 0);
  EXPECT_NE(lines->GetActiveParts(), 0);
  EXPECT_TRUE(lines->IsVisible()) << "the lines still fade out";
  EXPECT_TRUE(lines->GetPassText()->IsVisible());
  // The race may bring its status line back; the pass line only follows a pass.
  const int pass = HUDKelvoDetonator::kPass;
  // Also stops if a new pass brings the line back; the next assertion tells that apart from a
  // finished fade.
  ASSERT_TRUE(StepUntil([&] { return (lines->GetActiveParts() & pass) == 0 || (lines->GetShownParts() & pass); }, 600));
  ASSERT_EQ(lines->GetShownParts() & pass, 0);
  EXPECT_FALSE(lines->GetPassText()->IsVisible()) << "gone at the end of its fade";
}

TEST_F(HUDDetonatorGameTest, AReceivedBombReplacesTheSkippedPicture) {
  ASSERT_TRUE(Boot());
  event->ShowEvent(HUDKelvoBombSkip::kSkippedDown, false);
  event->ShowEvent(HUDKelvoBombSkip::kReceived, false);
  // Each image sits at the start of the frame it was sent to.
  auto at = [&](int kind, const char* frame) {
    IUIImage* image = event->GetImage(kind);
    return image && image->GetAnimationTime() == image->GetNamedFrameTime(event->GetNFIdByName(frame));
  };
  // No frame has run since the events, so the exact time comparison holds.
  EXPECT_TRUE(at(HUDKelvoBombSkip::kReceived, "Show"));
  EXPECT_TRUE(at(HUDKelvoBombSkip::kSkippedDown, "Hide"));
  EXPECT_EQ(Shown(event->GetEventText()), L"You have the bomb!");
  event->ShowEvent(HUDKelvoBombSkip::kClearText, false);
  EXPECT_EQ(Shown(event->GetEventText()), L"");
  EXPECT_TRUE(at(HUDKelvoBombSkip::kReceived, "Show")) << "kind 4 only clears the text";
}

}  // namespace
}  // namespace hud_test
