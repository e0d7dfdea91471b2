// The human AI body and its animation set, on bodies a level places: the
// standing pose and motion it starts with, the fields it draws or resets,
// the boss, the bones it caches, the names looked up once per mesh and the
// weapon families, the variant groups, and the turns in place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimationsHuman.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// Declares the parameters of the keywords that Load writes or that a test passes as extra text. A
// new keyword in either place needs its declaration here too.
constexpr const wchar_t* kHumanHeader =
    L"!object(s, s)\n!bool(s, i)\n!float(s, f)\n!text(s, s)\n!position(v3)\n!forward(v3)\n";

// The extra text is pasted as it stands into the object's block, so it must bring its own
// indentation and line end. The pointers are not owned; the tests pass literals.
struct PlacedHuman {
  const wchar_t* name;
  const wchar_t* className;
  const wchar_t* mesh;
  const wchar_t* extra;
};

// The animation cache is static and shared by bodies of the same mesh. It is cleared before and
// after each test, because a table left over from another test would change the lookup counts.
class NewAIHumanTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    AIAnimations::ClearAnimCache();
  }
  void TearDown() override {
    AIAnimations::ClearAnimCache();
    SaveTest::TearDown();
  }
  // Builds a level script with one block per human, all at the origin and facing +z, then loads it
  // and runs a frame. The angles the tests expect rest on that position and facing. A second call
  // in the same test puts a new level in the fixture's pointer, so bodies must be looked up again
  // with Find.
  bool Load(std::initializer_list<PlacedHuman> humans) {
    std::wstring text = kHumanHeader;
    for (const PlacedHuman& h : humans) {
      text += std::wstring(L"object(\"") + h.className + L"\", \"" + h.name + L"\") {\n  text(\"m_sMeshName\", \"" +
              h.mesh + L"\")\n  text(\"m_sSkinName\", \"default\")\n  bool(\"bDisappearOnStart\", 0)\n" + h.extra +
              L"  position([0, 0, 0])\n  forward([0, 0, 1])\n}\n";
    }
    level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "h.lvl"));
    if (!level) return false;
    // One frame passes before a test looks at the bodies, so what it reads is their state after a
    // first update.
    engine::FrameLoop().RunFrames(1, nullptr);
    return true;
  }
  // Gives null for an unknown name or for an object of another class. Most tests dereference the
  // result straight away, so the name must be one given to Load. A boss is found as well, since
  // its class derives from NewAIHuman.
  NewAIHuman* Find(const char* name) const { return dynamic_cast<NewAIHuman*>(level->GetObjectByName(name)); }
};

TEST_F(NewAIHumanTest, AHumanStartsInTheStandingPoseOfItsDuckFlagAndItsEyesFollowTheCameraWithoutAPlayer) {
  ASSERT_TRUE(Load({{L"Upright", L"NewAIHuman", L"ai_human.msh", L""},
                    {L"Ducked", L"NewAIHuman", L"ai_human.msh", L"  bool(\"bAppearInDuck\", 1)\n"}}));
  NewAIHuman& upright = *Find("Upright");
  NewAIHuman& ducked = *Find("Ducked");
  ASSERT_TRUE(upright.IsAIDataActive());
  // The qualified call goes straight to the base class's lookup by clip name, so the expected
  // value does not come from the animation set.
  EXPECT_EQ(upright.GetStandingPoseClip(), upright.IModelObject::GetAnimID("u_p_h_stand"));
  EXPECT_EQ(ducked.GetStandingPoseClip(), ducked.IModelObject::GetAnimID("u_p_d_stand"));
  // This also rules out that both clips are missing: two answers of -1 would pass the comparisons
  // above.
  EXPECT_NE(upright.GetStandingPoseClip(), ducked.GetStandingPoseClip());
  EXPECT_EQ(upright.RequestedMotion().SpeedKind, 4);
  EXPECT_EQ(ducked.RequestedMotion().SpeedKind, 3) << "crouched";
  EXPECT_EQ(upright.GetEyesControl(), IModelObject::EEyesControl::kCamera) << "no player in the level";
  EXPECT_FLOAT_EQ(upright.GetDefaultMorphTime(), 0.2f);
  EXPECT_NE(upright.GetHumanAnimations(), nullptr);
  EXPECT_EQ(upright.GetAIData(), upright.GetHumanData()) << "the human record answers for the body's";
  std::string line;
  upright.DescribeState(line);
  EXPECT_NE(line.find(" eyes=camera"), std::string::npos) << line;
}

