// A racer asks for its race controller many times a step and keeps the
// answer while the objects stay as they were; on the booted Oval the answer
// must still follow the controller's deletion and its replacement at once.
#include <gtest/gtest.h>

#include "platform/engine/core/object_manager.h"
#include "race/AI/TarskAI.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/RaceCarCasts.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

class RaceCarControllerGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseRealQuads();
  }
  static IRaceModeController* Expected(RaceCar* car) {
    return race_casts::LiveCast<IRaceModeController>(car->m_VehicleController);
  }
};

TEST_F(RaceCarControllerGameTest, TheControllerAnswerFollowsItsDeletionAndReplacementWithinAStep) {
  TestRecordingRace* mode = BootOval(2, 1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  RaceCar* ai = nullptr;
  RaceCar* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (auto* quad = dynamic_cast<TarskAI*>(racer)) ai = quad;
  }
  ASSERT_NE(ai, nullptr);
  ASSERT_NE(player, nullptr);
  IRaceModeController* first = ai->GetController();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, Expected(ai));
  Frames(10);
  EXPECT_EQ(ai->GetController(), first) << "the same controller is answered while it lives";

  // The level's clean-up may delete the controller before its racer: the
  // racer's pointer still names it, but it is asked no more.
  const int firstId = ai->m_VehicleController->GetID();
  engine::ObjectManager().DeleteObject(ai->m_VehicleController);
  ASSERT_EQ(engine::ObjectManager().FindObjectByID(firstId), nullptr);
  EXPECT_EQ(ai->GetController(), nullptr);
  EXPECT_EQ(player->GetController(), Expected(player)) << "another racer keeps its own";
  Frames(25);
  EXPECT_EQ(ai->GetController(), nullptr);

  ai->CreateVehicleController();
  ASSERT_NE(ai->m_VehicleController, nullptr);
  EXPECT_NE(ai->GetController(), nullptr);
  EXPECT_EQ(ai->GetController(), Expected(ai)) << "a new controller is answered at once";
  Frames(25);
  EXPECT_EQ(ai->GetController(), Expected(ai));
}

}  // namespace
}  // namespace ai_test
