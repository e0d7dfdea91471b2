// The game's music on the bundled Oval booted through the game: the always-on
// module made the manager by class name and ticks it every frame, so every
// track here starts and ends on the stepped engine clock.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/media/sound_layer.h"
#include "race/Track/Sound/SoundtrackManager.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

// The race is under way before each test takes the music over: the race mode
// has had its say (stopped the menu's music, asked for the race's).
class SoundtrackManagerGameTest : public OvalRaceFixture {
 protected:
  void Boot(const std::string& trackList) {
    ownDataFiles.emplace_back("Data/Music/soundtrack.scr", trackList);
    mode = BootOval(1, 1);
    ASSERT_NE(mode, nullptr);
    RunToStart(mode);
    ASSERT_TRUE(mode->IsRacing());
    manager = SoundtrackManager::Get();
    ASSERT_NE(manager, nullptr) << "the always-on module made the manager by class name";
  }
  // The file of the music playing now, "" for none.
  std::string Playing() const {
    const engine::sound::Start* start = engine::Sound().GetStart(manager->GetMusicHandle());
    return start ? start->name : "";
  }
  // Steps the clock and notes each music start, in order.
  std::vector<std::string> Listen(double seconds) {
    std::vector<std::string> started;
    int handle = manager->GetMusicHandle();
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      Frames(1);
      if (manager->GetMusicHandle() == handle || Playing().empty()) continue;
      handle = manager->GetMusicHandle();
      started.push_back(Playing());
    }
    return started;
  }

  GameModeKelvo* mode = nullptr;
  SoundtrackManager* manager = nullptr;
};

constexpr const char* kThreeTracks =
    "!Track(s, s, s, s)\n"
    "Track(\"a\", \"T1\", \"c\", \"MENU\")\n"
    "Track(\"a\", \"T2\", \"c\", \"INGAME\")\n"
    "Track(\"a\", \"T3\", \"c\", \"MENU|INGAME\")\n";

TEST_F(SoundtrackManagerGameTest, InGameEveryCycleOfThePlayOrderPlaysEachSuitableTrackOnceNeverOpeningWithTheLast) {
  Boot(kThreeTracks);
  ASSERT_EQ(manager->GetTracks().size(), 3u);
  EXPECT_EQ(manager->GetState(), SoundtrackManager::kInGame) << "the race start asked for the race's music";
  // The race start played the first track of the first cycle.
  std::vector<std::string> played{Playing()};
  std::vector<int> order = manager->GetPlayOrder();
  int cycles = 0;
  for (int second = 0; second < 90; ++second) {
    for (const std::string& name : Listen(1.0)) played.push_back(name);
    if (manager->GetPlayOrder() == order) continue;
    if (!order.empty()) {
      EXPECT_NE(manager->GetPlayOrder().front(), order.back()) << "a new cycle opened with the track that closed the last";
    }
    order = manager->GetPlayOrder();
    ++cycles;
  }
  ASSERT_GE(cycles, 5);
  ASSERT_GE(played.size(), 10u);
  for (const std::string& name : played) EXPECT_NE(name, "T1.ogg") << "a menu-only track played in the race";
  // Each cycle holds T2 and T3 once: every two plays in a row are the two of
  // them, and the in-game music group carries them.
  for (size_t i = 0; i + 1 < played.size(); i += 2) {
    EXPECT_EQ((std::set<std::string>{played[i], played[i + 1]}), (std::set<std::string>{"T2.ogg", "T3.ogg"})) << i;
  }
  EXPECT_NE(SoundFindTracked(SoundGroups::kInGameMusic, manager->GetMusicHandle()), nullptr);
}

TEST_F(SoundtrackManagerGameTest, WithNoSuitableTrackOnePlaysAfterTwiceTheTrackCountOfPicks) {
  Boot("!SimpleTrack(s, s)\nSimpleTrack(\"M1\", \"MENU\")\nSimpleTrack(\"M2\", \"MENU\")\nSimpleTrack(\"M3\", \"MENU\")\n");
  // Whatever the race start played, it was a menu track after six misses.
  const std::vector<std::string> played = Listen(20.0);
  ASSERT_GE(played.size(), 4u) << "the rotation never stalls on unsuitable tracks";
  for (const std::string& name : played) EXPECT_EQ(name[0], 'M');
  EXPECT_EQ(manager->GetState(), SoundtrackManager::kInGame);
  EXPECT_FALSE(engine::Sound().GetStart(manager->GetMusicHandle())->loop) << "a rotation track plays once";
}

