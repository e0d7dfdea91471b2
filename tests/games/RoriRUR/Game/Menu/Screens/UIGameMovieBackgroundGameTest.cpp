// The level's movie overlay on the booted Oval: its letterbox belts during
// the intro film, the belts' speed and closing, the subtitle box the module
// fills by speaker and the caption on the upper belt.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Menu/Screens/UIGameMovieBackground.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/game_requests.h"
#include "platform/filesystem/crash_log.h"
#include "tests/support/IntroFilm.h"
#include "tests/ui/Widgets/WidgetGameFixture.h"
#include "ui/Widgets/Text/UIInfoWindow.h"

namespace widget_test {
namespace {

class UIGameMovieBackgroundGameTest : public WidgetGameFixture {
 protected:
  // Null until a level module is up. The cast takes the race game's class as well as the
  // framework's, so tests with either layout can use it.
  UIGameMovieBackground* Background() const {
    return Module() ? dynamic_cast<UIGameMovieBackground*>(Module()->GetMovieBackground()) : nullptr;
  }
  // The bundled overlay under the framework's own class, whose subtitle box
  // stacks its lines by id (the race game's class shows one line).
  void UseFrameworkClass() {
    std::string layout = BundledDataText("Data/menu/scr/MovieBackground.xui");
    const std::string own = "screen(\"UIGameMovieBackgroundQX\")";
    const size_t at = layout.find(own);
    ASSERT_NE(at, std::string::npos);
    layout.replace(at, own.size(), "screen(\"UIGameMovieBackground\")");
    // Has to be added before Boot, as both callers do, so that the level loads its overlay from
    // the changed layout.
    ownDataFiles.emplace_back("Data/menu/scr/MovieBackground.xui", layout);
  }
};

TEST_F(UIGameMovieBackgroundGameTest, TheIntroFilmPlaysBetweenBeltsThatGoWithIt) {
  CopyBundledData();
  BootOval(1, 1);
  UIGameMovieBackground* background = Background();
  ASSERT_NE(background, nullptr);
  const int film = test_support::FindIntroFilmId();
  // An id of 0 means that no intro film was found, and waiting for it below would be pointless.
  ASSERT_NE(film, 0);
  bool seen = false;
  // Film and belts must be seen in the same frame. The film starts some frames after the boot, so
  // the loop gives it up to 600 frames and stops at the first match.
  for (int i = 0; i < 600 && !seen; ++i) {
    Frames(1);
    seen = test_support::IntroFilmById(film)->IsPlaying() && background->AreBeltsVisible();
  }
  ASSERT_TRUE(seen);
  // 0.11 of 720 px, in place at once.
  EXPECT_TRUE(background->IsVisible());
  // 0.11 * 720 is 79.2, cut to 79 whole pixels; the lower belt therefore starts at 720 - 79 = 641.
  EXPECT_EQ(background->GetBeltHeight(), 79);
  EXPECT_FLOAT_EQ(background->GetBeltUp()->GetScreenY(), 0.0f);
  EXPECT_FLOAT_EQ(background->GetBeltDown()->GetScreenY(), 641.0f);
  EXPECT_FLOAT_EQ(background->GetBeltUp()->GetHeight(), 79.0f);
  EXPECT_TRUE(Module()->IsMovieBackgroundShown());

  // With the film over, the belts, the overlay and the module's own record of showing it must all
  // be gone, not just the belts.
  RunThroughIntroFilm();
  Frames(1);
  EXPECT_FALSE(background->AreBeltsVisible());
  EXPECT_FALSE(background->IsVisible());
  EXPECT_FALSE(Module()->IsMovieBackgroundShown());
}

TEST_F(UIGameMovieBackgroundGameTest, BeltsSlideInOverTheirMoveTimeAndTellTheLevelOnceClosed) {
  struct Case {
    int width, height, belt;
  };
  // The belt follows the height alone: 600 * 0.11 = 66, and 720 * 0.11 = 79.2, cut to 79.
  for (const Case& c : {Case{800, 600, 66}, Case{1280, 720, 79}}) {
    SCOPED_TRACE(c.height);
    engine::SetScreenSizeDirect(c.width, c.height);
    ASSERT_NE(Boot(""), nullptr);
    UIGameMovieBackground* background = Background();
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->IsVisible());
    // The intro film left its own border on a display that is not wide;
    // the belts' own height is the overlay's layout.
    background->UpdateLayout();
    background->ShowBelts(true, false);
    EXPECT_TRUE(background->IsVisible());
    EXPECT_EQ(background->GetBeltHeight(), c.belt);
    // The speed comes from the uncut height over a move time of 0.4 s: 66 / 0.4 = 165 px a second
    // at 600 lines, and 79.2 / 0.4 = 198 at 720.
    EXPECT_FLOAT_EQ(background->GetBeltSpeed(), static_cast<float>(c.height) * 0.11f / 0.4f);
    // The upper belt starts just outside the screen, its lower edge on the top border.
    EXPECT_FLOAT_EQ(background->GetBeltUp()->GetScreenY(), static_cast<float>(-c.belt));
    Frames(12);  // 0.2 s: half-way
    EXPECT_NEAR(background->m_fBeltPos, static_cast<float>(c.height) * 0.11f * 0.5f, 2.0f);
    // 27 frames make 0.45 s, longer than the 0.4 s move, so the position must stop exactly at the
    // belt's height and not run past it.
    Frames(15);
    EXPECT_FLOAT_EQ(background->m_fBeltPos, static_cast<float>(c.belt));
    EXPECT_FLOAT_EQ(background->GetBeltUp()->GetScreenY(), 0.0f);
    EXPECT_FLOAT_EQ(background->GetBeltDown()->GetScreenY(), static_cast<float>(c.height - c.belt));

    // Closing slides them out again; closed, the level hears it and the
    // overlay goes.
    Module()->ShowMovieBackground(0.0f);
    EXPECT_TRUE(Module()->IsMovieBackgroundShown());
    // Puts the belts fully in place, so that closing has their whole height to travel and is still
    // under way after 12 frames.
    background->SetBelts(true, true, static_cast<float>(c.belt));
    background->ShowBelts(false, false);
    Frames(12);
    EXPECT_TRUE(background->AreBeltsVisible());
    // The level must not hear of the end while the belts are still moving; it is told only when
    // they have arrived.
    EXPECT_TRUE(Module()->IsMovieBackgroundShown());
    Frames(15);
    EXPECT_FLOAT_EQ(background->m_fBeltPos, background->m_fBeltTarget);
    EXPECT_FALSE(background->AreBeltsVisible());
    EXPECT_FALSE(background->IsVisible());
    EXPECT_FALSE(Module()->IsMovieBackgroundShown());
    // Each size needs a boot of its own, so the fixture is taken down and set up by hand. The
    // closing SetUp matters after the last size too, because gtest runs its own TearDown once the
    // test body ends.
    TearDown();
    SetUp();
  }
}

TEST_F(UIGameMovieBackgroundGameTest, SubtitlesStackByIdAndTheBoxGoesWithTheLast) {
  UseFrameworkClass();
  ASSERT_NE(Boot(""), nullptr);
  UIGameMovieBackground* background = Background();
  ASSERT_NE(background, nullptr);
  fs::crashlog::Capture log;
  background->ShowSubtitles("first", 1);
  background->ShowSubtitles("second", 2);
  // A line that is added gets its break in front, so there is none at the end. When the text is
  // built anew after a replacement or a removal, each line carries its break behind it, hence the
  // trailing one in the checks below.
  EXPECT_EQ(background->GetSubtitleText(), "first\nsecond");
  EXPECT_TRUE(background->AreSubtitlesVisible());
  EXPECT_TRUE(background->IsVisible());
  EXPECT_EQ(std::string(background->GetSubtitleTextElement()->GetText()), "first\nsecond");
  EXPECT_TRUE(log.text().empty());

  // The same id again replaces its text in place and says so.
  background->ShowSubtitles("again", 1);
  EXPECT_EQ(background->GetSubtitleText(), "again\nsecond\n");
  EXPECT_EQ(background->GetSubtitles().size(), 2u);
  // The message is matched letter for letter, its spelling included, so it has to stay exactly as
  // the overlay writes it.
  EXPECT_NE(log.text().find("WARNING: [UIGameMovieBackground::ShowSubtitles] subttile again with id 1 alredy on the "
                            "list with different text! (first)"),
            std::string::npos);
  // Cleared so that the search below cannot find the warning of the call before.
  log.clear();
  background->ShowSubtitles("again", 1);
  EXPECT_NE(log.text().find("with id 1 alredy on the list with the same text!"), std::string::npos);
  EXPECT_EQ(background->GetSubtitles().size(), 2u);

  log.clear();
  background->HideSubtitles(1);
  EXPECT_EQ(background->GetSubtitleText(), "second\n");
  EXPECT_TRUE(background->AreSubtitlesVisible());
  // An id of -2 passes without a message, though no subtitle has it; 7, just as absent, is
  // reported as an error.
  background->HideSubtitles(-2);
  EXPECT_TRUE(log.text().empty());
  background->HideSubtitles(7);
  EXPECT_NE(log.text().find("ERROR: [UIGameMovieBackground::HideSubtitles] subtitle id 7 not found in currently "
                            "displyed subtitles! have you tried to hide it more than twice?"),
            std::string::npos);
  // With the last line gone the text is empty, without a leftover break, and since nothing else is
  // showing the overlay hides as well.
  background->HideSubtitles(2);
  EXPECT_EQ(background->GetSubtitleText(), "");
  EXPECT_FALSE(background->AreSubtitlesVisible());
  EXPECT_FALSE(background->IsVisible());
}

TEST_F(UIGameMovieBackgroundGameTest, TheModulesTextLinesAndCaptionReachTheOverlay) {
  UseFrameworkClass();
  ASSERT_NE(Boot(""), nullptr);
  UIGameMovieBackground* background = Background();
  ASSERT_NE(background, nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  // Set here so that the test does not depend on the subtitle setting the game starts with.
  g_pSettings->m_Subtitles = 1;
  Module()->ShowTextLine("A line of the level");
  EXPECT_EQ(background->GetSubtitleText(), "A line of the level");
  EXPECT_TRUE(background->AreSubtitlesVisible());
  // The level counts the overlay as busy just as long as the line is up.
  EXPECT_TRUE(Single()->IsMovieBackgroundBusy());
  Module()->HideTextLine();
  EXPECT_FALSE(background->AreSubtitlesVisible());
  EXPECT_FALSE(Single()->IsMovieBackgroundBusy());

  Module()->ShowMovieText(true, "&Caption&");
  EXPECT_TRUE(background->GetBeltText()->IsVisible());
  EXPECT_EQ(std::string(background->GetBeltText()->GetText()), "&Caption&");
  EXPECT_TRUE(background->IsVisible());
  // The caption is the only thing on the overlay here, so the overlay goes with it.
  Module()->ShowMovieText(false, "&Caption&");
  EXPECT_FALSE(background->GetBeltText()->IsVisible());
  EXPECT_FALSE(background->IsVisible());
}

TEST_F(UIGameMovieBackgroundGameTest, TheInfoTextShowsAnimatedAndTheFadeCoversTheScreen) {
  ASSERT_NE(Boot(""), nullptr);
  UIGameMovieBackground* background = Background();
  ASSERT_NE(background, nullptr);
  UIInfoWindow* window = background->GetInfoWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsVisible());
  background->SetInfoText("Two\nlines", true);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_TRUE(background->IsVisible());
  Frames(30);
  EXPECT_NEAR(window->GetOpacity(), 1.0f, 1e-6f);
  // An empty text starts the window's exit animation; the window hides only when that has run,
  // which the 30 frames leave room for.
  background->SetInfoText("", false);
  Frames(30);
  // Its exit over, the window goes and the overlay with it.
  EXPECT_FALSE(window->IsVisible());
  EXPECT_FALSE(background->IsVisible());

  background->FadeIn(0.5f, false);
  EXPECT_TRUE(background->IsFadeVisible());
  Frames(15);
  // Turns the fade round half-way, after 15 of its 30 frames. The way out takes at most 0.5 s, so
  // 40 frames are enough, and the overlay must not stay behind.
  background->FadeOut(0.5f, true);
  Frames(40);
  EXPECT_FALSE(background->IsFadeVisible());
  EXPECT_FALSE(background->IsVisible());
}

}  // namespace
}  // namespace widget_test