TEST_F(NewAIHumanTest, FieldsTheBodyDrawsOrResetsAndTheBoss) {
  // The melee distance of a body without bAlwaysRunToMeleeAttack is random. A fixed seed, set
  // before the load, gives the same draw on every run.
  RandomSetSeed(12345);
  ASSERT_TRUE(Load({{L"Runner", L"NewAIHuman", L"ai_human.msh", L"  bool(\"bAlwaysRunToMeleeAttack\", 1)\n"},
                    {L"Measurer", L"NewAIHuman", L"ai_human.msh",
                     L"  bool(\"bAlwaysRunToMeleeAttack\", 0)\n  float(\"fTimeToWallowAfterStartBurning\", 7)\n"},
                    {L"Boss", L"NewAIHumanBoss", L"ai_human.msh", L""},
                    {L"Handless", L"NewAIHuman", L"ai_walker.msh", L""}}));
  // -1 stands in for a drawn distance when the body always runs; otherwise the value lies from 600
  // up to but not including 800.
  EXPECT_FLOAT_EQ(Find("Runner")->GetRunToMeleeDistance(), -1.0f);
  const float drawn = Find("Measurer")->GetRunToMeleeDistance();
  EXPECT_GE(drawn, 600.0f);
  EXPECT_LT(drawn, 800.0f);
  EXPECT_FLOAT_EQ(Find("Measurer")->fTimeToWallowAfterStartBurning, 1.0f) << "the level's 7 is replaced";

  NewAIHuman& boss = *Find("Boss");
  EXPECT_TRUE(boss.IsBoss());
  EXPECT_FLOAT_EQ(boss.GetSeekEnemyDelay(), 4.0f);
  EXPECT_FALSE(Find("Runner")->IsBoss());
  EXPECT_FLOAT_EQ(Find("Runner")->GetSeekEnemyDelay(), 5.0f);
  EXPECT_TRUE(boss.GetRTTI()->FromClass(&NewAIHuman::s_RTTI));

  NewAIHuman& runner = *Find("Runner");
  EXPECT_GE(runner.GetRightHandElement(), 0);
  EXPECT_GE(runner.GetLeftHandElement(), 0);
  NewAIHuman& handless = *Find("Handless");
  EXPECT_EQ(handless.GetRightHandElement(), -1) << "no \"Bip01 r hand\" bone";
  EXPECT_EQ(handless.GetLeftHandElement(), -1);
  EXPECT_EQ(handless.GetStandingPoseClip(), -1) << "no standing pose: the frame is left alone";
  // Each slot of the array holds the element of one bone, or -1 where the mesh has none. Code that
  // indexes with these values has to check for -1 first.
  const int* bones = handless.GetHumanData()->BoneElements;
  EXPECT_EQ(bones[0], -1) << "no right hand";
  EXPECT_EQ(bones[10], -1) << "no head";
  EXPECT_EQ(bones[6], handless.GetElementID("Spine")) << "the short name finds the walker's spine";
  // Without this the comparison above would also hold if both sides were -1.
  EXPECT_GE(bones[6], 0);
}

