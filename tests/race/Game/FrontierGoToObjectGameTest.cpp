// A townsman of the running Frontier walking to an object: one already
// within reach ends the walk before it starts; one ahead is walked to, and
// the walk sends a new move command only when the object moved more than a
// unit between its looks. The walk's time limit, the jump's speed-up and
// the fight-node dive's rule hold for a table of cases; and the armed
// storekeeper, alarmed at the passing quad, runs to her fight node.
#include <gtest/gtest.h>

#include "foundation/Math/MathHelpers.h"

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskGoToObject.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

// Open ground south of the start line, away from the town and the track.
const vec3 kWalkerSpot(30000.0f, 0.0f, 6000.0f);
float Flat(const vec3& a, const vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class FrontierGoToObjectGameTest : public FrontierGameFixture {
 protected:
  void Boot() {
    BootFrontier(600);
    m_Walker = dynamic_cast<NewAIHuman*>(Module()->CreateObjectUncreated(&NewAIHuman::s_RTTI, "Walker"));
    ASSERT_NE(m_Walker, nullptr);
    m_Walker->m_sMeshName = "frontier_townsman_human.msh";
    m_Walker->bDisappearOnStart = false;
    m_Walker->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, -1), kWalkerSpot);
    m_Walker->CompleteCreation(true);
    m_Walker->Appear(nullptr);
    Frames(10);
    m_Brain = dynamic_cast<AIController*>(m_Walker->GetBrain());
    ASSERT_NE(m_Brain, nullptr);
  }
  ControlObject* Marker(const char* name, const vec3& at) {
    auto* marker = dynamic_cast<ControlObject*>(Module()->CreateObjectUncreated(&ControlObject::s_RTTI, name));
    if (!marker) return nullptr;
    marker->SetWorldPosition(at);
    marker->CompleteCreation(true);
    return marker;
  }
  TaskGoToObject* Walk(IGSObject* target, float minDist) {
    auto* task = new TaskGoToObject(vec3(), target, 0.0f, minDist, false, -1.0f, false, true, true, false, 0);
    m_Brain->ClearTasks(0);
    m_Brain->InsertTaskAt(task, 0);
    m_Brain->PerformNextTask();
    return task;
  }
  bool Running(const Task* task) const { return m_Brain->GetCurrentTask() == task; }

  NewAIHuman* m_Walker = nullptr;
  AIController* m_Brain = nullptr;
};

TEST_F(FrontierGoToObjectGameTest, AnObjectWithinReachEndsTheWalkBeforeItStarts) {
  Boot();
  ControlObject* near = Marker("NearMark", kWalkerSpot + vec3(0, 0, -40));
  ASSERT_NE(near, nullptr);
  TaskGoToObject* task = Walk(near, 60.0f);
  EXPECT_FALSE(Running(task)) << "ended in its Perform";
  Frames(30);
  EXPECT_LT((m_Walker->GetWorldPosition() - kWalkerSpot).Length(), 5.0f) << "he never set off";
}

TEST_F(FrontierGoToObjectGameTest, AnObjectAheadIsWalkedToAndOnlyAMoveOfMoreThanAUnitIsFollowed) {
  Boot();
  ControlObject* mark = Marker("WalkMark", kWalkerSpot + vec3(0, 0, -800));
  ASSERT_NE(mark, nullptr);
  TaskGoToObject* task = Walk(mark, 60.0f);
  ASSERT_TRUE(Running(task));
  EXPECT_EQ(task->GetMoveCommands(), 1) << "the first look sends him off";
  EXPECT_GT(task->GetEndTime(), 0.0f) << "a limit reckoned from the way";
  Seconds(0.3);
  ASSERT_TRUE(Running(task));
  EXPECT_EQ(task->GetMoveCommands(), 1) << "a still mark needs no new command";
  mark->SetWorldPosition(mark->GetWorldPosition() + vec3(0.9f, 0, 0));
  Seconds(0.25);
  EXPECT_EQ(task->GetMoveCommands(), 1) << "0.9 is no move";
  mark->SetWorldPosition(mark->GetWorldPosition() + vec3(1.1f, 0, 0));
  Seconds(0.25);
  EXPECT_EQ(task->GetMoveCommands(), 2) << "1.1 is";
  bool arrived = false;
  for (int frame = 0; frame < 60 * 20 && !arrived; ++frame) {
    Frames(1);
    arrived = !Running(task);
  }
  ASSERT_TRUE(arrived) << Lines("NewAIHuman")["Walker"];
  EXPECT_LT(m_Walker->GetHorizontalDistance(mark->GetWorldPosition()), 120.0f) << "at the mark";
}

