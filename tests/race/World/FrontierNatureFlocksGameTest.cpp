// The nature's own use of the Frontier's flocks, booted as the program boots
// it: the fish jumps take the school below the ford with its fish points and
// box, the bird-flock cycle sends a roaming flock of the real bird class over
// the land, and a flock that goes leaves no entry the nature could trip on.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Flocks/Flocks.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/level/level.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_nature_flocks_test {
namespace {

const vec3 kFordBank(-5600.0f, 0.0f, 28500.0f);

class FrontierNatureFlocksGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
  }
  void TearDown() override {
    // The bird-flock class outlives its level on purpose; no test leaves
    // its own to the next.
    Nature::BirdFlockClassName().clear();
    OvalRaceFixture::TearDown();
  }
  static Nature* TheNature() { return dynamic_cast<Nature*>(Module()->GetNature()); }
  template <class T>
  static T* Get(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  static void PutPlayer(const vec3& at, const vec3& forward) {
    auto* quad = dynamic_cast<IControlObject*>(Module()->GetPlayer());
    ASSERT_NE(quad, nullptr);
    quad->FromUpForwardPos(vec3(0, 1, 0), forward, at);
  }
  static std::string Describe(GameObject* object) {
    std::string out;
    object->DescribeState(out);
    return out;
  }
  // The nature's bird-flock cycle started again, sending its flock soon.
  static void SendBirdFlockSoon(Nature* nature) {
    nature->m_BirdsFlockDelayMin = 1.0f;
    nature->m_BirdsFlockDelayMax = 1.5f;
    nature->StartCreatureCycles();
  }
};

TEST_F(FrontierNatureFlocksGameTest, FishSwimOutToTheFishPointsOfTheSchoolOnlyWhileItIsShownAndNotOnceItIsGone) {
  BootWithLevel("Frontier");
  Nature* nature = TheNature();
  auto* fish = Get<FishBoidsFlock>("FordFish");
  ASSERT_TRUE(nature && fish);
  ASSERT_EQ(nature->GetFishFlockCount(), 2u) << "the ford's school and the east reach's";
  // Its two schools, the hill's eagles and vultures, and the water tower's vultures.
  EXPECT_EQ(nature->GetFlockCount(), 5u);

  Frames(300);
  ASSERT_FALSE(fish->IsShown()) << Describe(fish);
  EXPECT_FALSE(nature->MoveFishToFishpoint()) << "a hidden school has no fish to send";

  PutPlayer(kFordBank, vec3(1, 0, 0));
  Frames(60);
  ASSERT_TRUE(fish->IsShown()) << Describe(fish);
  // Each try draws one of the three points; the middle one checks its way
  // out, and the hidden fall zone over the school's water is no wall to it.
  const int performing = nature->GetPerformingFishes();
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(nature->MoveFishToFishpoint()) << "try " << i << ": the shown school sends a fish to one of its points";
  EXPECT_EQ(nature->GetPerformingFishes(), performing + 6);

  // The school goes before its level: neither list keeps it, and the fish
  // cycles find nothing rather than a deleted flock.
  fish->Delete();
  Frames(2);
  EXPECT_EQ(nature->GetFishFlockCount(), 1u) << "the east reach's school is left";
  EXPECT_EQ(nature->GetFlockCount(), 4u);
  EXPECT_FALSE(nature->MoveFishToFishpoint());
  nature->JumpFish();
  nature->CheckFlocksSpawn();
  nature->CheckFlocksDespawn();
}

TEST_F(FrontierNatureFlocksGameTest, TheBirdFlockCycleSendsOneRoamingFlockHighOverTheLandAndKeepsItOutOfTheChecks) {
  Nature::BirdFlockClassName() = "VultureBirdBoidsFlock";
  BootWithLevel("Frontier");
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  EXPECT_EQ(nature->GetBirdFlock(), nullptr) << "nothing is sent before the cycle's first time";
  SendBirdFlockSoon(nature);
  // The level's clock stands still for its first three seconds.
  Frames(360);

  auto* roaming = dynamic_cast<VultureBirdBoidsFlock*>(nature->GetBirdFlock());
  ASSERT_NE(roaming, nullptr) << "the cycle makes the class the map names";
  EXPECT_FALSE(roaming->IsLocal());
  EXPECT_FALSE(roaming->IsRegisteredWithNature()) << "the cycle's own flock is not one the checks show and hide";
  EXPECT_EQ(nature->GetFlockCount(), 5u) << "the level's five flocks only";
  EXPECT_GT(roaming->GetArrivalTime(), static_cast<float>(nature->GetTime()));
  ASSERT_TRUE(roaming->IsShown()) << Describe(roaming);
  EXPECT_EQ(roaming->CountActive(), roaming->m_Population) << Describe(roaming);
  EXPECT_GT(roaming->m_Population, 0);

  // Its band lies above the highest ground of the level, and it started in it.
  ILevel* level = Module();
  const float top = level->GetTerrainOrigin().y + level->GetTerrainSize().y;
  vec3 low, high;
  roaming->GetWorldBounds(low, high);
  EXPECT_GE(low.y, top + 1000.0f);
  EXPECT_GT(high.y, low.y);
  EXPECT_NEAR(roaming->GetWorldPosition().y, roaming->GetFlightHeight(), 1.0f);

  // While it cannot go the cycle keeps the same flock and makes no other.
  nature->SpawnBirdsFlock();
  EXPECT_EQ(nature->GetBirdFlock(), roaming);
}

TEST_F(FrontierNatureFlocksGameTest, AClassThatIsNoBirdFlockBecomesNoRoamingFlock) {
  BootWithLevel("Frontier");
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  for (const char* name : {"FishBoidsFlock", "NoSuchFlockClass"}) {
    Nature::BirdFlockClassName() = name;
    nature->SpawnBirdsFlock();
    Frames(2);
    EXPECT_EQ(nature->GetBirdFlock(), nullptr) << name;
  }
  Nature::BirdFlockClassName() = "BirdBoidsFlock";
  nature->SpawnBirdsFlock();
  EXPECT_NE(dynamic_cast<BirdBoidsFlock*>(nature->GetBirdFlock()), nullptr);
}

}  // namespace
}  // namespace frontier_nature_flocks_test
