// The blender that takes a body from physics back to animation: the pose
// score, the choice of the closest pose, the timed phases and what the
// user hears, the early finish without a model, and the saved blend.
#include "games/RoriRUR/Game/AI/Placed/PABlender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// Stands in for the object that asked for the blend. It appends a word for each callback, so a
// test can check both which calls came and in what order.
class BlendUser : public GameObject, public IPABlendingUser {
 public:
  static CRTTIGameScript<BlendUser> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnPhysicsRestoring() override { heard.push_back("restoring"); }
  void OnBlendFinished() override { heard.push_back("finished"); }
  std::vector<std::string> heard;
};
CRTTIGameScript<BlendUser> BlendUser::s_RTTI("PABlenderTestUser", 0x7A0201, &NoRTTIFields, &GameObject::s_RTTI);

// The level holds a single body, and the user and blender are made beside it. The tests call
// Setup, start a blend and let the frame loop carry it through its phases. The pointers here are
// plain references that the fixture does not delete.
class PABlenderTest : public SaveTest {
 protected:
  // These indices name elements of the ragdollman mesh. The pelvis is passed to Setup on its own,
  // while the head and foot form the list of sampled bones.
  static constexpr int kPelvis = 0;
  static constexpr int kHead = 1;
  static constexpr int kFoot = 2;

  void SetUp() override {
    SaveTest::SetUp();
    // The folder is set before the level loads because the level text names its mesh by bare file
    // name.
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    const std::wstring text =
        L"!object(s, s)\n!text(s, s)\n"
        L"object(\"ModelObject\", \"Body\") { text(\"m_sMeshName\", \"ragdollman.msh\") }\n";
    level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "b.lvl"));
    body = dynamic_cast<ModelObject*>(level->GetObjectByName("Body"));
    user = Make<BlendUser>("User");
    blender = Make<PABlender>("Blender");
  }
  void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, nullptr); }

  // The pose the body stands in, as the blender samples it, under
  // `matching`, after a far one under `other`. A weight of 0 would make
  // every distance score 0.
  PABlendParams Poses(const char* matching, const char* other) {
    // A first Setup with empty parameters gives the blender the body and bones it needs before
    // SamplePose can read anything.
    blender->Setup(body, user, kPelvis, {kHead, kFoot}, PABlendParams{});
    std::vector<vec3> sample = blender->SamplePose();
    std::vector<vec3> far = sample;
    for (vec3& p : far) p += vec3(0, 500, 0);
    PABlendParams params;
    // The far pose stands first and both weights are equal, so the matching pose can win only by
    // its smaller distance, not by its place in the list.
    params.poses = {{other, 0.5f, far}, {matching, 0.5f, sample}};
    return params;
  }

  ModelObject* body = nullptr;
  BlendUser* user = nullptr;
  PABlender* blender = nullptr;
};