TEST_F(SoundtrackManagerGameTest, ANewStateLetsThePlayingTrackEndAndChoosesTheNextForIt) {
  Boot("!Track(s, s, s, s)\nTrack(\"a\", \"G1\", \"c\", \"INGAME\")\nTrack(\"a\", \"G2\", \"c\", \"INGAME\")\n"
       "Track(\"a\", \"R1\", \"c\", \"RESULTS\")\n");
  engine::Sound().SetSoundLength(4.0);
  Listen(8.0);
  const int handle = manager->GetMusicHandle();
  ASSERT_EQ(Playing()[0], 'G');
  manager->SetState(SoundtrackManager::kResults);
  EXPECT_EQ(manager->GetMusicHandle(), handle) << "the playing track is not cut off";
  EXPECT_TRUE(engine::Sound().IsPlaying(handle));
  const std::vector<std::string> next = Listen(6.0);
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(next.front(), "R1.ogg");
  EXPECT_NE(SoundFindTracked(SoundGroups::kInGameMusic, manager->GetMusicHandle()), nullptr)
      << "results music plays in the in-game group";
}

TEST_F(SoundtrackManagerGameTest, ALoadingTrackIsChosenByNameLoopsAndAnUnmatchedNameLeavesTheMusicAlone) {
  Boot("!SimpleTrack(s, s)\n!Track(s, s, s, s)\nSimpleTrack(\"Loading_Theme\", \"LOADING|INGAME\")\n"
       "Track(\"a\", \"Race_Theme\", \"c\", \"INGAME|LOADING\")\n");
  const int handle = manager->GetMusicHandle();
  ASSERT_GT(handle, 0);
  EXPECT_FALSE(engine::Sound().GetStart(handle)->loop) << "in rotation even a simple track plays once";
  EXPECT_FALSE(manager->SetLoadingMusic("nothing_like_it"));
  EXPECT_FALSE(manager->SetLoadingMusic(""));
  EXPECT_EQ(manager->GetState(), SoundtrackManager::kLoading);
  EXPECT_EQ(manager->GetMusicHandle(), handle);
  EXPECT_TRUE(engine::Sound().IsPlaying(handle)) << "an unmatched name leaves the track playing";

  // Matched in lower case: the playing track fades, the loading one starts at once.
  ASSERT_TRUE(manager->SetLoadingMusic("loading"));
  EXPECT_NE(manager->GetMusicHandle(), handle);
  EXPECT_EQ(Playing(), "Loading_Theme.ogg");
  EXPECT_TRUE(engine::Sound().GetStart(manager->GetMusicHandle())->loop);
  EXPECT_NE(SoundFindTracked(SoundGroups::kMenuMusic, manager->GetMusicHandle()), nullptr);
  ASSERT_TRUE(manager->SetLoadingMusic("Race_"));
  EXPECT_EQ(Playing(), "Race_Theme.ogg");
  EXPECT_FALSE(engine::Sound().GetStart(manager->GetMusicHandle())->loop) << "a full track never loops";
}

TEST_F(SoundtrackManagerGameTest, ASkippedTrackFadesOverAFifthOfASecondAndTheNextStartsAboutPointFourLater) {
  Boot(kThreeTracks);
  engine::Sound().SetSoundLength(60.0);
  Listen(1.0);
  const int handle = manager->GetMusicHandle();
  ASSERT_TRUE(engine::Sound().IsPlaying(handle));
  mode->OnInputAction(19, 1.0f);
  Seconds(0.25);
  EXPECT_FALSE(engine::Sound().IsPlaying(handle)) << "faded out after 0.2 s";
  EXPECT_EQ(manager->GetMusicHandle(), handle) << "nothing new yet";
  Seconds(0.2);
  EXPECT_NE(manager->GetMusicHandle(), handle);
  EXPECT_TRUE(engine::Sound().IsPlaying(manager->GetMusicHandle()));

  // A stopped soundtrack is not wanted: a skip does nothing.
  manager->Stop();
  const int stopped = manager->GetMusicHandle();
  mode->OnInputAction(19, 1.0f);
  Seconds(2.0);
  EXPECT_EQ(manager->GetMusicHandle(), stopped);
  EXPECT_EQ(stopped, 0);
}

TEST_F(SoundtrackManagerGameTest, MusicSwitchedOffInTheOptionsIgnoresStatesLoadingTracksAndSkips) {
  Boot(kThreeTracks);
  manager->Stop();
  engine::Sound().SetMusicEnabled(false);
  manager->SetState(SoundtrackManager::kMenu);
  EXPECT_FALSE(manager->SetLoadingMusic("T"));
  manager->SkipTrack();
  Seconds(3.0);
  EXPECT_FALSE(manager->IsMusicWanted());
  EXPECT_EQ(manager->GetMusicHandle(), 0);
  EXPECT_EQ(manager->GetState(), SoundtrackManager::kInGame);
  engine::Sound().SetMusicEnabled(true);
}

TEST_F(SoundtrackManagerGameTest, ALoneTrackPlaysAgainEveryCycle) {
  Boot("!Track(s, s, s, s)\nTrack(\"a\", \"Only\", \"c\", \"INGAME\")\n");
  const std::vector<std::string> played = Listen(12.0);
  EXPECT_GE(played.size(), 3u);
  for (const std::string& name : played) EXPECT_EQ(name, "Only.ogg");
}

