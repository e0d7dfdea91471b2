// The hill's eagle booted as the program boots the Frontier: it flies its
// loop of waypoints leg by leg, gathering speed to its cruise, banking no
// more than 50 degrees and turning no faster than 180 degrees a second; the
// player close by brings the catch dive whatever its heading and the attack
// run only when it heads at him; a chain that ends hides it, a chain of one
// waypoint or a deleted waypoint leaves it where it is; a script may put it
// on a waypoint's line at once; a save mid-flight loads on a frame of the
// saving game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/World/Fauna/Eagle.h"
#include "platform/engine/core/object_manager.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_eagle_test {
namespace {

class FrontierEagleGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static Eagle* HillEagle() { return Find<Eagle>("HillEagle"); }
  static Waypoint* Loop(const char* side) { return Find<Waypoint>((std::string("EagleLoop") + side).c_str()); }
  static std::string EagleLine() { return Lines("Eagle")["HillEagle"]; }
  static IControlObject* Player() {
    BrimelModuleSingle* module = Single();
    return module ? dynamic_cast<IControlObject*>(module->GetPlayer()) : nullptr;
  }
};

TEST_F(FrontierEagleGameTest, ItFliesItsLoopLegByLegGatheringSpeedBankingAndTurningNoFasterThanABird) {
  BootFrontier(620);
  Eagle* eagle = HillEagle();
  ASSERT_NE(eagle, nullptr);
  ASSERT_TRUE(eagle->IsFlying()) << EagleLine();
  EXPECT_TRUE(Has(EagleLine(), "eagle waypoint=EagleLoop")) << EagleLine();
  // A new flight from where it is starts at 1000 and gains 200 a second.
  eagle->ChangeWaypoint(Loop("North"), false);
  ASSERT_FLOAT_EQ(eagle->GetSpeed(), 1000.0f);
  const double start = eagle->GetTime();
  float atTwo = -1.0f;
  while (eagle->GetTime() - start < 2.5 - 1e-6) {
    Frames(1);
    if (atTwo < 0.0f && eagle->GetTime() - start >= 2.0 - 1e-6) atTwo = eagle->GetSpeed();
  }
  EXPECT_NEAR(atTwo, 1400.0f, 5.0f);
  EXPECT_NEAR(eagle->GetSpeed(), 1500.0f, 0.01f);
  // Round the loop, as its waypoints are chained.
  std::vector<std::string> legs{eagle->GetCurrentWaypoint()->GetName()};
  float mostBank = 0.0f, worstTurn = 0.0f;
  vec3 forward = eagle->GetForwardVector();
  double time = eagle->GetTime();
  for (int frame = 0; frame < 60 * 50; ++frame) {
    Frames(1);
    const double dt = eagle->GetTime() - time;
    time = eagle->GetTime();
    if (dt > 0.0) worstTurn = std::max(worstTurn, AngleBetweenDeg(forward, eagle->GetForwardVector()) / float(dt));
    forward = eagle->GetForwardVector();
    mostBank = std::max(mostBank, std::fabs(eagle->GetBank()));
    ASSERT_NE(eagle->GetCurrentWaypoint(), nullptr) << EagleLine();
    if (legs.back() != eagle->GetCurrentWaypoint()->GetName()) legs.push_back(eagle->GetCurrentWaypoint()->GetName());
  }
  const std::vector<std::string> loop{"EagleLoopNorth", "EagleLoopEast", "EagleLoopSouth", "EagleLoopWest"};
  ASSERT_GE(legs.size(), 6u);
  for (size_t i = 0; i < legs.size(); ++i) EXPECT_EQ(legs[i], loop[i % 4]) << "leg " << i;
  EXPECT_LE(mostBank, 50.0f + 1e-3f);
  EXPECT_GT(mostBank, 30.0f);
  EXPECT_LE(worstTurn, 180.0f + 0.5f);
  EXPECT_TRUE(eagle->IsRenderingEnabled());
}

struct DiveCase {
  float distance;
  float headingOff;  // degrees between its heading and the line to the player
  int anim;          // kAnimNone: flapping or gliding, neither run nor dive
};

