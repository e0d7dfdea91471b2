// Cut-scenes on the bundled Oval: the level file describes its films and
// places the movies, their actions and an executor; the game boots it, a
// trigger plays them, and frames run them to their ends, through a save and
// a replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/main_loop.h"
#include "race/Track/Script/RaceMovies.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace ai_test {
namespace {

using track_test::TrackLog;

// The Oval with two films (the second played on the level track) and the
// objects that play them. Each trigger starts switched off; a test switches
// one on as a level action would.
constexpr const char* kMovieObjects = R"(
!movie(s, f)
!model(s)
movie("Film07", 4) {
  model("Start")
  model("East1")
}
movie("Film12", 3)
object("TrackTestAction", "Post")
object("TrackTestAction", "After")
object("TrackTestAction", "Cue")
object("MovieKelvo", "Intro") {
  int("nMovie", 7)
  bool("bForceShadowMapParams", 1)
  float("fForceShadowMapRadius", 60)
  float("fForceShadowMapRadiusMul", 7)
  ref("aPostActions", "Post")
}
object("MovieKelvo", "Podium") {
  int("nMovie", 12)
  bool("bUseLevelTrack", 1)
}
object("act_MovieWait", "WaitIntro") {
  ref("cMovie", "Intro")
}
object("act_StopMovie", "StopIntro") {
  ref("cMovie", "Intro")
}
object("act_Movie", "PlayPodium") {
  ref("cMovie", "Podium")
}
object("Trigger", "RunIntro") {
  ref("aActions", "WaitIntro")
  ref("aActions", "After")
  int("nTimes", -1)
  float("fCheckInterval", 100)
  bool("bEnabled", 0)
}
object("Trigger", "RunPodium") {
  ref("aActions", "PlayPodium")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("MovieActionExecutor", "Timeline") {
  ref("aChain5", "")
  ref("aChain5", "Cue")
}
)";

// The fixture adds the movie objects to the bundled level before it boots. Its helpers follow one
// path: Boot gets past the Oval's own film, Start fires a trigger, and FramesUntilEnd steps to the
// film's end. Logged and Rebases then count what happened on the way.
class MovieGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    // The level creates its replay by class name, so this entry must be in place before the boot
    // for the replay test's casts to succeed.
    names.names["Replay"] = &track_test::TrackTestReplay::s_RTTI;
    // The objects go after the whole bundled text, so the race level itself stays as it is and the
    // movies join it.
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kMovieObjects});
    TrackLog().clear();
  }
  // Boots one lap with one opponent. The Oval's own film has to be over first, or checks such as
  // MovieIsPlaying would see that film instead of the test's. The log is cleared last, so counts
  // start at zero after the boot.
  TestRecordingRace* Boot() {
    TestRecordingRace* mode = BootOval(1, 1);
    RunThroughIntroFilm();
    Frames(1);
    TrackLog().clear();
    return mode;
  }
  // Gives null both for an unknown name and for an object of another type. It searches the current
  // level, so a result must not be used after that level is unloaded.
  template <typename T>
  static T* Find(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  // The name must exist, since the result is not checked. The one frame lets the enabled trigger
  // run its actions before the test looks.
  void Start(const char* trigger) {
    Find<Trigger>(trigger)->Enable();
    Frames(1);
  }
  // Matches whole entries: Logged("After") counts "After by nobody" and leaves out a run that had
  // an instigator. The count covers the time since the log was last cleared.
  static int Logged(const std::string& name) {
    return static_cast<int>(std::count(TrackLog().begin(), TrackLog().end(), name + " by nobody"));
  }
  // Counts only Film07 being moved to this one marker. The host log keeps growing, so a test
  // clears it before the part it measures.
  static int Rebases() {
    int n = 0;
    for (const std::string& entry : engine::HostCallLog().Entries()) {
      n += entry == "ILevel::SetMovieNewXform Film07 _marker_origin_movie_move" ? 1 : 0;
    }
    return n;
  }
  // Frames until the movie stops playing; the frames it took.
  int FramesUntilEnd(Movie* movie, int limit) {
    // The movie is checked before each frame, so one that is not playing gives 0. A film that
    // never ends gives `limit` instead of hanging the test.
    int frames = 0;
    while (movie->IsPlaying() && frames < limit) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
};

TEST_F(MovieGameTest, AWaitingChainAndThePostActionsRunAtTheEndOfTheFrameTheFilmEndsIn) {
  ASSERT_NE(Boot(), nullptr);
  auto* intro = Find<MovieKelvo>("Intro");
  ASSERT_NE(intro, nullptr);
  // These values differ from the 60 and 7 that Intro forces, so both the override and the later
  // return to 300 and 5 show.
  Module()->HSMSetParams(300.0f, 5.0f);
  Start("RunIntro");
  ASSERT_TRUE(intro->IsPlaying());
  EXPECT_EQ(Module()->GetPlayingMovie(), "Film07");
  EXPECT_EQ(intro->GetHandle(), Module()->MovieFind("Film07"));
  EXPECT_NE(intro->GetHandle(), 0);
  EXPECT_FLOAT_EQ(Module()->HSMGetFirstRadius(), 60.0f);
  EXPECT_FLOAT_EQ(Module()->HSMGetRadiusMul(), 7.0f);
  EXPECT_EQ(Logged("After"), 0) << "the chain waits for the film";
  const double started = engine::Tools().GetTime();

  // Both logs are checked before each frame, and no frame follows the loop. A count of 1
  // afterwards therefore belongs to the very frame that ended the film. The ten-second bound stops
  // a film that overruns its four.
  while (intro->IsPlaying() && engine::Tools().GetTime() < started + 10.0) {
    EXPECT_EQ(Logged("After") + Logged("Post"), 0);
    Frames(1);
  }
  EXPECT_NEAR(engine::Tools().GetTime() - started, 4.0, engine::FrameLoop().GetStep() + 1e-6);
  EXPECT_EQ(Logged("After"), 1) << "in the frame the film ended";
  EXPECT_EQ(Logged("Post"), 1);
  EXPECT_FALSE(Module()->MovieIsPlaying());
  EXPECT_FLOAT_EQ(Module()->HSMGetFirstRadius(), 300.0f) << "the settings before the film";
  EXPECT_FLOAT_EQ(Module()->HSMGetRadiusMul(), 5.0f);
}

// The "0" goes in front by a plain comparison, so a negative number has it too.
TEST_F(MovieGameTest, AMoviePlaysTheFilmItsNumberNames) {
  ASSERT_NE(Boot(), nullptr);
  auto* intro = Find<MovieKelvo>("Intro");
  const struct Case {
    int number;
    const char* film;
  } cases[] = {{7, "Film07"}, {12, "Film12"}, {-1, "Film0-1"}, {0, "Film00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    intro->nMovie = c.number;
    EXPECT_STREQ(intro->GetMovieName().c_str(), c.film);
    // No callback is passed, so nothing waits on these plays. The number is written straight into
    // the movie, and the name must follow it at once.
    const int handle = intro->Play(nullptr, nullptr, false);
    EXPECT_EQ(Module()->GetPlayingMovie(), c.film);
    EXPECT_EQ(Module()->MovieFind(c.film), handle);
    // Each case has to end its film, or the next one would start with a film still playing.
    intro->Stop();
    EXPECT_FALSE(Module()->MovieIsPlaying());
  }
}

TEST_F(MovieGameTest, TheFilmIsRebasedAtThePlayerOnlyOnTheFirstRun) {
  ASSERT_NE(Boot(), nullptr);
  auto* intro = Find<MovieKelvo>("Intro");
  // Drops whatever the boot logged, so the count of 1 comes from this play alone.
  engine::HostCallLog().Clear();
  Start("RunIntro");
  EXPECT_EQ(Rebases(), 1);
  FramesUntilEnd(intro, 1000);
  // The trigger's check interval is 100, so the test calls the check itself instead of stepping
  // frames until the next one. The trigger can run again because its nTimes is -1.
  Find<Trigger>("RunIntro")->Check();
  EXPECT_TRUE(intro->IsPlaying()) << "played again";
  EXPECT_EQ(Rebases(), 1);
  // The names in the film's block come back as level objects in the order written. Film12 lists no
  // models and so gives an empty list.
  EXPECT_EQ(Module()->GetMovieModelObjects("Film07"),
            (std::vector<IGSObject*>{Module()->GetObjectByName("Start"), Module()->GetObjectByName("East1")}));
  EXPECT_TRUE(Module()->GetMovieModelObjects("Film12").empty());
}

// The engine reports the end before the stop returns, so a chain waiting
// on the film goes on after a stop, once the frame ends.
TEST_F(MovieGameTest, StoppingAFilmEndsItAtOnceAndTheWaitingChainGoesOn) {
  ASSERT_NE(Boot(), nullptr);
  auto* intro = Find<MovieKelvo>("Intro");
  Start("RunIntro");
  ASSERT_TRUE(intro->IsPlaying());
  ActionList stop;
  stop.push_back(Find<Action>("StopIntro"));
  // Run directly and not through a trigger, so no frame passes before the next checks: the film,
  // its handle and its callback must all be gone by the time the chain returns. Only the waiting
  // actions need the frame after.
  RunActionChain(stop);
  EXPECT_FALSE(intro->IsPlaying());
  EXPECT_FALSE(Module()->MovieIsPlaying());
  EXPECT_EQ(intro->GetHandle(), 0);
  EXPECT_EQ(intro->GetCallbackMethod(), nullptr);
  Frames(1);
  EXPECT_EQ(Logged("After"), 1);
  EXPECT_EQ(Logged("Post"), 1);
  // A stop of a film that does not play still forgets handle and callback.
  intro->Play(Find<Action>("After"), Find<Action>("After")->FindMethod("InvokeNext"), false);
  // The film is ended through the module, not through Intro, so the Stop below meets a film that
  // is already over.
  Module()->MovieStopAll(false);
  Frames(1);
  intro->Stop();
  EXPECT_EQ(intro->GetHandle(), 0);
  EXPECT_EQ(intro->GetCallbackObject(), nullptr);
}

TEST_F(MovieGameTest, TheRaceModeHearsALevelTrackFilmStartAndEnd) {
  TestRecordingRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  auto* podium = Find<MovieKelvo>("Podium");
  mode->events.clear();
  Start("RunPodium");
  ASSERT_TRUE(podium->IsPlaying());
  EXPECT_NE(podium->GetHandle(), 0) << "found by name when it started";
  EXPECT_EQ(podium->GetHandle(), Module()->MovieFind("Film12"));
  FramesUntilEnd(podium, 1000);
  // Comparing the whole list also rules out a repeated or extra event. The entries name the movie
  // object, Podium, and not its film.
  EXPECT_EQ(mode->events, (std::vector<std::string>{"movie start Podium", "movie end Podium"}));
}

TEST_F(MovieGameTest, ASaveMidFilmGoesOnInAFreshLevelAndItsEndStillHandsOverTheChain) {
  ASSERT_NE(Boot(), nullptr);
  Start("RunIntro");
  // Two of Film07's four seconds pass before the save, which leaves two for the loaded level to
  // play.
  Seconds(2.0);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Read before the unload, while the module still exists. Starting the ids from the same value
  // gives the fresh level's objects the ids that the save refers to.
  const int firstId = Module()->GetID();
  engine::UnloadLevel(Module());
  engine::ObjectManager().SetNextIDValue(firstId);
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Oval/Oval.exp"));
  ASSERT_NE(fresh, nullptr);
  // Clears what the level's own loading may have logged, so the emptiness check further down
  // speaks for LoadGame alone.
  TrackLog().clear();
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* intro = dynamic_cast<MovieKelvo*>(fresh->GetObjectByName("Intro"));
  ASSERT_NE(intro, nullptr);
  EXPECT_TRUE(intro->IsPlaying());
  EXPECT_EQ(intro->GetHandle(), fresh->MovieFind("Film07"));
  EXPECT_NE(intro->GetHandle(), 0);
  // The callback must point at the fresh level's WaitIntro, as the object of the first level went
  // with it. Without this link the film would end and After would never run.
  EXPECT_EQ(intro->GetCallbackObject(), fresh->GetObjectByName("WaitIntro"));
  ASSERT_NE(intro->GetCallbackMethod(), nullptr);
  EXPECT_STREQ(intro->GetCallbackMethod()->GetName(), "InvokeNext");
  EXPECT_TRUE(TrackLog().empty()) << "the load ran nothing";
  const int frames = FramesUntilEnd(intro, 1000);
  // The frames left, times the step, must come to the two unplayed seconds, within one step. At a
  // step of 1/60 s that is about 120 frames; a film begun anew would take about 240.
  EXPECT_NEAR(frames * engine::FrameLoop().GetStep(), 2.0, engine::FrameLoop().GetStep() + 1e-6);
  EXPECT_EQ(Logged("After"), 1);
  EXPECT_EQ(Logged("Post"), 1);
  engine::UnloadLevel(fresh);
}

TEST_F(MovieGameTest, DuringReplayPlaybackThePostActionsRunOnlyWhenAsked) {
  ASSERT_NE(Boot(), nullptr);
  // Uses the level's replay if there is one and creates one otherwise, so that the playing flag
  // set below is on the object the game finds.
  auto* replay = dynamic_cast<track_test::TrackTestReplay*>(FindLiveObjectOfClass("Replay"));
  if (!replay) {
    replay = dynamic_cast<track_test::TrackTestReplay*>(
        Module()->CreateObject(&track_test::TrackTestReplay::s_RTTI, true, "Replay"));
  }
  ASSERT_NE(replay, nullptr);
  auto* intro = Find<MovieKelvo>("Intro");
  const struct Case {
    bool playing;
    bool runOnReplay;
    int posts;
  } cases[] = {{true, false, 0}, {true, true, 1}, {false, false, 1}};
  // Only playback without the flag holds the post actions back. The third case shows that the flag
  // does not matter outside playback.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playing << c.runOnReplay);
    TrackLog().clear();
    replay->playing = c.playing;
    intro->m_RunPostActionOnReplay = c.runOnReplay;
    Start("RunIntro");
    FramesUntilEnd(intro, 1000);
    EXPECT_EQ(Logged("Post"), c.posts);
    EXPECT_EQ(Logged("After"), 1) << "the waiting chain goes on regardless";
  }
}

TEST_F(MovieGameTest, AnExecutorRunsItsNumberedChainFromTheFirstEntryThatIsSet) {
  ASSERT_NE(Boot(), nullptr);
  auto* timeline = Find<MovieActionExecutor>("Timeline");
  ASSERT_NE(timeline, nullptr);
  EXPECT_FALSE(timeline->IsRenderingEnabled());
  const CRTTIVoidMethod* execute5 = timeline->FindMethod("Execute5");
  const CRTTIVoidMethod* execute4 = timeline->FindMethod("Execute4");
  ASSERT_TRUE(execute5 && execute4);
  // The engine's movie player calls the methods by name, as any timer does.
  timeline->CallMethodIn(execute4, 0.0f);
  // A call with zero delay is still scheduled, so it needs a frame to run before the log can be
  // read.
  Frames(1);
  EXPECT_TRUE(TrackLog().empty()) << "an empty chain does nothing";
  timeline->CallMethodIn(execute5, 0.0f);
  Frames(1);
  // Cue is the second entry of chain 5, so its single run shows that the entry before it did not
  // end the chain.
  EXPECT_EQ(Logged("Cue"), 1);
}

}  // namespace
}  // namespace ai_test
