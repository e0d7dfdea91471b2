// The deputy on the hill mans the gatling beside him in the race's own
// frames: his waypoint's gatling activity runs him to the gun's seat, turns
// him along its barrel and hands him to the task that makes him the gun's
// operator, hung on its turntable, for as long as nothing tells him to
// leave; manned, the gun swings onto the mark the level's script gave it
// and fires. Told to leave, or marked off by his fight node, he lets the
// gun go and walks again; another AI's release never takes the gun from
// him; a save taken while he mans it loads with him at it. A gun blown up
// under him throws him off it dead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskSeats.h"
#include "games/RoriRUR/Game/Weapons/Cannons/CannonController.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "tests/race/Game/FrontierBrainNames.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

constexpr int kWalkingBody = 3;

class FrontierHillGatlingGameTest : public FrontierGameFixture {
 protected:
  static NewAI* Deputy() { return Find<NewAI>("HillDeputy"); }
  static StationaryCannon* Gun() { return Find<StationaryCannon>("HillGatling"); }
  static CannonController* GunBrain() { return Gun() ? dynamic_cast<CannonController*>(Gun()->GetController()) : nullptr; }
  static AIControllerHuman* Brain() { return HumanBrainOf("HillDeputy"); }
  static NewAIHumanData* Data() { return Deputy() ? dynamic_cast<NewAIHumanData*>(Deputy()->GetAIData()) : nullptr; }
  static std::string Scenario() { return Brain() ? ScenarioOf(*Brain()) : ""; }
  static std::string CurrentTask() { return Brain() ? CurrentTaskOf(*Brain()) : ""; }
  static bool Manning() {
    return Gun() && Deputy() && Gun()->GetOperator() == Deputy() && CurrentTask() == "TaskOperateCannon";
  }
  bool BootToTheGun() {
    BootFrontier(0);
    for (int frame = 0; frame < 60 * 30 && !Manning(); ++frame) Frames(1);
    return Manning();
  }
  // Until the manned gun has taken the mark the script gives it 20 s in.
  bool RunUntilOnTheMark() {
    IGSObject* mark = Find<IGSObject>("HillGatlingMark");
    for (int frame = 0; frame < 60 * 30; ++frame, Frames(1))
      if (GunBrain() && mark && dynamic_cast<IGSObject*>(GunBrain()->GetTarget()) == mark) return true;
    return false;
  }
  // Each arm's hand placing entry: on the gun's grip for that arm, by the
  // arm's own chain; with `onTheGun` false, let go.
  void ExpectHandsOnTheGun(bool onTheGun) {
    struct Arm {
      int limb;
      bool left;
      const char* hand;
      const char* dump;
    };
    for (const Arm& arm : {Arm{NewAI::kLeftArm, true, "Bip01 L Hand", "ik=left:HillGatling/lhanddummy"},
                           Arm{NewAI::kRightArm, false, "Bip01 R Hand", "ik=right:HillGatling/rhanddummy"}}) {
      const NewAI::FastIKLimb* entry = Deputy()->GetFastIK(arm.limb);
      ASSERT_NE(entry, nullptr) << arm.dump;
      const std::string body = Lines("NewAIHuman")["HillDeputy"];
      if (!onTheGun) {
        EXPECT_EQ(entry->object.Get(), nullptr) << arm.dump;
        EXPECT_FALSE(Has(body, arm.dump)) << body;
        continue;
      }
      EXPECT_EQ(entry->object.Get(), static_cast<IGSObject*>(Gun())) << arm.dump;
      EXPECT_GE(entry->value, 0) << arm.dump;
      EXPECT_EQ(entry->value, Gun()->FindGripElement(arm.left)) << arm.dump;
      EXPECT_GE(entry->bones[0], 0) << "the shoulder of " << arm.dump;
      EXPECT_GE(entry->bones[1], 0) << "the elbow of " << arm.dump;
      EXPECT_EQ(entry->bones[2], Deputy()->GetElementID(arm.hand)) << arm.dump;
      EXPECT_TRUE(Has(body, arm.dump)) << body;
    }
  }
  std::string Dump() {
    auto lines = Lines({"AIControllerHuman", "NewAIHuman", "CannonController"});
    return lines["Controller_of_HillDeputy"] + "\n" + lines["HillDeputy"] + "\n" + lines["Controller_of_HillGatling"];
  }
};

