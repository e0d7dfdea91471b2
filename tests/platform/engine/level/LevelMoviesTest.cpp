// The level's movie player: films from the level file, their stretch of the
// level clock, handles, start and end reports, and a save in the middle.
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"

namespace engine_test {
namespace {

std::vector<std::string>& MovieLog() {
  static std::vector<std::string> log;
  return log;
}

class MovieWatcher : public IGSObject {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnStartMovie() override { MovieLog().push_back(std::string("object start ") + GetName()); }
  void OnEndMovie() override { MovieLog().push_back(std::string("object end ") + GetName()); }
};

class MovieLevel : public ILevel {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnMovieStarted(void* movie) override { MovieLog().push_back("level start " + NameOf(movie)); }
  void OnMovieEnded(void* movie) override { MovieLog().push_back("level end " + NameOf(movie)); }
  static std::string NameOf(void* movie) { return movie ? static_cast<IGSObject*>(movie)->GetName() : "none"; }
};

CRTTIObject* CreateWatcher() { return new MovieWatcher; }
CRTTIObject* CreateMovieLevel() { return new MovieLevel; }
CRTTI MovieWatcher::s_RTTI("MovieWatcher", 0x2F1A1, nullptr, nullptr, IGSObject::GetNativeClass(), nullptr, false,
                           false, static_cast<int>(sizeof(MovieWatcher)), &CreateWatcher);
CRTTI MovieLevel::s_RTTI("MovieLevel", 0x2F1A2, nullptr, nullptr, ILevel::GetNativeClass(), nullptr, false, false,
                         static_cast<int>(sizeof(MovieLevel)), &CreateMovieLevel);

class LevelMoviesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    engine::FrameLoop().SetStep(0.25);
    MovieLog().clear();
    level = Load();
    ASSERT_NE(level, nullptr);
    crane = level->GetObjectByName("Crane");
  }
  void TearDown() override { engine::ResetEngine(); }
  static ILevel* Load() { return engine::LoadLevel("MovieLevel", ZX_TEST_DATA_DIR "/levels/movies.lvl"); }
  static void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, nullptr); }
  // Seconds of frames until the handle no longer plays (-1 after `limit`).
  double RunUntilEnded(const char* name, double limit) {
    double ran = 0.0;
    while (level->MovieFind(name) != 0) {
      if (ran >= limit) return -1.0;
      Run(0.25);
      ran += 0.25;
    }
    return ran;
  }

  ILevel* level = nullptr;
  IGSObject* crane = nullptr;
};

TEST_F(LevelMoviesTest, AFilmRunsItsStretchOfTheLevelClockAtItsSpeed) {
  const struct Case {
    const char* name;
    float start, end, speed;
    bool loop;
    double runs;  // -1: still playing after 20 s
  } cases[] = {
      {"Film07", 0.0f, -1.0f, 1.0f, false, 2.0},    // the length the level file gives
      {"Elsewhere", 0.0f, 0.0f, 1.0f, false, 5.0},  // a film the file does not describe
      {"Film07", 0.5f, -1.0f, 0.5f, false, 3.0},    // 1.5 s of film at half speed
      {"Film07", 0.5f, 1.5f, 1.0f, false, 1.0},
      {"Film07", 0.0f, 9.0f, 1.0f, false, 2.0},     // an end past the film's is its end
      {"Film07", 0.0f, -1.0f, 1.0f, true, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.start << " " << c.end << " " << c.speed);
    const int handle = level->MoviePlay(c.name, c.loop, false, crane, c.start, c.end, c.speed, false);
    EXPECT_GT(handle, 0);
    EXPECT_EQ(level->MovieFind(c.name), handle);
    EXPECT_DOUBLE_EQ(RunUntilEnded(c.name, 20.0), c.runs);
    level->MovieStopAll(false);
  }
  EXPECT_EQ(level->MoviePlay("", false, false, crane, 0.0f, -1.0f, 1.0f, false), 0);
  EXPECT_EQ(level->MoviePlay(nullptr, false, false, crane, 0.0f, -1.0f, 1.0f, false), 0);
}

