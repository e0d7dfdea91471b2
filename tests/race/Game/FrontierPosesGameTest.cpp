// The corral's scarecrow in the booted Frontier: its body's animation
// channel, asked every frame for the same walk, and the pose blender laying
// its arm's poses over it, each stepped by the game's own frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Props/AnimPoseBlender.h"
#include "games/RoriRUR/Game/Props/AnimPoseProp.h"
#include "games/RoriRUR/Game/Props/ModelAnimChannel.h"
#include "games/RoriRUR/Game/Props/PlacedBodies.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/save/save_manager.h"
#include "platform/filesystem/fs_file.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_poses_test {
namespace {

// Length in seconds of one game frame as these tests count it: Frames(30) is half a second, in
// which a clip at 30 frames a second moves on by 15 of its frames.
constexpr float kFrame = 1.0f / 60.0f;

class FrontierPosesGameTest : public frontier_test::FrontierGameFixture {
 protected:
  // Ten seconds of play come first, so the figure is already walking, with a pose layer of its
  // own, when a test takes it. The result may be null, so callers assert it before use.
  AnimPoseProp* BootAtTheScarecrow() {
    BootFrontier(600);
    return Find<AnimPoseProp>("CorralScarecrow");
  }
  // A second figure of the scarecrow's mesh that plays nothing of its own,
  // for a channel the test holds.
  AnimPoseProp* MakeFigure(const char* name) {
    // The object is made uncreated because the mesh name has to be in place before
    // CompleteCreation runs.
    auto* figure = dynamic_cast<AnimPoseProp*>(Module()->CreateObjectUncreated(&AnimPoseProp::s_RTTI, name));
    if (!figure) return nullptr;
    figure->m_sMeshName = "frontier_scarecrow.msh";
    figure->CompleteCreation(true);
    return figure;
  }
  // The index comes back bare. AddLayer takes it like that, while a ModelAnimRequest wants it in
  // the upper half: clip 2 is requested as 2 << 16, which is 131072.
  static int Clip(AnimPoseProp* prop, const char* name) { return prop->GetAnimID(0, name); }
};

TEST_F(FrontierPosesGameTest, TheWalkAskedForEveryFrameStartsOnceAndPacesToTheWantedSpeed) {
  AnimPoseProp* scarecrow = BootAtTheScarecrow();
  ASSERT_NE(scarecrow, nullptr);
  const ModelAnimChannel& channel = scarecrow->GetChannel();
  ASSERT_STREQ(scarecrow->GetAnimName(), "Walk");
  const double started = scarecrow->GetAnimStartTime();
  const float phase = channel.GetPhase();
  Frames(20);
  // Compared exactly on purpose: a start time that nobody rewrites stays the same to the last bit,
  // while a restart would stamp a later one.
  EXPECT_EQ(scarecrow->GetAnimStartTime(), started) << "the same request restarts nothing";
  EXPECT_FALSE(channel.IsRestartPending());
  // 80 cm/s over a clip that carries 160 cm a turn of 30 frames: 15 frames a second.
  EXPECT_NEAR(channel.GetCycleDistance(), 160.0f, 0.01f);
  EXPECT_NEAR(channel.GetSpeed(), 15.0f, 0.01f);
  // The model's speed is a factor on 30 frames a second, so 15 / 30 gives 0.5.
  EXPECT_NEAR(scarecrow->GetAnimSpeed(), 0.5f, 0.001f);
  // Phase counts turns from 0 up to 1. A 30-frame turn at half pace lasts two seconds, so 20
  // frames add 20/60 * 0.5 = 0.167; fmod brings a sum past 1 back, as 0.9 + 0.167 becomes 0.067.
  EXPECT_NEAR(channel.GetPhase(), std::fmod(phase + 20.0f * kFrame * 0.5f, 1.0f), 0.02f) << "half the clip's pace";
  std::string line;
  scarecrow->DescribeState(line);
  EXPECT_NE(line.find("channel animation=" + std::to_string(Clip(scarecrow, "Walk"))), std::string::npos) << line;
}

TEST_F(FrontierPosesGameTest, ANewLoopKeepingThePhaseGoesOnWhereTheOldOneStood) {
  AnimPoseProp* scarecrow = BootAtTheScarecrow();
  ASSERT_NE(scarecrow, nullptr);
  // The passes build on each other: the first goes from Walk to Strut and leaves Strut playing,
  // which is the clip the second starts from on its way back to Walk.
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept" : "not kept");
    scarecrow->GetRequest().animation = Clip(scarecrow, keep ? "Walk" : "Strut") << 16;
    Frames(17);
    const float before = scarecrow->GetChannel().GetPhase();
    // The old loop must stand clear of its start, or a restarted clip could not be told from one
    // that kept its phase.
    ASSERT_GT(before, 0.1f);
    ModelAnimRequest& request = scarecrow->GetRequest();
    request.animation = Clip(scarecrow, keep ? "Strut" : "Walk") << 16;
    // Set before the frame runs, together with the new clip, since the switch happens inside that
    // frame.
    request.keepPhase = keep;
    Frames(1);
    ASSERT_STREQ(scarecrow->GetAnimName(), keep ? "Strut" : "Walk");
    const float after = scarecrow->GetChannel().GetPhase();
    if (keep) {
      // The margin leaves room for the one frame the new loop has already run.
      EXPECT_NEAR(after, before, 0.03f);
    } else {
      EXPECT_LT(after, 0.03f) << "from the start, " << before << " before";
    }
    // The request belongs to the scarecrow and outlives the pass, so the flag is taken back before
    // the next clip is asked for.
    request.keepPhase = false;
  }
}

