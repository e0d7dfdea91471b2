// The AI body's animations: a set that turns animation numbers into the
// walker's clips through the shared per-mesh cache, plays that schedule
// their end, clips that carry the body by their marker bone, the tracking
// bookkeeping, activity locks, the motion speeds scripts set, and the slide
// into an exact position.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// A kind of body that speaks the human numbers 0 to 39 and counts the names
// it looks up.
class WalkerAnimations : public AIAnimations {
 public:
  // For a mesh that isn't cached yet, the base class asks GetAnimName for each number and finds
  // the clips by those names. For a cached one it copies the table and asks nothing, which is what
  // namesAsked makes visible.
  void BuildAnimTable(const char* meshName) override { BuildTableFromNames(meshName); }
  // Chooses nothing, so the clips that play are the ones a test starts itself.
  void SelectMotionAnimation(const AIMotionState& motion) override { (void)motion; }
  qrv::string GetAnimName(int number) const override {
    ++namesAsked;
    return GetHumanAIAnimName(number);
  }
  // This is also the size of the table: 0 to 39 are valid and 40 answers -1.
  int GetAnimCount() const override { return 40; }
  // Mutable because GetAnimName is const and still has to count.
  mutable int namesAsked = 0;
};

constexpr int kWalkerStand = 0;
constexpr int kWalkerWalk = 2;         // A_FORWARD1, a travel animation
constexpr int kWalkerMissing = 4;      // A_FORWARD2: the walker has none
constexpr int kWalkerRotate = 30;  // never a travel animation

constexpr const wchar_t* kWalkerHeader =
    L"!object(s, s)\n!bool(s, i)\n!float(s, f)\n!text(s, s)\n!position(v3)\n!forward(v3)\n";

// Clears the shared animation cache on both sides of a test, so that the counts of names and
// cached meshes start from nothing.
class NewAIAnimationTest : public SaveTest {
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
  // Walkers standing in the open, set up and facing +z.
  bool Load(std::initializer_list<const wchar_t*> names) {
    std::wstring text = kWalkerHeader;
    for (const wchar_t* name : names)
      text += std::wstring(L"object(\"NewAI\", \"") + name +
              L"\") {\n  text(\"m_sMeshName\", \"ai_walker.msh\")\n  text(\"m_sSkinName\", \"a\")\n"
              L"  bool(\"bDisappearOnStart\", 0)\n  position([0, 0, 0])\n  forward([0, 0, 1])\n}\n";
    level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "w.lvl"));
    if (!level) return false;
    Seconds(1.0f / 60.0f);
    return true;
  }
  NewAI* Find(const char* name) const { return dynamic_cast<NewAI*>(level->GetObjectByName(name)); }
  // Gives the body a set and then fills its table through Init. The set is handed over and not
  // deleted here; the returned pointer is for looking at it while the body exists.
  WalkerAnimations* GiveSet(NewAI& ai) {
    auto* set = new WalkerAnimations;
    ai.SetAnimations(set);
    set->Init(&ai, 0, "", "Spine", "");
    return set;
  }
  // Counts 60 frames to the second, so 0.25 s is 15 frames. Rounding keeps a product that falls
  // just under a whole number from losing a frame.
  static void Seconds(float seconds) {
    engine::FrameLoop().RunFrames(static_cast<int>(std::lround(seconds * 60.0f)), nullptr);
  }
};

