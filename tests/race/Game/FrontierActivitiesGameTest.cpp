// The Frontier's people move by the motion types their waypoints carry: the
// sheriff's round forces an unhurried walk, the stable hand's street and the
// bartender's errand are plain walks; their brains take each waypoint's
// motion in the race's own frames, start it and walk it, and a save keeps
// which activity each one is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierActivitiesGameTest : public FrontierGameFixture {
 protected:
  static AIController* BrainOf(const char* name) {
    NewAI* ai = Find<NewAI>(name);
    return ai ? dynamic_cast<AIController*>(ai->GetAIControllerObject()) : nullptr;
  }
  // The line from its activity to its task: what the brain runs and how.
  static std::string ActivityPart(const std::string& line) {
    const size_t from = line.find(" activity ");
    const size_t to = line.find(" task ", from);
    return from == std::string::npos ? "" : line.substr(from, to == std::string::npos ? to : to - from);
  }
};

TEST_F(FrontierActivitiesGameTest, ThePeopleOnPathsMoveByTheirWaypointsMotionTypesInTheRacesFrames) {
  BootFrontier(30);
  auto* round = Find<mt_Move>("SheriffsRound");
  auto* street = Find<mt_Move>("StreetWalk");
  ASSERT_NE(round, nullptr);
  ASSERT_NE(street, nullptr);
  EXPECT_EQ(round->cSpeed, EMotionSpeeds::_WALK) << "a slow forced walk walks";
  for (const char* name : {"PatrolSaloon", "PatrolBank", "PatrolSheriff", "PatrolBackLot"})
    EXPECT_EQ(Find<Waypoint>(name)->cMotion, round) << name;
  EXPECT_EQ(Find<Waypoint>("StreetCorral")->cMotion, street);
  EXPECT_FLOAT_EQ(street->GetRadius(), 150.0f);

  Frames(870);
  auto lines = Lines("NewAI");
  EXPECT_TRUE(Has(lines["Sheriff"], " activity mt_Move started forced-move=3 motion-state {X:0 Z:1 speed:4}"))
      << lines["Sheriff"];
  EXPECT_TRUE(Has(lines["StableHand"], " activity mt_Move started motion-state {X:0 Z:1 speed:4}"))
      << lines["StableHand"];
  EXPECT_FALSE(Has(lines["StableHand"], "forced-move")) << "a plain walk forces nothing";
  EXPECT_TRUE(Has(lines["Banker"], " activity none ")) << "a townsman standing where he was put: " << lines["Banker"];
  EXPECT_TRUE(Has(lines["PosseLeader"], " waypoint PosseFord ")) << "sent to the ford: " << lines["PosseLeader"];
  EXPECT_TRUE(Has(lines["PosseLeader"], " activity mt_Move started ")) << lines["PosseLeader"];
  EXPECT_EQ(BrainOf("Sheriff")->GetCurrActivity(), round);
  EXPECT_TRUE(Has(Lines("AIController")["Controller_of_Sheriff"], " activity mt_Move")) << "the brain's own line";

  // The stable hand's street: each waypoint reached ends its move and starts
  // the next one's, so his activity follows his waypoint.
  GameObject* before = nullptr;
  int changes = 0;
  IWaypoint* waypointBefore = Find<NewAI>("StableHand")->GetCurrentWaypoint();
  for (int second = 0; second < 60; ++second) {
    Frames(60);
    NewAI* hand = Find<NewAI>("StableHand");
    auto* placed = dynamic_cast<Waypoint*>(hand->GetCurrentWaypoint());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(BrainOf("StableHand")->GetCurrActivity(), placed->cMotion) << placed->GetName();
    if (hand->GetCurrentWaypoint() != waypointBefore) ++changes;
    waypointBefore = hand->GetCurrentWaypoint();
    before = placed->cMotion;
  }
  EXPECT_GE(changes, 1) << "he reached the corner of the street";
  EXPECT_EQ(before, street);
  // By now the script has sent the bartender on his errand: the store's
  // waypoint and its walk.
  const std::string bartender = Lines("NewAI")["Bartender"];
  EXPECT_TRUE(Has(bartender, " waypoint BarErrand")) << bartender;
  EXPECT_TRUE(Has(bartender, " activity mt_Move started ")) << bartender;
  EXPECT_EQ(BrainOf("Bartender")->GetCurrActivity(), Find<GameObject>("ErrandWalk"));
}

TEST_F(FrontierActivitiesGameTest, ASaveMidWalkComesBackOnTheSameActivityWithTheWalkItForced) {
  BootFrontier(30);
  Frames(700);
  auto lines = Lines("NewAI");
  ASSERT_TRUE(Has(lines["Sheriff"], " forced-move=3 ")) << lines["Sheriff"];
  const std::vector<uint8_t> bytes = SaveToBytes("activities");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("activities", bytes));
  auto loaded = Lines("NewAI");
  for (const char* name : {"Sheriff", "StableHand", "Bartender", "Banker"})
    EXPECT_EQ(ActivityPart(loaded[name]), ActivityPart(lines[name])) << name;
  EXPECT_EQ(BrainOf("Sheriff")->GetCurrActivity(), Find<GameObject>("SheriffsRound"));
  EXPECT_TRUE(BrainOf("Sheriff")->IsActivityStarted());
  EXPECT_EQ(Find<NewAI>("Sheriff")->GetForcedMoveAnim(), 3) << "NORMAL_SLOW, as his round forces it";
  // And it walks on from there to its next waypoint with the same move.
  IWaypoint* at = Find<NewAI>("Sheriff")->GetCurrentWaypoint();
  bool movedOn = false;
  for (int second = 0; second < 60 && !movedOn; ++second) {
    Frames(60);
    movedOn = Find<NewAI>("Sheriff")->GetCurrentWaypoint() != at;
  }
  EXPECT_TRUE(movedOn);
  EXPECT_EQ(BrainOf("Sheriff")->GetCurrActivity(), Find<GameObject>("SheriffsRound"));
}

}  // namespace
}  // namespace frontier_test
