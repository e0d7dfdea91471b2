// The small indicators on the booted Oval's HUD, on the layout's own
// elements: the evolution marker's scale, the boost hint that leaves with
// its text, the brake hint's limited showings and the badge laps' group.

#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "race/HUD/Widgets/Popups/HUDKelvoIndicators.h"
#include "tests/race/HUD/OvalHudFixture.h"

namespace hud_test {
namespace {

// Drives single HUD widgets by hand and reads the result back from the layout's elements. The
// tests boot the HUD first, because the widgets come from it, and stop on a null widget before
// using it. Only the boost test runs the race on, since its hint ends by an animation; the others
// call a widget and check it with no frame between.
class HUDIndicatorsGameTest : public OvalHudFixture {};

TEST_F(HUDIndicatorsGameTest, TheEvolutionMarkerSlidesBetweenItsFramesAndStopsAtTheEnds) {
  ASSERT_TRUE(BootOvalHud());
  HUDEvoIndicator* evo = hud->GetEvoIndicator();
  ASSERT_NE(evo, nullptr);
  EXPECT_EQ(hud->GetEvoIndicator2(), evo);
  EXPECT_FALSE(evo->IsVisible()) << "no race mode shows it";
  const float top = evo->GetTopY();
  const float bottom = evo->GetBottomY();
  ASSERT_NE(top, bottom) << "the layout's frames set the ends";
  EXPECT_FLOAT_EQ(evo->GetMarker()->GetRelativePos().y, (top + bottom) * 0.5f) << "0 after init";
  // SetValue clamps to -1..1 and maps that range linearly from bottom to top: 0.5 gives (0.5 + 1)
  // / 2 = 0.75, 3 stops at 1 and -7 at 0.
  struct Case {
    float value;
    float share;  // of the way up from the bottom
  } cases[] = {{3.0f, 1.0f}, {-7.0f, 0.0f}, {0.5f, 0.75f}, {-1.0f, 0.0f}};
  for (const Case& c : cases) {
    // Read anew for each case, so that a sideways move in one step shows up at once.
    const float x = evo->GetMarker()->GetRelativePos().x;
    evo->SetValue(c.value);
    EXPECT_FLOAT_EQ(evo->GetMarker()->GetRelativePos().y, bottom + (top - bottom) * c.share) << c.value;
    EXPECT_FLOAT_EQ(evo->GetMarker()->GetRelativePos().x, x);
  }
}

TEST_F(HUDIndicatorsGameTest, TheBoostHintNamesItsKeyAndLeavesWhenItsTextStops) {
  ASSERT_TRUE(BootOvalHud());
  HUDKelvoBoostInfo* boost = hud->GetBoostInfo();
  ASSERT_NE(boost, nullptr);
  // Under way, where the HUD's animations run.
  ASSERT_LT(test_support::RunUntilRacing(*mode, [this](int n) { Frames(n); }), test_support::kRaceStartFrameLimit);
  EXPECT_TRUE(boost->GetText()->HasOutline());
  boost->Show();
  EXPECT_TRUE(boost->IsVisible());
  const std::wstring key = GetInputActionKeyName(HUDKelvoBoostInfo::kBoostAction, g_pGameInputController, false);
  EXPECT_FALSE(key.empty());
  EXPECT_EQ(boost->GetKeyText()->GetShownText(), key);
  // Five seconds at 60 frames a second, enough for the text's timeline to reach its stop frame.
  Frames(60 * 5);
  EXPECT_FALSE(boost->IsVisible()) << "the text's stop frame hides the hint";
}

TEST_F(HUDIndicatorsGameTest, TheBrakeHintShowsSixTimesARunAndNotWhileShown) {
  ASSERT_TRUE(BootOvalHud());
  HUDKelvoBreakSteering* brake = hud->GetBreakSteering();
  ASSERT_NE(brake, nullptr);
  // The count is static and outlives the widget, so earlier showings in the same process are taken
  // off. With 2 before and a limit of 6, four of the ten requests show and the count ends at 6.
  const int before = HUDKelvoBreakSteering::GetShowCount();
  int shows = 0;
  for (int request = 0; request < 10; ++request) {
    brake->Show();
    if (brake->IsVisible()) {
      ++shows;
      // Asked again while it shows: neither shown anew nor counted.
      brake->Show();
      EXPECT_EQ(HUDKelvoBreakSteering::GetShowCount(), before + shows);
      EXPECT_FALSE(brake->GetKeyText()->GetShownText().empty());
    }
    // Needed between requests: a hint still up would refuse the next Show for that reason and not
    // for the limit.
    brake->Hide();
    EXPECT_FALSE(brake->IsHintShown());
  }
  EXPECT_EQ(shows, HUDKelvoBreakSteering::kMaxShows - std::min(before, HUDKelvoBreakSteering::kMaxShows));
  EXPECT_EQ(HUDKelvoBreakSteering::GetShowCount(), std::max(before, HUDKelvoBreakSteering::kMaxShows));
}

TEST_F(HUDIndicatorsGameTest, BadgeLapsAndTheCheckpointShowTheirGroups) {
  ASSERT_TRUE(BootOvalHud());
  HUDArenaBadgeInfo* badges = hud->GetArenaBadgeInfo();
  HUDCheckpoint* checkpoint = hud->GetCheckpoint();
  ASSERT_TRUE(badges && checkpoint);
  ASSERT_NE(badges->GetGoldLaps(), nullptr);
  badges->Hide();
  EXPECT_FALSE(badges->GetGroup()->IsVisible());
  badges->Show();
  EXPECT_TRUE(badges->IsVisible());
  EXPECT_TRUE(badges->GetGroup()->IsVisible());
  checkpoint->Show();
  EXPECT_TRUE(checkpoint->IsVisible());
  IUIImage* flash = checkpoint->GetImage();
  // No frame has run since Show, so the time is exactly the frame's and needs no tolerance.
  EXPECT_EQ(flash->GetAnimationTime(), flash->GetNamedFrameTime(flash->GetNFIdByName("Show")));
}

}  // namespace
}  // namespace hud_test
