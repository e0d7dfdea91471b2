/*
 * Drives physics bindings and animated models through the engine's frame loop and checks what they
 * report. Each test starts from a reset engine with quarter-second frames, so one RunFrames call
 * moves the shared clock by a known amount. Models play clips from the rider mesh and receive
 * callbacks, which RecordingModel turns into text lines compared in exact order. The physics tests
 * act on a CPhysicsBind directly, and the grab test runs no frames at all. Clock, animation
 * player, mesh library and physics world are shared by the whole process, hence the reset before
 * and after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/model/anim_player.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"

namespace {

// A model that writes down its animation events with the clock time.
class RecordingModel : public IModelObject {
 public:
  void OnAnimEvent(const char* animation, const char* event) override {
    log.push_back(std::string(animation) + ":" + event + "@" + std::to_string(engine::Tools().GetTime()));
    // This stops the clip from inside its own callback, so the player has to cope with a model
    // leaving while its events are being sent. Left empty, stopOn matches no named event.
    if (stopOn == event) StopAnim();
  }
  void OnAnimEnd(const char* animation) override { log.push_back(std::string("end:") + animation); }
  void OnAnimCycle(const char* animation) override {
    log.push_back(std::string("cycle:") + animation + "@" + std::to_string(engine::Tools().GetTime()));
  }
  void OnAnimMorph(const char* animation) override {
    log.push_back(std::string("morph:") + animation + "@" + std::to_string(engine::Tools().GetTime()));
  }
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
  // The single body's velocity has to pass to each of the three new bodies, so body 2 reads 4
  // although it was never set.
  ASSERT_TRUE(bind.EnableRagdoll({"bip01 head", "bip01 spine", "bip01 pelvis"}));
  ASSERT_EQ(bind.GetBodyCount(), 3);
  EXPECT_FLOAT_EQ(bind.GetBodyVelocity(2).x, 4.0f);
  bind.AddVelocityToAll(vec3(0.0f, 3.0f, 0.0f));
  engine::PhysicsWorld().SetGravity(0.0f);
  // A frame of 0.25 s holds 12.5 steps of 0.02 s, so the half step left over must carry into the
  // next frame. Dropping it would give 48 steps after four frames instead of 50.
  engine::FrameLoop().RunFrames(4, nullptr);  // one second: 50 physics steps
  EXPECT_EQ(engine::PhysicsWorld().GetStepCount(), 50u);
  // One second at (4, 3, 0) from the origin, with gravity off, ends at x 4 and y 3.
  EXPECT_NEAR(bind.GetBodyPosition(1).x, 4.0f, 1e-3);
  EXPECT_NEAR(bind.GetBodyPosition(1).y, 3.0f, 1e-3);
  bind.SetBodyVelocity(0, vec3(1.0f, 3.0f, 0.0f));
  // Only body 0 was slowed, so the average along x is (1 + 4 + 4) / 3 = 3. The one body left after
  // the ragdoll takes over this average.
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
  // The event at the very start of the clip does not fire inside PlayAnim but with the first
  // frame, which is why the log below opens with stepLeft at 0.25.
  ASSERT_TRUE(walker.PlayAnim("walk"));  // at time 0, looping over one second
  RecordingModel waver;
  waver.SetMeshName("rider.msh");
  waver.LoadMesh();
  engine::FrameLoop().RunFrames(2, nullptr);  // clock 0.5
  ASSERT_TRUE(waver.PlayAnim("wave"));
  engine::FrameLoop().RunFrames(4, nullptr);  // clock 1.5
  // On the frame that closes a turn the cycle callback comes first, then the events at the start
  // of the next turn. Both carry the time 1.0, so only their order in the log tells them apart.
  EXPECT_EQ(walker.log, (std::vector<std::string>{"walk:stepLeft@0.250000", "walk:stepRight@0.500000",
                                                  "cycle:walk@1.000000", "walk:stepLeft@1.000000",
                                                  "walk:stepRight@1.500000"}));
  // The clip ends at its length; the event at the very end still fires, once.
  EXPECT_EQ(waver.log, (std::vector<std::string>{"wave:raise@0.750000", "wave:done@1.000000", "end:wave"}));
  EXPECT_FALSE(waver.IsAnimPlaying());
  EXPECT_TRUE(walker.IsAnimPlaying());
  walker.stopOn = "stepLeft";
  // The clock goes from 1.5 to 2.5. The turn closes at 2.0, where stepLeft fires and stops the
  // clip, and with the wave already over nothing is left playing.
  engine::FrameLoop().RunFrames(4, nullptr);
  EXPECT_FALSE(walker.IsAnimPlaying());
  EXPECT_EQ(engine::AnimationPlayer().GetPlayingCount(), 0u);
}

TEST_F(PhysicsAnimTest, ClipsByIdPlayAFrameRangeLoopingOrNotWithCyclesAndBlends) {
  RecordingModel rider;
  rider.SetMeshName("rider.msh");
  ASSERT_TRUE(rider.LoadMesh());
  const int wave = rider.GetAnimID("wave");
  EXPECT_EQ(wave, 1);
  EXPECT_EQ(rider.GetAnimID("run"), -1);
  EXPECT_EQ(rider.GetFirstFrame(wave), 0.0f);
  EXPECT_EQ(rider.GetLastFrame(wave), 15.0f);  // half a second
  // An id without a clip answers -1 as its last frame, and playing it is refused.
  EXPECT_EQ(rider.GetLastFrame(7), -1.0f);
  EXPECT_FALSE(rider.PlayAnim(7, "", true, 0.0f, -1.0f));

  // Frames 3 to 15 of "wave" (0.1 s to its end), looped: "done" sits on the
  // loop point and counts as the next turn's start, which never comes back to it.
  rider.SetAnimMorphTime("", 0.5f, true, 1);
  // Twelve frames at 30 a second make a turn of 0.4 s. Turns close at 0.4, 0.8 and 1.2 s, and are
  // reported on the next frame boundary: 0.5, 1.0 and 1.25.
  ASSERT_TRUE(rider.PlayAnim(wave, "bip01 spine", true, 3.0f, 15.0f));
  EXPECT_STREQ(rider.GetAnimElement(), "bip01 spine");
  EXPECT_TRUE(rider.IsAnimLooping());
  engine::FrameLoop().RunFrames(5, nullptr);  // clock 1.25
  // At 1.25 the third turn is only 0.05 s old and has not reached "raise" yet, so that frame
  // brings a cycle alone. The morph line comes once, when the half-second blend is over.
  EXPECT_EQ(rider.log, (std::vector<std::string>{"wave:raise@0.250000", "cycle:wave@0.500000", "wave:raise@0.500000",
                                                 "morph:wave@0.500000", "cycle:wave@1.000000", "wave:raise@1.000000",
                                                 "cycle:wave@1.250000"}));
  EXPECT_TRUE(rider.IsAnimPlaying());

  // By name from frame 15 of "walk", once: its second half, then the end.
  rider.log.clear();
  // The blend time set before is still in force for this model, so it goes back to 0 to keep a
  // morph line out of the next log.
  rider.SetAnimMorphTime("", 0.0f, false, 1);
  ASSERT_TRUE(rider.PlayAnim("walk", "", false, 15.0f));
  // Starting at clock 1.25 with half a second to play, the clip ends at 1.75, inside these three
  // frames. The event on the start frame itself counts and fires at 1.5.
  engine::FrameLoop().RunFrames(3, nullptr);
  EXPECT_EQ(rider.log, (std::vector<std::string>{"walk:stepRight@1.500000", "end:walk"}));
  EXPECT_FALSE(rider.IsAnimPlaying());

  EXPECT_TRUE(rider.SetPivotPointFromElement(1));
  EXPECT_EQ(rider.GetPivotPoint(), vec3(0, 130, 0));
  // An element that does not exist is refused and leaves the pivot set by the call before.
  EXPECT_FALSE(rider.SetPivotPointFromElement(99));
  EXPECT_EQ(rider.GetPivotPoint(), vec3(0, 130, 0));
}

TEST_F(PhysicsAnimTest, AGrabCarriesEveryBodyToTheHeldPointAndKeepsThemStill) {
  CPhysicsBind bind;
  EXPECT_FALSE(bind.MoveGrabTo(vec3(1, 1, 1)));  // nothing held
  ASSERT_TRUE(bind.EnableRagdoll({"bip01 head", "bip01 spine"}));
  // One body gets a speed first, so the zero velocities checked below show that the grab really
  // stops it.
  bind.SetBodyVelocity(1, vec3(0, 0, 50));
  ASSERT_TRUE(bind.Grab(vec3(1, 2, 3)));
  EXPECT_TRUE(bind.IsGrabbed());
  ASSERT_TRUE(bind.MoveGrabTo(vec3(11, 2, 3)));
  EXPECT_EQ(bind.GetGrabPoint(), vec3(11, 2, 3));
  for (int body = 0; body < 2; ++body) {
    // The held point moved by (10, 0, 0), and both bodies, which stood at the origin, move by that
    // same offset rather than jumping to the held point.
    EXPECT_EQ(bind.GetBodyPosition(body), vec3(10, 0, 0)) << body;
    EXPECT_EQ(bind.GetBodyVelocity(body), vec3()) << body;
  }
  EXPECT_NE(bind.GetGrabInfo().find("held at [11.00 2.00 3.00]"), std::string::npos) << bind.GetGrabInfo();
  bind.Release();
  EXPECT_FALSE(bind.MoveGrabTo(vec3(0, 0, 0)));
  // Letting go leaves the bodies where the grab put them; the refused move does not pull them to
  // the origin.
  EXPECT_EQ(bind.GetBodyPosition(0), vec3(10, 0, 0));
  EXPECT_NE(bind.GetGrabInfo().find("free"), std::string::npos);
}

TEST_F(PhysicsAnimTest, ModelSkinsClothsBonesAndHiddenElements) {
  RecordingModel model;
  model.SetMeshName("rider.msh");
  ASSERT_TRUE(model.LoadMesh());
  EXPECT_TRUE(model.SkinExists("BLUE"));
  EXPECT_TRUE(model.SkinExists("default"));
  EXPECT_FALSE(model.SkinExists("red"));
  EXPECT_EQ(model.GetBoneIDFromMeshElem(0), 1);
  EXPECT_EQ(model.GetBoneIDFromMeshElem(1), -1);

  // The second argument is true for a cloth that starts unfrozen: the one made with false reports
  // itself frozen. Lookup by name ignores case.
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
  // The chunk writes into the buffer, so its size has to be read before it is deleted. Shrinking
  // to that size makes the reader see only the bytes written, not the full 256.
  buffer.resize(static_cast<size_t>(out->GetSize()));
  delete out;
  // Shown again between save and load, so the cape can only end up hidden through the loaded
  // state.
  model.HideMeshElement("cape", false);
  ISGChunk* in = engine::Tools().SGOpenRootChunk(static_cast<int>(buffer.size()), buffer.data());
  model.LoadMeshElements(in);
  delete in;
  EXPECT_TRUE(model.IsElementHidden(model.GetElementID("cape")));
  EXPECT_FALSE(model.IsElementHidden(99));
}

}  // namespace

namespace {

TEST_F(PhysicsAnimTest, ALoopEnteredPartWayPlaysOnFromThereAndThenLoopsTheWholeClip) {
  RecordingModel walker;
  walker.SetMeshName("rider.msh");
  ASSERT_TRUE(walker.LoadMesh());
  const int walk = walker.GetAnimID("walk");
  // In mid-stride, right on the right foot: that foot lands in the first frame.
  ASSERT_TRUE(walker.PlayAnim(walk, "", true, 15.0f, -1.0f));
  engine::FrameLoop().RunFrames(1, nullptr);  // clock 0.25
  // A quarter second is 7.5 frames, so the clip stands at 15 + 7.5 = 22.5.
  EXPECT_FLOAT_EQ(walker.GetAnimFrame(walk), 22.5f) << "the clip's own frame";
  engine::FrameLoop().RunFrames(2, nullptr);  // clock 0.75
  // The clip's end is reached after 0.5 s and the next turn begins at frame 0, which is what lets
  // stepLeft fire. At 0.75 s that turn is 0.25 s old, frame 7.5.
  EXPECT_EQ(walker.log, (std::vector<std::string>{"walk:stepRight@0.250000", "cycle:walk@0.500000",
                                                  "walk:stepLeft@0.500000"}))
      << "the first half of the clip plays on the second turn";
  EXPECT_FLOAT_EQ(walker.GetAnimFrame(walk), 7.5f);
  // An end asked for keeps the played part to the frames between.
  walker.log.clear();
  // Frame 30 is also the clip's end, yet naming it changes the loop: each turn now goes back to
  // frame 15. One second covers two such turns, and stepLeft at frame 0 is never passed.
  ASSERT_TRUE(walker.PlayAnim(walk, "", true, 15.0f, 30.0f));
  engine::FrameLoop().RunFrames(4, nullptr);
  for (const std::string& line : walker.log) EXPECT_EQ(line.find("stepLeft"), std::string::npos) << line;
}

}  // namespace