TEST_F(FrontierPosesGameTest, AChannelWithAMasterRunsInTheMastersCycleTime) {
  AnimPoseProp* scarecrow = BootAtTheScarecrow();
  ASSERT_NE(scarecrow, nullptr);
  AnimPoseProp* figure = MakeFigure("Follower");
  ASSERT_NE(figure, nullptr);
  ModelAnimChannel follower;
  follower.Init(figure, 0);
  ModelAnimRequest request;
  // The follower gets its pace through this pointer alone; no duration or speed is requested.
  request.master = &scarecrow->GetChannel();
  request.animation = Clip(figure, "Strut") << 16;
  request.loop = true;
  for (int i = 0; i < 30; ++i) {
    // No object of the level steps this local channel, so the test asks and updates it by hand
    // before each game frame.
    follower.Play(request);
    follower.Update();
    Frames(1);
  }
  const ModelAnimChannel& master = scarecrow->GetChannel();
  ASSERT_NEAR(follower.GetLength(), 2.0f * master.GetLength(), 0.01f) << "twice the master's clip";
  // Both turn once every two seconds.
  EXPECT_NEAR(follower.GetLength() / follower.GetSpeed(), master.GetLength() / master.GetSpeed(), 0.001f);
  EXPECT_NEAR(figure->GetAnimSpeed(), 1.0f, 0.001f) << "its own clip at 30 frames a second";
  EXPECT_NEAR(follower.GetPhase(), master.GetPhase(), 0.03f) << "started in the master's phase";
}

TEST_F(FrontierPosesGameTest, OnlyASpeedChangeAboveATenthReachesTheModel) {
  AnimPoseProp* scarecrow = BootAtTheScarecrow();
  ASSERT_NE(scarecrow, nullptr);
  struct Case {
    float change;
    bool reaches;
  };
  // The changes are in clip frames a second, one on each side of the tenth.
  for (const Case& c : {Case{0.05f, false}, Case{0.2f, true}}) {
    SCOPED_TRACE(c.change);
    ModelAnimChannel& channel = scarecrow->GetChannel();
    // Back to the plain pace, so the second case does not start from the multiplier the first one
    // left.
    channel.SetSpeedMultiplier(1.0f);
    Frames(2);
    const float speed = channel.GetSpeed();
    const float model = scarecrow->GetAnimSpeed();
    // The multiplier is worked back from the wanted speed: at 15, a change of 0.2 needs 15.2 / 15,
    // and the model should then show 15.2 / 30 = 0.507.
    channel.SetSpeedMultiplier((speed + c.change) / speed);
    Frames(2);
    // Exact inequality, because a change that is held back must leave the old value untouched, not
    // merely close.
    EXPECT_EQ(channel.GetSpeed() != speed, c.reaches);
    EXPECT_EQ(scarecrow->GetAnimSpeed() != model, c.reaches);
    if (c.reaches) {
      EXPECT_NEAR(scarecrow->GetAnimSpeed() * 30.0f, speed + c.change, 0.001f);
    }
  }
}