TEST_F(NewAIAnimationTest, APlayWithLoopsSchedulesItsEndAndASecondPlayMovesIt) {
  ASSERT_TRUE(Load({L"Waver"}));
  NewAI& ai = *Find("Waver");
  WalkerAnimations& set = *GiveSet(ai);
  const int stand = set.GetAnimId(kWalkerStand);
  ASSERT_GE(stand, 0);
  ai.PlayAnimByName("A_WAVE", 1, false, -1, nullptr, 0.0f, false, 0.0f);
  // Both refusals answer -1, but they differ in effect: a missing clip is still recorded as a play
  // that ends at once, as the check after the next frames shows.
  EXPECT_EQ(ai.PlayAnimByIndex(kWalkerStand, 0, false, -1, nullptr, 0.0f, true, 0.0f), -1) << "zero loops";
  EXPECT_EQ(ai.PlayAnimByIndex(kWalkerMissing, 1, false, -1, nullptr, 0.0f, true, 0.0f), -1) << "no such clip";
  EXPECT_STREQ(ai.GetAnimName(), "A_WAVE") << "a missing clip plays nothing";
  Seconds(0.1f);
  EXPECT_EQ(ai.GetLastAnimIndex(), kWalkerMissing) << "its zero duration ends it at once";

  // The stand lasts 2 s: two loops end after 4 s.
  EXPECT_EQ(ai.PlayAnimByIndex(kWalkerStand, 2, false, -1, nullptr, 0.0f, true, 0.0f), stand);
  EXPECT_EQ(ai.GetCurrentAnimIndex(), kWalkerStand);
  EXPECT_FLOAT_EQ(ai.GetAnimIndexDuration(kWalkerStand, 0.0f), 2.0f);
  // The second argument is a start frame: 30 of the 60 frames remain, which is half of the 2 s.
  EXPECT_FLOAT_EQ(ai.GetAnimIndexDuration(kWalkerStand, 30.0f), 1.0f) << "from frame 30 of 60";
  Seconds(3.0f);
  EXPECT_EQ(ai.GetLastAnimIndex(), kWalkerMissing);
  // Played again 3 s in, so the end moves from 4 s to 7 s. After 3.5 s more, at 6.5 s, the old end
  // has passed without effect; at 7.1 s the new one has come.
  ai.PlayAnimByIndex(kWalkerStand, 2, false, -1, nullptr, 0.0f, true, 0.0f);
  Seconds(3.5f);
  EXPECT_EQ(ai.GetLastAnimIndex(), kWalkerMissing) << "the second play moved the end to 4 s after it";
  Seconds(0.6f);
  EXPECT_EQ(ai.GetLastAnimIndex(), kWalkerStand);
}

TEST_F(NewAIAnimationTest, TwoWalkersOfOneMeshShareOneCacheEntryAndMissingClipsLastNothing) {
  ASSERT_TRUE(Load({L"First", L"Second"}));
  WalkerAnimations& first = *GiveSet(*Find("First"));
  EXPECT_EQ(first.namesAsked, 40) << "every name looked up once";
  WalkerAnimations& second = *GiveSet(*Find("Second"));
  EXPECT_EQ(second.namesAsked, 0) << "the second copies the cached table";
  // The cache is kept by mesh and not by body, so two walkers make one entry.
  EXPECT_EQ(AIAnimations::CachedMeshCount(), 1u);
  for (int number : {kWalkerStand, kWalkerWalk, kWalkerMissing, kWalkerRotate}) EXPECT_EQ(first.GetAnimId(number), second.GetAnimId(number));
  EXPECT_EQ(first.GetAnimId(kWalkerMissing), -1);
  EXPECT_EQ(first.GetAnimId(40), -1) << "outside the table";
  EXPECT_EQ(AnimIdOf(Find("First"), kWalkerWalk), first.GetAnimId(kWalkerWalk));
  // A missing clip has a duration of 0 and not an error value, which is why a play of it ends at
  // once.
  EXPECT_EQ(first.GetAnimDuration(kWalkerMissing, 0.0f), 0.0f);
  EXPECT_EQ(first.GetNamedAnimDuration("A_WAVE", 0.0f), 0.5f);
  AIAnimations::ClearAnimCache();
  EXPECT_EQ(AIAnimations::CachedMeshCount(), 0u);
}

