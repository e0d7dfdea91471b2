// The clips between a stand and a walk for the Frontier's townspeople: a
// walk's way ahead is looked along before a start clip, a stop clip holds
// the brain until it ends and lets the walk go on after, and a level's
// forced motion update plays the stand again from its start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimationList.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "platform/engine/core/rtti.h"
#include "scripting/LevelScript/Instants/EnvironmentInstants.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

// Here the Bartender is driven by single calls rather than by whole walks: a question about the
// way ahead, a stop clip started by hand, and a method called on him by its name. Frames are run
// only where a clip must play on, and its time, the brain's frozen state and the body's data are
// then compared with what they were before the call. The fixture adds nothing of its own, so each
// test boots the Frontier first and then looks him up.
class FrontierHumanTransitionsGameTest : public FrontierGameFixture {};

TEST_F(FrontierHumanTransitionsGameTest, AWalksWayAheadIsBlockedByTheSaloonsFrontAndClearDownTheStreet) {
  BootFrontier(600);
  NewAIHuman* bartender = Find<NewAIHuman>("Bartender");
  ASSERT_NE(bartender, nullptr);
  // A stride in front of the saloon's boarded front, beside its door.
  const vec3 here(36880.0f, 0.0f, 18400.0f);
  bartender->SetWorldPosition(here);
  struct Case {
    const char* what;
    vec3 destination;
    bool blocked;
  };
  // All ways start at x 36880, z 18400. The first goes 2120 cm on in x and must be blocked; the
  // second raises only the destination's y to 900 and must give the same answer. The last has its
  // destination where he stands, a way without direction, which counts as clear.
  const Case cases[] = {
      {"into the saloon's front", vec3(39000.0f, 0.0f, 18400.0f), true},
      {"into it, the way's height not the destination's", vec3(39000.0f, 900.0f, 18400.0f), true},
      {"back down the street", vec3(34000.0f, 0.0f, 18400.0f), false},
      {"along the front", vec3(36880.0f, 0.0f, 12000.0f), false},
      {"no way at all", here, false},
  };
  for (const Case& c : cases) EXPECT_EQ(bartender->IsPathBlockedAhead(c.destination), c.blocked) << c.what;
  // A far wall is no hindrance to the first steps.
  bartender->SetWorldPosition(vec3(36000.0f, 0.0f, 18400.0f));
  // He now stands 880 cm further back on the same line to the same destination, so only the
  // distance to the front turns the first case's true into false.
  EXPECT_FALSE(bartender->IsPathBlockedAhead(vec3(39000.0f, 0.0f, 18400.0f))) << "the front 9 m off";
}

TEST_F(FrontierHumanTransitionsGameTest, AStopClipHoldsTheBrainUntilItEndsAndThenTheWalkMayGoOn) {
  BootFrontier(600);
  NewAIHuman* bartender = Find<NewAIHuman>("Bartender");
  ASSERT_NE(bartender, nullptr);
  auto* brain = dynamic_cast<AIController*>(bartender->GetAIControllerObject());
  ASSERT_NE(brain, nullptr);
  NewAIHumanData* data = bartender->GetHumanData();
  ASSERT_NE(data, nullptr);
  ASSERT_FALSE(brain->IsFrozen());
  // The stand serves as the stop clip. It must last over half a second, so that the check six
  // frames before its end still falls well inside it.
  const float length = bartender->GetAnimIndexDuration(A_STAND, 0.0f);
  ASSERT_GT(length, 0.5f);

  // Set before the clip starts, so that the -1 expected after its end shows a real change.
  data->CurrentAnimation = A_STAND;
  bartender->PlayStopAnim(A_STAND, 0.0f, 1.0f);
  EXPECT_TRUE(brain->IsFrozen()) << "the brain waits for the stop";
  EXPECT_TRUE(data->StopAnimPlaying);
  EXPECT_TRUE(bartender->StartTransitionAnim()) << "while it plays, no walk clip is chosen";
  AIMotionState walk;
  walk.Z = 1;
  walk.SpeedKind = 4;
  EXPECT_FLOAT_EQ(bartender->PlayMoveMotion(walk), 0.0f);
  // Rounded up to whole frames of a sixtieth. A clip of 2 s gives 120: the brain must still be
  // frozen after 114 frames and free after 126.
  const int frames = static_cast<int>(std::ceil(length * 60.0f));
  Frames(frames - 6);
  EXPECT_TRUE(brain->IsFrozen()) << "not before the clip's end";
  Frames(12);
  EXPECT_FALSE(brain->IsFrozen()) << "its end lets the brain go on";
  EXPECT_FALSE(data->StopAnimPlaying);
  EXPECT_EQ(data->CurrentAnimation, -1);
  // MoveTimeout is a point in game time, not a length. Up to a fifth of a second may have passed
  // since the clip ended, hence 2.5 rather than 3.
  EXPECT_GT(data->MoveTimeout, static_cast<float>(bartender->GetTime()) + 2.5f) << "three seconds to move again";
  EXPECT_FALSE(bartender->StartTransitionAnim()) << "no start clip on his mesh, no change of pace";
}

TEST_F(FrontierHumanTransitionsGameTest, ALevelsForcedMotionUpdatePlaysTheStandAgainFromItsStart) {
  BootFrontier(600);
  NewAIHuman* bartender = Find<NewAIHuman>("Bartender");
  ASSERT_NE(bartender, nullptr);
  Frames(60);
  ASSERT_TRUE(bartender->IsAnimPlaying());
  // Without this lead, a time below 0.1 s after the call would not prove a restart.
  ASSERT_GT(bartender->GetAnimTime(), 0.3f) << "a while into his stand";
  auto* call = dynamic_cast<InstantCallMethod*>(
      bartender->CreateObject(engine::rtti::FindClassByName("InstantCallMethod"), true, "BartenderStandsAnew"));
  ASSERT_NE(call, nullptr);
  call->cTarget = bartender;
  call->sMethod = "ForceUpdateMotion";
  call->Execute();
  EXPECT_FALSE(bartender->IsForcedMotionPending()) << "the update ran and used the force";
  Frames(1);
  EXPECT_LT(bartender->GetAnimTime(), 0.1f) << "the stand from its start";
  // Thirty frames are half a second; a stand restarted at every update would never gain 0.3 s.
  const float before = bartender->GetAnimTime();
  Frames(30);
  EXPECT_GT(bartender->GetAnimTime(), before + 0.3f) << "and an unforced update leaves it playing";
}

}  // namespace
}  // namespace frontier_test
