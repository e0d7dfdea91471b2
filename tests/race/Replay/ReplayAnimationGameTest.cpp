// What the replay's animation timeline plays on the bundled Oval booted
// through the game: a tree knocked down during the race falls again in its
// two animation slots, each at its recorded weight and at the frame the
// replay's time gives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Replay/CarTimeline.h"
#include "race/Replay/Replay.h"
#include "race/Replay/ReplayTimelines.h"
#include "race/Track/Props/DestroyableTree.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace replay_animation_test {
namespace {

constexpr const char* kTree = R"(
object("DestroyableTree", "Pine") {
  text("m_sMeshName", "pine.msh")
  float("m_fMass", 300)
  position([-13000, 0, -13000])
}
)";

class ReplayAnimationGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names.erase("Replay");
    UseGameRace();
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kTree});
  }
  // The frame a slot should stand at, this long after the fall began.
  static float FallFrame(IModelObject* model, int animation, float elapsed) {
    const float span = std::fabs(model->GetLastFrame(animation) - model->GetFirstFrame(animation));
    return replay_timeline::AnimationFrame(elapsed, model->GetMeshDescription()->animations[animation].length, span,
                                           false);
  }
};

TEST_F(ReplayAnimationGameTest, ATreeKnockedDownInTheRaceFallsAgainInItsSlotsOnTheReplaysClock) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  auto* replay = dynamic_cast<Replay*>(FindLiveObjectOfClass("Replay"));
  auto* tree = dynamic_cast<DestroyableTree*>(Module()->GetObjectByName("Pine"));
  ASSERT_TRUE(replay && tree);
  RunRace(mode, 1.0f);
  ASSERT_NE(replay->GetPlayerTimeline(), nullptr);
  const float fellAt = replay->GetCurrentTime();
  tree->KnockDown(replay->GetPlayerTimeline()->GetCar(), vec3());
  ASSERT_TRUE(tree->IsFallen());
  RunRace(mode, 2.0f);
  mode->StopReplayRecording();
  ASSERT_EQ(replay->GetAnimationTimeline()->GetBlends().size(), 1u);

  ModelObject* copy = tree->GetAnimatedModel();
  ASSERT_NE(copy, nullptr);
  const int slow = tree->GetSlowAnimation(), fast = tree->GetFastAnimation();
  const int first = tree->GetFirstSlot(), second = tree->GetSecondSlot(), root = tree->GetRootElement();
  ASSERT_TRUE(slow >= 0 && fast >= 0 && first >= 0 && second >= 0);
  // What the race left in the slots since: another clip and other weights.
  copy->PlayAnimInSlot(first, fast, 0.0f, -1.0f);
  copy->SetAnimSlotWeight(first, root, 7);
  copy->SetAnimSlotWeight(second, root, 9);

  mode->StartReplayPlayback();
  for (int i = 0; i < 300 && replay->GetCurrentTime() < fellAt + 0.5f; ++i) Frames(1);
  const float elapsed = replay->GetCurrentTime() - fellAt;
  const IModelObject::SAnimSlot* slowSlot = copy->GetAnimSlot(first);
  const IModelObject::SAnimSlot* fastSlot = copy->GetAnimSlot(second);
  ASSERT_TRUE(slowSlot && fastSlot);
  EXPECT_EQ(slowSlot->animation, slow) << "the slow fall is started again in its slot";
  EXPECT_EQ(slowSlot->repeatCount, 1);
  EXPECT_TRUE(slowSlot->blendIn);
  EXPECT_EQ(fastSlot->animation, fast);
  EXPECT_EQ(copy->GetAnimSlotWeight(first, root), 255) << "a hit at rest is all slow fall";
  EXPECT_EQ(copy->GetAnimSlotWeight(second, root), 0);
  EXPECT_FLOAT_EQ(slowSlot->frame, FallFrame(copy, slow, elapsed));
  EXPECT_FLOAT_EQ(fastSlot->frame, FallFrame(copy, fast, elapsed));
  EXPECT_GT(slowSlot->frame, 0.0f);

  // Back before the fall, the tree stands at its first frame.
  replay->SetPlaybackSpeed(-1.0f);
  for (int i = 0; i < 300 && replay->GetCurrentTime() > fellAt - 0.2f; ++i) Frames(1);
  EXPECT_EQ(slowSlot->frame, 0.0f);
  replay->StopPlayback();
}

}  // namespace
}  // namespace replay_animation_test