TEST_F(NewAIAnimationTest, ATravelClipCarriesTheBodyByItsMarkerAndATurnClipNever) {
  ASSERT_TRUE(Load({L"Walker"}));
  NewAI& ai = *Find("Walker");
  GiveSet(ai);
  // Whether a clip may move the body is decided by its animation number, before its marker bone
  // matters.
  ai.PlayLoopedByIndex(kWalkerRotate, 0.0f, -1, nullptr);
  EXPECT_FALSE(ai.AnimationDrivesBody()) << "index 30 is no travel animation, whatever its marker does";
  ai.PlayLoopedByIndex(kWalkerWalk, 0.0f, -1, nullptr);
  ASSERT_TRUE(ai.AnimationDrivesBody());
  const vec3 start = ai.GetWorldPosition();
  Seconds(2.0f);
  const vec3 moved = ai.GetWorldPosition() - start;
  // Two seconds at 150 cm each. The tolerance of 15 cm is a tenth of a second's walk.
  EXPECT_NEAR(moved.z, 300.0f, 15.0f) << "150 cm a second along the way it faces";
  EXPECT_NEAR(moved.x, 0.0f, 0.5f);

  // At half speed the same clip carries it half as far.
  ai.SetAnimSpeedFast(ai.GetAnimFreq(ai.GetCurrentAnimId()) * 0.5f);
  const vec3 half = ai.GetWorldPosition();
  Seconds(2.0f);
  EXPECT_NEAR((ai.GetWorldPosition() - half).z, 150.0f, 10.0f);
  ai.StopCurrentAnimation(false);
  EXPECT_FALSE(ai.AnimationDrivesBody());
  const vec3 stopped = ai.GetWorldPosition();
  Seconds(0.5f);
  // Compared exactly: once the clip has stopped, not even a small remainder of its movement may
  // reach the body.
  EXPECT_EQ(ai.GetWorldPosition(), stopped);
}

TEST_F(NewAIAnimationTest, TrackingKeepsNoObjectThatIsGoneAndLocksAtTwoAnswerTwoAtOnce) {
  ASSERT_TRUE(Load({L"Watcher", L"Target", L"Other"}));
  NewAI& ai = *Find("Watcher");
  NewAI* target = Find("Target");
  NewAI* other = Find("Other");
  EXPECT_FALSE(ai.TrackObject(nullptr, 0, false, 0.1f, false));
  // This fills the look-at object and the next line the head object. Both are kept side by side,
  // and the head priority decides which one GetTrackedObject reports. The tracking flag goes with
  // the winner: true from this call, false from the next.
  EXPECT_TRUE(ai.TrackObject(target, 1, true, 0.1f, false));
  EXPECT_TRUE(ai.SetTrackedObject(other, 0, false, true, 0.0f, false));
  EXPECT_EQ(ai.GetTrackedObject(), target) << "the look-at object wins while the head object has no priority";
  EXPECT_FALSE(ai.IsHeadTrackingInEffect());
  EXPECT_TRUE(ai.GetTrackingFlag());
  ai.SetHeadPriority(true);
  EXPECT_EQ(ai.GetTrackedObject(), other);
  EXPECT_FALSE(ai.GetTrackingFlag());
  target->DeleteThis();
  Seconds(1.0f / 60.0f);
  // Without head priority the look-at object would win, but it has been destroyed, so the head
  // object answers.
  ai.SetHeadPriority(false);
  EXPECT_EQ(ai.GetTrackedObject(), other) << "the destroyed look-at object is forgotten";
  EXPECT_TRUE(ai.StopTracking(true));
  EXPECT_FALSE(ai.IsTracking());
  // The result is false although tracking starts, as the next line shows, so it can't be read as
  // success.
  EXPECT_FALSE(ai.SetTrackedPosition(vec3(10.0f, 0.0f, 0.0f), 0, false, 1.0f));
  EXPECT_TRUE(ai.IsTracking());
  EXPECT_TRUE(ai.StopTracking(false)) << "a tracked position counts as something stopped";

  EXPECT_EQ(ai.GetActivityLock(), 0);
  // The first argument is the level and the second the lock's number. The body answers with the
  // highest level held by any lock, so lifting lock 3 brings back the 1 of lock 7.
  ai.SetActivityLock(1, 7);
  EXPECT_EQ(ai.GetActivityLock(), 1);
  ai.SetActivityLock(2, 3);
  EXPECT_EQ(ai.GetActivityLock(), 2);
  ai.SetActivityLock(0, 3);
  EXPECT_EQ(ai.GetActivityLock(), 1) << "the highest of the rest";
  // A go-to releases the walk's locks 12, 19 and 20.
  for (int lock : {12, 19, 20}) ai.SetActivityLock(2, lock);
  ai.GoTo(ai.GetWorldPosition() + vec3(0.0f, 0.0f, 500.0f), vec3(), vec3(), nullptr, 0.0f, false, true, false);
  // The three locks at 2 are gone, and what remains is the 1 that lock 7 still holds.
  EXPECT_EQ(ai.GetActivityLock(), 1);
  vec3 back;
  // The two points are only 10 apart, so the minimum of 50 counts: 100 - 50 leaves z at 50. Kind 3
  // has a minimum of 100 and ends at 0.
  EXPECT_EQ(ai.PointBack(back, vec3(0, 0, 100), vec3(0, 0, 90), vec3(0, 0, 1), 0), vec3(0, 0, 50)) << "at least 50";
  EXPECT_EQ(ai.PointBack(back, vec3(0, 0, 100), vec3(0, 0, 90), vec3(0, 0, 1), 3), vec3(0, 0, 0)) << "100 for kind 3";
}