TEST_F(LevelMoviesTest, TheObjectAndTheLevelHearEachFilmStartAndEndOnceAndAStopReportsBeforeItReturns) {
  IGSObject* other = level->GetObjectByName("Other");
  const int first = level->MoviePlay("Film07", false, false, crane, 0.0f, -1.0f, 1.0f, false);
  const int second = level->MoviePlay("Film12", false, false, other, 0.0f, -1.0f, 1.0f, false);
  EXPECT_NE(first, second);
  EXPECT_EQ(level->GetPlayingMovie(), "Film12");
  EXPECT_EQ(level->MoviePlay("Film07", false, false, crane, 0.0f, -1.0f, 1.0f, false), first)
      << "asked again, it starts over under its handle and is not reported twice";
  level->MovieStop(second, false);
  EXPECT_EQ(MovieLog(), (std::vector<std::string>{"object start Crane", "level start Crane", "object start Other",
                                                  "level start Other", "object end Other", "level end Other"}));
  EXPECT_EQ(level->MovieFind("Film12"), 0);
  EXPECT_EQ(level->MovieFind("Film07"), first);
  MovieLog().clear();
  Run(2.0);
  EXPECT_EQ(MovieLog(), (std::vector<std::string>{"object end Crane", "level end Crane"}));
  EXPECT_FALSE(level->MovieIsPlaying());
  level->MovieStop(first, false);
  EXPECT_EQ(MovieLog().size(), 2u) << "a handle that ended ends nothing more";
}

TEST_F(LevelMoviesTest, AStoppedLevelClockHoldsTheFilmWhileTheTickCountFollowsTheEngineClock) {
  level->MoviePlay("Film07", false, false, crane, 0.0f, -1.0f, 1.0f, false);
  Run(1.0);
  const uint32_t ticks = level->GetAbsoluteTickCount();
  EXPECT_EQ(ticks, static_cast<uint32_t>(std::llround(engine::Tools().GetTime() * 1000.0)));
  level->TimerStop();
  Run(5.0);
  EXPECT_NE(level->MovieFind("Film07"), 0);
  // Menus over a stopped level still time their double clicks.
  EXPECT_EQ(level->GetAbsoluteTickCount(), ticks + 5000u);
}

TEST_F(LevelMoviesTest, AFilmSavedMidwayGoesOnInAFreshLevelWithoutASecondStart) {
  const int handle = level->MoviePlay("Film07", false, true, crane, 0.0f, -1.0f, 1.0f, false);
  Run(0.5);
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  level->MovieSaveState(root.get());
  const uint8_t* bytes = engine::savechunks::GetRootBytes(root.get());
  const std::vector<uint8_t> image(bytes, bytes + root->GetSize());
  const int firstId = level->GetID();
  engine::UnloadLevel(level);
  engine::ObjectManager().SetNextIDValue(firstId);
  level = Load();
  ASSERT_NE(level, nullptr);
  crane = level->GetObjectByName("Crane");
  MovieLog().clear();
  std::unique_ptr<ISGChunk> in(engine::savechunks::OpenRootChunk(static_cast<int>(image.size()), image.data()));
  ASSERT_TRUE(level->MovieLoadState(in.get()));
  EXPECT_EQ(level->MovieFind("Film07"), handle);
  EXPECT_TRUE(MovieLog().empty());
  EXPECT_DOUBLE_EQ(RunUntilEnded("Film07", 10.0), 1.5);
  EXPECT_EQ(MovieLog(), (std::vector<std::string>{"object end Crane", "level end Crane"}));
  EXPECT_GT(level->MoviePlay("Film12", false, false, nullptr, 0.0f, -1.0f, 1.0f, false), handle)
      << "no handle is given out twice";

  // A cut image changes nothing.
  std::unique_ptr<ISGChunk> cut(engine::savechunks::OpenRootChunk(static_cast<int>(image.size()) - 3, image.data()));
  EXPECT_FALSE(level->MovieLoadState(cut.get()));
  EXPECT_EQ(level->GetPlayingMovie(), "Film12");
}

