// The race game's movie overlay on the booted Oval: the conversation's
// choices beside the subtitle, four at most, each with its glyph; a lone
// line over a strip sized to its text with its bottom at the margin; the
// margins scaled to the display.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/media/game_requests.h"
#include "race/Menus/FrontEnd/UIGameMovieBackgroundQX.h"
#include "scripting/LevelScript/Dialogs/DialogConversation.h"
#include "tests/ui/Widgets/WidgetGameFixture.h"

namespace movie_background_qx_test {
namespace {

class UIGameMovieBackgroundQXGameTest : public widget_test::WidgetGameFixture {
 protected:
  // The shared list holds bare pointers to the options this fixture owns. It is emptied here,
  // before the fixture and its options are destroyed, so no later test finds dead entries.
  void TearDown() override {
    DialogChoice::s_CurrentOptions.clear();
    widget_test::WidgetGameFixture::TearDown();
  }
  // Gives nullptr when no module runs or when the layout built another class, so the tests assert
  // on it first.
  UIGameMovieBackgroundQX* Background() const {
    return Module() ? dynamic_cast<UIGameMovieBackgroundQX*>(Module()->GetMovieBackground()) : nullptr;
  }
  // The conversation's choices as a level script's choice leaves them.
  void OfferChoices(int count) {
    // The options are numbered from 0 in their texts. The shared list gets the bare pointer, which
    // stays valid when options_ grows, because the vector then moves the unique_ptr and not the
    // option behind it.
    for (int i = 0; i < count; ++i) {
      options_.push_back(std::make_unique<dlg_Option>());
      options_.back()->sText = ("choice " + std::to_string(i)).c_str();
      DialogChoice::s_CurrentOptions.push_back(options_.back().get());
    }
  }

 private:
  // Owns the options for the length of the test; the shared list merely points at them.
  std::vector<std::unique_ptr<dlg_Option>> options_;
};

// Offers more choices than the overlay has places for, then checks the four that show and that
// hiding clears them again. The choices are offered before ShowSubtitles, which fills the rows
// from the shared list.
TEST_F(UIGameMovieBackgroundQXGameTest, SixChoicesShowTheFirstFourWithTheirGlyphsAndHidingHidesThem) {
  ASSERT_NE(Boot(""), nullptr);
  UIGameMovieBackgroundQX* background = Background();
  ASSERT_NE(background, nullptr) << "the bundled layout names the race's class";
  OfferChoices(6);
  background->ShowSubtitles("&Who goes first?&", 3);
  const char* glyphs[] = {"&[X]&", "&[Y]&", "&[B]&", "&[A]&"};
  for (int i = 0; i < UIGameMovieBackgroundQX::kChoiceCount; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(background->GetOptionText(i), nullptr);
    EXPECT_TRUE(background->GetOptionText(i)->IsVisible());
    // The glyph stands directly before the text, so the first row reads "&[X]&choice 0" and the
    // fourth "&[A]&choice 3". The button element beside it holds the glyph alone.
    EXPECT_EQ(std::string(background->GetOptionText(i)->GetText()), std::string(glyphs[i]) + "choice " + std::to_string(i));
    EXPECT_STREQ(background->GetOptionText(i)->GetFont(), "Tahoma 14");
    EXPECT_EQ(std::string(background->GetOptionButton(i)->GetText()), glyphs[i]);
    EXPECT_STREQ(background->GetOptionButton(i)->GetFont(), "Good Times 12");
  }
  // With choices on offer the subtitle's own background shows and the strip of a lone line stays
  // hidden.
  EXPECT_TRUE(background->GetSubtitleBackground()->IsVisible());
  EXPECT_FALSE(background->GetLineBackground()->IsVisible());
  EXPECT_TRUE(background->AreSubtitlesVisible());
  EXPECT_TRUE(background->IsVisible());

  background->HideSubtitles(3);
  for (int i = 0; i < UIGameMovieBackgroundQX::kChoiceCount; ++i) {
    EXPECT_FALSE(background->GetOptionText(i)->IsVisible()) << i;
    EXPECT_FALSE(background->GetOptionButton(i)->IsVisible()) << i;
  }
  // Hiding empties the list but does not own the options, which live on in options_.
  EXPECT_TRUE(DialogChoice::s_CurrentOptions.empty()) << "the shared list is emptied";
  EXPECT_FALSE(background->AreSubtitlesVisible());
  EXPECT_FALSE(background->IsVisible());
}

TEST_F(UIGameMovieBackgroundQXGameTest, ALoneLineOfSeveralLinesKeepsInsideItsWidthAndItsStripGrowsUpFromTheBottomMargin) {
  engine::SetScreenSizeDirect(1600, 1200);
  ASSERT_NE(Boot(""), nullptr);
  // The size is set again after the boot, and UpdateLayout then works out the margins from 1600 by
  // 1200 whatever size the boot left.
  engine::SetScreenSizeDirect(1600, 1200);
  UIGameMovieBackgroundQX* background = Background();
  ASSERT_NE(background, nullptr);
  background->UpdateLayout();
  EXPECT_EQ(background->GetVerticalGap(), 20);
  EXPECT_EQ(background->GetBottomMargin(), 90);
  EXPECT_EQ(background->GetInnerSideMargin(), 40);
  EXPECT_EQ(background->GetOuterSideMargin(), 80);

  IUIText* line = background->GetSubtitleTextElement();
  IUIImage* strip = background->GetLineBackground();
  ASSERT_NE(strip, nullptr);
  background->ShowSubtitles("A short line.", 1);
  // The height is read before the next call, because both subtitles use the same strip.
  const float shortHeight = strip->GetSizeY();
  background->ShowSubtitles("A subtitle\nof three\nlines.", 1);
  EXPECT_TRUE(strip->IsVisible());
  // Each side takes the outer margin of 80 and the inner one of 40, so 120 twice leaves 1360 for
  // the text.
  EXPECT_FLOAT_EQ(line->GetSizeX(), 1600.0f - 2.0f * 120.0f) << "the text keeps inside the margins";
  EXPECT_GT(strip->GetSizeY(), shortHeight) << "the strip grows with the text";
  // The 40 is the vertical gap of 20 above the text and again below it.
  EXPECT_FLOAT_EQ(strip->GetSizeY(), line->GetSizeY() + 40.0f);
  // The bottom edge lies at 1110 whatever the height, so a taller text moves the top of the strip
  // up.
  EXPECT_FLOAT_EQ(strip->GetPos().y + strip->GetSizeY(), 1200.0f - 90.0f) << "its bottom stays at the margin";
  EXPECT_FLOAT_EQ(strip->GetPos().x, 80.0f);
  EXPECT_FLOAT_EQ(line->GetPos().x, 120.0f);
  EXPECT_FLOAT_EQ(line->GetPos().y, strip->GetPos().y + 20.0f);
}

}  // namespace
}  // namespace movie_background_qx_test
