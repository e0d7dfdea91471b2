// The Frontier's newer flocks booted as the program boots them: the hens in
// the corral, the eagles over the hill and the shoal in the river's pool,
// steered by the level's nature each frame; the same boids whether their job
// runs on the worker or on the main thread; a late job held on the worker;
// the steering rules and the bodies' turn and speed limits on the level's
// own flocks; a save loaded into a new game.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Flocks/BoidBodies.h"
#include "games/RoriRUR/Game/World/Flocks/NewBoidsFlock.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/os/auto_reset_event.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_new_flocks_test {
namespace {

struct BodyState {
  vec3 position, velocity, desired;
  bool operator==(const BodyState& o) const {
    return position.x == o.position.x && position.y == o.position.y && position.z == o.position.z &&
           velocity.x == o.velocity.x && velocity.y == o.velocity.y && velocity.z == o.velocity.z &&
           desired.x == o.desired.x && desired.y == o.desired.y && desired.z == o.desired.z;
  }
};


class FrontierNewFlocksGameTest : public frontier_test::FrontierGameFixture {
 protected:
  void SetUp() override {
    FrontierGameFixture::SetUp();
    CopyBundledData();
  }
  void TearDown() override {
    os::SetAutoResetEventsRefused(false);
    FrontierGameFixture::TearDown();
  }
  static SimpleBoidBody* Body(const BoidBrain& brain) { return dynamic_cast<SimpleBoidBody*>(brain.body); }
  static std::vector<BodyState> States(NewBoidsFlock* flock) {
    std::vector<BodyState> out;
    for (const BoidBrain& brain : flock->GetBrains()) {
      SimpleBoidBody* body = Body(brain);
      if (body) out.push_back({body->GetWorldPosition(), body->m_Velocity, body->m_DesiredVelocity});
    }
    return out;
  }
  // Every body of the three flocks after the frames.
  std::vector<BodyState> RunFlocks(int frames) {
    BootFrontier(frames);
    std::vector<BodyState> all;
    for (const char* name : {"CorralHens", "HillBirds", "PoolFish"}) {
      auto* flock = Find<NewBoidsFlock>(name);
      EXPECT_NE(flock, nullptr) << name;
      if (!flock) continue;
      const std::vector<BodyState> states = States(flock);
      all.insert(all.end(), states.begin(), states.end());
    }
    return all;
  }
};

TEST_F(FrontierNewFlocksGameTest, TheHensScratchInTheCorralTheEaglesWheelOverTheHillAndTheFishHoldInThePool) {
  BootFrontier();
  auto* hens = Find<NewBoidsFlockAnimals>("CorralHens");
  auto* birds = Find<NewBoidsFlockBirds>("HillBirds");
  auto* fish = Find<NewBoidsFlockFishes>("PoolFish");
  ASSERT_TRUE(hens && birds && fish);
  auto* nature = dynamic_cast<Nature*>(Module()->GetNature());
  ASSERT_NE(nature, nullptr);
  EXPECT_EQ(nature->GetNewFlocks().size(), 3u);
  EXPECT_EQ(hens->m_Population, 8);
  EXPECT_EQ(birds->m_Population, 5);
  EXPECT_EQ(fish->m_Population, 40);
  EXPECT_FALSE(hens->GetFlockFlags() & NewBoidsFlock::FLOCK_THREADED) << "the hens' points need a trace";
  EXPECT_TRUE(birds->HasWorker());
  EXPECT_TRUE(fish->HasWorker());
  EXPECT_GT(fish->GetRadius(), 0.0f);
  for (const BoidBrain& brain : hens->GetBrains()) EXPECT_STREQ(Body(brain)->GetRTTI()->GetClassNameA(), "SimpleBoidBody");
  for (const BoidBrain& brain : birds->GetBrains()) EXPECT_NE(dynamic_cast<BirdBody*>(brain.body), nullptr);
  for (const BoidBrain& brain : fish->GetBrains()) EXPECT_NE(dynamic_cast<FishBody*>(brain.body), nullptr);
  // The birds have one leader from the start; fish and hens wander alone.
  EXPECT_GE(birds->CountLeaders(), 1);
  EXPECT_EQ(fish->CountLeaders(), 0);

  const std::vector<BodyState> before = States(fish);
  // The level's clock stands through its opening: no job runs in a paused frame.
  Frames(600);
  EXPECT_LT(fish->GetJobsRun(), 600);
  Frames(600);
  EXPECT_GE(fish->GetJobsRun(), 1000);
  EXPECT_LE(std::llabs(hens->GetJobsRun() - fish->GetJobsRun()), 1) << "the last job may still run";
  const std::vector<BodyState> after = States(fish);
  int moved = 0;
  for (size_t i = 0; i < after.size(); ++i) moved += (after[i].position - before[i].position).Length() > 20.0f;
  EXPECT_GT(moved, 30);
  // The hens stay on the corral's dirt, within its fence.
  for (const BoidBrain& brain : hens->GetBrains()) {
    const vec3 at = Body(brain)->GetWorldPosition();
    EXPECT_LT(std::fabs(at.x - 22000.0f), 1000.0f);
    EXPECT_LT(std::fabs(at.z - 32000.0f), 1000.0f);
    EXPECT_LT(std::fabs(at.y), 60.0f);
  }
  // The eagles fly between 500 and 600, around the hill.
  for (const BoidBrain& brain : birds->GetBrains()) {
    const float speed = Body(brain)->m_Velocity.Length();
    EXPECT_GE(speed, 499.9f);
    EXPECT_LE(speed, 600.1f);
    EXPECT_LT((Body(brain)->GetWorldPosition() - birds->GetWorldPosition()).Length(), 6000.0f);
  }
  // The fish keep within reach of their pool and under its top.
  for (const BoidBrain& brain : fish->GetBrains()) {
    const vec3 at = Body(brain)->GetWorldPosition();
    EXPECT_LT((at - fish->GetWorldPosition()).Length(), 1500.0f);
    EXPECT_LE(at.y, fish->GetWorldBoxTop().y + 1.0f);
  }
}

TEST_F(FrontierNewFlocksGameTest, TheFlocksMoveAlikeOnTheWorkerAndOnTheMainThreadFrameForFrame) {
  // A level is compared with the same level booted after another in the
  // same process: the process's first boot leaves the older flocks' pool
  // and the nature's stream elsewhere than later boots do.
  RunFlocks(1);
  TearDown();
  SetUp();
  const std::vector<BodyState> threaded = RunFlocks(900);
  ASSERT_EQ(threaded.size(), 53u);
  TearDown();
  SetUp();
  const std::vector<BodyState> again = RunFlocks(900);
  EXPECT_TRUE(threaded == again) << "two threaded runs differ";
  TearDown();
  SetUp();
  os::SetAutoResetEventsRefused(true);
  const std::vector<BodyState> synchronous = RunFlocks(900);
  auto* fish = Find<NewBoidsFlock>("PoolFish");
  ASSERT_NE(fish, nullptr);
  EXPECT_FALSE(fish->HasWorker());
  EXPECT_TRUE(fish->GetFlockFlags() & NewBoidsFlock::FLOCK_THREADED);
  EXPECT_TRUE(threaded == synchronous) << "the main thread's run differs from the worker's";
}

TEST_F(FrontierNewFlocksGameTest, AJobStillRunningAtTheFrameUpdateIsAppliedAtTheNextPostUpdateAndReportedOnce) {
  BootFrontier(700);
  auto* fish = Find<NewBoidsFlock>("PoolFish");
  ASSERT_TRUE(fish && fish->HasWorker());
  fish->SetWaitsForJob(false);
  fish->HoldWorker(true);
  Frames(1);  // the post-update starts a job the worker holds
  ASSERT_TRUE(fish->IsJobRunning());
  const long long jobs = fish->GetJobsRun();
  Frames(1);  // the frame update finds it running: deferred; the post-update starts none
  EXPECT_TRUE(fish->GetFlockFlags() & NewBoidsFlock::FLOCK_APPLY_PENDING);
  EXPECT_TRUE(fish->IsJobLate());
  EXPECT_EQ(fish->GetLateJobs(), 0);
  fish->HoldWorker(false);
  while (fish->IsJobRunning()) {
  }
  EXPECT_EQ(fish->GetJobsRun(), jobs + 1);
  // From here the frames wait for their jobs again, so a busy machine's slow
  // worker cannot make a second late job of its own.
  fish->SetWaitsForJob(true);
  Frames(1);  // applied at this frame, reported once
  EXPECT_FALSE(fish->GetFlockFlags() & NewBoidsFlock::FLOCK_APPLY_PENDING);
  EXPECT_EQ(fish->GetLateJobs(), 1);
  Frames(5);
  EXPECT_EQ(fish->GetLateJobs(), 1);
  EXPECT_GE(fish->GetJobsRun(), jobs + 5);
}

TEST_F(FrontierNewFlocksGameTest, LeadersMergeByTheirNeighboursADeadLeaderLosesItsFollowersAndBoundsPullBack) {
  BootFrontier(30);
  auto* birds = Find<NewBoidsFlock>("HillBirds");
  ASSERT_TRUE(birds && birds->GetBrains().size() == 5u);
  birds->StopJobThread();
  std::vector<BoidBrain>& b = birds->Brains();
  const float L = birds->m_LeaderRange;
  for (BoidBrain& brain : b) brain.isLeader = false, brain.leader = -1;
  struct Case {
    int sCount, wCount;
    int survivor;  // index of the leader that stays
  };
  // s is brain 0, w brain 1 (later in the array): fewer neighbours yields; a tie makes w yield.
  for (const Case& c : {Case{1, 3, 1}, Case{4, 2, 0}, Case{2, 2, 0}}) {
    for (BoidBrain& brain : b) brain.isLeader = false, brain.leader = -1;
    b[0].isLeader = b[1].isLeader = true;
    b[0].previousNeighbours = c.sCount;
    b[1].previousNeighbours = c.wCount;
    b[2].leader = 1 - c.survivor;  // a follower of the one that yields
    float nearest = 3.4e38f;
    birds->ElectLeader(1, 0, nearest, (1.5f * L) * (1.5f * L));
    const int yielded = 1 - c.survivor;
    EXPECT_TRUE(b[static_cast<size_t>(c.survivor)].isLeader);
    EXPECT_FALSE(b[static_cast<size_t>(yielded)].isLeader);
    EXPECT_EQ(b[static_cast<size_t>(yielded)].leader, c.survivor);
    EXPECT_EQ(b[2].leader, c.survivor) << "its follower moves to the other leader";
  }
  // Beyond 1.6 L two leaders keep leading.
  for (BoidBrain& brain : b) brain.isLeader = false, brain.leader = -1;
  b[0].isLeader = b[1].isLeader = true;
  float nearest = 3.4e38f;
  birds->ElectLeader(1, 0, nearest, (1.7f * L) * (1.7f * L));
  EXPECT_TRUE(b[0].isLeader && b[1].isLeader);

  // A leader shot dead: at the next snapshot it leads no more and its followers have none.
  for (BoidBrain& brain : b) brain.isLeader = false, brain.leader = 0;
  b[0].isLeader = true;
  b[0].leader = -1;
  Body(b[0])->TakeDamageToKill();
  auto* bird = dynamic_cast<BirdBody*>(b[0].body);
  ASSERT_TRUE(bird && bird->IsDead());
  EXPECT_FALSE(bird->IsGrounded()) << "a shot bird tumbles";
  birds->SnapshotBodies();
  EXPECT_FALSE(b[0].isLeader);
  for (size_t i = 1; i < b.size(); ++i) EXPECT_EQ(b[i].leader, -1);

  // Bounds: nothing inside 0.85, b = 1/3 at 0.9 (a ninth of the top speed), all of it beyond 1.
  BoidBrain probe = b[1];
  probe.maxSpeed = 600.0f;
  probe.position = birds->GetWorldPosition() + vec3(1000.0f, 0, 0);
  const struct {
    float c, length;
  } bounds[] = {{0.5f, 0.0f}, {0.9f, 600.0f / 9.0f}, {1.2f, 600.0f}};
  for (const auto& c : bounds) {
    probe.centreDistance = c.c;
    EXPECT_NEAR(birds->BoundsForce(probe).Length(), c.length, 0.05f) << c.c;
  }
}

TEST_F(FrontierNewFlocksGameTest, NoisesBeyondTheHearingRangeAreIgnoredAndHeardOnesAreFledThenForgotten) {
  BootFrontier(700);
  auto* fish = Find<NewBoidsFlock>("PoolFish");
  auto* source = Find<IControlObject>("FordKegSquibSpot");
  ASSERT_TRUE(fish && source);
  const float range = fish->GetHearingRange();
  fish->OnHearNoise(dynamic_cast<IGSObject*>(source), vec3(), range + 1.0f, 1);
  EXPECT_EQ(fish->GetPendingNoiseCount(), 0u);
  fish->OnHearNoise(nullptr, vec3(), 10.0f, 1);
  EXPECT_EQ(fish->GetPendingNoiseCount(), 0u) << "only a placed object's noise counts";
  const vec3 at = fish->GetWorldPosition() + vec3(50.0f, 0, 0);
  fish->OnHearNoise(dynamic_cast<IGSObject*>(source), at, range, 1);
  ASSERT_EQ(fish->GetPendingNoiseCount(), 1u);
  const float heard = static_cast<float>(Module()->GetTime());
  Frames(2);
  ASSERT_EQ(fish->GetActiveNoiseCount(), 1u);
  const float expiry = fish->GetActiveNoises().front().expiry;
  EXPECT_GE(expiry, heard + 1.0f);
  EXPECT_LE(expiry, heard + 1.8f + 0.001f);
  BoidBrain brain = fish->GetBrains().front();
  brain.position = at + vec3(100.0f, 0, 0);
  const vec3 away = fish->NoiseAvoidanceForce(brain, heard + 0.5f);
  EXPECT_GT(away.x, 0.0f) << "the fish flees away from the noise";
  EXPECT_EQ(fish->NoiseAvoidanceForce(brain, expiry + 0.01f).Length(), 0.0f);
  Frames(120);
  EXPECT_EQ(fish->GetActiveNoiseCount(), 0u);
}

TEST_F(FrontierNewFlocksGameTest, BodiesTurnAtTheirRateKeepTheirSpeedsAndAFishSlowsUnderThePoolsTop) {
  BootFrontier(30);
  auto* birds = Find<NewBoidsFlock>("HillBirds");
  auto* fishes = Find<NewBoidsFlock>("PoolFish");
  ASSERT_TRUE(birds && fishes);
  auto* bird = dynamic_cast<BirdBody*>(birds->GetBrains().front().body);
  auto* fish = dynamic_cast<FishBody*>(fishes->GetBrains().front().body);
  ASSERT_TRUE(bird && fish);
  // Exactly opposite: about the vertical axis, by the rate times dt.
  bird->m_Velocity = vec3(0, 0, 550);
  bird->m_DesiredVelocity = vec3(0, 0, -550);
  bird->Steer(0.1f);
  EXPECT_NEAR(AngleBetweenDeg(bird->m_Velocity, vec3(0, 0, 1)), 10.5f, 0.05f);
  EXPECT_NEAR(bird->m_Velocity.y, 0.0f, 1e-3f);
  // Within the limit the desired one is taken, then clamped to 500..600.
  const struct {
    vec3 desired;
    float speed;
  } birdCases[] = {{vec3(0, 0, 100), 500.0f}, {vec3(0, 0, 900), 600.0f}, {vec3(0, 0, 550), 550.0f}};
  for (const auto& c : birdCases) {
    bird->m_Velocity = vec3(0, 0, 550);
    bird->m_DesiredVelocity = c.desired;
    bird->Steer(0.05f);
    EXPECT_NEAR(bird->m_Velocity.Length(), c.speed, 0.01f);
  }
  // A fish is held to no least speed.
  fish->m_Velocity = vec3(0, 0, 1);
  fish->m_DesiredVelocity = vec3(0, 0, 1);
  fish->Steer(0.05f);
  EXPECT_NEAR(fish->m_Velocity.Length(), 1.0f, 1e-4f);
  // 10 under the top rising at 100 with dt 0.05: 100 x 5 x 0.04 = 20 left.
  const float top = fishes->GetWorldBoxTop().y;
  const vec3 spot = fish->GetWorldPosition();
  const struct {
    float below, vy;
  } fishCases[] = {{10.0f, 20.0f}, {0.0f, 0.0f}, {-5.0f, 0.0f}, {40.0f, 85.0f}};  // free: its top speed
  for (const auto& c : fishCases) {
    fish->SetWorldPosition(vec3(spot.x, top - c.below, spot.z));
    fish->m_Velocity = vec3(0, 100, 0);
    fish->m_DesiredVelocity = vec3(0, 100, 0);
    fish->Steer(0.05f);
    EXPECT_NEAR(fish->m_Velocity.y, c.vy, 0.01f) << c.below;
  }
}

TEST_F(FrontierNewFlocksGameTest, ASaveLoadedIntoANewGameResumesTheFlocksWhereTheyWere) {
  BootFrontier(1200);
  auto* fish = Find<NewBoidsFlock>("PoolFish");
  ASSERT_NE(fish, nullptr);
  std::vector<std::vector<BodyState>> saved;
  for (const char* name : {"CorralHens", "HillBirds", "PoolFish"}) saved.push_back(States(Find<NewBoidsFlock>(name)));
  const std::vector<uint8_t> bytes = SaveToBytes("newflocks");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("newflocks", bytes));
  int index = 0;
  for (const char* name : {"CorralHens", "HillBirds", "PoolFish"}) {
    auto* flock = Find<NewBoidsFlock>(name);
    ASSERT_NE(flock, nullptr) << name;
    const std::vector<BodyState> loaded = States(flock);
    ASSERT_EQ(loaded.size(), saved[static_cast<size_t>(index)].size()) << name;
    for (size_t i = 0; i < loaded.size(); ++i) {
      EXPECT_LT((loaded[i].position - saved[static_cast<size_t>(index)][i].position).Length(), 0.01f) << name << i;
      EXPECT_LT((loaded[i].velocity - saved[static_cast<size_t>(index)][i].velocity).Length(), 0.01f) << name << i;
    }
    ++index;
  }
  auto* loadedFish = Find<NewBoidsFlock>("PoolFish");
  EXPECT_TRUE(loadedFish->HasWorker());
  EXPECT_EQ(dynamic_cast<Nature*>(Module()->GetNature())->GetNewFlocks().size(), 3u);
  const long long jobs = loadedFish->GetJobsRun();
  Frames(60);
  EXPECT_GE(loadedFish->GetJobsRun(), jobs + 55) << "the loaded flock steers on";
}

TEST_F(FrontierNewFlocksGameTest, AFlockWithNoBoidsRunsOverNothingAndADestroyedOneLeavesTheNature) {
  BootFrontier(700);
  auto* fish = Find<NewBoidsFlock>("PoolFish");
  ASSERT_NE(fish, nullptr);
  fish->SetPopulation(0);
  EXPECT_EQ(fish->m_Population, 0);
  EXPECT_TRUE(fish->GetBrains().empty());
  const long long jobs = fish->GetJobsRun();
  Frames(10);
  EXPECT_GE(fish->GetJobsRun(), jobs + 9);
  auto* nature = dynamic_cast<Nature*>(Module()->GetNature());
  fish->DeleteThis();
  EXPECT_EQ(nature->GetNewFlocks().size(), 2u);
  Frames(10);
}

}  // namespace
}  // namespace frontier_new_flocks_test