TEST_F(LevelMoviesTest, TheFileNamesWhatAFilmMovesAndABadFilmFailsTheLoad) {
  EXPECT_EQ(level->GetMovieModelObjects("Film07"), (std::vector<IGSObject*>{crane})) << "a missing object is left out";
  EXPECT_TRUE(level->GetMovieModelObjects("Film12").empty());
  EXPECT_FLOAT_EQ(level->MovieGetLength("Film07"), 2.0f);
  EXPECT_FLOAT_EQ(level->HSMGetFirstRadius(), 250.0f);
  EXPECT_FLOAT_EQ(level->HSMGetRadiusMul(), 4.0f);
  EXPECT_EQ(engine::LoadLevel("MovieLevel", ZX_TEST_DATA_DIR "/levels/movies_bad_length.lvl"), nullptr);
}

// A film played with the level's logic off stops the game: the clock stands
// and no frame goes past its scheduled calls, until the film's own time is
// up; then the frame it stopped goes on. A looping film never stops it.
TEST_F(LevelMoviesTest, AFilmWithTheLogicOffHoldsTheGameForItsLength) {
  int physicsSteps = 0;
  engine::FrameLoop().AddStageHook(EFrameStage::PhysicsStep, [&physicsSteps] { ++physicsSteps; });
  Run(0.5);
  const int before = physicsSteps;
  level->MovieEnableLevelLogic(false);
  ASSERT_NE(level->MoviePlay("Film07", false, true, crane, 0.0f, 0.0f, 1.0f, true), 0);
  const double clock = engine::Tools().GetTime();
  EXPECT_TRUE(engine::FrameLoop().IsLogicHeld());
  for (int frame = 1; frame < 8; ++frame) {
    engine::FrameLoop().RunFrame(nullptr);
    EXPECT_NE(level->MovieFind("Film07"), 0) << "frame " << frame << " of the film's eight";
  }
  EXPECT_EQ(engine::Tools().GetTime(), clock);
  EXPECT_EQ(physicsSteps, before) << "no physics while the film holds the game";
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(level->MovieFind("Film07"), 0) << "two seconds of film, a quarter each frame";
  EXPECT_FALSE(engine::FrameLoop().IsLogicHeld());
  EXPECT_EQ(physicsSteps, before + 1) << "the frame the film stopped goes on";
  EXPECT_EQ(engine::Tools().GetTime(), clock);
  EXPECT_TRUE(level->IsMovieLevelLogicEnabled()) << "the next film runs with the game unless it asks";

  level->MovieEnableLevelLogic(false);
  ASSERT_NE(level->MoviePlay("Film07", true, true, crane, 0.0f, 0.0f, 1.0f, false), 0);
  EXPECT_FALSE(engine::FrameLoop().IsLogicHeld()) << "a looping film never ends by itself";
  level->MovieStopAll(false);
}

// While a film holds the game an object that asks for them hears the held
// frames' OnFrame (a wheel rolls as the film carries it) but not their
// OnPostUpdate; any other object hears neither until the game goes on.
TEST_F(LevelMoviesTest, AFilmHoldingTheGameStillFramesWhoAsksForHeldFrames) {
  struct Counter : IGSObject {
    explicit Counter(bool hears) : hears(hears) {}
    bool HearsHeldFrames() const override { return hears; }
    void OnFrame() override { ++frames; }
    void OnPostUpdate() override { ++postUpdates; }
    bool hears;
    int frames = 0, postUpdates = 0;
  } wheel(true), other(false);
  engine::FrameHandlers().Register(&wheel, CFrameHandlers::kFrameClass);
  engine::FrameHandlers().Register(&other, CFrameHandlers::kFrameClass);
  level->MovieEnableLevelLogic(false);
  ASSERT_NE(level->MoviePlay("Film07", false, true, crane, 0.0f, 0.0f, 1.0f, true), 0);
  for (int frame = 1; frame < 8; ++frame) engine::FrameLoop().RunFrame(nullptr);
  ASSERT_TRUE(engine::FrameLoop().IsLogicHeld());
  EXPECT_EQ(wheel.frames, 7);
  EXPECT_EQ(wheel.postUpdates, 0);
  EXPECT_EQ(other.frames, 0);
  EXPECT_EQ(other.postUpdates, 0);
  engine::FrameLoop().RunFrame(nullptr);
  ASSERT_FALSE(engine::FrameLoop().IsLogicHeld());
  EXPECT_EQ(other.frames, 1) << "the frame the film stopped goes on for everyone";
  EXPECT_EQ(other.postUpdates, 1);
  EXPECT_EQ(wheel.postUpdates, 1);
  engine::FrameHandlers().Unregister(&wheel);
  engine::FrameHandlers().Unregister(&other);
}

