// The street's chaser in the race's own frames: as the lap's quad rides by
// him he gets on his horse and gallops up Main Street after it, closing on
// it but never riding into it. The race makes the quad only once it runs,
// so his chase names it: a name that stands for nothing yet leaves him
// waiting, and he sets off once it does. A save during the chase loads
// with him chasing the same quad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Vehicles/Spline/HorseWagon.h"
#include "platform/engine/level/control_object.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierRiverChaserGameTest : public FrontierGameFixture {
 protected:
  void RideTheLap() {
    levelSwitch = "-input=Data/Recordings/FrontierLap.rec -play -level";
    BootFrontier();
  }
  static NewAI* Chaser() { return Find<NewAI>("RiverChaser"); }
  static HorseWagon* Horse() { return Find<HorseWagon>("RiverChaserHorse"); }
  static IGSObject* Quad() { return Find<IGSObject>("PlayerQuad"); }
  static std::string Brain() { return Lines({"AIControllerHuman"})["Controller_of_RiverChaser"]; }
  static std::string Body() { return Lines({"NewAIHuman"})["RiverChaser"]; }
  // The chase's last distance from his dump line; -1 while he chases nobody.
  static float ChaseDistance() {
    const std::string body = Body();
    const size_t at = body.find(" chase=PlayerQuad at=");
    float distance = -1.0f;
    if (at != std::string::npos) std::sscanf(body.c_str() + at, " chase=PlayerQuad at=%f", &distance);
    return distance;
  }
  static float QuadGap() {
    auto* quad = dynamic_cast<IControlObject*>(Quad());
    return quad && Chaser() ? (quad->GetWorldPosition() - Chaser()->GetWorldPosition()).Length() : -1.0f;
  }
  // Frames until his chase runs; false when it never does.
  bool UntilChasing(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      if (Chaser() && Chaser()->GetChaseTarget() && Has(Brain(), "scenario EHC")) return true;
      Frames(1);
    }
    return false;
  }
};

TEST_F(FrontierRiverChaserGameTest, AsTheLapsQuadRidesByHeMountsAndGallopsAfterItClosingWithoutRammingIt) {
  RideTheLap();
  ASSERT_NE(Chaser(), nullptr);
  ASSERT_NE(Horse(), nullptr);
  EXPECT_TRUE(Horse()->AcceptsRider());
  // Waiting by his horse until the quad comes by.
  Frames(60 * 18);
  EXPECT_FALSE(Chaser()->IsRiding()) << Brain();
  EXPECT_EQ(Chaser()->GetChaseTarget(), nullptr);

  ASSERT_TRUE(UntilChasing(60 * 20)) << Brain();
  EXPECT_TRUE(Chaser()->IsRiding());
  EXPECT_EQ(Chaser()->GetChaseTarget(), Quad()) << "the race's own quad, found by its name";
  EXPECT_TRUE(Has(Brain(), "activity mt_HorseChase")) << Brain();
  const float startZ = Chaser()->GetWorldPosition().z;

  // The chase up the street: the gap to the quad closes from how far it had
  // got while he mounted, and never shrinks to a collision.
  float first = -1.0f, closest = 1e9f, fastest = 0.0f;
  bool sprint = false;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    const vec3 before = Chaser()->GetWorldPosition();
    Frames(1);
    const float gap = QuadGap();
    if (frame == 30) first = ChaseDistance();
    if (frame > 30) closest = std::min(closest, ChaseDistance());
    EXPECT_GT(gap, 300.0f) << "he rides into the quad at frame " << frame << ": " << Body();
    if (::testing::Test::HasFailure()) break;
    fastest = std::max(fastest, vec3::DistanceXZ(Chaser()->GetWorldPosition(), before) / Chaser()->GetTimeDelta());
    sprint = sprint || Has(Lines({"HorseWagon"})["RiverChaserHorse"], "gait=Wagon_Sprint");
  }
  ASSERT_GT(first, 0.0f) << Body();
  EXPECT_LT(closest, first - 200.0f) << "the gap closes";
  EXPECT_GT(fastest, 1200.0f) << "faster than any gait of a ride without a chase";
  EXPECT_TRUE(sprint) << "the horse strides at the chase's pace";
  EXPECT_GT(Chaser()->GetWorldPosition().z - startZ, 10000.0f) << "north up the street after it";
  EXPECT_TRUE(Has(Lines({"HorseWagon"})["RiverChaserHorse"], "rider=RiverChaser"));

  // His last waypoint, off the racing line short of the bend, ends the chase.
  for (int frame = 0; frame < 60 * 20 && !Has(Brain(), "waypoint none"); ++frame) Frames(1);
  ASSERT_TRUE(Has(Brain(), "waypoint none")) << "the chase ends at his last waypoint: " << Brain();
  const vec3 last = Find<IControlObject>("RiverChaserBend")->GetWorldPosition();
  EXPECT_LT(vec3::DistanceXZ(Chaser()->GetWorldPosition(), last), 100.0f);
  EXPECT_TRUE(Chaser()->IsRiding());
}