// A walker already on his way when he is sent to an object within reach:
// the walk closes at it rather than stopping him dead, and a fight node so
// reached becomes his brain's node. A walk cancelled on the way starts the
// brain's progress measure over, and a walk to an object is never the
// body's own go-to-position move.
TEST_F(FrontierGoToObjectGameTest, AWalkerOnHisWayClosesAtAnObjectWithinReachAndACancelStartsTheMeasureOver) {
  Boot();
  auto* node = dynamic_cast<FightNode*>(Module()->CreateObjectUncreated(&FightNode::s_RTTI, "WalkerNode"));
  ASSERT_NE(node, nullptr);
  node->SetWorldPosition(kWalkerSpot + vec3(0, 0, -100));
  node->CompleteCreation(true);
  FightData* fight = m_Brain->GetFightData();
  ASSERT_NE(fight, nullptr);
  ASSERT_NE(fight->GetFightNode(), node);

  const vec3 far = kWalkerSpot + vec3(0, 0, -2000);
  m_Walker->GoTo(far, vec3(), vec3(), nullptr, 50.0f, false, true, true);
  Seconds(0.5);
  ASSERT_TRUE(m_Walker->RequestedMotion().IsMoving()) << Lines("NewAIHuman")["Walker"];
  m_Brain->SetUseOwnMove(true);
  TaskGoToObject* task = Walk(node, 200.0f);
  EXPECT_FALSE(Running(task)) << "within reach: over in its Perform";
  EXPECT_EQ(fight->GetFightNode(), node) << "the node reached is his brain's";
  EXPECT_FALSE(m_Brain->GetGoToFlag());
  EXPECT_LT(Flat(m_Walker->GetDestination(), node->GetWorldPosition()), 1.0f) << "handed the node as his goal";
  Seconds(0.5);
  EXPECT_TRUE(IsZeroVector(m_Walker->GetDestination())) << "the walk closed there";

  ControlObject* mark = Marker("CancelMark", kWalkerSpot + vec3(0, 0, -1500));
  ASSERT_NE(mark, nullptr);
  TaskGoToObject* walk = Walk(mark, 60.0f);
  ASSERT_TRUE(Running(walk));
  Seconds(1.0);
  ASSERT_GE(fight->m_fProgressAnchorTime, 0.0f) << "the measure runs while he walks";
  ASSERT_GE(m_Walker->GetAIData()->m_fGoToTargetTime, 0.0f);
  m_Brain->ClearTasks(0);
  EXPECT_LT(fight->m_fProgressAnchorTime, 0.0f);
  EXPECT_LT(m_Walker->GetAIData()->m_fGoToTargetTime, 0.0f);
}

// The way the game reaches the fight-node walk: the storekeeper, armed,
// alarmed at the quad riding up the street, runs to the fight node by her
// store with it.
TEST_F(FrontierGoToObjectGameTest, TheAlarmedStorekeeperRunsToHerFightNodeWithTheFightNodeWalk) {
  levelSwitch = "-input=Data/Recordings/frontier_store_ride.rec -play -level";
  BootFrontier();
  auto* keeper = Find<NewAIHuman>("Storekeeper");
  ASSERT_NE(keeper, nullptr);
  ASSERT_NE(HandGunTo<WeaponBullet>(keeper, "KeepersRevolver", "KeeperTakesTheRevolver"), nullptr);
  auto* brain = dynamic_cast<AIController*>(keeper->GetBrain());
  ASSERT_NE(brain, nullptr);
  TaskGoToFightNode* walk = nullptr;
  for (int frame = 0; frame < 60 * 60 && !walk; ++frame) {
    Frames(1);
    walk = dynamic_cast<TaskGoToFightNode*>(brain->GetCurrentTask());
  }
  ASSERT_NE(walk, nullptr) << Lines("AIControllerHuman")["Controller_of_Storekeeper"];
  IGSObject* node = walk->GetTarget();
  ASSERT_NE(node, nullptr);
  EXPECT_NE(std::string(node->GetName()).find("FightNode"), std::string::npos) << node->GetName();
  const std::string line = Lines("AIControllerHuman")["Controller_of_Storekeeper"];
  EXPECT_TRUE(Has(line, " task TaskGoToFightNode")) << line;
  EXPECT_TRUE(Has(line, std::string(" fightnode ").append(node->GetName()).c_str())) << line;
}

TEST(GoToObjectRules, TheLimitTheJumpFactorAndTheDiveFollowTheirRules) {
  // Straight ahead a quarter of the time the run takes at 250, four times
  // over; straight behind one second more for the turn.
  EXPECT_NEAR(TaskGoToObject::ComputeEndTime(vec3(0, 0, 1), vec3(0, 0, 100), 100.0f, 250.0f), 1.6f, 1e-5f);
  EXPECT_NEAR(TaskGoToObject::ComputeEndTime(vec3(0, 0, 1), vec3(0, 0, -100), 100.0f, 250.0f), 2.6f, 1e-5f);
  EXPECT_NEAR(TaskGoToObject::ComputeEndTime(vec3(0, 0, 1), vec3(100, 0, 0), 100.0f, 0.0f), 4000.0f + 0.5f, 1e-2f)
      << "a standing body is reckoned at 0.1";
  struct Jump {
    float reach, speed, distance, run, factor;
  };
  for (const Jump& c : {Jump{150, 250, 150, 250, 1.0f}, Jump{150, 250, 300, 250, 0.7f}, Jump{150, 250, 40, 250, 2.5f},
                        Jump{150, 250, 100, 200, 1.2f}}) {
    EXPECT_NEAR(TaskGoToObject::JumpSpeedFactor(c.reach, c.speed, c.distance, c.run), c.factor, 1e-5f) << c.distance;
  }
  struct Dive {
    bool dove;
    float reach, left, enemy2;
    bool dives;
  };
  for (const Dive& c : {Dive{false, 500, 400, 1e6f, true}, Dive{true, 500, 400, 1e6f, false},
                        Dive{false, 500, 600, 1e6f, false}, Dive{false, -1, 400, 1e6f, false},
                        Dive{false, 500, 400, 350000.0f, false}, Dive{false, 500, 400, -1.0f, false}}) {
    EXPECT_EQ(TaskGoToFightNode::ShouldDive(c.dove, c.reach, c.left, c.enemy2), c.dives)
        << c.dove << " " << c.reach << " " << c.left << " " << c.enemy2;
  }
}

}  // namespace
}  // namespace frontier_test
