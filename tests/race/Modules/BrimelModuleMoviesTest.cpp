/*
 * Plays TestMovie objects on a booted level and checks how the module carries a movie from
 * PlayMovie through its fades to the end, and what it does to views, listener, actors and
 * subtitles meanwhile. The fade lengths set on a movie decide the path: with none it starts and
 * stops at once, otherwise the start or end waits for the screen to turn black. Time passes only
 * through the fixture's Frames and Seconds, so these fields and the movie length are set before
 * PlayMovie. The count of subtitle movies is static in BrimelModule and shared by all modules.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LevelModuleFixture.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/level/base_camera.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/services/tools.h"

namespace kelvo_test {
namespace {

class BrimelModuleMoviesTest : public LevelModuleFixture {
 protected:
  void SetUp() override {
    LevelModuleFixture::SetUp();
    names.names["Movie"] = &TestMovie::s_RTTI;
    // The static count outlives the module, so a movie left playing at the end of one test would
    // otherwise be counted in the next.
    BrimelModule::ResetSubtitleMovieCount();
  }
  BrimelModule* Boot() {
    WriteLevel("Cinema", "");
    return BootWithLevel("Cinema");
  }
  // The name matters: GetPlayingMovie reports it, and SetMovieLengthDirect uses it to give a movie
  // its length.
  static TestMovie* MakeMovie(BrimelModule* module, const char* name) {
    return dynamic_cast<TestMovie*>(module->CreateObject(&TestMovie::s_RTTI, true, name));
  }
};

TEST_F(BrimelModuleMoviesTest, ALevelTrackMovieWithoutFadesPlaysAtOnceWithLetterboxBars) {
  engine::SetScreenSizeDirect(1024, 1024);
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  TestMovie* movie = MakeMovie(module, "Square");
  ASSERT_TRUE(module->PlayMovie(movie));
  EXPECT_EQ(module->GetPlayingMovie(), "Square");
  EXPECT_FALSE(module->IsFadeVisible());
  // A picture 1024 wide is 1024 × 0.5625 = 576 high. The remaining 448 lines are split between the
  // two bars, 224 each.
  EXPECT_FLOAT_EQ(module->GetMovieBorderHeight(), 224.0f);
  EXPECT_TRUE(module->IsMovieBackgroundShown());
  module->StopMovie();
  EXPECT_FALSE(module->MovieIsPlaying());
  EXPECT_FALSE(module->IsMovieBackgroundShown());
  EXPECT_EQ(module->GetCurrentMovie(), nullptr);

  // 720 - 1280 × 0.5625 = 0: no bars are set for a wide screen.
  engine::SetScreenSizeDirect(1280, 720);
  // The bars of the square movie are taken away by hand. Since a wide screen sets none, the old
  // 224 could otherwise still stand when the height is read.
  module->SetMovieBorder(false, 0.0f, 0.0f);
  module->PlayMovie(MakeMovie(module, "Wide"));
  EXPECT_FLOAT_EQ(module->GetMovieBorderHeight(), 0.0f);
}

// The level's sounds are heard from the main camera, and while a movie
// plays from the movie's camera, whose last place holds while the movie
// shows none.
TEST_F(BrimelModuleMoviesTest, TheListenerFollowsTheMovieCameraWhileAMoviePlays) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  const vec3 main(0.0f, 500.0f, 0.0f);
  // The listener is placed during a frame, so each change of camera or movie in this test is
  // followed by one before the position is read.
  Frames(1);
  EXPECT_EQ(module->GetListenerPosition(), main);

  ASSERT_TRUE(module->PlayMovie(MakeMovie(module, "Flyby")));
  // The view is added only if it does not exist yet, so the test works whether or not PlayMovie
  // made one and never adds a second under the same name.
  if (module->FindView("MovieView") < 0) module->AddMovieView();
  const int movieView = module->FindView("MovieView");
  ASSERT_GE(movieView, 0);
  Frames(1);
  EXPECT_EQ(module->GetListenerPosition(), main) << "the movie's camera has no place yet";

  auto* camera = dynamic_cast<IBaseCamera*>(module->CreateObject(FindGameClass("Camera"), true, "MovieCam"));
  ASSERT_NE(camera, nullptr);
  camera->SetPosition(vec3(100.0f, 20.0f, 30.0f));
  // The qualified name calls the CLevelWorld version directly, past an override or a hiding
  // overload in the module.
  module->CLevelWorld::SetViewCamera(movieView, camera);
  Frames(1);
  EXPECT_EQ(module->GetListenerPosition(), vec3(100.0f, 20.0f, 30.0f));
  module->CLevelWorld::SetViewCamera(movieView, nullptr);
  Frames(1);
  EXPECT_EQ(module->GetListenerPosition(), vec3(100.0f, 20.0f, 30.0f));

  module->StopMovie();
  Frames(1);
  EXPECT_EQ(module->GetListenerPosition(), main);
}

TEST_F(BrimelModuleMoviesTest, AMovieFadesOutBeforeItsEndAndStopsOnceTheScreenIsBlack) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  TestMovie* movie = MakeMovie(module, "Ten");
  movie->fMovieFadeIn = 0.5f;
  movie->fMovieFadeOut = 2.0f;
  // With ten seconds of film and two of fade-out, the fade has to begin at 8 seconds. The checks
  // fall at 7.9, where the screen is still clear, at 8.1, where it darkens while the movie plays,
  // and at 10.1, where the movie has stopped and the screen stays black.
  CLevelMedia::SetMovieLengthDirect("Ten", 10.0f);
  module->PlayMovie(movie);
  EXPECT_EQ(module->GetLevelState(), BrimelModule::kStateMovie);
  EXPECT_TRUE(module->MovieIsPlaying());
  EXPECT_FLOAT_EQ(module->GetFadeOpacity(), 1.0f);  // fading in from black
  Seconds(7.9);
  EXPECT_FLOAT_EQ(module->GetFadeOpacity(), 0.0f);
  Seconds(0.2);
  EXPECT_GT(module->GetFadeOpacity(), 0.0f);
  EXPECT_TRUE(module->MovieIsPlaying());
  Seconds(2.0);
  EXPECT_FALSE(module->MovieIsPlaying());
  EXPECT_FLOAT_EQ(module->GetFadeOpacity(), 1.0f);
}

TEST_F(BrimelModuleMoviesTest, AWorldFadeOutStartsTheMovieOnlyOnABlackScreen) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  TestMovie* movie = MakeMovie(module, "Later");
  // The checks at 1.4 and 1.6 seconds lie on either side of this length. At the first the screen
  // is nearly black, about 1.4 / 1.5 = 0.93, and the movie must still be waiting.
  movie->fWorldFadeOut = 1.5f;
  module->PlayMovie(movie);
  Seconds(1.4);
  EXPECT_FALSE(module->MovieIsPlaying());
  EXPECT_GT(module->GetFadeOpacity(), 0.9f);
  Seconds(0.2);
  EXPECT_TRUE(module->MovieIsPlaying());
}

TEST_F(BrimelModuleMoviesTest, AFadeWithoutLengthEndsAtOnce) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  module->FadeToBlack(0.0f);
  EXPECT_FALSE(module->IsFading());
  EXPECT_FLOAT_EQ(module->GetFadeOpacity(), 1.0f);
  module->FadeFromBlack(0.0f);
  Frames(1);
  // Dividing an elapsed time by a length of zero could give NaN, which would then spread into
  // everything drawn with the opacity. The zero length has to be handled before such a division.
  EXPECT_FALSE(std::isnan(module->GetFadeOpacity()));
  EXPECT_FLOAT_EQ(module->GetFadeOpacity(), 0.0f);
  EXPECT_FALSE(module->IsFadeVisible());
}

TEST_F(BrimelModuleMoviesTest, SkippingWithoutAFadeOutStopsTheMovieAtOnce) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  TestMovie* movie = MakeMovie(module, "Skip");
  // Only a fade-in is set. The skip comes while it is still running and must neither wait for it
  // nor start a fade-out.
  movie->fMovieFadeIn = 0.5f;
  module->PlayMovie(movie);
  ASSERT_TRUE(module->MovieIsPlaying());
  module->SkipMovie();
  EXPECT_FALSE(module->MovieIsPlaying());
}

TEST_F(BrimelModuleMoviesTest, OverlappingSubtitleMoviesCountDownToZeroOnlyAfterTheSecond) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  TestMovie* first = MakeMovie(module, "First");
  module->PlayMovie(first);
  TestMovie* second = MakeMovie(module, "Second");
  // Off the level track the second movie does not displace the first, so the two can overlap and
  // both be counted.
  second->bUseLevelTrack = false;
  // The engine reports both as they start and end.
  module->OnMovieStarted(second);
  EXPECT_EQ(BrimelModule::GetSubtitleMovieCount(), 2);
  module->StopMovie();
  EXPECT_EQ(BrimelModule::GetSubtitleMovieCount(), 1);
  module->OnMovieEnded(second);
  EXPECT_EQ(BrimelModule::GetSubtitleMovieCount(), 0);
  // A repeated end report must leave the count at zero and not take it to -1, or the next movie
  // would be missed.
  module->OnMovieEnded(second);
  EXPECT_EQ(BrimelModule::GetSubtitleMovieCount(), 0);
}

TEST_F(BrimelModuleMoviesTest, SubtitlesKeepTheirWideTextOnScreenAndThroughASave) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  g_pSettings->m_Subtitles = 1;
  // The last two characters lie above 0xFF, so a step that narrows the text to single bytes would
  // lose them and fail the comparison.
  engine::Tools().Texts().Set("LINE", L"Déjà vu \u0416\u20AC");
  module->PlayMovie(MakeMovie(module, "Talk"));
  ASSERT_TRUE(module->MovieIsPlaying());
  // A speaker's line is translated, a text line is shown as written (UTF-8).
  module->OnShowSubtitle("&LINE&", 3, nullptr);
  module->ShowTextLine("Gar\xC3\xA7on");
  // A speaker's line is listed under the number it was shown with, here 3, and the text line under
  // -2.
  const std::vector<std::pair<std::wstring, int>> expected = {{L"Déjà vu \u0416\u20AC", 3}, {L"Garçon", -2}};
  EXPECT_EQ(module->GetSubtitleLines(), expected);

  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(module, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Both lines are removed after saving, so their return below can come only from the loaded
  // image.
  module->HideTextLine();
  module->OnHideSubtitle(3);
  EXPECT_TRUE(module->GetSubtitleLines().empty());
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, module, false, false), SgResult::kOk);
  EXPECT_EQ(module->GetSubtitleLines(), expected);
  // The controller is a single shared instance, so the save manager is taken away again before the
  // next test.
  SgController::GetInstance().SetSaveManager(nullptr);
}

TEST_F(BrimelModuleMoviesTest, ALevelTrackMovieTakesTheMainViewAndHoldsItsActorsUntilItEnds) {
  names.names["TestMovieActor"] = &TestMovieActor::s_RTTI;
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  const int mainView = module->GetMainViewId();
  ASSERT_GE(mainView, 0);
  TestMovie* movie = MakeMovie(module, "Hold");
  auto* held = dynamic_cast<TestMovieActor*>(module->CreateObject(&TestMovieActor::s_RTTI, true, "Held"));
  auto* free = dynamic_cast<TestMovieActor*>(module->CreateObject(&TestMovieActor::s_RTTI, true, "Free"));
  ASSERT_NE(held, nullptr);
  // The empty entry checks that null actors in the list are skipped, both when freezing and when
  // releasing.
  movie->m_FreezedActors = {held, nullptr};
  module->PlayMovie(movie);
  ASSERT_TRUE(module->MovieIsPlaying());
  EXPECT_FALSE(module->IsViewActive(mainView));
  EXPECT_TRUE(held->frozen);
  EXPECT_FALSE(free->frozen);
  module->StopMovie();
  EXPECT_TRUE(module->IsViewActive(mainView));
  EXPECT_FALSE(held->frozen);

  // A movie off the level track leaves the main view alone but still holds its actors.
  TestMovie* aside = MakeMovie(module, "Aside");
  aside->bUseLevelTrack = false;
  aside->m_FreezedActors = {free};
  // The engine reports movies by their object part.
  IGSObject* asideObject = aside;
  module->PlayMovie(aside);
  EXPECT_TRUE(module->IsViewActive(mainView));
  EXPECT_TRUE(free->frozen);
  module->OnMovieEnded(asideObject);
  EXPECT_FALSE(free->frozen);
  // A movie deleted before the engine reports its end is passed over.
  module->OnMovieEnded(reinterpret_cast<void*>(uintptr_t{0x10}));
}

}  // namespace
}  // namespace kelvo_test
