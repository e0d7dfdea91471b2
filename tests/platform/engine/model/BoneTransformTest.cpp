// Bone tracks of a mesh description's clips: where a bone stands at a frame,
// between keys, past the end of looping and one-shot clips, and the frames
// and bones that have no answer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/core/process_binding.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"

namespace engine_test {
namespace {

// Fixture with one loaded runner model, whose RUN, LEAP and STAND clips the tests look up by name.
// Expected positions are hard-coded from the keys in the runner's mesh data, so a change to those
// keys has to be matched here.
class BoneTransformTest : public ::testing::Test {
 protected:
  // The mesh folder has to be set before LoadMesh, which finds the mesh by name. A failed ASSERT
  // here makes gtest skip the test body, so the tests can take a loaded runner for granted.
  void SetUp() override {
    engine::ResetEngine();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    runner.SetMeshName("runner.msh");
    ASSERT_TRUE(runner.LoadMesh());
  }
  // gtest calls TearDown before it destroys the fixture, so runner is still alive while the engine
  // is reset and is destroyed only afterwards.
  void TearDown() override { engine::ResetEngine(); }
  IModelObject runner;
};

TEST_F(BoneTransformTest, KeysAreReadInTimeOrderAndInterpolated) {
  const SMeshDescription* mesh = runner.GetMeshDescription();
  ASSERT_NE(mesh, nullptr);
  // The clip is taken by its position in the description, not by name, so the order of the clips
  // in the runner's data matters to this check.
  const auto& keys = mesh->animations[1].boneKeys.at("OffsetHelper");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].time, 0.0f);
  EXPECT_EQ(keys[2].position, vec3(0, 0, 100));
  struct Case {
    const char* clip;
    float frame;
    vec3 at;
  };
  // RUN passes (30, 0, 40) at frame 15 and ends its 30-frame lap at (0, 0, 100). Each finished lap
  // adds that end to the position within the lap: frame 37.5 is one lap plus 7.5 frames, (0, 0,
  // 100) + (15, 0, 20) = (15, 0, 120), and frame 75 is two laps plus 15 frames, (0, 0, 200) + (30,
  // 0, 40) = (30, 0, 240).
  const Case cases[] = {
      {"RUN", 0.0f, {0, 0, 0}},       {"RUN", 7.5f, {15, 0, 20}},     {"RUN", 15.0f, {30, 0, 40}},
      {"RUN", 30.0f, {0, 0, 100}},    // a looping clip goes on from where its turn ended
      {"RUN", 37.5f, {15, 0, 120}},   {"RUN", 75.0f, {30, 0, 240}},
      {"LEAP", 15.0f, {0, 25, 100}},  // a one-shot clip holds its last key
      {"LEAP", 90.0f, {0, 50, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " at frame " + std::to_string(c.frame));
    mtx43 out;
    ASSERT_TRUE(runner.GetBoneTransformAtFrame(runner.GetAnimID(c.clip), "OffsetHelper", c.frame, out));
    const vec3 at = out.GetRow(3);
    EXPECT_NEAR(at.x, c.at.x, 1e-3f);
    EXPECT_NEAR(at.y, c.at.y, 1e-3f);
    EXPECT_NEAR(at.z, c.at.z, 1e-3f);
    EXPECT_EQ(out.GetRow(0), vec3(1, 0, 0)) << "the helper only carries the motion";
  }
}

// A key's heading turns the helper about the up axis: its forward row swings
// from +z towards +x, its side row with it, and a looping clip carries the
// turn of every lap as it carries the way.
TEST_F(BoneTransformTest, AHeadingKeyTurnsTheHelperAndALoopCarriesTheTurn) {
  IModelObject circler;
  circler.SetMeshName("circler.msh");
  ASSERT_TRUE(circler.LoadMesh());
  const int clip = circler.GetAnimID("CIRCLE");
  struct Case {
    float frame;
    float degrees;
    vec3 at;
  };
  // The heading grows by 3 degrees a frame and z by 50 for every 15 frames. At 135 degrees the
  // helper already faces back towards -z, yet z still rises to 150, so the turn carried over does
  // not bend the way added to it.
  for (const Case& c : {Case{0.0f, 0.0f, {0, 0, 0}}, Case{15.0f, 45.0f, {0, 0, 50}}, Case{45.0f, 135.0f, {0, 0, 150}}}) {
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    mtx43 out;
    ASSERT_TRUE(circler.GetBoneTransformAtFrame(clip, "OffsetHelper", c.frame, out));
    // std::sin and std::cos take radians, hence the factor of pi / 180. At 45 degrees the forward
    // row is about (0.707, 0, 0.707), at 135 degrees about (0.707, 0, -0.707).
    const float yaw = c.degrees * 0.017453292f;
    const vec3 forward = out.GetRow(2), side = out.GetRow(0);
    EXPECT_NEAR(forward.x, std::sin(yaw), 1e-4f);
    EXPECT_NEAR(forward.z, std::cos(yaw), 1e-4f);
    // A zero dot product in the xz plane means that the side row stays at a right angle to the
    // forward row.
    EXPECT_NEAR(side.x * forward.x + side.z * forward.z, 0.0f, 1e-4f) << "the side row turns with it";
    EXPECT_EQ(out.GetRow(1), vec3(0, 1, 0));
    EXPECT_NEAR(out.GetRow(3).z, c.at.z, 1e-3f);
  }
}

TEST_F(BoneTransformTest, NoAnswerLeavesTheOutputAlone) {
  struct Case {
    const char* why;
    int id;
    const char* bone;
    float frame;
  };
  const int run = runner.GetAnimID("RUN");
  // Each case spoils one argument of a call that would otherwise be answered, so a failure points
  // at one condition. A null bone name has to be refused as well, not read.
  const Case cases[] = {
      {"a negative frame", run, "OffsetHelper", -1.0f},
      {"a clip the mesh lacks", 7, "OffsetHelper", 0.0f},
      {"no clip", -1, "OffsetHelper", 0.0f},
      {"a bone without keys in the clip", runner.GetAnimID("STAND"), "OffsetHelper", 0.0f},
      {"a bone the clip does not name", run, "body", 0.0f},
      {"no bone name", run, nullptr, 0.0f},
  };
  // The marked position differs from both zero and a default matrix, so a call that clears or
  // resets the output before it fails is caught by the comparison with marked.
  mtx43 marked;
  marked.SetRow(3, vec3(7, 8, 9));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    mtx43 out = marked;
    EXPECT_FALSE(runner.GetBoneTransformAtFrame(c.id, c.bone, c.frame, out));
    EXPECT_EQ(out, marked);
  }
  IModelObject bare;
  mtx43 out;
  EXPECT_FALSE(bare.GetBoneTransformAtFrame(0, "OffsetHelper", 0.0f, out)) << "a model without a mesh";
}