// A level whose timer stops (behind the loading screen) keeps its film where
// it stands: the hold waits and the rest of the game runs whole frames on a
// running clock; once the timer runs again the film holds the game for what
// was left of it.
TEST_F(LevelMoviesTest, AFilmOfALevelThatStandsStillWaitsWithItsLevel) {
  level->MovieEnableLevelLogic(false);
  ASSERT_NE(level->MoviePlay("Film07", false, true, crane, 0.0f, 0.0f, 1.0f, true), 0);
  engine::FrameLoop().RunFrames(3, nullptr);
  level->TimerStop();
  EXPECT_TRUE(engine::FrameLoop().IsLogicHeld());
  EXPECT_FALSE(engine::FrameLoop().IsHoldInForce());
  const double clock = engine::Tools().GetTime();
  const double levelClock = level->GetLevelTime();
  engine::FrameLoop().RunFrames(20, nullptr);
  EXPECT_DOUBLE_EQ(engine::Tools().GetTime(), clock + 20 * 0.25) << "the game's frames run whole";
  EXPECT_EQ(level->GetLevelTime(), levelClock);
  EXPECT_NE(level->MovieFind("Film07"), 0) << "the film stands with its level";

  level->TimerStart();
  ASSERT_TRUE(engine::FrameLoop().IsHoldInForce());
  const double heldAt = engine::Tools().GetTime();
  for (int frame = 4; frame < 8; ++frame) {
    engine::FrameLoop().RunFrame(nullptr);
    EXPECT_NE(level->MovieFind("Film07"), 0) << "frame " << frame << " of the film's eight";
  }
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(level->MovieFind("Film07"), 0);
  EXPECT_FALSE(engine::FrameLoop().IsLogicHeld());
  EXPECT_EQ(engine::Tools().GetTime(), heldAt) << "the clock stood through the rest of the film";
}

TEST_F(LevelMoviesTest, ALevelGoneWhileItsFilmHoldsTheGameLetsItGo) {
  level->MovieEnableLevelLogic(false);
  ASSERT_NE(level->MoviePlay("Film07", false, true, crane, 0.0f, 0.0f, 1.0f, true), 0);
  ASSERT_TRUE(engine::FrameLoop().IsLogicHeld());
  engine::ObjectManager().DeleteObject(level);
  EXPECT_FALSE(engine::FrameLoop().IsLogicHeld());
  const double clock = engine::Tools().GetTime();
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_GT(engine::Tools().GetTime(), clock);
}