TEST_F(NewAIAnimationTest, AGaitTakesItsHorseMotionAndARearHoldsHitReactionsUntilItsClipEnds) {
  ASSERT_TRUE(Load({L"Rider"}));
  NewAI& ai = *Find("Rider");
  // Gaits 2 to 5 map to the gait plus 7, while 1 and 7 both give type 8.
  const struct {
    int gait;
    int type;
  } gaits[] = {{2, 9}, {3, 10}, {4, 11}, {5, 12}, {1, 8}, {7, 8}};
  for (const auto& c : gaits) {
    EXPECT_EQ(ai.SetHorseGait(c.gait), c.type) << c.gait;
    EXPECT_EQ(ai.GetTargetMotion().SpeedKind, c.type) << "the motion follows at once, gait " << c.gait;
  }
  // The rear switches hit reactions off and relies on the end of its clip to switch them on again.
  // With no clip that end comes in the next frame, so the body isn't left with its reactions
  // disabled.
  ai.HorseRear();
  EXPECT_TRUE(ai.IsHorseRearing());
  EXPECT_TRUE(ai.GetAIData()->HitReactionsDisabled());
  Seconds(1.0f / 60.0f);
  EXPECT_FALSE(ai.IsHorseRearing()) << "the walker has no rearing clip: it ends at once";
  EXPECT_FALSE(ai.GetAIData()->HitReactionsDisabled());
  ai.SetDefaultMorphTime(0.25f);
  EXPECT_FLOAT_EQ(ai.GetAnimMorphTime(0), 0.25f) << "no brain scales it";
}