// Named for nothing that stands, the chase leaves him where he got on,
// chasing nobody, and asks again: once the name is the quad's he is off.
TEST_F(FrontierRiverChaserGameTest, ANameThatStandsForNothingYetLeavesHimWaitingUntilItDoes) {
  RideTheLap();
  auto* chase = Find<mt_HorseChase>("RiverChaserGallops");
  ASSERT_NE(chase, nullptr);
  chase->sTargetName = "NoSuchQuad";
  for (int frame = 0; frame < 60 * 40 && !Has(Brain(), "scenario EHC"); ++frame) Frames(1);
  ASSERT_TRUE(Has(Brain(), "scenario EHC")) << Brain();
  ASSERT_TRUE(Chaser()->IsRiding());
  const vec3 there = Chaser()->GetWorldPosition();
  Frames(60 * 3);
  EXPECT_EQ(Chaser()->GetChaseTarget(), nullptr) << Body();
  EXPECT_LT(vec3::DistanceXZ(Chaser()->GetWorldPosition(), there), 100.0f) << "he waits: " << Body();
  EXPECT_TRUE(Has(Brain(), "activity mt_HorseChase")) << "still on his chase: " << Brain();

  chase->sTargetName = "PlayerQuad";
  Frames(90);
  EXPECT_EQ(Chaser()->GetChaseTarget(), Quad()) << Body();
  Frames(60 * 3);
  EXPECT_GT(vec3::DistanceXZ(Chaser()->GetWorldPosition(), there), 1000.0f) << "and off after it: " << Body();
}

TEST_F(FrontierRiverChaserGameTest, ASaveDuringTheChaseLoadsWithHimChasingTheSameQuad) {
  RideTheLap();
  ASSERT_TRUE(UntilChasing(60 * 45)) << Brain();
  Frames(60 * 3);
  const vec3 at = Chaser()->GetWorldPosition();
  const std::vector<uint8_t> bytes = SaveToBytes("river_chaser");
  ASSERT_FALSE(bytes.empty());

  ASSERT_TRUE(LoadInFreshGame("river_chaser", bytes));
  ASSERT_NE(Chaser(), nullptr);
  ASSERT_NE(Quad(), nullptr);
  EXPECT_TRUE(Chaser()->IsRiding());
  EXPECT_LT(vec3::DistanceXZ(Chaser()->GetWorldPosition(), at), 1.0f);
  Frames(60 * 2);
  EXPECT_NEAR(Chaser()->GetWorldPosition().y, Horse()->GetWorldPosition().y, 1.0f) << "in the saddle, not over it";
  EXPECT_EQ(Chaser()->GetChaseTarget(), Quad()) << "the loaded game's quad: " << Body();
  EXPECT_TRUE(Has(Brain(), "scenario EHC")) << Brain();
  EXPECT_GT(vec3::DistanceXZ(Chaser()->GetWorldPosition(), at), 1000.0f) << "he rides on after it";
}

}  // namespace
}  // namespace frontier_test
