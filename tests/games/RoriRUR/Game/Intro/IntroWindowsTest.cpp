/*
 * Drives the intro's movie window and text window directly, without playing the intro itself. The
 * movie tests cover the still picture shown until the film's first frame and the callback at its
 * end; the text tests follow a text through delay, hold, fade and callback. Callbacks are made
 * visible by letting them open the module's inputs, so AreInputsEnabled tells whether one has run.
 * Time passes in frames of 1/60 s, and the checks sit just before and just after each expected
 * change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "IntroTestFixture.h"

namespace intro_test {
namespace {

class IntroWindowsTest : public IntroTest {
 protected:
  // The base class must run first, as it resets the engine. The screen size follows before the
  // module is made, because the windows are laid out on creation.
  void SetUp() override {
    IntroTest::SetUp();
    engine::SetScreenSizeDirect(1280, 720);
    module = MakeModule();
    movie = module->GetMovieWindow();
    text = module->GetTextWindow();
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(text, nullptr);
  }
  // The engine steps 1/60 s a frame.
  static void RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds * 60.0))); }
  // Frames with the film's owner updating it, as the intro module does.
  void RunFilmSeconds(double seconds) {
    // Rounding keeps a product that lands slightly below a whole number from losing a frame: 0.4 s
    // gives 24 engine frames, each followed by one film update.
    for (long frame = std::lround(seconds * 60.0); frame > 0; --frame) {
      RunFrames(1);
      movie->UpdateMovie();
    }
  }
  // A callback whose effect the test can read: the module's inputs open.
  CRTTIVoidFunctor InputsOn() const { return CRTTIVoidFunctor(module, &g_IntroEnableInputsMethod); }

  // These point into objects owned by the engine; they are found anew for each test and not
  // deleted here.
  IntroModule* module = nullptr;
  IntroMovieWindow* movie = nullptr;
  IntroTextWindow* text = nullptr;
};

// A film as passed to the window, the picture placed beside it and the still name expected. The
// strings must not be null, as stillFile is read to see whether it is empty.
struct StillCase {
  const char* film;
  const char* stillFile;  // written beside the film; empty for none
  const char* stillName;
};

TEST_F(IntroWindowsTest, TheStillTakesTheFilmsNameUpToItsLastDotWhenItsPictureExists) {
  const StillCase cases[] = {
      {"intro.avi", "intro.dds", "intro"},
      {"Data/Menu/Movies/attract.wmv", "Data/Menu/Movies/attract.dds", "Data/Menu/Movies/attract"},
      {"films.old/intro", "films.old/intro.dds", "films.old/intro"},  // no dot in the file's own name
      {"films/credits.v2.avi", "films/credits.v2.dds", "films/credits.v2"},
      {"films.old\\outro", "films.old/outro.dds", "films.old\\outro"},
      {"lonely.avi", "", ""},  // no picture: nothing to show
  };
  // Only a dot after the last separator counts as the start of an ending. Cutting at any last dot
  // would turn films.old/intro into films, while credits.v2.avi must lose just its .avi.
  for (const StillCase& c : cases) {
    std::string file = c.film;
    // Only the file on disk gets forward slashes. The window is given the film's name as written,
    // and its still name keeps the backslash.
    std::replace(file.begin(), file.end(), '\\', '/');
    WriteFile(file, "movie");
    if (*c.stillFile) WriteFile(c.stillFile, "dds");
    EXPECT_TRUE(movie->PlayMovie(c.film, CRTTIVoidFunctor(), false, false, false)) << c.film;
    EXPECT_EQ(movie->GetStillName(), qrv::string(c.stillName)) << c.film;
    // Stopping drops the still, so a name left by one case cannot satisfy the next.
    movie->StopAVI();
  }
}

TEST_F(IntroWindowsTest, TheStillShowsUntilTheFilmsFirstFrameAndIsThenLetGo) {
  WriteFile("intro.avi", "movie");
  WriteFile("intro.dds", "dds");
  // The count is taken before the film starts and later compared as a difference, so files that
  // are open anyway do not matter.
  const int filesBefore = engine::Tools().GetOpenFileCount();
  ASSERT_TRUE(movie->PlayMovie("intro.avi", CRTTIVoidFunctor(), false, false, false));
  // After one frame the film has no picture of its own yet, so the still is loaded and stands in
  // for it.
  RunFrames(1);
  EXPECT_FALSE(movie->IsAviReady());
  EXPECT_STREQ(movie->GetTexture(), "intro");
  EXPECT_NE(movie->GetStillTexture(), 0);
  EXPECT_TRUE(module->IsUITextureLoaded("intro"));
  EXPECT_EQ(engine::Tools().GetOpenFileCount(), filesBefore + 1);
  EXPECT_NE(movie->GetDebugStateText().find("still intro"), std::string::npos) << movie->GetDebugStateText();

  // Twelve more frames bring the film's first picture. The still must then be gone completely:
  // name, texture and the one extra open file.
  RunSeconds(0.2);
  EXPECT_TRUE(movie->IsAviReady());
  EXPECT_STREQ(movie->GetTexture(), "");
  EXPECT_EQ(movie->GetStillTexture(), 0);
  EXPECT_TRUE(movie->GetStillName().empty());
  EXPECT_FALSE(module->IsUITextureLoaded("intro"));
  EXPECT_EQ(engine::Tools().GetOpenFileCount(), filesBefore);
}

TEST_F(IntroWindowsTest, StoppingDropsTheStillAndAFilmThatNeverStartsShowsNone) {
  WriteFile("intro.avi", "movie");
  WriteFile("intro.dds", "dds");
  WriteFile("gone.dds", "dds");
  ASSERT_TRUE(movie->PlayMovie("intro.avi", CRTTIVoidFunctor(), false, false, false));
  // The still has to be on screen before the stop, or the checks after it would prove nothing.
  RunFrames(1);
  ASSERT_STREQ(movie->GetTexture(), "intro");
  movie->StopAVI();
  EXPECT_STREQ(movie->GetTexture(), "");
  EXPECT_FALSE(module->IsUITextureLoaded("intro"));
  RunFrames(3);  // the frame handler went with the film: no still comes back
  EXPECT_STREQ(movie->GetTexture(), "");

  // Its picture exists, the film does not: the window stays empty.
  EXPECT_FALSE(movie->PlayMovie("gone.avi", CRTTIVoidFunctor(), false, false, false));
  RunFrames(3);
  EXPECT_STREQ(movie->GetTexture(), "");
  EXPECT_EQ(movie->GetStillTexture(), 0);
}

TEST_F(IntroWindowsTest, TheFilmsEndRunsItsCallbackAndACallbackWithoutObjectIsNeverCalled) {
  WriteFile("intro.avi", "movie");
  ASSERT_TRUE(movie->PlayMovie("intro.avi", InputsOn(), false, false, false));
  // The length is set once the film is playing. At 0.5 s it lies between the two checks: 0.4 s is
  // too early for the callback, 0.6 s is past it.
  movie->Player().SetLength(0.5);
  RunFilmSeconds(0.4);
  EXPECT_FALSE(module->AreInputsEnabled());
  RunFilmSeconds(0.2);
  EXPECT_TRUE(module->AreInputsEnabled());
  EXPECT_FALSE(movie->Player().IsPlaying());

  // This callback names a method but no object. The film must still come to its end, only without
  // the call.
  ASSERT_TRUE(movie->PlayMovie("intro.avi", CRTTIVoidFunctor(nullptr, &g_IntroEnableInputsMethod), false, false,
                               false));
  movie->Player().SetLength(0.1);
  RunFilmSeconds(0.3);  // would crash calling a method on no object
  EXPECT_FALSE(movie->Player().IsPlaying());
}

TEST_F(IntroWindowsTest, ATextWindowIsLaidOutWithTheDefaultTimesWhenCreated) {
  EXPECT_FLOAT_EQ(text->GetShowDelay(), 1.0f);
  EXPECT_FLOAT_EQ(text->GetExtraHold(), 1.5f);
  EXPECT_FLOAT_EQ(text->GetHoldTime(), 3.0f);
  EXPECT_FLOAT_EQ(text->GetFadeOutTime(), 1.0f);
  EXPECT_FLOAT_EQ(text->GetFontScale(), 0.8f);
  EXPECT_EQ(text->GetTextPosFlags(), 290);
  EXPECT_FLOAT_EQ(text->GetWidth(), 1024.0f);
  EXPECT_FLOAT_EQ(text->GetHeight(), 720.0f);
  // The window is centred on the screen: (1280 - 1024) / 2 = 128.
  EXPECT_FLOAT_EQ(text->GetScreenX(), 128.0f);
  // Times changed since come back with the defaults.
  text->SetHoldTime(9.0f);
  text->SetShowDelay(0.0f);
  text->SetDefaultTimes();
  EXPECT_FLOAT_EQ(text->GetHoldTime(), 3.0f);
  EXPECT_FLOAT_EQ(text->GetShowDelay(), 1.0f);
}

TEST_F(IntroWindowsTest, ByDefaultATextShowsAfterOneSecondForFourAndAHalfAndTheCallbackFollowsASecondLater) {
  // The default times add up as follows: shown after 1.0 s, hidden after a further 3.0 + 1.5 s at
  // 5.5 s, callback after the fade of 1.0 s at 6.5 s. Each of these moments is checked 0.05 s
  // before and 0.05 s after.
  text->ShowText("&Intro_Text_1&", InputsOn());
  EXPECT_STREQ(text->GetText(), "&Intro_Text_1&");
  EXPECT_FLOAT_EQ(text->GetAlpha(), 0.0f);
  RunSeconds(0.95);
  EXPECT_FLOAT_EQ(text->GetAlpha(), 0.0f);
  RunSeconds(0.1);  // 1.05 s
  // The alpha jumps from 0 to 1 in one step when the delay is over.
  EXPECT_FLOAT_EQ(text->GetAlpha(), 1.0f);
  EXPECT_EQ(text->GetPhase(), IntroTextWindow::Phase::kShown);
  RunSeconds(4.4);  // 5.45 s
  EXPECT_FLOAT_EQ(text->GetAlpha(), 1.0f);
  RunSeconds(0.1);  // 5.55 s
  EXPECT_FLOAT_EQ(text->GetAlpha(), 0.0f);
  RunSeconds(0.9);  // 6.45 s
  EXPECT_FALSE(module->AreInputsEnabled());
  RunSeconds(0.1);  // 6.55 s
  EXPECT_TRUE(module->AreInputsEnabled());
  EXPECT_EQ(text->GetPhase(), IntroTextWindow::Phase::kIdle);
}

TEST_F(IntroWindowsTest, ShowingAgainRestartsFromTransparentAndTheShortFormsKeepTheStoredTimes) {
  // The numbers are hold 2.0 s, then 0.5 s each for delay, extra hold and fade. They stay stored
  // in the window, and the shorter call below depends on that.
  text->ShowText("&Intro_Text_1&", InputsOn(), 2.0f, 0.5f, 0.5f, 0.5f);
  // One second is past the delay of 0.5 s and well inside the hold, so the second text interrupts
  // a visible one.
  RunSeconds(1.0);
  ASSERT_FLOAT_EQ(text->GetAlpha(), 1.0f);
  // Hold 1 s, delay, extra hold and fade as stored by the first text.
  text->ShowText("&Intro_Text_2&", InputsOn(), 1.0f);
  EXPECT_FLOAT_EQ(text->GetAlpha(), 0.0f);
  EXPECT_STREQ(text->GetText(), "&Intro_Text_2&");
  EXPECT_FLOAT_EQ(text->GetShowDelay(), 0.5f);
  EXPECT_FLOAT_EQ(text->GetHoldTime(), 1.0f);
  // The second text counts from its own call: shown at 0.5 s, hidden at 0.5 + 1.0 + 0.5 = 2.0 s,
  // callback at 2.5 s.
  RunSeconds(0.45);
  EXPECT_FLOAT_EQ(text->GetAlpha(), 0.0f);
  RunSeconds(0.1);  // 0.55 s: shown again
  EXPECT_FLOAT_EQ(text->GetAlpha(), 1.0f);
  RunSeconds(1.4);  // 1.95 s: hold 1 + extra 0.5 still running
  EXPECT_FLOAT_EQ(text->GetAlpha(), 1.0f);
  RunSeconds(0.1);  // 2.05 s
  EXPECT_FLOAT_EQ(text->GetAlpha(), 0.0f);
  EXPECT_FALSE(module->AreInputsEnabled());  // the first text's steps are gone
  // This reaches 2.65 s, past the callback at 2.5 s.
  RunSeconds(0.6);
  EXPECT_TRUE(module->AreInputsEnabled());
}

TEST_F(IntroWindowsTest, HidingCancelsThePendingHideAndCallbackButAWaitingTextStillTurnsOpaque) {
  // Showing the window and showing the text are separate: Show and Hide change IsShown, while the
  // timed steps change the alpha.
  text->Show();
  text->ShowText("&Intro_Text_1&", InputsOn());
  RunSeconds(1.5);
  ASSERT_FLOAT_EQ(text->GetAlpha(), 1.0f);
  text->Hide();
  EXPECT_FALSE(text->IsShown());
  // Eight seconds go well past the 5.5 s and 6.5 s at which the hide and the callback were due.
  RunSeconds(8.0);
  EXPECT_FLOAT_EQ(text->GetAlpha(), 1.0f);  // no hiding step ran
  EXPECT_FALSE(module->AreInputsEnabled());
  EXPECT_FALSE(text->GetFinishedCallback().IsValid());

  text->ShowText("&Intro_Text_2&", InputsOn());
  RunSeconds(0.5);
  // Hidden at 0.5 s, the text is still in its 1.0 s delay. The pending step to opaque is kept and
  // runs by 1.1 s, although the window is no longer shown.
  text->Hide();
  RunSeconds(0.6);
  EXPECT_FLOAT_EQ(text->GetAlpha(), 1.0f);
  RunSeconds(8.0);
  EXPECT_FALSE(module->AreInputsEnabled());
}

TEST_F(IntroWindowsTest, HidingAfterGivenSecondsCutsTheHoldShort) {
  text->ShowText("&Intro_Text_1&", InputsOn());
  RunSeconds(1.5);
  // The alpha drops to 0 at once; the 0.25 s given here are the wait until the callback, in place
  // of the stored fade of 1.0 s.
  text->HideTextAfter(0.25f);
  EXPECT_FLOAT_EQ(text->GetAlpha(), 0.0f);
  EXPECT_EQ(text->GetPhase(), IntroTextWindow::Phase::kHidden);
  RunSeconds(0.4);
  EXPECT_TRUE(module->AreInputsEnabled());
  // This runs past the times at which the original hold and fade would have ended.
  RunSeconds(6.0);
  EXPECT_FLOAT_EQ(text->GetAlpha(), 0.0f);  // the cancelled hold never shows it again
}

// The intro's skip key on a text in view: the text goes now, its callback
// after the fade as when its hold ends.
TEST_F(IntroWindowsTest, TheIntrosSkipKeyHidesAVisibleTextAndItsCallbackFollowsTheFade) {
  text->Show();
  text->ShowText("&Intro_Text_1&", InputsOn());
  RunSeconds(1.5);
  ASSERT_FLOAT_EQ(text->GetAlpha(), 1.0f);
  // The second argument marks a key release, the event on which the intro acts.
  module->OnInputKey(0, false);
  EXPECT_FLOAT_EQ(text->GetAlpha(), 0.0f);
  // The stored fade of 1.0 s still applies: no callback after 0.9 s, but one by 1.1 s.
  RunSeconds(0.9);
  EXPECT_FALSE(module->AreInputsEnabled());
  RunSeconds(0.2);
  EXPECT_TRUE(module->AreInputsEnabled());
}

}  // namespace
}  // namespace intro_test
