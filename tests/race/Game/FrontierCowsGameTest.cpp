// The corral's cows booted as the program boots the Frontier: the level's
// script sets the brown one to a walk and sends it out along the paddock
// path when the race starts, it brakes to a stop at the last waypoint and
// goes back to its idles there; a running cow begins braking where its pace
// needs it; it flings and kills light actors and leaves heavy ones to the
// ordinary collision; a cow saved mid-walk loads where the saving game was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/World/Fauna/Cow.h"
#include "platform/engine/core/object_manager.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_cows_test {
namespace {

class FrontierCowsGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static Cow* Brown() { return Find<Cow>("CorralCowBrown"); }
  static Cow* Spotted() { return Find<Cow>("CorralCowSpotted"); }
  static std::string CowLine(const char* name) { return Lines("Cow")[name]; }
  static float FlatDistance(const vec3& a, const vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
  // Frames until the cow is back at its idles, at most `limit`.
  void FramesUntilIdle(Cow* cow, int limit) {
    for (int frame = 0; frame < limit && cow->GetCowState() != Cow::kIdle; ++frame) Frames(1);
  }
};

TEST_F(FrontierCowsGameTest, TheScriptWalksTheBrownCowAlongThePaddockPathToItsLastWaypointAndItIdlesThere) {
  BootFrontier(60);
  Cow* brown = Brown();
  Cow* spotted = Spotted();
  ASSERT_NE(brown, nullptr);
  ASSERT_NE(spotted, nullptr);
  const vec3 spottedAt = spotted->GetWorldPosition();
  EXPECT_EQ(brown->GetCowState(), Cow::kIdle) << CowLine("CorralCowBrown");
  EXPECT_TRUE(Has(CowLine("CorralCowBrown"), "cow=idle waypoint=none")) << CowLine("CorralCowBrown");
  // The race starts after the opening; the script's cow parameter made it walk.
  Frames(900);
  EXPECT_EQ(brown->GetCowState(), Cow::kMoving) << CowLine("CorralCowBrown");
  EXPECT_FLOAT_EQ(brown->GetTargetSpeed(), brown->GetWalkSpeed());
  EXPECT_NEAR(brown->GetSpeed(), 150.0f, 1.0f);
  ASSERT_NE(brown->GetCurrentWaypoint(), nullptr);
  EXPECT_TRUE(Has(CowLine("CorralCowBrown"), "cow=moving waypoint=Paddock")) << CowLine("CorralCowBrown");
  // Leg by leg: each waypoint reached hands on to the next.
  auto* far = Find<Waypoint>("PaddockFar");
  ASSERT_NE(far, nullptr);
  bool sawFar = false;
  for (int frame = 0; frame < 60 * 90 && brown->GetCowState() != Cow::kIdle; ++frame) {
    Frames(1);
    sawFar = sawFar || brown->GetCurrentWaypoint() == far;
  }
  EXPECT_TRUE(sawFar);
  ASSERT_EQ(brown->GetCowState(), Cow::kIdle) << CowLine("CorralCowBrown");
  EXPECT_LT(FlatDistance(brown->GetWorldPosition(), far->GetWorldPosition()), 120.0f) << CowLine("CorralCowBrown");
  EXPECT_EQ(brown->GetCurrentWaypoint(), nullptr);
  const vec3 stoppedAt = brown->GetWorldPosition();
  // Its idles go on where it stopped; the end of its path takes its grazing.
  std::vector<std::string> idles;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Frames(1);
    if (idles.empty() || idles.back() != brown->GetIdleName()) idles.push_back(brown->GetIdleName());
  }
  EXPECT_GE(idles.size(), 3u);
  EXPECT_EQ(std::count(idles.begin(), idles.end(), std::string("Cow_Eat_A")), 0);
  EXPECT_LT(FlatDistance(brown->GetWorldPosition(), stoppedAt), 0.01f);
  // The spotted cow was never sent anywhere.
  EXPECT_EQ(spotted->GetCowState(), Cow::kIdle);
  EXPECT_LT(FlatDistance(spotted->GetWorldPosition(), spottedAt), 0.01f);
}