// A save made while a film stands the game still, loaded into a fresh
// level, stands it still again for what was left of the film; an older save
// without the hold block loads and holds nothing.
TEST_F(LevelMoviesTest, AFilmSavedWhileItHoldsTheGameHoldsItAgainInAFreshLevel) {
  level->MovieEnableLevelLogic(false);
  ASSERT_NE(level->MoviePlay("Film07", false, true, crane, 0.0f, 0.0f, 1.0f, true), 0);
  engine::FrameLoop().RunFrames(2, nullptr);
  ASSERT_TRUE(engine::FrameLoop().IsLogicHeld());
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  level->MovieSaveState(root.get());
  root->WriteInt(77);  // what the level's own chunk writes next
  const uint8_t* bytes = engine::savechunks::GetRootBytes(root.get());
  const std::vector<uint8_t> image(bytes, bytes + root->GetSize());
  engine::UnloadLevel(level);
  ASSERT_FALSE(engine::FrameLoop().IsLogicHeld());

  level = Load();
  ASSERT_NE(level, nullptr);
  const double clock = engine::Tools().GetTime();
  std::unique_ptr<ISGChunk> in(engine::savechunks::OpenRootChunk(static_cast<int>(image.size()), image.data()));
  ASSERT_TRUE(level->MovieLoadState(in.get()));
  EXPECT_EQ(in->ReadInt(), 77) << "the block is read whole";
  EXPECT_TRUE(engine::FrameLoop().IsLogicHeld());
  EXPECT_FALSE(level->IsMovieLevelLogicEnabled());
  engine::FrameLoop().RunFrames(5, nullptr);
  EXPECT_NE(level->MovieFind("Film07"), 0) << "six of the film's eight frames were left";
  EXPECT_EQ(engine::Tools().GetTime(), clock);
  engine::FrameLoop().RunFrame(nullptr);
  EXPECT_EQ(level->MovieFind("Film07"), 0);
  EXPECT_FALSE(engine::FrameLoop().IsLogicHeld());
  EXPECT_TRUE(level->IsMovieLevelLogicEnabled());

  // The same save without its hold block, as saves were before it.
  std::unique_ptr<ISGChunk> older(engine::savechunks::CreateGrowingRootChunk());
  older->WriteInt(1);
  older->WriteString("Film07");
  older->WriteBool(false);
  older->WriteBool(true);
  older->WriteInt(1);
  older->WriteInt(0);
  older->WriteFloat(1.5f);
  older->WriteInt(77);
  const uint8_t* olderBytes = engine::savechunks::GetRootBytes(older.get());
  std::unique_ptr<ISGChunk> olderIn(engine::savechunks::OpenRootChunk(older->GetSize(), olderBytes));
  ASSERT_TRUE(level->MovieLoadState(olderIn.get()));
  EXPECT_EQ(olderIn->ReadInt(), 77);
  EXPECT_NE(level->MovieFind("Film07"), 0);
  EXPECT_FALSE(engine::FrameLoop().IsLogicHeld());

  // A hold block short of a film fails the load and changes nothing.
  std::unique_ptr<ISGChunk> damaged(engine::savechunks::CreateGrowingRootChunk());
  damaged->WriteInt(1);
  damaged->WriteString("Film12");
  damaged->WriteBool(false);
  damaged->WriteBool(true);
  damaged->WriteInt(9);
  damaged->WriteInt(0);
  damaged->WriteFloat(1.0f);
  {
    // The engine's hold block, with no flag in it.
    const std::unique_ptr<ISGChunk> holds(damaged->CreateChunk(0x4D48));
  }
  const uint8_t* damagedBytes = engine::savechunks::GetRootBytes(damaged.get());
  std::unique_ptr<ISGChunk> damagedIn(engine::savechunks::OpenRootChunk(damaged->GetSize(), damagedBytes));
  EXPECT_FALSE(level->MovieLoadState(damagedIn.get()));
  EXPECT_EQ(level->GetPlayingMovie(), "Film07");
  EXPECT_EQ(level->MovieFind("Film12"), 0);
  EXPECT_FALSE(engine::FrameLoop().IsLogicHeld());
}

// A connection of this machine's own (a lobby, a server it runs beside the
// film) is served while a film holds the game: it would time out otherwise.
TEST_F(LevelMoviesTest, HeldFramesStillServeTheNetwork) {
  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> serverLink = network.Listen("server");
  std::unique_ptr<CInProcessTransport> clientLink = network.Connect("server");
  CNetSession server;
  CNetSession client;
  ASSERT_TRUE(server.StartServer(serverLink.get()));
  std::vector<int> joined;
  server.SetPeerHandler([&joined](int owner, bool join) {
    if (join) joined.push_back(owner);
  });
  server.AttachToFrameLoop(engine::FrameLoop());
  ASSERT_FALSE(engine::Network().IsNetGame()) << "the film plays in a single-player game";
  level->MovieEnableLevelLogic(false);
  ASSERT_NE(level->MoviePlay("Film07", false, true, crane, 0.0f, 0.0f, 1.0f, true), 0);
  ASSERT_TRUE(engine::FrameLoop().IsLogicHeld());

  ASSERT_TRUE(client.StartClient(clientLink.get()));
  engine::FrameLoop().RunFrame(nullptr);
  client.Pump();
  ASSERT_TRUE(engine::FrameLoop().IsLogicHeld());
  EXPECT_EQ(joined, std::vector<int>{1}) << "the server heard the client during the film";
  EXPECT_EQ(client.GetLocalOwnerID(), 1) << "and welcomed it";
  server.DetachFromFrameLoop();
  level->MovieStopAll(false);
  client.Stop();
  server.Stop();
}

}  // namespace
}  // namespace engine_test