TEST_F(PABlenderTest, ThePoseScoreWeighsTheDistanceAndRefusesListsThatDoNotPair) {
  const std::vector<vec3> sample = {{0, 0, 0}, {10, 0, 0}};
  struct Case {
    PABlendPose pose;
    float score;
  };
  const Case cases[] = {
      {{"weightless", 0.0f, {{3, 4, 0}, {10, 0, 0}}}, 0.0f},
      {{"half", 0.5f, {{3, 4, 0}, {10, 0, 0}}}, 5.0f},
      {{"heavy, clamped to a tenth", 0.95f, {{3, 4, 0}, {10, 0, 0}}}, 45.0f},
      {{"short", 0.5f, {{0, 0, 0}}}, 1e20f / 0.5f - 1e20f},
      {{"empty", 0.0f, {}}, 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(PABlender::ScorePose(c.pose, sample), c.score) << c.pose.animation;
  EXPECT_FLOAT_EQ(PABlender::ScorePose({"nothing sampled", 0.5f, {{0, 0, 0}}}, {}), 1e20f);
}

TEST_F(PABlenderTest, TheClosestPoseWinsAndATieKeepsTheEarlierEntry) {
  ASSERT_NE(body, nullptr);
  blender->Setup(body, user, kPelvis, {kHead, kFoot}, PABlendParams{});
  EXPECT_EQ(blender->SamplePose().size(), 4u) << "two reach points and the two bones";
  PABlendParams params = Poses("getup_back", "getup_front");
  blender->Setup(body, user, kPelvis, {kHead, kFoot}, params);
  EXPECT_EQ(blender->ChooseAnimation(), body->GetAnimID("getup_back"));
  // Equal points and weights make the two scores equal. Entry 0 is getup_front, so a later pose
  // has to score strictly lower to replace an earlier one.
  params.poses[0].points = params.poses[1].points;
  blender->Setup(body, user, kPelvis, {kHead, kFoot}, params);
  EXPECT_EQ(blender->ChooseAnimation(), body->GetAnimID("getup_front"));
}

TEST_F(PABlenderTest, ThePhasesFadeRestorePlayAndFinishTellingTheUserOnTheWay) {
  ASSERT_NE(body, nullptr);
  PABlendParams params = Poses("getup_back", "getup_front");
  params.fadeTime = 0.0f;
  params.restoreTime = 0.5f;
  // The two morph times differ so that the value read from the body later shows which phase set
  // it.
  params.restoreMorphTime = 0.25f;
  params.playMorphTime = 0.125f;
  blender->Setup(body, user, kPelvis, {kHead, kFoot}, params);
  blender->BlendPhase3_FadeoutPhysicsToAnim();
  EXPECT_EQ(blender->GetPhase(), PABlender::kFading);
  EXPECT_FLOAT_EQ(blender->GetParams().fadeTime, 0.1f) << "a fade time of 0 becomes 0.1";
  EXPECT_EQ(blender->GetAnimation(), body->GetAnimID("getup_back"));
  EXPECT_TRUE(user->heard.empty());

  // The fade ends at about 0.1 s, so 0.15 s lands early in the restore. The user is told at this
  // change of phase, not when the fade starts.
  Run(0.15);
  EXPECT_EQ(blender->GetPhase(), PABlender::kRestoring);
  EXPECT_EQ(user->heard, std::vector<std::string>{"restoring"});
  const int back = body->GetAnimID("getup_back");
  EXPECT_GE(body->GetAnimFrame(back), 0.0f) << "the restore plays the clip's start";
  EXPECT_LE(body->GetAnimFrame(back), 1.0f) << "up to its first frame only";
  EXPECT_FLOAT_EQ(body->GetAnimMorphTime(), 0.25f);

  // At about 0.65 s in all, the restore that began near 0.1 s has used up its 0.5 s, and the clip
  // has been playing since roughly 0.6 s.
  Run(0.5);
  EXPECT_EQ(blender->GetPhase(), PABlender::kPlaying);
  EXPECT_FLOAT_EQ(body->GetAnimMorphTime(), 0.125f);
  // This reaches about 3.15 s, short of the clip's end near 3.6 s. The further second below passes
  // that end with room for uneven frame steps.
  Run(2.5);
  EXPECT_EQ(blender->GetPhase(), PABlender::kPlaying) << "the clip lasts 3 s";
  Run(1.0);
  EXPECT_EQ(blender->GetPhase(), PABlender::kIdle);
  EXPECT_EQ(user->heard, (std::vector<std::string>{"restoring", "finished"}));
  EXPECT_EQ(blender->GetAnimation(), -1);
  EXPECT_FALSE(body->IsAnimPlaying()) << "the finish resets the body's clips";
}

TEST_F(PABlenderTest, OnARagdollTheSampleReadsTheBonesBodiesAndThePhysicsBlendsTowardsTheClip) {
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->IsRagdollOn());
  // HasPhysicsBind is checked before anything switches the ragdoll on, so it shows that the
  // IsRagdollOn query above created nothing.
  EXPECT_FALSE(body->HasPhysicsBind()) << "asking gives the body no binding";
  ASSERT_TRUE(body->SetRagdollOn(true));
  ASSERT_TRUE(body->IsRagdollOn());
  IOdePhysicsBind* physics = body->OdePhysicsBind();
  ASSERT_EQ(physics->GetRagdollBones().size(), 3u);
  // The head's body stands at the middle of the head's box, not at its pivot.
  physics->SetBodyPosition(1, vec3(0, 40, 300));
  EXPECT_EQ(body->GetRagdollBoneTransform(kHead).GetRow(3), vec3(0, 40, 300));
  EXPECT_NE(body->GetElementWorldMatrix(kHead).GetRow(3), vec3(0, 40, 300));

  // The sample is taken after the head was moved and no frame runs before the choice, so the
  // matching pose still lies at distance 0.
  PABlendParams params = Poses("getup_front", "getup_back");
  params.physicsMode = 1;
  params.fadeTime = 0.5f;
  blender->Setup(body, user, kPelvis, {kHead, kFoot}, params);
  blender->BlendPhase3_FadeoutPhysicsToAnim();
  EXPECT_EQ(physics->GetBlendAnimation(), body->GetAnimID("getup_front"));
  EXPECT_FLOAT_EQ(physics->GetBlendTime(), 0.5f);
  // The finish is called directly while the fade is still under way, so it must release the
  // physics blend from there too, not just after the clip has ended.
  blender->BlendPhase7_Finish();
  EXPECT_EQ(physics->GetBlendAnimation(), -1) << "the finish lets the blend go";
  ASSERT_TRUE(body->SetRagdollOn(false));
  EXPECT_FALSE(body->IsRagdollOn());
  // With the ragdoll off there is no body to follow, and the bone transform falls back to the
  // element's world matrix.
  EXPECT_EQ(body->GetRagdollBoneTransform(kHead).GetRow(3), body->GetElementWorldMatrix(kHead).GetRow(3));
}

TEST_F(PABlenderTest, WithoutAModelTheBlendFinishesAtOnceAndTheUserHearsNothing) {
  PABlendParams params;
  params.poses = {{"getup_back", 0.0f, {{0, 0, 0}}}};
  blender->Setup(nullptr, user, kPelvis, {}, params);
  blender->BlendPhase3_FadeoutPhysicsToAnim();
  EXPECT_EQ(blender->GetPhase(), PABlender::kIdle);
  // Running on for a second shows that no phase was left scheduled that could still call the user
  // later.
  Run(1.0);
  EXPECT_TRUE(user->heard.empty());
  std::string state;
  blender->DescribeState(state);
  EXPECT_EQ(state, "phase=0(idle) animation=-1(none) model=none");
}

TEST_F(PABlenderTest, ASavedBlendComesBackWithItsPhaseAndPoseTable) {
  ASSERT_NE(body, nullptr);
  PABlendParams params = Poses("getup_back", "getup_front");
  params.restoreTime = 0.5f;
  params.animLayer = 2;
  params.physicsMode = 1;
  params.unusedName = "kept";
  blender->Setup(body, user, kPelvis, {kHead, kFoot}, params);
  // No frame runs between this call and the save, so the image catches the blender in its fading
  // phase.
  blender->BlendPhase3_FadeoutPhysicsToAnim();
  SgMemory image;
  SgController& controller = SgController::GetInstance();
  ASSERT_EQ(controller.SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // The blender is emptied before the load, so the values checked below must come from the image
  // and not from what was left in memory.
  blender->Setup(nullptr, nullptr, -1, {}, PABlendParams{});
  ASSERT_EQ(controller.LoadGame("", &image, level, false, false), SgResult::kOk);
  // The blender is looked up by name again after the load, so the checks do not depend on the old
  // pointer still naming the level's object.
  auto* loaded = dynamic_cast<PABlender*>(level->GetObjectByName("Blender"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetPhase(), PABlender::kFading);
  EXPECT_EQ(loaded->GetAnimation(), body->GetAnimID("getup_back"));
  ASSERT_EQ(loaded->GetParams().poses.size(), 2u);
  // Poses puts the matching pose second, so finding getup_back at index 1 shows that the table
  // kept its order.
  EXPECT_EQ(loaded->GetParams().poses[1].animation, "getup_back");
  EXPECT_EQ(loaded->GetParams().poses[1].points.size(), 4u);
  EXPECT_EQ(loaded->GetParams().animLayer, 2);
  EXPECT_EQ(loaded->GetParams().physicsMode, 1);
  EXPECT_EQ(loaded->GetParams().unusedName, "kept");
  std::string state;
  loaded->DescribeState(state);
  EXPECT_EQ(state, "phase=2(fading) animation=" + std::to_string(body->GetAnimID("getup_back")) + "(getup_back) model=Body");
}

}  // namespace
}  // namespace rorirur_test