TEST_F(FrontierPosesGameTest, ANinthLayerPushesOutTheOldest) {
  AnimPoseProp* scarecrow = BootAtTheScarecrow();
  ASSERT_NE(scarecrow, nullptr);
  AnimPoseBlender& blender = scarecrow->GetBlender();
  // Reset empties the blender, so the scarecrow's own layer does not count towards the limit.
  blender.Reset(scarecrow, 0);
  // The blend times serve as labels: layer i carries 0.1 * i, so 0.2 at the front means the first
  // was dropped and 0.9 at the back means the ninth was taken.
  for (int i = 1; i <= 9; ++i) ASSERT_NE(blender.AddLayer(Clip(scarecrow, "Swing"), true, 0.1f * i, -1), nullptr);
  ASSERT_EQ(blender.GetLayerCount(), AnimPoseBlender::kMaxLayers);
  EXPECT_NEAR(blender.GetLayers().front().GetBlendTime(), 0.2f, 1e-6f) << "the first layer went";
  EXPECT_NEAR(blender.GetLayers().back().GetBlendTime(), 0.9f, 1e-6f);
  // An animation of -1 yields no layer, and the full list stays as long as it was.
  EXPECT_EQ(blender.AddLayer(-1, true, 0.0f, -1), nullptr);
  EXPECT_EQ(blender.GetLayerCount(), AnimPoseBlender::kMaxLayers);
}

TEST_F(FrontierPosesGameTest, LayersRunAtTheClipsRateAndAPlayedOutOneIsFinished) {
  AnimPoseProp* scarecrow = BootAtTheScarecrow();
  ASSERT_NE(scarecrow, nullptr);
  AnimPoseBlender& blender = scarecrow->GetBlender();
  blender.Reset(scarecrow, 0);
  AnimPoseLayer* wave = blender.AddLayer(Clip(scarecrow, "Wave"), false, 0.0f, -1);
  ASSERT_NE(wave, nullptr);
  ASSERT_FLOAT_EQ(wave->GetLength(), 30.0f);
  Frames(30);
  // Half a second at 30 frames a second; with a blend time of 0 the clip's own time is not
  // affected.
  EXPECT_NEAR(wave->GetTime(), 15.0f, 0.01f);
  EXPECT_FALSE(wave->IsFinished());
  Frames(30);
  // After a full second the time stops at the clip's length. The finished layer is still in the
  // list here, so the pointer can be read; after the next frame it must not be.
  EXPECT_FLOAT_EQ(wave->GetTime(), 30.0f);
  EXPECT_TRUE(wave->IsFinished()) << "held at its end, reference time " << wave->GetReferenceTime();
  Frames(1);
  EXPECT_EQ(blender.GetLayerCount(), 0u) << "removed at the next frame";

  AnimPoseLayer* swing = blender.AddLayer(Clip(scarecrow, "Swing"), true, 0.0f, -1);
  ASSERT_NE(swing, nullptr);
  Frames(75);
  // 75 frames are 1.25 seconds, or 37.5 clip frames; less one turn of 30 that leaves 7.5. A
  // looping layer wraps in this way and does not finish.
  EXPECT_NEAR(swing->GetTime(), 7.5f, 0.01f) << "37.5 frames wrap to the remainder";
  EXPECT_FALSE(swing->IsFinished());
}

TEST_F(FrontierPosesGameTest, ALayerFadesInOverItsBlendTimeAndCoversAllTheOlderOnes) {
  AnimPoseProp* scarecrow = BootAtTheScarecrow();
  ASSERT_NE(scarecrow, nullptr);
  AnimPoseBlender& blender = scarecrow->GetBlender();
  blender.Reset(scarecrow, 0);
  const int arm = scarecrow->GetElementID("Arm");
  ASSERT_GE(arm, 0);
  blender.AddLayer(Clip(scarecrow, "Wave"), true, 0.0f, -1);
  AnimPoseLayer* fading = blender.AddLayer(Clip(scarecrow, "Swing"), true, 0.5f, -1);
  ASSERT_NE(fading, nullptr);
  Frames(6);
  // Six frames are 0.1 of the 0.5 seconds of blending, hence a fifth of the full weight.
  EXPECT_NEAR(fading->GetWeight(), 0.2f, 1e-4f);
  EXPECT_EQ(blender.GetLayerCount(), 2u) << "the older layer stays while the new one fades in";
  BoneTransform partial;
  ASSERT_TRUE(blender.GetElementTransform(arm, partial));

  AnimPoseLayer* at_once = blender.AddLayer(Clip(scarecrow, "Wave"), true, 0.0f, -1);
  ASSERT_NE(at_once, nullptr);
  // A blend time of 0 gives full weight at once, before any frame has run.
  EXPECT_FLOAT_EQ(at_once->GetWeight(), 1.0f);
  BoneTransform whole;
  // Asked before the next frame, while the older layers are still listed: the match with the new
  // layer's own transform shows that the blending itself ignores them, not just their later
  // removal.
  ASSERT_TRUE(blender.GetElementTransform(arm, whole));
  const BoneTransform* own = at_once->GetTransform(arm);
  ASSERT_NE(own, nullptr);
  EXPECT_NEAR((whole.position - own->position).Length(), 0.0f, 1e-4f) << "a full layer is all there is";
  Frames(1);
  EXPECT_EQ(blender.GetLayerCount(), 1u) << "the covered layers go at the next removal";
  EXPECT_EQ(&blender.GetLayers().back(), at_once);
}

