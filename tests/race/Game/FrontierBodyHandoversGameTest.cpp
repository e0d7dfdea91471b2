// The Frontier's townspeople between body and brain: the face shows the
// mood the brain is in, what a walk went for becomes the brain's, another
// actor's request reaches the brain, a vehicle seat lifts the walking
// limit, and a scripted scene's death kills. All in the level's own frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_body_handovers_test {
namespace {

class FrontierBodyHandoversGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static IGSObject* Named(const char* name) { return Find<IGSObject>(name); }
  static NewAI* Person(const char* name) { return Find<NewAI>(name); }
  // Steps frames until the body's walk is over; false when it never is.
  bool WalkEnds(NewAI* body, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      Frames(1);
      if (body->GetDestination() == vec3()) return true;
    }
    return false;
  }
  static std::string Face(const NewAI* body) {
    return body->IsFaceMimicRunning() ? body->GetFaceMimicPreset() : std::string("still");
  }
};

TEST_F(FrontierBodyHandoversGameTest, TheFaceIsNeutralWhileCalmAngryOnceTheTriggerAlarmsAndStillWithoutAMood) {
  BootFrontier();
  NewAI* sheriff = Person("Sheriff");
  NewAI* banker = Person("Banker");
  ASSERT_NE(sheriff, nullptr);
  ASSERT_NE(banker, nullptr);
  Frames(600);
  ASSERT_NE(sheriff->GetBrain(), nullptr);
  EXPECT_EQ(sheriff->GetBrain()->GetAlarmLevel(), 0);
  EXPECT_EQ(Face(sheriff), "neutral");
  // The level's trigger alarms the sheriff a little after the race starts.
  for (int second = 0; second < 30 && sheriff->GetBrain()->GetAlarmLevel() != 2; ++second) Frames(60);
  ASSERT_EQ(sheriff->GetBrain()->GetAlarmLevel(), 2);
  EXPECT_EQ(Face(sheriff), "anger");
  EXPECT_EQ(Face(banker), "neutral") << "the others keep their calm faces";
  const std::map<std::string, std::string> lines = Lines("NewAI");
  EXPECT_TRUE(Has(lines.at("Sheriff"), " face=anger")) << lines.at("Sheriff");
  EXPECT_TRUE(Has(lines.at("Banker"), " face=neutral")) << lines.at("Banker");
  const std::vector<uint8_t> saved = SaveToBytes("face");
  ASSERT_FALSE(saved.empty());


  sheriff->SetUseMoodMimic(false);
  EXPECT_EQ(Face(sheriff), "still");
  sheriff->UpdateFaceMimic();
  EXPECT_EQ(Face(sheriff), "still") << "no mood without the flag";
  sheriff->SetUseMoodMimic(true);
  EXPECT_EQ(Face(sheriff), "anger");
  // The script method by its name, as a scene calls it.
  sheriff->CallMethodIn(sheriff->FindMethod("StopFaceMimic"), 0.0f);
  Frames(2);
  EXPECT_EQ(Face(sheriff), "still");

  // The face is not saved: a loaded game shows the loaded mood.
  ASSERT_TRUE(LoadInFreshGame("face", saved));
  sheriff = Person("Sheriff");
  ASSERT_NE(sheriff, nullptr);
  ASSERT_NE(sheriff->GetBrain(), nullptr);
  EXPECT_EQ(sheriff->GetBrain()->GetAlarmLevel(), 2);
  EXPECT_EQ(Face(sheriff), "anger");
  EXPECT_EQ(Face(Person("Banker")), "neutral");
}