TEST_F(NewAIAnimationTest, ScriptSpeedsScaleTheTableAndRaiseTheTopSpeed) {
  ASSERT_TRUE(Load({L"Runner"}));
  NewAI& ai = *Find("Runner");
  auto& speeds = static_cast<ipar_MotionSpeed&>(ai);
  const float top = ai.GetMaxMoveSpeed();
  // Scripts give a speed, but the table stores a factor of the base speed: 320 / 160 = 2.
  speeds.SetSpeed(0, 4, 320.0f);
  EXPECT_FLOAT_EQ(ai.MoveSpeeds().GetSpeedMultiplier(0, 4), 2.0f) << "320 over the walk's 160";
  EXPECT_FLOAT_EQ(ai.MoveSpeeds().GetMoveSpeed(0, 4), 320.0f);
  EXPECT_FLOAT_EQ(ai.GetMaxMoveSpeed(), top) << "below the top speed";
  // Writes row 1 alone. The new speed lies above the old top, so the top speed rises to it.
  speeds.SetSpeedNotAlarmed(5, top + 400.0f);
  EXPECT_FLOAT_EQ(ai.MoveSpeeds().GetMoveSpeed(1, 5), top + 400.0f);
  EXPECT_FLOAT_EQ(ai.MoveSpeeds().GetSpeedMultiplier(2, 5), 1.0f) << "the alarmed row is not touched";
  EXPECT_FLOAT_EQ(ai.GetMaxMoveSpeed(), top + 400.0f);
  // One row past the end, one type past the end and one row below the start. The huge speed would
  // show at once in the top speed if any of them were accepted.
  const std::pair<int, int> outside[] = {{3, 4}, {0, 14}, {-1, 4}};
  for (const auto& [row, type] : outside) speeds.SetSpeed(row, type, 9999.0f);
  EXPECT_FLOAT_EQ(ai.GetMaxMoveSpeed(), top + 400.0f) << "outside the table nothing changes";

  // Kept as the game has it: a multiplier of 2 set twice doubles the top speed twice.
  const float before = ai.GetMaxMoveSpeed();
  speeds.SetSpeedMultiplier(2, 3, 2.0f);
  speeds.SetSpeedMultiplier(2, 3, 2.0f);
  EXPECT_FLOAT_EQ(ai.GetMaxMoveSpeed(), before * 4.0f);
  speeds.SetSpeedMultiplier(2, 3, 0.5f);
  EXPECT_FLOAT_EQ(ai.GetMaxMoveSpeed(), before * 4.0f) << "a slower multiplier leaves the top speed";
  // The new multiplier replaces the earlier one in the table: 140 * 0.5 = 70, not half of the
  // doubled 280.
  EXPECT_FLOAT_EQ(ai.MoveSpeeds().GetMoveSpeed(2, 3), 70.0f);
}

TEST_F(NewAIAnimationTest, ASlideEndsAtItsTargetFacingItsDirectionUnlessCutShort) {
  ASSERT_TRUE(Load({L"Slider"}));
  NewAI& ai = *Find("Slider");
  const vec3 target(120.0f, 0.0f, -60.0f);
  ai.InterpolatePositionTo(target, vec3(1.0f, 0.0f, 0.0f), 0.5f, true);
  EXPECT_TRUE(ai.IsInterpolating());
  Seconds(0.25f);
  // The slide starts about 134 cm away. Halfway through its 0.5 s the body must have moved but not
  // yet arrived.
  const float halfway = vec3::DistanceXZ(ai.GetWorldPosition(), target);
  EXPECT_GT(halfway, 20.0f);
  EXPECT_LT(halfway, vec3::DistanceXZ(vec3(), target));
  Seconds(0.3f);
  EXPECT_FALSE(ai.IsInterpolating());
  // An exact comparison: by 0.55 s the slide is over and the body stands on the target itself,
  // with no rounding left from the steps.
  EXPECT_EQ(ai.GetWorldPosition(), target);
  EXPECT_NEAR(ai.GetForwardVector().x, 1.0f, 1e-4f);
  EXPECT_TRUE(ai.GetFlags() & 32u) << "the keep flag";
  const vec3 stood = ai.GetWorldPosition();
  Seconds(0.2f);
  EXPECT_EQ(ai.GetWorldPosition(), stood) << "the slide's push ends with it";

  // Slides back from (120, 0, -60) to the origin over a second and is cut after 0.2 s, so the body
  // can't have arrived yet.
  ai.InterpolatePositionTo(vec3(), vec3(), 1.0f, false);
  Seconds(0.2f);
  ai.FinishInterpolation(false);
  const vec3 cut = ai.GetWorldPosition();
  EXPECT_NE(cut, vec3()) << "cut short, it stays where it got to";
  // Lasts longer than the slide had left, so a slide that was still running would have moved the
  // body.
  Seconds(1.0f);
  EXPECT_EQ(ai.GetWorldPosition(), cut);
}

}  // namespace
}  // namespace rorirur_test