TEST_F(BoneTransformTest, BadKeysFailTheDescription) {
  const std::wstring head = L"!anim(s, f, i)\n!key(s, f, v3)\n!event(s, f)\n";
  // In order: an empty bone name, a time past the clip's length, a negative time, a missing
  // position, a coordinate of 1e20, and an infinite clip length. A float can hold 1e20, so being
  // finite is not enough for a position to be accepted.
  const std::wstring bad[] = {
      L"anim(\"RUN\", 1.0, 1) {\n key(\"\", 0.0, [0, 0, 0])\n}",
      L"anim(\"RUN\", 1.0, 1) {\n key(\"OffsetHelper\", 1.5, [0, 0, 0])\n}",
      L"anim(\"RUN\", 1.0, 1) {\n key(\"OffsetHelper\", -0.5, [0, 0, 0])\n}",
      L"anim(\"RUN\", 1.0, 1) {\n key(\"OffsetHelper\", 0.5)\n}",
      L"anim(\"RUN\", 1.0, 1) {\n key(\"OffsetHelper\", 0.5, [100000000000000000000.0, 0, 0])\n}",
      // A length past the largest float reads as infinite.
      L"anim(\"RUN\", 5555555555555555555555555555555555555555555555555.5, 1) {\n key(\"OffsetHelper\", 0.5, [0, 0, 0])\n}",
  };
  for (const std::wstring& body : bad) {
    SMeshDescription mesh;
    const std::wstring text = head + body;
    EXPECT_FALSE(engine::LoadMeshDescriptionFromText(text.c_str(), text.size(), "bad", mesh))
        << std::string(body.begin(), body.end());
  }
  // The good text shares the head with the bad ones, so their failures come from their bodies and
  // not from the declarations. It also shows that events and keys may share a clip, and that a key
  // may name a bone no element line declares.
  const std::wstring good = head + L"anim(\"RUN\", 1.0, 1) {\n event(\"step\", 0.5)\n key(\"h\", 0.5, [1, 2, 3])\n}";
  SMeshDescription mesh;
  ASSERT_TRUE(engine::LoadMeshDescriptionFromText(good.c_str(), good.size(), "good", mesh));
  EXPECT_EQ(mesh.animations[0].events.size(), 1u);
  EXPECT_EQ(mesh.animations[0].boneKeys.at("h").front().position, vec3(1, 2, 3));
}

// SetFrame chooses the clip and frame for an element, and CopyXformAnimToElement then stores the
// bone's transform of that frame as the element's own. The copy depends on the earlier SetFrame,
// so it fails on a freshly loaded model.
TEST_F(BoneTransformTest, AnElementKeepsTheTransformOfTheFrameItShows) {
  const int helper = runner.GetElementID("OffsetHelper");
  ASSERT_GE(helper, 0);
  EXPECT_FALSE(runner.CopyXformAnimToElement(helper)) << "no frame shown yet";
  EXPECT_FALSE(runner.CopyXformAnimToElement(99)) << "no such element";
  ASSERT_TRUE(runner.SetFrame(runner.GetAnimID("RUN"), 7.5f, helper, false));
  ASSERT_TRUE(runner.CopyXformAnimToElement(helper));
  // Same place as the RUN case at frame 7.5 above, halfway from (0, 0, 0) to (30, 0, 40).
  const vec3 at = runner.GetElementLocalPos(helper);
  EXPECT_NEAR(at.x, 15.0f, 1e-3f);
  EXPECT_NEAR(at.z, 20.0f, 1e-3f);
  const int body = runner.GetElementID("body");
  const vec3 before = runner.GetElementLocalPos(body);
  // SetFrame succeeds even though the clip has no keys for the body. The lack shows only in the
  // copy, which has to return false and leave the element's position as it was.
  ASSERT_TRUE(runner.SetFrame(runner.GetAnimID("RUN"), 7.5f, body, false));
  EXPECT_FALSE(runner.CopyXformAnimToElement(body)) << "the body has no keys in the clip";
  EXPECT_EQ(runner.GetElementLocalPos(body), before);
}

}  // namespace
}  // namespace engine_test
