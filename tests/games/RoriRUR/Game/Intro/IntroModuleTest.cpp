/*
 * Checks the intro module from creation to the hand-over to the menu: layout, start-up logo, intro
 * movie with its timed texts, press-start screen and fade. The tests write or leave out movie
 * files to choose a path, since a missing movie ends its step at once and the sequence moves on
 * through posted calls that run in later frames. Two threads meet in the logo part, where start-up
 * waits in WaitForLogoEnd while display updates play the logo and then free a lock. A finished
 * intro deletes itself at frame end, so tests look the module up again by id before trusting it.
 * The last test covers loading modules by class name and a save and load of EverlastingModule.
 */
#include <gtest/gtest.h>

#include <future>

#include "IntroTestFixture.h"
#include "games/RoriRUR/Game/Game/EverlastingModule.h"
#include "platform/engine/level/module_display.h"
#include "platform/engine/ui/presentation_services.h"
#include "platform/engine/services/tools.h"

namespace intro_test {
namespace {

// One screen size with the results expected for it. The movie keeps the full screen width and
// takes its height from the ratio of the chosen film: 1920 * 9 / 16 = 1080 for the wide one, 1280
// * 3 / 4 = 960 for the 4:3 one.
struct LayoutCase {
  int width;
  int height;
  const char* logo;
  const char* attract;
  float movieHeight;
};

TEST_F(IntroTest, LayoutPicksMovieNamesAndMovieHeightByTheScreenRatio) {
  const LayoutCase cases[] = {
      {1920, 1200, "Quorvane_720p.wmv", "Data/Menu/Movies/attract.wmv", 1080.0f},  // 16:10 keeps the defaults
      {1280, 720, "Quorvane_720p.wmv", "Data/Menu/Movies/attract.wmv", 720.0f},
      {1024, 768, "Quorvane_720p_4_3.wmv", "Data/Menu/Movies/attract_4_3.wmv", 768.0f},
      {1280, 1024, "Quorvane_720p_4_3.wmv", "Data/Menu/Movies/attract_4_3.wmv", 960.0f},
  };
  for (const LayoutCase& c : cases) {
    // The names are global and creating a module may replace them, so each case starts again from
    // the defaults; otherwise names picked for a 4:3 screen would carry over into the next case.
    g_IntroMovieNames = IntroMovieNames{};
    // The size has to be set before the module is made, because the layout is checked straight
    // after creation.
    engine::SetScreenSizeDirect(c.width, c.height);
    IntroModule* module = MakeModule();
    EXPECT_EQ(g_IntroMovieNames.logoMovie, qrv::string(c.logo)) << c.width;
    EXPECT_EQ(g_IntroMovieNames.secondAttractMovie, qrv::string(c.attract)) << c.width;
    IUIMovieWindow* window = module->GetMovieWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->GetWidth(), static_cast<float>(c.width)) << c.width;
    EXPECT_FLOAT_EQ(window->GetHeight(), c.movieHeight) << c.width;
    // The movie is centred vertically: 1920x1200 leaves (1200 - 1080) / 2 = 60 above it, 1280x1024
    // leaves (1024 - 960) / 2 = 32.
    EXPECT_FLOAT_EQ(window->GetScreenY(), (static_cast<float>(c.height) - c.movieHeight) / 2.0f) << c.width;
    engine::ObjectManager().DeleteObject(module);
  }
}

TEST_F(IntroTest, CreationFindsItsElementsAndLaysThemOut) {
  engine::SetScreenSizeDirect(1280, 720);
  IntroModule* module = MakeModule();
  EXPECT_FALSE(Element<IntroTextWindow>("IntroTextWindow")->IsShown());
  EXPECT_FALSE(Element<IUIText>("IntroText")->IsShown());
  EXPECT_FALSE(Element<IUIText>("KelvoStartText")->IsShown());
  EXPECT_FALSE(Element<IUIImage>("InitialLogo")->IsShown());
  auto* back = Element<IUIImage>("InitialLogoBack");
  EXPECT_FLOAT_EQ(back->GetWidth(), 1280.0f);
  EXPECT_STREQ(back->GetTexture(), "logo_back");
  auto* logo = Element<IUIImage>("InitialLogo");
  // The fixture's layout gives this logo a width of 200, so centring it on 1280 puts its left edge
  // at (1280 - 200) / 2 = 540.
  EXPECT_FLOAT_EQ(logo->GetScreenX(), 540.0f);
  EXPECT_STREQ(logo->GetTexture(), "KelvoLogo");
  auto* initial = Element<IUIText>("InitialText");
  EXPECT_FLOAT_EQ(initial->GetScreenY(), 508.0f);
  EXPECT_EQ(initial->GetAlignment(), 289);
  EXPECT_STREQ(initial->GetText(), "&X_PressStart_InitialScreen_$&");
  // The press-start text is drawn above everything the layout ordered.
  const auto& order = module->GetUIScreen(module->GetIntroScreen())->GetChildren();
  EXPECT_EQ(order.back()->GetName(), std::string("KelvoStartText"));
  EXPECT_TRUE(module->GetSpriteClearScreen());
}

TEST_F(IntroTest, NoLogosPlaysNothingAndStartIntroHandsOverAtOnceForUserZero) {
  g_DeveloperOptions.NoLogos = true;
  // The logo file exists on purpose: if nothing plays, the NoLogos option is the cause and not a
  // missing movie.
  WriteFile("Quorvane_720p.wmv", "movie");
  IntroModule* module = MakeModule();
  module->Start();
  module->WaitForLogoEnd();  // answers at once: no logo was asked for
  {
    // Methods ending in Locked expect the caller to hold the flag lock. The block ends the hold
    // before ContinueAfterStartUp is called.
    std::lock_guard<std::mutex> lock(module->FlagLock());
    EXPECT_FALSE(module->IsLogoPlayingLocked());
  }
  module->ContinueAfterStartUp();
  EXPECT_FALSE(module->GetMovieWindow()->Player().IsPlaying());
  // The call log also catches a movie that was started and stopped again, which IsPlaying alone
  // would not show.
  EXPECT_FALSE(Logged("PlayMovie Quorvane_720p.wmv"));
  EXPECT_EQ(module->GetControllingUser(), 0);
  EXPECT_TRUE(g_bIntroStartScreenDone);
  const PresentationState state = engine::GetPresentationState();
  EXPECT_EQ(state.activeUser, 0);
  EXPECT_TRUE(state.padControllers[0]);
  EXPECT_FALSE(state.padControllers[1] || state.padControllers[2] || state.padControllers[3]);
  // The module is switched off at once but still exists here; its deletion waits for the end of
  // the frame. After the next RunFrames the pointer in module must not be used, so the check goes
  // through Module().
  EXPECT_FALSE(module->IsActive());
  RunFrames(1);
  EXPECT_EQ(Module(), nullptr);  // deleted itself at frame end
}

TEST_F(IntroTest, AMissingLogoEndsAtOnceAndShowsTheLoadingScreen) {
  // The background picture gets a file while the logo movie and the spinner picture get none. One
  // test thus covers the logo that ends by itself, a loaded texture and a texture that fails to
  // load.
  WriteFile("tarsk2_loading_bckg.dds", "dds");
  IntroModule* module = MakeModule();
  module->Start();
  module->WaitForLogoEnd();
  EXPECT_FALSE(module->IsMovieLockHeld());
  auto* background = Element<IUIImage>("I_BACKGROUND");
  EXPECT_STREQ(background->GetTexture(), "loadingbg_tex");
  EXPECT_TRUE(module->IsUITextureLoaded("loadingbg_tex"));
  EXPECT_FALSE(module->IsUITextureLoaded("spinner_tex"));  // its file is missing
  module->SetLoadingInfoText("&Loading_DLC&");
  EXPECT_STREQ(Element<IUIText>("T_LOADING_INFO")->GetText(), "&Loading_DLC&");

  // StartIntro takes the loading screen down again: the picture's name is cleared, its texture
  // unloaded and the info text hidden.
  module->StartIntro();
  EXPECT_STREQ(background->GetTexture(), "");
  EXPECT_FALSE(module->IsUITextureLoaded("loadingbg_tex"));
  EXPECT_FALSE(Element<IUIText>("T_LOADING_INFO")->IsShown());
}

// The two threads of start-up: the display switch updates the module on its
// own thread while this thread plays the game's start-up side.
TEST_F(IntroTest, AKeySeenByStartUpStopsTheLogoOnTheDisplayThreadAndFreesStartUp) {
  WriteFile("Quorvane_720p.wmv", "movie");
  IntroModule* module = MakeModule();
  module->Start();
  ASSERT_TRUE(module->GetMovieWindow()->Player().IsPlaying());
  // From here on the display thread calls the module's updates, so the flags are shared between
  // two threads and are read under the lock until the display is switched off.
  engine::Tools().SwitchModuleDisplay(1, module, true, 0, 0, 2);
  {
    // One hold of the lock covers both the check and the two requests, so the display thread
    // cannot run between them and end the logo after the check or see the key wait without the
    // skip.
    std::lock_guard<std::mutex> lock(module->FlagLock());
    ASSERT_TRUE(module->IsLogoPlayingLocked());
    module->BeginKeyWaitLocked();
    module->RequestSkipLocked();
  }
  // This thread makes no display updates itself, so the wait can end only through the work of the
  // display thread.
  module->WaitForLogoEnd();
  // The display is stopped before the results are read, so no further update can change them.
  engine::Tools().SwitchModuleDisplay(0, nullptr, false, 0, 0, 30);
  EXPECT_FALSE(engine::ModuleDisplay().IsUpdating());
  // Only a lower bound is checked, because thread timing decides how many updates run before the
  // switch back.
  EXPECT_GE(engine::ModuleDisplay().GetUpdateCount(), 2u);
  std::lock_guard<std::mutex> lock(module->FlagLock());
  EXPECT_FALSE(module->IsLogoPlayingLocked());
  EXPECT_FALSE(module->IsMovieLockHeld());
  EXPECT_FALSE(module->GetMovieWindow()->Player().IsPlaying());
}

TEST_F(IntroTest, StartUpWaitsUntilTheDisplayFramesHavePlayedTheLogoOut) {
  WriteFile("Quorvane_720p.wmv", "movie");
  IntroModule* module = MakeModule();
  // The film is made shorter than the 0.1 s update below, so that single update passes its end.
  module->GetMovieWindow()->Player().SetLength(0.05);
  module->Start();
  // Held by the first update after the request, freed once the movie ran out.
  module->OnDisplayUpdate(0.0);
  EXPECT_TRUE(module->IsMovieLockHeld());
  // The launch policy forces a real second thread. A deferred call would not start until get() and
  // would make wait_for report deferred instead of timeout.
  auto waiter = std::async(std::launch::async, [module] { module->WaitForLogoEnd(); });
  // A zero wait only asks whether the waiter is done already. It cannot be, as the movie lock is
  // still held.
  EXPECT_EQ(waiter.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  module->OnDisplayUpdate(0.1);  // the movie ends: logo end step
  module->OnDisplayUpdate(0.0);  // and the lock comes free
  // This joins the waiting thread. Both updates above must come first, one to end the movie and
  // one to release the lock, or the call would block for good.
  waiter.get();
  EXPECT_FALSE(module->IsMovieLockHeld());
  EXPECT_TRUE(Element<IUIText>("T_LOADING_INFO")->IsShown());
}

TEST_F(IntroTest, AMissingInitialScreenMovieMeansUserZeroAndBreaksToTheMenu) {
  // No movie file is written in this test, so each stage falls through to the next one. Every
  // stage is posted and runs one frame later, which is why the frames are run one at a time with
  // checks between them.
  IntroModule* module = MakeModule();
  module->Start();
  module->StartIntro();  // intro movie missing: its end is posted
  RunFrames(1);          // OnMovieIntroEnd posts the looped sequence
  RunFrames(1);          // ShowLoopedInitialSequence: no "Initial_BG.wmv"
  ASSERT_NE(Module(), nullptr);
  EXPECT_EQ(module->GetControllingUser(), 0);
  // The press-start text plays from its layout's "anim_start".
  EXPECT_EQ(Element<IUIText>("KelvoStartText")->GetAnimationTime(), 10.0);
  EXPECT_TRUE(Element<IUIText>("KelvoStartText")->IsAnimationPlaying());
  RunFrames(1);  // OnInitialSequenceBreak: fade out, menu after 0.3 s
  EXPECT_FLOAT_EQ(module->GetMovieTargetAlpha(), 0.0f);
  EXPECT_FALSE(Element<IUIText>("KelvoStartText")->IsShown());
  // The hand-over has not happened yet: the flag is set when the fade is over, not when it starts.
  EXPECT_FALSE(g_bIntroStartScreenDone);
  // 0.35 s carries the run past the 0.3 s delay. After it the module has deleted itself, and only
  // the lookup by id and the globals may be read.
  engine::FrameLoop().RunSeconds(0.35, nullptr);
  EXPECT_TRUE(g_bIntroStartScreenDone);
  EXPECT_EQ(Module(), nullptr);
  EXPECT_EQ(engine::GetPresentationState().activeUser, 0);
}

TEST_F(IntroTest, FadeMovesTheAlphaDownAtItsRateWithoutPassingTheTarget) {
  IntroModule* module = MakeModule();
  module->BeginFadeToMenu();
  module->OnDisplayUpdate(0.1);
  // The full fade takes 0.3 s, so 0.1 s removes one third and the alpha goes from 1 to about
  // 0.667.
  EXPECT_NEAR(module->GetMovieAlpha(), 1.0f - 1.0f / 3.0f, 1e-5f);
  // One alpha drives the movie window, the logo's background and the sound volume, so picture and
  // sound fade together.
  EXPECT_NEAR(module->GetMovieWindow()->GetAlpha(), module->GetMovieAlpha(), 1e-6f);
  EXPECT_NEAR(Element<IUIImage>("InitialLogo")->GetBackgroundAlpha(), module->GetMovieAlpha(), 1e-6f);
  EXPECT_NEAR(module->GetMovieWindow()->Player().GetVolume(), module->GetMovieAlpha(), 1e-6f);
  // A whole second at this rate would take off about 3.33, far more than the 0.667 left; the value
  // must stop at the target 0 and not go negative.
  module->OnDisplayUpdate(1.0);
  EXPECT_FLOAT_EQ(module->GetMovieAlpha(), 0.0f);
}

TEST_F(IntroTest, IntroMovieShowsTimedTextsAndAKeyReleaseSkipsIt) {
  WriteFile("Data/menu/movies/attract.wmv", "movie");
  // The script declares its commands first and then calls them. It mixes the cases of Text and
  // slips in a command that is not a text, so the reader must ignore case and pass over Other. The
  // first text stays 1.0 s and is followed by a gap of 0.5 s, which puts the second one at 1.5 s.
  WriteFile("data/menu/scr/IntroTexts.scr",
            "!Text(s, f, f)\n!Other(i)\n!text(s, f, f)\n"
            "Text(\"&A&\", 1.0, 0.5)\nOther(3)\ntext(\"&B&\", 2.0, 0.0)\n");
  IntroModule* module = MakeModule();
  module->Start();
  module->StartIntro();
  auto* text = Element<IUIText>("IntroText");
  EXPECT_TRUE(module->IsMoviePlaying());
  EXPECT_STREQ(text->GetText(), "&A&");
  EXPECT_TRUE(text->IsShown());
  // At 1.1 s the first text's 1.0 s is over and the gap is running, so nothing is shown.
  engine::FrameLoop().RunSeconds(1.1, nullptr);
  EXPECT_FALSE(text->IsShown());
  // At 1.6 s the gap has ended at 1.5 s and the second text is in view.
  engine::FrameLoop().RunSeconds(0.5, nullptr);
  EXPECT_STREQ(text->GetText(), "&B&");
  EXPECT_TRUE(text->IsShown());

  module->OnInputKey(57, true);
  EXPECT_TRUE(module->IsMoviePlaying());  // skips act on release
  module->OnInputKey(57, false);
  EXPECT_FALSE(module->IsMoviePlaying());
  EXPECT_FALSE(text->IsShown());
  EXPECT_FALSE(module->GetMovieWindow()->IsShown());
  RunFrames(2);  // both the on-end and the posted on-skip lead to the press-start screen
  EXPECT_TRUE(Element<IUIText>("KelvoStartText")->IsShown());
}

TEST_F(IntroTest, ModulesAreCreatedByClassNameAndTheAlwaysOnModuleRoundTrips) {
  // Each name is loaded and unloaded in turn, which shows that the class can be found from text
  // alone.
  for (const char* name : {"IntroModule", "EverlastingModule"}) {
    ILevel* level = engine::LoadLevelFromText(name, L"", 0, name);
    ASSERT_NE(level, nullptr) << name;
    EXPECT_STREQ(level->GetRTTI()->GetClassNameA(), name);
    engine::UnloadLevel(level);
  }
  auto* always = dynamic_cast<EverlastingModule*>(engine::LoadLevelFromText("EverlastingModule", L"", 0, "always"));
  ASSERT_NE(always, nullptr);
  EXPECT_TRUE(always->IsTimerStarted());
  always->MoviePlay("Ambient", true, false, nullptr, 0.0f, 0.0f, 1.0f, false);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(always, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // The movie is stopped after saving, so the name read back after the load can only come from the
  // image.
  always->MovieStopAll(false);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, always, false, false), SgResult::kOk);
  EXPECT_EQ(always->GetPlayingMovie(), "Ambient");
  // Deactivation leaves its sounds alone; no soundtrack manager class exists here.
  always->Activate(false);
  EXPECT_FALSE(always->AreLevelSoundsMuted());
  always->Activate(true);
  EXPECT_EQ(GetSoundtrackManager(), nullptr);
  engine::UnloadLevel(always);
}

}  // namespace
}  // namespace intro_test