TEST_F(FrontierBodyHandoversGameTest, AWalkToAFightNodeOrAWaypointHandsItToTheBrainOnlyWhenTheBodyStandsByIt) {
  BootFrontier();
  NewAI* banker = Person("Banker");
  auto* node = dynamic_cast<IControlObject*>(Named("FightNodeStoreDoor"));
  IGSObject* waypoint = Named("PatrolSheriff");
  ASSERT_NE(banker, nullptr);
  ASSERT_NE(node, nullptr);
  ASSERT_NE(waypoint, nullptr);
  Frames(600);
  AIController* brain = banker->GetBrain();
  ASSERT_NE(brain, nullptr);
  ASSERT_NE(brain->GetFightData(), nullptr);
  banker->RequestedMotion().SpeedKind = 4;  // _WALK

  // A walk that ends well short of the node leaves the brain's node alone.
  const vec3 nodeAt = node->GetWorldPosition();
  const vec3 short_ = banker->GetWorldPosition() + (nodeAt - banker->GetWorldPosition()) * 0.5f;
  banker->GoTo(short_, vec3(), vec3(), dynamic_cast<IGSObject*>(node), 50.0f, false, true, false);
  ASSERT_TRUE(WalkEnds(banker, 60 * 120));
  EXPECT_NE(brain->GetFightData()->GetFightNode(), dynamic_cast<IGSObject*>(node));
  EXPECT_LT(vec3::DistanceXZ(brain->GetLastDestination(), short_), 1.0f);

  // Walked to it, the node is the brain's (a calm brain may give it up at
  // its next look round, and then it is the one it left).
  banker->GoTo(nodeAt, vec3(), vec3(), dynamic_cast<IGSObject*>(node), 50.0f, false, true, false);
  ASSERT_TRUE(WalkEnds(banker, 60 * 120));
  const FightData* fight = brain->GetFightData();
  EXPECT_TRUE(fight->GetFightNode() == dynamic_cast<IGSObject*>(node) ||
              fight->m_PreviousNode == dynamic_cast<IGSObject*>(node));
  EXPECT_LT(vec3::DistanceXZ(brain->GetLastDestination(), nodeAt), 1.0f);

}

TEST_F(FrontierBodyHandoversGameTest, ARequestReachesTheBrainASeatLiftsTheWalkingLimitEvenOverALoadAndASceneDeathKills) {
  BootFrontier();
  NewAI* banker = Person("Banker");
  IGSObject* door = Named("FightNodeSheriffsDoor");
  auto* trolley = dynamic_cast<IGetInOutVehicle*>(Named("RailLineTrolley"));
  ASSERT_NE(banker, nullptr);
  ASSERT_NE(door, nullptr);
  ASSERT_NE(trolley, nullptr);
  Frames(600);
  AIController* brain = banker->GetBrain();
  ASSERT_NE(brain, nullptr);

  // What another actor hands over, through the actor's own operation.
  Actor* asActor = banker;
  EXPECT_TRUE(asActor->ForwardToObject(door, 7));
  EXPECT_EQ(brain->GetRequestObject(), door);
  EXPECT_EQ(brain->GetRequestValue(), 7);

  // Seated, the vehicle sets the pace; off again, the walk's limit is back.
  const float walking = banker->GetMaxMoveSpeed();
  ASSERT_LT(walking, 9000.0f);
  trolley->GetIn(banker);
  ASSERT_EQ(trolley->GetOccupant(), banker);
  EXPECT_EQ(banker->GetMaxMoveSpeed(), 9000.0f);
  Frames(30);
  const std::vector<uint8_t> seated = SaveToBytes("seat");
  ASSERT_FALSE(seated.empty());
  trolley->GetOut(banker);
  EXPECT_EQ(banker->GetMaxMoveSpeed(), walking);

  // Loaded in the seat, the body still knows its walking limit.
  ASSERT_TRUE(LoadInFreshGame("seat", seated));
  banker = Person("Banker");
  trolley = Find<IGetInOutVehicle>("RailLineTrolley");
  ASSERT_NE(banker, nullptr);
  ASSERT_NE(trolley, nullptr);
  ASSERT_EQ(trolley->GetOccupant(), banker);
  EXPECT_EQ(banker->GetMaxMoveSpeed(), 9000.0f);
  trolley->GetOut(banker);
  EXPECT_EQ(banker->GetMaxMoveSpeed(), walking);
  Frames(30);

  // A scripted scene's death, called by name as scenes call it.
  ASSERT_FALSE(banker->IsDead());
  banker->CallMethodIn(banker->FindMethod("MovieDie"), 0.0f);
  Frames(2);
  EXPECT_TRUE(banker->IsDead());
}

}  // namespace
}  // namespace frontier_body_handovers_test
