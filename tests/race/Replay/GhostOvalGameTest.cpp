// Ghosts as the time attack uses them on the bundled Oval: the player's run
// is recorded, kept as the best ghost, and raced against in the next race;
// the ghost cache keeps only faster runs; a recording ghost has room for
// twelve minutes.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "race/Game/RaceResultsReport.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeAttack.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Replay/CarTimeline.h"
#include "race/Replay/GhostHelper.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace replay_test {
namespace {

constexpr int kTimeAttackMode = 5;

class GhostOvalGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    GhostCache::Clear();
    g_DeveloperOptions.UseGhostManager = false;
  }
  void TearDown() override {
    g_DeveloperOptions.UseGhostManager = false;
    GhostCache::Clear();
    OvalRaceFixture::TearDown();
  }
  GameModeKelvoTimeAttack* BootTimeAttack() {
    CopyBundledData();
    WriteOwnDataFiles();
    source.race.mode = kTimeAttackMode;
    source.race.opponents = 0;
    SetModuleRaceSource(&source);
    BootSingle("Oval");
    return dynamic_cast<GameModeKelvoTimeAttack*>(CurrentRaceMode());
  }
  // The next race: the level is loaded again in the same game.
  GameModeKelvoTimeAttack* NextRace() {
    RestartSingle();
    return dynamic_cast<GameModeKelvoTimeAttack*>(CurrentRaceMode());
  }
  // Pushes the player's quad along for a while (nobody holds the pad) and
  // has it cross the line.
  void RideAndFinish(GameModeKelvoTimeAttack* mode, float seconds) {
    RunToStart(mode);
    IRaceModeRacer* player = mode->GetLocalRacer();
    ASSERT_NE(player, nullptr);
    auto* car = dynamic_cast<RaceCar*>(player);
    ASSERT_NE(car, nullptr);
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      if (IOdePhysicsBind* bind = car->OdePhysicsBind(); bind && bind->HasBody(bind->GetChassisBody())) {
        vec3 ahead = car->GetForwardVector();
        ahead.y = 0.0f;
        bind->SetBodyLinearVelocity(bind->GetChassisBody(), ahead * 800.0f);
      }
      Frames(1);
    }
    ASSERT_NE(player->GetController(), nullptr);
    player->GetController()->FinishRace();
    Frames(5);
  }
};

TEST_F(GhostOvalGameTest, ATimeAttackRunBecomesTheGhostOfTheNextRace) {
  for (bool useCache : {false, true}) {
    SCOPED_TRACE(useCache ? "ghost cache" : "best-ghost file");
    g_DeveloperOptions.UseGhostManager = useCache;
    GameModeKelvoTimeAttack* mode = BootTimeAttack();
    ASSERT_NE(mode, nullptr);
    RideAndFinish(mode, 6.0f);
    IRaceGhost* recorder = mode->GetRecorder();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->GetGhostState(), race_challenge::kGhostIdle);
    // Sampled about ten times a second (the countdown runs in whole frames).
    const int recorded = recorder->GetRunFrameCount();
    EXPECT_GE(recorded, 45);
    EXPECT_LE(recorded, 70);

    mode = NextRace();
    ASSERT_NE(mode, nullptr);
    IRaceGhost* ghost = mode->GetGhostPlayer();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetRunFrameCount(), recorded);
    auto* car = dynamic_cast<RaceCar*>(ghost->GetGhostRacer());
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->IsGhostCar());
    EXPECT_NE(car, mode->GetLocalRacer());
    // Before its playback the ghost waits out of sight under its start pose.
    auto* helper = dynamic_cast<GhostHelper*>(ghost);
    ASSERT_NE(helper, nullptr);
    const vec3 start = helper->GetTimeline()->PositionAt(GhostHelper::kFirstPoseTime);
    // (the played start pose lies on the spline, a hair off the linear one)
    EXPECT_NEAR(car->GetWorldPosition().y, start.y - GhostHelper::kParkDepth, 1.0f);
    RunToStart(mode);
    EXPECT_EQ(ghost->GetGhostState(), race_challenge::kGhostPlaying);
    Seconds(3.0);
    // It rides the recorded path.
    const float now = mode->GetRaceTime();
    const vec3 there = helper->GetTimeline()->PositionAt(now);
    const vec3 gap = car->GetWorldPosition() - there;
    EXPECT_LT(gap.Length(), 50.0f) << now;
    EXPECT_GT((car->GetWorldPosition() - start).Length(), 100.0f);
    TearDown();
    SetUp();
  }
}

// A whole run of the Oval, ridden from the keyboard, raced again as the
// ghost: it finishes at its recorded time with every lap of the race, and
// the table lists it so.
TEST_F(GhostOvalGameTest, TheGhostOfAWholeRunFinishesWithEveryLap) {
  GameModeKelvoTimeAttack* mode = BootTimeAttack();
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  RunRaceDriven(mode, 120.0f);
  IRaceModeRacer* player = mode->GetLocalRacer();
  ASSERT_TRUE(player && player->HasFinishedOnTrack());
  const int laps = mode->GetLoopsToFinish();
  ASSERT_GT(laps, 1);
  ASSERT_NE(player->GetController(), nullptr);
  EXPECT_EQ(player->GetController()->GetLapCount(), laps);
  const float run = player->GetFinishTime();

  mode = NextRace();
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_NE(mode->GetGhostPlayer(), nullptr);
  IRaceModeRacer* ghost = mode->GetGhostPlayer()->GetGhostRacer();
  ASSERT_NE(ghost, nullptr);
  Seconds(static_cast<double>(mode->GetGhostTime()) + 1.0);
  EXPECT_NEAR(ghost->GetFinishTime(), run, 0.2f);
  ASSERT_NE(ghost->GetController(), nullptr);
  EXPECT_EQ(ghost->GetController()->GetLapCount(), laps);
  const std::string table = race_results::FormatResults(*mode);
  EXPECT_NE(table.find("  " + std::to_string(laps) + "  "), std::string::npos) << table;
}