TEST_F(FrontierCowsGameTest, ARunningCowBeginsBrakingWhereItsPaceNeedsItBeforeItsLastWaypoint) {
  BootFrontier(60);
  Cow* cow = Spotted();
  auto* far = Find<Waypoint>("PaddockFar");
  ASSERT_NE(cow, nullptr);
  ASSERT_NE(far, nullptr);
  ASSERT_NEAR(cow->RootMotionSpeed(Cow::kWalk), 150.0f, 0.5f);
  ASSERT_NEAR(cow->RootMotionSpeed(Cow::kRun), 600.0f, 0.5f);
  cow->SetWalkType(Cow::CowRunning);
  cow->SetWaypoint(far, true, true);
  ASSERT_EQ(cow->GetCurrentWaypoint(), far);
  // (150 + 450 / 2) x 450 x 0.0025 = 421.9, and 20 more.
  float remainingAtBrake = -1.0f, topSpeed = 0.0f;
  vec3 last = cow->GetWorldPosition();
  for (int frame = 0; frame < 60 * 60 && remainingAtBrake < 0.0f; ++frame) {
    last = cow->GetWorldPosition();
    Frames(1);
    topSpeed = std::max(topSpeed, cow->GetSpeed());
    if (cow->GetTargetSpeed() == 0.0f) remainingAtBrake = FlatDistance(last, far->GetWorldPosition());
  }
  EXPECT_NEAR(topSpeed, 600.0f, 0.01f);
  // Measured in frames of the cow's place, each a run of 10.
  EXPECT_GT(remainingAtBrake, 441.9f - 10.0f);
  EXPECT_LT(remainingAtBrake, 441.9f + 15.0f);
  FramesUntilIdle(cow, 60 * 20);
  EXPECT_EQ(cow->GetCowState(), Cow::kIdle);
  EXPECT_LT(FlatDistance(cow->GetWorldPosition(), far->GetWorldPosition()), 120.0f);
}

TEST_F(FrontierCowsGameTest, SentNowhereItStopsAfterBrakingAndNeverGrazesAgain) {
  BootFrontier(60);
  Cow* cow = Spotted();
  auto* far = Find<Waypoint>("PaddockFar");
  ASSERT_NE(cow, nullptr);
  cow->SetWalkType(Cow::CowRunning);
  cow->SetWaypoint(far, true, true);
  Frames(240);
  ASSERT_EQ(cow->GetCowState(), Cow::kMoving);
  cow->SetWaypoint(nullptr, true, true);
  EXPECT_EQ(cow->GetTargetSpeed(), 0.0f);
  FramesUntilIdle(cow, 60 * 10);
  ASSERT_EQ(cow->GetCowState(), Cow::kIdle);
  EXPECT_GT(FlatDistance(cow->GetWorldPosition(), far->GetWorldPosition()), 1000.0f);
  const vec3 at = cow->GetWorldPosition();
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Frames(1);
    ASSERT_STRNE(cow->GetIdleName(), "Cow_Eat_A") << "frame " << frame;
  }
  EXPECT_LT(FlatDistance(cow->GetWorldPosition(), at), 0.01f);
}

TEST_F(FrontierCowsGameTest, AWaypointDeletedUnderAWalkingCowStopsItWhereItIs) {
  BootFrontier(60);
  Cow* cow = Spotted();
  auto* gate = Find<Waypoint>("PaddockMeadow");
  ASSERT_NE(cow, nullptr);
  ASSERT_NE(gate, nullptr);
  cow->SetWalkType(Cow::CowWalking);
  cow->SetWaypoint(gate, true, true);
  Frames(300);
  ASSERT_EQ(cow->GetCurrentWaypoint(), gate);
  const vec3 toward = gate->GetWorldPosition();
  engine::ObjectManager().DeleteObject(gate);
  Frames(2);
  EXPECT_EQ(cow->GetCurrentWaypoint(), nullptr);
  FramesUntilIdle(cow, 60 * 10);
  EXPECT_EQ(cow->GetCowState(), Cow::kIdle);
  EXPECT_GT(FlatDistance(cow->GetWorldPosition(), toward), 1000.0f);
}

struct TrampleCase {
  float health;
  bool killed;
};

