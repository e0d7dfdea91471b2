// The race menus' small widgets on the booted game: the info strip's
// animated change of line, the statistic presenter's steps and the hint
// button's pad glyph, built from a layout on the race module's fade screen.

#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/Game/KelvoGame.h"
#include "tests/ui/Widgets/WidgetGameFixture.h"
#include "ui/Widgets/Race/KelvoInfoStrip.h"
#include "ui/Widgets/Race/KelvoNaviHintButton.h"
#include "ui/Widgets/Race/StatisticPresenter.h"

namespace widget_test {
namespace {

// The group hides the line over 10 units; the text scrolls after it.
const char* const kStrip =
    "element(\"KelvoInfoStrip\", \"Strip\") {\n size(600.0, 40.0)\n"
    " element(\"IUIGroup\", \"ID_INFO_TEXT_GROUP\") {\n  size(600.0, 40.0)\n"
    "  frame(\"Idle\", 0.0)\n  frame(\"InfoHide\", 10.0)\n  stopframe(\"EndInfoHide\", 20.0)\n"
    "  element(\"IUIText\", \"ID_INFO_TEXT\") {\n   size(600.0, 40.0)\n   frame(\"InfoScroll\", 0.0)\n"
    "   stopframe(\"EndInfoScroll\", 30.0)\n  }\n }\n}\n";
// The same strip without a hide: the line changes at once.
const char* const kPlainStrip =
    "element(\"KelvoInfoStrip\", \"Strip\") {\n size(600.0, 40.0)\n"
    " element(\"IUIGroup\", \"ID_INFO_TEXT_GROUP\") {\n  size(600.0, 40.0)\n"
    "  element(\"IUIText\", \"ID_INFO_TEXT\") { size(600.0, 40.0) }\n }\n}\n";
// A hint pressed by the pad's D-pad down, with its label, blank and glyph texts.
const char* const kHint =
    "element(\"KelvoNaviHintButton\", \"Hint\") {\n size(160.0, 32.0)\n prop(\"PressKey\", \"3851\")\n"
    " element(\"IUIText\", \"Label\") { size(120.0, 32.0) text(\"Down\") }\n"
    " element(\"IUIText\", \"Extra\") { size(0.0, 32.0) text(\"x\") }\n"
    " element(\"IUIText\", \"Glyph\") { size(40.0, 32.0) }\n}\n"
    "element(\"StatisticPresenter\", \"Stats\") { size(300.0, 32.0) }\n";

class RaceWidgetsGameTest : public WidgetGameFixture {
 protected:
  void TearDown() override {
    g_DeveloperOptions.ForceGamepadInput = false;
    WidgetGameFixture::TearDown();
  }
  static void SetPadPreset(int preset) {
    ASSERT_NE(g_pSettings, nullptr);
    ASSERT_NE(g_pSettings->GetInputSettings(), nullptr);
    g_pSettings->GetInputSettings()->m_PadPreset = preset;
  }
  static std::string Text(IUIElementControl* control, int presenter) {
    IUIText* text = control->FindTextPresenter(presenter, true);
    return text ? std::string(text->GetShownText().begin(), text->GetShownText().end()) : "<none>";
  }
};

TEST_F(RaceWidgetsGameTest, TheStripHidesTheOldLineOnceAndShowsTheNewOneAtTheEndOfTheHide) {
  ASSERT_NE(Boot(kStrip), nullptr);
  auto* strip = dynamic_cast<KelvoInfoStrip*>(ui->Find("Fade/Strip"));
  ASSERT_NE(strip, nullptr);
  IUIText* text = strip->GetInfoText();
  ASSERT_NE(text, nullptr);
  auto* group = dynamic_cast<IUIElementTimeLine*>(ui->Find("Fade/Strip/ID_INFO_TEXT_GROUP"));
  ASSERT_NE(group, nullptr);

  strip->SetInfoText(L"First line", false);
  EXPECT_EQ(text->GetShownText(), L"") << "the line waits for the hide";
  EXPECT_DOUBLE_EQ(group->GetAnimationTime(), 10.0);
  Frames(4);
  // The same line again while the hide runs starts no second hide.
  strip->SetInfoText(L"First line", false);
  EXPECT_DOUBLE_EQ(group->GetAnimationTime(), 14.0);
  Frames(10);
  EXPECT_EQ(text->GetShownText(), L"First line");
  EXPECT_LT(group->GetAnimationTime(), 10.0) << "back to Idle, before the next hide";
  EXPECT_TRUE(text->IsAnimationPlaying()) << "the new line scrolls";

  // An immediate change skips the hide; the waiting line stays as it was.
  strip->SetInfoText(L"Now", true);
  EXPECT_EQ(text->GetShownText(), L"Now");
  EXPECT_EQ(strip->GetPendingText(), L"First line");
  EXPECT_FALSE(text->IsItalic());
}

TEST_F(RaceWidgetsGameTest, AStripWithoutAHideChangesItsLineAtOnce) {
  ASSERT_NE(Boot(kPlainStrip), nullptr);
  auto* strip = dynamic_cast<KelvoInfoStrip*>(ui->Find("Fade/Strip"));
  ASSERT_NE(strip, nullptr);
  strip->SetInfoKey("&X_NaviHint_Back&", false);
  EXPECT_EQ(strip->GetInfoText()->GetShownText(), L"Back");
}

TEST_F(RaceWidgetsGameTest, AHintShowsItsPadGlyphInPadModeAndOnlyItsLabelWithTheKeyboard) {
  ASSERT_NE(Boot(kHint), nullptr);
  auto* hint = Widget<KelvoNaviHintButton>("Hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->HasNavigationIcon());
  struct SCase {
    int preset;
    bool forced;
    const char* glyph;
  };
  // Presets 0 and 7 are the keyboard's; forcing the pad shows glyphs anyway.
  for (const SCase& c : {SCase{1, false, "&[DpadDown]&"}, SCase{0, false, ""}, SCase{7, false, ""},
                         SCase{0, true, "&[DpadDown]&"}}) {
    SetPadPreset(c.preset);
    g_DeveloperOptions.ForceGamepadInput = c.forced;
    hint->UpdateGlyph();
    EXPECT_EQ(Text(hint, 2), c.glyph) << c.preset << " forced " << c.forced;
    EXPECT_EQ(Text(hint, 1), "");
    EXPECT_EQ(Text(hint, 0), "Down") << "the label stays";
  }
}

TEST_F(RaceWidgetsGameTest, TheGlyphTableTakesTheFirstKeyThatPressesTheButtonOrTheModesPair) {
  ASSERT_NE(Boot(kHint), nullptr);
  auto* hint = Widget<KelvoNaviHintButton>("Hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(std::string(KelvoNaviHintButton::FindGlyph(0, *hint)), "&[DpadDown]&");
  // The table's order decides between two keys that press the button.
  hint->AddPressKey(3841);
  EXPECT_EQ(std::string(KelvoNaviHintButton::FindGlyph(0, *hint)), "&[B]&");
  EXPECT_EQ(std::string(KelvoNaviHintButton::FindGlyph(1, *hint)), "&[LT]& &[RT]&");
  EXPECT_EQ(std::string(KelvoNaviHintButton::FindGlyph(2, *hint)), "&[LB]& &[RB]&");
  EXPECT_EQ(std::string(KelvoNaviHintButton::FindGlyph(3, *hint)), "");
  EXPECT_TRUE(hint->IsPressKey(3851));
  EXPECT_TRUE(hint->IsPressKey(3841));
  EXPECT_FALSE(hint->IsPressKey(3857));
  EXPECT_FALSE(hint->IsPressKey(3840)) << "the named pad keys replace the accept button";
  EXPECT_TRUE(hint->IsPressKey(28)) << "Enter still presses it";
  EXPECT_FALSE(hint->SetObjectProperty("PressKey", "down")) << "a key that is no number is refused";
}

TEST_F(RaceWidgetsGameTest, ThePresenterStepsThroughTheNamedStatisticsEveryTwoSeconds) {
  ASSERT_NE(Boot(kHint), nullptr);
  auto* stats = Widget<StatisticPresenter>("Stats");
  ASSERT_NE(stats, nullptr);
  ASSERT_NE(g_KelvoManagers.statisticsManager, nullptr);
  // The first statistic came at once.
  const int first = stats->GetStatisticIndex();
  EXPECT_GE(first, 1);
  const std::string shown = stats->GetText();
  EXPECT_FALSE(shown.empty());
  stats->ShowNextStatistic();
  EXPECT_NE(stats->GetStatisticIndex(), first);
  // Stepping 29 times goes once round the table (indices 1..28, then 0).
  int wraps = 0;
  for (int i = 0; i < 29; ++i) {
    const int before = stats->GetStatisticIndex();
    stats->ShowNextStatistic();
    if (stats->GetStatisticIndex() < before) ++wraps;
    EXPECT_LE(stats->GetStatisticIndex(), StatisticPresenter::kLastIndex);
  }
  EXPECT_EQ(wraps, 1);
  // The frame's own step: from one change to the next two seconds pass.
  const int at = stats->GetStatisticIndex();
  for (int i = 0; i < 200 && stats->GetStatisticIndex() == at; ++i) Frames(1);
  const int changed = stats->GetStatisticIndex();
  ASSERT_NE(changed, at) << "the presenter steps by itself";
  Frames(100);
  EXPECT_EQ(stats->GetStatisticIndex(), changed);
  Frames(30);
  EXPECT_NE(stats->GetStatisticIndex(), changed);
}

}  // namespace
}  // namespace widget_test