TEST_F(NewAIHumanTest, TheSetLooksNamesUpOncePerMeshAndKnowsTheWeaponFamiliesOfTheModel) {
  ASSERT_TRUE(Load({{L"First", L"NewAIHuman", L"ai_human.msh", L""}}));
  const int before = AIAnimationsHuman::GetNameLookupCount();
  ASSERT_TRUE(Load({{L"First", L"NewAIHuman", L"ai_human.msh", L""},
                    {L"Second", L"NewAIHuman", L"ai_human.msh", L""}}));
  (void)before;
  // Loading the level has already filled the cache for this mesh. It is emptied here so that the
  // Init below has to look up the whole list again and can be counted.
  AIAnimations::ClearAnimCache();
  NewAIHuman& first = *Find("First");
  AIAnimationsHuman& set = *first.GetHumanAnimations();
  // The counter is a running total over all sets, so only the difference across one Init means
  // anything.
  const int start = AIAnimationsHuman::GetNameLookupCount();
  set.Init(&first, 0, "Bip01", "Spine", "Spine1");
  EXPECT_EQ(AIAnimationsHuman::GetNameLookupCount() - start, 6 + AIAnimationsHuman::kByNameCount)
      << "the six probes and every name of the list";
  NewAIHuman& second = *Find("Second");
  const int again = AIAnimationsHuman::GetNameLookupCount();
  // The second body has the same mesh, so its Init copies the cached list. The six probes are not
  // cached and run again for each body.
  second.GetHumanAnimations()->Init(&second, 0, "Bip01", "Spine", "Spine1");
  EXPECT_EQ(AIAnimationsHuman::GetNameLookupCount() - again, 6) << "the probes only: the list comes from the cache";
  EXPECT_EQ(second.GetHumanAnimations()->GetAnimId(A_TAKE_COVER), set.GetAnimId(A_TAKE_COVER));
  // Ties the table to the mesh: the number must lead to the clip that the mesh itself finds under
  // this name.
  EXPECT_EQ(set.GetAnimId(A_TAKE_COVER), first.IModelObject::GetAnimID("upset_s_takecover"));
  EXPECT_EQ(set.GetAnimId(A_GATLING_GETIN), -1) << "a name the mesh lacks";

  EXPECT_TRUE(set.HasNoWeaponFamily());
  EXPECT_TRUE(set.HasRifleFamily());
  EXPECT_FALSE(set.HasPistolFamily());
  EXPECT_FALSE(set.HasTwoPistolsFamily());
  EXPECT_FALSE(set.HasBowFamily());
  EXPECT_FALSE(set.HasGatlingFamily());
  EXPECT_EQ(set.GetAnimCount(), 397);
  EXPECT_STREQ(set.GetAnimName(A_STAIRS_UP).c_str(), "A_STAIRS_UP");
}

TEST_F(NewAIHumanTest, TheVariantGroupsDrawAMemberOfTheValuesGroupAndLeaveOtherValues) {
  struct Case {
    int value;
    std::vector<int> members;
  };
  // The value itself is always among the members. Groups need not be consecutive: 333 shares one
  // with 330 and not with 331 or 332. The last two values belong to no group and must come back
  // unchanged.
  const Case cases[] = {{68, {67, 68, 69}}, {327, {327, 328}}, {323, {323, 324}}, {333, {330, 333}},
                        {226, {225, 226, 227}}, {5, {5}}, {A_STAND, {A_STAND}}};
  RandomSetSeed(99);
  for (const Case& c : cases) {
    std::vector<bool> seen(c.members.size(), false);
    // Sixty draws are enough to see every member. With three equally likely members, the chance of
    // missing one is about 3 * (2/3)^60, less than one in a billion, and the fixed seed makes the
    // outcome repeatable.
    for (int draw = 0; draw < 60; ++draw) {
      const int got = GetRandomAnimVariant(c.value);
      bool member = false;
      for (size_t i = 0; i < c.members.size(); ++i)
        if (c.members[i] == got) member = seen[i] = true;
      ASSERT_TRUE(member) << c.value << " drew " << got;
    }
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << c.value << " never drew " << c.members[i];
  }
}

TEST_F(NewAIHumanTest, TurnsInPlaceFallBackToTheirSidesQuarterTurnOnAModelWithoutThem) {
  ASSERT_TRUE(Load({{L"Turner", L"NewAIHuman", L"ai_human.msh", L""}}));
  NewAIHuman& turner = *Find("Turner");
  // The test model has none of the rotations: every class answers the quarter turn of its side.
  const std::pair<int, int> cases[] = {{2, A_ROTATE_LEFT},  {3, A_ROTATE_LEFT},   {1, A_ROTATE_LEFT},
                                       {-2, A_ROTATE_RIGHT}, {-3, A_ROTATE_RIGHT}, {-1, A_ROTATE_RIGHT}};
  // The sign picks the side, positive for left and negative for right. The size picks the class of
  // turn, which makes no difference here because the model lacks those clips.
  for (const auto& [turn, expected] : cases) EXPECT_EQ(turner.GetTurnAnimIndex(turn), expected) << turn;
  AIMotionState turning;
  // The first entry of Values carries the turn. With no step set, ChooseMotionAnim goes by it, and
  // -3 leads to the same right turn as in the table above.
  turning.Values[0] = -3;
  EXPECT_EQ(turner.ChooseMotionAnim(turning), A_ROTATE_RIGHT);
  AIMotionState standing;
  // A caller must expect -1: a body that neither moves nor turns gets no motion clip.
  EXPECT_EQ(turner.ChooseMotionAnim(standing), -1) << "no move and no turn";
}