TEST_F(FrontierHillGatlingGameTest, TheDeputyRunsToTheGunsSeatMansItAndItFiresOnItsMark) {
  BootFrontier(0);
  ASSERT_NE(Gun(), nullptr);
  ASSERT_NE(Deputy(), nullptr);
  EXPECT_EQ(Gun()->GetOperator(), nullptr) << "the gun stands unmanned at first";
  const vec3 start = Deputy()->GetWorldPosition();

  bool ranThere = false;
  for (int frame = 0; frame < 60 * 30 && !Manning(); ++frame) {
    Frames(1);
    ranThere = ranThere || (Scenario() == "EGIOG" && CurrentTask() == "TaskGoToPos");
  }
  ASSERT_TRUE(Manning()) << Dump();
  EXPECT_TRUE(ranThere) << "he walks to the gun before he takes it";
  EXPECT_EQ(Scenario(), "EGIOG");

  const vec3 seat = Gun()->GetElementWorldPos(Gun()->FindOperatorElement());
  const vec3 at = Deputy()->GetWorldPosition();
  EXPECT_GT((start - seat).Length(), 300.0f) << "he started well away from the seat";
  EXPECT_LT((at - seat).Length(), 1.0f) << "placed on the seat";
  const vec3 facing = Gun()->GetOperatorFacing();
  EXPECT_GT(facing.x, 0.99f) << "the gun's barrel looks east, along the crest";
  EXPECT_GT(Deputy()->GetForwardVector().x * facing.x + Deputy()->GetForwardVector().z * facing.z, 0.99f)
      << "he looks along the barrel";
  EXPECT_EQ(Deputy()->GetParent(), static_cast<IControlObject*>(Gun())) << "hung on the gun";
  EXPECT_NE(Deputy()->GetPhysicsType(), kWalkingBody);
  ASSERT_NE(Data(), nullptr);
  EXPECT_EQ(Data()->OperatedGun, static_cast<IGSObject*>(Gun()));
  EXPECT_FALSE(Brain()->InsideCannon()) << "he mans it from his own queue, not from the gun's seat";
  ExpectHandsOnTheGun(true);

  ASSERT_NE(GunBrain(), nullptr);
  EXPECT_EQ(GunBrain()->GetShotsLeftTheBarrel(), 0) << "nothing to fire on before the script's mark";
  ASSERT_TRUE(RunUntilOnTheMark()) << Dump();
  const int shotsBefore = GunBrain()->GetShotsLeftTheBarrel();
  Frames(60 * 5);
  EXPECT_GT(GunBrain()->GetShotsLeftTheBarrel(), shotsBefore + 10) << Dump();
  EXPECT_TRUE(Manning()) << "with no time limit he stays at it";
  EXPECT_TRUE(Has(Lines("GatlingBig")["HillGatling"], "occupied=HillDeputy"));
}

TEST_F(FrontierHillGatlingGameTest, ToldToLeaveHeLetsTheGunGoAndWalksAgain) {
  ASSERT_TRUE(BootToTheGun()) << Dump();
  Brain()->NotifyTask(TaskOperateCannon::kNoticeLeaveGun);
  Frames(2);
  EXPECT_EQ(Gun()->GetOperator(), nullptr) << Dump();
  EXPECT_FALSE(Gun()->IsOccupied());
  EXPECT_NE(Deputy()->GetParent(), static_cast<IControlObject*>(Gun())) << "let off the gun";
  EXPECT_EQ(Deputy()->GetPhysicsType(), kWalkingBody);
  EXPECT_EQ(Data()->OperatedGun, nullptr);
  EXPECT_NE(CurrentTask(), "TaskOperateCannon");
  EXPECT_EQ(GunBrain()->GetMode(), 0) << "an unmanned gun stands idle";
  ExpectHandsOnTheGun(false);
  Frames(30);
  const int shots = GunBrain()->GetShotsLeftTheBarrel();
  Frames(60 * 5);
  EXPECT_EQ(GunBrain()->GetShotsLeftTheBarrel(), shots) << "nobody fires it any more";
}

TEST_F(FrontierHillGatlingGameTest, AnotherAIsReleaseOfTheGunLeavesTheDeputyAtIt) {
  ASSERT_TRUE(BootToTheGun()) << Dump();
  NewAI* other = Find<NewAI>("Storekeeper");
  ASSERT_NE(other, nullptr);
  // Neither a task of his that never ran, nor one stopped or cancelled,
  // lets go of a gun someone else operates.
  for (int ending = 0; ending < 3; ++ending) {
    auto* task = new TaskOperateCannon(Gun(), -1.0f, nullptr);
    ASSERT_NE(task, nullptr);
    task->SetOwner(other);
    if (ending == 0) task->OnDiscard();
    if (ending == 1) task->Stop();
    if (ending == 2) task->Cancel(0);
    delete task;
    EXPECT_EQ(Gun()->GetOperator(), Deputy()) << "ending " << ending;
  }
  EXPECT_EQ(Deputy()->GetParent(), static_cast<IControlObject*>(Gun()));
  EXPECT_EQ(Data()->OperatedGun, static_cast<IGSObject*>(Gun()));
  EXPECT_FALSE(Gun()->SetOperator(other)) << "a manned gun takes no second operator";
  Frames(60);
  EXPECT_TRUE(Manning());
}