// The races were once named after their tracks, and a player's best run
// was kept under the track's name: with no best under the race's name, the
// one under the name of the level's track is raced, and no other.
TEST_F(GhostOvalGameTest, ABestRunKeptUnderTheTracksOldNameIsRacedWhenTheRaceHasNone) {
  struct Case {
    const char* keptAs;
    bool raced;
  };
  const Case cases[] = {{"tropic_oval", true}, {"Oval", true}, {"Meadow", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keptAs);
    source.race.raceName = "tropic_oval";
    GameModeKelvoTimeAttack* mode = BootTimeAttack();
    ASSERT_NE(mode, nullptr);
    RideAndFinish(mode, 6.0f);
    const int recorded = mode->GetRecorder()->GetRunFrameCount();
    ASSERT_GT(recorded, 0);
    const std::string profile = g_pSettings ? g_pSettings->GetProfileName() : std::string();
    const std::string best = GameModeKelvoTimeAttack::GhostFilePath(2, "tropic_oval", profile);
    ASSERT_TRUE(fs::exists(best)) << best;
    const std::string kept = GameModeKelvoTimeAttack::GhostFilePath(2, c.keptAs, profile);
    if (kept != best) {
      ASSERT_TRUE(fs::copy(best, kept, 0));
      ASSERT_TRUE(fs::rem_file(best));
    }

    mode = NextRace();
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(mode->GetGhostPlayer(), nullptr);
    EXPECT_EQ(mode->GetGhostPlayer()->GetRunFrameCount(), c.raced ? recorded : 0);
    TearDown();
    SetUp();
  }
}

TEST_F(GhostOvalGameTest, ARecordingGhostHoldsTwelveMinutesWithoutGrowing) {
  GameModeKelvoTimeAttack* mode = BootTimeAttack();
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  auto* recorder = dynamic_cast<GhostHelper*>(mode->GetRecorder());
  ASSERT_NE(recorder, nullptr);
  const size_t frames = recorder->GetTimeline()->FrameCapacity();
  const size_t riders = recorder->GetTimeline()->RiderCapacity();
  EXPECT_EQ(frames, static_cast<size_t>(race_challenge::kGhostReservedFrames));
  const int already = recorder->GetRunFrameCount();
  for (int i = already; i < race_challenge::kGhostReservedFrames; ++i) recorder->RecordFrame(0.1f * i);
  EXPECT_EQ(recorder->GetRunFrameCount(), race_challenge::kGhostReservedFrames);
  EXPECT_EQ(recorder->GetTimeline()->FrameCapacity(), frames);
  EXPECT_EQ(recorder->GetTimeline()->RiderCapacity(), riders);
}

TEST_F(GhostOvalGameTest, TheCacheKeepsAStoredRunUntilAFasterOneComes) {
  GameModeKelvoTimeAttack* mode = BootTimeAttack();
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  Seconds(1.0);
  auto* recorder = dynamic_cast<GhostHelper*>(mode->GetRecorder());
  ASSERT_NE(recorder, nullptr);
  // A run that is kept is the very copy stored before; a replaced one is new.
  struct Case {
    float time;
    bool stored;
  };
  const Case cases[] = {{50.0f, true}, {60.0f, false}, {50.0f, false}, {40.0f, true}};
  const CarTimeline* held = nullptr;
  for (const Case& c : cases) {
    EXPECT_EQ(recorder->StoreRun("Oval", c.time), c.stored) << c.time;
    const CarTimeline* now = GhostCache::Find("Oval");
    ASSERT_NE(now, nullptr);
    if (!c.stored) {
      EXPECT_EQ(now, held) << c.time;
    }
    EXPECT_EQ(now->Frames().size(), recorder->GetTimeline()->Frames().size());
    held = now;
  }
  const CarTimeline* stored = GhostCache::Find("Oval");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetCar(), nullptr) << "the copy keeps no car";
  EXPECT_TRUE(stored->IsPlayerTimeline()) << "it remembers whose run it was";
  EXPECT_EQ(GhostCache::Find("Other"), nullptr);
}

TEST_F(GhostOvalGameTest, AGhostFileThatIsCutShortFailsButLeavesItsCar) {
  GameModeKelvoTimeAttack* mode = BootTimeAttack();
  ASSERT_NE(mode, nullptr);
  RideAndFinish(mode, 2.0f);
  std::vector<uint8_t> run = mode->GetRecorder()->SaveRun();
  ASSERT_GT(run.size(), 200u);
  run.resize(run.size() - 30);
  {
    fs::file out;
    ASSERT_TRUE(out.open("out/cut.rpl", fs::kModeWrite));
    out.write(run.data(), run.size());
    ASSERT_TRUE(out.close());
  }
  GhostHelper* ghost = dynamic_cast<GhostHelper*>(Module()->CreateObject(&GhostHelper::s_RTTI, true, nullptr));
  ASSERT_NE(ghost, nullptr);
  EXPECT_FALSE(ghost->LoadGhost("out/cut.rpl", false));
  EXPECT_NE(ghost->GetGhostRacer(), nullptr);
  EXPECT_EQ(ghost->GetRunFrameCount(), 0);
  EXPECT_FALSE(ghost->LoadGhost("out/none.rpl", false));
}

}  // namespace
}  // namespace replay_test
