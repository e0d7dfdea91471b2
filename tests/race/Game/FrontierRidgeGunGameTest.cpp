// The bandit at the gatling south-east of the start line keeps to his gun
// in the race's own frames: once the level's script seats him, his brain
// knows it mans a stationary gun, chooses only the gun's own scenario and
// holds him there with his hit reactions off, while the gun, fighting for
// his side, finds the player's quad by the start and fires on it. Taken off
// the gun he is let go; a save taken while he mans it loads with him at it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Weapons/Cannons/CannonController.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "tests/race/Game/FrontierBrainNames.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierRidgeGunGameTest : public FrontierGameFixture {
 protected:
  static NewAI* Gunner() { return Find<NewAI>("RidgeGunner"); }
  static StationaryCannon* Gun() { return Find<StationaryCannon>("RidgeGatling"); }
  static AIControllerHuman* Brain() { return HumanBrainOf("RidgeGunner"); }
  static std::string Scenario() { return Brain() ? ScenarioOf(*Brain()) : ""; }
  static std::string CurrentTask() { return Brain() ? CurrentTaskOf(*Brain()) : ""; }
  // Up to the frame the level's script has seated the gunner.
  bool RunUntilSeated() {
    for (int frame = 0; frame < 1200 && !(Gun() && Gun()->GetOperator()); ++frame) Frames(1);
    return Brain() && Gun() && Gun()->GetOperator() == Gunner();
  }
  bool BootToTheGun() {
    BootFrontier(0);
    return RunUntilSeated();
  }
  // Runs until the brain holds him at the gun, at most `frames` frames.
  bool RunUntilHeld(int frames) {
    for (int frame = 0; frame < frames; ++frame, Frames(1))
      if (Scenario() == "EC" && CurrentTask() == "TaskCannonControl") return true;
    return false;
  }
};

TEST_F(FrontierRidgeGunGameTest, SeatedAtTheGunHeKeepsToItAndItFiresOnThePlayersQuad) {
  BootFrontier(0);
  ASSERT_NE(Gun(), nullptr);
  ASSERT_NE(Gunner(), nullptr);
  for (int frame = 0; frame < 1200 && !Brain(); ++frame) Frames(1);
  ASSERT_NE(Brain(), nullptr);
  EXPECT_FALSE(Brain()->IsOnStationaryGun()) << "not before the script seats him";
  EXPECT_EQ(Gun()->GetOperator(), nullptr);

  ASSERT_TRUE(RunUntilSeated()) << "the script seats him two seconds in";
  EXPECT_TRUE(Brain()->IsOnStationaryGun());
  EXPECT_TRUE(Brain()->InsideCannon());
  ASSERT_TRUE(RunUntilHeld(60)) << "the gun's own scenario holds him";
  EXPECT_FALSE(Gunner()->bHitReactionAllowed) << "no hit reactions at the gun";

  auto* controller = dynamic_cast<CannonController*>(Gun()->GetController());
  ASSERT_NE(controller, nullptr);
  auto* quad = Find<IGSObject>("PlayerQuad");
  ASSERT_NE(quad, nullptr);
  const int shotsBefore = controller->GetShotsLeftTheBarrel();
  bool onTheQuad = false;
  for (int frame = 0; frame < 60 * 15 && !onTheQuad; ++frame) {
    Frames(1);
    onTheQuad = dynamic_cast<IGSObject*>(controller->GetTarget()) == quad;
  }
  ASSERT_TRUE(onTheQuad) << Lines("CannonController")["Controller_of_RidgeGatling"];
  Frames(60 * 5);
  EXPECT_GT(controller->GetShotsLeftTheBarrel(), shotsBefore + 10) << "bursts at the quad";
  EXPECT_EQ(Scenario(), "EC") << "he never leaves the gun for the fight";
  const std::string line = Lines("CannonController")["Controller_of_RidgeGatling"];
  EXPECT_TRUE(Has(line, "chosen=PlayerQuad")) << line;
  EXPECT_TRUE(Has(Lines("AIControllerHuman")["Controller_of_RidgeGunner"], " scenario EC task TaskCannonControl"));
}

TEST_F(FrontierRidgeGunGameTest, TakenOffTheGunTheHoldEndsAndHisBrainLetsItGo) {
  ASSERT_TRUE(BootToTheGun());
  ASSERT_TRUE(RunUntilHeld(60));
  static_cast<IGetInOutVehicle*>(Gun())->GetOut(Gunner());
  Frames(2);
  EXPECT_EQ(Gun()->GetOperator(), nullptr);
  EXPECT_FALSE(Brain()->IsOnStationaryGun());
  EXPECT_FALSE(Brain()->InsideCannon());
  EXPECT_NE(CurrentTask(), "TaskCannonControl") << "the get-out notice ends the hold";
  Frames(60);
  EXPECT_NE(Scenario(), "EC");
  EXPECT_TRUE(Gunner()->bHitReactionAllowed) << "his hit reactions come back";
}

TEST_F(FrontierRidgeGunGameTest, ASaveWhileHeMansTheGunLoadsWithHimAtIt) {
  ASSERT_TRUE(BootToTheGun());
  ASSERT_TRUE(RunUntilHeld(60));
  const std::vector<uint8_t> bytes = SaveToBytes("ridgegun");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("ridgegun", bytes));
  ASSERT_NE(Brain(), nullptr);
  ASSERT_NE(Gun(), nullptr);
  EXPECT_TRUE(Brain()->IsOnStationaryGun());
  EXPECT_EQ(Gun()->GetOperator(), Gunner());
  EXPECT_TRUE(RunUntilHeld(120)) << "still held at his gun";
}

}  // namespace
}  // namespace frontier_test