TEST_F(FrontierPosesGameTest, AnElementNoLayerSamplesHasNoTransform) {
  AnimPoseProp* scarecrow = BootAtTheScarecrow();
  ASSERT_NE(scarecrow, nullptr);
  AnimPoseBlender& blender = scarecrow->GetBlender();
  BoneTransform out;
  // A recognisable value, to show that a failed query leaves the caller's transform as it was.
  out.position = vec3(1.0f, 2.0f, 3.0f);
  EXPECT_FALSE(blender.GetElementTransform(scarecrow->GetElementID("Post"), out)) << "the post has no keys";
  EXPECT_EQ(out.position, vec3(1.0f, 2.0f, 3.0f));
  // The element count is one past the last valid index.
  EXPECT_FALSE(blender.GetElementTransform(scarecrow->GetElementsNumber(), out)) << "past the mesh";
  Frames(15);
  ASSERT_TRUE(blender.GetElementTransform(scarecrow->GetElementID("Arm"), out));
  // The swing lifts the arm: the posed element stands above its rest pivot.
  EXPECT_GT(out.position.y, 0.5f);
  // The prop is asked here, not the blender, so this shows that the blended pose arrives in the
  // figure.
  EXPECT_GT(scarecrow->GetElementLocalPos(scarecrow->GetElementID("Arm")).y, 140.5f);
}

// The town's target dummy, a pawn of its own, takes a channel and a pose
// blender as any model does: both stepped by the game's frames, its rocking
// clip paced through the channel and its nod laid over it as a layer.
TEST_F(FrontierPosesGameTest, TheTargetDummyRocksThroughAChannelAndNodsThroughAPoseLayer) {
  ASSERT_NE(BootAtTheScarecrow(), nullptr);
  auto* dummy = dynamic_cast<PawnDummy*>(engine::world::RunningLevel()->GetObjectByName("TargetDummy"));
  ASSERT_NE(dummy, nullptr);
  const int rock = dummy->GetAnimID(0, "Rock");
  const int nod = dummy->GetAnimID(0, "Nod");
  ASSERT_GE(rock, 0);
  ASSERT_GE(nod, 0);
  // Channel and blender are locals laid on the dummy, so the loops below have to drive them along
  // with the game's frames.
  ModelAnimChannel channel;
  channel.Init(dummy, 0);
  ModelAnimRequest request;
  request.animation = rock << 16;
  request.loop = true;
  request.duration = 4.0f;  // one rock in four seconds: half the clip's rate
  AnimPoseBlender blender;
  blender.Reset(dummy, 0);
  AnimPoseLayer* layer = blender.AddLayer(nod, false, 0.25f, -1);
  ASSERT_NE(layer, nullptr);
  const int head = dummy->GetElementID("Bip01 Head");
  ASSERT_GE(head, 0);
  // The request is played and updated once before the start time is read, so that the time belongs
  // to the rock and not to whatever ran before.
  const double started = [&] {
    channel.Play(request);
    channel.Update();
    return dummy->GetAnimStartTime();
  }();
  for (int frame = 0; frame < 30; ++frame) {
    channel.Play(request);  // asked again every frame, as a body asks
    channel.Update();
    blender.RemoveFinished(kFrame);
    Frames(1);
  }
  EXPECT_STREQ(dummy->GetAnimName(), "Rock");
  EXPECT_EQ(dummy->GetAnimStartTime(), started) << "the same request restarts nothing";
  // 0.5 / 4 = 0.125 of a turn.
  EXPECT_NEAR(channel.GetPhase(), 0.125f, 0.02f) << "half a second of a four-second rock";
  // The channel's halved pace does not slow the layer: half a second is still 15 clip frames.
  EXPECT_NEAR(layer->GetTime(), 15.0f, 0.01f) << "the nod runs at its own rate";
  EXPECT_NEAR(layer->GetWeight(), 1.0f, 1e-4f) << "faded in after its quarter second";
  BoneTransform pose;
  ASSERT_TRUE(blender.GetElementTransform(head, pose));
  EXPECT_NEAR(pose.position.y, -2.0f, 0.1f) << "half the nod's drop";
  EXPECT_FALSE(blender.GetElementTransform(dummy->GetElementID("Bip01 Pelvis"), pose)) << "the nod keys the head only";
  // Each step moves the nod half a clip frame, so 32 steps cover 16 more than the 15 already
  // played. The bound also ends the loop if the layer were never removed.
  for (int frame = 0; frame < 32 && blender.GetLayerCount() > 0; ++frame) {
    blender.RemoveFinished(kFrame);
    Frames(1);
  }
  EXPECT_EQ(blender.GetLayerCount(), 0u) << "the played-out nod is removed";
}