TEST_F(NewAIHumanTest, AStepsSoundAndNoiseFollowTheGaitTheSurfaceAndTheLoudStepSwitch) {
  ASSERT_TRUE(Load({{L"Walker", L"NewAIHuman", L"ai_human.msh", L""}}));
  NewAIHuman& walker = *Find("Walker");
  struct Case {
    int gait;
    int surface;
    bool loud;
    int soundKind;
    int noiseClass;
  };
  // The loud switch changes the sound and not the noise: gait 4 on surface 6 goes from sound 0 to
  // 2 but keeps noise 4. It does not work everywhere, since on surface 3 the same gait stays at 0,
  // and gait 2 stays silent. Sound and noise are also independent: gait 7 has a sound but no noise
  // class, gait 2 the reverse.
  const Case cases[] = {
      {4, 6, false, 0, 4},   {4, 6, true, 2, 4},   {2, 6, true, -1, 1},  {3, 11, false, -1, -1},
      {5, 11, false, 0, 5},  {6, 6, false, 0, 5},  {9, 6, false, 0, 5},  {12, 6, false, 0, 5},
      {1, 6, false, 0, 1},   {4, 3, true, 0, 4},   {7, 6, false, 0, -1}, {13, 6, true, 2, 1},
  };
  for (const Case& c : cases) {
    AIMotionState motion;
    motion.SpeedKind = c.gait;
    // One walker serves all cases, so the switch is set on each pass; otherwise a loud case would
    // carry over into the next.
    walker.m_bLoudSteps = c.loud;
    EXPECT_EQ(walker.GetStepSoundKind(motion, c.surface), c.soundKind) << c.gait << " on " << c.surface;
    // The noise class depends on the motion alone, so the surface isn't passed.
    EXPECT_EQ(walker.GetStepNoiseClass(motion), c.noiseClass) << c.gait << (c.loud ? " loud" : "");
  }
  // No view camera in this level: a step event makes no step at all.
  walker.OnAnimEvent("C_N_W_Forward1", "StepDone");
  EXPECT_EQ(walker.GetStepsTaken(), 0);
}

TEST_F(NewAIHumanTest, TheHeadTakesUpTo45DegreesAndTheEyesTheRestUpTo20) {
  ASSERT_TRUE(Load({{L"Looker", L"NewAIHuman", L"ai_human.msh", L""}}));
  NewAIHuman& looker = *Find("Looker");
  struct Case {
    float angle, head, eyes;
  };
  // The head takes the angle clamped to 45 and the eyes take what is left, clamped to 20. 60
  // splits into 45 and 15; 90 gives 45 and 20, and the last 25 degrees are not covered. Negative
  // angles mirror this.
  for (const Case& c : {Case{30, 30, 0}, Case{60, 45, 15}, Case{90, 45, 20}, Case{-60, -45, -15}, Case{0, 0, 0}}) {
    // The same angle goes in for yaw and pitch, so one expected pair checks that both axes have
    // the same limits.
    looker.SetHeadTrackAngles(c.angle, c.angle);
    EXPECT_FLOAT_EQ(looker.GetHeadYawTarget(), c.head) << c.angle;
    EXPECT_FLOAT_EQ(looker.GetEyeYawTarget(), c.eyes) << c.angle;
    EXPECT_FLOAT_EQ(looker.GetHeadPitchTarget(), c.head) << c.angle;
    EXPECT_FLOAT_EQ(looker.GetEyePitchTarget(), c.eyes) << c.angle;
  }
  // A full step of 5 would reach 15, so the value stops at 12. In the next line the target is 8
  // away and the value moves only 5, down to 5.
  EXPECT_FLOAT_EQ(NewAIHuman::ApproachValue(10.0f, 12.0f, 5.0f), 12.0f) << "never past the target";
  EXPECT_FLOAT_EQ(NewAIHuman::ApproachValue(10.0f, 2.0f, 5.0f), 5.0f);
  EXPECT_FLOAT_EQ(NewAIHuman::StepTowards(0.0f, -3.0f, 1.0f), -1.0f);
}