TEST_F(SoundtrackManagerGameTest, TheTimerTableHoldsSixteenCallsAndRefusesTheSeventeenth) {
  Boot(kThreeTracks);
  manager->Cancel(&SoundtrackManager::PlayNextTrack);
  // The race HUD named the first track and waits to send its panel out.
  manager->Cancel(&SoundtrackManager::TransOutMusicInfo);
  EXPECT_EQ(manager->CountTimers(), 0);
  for (int i = 0; i < SoundtrackManager::kTimerSlots; ++i) {
    EXPECT_TRUE(manager->Schedule(&SoundtrackManager::PlayNextTrack, 5.0f + i, false)) << i;
  }
  EXPECT_FALSE(manager->Schedule(&SoundtrackManager::PlayNextTrack, 1.0f, false));
  EXPECT_EQ(manager->CountTimers(), SoundtrackManager::kTimerSlots);
  // The first that comes due clears every pending one and leaves one for a
  // second later, beside the slide-out of the track it started.
  Seconds(5.1);
  EXPECT_EQ(manager->CountTimers(), 2);
}

// The music's draws and reseeds never shift the race's shared random stream,
// so a race goes the same whatever music plays.
TEST_F(SoundtrackManagerGameTest, ShufflingLeavesTheRacesRandomStreamAlone) {
  Boot(kThreeTracks);
  const uint64_t race = rnd::GetState();
  for (int i = 0; i < 5; ++i) manager->Shuffle();
  manager->SetLoadingMusic("T");
  EXPECT_EQ(rnd::GetState(), race);
  EXPECT_EQ(std::set<int>(manager->GetPlayOrder().begin(), manager->GetPlayOrder().end()), (std::set<int>{0, 1, 2}));
}

// The race's side: the menu's music ends with the preparation, the race's
// begins with the start, and a restart or the race's end silences it.
TEST_F(SoundtrackManagerGameTest, TheRaceStopsTheMenusMusicStartsItsOwnAndStopsItOnRestartAndDestruction) {
  ownDataFiles.emplace_back("Data/Music/soundtrack.scr", kThreeTracks);
  int menuHandle = 0;
  loadHook = [&] {
    manager = SoundtrackManager::Get();
    ASSERT_NE(manager, nullptr);
    manager->SetState(SoundtrackManager::kMenu);
    menuHandle = manager->GetMusicHandle();
  };
  engine::Sound().SetSoundLength(600.0);
  mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  ASSERT_GT(menuHandle, 0) << "a menu track played while the level loaded";
  EXPECT_NE(SoundFindTracked(SoundGroups::kMenuMusic, menuHandle), nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  EXPECT_FALSE(engine::Sound().IsPlaying(menuHandle)) << "the preparation's end stopped the menu's music";
  const int raceHandle = manager->GetMusicHandle();
  ASSERT_GT(raceHandle, 0);
  EXPECT_NE(raceHandle, menuHandle);
  EXPECT_EQ(manager->GetState(), SoundtrackManager::kInGame);
  EXPECT_NE(SoundFindTracked(SoundGroups::kInGameMusic, raceHandle), nullptr);
  EXPECT_NE(Playing(), "T1.ogg");

  mode->ResetForRestart();
  EXPECT_FALSE(manager->IsMusicWanted());
  Seconds(2.0);
  EXPECT_FALSE(engine::Sound().IsPlaying(raceHandle)) << "faded out over 0.4 s";
  EXPECT_EQ(manager->GetMusicHandle(), 0) << "and nothing followed it";

  manager->SetState(SoundtrackManager::kInGame);
  const int again = manager->GetMusicHandle();
  ASSERT_TRUE(engine::Sound().IsPlaying(again));
  mode->OnDestroy();
  EXPECT_FALSE(manager->IsMusicWanted()) << "the race mode's end stops the music";
  Seconds(1.0);
  EXPECT_FALSE(engine::Sound().IsPlaying(again));
}

TEST(SoundtrackStates, MasksSumTheStateNamesFoundAnywhereInTheText) {
  const struct {
    const char* text;
    int mask;
  } cases[] = {{"MENU INGAME", 3}, {"MENU|INGAME", 3}, {"INGAMEMENU", 3}, {"menu", 0}, {"", 0},
               {"RESULTS,LOADING,GARAGE", 28}, {"GARAGE MENU GARAGE", 17}};
  for (const auto& c : cases) EXPECT_EQ(SoundtrackManager::StateMask(c.text), c.mask) << c.text;
  EXPECT_STREQ(SoundtrackManager::StateName(0), "NONE");
  EXPECT_STREQ(SoundtrackManager::StateName(8), "LOADING");
  EXPECT_STREQ(SoundtrackManager::StateName(16), "GARAGE");
  EXPECT_STREQ(SoundtrackManager::StateName(3), "UNKNOWN");
}

}  // namespace
}  // namespace ai_test
