/*
 * Drives physics bodies and model animations through the frame loop and compares the results with
 * values worked out by hand. The fixture sets a fixed frame step, so a count of frames stands for
 * an exact stretch of clock time. The last test runs no frames and checks a model's mesh state,
 * including a save and load through a memory buffer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/anim_player.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/mesh_description.h"
#include "platform/engine/model_object.h"
#include "platform/engine/physics_bind.h"
#include "platform/engine/physics_world.h"
#include "platform/engine/process_binding.h"
#include "platform/engine/save_chunks.h"
#include "platform/engine/tools.h"

namespace {

// A model that writes down its animation events with the clock time.
class RecordingModel : public IModelObject {
 public:
  // The entry is written before the stop, so the event that ends the animation is still in the
  // log. std::to_string prints six decimals, hence "0.250000" in the expected text.
  void OnAnimEvent(const char* animation, const char* event) override {
    log.push_back(std::string(animation) + ":" + event + "@" + std::to_string(engine::Tools().GetTime()));
    if (stopOn == event) StopAnim();
  }
  void OnAnimEnd(const char* animation) override { log.push_back(std::string("end:") + animation); }
  std::vector<std::string> log;
  std::string stopOn;
};

class PhysicsAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    // Quarter-second frames keep the event times exact.
    engine::FrameLoop().SetStep(0.25);
  }
  void TearDown() override { engine::ResetEngine(); }
};

TEST_F(PhysicsAnimTest, BodiesKeepTheirVelocityThroughARagdollAndMoveWithTheFrames) {
  CPhysicsBind bind;
  EXPECT_FALSE(bind.SetBodyVelocity(0, vec3(1, 0, 0)));  // no body before a ragdoll or reset
  bind.Reset();
  ASSERT_TRUE(bind.SetBodyVelocity(0, vec3(4.0f, 0.0f, 0.0f)));
  ASSERT_TRUE(bind.EnableRagdoll({"bip01 head", "bip01 spine", "bip01 pelvis"}));
  ASSERT_EQ(bind.GetBodyCount(), 3);
  // The single body's velocity is handed to the ragdoll's bodies, so the last one also moves at 4.
  EXPECT_FLOAT_EQ(bind.GetBodyVelocity(2).x, 4.0f);
  bind.AddVelocityToAll(vec3(0.0f, 3.0f, 0.0f));
  // Without gravity the upward speed stays at 3, so one second moves a body by exactly 4 and 3.
  engine::PhysicsWorld().SetGravity(0.0f);
  engine::FrameLoop().RunFrames(4, nullptr);  // one second: 50 physics steps
  // A step is 0.02 seconds, so a quarter-second frame holds 12.5 of them. The half step has to
  // carry over to the next frame; dropping it would give 48.
  EXPECT_EQ(engine::PhysicsWorld().GetStepCount(), 50u);
  EXPECT_NEAR(bind.GetBodyPosition(1).x, 4.0f, 1e-3);
  EXPECT_NEAR(bind.GetBodyPosition(1).y, 3.0f, 1e-3);
  bind.SetBodyVelocity(0, vec3(1.0f, 3.0f, 0.0f));
  // The x speeds are now 1, 4 and 4, which average to 3. Leaving the ragdoll gives that average to
  // the one body that remains.
  EXPECT_FLOAT_EQ(bind.GetAverageVelocity().x, 3.0f);
  bind.DisableRagdoll();
  ASSERT_EQ(bind.GetBodyCount(), 1);
  EXPECT_FLOAT_EQ(bind.GetBodyVelocity(0).x, 3.0f);
  EXPECT_FALSE(bind.SetMass(0.0f));
  EXPECT_FALSE(bind.GetBodyFlag(0, 5));
  EXPECT_TRUE(bind.SetBodyFlag(3, 0, true));
  EXPECT_TRUE(bind.GetBodyFlag(3, 0));
}

TEST_F(PhysicsAnimTest, AnimationEventsFireOnTheLevelClock) {
  RecordingModel walker;
  walker.SetMeshName("rider.msh");
  ASSERT_TRUE(walker.LoadMesh());
  EXPECT_FALSE(walker.PlayAnim("run"));
  ASSERT_TRUE(walker.PlayAnim("walk"));  // at time 0, looping over one second
  RecordingModel waver;
  waver.SetMeshName("rider.msh");
  waver.LoadMesh();
  engine::FrameLoop().RunFrames(2, nullptr);  // clock 0.5
  ASSERT_TRUE(waver.PlayAnim("wave"));
  engine::FrameLoop().RunFrames(4, nullptr);  // clock 1.5
  // stepLeft sits at the start of the loop, so it is first reported on the first frame, at 0.25,
  // and then at the wrap, at 1.0. stepRight sits half a second in, which gives 0.5 and 1.5.
  EXPECT_EQ(walker.log, (std::vector<std::string>{"walk:stepLeft@0.250000", "walk:stepRight@0.500000",
                                                  "walk:stepLeft@1.000000", "walk:stepRight@1.500000"}));
  // The clip ends at its length; the event at the very end still fires, once.
  EXPECT_EQ(waver.log, (std::vector<std::string>{"wave:raise@0.750000", "wave:done@1.000000", "end:wave"}));
  EXPECT_FALSE(waver.IsAnimPlaying());
  EXPECT_TRUE(walker.IsAnimPlaying());
  // The clock runs from 1.5 to 2.5, so stepLeft comes up at 2.0 and the model stops itself from
  // inside the callback. The player must cope with an animation ending while it delivers events.
  walker.stopOn = "stepLeft";
  engine::FrameLoop().RunFrames(4, nullptr);
  EXPECT_FALSE(walker.IsAnimPlaying());
  EXPECT_EQ(engine::AnimationPlayer().GetPlayingCount(), 0u);
}

TEST_F(PhysicsAnimTest, ModelSkinsClothsBonesAndHiddenElements) {
  RecordingModel model;
  model.SetMeshName("rider.msh");
  ASSERT_TRUE(model.LoadMesh());
  EXPECT_TRUE(model.SkinExists("BLUE"));
  EXPECT_TRUE(model.SkinExists("default"));
  EXPECT_FALSE(model.SkinExists("red"));
  // Element numbers and bone IDs are separate: element 0 hangs on bone 1, and -1 means no bone.
  EXPECT_EQ(model.GetBoneIDFromMeshElem(0), 1);
  EXPECT_EQ(model.GetBoneIDFromMeshElem(1), -1);

  // The last argument decides whether the cloth starts out moving: false leaves it frozen.
  const int first = model.CreateMeshPartCloth("a.cloth", false);
  const int second = model.CreateMeshPartCloth("b.cloth", true);
  EXPECT_TRUE(model.MPC_IsFreezed(first));
  EXPECT_FALSE(model.MPC_IsFreezed(second));
  EXPECT_EQ(model.FindMeshPartCloth("A.CLOTH"), first);
  ASSERT_TRUE(model.DeleteMeshPartCloth("a.cloth"));
  EXPECT_EQ(model.FindMeshPartCloth("b.cloth"), second);  // indices stay with their cloth
  EXPECT_FALSE(model.MeshPartClothExists(first));

  model.HideMeshElement("cape", true);
  std::vector<uint8_t> buffer(256);
  ISGChunk* out = engine::Tools().SGCreateRootChunk(buffer.data(), static_cast<int>(buffer.size()));
  model.SaveMeshElements(out);
  // The size is read while the chunk still exists. Shrinking a vector does not move its data, so
  // the chunk's memory stays valid until the delete.
  buffer.resize(static_cast<size_t>(out->GetSize()));
  delete out;
  // Shown again before loading, so the hidden state checked below can only come from the saved
  // chunk.
  model.HideMeshElement("cape", false);
  ISGChunk* in = engine::Tools().SGOpenRootChunk(static_cast<int>(buffer.size()), buffer.data());
  model.LoadMeshElements(in);
  delete in;
  EXPECT_TRUE(model.IsElementHidden(model.GetElementID("cape")));
  EXPECT_FALSE(model.IsElementHidden(99));
}

}  // namespace