TEST_F(NewAIHumanTest, StoppingTheHeadTrackBlendsTheWeightOutOverTheBlendTimeAndForgetsTheTarget) {
  ASSERT_TRUE(Load({{L"Looker", L"NewAIHuman", L"ai_human.msh", L""}}));
  NewAIHuman& looker = *Find("Looker");
  looker.HeadTrackPosition(vec3(100.0f, 160.0f, 500.0f));
  ASSERT_TRUE(looker.IsHeadTracking());
  // The weight is advanced by hand, without frames, so the blend time can be followed exactly.
  // Three steps of 0.1 s add up to 1 only to within rounding, hence the tolerance; the fourth runs
  // into the upper limit and is exact.
  for (int i = 0; i < 3; ++i) looker.UpdateHeadTrackWeight(0.1f);
  EXPECT_NEAR(looker.GetHeadTrackWeight(), 1.0f, 1e-5f) << "in over 0.3 s";
  looker.UpdateHeadTrackWeight(0.1f);
  EXPECT_FLOAT_EQ(looker.GetHeadTrackWeight(), 1.0f) << "no more than 1";
  // Stopping only starts the blend out. The target stays until the weight has come down to 0, so
  // IsHeadTracking remains true for a while after this call.
  looker.StopHeadTracking();
  looker.UpdateHeadTrackWeight(0.1f);
  looker.UpdateHeadTrackWeight(0.1f);
  EXPECT_TRUE(looker.IsHeadTracking()) << "still blending out after 0.2 s";
  looker.UpdateHeadTrackWeight(0.1f);
  EXPECT_FLOAT_EQ(looker.GetHeadTrackWeight(), 0.0f);
  EXPECT_FALSE(looker.IsHeadTracking()) << "the target is cleared after 0.3 s";
  EXPECT_EQ(looker.GetEyesControl(), IModelObject::EEyesControl::kCamera) << "the eyes follow the camera again";
}

TEST_F(NewAIHumanTest, AScriptedLookAtTurnsTheHeadTowardsTheTargetAndADeletedTargetIsForgotten) {
  ASSERT_TRUE(Load({{L"Looker", L"NewAIHuman", L"ai_human.msh", L""},
                    {L"Target", L"NewAIHuman", L"ai_human.msh", L""}}));
  NewAIHuman& looker = *Find("Looker");
  NewAIHuman* target = Find("Target");
  // The looker stands at the origin facing +z, so equal x and z put the target at 45 degrees.
  target->SetWorldPosition(vec3(1000.0f, 0.0f, 1000.0f));  // 45 degrees to the left
  // Goes up to INewAI first and then across to the scripted interface, the way a caller that holds
  // only an INewAI would have to reach it.
  auto* scripted = dynamic_cast<IAIScripted*>(static_cast<INewAI*>(&looker));
  ASSERT_NE(scripted, nullptr) << "the look-at instant reaches the body through this face";
  scripted->SetLookAtTarget(target, 1, false, true, 0.1f, 0.0f);
  EXPECT_EQ(looker.GetHeadTrackObject(), target);
  EXPECT_EQ(looker.GetTrackedObject(), target);
  // The head tracking is updated by hand, as no frame runs between moving the target and reading
  // the angles.
  looker.UpdateHeadTracking();
  looker.UpdateHeadTracking();
  EXPECT_NEAR(looker.GetHeadYawTarget(), 45.0f, 1.0f);
  // 45 degrees is just what the head can take alone, so nothing is left for the eyes.
  EXPECT_NEAR(looker.GetEyeYawTarget(), 0.0f, 1.0f);
  std::string line;
  looker.DescribeState(line);
  EXPECT_NE(line.find(" head-track=Target "), std::string::npos) << line;
  // From here on the local pointer must not be dereferenced. The looker has to drop its own
  // reference when the object goes.
  target->DeleteThis();
  engine::FrameLoop().RunFrames(2, nullptr);
  EXPECT_EQ(looker.GetHeadTrackObject(), nullptr);
  // Clearing must also work when the target has already gone.
  scripted->ClearLookAtTarget(true);
  EXPECT_EQ(looker.GetTrackedObject(), nullptr);
}

}  // namespace
}  // namespace rorirur_test
