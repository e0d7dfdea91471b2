// The animation tasks on a Frontier townsman in the running race: a clip by
// name played twice holds his brain for both plays, and a walking clip that
// carries him by its marker lands him on a wanted spot.
#include <gtest/gtest.h>

#include <cmath>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnimWithOffset.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

class FrontierAnimationTasksGameTest : public FrontierGameFixture {
 protected:
  void SetUp() override {
    FrontierGameFixture::SetUp();
    BootFrontier(600);
    bartender = Find<NewAIHuman>("Bartender");
    brain = bartender ? dynamic_cast<AIController*>(bartender->GetAIControllerObject()) : nullptr;
  }
  // The task runs now, ahead of what the brain had queued.
  void RunNow(Task* task) {
    brain->ClearTasks(0);
    brain->AddTask(task);
    brain->PerformNextTask();
  }
  NewAIHuman* bartender = nullptr;
  AIController* brain = nullptr;
};

TEST_F(FrontierAnimationTasksGameTest, AClipByNamePlayedTwiceHoldsTheBrainForBothPlays) {
  ASSERT_TRUE(bartender && brain);
  // Putting in a window lasts 1.6 s on his mesh.
  auto* play = new TaskPlayAnim("A_BREAK_PANES", 2, 0, 1.0f);
  RunNow(play);
  ASSERT_EQ(brain->GetCurrentTask(), play);
  EXPECT_STREQ(bartender->GetAnimName(), "A_BREAK_PANES");
  EXPECT_NEAR(brain->GetTaskTimerDuration(), 3.2f, 0.05f);
  Frames(180);
  EXPECT_EQ(brain->GetCurrentTask(), play) << "the second play";
  Frames(20);
  EXPECT_NE(brain->GetCurrentTask(), play) << "both plays done";
}

TEST_F(FrontierAnimationTasksGameTest, AWalkingClipCarriesHimByItsMarkerOntoTheWantedSpot) {
  ASSERT_TRUE(bartender && brain);
  const vec3 start = bartender->GetWorldPosition();
  const vec3 forward = bartender->GetForwardVector();
  const vec3 target = start + vec3(forward.x, 0.0f, forward.z) * 260.0f;
  // His step clip carries him 192 in its 1.2 s; the rest is spread over it.
  auto* step = new TaskPlayAnimWithOffset("C_N_W_Forward1", 1, 0, 1.0f);
  step->SetTargetOffset(target - start);
  RunNow(step);
  ASSERT_EQ(brain->GetCurrentTask(), step);
  Frames(36);
  const float halfWay = std::hypot(bartender->GetWorldPosition().x - start.x, bartender->GetWorldPosition().z - start.z);
  EXPECT_NEAR(halfWay, 130.0f, 10.0f) << "half the way at half the clip";
  Frames(50);
  EXPECT_NE(brain->GetCurrentTask(), step);
  const vec3 end = bartender->GetWorldPosition();
  EXPECT_NEAR(std::hypot(end.x - target.x, end.z - target.z), 0.0f, 1.0f) << "on the spot";
}

}  // namespace
}  // namespace frontier_test
