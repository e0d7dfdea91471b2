// The challenges' clocks and scores as the bundled HUD layout builds them on
// the Oval: the time-left panel, the time challenge's timer, the stunt score
// and the gate challenge's combo, each driven the way its race mode drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/media/sound_layer.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/RaceTimeText.h"
#include "race/HUD/Widgets/Status/HUDKelvoFETimeLeft.h"
#include "race/HUD/Widgets/Modes/HUDKelvoGCCurrentScore.h"
#include "race/HUD/Widgets/Modes/HUDKelvoSCScore.h"
#include "race/HUD/Widgets/Modes/HUDKelvoTCTimer.h"
#include "tests/race/HUD/OvalHudFixture.h"

namespace hud_challenge_widgets_test {
namespace {

// The mode type, which the panel reads for its suffix and its place.
struct ModeType : GameModeKelvo {
  // Naming the member through the derived type gives a pointer to a GameModeKelvo member, so a
  // test can write mode->*ModeType::kType on the running mode without casting it to ModeType.
  static constexpr int GameModeKelvo::*kType = &ModeType::m_GameModeType;
};

// Counts the log lines that hold the name with a space on both sides, so a longer sound name that
// merely starts or ends the same is not counted. The log keeps growing, so a test that wants the
// sounds of one call clears it first.
int CountSounds(const char* name) {
  const auto& log = engine::Sound().GetLog();
  return static_cast<int>(std::count_if(log.begin(), log.end(), [name](const std::string& line) {
    return line.find(std::string(" ") + name + " ") != std::string::npos;
  }));
}

// The times are compared exactly, which suits a check made right after the call that jumps to the
// frame. Once Frames has moved a running animation on, the same check fails, and some tests below
// rely on that. A null element counts as not being at the frame.
bool AtFrame(const IUIElementTimeLine* element, const char* frame) {
  return element && element->GetAnimationTime() == element->GetNamedFrameTime(element->GetNFIdByName(frame));
}

class HUDChallengeWidgetsGameTest : public hud_test::OvalHudFixture {
 protected:
  // The boot result is tested first, so the getters run on hud only once BootOvalHud has
  // succeeded.
  bool Boot() {
    return BootOvalHud() && hud->GetFETimeLeft() && hud->GetTCTimer() && hud->GetSCScore() && hud->GetGCCurrentScore();
  }
  // The HUD is on screen from the countdown: only then do its animations run.
  bool BootToRace() {
    if (!Boot()) return false;
    RunToStart(mode);
    return mode->IsRacing();
  }

};

TEST_F(HUDChallengeWidgetsGameTest, TheLayoutGivesEachWidgetToItsGetterHiddenAndBound) {
  ASSERT_TRUE(Boot());
  HUDKelvoFETimeLeft* panel = hud->GetFETimeLeft();
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_FALSE(hud->GetTCTimer()->IsVisible());
  EXPECT_FALSE(hud->GetSCScore()->IsVisible());
  EXPECT_FALSE(hud->GetGCCurrentScore()->IsVisible());
  ASSERT_NE(panel->GetValueText(), nullptr);
  // The caption getter is checked for its whole index range here; later tests dereference captions
  // without a check of their own.
  for (int i = 0; i < HUDKelvoFETimeLeft::kCaptionCount; ++i) ASSERT_NE(panel->GetCaption(i), nullptr) << i;
  ASSERT_NE(hud->GetTCTimer()->GetTimerText(), nullptr);
  ASSERT_NE(hud->GetTCTimer()->GetAddedText(), nullptr);
  ASSERT_NE(hud->GetSCScore()->GetScoreText(), nullptr);
  ASSERT_NE(hud->GetSCScore()->GetPlaceText(), nullptr);
  ASSERT_NE(hud->GetGCCurrentScore()->GetComboText(), nullptr);
  ASSERT_NE(hud->GetGCCurrentScore()->GetUpdateText(), nullptr);
  ASSERT_NE(hud->GetGCCurrentScore()->GetProgressMask(), nullptr);
  std::vector<std::string> resources;
  panel->GetResourcesUsed(resources);
  EXPECT_NE(std::find(resources.begin(), resources.end(), "time_left_01.wav"), resources.end());
  EXPECT_NE(std::find(resources.begin(), resources.end(), "time_left.wav"), resources.end());
}

// A tick needs a value under 10 whose whole part differs from that of the last value. So 10.0 to
// 9.9 ticks (10 to 9), 9.9 to 9.0 does not (both 9), and 9.0 to 8.95 does. The direction does not
// matter: 8.5 to 9.2 ticks too, and 10.5 after 0 stays silent because it is not under 10.
TEST_F(HUDChallengeWidgetsGameTest, TheTimeLeftTicksOnEachNewWholeSecondOfTheLastTen) {
  ASSERT_TRUE(Boot());
  HUDKelvoFETimeLeft* panel = hud->GetFETimeLeft();
  struct Step {
    float value;
    bool ticks;
  };
  const std::vector<std::vector<Step>> runs = {
      {{10.5f, false}, {10.0f, false}, {9.9f, true}, {9.0f, false}, {8.95f, true}},
      // From a last value of 0 (the panel's start), and a rise.
      {{5.0f, true}},
      {{8.5f, true}, {9.2f, true}, {9.7f, false}},
  };
  for (const std::vector<Step>& run : runs) {
    // Each run starts from a last value of 0. This call may itself tick, which is why the log is
    // cleared inside the step loop and not before it.
    panel->SetTimeLeft(0.0f, true);
    for (const Step& step : run) {
      engine::Sound().ClearLog();
      panel->SetTimeLeft(step.value, true);
      EXPECT_EQ(CountSounds(HUDKelvoFETimeLeft::kTickSound), step.ticks ? 1 : 0) << step.value;
      EXPECT_FLOAT_EQ(panel->GetLastValue(), step.value);
    }
  }
  // The first value of the run above came after 0, and 10.5 and 10.0 share
  // the whole part 10: nothing ticks for them.
}

// The two formats treat the third decimal differently: 123.456 is rounded to 123.46 as a plain
// number, but as a race time it is 2 minutes and 3.456 seconds, cut to 02:03.45. Types 6 and 7 add
// the metre suffix; 9 and 10 leave it out.
TEST_F(HUDChallengeWidgetsGameTest, TheValueReadsAsRaceTimeOrTwoDecimalsInMetresInTheFlagModes) {
  ASSERT_TRUE(Boot());
  HUDKelvoFETimeLeft* panel = hud->GetFETimeLeft();
  struct Case {
    int type;
    bool asRaceTime;
    const wchar_t* text;
  };
  const Case cases[] = {{6, false, L"123.46 m"}, {7, false, L"123.46 m"}, {9, false, L"123.46"},
                        {10, false, L"123.46"}, {0, true, L"02:03.45"}};
  for (const Case& c : cases) {
    mode->*ModeType::kType = c.type;
    panel->SetTimeLeft(123.456f, c.asRaceTime);
    EXPECT_EQ(panel->GetValueText()->GetShownText(), c.text) << c.type;
    EXPECT_EQ(panel->GetCaption(0)->GetShownText(), L"Time left");
    EXPECT_TRUE(panel->GetCaption(0)->IsVisible());
    for (int i = 1; i < HUDKelvoFETimeLeft::kCaptionCount; ++i) EXPECT_FALSE(panel->GetCaption(i)->IsVisible());
  }
  // Points replace both the number and the caption, whatever the last SetTimeLeft wrote there.
  panel->SetPoints(42);
  EXPECT_EQ(panel->GetValueText()->GetShownText(), L"42");
  EXPECT_EQ(panel->GetCaption(0)->GetShownText(), L"Carrier points");
}

TEST_F(HUDChallengeWidgetsGameTest, TheChallengeTimeWritesTheUpperCaseCaptionAndLeavesVisibilityAlone) {
  ASSERT_TRUE(Boot());
  HUDKelvoFETimeLeft* panel = hud->GetFETimeLeft();
  // Both captions are put in the opposite state to the one SetTimeLeft leaves, so a call that
  // touched visibility would show up below.
  panel->GetCaption(0)->SetVisible(false);
  panel->GetCaption(2)->SetVisible(true);
  engine::Sound().ClearLog();
  // 9.5 after the starting 0 would tick in SetTimeLeft, so the count of zero below shows that this
  // path plays nothing.
  panel->SetChallengeTime(9.5f);
  EXPECT_EQ(panel->GetValueText()->GetShownText(), L"00:09.50");
  EXPECT_EQ(panel->GetCaption(0)->GetShownText(), L"TIME LEFT");
  EXPECT_EQ(panel->GetCaption(2)->GetShownText(), L"");
  EXPECT_FALSE(panel->GetCaption(0)->IsVisible());
  EXPECT_TRUE(panel->GetCaption(2)->IsVisible());
  EXPECT_EQ(CountSounds(HUDKelvoFETimeLeft::kTickSound), 0) << "the challenge time is silent";
  // The silent path still stores its value as the last one.
  EXPECT_FLOAT_EQ(panel->GetLastValue(), 9.5f);
}

TEST_F(HUDChallengeWidgetsGameTest, ShowingThePanelPutsItsValueLeftInTheStuntChallengeOnly) {
  ASSERT_TRUE(Boot());
  HUDKelvoFETimeLeft* panel = hud->GetFETimeLeft();
  // Three nested elements are animated separately: the value text plays "Show" and "Hide", its
  // parent takes the position, and the parent's parent plays the fades.
  IUIElement* place = panel->GetValueText()->GetParent();
  // The left position comes first, so the next pass also proves that the panel moves back to its
  // normal place when the type changes.
  for (const auto& [type, frame] : {std::pair{2, "LeftPosition"}, std::pair{0, "NormalPosition"},
                                    std::pair{3, "NormalPosition"}}) {
    mode->*ModeType::kType = type;
    panel->Hide();
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_TRUE(AtFrame(panel->GetValueText(), "Hide"));
    panel->Show();
    EXPECT_TRUE(panel->IsVisible() && panel->IsShowing());
    EXPECT_TRUE(AtFrame(panel->GetValueText(), "Show"));
    EXPECT_TRUE(AtFrame(place, frame)) << type;
  }
  panel->FadeOut();
  EXPECT_TRUE(AtFrame(place->GetParent(), "FadeOutFE"));
  panel->FadeIn();
  EXPECT_TRUE(AtFrame(place->GetParent(), "FadeInFE"));
}

// The added time keeps minutes and seconds only. 3725 seconds is 1 hour, 2 minutes and 5 seconds
// and reads 02:05, the same as 125 seconds, and 20.9 is cut to 20.
TEST_F(HUDChallengeWidgetsGameTest, TheTimerReadsTheTimeAddedAndReddensThroughTheLastSeconds) {
  ASSERT_TRUE(Boot());
  HUDKelvoTCTimer* timer = hud->GetTCTimer();
  for (const auto& [seconds, text] : {std::pair{125.0f, L"+ 02:05"}, std::pair{3725.0f, L"+ 02:05"},
                                      std::pair{20.9f, L"+ 00:20"}, std::pair{0.0f, L"+ 00:00"}}) {
    timer->ShowTimeAdded(seconds);
    EXPECT_EQ(timer->GetAddedText()->GetShownText(), text) << seconds;
    EXPECT_TRUE(AtFrame(timer->GetAddedText(), "Update"));
  }
  struct Colour {
    float seconds;
    vec4 colour;
  };
  // From 10 down to 7 seconds green and blue fall evenly from 1 to 0, so 8.5 gives (8.5 - 7) / 3 =
  // 0.5. Below 7 the colour leaves this ramp: 6.3 is red but 6.7 is white, which a ramp that
  // simply stopped at red would fail.
  const Colour colours[] = {{12.0f, vec4(1, 1, 1, 1)}, {10.0f, vec4(1, 1, 1, 1)}, {8.5f, vec4(1, 0.5f, 0.5f, 1)},
                            {7.0f, vec4(1, 0, 0, 1)},  {6.3f, vec4(1, 0, 0, 1)},  {6.7f, vec4(1, 1, 1, 1)}};
  for (const Colour& c : colours) {
    timer->SetTimeLeft(c.seconds);
    const vec4 drawn = timer->GetTimerText()->GetTextColor();
    EXPECT_NEAR(drawn.y, c.colour.y, 1e-5f) << c.seconds;
    EXPECT_NEAR(drawn.z, c.colour.z, 1e-5f) << c.seconds;
    EXPECT_EQ(drawn.x, 1.0f);
    EXPECT_EQ(drawn.w, 1.0f);
  }
  EXPECT_EQ(timer->GetTimerText()->GetShownText(), FormatRaceTime(6.7f, 2).c_str());
  timer->ShowTimer();
  EXPECT_TRUE(timer->IsVisible());
  EXPECT_TRUE(AtFrame(timer->GetTimerText(), "Show"));
  timer->Hide();
  EXPECT_FALSE(timer->IsVisible());
  EXPECT_TRUE(AtFrame(timer->GetTimerText(), "Hide"));
}

// The engine's frames give the score its frame time; the stunt mode's
// refresh calls the update once a frame, as here.
TEST_F(HUDChallengeWidgetsGameTest, ARiseWaitsAndCountsUpAndALowerTargetCountsDownAtOnce) {
  ASSERT_TRUE(Boot());
  HUDKelvoSCScore* score = hud->GetSCScore();
  score->ShowScore();
  score->SetScore(30, 1);
  score->JumpToScore(30);
  // The score stands still: the wait starts over.
  Frames(1);
  // With the shown score equal to its target this update restarts the wait, so the frame counts
  // below start from here and not from the HUD's creation.
  score->UpdateScore(0.0f);
  score->SetScore(100, -1);
  IUIText* text = score->GetScoreText();
  const double incFrame = text->GetNamedFrameTime(text->GetNFIdByName("AnimPointsInc"));
  int frame = 0;
  int announcedAt = -1;
  int firstCountAt = -1;
  int reachedAt = -1;
  float largest = 0.0f;
  // The engine frame has to come before the update, which uses that frame's time. The loop ends at
  // the target or after five seconds, and reachedAt stays -1 if the target was never met.
  for (; frame < 60 * 5 && reachedAt < 0; ++frame) {
    Frames(1);
    score->UpdateScore(0.0f);
    const double t = text->GetAnimationTime();
    // The announcement is caught as the first frame on which the text's animation stands at
    // "AnimPointsInc" or at most 1.0 past it.
    if (announcedAt < 0 && t >= incFrame && t <= incFrame + 1.0) announcedAt = frame;
    if (firstCountAt < 0 && score->GetShownScore() > 30) firstCountAt = frame;
    if (score->GetShownScore() == 100) reachedAt = frame;
    largest = std::max(largest, text->GetScale().x);
    ASSERT_EQ(text->GetShownText(), std::to_wstring(score->GetShownScore()));
  }
  // Frames are counted from 0: the wait is 1.5 s, the announcement 0.3 s
  // before its end, and 70 points take two seconds at 35 a second.
  EXPECT_NEAR(announcedAt, 72, 2);
  // At 60 frames a second the 1.5 s wait ends at frame 90, the announcement 0.3 s earlier falls at
  // 72, and counting 70 points takes another 120 frames.
  EXPECT_NEAR(firstCountAt, 90, 2);
  EXPECT_NEAR(reachedAt, 90 + 120, 3);
  EXPECT_NEAR(largest, 1.3375f, 1e-4f);
  EXPECT_EQ(score->GetPlaceText()->GetShownText(), L"1st") << "place -1 kept the place";

  score->SetScore(65, -1);
  const double decFrame = text->GetNamedFrameTime(text->GetNFIdByName("AnimPointsDec"));
  int counted = 0;
  for (frame = 0; frame < 60 * 3 && score->GetShownScore() > 65; ++frame) {
    Frames(1);
    score->UpdateScore(0.0f);
    // Each update puts the animation back to the same time, so the value is exact although Frames
    // has just run.
    EXPECT_EQ(text->GetAnimationTime(), decFrame + 1.0) << "every update while counting down";
    ++counted;
  }
  EXPECT_EQ(score->GetShownScore(), 65);
  // 100 down to 65 is 35 points, one second at the counting rate, hence 60 frames; a wait would
  // have added 90.
  EXPECT_NEAR(counted, 60, 3) << "35 points a second, without the wait";
}

TEST_F(HUDChallengeWidgetsGameTest, ThePlaceReadsItsOrdinalFromOneOn) {
  ASSERT_TRUE(Boot());
  HUDKelvoSCScore* score = hud->GetSCScore();
  // The order matters: -1 leaves the place alone, so its row expects the 3 set by the row before.
  // Place 0 gives an empty text.
  for (const auto& [place, key, shown] : {std::tuple{0, "", L""}, std::tuple{3, "&SC_Place_3&", L"3rd"},
                                          std::tuple{-1, "&SC_Place_3&", L"3rd"}, std::tuple{12, "&SC_Place_12&", L"12th"}}) {
    score->SetScore(10, place);
    score->UpdateScoreTexts();
    EXPECT_STREQ(score->GetPlaceText()->GetText(), key) << place;
    EXPECT_EQ(score->GetPlaceText()->GetShownText(), shown) << place;
  }
  score->ResetScore();
  score->UpdateScoreTexts();
  // Here -1 is the stored place and means none, whereas -1 passed to SetScore means keep the
  // present one.
  EXPECT_EQ(score->GetPlace(), -1);
  EXPECT_EQ(score->GetPlaceText()->GetShownText(), L"") << "no place after a reset";
  EXPECT_EQ(score->GetScoreText()->GetShownText(), L"0");
}

TEST_F(HUDChallengeWidgetsGameTest, TheComboShowsItsMultiplierFromTwoAndAppearsOnARise) {
  ASSERT_TRUE(BootToRace());
  HUDKelvoGCCurrentScore* gate = hud->GetGCCurrentScore();
  gate->Show();
  IUIText* combo = gate->GetComboText();
  gate->SetCombo(3);
  EXPECT_TRUE(combo->IsVisible());
  EXPECT_EQ(combo->GetShownText(), L"X3");
  // Half a second moves the combo text off its "Appear" frame; without it the check after the fall
  // to 1 could pass or fail on what the rise to 3 left behind.
  Frames(30);
  gate->SetCombo(1);
  EXPECT_FALSE(combo->IsVisible());
  EXPECT_FALSE(AtFrame(combo, "Appear")) << "a fall does not appear";
  gate->SetCombo(2);
  EXPECT_TRUE(combo->IsVisible());
  EXPECT_EQ(combo->GetShownText(), L"X2");
  EXPECT_TRUE(AtFrame(combo, "Appear"));
  // The multiplier stands right of the score at half its height.
  gate->CurrentScore() = 12345;
  gate->UpdateScoreText();
  float width = 0.0f, height = 0.0f;
  gate->GetScoreText()->GetTextExtentReal(width, height);
  ASSERT_GT(width, 0.0f);
  EXPECT_FLOAT_EQ(combo->GetX(), gate->GetScoreText()->GetX() + width);
  EXPECT_FLOAT_EQ(combo->GetY(), gate->GetScoreText()->GetY() + height * 0.5f);
  EXPECT_EQ(gate->GetScoreText()->GetShownText(), L"12345");
}

TEST_F(HUDChallengeWidgetsGameTest, ACommitDuringAFlyUpKeepsItsTextButClearsTheCombo) {
  ASSERT_TRUE(BootToRace());
  HUDKelvoGCCurrentScore* gate = hud->GetGCCurrentScore();
  gate->Show();
  gate->CurrentScore() = 7;
  gate->SetCombo(3);
  gate->CommitScore();
  // The fly-up shows the plain score of 7, not 7 times the combo of 3.
  EXPECT_EQ(gate->GetUpdateText()->GetShownText(), L"7");
  EXPECT_TRUE(gate->IsUpdating());
  EXPECT_TRUE(AtFrame(gate->GetUpdateText(), "Update"));
  Frames(5);
  gate->CurrentScore() = 4;
  gate->SetCombo(2);
  gate->SetBlinking(true);
  // A commit during a fly-up still resets the score, the combo and the blinking; only the flying
  // text is left as it was, so the 4 is never shown there.
  gate->CommitScore();
  EXPECT_EQ(gate->GetUpdateText()->GetShownText(), L"7") << "the fly-up under way keeps its score";
  EXPECT_EQ(gate->GetCurrentScore(), 0);
  EXPECT_EQ(gate->GetCombo(), 0);
  EXPECT_FALSE(gate->IsBlinking());
  EXPECT_FALSE(gate->GetComboText()->IsVisible());
  // The fly-up ends at its "Stop" frame; the refresh notices.
  for (int i = 0; i < 120 && gate->IsUpdating(); ++i) {
    // The order is frame, then refresh: the frame moves the animation on, and UpdateBlink sees
    // that it has reached its end and clears the updating state. The limit of 120 frames keeps a
    // fly-up that never ends from hanging the test.
    Frames(1);
    gate->UpdateBlink(0.0f);
  }
  EXPECT_FALSE(gate->IsUpdating());
  gate->CommitScore();
  EXPECT_EQ(gate->GetUpdateText()->GetShownText(), L"0") << "a new fly-up once the last one ended";
}

// The opacity falls from 1 to 0 over the first half second and climbs back over the second: 0.25 s
// gives 0.5, 0.5 s gives 0, 0.75 s gives 0.5 and 1.0 s gives 1 again.
TEST_F(HUDChallengeWidgetsGameTest, TheBlinkRunsATriangleOfOpacityEachSecond) {
  ASSERT_TRUE(Boot());
  HUDKelvoGCCurrentScore* gate = hud->GetGCCurrentScore();
  gate->SetBlinking(true);
  const float now = static_cast<float>(mode->GetTime());
  for (const auto& [since, opacity] : {std::pair{0.25f, 0.5f}, std::pair{0.5f, 0.0f}, std::pair{1.0f, 1.0f},
                                       std::pair{0.75f, 0.5f}}) {
    // Moving the start back sets the blink's age without running frames, so the mode's time stands
    // still. The tolerance leaves room for the rounding of that time to float.
    gate->SetBlinkStart(now - since);
    gate->UpdateBlink(0.0f);
    EXPECT_NEAR(gate->GetScoreText()->GetOpacity(), opacity, 0.011f) << since;
    EXPECT_NEAR(gate->GetComboText()->GetOpacity(), opacity, 0.011f) << since;
  }
  gate->SetBlinking(false);
  // The last blink left the opacity near 0.5, so a value of exactly 1 shows that it was restored.
  gate->UpdateBlink(0.0f);
  EXPECT_EQ(gate->GetScoreText()->GetOpacity(), 1.0f);
}

TEST_F(HUDChallengeWidgetsGameTest, TheWindowBarAppearsOnceAndThenOnlyShrinks) {
  ASSERT_TRUE(BootToRace());
  HUDKelvoGCCurrentScore* gate = hud->GetGCCurrentScore();
  gate->Show();
  IUIElement* group = gate->GetProgressMask()->GetParent();
  IUIElement* bar = group->FindElement("ID_PROGRESS", false);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(AtFrame(group, "DisappearEnd"));
  // A negative progress means no bar. With none on screen the group must stay at "DisappearEnd"
  // and not play its disappearance again.
  gate->SetWindowProgress(-1.0f);
  EXPECT_TRUE(AtFrame(group, "DisappearEnd")) << "no bar to take away";
  gate->SetWindowProgress(0.5f);
  EXPECT_TRUE(AtFrame(group, "Appear"));
  // The mask's width is the progress as a share of the full bar's width.
  EXPECT_FLOAT_EQ(gate->GetProgressMask()->GetSizeX(), 0.5f * bar->GetSizeX());
  // These frames take the group past "Appear", so a second appearance would show as a jump in its
  // animation time.
  Frames(20);
  const double shown = group->GetAnimationTime();
  EXPECT_FALSE(AtFrame(group, "Appear"));
  gate->SetWindowProgress(0.4f);
  EXPECT_EQ(group->GetAnimationTime(), shown) << "no second appearance";
  EXPECT_FLOAT_EQ(gate->GetProgressMask()->GetSizeX(), 0.4f * bar->GetSizeX());
  gate->SetWindowProgress(-1.0f);
  EXPECT_TRUE(AtFrame(group, "Disappear"));
  EXPECT_FLOAT_EQ(gate->GetProgress(), -1.0f);
}

}  // namespace
}  // namespace hud_challenge_widgets_test