TEST_F(FrontierPosesGameTest, TransformsInvertMultiplyAndInterpolateConsistently) {
  BoneTransform t;
  t.position = vec3(10.0f, -4.0f, 2.0f);
  const float half = std::sqrt(0.5f);
  // A quaternion holds the sine and cosine of half the angle: 45 degrees here, both the square
  // root of 0.5.
  t.rotation = vec4(0.0f, half, 0.0f, half);  // a quarter turn about y
  const BoneTransform none = BoneTransform::Multiply(BoneTransform::Invert(t), t);
  EXPECT_NEAR(none.position.Length(), 0.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, so w may come out as 1 or -1.
  EXPECT_NEAR(std::fabs(none.rotation.w), 1.0f, 1e-5f);
  // Halfway from the default transform the position is (5, -2, 1) and the turn 45 degrees.
  const BoneTransform mid = BoneTransform::Interpolate(0.5f, BoneTransform{}, t);
  EXPECT_NEAR((mid.position - t.position * 0.5f).Length(), 0.0f, 1e-5f);
  const BoneTransform scaled = BoneTransform::Scale(0.5f, t);
  EXPECT_NEAR(scaled.rotation.y, mid.rotation.y, 1e-5f) << "scaling is interpolating from the default";
  EXPECT_NEAR(scaled.rotation.w, mid.rotation.w, 1e-5f);
  const mtx43 m = BoneTransform::ToMatrix(t);
  // The matrix keeps its translation in row 3, after the three rows of the rotation.
  EXPECT_EQ(m.GetRow(3), t.position);
  EXPECT_NEAR(std::fabs(m.GetRow(0).z), 1.0f, 1e-5f) << "x turned onto z";
}

TEST_F(FrontierPosesGameTest, ASavedFrontierBringsTheScarecrowsLayersBackWithTheirTimes) {
  AnimPoseProp* scarecrow = BootAtTheScarecrow();
  ASSERT_NE(scarecrow, nullptr);
  // Added without a Reset, so it lies over the scarecrow's own layer, which makes the two counted
  // below.
  scarecrow->GetBlender().AddLayer(Clip(scarecrow, "Wave"), false, 0.25f, -1);
  // 12 frames are 0.2 seconds, less than the blend time of 0.25. Were the wave fully faded in, the
  // older layer would be covered and removed, and only one would be left to save.
  Frames(12);
  std::vector<std::pair<float, float>> times;
  for (const AnimPoseLayer& layer : scarecrow->GetBlender().GetLayers()) {
    // Plain copies, because the figure that is loaded later is another object and the old layers
    // are not to be read after the load.
    times.emplace_back(layer.GetTime(), layer.GetElapsed());
  }
  ASSERT_EQ(times.size(), 2u);
  const std::vector<uint8_t> save = SaveToBytes("poses");
  ASSERT_FALSE(save.empty());
  ASSERT_TRUE(LoadInFreshGame("poses", save));
  const ILevel* level = engine::world::RunningLevel();
  auto* loaded = level ? dynamic_cast<AnimPoseProp*>(level->GetObjectByName("CorralScarecrow")) : nullptr;
  ASSERT_NE(loaded, nullptr);
  const AnimPoseBlender& blender = loaded->GetBlender();
  ASSERT_EQ(blender.GetLayerCount(), 2u);
  // The restored blender and its layers must point at the loaded figure, not at the one that was
  // saved.
  EXPECT_EQ(blender.GetModel(), loaded);
  size_t i = 0;
  for (const AnimPoseLayer& layer : blender.GetLayers()) {
    EXPECT_FLOAT_EQ(layer.GetTime(), times[i].first);
    EXPECT_FLOAT_EQ(layer.GetElapsed(), times[i].second);
    EXPECT_EQ(layer.GetModel(), loaded);
    ++i;
  }
  // The order is kept as well: the wave, added last, is still on top.
  EXPECT_EQ(blender.GetLayers().back().GetAnimation(), Clip(loaded, "Wave"));
}

}  // namespace
}  // namespace frontier_poses_test