TEST_F(FrontierCowsGameTest, AMovingCowFlingsAndKillsLightActorsAndLeavesHeavyOnesAlone) {
  for (const TrampleCase& c : {TrampleCase{150.0f, true}, TrampleCase{199.0f, true}, TrampleCase{200.0f, false},
                               TrampleCase{400.0f, false}}) {
    SCOPED_TRACE(c.health);
    BootFrontier(620);
    Cow* cow = Spotted();
    auto* victim = Find<Actor>("Bartender");
    ASSERT_NE(cow, nullptr);
    ASSERT_NE(victim, nullptr);
    victim->fHealth = c.health;
    // An idle cow harms nobody.
    cow->OnODECollision(victim->GetWorldPosition(), vec3(0.0f, 0.0f, 1.0f), 300.0f, victim, 0, 0, 0, 0);
    EXPECT_FALSE(victim->IsDead());
    cow->SetWaypoint(Find<Waypoint>("PaddockFar"), true, true);
    Frames(120);
    ASSERT_EQ(cow->GetCowState(), Cow::kMoving);
    cow->OnODECollision(victim->GetWorldPosition(), vec3(0.0f, 0.0f, 1.0f), 300.0f, victim, 0, 0, 0, 0);
    EXPECT_EQ(victim->IsDead(), c.killed);
    TearDown();
    SetUp();
  }
}

TEST_F(FrontierCowsGameTest, AKilledCowStopsAndIsHiddenOnceItIsUnseenAndFarFromTheCamera) {
  BootFrontier(620);
  Cow* cow = Spotted();
  ASSERT_NE(cow, nullptr);
  const ILevel* level = engine::world::RunningLevel();
  ASSERT_NE(level, nullptr);
  cow->SetWaypoint(Find<Waypoint>("PaddockFar"), true, true);
  Frames(120);
  ASSERT_EQ(cow->GetCowState(), Cow::kMoving);
  ASSERT_GE(level->GetViewerDistance2(cow->GetWorldPosition()), Cow::kSeenDistance2);
  cow->TakeDamageToKillOfType(0);
  ASSERT_TRUE(cow->IsDead());
  EXPECT_EQ(cow->GetSpeed(), 0.0f);
  EXPECT_TRUE(Has(CowLine("CorralCowSpotted"), "alive=no")) << CowLine("CorralCowSpotted");
  // It asks once a second; far off, only the camera's sight keeps it shown.
  Frames(30);
  EXPECT_TRUE(cow->IsRenderingEnabled());
  const bool seen = level->IsInActiveView(cow->GetWorldPosition(), 0.0f);
  Frames(60);
  EXPECT_EQ(cow->IsRenderingEnabled(), seen);
  // A dead cow is sent nowhere.
  cow->SetWaypoint(Find<Waypoint>("PaddockGate"), true, true);
  EXPECT_EQ(cow->GetCowState(), Cow::kIdle);
}

TEST_F(FrontierCowsGameTest, ACowSavedMidWalkLoadsOnAFrameOfTheSavingGame) {
  BootFrontier(1100);
  Cow* brown = Brown();
  ASSERT_NE(brown, nullptr);
  ASSERT_EQ(brown->GetCowState(), Cow::kMoving) << CowLine("CorralCowBrown");
  const std::vector<uint8_t> bytes = SaveToBytes("cow_walking");
  ASSERT_FALSE(bytes.empty());
  std::vector<std::string> saving;
  for (int frame = 0; frame < 4; ++frame) {
    saving.push_back(Lines("Cow")["CorralCowBrown"] + Lines("Cow")["CorralCowSpotted"]);
    Frames(1);
  }
  Frames(600);
  const std::string later = CowLine("CorralCowBrown");

  ASSERT_TRUE(LoadInFreshGame("cow_walking", bytes));
  const std::string loaded = CowLine("CorralCowBrown") + CowLine("CorralCowSpotted");
  EXPECT_NE(std::find(saving.begin(), saving.end(), loaded), saving.end()) << "loaded:\n" << loaded << "\nsaved:\n"
                                                                          << saving.front();
  // It walks on as the saving game did.
  const int offset = static_cast<int>(std::find(saving.begin(), saving.end(), loaded) - saving.begin());
  Frames(604 - offset);
  EXPECT_EQ(CowLine("CorralCowBrown"), later);
}

}  // namespace
}  // namespace frontier_cows_test