TEST_F(FrontierEagleGameTest, ThePlayerCloseByBringsTheCatchDiveAnyWayAndTheAttackRunOnlyHeadOn) {
  BootFrontier(620);
  Eagle* eagle = HillEagle();
  IControlObject* player = Player();
  ASSERT_NE(eagle, nullptr);
  ASSERT_NE(player, nullptr);
  // A chain of one waypoint starts no flight: the eagle stays where it is put.
  eagle->ChangeWaypoint(Find<Waypoint>("PaddockFar"), false);
  EXPECT_FALSE(eagle->IsFlying());
  const vec3 up(0.0f, 1.0f, 0.0f);
  for (const DiveCase& c : {DiveCase{400.0f, 180.0f, Eagle::kAnimCatch}, DiveCase{400.0f, 0.0f, Eagle::kAnimCatch},
                            DiveCase{800.0f, 0.0f, Eagle::kAnimAttack}, DiveCase{800.0f, 25.0f, Eagle::kAnimAttack},
                            DiveCase{800.0f, 40.0f, Eagle::kAnimNone}, DiveCase{800.0f, 180.0f, Eagle::kAnimNone},
                            DiveCase{1000.0f, 0.0f, Eagle::kAnimNone}}) {
    SCOPED_TRACE(testing::Message() << c.distance << " at " << c.headingOff);
    // Out of reach first, so each case enters its animation afresh.
    const vec3 target = player->GetWorldPosition();
    eagle->FromUpForwardPos(up, vec3(0.0f, 0.0f, 1.0f), target + vec3(0.0f, 3000.0f, 0.0f));
    Frames(2);
    ASSERT_NE(eagle->GetAnimIndex(), Eagle::kAnimCatch);
    // West of the player, heading east turned by the case's angle.
    const float a = c.headingOff * 3.14159265f / 180.0f;
    const vec3 at = target - vec3(c.distance, 0.0f, 0.0f);
    eagle->FromUpForwardPos(up, vec3(std::cos(a), 0.0f, std::sin(a)), at);
    Frames(1);
    if (c.anim == Eagle::kAnimNone) {
      EXPECT_TRUE(eagle->GetAnimIndex() == Eagle::kAnimFly || eagle->GetAnimIndex() == Eagle::kAnimGlide) << EagleLine();
    } else {
      EXPECT_EQ(eagle->GetAnimIndex(), c.anim) << EagleLine();
    }
    EXPECT_EQ(Has(EagleLine(), "attacking=yes"), c.anim != Eagle::kAnimNone) << EagleLine();
    // With no flight it stays where it was put.
    EXPECT_EQ(eagle->GetWorldPosition(), at);
  }
}

TEST_F(FrontierEagleGameTest, AChainThatEndsHidesItAndADeletedWaypointLeavesItWhereItIs) {
  BootFrontier(620);
  Eagle* eagle = HillEagle();
  ASSERT_NE(eagle, nullptr);
  // Put at once on the line into the south waypoint, 100 short of it.
  Waypoint* south = Loop("South");
  Waypoint* west = Loop("West");
  eagle->ChangeWaypoint(south, true);
  const vec3 along = (west->GetWorldPosition() - south->GetWorldPosition()) *
                     (1.0f / (west->GetWorldPosition() - south->GetWorldPosition()).Length());
  EXPECT_LT((eagle->GetWorldPosition() - (south->GetWorldPosition() - along * 100.0f)).Length(), 0.1f);
  EXPECT_GT(Dot(eagle->GetForwardVector(), along), 0.999f);
  ASSERT_TRUE(eagle->IsFlying());
  // The loop cut after the west waypoint: reaching it ends the chain.
  west->cNext = nullptr;
  for (int frame = 0; frame < 60 * 30 && eagle->IsFlying(); ++frame) Frames(1);
  EXPECT_FALSE(eagle->IsFlying());
  EXPECT_FALSE(eagle->IsRenderingEnabled());
  // The last waypoint only shapes the curve into the one before it, where
  // the eagle goes.
  EXPECT_LT((eagle->GetWorldPosition() - south->GetWorldPosition()).Length(), 1600.0f);

  TearDown();
  SetUp();
  BootFrontier(620);
  eagle = HillEagle();
  ASSERT_NE(eagle, nullptr);
  eagle->ChangeWaypoint(Loop("North"), false);
  Frames(30);
  ASSERT_EQ(eagle->GetCurrentWaypoint(), Loop("North"));
  // The waypoint after the one it flies to goes from the level.
  engine::ObjectManager().DeleteObject(Loop("East"));
  Frames(1);
  const vec3 stopped = eagle->GetWorldPosition();
  Frames(120);
  EXPECT_FALSE(eagle->IsFlying());
  EXPECT_EQ(eagle->GetWorldPosition(), stopped);
  EXPECT_TRUE(Has(EagleLine(), "waypoint=none")) << EagleLine();
}

TEST_F(FrontierEagleGameTest, AnEagleSavedMidFlightLoadsOnAFrameOfTheSavingGame) {
  BootFrontier(700);
  Eagle* eagle = HillEagle();
  ASSERT_NE(eagle, nullptr);
  ASSERT_TRUE(eagle->IsFlying());
  const std::vector<uint8_t> bytes = SaveToBytes("eagle_flying");
  ASSERT_FALSE(bytes.empty());
  std::vector<std::string> saving;
  for (int frame = 0; frame < 4; ++frame) {
    saving.push_back(EagleLine());
    Frames(1);
  }
  Frames(600);
  const std::string later = EagleLine();

  ASSERT_TRUE(LoadInFreshGame("eagle_flying", bytes));
  const std::string loaded = EagleLine();
  const auto found = std::find(saving.begin(), saving.end(), loaded);
  ASSERT_NE(found, saving.end()) << "loaded:\n" << loaded << "\nsaved:\n" << saving.front();
  Frames(604 - static_cast<int>(found - saving.begin()));
  EXPECT_EQ(EagleLine(), later);
}

}  // namespace
}  // namespace frontier_eagle_test