TEST_F(FrontierHillGatlingGameTest, HisFightNodesLeaveMarkTakesHimOffTheGun) {
  ASSERT_TRUE(BootToTheGun()) << Dump();
  auto* node = Find<FightNode>("YardFightNode");
  ASSERT_NE(node, nullptr);
  ASSERT_NE(Brain()->GetFightData(), nullptr);
  // A calm brain lets any node go at once; one on the watch keeps it.
  Brain()->SetAlarmLevelRaw(1);
  Brain()->GetFightData()->SetFightNode(node);
  Frames(60);
  EXPECT_TRUE(Manning()) << "an unmarked node keeps him there: " << Dump();
  node->SetLeaveCannonMark(true);
  Frames(40);
  EXPECT_EQ(Gun()->GetOperator(), nullptr) << "the half-second watch sees the mark";
  EXPECT_NE(CurrentTask(), "TaskOperateCannon");
  EXPECT_EQ(Deputy()->GetPhysicsType(), kWalkingBody);
}

TEST_F(FrontierHillGatlingGameTest, ASaveWhileHeMansTheGunLoadsWithHimAtIt) {
  ASSERT_TRUE(BootToTheGun()) << Dump();
  ASSERT_TRUE(RunUntilOnTheMark()) << Dump();
  const std::vector<uint8_t> bytes = SaveToBytes("hillgatling");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("hillgatling", bytes));
  ASSERT_NE(Gun(), nullptr);
  ASSERT_NE(Brain(), nullptr);
  EXPECT_EQ(Gun()->GetOperator(), Deputy());
  EXPECT_EQ(CurrentTask(), "TaskOperateCannon");
  ASSERT_NE(Data(), nullptr);
  EXPECT_EQ(Data()->OperatedGun, static_cast<IGSObject*>(Gun()));
  ASSERT_NE(GunBrain(), nullptr);
  const int shots = GunBrain()->GetShotsLeftTheBarrel();
  Frames(60 * 6);
  EXPECT_GT(GunBrain()->GetShotsLeftTheBarrel(), shots) << "the loaded gun fires on: " << Dump();
  EXPECT_TRUE(Manning());
  ExpectHandsOnTheGun(true);
  // Let off after the load, he lets it go as he would have before it.
  Brain()->NotifyTask(TaskOperateCannon::kNoticeLeaveGun);
  Frames(2);
  EXPECT_EQ(Gun()->GetOperator(), nullptr);
  EXPECT_EQ(Data()->OperatedGun, nullptr);
}

TEST_F(FrontierHillGatlingGameTest, BlownUpUnderHimTheGunThrowsHimOffDead) {
  ASSERT_TRUE(BootToTheGun()) << Dump();
  ASSERT_EQ(Deputy()->GetParent(), static_cast<IControlObject*>(Gun()));
  IControlObject* above = Gun()->GetParent();
  Brain()->SetDriving(true);
  const vec3 at = Deputy()->GetWorldPosition();
  Gun()->Die();
  EXPECT_TRUE(Deputy()->IsDead());
  EXPECT_TRUE(Deputy()->m_bDeferRagdoll) << "he falls as a body at the frame's end";
  EXPECT_EQ(Gun()->GetOperator(), nullptr);
  EXPECT_NE(Deputy()->GetParent(), static_cast<IControlObject*>(Gun()));
  EXPECT_EQ(Deputy()->GetParent(), above) << "thrown off where the gun stood";
  EXPECT_LT((Deputy()->GetWorldPosition() - at).Length(), 1.0f) << "from where he sat";
  EXPECT_EQ(Brain()->GetSeat(), nullptr);
  EXPECT_FALSE(Brain()->IsInCar());
}

TEST_F(FrontierHillGatlingGameTest, AWalkerSetOnAGunAtOnceDropsWhereHeWasWalking) {
  BootFrontier(60 * 12);
  auto* sheriff = Find<NewAI>("Sheriff");
  auto* ridge = Find<StationaryCannon>("RidgeGatling");
  AIControllerHuman* brain = HumanBrainOf("Sheriff");
  ASSERT_NE(sheriff, nullptr);
  ASSERT_NE(ridge, nullptr);
  ASSERT_NE(brain, nullptr);
  ASSERT_GT(sheriff->GetDestination().Length(), 0.0f) << "he walks his patrol";
  EXPECT_GT(brain->MountGun(ridge, -1.0f, nullptr, true), 0);
  EXPECT_EQ(sheriff->GetDestination().Length(), 0.0f) << "set down at the seat, he walks on to nothing";
  const int seat = ridge->FindOperatorElement();
  const vec3 at = seat >= 0 ? ridge->GetElementWorldPos(seat) : ridge->GetWorldPosition();
  EXPECT_LT((sheriff->GetWorldPosition() - at).Length(), 1.0f);
}

}  // namespace
}  // namespace frontier_test
